// Theming of windows and dialogs by subclassing: the hook chain, the themes
// that ApplyTheme chooses, their backgrounds and control colours, and the
// clean-up at WM_NCDESTROY.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_styles.h"
#include "app/chrome/look/ckl_subclasswnd.h"
#include "app/chrome/look/creader_themes.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"

namespace chrome_theming_test {
namespace {

std::vector<std::string>* g_seen = nullptr;
int g_deleted = 0;

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP && g_seen) g_seen->push_back("window");
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class RecordingHook : public CKL_SubClassWnd {
 public:
  explicit RecordingHook(std::string name) : name_(std::move(name)) {}
  ~RecordingHook() override { ++g_deleted; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP && g_seen) g_seen->push_back(name_);
    return CKL_SubClassWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::string name_;
};

class Theming : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterSystemControls();
    Reader_SetDefaultStyle("CDefaultStyle");
    g_seen = &seen;
    g_deleted = 0;
  }
  void TearDown() override {
    g_seen = nullptr;
    Reader_SetChromeHost(nullptr);
    KitVisualManager::SetDefaultManager(nullptr);
  }
  plat::test::UiSession ui;
  plat::test::TestApp app;
  std::vector<std::string> seen;
};

TEST_F(Theming, HooksSeeMessagesNewestFirstAndUnhookInAnyOrder) {
  HWND window = ui.CreateTopLevel(u"Hooks", RecordingProc, RECT{0, 0, 100, 80});
  const LONG_PTR own = GetWindowLongPtrW(window, GWLP_WNDPROC);
  auto* older = new RecordingHook("older");
  auto* newer = new RecordingHook("newer");
  older->HookWindow(window);
  newer->HookWindow(window);
  EXPECT_NE(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  SendMessageW(window, WM_APP, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"newer", "older", "window"}));

  newer->HookWindow(static_cast<HWND>(nullptr));
  EXPECT_FALSE(newer->IsHooked());
  EXPECT_EQ(CKL_SubClassWnd::FindFirstHook(window), older);
  seen.clear();
  SendMessageW(window, WM_APP, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"older", "window"}));

  // Unhooking the older while the newer is back in front unlinks it.
  newer->HookWindow(window);
  delete older;
  EXPECT_EQ(CKL_SubClassWnd::FindFirstHook(window), newer);
  EXPECT_EQ(newer->GetNextHook(), nullptr);
  delete newer;
  EXPECT_EQ(CKL_SubClassWnd::FindFirstHook(window), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), own);
  DestroyWindow(window);
}

TEST_F(Theming, NcDestroyUnhooksAndDeletesEveryHook) {
  const size_t before = CKL_SubClassWnd::GetHookedWindowCount();
  HWND window = ui.CreateTopLevel(u"Going", RecordingProc, RECT{0, 0, 100, 80});
  (new RecordingHook("a"))->HookWindow(window);
  (new RecordingHook("b"))->HookWindow(window);
  EXPECT_EQ(CKL_SubClassWnd::GetHookedWindowCount(), before + 1);
  DestroyWindow(window);
  EXPECT_EQ(g_deleted, 2);
  EXPECT_EQ(CKL_SubClassWnd::FindFirstHook(window), nullptr);
  EXPECT_EQ(CKL_SubClassWnd::GetHookedWindowCount(), before);
}

TEST_F(Theming, DefaultPassesTheCurrentMessageOn) {
  HWND window = ui.CreateTopLevel(u"Default", RecordingProc, RECT{0, 0, 100, 80});
  struct DefaultHook : CKL_SubClassWnd {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_APP) return Default();
      return CKL_SubClassWnd::WindowProc(message, wParam, lParam);
    }
  };
  auto* hook = new DefaultHook;
  hook->HookWindow(window);
  SendMessageW(window, WM_APP, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"window"}));
  EXPECT_TRUE(hook->IsKindOf(&CKL_SubClassWnd::kClass));
  DestroyWindow(window);
}

