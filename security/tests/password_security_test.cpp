// Password security on real files: what ReadSettings makes of files that
// qpdf encrypted with every revision, opened with the open password, the
// permissions password or none; the permissions-password test; what the
// writer writes for each choice of the dialog (read back by qpdf and
// pikepdf); keeping the file key when AES-256 is applied again with the
// passwords kept; removal; and the summary texts of permission values.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/kl_random.h"
#include "security/creader_securityengine.h"
#include "security/creader_securitymodule.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"
#include "security/tests/password_test_support.h"
#include "security/tests/security_test_support.h"

namespace password_security_test {
namespace {

namespace fs = std::filesystem;
using password_test::SecDocument;

class PasswordSecurity : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!password_test::HaveQpdf()) GTEST_SKIP() << "qpdf is not installed";
    dir_ = uiprobe_run::MakeTempDir("password_security_");
    plain_ = dir_ / "plain.pdf";
    ASSERT_TRUE(password_test::MakePlain(plain_));
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  CReader_SecurityEngine* Engine() { return Security_GetEngine(app_.app()); }
  CReader_SecuritySettingsMap* Map() {
    return CReader_SecurityModule::FromApp(app_.app())->GetSettingsMap();
  }
  // A copy of the page encrypted by qpdf.
  fs::path Encrypted(const std::string& name, const std::string& user, const std::string& owner,
                     const std::string& bits, const std::string& extra = "") {
    const fs::path out = dir_ / name;
    EXPECT_TRUE(password_test::Encrypt(plain_, out, user, owner, bits, extra)) << name;
    return out;
  }

  security_test::SecurityApp app_;
  fs::path dir_;
  fs::path plain_;
};

struct ReadCase {
  const char* name;
  const char* bits;
  const char* extra;
  const char* opened_with;
  int cipher;
  int key_length;
  int dont_encrypt_metadata;
  int owner_access;
  int open_flag;
  int permissions_flag;
  const char* open_password;         // as stored
  const char* permissions_password;  // as stored
  int permissions_all;               // the document's permissions became -4
  int has_permission_password;
};

// User password "u", permissions password "o", P of qpdf's restrictions
// (printing none).
const ReadCase kReadCases[] = {
    {"r2-user", "40", "--print=n", "u", 1, 5, 0, 0, -1, -1, "u", "", 0, 1},
    {"r2-owner", "40", "--print=n", "o", 1, 5, 0, 1, -1, -1, "u", "o", 1, 1},
    {"r3-user", "128", "--use-aes=n --print=none", "u", 1, 16, 0, 0, -1, -1, "u", "", 0, 1},
    {"r3-owner", "128", "--use-aes=n --print=none", "o", 1, 16, 0, 1, -1, -1, "u", "o", 1, 1},
    {"r4-aes-user", "128", "--use-aes=y --print=none", "u", 2, 16, 0, 0, -1, -1, "u", "", 0, 1},
    {"r4-rc4-clear-owner", "128", "--use-aes=n --cleartext-metadata --print=none", "o", 1, 16, 1, 1,
     -1, -1, "u", "o", 1, 1},
    {"r5-user", "256", "--force-R5 --print=none", "u", 2, 32, 0, 0, 1, 1, "u", "", 0, 1},
    {"r6-user", "256", "--print=none", "u", 2, 32, 0, 0, 1, 1, "u", "", 0, 1},
    {"r6-owner", "256", "--print=none", "o", 2, 32, 0, 1, 1, 1, "", "o", 1, 1},
};

TEST_F(PasswordSecurity, ReadSettingsTellsTheRecordOfEveryRevisionAndPassword) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Encrypted(std::string(c.name) + ".pdf", "u", "o", c.bits, c.extra);
    SecDocument document(app_.app(), file, c.opened_with);
    ASSERT_TRUE(document.IsOpen());
    std::unique_ptr<CReader_SecuritySettings> read(Engine()->ReadSettings(app_.app(), &document));
    ASSERT_TRUE(read);
    ASSERT_FALSE(read->IsCertificate());
    auto* record = static_cast<CReader_PasswordSettings*>(read.get());
    EXPECT_EQ(record->made_here, 0);
    EXPECT_EQ(record->cipher, c.cipher);
    EXPECT_EQ(record->key_length, c.key_length);
    EXPECT_EQ(record->dont_encrypt_metadata, c.dont_encrypt_metadata);
    EXPECT_EQ(record->owner_access, c.owner_access);
    EXPECT_EQ(record->open_password_flag, c.open_flag);
    EXPECT_EQ(record->permissions_password_flag, c.permissions_flag);
    EXPECT_EQ(record->GetOpenPassword(), CKL_WideString::FromUTF8(c.open_password));
    EXPECT_EQ(record->GetPermissionsPassword(), CKL_WideString::FromUTF8(c.permissions_password));
    EXPECT_EQ(record->permissions & 4, 0) << "printing stays forbidden in P";
    EXPECT_EQ(document.GetPermissions() == 0xFFFFFFFCu, c.permissions_all != 0);
    EXPECT_EQ(CReader_SecurityEngine::HasPermissionPassword(&document, record) ? 1 : 0,
              c.has_permission_password);
  }
}

