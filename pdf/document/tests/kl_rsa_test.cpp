// RSA key operations: key generation, raw RSA checked against openssl,
// signatures, the key blob check and hostile blobs.
#include "pdf/document/kl_rsa.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pdf/document/kl_sha1.h"
#include "pdf/document/tests/kl_crypto_test_util.h"
#include "pdf/document/tests/kl_pubkey_test_util.h"

namespace {

using crypto_test::Pattern;
using crypto_test::ToHex;
using pubkey_test::Blob;
using pubkey_test::CountingSource;
using pubkey_test::FailingSource;
using pubkey_test::Fields;
using pubkey_test::Str;
using pubkey_test::StripZeros;
using pubkey_test::View;

const char kUntouched[] = "untouched";

struct KeyPair {
  std::string public_blob;
  std::string private_blob;
};

KeyPair Generate(KL_INT32 bits, const std::string& seed) {
  CKL_ByteString public_blob, private_blob;
  EXPECT_TRUE(PDF_RSAGenerateKeyPair(bits, View(seed), public_blob, private_blob));
  return {Str(public_blob), Str(private_blob)};
}

bool CheckBlob(const std::string& blob, KL_INT32 bits, bool is_public, KL_INT32& code) {
  return PDF_CheckKeyBlob(reinterpret_cast<const KL_BYTE*>(blob.data()),
                          static_cast<KL_INT32>(blob.size()), bits, is_public, code);
}

std::string Encrypt(const std::string& message, const std::string& public_blob) {
  CKL_ByteString out(kUntouched);
  (void)PDF_RSAEncrypt(View(message), View(public_blob), out);
  return Str(out);
}

std::string Decrypt(const std::string& ciphertext, const std::string& private_blob) {
  CKL_ByteString out(kUntouched);
  (void)PDF_RSADecrypt(View(ciphertext), View(private_blob), out);
  return Str(out);
}

std::string Sign(const std::string& data, const std::string& private_blob) {
  CKL_ByteString out(kUntouched);
  (void)PDF_RSASignSHA1(View(data), View(private_blob), out);
  return Str(out);
}

bool Verify(const std::string& data, const std::string& signature, const std::string& public_blob) {
  return PDF_RSAVerifySHA1(View(data), View(signature), View(public_blob));
}

// a + b for big-endian magnitudes.
std::string Add(const std::string& a, const std::string& b) {
  std::string sum;
  int carry = 0;
  for (size_t i = 0; i < a.size() || i < b.size() || carry; ++i) {
    int v = carry;
    if (i < a.size()) v += KL_BYTE(a[a.size() - 1 - i]);
    if (i < b.size()) v += KL_BYTE(b[b.size() - 1 - i]);
    sum.insert(sum.begin(), static_cast<char>(v & 255));
    carry = v >> 8;
  }
  return sum;
}

// One 1024-bit key pair for the suite: generation is the slow part.
class RsaTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { keys_ = Generate(1024, "suite"); }
  static inline KeyPair keys_;
};

TEST_F(RsaTest, GeneratedBlobsHaveTheCheckedLayout) {
  const std::vector<std::string> pub = Fields(keys_.public_blob);
  ASSERT_EQ(pub.size(), 2u);
  EXPECT_EQ(pub[0].size(), 128u);
  EXPECT_GE(KL_BYTE(pub[0][0]), 0x80);
  EXPECT_EQ(pub[1], "\x11");
  EXPECT_EQ(keys_.public_blob.size(), 137u);

  const std::vector<std::string> priv = Fields(keys_.private_blob);
  ASSERT_EQ(priv.size(), 5u);
  for (const std::string& field : priv) EXPECT_EQ(field.size(), 64u);

  KL_INT32 code = -1;
  EXPECT_TRUE(CheckBlob(keys_.public_blob, 1024, true, code));
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(CheckBlob(keys_.private_blob, 1024, false, code));
  EXPECT_EQ(code, 0);
}

