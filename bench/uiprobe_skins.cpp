#include "bench/uiprobe_skins.h"

#include <cstdio>
#include <cstdlib>

#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/ui_session.h"

namespace uiprobe_skins {

constexpr int kUsage = 2, kNotFound = 4;

std::string Utf8(const std::u16string& text) {
  const CKL_WideString wide(text.c_str());
  const CKL_ByteString bytes = wide.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

int PrintSkins() {
  const CReader_SkinList* list = Reader_GetSkinList();
  if (!list) return kNotFound;
  for (int i = 0; i < list->GetCount(); ++i)
    std::printf("skin %d \"%s\" current=%d\n", i, Utf8(list->GetName(i)).c_str(),
                list->GetCurrent() == i ? 1 : 0);
  const KitVisualManager* look = KitVisualManager::GetInstance();
  const char* name = "other";
  if (FwDynamicDowncast<CReaderStyle>(const_cast<KitVisualManager*>(look)))
    name = "skinned";
  else if (FwDynamicDowncast<CDefaultStyle>(const_cast<KitVisualManager*>(look)))
    name = "plain";
  std::printf("look %s\n", name);
  return 0;
}

}  // namespace uiprobe_skins

bool UiProbe_SkinsOption(const std::vector<std::string>& words, size_t& i) {
  if (words[i] != "--skins" || i + 1 >= words.size()) return false;
  const CKL_WideString folder = CKL_WideString::FromUTF8(words[++i].c_str());
  CReader_SkinList::SetSkinsFolderOverride(std::u16string(static_cast<const char16_t*>(folder),
                                                          static_cast<size_t>(folder.GetLength())));
  return true;
}

bool UiProbe_IsSkinsCommand(const std::string& word) { return word == "skins" || word == "skin"; }

bool UiProbe_SkinsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                          plat::test::UiSession& ui, int* rc) {
  namespace detail = uiprobe_skins;
  if (cmd == "skins") {
    *rc = detail::PrintSkins();
    return true;
  }
  if (cmd != "skin") return false;
  if (i >= words.size()) return *rc = detail::kUsage, true;
  CReader_SkinList* list = Reader_GetSkinList();
  const int index = std::atoi(words[i++].c_str());
  if (!list || index < 0 || index >= list->GetCount()) return *rc = detail::kNotFound, true;
  list->Apply(index);
  ui.Settle();
  *rc = 0;
  return true;
}
