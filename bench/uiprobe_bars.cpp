#include "bench/uiprobe_bars.h"

#include <algorithm>
#include <cstdio>

#include "app/chrome/creader_toolbarhost.h"
#include "app/core/frame/cmainframe.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace uiprobe_bars {

constexpr int kUsage = 2;
constexpr int kMissing = 4;
constexpr int kWriteFailed = 5;

KitToolbar* BarOf(CReader_Toolbar* toolbar) {
  KitToolbar* bar = toolbar && toolbar->GetHost() ? toolbar->GetHost()->GetWindow() : nullptr;
  return bar && bar->m_hWnd ? bar : nullptr;
}

// A window's rectangle in main-window points (from the window's corner).
RECT MainRect(HWND main, HWND window) {
  RECT frame{}, rect{};
  GetWindowRect(main, &frame);
  GetWindowRect(window, &rect);
  OffsetRect(&rect, -frame.left, -frame.top);
  return rect;
}

int PrintBars(CReader_App* app, HWND main) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return kMissing;
  for (int32_t t = 0; t < ui->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = ui->GetToolbar(t);
    KitToolbar* bar = BarOf(toolbar);
    if (!bar) continue;
    const RECT r = MainRect(main, bar->m_hWnd);
    const bool floating = dynamic_cast<KitMiniFrame*>(bar->GetParent()) != nullptr;
    std::printf("toolbar %s id=%u shown=%d floating=%d rect=%d %d %d %d\n",
                static_cast<const char*>(toolbar->GetName()),
                toolbar->GetHost()->GetControlId() ? toolbar->GetHost()->GetControlId()
                                                   : GetDlgCtrlID(bar->m_hWnd),
                IsWindowVisible(bar->m_hWnd) ? 1 : 0, floating ? 1 : 0, static_cast<int>(r.left),
                static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom));
    for (int32_t b = 0; b < toolbar->GetButtonCount(); ++b) {
      CReader_ToolButton* button = toolbar->GetButton(b);
      if (!button) continue;
      if (button->IsSeparator()) {
        std::printf("  separator shown=%d\n", button->IsButtonVisible() ? 1 : 0);
        continue;
      }
      const CKL_ByteString name = button->GetName();
      std::printf("  button %s %d shown=%d\n",
                  name.IsEmpty() ? "-" : static_cast<const char*>(name), button->GetCommandId(),
                  button->IsButtonVisible() ? 1 : 0);
    }
  }
  return 0;
}

int BarShot(CReader_App* app, HWND main, const std::string& name, const std::string& path) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  KitToolbar* bar = ui ? BarOf(ui->FindToolbar(CKL_ByteString(name.c_str()), nullptr)) : nullptr;
  if (!bar) return kMissing;
  const plat::Image image = plat::CaptureWindowImage(bar->m_hWnd, false);
  if (image.width <= 0 || image.height <= 0) return kMissing;
  return plat::test::UiSession::SavePng(image, path) ? 0 : kWriteFailed;
}

// The tool tips of the menu bar's items, depth first: "NAME [ID] TIP" for
// each item that has one, indented by depth.
void PrintMenuTips(CReader_MenuItem* item, int depth) {
  if (!item || item->IsSeparator()) return;
  const CKL_WideString tip = item->GetTooltip();
  if (!tip.IsEmpty())
    std::printf("%*s%s [%d] %s\n", depth * 2, "", static_cast<const char*>(item->GetName()),
                item->GetCommandId(), static_cast<const char*>(CKL_ByteString::FromUnicode(tip)));
  if (CReader_Menu* sub = item->GetSubMenu())
    for (int32_t i = 0; i < sub->GetItemCount(); ++i) PrintMenuTips(sub->GetItem(i), depth + 1);
}

int PrintMenuBarTips(HWND main) {
  auto* frame = dynamic_cast<CMainFrame*>(FwWnd::FromHandlePermanent(main));
  CReader_MenuBar* bar = frame ? frame->GetMenuBar() : nullptr;
  if (!bar) return kMissing;
  for (int32_t m = 0; m < bar->GetItemCount(); ++m) PrintMenuTips(bar->GetItem(m), 0);
  return 0;
}

}  // namespace uiprobe_bars

bool UiProbe_IsBarsCommand(const std::string& word) {
  return word == "bars" || word == "barshot" || word == "menutips";
}

bool UiProbe_BarsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         plat::test::UiSession& ui, CReader_App* app, HWND main, int* rc) {
  (void)ui;
  if (cmd == "bars") {
    *rc = uiprobe_bars::PrintBars(app, main);
  } else if (cmd == "menutips") {
    *rc = uiprobe_bars::PrintMenuBarTips(main);
  } else if (cmd == "barshot") {
    if (i + 2 > words.size()) return *rc = uiprobe_bars::kUsage, true;
    const std::string name = words[i++];
    *rc = uiprobe_bars::BarShot(app, main, name, words[i++]);
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}