TEST_F(RsaTest, EncryptionTakesAtMost117BytesAndRoundTripsWithoutLeadingZeros) {
  struct Case {
    std::string message;
    bool accepted;
    std::string decrypted;
  };
  const Case cases[] = {
      {"", true, ""},
      {"hello", true, "hello"},
      {Pattern(117), true, Pattern(117)},
      {std::string("\0\0abc", 5), true, "abc"},
      {std::string(117, '\0'), true, ""},
      {Pattern(118), false, ""},
      {Pattern(500), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToHex(c.message.substr(0, 8)) + " of " + std::to_string(c.message.size()));
    const std::string ciphertext = Encrypt(c.message, keys_.public_blob);
    if (!c.accepted) {
      EXPECT_EQ(ciphertext, kUntouched);
      continue;
    }
    EXPECT_LE(ciphertext.size(), 128u);
    EXPECT_EQ(ciphertext, StripZeros(ciphertext));
    EXPECT_EQ(Decrypt(ciphertext, keys_.private_blob), c.decrypted);
  }
}

TEST_F(RsaTest, SignatureVerifiesUntilDataSignatureOrKeyChange) {
  const std::string data = "<config signed='yes'/>";
  const std::string signature = Sign(data, keys_.private_blob);
  ASSERT_NE(signature, kUntouched);
  EXPECT_TRUE(Verify(data, signature, keys_.public_blob));

  std::string changed_data = data;
  changed_data[5] ^= 1;
  std::string changed_signature = signature;
  changed_signature.back() ^= 1;
  const KeyPair other = Generate(1024, "other");
  EXPECT_FALSE(Verify(changed_data, signature, keys_.public_blob));
  EXPECT_FALSE(Verify(data + " ", signature, keys_.public_blob));
  EXPECT_FALSE(Verify(data.substr(1), signature, keys_.public_blob));
  EXPECT_FALSE(Verify(data, changed_signature, keys_.public_blob));
  EXPECT_FALSE(Verify(data, "", keys_.public_blob));
  EXPECT_FALSE(Verify(data, signature, other.public_blob));
  // A signature representative of n or more is refused as in PKCS #1, even
  // one congruent to the valid signature.
  EXPECT_FALSE(Verify(data, Add(signature, Fields(keys_.public_blob)[0]), keys_.public_blob));
}

TEST_F(RsaTest, TruncatedAndHostileBlobsAreRefused) {
  // Exact-size heap copies, so that a read past the end shows under a
  // sanitiser.
  auto refused_public = [](const std::vector<char>& blob) {
    const CKL_ByteStringView view(blob.data(), static_cast<int>(blob.size()));
    CKL_ByteString out(kUntouched);
    return !PDF_RSAEncrypt("message", view, out) && Str(out) == kUntouched &&
           !PDF_RSAVerifySHA1("data", "\x01", view);
  };
  auto refused_private = [](const std::vector<char>& blob) {
    const CKL_ByteStringView view(blob.data(), static_cast<int>(blob.size()));
    CKL_ByteString out(kUntouched);
    return !PDF_RSADecrypt("\x02", view, out) && !PDF_RSASignSHA1("data", view, out) &&
           Str(out) == kUntouched;
  };
  const std::string& pub = keys_.public_blob;
  const std::string& priv = keys_.private_blob;
  for (size_t size = 0; size < pub.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(refused_public(std::vector<char>(pub.begin(), pub.begin() + size)));
  }
  for (size_t size = 0; size < priv.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(refused_private(std::vector<char>(priv.begin(), priv.begin() + size)));
  }
  const std::vector<std::string> hostile_public = {
      std::string("\xff\xff\xff\xff", 4) + pub.substr(4),
      std::string("\x7f\xff\xff\xff", 4) + pub.substr(4),
      Blob({"", "\x11"}),
      Blob({"\x01", "\x11"}),
  };
  for (const std::string& blob : hostile_public) {
    SCOPED_TRACE(ToHex(blob.substr(0, 12)));
    EXPECT_TRUE(refused_public(std::vector<char>(blob.begin(), blob.end())));
  }
  const std::vector<std::string> priv_fields = Fields(priv);
  std::string long_field = priv;
  long_field.replace(4 * (64 + 4), 4, "\x00\x00\x01\x00", 4);
  const std::vector<std::string> hostile_private = {
      long_field,
      Blob({"", priv_fields[1], priv_fields[2], priv_fields[3], priv_fields[4]}),
      Blob({priv_fields[0], "\x01", priv_fields[2], priv_fields[3], priv_fields[4]}),
  };
  for (const std::string& blob : hostile_private) {
    SCOPED_TRACE(ToHex(blob.substr(0, 12)));
    EXPECT_TRUE(refused_private(std::vector<char>(blob.begin(), blob.end())));
  }
  // Bytes after the last integer are not part of the key.
  EXPECT_TRUE(Verify("x", Sign("x", priv + "tail"), pub + "tail"));
}

