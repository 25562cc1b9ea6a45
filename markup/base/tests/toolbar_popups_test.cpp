// The colour picker's own behaviour and the opacity popup with its message
// loop, driven through the test session while the popups' loops wait.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/ui/creader_toolbars.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "markup/base/tests/toolbar_test_support.h"
#include "markup/base/toolbar/creader_opacitypopup.h"
#include "markup/base/toolbar/reader_toolbarpack.h"
#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace toolbar_popups_test {
namespace {

using Calls = std::vector<std::string>;
using toolbar_test::ToolbarSetup;

std::u16string TextOf(HWND hwnd) {
  char16_t buffer[512] = {};
  const int length = GetWindowTextW(hwnd, buffer, 512);
  return std::u16string(buffer, length > 0 ? length : 0);
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

TEST(ColorPicker, AnEntryColourOutsideThePaletteHighlightsOtherColorWithThatColour) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui, false, false);
  const RECT button{100, 50, 124, 74};
  CReader_ColorPickerPopup picker(&f.app, button, nullptr, 1, Reader_ToolbarResData(),
                                  kToolbarPickerTemplate, kToolbarPickerNoColorText,
                                  kToolbarPickerOtherColorText);
  picker.SetColor(RGB(1, 2, 3));
  RECT window{};
  int hover = -1;
  COLORREF sample = 0, cell = 0;
  int32_t height = 0;
  plat::test::WindowMatch match;
  match.predicate = [&picker](HWND hwnd) { return hwnd == picker.m_hWnd; };
  ui.OnModal(match, [&](plat::test::UiSession& session, HWND hwnd) {
    GetWindowRect(hwnd, &window);
    hover = picker.GetHoverIndex();
    height = picker.GetRowHeight();
    RECT client{};
    GetClientRect(hwnd, &client);
    sample = session.Pixel(hwnd, POINT{227, client.bottom - (height + 12) / 2 - 2 + 6});
    const RECT first = picker.ElementRect(1);
    cell = session.Pixel(hwnd, POINT{first.left + 9, first.top + 9});
    session.Key(VK_ESCAPE);
  });
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  EXPECT_EQ(hover, CReader_ColorPickerPopup::kOtherColorIndex);
  EXPECT_EQ(sample, RGB(1, 2, 3));
  EXPECT_EQ(cell, static_cast<COLORREF>(CReader_ColorPickerPopup::CellColor(1)));
  EXPECT_EQ(height, 18);
  // Opens at the button's left and bottom; the "no color" row adds a row.
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.top, 74);
  const int edge_x = GetSystemMetrics(SM_CXEDGE), edge_y = GetSystemMetrics(SM_CYEDGE);
  EXPECT_EQ(window.right - window.left, 3 * edge_x + 238);
  EXPECT_EQ(window.bottom - window.top, 3 * edge_y + 18 + 4 + 18 + 126);
  EXPECT_EQ(picker.GetColor(), static_cast<uint32_t>(RGB(1, 2, 3)));
}

TEST(ColorPicker, AColourOfThePaletteIsHoveredAndARightClickOutsideCancels) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui, false, false);
  CReader_ColorPickerPopup picker(&f.app, RECT{0, 0, 10, 10}, nullptr, 0, Reader_ToolbarResData(),
                                  kToolbarPickerTemplate, kToolbarPickerNoColorText,
                                  kToolbarPickerOtherColorText);
  picker.SetColor(CReader_ColorPickerPopup::CellColor(30));
  int hover = -1, moved = -1;
  plat::test::WindowMatch match;
  match.predicate = [&picker](HWND hwnd) { return hwnd == picker.m_hWnd; };
  ui.OnModal(match, [&](plat::test::UiSession& session, HWND hwnd) {
    hover = picker.GetHoverIndex();
    session.MoveTo(hwnd, Centre(picker.ElementRect(40)));
    moved = picker.GetHoverIndex();
    session.Click(hwnd, POINT{-30, 5}, VK_RBUTTON);
  });
  EXPECT_EQ(picker.DoModal(), IDCANCEL);
  EXPECT_EQ(hover, 30);
  EXPECT_EQ(moved, 40);
}

plat::test::WindowMatch PopupMatch() {
  plat::test::WindowMatch match;
  match.predicate = [](HWND hwnd) {
    return dynamic_cast<CReader_OpacityPopup*>(FwWnd::FromHandlePermanent(hwnd)) != nullptr;
  };
  return match;
}

