// Submitting a file to a URL: HTTP against the local recorder
// (platform/testing/http_recorder.py), FTP against a pyftpdlib receiver,
// "file:" copies and mail recorded by the session.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/core/testing/app_test_files.h"
#include "app/core/testing/app_test_text.h"
#include "app/objects/application/reader_mail.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/application/reader_submitfile.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_module_state.h"
#include "platform/net/fw_internet.h"
#include "platform/system/launch_recorder.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/testing/local_http_server.h"
#include "platform/testing/script_server.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/waited_limit.h"
#include "platform/win/win_message.h"

namespace submit_test {

namespace {

namespace fs = std::filesystem;
using plat::test::ReadRecorderLog;
using plat::test::ScriptServer;

using app_test::Wide;

std::string Bytes(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::string FormData() {
  std::string bytes = "%FDF-1.2\n";
  for (int i = 0; i < 9000; ++i) bytes += static_cast<char>((i * 31 + 7) & 0xFF);
  return bytes;
}

class SubmitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    std::ofstream(file_, std::ios::binary) << FormData();
    Reader_RegisterObjectResources();
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_ =
      fs::temp_directory_path() / ("submit_" + std::to_string(getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path file_ = folder_ / "a.pdf";
  CKL_WideString wide_file_ = Wide(file_.string());
};

class SubmitHttp : public SubmitTest {
 protected:
  void SetUp() override {
    SubmitTest::SetUp();
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
    ASSERT_TRUE(recorder_.Start());
    ASSERT_TRUE(elsewhere_.Start());
  }
  void TearDown() override {
    recorder_.Stop();
    elsewhere_.Stop();
    SubmitTest::TearDown();
  }
  CKL_WideString Url(const std::string& path) const {
    return Wide("http://127.0.0.1:" + std::to_string(recorder_.port()) + path);
  }

  std::string log_ = (folder_ / "log").string();
  std::string elsewhere_log_ = (folder_ / "elsewhere").string();
  ScriptServer recorder_{"http_recorder.py", {"--log", log_}};
  ScriptServer elsewhere_{"http_recorder.py", {"--host", "127.0.0.2", "--log", elsewhere_log_}};
};

TEST_F(SubmitHttp, PostsTheFileAndKeepsAnFdfReply) {
  CKL_ByteString reply("stale");
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("/fdf/submit.fdf#FDF"), &reply), 1);
  const std::string kept = Bytes(reply);
  EXPECT_EQ(kept.size(), 1234u);
  EXPECT_EQ(kept.substr(0, 8), "%FDF-1.2");
  EXPECT_EQ(kept.substr(kept.size() - 6), "%%EOF\n");

  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/fdf/submit.fdf");
  EXPECT_EQ(requests[0].body, FormData());
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].Header("Content-Length"), std::to_string(FormData().size()));
  EXPECT_EQ(requests[0].Header("User-Agent"),
            plat::Utf16ToUtf8(FwGetAppName() ? FwGetAppName() : u"") + "/1.0");
}

TEST_F(SubmitHttp, EveryFdfMarkIsRemovedAndOtherRepliesAreDropped) {
  CKL_ByteString reply("stale");
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("/text#FDF/x#FDF?y#FDF"), &reply), 1);
  EXPECT_TRUE(reply.IsEmpty());
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("/other"), &reply), 1);
  EXPECT_TRUE(reply.IsEmpty());
  const auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/text/x?y");
}

TEST_F(SubmitHttp, ALoginIsAskedForAndSentWithTheRetriedRequest) {
  plat::test::UiSession ui;
  int asked = 0;
  ui.OnModal({.caption = u"Enter Network Password"}, [&](plat::test::UiSession&, HWND dialog) {
    ++asked;
    SetDlgItemTextW(dialog, kFwCredentialsUserId, u"alice");
    SetDlgItemTextW(dialog, kFwCredentialsPasswordId, u"secret");
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  CKL_ByteString reply;
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("/auth"), &reply), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(reply.GetLength(), 1234);
  auto requests = ReadRecorderLog(log_);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].Header("Authorization"), "Basic YWxpY2U6c2VjcmV0");
  EXPECT_EQ(requests[1].body, FormData());

  // Cancelled, the refused submission is a failure.
  ui.OnModal({.caption = u"Enter Network Password"}, [](plat::test::UiSession&, HWND dialog) {
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, Url("/auth"), &reply), 0);
  EXPECT_TRUE(reply.IsEmpty());
}

TEST_F(SubmitHttp, RedirectsStayOnTheConfirmedServer) {
  CKL_ByteString reply;
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("/same"), &reply), 1);
  EXPECT_EQ(reply.GetLength(), 1234);
  const std::string away =
      "/away?to=http://127.0.0.2:" + std::to_string(elsewhere_.port()) + "/fdf";
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url(away), &reply), 1);
  EXPECT_TRUE(reply.IsEmpty());
  EXPECT_TRUE(ReadRecorderLog(elsewhere_log_).empty());
  EXPECT_EQ(ReadRecorderLog(log_).size(), 3u);
}

