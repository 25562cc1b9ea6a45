#include "pdf/document/cpdf_objectcipher.h"

#include <gtest/gtest.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/kl_random.h"
#include "base/kl_stream.h"
#include "pdf/codecs/kl_md5.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/document/kl_aes.h"
#include "pdf/document/kl_rc4.h"
#include "pdf/document/tests/kl_crypto_test_util.h"

namespace cpdf_objectcipher_test {

namespace {

using crypto_test::FromHex;
using crypto_test::Pattern;
using crypto_test::ToHex;

const KL_BYTE* Bytes(const std::string& text) {
  return reinterpret_cast<const KL_BYTE*>(text.data());
}

std::string Content(const CKL_BinaryBuf& buf) {
  return std::string(reinterpret_cast<const char*>(buf.GetBuffer()), buf.GetSize());
}

const std::string kKey32 = Pattern(32);

std::unique_ptr<CPDF_StandardObjectCipher> MakeCipher(KL_INT32 cipher, KL_INT32 key_length) {
  auto result = std::make_unique<CPDF_StandardObjectCipher>();
  EXPECT_TRUE(result->SetupWithKey(cipher, Bytes(kKey32), key_length));
  return result;
}

// Decrypts data fed in pieces of chunk bytes (0: all at once).
std::string Decrypt(CPDF_ObjectCipher& cipher, KL_UINT32 objnum, KL_UINT32 generation,
                    const std::string& data, size_t chunk = 0) {
  CKL_BinaryBuf out;
  void* context = cipher.BeginDecrypt(objnum, generation);
  if (chunk == 0) chunk = data.size() + 1;
  for (size_t at = 0; at < data.size(); at += chunk) {
    size_t size = std::min(chunk, data.size() - at);
    EXPECT_TRUE(cipher.DecryptChunk(context, Bytes(data) + at, static_cast<KL_UINT32>(size), out));
  }
  if (data.empty()) {
    EXPECT_TRUE(cipher.DecryptChunk(context, nullptr, 0, out));
  }
  EXPECT_TRUE(cipher.EndDecrypt(context, out));
  return Content(out);
}

std::string Encrypt(CPDF_ObjectCipher& cipher, KL_UINT32 objnum, KL_UINT32 generation,
                    const std::string& plain) {
  KL_UINT32 size = cipher.CipherSizeBound(objnum, generation, Bytes(plain),
                                          static_cast<KL_UINT32>(plain.size()));
  std::vector<KL_BYTE> out(size + 1);
  KL_UINT32 out_size = size;
  EXPECT_TRUE(cipher.Encrypt(objnum, generation, Bytes(plain), static_cast<KL_UINT32>(plain.size()),
                             out.data(), out_size));
  EXPECT_LE(out_size, size);
  return std::string(reinterpret_cast<const char*>(out.data()), out_size);
}

// Counts up from a start byte, so each test run sees the same vectors.
KL_BYTE g_next_random = 0;
bool CountingSource(KL_UINT32* buffer, KL_INT32 count) {
  auto* bytes = reinterpret_cast<KL_BYTE*>(buffer);
  for (KL_INT32 i = 0; i < count * 4; ++i) bytes[i] = g_next_random++;
  return true;
}
bool FailingSource(KL_UINT32*, KL_INT32) { return false; }

class ScopedRandomSource {
 public:
  explicit ScopedRandomSource(KL_RandomSource source) { KL_Random_SetTestSource(source); }
  ~ScopedRandomSource() { KL_Random_SetTestSource(nullptr); }
};

std::string MD5(const std::string& data) {
  KL_BYTE digest[16];
  PDF_MD5Digest(data.data(), static_cast<KL_INT32>(data.size()), digest);
  return std::string(reinterpret_cast<const char*>(digest), 16);
}

// CBC over whole blocks with an independent context, for building and
// reading AES data by hand.
std::string AESCBC(const std::string& key, const std::string& iv, const std::string& data,
                   bool encrypt) {
  PDF_AESContext aes;
  EXPECT_TRUE(PDF_AESSetKey(&aes, 16, key.data(), static_cast<KL_INT32>(key.size())));
  PDF_AESSetIV(&aes, iv.data());
  std::string out(data.size(), '\0');
  if (encrypt)
    PDF_AESEncryptCBC(&aes, out.data(), data.data(), static_cast<KL_INT32>(data.size()));
  else
    PDF_AESDecryptCBC(&aes, out.data(), data.data(), static_cast<KL_INT32>(data.size()));
  return out;
}

TEST(ObjectCipherTest, ObjectKeysFollowTheStandardDerivation) {
  const std::string plain = Pattern(50);
  // RC4: MD5 of the key, 3 bytes of the number and 2 of the generation
  // (least significant first), cut to key length + 5 bytes.
  for (KL_INT32 key_length : {5, 16}) {
    auto cipher = MakeCipher(PDF_CIPHER_RC4, key_length);
    std::string object_key =
        MD5(kKey32.substr(0, key_length) + std::string("\x0c\x00\x00\x00\x00", 5))
            .substr(0, std::min(key_length + 5, 16));
    std::string expected = plain;
    PDF_RC4Crypt(expected.data(), static_cast<KL_INT32>(expected.size()), object_key.data(),
                 static_cast<KL_INT32>(object_key.size()));
    EXPECT_EQ(ToHex(Encrypt(*cipher, 12, 0, plain)), ToHex(expected)) << key_length;
  }
  // Numbers and generations are cut to their low 3 and 2 bytes.
  auto rc4 = MakeCipher(PDF_CIPHER_RC4, 16);
  EXPECT_EQ(Encrypt(*rc4, 0x0112345, 0x10002, plain), Encrypt(*rc4, 0x112345, 2, plain));
  EXPECT_NE(Encrypt(*rc4, 0x112345, 2, plain), Encrypt(*rc4, 0x112345, 3, plain));

  // AES-128: the same digest with "sAlT" behind, all 16 bytes.
  ScopedRandomSource source(CountingSource);
  auto aes128 = MakeCipher(PDF_CIPHER_AES, 16);
  std::string encrypted = Encrypt(*aes128, 12, 0, plain);
  std::string object_key = MD5(kKey32.substr(0, 16) + std::string("\x0c\x00\x00\x00\x00sAlT", 9));
  std::string decrypted =
      AESCBC(object_key, encrypted.substr(0, 16), encrypted.substr(16), /*encrypt=*/false);
  EXPECT_EQ(ToHex(decrypted.substr(0, plain.size())), ToHex(plain));

  // AES-256: the file key itself, the same for every object.
  auto aes256 = MakeCipher(PDF_CIPHER_AES, 32);
  encrypted = Encrypt(*aes256, 1, 0, plain);
  decrypted = AESCBC(kKey32, encrypted.substr(0, 16), encrypted.substr(16), false);
  EXPECT_EQ(ToHex(decrypted.substr(0, plain.size())), ToHex(plain));
  EXPECT_EQ(ToHex(Decrypt(*aes256, 2, 7, encrypted)), ToHex(plain));
  EXPECT_NE(Decrypt(*aes128, 13, 0, Encrypt(*aes128, 12, 0, plain)), plain);
}

TEST(ObjectCipherTest, EncryptedDataDecryptsBackInAnyPieces) {
  struct CipherCase {
    KL_INT32 cipher;
    KL_INT32 key_length;
  } ciphers[] = {{PDF_CIPHER_RC4, 5},
                 {PDF_CIPHER_RC4, 16},
                 {PDF_CIPHER_AES, 16},
                 {PDF_CIPHER_AES, 32},
                 {PDF_CIPHER_NONE, 0}};
  for (const CipherCase& c : ciphers) {
    auto cipher = MakeCipher(c.cipher, c.key_length);
    for (size_t size : {0, 1, 15, 16, 17, 31, 32, 33, 1000}) {
      SCOPED_TRACE(testing::Message()
                   << "cipher " << c.cipher << "/" << c.key_length << ", " << size << " bytes");
      std::string plain = Pattern(size);
      std::string encrypted = c.cipher == PDF_CIPHER_NONE ? plain : Encrypt(*cipher, 7, 1, plain);
      if (c.cipher == PDF_CIPHER_AES) {
        EXPECT_EQ(encrypted.size(), (size / 16 + 2) * 16);
        EXPECT_EQ(cipher->PlainSizeBound(static_cast<KL_UINT32>(encrypted.size())),
                  encrypted.size() - 16);
      } else {
        EXPECT_EQ(encrypted.size(), size);
      }
      if (c.cipher != PDF_CIPHER_NONE && size > 0) {
        EXPECT_NE(encrypted, plain);
      }
      for (size_t chunk : {0, 1, 5, 16, 17}) {
        EXPECT_EQ(ToHex(Decrypt(*cipher, 7, 1, encrypted, chunk)), ToHex(plain)) << chunk;
      }
      CKL_ByteString text(Bytes(encrypted), static_cast<int>(encrypted.size()));
      ASSERT_TRUE(cipher->DecryptString(7, 1, text));
      EXPECT_EQ(ToHex(static_cast<const char*>(text), text.GetLength()), ToHex(plain));
    }
  }
}

TEST(ObjectCipherTest, EncryptWorksInPlace) {
  ScopedRandomSource source(CountingSource);
  for (KL_INT32 kind : {PDF_CIPHER_RC4, PDF_CIPHER_AES}) {
    auto cipher = MakeCipher(kind, 16);
    std::string plain = Pattern(40);
    std::vector<KL_BYTE> buffer(80);
    memcpy(buffer.data(), plain.data(), plain.size());
    KL_UINT32 out_size = static_cast<KL_UINT32>(buffer.size());
    ASSERT_TRUE(cipher->Encrypt(3, 0, buffer.data(), 40, buffer.data(), out_size));
    std::string encrypted(reinterpret_cast<const char*>(buffer.data()), out_size);
    EXPECT_EQ(ToHex(Decrypt(*cipher, 3, 0, encrypted)), ToHex(plain)) << kind;
  }
}

// The vector comes from the cryptographic source: a test source makes it
// reproducible, and without a source there is no encryption.
TEST(ObjectCipherTest, VectorsComeFromTheCryptographicSource) {
  auto cipher = MakeCipher(PDF_CIPHER_AES, 32);
  const std::string plain = "stream data";
  {
    ScopedRandomSource source(CountingSource);
    g_next_random = 0x40;
    std::string first = Encrypt(*cipher, 1, 0, plain);
    EXPECT_EQ(ToHex(first.substr(0, 16)), "404142434445464748494a4b4c4d4e4f");
    g_next_random = 0x40;
    EXPECT_EQ(Encrypt(*cipher, 1, 0, plain), first);
  }
  EXPECT_NE(Encrypt(*cipher, 1, 0, plain), Encrypt(*cipher, 1, 0, plain));
  ScopedRandomSource failing(FailingSource);
  std::vector<KL_BYTE> out(64, 0xEE);
  KL_UINT32 out_size = 64;
  EXPECT_FALSE(cipher->Encrypt(1, 0, Bytes(plain), static_cast<KL_UINT32>(plain.size()), out.data(),
                               out_size));
  EXPECT_EQ(out_size, 64u);
  // RC4 draws nothing.
  auto rc4 = MakeCipher(PDF_CIPHER_RC4, 16);
  EXPECT_EQ(Encrypt(*rc4, 1, 0, plain).size(), plain.size());
}

TEST(ObjectCipherTest, EncryptRefusesAnOutputTooSmall) {
  for (KL_INT32 kind : {PDF_CIPHER_RC4, PDF_CIPHER_AES}) {
    auto cipher = MakeCipher(kind, 16);
    std::vector<KL_BYTE> out(64, 0xEE);
    KL_UINT32 out_size = kind == PDF_CIPHER_AES ? 47 : 15;
    EXPECT_FALSE(cipher->Encrypt(1, 0, Bytes(Pattern(16)), 16, out.data(), out_size)) << kind;
    EXPECT_EQ(out, std::vector<KL_BYTE>(64, 0xEE)) << kind;
  }
  auto aes = MakeCipher(PDF_CIPHER_AES, 16);
  EXPECT_EQ(aes->CipherSizeBound(1, 0, nullptr, 0), 32u);
  EXPECT_EQ(aes->CipherSizeBound(1, 0, nullptr, 16), 48u);
  EXPECT_EQ(aes->CipherSizeBound(1, 0, nullptr, 0xFFFFFFF0u), 0u);
  EXPECT_EQ(aes->PlainSizeBound(10), 0u);
}

// Hand-made AES-256 data: vector, then whole blocks of the given plain
// text, no padding added.
std::string AES256Data(const std::string& blocks) {
  std::string iv = Pattern(16);
  return iv + AESCBC(kKey32, iv, blocks, /*encrypt=*/true);
}

TEST(ObjectCipherTest, PaddingOfTheLastBlock) {
  auto cipher = MakeCipher(PDF_CIPHER_AES, 32);
  const std::string first(16, 'A');
  struct Case {
    KL_BYTE last_byte;
    size_t kept_of_last;
  } cases[] = {{0x01, 15}, {0x05, 11}, {0x10, 0}, {0x00, 16}, {0x11, 0}, {0xFF, 0}};
  for (const Case& c : cases) {
    std::string last(15, 'B');
    last.push_back(static_cast<char>(c.last_byte));
    std::string plain = Decrypt(*cipher, 1, 0, AES256Data(first + last));
    EXPECT_EQ(ToHex(plain), ToHex(first + last.substr(0, c.kept_of_last))) << int(c.last_byte);
  }
}

// Short or cut AES data decrypts to fewer bytes, never reading or writing
// outside the buffers.
TEST(ObjectCipherTest, ShortAndCutAESData) {
  auto cipher = MakeCipher(PDF_CIPHER_AES, 32);
  const std::string whole = AES256Data(std::string(16, 'A') + std::string(15, 'B') + "\x01");
  struct Case {
    size_t size;
    size_t plain_size;
  } cases[] = {
      {0, 0},   {1, 0},  {15, 0},  // less than the vector
      {16, 0},                     // the vector alone
      {17, 0},  {31, 0},           // the vector and a partial block, dropped
      {32, 0},                     // one block, read as the last: its 'A' exceeds 16
      {40, 16},                    // the first block is plain; the partial one is dropped
      {48, 31},                    // the whole data
  };
  for (const Case& c : cases) {
    std::string cut = whole.substr(0, c.size);
    for (size_t chunk : {0, 1, 7}) {
      std::string plain = Decrypt(*cipher, 1, 0, cut, chunk);
      EXPECT_EQ(plain.size(), c.plain_size) << c.size << " in pieces of " << chunk;
    }
  }
  EXPECT_EQ(Decrypt(*cipher, 1, 0, whole.substr(0, 40)), std::string(16, 'A'));
}

TEST(ObjectCipherTest, NoCipherCopiesAndLeavesOutputUntouched) {
  auto cipher = MakeCipher(PDF_CIPHER_NONE, 0);
  EXPECT_EQ(cipher->BeginDecrypt(1, 0), nullptr);
  EXPECT_EQ(Decrypt(*cipher, 1, 0, "plain bytes", 3), "plain bytes");
  std::vector<KL_BYTE> out(16, 0xEE);
  KL_UINT32 out_size = 16;
  EXPECT_TRUE(cipher->Encrypt(1, 0, Bytes("plain"), 5, out.data(), out_size));
  EXPECT_EQ(out, std::vector<KL_BYTE>(16, 0xEE));
  EXPECT_EQ(out_size, 16u);
  EXPECT_EQ(cipher->PlainSizeBound(100), 100u);
  EXPECT_EQ(cipher->CipherSizeBound(1, 0, nullptr, 100), 100u);
}

// A handler that hands out whatever cipher parameters it was given.
class FixedHandler final : public CPDF_SecurityHandler {
 public:
  FixedHandler(KL_INT32 cipher, KL_INT32 key_length, bool ok)
      : cipher_(cipher), key_length_(key_length), ok_(ok) {}
  bool Setup(CPDF_Parser*, CPDF_Dictionary*) override { return true; }
  KL_INT32 PermissionBits() const override { return -1; }
  bool HasOwnerAccess() const override { return false; }
  bool CipherParams(KL_INT32& cipher, const KL_BYTE*& key, KL_INT32& key_length) const override {
    cipher = cipher_;
    key = key_;
    key_length = key_length_;
    return ok_;
  }
  CPDF_ObjectCipher* NewObjectCipher() override { return new CPDF_StandardObjectCipher(); }

