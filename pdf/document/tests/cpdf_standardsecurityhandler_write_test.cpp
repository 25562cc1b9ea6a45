// Password entries for writing: recomputed against files qpdf encrypted
// (tests/data/security), checked through the read side, and written by hand
// into whole files that qpdf then opens and decrypts.
#include "pdf/document/cpdf_standardsecurityhandler.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/ckl_binarybuf.h"
#include "base/kl_random.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/kl_rc4.h"
#include "pdf/document/pdf_objecttext.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"
#include "pdf/document/tests/kl_crypto_test_util.h"
#include "pdf/document/tests/pdf_test_util.h"

namespace cpdf_standardsecurityhandler_write_test {

namespace {

namespace fs = std::filesystem;
using crypto_test::ToHex;

std::string Str(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

CKL_ByteStringView View(const std::string& text) {
  return CKL_ByteStringView(text.data(), text.size());
}

std::string KeyOf(const CPDF_SecurityHandler& handler) {
  KL_INT32 cipher = 0;
  const KL_BYTE* key = nullptr;
  KL_INT32 length = 0;
  EXPECT_TRUE(handler.CipherParams(cipher, key, length));
  return std::string(reinterpret_cast<const char*>(key), length);
}

CPDF_ObjectPtr<CPDF_Dictionary> CloneDict(const CPDF_Dictionary* dict) {
  return CPDF_ObjectPtr<CPDF_Dictionary>(dict->Clone(false)->AsDictionary());
}

// One qpdf-made encryption dictionary (see data/security/make_fixtures.sh).
struct QpdfFixture {
  CPDF_ObjectPtr<CPDF_Object> root;
  CPDF_Dictionary* encrypt = nullptr;
  CPDF_Array* id = nullptr;
  std::string user, owner, key;
};

std::unique_ptr<QpdfFixture> LoadQpdfFixture(const std::string& name) {
  std::ifstream file(std::string(PAGORY_TEST_DATA) + "/security/" + name + ".txt");
  std::stringstream text;
  text << file.rdbuf();
  std::string content = text.str();
  auto fixture = std::make_unique<QpdfFixture>();
  fixture->root.reset(PDF_ParseObjectFromString(View(content)));
  CPDF_Dictionary* dict = fixture->root ? fixture->root->GetDict() : nullptr;
  if (!dict) return nullptr;
  fixture->encrypt = dict->GetDict("Encrypt");
  fixture->id = dict->GetArray("ID");
  fixture->user = Str(dict->GetString("User"));
  fixture->owner = Str(dict->GetString("Owner"));
  fixture->key = Str(dict->GetString("Key"));
  if (!fixture->encrypt || !fixture->id) return nullptr;
  return fixture;
}

// Revisions 2 to 4 are deterministic: O, the first 16 bytes of U (the rest
// is padding of the writer's choice) and the file key come out as qpdf
// wrote them.
TEST(PasswordEntries, RecomputesQpdfEntriesOfRevisions2To4) {
  for (const char* name : {"r2_rc4_40", "r2_long_password", "r3_rc4_128", "r3_restricted",
                           "r3_empty_user", "r4_rc4_128", "r4_aes_128", "r4_aes_128_clear_metadata",
                           "r4_same_passwords", "r4_both_empty"}) {
    SCOPED_TRACE(name);
    auto fixture = LoadQpdfFixture(name);
    ASSERT_TRUE(fixture);
    auto dict = CloneDict(fixture->encrypt);
    dict->Remove("O");
    dict->Remove("U");
    CPDF_StandardSecurityHandler handler;
    ASSERT_TRUE(
        handler.OnCreate(dict.get(), fixture->id, View(fixture->user), View(fixture->owner)));
    EXPECT_EQ(ToHex(Str(dict->GetString("O"))), ToHex(Str(fixture->encrypt->GetString("O"))));
    std::string user_entry = Str(dict->GetString("U"));
    std::string qpdf_user = Str(fixture->encrypt->GetString("U"));
    ASSERT_EQ(user_entry.size(), 32u);
    if (handler.GetRevision() == 2) {
      EXPECT_EQ(ToHex(user_entry), ToHex(qpdf_user));
    } else {
      EXPECT_EQ(ToHex(user_entry.substr(0, 16)), ToHex(qpdf_user.substr(0, 16)));
      KL_BYTE digest[16];
      PDF_MD5Digest(user_entry.data(), 16, digest);
      EXPECT_EQ(ToHex(user_entry.substr(16)), ToHex(digest, 16));
    }
    EXPECT_EQ(ToHex(KeyOf(handler)), ToHex(fixture->key));

    CPDF_StandardSecurityHandler reader;
    ASSERT_TRUE(reader.SetupWithPassword(dict.get(), fixture->id, View(fixture->owner)));
    EXPECT_TRUE(reader.HasOwnerAccess());
  }
}

TEST(PasswordEntries, EmptyOwnerPasswordMeansTheUserPassword) {
  for (KL_INT32 revision : {2, 3, 4, 6}) {
    SCOPED_TRACE(revision);
    std::string entries[2];
    for (int pass = 0; pass < 2; ++pass) {
      CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
      dict->PutName("Filter", "Standard");
      dict->PutInteger("V", revision >= 5 ? 5 : 2);
      dict->PutInteger("R", revision);
      dict->PutInteger("P", -44);
      dict->PutInteger("Length", revision >= 5 ? 256 : 128);
      if (revision >= 5) {
        CPDF_Dictionary* filter = CPDF_Dictionary::Create();
        filter->PutName("CFM", "AESV3");
        CPDF_Dictionary* filters = CPDF_Dictionary::Create();
        filters->Put("StdCF", filter);
        dict->Put("CF", filters);
        dict->PutName("StmF", "StdCF");
        dict->PutName("StrF", "StdCF");
      }
      CPDF_StandardSecurityHandler handler;
      ASSERT_TRUE(handler.OnCreate(dict.get(), nullptr, "secret", pass ? "secret" : ""));
      if (revision < 5) {
        entries[pass] = Str(dict->GetString("O"));
      } else {
        // O is salted from the random key: compare what it opens instead.
        CPDF_StandardSecurityHandler reader;
        ASSERT_TRUE(reader.SetupWithPassword(dict.get(), nullptr, "secret"));
        EXPECT_TRUE(reader.HasOwnerAccess());
        entries[pass] = "owner";
      }
    }
    EXPECT_EQ(ToHex(entries[0]), ToHex(entries[1]));
  }
}

// A revision 5 or 6 dictionary as the writer builds it.
CPDF_ObjectPtr<CPDF_Dictionary> AES256Dict(KL_INT32 revision, KL_INT32 permissions,
                                           bool encrypt_metadata) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
  dict->PutName("Filter", "Standard");
  dict->PutInteger("V", 5);
  dict->PutInteger("R", revision);
  dict->PutInteger("P", permissions);
  dict->PutInteger("Length", 256);
  if (!encrypt_metadata) dict->PutBoolean("EncryptMetadata", false);
  CPDF_Dictionary* filter = CPDF_Dictionary::Create();
  filter->PutName("CFM", "AESV3");
  filter->PutInteger("Length", 32);
  CPDF_Dictionary* filters = CPDF_Dictionary::Create();
  filters->Put("StdCF", filter);
  dict->Put("CF", filters);
  dict->PutName("StmF", "StdCF");
  dict->PutName("StrF", "StdCF");
  return dict;
}

TEST(PasswordEntries, AES256EntriesOpenWithEitherPasswordToTheSameKey) {
  for (KL_INT32 revision : {5, 6}) {
    for (bool encrypt_metadata : {true, false}) {
      SCOPED_TRACE(testing::Message() << revision << " " << encrypt_metadata);
      auto dict = AES256Dict(revision, -3904, encrypt_metadata);
      CPDF_StandardSecurityHandler writer;
      ASSERT_TRUE(writer.OnCreate(dict.get(), nullptr, "user", "owner"));
      std::string user_entry = Str(dict->GetString("U"));
      std::string owner_entry = Str(dict->GetString("O"));
      ASSERT_EQ(user_entry.size(), 48u);
      ASSERT_EQ(owner_entry.size(), 48u);
      EXPECT_EQ(user_entry.substr(32), owner_entry.substr(32));
      EXPECT_EQ(Str(dict->GetString("UE")).size(), 32u);
      EXPECT_EQ(Str(dict->GetString("OE")).size(), 32u);
      EXPECT_EQ(Str(dict->GetString("Perms")).size(), 16u);

      CPDF_StandardSecurityHandler as_user, as_owner;
      ASSERT_TRUE(as_user.SetupWithPassword(dict.get(), nullptr, "user"));
      ASSERT_TRUE(as_owner.SetupWithPassword(dict.get(), nullptr, "owner"));
      EXPECT_FALSE(as_user.HasOwnerAccess());
      EXPECT_TRUE(as_owner.HasOwnerAccess());
      EXPECT_EQ(ToHex(KeyOf(as_user)), ToHex(KeyOf(writer)));
      EXPECT_EQ(ToHex(KeyOf(as_owner)), ToHex(KeyOf(writer)));
      EXPECT_EQ(as_user.PermissionBits(), -3904);
      CPDF_StandardSecurityHandler wrong;
      EXPECT_FALSE(wrong.SetupWithPassword(dict.get(), nullptr, "other"));
    }
  }
}

// Re-saving keeps the file key: new passwords and permissions open the copy
// to the key of the qpdf file, whose objects therefore stay readable.
TEST(PasswordEntries, RewritesQpdfAES256EntriesKeepingTheKey) {
  for (const char* name : {"r5_aes_256", "r6_aes_256", "r6_restricted", "r6_empty_user"}) {
    SCOPED_TRACE(name);
    auto fixture = LoadQpdfFixture(name);
    ASSERT_TRUE(fixture);
    CPDF_StandardSecurityHandler original;
    ASSERT_TRUE(original.SetupWithPassword(fixture->encrypt, fixture->id, View(fixture->owner)));
    ASSERT_EQ(ToHex(KeyOf(original)), ToHex(fixture->key));

    auto both = CloneDict(fixture->encrypt);
    const CKL_ByteStringView new_user("new user");
    ASSERT_TRUE(original.SetPasswordEntries(both.get(), &new_user, "new owner"));
    CPDF_StandardSecurityHandler user_reader, owner_reader, old_reader;
    ASSERT_TRUE(user_reader.SetupWithPassword(both.get(), fixture->id, "new user"));
    ASSERT_TRUE(owner_reader.SetupWithPassword(both.get(), fixture->id, "new owner"));
    EXPECT_TRUE(owner_reader.HasOwnerAccess());
    EXPECT_FALSE(user_reader.HasOwnerAccess());
    EXPECT_EQ(ToHex(KeyOf(user_reader)), ToHex(fixture->key));
    EXPECT_EQ(ToHex(KeyOf(owner_reader)), ToHex(fixture->key));
    EXPECT_FALSE(old_reader.SetupWithPassword(both.get(), fixture->id, View(fixture->owner)));

    // Owner only, also an empty one: U and UE stay as they were.
    auto owner_only = CloneDict(fixture->encrypt);
    ASSERT_TRUE(original.SetPasswordEntries(owner_only.get(), nullptr, ""));
    EXPECT_EQ(Str(owner_only->GetString("U")), Str(fixture->encrypt->GetString("U")));
    EXPECT_EQ(Str(owner_only->GetString("UE")), Str(fixture->encrypt->GetString("UE")));
    EXPECT_NE(Str(owner_only->GetString("O")), Str(fixture->encrypt->GetString("O")));
    CPDF_StandardSecurityHandler reader;
    ASSERT_TRUE(reader.SetupWithPassword(owner_only.get(), fixture->id, View(fixture->user)));
    KL_BYTE key[32];
    EXPECT_TRUE(reader.CheckPassword("", true, key));
    EXPECT_EQ(ToHex(key, 32), ToHex(fixture->key));

    // Permissions: the read side's Perms check follows P and EncryptMetadata.
    auto permissions = CloneDict(fixture->encrypt);
    original.SetPermissionEntries(permissions.get(), -3900, false);
    EXPECT_EQ(permissions->GetInteger("P"), -3900);
    EXPECT_FALSE(permissions->GetBoolean("EncryptMetadata", 1));
    CPDF_StandardSecurityHandler restricted;
    ASSERT_TRUE(restricted.SetupWithPassword(permissions.get(), fixture->id, View(fixture->user)));
    EXPECT_EQ(restricted.PermissionBits(), -3900);
    EXPECT_FALSE(restricted.EncryptsMetadata());
    permissions->PutBoolean("EncryptMetadata", true);
    CPDF_StandardSecurityHandler mismatched;
    EXPECT_FALSE(mismatched.SetupWithPassword(permissions.get(), fixture->id, View(fixture->user)));
  }
}

TEST(PasswordEntries, RewritingNeedsRevision5AndAFullUserEntry) {
  auto fixture = LoadQpdfFixture("r4_aes_128");
  ASSERT_TRUE(fixture);
  CPDF_StandardSecurityHandler r4;
  ASSERT_TRUE(r4.SetupWithPassword(fixture->encrypt, fixture->id, View(fixture->owner)));
  auto copy = CloneDict(fixture->encrypt);
  EXPECT_FALSE(r4.SetPasswordEntries(copy.get(), nullptr, "x"));
  EXPECT_EQ(Str(copy->GetString("O")), Str(fixture->encrypt->GetString("O")));

  auto dict = AES256Dict(6, -4, true);
  CPDF_StandardSecurityHandler writer;
  ASSERT_TRUE(writer.OnCreate(dict.get(), nullptr, "u", "o"));
  dict->PutString("U", "short");
  std::string owner_before = Str(dict->GetString("O"));
  EXPECT_FALSE(writer.SetPasswordEntries(dict.get(), nullptr, "x"));
  EXPECT_EQ(Str(dict->GetString("O")), owner_before);
}

bool FailingSource(KL_UINT32*, KL_INT32) { return false; }

TEST(PasswordEntries, NoRandomKeyNoEntries) {
  auto dict = AES256Dict(6, -4, true);
  KL_Random_SetTestSource(FailingSource);
  CPDF_StandardSecurityHandler writer;
  bool created = writer.OnCreate(dict.get(), nullptr, "u", "o");
  KL_Random_SetTestSource(nullptr);
  EXPECT_FALSE(created);
  EXPECT_FALSE(dict->HasKey("U"));
  EXPECT_FALSE(dict->HasKey("O"));
  EXPECT_FALSE(dict->HasKey("Perms"));
}

TEST(PasswordEntries, UnsupportedDictionaryWritesNothing) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
  dict->PutInteger("V", 4);
  dict->PutInteger("R", 4);
  CPDF_StandardSecurityHandler writer;
  EXPECT_FALSE(writer.OnCreate(dict.get(), nullptr, "u", "o"));
  EXPECT_FALSE(dict->HasKey("O"));
  EXPECT_FALSE(dict->HasKey("U"));
}

// Whole files: the entries and the object cipher encrypt a small document
// that qpdf must open with both passwords and decrypt.

using pdf_test::HaveQpdf;
using pdf_test::RunTool;

// Generated files live here, removed at the end.
class TempDir : public pdf_test::TempDir {
 public:
  TempDir() : pdf_test::TempDir("writeencryption") {}
};

std::string ObjectText(const CPDF_Object* object) {
  CKL_ByteTextBuf buffer;
  PDF_AppendObjectText(buffer, object);
  return std::string(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetSize());
}

std::string Encrypted(CPDF_ObjectCipher& cipher, KL_UINT32 objnum, const std::string& plain) {
  const KL_BYTE* data = reinterpret_cast<const KL_BYTE*>(plain.data());
  KL_UINT32 size = cipher.CipherSizeBound(objnum, 0, data, plain.size());
  std::string out(size, '\0');
  KL_UINT32 out_size = size;
  if (size && !cipher.Encrypt(objnum, 0, data, plain.size(), reinterpret_cast<KL_BYTE*>(out.data()),
                              out_size))
    return std::string();
  out.resize(out_size);
  return out;
}

std::string HexString(const std::string& bytes) { return "<" + ToHex(bytes) + ">"; }

struct CipherCase {
  const char* name;
  KL_INT32 version, revision, length_bits;
  const char* method;  // crypt filter method, null for none
  const char* qpdf_method;
};

TEST(PasswordEntries, QpdfOpensAndDecryptsWrittenFiles) {
  if (!HaveQpdf()) GTEST_SKIP() << "qpdf not installed";
  static const CipherCase kCases[] = {
      {"rc4-40", 1, 2, 40, nullptr, "RC4"},
      {"rc4-128", 2, 3, 128, nullptr, "RC4"},
      {"aes-128", 4, 4, 128, "AESV2", "AESv2"},
      {"aes-256", 5, 6, 256, "AESV3", "AESv3"},
  };
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string content = "BT /F1 12 Tf 72 720 Td (Encrypted page) Tj ET";
  const std::string title = "A title (with parentheses)";
  for (const CipherCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectPtr<CPDF_Object> id_object(
        PDF_ParseObjectFromString("[<00112233445566778899aabbccddeeff> "
                                  "<00112233445566778899aabbccddeeff>]"));
    CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
    dict->PutName("Filter", "Standard");
    dict->PutInteger("V", c.version);
    dict->PutInteger("R", c.revision);
    dict->PutInteger("P", -3904);
    dict->PutInteger("Length", c.length_bits);
    if (c.method) {
      CPDF_Dictionary* filter = CPDF_Dictionary::Create();
      filter->PutName("CFM", c.method);
      filter->PutInteger("Length", c.length_bits / 8);
      filter->PutName("AuthEvent", "DocOpen");
      CPDF_Dictionary* filters = CPDF_Dictionary::Create();
      filters->Put("StdCF", filter);
      dict->Put("CF", filters);
      dict->PutName("StmF", "StdCF");
      dict->PutName("StrF", "StdCF");
    }
    CPDF_StandardSecurityHandler handler;
    ASSERT_TRUE(handler.OnCreate(dict.get(), id_object->AsArray(), "user", "owner"));
    CPDF_StandardObjectCipher cipher;
    ASSERT_TRUE(cipher.Setup(dict.get(), &handler));

    std::string stream = Encrypted(cipher, 4, content);
    parser_test::PdfFile file;
    file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>")
        .Stream(4, "", stream)
        .Obj(5, "<< /Title " + HexString(Encrypted(cipher, 5, title)) + " >>")
        .Obj(6, ObjectText(dict.get()));
    file.XrefTable("/Root 1 0 R /Info 5 0 R /Encrypt 6 0 R /ID " + ObjectText(id_object.get()));
    fs::path pdf = dir.path() / (std::string(c.name) + ".pdf");
    std::ofstream(pdf, std::ios::binary) << file.str();

    for (const char* password : {"user", "owner"}) {
      int status = -1;
      std::string shown =
          RunTool("qpdf --show-encryption --password=" + std::string(password) + " " + pdf.string(),
                  &status);
      EXPECT_EQ(status, 0) << shown;
      EXPECT_NE(shown.find("R = " + std::to_string(c.revision)), std::string::npos) << shown;
      EXPECT_NE(shown.find("P = -3904"), std::string::npos) << shown;
      EXPECT_NE(shown.find("Supplied password is " + std::string(password) + " password"),
                std::string::npos)
          << shown;
      if (c.method) {
        EXPECT_NE(shown.find(c.qpdf_method), std::string::npos) << shown;
      }
      std::string plain_path = (dir.path() / "plain.pdf").string();
      std::string decrypted = RunTool(
          "qpdf --decrypt --qdf --object-streams=disable --password=" + std::string(password) +
              " " + pdf.string() + " " + plain_path,
          &status);
      EXPECT_EQ(status, 0) << decrypted;
      std::ifstream plain_file(plain_path, std::ios::binary);
      std::stringstream plain;
      plain << plain_file.rdbuf();
      EXPECT_NE(plain.str().find(content), std::string::npos);
      EXPECT_NE(plain.str().find("(A title \\(with parentheses\\))"), std::string::npos)
          << plain.str();
    }
    int status = -1;
    std::string refused =
        RunTool("qpdf --show-encryption --password=wrong " + pdf.string(), &status);
    EXPECT_NE(refused.find("Incorrect password"), std::string::npos) << refused;
  }
}

}  // namespace

