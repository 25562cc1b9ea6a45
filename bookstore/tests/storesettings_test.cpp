// The proxy and login settings files and their process-wide records.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/kl_file.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/reader_folderchain.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"

namespace storesettings_test {
namespace {

using bookstore_test::StoreFolder;

std::u16string S(const CKL_WideString& text) { return std::u16string(text); }

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ProxySettings, RoundTripKeepsThePasswordOutOfTheFile) {
  StoreFolder folder;
  CReader_ProxySettings saved;
  saved.Set(u"10.0.0.1", u"8080", u"ann", u"s3cret-Pw", u"CORP", true);
  ASSERT_TRUE(saved.Save());
  const std::string text = folder.ReadFile("proxy.ini");
  EXPECT_EQ(text.rfind("address:10.0.0.1\nport:8080\nusername:ann\npassword:", 0), 0u) << text;
  EXPECT_NE(text.find("\nregion:CORP\nenable:1\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("s3cret-Pw"), std::string::npos);
  EXPECT_EQ(text.find(bookstore_test::Base64("s3cret-Pw")), std::string::npos);
  EXPECT_EQ(ModeOf(folder.Root() + "proxy.ini"), 0600u);
  EXPECT_EQ(ModeOf(folder.Root()), 0700u);
  EXPECT_FALSE(folder.Exists("proxy.ini.tmp"));

  CReader_ProxySettings loaded;
  ASSERT_TRUE(loaded.Load());
  CKL_WideString address, port, user, password, domain;
  loaded.Get(&address, &port, &user, &password, &domain);
  EXPECT_EQ(S(address), u"10.0.0.1");
  EXPECT_EQ(S(port), u"8080");
  EXPECT_EQ(S(user), u"ann");
  EXPECT_EQ(S(password), u"s3cret-Pw");
  EXPECT_EQ(S(domain), u"CORP");
  EXPECT_TRUE(loaded.IsEnabled());
}

TEST(ProxySettings, TheTripleForRequests) {
  const struct {
    const char16_t *port, *domain;
    bool enabled;
    const char16_t *address, *user;
  } cases[] = {
      {u"8080", u"CORP", true, u"10.0.0.1:8080", u"CORP\\ann"},
      {u"", u"", true, u"10.0.0.1", u"ann"},
      {u"8080", u"CORP", false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    StoreFolder folder;
    CReader_ProxySettings settings;
    settings.Set(u"10.0.0.1", c.port, u"ann", u"pw", c.domain, c.enabled);
    ASSERT_TRUE(settings.Save());
    CKL_WideString address = u"untouched", user = u"untouched", password = u"untouched";
    EXPECT_EQ(Reader_GetProxyForRequests(&address, &user, &password), c.address != nullptr);
    EXPECT_EQ(S(address), c.address ? c.address : u"untouched");
    EXPECT_EQ(S(user), c.user ? c.user : u"untouched");
    EXPECT_EQ(S(password), c.address ? u"pw" : u"untouched");
  }
}

TEST(ProxySettings, TheFileIsReadOnceAndABrokenOneIsDeleted) {
  StoreFolder folder;
  folder.WriteFile("proxy.ini", "address:10.0.0.1\nport:\nusername:\npassword:\nzone:\nenable:1\n");
  CKL_WideString address, user, password;
  EXPECT_FALSE(Reader_GetProxyForRequests(&address, &user, &password));
  EXPECT_FALSE(folder.Exists("proxy.ini"));
  // A good file written later is not read again in this run.
  folder.WriteFile("proxy.ini",
                   "address:10.0.0.1\nport:\nusername:\npassword:\nregion:\nenable:1\n");
  EXPECT_FALSE(Reader_GetProxyForRequests(&address, &user, &password));
  // Keys stand anywhere in their line; "\r\n" line ends read as "\n".
  CReader_ProxySettings settings;
  folder.WriteFile(
      "proxy.ini",
      "x address:h\r\nport:1\r\n username:u\r\npassword:\r\nregion:d\r\n-enable:1\r\n");
  ASSERT_TRUE(settings.Load());
  CKL_WideString port, domain;
  settings.Get(&address, &port, &user, &password, &domain);
  EXPECT_EQ(S(address), u"h");
  EXPECT_EQ(S(port), u"1");
  EXPECT_EQ(S(domain), u"d");
  EXPECT_TRUE(settings.IsEnabled());
  // A missing last line: incomplete and deleted.
  folder.WriteFile("proxy.ini", "address:h\nport:1\nusername:u\npassword:\nregion:d\n");
  EXPECT_FALSE(settings.Load());
  EXPECT_FALSE(settings.IsEnabled());
  EXPECT_FALSE(folder.Exists("proxy.ini"));
}

TEST(ProxySettings, AnIncompleteRecordIsNotSaved) {
  StoreFolder folder;
  folder.WriteFile("proxy.ini", "old");
  CReader_ProxySettings settings;
  settings.SetEnabled(true);
  EXPECT_FALSE(settings.IsEnabled());
  EXPECT_FALSE(settings.Save());
  EXPECT_EQ(folder.ReadFile("proxy.ini"), "old");
  CReader_ProxySettings copy;
  settings.Set(u"h", u"", u"", u"", u"", true);
  copy.CopyFrom(settings);
  EXPECT_TRUE(copy.IsEnabled());
}

TEST(LoginSettings, RoundTripWithPermanentIds) {
  StoreFolder folder;
  CReader_LoginSettings saved;
  saved.Set(u"读者ann", u"pässword", true);
  const CKL_WideString id = saved.GetPermanentId(u"读者ann");
  ASSERT_TRUE(saved.Save());
  const std::string text = folder.ReadFile("login.ini");
  EXPECT_EQ(text.rfind("username:读者ann\npassword:", 0), 0u) << text;
  EXPECT_NE(text.find("\nautologin:1\n读者ann:" + std::string(id.UTF8Encode()) + "\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("pässword"), std::string::npos);
  EXPECT_EQ(text.find(bookstore_test::Base64("pässword")), std::string::npos);
  EXPECT_EQ(ModeOf(folder.Root() + "login.ini"), 0600u);

  CReader_LoginSettings loaded;
  ASSERT_TRUE(loaded.Load());
  CKL_WideString user, password;
  bool auto_sign_in = false;
  loaded.Get(&user, &password, &auto_sign_in);
  EXPECT_EQ(S(user), u"读者ann");
  EXPECT_EQ(S(password), u"pässword");
  EXPECT_TRUE(auto_sign_in);
  EXPECT_TRUE(loaded.IsAutoSignIn());
  EXPECT_EQ(S(loaded.GetPermanentId(u"读者ann")), S(id));
}

TEST(LoginSettings, ExtraLinesByTheirRules) {
  StoreFolder folder;
  folder.WriteFile("login.ini",
                   "username:ann\npassword:\nautologin:0\nbob:\nnocolon\n:orphan\n"
                   "carl:111\ncarl:222\ndora:a:b\n");
  CReader_LoginSettings settings;
  ASSERT_TRUE(settings.Load());
  EXPECT_FALSE(settings.IsAutoSignIn());
  EXPECT_EQ(S(settings.GetPermanentId(u"carl")), u"222");
  EXPECT_EQ(S(settings.GetPermanentId(u"dora")), u"a:b");
  EXPECT_EQ(S(settings.GetPermanentId(u"bob")).size(), 35u);  // made new
  EXPECT_EQ(S(settings.GetPermanentId(u"")), u"");
  // A file without its third key is deleted and empties the map.
  folder.WriteFile("login.ini", "username:ann\npassword:\nauto:1\ncarl:111\n");
  EXPECT_FALSE(settings.Load());
  EXPECT_FALSE(folder.Exists("login.ini"));
  EXPECT_NE(S(settings.GetPermanentId(u"carl")), u"111");
}

TEST(LoginSettings, PermanentIdIsTheTimeAndThreeRandomGroups) {
  StoreFolder folder;
  CReader_LoginSettings settings;
  const time_t before = time(nullptr);
  const std::u16string id = S(settings.GetPermanentId(u"ann"));
  ASSERT_EQ(id.size(), 35u);
  for (char16_t ch : id) EXPECT_TRUE(ch >= u'0' && ch <= u'9');
  tm local = {};
  localtime_r(&before, &local);
  char date[48];
  std::snprintf(date, sizeof date, "%4d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  EXPECT_EQ(std::string(id.begin(), id.begin() + 8), date);
  EXPECT_EQ(S(settings.GetPermanentId(u"ann")), id);
  EXPECT_NE(S(settings.GetPermanentId(u"bob")), id);
}

TEST(LoginSettings, AnOldUnprotectedPasswordLoadsAndIsRewrittenProtected) {
  StoreFolder folder;
  const std::string old = bookstore_test::Base64("old-pw");
  folder.WriteFile("login.ini", "username:ann\npassword:" + old + "\nautologin:1\n");
  CReader_LoginSettings settings;
  ASSERT_TRUE(settings.Load());
  CKL_WideString user, password;
  bool auto_sign_in = false;
  settings.Get(&user, &password, &auto_sign_in);
  EXPECT_EQ(S(password), u"old-pw");
  const std::string text = folder.ReadFile("login.ini");
  EXPECT_EQ(text.find(old), std::string::npos) << text;
  EXPECT_NE(text.find("password:"), std::string::npos);
  CReader_LoginSettings again;
  ASSERT_TRUE(again.Load());
  again.Get(&user, &password, &auto_sign_in);
  EXPECT_EQ(S(password), u"old-pw");

  // The proxy file the same way.
  folder.WriteFile("proxy.ini", "address:h\nport:\nusername:u\npassword:" +
                                    bookstore_test::Base64("proxy-pw") + "\nregion:\nenable:1\n");
  CReader_ProxySettings proxy;
  ASSERT_TRUE(proxy.Load());
  EXPECT_EQ(folder.ReadFile("proxy.ini").find(bookstore_test::Base64("proxy-pw")),
            std::string::npos);
}

// Protection refused (a key file another mode than 0600): nothing is
// written, neither in the clear nor in Base64.
TEST(LoginSettings, RefusedProtectionWritesNothing) {
  StoreFolder folder;
  const std::string saved_config = getenv("XDG_CONFIG_HOME");
  const std::string config = folder.data() + "-config";
  std::filesystem::create_directories(config + "/kelstreader");
  {
    std::ofstream key(config + "/kelstreader/protect.key", std::ios::binary);
    key << std::string(32, 'k');
  }
  chmod((config + "/kelstreader/protect.key").c_str(), 0644);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  CReader_LoginSettings settings;
  settings.Set(u"ann", u"pw", false);
  EXPECT_FALSE(settings.Save());
  EXPECT_FALSE(folder.Exists("login.ini"));
  // Without a password there is nothing to protect.
  settings.Set(u"ann", u"", false);
  EXPECT_TRUE(settings.Save());
  setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
}

TEST(ProxySettings, ARecordTheDialogMadeIsNotReloadedByRequests) {
  StoreFolder folder;
  folder.WriteFile("proxy.ini", "address:file\nport:\nusername:\npassword:\nregion:\nenable:1\n");
  Reader_GetProxySettingsRecord()->Set(u"dialog", u"", u"", u"", u"", true);
  CKL_WideString address, user, password;
  ASSERT_TRUE(Reader_GetProxyForRequests(&address, &user, &password));
  EXPECT_EQ(S(address), u"dialog");
}

TEST(LoginSettings, ProcessWideRecordsAreMadeOnceAndDeleted) {
  StoreFolder folder;
  EXPECT_FALSE(Reader_LoginSettingsRecordExists());
  CReader_LoginSettings* record = Reader_GetLoginSettingsRecord();
  EXPECT_EQ(Reader_GetLoginSettingsRecord(), record);
  EXPECT_TRUE(Reader_LoginSettingsRecordExists());
  Reader_DeleteStoreRecords();
  EXPECT_FALSE(Reader_LoginSettingsRecordExists());
}

TEST(FolderChain, MakesMissingFoldersAndReportsOnesThatCannotBeMade) {
  bookstore_test::BookstoreUi ui;
  StoreFolder folder;
  bookstore_test::NewLogText();
  const std::string deep = folder.data() + "\\a/b\\c";
  EXPECT_TRUE(Reader_CreateFolderChain(CKL_WideString::FromUTF8(deep.c_str()), true));
  EXPECT_TRUE(std::filesystem::is_directory(folder.data() + "/a/b/c"));
  EXPECT_EQ(ModeOf(folder.data() + "/a/b"), 0700u);
  EXPECT_TRUE(Reader_CreateFolderChain(CKL_WideString::FromUTF8(deep.c_str()), true));

  std::ofstream(folder.data() + "/file") << "x";
  const std::string blocked = folder.data() + "/file/sub";
  for (bool show : {false, true}) {
    EXPECT_FALSE(Reader_CreateFolderChain(CKL_WideString::FromUTF8(blocked.c_str()), show));
    EXPECT_NE(bookstore_test::NewLogText().find("创建目录" + blocked + "失败"), std::string::npos);
    ui.ui.RunUntilIdle();
    EXPECT_EQ(ui.boxes.size(), show ? 1u : 0u);
  }
  EXPECT_EQ(ui.boxes.back(), u"创建目录路径失败.");
}

// Folder names are bytes: one that is not UTF-8 is made as itself (and
// shown with U+FFFD in the log), not under the replacement's spelling.
TEST(FolderChain, FoldersNamedInBytesThatAreNotUtf8AreMadeAsThemselves) {
  bookstore_test::BookstoreUi ui;
  StoreFolder folder;
  bookstore_test::NewLogText();
  const std::string deep = folder.data() + "/caf\xE9/b";
  EXPECT_TRUE(Reader_CreateFolderChain(
      KL_WideFileName(CKL_ByteStringView(deep.data(), static_cast<int>(deep.size()))), false));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  // No folder of another spelling beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.data()), {}), 1);

  std::ofstream(folder.data() + "/f\xE9") << "x";
  const std::string blocked = folder.data() + "/f\xE9/sub";
  EXPECT_FALSE(Reader_CreateFolderChain(
      KL_WideFileName(CKL_ByteStringView(blocked.data(), static_cast<int>(blocked.size()))),
      false));
  EXPECT_NE(
      bookstore_test::NewLogText().find("创建目录" + folder.data() + "/f\xEF\xBF\xBD/sub失败"),
      std::string::npos);
}

TEST(ProxySettings, ADataHomeNamedInBytesThatAreNotUtf8TakesTheFile) {
  StoreFolder folder;
  const std::string home = folder.data() + "/h\xE9";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  CReader_ProxySettings saved;
  saved.Set(u"10.0.0.1", u"8080", u"ann", u"pw", u"", true);
  ASSERT_TRUE(saved.Save());
  EXPECT_TRUE(std::filesystem::is_regular_file(home + "/kelstreader/ebook/proxy.ini"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.data()), {}), 1);
  CReader_ProxySettings loaded;
  ASSERT_TRUE(loaded.Load());
  CKL_WideString address, port, user, password, domain;
  loaded.Get(&address, &port, &user, &password, &domain);
  EXPECT_EQ(S(address), u"10.0.0.1");
  setenv("XDG_DATA_HOME", folder.data().c_str(), 1);
}

}  // namespace
}  // namespace storesettings_test
