// The main frame's close checks on a started reader in the test session: a
// plug-in's "may close" answer keeps the window, closing all documents asks
// once for two tabs whichever tab is active and a Cancel closes nothing,
// and the frame is never tracked smaller than 900 x 600. The frame's drop
// target hands drags to the frame as its three drop messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "app/hft/hft_server.h"
#include "app/objects/application/creader_app.h"
#include "dialogs/creader_dlgbookmarknote.h"
#include "dialogs/creader_dlgcloseprompt.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/com/ole_dragdrop.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_mdi.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/com_session.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "shell/startup/creaderwinapp.h"

namespace frame_close_test {
namespace {

using plat::test::UiSession;

int32_t RefuseClose() { return 0; }

class FrameClose : public ::testing::Test {
 protected:
  // The run-time block that a document's open reads lives for the process
  // (with its font); made before any session counts its objects.
  static void SetUpTestSuite() { Reader_GetRuntimeState(); }
  void SetUp() override {
    ui_ = std::make_unique<UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    ui_->Settle();
  }
  void TearDown() override {
    if (Frame() && IsWindow(Frame()->m_hWnd)) DestroyWindow(Frame()->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
  CMainFrame* Frame() const { return app_ ? app_->GetMainFrame() : nullptr; }

  // A document tab: a plain MDI child of the frame.
  HWND AddChild(const char16_t* title) {
    auto* child = new FwMDIChildWnd;  // deletes itself with its window
    RECT rect{0, 0, 300, 200};
    EXPECT_TRUE(child->CreateChild(nullptr, reinterpret_cast<LPCWSTR>(title),
                                   WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rect, Frame(),
                                   nullptr));
    ui_->RunUntilIdle();
    return child->m_hWnd;
  }

  // Answers the close question (dialog 1211, known by its text 1597) with
  // `result`, counting the questions.
  void AnswerCloseQuestion(INT_PTR result, int* asked) {
    plat::test::WindowMatch match;
    match.predicate = [](HWND w) { return GetDlgItem(w, 1597) != nullptr; };
    ui_->OnModal(match, [result, asked](UiSession& s, HWND w) {
      ++*asked;
      plat::test::EndWith(result)(s, w);
    });
  }

  std::unique_ptr<UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
};

TEST_F(FrameClose, APluginThatRefusesTheCloseKeepsTheWindow) {
  void* previous = HFT_Server_GetEntry(20, 4, nullptr);
  ASSERT_NE(HFT_Server_Register(20, 4, reinterpret_cast<void*>(&RefuseClose)), 0);
  const HWND main = Frame()->m_hWnd;
  SendMessageW(main, WM_CLOSE, 0, 0);
  ui_->RunUntilIdle();
  ASSERT_TRUE(IsWindow(main));
  HFT_Server_Register(20, 4, previous);
}

TEST_F(FrameClose, TheReadingBookmarkTextIsAskedOverTheFrame) {
  for (INT_PTR button : {IDOK, IDCANCEL}) {
    HWND owner = nullptr;
    plat::test::WindowMatch match;
    match.predicate = [](HWND w) {
      return GetDlgItem(w, CReader_DlgBookmarkNote::kNoteEdit) != nullptr;
    };
    ui_->OnModal(match, [&owner, button](UiSession& s, HWND w) {
      owner = GetWindow(w, GW_OWNER);
      SetDlgItemTextW(w, CReader_DlgBookmarkNote::kNoteEdit, u"第三页");
      plat::test::PressButton(static_cast<int>(button))(s, w);
    });
    CKL_WideString text = u"before";
    EXPECT_EQ(button == IDOK ? 1 : 0, Reader_GetApp()->EditReadingBookmarkText(2, text));
    EXPECT_EQ(button == IDOK ? CKL_WideString(u"第三页") : CKL_WideString(u"before"), text);
    EXPECT_EQ(owner, Frame()->m_hWnd);
  }
}

TEST_F(FrameClose, ClosingAllDocumentsAsksOnceWhicheverTabIsActiveAndCancelKeepsBoth) {
  CReader_Preferences& preferences = Reader_GetPreferences();
  const int32_t saved = preferences.bPromptClose;
  preferences.bPromptClose = 1;
  const HWND first = AddChild(u"one.pdf");
  const HWND second = AddChild(u"two.pdf");
  ASSERT_TRUE(first && second);
  for (HWND active : {first, second}) {
    SendMessageW(Frame()->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(active), 0);
    ui_->RunUntilIdle();
    int asked = 0;
    AnswerCloseQuestion(IDCANCEL, &asked);
    EXPECT_EQ(Frame()->CloseAllDocuments(1), 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(IsWindow(first) && IsWindow(second));
  }
  // Without the question, close-first-tab 0 still closes both: no tab is
  // the plug-in tab.
  preferences.bPromptClose = 0;
  EXPECT_EQ(Frame()->CloseAllDocuments(0), 1);
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
  preferences.bPromptClose = saved;
}

TEST_F(FrameClose, CloseCurrentReadingClosesOnlyTheActiveTab) {
  CReader_Preferences& preferences = Reader_GetPreferences();
  const int32_t saved = preferences.bPromptClose;
  preferences.bPromptClose = 1;
  const HWND tabs[] = {AddChild(u"one.pdf"), AddChild(u"two.pdf"), AddChild(u"three.pdf")};
  SendMessageW(Frame()->m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(tabs[1]), 0);
  ui_->RunUntilIdle();
  plat::test::WindowMatch match;
  match.predicate = [](HWND w) { return GetDlgItem(w, 1597) != nullptr; };
  ui_->OnModal(match, plat::test::PressButton(CReader_DlgClosePrompt::kCloseBook));
  // The program stays; only the book being read closes.
  EXPECT_EQ(Frame()->CloseAllDocuments(1), 0);
  ui_->RunUntilIdle();
  EXPECT_TRUE(IsWindow(tabs[0]));
  EXPECT_FALSE(IsWindow(tabs[1]));
  EXPECT_TRUE(IsWindow(tabs[2]));
  EXPECT_EQ(preferences.bPromptClose, 1);
  preferences.bPromptClose = 0;
  EXPECT_EQ(Frame()->CloseAllDocuments(0), 1);
  preferences.bPromptClose = saved;
}

TEST_F(FrameClose, TheFrameIsNotTrackedSmallerThan900By600) {
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{100, 100};
  SendMessageW(Frame()->m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 900);
  EXPECT_EQ(info.ptMinTrackSize.y, 600);
}

using FrameDrop = FrameClose;

// The frame's own drop messages among what the frame window received.
std::vector<std::string> DropMessages(UiSession& ui, HWND frame) {
  std::vector<std::string> out;
  for (const std::string& name : ui.TraceNames(frame))
    if (name.find("ReaderDr") != std::string::npos) out.push_back(name);
  return out;
}

TEST_F(FrameDrop, FilesAndTextReachTheFrameThroughItsDropTarget) {
  const HWND frame = Frame()->m_hWnd;
  ASSERT_TRUE(plat::WindowHasDropTarget(frame));
  // Each dropped path is opened: missing files report their path.
  std::vector<std::u16string> reported;
  ui_->OnModal(
      plat::test::WindowMatch{},
      [&reported](UiSession& s, HWND box) {
        reported.push_back(plat::test::MessageBoxMessage(box));
        plat::test::EndWith(IDOK)(s, box);
      },
      false);
  const std::vector<std::string> dropped{"ReaderDragEnter", "ReaderDropEx", "ReaderDrop"};
  ui_->ClearTrace();
  ui_->DropFiles(frame, POINT{300, 300}, {u"/tmp/one.pdf", u"/tmp/two.pdf"});
  EXPECT_EQ(DropMessages(*ui_, frame), dropped);
  ui_->ClearTrace();
  plat::test::DropText(*ui_, frame, POINT{300, 300}, u"/tmp/three.pdf");
  EXPECT_EQ(DropMessages(*ui_, frame), dropped);
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[0].rfind(u"/tmp/one.pdf", 0), 0u);
  EXPECT_EQ(reported[1].rfind(u"/tmp/two.pdf", 0), 0u);
  EXPECT_EQ(reported[2].rfind(u"/tmp/three.pdf", 0), 0u);
  // The frame's answers: copy for text, not handled for drop-ex.
  EXPECT_EQ(Frame()->OnDropEx(), static_cast<DWORD>(-1));
  EXPECT_EQ(Frame()->OnDragEnter(nullptr), static_cast<DWORD>(DROPEFFECT_NONE));
}

}  // namespace
}  // namespace frame_close_test
