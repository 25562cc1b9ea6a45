#include "print/job/reader_printstrings.h"

#include <atomic>
#include <memory>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/ui/creader_printsource.h"
#include "platform/system/win_constants.h"
#include "printing_ids.h"

namespace printstrings_impl {

std::atomic<Print_MessageHook> g_hook{nullptr};

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

}  // namespace printstrings_impl

CKL_WideString Print_LoadString(uint32_t id, bool translated) {
  CReader_CompiledResData data(printing_pack());
  std::unique_ptr<CReader_ResourcePack, printstrings_impl::PackRelease> pack(
      CReader_ResourcePack::Create(&data));
  CKL_WideString text;
  if (!pack) return text;
  if (translated) {
    Reader_PrintLoadString(text, pack.get(), id);
    if (!text.IsEmpty()) return text;
  }
  pack->LoadString(text, static_cast<UINT>(id));
  return text;
}

int32_t Print_ShowMessage(const CKL_WideString& text) {
  if (Print_MessageHook hook = printstrings_impl::g_hook.load()) return hook(text);
  return Reader_PrintMessageBox(text, MB_OK, CKL_WideString());
}

void Print_SetMessageHook(Print_MessageHook hook) { printstrings_impl::g_hook.store(hook); }
