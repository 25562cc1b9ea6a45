// The "identity" script object (the user's name, e-mail address and
// organisation as scripts set them, and the login name) and the "Collab"
// object (the login name as the collaboration user).
#ifndef JS_API_CJS_IDENTITY_H_
#define JS_API_CJS_IDENTITY_H_

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_objectholder.h"

class CJS_IdentityImpl;

class CJS_Identity : public CJS_ScriptClass<CJS_Identity, CJS_IdentityImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_IdentityImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"identity";
  using CJS_EmbedObj::CJS_EmbedObj;

  // Text in the system code page: characters it lacks are lost.
  bool corporation(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool email(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  // Reading it also makes it the name; a set is accepted and ignored.
  bool loginName(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
  bool name(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);

 private:
  CKL_WideString name_;
  CKL_ByteString email_;
  CKL_ByteString corporation_;
};

class CJS_CollabImpl;

class CJS_Collab : public CJS_ScriptClass<CJS_Collab, CJS_CollabImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
};

class CJS_CollabImpl : public CJS_EmbedObj {
 public:
  static constexpr char16_t kClassName[] = u"Collab";
  using CJS_EmbedObj::CJS_EmbedObj;

  // The login name; a set is accepted and ignored.
  bool user(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString& error);
};

#endif  // JS_API_CJS_IDENTITY_H_
