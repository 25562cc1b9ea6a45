#include "bench/uiprobe_bars.h"

#include <algorithm>
#include <cstdio>

#include "app/chrome/creader_tabbedtoolbar.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creadercaptiontitle.h"
#include "app/chrome/cribbonstatusbar.h"
#include "app/chrome/toolbars/ctoolbartabwnd.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/kit/kit_ribbon_combo_box.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"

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

// The main frame's status bar and its elements, in main-window points.
void PrintStatusBar(HWND main) {
  HWND hwnd = GetDlgItem(main, static_cast<int>(kKitStatusBarId));
  auto* bar =
      hwnd ? FwDynamicDowncast<CRibbonStatusBar>(FwWnd::FromHandlePermanent(hwnd)) : nullptr;
  if (!bar) return;
  const RECT r = MainRect(main, hwnd);
  std::printf("statusbar id=%d shown=%d rect=%d %d %d %d\n", GetDlgCtrlID(hwnd),
              IsWindowVisible(hwnd) ? 1 : 0, static_cast<int>(r.left), static_cast<int>(r.top),
              static_cast<int>(r.right), static_cast<int>(r.bottom));
  auto print = [&](KitRibbonElement* element) {
    RECT e = element->GetRect();
    if (!IsRectEmpty(&e)) OffsetRect(&e, r.left, r.top);
    const CKL_ByteString text = CKL_WideString(element->GetText().c_str()).UTF8Encode();
    std::printf("  element %u rect=%d %d %d %d shown=%d text=\"%s\"", element->GetID(),
                static_cast<int>(e.left), static_cast<int>(e.top), static_cast<int>(e.right),
                static_cast<int>(e.bottom), element->IsVisible() ? 1 : 0,
                static_cast<const char*>(text));
    if (auto* slider = FwDynamicDowncast<KitRibbonSlider>(element))
      std::printf(" pos=%d", slider->GetPos());
    std::printf("\n");
  };
  for (int i = 0; i < bar->GetCount(); ++i) print(bar->GetElement(i));
  for (int i = 0; i < bar->GetExCount(); ++i) print(bar->GetExElement(i));
  // The page-number box inside the navigation group: where a click types
  // into it, whether it has the focus, and its text and list.
  if (auto* box = FwDynamicDowncast<KitRibbonComboBox>(bar->FindElement(kStatusPageNumberBox))) {
    RECT e = box->GetRect();
    if (!IsRectEmpty(&e)) OffsetRect(&e, r.left, r.top);
    const CKL_ByteString text = CKL_WideString(box->GetText().c_str()).UTF8Encode();
    std::printf("  pagebox %u rect=%d %d %d %d shown=%d focus=%d items=%d sel=%d text=\"%s\"\n",
                box->GetID(), static_cast<int>(e.left), static_cast<int>(e.top),
                static_cast<int>(e.right), static_cast<int>(e.bottom),
                box->GetHwnd() && IsWindowVisible(box->GetHwnd()) ? 1 : 0, box->HasFocus() ? 1 : 0,
                box->GetCount(), box->GetCurSel(), static_cast<const char*>(text));
  }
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
  PrintStatusBar(main);
  return 0;
}

void PrintRect(const RECT& r) {
  std::printf("rect=%d %d %d %d\n", static_cast<int>(r.left), static_cast<int>(r.top),
              static_cast<int>(r.right), static_cast<int>(r.bottom));
}

