#include "media/links/link_strings.h"

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "link_ids.h"

namespace link_strings {

// The compiled data outlives every provider made over it.
CReader_CompiledResData& PackData() {
  static CReader_CompiledResData data(link_pack());
  return data;
}

}  // namespace link_strings

CReader_LinkPackScope::CReader_LinkPackScope()
    : pack_(CReader_ResourcePack::Create(&link_strings::PackData())) {}

CReader_LinkPackScope::~CReader_LinkPackScope() {
  if (pack_) pack_->Release();
}

CKL_WideString Link_LoadString(CReader_App* app, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_LinkPackScope scope;
  return scope.pack() ? app->LoadStringFrom(scope.pack(), id) : CKL_WideString();
}

CKL_WideString Link_FormatUndoCaption(CReader_App* app, uint32_t format_id, uint32_t name_id) {
  const CKL_WideString format = Link_LoadString(app, format_id);
  const CKL_WideString name = Link_LoadString(app, name_id);
  // The name goes in as text, so a translated format never reaches a
  // printf-style formatter.
  CKL_WideString out = format;
  const int at = out.Find(u"%s");
  if (at >= 0) {
    out = format.Left(at);
    out += name;
    out += format.Mid(at + 2);
  }
  return out;
}
