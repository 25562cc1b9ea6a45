// The client installed into the program: the caption bar's saved login,
// the application's proxy and the plug-ins' common parameters.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/bars/ireader_accountclient.h"
#include "app/objects/application/reader_servicequery.h"
#include "bookstore/creader_bookstoreclient.h"
#include "bookstore/creader_storesettings.h"
#include "bookstore/tests/bookstore_test_env.h"
#include "bookstore/tests/bookstore_ui.h"

namespace bookstoreclient_test {
namespace {

struct Installed {
  Installed() { Reader_InstallBookstoreClient(); }
  ~Installed() { Reader_UninstallBookstoreClient(); }
};

TEST(BookstoreClient, TheCaptionBarSeesTheSavedLogin) {
  bookstore_test::StoreFolder folder;
  Installed installed;
  CReader_LoginSettings saved;
  saved.Set(u"ann", u"pw", true);
  ASSERT_TRUE(saved.Save());
  CReader_LoginRecord* record = CReader_LoginRecord::Get();
  ASSERT_EQ(record->Load(), 1);
  EXPECT_EQ(std::u16string(record->GetUserName()), u"ann");
  EXPECT_TRUE(record->IsAutoLogin());
  CKL_WideString token;
  EXPECT_FALSE(Reader_GetAccountClient()->SignIn(u"ann", u"pw", token));
}

TEST(BookstoreClient, TheApplicationAsksForTheProxyAtEveryCall) {
  bookstore_test::StoreFolder folder;
  bookstore_test::BookstoreUi ui;
  Installed installed;
  CKL_WideString server, user, password;
  EXPECT_EQ(ui.fixture.app.GetProxySettings(server, user, password), 0);
  // The proxy dialog sets the record while the program runs.
  Reader_GetProxySettingsRecord()->Set(u"10.0.0.1", u"8080", u"ann", u"pw", u"CORP", true);
  ASSERT_EQ(ui.fixture.app.GetProxySettings(server, user, password), 1);
  EXPECT_EQ(std::u16string(server), u"10.0.0.1:8080");
  EXPECT_EQ(std::u16string(user), u"CORP\\ann");
  EXPECT_EQ(std::u16string(password), u"pw");
  Reader_GetProxySettingsRecord()->SetEnabled(false);
  EXPECT_EQ(ui.fixture.app.GetProxySettings(server, user, password), 0);
}

TEST(BookstoreClient, PlugInsGetTheCommonParameters) {
  bookstore_test::StoreFolder folder;
  {
    Installed installed;
    const std::string query(Reader_BuildServiceQuery(u"getBuyBookList", u"json", u"").UTF8Encode());
    EXPECT_EQ(query.rfind("action=getBuyBookList&returnType=json&deviceType=pagory&channelId=", 0),
              0u)
        << query;
    Reader_GetLoginSettingsRecord();
    EXPECT_TRUE(Reader_LoginSettingsRecordExists());
  }
  // Uninstalled: the least query, and the records are gone.
  EXPECT_FALSE(Reader_LoginSettingsRecordExists());
  EXPECT_EQ(std::u16string(Reader_BuildServiceQuery(u"a", u"json", u"")),
            u"action=a&returnType=json");
  EXPECT_EQ(Reader_GetAccountClient(), nullptr);
}

}  // namespace
}  // namespace bookstoreclient_test
