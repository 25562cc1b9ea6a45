#include "pdf/document/cpdf_publickeysecurityhandler.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/tests/kl_made_folder.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectcipher.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/kl_sha1.h"
#include "pdf/document/kl_sha2.h"
#include "pdf/document/tests/cpdf_parser_test_util.h"
#include "pdf/document/tests/kl_crypto_test_util.h"

namespace cpdf_publickeysecurityhandler_test {

namespace {

namespace fs = std::filesystem;
using crypto_test::ToHex;

const std::string kSeed = "0123456789abcdefghij";                     // 20 bytes
const std::string kPermissions = std::string("\xFF\xFF\xF0\xC4", 4);  // -3900

std::string Str(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string KeyOf(const CPDF_SecurityHandler& handler) {
  KL_INT32 cipher = 0;
  const KL_BYTE* key = nullptr;
  KL_INT32 length = 0;
  EXPECT_TRUE(handler.CipherParams(cipher, key, length));
  return std::string(reinterpret_cast<const char*>(key), length);
}

// A decoder standing in for the certificate store: recipient objects that
// start with "open:" decode to the rest of their bytes.
bool FakeDecoder(const KL_BYTE* data, KL_UINT32 size, KL_BYTE* out, KL_UINT32* out_size) {
  std::string object(reinterpret_cast<const char*>(data), size);
  if (object.rfind("open:", 0) != 0) return false;
  std::string content = object.substr(5);
  if (content.size() > *out_size) return false;
  memcpy(out, content.data(), content.size());
  *out_size = static_cast<KL_UINT32>(content.size());
  return true;
}

class ScopedDecoder {
 public:
  explicit ScopedDecoder(PDF_RecipientDecoder decoder) : saved_(PDF_DecodeRecipient) {
    PDF_DecodeRecipient = decoder;
  }
  ~ScopedDecoder() { PDF_DecodeRecipient = saved_; }

 private:
  PDF_RecipientDecoder saved_;
};

CPDF_ObjectPtr<CPDF_Dictionary> ParseDict(const std::string& text) {
  CPDF_Object* object = PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), text.size()));
  CPDF_ObjectPtr<CPDF_Dictionary> dict(object ? object->AsDictionary() : nullptr);
  if (object && !dict) object->Release();
  return dict;
}

std::string Hex(const std::string& bytes) { return "<" + ToHex(bytes) + ">"; }

std::string Digest(bool sha256, const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& part : parts) all += part;
  KL_BYTE digest[32];
  if (sha256) {
    PDF_SHA256Digest(all.data(), all.size(), digest);
    return std::string(reinterpret_cast<char*>(digest), 32);
  }
  PDF_SHA1Digest(all.data(), all.size(), digest);
  return std::string(reinterpret_cast<char*>(digest), 20);
}

struct KeyCase {
  const char* name;
  const char* dict;  // %R stands for the Recipients array
  bool sha256;
  size_t key_length;
  bool metadata_bytes;
};

std::string Fill(std::string text, const std::string& recipients) {
  size_t at;
  while ((at = text.find("%R")) != std::string::npos) text.replace(at, 2, recipients);
  return text;
}

TEST(PublicKeyHandler, FileKeyDigestsTheSeedAndEveryRecipient) {
  ScopedDecoder decoder(FakeDecoder);
  const std::string content = kSeed + kPermissions;
  const std::vector<std::string> recipients = {"first", "second", "open:" + content};
  const std::string array =
      "[" + Hex(recipients[0]) + Hex(recipients[1]) + Hex(recipients[2]) + "]";
  static const KeyCase kCases[] = {
      {"rc4-40", "<< /Filter /Adobe.PubSec /V 1 /Recipients %R >>", false, 5, false},
      {"rc4-128", "<< /Filter /Adobe.PubSec /V 2 /Length 128 /Recipients %R >>", false, 16, false},
      {"aes-128 in a crypt filter",
       "<< /Filter /Adobe.PubSec /V 4 /Recipients [<00>] /StmF /DefaultCryptFilter "
       "/StrF /DefaultCryptFilter /CF << /DefaultCryptFilter << /CFM /AESV2 /Length 16 "
       "/Recipients %R >> >> >>",
       false, 16, false},
      {"aes-256",
       "<< /Filter /Adobe.PubSec /V 5 /Length 256 /StmF /F /StrF /F "
       "/CF << /F << /CFM /AESV3 /Recipients %R >> >> >>",
       true, 32, false},
      {"metadata in clear",
       "<< /Filter /Adobe.PubSec /V 4 /StmF /F /StrF /F /CF << /F << /CFM /AESV2 "
       "/Length 128 /EncryptMetadata false /Recipients %R >> >> >>",
       false, 16, true},
  };
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto dict = ParseDict(Fill(c.dict, array));
    ASSERT_TRUE(dict);
    CPDF_PublicKeySecurityHandler handler;
    ASSERT_TRUE(handler.Setup(nullptr, dict.get()));
    std::vector<std::string> parts = {kSeed, recipients[0], recipients[1], recipients[2]};
    if (c.metadata_bytes) parts.push_back(std::string(4, '\xFF'));
    EXPECT_EQ(ToHex(KeyOf(handler)), ToHex(Digest(c.sha256, parts).substr(0, c.key_length)));
    EXPECT_EQ(handler.PermissionBits(), -3900);
    EXPECT_FALSE(handler.HasOwnerAccess());
    EXPECT_EQ(handler.EncryptsMetadata(), !c.metadata_bytes);
  }
}

