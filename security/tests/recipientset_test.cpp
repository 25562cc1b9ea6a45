// The recipient set against certificates made by the openssl command: the
// usage and validity rules with their messages, permissions, the envelopes
// (opened again with `openssl cms`), the way back from an envelope through
// "MY", and the serialized export.
#include "security/creader_recipientset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kl_random.h"
#include "pdf/document/cpdf_publickeysecurityhandler.h"
#include "platform/win/win_message.h"
#include "security/creader_securityengine.h"
#include "security/security_strings.h"
#include "security/tests/security_test_support.h"

namespace recipientset_test {
namespace {

using cert_test::Cert;
using cert_test::Options;
using security_test::ContextOf;
using security_test::FileTimeMs;
using security_test::SecurityApp;

constexpr char kLegacy[] = " -provider legacy -provider default";

class RecipientSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
    folder_ = cert_test::MakeTempFolder("recipients");
    my_ = cert_test::MakeTempFolder("recipients-my");
    Options options;
    options.bits = 1024;
    options.cn = "Key Holder";
    holder_ = cert_test::MakeCert(folder_, "holder", options);
    ASSERT_TRUE(holder_.ok);
    PDF_SetCertificateStorePath(CKL_ByteString(my_.c_str()));
    env_ = std::make_unique<SecurityApp>();
  }
  void TearDown() override {
    env_.reset();
    PDF_SetCertificateStorePath(CKL_ByteString());
    plat::SetCertificateStoreFolder("");
    KL_Random_SetTestSource(nullptr);
  }

  Cert Make(const std::string& name, const std::string& usage, const std::string& serial = "",
            bool own_key = false) {
    Options options;
    options.bits = 1024;
    options.cn = name;
    options.key_usage = usage;
    options.serial = serial;
    if (!own_key) options.key = holder_.key_pem;
    Cert cert = cert_test::MakeCert(folder_, name, options);
    EXPECT_TRUE(cert.ok) << name;
    return cert;
  }
  // Moves the session's clock inside the certificate's validity.
  void ClockInside(const Cert& cert) {
    PCCERT_CONTEXT context = ContextOf(cert);
    env_->ui.SetUtcNow(FileTimeMs(context->pCertInfo->NotBefore) + 3600000);
    CertFreeCertificateContext(context);
  }
  int32_t Add(CReader_RecipientSet& set, const Cert& cert) {
    PCCERT_CONTEXT added = nullptr;
    const int32_t result =
        set.AddEncodedCertificate(reinterpret_cast<const KL_BYTE*>(cert.der.data()),
                                  static_cast<KL_UINT32>(cert.der.size()), &added);
    EXPECT_EQ(added != nullptr, result == 0);
    set.FreeCertificate(added);
    return result;
  }
  // Answers the next message box showing the text, recording that it came.
  void ExpectMessage(uint32_t id, bool* shown) {
    *shown = false;
    env_->ui.OnModal({.text = Security_StringText(id)}, [shown](plat::test::UiSession&, HWND box) {
      *shown = true;
      SendMessageW(box, WM_COMMAND, IDOK, 0);
    });
  }
  std::string OpenWithOpenssl(const CKL_ByteString& envelope, const Cert& recipient) {
    const std::string path = folder_ + "/envelope.der";
    cert_test::WriteFile(path,
                         std::string(static_cast<const char*>(envelope), envelope.GetLength()));
    std::string content;
    EXPECT_EQ(cert_test::Run("openssl cms -decrypt -binary -inform DER -in " + path + " -recip " +
                                 recipient.pem + " -inkey " + recipient.key_pem + kLegacy,
                             &content),
              0);
    return content;
  }

  std::string folder_;
  std::string my_;
  Cert holder_;
  std::unique_ptr<SecurityApp> env_;
};

TEST_F(RecipientSetTest, KeyUsageRules) {
  const struct {
    const char* usage;
    int32_t result;
  } kRows[] = {
      {"dataEncipherment", 0},
      {"keyEncipherment", 0},
      {"", 0},
      {"digitalSignature,keyEncipherment", 0},
      {"digitalSignature", 3},
      {"digitalSignature,nonRepudiation", 3},
  };
  CReader_RecipientSet set(env_->app());
  int index = 0;
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.usage);
    Cert cert = Make("usage" + std::to_string(index++), row.usage);
    ClockInside(cert);
    bool shown = false;
    if (row.result == 3) ExpectMessage(kSecurityStringNotForEncrypting, &shown);
    EXPECT_EQ(Add(set, cert), row.result);
    EXPECT_EQ(shown, row.result == 3);
  }
  EXPECT_EQ(set.Count(), 4);
  EXPECT_EQ(set.AddEncodedCertificate(reinterpret_cast<const KL_BYTE*>("junk"), 4, nullptr), 1);
}

