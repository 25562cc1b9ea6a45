// The policy file: what a list of policies writes and reads back, under this
// user's key and another's, files written by hand without escaping, the
// display form of stored dates, and the file's safe replacement.
#include "security/creader_policystore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/tests/app_test_fakes.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/framework/fw_app.h"
#include "platform/testing/shell_session.h"
#include "security/creader_recipientset.h"
#include "security/creader_securitysettings.h"
#include "security/creader_securitytool.h"
#include "security/tests/security_test_support.h"

namespace policystore_test {
namespace {

namespace fs = std::filesystem;
using security_test::SecurityApp;

constexpr char16_t kOpen[] = u"Open-p\u00e4ss-7!";
constexpr char16_t kOwner[] = u"0wner<&>\"pass";

class PolicyStore : public ::testing::Test {
 protected:
  void SetUp() override {
    program_.SetRegistryKey(u"Tanvik");
    home_ = std::make_unique<plat::test::PrivateHome>();
    folder_ = home_->Path("policies");
    fs::create_directories(folder_);
    UseFolder(folder_);
  }
  void TearDown() override {
    UseFolder("");
    home_.reset();
  }
  void UseFolder(const std::string& folder) {
    app_.app()->GetSettingsStore()->WriteString(u"Security", u"PolicyFilePath",
                                                CKL_WideString::FromUTF8(folder.c_str()));
  }
  std::string FilePath() const { return folder_ + "/Orvane_Policies.xml"; }
  std::string FileText() const { return cert_test::ReadFile(FilePath()); }
  CReader_PolicyStore Store() { return CReader_PolicyStore(app_.app(), nullptr); }

  CReader_PasswordSettings* PasswordPolicy(const char16_t* name) {
    auto* record = new CReader_PasswordSettings(app_.app());
    record->name = name;
    return record;
  }
  // Two certificates of one issuer and one of another; the recipients'
  // permissions in enumeration order.
  CReader_CertificateSettings* CertificatePolicy(const std::vector<int32_t>& permissions) {
    auto* record = new CReader_CertificateSettings(app_.app());
    record->name = u"Certificates";
    const char* subjects[] = {"/CN=Same Issuer/O=One", "/CN=Same Issuer/O=One", "/CN=Other"};
    for (size_t i = 0; i < permissions.size() && i < 3; ++i) {
      cert_test::Options options;
      options.subject = subjects[i];
      options.serial = "0x10" + std::to_string(i);
      const cert_test::Cert cert =
          cert_test::MakeCert(home_->Path(""), "c" + std::to_string(i), options);
      EXPECT_TRUE(cert.ok);
      PCCERT_CONTEXT context = security_test::ContextOf(cert);
      PCCERT_CONTEXT added = record->GetRecipients()->AddCertificate(context);
      CertFreeCertificateContext(context);
      record->GetRecipients()->SetPermission(added, permissions[i]);
      record->GetRecipients()->FreeCertificate(added);
    }
    return record;
  }
  static std::vector<int32_t> PermissionsOf(const CReader_CertificateSettings* record) {
    std::vector<PCCERT_CONTEXT> certificates;
    record->GetRecipients()->GetCertificates(&certificates);
    std::vector<int32_t> out;
    for (PCCERT_CONTEXT c : certificates) {
      out.push_back(record->GetRecipients()->GetPermission(c));
      record->GetRecipients()->FreeCertificate(c);
    }
    return out;
  }
  // xmllint's verdict on the written file; true when xmllint is missing.
  bool WellFormed() const {
    if (cert_test::Run("xmllint --version >/dev/null 2>&1") != 0) return true;
    return cert_test::Run("xmllint --noout '" + FilePath() + "'") == 0;
  }