TEST(PublicKeyHandler, RefusesWhatGivesNoKey) {
  ScopedDecoder decoder(FakeDecoder);
  const std::string good = Hex("open:" + kSeed + kPermissions);
  static const struct {
    const char* name;
    std::string dict;
  } kCases[] = {
      {"empty Recipients", "<< /V 2 /Length 128 /Recipients [] >>"},
      {"no Recipients", "<< /V 2 /Length 128 >>"},
      {"nothing decodes", "<< /V 2 /Length 128 /Recipients [<41> <42>] >>"},
      {"content shorter than 24 bytes",
       "<< /V 2 /Length 128 /Recipients [" + Hex("open:" + kSeed + "ab") + "] >>"},
      {"24-byte key",
       "<< /V 4 /StmF /F /StrF /F /CF << /F << /CFM /AESV2 /Length 24 "
       "/Recipients [" +
           good + "] >> >> >>"},
      {"crypt filter missing",
       "<< /V 4 /StmF /F /StrF /F /CF << /G << /Recipients [" + good + "] >> >> >>"},
      {"Recipients only at the top of a V 4 dictionary",
       "<< /V 4 /StmF /F /StrF /F /Recipients [" + good + "] /CF << /F << /CFM /AESV2 >> >> >>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto dict = ParseDict(c.dict);
    ASSERT_TRUE(dict);
    CPDF_PublicKeySecurityHandler handler;
    EXPECT_FALSE(handler.Setup(nullptr, dict.get()));
    EXPECT_EQ(handler.PermissionBits(), -1);
  }
}

TEST(PublicKeyHandler, IdentityFilterNeedsNoRecipient) {
  ScopedDecoder decoder(FakeDecoder);
  auto dict = ParseDict("<< /V 4 /CF << >> /StmF /Identity /StrF /Identity >>");
  CPDF_PublicKeySecurityHandler handler;
  ASSERT_TRUE(handler.Setup(nullptr, dict.get()));
  KL_INT32 cipher = -1;
  const KL_BYTE* key = nullptr;
  KL_INT32 length = 0;
  ASSERT_TRUE(handler.CipherParams(cipher, key, length));
  EXPECT_EQ(cipher, PDF_CIPHER_NONE);
}

// The default decoder against enveloped data made by openssl.

bool HaveOpenssl() { return system("openssl version >/dev/null 2>&1") == 0; }

bool Sh(const std::string& command) { return system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

KL_INT32 Passphrase(const char*, char* buffer, KL_INT32 capacity) {
  const char kWord[] = "store secret";
  if (capacity < static_cast<KL_INT32>(sizeof(kWord) - 1)) return -1;
  memcpy(buffer, kWord, sizeof(kWord) - 1);
  return sizeof(kWord) - 1;
}

class CertificateStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!HaveOpenssl()) GTEST_SKIP() << "openssl not installed";
    std::string pattern = (fs::temp_directory_path() / "pubsec-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
    fs::create_directory(dir_ / "store");
    ASSERT_TRUE(Certificates().CopyInto(dir_));
    for (const char* name : {"alice", "bob", "carol"})
      ASSERT_TRUE(fs::exists(dir_ / (std::string(name) + ".key"))) << name;
    std::ofstream(dir_ / "content.bin", std::ios::binary) << kSeed + kPermissions;
    PDF_SetCertificateStorePath(CKL_ByteString((dir_ / "store").string().c_str()));
  }
  void TearDown() override {
    PDF_SetCertificateStorePath(CKL_ByteString());
    PDF_SetCertificatePassphraseCallback(nullptr);
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  // Three self-signed certificates with their keys (NAME.crt, NAME.key),
  // made once per program: a 2048-bit key costs openssl a good part of a
  // second, and no test cares which keys they are.
  static kl_test::MadeFolder& Certificates() {
    static kl_test::MadeFolder made(
        {},
        "for name in alice bob carol; do openssl req -x509 -newkey rsa:2048 -nodes -days 2 "
        "-subj /CN=$name -keyout $name.key -out $name.crt || exit 1; done >/dev/null 2>&1");
    return made;
  }
  // DER enveloped data of the seed and permissions for the recipients.
  // cipher is an openssl cms option ("-aes256", or "-rc4" with the legacy
  // provider).
  std::string Envelope(const std::vector<std::string>& recipients,
                       const std::string& cipher = "-aes256") {
    std::string command = "openssl cms -encrypt -binary " + cipher + " -outform DER -in " +
                          (dir_ / "content.bin").string() + " -out " +
                          (dir_ / "envelope.der").string();
    for (const std::string& name : recipients)
      command += " -recip " + (dir_ / name).string() + ".crt";
    return Sh(command) ? ReadAll(dir_ / "envelope.der") : std::string();
  }
  void StorePem(const std::string& name) {
    std::ofstream(dir_ / "store" / (name + ".pem"))
        << ReadAll(dir_ / (name + ".crt")) << ReadAll(dir_ / (name + ".key"));
  }
  bool Decode(const std::string& envelope, std::string& content) {
    KL_BYTE out[24];
    KL_UINT32 size = sizeof(out);
    if (!PDF_DecodeRecipientOpenSSL(reinterpret_cast<const KL_BYTE*>(envelope.data()),
                                    envelope.size(), out, &size))
      return false;
    content.assign(reinterpret_cast<char*>(out), size);
    return true;
  }

  fs::path dir_;
};

TEST_F(CertificateStoreTest, DecodesWithAMatchingKeyInTheStore) {
  std::string envelope = Envelope({"bob", "alice"});
  ASSERT_FALSE(envelope.empty());
  std::string content;
  EXPECT_FALSE(Decode(envelope, content)) << "empty store";
  StorePem("carol");
  EXPECT_FALSE(Decode(envelope, content)) << "no recipient's key";
  StorePem("alice");
  ASSERT_TRUE(Decode(envelope, content));
  EXPECT_EQ(content, kSeed + kPermissions);
  // Garbage and a truncated envelope fail cleanly.
  EXPECT_FALSE(Decode("not DER at all", content));
  EXPECT_FALSE(Decode(envelope.substr(0, envelope.size() / 2), content));
}

// Envelopes with an RC4 content cipher, as the certificate security of the
// program writes them, need OpenSSL's legacy provider.
TEST_F(CertificateStoreTest, DecodesRc4Envelopes) {
  std::string envelope = Envelope({"carol", "alice"}, "-rc4 -provider legacy -provider default");
  ASSERT_FALSE(envelope.empty());
  StorePem("alice");
  std::string content;
  ASSERT_TRUE(Decode(envelope, content));
  EXPECT_EQ(content, kSeed + kPermissions);
}

TEST_F(CertificateStoreTest, CertificateAndKeyInSeparateFiles) {
  std::string envelope = Envelope({"bob"});
  ASSERT_FALSE(envelope.empty());
  fs::copy_file(dir_ / "bob.crt", dir_ / "store" / "bob-cert.pem");
  std::string content;
  EXPECT_FALSE(Decode(envelope, content)) << "certificate without its key";
  fs::copy_file(dir_ / "bob.key", dir_ / "store" / "bob-key.pem");
  EXPECT_TRUE(Decode(envelope, content));
}

TEST_F(CertificateStoreTest, Pkcs12FilesWithAndWithoutPassphrase) {
  std::string envelope = Envelope({"alice"});
  ASSERT_FALSE(envelope.empty());
  fs::path p12 = dir_ / "store" / "alice.p12";
  ASSERT_TRUE(Sh("openssl pkcs12 -export -in " + (dir_ / "alice.crt").string() + " -inkey " +
                 (dir_ / "alice.key").string() + " -passout 'pass:store secret' -out " +
                 p12.string()));
  std::string content;
  EXPECT_FALSE(Decode(envelope, content)) << "no passphrase callback";
  PDF_SetCertificatePassphraseCallback(Passphrase);
  EXPECT_TRUE(Decode(envelope, content));
  fs::remove(p12);
  ASSERT_TRUE(Sh("openssl pkcs12 -export -in " + (dir_ / "alice.crt").string() + " -inkey " +
                 (dir_ / "alice.key").string() + " -passout pass: -out " + p12.string()));
  PDF_SetCertificatePassphraseCallback(nullptr);
  EXPECT_TRUE(Decode(envelope, content));
}

TEST_F(CertificateStoreTest, EncryptedFileOpensOnlyWithTheKey) {
  std::string for_bob = Envelope({"bob"});
  std::string for_alice = Envelope({"alice", "carol"});
  ASSERT_FALSE(for_bob.empty());
  ASSERT_FALSE(for_alice.empty());
  const std::string dict_text =
      "<< /Filter /Adobe.PubSec /SubFilter /adbe.pkcs7.s5 /V 4 /StmF /DefaultCryptFilter "
      "/StrF /DefaultCryptFilter /CF << /DefaultCryptFilter << /CFM /AESV2 /Length 16 "
      "/AuthEvent /DocOpen /Recipients [" +
      Hex(for_bob) + Hex(for_alice) + "] >> >> >>";

  // The writer's side: encrypt a stream with the key of the file.
  StorePem("alice");
  auto dict = ParseDict(dict_text);
  ASSERT_TRUE(dict);
  CPDF_PublicKeySecurityHandler writer;
  ASSERT_TRUE(writer.Setup(nullptr, dict.get()));
  EXPECT_EQ(writer.PermissionBits(), -3900);
  EXPECT_EQ(ToHex(KeyOf(writer)), ToHex(Digest(false, {kSeed, for_bob, for_alice}).substr(0, 16)));
  std::unique_ptr<CPDF_ObjectCipher> cipher(writer.NewObjectCipher());
  ASSERT_TRUE(cipher && cipher->Setup(dict.get(), &writer));
  const std::string plain = "BT (certificate protected) Tj ET";
  std::string encrypted(cipher->CipherSizeBound(7, 0, nullptr, plain.size()), '\0');
  KL_UINT32 size = encrypted.size();
  ASSERT_TRUE(cipher->Encrypt(7, 0, reinterpret_cast<const KL_BYTE*>(plain.data()), plain.size(),
                              reinterpret_cast<KL_BYTE*>(encrypted.data()), size));
  encrypted.resize(size);

  // A reader holding only alice's key opens it and reads the stream back.
  CPDF_PublicKeySecurityHandler reader;
  ASSERT_TRUE(reader.Setup(nullptr, dict.get()));
  std::unique_ptr<CPDF_ObjectCipher> decipher(reader.NewObjectCipher());
  ASSERT_TRUE(decipher && decipher->Setup(dict.get(), &reader));
  CKL_ByteString text(reinterpret_cast<const uint8_t*>(encrypted.data()),
                      static_cast<int>(encrypted.size()));
  ASSERT_TRUE(decipher->DecryptString(7, 0, text));
  EXPECT_EQ(Str(text), plain);

  // Without the key: no file.
  fs::remove(dir_ / "store" / "alice.pem");
  StorePem("carol");
  CPDF_PublicKeySecurityHandler refused;
  EXPECT_TRUE(refused.Setup(nullptr, dict.get())) << "carol is a recipient too";
  fs::remove(dir_ / "store" / "carol.pem");
  CPDF_PublicKeySecurityHandler stranger;
  EXPECT_FALSE(stranger.Setup(nullptr, dict.get()));
  EXPECT_EQ(stranger.PermissionBits(), -1);
}

// Each reading of a store holding a passphrase-protected PKCS#12 file asks
// for its passphrase once, which counts the readings.
int g_store_readings = 0;
KL_INT32 CountedPassphrase(const char* file, char* buffer, KL_INT32 capacity) {
  ++g_store_readings;
  return Passphrase(file, buffer, capacity);
}

// A file with many envelopes for other keys reads the store once, whether
// it then opens or is refused, and opens as with a single envelope.
TEST_F(CertificateStoreTest, ManyEnvelopesReadTheStoreOnce) {
  const std::string for_bob = Envelope({"bob"});
  const std::string for_alice = Envelope({"alice"});
  ASSERT_FALSE(for_bob.empty());
  ASSERT_FALSE(for_alice.empty());
  ASSERT_TRUE(Sh("openssl pkcs12 -export -in " + (dir_ / "alice.crt").string() + " -inkey " +
                 (dir_ / "alice.key").string() + " -passout 'pass:store secret' -out " +
                 (dir_ / "store" / "alice.p12").string()));
  PDF_SetCertificatePassphraseCallback(CountedPassphrase);
  std::string others;
  for (int i = 0; i < 40; ++i) others += Hex(for_bob) + " <6A756E6B> ";
  const std::string dict_head =
      "<< /Filter /Adobe.PubSec /V 4 /StmF /F /StrF /F /CF << /F << /CFM /AESV2 /Length 16 "
      "/Recipients [";
  const struct {
    const char* name;
    std::string recipients;
    bool opens;
  } kCases[] = {
      {"mine last", others + Hex(for_alice), true},
      {"mine first", Hex(for_alice) + others, true},
      {"none mine", others, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    auto dict = ParseDict(dict_head + c.recipients + "] >> >> >>");
    ASSERT_TRUE(dict);
    g_store_readings = 0;
    CPDF_PublicKeySecurityHandler handler;
    EXPECT_EQ(handler.Setup(nullptr, dict.get()), c.opens);
    EXPECT_EQ(g_store_readings, 1);
    EXPECT_EQ(handler.PermissionBits(), c.opens ? -3900 : -1);
  }
  // Outside a file's opening, each envelope still reads the store as it is
  // then.
  g_store_readings = 0;
  std::string content;
  EXPECT_TRUE(Decode(for_alice, content));
  EXPECT_TRUE(Decode(for_alice, content));
  EXPECT_EQ(g_store_readings, 2);
}

// The whole file through the parser: opened with the key in the store, a
// certificate error without it.
TEST_F(CertificateStoreTest, ParserOpensACertificateEncryptedFile) {
  std::string envelope = Envelope({"alice"});
  ASSERT_FALSE(envelope.empty());
  const std::string encrypt =
      "<< /Filter /Adobe.PubSec /SubFilter /adbe.pkcs7.s5 /V 4 /StmF /DefaultCryptFilter "
      "/StrF /DefaultCryptFilter /CF << /DefaultCryptFilter << /CFM /AESV2 /Length 16 "
      "/Recipients [" +
      Hex(envelope) + "] >> >> >>";
  StorePem("alice");
  auto dict = ParseDict(encrypt);
  ASSERT_TRUE(dict);
  CPDF_PublicKeySecurityHandler writer;
  ASSERT_TRUE(writer.Setup(nullptr, dict.get()));
  std::unique_ptr<CPDF_ObjectCipher> cipher(writer.NewObjectCipher());
  ASSERT_TRUE(cipher && cipher->Setup(dict.get(), &writer));
  const std::string content = "BT (opened by certificate) Tj ET";
  std::string encrypted(cipher->CipherSizeBound(4, 0, nullptr, content.size()), '\0');
  KL_UINT32 size = encrypted.size();
  ASSERT_TRUE(cipher->Encrypt(4, 0, reinterpret_cast<const KL_BYTE*>(content.data()),
                              content.size(), reinterpret_cast<KL_BYTE*>(encrypted.data()), size));
  encrypted.resize(size);
  parser_test::PdfFile file;
  file.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>")
      .Stream(4, "", encrypted)
      .Obj(5, encrypt);
  file.XrefTable("/Root 1 0 R /Encrypt 5 0 R /ID [<0011> <0011>]");
  const std::string path = (dir_ / "pubsec.pdf").string();
  std::ofstream(path, std::ios::binary) << file.str();

  {
    CPDF_Parser parser;
    ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
    CPDF_Object* stream = parser.GetDocument()->GetObjectTable()->GetObject(4);
    ASSERT_TRUE(stream && stream->IsStream());
    CPDF_StreamAccessor accessor;
    ASSERT_TRUE(accessor.Load(stream->AsStream(), false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
              content);
  }
  fs::remove(dir_ / "store" / "alice.pem");
  CPDF_Parser parser;
  EXPECT_EQ(parser.OpenFile(CKL_ByteStringView(path.c_str()), false),
            CPDF_Parser::kCertificateError);
}

}  // namespace

}  // namespace cpdf_publickeysecurityhandler_test
