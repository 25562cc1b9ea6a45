// Categories 142 and 143 through the tables: RC4 against RFC 6229's key
// streams, SHA-256 and MD5 against FIPS 180-2 and hashlib, raw RSA against
// Python's pow with n, e and d computed from the primes, derived keys and
// the key blob check.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/hft/tests/hft_test_support.h"

namespace hft_crypto_test {

namespace fs = std::filesystem;
using hft_test::Bytes;
using hft_test::Hex;

std::string Unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

std::string Rc4Once(const std::string& key, std::string data) {
  HFT_T(Crypto, CryptRC4)
  (data.data(), static_cast<int32_t>(data.size()), key.data(), static_cast<int32_t>(key.size()));
  return data;
}

// 142/1 then 142/2 over pieces of the given sizes (the rest in one piece).
std::string Rc4Pieces(const std::string& key, std::string data, const std::vector<size_t>& sizes) {
  HFT_RC4Context context;
  HFT_T(Crypto, InitRC4)(&context, key.data(), static_cast<int32_t>(key.size()));
  size_t at = 0;
  for (size_t size : sizes) {
    size = std::min(size, data.size() - at);
    HFT_T(Crypto, ProcessRC4)(&context, data.data() + at, static_cast<int32_t>(size));
    at += size;
  }
  HFT_T(Crypto, ProcessRC4)(&context, data.data() + at, static_cast<int32_t>(data.size() - at));
  return data;
}

std::string Sha256(const std::string& data, const std::vector<size_t>& pieces = {}) {
  HFT_SHA256Context context;
  HFT_T(Crypto, StartSHA256)(&context);
  size_t at = 0;
  for (size_t size : pieces) {
    size = std::min(size, data.size() - at);
    HFT_T(Crypto, UpdateSHA256)(&context, data.data() + at, static_cast<uint32_t>(size));
    at += size;
  }
  HFT_T(Crypto, UpdateSHA256)(&context, data.data() + at, static_cast<uint32_t>(data.size() - at));
  uint8_t digest[32];
  EXPECT_EQ(HFT_T(Crypto, FinishSHA256)(&context, digest), digest);
  return Hex(std::string(reinterpret_cast<char*>(digest), 32));
}

class HFTCryptoPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!hft_test::HavePython("hashlib, random")) GTEST_SKIP() << "/usr/bin/python3 is missing";
    dir_ = hft_test::MakeTempDir("hft_crypto_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  // The script's output lines.
  std::vector<std::string> Python(const std::string& script) {
    const hft_test::Run run = hft_test::RunPython(dir_, script);
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir_;
};

TEST(HFTCrypto, Rc4KnownStreamsAndSplits) {
  // RFC 6229, offsets 0 and 16 of the 40-bit and 128-bit keys.
  const std::string zeros(32, '\0');
  EXPECT_EQ(Hex(Rc4Once(Unhex("0102030405"), zeros)),
            "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919");
  EXPECT_EQ(Hex(Rc4Once(Unhex("0102030405060708090a0b0c0d0e0f10"), zeros)),
            "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c");
  std::mt19937 random(220);
  std::string data(5000, '\0');
  for (char& c : data) c = static_cast<char>(random());
  const std::string key = "a key";
  const std::string once = Rc4Once(key, data);
  EXPECT_EQ(Rc4Once(key, once), data);
  for (int round = 0; round < 20; ++round) {
    std::vector<size_t> sizes;
    for (int i = 0; i < 12; ++i) sizes.push_back(random() % 700);
    EXPECT_EQ(Rc4Pieces(key, data, sizes), once) << round;
  }
  // A length of 0 (or below) leaves the data and the stream alone.
  EXPECT_EQ(Rc4Pieces(key, data, {0, 0, 10, 0}), once);
}

TEST_F(HFTCryptoPeers, Rc4EqualsRfc6229KeyStreamsForEveryKeyLength) {
  // RFC 6229's keys 0x0102... of 40 to 256 bits at its offsets, against a
  // Python RC4 written from the algorithm.
  const std::vector<std::string> want = Python(R"(
def rc4(key, n):
    s = list(range(256)); j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256; s[i], s[j] = s[j], s[i]
    i = j = 0; out = bytearray()
    for _ in range(n):
        i = (i + 1) % 256; j = (j + s[i]) % 256; s[i], s[j] = s[j], s[i]
        out.append(s[(s[i] + s[j]) % 256])
    return bytes(out)
for size in (5, 7, 8, 10, 16, 24, 32):
    print(rc4(bytes(range(1, size + 1)), 4112).hex())
)");
  ASSERT_EQ(want.size(), 7u);
  const size_t offsets[] = {0,    16,   240,  256,  496,  512,  752,  768,  1008,
                            1024, 1520, 1536, 2032, 2048, 3056, 3072, 4080, 4096};
  std::mt19937 random(6229);
  int row = 0;
  for (size_t size : {5, 7, 8, 10, 16, 24, 32}) {
    std::string key;
    for (size_t i = 1; i <= size; ++i) key += static_cast<char>(i);
    const std::string zeros(4112, '\0');
    std::vector<size_t> sizes;
    for (int i = 0; i < 30; ++i) sizes.push_back(random() % 300);
    const std::string one = Hex(Rc4Once(key, zeros));
    const std::string split = Hex(Rc4Pieces(key, zeros, sizes));
    for (size_t offset : offsets) {
      EXPECT_EQ(one.substr(2 * offset, 32), want[row].substr(2 * offset, 32))
          << size << " at " << offset;
      EXPECT_EQ(split.substr(2 * offset, 32), want[row].substr(2 * offset, 32))
          << size << " at " << offset;
    }
    ++row;
  }
}

TEST(HFTCrypto, Sha256FipsMessagesAndContextRules) {
  EXPECT_EQ(Sha256(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string m448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  EXPECT_EQ(Sha256(m448), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256(m448, {1, 0, 30, 7}), Sha256(m448));
  std::vector<size_t> uneven;
  for (size_t i = 0; i < 3000; ++i) uneven.push_back(i * 7 % 641);
  EXPECT_EQ(Sha256(std::string(1000000, 'a'), uneven),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  // Finish leaves the context as it was: finishing twice gives one digest,
  // and more data after a finish continues the message.
  HFT_SHA256Context context;
  HFT_T(Crypto, StartSHA256)(&context);
  HFT_T(Crypto, UpdateSHA256)(&context, "ab", 2);
  HFT_SHA256Context before = context;
  uint8_t first[32], second[32];
  HFT_T(Crypto, FinishSHA256)(&context, first);
  EXPECT_EQ(std::memcmp(&before, &context, sizeof(context)), 0);
  HFT_T(Crypto, UpdateSHA256)(&context, "c", 0);
  EXPECT_EQ(std::memcmp(&before, &context, sizeof(context)), 0);
  HFT_T(Crypto, FinishSHA256)(&context, second);
  EXPECT_EQ(std::memcmp(first, second, 32), 0);
  HFT_T(Crypto, UpdateSHA256)(&context, "c", 1);
  HFT_T(Crypto, FinishSHA256)(&context, second);
  EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(second), 32)), Sha256("abc"));
  EXPECT_EQ(context.lengthLow, 3u);
  EXPECT_EQ(context.lengthHigh, 0u);
}

TEST(HFTCrypto, Md5AndReservedIndexes) {
  Bytes out("old content");
  EXPECT_EQ(HFT_T(Crypto, DigestMD5)("", 0, out.h), 16);
  EXPECT_EQ(Hex(out.str()), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(HFT_T(Crypto, DigestMD5)("abc", 3, out.h), 16);
  EXPECT_EQ(Hex(out.str()), "900150983cd24fb0d6963f7d28e17f72");
  Reader_HFTServer* server = hft_test::Server();
  for (auto [category, index] : {std::pair{142, 6}, {143, 5}, {143, 6}, {143, 7}, {143, 10}})
    EXPECT_EQ(server->GetEntry(category, index, nullptr), nullptr) << category << "/" << index;
  EXPECT_EQ(HFT_T(RSA, ReturnZero)(), 0);
}

TEST_F(HFTCryptoPeers, Sha256AndMd5EqualHashlibOnRandomBuffers) {
  std::mt19937 random(180);
  std::ostringstream input;
  std::vector<std::string> ours;
  for (int i = 0; i < 1000; ++i) {
    std::string data(random() % 300, '\0');
    for (char& c : data) c = static_cast<char>(random());
    std::vector<size_t> pieces;
    for (int k = 0; k < 4; ++k) pieces.push_back(random() % 90);
    Bytes md5;
    HFT_T(Crypto, DigestMD5)(data.data(), static_cast<int32_t>(data.size()), md5.h);
    input << Hex(data) << "\n";
    ours.push_back(Sha256(data, pieces) + " " + Hex(md5.str()));
  }
  hft_test::WriteFile(dir_ / "buffers.txt", input.str());
  const std::vector<std::string> want = Python(R"(
import hashlib
for line in open('buffers.txt'):
    data = bytes.fromhex(line.strip())
    print(hashlib.sha256(data).hexdigest(), hashlib.md5(data).hexdigest())
)");
  ASSERT_EQ(want.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], want[i]) << i;
}

struct Keys {
  std::string public_blob;
  std::string private_blob;
};

Keys Derive(int32_t bits, const char* seed, const char* extra = nullptr) {
  Bytes pub, priv;
  HFT_T(RSA, DeriveKeyPair)(bits, seed, extra, pub.h, priv.h);
  return {pub.str(), priv.str()};
}

std::string Call(void (*entry)(HFT_ByteString, HFT_ByteString, HFT_ByteString),
                 const std::string& data, const std::string& key,
                 const std::string& old = "untouched") {
  Bytes in(data), blob(key), out(old);
  entry(in.h, blob.h, out.h);
  return out.str();
}

int32_t Check(const std::string& blob, int32_t bits, bool is_public) {
  Bytes key(blob);
  int32_t error = -1;
  const int32_t good = HFT_T(RSA, CheckKeyBlob)(key.h, bits, is_public ? 1 : 0, &error);
  EXPECT_EQ(good, error == 0 ? 1 : 0);
  return error;
}

TEST(HFTRSA, DerivedKeysAreFixedBySeedAndSize) {
  const Keys a = Derive(512, "the seed");
  const Keys b = Derive(512, "the seed", "another third argument");
  EXPECT_EQ(Hex(a.public_blob), Hex(b.public_blob));
  EXPECT_EQ(Hex(a.private_blob), Hex(b.private_blob));
  EXPECT_EQ(Derive(512, nullptr).public_blob, Derive(512, "").public_blob);
  EXPECT_NE(Derive(512, "the seed!").public_blob, a.public_blob);
  // Sizes the derivation refuses write nothing.
  Bytes pub("old"), priv("old");
  HFT_T(RSA, DeriveKeyPair)(8, "seed", nullptr, pub.h, priv.h);
  EXPECT_EQ(pub.str(), "old");
  EXPECT_EQ(priv.str(), "old");
}

TEST(HFTRSA, FiveHundredDerivedPrivateBlobsPassTheCheck) {
  // Each of dp, dq and u has a zero top byte about once in 200; written with
  // their minimal lengths about one key in seventy would fail with error 2.
  int refused = 0;
  for (int i = 0; i < 500; ++i) {
    const std::string seed = "seed " + std::to_string(i);
    const Keys keys = Derive(512, seed.c_str());
    refused += Check(keys.private_blob, 512, false) != 0;
    refused += Check(keys.public_blob, 512, true) != 0;
  }
  EXPECT_EQ(refused, 0);
}

TEST(HFTRSA, KeyBlobCheckEdgeCases) {
  const Keys keys = Derive(1024, "check");
  std::string other_u = keys.private_blob;
  other_u[other_u.size() - 1] ^= 0x02;
  EXPECT_EQ(Check(other_u, 1024, false), 4);
  EXPECT_EQ(Check(keys.private_blob + "x", 1024, false), 1);
  EXPECT_EQ(Check(keys.public_blob.substr(0, 136), 1024, true), 1);
  EXPECT_EQ(Check(keys.private_blob, 1024, false), 0);
  // The error out pointer may be null.
  Bytes key(keys.private_blob);
  EXPECT_EQ(HFT_T(RSA, CheckKeyBlob)(key.h, 1024, 0, nullptr), 1);
}

TEST(HFTRSA, RawOperationsKeepTheirLimitsAndRoundTrip) {
  const Keys keys = Derive(1024, "limits");
  const auto encrypt = HFT_T(RSA, EncryptRaw);
  const auto decrypt = HFT_T(RSA, DecryptRaw);
  EXPECT_NE(Call(encrypt, std::string(117, '\x7f'), keys.public_blob), "untouched");
  EXPECT_EQ(Call(encrypt, std::string(118, '\x01'), keys.public_blob), "untouched");
  EXPECT_EQ(Call(encrypt, "", keys.public_blob), "");
  // Leading zero bytes are not restored.
  const std::string message = std::string("\0\0\x05hello", 8);
  EXPECT_EQ(Call(decrypt, Call(encrypt, message, keys.public_blob), keys.private_blob),
            message.substr(2));
  Bytes data("signed data"), sig, pub(keys.public_blob);
  HFT_T(RSA, SignSHA1)(data.h, Bytes(keys.private_blob).h, sig.h);
  EXPECT_EQ(HFT_T(RSA, VerifySHA1)(data.h, sig.h, pub.h), 1);
  Bytes padded(std::string(3, '\0') + sig.str()), changed("signed datb");
  EXPECT_EQ(HFT_T(RSA, VerifySHA1)(data.h, padded.h, pub.h), 1);
  EXPECT_EQ(HFT_T(RSA, VerifySHA1)(changed.h, sig.h, pub.h), 0);
  // Blobs the check refuses are read no further than their bytes and leave
  // out unchanged.
  for (const std::string& bad : {std::string(), std::string("\0\0\0\x40", 4) + "short",
                                 std::string(20, '\0'), std::string("\xff\xff\xff\xff", 4)}) {
    EXPECT_EQ(Call(encrypt, "x", bad), "untouched");
    EXPECT_EQ(Call(decrypt, "x", bad), "untouched");
    EXPECT_EQ(Call(HFT_T(RSA, SignSHA1), "x", bad), "untouched");
    Bytes blob(bad);
    EXPECT_EQ(HFT_T(RSA, VerifySHA1)(data.h, sig.h, blob.h), 0);
  }
}

TEST(HFTRSA, EntriesServeSeveralThreadsAtOnce) {
  // Each thread has its own seed, context and strings; the results equal
  // those of one thread alone.
  auto work = [](int id) {
    const std::string seed = "thread " + std::to_string(id);
    const Keys keys = Derive(512, seed.c_str());
    const std::string cipher = Call(HFT_T(RSA, EncryptRaw), seed, keys.public_blob);
    std::string digests;
    for (int i = 0; i < 50; ++i) digests += Sha256(seed + std::to_string(i), {3, 5});
    return Hex(keys.public_blob) + Hex(cipher) +
           Call(HFT_T(RSA, DecryptRaw), cipher, keys.private_blob) + digests;
  };
  std::vector<std::string> alone, together(4);
  for (int id = 0; id < 4; ++id) alone.push_back(work(id));
  std::vector<std::thread> threads;
  for (int id = 0; id < 4; ++id) threads.emplace_back([&, id] { together[id] = work(id); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(together, alone);
}

TEST_F(HFTCryptoPeers, RawRsaEqualsPythonPowAndDerivedPrimesLieInTheirRanges) {
  std::mt19937 random(143);
  std::ostringstream input;
  std::vector<std::string> ours;
  for (int32_t bits : {511, 512, 1023, 1024, 2048}) {
    const Keys keys = Derive(bits, ("pow " + std::to_string(bits)).c_str());
    std::string message(bits / 8 - 12, '\0'), cipher(bits / 8 + 1, '\0'), signed_data(50, '\0');
    for (std::string* s : {&message, &cipher, &signed_data})
      for (char& c : *s) c = static_cast<char>(random());
    const std::string encrypted = Call(HFT_T(RSA, EncryptRaw), message, keys.public_blob);
    const std::string decrypted = Call(HFT_T(RSA, DecryptRaw), cipher, keys.private_blob);
    const std::string signature = Call(HFT_T(RSA, SignSHA1), signed_data, keys.private_blob);
    Bytes data(signed_data), sig(signature), pub(keys.public_blob);
    input << bits << " " << Hex(keys.public_blob) << " " << Hex(keys.private_blob) << " "
          << Hex(message) << " " << Hex(cipher) << " " << Hex(signed_data) << "\n";
    ours.push_back(Hex(encrypted) + " " + Hex(decrypted) + " " + Hex(signature) + " " +
                   std::to_string(HFT_T(RSA, VerifySHA1)(data.h, sig.h, pub.h)));
  }
  hft_test::WriteFile(dir_ / "keys.txt", input.str());
  const std::vector<std::string> want = Python(R"(
import hashlib, math, random
rng = random.Random(64)
def fields(blob):
    out = []
    while len(blob) >= 4:
        n = int.from_bytes(blob[:4], 'big'); out.append(blob[4:4 + n]); blob = blob[4 + n:]
    return out
def prime(n):
    if n < 4: return n in (2, 3)
    d, s = n - 1, 0
    while d % 2 == 0: d //= 2; s += 1
    for _ in range(64):
        x = pow(rng.randrange(2, n - 1), d, n)
        if x in (1, n - 1): continue
        for _ in range(s - 1):
            x = pow(x, 2, n)
            if x == n - 1: break
        else: return False
    return True
def mag(v):
    return v.to_bytes((v.bit_length() + 7) // 8, 'big').hex()
for line in open('keys.txt'):
    bits, pub, priv, message, cipher, data = line.split()
    bits = int(bits)
    p, q, dp, dq, u = [int.from_bytes(f, 'big') for f in fields(bytes.fromhex(priv))]
    if bits % 2 == 0:
        lo, hi = 182 << (bits // 2 - 8), (1 << (bits // 2)) - 1
    else:
        lo, hi = 1 << ((bits - 1) // 2), 181 << ((bits + 1) // 2 - 8)
    assert prime(p) and prime(q), bits
    assert lo <= p <= hi and lo <= q <= hi, bits
    n = p * q
    lcm = (p - 1) * (q - 1) // math.gcd(p - 1, q - 1)
    e = 17
    while math.gcd(e, lcm) != 1: e += 2
    d = pow(e, -1, lcm)
    assert (dp, dq, u) == (d % (p - 1), d % (q - 1), pow(q, -1, p)), bits
    assert [int.from_bytes(f, 'big') for f in fields(bytes.fromhex(pub))] == [n, e], bits
    h = int.from_bytes(hashlib.sha1(bytes.fromhex(data)).digest(), 'big')
    s = pow(h, d, n)
    print(mag(pow(int(message, 16), e, n)), mag(pow(int(cipher, 16), d, n)), mag(s),
          1 if pow(s, e, n) == h else 0)
)");
  ASSERT_EQ(want.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_EQ(ours[i], want[i]) << i;
}

}  // namespace hft_crypto_test
