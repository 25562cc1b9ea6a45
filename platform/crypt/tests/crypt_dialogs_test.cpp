// The selection and view dialogs, answered through the test session.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace crypt_dialogs_test {
namespace {

using cert_test::Cert;
using cert_test::Options;

std::u16string ListText(HWND list, int row, int column) {
  char16_t buffer[256] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 256;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
    const std::string folder = cert_test::MakeTempFolder("dialogs");
    Options options;
    options.bits = 1024;
    options.cn = "Alice";
    Cert alice = cert_test::MakeCert(folder, "alice", options);
    options.cn = "Bob";
    options.key = alice.key_pem;
    options.serial = "0x0BAD";
    Cert bob = cert_test::MakeCert(folder, "bob", options);
    ASSERT_TRUE(alice.ok && bob.ok);
    store_ = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    for (const Cert* cert : {&alice, &bob}) {
      PCCERT_CONTEXT c = CertCreateCertificateContext(
          X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(cert->der.data()),
          static_cast<DWORD>(cert->der.size()));
      ASSERT_TRUE(CertAddCertificateContextToStore(store_, c, CERT_STORE_ADD_NEW, nullptr));
      CertFreeCertificateContext(c);
    }
  }
  void TearDown() override {
    if (store_) CertCloseStore(store_, 0);
  }
  HCERTSTORE store_ = nullptr;
};

TEST_F(DialogsTest, SelectionListsTheStoreAndAnswersTheChosenCertificate) {
  plat::test::UiSession ui;
  std::u16string seen_first, seen_issuer, column_count;
  ui.OnModal({.caption = u"Pick one"}, [&](plat::test::UiSession&, HWND dialog) {
    HWND list = GetDlgItem(dialog, 1001);
    seen_first = ListText(list, 0, 0);
    seen_issuer = ListText(list, 1, 1);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    column_count = std::u16string(
        1, static_cast<char16_t>(u'0' + SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)));
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&item));
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  PCCERT_CONTEXT chosen = CryptUIDlgSelectCertificateFromStore(
      store_, nullptr, u"Pick one", nullptr, CRYPTUI_SELECT_LOCATION_COLUMN, 0, nullptr);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(seen_first, u"Alice");
  EXPECT_EQ(seen_issuer, u"Bob");
  EXPECT_EQ(column_count, u"3");  // the location column is hidden
  char name[64];
  CertGetNameStringA(chosen, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof(name));
  EXPECT_STREQ(name, "Bob");
  CertFreeCertificateContext(chosen);

  ui.OnModal({.caption = u"Pick one"}, plat::test::UiSession::Close());
  EXPECT_EQ(
      CryptUIDlgSelectCertificateFromStore(store_, nullptr, u"Pick one", nullptr, 0, 0, nullptr),
      nullptr);
}

TEST_F(DialogsTest, ViewShowsTheFieldsAndPemButNoKey) {
  plat::test::UiSession ui;
  PCCERT_CONTEXT bob = CertEnumCertificatesInStore(store_, nullptr);
  bob = CertEnumCertificatesInStore(store_, bob);
  ASSERT_NE(bob, nullptr);
  std::string shown;
  ui.OnModal({.caption = u"Certificate"}, [&](plat::test::UiSession&, HWND dialog) {
    char16_t buffer[8192] = {};
    GetDlgItemTextW(dialog, 1003, buffer, 8192);
    shown = plat::Utf16ToUtf8(buffer);
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(
      CryptUIDlgViewContext(CERT_STORE_CERTIFICATE_CONTEXT, bob, nullptr, nullptr, 0, nullptr));
  EXPECT_NE(shown.find("Subject: CN = Bob"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Serial number: 0BAD"), std::string::npos) << shown;
  EXPECT_NE(shown.find("-----BEGIN CERTIFICATE-----\r\n"), std::string::npos);
  EXPECT_EQ(shown.find("PRIVATE KEY"), std::string::npos);
  CertFreeCertificateContext(bob);
  EXPECT_FALSE(CryptUIDlgViewContext(2, bob, nullptr, nullptr, 0, nullptr));
}

}  // namespace
}  // namespace crypt_dialogs_test
