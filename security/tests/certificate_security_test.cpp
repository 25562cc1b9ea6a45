// Certificate security applied through the file writer and read back: the
// dictionary each algorithm writes, the file opened by each recipient's key
// with that recipient's permissions and by no other, the file key checked
// against openssl's own envelope decryption and digest, a stream decrypted
// outside the program, and records read from hand-made dictionaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_parser.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitysettings.h"
#include "security/tests/certificate_test_support.h"
#include "security/tests/password_test_support.h"
#include "security/tests/security_test_support.h"

namespace certificate_security_test {
namespace {

namespace fs = std::filesystem;
using certificate_test::Recipient;
using certificate_test::UseStore;
using password_test::SecDocument;

constexpr int32_t kNoPrinting = -4 & ~4;

using certificate_test::Hex;

class CertificateSecurity : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
    if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    dir_ = uiprobe_run::MakeTempDir("certificate_security_");
    plain_ = dir_ / "plain.pdf";
    ASSERT_TRUE(password_test::MakePlain(plain_));
    a_ = certificate_test::MakeRecipient(dir_.string(), "a", "Alice Reader", "keyEncipherment");
    b_ = certificate_test::MakeRecipient(dir_.string(), "b", "Bob Reader", "keyEncipherment");
    c_ = certificate_test::MakeRecipient(dir_.string(), "c", "Carol Other", "keyEncipherment");
    ASSERT_TRUE(a_.cert.ok && b_.cert.ok && c_.cert.ok);
  }
  void TearDown() override {
    UseStore("");
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A record for a (all permissions) and b (no printing).
  std::unique_ptr<CReader_CertificateSettings> MakeRecord(int32_t cipher, int32_t key_length,
                                                          int32_t dont_encrypt_metadata) {
    auto record = std::make_unique<CReader_CertificateSettings>(app_.app());
    record->cipher = cipher;
    record->key_length = key_length;
    record->dont_encrypt_metadata = dont_encrypt_metadata;
    CReader_RecipientSet* set = record->GetRecipients();
    for (const Recipient* who : {&a_, &b_}) {
      PCCERT_CONTEXT context = security_test::ContextOf(who->cert);
      PCCERT_CONTEXT copy = set->AddCertificate(context);
      set->SetPermission(copy, who == &b_ ? kNoPrinting : -4);
      set->FreeCertificate(copy);
      CertFreeCertificateContext(context);
    }
    return record;
  }

  std::string Probe(const Recipient* who, const std::string& args, int* status = nullptr) {
    const std::string probe = std::string(PAGORY_BIN_DIR) + "/pdfprobe";
    std::string out;
    const int code = cert_test::Run(
        (who ? "XDG_CONFIG_HOME=" + who->config + " " : std::string()) + probe + " " + args, &out);
    if (status) *status = code;
    return out;
  }

  security_test::SecurityApp app_;
  fs::path dir_;
  fs::path plain_;
  Recipient a_, b_, c_;
};

struct AlgorithmCase {
  const char* name;
  int32_t cipher;
  int32_t key_length;
  int32_t dont_encrypt_metadata;
  int version;
  int revision;
  const char* method;
};

TEST_F(CertificateSecurity, EachAlgorithmWritesItsDictionaryAndOpensForEachRecipientOnly) {
  const AlgorithmCase cases[] = {
      {"aes128", 2, 16, 0, 4, 131102, "AESV2"},
      {"aes128-clear-metadata", 2, 16, 1, 4, 131102, "AESV2"},
      {"rc4", 1, 16, 0, 4, 131102, "V2"},
      {"rc4-clear-metadata", 1, 16, 1, 4, 131102, "V2"},
      {"aes256", 2, 32, 0, 5, 131103, "AESV3"},
      {"aes256-clear-metadata", 2, 32, 1, 5, 131103, "AESV3"},
  };
  const std::string original = Probe(nullptr, "text " + plain_.string() + " 1");
  ASSERT_FALSE(original.empty());
  CReader_SecurityEngine* engine = Security_GetEngine(app_.app());
  for (const AlgorithmCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir_ / (std::string(c.name) + ".pdf");
    {
      SecDocument document(app_.app(), plain_, "");
      ASSERT_TRUE(document.IsOpen());
      auto record = MakeRecord(c.cipher, c.key_length, c.dont_encrypt_metadata);
      ASSERT_TRUE(engine->ApplySettings(app_.app(), &document, record.get()));
      EXPECT_EQ(document.secured, 1);
      EXPECT_GT(document.changes, 0);
      ASSERT_TRUE(document.SaveTo(out));
    }

    UseStore(a_.store);
    {
      CPDF_Parser parser;
      ASSERT_EQ(parser.OpenFile(CKL_ByteString(out.string().c_str()), false),
                CPDF_Parser::kSuccess);
      CPDF_Dictionary* encrypt = parser.GetEncryptDict();
      ASSERT_TRUE(encrypt);
      EXPECT_EQ(encrypt->GetString("Filter"), "Adobe.PubSec");
      EXPECT_EQ(encrypt->GetString("SubFilter"), "adbe.pkcs7.s5");
      EXPECT_EQ(encrypt->GetInteger("V"), c.version);
      EXPECT_EQ(encrypt->GetInteger("R"), c.revision);
      EXPECT_EQ(encrypt->GetString("StmF"), "DefaultCryptFilter");
      EXPECT_EQ(encrypt->GetString("StrF"), "DefaultCryptFilter");
      EXPECT_FALSE(encrypt->HasKey("Length"));
      EXPECT_FALSE(encrypt->HasKey("EncryptMetadata"));
      EXPECT_FALSE(encrypt->HasKey("Recipients"));
      const CPDF_Dictionary* filters = encrypt->GetDict("CF");
      ASSERT_TRUE(filters);
      EXPECT_EQ(filters->GetCount(), 1);
      const CPDF_Dictionary* filter = filters->GetDict("DefaultCryptFilter");
      ASSERT_TRUE(filter);
      EXPECT_EQ(filter->GetString("CFM"), c.method);
      EXPECT_FALSE(filter->HasKey("Length"));
      EXPECT_EQ(filter->GetBoolean("EncryptMetadata", 1) != 0, c.dont_encrypt_metadata == 0);
      ASSERT_TRUE(filter->GetArray("Recipients"));
      EXPECT_EQ(filter->GetArray("Recipients")->GetCount(), 2);
    }
    // Our reader opens it with a's key and shows the same text.
    int status = -1;
    EXPECT_EQ(Probe(&a_, "text " + out.string() + " 1", &status), original);
    EXPECT_EQ(status, 0);
    Probe(&c_, "text " + out.string() + " 1", &status);
    EXPECT_NE(status, 0);

    // Read back: each key gives its own recipient and permissions.
    for (const Recipient* who : {&a_, &b_}) {
      UseStore(who->store);
      SecDocument reopened(app_.app(), out, "");
      ASSERT_TRUE(reopened.IsOpen());
      std::unique_ptr<CReader_SecuritySettings> read(engine->ReadSettings(app_.app(), &reopened));
      ASSERT_TRUE(read);
      ASSERT_EQ(read->IsCertificate(), 1);
      EXPECT_EQ(read->made_here, 0);
      EXPECT_EQ(read->cipher, c.cipher);
      EXPECT_EQ(read->key_length, c.key_length);
      EXPECT_EQ(read->dont_encrypt_metadata, c.dont_encrypt_metadata);
      auto* certificate = static_cast<CReader_CertificateSettings*>(read.get());
      std::vector<PCCERT_CONTEXT> found;
      certificate->GetRecipients()->GetCertificates(&found);
      ASSERT_EQ(found.size(), 1u);
      const int32_t permission = certificate->GetRecipients()->GetPermission(found[0]);
      // The envelope's last byte is FF for all permissions, else bit 0 set.
      EXPECT_EQ(permission, who == &a_ ? -1 : kNoPrinting | 1);
      char name[64] = {};
      CertGetNameStringA(found[0], CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof(name));
      EXPECT_STREQ(name, who == &a_ ? "Alice Reader" : "Bob Reader");
      for (PCCERT_CONTEXT f : found) CertFreeCertificateContext(f);
    }
    UseStore(c_.store);
    SecDocument stranger(app_.app(), out, "");
    EXPECT_FALSE(stranger.IsOpen());
    UseStore("");
  }
}

// The key openssl derives from its own decryption of the envelope equals the
// key the file opens with; the stream bytes decrypt outside the program to
// what our reader shows.
TEST_F(CertificateSecurity, TheFileKeyIsTheDigestOfSeedAndEnvelopesAsOpensslComputesIt) {
  const AlgorithmCase cases[] = {
      {"aes128", 2, 16, 0, 4, 131102, "AESV2"},
      {"rc4-clear-metadata", 1, 16, 1, 4, 131102, "V2"},
      {"aes256-clear-metadata", 2, 32, 1, 5, 131103, "AESV3"},
  };
  CReader_SecurityEngine* engine = Security_GetEngine(app_.app());
  for (const AlgorithmCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir_ / (std::string(c.name) + ".pdf");
    {
      SecDocument document(app_.app(), plain_, "");
      auto record = MakeRecord(c.cipher, c.key_length, c.dont_encrypt_metadata);
      ASSERT_TRUE(engine->ApplySettings(app_.app(), &document, record.get()));
      ASSERT_TRUE(document.SaveTo(out));
    }
    certificate_test::ExpectFileKey(dir_, out, {&a_, &b_}, c.key_length,
                                    c.dont_encrypt_metadata != 0, c.method);
    UseStore("");
  }
}

TEST_F(CertificateSecurity, TheKeyFollowsTheOrderOfTheEnvelopesAndTheMetadataFlag) {
  const KL_BYTE seed[20] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  const std::vector<CKL_ByteString> order = {CKL_ByteString("first"), CKL_ByteString("second")};
  const std::vector<CKL_ByteString> swapped = {order[1], order[0]};
  KL_BYTE one[32], two[32], clear[32], wide[32];
  ASSERT_TRUE(CReader_SecurityEngine::DeriveCertificateKey(order, seed, true, 16, one));
  ASSERT_TRUE(CReader_SecurityEngine::DeriveCertificateKey(swapped, seed, true, 16, two));
  ASSERT_TRUE(CReader_SecurityEngine::DeriveCertificateKey(order, seed, false, 16, clear));
  ASSERT_TRUE(CReader_SecurityEngine::DeriveCertificateKey(order, seed, true, 32, wide));
  EXPECT_NE(std::memcmp(one, two, 16), 0);
  EXPECT_NE(std::memcmp(one, clear, 16), 0);
  EXPECT_NE(std::memcmp(one, wide, 16), 0);
  KL_BYTE unused[32];
  EXPECT_FALSE(CReader_SecurityEngine::DeriveCertificateKey(order, seed, true, 24, unused));
  // SHA-1 of "\x01..\x14firstsecond" as openssl prints it.
  std::string input(reinterpret_cast<const char*>(seed), 20);
  input += "firstsecond";
  const std::string file = (dir_ / "input").string();
  cert_test::WriteFile(file, input);
  std::string digest;
  cert_test::Run("openssl dgst -sha1 -r " + file + " | cut -c1-32", &digest);
  EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(one), 16)) + "\n", digest);
}