 private:
  KL_BYTE key_[64] = {};
  KL_INT32 cipher_;
  KL_INT32 key_length_;
  bool ok_;
};

TEST(ObjectCipherTest, SetupChecksTheHandlersParameters) {
  struct Case {
    KL_INT32 cipher;
    KL_INT32 key_length;
    bool handler_ok;
    bool setup_ok;
  } cases[] = {{PDF_CIPHER_AES, 32, true, true},   {PDF_CIPHER_RC4, 0, true, true},
               {PDF_CIPHER_RC4, 33, true, false},  {PDF_CIPHER_AES, -1, true, false},
               {PDF_CIPHER_AES, 16, false, false}, {PDF_CIPHER_NONE, 0, true, true}};
  for (const Case& c : cases) {
    FixedHandler handler(c.cipher, c.key_length, c.handler_ok);
    CPDF_StandardObjectCipher cipher;
    EXPECT_EQ(cipher.Setup(nullptr, &handler), c.setup_ok) << c.cipher << "/" << c.key_length;
    EXPECT_TRUE(handler.EncryptsMetadata());
    EXPECT_EQ(handler.AsStandardHandler(), nullptr);
  }
  CPDF_StandardObjectCipher cipher;
  EXPECT_FALSE(cipher.Setup(nullptr, nullptr));
  EXPECT_FALSE(cipher.SetupWithKey(PDF_CIPHER_RC4, Bytes(kKey32), 33));
  EXPECT_FALSE(cipher.SetupWithKey(PDF_CIPHER_RC4, nullptr, 5));
}

// A reader over the bytes of a string.
class StringReader final : public IKL_FileRead {
 public:
  explicit StringReader(std::string data) : data_(std::move(data)) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(data_.size()); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (!buffer || size == 0 || offset < 0 || offset + size > data_.size()) return 0;
    memcpy(buffer, data_.data() + offset, size);
    return 1;
  }
  using IKL_FileRead::ReadBlock;