namespace {

// The owner entry of a short revision 3 key, with the 50 MD5 rounds hashing
// round_bytes of each digest.
std::string OwnerEntry(const std::string& owner, const std::string& user, KL_INT32 key_length,
                       KL_INT32 round_bytes) {
  auto padded = [](const std::string& password) {
    std::string out = password.substr(0, 32);
    out.append(reinterpret_cast<const char*>(kPDF_PasswordPadding), 32 - out.size());
    return out;
  };
  std::string owner_padded = padded(owner);
  KL_BYTE digest[16];
  PDF_MD5Digest(owner_padded.data(), 32, digest);
  for (int i = 0; i < 50; ++i) PDF_MD5Digest(digest, round_bytes, digest);
  std::string entry = padded(user);
  for (int round = 0; round < 20; ++round) {
    KL_BYTE key[16];
    for (KL_INT32 k = 0; k < key_length; ++k) key[k] = digest[k] ^ static_cast<KL_BYTE>(round);
    PDF_RC4Crypt(entry.data(), 32, key, key_length);
  }
  return entry;
}

// The user entry of a revision 3 file without an identifier, for that owner
// entry (the file key covers O).
std::string UserEntry(const std::string& user, const std::string& owner_entry, KL_INT32 p,
                      KL_INT32 key_length) {
  std::string user_padded = user;
  user_padded.append(reinterpret_cast<const char*>(kPDF_PasswordPadding), 32 - user.size());
  KL_BYTE permissions[4];
  for (int i = 0; i < 4; ++i) permissions[i] = static_cast<KL_BYTE>(p >> (8 * i));
  PDF_MD5Context md5;
  PDF_MD5Start(&md5);
  PDF_MD5Update(&md5, reinterpret_cast<const KL_BYTE*>(user_padded.data()), 32);
  PDF_MD5Update(&md5, reinterpret_cast<const KL_BYTE*>(owner_entry.data()), 32);
  PDF_MD5Update(&md5, permissions, 4);
  KL_BYTE key[16];
  PDF_MD5Finish(&md5, key);
  for (int i = 0; i < 50; ++i) PDF_MD5Digest(key, key_length, key);
  KL_BYTE entry[32] = {};
  PDF_MD5Digest(kPDF_PasswordPadding, 32, entry);
  for (int round = 0; round < 20; ++round) {
    KL_BYTE round_key[16];
    for (KL_INT32 k = 0; k < key_length; ++k) round_key[k] = key[k] ^ static_cast<KL_BYTE>(round);
    PDF_RC4Crypt(entry, 16, round_key, key_length);
  }
  return std::string(reinterpret_cast<const char*>(entry), 32);
}

}  // namespace

