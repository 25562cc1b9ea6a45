// DSA key operations: key generation, signatures both ways with openssl,
// and hostile blobs.
#include "pdf/document/kl_dsa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pdf/document/tests/kl_crypto_test_util.h"
#include "pdf/document/tests/kl_pubkey_test_util.h"

namespace kl_dsa_test {

namespace {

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

KeyPair Generate(const std::string& seed) {
  CKL_ByteString public_blob, private_blob;
  EXPECT_TRUE(PDF_DSAGenerateKeyPair(View(seed), public_blob, private_blob));
  return {Str(public_blob), Str(private_blob)};
}

std::string Sign(const std::string& data, const std::string& private_blob) {
  CKL_ByteString out(kUntouched);
  (void)PDF_DSASignSHA1(View(data), View(private_blob), out);
  return Str(out);
}

bool Verify(const std::string& data, const std::string& signature, const std::string& public_blob) {
  return PDF_DSAVerifySHA1(View(data), View(signature), View(public_blob));
}

// Bit length of a big-endian magnitude.
size_t BitLength(const std::string& magnitude) {
  const std::string m = StripZeros(magnitude);
  if (m.empty()) return 0;
  size_t bits = 8 * m.size();
  for (KL_BYTE top = KL_BYTE(m[0]); !(top & 0x80); top <<= 1) --bits;
  return bits;
}

// One key pair for the suite: generating the domain parameters is the slow
// part.
class DsaTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { keys_ = Generate("suite"); }
  static inline KeyPair keys_;
};

TEST_F(DsaTest, GeneratedBlobsHoldTheDomainAndBothKeys) {
  const std::vector<std::string> pub = Fields(keys_.public_blob);
  const std::vector<std::string> priv = Fields(keys_.private_blob);
  ASSERT_EQ(pub.size(), 4u);
  ASSERT_EQ(priv.size(), 5u);
  EXPECT_EQ(BitLength(pub[0]), 1024u);  // p
  EXPECT_EQ(BitLength(pub[1]), 160u);   // q
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(ToHex(priv[i]), ToHex(pub[i])) << i;
  EXPECT_LE(BitLength(priv[4]), 160u);  // x below q
}

TEST_F(DsaTest, SignatureVerifiesUntilDataSignatureOrKeyChange) {
  const std::string data = "<config signed='yes'/>";
  const std::string signature = Sign(data, keys_.private_blob);
  ASSERT_EQ(signature.size(), 40u);
  EXPECT_TRUE(Verify(data, signature, keys_.public_blob));
  // A new secret per signature: another signature, just as valid.
  const std::string again = Sign(data, keys_.private_blob);
  EXPECT_NE(again, signature);
  EXPECT_TRUE(Verify(data, again, keys_.public_blob));
  EXPECT_TRUE(Verify("", Sign("", keys_.private_blob), keys_.public_blob));

  std::string changed_data = data;
  changed_data[3] ^= 0x20;
  EXPECT_FALSE(Verify(changed_data, signature, keys_.public_blob));
  EXPECT_FALSE(Verify(data + "\n", signature, keys_.public_blob));
  for (size_t at : {0, 19, 20, 39}) {
    std::string changed = signature;
    changed[at] ^= 1;
    EXPECT_FALSE(Verify(data, changed, keys_.public_blob)) << at;
  }
  EXPECT_FALSE(Verify(data, signature.substr(0, 39), keys_.public_blob));
  EXPECT_FALSE(Verify(data, signature + "x", keys_.public_blob));
  EXPECT_FALSE(Verify(data, std::string(40, '\0'), keys_.public_blob));
  EXPECT_FALSE(Verify(data, "", keys_.public_blob));
  // The same domain with another private value.
  const std::vector<std::string> f = Fields(keys_.private_blob);
  const std::string other_private = Blob({f[0], f[1], f[2], f[3], "\x05"});
  EXPECT_FALSE(Verify(data, Sign(data, other_private), keys_.public_blob));
}

TEST_F(DsaTest, TruncatedAndHostileBlobsAreRefused) {
  const std::string& pub = keys_.public_blob;
  const std::string& priv = keys_.private_blob;
  const std::string signature = Sign("data", priv);
  // Exact-size heap copies, so that a read past the end shows under a
  // sanitiser.
  auto refused_public = [&](const std::string& blob) {
    const std::vector<char> copy(blob.begin(), blob.end());
    return !PDF_DSAVerifySHA1("data", View(signature),
                              CKL_ByteStringView(copy.data(), static_cast<int>(copy.size())));
  };
  auto refused_private = [](const std::string& blob) {
    const std::vector<char> copy(blob.begin(), blob.end());
    CKL_ByteString out(kUntouched);
    return !PDF_DSASignSHA1("data", CKL_ByteStringView(copy.data(), static_cast<int>(copy.size())),
                            out) &&
           Str(out) == kUntouched;
  };
  for (size_t size = 0; size < pub.size(); ++size) {
    EXPECT_TRUE(refused_public(pub.substr(0, size))) << size;
  }
  for (size_t size = 0; size < priv.size(); ++size) {
    EXPECT_TRUE(refused_private(priv.substr(0, size))) << size;
  }
  const std::vector<std::string> f = Fields(priv);
  std::string even_p = f[0];
  even_p.back() ^= 1;
  std::string long_q = f[1];
  long_q.insert(0, "\x01");
  // Each domain or key fault is refused by the side that reads it: the
  // verifier reads p, q, g and y, the signer p, q, g and x.
  struct Case {
    const char* name;
    std::vector<std::string> fields;  // p, q, g, y, x
    bool verifier_reads;
    bool signer_reads;
  };
  const Case cases[] = {
      {"zero p", {"", f[1], f[2], f[3], f[4]}, true, true},
      {"even p", {even_p, f[1], f[2], f[3], f[4]}, true, true},
      {"zero q", {f[0], "", f[2], f[3], f[4]}, true, true},
      {"q of 168 bits", {f[0], long_q, f[2], f[3], f[4]}, true, true},
      {"g of 1", {f[0], f[1], "\x01", f[3], f[4]}, true, true},
      {"y of 0", {f[0], f[1], f[2], "", f[4]}, true, false},
      {"x of 0", {f[0], f[1], f[2], f[3], ""}, false, true},
      {"x of q", {f[0], f[1], f[2], f[3], f[1]}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& v = c.fields;
    const std::string public_blob = Blob({v[0], v[1], v[2], v[3]});
    if (c.verifier_reads) {
      EXPECT_TRUE(refused_public(public_blob));
    }
    if (c.signer_reads) {
      EXPECT_TRUE(refused_private(public_blob + Blob({v[4]})));
    }
  }
  std::string huge_length = pub;
  huge_length.replace(0, 4, "\xff\xff\xff\xf0", 4);
  EXPECT_TRUE(refused_public(huge_length));
  EXPECT_TRUE(refused_private(huge_length));
}

TEST(DsaKeyGenerationTest, SameRandomSourceAndSeedGiveTheSameKeyAndSignature) {
  KeyPair a, b, c;
  std::string signature_a, signature_b;
  {
    CountingSource source;
    CountingSource::Reset();
    a = Generate("seed");
    signature_a = Sign("data", a.private_blob);
    CountingSource::Reset();
    b = Generate("seed");
    signature_b = Sign("data", b.private_blob);
    c = Generate("another seed");
  }
  EXPECT_EQ(ToHex(a.public_blob), ToHex(b.public_blob));
  EXPECT_EQ(ToHex(a.private_blob), ToHex(b.private_blob));
  EXPECT_EQ(ToHex(signature_a), ToHex(signature_b));
  EXPECT_TRUE(Verify("data", signature_a, a.public_blob));
  EXPECT_NE(a.public_blob, c.public_blob);
}

TEST(DsaKeyGenerationTest, NothingIsMadeWithoutRandomSource) {
  const KeyPair keys = Generate("seed");
  FailingSource no_randomness;
  CKL_ByteString public_blob(kUntouched), private_blob(kUntouched);
  EXPECT_FALSE(PDF_DSAGenerateKeyPair("seed", public_blob, private_blob));
  EXPECT_EQ(Str(public_blob), kUntouched);
  EXPECT_EQ(Str(private_blob), kUntouched);
  EXPECT_EQ(Sign("data", keys.private_blob), kUntouched);
}

// DER SEQUENCE { INTEGER r, INTEGER s } (short lengths: enough for 160-bit
// q) to and from the r || s form.
std::string DerInteger(std::string magnitude) {
  magnitude = StripZeros(magnitude);
  if (magnitude.empty() || KL_BYTE(magnitude[0]) & 0x80) magnitude.insert(0, 1, '\0');
  return std::string{'\x02', static_cast<char>(magnitude.size())} + magnitude;
}

std::string ToDer(const std::string& signature) {
  const size_t half = signature.size() / 2;
  const std::string body =
      DerInteger(signature.substr(0, half)) + DerInteger(signature.substr(half));
  return std::string{'\x30', static_cast<char>(body.size())} + body;
}

std::string FromDer(const std::string& der, size_t half) {
  std::string out;
  size_t at = 2;
  for (int i = 0; i < 2 && at + 2 <= der.size(); ++i) {
    const size_t n = KL_BYTE(der[at + 1]);
    const std::string value = StripZeros(der.substr(at + 2, n));
    out += std::string(half - std::min(half, value.size()), '\0') + value;
    at += 2 + n;
  }
  return out;
}

// openssl's SHA-1 DSA signatures verify here, and ours there.
TEST(DsaOpensslTest, SignaturesCrossBetweenOpensslAndUs) {
  using pubkey_test::OpensslNumber;
  using pubkey_test::ReadFile;
  using pubkey_test::Run;
  using pubkey_test::WriteFile;
  if (!pubkey_test::HaveTool("openssl")) GTEST_SKIP() << "openssl not installed";
  pubkey_test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string params = dir / "params.pem", key = dir / "key.pem", pub = dir / "pub.pem";
  std::string text;
  ASSERT_TRUE(
      Run("openssl genpkey -genparam -algorithm DSA -pkeyopt dsa_paramgen_bits:1024"
          " -pkeyopt dsa_paramgen_q_bits:160 -out " +
              params,
          text));
  ASSERT_TRUE(Run("openssl genpkey -paramfile " + params + " -out " + key, text));
  ASSERT_TRUE(Run("openssl pkey -in " + key + " -pubout -out " + pub, text));
  ASSERT_TRUE(Run("openssl pkey -in " + key + " -text -noout", text));
  const std::string p = OpensslNumber(text, "P"), q = OpensslNumber(text, "Q"),
                    g = OpensslNumber(text, "G"), y = OpensslNumber(text, "pub"),
                    x = OpensslNumber(text, "priv");
  ASSERT_EQ(BitLength(q), 160u);
  const std::string public_blob = Blob({p, q, g, y});
  const std::string private_blob = Blob({p, q, g, y, x});

  const std::string data = "signed configuration data";
  WriteFile(dir / "data.bin", data);
  ASSERT_TRUE(Run("openssl dgst -sha1 -sign " + key + " -out " + (dir / "theirs.der") + " " +
                      (dir / "data.bin"),
                  text));
  const std::string theirs = FromDer(ReadFile(dir / "theirs.der"), 20);
  ASSERT_EQ(theirs.size(), 40u);
  EXPECT_TRUE(Verify(data, theirs, public_blob));
  EXPECT_FALSE(Verify(data + ".", theirs, public_blob));

  const std::string ours = Sign(data, private_blob);
  ASSERT_EQ(ours.size(), 40u);
  WriteFile(dir / "ours.der", ToDer(ours));
  EXPECT_TRUE(Run("openssl dgst -sha1 -verify " + pub + " -signature " + (dir / "ours.der") + " " +
                      (dir / "data.bin"),
                  text))
      << text;
}

}  // namespace

}  // namespace kl_dsa_test