  SecurityApp app_;
  FwApp program_{u"Pagory"};
  std::unique_ptr<plat::test::PrivateHome> home_;
  std::string folder_;
};

TEST_F(PolicyStore, RoundTripKeepsEveryFieldAndEscapesText) {
  if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
  CReader_PolicyList list;
  CReader_PasswordSettings* password =
      PasswordPolicy(u"B\u00fcro <A&B> \"quoted\" 'single' \u65e5\u672c");
  password->description = u"Line one\nx < y && y > z; caf\u00e9";
  password->SetOpenPassword(kOpen);
  password->SetPermissionsPassword(kOwner);
  password->permissions = -3904;
  password->cipher = 1;
  password->key_length = 16;
  password->dont_encrypt_metadata = 1;
  password->modification_date = u"2011-03-04 15:07:09";
  list.Append(password);
  CReader_PasswordSettings* aes256 = PasswordPolicy(u"&amp; stays text");
  aes256->key_length = 32;
  aes256->SetOpenPassword(kOpen);
  list.Append(aes256);
  // 3900 is all the permission dialog's bits: it reads back as -4.
  list.Append(CertificatePolicy({-3904 | 0x4, 3900, -1852}));
  Store().Save(list);

  ASSERT_TRUE(fs::exists(FilePath()));
  EXPECT_TRUE(WellFormed());
  struct stat info {};
  ASSERT_EQ(::stat(FilePath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string text = FileText();
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<PolicyLib>\n", 0), 0u);
  for (const char16_t* secret : {kOpen, kOwner}) {
    const CKL_ByteString utf8 = CKL_WideString(secret).UTF8Encode();
    EXPECT_EQ(text.find(static_cast<const char*>(utf8)), std::string::npos);
  }
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);

  CReader_PolicyList loaded;
  Store().Load(&loaded);
  ASSERT_EQ(loaded.Count(), 3);
  auto* first = dynamic_cast<CReader_PasswordSettings*>(loaded.At(0));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, password->name);
  EXPECT_EQ(first->description, password->description);
  EXPECT_EQ(first->GetOpenPassword(), CKL_WideString(kOpen));
  EXPECT_EQ(first->GetPermissionsPassword(), CKL_WideString(kOwner));
  EXPECT_EQ(first->open_password_flag, 1);
  EXPECT_EQ(first->permissions_password_flag, 1);
  EXPECT_EQ(first->permissions, -3904);
  EXPECT_EQ(first->cipher, 1);
  EXPECT_EQ(first->dont_encrypt_metadata, 1);
  EXPECT_EQ(first->modification_date, u"2011-03-04 15:07:09");
  auto* second = dynamic_cast<CReader_PasswordSettings*>(loaded.At(1));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->name, u"&amp; stays text");
  EXPECT_EQ(second->key_length, 32);
  EXPECT_EQ(second->permissions_password_flag, -1);
  EXPECT_TRUE(second->GetPermissionsPassword().IsEmpty());
  EXPECT_EQ(second->dont_encrypt_metadata, 0);
  auto* third = dynamic_cast<CReader_CertificateSettings*>(loaded.At(2));
  ASSERT_TRUE(third);
  // Recipients of one issuer get their own permissions, in order.
  EXPECT_EQ(PermissionsOf(third), (std::vector<int32_t>{-3900, -4, -1852}));

