// MD5, SHA-1, SHA-256, SHA-384 and SHA-512 against published values
// (RFC 1321, FIPS 180-4 examples) and values from an independent
// implementation for the padding boundaries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/codecs/kl_md5.h"
#include "pdf/document/kl_sha1.h"
#include "pdf/document/kl_sha2.h"
#include "pdf/document/tests/kl_crypto_test_util.h"

namespace {

using crypto_test::Pattern;
using crypto_test::ToHex;

// One digest algorithm seen through its four entry points.
struct Algorithm {
  const char* name;
  std::string (*one_shot)(std::string_view data);
  // Start, Update in pieces of at most piece bytes, Finish.
  std::string (*in_pieces)(std::string_view data, size_t piece);
};

template <int Size, void (*Digest)(const void*, KL_INT32, KL_BYTE*)>
std::string OneShot(std::string_view data) {
  KL_BYTE out[Size];
  // An empty input is passed as a null pointer: nothing may read it.
  Digest(data.empty() ? nullptr : data.data(), static_cast<KL_INT32>(data.size()), out);
  return ToHex(out, Size);
}

template <typename Context, int Size, void (*Start)(Context*),
          void (*Update)(Context*, const void*, KL_INT32), void (*Finish)(Context*, KL_BYTE*)>
std::string InPieces(std::string_view data, size_t piece) {
  Context context;
  Start(&context);
  for (size_t at = 0; at < data.size(); at += piece) {
    size_t n = std::min(piece, data.size() - at);
    Update(&context, data.data() + at, static_cast<KL_INT32>(n));
  }
  KL_BYTE out[Size];
  Finish(&context, out);
  return ToHex(out, Size);
}

const Algorithm kMD5 = {"MD5", OneShot<16, PDF_MD5Digest>,
                        InPieces<PDF_MD5Context, 16, PDF_MD5Start, PDF_MD5Update, PDF_MD5Finish>};
const Algorithm kSHA1 = {
    "SHA1", OneShot<20, PDF_SHA1Digest>,
    InPieces<PDF_SHA1Context, 20, PDF_SHA1Start, PDF_SHA1Update, PDF_SHA1Finish>};
const Algorithm kSHA256 = {
    "SHA256", OneShot<32, PDF_SHA256Digest>,
    InPieces<PDF_SHA256Context, 32, PDF_SHA256Start, PDF_SHA256Update, PDF_SHA256Finish>};
const Algorithm kSHA384 = {
    "SHA384", OneShot<48, PDF_SHA384Digest>,
    InPieces<PDF_SHA384Context, 48, PDF_SHA384Start, PDF_SHA384Update, PDF_SHA384Finish>};
const Algorithm kSHA512 = {
    "SHA512", OneShot<64, PDF_SHA512Digest>,
    InPieces<PDF_SHA512Context, 64, PDF_SHA512Start, PDF_SHA512Update, PDF_SHA512Finish>};

struct Vector {
  const Algorithm* algorithm;
  std::string input;
  const char* digest;
};

const std::string k448Bits = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string k896Bits =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopq"
    "rsmnopqrstnopqrstu";

std::vector<Vector> Vectors() {
  return {
      // RFC 1321 appendix A.5.
      {&kMD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {&kMD5, "a", "0cc175b9c0f1b6a831c399e269772661"},
      {&kMD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {&kMD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {&kMD5, "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {&kMD5, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {&kMD5,
       "1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // FIPS 180-4 examples: one-block, two-block and one million "a".
      {&kSHA1, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {&kSHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {&kSHA1, k448Bits, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {&kSHA1, std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {&kSHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {&kSHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {&kSHA256, k448Bits, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {&kSHA256, std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {&kSHA384, "",
       "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f148"
       "98b95b"},
      {&kSHA384, "abc",
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134"
       "c825a7"},
      {&kSHA384, k896Bits,
       "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91"
       "746039"},
      {&kSHA384, std::string(1000000, 'a'),
       "9d0e1809716474cb086e834e310a4a1ced149e9c00f248527972cec5704c2a5b07b8b3dc38ecc4ebae97ddd87f"
       "3d8985"},
      {&kSHA512, "",
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d287"
       "7eec2f63b931bd47417a81a538327af927da3e"},
      {&kSHA512, "abc",
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3"
       "feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {&kSHA512, k896Bits,
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4"
       "b5433ac7d329eeb6dd26545e96e55b874be909"},
      {&kSHA512, std::string(1000000, 'a'),
       "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973ebde0ff244877ea60a4cb0432ce5"
       "77c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
      // Padding boundaries: the length field fits in the last block (55,
      // 111), just does not (56, 112), and inputs of a block give or take
      // one byte.
      {&kMD5, Pattern(55), "c9e512626618c9980ef21a96597af94c"},
      {&kMD5, Pattern(56), "ecde7caa08e9f5657c863df107cac60a"},
      {&kMD5, Pattern(63), "2f0301069e1c40af7f6c8f843b1b13f2"},
      {&kMD5, Pattern(64), "b6bf87c24b1bc334e2541387a92b981b"},
      {&kMD5, Pattern(65), "f168246f08b6134d66bd2a10343fa9f1"},
      {&kSHA1, Pattern(55), "749bbefb28edc4638b28b2b9a9e03ab9a4032b90"},
      {&kSHA1, Pattern(56), "a5b6e9c29d201c774753ff8e7fb64931656f5e63"},
      {&kSHA1, Pattern(63), "d1a454409359fc372b4d22b3cea6488d6ba1be00"},
      {&kSHA1, Pattern(64), "39a0d8b645ad85f1f976731ed112ac9455e28b78"},
      {&kSHA1, Pattern(65), "d0c96e18890114a14716e9686528d2e3fdba8d9e"},
      {&kSHA256, Pattern(55), "8aa994584139d128848eeebc4e815639ba5ab6e6e39574195a63ac4f14f7c43b"},
      {&kSHA256, Pattern(56), "ad574708f75c044c9b85de64cb568ee7711ff4f36448c6242f053ba8f6cc2b63"},
      {&kSHA256, Pattern(63), "280ed3e8ff1df845b2e7dfe6ac6cee817bef20e783cc65abc41b818b4d2fe076"},
      {&kSHA256, Pattern(64), "c6ab9724ade5b6a7a1edfffb12f3aa9181351355af8fd08c919952ad211339dd"},
      {&kSHA256, Pattern(65), "788367c73c7ddf4c53f65e68cc0d943e6227ab55b0e78ba63ace822b1c6301c0"},
      {&kSHA384, Pattern(111),
       "5922d169e553267e1846ae2128a026407faf487dab98dfb383e751d3846f82f6edbe70b48b6202327516159d34"
       "0c56a9"},
      {&kSHA384, Pattern(112),
       "b42aff1d6d298152801480cb2b5851c32afe5e5fbae583b0a9b52fe955440c3f276fd812c0f4439cf94c3f9e03"
       "068a21"},
      {&kSHA384, Pattern(127),
       "e0cc0da38b3a32572851d199e9e485afe1e62f5c24ac1c7f0b6680a1ea9febbe49d02923617d02074dd2ad70b5"
       "671389"},
      {&kSHA384, Pattern(128),
       "95ab88109cbf117548a8ad35909ffefa175d06a9c42614b9d359548cff5d550b30affb36ff638cd32aa5f54090"
       "66c68a"},
      {&kSHA384, Pattern(129),
       "1d0599fa8c2d4e8d626778051da62b78a0ecc76cbfdc5687302048373d1f8a5e772f19aeaf7be25f68e0ccf4f0"
       "b7f8a8"},
      {&kSHA512, Pattern(111),
       "da780d8338a8a920ceb6892cb4ecbb0cc0c66956269aadd5dd0f48790a00857bd975890f3b2955a317738cc7a7"
       "70820c29f922ffbc22020f1909d594cc987d1b"},
      {&kSHA512, Pattern(112),
       "053182f7fa4e59f8636e415a77ed4fdc650f0a43834c9d35adf899599c3ab9c4153f02ff50bd01888060cd36a6"
       "fa12d9db242fc35164c80135613514186d5843"},
      {&kSHA512, Pattern(127),
       "a7a75593826fd37d4e60f6101eabb9f8ab1cf4d5319ebc805266d5da8deb5097de1a235fc5d9d3d73c50ac100f"
       "fc75089fb454674ab61232091bd19cbdc67396"},
      {&kSHA512, Pattern(128),
       "df007a08f3aaae47e0c92ef840ecd43645ae6098c819f2a4a66174ef1cd49e5c6dfccf0616895e570b7564af64"
       "1de5863dff9f89c752913d30cf0ecf678e1635"},
      {&kSHA512, Pattern(129),
       "a10ea769b79831bca33e9efb29fc501ded6e9c88885d079acb76eecaa8ac58d68bdc7e00103053e1519352c0d0"
       "64c87accc3d553a6039decc2c4f1e7667eef79"},
  };
}

TEST(DigestTest, PublishedAndBoundaryVectorsInOneCallAndByteByByte) {
  for (const Vector& v : Vectors()) {
    SCOPED_TRACE(std::string(v.algorithm->name) + " of " + std::to_string(v.input.size()) +
                 " bytes");
    EXPECT_EQ(v.algorithm->one_shot(v.input), v.digest);
    EXPECT_EQ(v.algorithm->in_pieces(v.input, v.input.size() + 1), v.digest);
    if (v.input.size() < 1000) {
      EXPECT_EQ(v.algorithm->in_pieces(v.input, 1), v.digest);
    }
  }
}

// Several blocks fed in pieces that straddle block boundaries in every way.
TEST(DigestTest, MultiBlockInputInOddSizedPieces) {
  struct Case {
    const Algorithm* algorithm;
    const char* digest;
  };
  const Case cases[] = {
      {&kMD5, "2b1e78d5765de9e10495a01412a1cf22"},
      {&kSHA1, "414475341017ec91703435a6f290324818f983e9"},
      {&kSHA256, "5097e7d587352f5097062ae679f37bda5802d9f875aba14c8cb4d1a188ada179"},
      {&kSHA384,
       "4f33e6bdc22d2129245d832f3b149770b799aa9e63b4c79bd3073aca7e5afc8332c83cace1f5d81c22a256f09d"
       "cb3f98"},
      {&kSHA512,
       "b41d42e106eca6bf57123566b7ed1550c37d33af23afbfa8e302dfd44c988b3003a26b4140ef42f535e66ea424"
       "e7c4a31616307269e6d520a6508f726da23d0a"},
  };
  const std::string data = Pattern(1000);
  for (const Case& c : cases) {
    for (size_t piece : {3, 7, 13, 55, 63, 65, 111, 127, 129, 333}) {
      SCOPED_TRACE(std::string(c.algorithm->name) + " in pieces of " + std::to_string(piece));
      EXPECT_EQ(c.algorithm->in_pieces(data, piece), c.digest);
    }
  }
}

template <typename Context>
void ExpectEmptyUpdatesChangeNothing(void (*start)(Context*),
                                     void (*update)(Context*, const void*, KL_INT32)) {
  Context context;
  std::memset(&context, 0xA5, sizeof(context));
  start(&context);
  update(&context, "abcde", 5);
  Context before;
  std::memcpy(&before, &context, sizeof(context));
  update(&context, "xyz", 0);
  update(&context, nullptr, 0);
  update(&context, "xyz", -1);
  EXPECT_EQ(std::memcmp(&before, &context, sizeof(context)), 0);
}

TEST(DigestTest, UpdatesOfLengthZeroOrBelowChangeNothing) {
  ExpectEmptyUpdatesChangeNothing(PDF_MD5Start, PDF_MD5Update);
  ExpectEmptyUpdatesChangeNothing(PDF_SHA1Start, PDF_SHA1Update);
  ExpectEmptyUpdatesChangeNothing(PDF_SHA256Start, PDF_SHA256Update);
  ExpectEmptyUpdatesChangeNothing(PDF_SHA384Start, PDF_SHA384Update);
  ExpectEmptyUpdatesChangeNothing(PDF_SHA512Start, PDF_SHA512Update);
}

// Past 2^29 bytes the length in bits no longer fits in 32 bits; the carry
// into the high word must reach the padding.
TEST(DigestTest, InputBeyondFourGigabitsCarriesIntoTheHighLengthWord) {
  const std::string zeros(1 << 20, '\0');
  const int megabytes = 1 << 9;
  PDF_MD5Context md5;
  PDF_SHA1Context sha1;
  PDF_SHA256Context sha256;
  PDF_SHA384Context sha384;
  PDF_SHA512Context sha512;
  PDF_MD5Start(&md5);
  PDF_SHA1Start(&sha1);
  PDF_SHA256Start(&sha256);
  PDF_SHA384Start(&sha384);
  PDF_SHA512Start(&sha512);
  for (int i = 0; i < megabytes; ++i) {
    PDF_MD5Update(&md5, zeros.data(), 1 << 20);
    PDF_SHA1Update(&sha1, zeros.data(), 1 << 20);
    PDF_SHA256Update(&sha256, zeros.data(), 1 << 20);
    PDF_SHA384Update(&sha384, zeros.data(), 1 << 20);
    PDF_SHA512Update(&sha512, zeros.data(), 1 << 20);
  }
  PDF_MD5Update(&md5, zeros.data(), 3);
  PDF_SHA1Update(&sha1, zeros.data(), 3);
  PDF_SHA256Update(&sha256, zeros.data(), 3);
  PDF_SHA384Update(&sha384, zeros.data(), 3);
  PDF_SHA512Update(&sha512, zeros.data(), 3);
  KL_BYTE out[64];
  PDF_MD5Finish(&md5, out);
  EXPECT_EQ(ToHex(out, 16), "f477dd2300ffb741b990c4eac208d915");
  PDF_SHA1Finish(&sha1, out);
  EXPECT_EQ(ToHex(out, 20), "b28134b042220c2b14020c385afce20377858cf2");
  PDF_SHA256Finish(&sha256, out);
  EXPECT_EQ(ToHex(out, 32), "403a955183d83bd37bd31dde74eb3b713fcf99b6ba1a87fa91aa5befe4f51280");
  PDF_SHA384Finish(&sha384, out);
  EXPECT_EQ(
      ToHex(out, 48),
      "a417e6ab6b984c4da6e72e9e338762aff91be4d01a4007614163a8e7cf9062d085395afe3cf537d198fc08e0"
      "61c7b0c2");
  PDF_SHA512Finish(&sha512, out);
  EXPECT_EQ(ToHex(out, 64),
            "3bafe8be7ad46f6d84f47f4d1da9a72b58fc01332b644444456f01e6bd632fa7e7d2b8e81133ccb641f71c"
            "503204b1bd5ff6bb35410709e5493bcd16ec978066");
}

// The records count processed bytes and keep the bytes of an incomplete
// block at the start of their pending buffer, as the context tables say.
TEST(DigestTest, ContextsCountBytesAndHoldThePendingInput) {
  const std::string data = Pattern(300);
  PDF_MD5Context md5;
  PDF_MD5Start(&md5);
  PDF_MD5Update(&md5, data.data(), 70);
  EXPECT_EQ(md5.bits[0], 70u * 8);
  EXPECT_EQ(md5.bits[1], 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(md5.buffer), 6), data.substr(64, 6));

  PDF_SHA1Context sha1;
  PDF_SHA1Start(&sha1);
  PDF_SHA1Update(&sha1, data.data(), 70);
  EXPECT_EQ(sha1.length_low, 70u);
  EXPECT_EQ(sha1.length_high, 0u);
  EXPECT_EQ(sha1.pending, 6u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(sha1.buffer), 6), data.substr(64, 6));

  PDF_SHA256Context sha256;
  PDF_SHA256Start(&sha256);
  EXPECT_EQ(sha256.state[0], 0x6a09e667u);
  PDF_SHA256Update(&sha256, data.data(), 70);
  EXPECT_EQ(sha256.length_low, 70u);
  EXPECT_EQ(sha256.length_high, 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(sha256.buffer), 6), data.substr(64, 6));

  PDF_SHA512Context sha512;
  PDF_SHA384Start(&sha512);
  EXPECT_EQ(sha512.state[0], 0xcbbb9d5dc1059ed8u);
  PDF_SHA512Start(&sha512);
  EXPECT_EQ(sha512.state[0], 0x6a09e667f3bcc908u);
  PDF_SHA512Update(&sha512, data.data(), 140);
  EXPECT_EQ(sha512.length[0], 140u);
  EXPECT_EQ(sha512.length[1] | sha512.length[2] | sha512.length[3], 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(sha512.buffer), 12), data.substr(128, 12));
}

// Plug-ins allocate this context themselves from its documented size.
static_assert(sizeof(PDF_SHA256Context) == 104);

}  // namespace
