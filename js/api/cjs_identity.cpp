#include "js/api/cjs_identity.h"

#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/ijs_scripthost.h"

namespace cjs_identity {

constexpr CJS_PropertySpec kIdentityProperties[] = {
    JSAPI_PROPERTY(CJS_IdentityImpl, corporation),
    JSAPI_PROPERTY(CJS_IdentityImpl, email),
    JSAPI_PROPERTY(CJS_IdentityImpl, loginName),
    JSAPI_PROPERTY(CJS_IdentityImpl, name),
};

constexpr CJS_PropertySpec kCollabProperties[] = {
    JSAPI_PROPERTY(CJS_CollabImpl, user),
};

CKL_WideString LoginNameOf(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  IJS_ScriptHost* host = context ? context->GetHost() : nullptr;
  return host ? host->GetLoginName() : CKL_WideString();
}

bool CodePageText(CJS_PropertyValue& value, CKL_ByteString& text) {
  if (value.IsGetting())
    value.PutWideStringObject(
        CKL_WideString::FromLocal(static_cast<const char*>(text), text.GetLength()));
  else
    value.GetByteString(text);
  return true;
}

}  // namespace cjs_identity

std::span<const CJS_PropertySpec> CJS_Identity::GetPropertyTable() {
  return cjs_identity::kIdentityProperties;
}

bool CJS_IdentityImpl::corporation(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_identity::CodePageText(value, corporation_);
}

bool CJS_IdentityImpl::email(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_identity::CodePageText(value, email_);
}

bool CJS_IdentityImpl::loginName(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return true;
  name_ = cjs_identity::LoginNameOf(key);
  value.PutWideStringObject(name_);
  return true;
}

bool CJS_IdentityImpl::name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsGetting())
    value.PutWideStringObject(name_);
  else
    value.GetWideString(name_);
  return true;
}

std::span<const CJS_PropertySpec> CJS_Collab::GetPropertyTable() {
  return cjs_identity::kCollabProperties;
}

bool CJS_CollabImpl::user(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) return true;
  value.PutWideStringObject(cjs_identity::LoginNameOf(key));
  return true;
}