  // Loading again appends.
  Store().Load(&loaded);
  EXPECT_EQ(loaded.Count(), 6);
}

TEST_F(PolicyStore, AnotherUsersFileLoadsWithoutPasswords) {
  CReader_PolicyList list;
  CReader_PasswordSettings* policy = PasswordPolicy(u"Shared");
  policy->SetOpenPassword(kOpen);
  policy->SetPermissionsPassword(kOwner);
  policy->permissions = -1852;
  list.Append(policy);
  Store().Save(list);
  const std::string text = FileText();

  // A changed byte of a protected field fails it too.
  std::string changed = text;
  const size_t field = changed.find("<UserPwd>") + 12;
  changed[field] = changed[field] == 'A' ? 'B' : 'A';

  const struct {
    const char* name;
    bool other_key;
    std::string text;
    bool open_kept;
  } kCases[] = {
      {"other key", true, text, false},
      {"changed byte", false, changed, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<plat::test::PrivateHome> other;
    std::string folder = folder_;
    if (c.other_key) {
      other = std::make_unique<plat::test::PrivateHome>();
      folder = other->Path("copied");
      fs::create_directories(folder);
      UseFolder(folder);
    }
    ASSERT_TRUE(cert_test::WriteFile(folder + "/Orvane_Policies.xml", c.text));
    CReader_PolicyList loaded;
    Store().Load(&loaded);
    ASSERT_EQ(loaded.Count(), 1);
    auto* record = static_cast<CReader_PasswordSettings*>(loaded.At(0));
    EXPECT_EQ(record->name, u"Shared");
    EXPECT_EQ(record->permissions, -1852);
    EXPECT_EQ(record->GetOpenPassword().IsEmpty(), !c.open_kept);
    EXPECT_EQ(record->open_password_flag, -1);
    if (c.other_key) {
      EXPECT_TRUE(record->GetPermissionsPassword().IsEmpty());
      EXPECT_EQ(record->permissions_password_flag, -1);
    } else {
      EXPECT_EQ(record->GetPermissionsPassword(), CKL_WideString(kOwner));
    }
    other.reset();
    UseFolder(folder_);
  }
}

// A file in the form of the unescaped templates, as older writers made it:
// a bare "&", quotes, other root tags, missing and unknown "Type" values,
// old hexadecimal passwords, and permission values that mean "all".
TEST_F(PolicyStore, HandWrittenUnescapedFileLoads) {
  const std::string file =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "\n<Library>\n"
      "\n<Policy>\n"
      "\n<PolicyName>Tom & Jerry's \"plan\"</PolicyName>"
      "\n<PolicyDesc>caf\xc3\xa9</PolicyDesc>"
      "\n<Type>0</Type>\n<Metadata>0</Metadata>\n<Cipher>1</Cipher>\n<KeyBytes>16</KeyBytes>"
      "\n<ModifyDate>04-03-2011 15:07:09 </ModifyDate>"
      "\n<UserPwd>3F1A2B</UserPwd>\n<OwnerPwd></OwnerPwd>\n<Permission>3900</Permission>"
      "\n</Policy>\n"
      "\n<Item>\n\n<PolicyName>Type two</PolicyName>\n<Type>2</Type>\n<Permission>-1</Permission>"
      "\n</Item>\n"
      "\n<Policy>\n\n<PolicyName>No type</PolicyName>\n</Policy>\n"
      "\n<Policy>\n\n<PolicyName>Empty certificates</PolicyName>\n<Type>1</Type>"
      "\n<MultPermission>\n\n<Permission issuer=\"0123\">-1</Permission>\n</MultPermission>\n"
      "\n</Policy>\n"
      "\n</Library>\n";
  ASSERT_TRUE(cert_test::WriteFile(FilePath(), file));
  CReader_PolicyList loaded;
  Store().Load(&loaded);
  ASSERT_EQ(loaded.Count(), 4);
  const struct {
    const char16_t* name;
    int32_t certificate;
    int32_t permissions;
    int32_t cipher;
    int32_t dont_encrypt_metadata;
  } kRows[] = {
      {u"Tom & Jerry's \"plan\"", 0, 3900, 1, 1},
      {u"Type two", 0, -1, 2, 0},
      {u"No type", 0, -4, 2, 0},
      {u"Empty certificates", 1, 0, 2, 0},
  };
  for (int i = 0; i < 4; ++i) {
    const auto& row = kRows[i];
    CReader_SecuritySettings* record = loaded.At(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(record->name, row.name);
    EXPECT_EQ(record->IsCertificate(), row.certificate);
    EXPECT_EQ(record->cipher, row.cipher);
    EXPECT_EQ(record->dont_encrypt_metadata, row.dont_encrypt_metadata);
    if (!row.certificate) {
      auto* password = static_cast<CReader_PasswordSettings*>(record);
      EXPECT_EQ(password->permissions, row.permissions);
      // The old scrambled hexadecimal form is no protected blob.
      EXPECT_TRUE(password->GetOpenPassword().IsEmpty());
      EXPECT_EQ(password->open_password_flag, -1);
    } else {
      EXPECT_EQ(record->HasContent(), 0);
    }
  }
  EXPECT_EQ(loaded.At(0)->description, u"caf\u00e9");
  // The day-first stamp is never converted.
  EXPECT_EQ(loaded.At(0)->modification_date, u"04-03-2011 15:07:09 ");
}

TEST_F(PolicyStore, EmptyListsAndCertificateStoresWriteTheirMinimalForms) {
  CReader_PolicyList list;
  Store().Save(list);
  EXPECT_EQ(FileText(),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<PolicyLib>\n\n</PolicyLib>\n");
  CReader_PolicyList loaded;
  Store().Load(&loaded);
  EXPECT_EQ(loaded.Count(), 0);

  if (!cert_test::HaveOpenssl()) GTEST_SKIP() << "the openssl command is missing";
  auto* never = new CReader_CertificateSettings(app_.app());
  never->name = u"never";
  list.Append(never);
  CReader_CertificateSettings* emptied = CertificatePolicy({-4});
  std::vector<PCCERT_CONTEXT> certificates;
  emptied->GetRecipients()->GetCertificates(&certificates);
  for (PCCERT_CONTEXT c : certificates) emptied->GetRecipients()->Remove(c);
  list.Append(emptied);
  Store().Save(list);
  EXPECT_TRUE(WellFormed());
  const std::string text = FileText();
  const size_t second = text.find("<Policy>", text.find("<Policy>") + 1);
  const std::string first_block = text.substr(0, second);
  EXPECT_EQ(first_block.find("CertStore"), std::string::npos);
  EXPECT_NE(first_block.find("\n<MultPermission>\n\n</MultPermission>\n"), std::string::npos);
  EXPECT_NE(text.find("<CertStore>", second), std::string::npos);
  // The store's Base64 breaks its lines with CR LF.
  Store().Load(&loaded);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.At(1)->HasContent(), 0);
}

TEST_F(PolicyStore, DatesShowInTheFormOfTheInterfaceLanguage) {
  app_test::LanguageDir languages;
  const struct {
    int language;  // 0: no translation
    const char16_t* stored;
    const char16_t* shown;
  } kRows[] = {
      {0, u"2011-03-04 15:07:09", u"2011-03-04 15:07:09"},
      {49033, u"2011-03-04 15:07:09", u"2011-03-04 3:07:09 pm"},
      {49033, u"2011-03-04 09:07:09", u"2011-03-04 09:07:09 am"},
      {49007, u"2011-03-04 12:00:00", u"2011-03-04 0:00:00 pm"},
      {49016, u"2011-03-04 15:07:09", u"04-03-2011 15:07:09"},
      // Already a display form, or no stamp at all: unchanged.
      {49016, u"04-03-2011 15:07:09 ", u"04-03-2011 15:07:09 "},
      {49033, u"2011-03-04 03:07:09 PM", u"2011-03-04 03:07:09 PM"},
      {49016, u"", u""},
      {49016, u"yesterday", u"yesterday"},
      {0, u"2011", u"2011-- ::"},
  };
  for (const auto& row : kRows) {
    languages.Activate(row.language);
    EXPECT_EQ(Store().FormatDateForDisplay(row.stored), row.shown)
        << row.language << " " << CKL_WideString(row.stored).UTF8Encode();
  }
}

TEST_F(PolicyStore, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  ASSERT_TRUE(CReader_PolicyStore::WriteFile(FilePath(), "old"));
  // A folder in the file's place cannot be replaced.
  const std::string blocked = folder_ + "/blocked";
  fs::create_directories(blocked + "/inside");
  EXPECT_FALSE(CReader_PolicyStore::WriteFile(blocked, "new"));
  EXPECT_FALSE(CReader_PolicyStore::WriteFile(folder_ + "/missing/Orvane_Policies.xml", "new"));
  EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
  EXPECT_EQ(FileText(), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
  // A file that does not parse adds nothing.
  ASSERT_TRUE(CReader_PolicyStore::WriteFile(FilePath(), "not xml at all"));
  CReader_PolicyList loaded;
  EXPECT_FALSE(Store().LoadFile(FilePath(), &loaded));
  EXPECT_FALSE(Store().LoadFile(folder_ + "/none.xml", &loaded));
  EXPECT_EQ(loaded.Count(), 0);
}

TEST_F(PolicyStore, SaveAsNewPolicyAppendsNumberedCopies) {
  CReader_SecurityTool* tool = CReader_SecurityModule::FromApp(app_.app())->GetTool();
  ASSERT_TRUE(tool);
  CReader_PasswordSettings record(app_.app());
  record.SetOpenPassword(kOpen);
  tool->SaveAsNewPolicy(&record, nullptr);
  EXPECT_EQ(record.name, u"Untitled Policy1");
  tool->SaveAsNewPolicy(&record, nullptr);
  EXPECT_EQ(record.name, u"Untitled Policy2");
  CReader_PolicyList loaded;
  Store().Load(&loaded);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.At(0)->name, u"Untitled Policy1");
  EXPECT_EQ(loaded.At(1)->name, u"Untitled Policy2");
  EXPECT_FALSE(loaded.At(1)->modification_date.IsEmpty());
  EXPECT_EQ(static_cast<CReader_PasswordSettings*>(loaded.At(1))->GetOpenPassword(),
            CKL_WideString(kOpen));
}

}  // namespace
}  // namespace policystore_test