TEST_F(Theming, ApplyThemeChoosesByClassAndStyle) {
  HWND top = ui.CreateTopLevel(u"Top", DefWindowProcW, RECT{0, 0, 300, 200});
  struct Case {
    const char* name;
    HWND window;
    const FwRuntimeClass* theme;
    COLORREF back;
  };
  HWND child_tab = CreateWindowExW(0, u"SysTabControl32", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 200,
                                   100, top, nullptr, nullptr, nullptr);
  HWND popup_tab = CreateWindowExW(0, u"SysTabControl32", nullptr, WS_POPUP, 0, 0, 200, 100, top,
                                   nullptr, nullptr, nullptr);
  HWND framed = CreateWindowExW(0, u"Static", nullptr, WS_POPUP | WS_CAPTION, 0, 0, 200, 100, top,
                                nullptr, nullptr, nullptr);
  HWND plain = CreateWindowExW(0, u"Static", nullptr, WS_CHILD, 0, 0, 20, 10, top, nullptr, nullptr,
                               nullptr);
  const Case cases[] = {
      {"child tab control", child_tab, &CReader_TabCtrlTheme::kClass, 0},
      {"popup tab control", popup_tab, &CReader_WndTheme::kClass, RGB(240, 240, 240)},
      {"framed popup", framed, &CReader_DialogTheme::kClass, RGB(240, 240, 240)},
      {"plain child", plain, &CReader_WndTheme::kClass, RGB(240, 240, 240)},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.window, nullptr) << c.name;
    EXPECT_EQ(Reader_GetThemeBackColor(c.window), 0u) << c.name;
    EXPECT_EQ(Reader_ApplyWindowTheme(c.window), 1) << c.name;
    CKL_SubClassWnd* hook = CKL_SubClassWnd::FindFirstHook(c.window);
    ASSERT_NE(hook, nullptr) << c.name;
    EXPECT_EQ(hook->GetRuntimeClass(), c.theme) << c.name;
    EXPECT_EQ(Reader_GetThemeBackColor(c.window), c.back) << c.name;
  }
  EXPECT_EQ(Reader_GetThemeBackColor(nullptr), 0u);
  EXPECT_EQ(Reader_GetThemeBackColor(top), 0u);

  // Themed twice: the second theme goes in front, and both go with the
  // window.
  Reader_ApplyWindowTheme(framed);
  EXPECT_NE(CKL_SubClassWnd::FindFirstHook(framed)->GetNextHook(), nullptr);
  const size_t before = CKL_SubClassWnd::GetHookedWindowCount();
  DestroyWindow(top);
  EXPECT_EQ(CKL_SubClassWnd::GetHookedWindowCount(), before - 4);
  for (const Case& c : cases) EXPECT_EQ(CKL_SubClassWnd::FindFirstHook(c.window), nullptr);
}

TEST_F(Theming, ControlColoursByClass) {
  HWND top = ui.CreateTopLevel(u"Controls", DefWindowProcW, RECT{0, 0, 300, 200});
  auto make = [&](const char16_t* cls, DWORD style) {
    return CreateWindowExW(0, cls, u"x", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, top, nullptr,
                           nullptr, nullptr);
  };
  HDC dc = GetDC(top);
  HBRUSH null_brush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  HWND push = make(u"Button", BS_PUSHBUTTON);
  HWND check = make(u"Button", BS_AUTOCHECKBOX);
  HWND def = make(u"Button", BS_DEFPUSHBUTTON);
  HWND label = make(u"Static", 0);
  HWND edit = make(u"Edit", 0);
  HWND list = make(u"ListBox", 0);
  EXPECT_EQ(Reader_ThemeControlColor(dc, push), null_brush);
  for (HWND control : {check, def, label, edit}) {
    SetTextColor(dc, RGB(1, 2, 3));
    HBRUSH brush = Reader_ThemeControlColor(dc, control);
    ASSERT_NE(brush, nullptr);
    EXPECT_NE(brush, null_brush);
    LOGBRUSH log{};
    GetObjectW(brush, sizeof(log), &log);
    EXPECT_EQ(log.lbColor, RGB(240, 240, 240));
    EXPECT_EQ(GetTextColor(dc), KitGlobalData::Get().clrBtnText);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  }
  EXPECT_EQ(Reader_ThemeControlColor(dc, list), nullptr);
  ReleaseDC(top, dc);

  // Through a dialog theme: WM_CTLCOLORSTATIC answers the rule.
  HWND framed = CreateWindowExW(0, u"Static", nullptr, WS_POPUP | WS_CAPTION, 0, 0, 200, 100, top,
                                nullptr, nullptr, nullptr);
  HWND inner = CreateWindowExW(0, u"Button", u"b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 10, framed,
                               nullptr, nullptr, nullptr);
  Reader_ApplyWindowTheme(framed);
  HDC framed_dc = GetDC(framed);
  EXPECT_EQ(SendMessageW(framed, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(framed_dc),
                         reinterpret_cast<LPARAM>(inner)),
            reinterpret_cast<LRESULT>(null_brush));
  ReleaseDC(framed, framed_dc);
  DestroyWindow(top);
}