// Records read from dictionaries of other writers' forms.
TEST_F(CertificateSecurity, RecordsReadFromTheFormsOfTheEncryptionDictionary) {
  CReader_SecurityEngine* engine = Security_GetEngine(app_.app());
  const fs::path made = dir_ / "made.pdf";
  {
    SecDocument document(app_.app(), plain_, "");
    auto record = MakeRecord(2, 16, 1);
    ASSERT_TRUE(engine->ApplySettings(app_.app(), &document, record.get()));
    ASSERT_TRUE(document.SaveTo(made));
  }
  UseStore(a_.store);
  SecDocument document(app_.app(), made, "");
  ASSERT_TRUE(document.IsOpen());
  CPDF_Dictionary* encrypt = document.GetParser()->GetEncryptDict();
  CPDF_Dictionary* filter = encrypt->GetDict("CF")->GetDict("DefaultCryptFilter");
  const CPDF_Array* recipients = filter->GetArray("Recipients");
  ASSERT_TRUE(recipients);
  auto recipients_of = [&]() {
    std::unique_ptr<CReader_SecuritySettings> read(engine->ReadSettings(app_.app(), &document));
    EXPECT_TRUE(read && read->IsCertificate());
    if (!read) return -1;
    return static_cast<int>(
        static_cast<CReader_CertificateSettings*>(read.get())->GetRecipients()->Count());
  };
  EXPECT_EQ(recipients_of(), 1);
  // V 5 with both names Identity: nothing to read.
  encrypt->PutInteger("V", 5);
  encrypt->PutName("StrF", "Identity");
  encrypt->PutName("StmF", "Identity");
  EXPECT_EQ(recipients_of(), 0);
  // V 4 with Identity names: the recipients of the dictionary itself.
  encrypt->PutInteger("V", 4);
  EXPECT_EQ(recipients_of(), 0);
  encrypt->Put("Recipients", recipients->Clone(false));
  encrypt->PutBoolean("EncryptMetadata", true);
  EXPECT_EQ(recipients_of(), 1);
  {
    std::unique_ptr<CReader_SecuritySettings> read(engine->ReadSettings(app_.app(), &document));
    EXPECT_EQ(read->dont_encrypt_metadata, 0);
  }
  // A filter name that is missing from CF reads nothing.
  encrypt->PutName("StrF", "Other");
  EXPECT_EQ(recipients_of(), 0);
  // Another sub-filter with V 5 reads as the V 4 form.
  encrypt->PutInteger("V", 5);
  encrypt->PutName("SubFilter", "adbe.pkcs7.s4");
  encrypt->PutName("StrF", "Identity");
  EXPECT_EQ(recipients_of(), 1);
  // Garbage recipient strings open nothing and break nothing.
  CPDF_Array* junk = CPDF_Array::Create();
  ASSERT_TRUE(junk->AppendString(CKL_ByteString("not an envelope")));
  ASSERT_TRUE(junk->AppendString(CKL_ByteString()));
  encrypt->Put("Recipients", junk);
  EXPECT_EQ(recipients_of(), 0);
}

}  // namespace
}  // namespace certificate_security_test