TEST_F(RecipientSetTest, ValidityUsesTheSessionClockWithBothEndsIncluded) {
  Cert cert = Make("validity", "keyEncipherment");
  PCCERT_CONTEXT context = ContextOf(cert);
  const int64_t not_before = FileTimeMs(context->pCertInfo->NotBefore);
  const int64_t not_after = FileTimeMs(context->pCertInfo->NotAfter);
  CertFreeCertificateContext(context);
  CReader_RecipientSet set(env_->app());
  bool shown = false;
  env_->ui.SetUtcNow(not_after + 1000);
  ExpectMessage(kSecurityStringOutOfValidity, &shown);
  EXPECT_EQ(Add(set, cert), 3);
  EXPECT_TRUE(shown);
  env_->ui.SetUtcNow(not_before - 1000);
  ExpectMessage(kSecurityStringOutOfValidity, &shown);
  EXPECT_EQ(Add(set, cert), 3);
  EXPECT_TRUE(shown);
  env_->ui.SetUtcNow(not_after);
  EXPECT_EQ(Add(set, cert), 0);
  env_->ui.SetUtcNow(not_before);
  EXPECT_EQ(Add(set, cert), 2);  // valid again, and already there
}

TEST_F(RecipientSetTest, DuplicatesKeepTheirFirstPermissionAndRemovedRowsStayReadable) {
  Cert a = Make("alpha", "keyEncipherment", "0x11");
  Cert b = Make("beta", "", "0x22");
  ClockInside(a);
  CReader_RecipientSet set(env_->app());
  EXPECT_EQ(Add(set, a), 0);
  EXPECT_EQ(Add(set, b), 0);
  PCCERT_CONTEXT outside = ContextOf(a);
  EXPECT_TRUE(set.Contains(outside));
  EXPECT_EQ(set.GetPermission(outside), -4);
  set.SetPermission(outside, 2044);
  EXPECT_EQ(Add(set, a), 2);
  EXPECT_EQ(set.Count(), 2);
  EXPECT_EQ(set.GetPermission(outside), 2044);

  std::vector<PCCERT_CONTEXT> rows;
  set.GetCertificates(&rows);
  ASSERT_EQ(rows.size(), 2u);
  // The set forgets a removed certificate; the row's reference stays good.
  set.Remove(CertDuplicateCertificateContext(rows[0]));
  EXPECT_FALSE(set.Contains(outside));
  EXPECT_EQ(set.GetPermission(outside), -4);
  char name[64];
  CertGetNameStringA(rows[0], CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof(name));
  EXPECT_STREQ(name, "alpha");
  for (PCCERT_CONTEXT row : rows) set.FreeCertificate(row);
  CertFreeCertificateContext(outside);

  // The issuer key finds the certificate by its issuer's digest.
  PCCERT_CONTEXT beta = ContextOf(b);
  const CKL_ByteString key = CReader_SecurityEngine::DigestText(
      beta->pCertInfo->Issuer.pbData, static_cast<KL_INT32>(beta->pCertInfo->Issuer.cbData));
  PCCERT_CONTEXT found = set.FindByIssuerKey(key);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(CertCompareCertificate(X509_ASN_ENCODING, found->pCertInfo, beta->pCertInfo));
  set.FreeCertificate(found);
  EXPECT_EQ(set.FindByIssuerKey("0"), nullptr);
  CertFreeCertificateContext(beta);
}