// The user waits at the form: a server that holds its answer back or
// trickles its FDF reply fails the submission at the whole-transfer limit,
// and no cut reply is handed on to be imported.
TEST_F(SubmitHttp, AReplyThatNeverFinishesFailsAtTheWaitedLimit) {
  ScriptServer slow{
      "http_recorder.py",
      {"--log", (folder_ / "slow").string(), "--release", (folder_ / "never").string()}};
  ASSERT_TRUE(slow.Start());
  const plat::test::WaitedLimit limit(1000);
  for (const char* path : {"/held/fdf", "/trickle/reply.fdf"}) {
    SCOPED_TRACE(path);
    const auto start = std::chrono::steady_clock::now();
    CKL_ByteString reply("stale");
    EXPECT_EQ(
        Reader_SubmitFileToURL(
            wide_file_, Wide("http://127.0.0.1:" + std::to_string(slow.port()) + path), &reply),
        0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_TRUE(reply.IsEmpty());
  }
  EXPECT_EQ(ReadRecorderLog((folder_ / "slow").string()).size(), 2u);
}

TEST_F(SubmitHttp, UnusableFilesAndAddressesAnswerZero) {
  CKL_ByteString reply;
  EXPECT_EQ(Reader_SubmitFileToURL(Wide(folder_.string()), Url("/fdf"), &reply), 0);
  EXPECT_EQ(Reader_SubmitFileToURL(Wide((folder_ / "none.pdf").string()), Url("/fdf"), &reply), 0);
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, u"www.example.org/x", &reply), 0);
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, u"gopher://127.0.0.1/x", &reply), 0);
  EXPECT_EQ(
      Reader_SubmitFileToURL(wide_file_,
                             Wide("http://127.0.0.1:" +
                                  std::to_string(plat::test::LocalHttpServer::UnusedPort()) + "/"),
                             &reply),
      0);
  EXPECT_TRUE(ReadRecorderLog(log_).empty());
}

TEST_F(SubmitTest, FileTargetsNeverReplaceWhatIsThere) {
  const fs::path out = folder_ / "out";
  fs::create_directories(out);
  // A folder, written with or without its closing separator.
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Wide("file://" + out.string()), nullptr), 1);
  EXPECT_EQ(app_test::ReadAll(out / "a.pdf"), FormData());
  // The same copy again finds the file there: nothing is replaced.
  std::ofstream(out / "a.pdf", std::ios::binary) << "kept";
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, Wide("file://" + out.string() + "/"), nullptr), 0);
  EXPECT_EQ(app_test::ReadAll(out / "a.pdf"), "kept");
  // A named file that exists, and a link to a file elsewhere.
  const fs::path config = folder_ / "startup.sh";
  std::ofstream(config, std::ios::binary) << "echo hello\n";
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, Wide("file://" + config.string()), nullptr), 0);
  EXPECT_EQ(app_test::ReadAll(config), "echo hello\n");
  fs::create_symlink(config, out / "link.sh");
  EXPECT_EQ(
      Reader_SubmitFileToURL(wide_file_, Wide("file://" + (out / "link.sh").string()), nullptr), 0);
  EXPECT_EQ(app_test::ReadAll(config), "echo hello\n");
  fs::create_symlink(folder_ / "missing", out / "dangling");
  EXPECT_EQ(Reader_CopyFileToPath(wide_file_, Wide((out / "dangling").string()), u"a.pdf"), 0);
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
  // A new name is written; the file itself answers 1 and stays.
  ASSERT_EQ(
      Reader_SubmitFileToURL(wide_file_, Wide("file://" + (out / "new.fdf").string()), nullptr), 1);
  EXPECT_EQ(app_test::ReadAll(out / "new.fdf"), FormData());
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, Wide("file://" + file_.string()), nullptr), 1);
  EXPECT_EQ(app_test::ReadAll(file_), FormData());
  EXPECT_EQ(Reader_CopyFileToPath(wide_file_, Wide(folder_.string()), u"a.pdf"), 1);
  // A folder that is not there receives nothing.
  EXPECT_EQ(Reader_CopyFileToPath(wide_file_, Wide((folder_ / "nowhere/").string()), u"a.pdf"), 0);
}