TEST(OpacityPopup, TypingDraggingAndFocusReachTheStateAndSinkWhileItsLoopRuns) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_CommentPropertyState* s = f.Property();
  toolbar_test::PropertySink sink;
  s->SetSink(&sink);
  s->SetOpacity(60);
  CReader_PropertyBarHandler* handler = f.Module()->GetPropertyHandler();
  app_test::FakeDocument document;
  std::vector<std::u16string> messages;
  HWND popup_window = nullptr;
  int slider_pos = -1;
  std::u16string after_typing, after_empty;
  Calls calls_after_empty, calls_without_document;
  ui.OnModal(PopupMatch(), [&](plat::test::UiSession& session, HWND hwnd) {
    popup_window = hwnd;
    HWND edit = GetDlgItem(hwnd, 26073);
    HWND slider = GetDlgItem(hwnd, 26071);
    EXPECT_EQ(TextOf(edit), u"60");
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 40);
    // Message boxes answered as they come.
    plat::test::WindowMatch boxes;
    boxes.predicate = [hwnd](HWND other) { return other != hwnd; };
    session.OnModal(
        boxes,
        [&](plat::test::UiSession&, HWND box) {
          std::u16string texts;
          for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            texts += TextOf(child) + u"|";
          messages.push_back(texts);
          PostMessageW(box, WM_COMMAND, IDOK, 0);
        },
        false);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    session.Type(u"150");
    after_typing = TextOf(edit);
    slider_pos = static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    session.Key(VK_DELETE);
    after_empty = TextOf(edit);
    calls_after_empty = sink.calls;
    // The slider's bottom is 0 %.
    SendMessageW(slider, TBM_SETPOS, TRUE, 100);
    SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100),
                 reinterpret_cast<LPARAM>(slider));
    // Focus on the slider tells the sink only while a document is active.
    SetFocus(slider);
    SetFocus(edit);
    calls_without_document = sink.calls;
    f.app.SetActiveDocument(&document);
    SetFocus(slider);
    SetFocus(edit);
    f.app.SetActiveDocument(nullptr);
    PostQuitMessage(3);
  });
  handler->OnCommand(kPropertyOpacity);
  // The popup's loop ended on WM_QUIT and posted it again for this loop.
  MSG quit{};
  EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 3u);
  ASSERT_NE(popup_window, nullptr);
  EXPECT_EQ(after_typing, u"100");
  EXPECT_EQ(slider_pos, 0);
  EXPECT_EQ(after_empty, u"");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find(u"Sorry, values must be between 0 and 100."), std::u16string::npos);
  EXPECT_NE(messages[1].find(u"Please input an integer."), std::u16string::npos);
  EXPECT_EQ(calls_after_empty, (Calls{"opacity 1", "opacity 15", "opacity 100"}));
  EXPECT_EQ(calls_without_document, (Calls{"opacity 1", "opacity 15", "opacity 100", "opacity 0"}));
  EXPECT_EQ(sink.calls, (Calls{"opacity 1", "opacity 15", "opacity 100", "opacity 0", "edit begin",
                               "edit end"}));
  EXPECT_EQ(s->GetOpacity(), 0);
  s->SetSink(nullptr);
}

TEST(OpacityPopup, AClickOnTheButtonWhileOpenClosesItAndTheNextClickOpensItAgain) {
  plat::test::UiSession ui;
  ToolbarSetup f(ui);
  CReader_CommentPropertyState* s = f.Property();
  s->SetActive(1);
  s->ShowPropertyBar(1);
  f.frame->RecalcLayout();
  ui.RunUntilIdle();
  CReader_Toolbar* bar = f.PropertyBar();
  ASSERT_EQ(bar->IsVisible(), 1);
  CReader_ToolButton* button = bar->FindButtonById(kPropertyOpacity);
  const RECT screen = button->GetRect();
  POINT face{screen.left + 4, (screen.top + screen.bottom) / 2};
  ScreenToClient(bar->GetBarHandle(), &face);
  CReader_PropertyBarHandler* handler = f.Module()->GetPropertyHandler();
  bool shown_in_loop = false;
  ui.OnModal(PopupMatch(), [&](plat::test::UiSession& session, HWND hwnd) {
    shown_in_loop = IsWindowVisible(hwnd) != FALSE;
    session.Click(bar->GetBarHandle(), face);
  });
  handler->OnCommand(kPropertyOpacity);
  ui.RunUntilIdle();
  CReader_OpacityPopup* popup = handler->GetOpacityPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(shown_in_loop);
  EXPECT_FALSE(IsWindowVisible(popup->m_hWnd));
  EXPECT_EQ(popup->IsDismissedByButton(), 1);

  // The next click opens it again; a click elsewhere closes it.
  bool reopened = false;
  ui.OnModal(PopupMatch(), [&](plat::test::UiSession& session, HWND hwnd) {
    reopened = IsWindowVisible(hwnd) != FALSE;
    session.Click(f.frame->m_hWnd, POINT{600, 300});
  });
  // Past the double-click time, so this press is a click of its own.
  ui.Advance(1000);
  ui.Click(bar->GetBarHandle(), face);
  ui.RunUntilIdle();
  EXPECT_TRUE(reopened);
  EXPECT_FALSE(IsWindowVisible(popup->m_hWnd));
}

}  // namespace
}  // namespace toolbar_popups_test