TEST_F(RecipientSetTest, ExportImportAndCopyKeepCertificatesAndPermissions) {
  CReader_RecipientSet never(env_->app());
  CKL_ByteString bytes;
  EXPECT_FALSE(never.ExportStore(&bytes));
  never.Open();
  ASSERT_TRUE(never.ExportStore(&bytes));
  EXPECT_EQ(bytes.GetLength(), 8);  // an empty store's form

  Cert a = Make("one", "dataEncipherment", "0x01");
  Cert b = Make("two", "dataEncipherment", "0x02");
  ClockInside(a);
  CReader_RecipientSet set(env_->app());
  Add(set, a);
  Add(set, b);
  PCCERT_CONTEXT second = ContextOf(b);
  set.SetPermission(second, 2044);
  ASSERT_TRUE(set.ExportStore(&bytes));
  const std::string key = cert_test::ReadFile(holder_.key_pem);
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), bytes.GetLength()).find("PRIVATE"),
            std::string::npos);

  CReader_RecipientSet imported(env_->app());
  Add(imported, a);
  imported.ImportStore(reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(bytes)),
                       static_cast<KL_UINT32>(bytes.GetLength()));
  EXPECT_EQ(imported.Count(), 2);
  EXPECT_EQ(imported.GetPermission(second), -4);
  imported.ImportStore(reinterpret_cast<const KL_BYTE*>("KRCS\x01\0\0\0\x09"), 9);
  EXPECT_EQ(imported.Count(), 2);

  CReader_RecipientSet copy(env_->app());
  copy.CopyFrom(&set);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.GetPermission(second), 2044);
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.Count(), 2);
  copy.Clear();
  EXPECT_EQ(copy.Count(), 0);
  EXPECT_EQ(copy.GetPermission(second), -4);

  // The certificate record carries its recipients through clones.
  CReader_CertificateSettings record(env_->app());
  record.GetRecipients()->CopyFrom(&set);
  std::unique_ptr<CReader_SecuritySettings> clone(record.Clone());
  auto* cloned = dynamic_cast<CReader_CertificateSettings*>(clone.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_TRUE(cloned->HasContent());
  EXPECT_EQ(cloned->GetRecipients()->GetPermission(second), 2044);
  CertFreeCertificateContext(second);
}

TEST_F(RecipientSetTest, EnvelopesPerPermissionShareOneSeed) {
  Cert first = Make("first", "keyEncipherment", "0x101", true);
  Cert second = Make("second", "dataEncipherment", "0x102", true);
  Cert third = Make("third", "", "0x103", true);
  ClockInside(first);
  CReader_RecipientSet set(env_->app());
  for (const Cert* cert : {&first, &second, &third}) ASSERT_EQ(Add(set, *cert), 0);
  PCCERT_CONTEXT middle = ContextOf(second);
  set.SetPermission(middle, 2044);
  CertFreeCertificateContext(middle);

  CReader_PermissionGroups groups;
  set.GroupByPermission(&groups);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].permission, -4);
  EXPECT_EQ(groups[0].certificates.size(), 2u);
  EXPECT_EQ(groups[1].permission, 2044);

  std::vector<CKL_ByteString> envelopes;
  KL_BYTE seed[20];
  ASSERT_TRUE(set.BuildEnvelopes(&envelopes, seed));
  ASSERT_EQ(envelopes.size(), 2u);
  const std::string expected_seed(reinterpret_cast<char*>(seed), 20);
  const std::string a = OpenWithOpenssl(envelopes[0], first);
  const std::string c = OpenWithOpenssl(envelopes[0], third);
  const std::string b = OpenWithOpenssl(envelopes[1], second);
  ASSERT_EQ(a.size(), 24u);
  ASSERT_EQ(b.size(), 24u);
  EXPECT_EQ(a, c);
  EXPECT_EQ(a.substr(0, 20), expected_seed);
  EXPECT_EQ(b.substr(0, 20), expected_seed);
  EXPECT_EQ(a.substr(20), std::string("\xff\xff\xff\xff", 4));
  EXPECT_EQ(b.substr(20), std::string("\x00\x00\x07\xfd", 4));

  std::string printed;
  cert_test::WriteFile(folder_ + "/e0.der", std::string(static_cast<const char*>(envelopes[0]),
                                                        envelopes[0].GetLength()));
  ASSERT_EQ(
      cert_test::Run("openssl cms -cmsout -print -inform DER -in " + folder_ + "/e0.der" + kLegacy,
                     &printed),
      0);
  EXPECT_NE(printed.find("rc4"), std::string::npos);
}

bool FailingSource(KL_UINT32*, KL_INT32) { return false; }

