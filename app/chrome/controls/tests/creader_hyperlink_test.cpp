// The link control subclassed in a dialog: its target, size, colours,
// hover, cursor, tooltip and click; its error texts; mail mode; and the
// shell open's fallback to the web-page program.
#include "app/chrome/controls/creader_hyperlink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/chrome/controls/creader_transparentstatic.h"
#include "app/chrome/controls/reader_shellopen.h"
#include "app/chrome/controls/tests/dialog_test_fixture.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/settings/reg_api.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_window.h"

namespace {

using plat::test::UiSession;

constexpr WORD kLeft = 100, kRight = 101, kCentre = 102, kEmpty = 103, kLabel = 104;
constexpr char16_t kTarget[] = u"https://example.org/help";

class HyperLinkTest : public chrome_test::DialogTest {
 protected:
  void SetUp() override {
    plat::DialogTemplateWriter writer(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 10, 10, 240,
                                      100, u"Links", u"MS Shell Dlg", 8);
    writer.Item(plat::DialogTemplateWriter::kStatic, kTarget, SS_LEFT, kLeft, 10, 10, 200, 12)
        .Item(plat::DialogTemplateWriter::kStatic, u"right link", SS_RIGHT, kRight, 10, 26, 200, 12)
        .Item(plat::DialogTemplateWriter::kStatic, u"centre link", SS_CENTER, kCentre, 10, 42, 200,
              12)
        .Item(plat::DialogTemplateWriter::kStatic, u"", SS_LEFT, kEmpty, 10, 58, 200, 12)
        .Item(plat::DialogTemplateWriter::kStatic, u"label", SS_LEFT, kLabel, 10, 74, 100, 12);
    ASSERT_NO_FATAL_FAILURE(CreateDialog(writer));
    ui.RunUntilIdle();
  }

  RECT RectInDialog(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog_.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // How many pixels of the control's client area have the colour.
  int CountColour(HWND control, COLORREF colour) {
    RECT client{};
    ::GetClientRect(control, &client);
    int count = 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x)
        if (ui.Pixel(control, {x, y}) == colour) ++count;
    return count;
  }
  LONG TextWidth(HWND control) {
    char16_t text[128] = {};
    const int length = ::GetWindowTextW(control, text, 128);
    HDC dc = ::GetDC(control);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, length, &size);
    SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return size.cx;
  }
};