// Other producers hash the key-length prefix in each owner-key round; files
// from earlier versions of this program hashed all 16 bytes. Both open with
// the owner password, and new files are written the common way.
TEST(PasswordEntries, ShortRevision3OwnerKeyRoundsOpenBothWays) {
  CPDF_ObjectPtr<CPDF_Dictionary> dict(CPDF_Dictionary::Create());
  dict->PutName("Filter", "Standard");
  dict->PutInteger("V", 2);
  dict->PutInteger("R", 3);
  dict->PutInteger("P", -44);
  dict->PutInteger("Length", 40);
  CPDF_StandardSecurityHandler writer;
  ASSERT_TRUE(writer.OnCreate(dict.get(), nullptr, "user", "owner"));
  EXPECT_EQ(ToHex(Str(dict->GetString("O"))), ToHex(OwnerEntry("owner", "user", 5, 5)));

  for (KL_INT32 round_bytes : {5, 16}) {
    SCOPED_TRACE(round_bytes);
    std::string entry = OwnerEntry("owner", "user", 5, round_bytes);
    std::string user_entry = UserEntry("user", entry, -44, 5);
    dict->PutString("O", CKL_ByteString(reinterpret_cast<const uint8_t*>(entry.data()), 32));
    dict->PutString("U", CKL_ByteString(reinterpret_cast<const uint8_t*>(user_entry.data()), 32));
    CPDF_StandardSecurityHandler reader;
    ASSERT_TRUE(reader.SetupWithPassword(dict.get(), nullptr, "owner"));
    EXPECT_TRUE(reader.HasOwnerAccess());
    CPDF_StandardSecurityHandler wrong;
    EXPECT_FALSE(wrong.SetupWithPassword(dict.get(), nullptr, "other"));
  }
}

}  // namespace cpdf_standardsecurityhandler_write_test