TEST_F(Theming, DialogWindowThemeErasesTenPixelsBeyondTheClient) {
  HWND window = ui.CreateTopLevel(u"Erase", DefWindowProcW, RECT{0, 0, 60, 40});
  auto* theme = new CReader_WndTheme;
  theme->m_hWnd = window;
  theme->m_bDialog = TRUE;
  theme->HookWindow(window);
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right + 40;
  BITMAPINFO info = plat::TopDown32BitmapInfo(width, 10);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SetViewportOrgEx(dc, 20, 0, nullptr);
  EXPECT_EQ(SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(dc, 9, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 10, 5), RGB(240, 240, 240));
  EXPECT_EQ(GetPixel(dc, 20 + client.right + 9, 5), RGB(240, 240, 240));
  EXPECT_EQ(GetPixel(dc, 20 + client.right + 10, 5), RGB(0, 0, 0));

  // Not a dialog: the look's window background over the client only.
  theme->m_bDialog = FALSE;
  SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(237, 237, 237));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  DestroyWindow(window);
  EXPECT_EQ(CKL_SubClassWnd::FindFirstHook(window), nullptr);
}

using ClassicHost = chrome_test::TestHost;

TEST_F(Theming, TabControlThemePaintsPageFrameAndWhiteClient) {
  ClassicHost host;
  Reader_SetChromeHost(&host);
  HWND top = ui.CreateTopLevel(u"Sheet", DefWindowProcW, RECT{0, 0, 300, 200});
  HWND tab = CreateWindowExW(0, u"SysTabControl32", nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 280, 160,
                             top, nullptr, nullptr, nullptr);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPWSTR>(u"General");
  SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  Reader_ApplyWindowTheme(tab);
  InvalidateRect(tab, nullptr, TRUE);
  ui.RunUntilIdle();
  RECT page{0, 0, 280, 160};
  SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  EXPECT_EQ(ui.Pixel(tab, POINT{(page.left + page.right) / 2, page.top + 10}), RGB(255, 255, 255));
  EXPECT_EQ(ui.Pixel(tab, POINT{page.left, page.top + 20}), RGB(0, 0, 0));
  EXPECT_EQ(ui.Pixel(tab, POINT{page.right - 1, page.top + 20}), RGB(0, 0, 0));
  DestroyWindow(top);
}

TEST_F(Theming, SysColorChangeAtTheMainWindowRebuildsTheKitsColours) {
  HWND window = ui.CreateTopLevel(u"Main", DefWindowProcW, RECT{0, 0, 100, 80});
  FwThread* thread = FwGetThread();
  ASSERT_NE(thread, nullptr);
  FwWnd* main = FwWnd::FromHandle(window);
  FwWnd* before = thread->m_pMainWnd;
  thread->m_pMainWnd = main;
  SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_CAPTION);
  Reader_ApplyWindowTheme(window);
  KitGlobalData& global = KitGlobalData::Get();
  global.clrBtnFace = RGB(1, 2, 3);
  SendMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(global.clrBtnFace, GetSysColor(COLOR_BTNFACE));
  thread->m_pMainWnd = before;
  DestroyWindow(window);
}

