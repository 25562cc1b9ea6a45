// The text viewer inside a started reader: the find that fails tells the
// user (string 2035), the view's find message reaches the edit, the copy
// key is swallowed for a document that forbids copying, and the edit's
// context menu (720) drives the view's commands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/core/config/creader_preferences.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/document/cpdfview.h"
#include "shell/document/tests/pdfview_test_support.h"
#include "shell/view/creader_textviewedit.h"
#include "shell/view/creader_textviewer.h"

namespace textviewer_app_test {
namespace {

using plat::test::UiSession;

class TextViewerAppTest : public pdfview_test::PDFViewFixture {
 protected:
  void TearDown() override {
    // The find state is the process's; the next test starts without one.
    CReader_TextSearchOptions& find = Reader_GetPreferences().FindInfo;
    find.find_text.Empty();
    find.bMatchCase = 0;
    find.bMatchWholeWord = 0;
    find.bSearchDown = 1;
    PDFViewFixture::TearDown();
  }
  // The view of the file in text mode, or null.
  CPDFView* OpenInTextMode(const std::string& path) {
    CPDFView* view = Open(path);
    if (!view) return nullptr;
    view->ToggleTextViewer();
    ui_->Settle();
    return CPDFView::GetViewMode() == 1 ? view : nullptr;
  }
  // The text on the clipboard as CF_UNICODETEXT, or empty.
  std::u16string ClipboardText() {
    for (const UiSession::ClipboardEntry& entry : ui_->Clipboard()) {
      if (entry.format != CF_UNICODETEXT) continue;
      std::u16string text(reinterpret_cast<const char16_t*>(entry.data.data()),
                          entry.data.size() / sizeof(char16_t));
      return text.substr(0, text.find(u'\0'));
    }
    return std::u16string();
  }
};

TEST_F(TextViewerAppTest, AFindWithoutAMatchShowsString2035AndKeepsTheSelection) {
  Start();
  CPDFView* view = OpenInTextMode(Write("two.pdf", pdfview_test::MakePdf(2)));
  ASSERT_NE(view, nullptr);
  CReader_TextViewEdit* edit = view->GetTextViewWnd()->GetEdit();
  edit->SetSel(1, 3);
  plat::test::AnswerMessageBox(*ui_, plat::test::WindowMatch{}, IDOK);
  EXPECT_FALSE(edit->FindNext(u"Missing", true, false, false));
  const auto boxes = plat::test::MessageBoxes(*ui_);
  ASSERT_EQ(boxes.size(), 1u);
  // The text as searched: lower case when case does not matter.
  EXPECT_EQ(boxes[0].text, u"Cannot find the string 'missing'. ");
  EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
  int start = 0, end = 0;
  edit->GetSel(start, end);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
}

TEST_F(TextViewerAppTest, TheFindDialogsMessageToTheViewSearchesTheEdit) {
  Start();
  CPDFView* view = OpenInTextMode(Write("two.pdf", pdfview_test::MakePdf(2)));
  ASSERT_NE(view, nullptr);
  CReader_TextViewEdit* edit = view->GetTextViewWnd()->GetEdit();
  const CKL_WideString text = edit->GetText();
  edit->SetSel(0, 0);
  char16_t what[16] = u"1";
  FINDREPLACEW record = {};
  record.lStructSize = sizeof record;
  record.lpstrFindWhat = what;
  record.wFindWhatLen = 16;
  record.Flags = FR_DOWN | FR_WHOLEWORD | FR_FINDNEXT;
  SendMessageW(view->m_hWnd, FwFindReplaceDialog::GetFindReplaceMessage(), 0,
               reinterpret_cast<LPARAM>(&record));
  int start = 0, end = 0;
  edit->GetSel(start, end);
  EXPECT_EQ(start, text.Find(u"Page 1") + 5);
  EXPECT_EQ(end, start + 1);
  // Find Next (2260) searches again with what the dialog stored: nothing
  // more on this page.
  plat::test::AnswerMessageBox(*ui_, plat::test::WindowMatch{}, IDOK);
  SendMessageW(view->m_hWnd, WM_COMMAND, 2260, 0);
  ui_->Settle();
  const auto boxes = plat::test::MessageBoxes(*ui_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Cannot find the string '1'. ");
}

TEST_F(TextViewerAppTest, TheCopyKeyCopiesOnlyWhenTheDocumentAllowsIt) {
  const std::string plain = Write("plain.pdf", pdfview_test::MakePdf(1));
  const std::string locked = (dir_ / "locked.pdf").string();
  const std::string command =
      "qpdf --encrypt '' owner 256 --extract=n -- '" + plain + "' '" + locked + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "qpdf is not available";
  Start();
  for (const std::string& path : {locked, plain}) {
    SCOPED_TRACE(path);
    CPDFView* view = OpenInTextMode(path);
    ASSERT_NE(view, nullptr);
    HWND edit = view->GetTextEditCtrl();
    ASSERT_NE(GetWindowTextLengthW(edit), 0);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    ui_->Key('C', UiSession::kCtrl);
    ui_->Settle();
    if (path == locked)
      EXPECT_EQ(ClipboardText(), u"");
    else
      EXPECT_NE(ClipboardText().find(u"Page 1"), std::u16string::npos);
    view->ToggleTextViewer();  // back to page mode for the next document
  }
}

TEST_F(TextViewerAppTest, TheEditsContextMenuRunsTheViewsCommands) {
  Start();
  CPDFView* view = OpenInTextMode(Write("two.pdf", pdfview_test::MakePdf(2)));
  ASSERT_NE(view, nullptr);
  HWND edit = view->GetTextEditCtrl();
  SendMessageW(edit, EM_SETSEL, 0, 0);
  ui_->AnswerMenu(57642);  // Select All
  ui_->Click(edit, POINT{5, 5}, VK_RBUTTON);
  ui_->Settle();
  const auto menus = ui_->Menus();
  ASSERT_FALSE(menus.empty());
  const std::string tree = UiSession::MenuText(menus.back());
  for (const char* item : {"&Copy", "&Find...", "Find &Next...", "Select &All", "Font &Setting",
                           "F&ont...", "B&old", "&Italic", "Co&lor...", "&Setting..."})
    EXPECT_NE(tree.find(item), std::string::npos) << item << "\n" << tree;
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(edit)));
}

}  // namespace
}  // namespace textviewer_app_test
