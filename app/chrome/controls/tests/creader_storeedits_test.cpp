// The store dialogs' edit boxes: the length limit on a paste, the bar
// shown above the line limit and hidden at it, the hint's focus rules and
// colours, reading the typed text without the hint, and the answers to
// the control-colour request.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/chrome/controls/creader_storeedits.h"
#include "app/chrome/controls/tests/dialog_test_fixture.h"
#include "app/core/config/creader_runtimestate.h"
#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_data_exchange.h"
#include "platform/framework/fw_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace creader_storeedits_test {
namespace {

constexpr WORD kText = 100, kHint = 101, kColor = 102, kOther = 104;

class StoreEdits : public chrome_test::DialogTest {
 protected:
  // The run-time state is made on first use with a font it keeps for the
  // run; made here, it is not counted against the first test.
  static void SetUpTestSuite() { (void)Reader_GetRuntimeState(); }
  static plat::DialogTemplateWriter Template() {
    plat::DialogTemplateWriter writer(WS_POPUP | WS_VISIBLE | DS_SETFONT, 10, 10, 300, 200,
                                      u"Edits", u"MS Shell Dlg", 8);
    const DWORD multi = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP | WS_BORDER;
    writer.Item(plat::DialogTemplateWriter::kEdit, u"", multi, kText, 5, 5, 150, 60)
        .Item(plat::DialogTemplateWriter::kEdit, u"", multi, kHint, 5, 70, 150, 40)
        .Item(plat::DialogTemplateWriter::kEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP, kColor, 5, 115,
              150, 12)
        .Item(plat::DialogTemplateWriter::kEdit, u"", ES_AUTOHSCROLL | WS_TABSTOP, kOther, 160, 115,
              100, 12);
    return writer;
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateDialog(Template()));
    ui.RunUntilIdle();
  }
  CKL_WideString TextOf(WORD id) { return FwGetWindowText(::GetDlgItem(dialog_.m_hWnd, id)); }
  bool HasBar(HWND edit) { return (::GetWindowLongW(edit, GWL_STYLE) & WS_VSCROLL) != 0; }
};

TEST_F(StoreEdits, PastingPastTheLimitKeepsTheFirstCharacters) {
  CReader_TextEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(kText, &dialog_));
  edit.m_nMaxLength = 500;
  std::u16string long_text;
  for (int i = 0; i < 600; ++i) long_text += static_cast<char16_t>(u'a' + i % 26);
  ASSERT_TRUE(::OpenClipboard(dialog_.m_hWnd));
  ::EmptyClipboard();
  const size_t bytes = (long_text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(::GlobalLock(block), long_text.c_str(), bytes);
  ::GlobalUnlock(block);
  ::SetClipboardData(CF_UNICODETEXT, block);
  ::CloseClipboard();
  ::SetFocus(edit.m_hWnd);
  ::SendMessageW(edit.m_hWnd, WM_PASTE, 0, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(TextOf(kText))), long_text.substr(0, 500));

  // Without a limit the paste stays whole.
  edit.m_nMaxLength = -1;
  edit.SetSel(0, -1);
  ::SendMessageW(edit.m_hWnd, WM_PASTE, 0, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(TextOf(kText).GetLength(), 600);
  ASSERT_TRUE(::OpenClipboard(dialog_.m_hWnd));
  ::EmptyClipboard();
  ::CloseClipboard();
}

TEST_F(StoreEdits, TheBarShowsAboveTheLineLimitAndHidesAtIt) {
  CReader_TextEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(kText, &dialog_));
  edit.m_nMaxLines = 7;
  // Multi-line boxes hear no change for a set text: type into it.
  std::u16string text = u"1";
  for (int line = 2; line <= 7; ++line) text += u"\r\n" + std::u16string(1, u'0' + line);
  edit.ReplaceSel(text.c_str());
  ui.RunUntilIdle();
  EXPECT_EQ(edit.GetLineCount(), 7);
  EXPECT_FALSE(HasBar(edit.m_hWnd));
  const int end = static_cast<int>(text.size());
  edit.SetSel(end, end);
  edit.ReplaceSel(u"\r\n8");
  ui.RunUntilIdle();
  EXPECT_TRUE(HasBar(edit.m_hWnd));
  edit.SetSel(end, end + 3);
  edit.ReplaceSel(u"");
  ui.RunUntilIdle();
  EXPECT_EQ(edit.GetLineCount(), 7);
  EXPECT_FALSE(HasBar(edit.m_hWnd));

  // Below 2 the rule is off.
  edit.m_nMaxLines = 1;
  edit.SetSel(end, end);
  edit.ReplaceSel(u"\r\n8");
  ui.RunUntilIdle();
  EXPECT_FALSE(HasBar(edit.m_hWnd));
}