// A dialog made by the dialog manager from a template with one edit, and
// themed as the program themes its dialogs.
HWND MakeThemedDialog(plat::DialogTemplateWriter* writer) {
  writer->Item(plat::DialogTemplateWriter::kEdit, u"", WS_TABSTOP | WS_BORDER, 100, 10, 10, 80, 12);
  HWND dialog = CreateDialogIndirectParamW(
      nullptr, writer->Get(), nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; },
      0);
  if (dialog) Reader_ApplyWindowTheme(dialog);
  return dialog;
}

TEST_F(Theming, DialogThemeDrawsTheCaptionAndAnswersItsCloseButton) {
  plat::DialogTemplateWriter writer(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                                    0, 120, 60, u"Themed", u"MS Shell Dlg", 8);
  HWND dialog = MakeThemedDialog(&writer);
  ASSERT_NE(dialog, nullptr);
  auto* theme = dynamic_cast<CReader_DialogTheme*>(CKL_SubClassWnd::FindFirstHook(dialog));
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(theme->m_look.IsVisualManagerNCArea());
  SetActiveWindow(dialog);
  ui.RunUntilIdle();

  RECT window{};
  GetWindowRect(dialog, &window);
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  const int caption_y = border + GetSystemMetrics(SM_CYCAPTION) / 2;
  const SIZE button = KitVisualManager::GetInstance()->GetCaptionButtonSize();
  const POINT close{window.right - border - 2 - button.cx / 2, window.top + caption_y};
  const POINT caption{(window.left + window.right) / 2, window.top + caption_y};
  EXPECT_EQ(SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(close.x, close.y)), HTCLOSE);
  EXPECT_EQ(SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  // The pointer over the close button lights it; back in the client, not.
  SendMessageW(dialog, WM_NCMOUSEMOVE, HTCLOSE, MAKELPARAM(close.x, close.y));
  EXPECT_TRUE(theme->m_look.IsCloseButtonHighlighted());
  SendMessageW(dialog, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(theme->m_look.IsCloseButtonHighlighted());

  // The look's caption: the highlight colour while active, the shadow
  // colour once another window is.
  const KitGlobalData& global = KitGlobalData::Get();
  auto caption_pixel = [&] {
    const plat::Image shot = ui.Capture(dialog, plat::test::UiSession::kWindow);
    const uint32_t bgra = shot.At(border + 2, caption_y);
    return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
  };
  EXPECT_EQ(caption_pixel(), global.clrHighlight);
  HWND other = ui.CreateTopLevel(u"Other", DefWindowProcW, RECT{300, 300, 400, 380});
  SetActiveWindow(other);
  ui.RunUntilIdle();
  EXPECT_EQ(caption_pixel(), global.clrBtnShadow);
  DestroyWindow(other);
  DestroyWindow(dialog);
  EXPECT_EQ(CKL_SubClassWnd::FindFirstHook(dialog), nullptr);
}

TEST_F(Theming, ALookDrawnFrameKeepsItsCaptionWhenTrackedSmall) {
  plat::DialogTemplateWriter writer(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                                    0, 120, 60, u"Small", u"MS Shell Dlg", 8);
  HWND dialog = MakeThemedDialog(&writer);
  ASSERT_NE(dialog, nullptr);
  MINMAXINFO info{};
  SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  const int border = GetSystemMetrics(SM_CXDLGFRAME);
  const SIZE button = KitVisualManager::GetInstance()->GetCaptionButtonSize();
  EXPECT_GE(info.ptMinTrackSize.x, 2 * border + button.cx + 4);
  EXPECT_GE(info.ptMinTrackSize.y, 2 * border + GetSystemMetrics(SM_CYCAPTION));
  // Larger minimums the window asked for stay.
  info.ptMinTrackSize = POINT{500, 400};
  SendMessageW(dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 500);
  EXPECT_EQ(info.ptMinTrackSize.y, 400);
  // A change of the desktop's composition repaints the look's caption.
  SetActiveWindow(dialog);
  SendMessageW(dialog, WM_DWMCOMPOSITIONCHANGED, 0, 0);
  ui.RunUntilIdle();
  const plat::Image shot = ui.Capture(dialog, plat::test::UiSession::kWindow);
  const uint32_t bgra = shot.At(border + 2, border + GetSystemMetrics(SM_CYCAPTION) / 2);
  EXPECT_EQ(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF),
            KitGlobalData::Get().clrHighlight);
  DestroyWindow(dialog);
}