TEST_F(RsaTest, CheckKeyBlobReportsTheFirstFailedTest) {
  const std::string& pub = keys_.public_blob;
  const std::string& priv = keys_.private_blob;
  const std::vector<std::string> pf = Fields(priv);
  auto with_byte = [](std::string blob, size_t at, char value) {
    blob[at] = value;
    return blob;
  };
  auto flip = [](std::string blob, size_t at, char bits) {
    blob[at] ^= bits;
    return blob;
  };
  const size_t n_last = 4 + 128 - 1;
  const size_t e_field = 4 + 128;
  struct Case {
    const char* name;
    std::string blob;
    KL_INT32 bits;
    bool is_public;
    KL_INT32 code;
  };
  const Case cases[] = {
      {"public", pub, 1024, true, 0},
      {"public with trailing bytes", pub + "xy", 1024, true, 0},
      {"public one byte short", pub.substr(0, 136), 1024, true, 1},
      {"public for another size", pub, 2048, true, 1},
      {"public length field 127", with_byte(pub, 3, 127), 1024, true, 2},
      {"public even n", flip(pub, n_last, 1), 1024, true, 3},
      {"public even e", flip(pub, pub.size() - 1, 1), 1024, true, 3},
      {"public empty e", pub.substr(0, e_field) + std::string(4, '\0') + "x", 1024, true, 3},
      // The modulus is looked at before the exponent's length.
      {"public even n, e past the end", with_byte(flip(pub, n_last, 1), e_field + 3, 9), 1024, true,
       3},
      {"public e past the end", with_byte(pub, e_field + 3, 2), 1024, true, 1},
      {"public empty n", Blob({"", "\x11"}), 0, true, 3},
      {"private", priv, 1024, false, 0},
      {"private 341 bytes", priv + "x", 1024, false, 1},
      {"private 339 bytes", priv.substr(0, 339), 1024, false, 1},
      {"private third length field 63", with_byte(priv, 2 * 68 + 3, 63), 1024, false, 2},
      {"private fifth length field 65", with_byte(priv, 4 * 68 + 3, 65), 1024, false, 2},
      {"private even p", flip(priv, 4 + 63, 1), 1024, false, 3},
      {"private even q", flip(priv, 68 + 4 + 63, 1), 1024, false, 3},
      {"private wrong inverse", flip(priv, priv.size() - 1, 2), 1024, false, 4},
      // Each prime is looked at whole before the next field.
      {"private even p, q's length field 63", with_byte(flip(priv, 4 + 63, 1), 68 + 3, 63), 1024,
       false, 3},
      {"private even q, dp's length field 63",
       with_byte(flip(priv, 68 + 4 + 63, 1), 2 * 68 + 3, 63), 1024, false, 3},
      {"private p and q swapped", Blob({pf[1], pf[0], pf[2], pf[3], pf[4]}, 64), 1024, false, 4},
      {"private of 0 bits", Blob({"", "", "", "", ""}), 0, false, 3},
      {"private of a negative size", std::string(20, '\0'), -16, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KL_INT32 code = -1;
    EXPECT_EQ(CheckBlob(c.blob, c.bits, c.is_public, code), c.code == 0);
    EXPECT_EQ(code, c.code);
  }
  KL_INT32 code = -1;
  EXPECT_FALSE(PDF_CheckKeyBlob(nullptr, 0, 1024, true, code));
  EXPECT_EQ(code, 1);
  EXPECT_FALSE(
      PDF_CheckKeyBlob(reinterpret_cast<const KL_BYTE*>(priv.data()), -340, 1024, false, code));
  EXPECT_EQ(code, 1);
}

TEST(RsaKeyGenerationTest, SameRandomSourceAndSeedGiveTheSameKey) {
  KeyPair a, b, c;
  {
    CountingSource source;
    CountingSource::Reset();
    a = Generate(512, "seed");
    CountingSource::Reset();
    b = Generate(512, "seed");
    CountingSource::Reset();
    c = Generate(512, "another seed");
  }
  EXPECT_EQ(ToHex(a.public_blob), ToHex(b.public_blob));
  EXPECT_EQ(ToHex(a.private_blob), ToHex(b.private_blob));
  EXPECT_NE(a.public_blob, c.public_blob);
  // The operating system's source makes every key new, whatever the seed.
  EXPECT_NE(Generate(512, "seed").public_blob, Generate(512, "seed").public_blob);
}

TEST(RsaKeyGenerationTest, FailsWithoutRandomSourceOrForTinyModuli) {
  auto fails = [](KL_INT32 bits) {
    CKL_ByteString public_blob(kUntouched), private_blob(kUntouched);
    return !PDF_RSAGenerateKeyPair(bits, "seed", public_blob, private_blob) &&
           Str(public_blob) == kUntouched && Str(private_blob) == kUntouched;
  };
  for (KL_INT32 bits : {-1024, -1, 0, 8, 15}) {
    SCOPED_TRACE(bits);
    EXPECT_TRUE(fails(bits));
  }
  FailingSource no_randomness;
  EXPECT_TRUE(fails(1024));
}

// An integer shorter than its prime (q^-1 mod p, for about one 128-bit key in
// 170) is padded to the prime's length, so every generated blob passes the
// check.
TEST(RsaKeyGenerationTest, PrivateBlobsKeepFixedWidthFields) {
  CountingSource source;
  bool padded = false;
  for (int i = 0; i < 3000 && !padded; ++i) {
    const KeyPair keys = Generate(128, "fixed width " + std::to_string(i));
    KL_INT32 code = -1;
    ASSERT_TRUE(CheckBlob(keys.private_blob, 128, false, code)) << i << " code " << code;
    ASSERT_TRUE(CheckBlob(keys.public_blob, 128, true, code)) << i << " code " << code;
    for (const std::string& field : Fields(keys.private_blob)) padded |= field[0] == '\0';
    if (padded) {
      const std::string message = "0123";
      EXPECT_EQ(Decrypt(Encrypt(message, keys.public_blob), keys.private_blob), message);
    }
  }
  EXPECT_TRUE(padded);
}

// The raw results agree with openssl's unpadded RSA on a key openssl made.
TEST(RsaOpensslTest, RawResultsAgreeWithOpenssl) {
  using pubkey_test::OpensslNumber;
  using pubkey_test::ReadFile;
  using pubkey_test::WriteFile;
  if (!pubkey_test::HaveTool("openssl")) GTEST_SKIP() << "openssl not installed";
  pubkey_test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string key = dir / "key.pem";
  std::string text;
  ASSERT_TRUE(pubkey_test::Run("openssl genrsa -out " + key + " 1024", text));
  ASSERT_TRUE(pubkey_test::Run("openssl rsa -in " + key + " -text -noout", text));
  auto number = [&](const char* name) {
    std::string value = OpensslNumber(text, name);
    EXPECT_FALSE(value.empty()) << name;
    return value;
  };
  const std::string public_blob = Blob({number("modulus"), number("publicExponent")}, 0);
  const std::string public_padded =
      Blob({number("modulus")}, 128) + Blob({number("publicExponent")});
  const std::string private_blob = Blob({number("prime1"), number("prime2"), number("exponent1"),
                                         number("exponent2"), number("coefficient")},
                                        64);
  KL_INT32 code = -1;
  EXPECT_TRUE(CheckBlob(public_padded, 1024, true, code)) << code;
  EXPECT_TRUE(CheckBlob(private_blob, 1024, false, code)) << code;

  // openssl's raw operations take and give exactly the modulus length.
  auto openssl = [&](const char* operation, const std::string& input) {
    WriteFile(dir / "in.bin", std::string(128 - input.size(), '\0') + input);
    std::string ignored;
    EXPECT_TRUE(pubkey_test::Run(std::string("openssl pkeyutl -") + operation + " -inkey " + key +
                                     " -pkeyopt rsa_padding_mode:none -in " + (dir / "in.bin") +
                                     " -out " + (dir / "out.bin"),
                                 ignored))
        << operation;
    return StripZeros(ReadFile(dir / "out.bin"));
  };

  const std::string message = "\x01" + Pattern(116);
  const std::string ciphertext = Encrypt(message, public_blob);
  EXPECT_EQ(ToHex(ciphertext), ToHex(openssl("encrypt", message)));
  EXPECT_EQ(Decrypt(ciphertext, private_blob), message);

  // A value of the modulus' full length through the private operation.
  const std::string value = "\x7f" + Pattern(127);
  EXPECT_EQ(ToHex(Decrypt(value, private_blob)), ToHex(openssl("decrypt", value)));

  const std::string data = "signed configuration data";
  KL_BYTE digest[20];
  PDF_SHA1Digest(data.data(), static_cast<KL_INT32>(data.size()), digest);
  const std::string openssl_signature =
      openssl("decrypt", std::string(reinterpret_cast<char*>(digest), 20));
  EXPECT_EQ(ToHex(Sign(data, private_blob)), ToHex(openssl_signature));
  EXPECT_TRUE(Verify(data, openssl_signature, public_blob));
  EXPECT_TRUE(Verify(data, std::string(3, '\0') + openssl_signature, public_padded));
}

}  // namespace

