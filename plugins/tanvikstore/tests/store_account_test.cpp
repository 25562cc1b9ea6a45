// The account queries over the fake host's server: every call asks the
// reader again and gives back the host strings it made.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_account.h"
#include "plugins/tanvikstore/entry/store_host.h"
#include "plugins/tanvikstore/tests/fake_host.h"

namespace store_account_test {
namespace {

TEST(StoreAccount, AsksTheReaderEveryTimeAndFreesItsStrings) {
  plat::test::UiSession ui;
  store_test::FakeHost host(ui);
  Store_HostBind(host.Server(), nullptr);
  std::u16string user = u"kept", token = u"kept too";
  EXPECT_FALSE(Store_GetAccount(user, token));
  EXPECT_EQ(user, u"kept");
  EXPECT_EQ(token, u"kept too");
  auto count = [&host](const char* entry) {
    return std::count(host.Trace().begin(), host.Trace().end(), entry);
  };
  EXPECT_EQ(count("18/0"), 2);
  EXPECT_EQ(count("18/3"), 2);

  host.signed_in = true;
  host.user_name = u"读者";
  host.token = u"t0k3n";
  EXPECT_TRUE(Store_GetAccount(user, token));
  EXPECT_EQ(user, u"读者");
  EXPECT_EQ(token, u"t0k3n");
  std::u16string only_token;
  EXPECT_TRUE(Store_GetAccountToken(only_token));
  EXPECT_EQ(only_token, u"t0k3n");
  host.signed_in = false;  // signed out between two calls
  EXPECT_FALSE(Store_IsSignedIn());
  EXPECT_EQ(count("20/78"), 4);
  EXPECT_EQ(count("18/0"), count("18/3"));
  Store_HostBind(nullptr, nullptr);
  EXPECT_FALSE(Store_IsSignedIn()) << "no server: nobody is signed in";
}

}  // namespace
}  // namespace store_account_test
