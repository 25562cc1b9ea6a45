#include "bench/uiprobe_tabitems.h"

#include <cstdio>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_toolbartabs.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace uiprobe_tabitems {

constexpr int kUsage = 2;
constexpr int kMissing = 4;

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

int PrintTabItem(CReader_App* app, HWND main, const std::string& tab_name,
                 const std::string& name) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_ToolbarTabs* tabs = ui ? ui->GetTabbedToolbar() : nullptr;
  CReader_Toolbar* tab = tabs ? tabs->FindTab(CKL_ByteString(tab_name.c_str())) : nullptr;
  CReader_ToolButton* button = tab ? tab->FindButtonByName(CKL_ByteString(name.c_str())) : nullptr;
  if (!button) return kMissing;
  RECT frame{};
  GetWindowRect(main, &frame);
  RECT rect = button->GetRect();
  if (!IsRectEmpty(&rect)) OffsetRect(&rect, -frame.left, -frame.top);
  // The tab itself, in the tab row, for a click that makes it active.
  RECT tab_rect{};
  IReader_FrameHost* host = app->GetFrameHost();
  KitTabbedToolbar* tabbed = host ? host->GetTabbedToolbar() : nullptr;
  KitTabWnd* row = tabbed ? tabbed->GetTabWnd() : nullptr;
  KitToolbar* bar = tab->GetBarWnd();
  const int index = tabbed && bar ? tabbed->FindTab(bar->m_hWnd) : -1;
  if (row && row->m_hWnd && index >= 0 && row->GetTabRect(index, tab_rect)) {
    MapWindowPoints(row->m_hWnd, nullptr, reinterpret_cast<POINT*>(&tab_rect), 2);
    OffsetRect(&tab_rect, -frame.left, -frame.top);
  }
  std::printf("tab: %s rect=%d %d %d %d\n", tab_name.c_str(), static_cast<int>(tab_rect.left),
              static_cast<int>(tab_rect.top), static_cast<int>(tab_rect.right),
              static_cast<int>(tab_rect.bottom));
  KitToolbarButton* kit = button->GetKitButton();
  std::printf("tabitem: %s rect=%d %d %d %d label=\"%s\" tooltip=\"%s\" dropdown=%d enabled=%d\n",
              name.c_str(), static_cast<int>(rect.left), static_cast<int>(rect.top),
              static_cast<int>(rect.right), static_cast<int>(rect.bottom),
              Utf8(button->GetLabel()).c_str(), Utf8(button->GetTooltip()).c_str(),
              button->IsDropDownButton(), kit && !kit->IsDisabled() ? 1 : 0);
  CReader_MenuItem* item = button->GetMenuItem();
  CReader_Menu* menu = item ? item->GetSubMenu() : nullptr;
  for (int32_t e = 0; menu && e < menu->GetItemCount(); ++e) {
    CReader_MenuItem* entry = menu->GetItem(e);
    if (entry->IsSeparator()) {
      std::printf("  -\n");
      continue;
    }
    std::printf("  entry %s \"%s\" tooltip=\"%s\"\n", static_cast<const char*>(entry->GetName()),
                Utf8(entry->GetTitle()).c_str(), Utf8(entry->GetTooltip()).c_str());
  }
  return 0;
}

}  // namespace uiprobe_tabitems

bool UiProbe_IsTabItemCommand(const std::string& word) { return word == "tabitem"; }

bool UiProbe_TabItemCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, CReader_App* app, HWND main, int* rc) {
  if (!UiProbe_IsTabItemCommand(cmd)) return false;
  if (i + 2 > words.size()) {
    *rc = uiprobe_tabitems::kUsage;
    return true;
  }
  const std::string tab = words[i++];
  const std::string name = words[i++];
  *rc = uiprobe_tabitems::PrintTabItem(app, main, tab, name);
  return true;
}
