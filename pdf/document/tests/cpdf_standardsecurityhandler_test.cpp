#include "pdf/document/cpdf_standardsecurityhandler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/tests/kl_crypto_test_util.h"

namespace cpdf_standardsecurityhandler_test {

namespace {

using crypto_test::FromHex;
using crypto_test::ToHex;

// One file encrypted by qpdf (tests/data/security/make_fixtures.sh): its
// Encrypt dictionary and ID, the passwords, and the key and P qpdf reports.
struct EncryptionFixture {
  CPDF_ObjectPtr<CPDF_Object> root;
  CPDF_Dictionary* encrypt = nullptr;
  CPDF_Array* id = nullptr;
  std::string user;
  std::string owner;
  std::string key_hex;
  KL_INT32 permissions = 0;
};

std::string String(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::unique_ptr<EncryptionFixture> LoadFixture(const std::string& name) {
  std::ifstream file(std::string(PAGORY_TEST_DATA) + "/security/" + name + ".txt");
  std::stringstream text;
  text << file.rdbuf();
  std::string content = text.str();
  auto fixture = std::make_unique<EncryptionFixture>();
  fixture->root.reset(
      PDF_ParseObjectFromString(CKL_ByteStringView(content.data(), content.size())));
  CPDF_Dictionary* dict = fixture->root ? fixture->root->GetDict() : nullptr;
  if (!dict) return nullptr;
  fixture->encrypt = dict->GetDict("Encrypt");
  fixture->id = dict->GetArray("ID");
  fixture->user = String(dict->GetString("User"));
  fixture->owner = String(dict->GetString("Owner"));
  fixture->key_hex = ToHex(String(dict->GetString("Key")));
  fixture->permissions = dict->GetInteger("P");
  if (!fixture->encrypt || !fixture->id) return nullptr;
  return fixture;
}

CKL_ByteStringView View(const std::string& text) {
  return CKL_ByteStringView(text.data(), text.size());
}

std::string KeyHex(const CPDF_SecurityHandler& handler) {
  KL_INT32 cipher = 0;
  const KL_BYTE* key = nullptr;
  KL_INT32 length = 0;
  EXPECT_TRUE(handler.CipherParams(cipher, key, length));
  return ToHex(key, length);
}

// Opens the fixture's dictionary with the password.
bool Open(CPDF_StandardSecurityHandler& handler, const EncryptionFixture& fixture,
          const std::string& password) {
  return handler.SetupWithPassword(fixture.encrypt, fixture.id, View(password));
}

void PutHexString(CPDF_Dictionary* dict, const char* key, const std::string& bytes) {
  dict->PutString(key, CKL_ByteString(reinterpret_cast<const uint8_t*>(bytes.data()),
                                      static_cast<int>(bytes.size())));
}

struct FixtureCase {
  const char* name;
  KL_INT32 cipher;
  KL_INT32 key_length;
};

constexpr FixtureCase kFixtures[] = {
    {"r2_rc4_40", PDF_CIPHER_RC4, 5},
    {"r2_long_password", PDF_CIPHER_RC4, 5},
    {"r3_rc4_128", PDF_CIPHER_RC4, 16},
    {"r3_restricted", PDF_CIPHER_RC4, 16},
    {"r3_empty_user", PDF_CIPHER_RC4, 16},
    {"r4_rc4_128", PDF_CIPHER_RC4, 16},
    {"r4_aes_128", PDF_CIPHER_AES, 16},
    {"r4_aes_128_clear_metadata", PDF_CIPHER_AES, 16},
    {"r4_same_passwords", PDF_CIPHER_AES, 16},
    {"r4_both_empty", PDF_CIPHER_AES, 16},
    {"r5_aes_256", PDF_CIPHER_AES, 32},
    {"r6_aes_256", PDF_CIPHER_AES, 32},
    {"r6_aes_256_clear_metadata", PDF_CIPHER_AES, 32},
    {"r6_restricted", PDF_CIPHER_AES, 32},
    {"r6_long_password", PDF_CIPHER_AES, 32},
    {"r6_empty_user", PDF_CIPHER_AES, 32},
    {"r6_both_empty", PDF_CIPHER_AES, 32},
    // Passwords arrive as UTF-8; other programs hash the PDFDocEncoding
    // form for revisions 2-4, the reader's own files the UTF-8 bytes.
    {"r2_non_ascii", PDF_CIPHER_RC4, 5},
    {"r3_non_ascii", PDF_CIPHER_RC4, 16},
    {"r4_non_ascii_utf8_bytes", PDF_CIPHER_AES, 16},
};

TEST(StdSecurityHandlerTest, QpdfFilesOpenWithUserAndOwnerPasswordOnly) {
  for (const FixtureCase& c : kFixtures) {
    SCOPED_TRACE(c.name);
    auto fixture = LoadFixture(c.name);
    ASSERT_TRUE(fixture);
    {
      CPDF_StandardSecurityHandler handler;
      ASSERT_TRUE(Open(handler, *fixture, fixture->user));
      // The user password grants owner rights only when it is the owner
      // password as well.
      EXPECT_EQ(handler.HasOwnerAccess(), fixture->user == fixture->owner);
      EXPECT_EQ(KeyHex(handler), fixture->key_hex);
      EXPECT_EQ(handler.PermissionBits(), fixture->permissions);
      KL_INT32 cipher = -1;
      const KL_BYTE* key = nullptr;
      KL_INT32 key_length = -1;
      ASSERT_TRUE(handler.CipherParams(cipher, key, key_length));
      EXPECT_EQ(cipher, c.cipher);
      EXPECT_EQ(key_length, c.key_length);
      EXPECT_EQ(handler.AsStandardHandler(), &handler);
    }
    {
      CPDF_StandardSecurityHandler handler;
      ASSERT_TRUE(Open(handler, *fixture, fixture->owner));
      EXPECT_TRUE(handler.HasOwnerAccess());
      EXPECT_EQ(KeyHex(handler), fixture->key_hex);
      EXPECT_EQ(handler.PermissionBits(), fixture->permissions);
    }
    for (const char* wrong : {"wrong", "User", "owner ", "ownerx"}) {
      CPDF_StandardSecurityHandler handler;
      EXPECT_FALSE(Open(handler, *fixture, wrong)) << wrong;
      EXPECT_FALSE(handler.HasOwnerAccess());
    }
  }
}

TEST(StdSecurityHandlerTest, RestrictedPermissionsReadBackAsQpdfShowsThem) {
  for (const char* name : {"r3_restricted", "r6_restricted"}) {
    auto fixture = LoadFixture(name);
    ASSERT_TRUE(fixture);
    CPDF_StandardSecurityHandler handler;
    ASSERT_TRUE(Open(handler, *fixture, fixture->owner));
    EXPECT_NE(fixture->permissions, -4) << name;
    // Owner rights do not widen the bits.
    EXPECT_EQ(handler.PermissionBits(), fixture->permissions) << name;
  }
}

// Some producers write the permissions as an unsigned 32-bit number: the
// key and the bits must come out as from the signed form.
TEST(StdSecurityHandlerTest, PermissionsWrittenUnsignedOpenAsTheSignedForm) {
  for (const char* name : {"r3_restricted", "r6_restricted"}) {
    SCOPED_TRACE(name);
    auto fixture = LoadFixture(name);
    ASSERT_TRUE(fixture);
    const std::string unsigned_text = std::to_string(static_cast<KL_UINT32>(fixture->permissions));
    fixture->encrypt->Put("P", CPDF_Number::CreateFromString(View(unsigned_text)));
    ASSERT_EQ(fixture->encrypt->GetInteger("P"), std::numeric_limits<KL_INT32>::max());
    for (const std::string* password : {&fixture->user, &fixture->owner}) {
      CPDF_StandardSecurityHandler handler;
      ASSERT_TRUE(Open(handler, *fixture, *password)) << *password;
      EXPECT_EQ(KeyHex(handler), fixture->key_hex);
      EXPECT_EQ(handler.PermissionBits(), fixture->permissions);
    }
  }
}

TEST(StdSecurityHandlerTest, EmptyPasswordOpensAsUserAndAsOwnerOnlyWhenBothAreEmpty) {
  struct Case {
    const char* name;
    bool owner_access;
  } cases[] = {{"r3_empty_user", false},
               {"r6_empty_user", false},
               {"r4_both_empty", true},
               {"r6_both_empty", true}};
  for (const Case& c : cases) {
    auto fixture = LoadFixture(c.name);
    ASSERT_TRUE(fixture);
    CPDF_StandardSecurityHandler handler;
    ASSERT_TRUE(Open(handler, *fixture, "")) << c.name;
    EXPECT_EQ(handler.HasOwnerAccess(), c.owner_access) << c.name;
    EXPECT_EQ(KeyHex(handler), fixture->key_hex) << c.name;
  }
}

TEST(StdSecurityHandlerTest, Revision2ComparesTheFirst16BytesOfU) {
  auto fixture = LoadFixture("r2_rc4_40");
  ASSERT_TRUE(fixture);
  std::string user_entry = String(fixture->encrypt->GetString("U"));
  ASSERT_EQ(user_entry.size(), 32u);
  for (size_t changed : {16u, 20u, 31u, 0u, 15u}) {
    std::string damaged = user_entry;
    damaged[changed] ^= 0x55;
    PutHexString(fixture->encrypt, "U", damaged);
    CPDF_StandardSecurityHandler handler;
    EXPECT_EQ(Open(handler, *fixture, fixture->user), changed >= 16) << changed;
  }
  PutHexString(fixture->encrypt, "U", user_entry.substr(0, 15));
  CPDF_StandardSecurityHandler handler;
  EXPECT_FALSE(Open(handler, *fixture, fixture->user));
}

// A writer that computed the key without the four 0xFF bytes although
// EncryptMetadata is false.
TEST(StdSecurityHandlerTest, KeyWithoutTheMetadataBytesOpensThroughTheSecondUserCheck) {
  for (const char* name : {"r3_rc4_128", "r4_aes_128"}) {
    for (bool owner : {false, true}) {
      auto fixture = LoadFixture(name);
      ASSERT_TRUE(fixture);
      fixture->encrypt->PutBoolean("EncryptMetadata", false);
      CPDF_StandardSecurityHandler handler;
      ASSERT_TRUE(Open(handler, *fixture, owner ? fixture->owner : fixture->user)) << name;
      EXPECT_EQ(KeyHex(handler), fixture->key_hex) << name;
      EXPECT_FALSE(handler.EncryptsMetadata());
    }
  }
}

TEST(StdSecurityHandlerTest, MetadataFlagDecidesTheKeyOfRevision4) {
  auto fixture = LoadFixture("r4_aes_128_clear_metadata");
  ASSERT_TRUE(fixture);
  {
    CPDF_StandardSecurityHandler handler;
    ASSERT_TRUE(Open(handler, *fixture, fixture->user));
    EXPECT_FALSE(handler.EncryptsMetadata());
  }
  // The number 0 adds the 0xFF bytes to the key like false does, though
  // EncryptsMetadata only takes a boolean for false.
  fixture->encrypt->PutInteger("EncryptMetadata", 0);
  {
    CPDF_StandardSecurityHandler handler;
    ASSERT_TRUE(Open(handler, *fixture, fixture->user));
    EXPECT_EQ(KeyHex(handler), fixture->key_hex);
    EXPECT_TRUE(handler.EncryptsMetadata());
  }
  fixture->encrypt->Remove("EncryptMetadata");
  CPDF_StandardSecurityHandler handler;
  EXPECT_FALSE(Open(handler, *fixture, fixture->user));
}

TEST(StdSecurityHandlerTest, PasswordLengthRules) {
  auto r2 = LoadFixture("r2_long_password");
  auto r6 = LoadFixture("r6_long_password");
  ASSERT_TRUE(r2 && r6);
  ASSERT_GT(r2->user.size(), 32u);
  struct Case {
    EncryptionFixture* fixture;
    std::string password;
    bool opens;
  } cases[] = {
      // Revisions 2 to 4 look at the first 32 bytes only.
      {r2.get(), r2->user, true},
      {r2.get(), r2->user.substr(0, 32), true},
      {r2.get(), r2->user.substr(0, 32) + "anything", true},
      {r2.get(), r2->user.substr(0, 31), false},
      // Revision 6 uses every byte.
      {r6.get(), r6->user, true},
      {r6.get(), r6->user.substr(0, 32), false},
      {r6.get(), r6->user + "x", false},
  };
  for (const Case& c : cases) {
    CPDF_StandardSecurityHandler handler;
    EXPECT_EQ(Open(handler, *c.fixture, c.password), c.opens) << c.password;
  }
}

// Revisions 5 and 6 accept a password only when Perms confirms the key.
TEST(StdSecurityHandlerTest, PermsMustConfirmTheKey) {
  struct Case {
    const char* name;
    const char* what;
    void (*damage)(CPDF_Dictionary* encrypt);
  } cases[] = {
      {"r6_aes_256", "Perms missing", [](CPDF_Dictionary* d) { d->Remove("Perms"); }},
      {"r5_aes_256", "Perms missing", [](CPDF_Dictionary* d) { d->Remove("Perms"); }},
      {"r6_aes_256", "Perms of 15 bytes",
       [](CPDF_Dictionary* d) {
         PutHexString(d, "Perms", String(d->GetString("Perms")).substr(0, 15));
       }},
      {"r6_aes_256", "Perms empty", [](CPDF_Dictionary* d) { PutHexString(d, "Perms", ""); }},
      {"r6_aes_256", "P differs", [](CPDF_Dictionary* d) { d->PutInteger("P", -8); }},
      {"r5_aes_256", "P differs", [](CPDF_Dictionary* d) { d->PutInteger("P", -3904); }},
      {"r6_aes_256", "T with metadata in clear",
       [](CPDF_Dictionary* d) { d->PutBoolean("EncryptMetadata", false); }},
      {"r6_aes_256_clear_metadata", "F with EncryptMetadata absent",
       [](CPDF_Dictionary* d) { d->Remove("EncryptMetadata"); }},
      {"r6_aes_256", "UE short",
       [](CPDF_Dictionary* d) { PutHexString(d, "UE", String(d->GetString("UE")).substr(0, 31)); }},
      {"r6_aes_256", "U short",
       [](CPDF_Dictionary* d) { PutHexString(d, "U", String(d->GetString("U")).substr(0, 47)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.what);
    auto fixture = LoadFixture(c.name);
    ASSERT_TRUE(fixture);
    c.damage(fixture->encrypt);
    CPDF_StandardSecurityHandler handler;
    EXPECT_FALSE(Open(handler, *fixture, fixture->user));
  }
  // Without a key to deliver, only the password itself is checked.
  auto fixture = LoadFixture("r6_aes_256");
  ASSERT_TRUE(fixture);
  CPDF_StandardSecurityHandler handler;
  ASSERT_TRUE(Open(handler, *fixture, fixture->user));
  fixture->encrypt->Remove("Perms");
  EXPECT_TRUE(handler.CheckPasswordAES256(View(fixture->user), false, nullptr));
  EXPECT_TRUE(handler.CheckPasswordAES256(View(fixture->owner), true, nullptr));
  EXPECT_FALSE(handler.CheckPasswordAES256(View(fixture->owner), false, nullptr));
  KL_BYTE key[32];
  EXPECT_FALSE(handler.CheckPasswordAES256(View(fixture->user), false, key));
}

TEST(StdSecurityHandlerTest, DictionaryChangesThatRefuseOrKeepTheFile) {
  struct Case {
    const char* name;
    const char* what;
    void (*change)(CPDF_Dictionary* encrypt);
    bool opens;
  } cases[] = {
      // An MD5 digest holds 16 bytes: longer keys of revisions 2-4 refuse.
      {"r3_rc4_128", "Length 256", [](CPDF_Dictionary* d) { d->PutInteger("Length", 256); }, false},
      {"r3_rc4_128", "Length 136", [](CPDF_Dictionary* d) { d->PutInteger("Length", 136); }, false},
      {"r4_aes_128", "filter Length 32",
       [](CPDF_Dictionary* d) { d->GetDict("CF")->GetDict("StdCF")->PutInteger("Length", 32); },
       false},
      {"r6_aes_256", "revision 7 read as 6", [](CPDF_Dictionary* d) { d->PutInteger("R", 7); },
       true},
      // The AES-256 file key is 32 bytes, whatever Length says.
      {"r6_aes_256", "Length 0", [](CPDF_Dictionary* d) { d->PutInteger("Length", 0); }, true},
      {"r6_aes_256", "Length 128", [](CPDF_Dictionary* d) { d->PutInteger("Length", 128); }, true},
      {"r5_aes_256", "Length absent", [](CPDF_Dictionary* d) { d->Remove("Length"); }, true},
      {"r4_aes_128", "StrF Identity", [](CPDF_Dictionary* d) { d->PutName("StrF", "Identity"); },
       false},
      {"r4_aes_128", "CF missing", [](CPDF_Dictionary* d) { d->Remove("CF"); }, false},
      {"r4_aes_128", "O short",
       [](CPDF_Dictionary* d) { PutHexString(d, "O", String(d->GetString("O")).substr(0, 20)); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + c.what);
    auto fixture = LoadFixture(c.name);
    ASSERT_TRUE(fixture);
    c.change(fixture->encrypt);
    CPDF_StandardSecurityHandler handler;
    EXPECT_EQ(Open(handler, *fixture, fixture->user), c.opens);
    if (c.opens) {
      EXPECT_EQ(KeyHex(handler), fixture->key_hex);
    }
  }
}

TEST(StdSecurityHandlerTest, IdentityFiltersOpenWithoutAnyPasswordCheck) {
  CPDF_ObjectPtr<CPDF_Object> dict(PDF_ParseObjectFromString(
      "<< /Filter /Standard /V 4 /R 4 /P -44 /CF << >> /StmF /Identity /StrF /Identity >>"));
  CPDF_StandardSecurityHandler handler;
  ASSERT_TRUE(handler.SetupWithPassword(dict->GetDict(), nullptr, "any password"));
  KL_INT32 cipher = -1;
  const KL_BYTE* key = nullptr;
  KL_INT32 key_length = -1;
  ASSERT_TRUE(handler.CipherParams(cipher, key, key_length));
  EXPECT_EQ(cipher, PDF_CIPHER_NONE);
  EXPECT_EQ(key_length, 0);
  EXPECT_EQ(handler.PermissionBits(), -44);
  EXPECT_FALSE(handler.HasOwnerAccess());
}

TEST(StdSecurityHandlerTest, UserPasswordRecoveredFromTheOwnerPassword) {
  for (const char* name : {"r2_rc4_40", "r3_rc4_128", "r4_aes_128", "r3_empty_user"}) {
    SCOPED_TRACE(name);
    auto fixture = LoadFixture(name);
    ASSERT_TRUE(fixture);
    CPDF_StandardSecurityHandler handler;
    ASSERT_TRUE(Open(handler, *fixture, fixture->owner));
    std::string recovered = String(handler.GetUserPasswordFromOwner(View(fixture->owner)));
    // The padded form: the password, then the padding up to 32 bytes.
    KL_BYTE padded[32];
    memcpy(padded, fixture->user.data(), fixture->user.size());
    memcpy(padded + fixture->user.size(), kPDF_PasswordPadding, 32 - fixture->user.size());
    EXPECT_EQ(ToHex(recovered), fixture->user.empty() ? "" : ToHex(padded, 32));
    KL_BYTE key[32];
    EXPECT_TRUE(handler.CheckUserPassword(View(recovered), false, key));
    EXPECT_EQ(ToHex(key, 16).substr(0, fixture->key_hex.size()), fixture->key_hex);
  }
}

TEST(StdSecurityHandlerTest, FileKeyNeedsTheFileIdentifier) {
  auto fixture = LoadFixture("r4_aes_128");
  ASSERT_TRUE(fixture);
  CPDF_StandardSecurityHandler handler;
  EXPECT_FALSE(handler.SetupWithPassword(fixture->encrypt, nullptr, View(fixture->user)));
  KL_BYTE key[16];
  ASSERT_TRUE(PDF_ComputeStandardFileKey(fixture->encrypt, View(fixture->user), key, 16, false,
                                         fixture->id));
  EXPECT_EQ(ToHex(key, 16), fixture->key_hex);
  EXPECT_FALSE(PDF_ComputeStandardFileKey(fixture->encrypt, View(fixture->user), key, 17, false,
                                          fixture->id));
}

TEST(StdSecurityHandlerTest, NewObjectCipherTakesTheFileKey) {
  auto fixture = LoadFixture("r6_aes_256");
  ASSERT_TRUE(fixture);
  CPDF_StandardSecurityHandler handler;
  ASSERT_TRUE(Open(handler, *fixture, fixture->user));
  std::unique_ptr<CPDF_ObjectCipher> cipher(handler.NewObjectCipher());
  ASSERT_TRUE(cipher);
  ASSERT_TRUE(cipher->Setup(fixture->encrypt, &handler));
  auto* standard = static_cast<CPDF_StandardObjectCipher*>(cipher.get());
  EXPECT_EQ(standard->GetCipher(), PDF_CIPHER_AES);
  EXPECT_EQ(standard->GetKeyLength(), 32);
}

TEST(StdSecurityHandlerTest, CryptFilterParameters) {
  struct Case {
    const char* dict;
    bool ok;
    KL_INT32 cipher;
    KL_INT32 key_length;
  } cases[] = {
      {"<< /V 1 /Length 128 >>", true, PDF_CIPHER_RC4, 5},
      {"<< >>", true, PDF_CIPHER_RC4, 5},
      {"<< /V 2 >>", true, PDF_CIPHER_RC4, 5},
      {"<< /V 2 /Length 128 >>", true, PDF_CIPHER_RC4, 16},
      {"<< /V 3 /Length 60 >>", true, PDF_CIPHER_RC4, 7},
      {"<< /V 2 /Length 264 >>", false, 0, 0},
      {"<< /V 2 /Length -8 >>", false, 0, 0},
      {"<< /V 4 /CF << /StdCF << /CFM /AESV2 /Length 16 >> >> /StmF /StdCF /StrF /StdCF >>", true,
       PDF_CIPHER_AES, 16},
      {"<< /V 4 /CF << /StdCF << /CFM /V2 /Length 128 >> >> /StmF /StdCF /StrF /StdCF >>", true,
       PDF_CIPHER_RC4, 16},
      {"<< /V 4 /CF << /StdCF << /CFM /V2 >> >> /StmF /StdCF /StrF /StdCF >>", true, PDF_CIPHER_RC4,
       16},
      {"<< /V 4 /Length 40 /CF << /StdCF << /CFM /V2 /Length 0 >> >> /StmF /StdCF /StrF /StdCF >>",
       true, PDF_CIPHER_RC4, 5},
      {"<< /V 4 /CF << /StdCF << /CFM /None >> >> /StmF /StdCF /StrF /StdCF >>", true,
       PDF_CIPHER_RC4, 16},
      {"<< /V 4 /CF << /StdCF << /CFM /AESV2 >> >> /StmF /StdCF /StrF /Identity >>", false, 0, 0},
      {"<< /V 4 /CF << >> /StmF /Identity /StrF /Identity >>", true, PDF_CIPHER_NONE, 0},
      {"<< /V 4 /StmF /Identity /StrF /Identity >>", false, 0, 0},
      {"<< /V 4 /CF << /StdCF << /CFM /AESV2 >> >> >>", false, 0, 0},
      {"<< /V 4 /CF << /StdCF << /CFM /AESV2 >> >> /StmF /Other /StrF /Other >>", false, 0, 0},
      {"<< /V 5 /CF << /StdCF << /CFM /AESV3 >> >> /StmF /StdCF /StrF /StdCF >>", true,
       PDF_CIPHER_AES, 32},
      {"<< /V 5 /Length 512 /CF << /StdCF << /CFM /AESV3 >> >> /StmF /StdCF /StrF /StdCF >>", false,
       0, 0},
  };
  for (const Case& c : cases) {
    CPDF_ObjectPtr<CPDF_Object> dict(PDF_ParseObjectFromString(c.dict));
    ASSERT_TRUE(dict) << c.dict;
    KL_INT32 cipher = -1;
    KL_INT32 key_length = -1;
    ASSERT_EQ(PDF_GetCryptFilterParams(dict->GetDict(), cipher, key_length), c.ok) << c.dict;
    if (!c.ok) continue;
    EXPECT_EQ(cipher, c.cipher) << c.dict;
    EXPECT_EQ(key_length, c.key_length) << c.dict;
  }
}

TEST(StdSecurityHandlerTest, AttachmentFilterOfTheirOwn) {
  struct Case {
    const char* dict;
    bool own;
  } cases[] = {
      {"<< /V 4 /StmF /Identity /StrF /Identity /EFF /StdCF >>", true},
      {"<< /V 4 /StmF /StdCF /StrF /StdCF /EFF /Identity >>", true},
      {"<< /V 4 /StmF /StdCF /StrF /StdCF /EFF /Other >>", true},
      {"<< /V 4 /EFF /StdCF >>", true},
      {"<< /V 5 /StmF /Identity /StrF /Identity /EFF /StdCF >>", true},
      {"<< /V 4 /StmF /StdCF /StrF /StdCF /EFF /StdCF >>", false},
      {"<< /V 4 /StmF /StdCF /StrF /StdCF >>", false},
      {"<< /V 4 /EFF /Identity >>", false},
      {"<< /V 2 /EFF /StdCF >>", false},
  };
  for (const Case& c : cases) {
    CPDF_ObjectPtr<CPDF_Object> dict(PDF_ParseObjectFromString(c.dict));
    ASSERT_TRUE(dict) << c.dict;
    EXPECT_EQ(PDF_HasOwnAttachmentFilter(dict->GetDict()), c.own) << c.dict;
  }
  EXPECT_FALSE(PDF_HasOwnAttachmentFilter(nullptr));
}

TEST(StdSecurityHandlerTest, WipeStringLeavesSharedCopiesIntact) {
  CKL_ByteString secret("secret");
  CKL_ByteString shared = secret;
  PDF_WipeString(shared);
  EXPECT_TRUE(shared.IsEmpty());
  EXPECT_EQ(String(secret), "secret");
  PDF_WipeString(secret);
  EXPECT_TRUE(secret.IsEmpty());
}

}  // namespace

}  // namespace cpdf_standardsecurityhandler_test
