// The security settings records: dates, names, clones and copies, and the
// in-memory password codec.
#include "security/creader_securitysettings.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/objects/tests/app_test_fakes.h"
#include "base/kl_memory.h"
#include "security/creader_recipientset.h"
#include "security/creader_securityengine.h"
#include "security/tests/security_test_support.h"

namespace securitysettings_test {
namespace {

using security_test::SecurityApp;

// 2011-03-02 13:07:09 UTC; the session's zone is UTC.
constexpr int64_t kStampTime = 1299071229000;

TEST(SecuritySettings, StampDateWritesTheThreeFormsOfTheLanguage) {
  SecurityApp env;
  app_test::LanguageDir languages;
  env.ui.SetUtcNow(kStampTime);
  CReader_PasswordSettings record(env.app());
  const struct {
    int language;
    const char16_t* expected;
  } kRows[] = {
      {0, u"2011-03-02 13:07:09"},
      {49033, u"2011-03-02 01:07:09 pm"},
      {49007, u"2011-03-02 01:07:09 pm"},
      {49016, u"02-03-2011 13:07:09 "},
  };
  for (const auto& row : kRows) {
    languages.Activate(row.language);
    record.StampDate(env.app());
    EXPECT_EQ(record.modification_date, row.expected) << row.language;
  }
  languages.Activate(49019);
  env.ui.SetUtcNow(kStampTime - 13 * 3600000LL + 12 * 3600000LL - 7 * 60000 - 9000);  // noon
  record.StampDate(env.app());
  EXPECT_EQ(record.modification_date, u"2011-03-02 00:00:00 pm");
  env.ui.SetUtcNow(kStampTime - 13 * 3600000LL - 7 * 60000 - 9000 + 5000);  // 00:00:05
  record.StampDate(env.app());
  EXPECT_EQ(record.modification_date, u"2011-03-02 00:00:05 am");
}

TEST(PolicyList, MakeUniqueNameTakesTheFirstFreeNumber) {
  CReader_PolicyList list;
  EXPECT_EQ(list.MakeUniqueName(u"Untitled Policy"), u"Untitled Policy1");
  for (const char16_t* name : {u"Untitled Policy1", u"Untitled Policy3", u"untitled policy2"}) {
    auto* record = new CReader_PasswordSettings(nullptr);
    record->name = name;
    list.Append(record);
  }
  // The comparison is exact: another case is another name.
  EXPECT_EQ(list.MakeUniqueName(u"Untitled Policy"), u"Untitled Policy2");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.At(3), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
  CReader_SecuritySettings* second = list.At(1);
  auto* replacement = new CReader_CertificateSettings(nullptr);
  list.ReplaceAt(1, replacement);
  delete second;
  EXPECT_EQ(list.At(1), replacement);
  list.ReplaceAt(7, nullptr);  // ignored
  delete list.At(0);
  list.RemoveAt(0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0), replacement);
}

TEST(SecuritySettingsMap, SetAtReplacesAndDeletesTheOldRecord) {
  app_test::FakeDocument a, b;
  CReader_SecuritySettingsMap map;
  auto* first = new CReader_PasswordSettings(nullptr);
  map.SetAt(&a, first);
  map.SetAt(&a, first);  // the same record stays
  EXPECT_EQ(map.Lookup(&a), first);
  auto* second = new CReader_CertificateSettings(nullptr);
  map.SetAt(&a, second);  // first is deleted (the sanitizer build checks)
  EXPECT_EQ(map.Lookup(&a), second);
  map.SetAt(&b, new CReader_PasswordSettings(nullptr));
  EXPECT_EQ(map.GetCount(), 2);
  map.SetAt(&b, nullptr);
  EXPECT_EQ(map.Lookup(&b), nullptr);
  EXPECT_EQ(map.GetCount(), 1);
}

TEST(PasswordSettings, ClonesAndCopiesKeepTheFieldsButNotTheChangeFlags) {
  SecurityApp env;
  CReader_PasswordSettings record(env.app());
  record.name = u"Policy";
  record.description = u"For the board";
  record.dont_encrypt_metadata = 1;
  record.cipher = 1;
  record.key_length = 32;
  record.modification_date = u"2011-03-02 13:07:09";
  record.made_here = 0;
  record.permissions = 2044;
  record.permissions_password_flag = 1;
  record.open_password_flag = 0;
  record.change_open_password = 1;
  record.change_permissions_password = 1;
  record.owner_access = 1;
  record.SetOpenPassword(u"open");
  record.SetPermissionsPassword(u"owner");
  std::unique_ptr<CReader_SecuritySettings> clone(record.Clone());
  auto* copy = dynamic_cast<CReader_PasswordSettings*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->IsCertificate(), 0);
  EXPECT_EQ(copy->name, u"Policy");
  EXPECT_EQ(copy->description, u"For the board");
  EXPECT_EQ(copy->dont_encrypt_metadata, 1);
  EXPECT_EQ(copy->cipher, 1);
  EXPECT_EQ(copy->key_length, 32);
  EXPECT_EQ(copy->modification_date, u"2011-03-02 13:07:09");
  EXPECT_EQ(copy->made_here, 0);
  EXPECT_EQ(copy->permissions, 2044);
  EXPECT_EQ(copy->permissions_password_flag, 1);
  EXPECT_EQ(copy->open_password_flag, 0);
  EXPECT_EQ(copy->owner_access, 1);
  EXPECT_EQ(copy->change_open_password, 0);
  EXPECT_EQ(copy->change_permissions_password, 0);
  EXPECT_EQ(copy->GetOpenPassword(), u"open");
  EXPECT_EQ(copy->GetPermissionsPassword(), u"owner");
  EXPECT_TRUE(copy->HasContent());