TEST_F(RecipientSetTest, AFailedSeedMakesNoEnvelope) {
  Cert cert = Make("seedless", "keyEncipherment");
  ClockInside(cert);
  CReader_RecipientSet set(env_->app());
  ASSERT_EQ(Add(set, cert), 0);
  KL_Random_SetTestSource(FailingSource);
  std::vector<CKL_ByteString> envelopes{CKL_ByteString("stale")};
  KL_BYTE seed[20];
  memset(seed, 0x77, sizeof(seed));
  EXPECT_FALSE(set.BuildEnvelopes(&envelopes, seed));
  KL_Random_SetTestSource(nullptr);
  EXPECT_TRUE(envelopes.empty());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(seed), 20), std::string(20, '\0'));
}

TEST_F(RecipientSetTest, AddFromEnvelopeFindsTheUsersCertificateInMy) {
  Cert mine = Make("mine", "keyEncipherment", "0x7001", true);
  Cert other = Make("other", "keyEncipherment", "0x7002", true);
  ASSERT_TRUE(cert_test::MakePkcs12(mine, my_ + "/mine.p12", ""));
  ClockInside(mine);

  CReader_RecipientSet writer(env_->app());
  Add(writer, mine);
  Add(writer, other);
  PCCERT_CONTEXT mine_context = ContextOf(mine);
  writer.SetPermission(mine_context, 2044);
  std::vector<CKL_ByteString> envelopes;
  KL_BYTE seed[20];
  ASSERT_TRUE(writer.BuildEnvelopes(&envelopes, seed));
  ASSERT_EQ(envelopes.size(), 2u);

  CReader_RecipientSet reader(env_->app());
  // Groups follow the enumeration: mine (2044) first, then other (-4),
  // whose key is not in "MY".
  reader.AddFromEnvelope(envelopes[1]);
  EXPECT_EQ(reader.Count(), 0);
  reader.AddFromEnvelope(envelopes[0]);
  ASSERT_EQ(reader.Count(), 1);
  EXPECT_EQ(reader.GetPermission(mine_context), 2045);  // bit 0 as the writer stored it

  // -4 comes back as -1.
  CReader_RecipientSet all(env_->app());
  Add(all, mine);
  ASSERT_TRUE(all.BuildEnvelopes(&envelopes, seed));
  CReader_RecipientSet back(env_->app());
  back.AddFromEnvelope(envelopes[0]);
  EXPECT_EQ(back.GetPermission(mine_context), -1);

  // The core's decoder opens the same envelope from the same folder.
  KL_BYTE content[24];
  KL_UINT32 size = sizeof(content);
  ASSERT_TRUE(PDF_DecodeRecipientOpenSSL(
      reinterpret_cast<const KL_BYTE*>(static_cast<const char*>(envelopes[0])),
      static_cast<KL_UINT32>(envelopes[0].GetLength()), content, &size));
  EXPECT_EQ(size, 24u);
  EXPECT_EQ(memcmp(content, seed, 20), 0);

  // Content shorter than seed and permission is skipped.
  cert_test::WriteFile(folder_ + "/short", std::string(20, 'S'));
  ASSERT_EQ(cert_test::Run("openssl cms -encrypt -binary -rc4 -outform DER -in " + folder_ +
                           "/short -out " + folder_ + "/short.der" + kLegacy + " " + mine.pem),
            0);
  const std::string shorter = cert_test::ReadFile(folder_ + "/short.der");
  CReader_RecipientSet skipped(env_->app());
  skipped.AddFromEnvelope(CKL_ByteString(shorter.data(), static_cast<int>(shorter.size())));
  EXPECT_EQ(skipped.Count(), 0);
  skipped.AddFromEnvelope(CKL_ByteString("not an envelope"));
  EXPECT_EQ(skipped.Count(), 0);
  CertFreeCertificateContext(mine_context);
}

TEST(RecipientSetWithoutModule, EveryOperationAnswersItsEmptyResult) {
  app_test::AppFixture fixture;
  CReader_RecipientSet set(&fixture.app);
  set.Open();
  EXPECT_EQ(set.AddEncodedCertificate(reinterpret_cast<const KL_BYTE*>("x"), 1, nullptr), 1);
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.GetPermission(nullptr), -4);
  CKL_ByteString bytes;
  EXPECT_FALSE(set.ExportStore(&bytes));
  std::vector<CKL_ByteString> envelopes;
  KL_BYTE seed[20];
  EXPECT_FALSE(set.BuildEnvelopes(&envelopes, seed));
  set.AddFromEnvelope(CKL_ByteString("x"));
}

}  // namespace
}  // namespace recipientset_test