namespace kl_rsa_derive_test {

KeyPair Derive(KL_INT32 bits, const std::string& seed, const std::string& extra = "") {
  CKL_ByteString public_blob, private_blob;
  EXPECT_TRUE(PDF_RSADeriveKeyPair(bits, View(seed), View(extra), public_blob, private_blob));
  return {Str(public_blob), Str(private_blob)};
}

TEST(RsaKeyDerivationTest, OneSeedAndSizeGiveOnePair) {
  const KeyPair a = Derive(512, "seed text");
  const KeyPair b = Derive(512, "seed text", "another extra");
  EXPECT_EQ(ToHex(a.public_blob), ToHex(b.public_blob));
  EXPECT_EQ(ToHex(a.private_blob), ToHex(b.private_blob));
  EXPECT_NE(a.public_blob, Derive(512, "seed text!").public_blob);
  EXPECT_NE(a.public_blob, Derive(514, "seed text").public_blob);
  EXPECT_EQ(Derive(512, "").public_blob, Derive(512, std::string()).public_blob);
}

TEST(RsaKeyDerivationTest, KeysWorkAndPrivateBlobsHaveTheCheckedWidths) {
  struct Case {
    KL_INT32 bits;
    size_t n_bytes;
    size_t width;  // of each private integer
  };
  for (const Case& c : {Case{512, 64, 32}, Case{511, 64, 32}, Case{1024, 128, 64},
                        Case{1023, 128, 64}, Case{16, 2, 1}}) {
    SCOPED_TRACE(c.bits);
    const KeyPair keys = Derive(c.bits, "width " + std::to_string(c.bits));
    const std::vector<std::string> pub = Fields(keys.public_blob);
    const std::vector<std::string> priv = Fields(keys.private_blob);
    ASSERT_EQ(pub.size(), 2u);
    ASSERT_EQ(priv.size(), 5u);
    EXPECT_EQ(pub[0].size(), c.n_bytes);
    EXPECT_NE(pub[0][0], '\0');
    EXPECT_NE(pub[1][0], '\0');
    EXPECT_GE(KL_BYTE(pub[1].back()), 17);
    EXPECT_EQ(KL_BYTE(pub[1].back()) & 1, 1);
    for (const std::string& field : priv) EXPECT_EQ(field.size(), c.width);
    if (c.bits % 2 == 0) {
      KL_INT32 code = -1;
      EXPECT_TRUE(CheckBlob(keys.private_blob, c.bits, false, code)) << code;
      EXPECT_TRUE(CheckBlob(keys.public_blob, c.bits, true, code)) << code;
    }
    if (c.bits >= 512) {
      const std::string message = "\x01" + Pattern(40);
      EXPECT_EQ(ToHex(Decrypt(Encrypt(message, keys.public_blob), keys.private_blob)),
                ToHex(message));
      EXPECT_TRUE(Verify("data", Sign("data", keys.private_blob), keys.public_blob));
    }
  }
}

TEST(RsaKeyDerivationTest, RefusesSizesOutsideItsRange) {
  for (KL_INT32 bits : {-512, 0, 15, 16385}) {
    SCOPED_TRACE(bits);
    CKL_ByteString public_blob(kUntouched), private_blob(kUntouched);
    EXPECT_FALSE(PDF_RSADeriveKeyPair(bits, "seed", "", public_blob, private_blob));
    EXPECT_EQ(Str(public_blob), kUntouched);
    EXPECT_EQ(Str(private_blob), kUntouched);
  }
}

TEST(RsaKeyDerivationTest, ReduceModuloBringsInputsIntoRange) {
  const KeyPair keys = Derive(512, "reduce");
  const std::vector<std::string> pub = Fields(keys.public_blob);
  const std::string n = pub[0];
  // n + 5 reduces to 5 through either blob; n itself to nothing.
  for (bool is_public : {true, false}) {
    SCOPED_TRACE(is_public);
    const std::string& blob = is_public ? keys.public_blob : keys.private_blob;
    CKL_ByteString out(kUntouched);
    EXPECT_TRUE(PDF_RSAReduceModulo(View(Add(n, "\x05")), View(blob), is_public, out));
    EXPECT_EQ(ToHex(Str(out)), "05");
    EXPECT_TRUE(PDF_RSAReduceModulo(View(n), View(blob), is_public, out));
    EXPECT_EQ(Str(out), "");
    EXPECT_TRUE(PDF_RSAReduceModulo(View("\x07"), View(blob), is_public, out));
    EXPECT_EQ(ToHex(Str(out)), "07");
  }
  CKL_ByteString out(kUntouched);
  EXPECT_FALSE(PDF_RSAReduceModulo(View("\x07"), View(Blob({"", "\x11"})), true, out));
  EXPECT_FALSE(PDF_RSAReduceModulo(View("\x07"), View(keys.public_blob.substr(0, 20)), true, out));
  EXPECT_FALSE(PDF_RSAReduceModulo(View("\x07"), View(Blob({"", "\x07", "", "", ""})), false, out));
  EXPECT_EQ(Str(out), kUntouched);
}

}  // namespace kl_rsa_derive_test
