// What another process hands the main window: reading the block within its
// size, the updater's names, the hand-over's arguments into the switch
// parser, and on a started frame the queue that timer 2 empties once no
// modal dialog holds the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/config/creader_runtimestate.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "pdf/devices/ckl_gdiplusext.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/reader_handover.h"
#include "shell/startup/creader_switchparser.h"
#include "shell/startup/creaderwinapp.h"

int KL_HandOverFuzzOne(const uint8_t* data, size_t size);

namespace handover_test {
namespace {

std::u16string S(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

std::vector<char> Bytes(const std::u16string& text, bool terminator) {
  std::vector<char> bytes((text.size() + (terminator ? 1 : 0)) * 2);
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

TEST(HandOverBlock, IsReadWithinItsSize) {
  const struct {
    const char* name;
    std::vector<char> block;
    std::u16string text;
  } kCases[] = {
      {"terminated", Bytes(u"prog|a.pdf|", true), u"prog|a.pdf|"},
      {"no terminator", Bytes(u"prog|a.pdf|", false), u"prog|a.pdf|"},
      {"text after the terminator", Bytes(u"ab\0cd", false), u"ab"},
      {"odd last byte", {'a', 0, 'b', 0, 'c'}, u"ab"},
      {"seven bytes", {'1', 0, '2', 0, '3', 0, '4'}, u"123"},
      {"one byte", {'x'}, u""},
  };
  for (const auto& c : kCases) {
    // An exact heap copy: a read past the block is caught by the sanitizer.
    const auto copy = std::make_unique<char[]>(c.block.size());
    std::memcpy(copy.get(), c.block.data(), c.block.size());
    EXPECT_EQ(S(Reader_CopyDataText(copy.get(), static_cast<uint32_t>(c.block.size()))), c.text)
        << c.name;
  }
  EXPECT_TRUE(Reader_CopyDataText(nullptr, 100).IsEmpty());
  EXPECT_TRUE(Reader_CopyDataText("a\0b\0", 0).IsEmpty());

  // 64 KiB of text with no terminator anywhere, starting at an odd address.
  const size_t size = 64 * 1024;
  const auto big = std::make_unique<char[]>(size + 1);
  for (size_t i = 1; i <= size; i += 2) {
    big[i] = 'x';
    big[i + 1] = 0;
  }
  EXPECT_EQ(Reader_CopyDataText(big.get() + 1, size).GetLength(), static_cast<int>(size / 2));
}

TEST(HandOverBlock, UpdaterNoticeNamesEndWithAColon) {
  const struct {
    std::u16string text;
    bool notice;
    std::vector<std::u16string> names;
  } kCases[] = {
      {u"Kelst_Updater:Eastern Asian Language Support:", true, {u"Eastern Asian Language Support"}},
      {u"KELST_UPDATER:A:B:", true, {u"A", u"B"}},
      {u"kelst_updater:A:B", true, {u"A"}},
      {u"Kelst_Updater:A::B:", true, {u"A", u"", u"B"}},
      {u"Kelst_Updater:", true, {}},
      {u"Kelst_Updater", false, {}},
      {u"Kelst-Updater:A:", false, {}},
      {u"prog|Kelst_Updater:A:|", false, {}},
  };
  for (const auto& c : kCases) {
    const CKL_WideString text(c.text.c_str());
    EXPECT_EQ(Reader_IsUpdaterNotice(text), c.notice) << std::string(c.text.begin(), c.text.end());
    std::vector<std::u16string> names;
    for (const CKL_WideString& name : Reader_UpdaterNoticeNames(text)) names.push_back(S(name));
    EXPECT_EQ(names, c.names) << std::string(c.text.begin(), c.text.end());
  }
}

TEST(HandOverBlock, ArgumentsAreThePiecesABarEnds) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> arguments;
  } kCases[] = {
      {u"prog|a.pdf|b.pdf|", {u"prog", u"a.pdf", u"b.pdf"}},
      {u"prog|a.pdf|b.pdf", {u"prog", u"a.pdf"}},
      {u"prog||a.pdf||", {u"prog", u"", u"a.pdf", u""}},
      {u"|prog|a.pdf|", {}},
      {u"prog", {}},
      {u"", {}},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Reader_HandOverArguments(c.text.c_str()), c.arguments)
        << std::string(c.text.begin(), c.text.end());
}

TEST(HandOverBlock, ParsedIntoTheSwitchParser) {
  CReader_SwitchParser parser;
  CMainFrame::ParseHandOverText(u"/usr/bin/kelstreader|c.pdf|/pwd|PW|", parser);
  EXPECT_EQ(S(parser.GetValue(u"pwd", 0, CKL_WideString())), u"PW");
  CKL_WideString file;
  ASSERT_EQ(parser.GetValueCount(u"file"), 1);
  parser.GetValueAt(u"file", 0, file);
  EXPECT_EQ(S(file), u"c.pdf");

  CMainFrame::ParseHandOverText(u"/usr/bin/kelstreader|a.pdf|b.pdf|", parser);
  ASSERT_EQ(parser.GetValueCount(u"file"), 2);
  parser.GetValueAt(u"file", 1, file);
  EXPECT_EQ(S(file), u"b.pdf");
  EXPECT_FALSE(parser.HasSwitch(u"pwd"));  // the earlier hand-over is forgotten
}

// A second start in another folder: its relative files are read there,
// not in the running copy's folder.
TEST(HandOverBlock, RelativeFilesAreReadInTheSendersFolder) {
  const struct {
    std::u16string path, folder, opened;
  } kCases[] = {
      {u"a.pdf", u"/home/u/docs", u"/home/u/docs/a.pdf"},
      {u"sub/../a.pdf", u"/home/u/docs/", u"/home/u/docs/sub/../a.pdf"},
      {u"/abs/a.pdf", u"/home/u/docs", u"/abs/a.pdf"},
      {u"a.pdf", u"", u"a.pdf"},  // the sender's folder is unknown
      {u"", u"/home/u/docs", u""},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(S(Reader_HandOverPath(c.path.c_str(), c.folder)), c.opened)
        << std::string(c.path.begin(), c.path.end());
}

TEST(HandOverFuzzReplay, SeedsAndTheirPrefixes) {
  int replayed = 0;
  const std::filesystem::path dir =
      std::filesystem::path(PAGORY_FRAME_TEST_DATA) / "handover_seeds";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    for (size_t cut = 0; cut <= data.size(); ++cut) {
      const auto copy = std::make_unique<uint8_t[]>(cut + 1);
      std::memcpy(copy.get(), data.data(), cut);
      KL_HandOverFuzzOne(copy.get(), cut);
      ++replayed;
    }
  }
  EXPECT_GE(replayed, 100);
}

// Event 10 and the installed-callbacks of the updater's notice.
class Recorder : public CReader_AppEventHandler {
 public:
  void OnStartupDone() override { ++handovers; }
  int handovers = 0;
};

std::vector<std::string> g_installed;
void RecordInstalled(int32_t value, const char* name) {
  g_installed.push_back(std::string(name) + " " + std::to_string(value));
}

class HandOverFrame : public ::testing::Test {
 protected:
  // The run-time block lives for the process (with its font); made before
  // any session counts its objects.
  static void SetUpTestSuite() { Reader_GetRuntimeState(); }
  void SetUp() override {
    ui_ = std::make_unique<plat::test::UiSession>();
    plat::RegisterSystemControls();
    KL_InitWindowsDevices(false);
    const char* argv[] = {"kelstreader"};
    plat::SetCommandLineArguments(1, argv);
    app_ = std::make_unique<CReaderWinApp>();
    ASSERT_TRUE(app_->InitInstance());
    ASSERT_NE(Frame(), nullptr);
    ui_->Settle();
    Reader_GetApp()->RegisterAppEventHandler(&recorder_);
  }
  void TearDown() override {
    if (Reader_GetApp()) Reader_GetApp()->UnregisterAppEventHandler(&recorder_);
    if (Frame() && IsWindow(Frame()->m_hWnd)) DestroyWindow(Frame()->m_hWnd);
    if (app_) app_->ExitInstance();
    app_.reset();
    ui_->RunUntilIdle();
  }
  CMainFrame* Frame() const { return app_ ? app_->GetMainFrame() : nullptr; }

