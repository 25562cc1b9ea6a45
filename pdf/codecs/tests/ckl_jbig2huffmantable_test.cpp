#include "pdf/codecs/ckl_jbig2huffmantable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/codecs/ckl_jbig2huffmandecoder.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"

namespace {

using jbig2_test::TestAllocator;
using Bytes = std::vector<KL_BYTE>;

class BitWriter {
 public:
  void Put(uint64_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (count_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1) bytes_.back() |= 0x80 >> (count_ % 8);
      ++count_;
    }
  }
  void Put(const std::string& bits) {
    for (char c : bits) Put(c == '1' ? 1 : 0, 1);
  }
  void PutBytes(std::initializer_list<KL_BYTE> bytes) {
    for (KL_BYTE b : bytes) Put(b, 8);
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int count_ = 0;
};

// Every standard table is a complete prefix code (Kraft sum exactly 1) with
// the line counts of T.88 Annex B; a wrong prefix length in the constants
// breaks this.
TEST(JBig2HuffmanTableTest, StandardTablesAreCompletePrefixCodes) {
  const int kLines[15] = {5, 8, 9, 7, 8, 14, 15, 21, 22, 21, 14, 14, 14, 7, 13};
  const int kHTOOB[15] = {0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0};
  TestAllocator allocator;
  for (int n = 1; n <= 15; ++n) {
    auto table = CKL_JBig2HuffmanTable::CreateStandard(&allocator, n);
    ASSERT_TRUE(table && table->IsOK());
    EXPECT_EQ(table->GetLineCount(), kLines[n - 1]) << "B." << n;
    EXPECT_EQ(table->IsHTOOB(), kHTOOB[n - 1] != 0) << "B." << n;
    uint64_t kraft = 0;
    for (KL_INT32 i = 0; i < table->GetLineCount(); ++i) {
      const KL_INT32 length = table->GetPrefixLength(i);
      if (length > 0) kraft += uint64_t{1} << (32 - length);
      for (KL_INT32 j = 0; j < i; ++j) {
        const KL_INT32 other = table->GetPrefixLength(j);
        if (length == 0 || other == 0) continue;
        const KL_INT32 shorter = std::min(length, other);
        EXPECT_NE(static_cast<uint32_t>(table->GetCode(i)) >> (length - shorter),
                  static_cast<uint32_t>(table->GetCode(j)) >> (other - shorter))
            << "B." << n << " lines " << j << " and " << i << " share a prefix";
      }
    }
    EXPECT_EQ(kraft, uint64_t{1} << 32) << "B." << n;
  }
  EXPECT_FALSE(CKL_JBig2HuffmanTable::CreateStandard(&allocator, 0));
  EXPECT_FALSE(CKL_JBig2HuffmanTable::CreateStandard(&allocator, 16));
}

struct DecodeCase {
  int table;
  std::string bits;
  KL_INT32 result;
  KL_INT32 value;
};

TEST(JBig2HuffmanDecoderTest, DecodesValuesRangesAndOOB) {
  const DecodeCase cases[] = {
      {1,
       "0"
       "0101",
       0, 5},
      {1,
       "10"
       "00000000",
       0, 16},
      {1,
       "110"
       "0000000000000011",
       0, 275},
      {1,
       "111"
       "00000000000000000000000000000001",
       0, 65809},
      {2, "111111", 1, 0},
      {2,
       "111110"
       "00000000000000000000000000000000",
       0, 75},
      {3,
       "11111111"
       "00000000000000000000000000000011",
       0, -260},
      {3,
       "11111110"
       "00000001",
       0, -255},
      {14, "0", 0, 0},
      {14, "110", 0, 1},
      {15,
       "1111100"
       "0000",
       0, -24},
      {15,
       "1111110"
       "00000000000000000000000000000001",
       0, -26},
      {8, "01", 1, 0},
      {1, "", -1, 0},
      {8, "11111111", -1, 0},
  };
  TestAllocator allocator;
  for (const DecodeCase& c : cases) {
    auto table = CKL_JBig2HuffmanTable::CreateStandard(&allocator, c.table);
    BitWriter writer;
    writer.Put(c.bits);
    CKL_JBig2BitStream stream(&allocator, writer.bytes().data(),
                              static_cast<KL_UINT32>(writer.bytes().size()));
    CKL_JBig2HuffmanDecoder decoder(&allocator, &stream);
    KL_INT32 value = 0;
    EXPECT_EQ(decoder.Decode(table.get(), &value), c.result) << "B." << c.table << " " << c.bits;
    if (c.result == 0) {
      EXPECT_EQ(value, c.value) << "B." << c.table << " " << c.bits;
    }
  }
}

TEST(JBig2HuffmanDecoderTest, CodeMatchingNoLineFails) {
  TestAllocator allocator;
  CKL_JBig2HuffmanTable table(&allocator);
  const KL_JBig2TableLine lines[] = {{2, 0, 7}, {0, 32, 0}, {0, 32, 8}};
  ASSERT_TRUE(table.InitFromLines(lines, 3, 0));
  const Bytes data = {0xFF, 0xFF};
  CKL_JBig2BitStream stream(&allocator, data.data(), 2);
  CKL_JBig2HuffmanDecoder decoder(&allocator, &stream);
  KL_INT32 value;
  EXPECT_EQ(decoder.Decode(&table, &value), -1);
}

Bytes UserTable(bool htoob) {
  // HTPS 2, HTRS 1, HTLOW 0, HTHIGH 1; one line (PREFLEN 1, RANGELEN 0),
  // lower PREFLEN 2, upper PREFLEN 3, OOB PREFLEN 3.
  BitWriter writer;
  writer.Put((htoob ? 1 : 0) | (1 << 1), 8);
  writer.Put(0, 32);
  writer.Put(1, 32);
  writer.Put(
      "01"
      "0");
  writer.Put("10");
  writer.Put("11");
  if (htoob) writer.Put("11");
  return writer.bytes();
}

TEST(JBig2HuffmanTableTest, ParsesUserTable) {
  TestAllocator allocator;
  for (bool htoob : {false, true}) {
    const Bytes data = UserTable(htoob);
    CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
    CKL_JBig2HuffmanTable table(&allocator);
    ASSERT_TRUE(table.ParseFromStream(&stream));
    ASSERT_EQ(table.GetLineCount(), htoob ? 4 : 3);
    EXPECT_EQ(table.GetRangeLow(0), 0);
    EXPECT_EQ(table.GetRangeLow(1), -1);
    EXPECT_EQ(table.GetRangeLength(1), 32);
    EXPECT_EQ(table.GetRangeLow(2), 1);
    // Codes: line 0 "0", lower "10", upper "110", OOB "111".
    BitWriter writer;
    writer.Put(
        "0"
        "10"
        "00000000000000000000000000000010"
        "110"
        "00000000000000000000000000000100");
    if (htoob) writer.Put("111");
    CKL_JBig2BitStream values(&allocator, writer.bytes().data(),
                              static_cast<KL_UINT32>(writer.bytes().size()));
    CKL_JBig2HuffmanDecoder decoder(&allocator, &values);
    KL_INT32 value;
    ASSERT_EQ(decoder.Decode(&table, &value), 0);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(decoder.Decode(&table, &value), 0);
    EXPECT_EQ(value, -3);
    ASSERT_EQ(decoder.Decode(&table, &value), 0);
    EXPECT_EQ(value, 5);
    if (htoob) {
      EXPECT_EQ(decoder.Decode(&table, &value), 1);
    }
  }
}

TEST(JBig2HuffmanTableTest, UserTableCutShortKeepsTheBitsPresent) {
  // HTPS 4, HTRS 8; HTLOW 0, HTHIGH 100: one line with RANGELEN cut to the
  // 4 bits 0111 by the end of the data (a 7-bit range, reaching 128).
  BitWriter writer;
  writer.Put((3 << 1) | (7 << 4), 8);
  writer.Put(0, 32);
  writer.Put(100, 32);
  writer.Put(
      "0001"
      "0111");
  TestAllocator allocator;
  CKL_JBig2BitStream stream(&allocator, writer.bytes().data(),
                            static_cast<KL_UINT32>(writer.bytes().size()));
  CKL_JBig2HuffmanTable table(&allocator);
  ASSERT_TRUE(table.ParseFromStream(&stream));
  EXPECT_EQ(table.GetLineCount(), 3);
  EXPECT_EQ(table.GetRangeLength(0), 7);
  EXPECT_EQ(table.GetPrefixLength(1), 0);
  EXPECT_EQ(table.GetPrefixLength(2), 0);
}

TEST(JBig2HuffmanTableTest, UserTableFailsWhenDataEnds) {
  TestAllocator allocator;
  const Bytes cases[] = {
      {},
      {0x02, 0, 0, 0},
      {0x02, 0, 0, 0, 0, 0, 0, 0},
      // HTHIGH 1000 with lines of RANGELEN 0: the data ends long before.
      {0x02, 0, 0, 0, 0, 0, 0, 0x03, 0xE8, 0x40},
  };
  for (const Bytes& data : cases) {
    CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
    CKL_JBig2HuffmanTable table(&allocator);
    EXPECT_FALSE(table.ParseFromStream(&stream)) << data.size();
    EXPECT_FALSE(table.IsOK());
  }
  EXPECT_EQ(allocator.live(), 0);
}

TEST(JBig2HuffmanTableTest, WideRangeNearTheTopDoesNotWrap) {
  // HTLOW 0x7FFFFF00, HTHIGH 0x7FFFFFFF; lines of RANGELEN 31 would wrap a
  // 32-bit running value and never reach HTHIGH.
  BitWriter writer;
  writer.Put((7 << 1) | (7 << 4), 8);
  writer.Put(0x7FFFFF00, 32);
  writer.Put(0x7FFFFFFF, 32);
  writer.Put(1, 8);
  writer.Put(31, 8);
  writer.Put(2, 8);
  writer.Put(2, 8);
  TestAllocator allocator;
  CKL_JBig2BitStream stream(&allocator, writer.bytes().data(),
                            static_cast<KL_UINT32>(writer.bytes().size()));
  CKL_JBig2HuffmanTable table(&allocator);
  ASSERT_TRUE(table.ParseFromStream(&stream));
  EXPECT_EQ(table.GetLineCount(), 3);
}

TEST(JBig2HuffmanTableTest, LongUserTableGrowsInFewSteps) {
  // HTPS 1, HTRS 1, the whole 32-bit range: every 2 bits of the 64 KB after
  // the header is a line of RANGELEN 0 or 1, so the table takes all of them.
  BitWriter writer;
  writer.Put(0, 8);
  writer.Put(0x80000000u, 32);
  writer.Put(0x7FFFFFFF, 32);
  for (int i = 0; i < (64 << 10); ++i) writer.Put(i % 3 == 0 ? 0x99 : 0x00, 8);
  TestAllocator allocator;
  CKL_JBig2BitStream stream(&allocator, writer.bytes().data(),
                            static_cast<KL_UINT32>(writer.bytes().size()));
  CKL_JBig2HuffmanTable table(&allocator);
  EXPECT_FALSE(table.ParseFromStream(&stream));  // the data ends before HTHIGH
  // 262144 lines: growing by doubling asks a few dozen times, not once per
  // 16 lines for each of the three arrays (about 49000 requests).
  EXPECT_LT(allocator.requests(), 100);
}

TEST(JBig2HuffmanTableTest, CodesOfEachLengthFollowLineOrder) {
  // Lines of prefix lengths 3 2 3 1 0: canonical codes by length, in line
  // order within a length (1: 0; 2: 10; 3: 110, 111); length 0 has none.
  const KL_JBig2TableLine lines[] = {{3, 0, 0}, {2, 0, 1}, {3, 0, 2}, {1, 0, 3}, {0, 0, 4}};
  TestAllocator allocator;
  CKL_JBig2HuffmanTable table(&allocator);
  ASSERT_TRUE(table.InitFromLines(lines, 5, 0));
  const int expected[] = {0b110, 0b10, 0b111, 0b0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table.GetCode(i), expected[i]) << i;
}

}  // namespace