TEST_F(StoreEdits, TheHintLeavesOnFocusAndComesBackInItsColourWhenLeftEmpty) {
  CReader_HintEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(kHint, &dialog_));
  edit.SetColors(0x666666, 0xA9A9A9, 0);
  edit.SetHint(u"第4页书签");
  EXPECT_EQ(TextOf(kHint), CKL_WideString(u"第4页书签"));
  EXPECT_EQ(edit.GetTextColor(), 0xA9A9A9u);
  EXPECT_TRUE(edit.GetText().IsEmpty());

  ::SetFocus(edit.m_hWnd);
  ui.RunUntilIdle();
  EXPECT_TRUE(TextOf(kHint).IsEmpty());
  EXPECT_EQ(edit.GetTextColor(), 0x666666u);
  ::SetFocus(::GetDlgItem(dialog_.m_hWnd, kOther));
  ui.RunUntilIdle();
  EXPECT_EQ(TextOf(kHint), CKL_WideString(u"第4页书签"));
  EXPECT_EQ(edit.GetTextColor(), 0xA9A9A9u);

  // Typed text stays on leaving; typing exactly the hint reads back empty.
  ::SetFocus(edit.m_hWnd);
  ::SetWindowTextW(edit.m_hWnd, u"  my note \r\n");
  ::SetFocus(::GetDlgItem(dialog_.m_hWnd, kOther));
  ui.RunUntilIdle();
  EXPECT_EQ(edit.GetText(), CKL_WideString(u"my note"));
  EXPECT_EQ(edit.GetTextColor(), 0x666666u);
  ::SetWindowTextW(edit.m_hWnd, u"第4页书签");
  EXPECT_TRUE(edit.GetText().IsEmpty());
}

TEST_F(StoreEdits, ATextEditWithoutAHintClearsAndWritesNothing) {
  CReader_TextEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(kText, &dialog_));
  ::SetFocus(edit.m_hWnd);
  ::SetFocus(::GetDlgItem(dialog_.m_hWnd, kOther));
  ui.RunUntilIdle();
  EXPECT_TRUE(TextOf(kText).IsEmpty());
  edit.SetHint(u"hint");
  ::SetFocus(edit.m_hWnd);
  ui.RunUntilIdle();
  EXPECT_TRUE(TextOf(kText).IsEmpty());
  ::SetFocus(::GetDlgItem(dialog_.m_hWnd, kOther));
  ui.RunUntilIdle();
  EXPECT_EQ(TextOf(kText), CKL_WideString(u"hint"));
}

TEST_F(StoreEdits, ControlColoursAnswerTheBrushesOfTheRunsBackground) {
  Reader_GetRuntimeState().clrTextViewBack = RGB(1, 2, 3);
  CReader_TextEdit text;
  CReader_ColorEdit colour;
  Reader_GetRuntimeState().clrTextViewBack = 0xFFFFFF;
  ASSERT_TRUE(text.SubclassDlgItem(kText, &dialog_));
  ASSERT_TRUE(colour.SubclassDlgItem(kColor, &dialog_));
  text.SetTextColor(RGB(200, 10, 10));
  LOGBRUSH brush{};
  ::GetObjectW(text.GetBackgroundBrush(), sizeof(brush), &brush);
  EXPECT_EQ(brush.lbColor, RGB(1, 2, 3));
  EXPECT_EQ(colour.GetBackgroundColor(), RGB(1, 2, 3));

  HDC dc = ::GetDC(dialog_.m_hWnd);
  EXPECT_EQ(reinterpret_cast<HBRUSH>(::SendMessageW(dialog_.m_hWnd, WM_CTLCOLOREDIT,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(text.m_hWnd))),
            text.GetBackgroundBrush());
  EXPECT_EQ(::GetTextColor(dc), RGB(200, 10, 10));

  HBRUSH grey = ::CreateSolidBrush(RGB(228, 228, 228));
  colour.SetBrush(grey);
  colour.SetBackgroundColor(RGB(228, 228, 228));
  EXPECT_EQ(reinterpret_cast<HBRUSH>(::SendMessageW(dialog_.m_hWnd, WM_CTLCOLOREDIT,
                                                    reinterpret_cast<WPARAM>(dc),
                                                    reinterpret_cast<LPARAM>(colour.m_hWnd))),
            grey);
  EXPECT_EQ(::GetTextColor(dc), 0x666666u);
  EXPECT_EQ(::GetBkColor(dc), RGB(228, 228, 228));
  ::ReleaseDC(dialog_.m_hWnd, dc);
  // The erase step draws nothing and reports it done.
  EXPECT_NE(::SendMessageW(text.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
}

}  // namespace
}  // namespace creader_storeedits_test