// A whole template dialog as the user sees it: the look's face behind the
// client and a static's text in the kit's button-text colour on it.
TEST_F(Theming, ATemplateDialogShowsTheFaceAndItsStaticsInTheButtonTextColour) {
  plat::DialogTemplateWriter writer(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                                    0, 120, 60, u"Faces", u"MS Shell Dlg", 8);
  writer.Item(plat::DialogTemplateWriter::kStatic, u"MMMM", SS_LEFT, 101, 10, 30, 60, 12);
  HWND dialog = MakeThemedDialog(&writer);
  ASSERT_NE(dialog, nullptr);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  ui.RunUntilIdle();
  const plat::Image shot = ui.Capture(dialog);
  auto colour = [&](int x, int y) {
    const uint32_t bgra = shot.At(x, y);
    return RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
  };
  EXPECT_EQ(colour(2, 2), RGB(240, 240, 240));
  EXPECT_EQ(colour(shot.width - 3, shot.height - 3), RGB(240, 240, 240));
  RECT label{};
  GetWindowRect(GetDlgItem(dialog, 101), &label);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&label), 2);
  // The text is blended from the button-text colour into the face: its
  // darkest pixels are that colour and every other one lies between.
  const COLORREF text = KitGlobalData::Get().clrBtnText;
  ASSERT_TRUE(GetRValue(text) == GetGValue(text) && GetGValue(text) == GetBValue(text));
  int darkest = 255, off_line = 0;
  for (int y = label.top; y < label.bottom; ++y)
    for (int x = label.left; x < label.right; ++x) {
      const COLORREF c = colour(x, y);
      darkest = std::min<int>(darkest, GetRValue(c));
      if (GetRValue(c) != GetGValue(c) || GetGValue(c) != GetBValue(c) || GetRValue(c) > 240 ||
          GetRValue(c) < GetRValue(text))
        ++off_line;
    }
  EXPECT_EQ(darkest, GetRValue(text));
  EXPECT_EQ(off_line, 0);
  EXPECT_EQ(colour(label.right - 2, label.bottom - 2), RGB(240, 240, 240));
  DestroyWindow(dialog);
}

// The theme passes activation on, so that the dialog manager gives the
// control that had the focus its focus back.
TEST_F(Theming, AThemedDialogGetsItsFocusBackWhenActivatedAgain) {
  plat::DialogTemplateWriter writer(DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                                    0, 120, 60, u"Focus", u"MS Shell Dlg", 8);
  HWND dialog = MakeThemedDialog(&writer);
  ASSERT_NE(dialog, nullptr);
  HWND edit = GetDlgItem(dialog, 100);
  SetActiveWindow(dialog);
  SetFocus(edit);
  ui.RunUntilIdle();
  ASSERT_EQ(GetFocus(), edit);
  HWND other = ui.CreateTopLevel(u"Other", DefWindowProcW, RECT{300, 300, 400, 380});
  SetActiveWindow(other);
  ui.RunUntilIdle();
  EXPECT_NE(GetFocus(), edit);
  SetActiveWindow(dialog);
  ui.RunUntilIdle();
  EXPECT_EQ(GetFocus(), edit);
  DestroyWindow(other);
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace chrome_theming_test
