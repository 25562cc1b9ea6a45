// A text of one of the forms library's compiled resource packs, loaded
// through the application's string loader.
#ifndef FORMS_INTERNAL_PACK_TEXT_H_
#define FORMS_INTERNAL_PACK_TEXT_H_

#include <cstdint>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/ireader_app.h"
#include "base/ckl_widestring.h"

namespace forms_packtext {

// The text of the pack behind data, the active language file preferred;
// empty without application or text.
inline CKL_WideString LoadPackText(IReader_App* app, CReader_CompiledResData& data, uint32_t id) {
  if (!app) return CKL_WideString();
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return CKL_WideString();
  CKL_WideString text = app->LoadStringFrom(pack, id);
  pack->Release();
  return text;
}

}  // namespace forms_packtext

#endif  // FORMS_INTERNAL_PACK_TEXT_H_
