// The XFA application host as the engine calls it, through the interface:
// the host texts, the beep, message boxes, the response dialog, string
// resources, the file dialog and timers on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlginputtext.h"
#include "platform/controls/win_dialog.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/commdlg_session.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win.h"
#include "shell/xfa/creader_xfaapphost.h"
#include "shell/xfa/creader_xfatimerhost.h"
#include "shell/xfa/tests/xfa_test_fixture.h"
#include "xfa/widgets/library/cywl_app.h"

namespace xfa_apphost_test {
namespace {

using plat::test::UiSession;
using plat::test::WindowMatch;

std::u16string Text(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

class XFAAppHostTest : public xfa_test::ReaderFixture {
 protected:
  // The system image lists of the open dialog live as long as the
  // process: made before any session counts image lists.
  static void SetUpTestSuite() {
    for (UINT size : {SHGFI_SMALLICON, SHGFI_LARGEICON}) {
      SHFILEINFOW info{};
      SHGetFileInfoW(u"/", 0, &info, sizeof info,
                     SHGFI_SYSICONINDEX | size | SHGFI_USEFILEATTRIBUTES);
    }
  }
  IXFA_AppProvider* Host() { return app_->GetXFAAppHost(); }
};

TEST(XFAAppHostAlone, AnswersTheHostTextsAndKeepsTheType) {
  UiSession ui;
  CReader_XFAAppHost concrete;
  IXFA_AppProvider* host = &concrete;
  CKL_WideString text;
  host->GetAppType(text);
  EXPECT_EQ(Text(text), u"Exchange");
  host->GetLanguage(text);
  EXPECT_EQ(Text(text), u"ENU");
  host->GetPlatform(text);
  EXPECT_EQ(Text(text), u"WIN");
  host->GetVariation(text);
  EXPECT_EQ(Text(text), u"Full");
  host->GetVersion(text);
  EXPECT_EQ(Text(text), u"9");
  host->SetAppType(u"Reader");
  host->GetAppType(text);
  EXPECT_EQ(Text(text), u"Reader");
}

TEST(XFAAppHostAlone, MessageBoxBeforeStartUpAnswersMinusOneAndShowsNothing) {
  UiSession ui;
  CReader_XFAAppHost host;
  EXPECT_EQ(host.MessageBox(u"Text", u"Title", XFA_MBICON_Question, XFA_MB_YesNoCancel), -1);
  EXPECT_TRUE(plat::test::MessageBoxes(ui).empty());
}

TEST(XFAAppHostAlone, BeepMapsTheTypesToTheSystemSounds) {
  UiSession ui;
  CReader_XFAAppHost host;
  for (uint32_t type : {0u, 1u, 2u, 3u, 4u, 77u}) host.Beep(type);
  const std::vector<std::string> expected = {"beep 16", "beep 48",         "beep 32",
                                             "beep 64", "beep 4294967295", "beep 4294967295"};
  std::vector<std::string> beeps;
  for (const std::string& call : ui.ShellCalls()) {
    if (call.rfind("beep ", 0) == 0) beeps.push_back(call);
  }
  EXPECT_EQ(beeps, expected);
}

TEST_F(XFAAppHostTest, MessageBoxShowsTheQuestionWithYesNoCancelAndMapsTheAnswer) {
  Start();
  bool modal_raised = false;
  bool yes_no_cancel = false;
  ui_->OnModal(WindowMatch{u"#32770", {}, u"Save the form?"},
               plat::test::Steps({[&](UiSession&, HWND box) {
                                    modal_raised = app_->GetReaderApp()->IsModalStateActive();
                                    yes_no_cancel = plat::test::MessageBoxAnswers(box) ==
                                                    std::vector<int>{IDYES, IDNO, IDCANCEL};
                                  },
                                  plat::test::PressButton(IDNO)}));
  EXPECT_EQ(Host()->MessageBox(u"Save the form?", u"Form", XFA_MBICON_Question, XFA_MB_YesNoCancel),
            XFA_IDNo);
  EXPECT_TRUE(modal_raised);
  EXPECT_TRUE(yes_no_cancel);
  EXPECT_FALSE(app_->GetReaderApp()->IsModalStateActive());
}

TEST_F(XFAAppHostTest, MessageBoxAnswersFollowTheTable) {
  Start();
  struct Case {
    uint32_t buttons;
    int press;
    int32_t answer;
  } cases[] = {{XFA_MB_OK, IDOK, XFA_IDOK},
               {XFA_MB_OKCancel, IDCANCEL, XFA_IDCancel},
               {XFA_MB_YesNo, IDYES, XFA_IDYes}};
  for (const Case& c : cases) {
    plat::test::AnswerMessageBox(*ui_, WindowMatch{u"#32770", {}, u"Question"}, c.press);
    EXPECT_EQ(Host()->MessageBox(u"Question", u"", XFA_MBICON_Status, c.buttons), c.answer)
        << "buttons " << c.buttons;
  }
}

// Answers the response dialog: the entry field gets text, then a button.
UiSession::ModalAction AnswerResponse(const std::u16string& text, int button) {
  return plat::test::Steps({plat::test::SetItemText(CReader_DlgInputText::kEntryField, text),
                            plat::test::PressButton(button)});
}

TEST_F(XFAAppHostTest, ResponseFillsTheAnswerOnlyOnOK) {
  Start();
  CKL_WideString answer(u"old");
  std::u16string question_shown;
  ui_->OnModal(WindowMatch{{}, u"Your name"},
               plat::test::Steps({[&](UiSession&, HWND dialog) {
                                    char16_t text[64] = {};
                                    GetDlgItemTextW(dialog, CReader_DlgInputText::kQuestionText,
                                                    reinterpret_cast<LPWSTR>(text), 64);
                                    question_shown = text;
                                    GetDlgItemTextW(dialog, CReader_DlgInputText::kEntryField,
                                                    reinterpret_cast<LPWSTR>(text), 64);
                                    EXPECT_EQ(std::u16string(text), u"default");
                                  },
                                  AnswerResponse(u"abc", CReader_DlgInputText::kOkButton)}));
  Host()->Response(answer, u"Who are you?", u"Your name", u"default", 0);
  EXPECT_EQ(question_shown, u"Who are you?");
  EXPECT_EQ(Text(answer), u"abc");

  answer = u"old";
  ui_->OnModal(WindowMatch{{}, u"Your name"},
               AnswerResponse(u"typed", CReader_DlgInputText::kCancelButton));
  Host()->Response(answer, u"Who are you?", u"Your name", u"", 0);
  EXPECT_EQ(Text(answer), u"old");
}

TEST_F(XFAAppHostTest, ResponseCutsALongAnswerTo249Characters) {
  Start();
  std::u16string typed;
  for (int i = 0; i < 300; ++i) typed += static_cast<char16_t>(u'a' + i % 26);
  CKL_WideString answer;
  ui_->OnModal(WindowMatch{{}, u"Long"}, AnswerResponse(typed, CReader_DlgInputText::kOkButton));
  Host()->Response(answer, u"Text", u"Long", u"", 0);
  EXPECT_EQ(Text(answer), typed.substr(0, 249));
}

// The entry field's pixels while it holds text.
plat::Image FieldPixels(HWND dialog) {
  return plat::CaptureWindowImage(GetDlgItem(dialog, CReader_DlgInputText::kEntryField), true);
}

TEST_F(XFAAppHostTest, ResponsePasswordMasksTheFieldAndStillReturnsTheText) {
  Start();
  plat::Image masked;
  char16_t mask = 0;
  CKL_WideString answer;
  ui_->OnModal(
      WindowMatch{{}, u"Secret"},
      plat::test::Steps({plat::test::SetItemText(CReader_DlgInputText::kEntryField, u"abc"),
                         [&](UiSession& ui, HWND dialog) {
                           ui.RunUntilIdle();
                           HWND field = GetDlgItem(dialog, CReader_DlgInputText::kEntryField);
                           EXPECT_TRUE(GetWindowLongW(field, GWL_STYLE) & ES_PASSWORD);
                           mask =
                               static_cast<char16_t>(SendMessageW(field, EM_GETPASSWORDCHAR, 0, 0));
                           masked = FieldPixels(dialog);
                         },
                         plat::test::PressButton(CReader_DlgInputText::kOkButton)}));
  Host()->Response(answer, u"Password?", u"Secret", u"", 1);
  EXPECT_EQ(Text(answer), u"abc");
  ASSERT_NE(mask, 0);

  // The masked field looks exactly like a plain field showing three mask
  // characters, and not like one showing the text.
  plat::Image shown_mask;
  plat::Image shown_text;
  for (auto [text, image] : {std::pair{std::u16string(3, mask), &shown_mask},
                             std::pair{std::u16string(u"abc"), &shown_text}}) {
    ui_->OnModal(
        WindowMatch{{}, u"Plain"},
        plat::test::Steps({plat::test::SetItemText(CReader_DlgInputText::kEntryField, text),
                           [image = image](UiSession& ui, HWND dialog) {
                             ui.RunUntilIdle();
                             *image = FieldPixels(dialog);
                           },
                           plat::test::PressButton(CReader_DlgInputText::kCancelButton)}));
    Host()->Response(answer, u"Password?", u"Plain", u"", 0);
  }
  ASSERT_GT(masked.width, 0);
  EXPECT_EQ(masked.pixels, shown_mask.pixels);
  EXPECT_NE(masked.pixels, shown_text.pixels);
}

TEST_F(XFAAppHostTest, TheBatchIsTheOpenDocumentsWithTheActiveOneCurrent) {
  Start();
  EXPECT_EQ(Host()->GetDocumentCountInBatch(), 0);
  EXPECT_EQ(Host()->GetCurrentDocumentInBatch(), -1);
  ASSERT_NE(Open(Write("one.pdf", xfa_test::MakePdf(1))), nullptr);
  ASSERT_NE(Open(Write("two.pdf", xfa_test::MakePdf(1))), nullptr);
  EXPECT_EQ(Host()->GetDocumentCountInBatch(), 2);
  CReader_App* app = app_->GetReaderApp();
  const int32_t current = Host()->GetCurrentDocumentInBatch();
  ASSERT_GE(current, 0);
  EXPECT_EQ(app->GetDocument(current), app->GetActiveDocument());
}

TEST_F(XFAAppHostTest, LoadStringTakesTheProgramNameAndTheEngineBlock) {
  Start();
  CKL_WideString expected;
  CKL_WideString text;
  Host()->LoadString(5, text);
  Reader_LoadString(expected, 62021);
  EXPECT_FALSE(expected.IsEmpty());
  EXPECT_EQ(Text(text), Text(expected));
  // The engine's messages: its message boxes showed empty texts.
  Host()->LoadString(1, text);
  EXPECT_EQ(Text(text), u"validate failed");
  Host()->LoadString(2, text);
  EXPECT_EQ(Text(text), u"Calculate Override");
}

// An open dialog moves the current folder to the chosen file's, which the
// fixture removes: the later suites of the executable need a folder that
// exists (their fixture scripts read it).
class KeepCurrentFolder {
 public:
  KeepCurrentFolder() : folder_(std::filesystem::current_path()) {}
  ~KeepCurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

TEST_F(XFAAppHostTest, ShowFileDialogGivesTheChosenPathOrKeepsTheList) {
  const KeepCurrentFolder keep;
  Start();
  const std::string path = Write("form data.xml", "<data/>");
  const std::u16string wide(path.begin(), path.end());
  CKL_ObjectArray<CKL_WideString> paths;
  paths.Add(CKL_WideString(u"kept"));
  plat::test::AnswerFileDialog(*ui_, {wide});
  EXPECT_EQ(
      Host()->ShowFileDialog(u"ignored", CKL_WideString(u"XML files\0*.xml\0All\0*.*", 24), paths),
      1);
  ASSERT_EQ(paths.GetSize(), 1);
  EXPECT_EQ(Text(paths[0]), wide);

  paths.RemoveAll();
  paths.Add(CKL_WideString(u"kept"));
  plat::test::AnswerFileDialog(*ui_, {});
  EXPECT_EQ(Host()->ShowFileDialog(u"ignored", CKL_WideString(u"All\0*.*", 7), paths), 0);
  ASSERT_EQ(paths.GetSize(), 1);
  EXPECT_EQ(Text(paths[0]), u"kept");
}

class CountingTimer : public IYWL_Timer {
 public:
  KL_INT32 Run(void* handle) override {
    ++runs;
    last = handle;
    return 0;
  }
  int runs = 0;
  void* last = nullptr;
};

TEST(XFATimerHost, TimersRunTheirOwnHandlersOnTheClock) {
  UiSession ui;
  CReader_XFAAppHost host;
  IYWL_TimerMgr* timers = host.GetTimerHost();
  ASSERT_NE(timers, nullptr);
  EXPECT_EQ(host.GetTimerHost(), timers);
  CountingTimer fast;
  CountingTimer slow;
  void* fast_handle = nullptr;
  void* slow_handle = nullptr;
  ASSERT_EQ(timers->Start(&fast, 100, &fast_handle), 0);
  ASSERT_EQ(timers->Start(&slow, 250, &slow_handle), 0);
  ui.Advance(500);
  EXPECT_EQ(fast.runs, 5);
  EXPECT_EQ(slow.runs, 2);
  EXPECT_EQ(fast.last, fast_handle);
  EXPECT_EQ(slow.last, slow_handle);

  EXPECT_EQ(timers->Stop(fast_handle), 0);
  ui.Advance(500);
  EXPECT_EQ(fast.runs, 5);
  EXPECT_EQ(slow.runs, 4);

  // The stopped record is gone: stopping it again touches nothing, and the
  // other timer keeps running.
  EXPECT_EQ(timers->Stop(fast_handle), -1);
  EXPECT_EQ(timers->Stop(nullptr), -1);
  int not_a_record = 0;
  EXPECT_EQ(timers->Stop(&not_a_record), -1);
  ui.Advance(250);
  EXPECT_EQ(slow.runs, 5);
  EXPECT_EQ(timers->Stop(slow_handle), 0);
  EXPECT_EQ(CReader_XFATimerHost::GetRunningCount(), 0);
}

}  // namespace
}  // namespace xfa_apphost_test