// The caption bar with its buttons, and in tabbed mode the tabbed toolbar
// with its tabs, side buttons and start button.
void PrintTop(HWND main) {
  auto* frame = dynamic_cast<CMainFrame*>(FwWnd::FromHandlePermanent(main));
  if (!frame) return;
  CReaderCaptionTitle& caption = frame->GetCaptionBar();
  if (caption.m_hWnd) {
    std::printf("caption id=%d ", GetDlgCtrlID(caption.m_hWnd));
    PrintRect(MainRect(main, caption.m_hWnd));
    for (int b = 0; b < CReaderCaptionTitle::kButtonCount; ++b) {
      CReaderCaptionTitleButton* button =
          caption.GetButton(static_cast<CReaderCaptionTitle::Button>(b));
      if (!button || !button->m_hWnd) continue;
      RECT screen{};
      GetWindowRect(button->m_hWnd, &screen);
      const POINT centre{(screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2};
      std::printf("  button %d hit=%d shown=%d ", GetDlgCtrlID(button->m_hWnd),
                  IsWindowVisible(button->m_hWnd) ? caption.HitTest(centre) : 0,
                  IsWindowVisible(button->m_hWnd) ? 1 : 0);
      PrintRect(MainRect(main, button->m_hWnd));
    }
  }
  auto* tabbed = dynamic_cast<CReader_TabbedToolbar*>(frame->GetTabbedToolbar());
  CToolbarTabWnd* tabs = tabbed ? tabbed->GetToolbarTabWnd() : nullptr;
  if (!tabs || !tabs->m_hWnd) return;
  std::printf("tabbed collapsed=%d active=%d ", tabbed->IsCollapsed() ? 1 : 0,
              tabs->GetActiveTab());
  PrintRect(MainRect(main, tabbed->m_hWnd));
  for (int t = 0; t < tabs->GetTabsNum(); ++t) {
    std::u16string label;
    tabs->GetTabLabel(t, label);
    const CKL_ByteString text = CKL_WideString(label.c_str()).UTF8Encode();
    const CKL_ByteString name = CKL_WideString(tabs->GetTabToolbarName(t).c_str()).UTF8Encode();
    std::printf("  tab %d \"%s\" toolbar=%s shown=%d\n", t, static_cast<const char*>(text),
                name.IsEmpty() ? "-" : static_cast<const char*>(name),
                tabs->IsTabVisible(t) ? 1 : 0);
  }
  const struct {
    const char* name;
    HWND window;
  } kSides[] = {{"start", tabs->GetStartMenu().m_hWnd},
                {"collapse", tabs->GetCollapseButton().m_hWnd},
                {"help", tabs->GetHelpButton().m_hWnd},
                {"readmode", tabs->GetReadModeButton().m_hWnd}};
  for (const auto& side : kSides) {
    if (!side.window) continue;
    std::printf("  side %s ", side.name);
    PrintRect(MainRect(main, side.window));
  }
}

int BarShot(CReader_App* app, HWND main, const std::string& name, const std::string& path) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  HWND window = nullptr;
  // "tabbed" and "caption" name the top of the main window.
  if (auto* frame = dynamic_cast<CMainFrame*>(FwWnd::FromHandlePermanent(main))) {
    if (name == "tabbed" && frame->GetTabbedToolbar()) window = frame->GetTabbedToolbar()->m_hWnd;
    if (name == "caption") window = frame->GetCaptionBar().m_hWnd;
  }
  if (!window) {
    KitToolbar* bar = ui ? BarOf(ui->FindToolbar(CKL_ByteString(name.c_str()), nullptr)) : nullptr;
    window = bar ? bar->m_hWnd : nullptr;
  }
  if (!window) return kMissing;
  const plat::Image image = plat::CaptureWindowImage(window, false);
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

void UiProbe_ArmMenuShot(plat::test::UiSession& ui, const std::string& path) {
  plat::test::WindowMatch match;
  match.class_name = plat::kMenuClassName;
  ui.OnModal(match, [path](plat::test::UiSession&, HWND) {
    KitPopupMenu* popup = KitPopupMenu::GetActiveMenu();
    if (!popup || !popup->m_hWnd) return;
    const plat::Image image = plat::CaptureWindowImage(popup->m_hWnd, false);
    if (image.width <= 0 || !plat::test::UiSession::SavePng(image, path))
      std::fprintf(stderr, "uiprobe: menushot %s not written\n", path.c_str());
    popup->CloseMenu();
  });
}

namespace uiprobe_bars {

// The state the kit shows for each shown button of the shown toolbars.
int PrintButtonStates(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return kMissing;
  for (int32_t t = 0; t < ui->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = ui->GetToolbar(t);
    KitToolbar* bar = BarOf(toolbar);
    if (!bar || !IsWindowVisible(bar->m_hWnd)) continue;
    for (int b = 0; b < bar->GetCount(); ++b) {
      KitToolbarButton* button = bar->GetButton(b);
      if (!button || button->m_nID == 0 || button->IsSeparator() || !button->m_bVisible) continue;
      CReader_ToolButton* item = ui->FindButtonByCommand(static_cast<int32_t>(button->m_nID));
      const CKL_ByteString name = item ? item->GetName() : CKL_ByteString();
      std::printf("buttonstate %s %s %u enabled=%d checked=%d\n",
                  static_cast<const char*>(toolbar->GetName()),
                  name.IsEmpty() ? "-" : static_cast<const char*>(name), button->m_nID,
                  button->IsDisabled() ? 0 : 1, button->IsChecked() ? 1 : 0);
    }
  }
  return 0;
}

}  // namespace uiprobe_bars

bool UiProbe_IsBarsCommand(const std::string& word) {
  return word == "bars" || word == "barshot" || word == "menutips" || word == "menushot" ||
         word == "buttonstates";
}

bool UiProbe_BarsCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         plat::test::UiSession& ui, CReader_App* app, HWND main, int* rc) {
  (void)ui;
  if (cmd == "bars") {
    *rc = uiprobe_bars::PrintBars(app, main);
    if (*rc == 0) uiprobe_bars::PrintTop(main);
  } else if (cmd == "buttonstates") {
    *rc = uiprobe_bars::PrintButtonStates(app);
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