TEST_F(HyperLinkTest, TakesItsTextAsTargetAndShrinksToItKeepingTheAlignedEdge) {
  struct Case {
    WORD id;
    int edge;  // 0 left, 1 right, 2 centre
  } cases[] = {{kLeft, 0}, {kRight, 1}, {kCentre, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HWND control = ::GetDlgItem(dialog_.m_hWnd, c.id);
    const RECT before = RectInDialog(control);
    CReader_HyperLink link;
    ASSERT_TRUE(link.SubclassDlgItem(c.id, &dialog_));
    const RECT after = RectInDialog(control);
    const LONG width = TextWidth(control);
    EXPECT_GT(width, 0);
    EXPECT_EQ(after.right - after.left, width);
    EXPECT_LT(width, before.right - before.left);
    EXPECT_EQ(after.top, before.top);
    if (c.edge == 0) {
      EXPECT_EQ(after.left, before.left);
    } else if (c.edge == 1) {
      EXPECT_EQ(after.right, before.right);
    } else {
      EXPECT_NEAR(after.left + after.right, before.left + before.right, 1);
    }
    EXPECT_TRUE(::GetWindowLongW(control, GWL_STYLE) & SS_NOTIFY);
    if (c.id == kLeft) {
      EXPECT_EQ(link.GetURL(), CKL_WideString(kTarget));
    }
    LOGFONTW font{};
    GetObjectW(link.GetFont(), sizeof(font), &font);
    EXPECT_EQ(font.lfUnderline, 1);
    link.UnsubclassWindow();
  }
}

TEST_F(HyperLinkTest, AnEmptyControlShowsItsTarget) {
  CReader_HyperLink link;
  link.SetURL(u"mailto:someone@example.org", 1);
  ASSERT_TRUE(link.SubclassDlgItem(kEmpty, &dialog_));
  char16_t text[64] = {};
  ::GetWindowTextW(link.m_hWnd, text, 64);
  EXPECT_EQ(std::u16string(text), u"mailto:someone@example.org");
  link.UnsubclassWindow();
}

TEST_F(HyperLinkTest, ShowsLinkHoverAndVisitedColoursAndOpensItsTargetOnAClick) {
  CReader_HyperLink link;
  ASSERT_TRUE(link.SubclassDlgItem(kLeft, &dialog_));
  link.SetColours(RGB(0, 0, 238), RGB(85, 26, 139), RGB(200, 0, 0));
  ui.RunUntilIdle();
  HWND control = link.m_hWnd;
  EXPECT_GT(CountColour(control, RGB(0, 0, 238)), 0);

  // No hand cursor here: the system's stays.
  EXPECT_EQ(link.GetLinkCursor(), nullptr);

  ui.MoveTo(control, {2, 2});
  EXPECT_EQ(::GetCapture(), control);
  EXPECT_GT(CountColour(control, RGB(200, 0, 0)), 0);
  EXPECT_EQ(CountColour(control, RGB(0, 0, 238)), 0);
  ui.MoveTo(dialog_.m_hWnd, {300, 140});
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_GT(CountColour(control, RGB(0, 0, 238)), 0);

  ui.Click(control, {2, 2});
  const std::vector<std::string> calls = ui.ShellCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_NE(calls.back().find("https://example.org/help"), std::string::npos) << calls.back();
  EXPECT_EQ(link.GetVisited(), 1);
  ui.MoveTo(dialog_.m_hWnd, {300, 140});
  EXPECT_GT(CountColour(control, RGB(85, 26, 139)), 0);
  link.UnsubclassWindow();
}

TEST_F(HyperLinkTest, ACursorSetIsShownOverTheLinkAndOwnedByIt) {
  CReader_HyperLink link;
  ASSERT_TRUE(link.SubclassDlgItem(kLeft, &dialog_));
  HCURSOR hand = CopyIcon(LoadCursorW(nullptr, IDC_HAND));
  link.SetLinkCursor(hand);
  ui.MoveTo(link.m_hWnd, {2, 2});
  EXPECT_EQ(::GetCursor(), hand);
  // The first move outside ends the capture; the next one sets the cursor.
  ui.MoveTo(dialog_.m_hWnd, {300, 140});
  ui.MoveTo(dialog_.m_hWnd, {310, 150});
  EXPECT_NE(::GetCursor(), hand);
  link.UnsubclassWindow();
}

TEST_F(HyperLinkTest, TheTooltipShowsTheTargetAsToolOne) {
  CReader_HyperLink link;
  ASSERT_TRUE(link.SubclassDlgItem(kRight, &dialog_));
  link.SetURL(u"https://example.org/right");
  HWND tip = nullptr;
  for (HWND w : ui.FindAll({.class_name = u"tooltips_class32"}))
    if (::GetWindow(w, GW_OWNER) == dialog_.m_hWnd || !tip) tip = w;
  ASSERT_NE(tip, nullptr);
  char16_t text[128] = {};
  TTTOOLINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = link.m_hWnd;
  info.uId = 1;
  info.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(std::u16string(text), u"https://example.org/right");
  link.UnsubclassWindow();
}

TEST_F(HyperLinkTest, AFailedOpenBeepsAndReportsTheShellsError) {
  CReader_HyperLink link;
  ASSERT_TRUE(link.SubclassDlgItem(kLeft, &dialog_));
  ui.SetShellResult(plat::LaunchKind::kShellExecute, 26);
  plat::test::AnswerMessageBox(
      ui, {.text = u"Unable to open hyperlink:\n\nA sharing violation occurred. "}, IDOK);
  ui.Click(link.m_hWnd, {2, 2});
  EXPECT_EQ(link.GetVisited(), 0);
  const std::vector<std::string> calls = ui.ShellCalls();
  EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("beep", 0) == 0; }));
  link.UnsubclassWindow();
}

TEST_F(HyperLinkTest, MailModeHandsTheAddressToTheMailProgramAndReportsAFailure) {
  CReader_HyperLink link;
  link.SetURL(u"someone@example.org", 1);
  ASSERT_TRUE(link.SubclassDlgItem(kEmpty, &dialog_));
  ui.Click(link.m_hWnd, {2, 2});
  std::vector<std::string> calls = ui.ShellCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().rfind("mail", 0), 0u) << calls.back();
  EXPECT_NE(calls.back().find("someone@example.org"), std::string::npos) << calls.back();
  EXPECT_EQ(link.GetVisited(), 0);

  ui.SetShellResult(plat::LaunchKind::kMail, 2);
  plat::test::AnswerMessageBox(ui, {.text = u"The message could not be sent."}, IDOK);
  ui.Advance(1000);  // not a double click
  ui.Click(link.m_hWnd, {2, 2});
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(link.GetVisited(), 0);
  link.UnsubclassWindow();
}