 private:
  std::string data_;
};

// The object parser decrypts strings, and stream bodies it reads into
// memory, with the key of the object they belong to; a body left in the
// file keeps the cipher for the accessor. The clear stream's body is read
// as it is.
TEST(ObjectCipherTest, ParserAndAccessorDecryptWithTheKeyOfTheObject) {
  ScopedRandomSource source(CountingSource);
  for (KL_INT32 key_length : {5, 16, 32}) {
    auto cipher = MakeCipher(key_length == 5 ? PDF_CIPHER_RC4 : PDF_CIPHER_AES, key_length);
    const std::string secret = "a secret (with parens)";
    const std::string body = Pattern(100);
    const std::string encrypted_body = Encrypt(*cipher, 5, 2, body);
    StringReader reader("5 2 obj\n<< /S <" + ToHex(Encrypt(*cipher, 5, 2, secret)) + "> /Length " +
                        std::to_string(encrypted_body.size()) + " >>\nstream\n" + encrypted_body +
                        "\nendstream\nendobj\n");
    CPDF_ObjectParser parser;
    parser.Attach(&reader, 0);
    parser.SetObjectCipher(cipher.get());
    for (bool file_streams : {false, true}) {
      for (KL_UINT32 clear_objnum : {0u, 5u}) {
        SCOPED_TRACE(testing::Message() << "key " << key_length << ", file streams " << file_streams
                                        << ", clear stream " << clear_objnum);
        parser.SetFileStreams(file_streams);
        parser.SetClearStreamObjNum(clear_objnum);
        parser.SetPosition(8);
        CPDF_ObjectPtr<CPDF_Object> object(parser.ReadObject(nullptr, 5, 2, 0, nullptr));
        ASSERT_TRUE(object && object->IsStream());
        CKL_ByteString text = object->GetDict()->GetString("S");
        EXPECT_EQ(ToHex(static_cast<const char*>(text), text.GetLength()), ToHex(secret));
        // A stream loaded through a document carries its number.
        object->SetObjNum(5);
        CPDF_StreamAccessor accessor;
        bool loaded = accessor.Load(object->AsStream(), /*raw_data=*/true);
        object->SetObjNum(0);
        ASSERT_TRUE(loaded);
        std::string data(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
        EXPECT_EQ(ToHex(data), ToHex(clear_objnum ? encrypted_body : body));
      }
    }
  }
}

}  // namespace

}  // namespace cpdf_objectcipher_test