TEST_F(PasswordSecurity, FilesWithoutAPermissionsPasswordOfTheirOwn) {
  // Open and permissions passwords equal, and an empty open password.
  struct Case {
    const char* name;
    const char* user;
    const char* owner;
    const char* bits;
    const char* opened_with;
    bool has_permission_password;
  } cases[] = {
      {"same-rc4", "s", "s", "128 --use-aes=n", "s", false},
      {"same-aes256", "s", "s", "256", "s", false},
      {"no-open-rc4", "", "o", "128 --use-aes=n", "", true},
      {"no-open-aes256", "", "o", "256", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Encrypted(std::string(c.name) + ".pdf", c.user, c.owner, c.bits);
    SecDocument document(app_.app(), file, c.opened_with);
    ASSERT_TRUE(document.IsOpen());
    std::unique_ptr<CReader_SecuritySettings> read(Engine()->ReadSettings(app_.app(), &document));
    ASSERT_TRUE(read);
    // Asked of the file itself, without a record of this module.
    auto* record = static_cast<CReader_PasswordSettings*>(read.get());
    CReader_PasswordSettings blank(app_.app());
    blank.cipher = record->cipher;
    blank.key_length = record->key_length;
    blank.permissions_password_flag = record->permissions_password_flag;
    EXPECT_EQ(CReader_SecurityEngine::HasPermissionPassword(&document, &blank),
              c.has_permission_password);
    EXPECT_EQ(CReader_SecurityEngine::CheckPermissionsPassword(&document, c.owner), 1);
    EXPECT_EQ(CReader_SecurityEngine::CheckPermissionsPassword(&document, "wrong"), 0);
  }
}

TEST_F(PasswordSecurity, AnUnencryptedFileHasNoRecord) {
  SecDocument document(app_.app(), plain_, "");
  ASSERT_TRUE(document.IsOpen());
  EXPECT_EQ(Engine()->ReadSettings(app_.app(), &document), nullptr);
  EXPECT_EQ(CReader_SecurityEngine::CheckPermissionsPassword(&document, "o"), 0);
  EXPECT_FALSE(CReader_SecurityEngine::HasPermissionPassword(&document, nullptr));
}

struct WriteCase {
  const char* name;
  int cipher;
  int key_length;
  int dont_encrypt_metadata;
  int v;
  int r;
  int length;
  const char* method;
};

const WriteCase kWriteCases[] = {
    {"rc4", 1, 16, 0, 2, 3, 128, "-"},
    {"rc4-clear-metadata", 1, 16, 1, 4, 4, 128, "/V2"},
    {"aes128", 2, 16, 0, 4, 4, 128, "/AESV2"},
    {"aes128-clear-metadata", 2, 16, 1, 4, 4, 128, "/AESV2"},
    {"aes256", 2, 32, 0, 5, 5, 256, "/AESV3"},
};

TEST_F(PasswordSecurity, AppliedSettingsAreWhatTheNextSaveWrites) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    SecDocument document(app_.app(), plain_, "");
    ASSERT_TRUE(document.IsOpen());
    CReader_PasswordSettings record(app_.app());
    record.cipher = c.cipher;
    record.key_length = c.key_length;
    record.dont_encrypt_metadata = c.dont_encrypt_metadata;
    record.open_password_flag = 1;
    record.permissions_password_flag = 1;
    record.SetOpenPassword(u"u");
    record.SetPermissionsPassword(u"o");
    record.permissions = -3904 | 0x4 | 0x10;
    ASSERT_TRUE(Engine()->ApplySettings(app_.app(), &document, &record));
    EXPECT_EQ(document.secured, 1);
    EXPECT_EQ(document.GetPermissions(), static_cast<uint32_t>(-3904 | 0x4 | 0x10));
    EXPECT_EQ(document.GetParser()->Password(), CKL_ByteString("u"));
    EXPECT_GT(document.changes, 0);
    const fs::path out = dir_ / (std::string(c.name) + "-out.pdf");
    ASSERT_TRUE(document.SaveTo(out));
    const std::string summary = password_test::DictionarySummary(out, "u");
    if (summary == "skip") GTEST_SKIP() << "pikepdf is not installed";
    const std::string expected = "V " + std::to_string(c.v) + "\nR " + std::to_string(c.r) +
                                 "\nLength " + std::to_string(c.length) + "\nCFM " + c.method +
                                 "\nEncryptMetadata " +
                                 (c.dont_encrypt_metadata ? "False" : "True") + "\n";
    EXPECT_EQ(summary, expected);
    const std::string shown = password_test::ShowEncryption(out, "o");
    EXPECT_NE(shown.find("P = -3884"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Supplied password is owner password"), std::string::npos);
    EXPECT_NE(password_test::ShowEncryption(out, "wrong").find("Incorrect password"),
              std::string::npos);
  }
}

TEST_F(PasswordSecurity, OnlyAnOpenPasswordAllowsEverything) {
  SecDocument document(app_.app(), plain_, "");
  CReader_PasswordSettings record(app_.app());
  record.open_password_flag = 1;
  record.permissions_password_flag = 0;
  record.SetOpenPassword(u"u");
  ASSERT_TRUE(Engine()->ApplySettings(app_.app(), &document, &record));
  const fs::path out = dir_ / "open-only.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  const std::string shown = password_test::ShowEncryption(out, "u");
  EXPECT_NE(shown.find("P = -4"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Supplied password is owner password"), std::string::npos) << shown;
}

// Nothing may be lost when the writer refuses: the document keeps its
// security, and the next save writes the encryption the file had.
TEST_F(PasswordSecurity, ARefusedEncryptionLeavesTheDocumentAsItWas) {
  const fs::path file = Encrypted("rc4.pdf", "u", "o", "128", "--use-aes=n");
  SecDocument document(app_.app(), file, "u");
  ASSERT_TRUE(document.IsOpen());
  const uint32_t permissions = document.GetPermissions();
  CReader_PasswordSettings record(app_.app());
  record.open_password_flag = 1;
  record.SetOpenPassword(u"new");
  // AES-256 draws its file key at random.
  record.cipher = 2;
  record.key_length = 32;
  KL_Random_SetTestSource([](KL_UINT32*, KL_INT32) { return false; });
  const bool applied = Engine()->ApplySettings(app_.app(), &document, &record);
  KL_Random_SetTestSource(nullptr);
  EXPECT_FALSE(applied);
  EXPECT_EQ(document.secured, 0);
  EXPECT_EQ(document.changes, 0);
  EXPECT_EQ(document.GetPermissions(), permissions);
  EXPECT_EQ(document.GetParser()->Password(), CKL_ByteString("u"));
  const fs::path out = dir_ / "kept.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  const std::string shown = password_test::ShowEncryption(out, "u");
  EXPECT_NE(shown.find("R = 3"), std::string::npos) << shown;
  EXPECT_NE(password_test::ShowEncryption(out, "new").find("Incorrect password"),
            std::string::npos);
}

// Applying AES-256 again to an AES-256 file, with a password kept (its box
// left as it was), rewrites only P and the changed entries: objects of the
// old file still decrypt with the file key, so an incremental save works.
TEST_F(PasswordSecurity, KeptAes256PasswordsKeepTheFileKey) {
  const fs::path file = Encrypted("aes256.pdf", "u", "o", "256");
  SecDocument document(app_.app(), file, "u");
  ASSERT_TRUE(document.IsOpen());
  std::unique_ptr<CReader_SecuritySettings> read(Engine()->ReadSettings(app_.app(), &document));
  ASSERT_TRUE(read);
  auto* record = static_cast<CReader_PasswordSettings*>(read.get());
  ASSERT_TRUE(record->GetPermissionsPassword().IsEmpty());
  record->permissions = -4;
  record->change_open_password = 0;
  record->change_permissions_password = 0;
  ASSERT_TRUE(Engine()->ApplySettings(app_.app(), &document, record));
  const fs::path out = dir_ / "aes256-incremental.pdf";
  ASSERT_TRUE(document.SaveTo(out, PDF_WRITE_INCREMENTAL));
  int status = 0;
  const std::string text = uiprobe_run::Shell("pdftotext -upw u '" + out.string() + "' -", &status);
  EXPECT_NE(text.find("Secret words here"), std::string::npos) << text;
  const std::string shown = password_test::ShowEncryption(out, "u");
  EXPECT_NE(shown.find("P = -4"), std::string::npos) << shown;
  EXPECT_NE(shown.find("R = 6"), std::string::npos) << shown;
  // The permissions password is still the file's.
  EXPECT_NE(password_test::ShowEncryption(out, "o").find("Supplied password is owner password"),
            std::string::npos);
}

TEST_F(PasswordSecurity, RemovedSecuritySavesAnUnencryptedFile) {
  const fs::path file = Encrypted("remove.pdf", "u", "o", "128", "--use-aes=y");
  SecDocument document(app_.app(), file, "o");
  ASSERT_TRUE(document.IsOpen());
  Map()->SetAt(&document, Engine()->ReadSettings(app_.app(), &document));
  CReader_SecurityTool* tool = CReader_SecurityModule::FromApp(app_.app())->GetTool();
  EXPECT_EQ(tool->RemoveSecurity(nullptr, &document), 1);
  EXPECT_EQ(Map()->Lookup(&document), nullptr);
  EXPECT_EQ(document.GetPermissions(), 0xFFFFFFFCu);
  const fs::path out = dir_ / "removed.pdf";
  ASSERT_TRUE(document.SaveTo(out));
  EXPECT_NE(password_test::ShowEncryption(out, "").find("File is not encrypted"),
            std::string::npos);
}

TEST_F(PasswordSecurity, WithoutAWriterApplyingChangesNothingInTheFile) {
  SecDocument document(app_.app(), plain_, "");
  document.DropWriter();
  CReader_PasswordSettings record(app_.app());
  record.SetOpenPassword(u"u");
  EXPECT_TRUE(Engine()->ApplySettings(app_.app(), &document, &record));
  EXPECT_EQ(document.changes, 0);
  EXPECT_EQ(document.secured, 1);
}

}  // namespace
}  // namespace password_security_test