  // A certificate record copies only the base fields from a password one.
  CReader_CertificateSettings certificate(env.app());
  certificate.CopyFrom(record);
  EXPECT_EQ(certificate.name, u"Policy");
  EXPECT_EQ(certificate.key_length, 32);
  EXPECT_FALSE(certificate.HasContent());
  EXPECT_NE(certificate.NewObjectCipher(), nullptr);
  // The new cipher is the record's from then on (in two statements: the
  // order in which one call's arguments are evaluated is the compiler's).
  CPDF_StandardObjectCipher* made = certificate.NewObjectCipher();
  EXPECT_EQ(certificate.GetObjectCipher(), made);
}

TEST(PasswordSettings, OwnerAccessOfARecordReadFromAFile) {
  SecurityApp env;
  CReader_PasswordSettings record(env.app());
  record.made_here = 0;
  EXPECT_EQ(record.HasOwnerAccess(nullptr), 0);
  EXPECT_FALSE(record.HasContent());
  record.SetPermissionsPassword(u"owner");
  record.owner_access = 1;
  EXPECT_EQ(record.HasOwnerAccess(nullptr), 1);
  CReader_CertificateSettings certificate(env.app());
  certificate.made_here = 0;
  app_test::FakeDocument document;  // no parser
  EXPECT_EQ(certificate.HasOwnerAccess(&document), 0);
  certificate.made_here = 1;
  EXPECT_EQ(certificate.HasOwnerAccess(&document), 1);
}