TEST_F(SubmitTest, MailTargetsAreMailedWithTheFileAttached) {
  plat::test::UiSession ui;
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, u"mailto:a@b.c,d@e.f?cc=x@y.z", nullptr), 1);
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, u"MAILTO:a@b.c?subject=Order&body=Hi", nullptr), 1);
  const auto calls = ui.ShellCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].rfind("mail to a@b.c to d@e.f cc x@y.z subject \"Data from a.pdf\"", 0), 0u)
      << calls[0];
  EXPECT_NE(calls[0].find(" attach /"), std::string::npos) << calls[0];
  EXPECT_EQ(calls[0].substr(calls[0].size() - 6), "/a.pdf") << calls[0];
  EXPECT_EQ(calls[1].rfind("mail to a@b.c subject \"Order\" body \"Hi\"", 0), 0u) << calls[1];
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, u"mailto:nobody", nullptr), 0);
}

TEST_F(SubmitTest, MailAnswersByTheMailInterfacesResult) {
  plat::test::UiSession ui;
  struct Case {
    int64_t status;
    int32_t result;
  };
  // Sent, cancelled by the user and a failed log-on count as done.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 0}, Case{3, 1}, Case{11, 0}}) {
    SCOPED_TRACE(c.status);
    ui.SetShellResult(plat::LaunchKind::kMail, c.status);
    EXPECT_EQ(Reader_SendMailMAPI(wide_file_, u"a@b.c", {}, {}, u"s", u"b", 0, {}), c.result);
  }
  ui.SetShellResult(plat::LaunchKind::kMail, 0);
  // Without recipients the mail is shown to the user; the attachment may
  // carry another name.
  EXPECT_EQ(Reader_SendMailMAPI(wide_file_, {}, u";x@y.z;;", u"q@r.s", {}, {}, 0, u"form.pdf"), 1);
  const auto calls = ui.ShellCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().rfind("mail cc x@y.z bcc q@r.s subject", 0), 0u) << calls.back();
  EXPECT_EQ(calls.back().substr(calls.back().size() - 9), "/form.pdf") << calls.back();
}

// A file named in bytes that are not UTF-8 (Latin-1 "\xe9") is found and
// attached, not refused as missing under the replacement character's name.
TEST_F(SubmitTest, AFileNamedInBytesThatAreNotUtf8IsMailed) {
  plat::test::UiSession ui;
  const std::string path = (folder_ / "caf\xe9.pdf").string();
  std::ofstream(path, std::ios::binary) << "%PDF-1.4 named";
  const CKL_WideString wide = plat::FileNameToUtf16(path).c_str();
  ASSERT_EQ(Reader_SendMailMAPI(wide, u"a@b.c", {}, {}, u"s", u"b", 0, {}), 1);
  const auto calls = ui.ShellCalls();
  ASSERT_FALSE(calls.empty());
  const std::string& line = calls.back();
  const size_t at = line.rfind(" attach ");
  ASSERT_NE(at, std::string::npos) << line;
  std::ifstream copy(line.substr(at + 8), std::ios::binary);
  std::string content;
  std::getline(copy, content);
  EXPECT_EQ(content, "%PDF-1.4 named");
}

class SubmitFtp : public SubmitTest {
 protected:
  void SetUp() override {
    if (!ScriptServer::HasPythonModule("pyftpdlib")) GTEST_SKIP() << "python3-pyftpdlib missing";
    SubmitTest::SetUp();
    fs::create_directories(root_ / "up");
    ASSERT_TRUE(receiver_.Start());
  }
  void TearDown() override {
    receiver_.Stop();
    SubmitTest::TearDown();
  }
  CKL_WideString Url(const std::string& login, const std::string& path) const {
    return Wide("ftp://" + login + "127.0.0.1:" + std::to_string(receiver_.port()) + path);
  }
  bool SameBytes(const fs::path& stored) const {
    const std::string cmp = "cmp -s '" + file_.string() + "' '" + stored.string() + "'";
    return std::system(cmp.c_str()) == 0;
  }

  fs::path root_ = folder_ / "root";
  ScriptServer receiver_{"ftp_receiver.py", {"--root", root_.string()}};
};

TEST_F(SubmitFtp, UploadsIntoFoldersAndUnderFilePaths) {
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("alice:secret@", "/up/form.fdf"), nullptr), 1);
  EXPECT_TRUE(SameBytes(root_ / "up" / "form.fdf"));
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("alice:secret@", "/up/"), nullptr), 1);
  EXPECT_TRUE(SameBytes(root_ / "up" / "a.pdf"));
  ASSERT_EQ(Reader_SubmitFileToURL(wide_file_, Url("alice:secret@", "/up"), nullptr), 1);
  EXPECT_TRUE(SameBytes(root_ / "up" / "up"));
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, Url("alice:wrong@", "/up/x.fdf"), nullptr), 0);
  EXPECT_EQ(Reader_SubmitFileToURL(wide_file_, Url("alice:secret@", "/missing/x.fdf"), nullptr), 0);
  EXPECT_FALSE(fs::exists(root_ / "up" / "x.fdf"));
}

}  // namespace

}  // namespace submit_test
