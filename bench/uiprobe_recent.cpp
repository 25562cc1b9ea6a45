#include "bench/uiprobe_recent.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "app/objects/ui/creader_menus.h"
#include "bench/uimodules/uimodules.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "shell/startup/creader_recentfilelist.h"
#include "shell/startup/creaderwinapp.h"

namespace uiprobe_recent {

constexpr int kUsage = 2, kMissing = 4;

std::string Narrow(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

bool IsNumber(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

int PrintMenu(CReaderWinApp* app) {
  CReader_MenuItem* item = Reader_FindRecentFileMenuItem(app->GetMainFrame());
  CReader_Menu* menu = item ? item->GetSubMenu() : nullptr;
  if (!menu) return kMissing;
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* entry = menu->GetItem(i);
    KitToolbarMenuButton* button = entry->GetKitButton();
    const bool on = button && !button->IsDisabled();
    std::printf("recent: %d %s %s\n", entry->GetCommandId(), Narrow(entry->GetTitle()).c_str(),
                on ? "on" : "off");
  }
  return 0;
}

}  // namespace uiprobe_recent

bool UiProbe_IsRecentCommand(const std::string& word) { return word == "recent"; }

bool UiProbe_RecentCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                           CReaderWinApp* app, int* rc) {
  using namespace uiprobe_recent;
  if (cmd != "recent") return false;
  if (i >= words.size()) {
    *rc = kUsage;
    return true;
  }
  if (!app || !app->GetMainFrame()) {
    *rc = kMissing;
    return true;
  }
  const std::string what = words[i++];
  if (what == "count" && i < words.size() && IsNumber(words[i])) {
    const int size = std::atoi(words[i++].c_str());
    std::printf("recent count: %d\n", app->SetRecentFileCount(size) ? 1 : 0);
  } else if (what == "menu") {
    *rc = PrintMenu(app);
  } else if (what == "remove" && i < words.size()) {
    const CKL_WideString path = CKL_WideString::FromUTF8(words[i++].c_str());
    std::printf("recent remove: %d\n", app->RemoveFromRecentFileList(0, path));
  } else if (what == "preview") {
    if (i < words.size() && IsNumber(words[i]))
      app->m_nNumPreviewPages = std::atoi(words[i++].c_str());
    else
      std::printf("recent preview: %d\n", app->m_nNumPreviewPages);
  } else if (what == "log") {
    for (const std::string& line : UiModules_TakeRecentLog()) std::printf("%s\n", line.c_str());
  } else {
    *rc = kUsage;
  }
  return true;
}