TEST(HyperLinkErrors, TextsOfTheShellErrors) {
  const struct {
    int code;
    const char16_t* text;
  } cases[] = {
      {26, u"Unable to open hyperlink:\n\nA sharing violation occurred. "},
      {4, u"Unable to open hyperlink:\n\nUnknown Error (4) occurred."},
      {0, u"Unable to open hyperlink:\n\nThe operating system is out\nof memory or resources."},
      {31,
       u"Unable to open hyperlink:\n\nThere is no application associated\nwith the given "
       u"filename extension."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::u16string(CReader_HyperLink::ErrorText(c.code)), c.text) << c.code;
}

TEST(HyperLinkColours, HoverMinusOneFollowsTheSystemHighlight) {
  UiSession ui;
  CReader_HyperLink link;
  link.SetColours(RGB(1, 2, 3), RGB(4, 5, 6), 0xFFFFFFFF);
  EXPECT_EQ(link.GetHoverColour(), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(link.GetLinkColour(), RGB(1, 2, 3));
  EXPECT_EQ(link.GetVisitedColour(), RGB(4, 5, 6));
}

// The web-page class in the settings, as a desktop would register it.
void RegisterBrowser(const char16_t* command) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\.htm", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string page_class = u"testhtml";
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(page_class.c_str()),
                 static_cast<DWORD>((page_class.size() + 1) * 2));
  RegCloseKey(key);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\testhtml\\shell\\open\\command",
                            0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string text = command;
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * 2));
  RegCloseKey(key);
}

TEST(ShellOpen, FallsBackToTheWebPageProgramCutBeforeItsPlaceholder) {
  const struct {
    const char16_t* command;
    BOOL force;
    const char* expected;  // the process record
    intptr_t result;
  } cases[] = {
      // The program is missing here: the start fails after its record.
      {u"\"/usr/bin/testbrowser\" \"%1\" -x", FALSE,
       "process /usr/bin/testbrowser https://x.test/a", 0},
      {u"/usr/bin/testbrowser %1", FALSE, "process /usr/bin/testbrowser https://x.test/a", 0},
      {u"/bin/true --new", FALSE, "process /bin/true --new https://x.test/a", 42},
      {u"/bin/true \"%1\"", TRUE, "process /bin/true https://x.test/a", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(CKL_WideString(c.command).UTF8Encode()));
    UiSession ui;
    RegisterBrowser(c.command);
    ui.SetShellResult(plat::LaunchKind::kShellExecute, 31);
    ui.SetShellResult(plat::LaunchKind::kCreateProcess, 0);
    EXPECT_EQ(Reader_ShellOpen(nullptr, u"https://x.test/a", SW_SHOW, c.force), c.result);
    const std::vector<std::string> calls = ui.ShellCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), c.expected);
    // Forcing the browser skips the shell.
    EXPECT_EQ(calls.size(), c.force ? 1u : 2u);
  }
}

// The address comes from documents (an FDF file's target, a link): the
// web-page program gets it as one argument, whatever spaces or quotes it
// holds, never as options of its own.
TEST(ShellOpen, TheWebPageProgramGetsTheAddressAsOneArgument) {
  const struct {
    const char16_t* target;
    const char* expected;
  } cases[] = {
      {u"https://x.test/a --load-extension=/tmp/e",
       "process /bin/true \"https://x.test/a --load-extension=/tmp/e\""},
      {u"https://x.test/\"a\" --new-window",
       "process /bin/true \"https://x.test/\\\"a\\\" --new-window\""},
      {u"https://x.test/a\\\\\" -x", "process /bin/true \"https://x.test/a\\\\\\\\\\\" -x\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    UiSession ui;
    RegisterBrowser(u"/bin/true \"%1\"");
    ui.SetShellResult(plat::LaunchKind::kCreateProcess, 0);
    EXPECT_EQ(Reader_ShellOpen(nullptr, c.target, SW_SHOW, TRUE), 42);
    const std::vector<std::string> calls = ui.ShellCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back(), c.expected);
  }
}

TEST(ShellOpen, WithoutAWebPageProgramTheShellsErrorStays) {
  UiSession ui;
  ui.SetShellResult(plat::LaunchKind::kShellExecute, 31);
  EXPECT_EQ(Reader_ShellOpen(nullptr, u"https://x.test/a", SW_SHOW), 31);
  // A class name longer than the value buffer counts as unreadable.
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Classes\\.htm", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::u16string long_name(200, u'c');
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(long_name.c_str()),
                 static_cast<DWORD>((long_name.size() + 1) * 2));
  RegCloseKey(key);
  EXPECT_EQ(Reader_ShellOpen(nullptr, u"https://x.test/a", SW_SHOW), 31);
  EXPECT_EQ(ui.ShellCalls().size(), 2u);
}

TEST_F(HyperLinkTest, TheTransparentLabelDrawsNoBackground) {
  // The label's colour answer: transparent text over the null brush.
  CReader_TransparentStatic label;
  ASSERT_TRUE(label.SubclassDlgItem(kLabel, &dialog_));
  HDC dc = ::GetDC(label.m_hWnd);
  const LRESULT brush =
      SendMessageW(dialog_.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(label.m_hWnd));
  EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  ::ReleaseDC(label.m_hWnd, dc);
  label.UnsubclassWindow();
}

}  // namespace