  LRESULT Send(const std::vector<char>& block) {
    COPYDATASTRUCT record{};
    record.cbData = static_cast<DWORD>(block.size());
    record.lpData = const_cast<char*>(block.data());
    return SendMessageW(Frame()->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  }

  std::unique_ptr<plat::test::UiSession> ui_;
  std::unique_ptr<CReaderWinApp> app_;
  Recorder recorder_;
};

std::vector<std::u16string> Pending(const CMainFrame* frame) {
  std::vector<std::u16string> out;
  for (const CKL_WideString& path : frame->GetPendingFiles()) out.push_back(S(path));
  return out;
}

TEST_F(HandOverFrame, FilesWaitForTimer2AndAModalDialogToGo) {
  // Files that open nothing: the queue is what is looked at here.
  Send(Bytes(u"/usr/bin/kelstreader|none-a.xyz|none-b.xyz|", true));
  EXPECT_EQ(Pending(Frame()), (std::vector<std::u16string>{u"none-a.xyz", u"none-b.xyz"}));
  EXPECT_EQ(recorder_.handovers, 1);

  // A modal dialog disables the frame: a second hand-over joins the same
  // queue (one timer) and nothing opens while the frame stays disabled.
  EnableWindow(Frame()->m_hWnd, FALSE);
  Send(Bytes(u"/usr/bin/kelstreader|||none-c.xyz|", false));
  EXPECT_EQ(Pending(Frame()).size(), 3u);
  EXPECT_EQ(recorder_.handovers, 2);
  ui_->Advance(1000);
  EXPECT_EQ(Pending(Frame()).size(), 3u);

  EnableWindow(Frame()->m_hWnd, TRUE);
  ui_->Advance(250);
  EXPECT_TRUE(Pending(Frame()).empty());

  // No "|": no arguments, but the window still comes forward and event 10
  // is raised.
  Send(Bytes(u"/usr/bin/kelstreader", true));
  EXPECT_TRUE(Pending(Frame()).empty());
  EXPECT_EQ(recorder_.handovers, 3);
}

TEST_F(HandOverFrame, APasswordIsKeptForTheNextOpen) {
  Reader_GetRuntimeState().csPassword.Empty();
  Send(Bytes(u"/usr/bin/kelstreader|none.xyz|/pwd|PW|", true));
  EXPECT_EQ(S(Reader_GetRuntimeState().csPassword), u"PW");
  Reader_GetRuntimeState().csPassword.Empty();
}

TEST_F(HandOverFrame, UpdaterNoticeCallsTheAddOnsInstalledCallbacks) {
  CReader_App* app = Reader_GetApp();
  app->RegisterAddOn({"Eastern Asian Language Support", 7, &RecordInstalled});
  app->RegisterAddOn({"Spelling", 3, &RecordInstalled});
  g_installed.clear();
  // With no document open only the language support is told; unknown
  // names are ignored; the prefix's letter case does not matter.
  Send(Bytes(u"kELST_uPDATER:Spelling:Unknown:Eastern Asian Language Support:", true));
  EXPECT_EQ(g_installed, std::vector<std::string>{"Eastern Asian Language Support 7"});
  EXPECT_EQ(recorder_.handovers, 0);
  EXPECT_TRUE(Pending(Frame()).empty());
}

}  // namespace
}  // namespace handover_test
