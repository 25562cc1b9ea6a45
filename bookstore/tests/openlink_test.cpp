// Opening the store's links: only web addresses reach the shell, as one
// argument; the registered browser is the fallback.
#include <gtest/gtest.h>

#include <string>

#include "bookstore/reader_openlink.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"
#include "platform/settings/reg_api.h"
#include "platform/system/launch_recorder.h"

namespace openlink_test {
namespace {

// The launches among the shell's calls (message boxes also beep).
std::vector<std::string> Launches(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  for (const auto& call : calls) {
    if (call.rfind("beep", 0) != 0) out.push_back(call);
  }
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

TEST(OpenLink, WebAddressesReachTheShellOnce) {
  bookstore_test::BookstoreUi ui;
  size_t seen = 0;
  for (const char16_t* address :
       {u"http://127.0.0.1/help.htm", u"HTTPS://store.example/a?b=1&c=%20"}) {
    EXPECT_TRUE(Reader_OpenLink(address));
    const std::vector<std::string> calls = Launches(ui.ui.ShellCalls());
    ASSERT_EQ(calls.size(), seen + 1) << Joined(calls);
    EXPECT_NE(calls.back().find(std::string(CKL_WideString(address).UTF8Encode())),
              std::string::npos)
        << calls.back();
    seen = calls.size();
  }
  EXPECT_TRUE(ui.boxes.empty());
}

TEST(OpenLink, OtherAddressesAreRefusedWithTheMessage) {
  bookstore_test::BookstoreUi ui;
  bookstore_test::NewLogText();
  for (const char16_t* address :
       {u"file:///etc/passwd", u"javascript:x", u"http://h/a b", u"http://h/\"x", u"http://h/\n",
        u"", u"httpx://h", u"/usr/bin/true"}) {
    EXPECT_FALSE(Reader_OpenLink(address));
    EXPECT_NE(bookstore_test::NewLogText().find("打开链接" +
                                                std::string(CKL_WideString(address).UTF8Encode()) +
                                                "失败:操作系统拒绝访问指定文件。"),
              std::string::npos);
  }
  ui.ui.RunUntilIdle();
  EXPECT_TRUE(Launches(ui.ui.ShellCalls()).empty()) << Joined(Launches(ui.ui.ShellCalls()));
  ASSERT_EQ(ui.boxes.size(), 8u);
  EXPECT_EQ(ui.boxes[0], u"无法打开链接:\n\n操作系统拒绝访问指定文件。");
  EXPECT_TRUE(Reader_IsSafeLink(u"https://h/x"));
  EXPECT_FALSE(Reader_IsSafeLink(u"https://h/x'"));
}

TEST(OpenLink, WithoutAShellAssociationTheRegisteredBrowserStarts) {
  bookstore_test::BookstoreUi ui;
  ui.ui.SetShellResult(plat::LaunchKind::kShellExecute, 31);
  const std::u16string command = u"\"true\" \"%1\"";
  ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, u".htm", REG_SZ, u"TestBrowser.htm", 0), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, u"TestBrowser.htm\\shell\\open\\command", REG_SZ,
                         command.c_str(), 0),
            ERROR_SUCCESS);
  EXPECT_TRUE(Reader_OpenLink(u"http://127.0.0.1/a?x=1&y=%22"));
  const std::vector<std::string> calls = Launches(ui.ui.ShellCalls());
  ASSERT_EQ(calls.size(), 2u) << Joined(calls);
  EXPECT_EQ(calls[1].rfind("process true http://127.0.0.1/a?x=1&y=%22", 0), 0u) << calls[1];
  EXPECT_TRUE(ui.boxes.empty());

  // Without the registration the shell's code is the reason.
  ASSERT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"TestBrowser.htm"), ERROR_SUCCESS);
  bookstore_test::NewLogText();
  EXPECT_FALSE(Reader_OpenLink(u"http://127.0.0.1/b"));
  EXPECT_NE(bookstore_test::NewLogText().find(
                "打开链接http://127.0.0.1/b失败:无法找到指定文件扩展名的关联程序。"),
            std::string::npos);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, u".htm");
}

}  // namespace
}  // namespace openlink_test