TEST(PasswordSettings, WithoutTheSecurityModuleNothingIsStored) {
  app_test::AppFixture fixture;
  CReader_PasswordSettings record(&fixture.app);
  record.open_password = "KEPT";
  record.SetOpenPassword(u"secret");
  EXPECT_EQ(record.open_password, "KEPT");
  EXPECT_EQ(record.GetOpenPassword(), u"");
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(SecurityEngine, PasswordCodecIsTheProcessesOwnInMemoryForm) {
  CReader_SecurityEngine engine(nullptr);
  const CKL_ByteString password("correct horse");
  const CKL_ByteString encoded = engine.EncodePassword(password);
  ASSERT_EQ(encoded.GetLength(), 2 * password.GetLength());
  for (int i = 0; i < encoded.GetLength(); ++i)
    EXPECT_TRUE(isdigit(encoded[i]) || (encoded[i] >= 'A' && encoded[i] <= 'F'));
  EXPECT_EQ(engine.DecodePassword(encoded), password);
  CKL_ByteString lower = encoded;
  lower.MakeLower();
  EXPECT_EQ(engine.DecodePassword(lower), password);
  EXPECT_EQ(engine.EncodePassword(CKL_ByteString()), "");
  EXPECT_EQ(engine.DecodePassword(CKL_ByteString()), "");
  // An odd length gives nothing; a stray character keeps what came before.
  EXPECT_EQ(engine.DecodePassword(CKL_ByteString(static_cast<const char*>(encoded), 5)), "");
  CKL_ByteString damaged(static_cast<const char*>(encoded), encoded.GetLength());
  damaged.SetAt(6, 'x');
  EXPECT_EQ(engine.DecodePassword(damaged), CKL_ByteString("cor"));

  // Another process draws another key.
  const char* child = getenv("PAGORY_PRINT_ENCODING");
  if (child) {
    printf("ENCODING=%s\n", static_cast<const char*>(encoded));
    return;
  }
  std::string output;
  ASSERT_EQ(cert_test::Run(
                "PAGORY_PRINT_ENCODING=1 /proc/" + std::to_string(getpid()) +
                    "/exe --gtest_filter=SecurityEngine.PasswordCodecIsTheProcessesOwnInMemoryForm",
                &output),
            0);
  const size_t at = output.find("ENCODING=");
  ASSERT_NE(at, std::string::npos) << output;
  const std::string other = output.substr(at + 9, encoded.GetLength());
  EXPECT_EQ(other.size(), static_cast<size_t>(encoded.GetLength()));
  EXPECT_NE(other, std::string(static_cast<const char*>(encoded)));

  // No file this test process wrote holds the password in the clear.
  const char* tmp = getenv("TEST_TMPDIR");
  if (!tmp) return;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(tmp, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) {
      EXPECT_EQ(ReadWhole(it->path()).find("correct horse"), std::string::npos) << it->path();
    }
  }
}

TEST(SecurityEngine, DigestTextPrintsEachByteWithoutLeadingZeros) {
  // MD5("k168") = 05 3a 02 a9 9d 98 05 cc b3 7e 8f 4a e3 8d 28 06.
  EXPECT_EQ(CReader_SecurityEngine::DigestText(reinterpret_cast<const KL_BYTE*>("k168"), 4),
            "53a2a99d985ccb37e8f4ae38d286");
  EXPECT_EQ(CReader_SecurityEngine::DigestText(nullptr, 0), "d41d8cd98f0b24e980998ecf8427e");
  EXPECT_EQ(CReader_SecurityEngine::ToHex(CKL_ByteString("\x01\xAB", 2)), "01AB");
  EXPECT_EQ(CReader_SecurityEngine::FromHex("01aBz1"), CKL_ByteString("\x01\xAB", 2));
}

TEST(SecurityEngine, ScrambleBlockUndoesItselfAndBase64GoesThroughTheBinding) {
  SecurityApp env;
  CReader_SecurityEngine* engine = Security_GetEngine(env.app());
  ASSERT_NE(engine, nullptr);
  KL_BYTE block[40];
  for (int i = 0; i < 40; ++i) block[i] = static_cast<KL_BYTE>(i);
  engine->ScrambleBlock(block, 40);
  EXPECT_NE(block[5], 5);
  engine->ScrambleBlock(block, 40);
  EXPECT_EQ(block[5], 5);
  engine->ScrambleBlock(nullptr, 40);
  // The block key is fixed: another engine scrambles alike.
  KL_BYTE again[4] = {1, 2, 3, 4};
  KL_BYTE other[4] = {1, 2, 3, 4};
  engine->ScrambleBlock(again, 4);
  CReader_SecurityEngine(nullptr).ScrambleBlock(other, 4);
  EXPECT_EQ(std::memcmp(again, other, 4), 0);

  std::string bytes(100, 'z');
  const CKL_ByteString text = engine->Base64Encode(CKL_ByteString(bytes.data(), 100));
  EXPECT_EQ(std::string(static_cast<const char*>(text)).find("\r\n"), 76u);
  KL_BYTE* decoded = nullptr;
  KL_UINT32 length = 0;
  ASSERT_TRUE(engine->Base64Decode(text, &decoded, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(decoded), length), bytes);
  KL_Free(decoded);
  EXPECT_FALSE(engine->Base64Decode("@@@@", &decoded, &length));
  EXPECT_EQ(decoded, nullptr);
  EXPECT_EQ(CReader_SecurityEngine(nullptr).Base64Encode("abc"), "");
}

}  // namespace
}  // namespace securitysettings_test
