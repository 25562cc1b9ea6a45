#include "base/ckl_bitstream.h"

#include <gtest/gtest.h>

namespace {

TEST(CKLBitStream, ReadsMostSignificantBitFirst) {
  const KL_BYTE data[] = {0xA0, 0x5C};
  CKL_BitStream bits;
  bits.Init(data, sizeof(data));
  EXPECT_EQ(bits.GetBitSize(), 16u);
  EXPECT_EQ(bits.GetBits(3), 5u);  // 101
  EXPECT_EQ(bits.GetPos(), 3u);
  EXPECT_EQ(bits.GetBits(9), 0x005u);  // 00000 0101
  EXPECT_EQ(bits.GetBits(4), 0xCu);
  EXPECT_EQ(bits.GetPos(), 16u);
}

TEST(CKLBitStream, ByteAlignMovesToTheNextByteOnly) {
  const KL_BYTE data[] = {0xFF, 0x12, 0x34};
  CKL_BitStream bits;
  bits.Init(data, sizeof(data));
  bits.ByteAlign();  // already aligned
  EXPECT_EQ(bits.GetPos(), 0u);
  bits.GetBits(1);
  bits.ByteAlign();
  EXPECT_EQ(bits.GetPos(), 8u);
  EXPECT_EQ(bits.GetBits(8), 0x12u);
}

TEST(CKLBitStream, ReadsFullWordsAcrossFiveBytes) {
  const KL_BYTE data[] = {0x81, 0x23, 0x45, 0x67, 0x89};
  CKL_BitStream bits;
  bits.Init(data, sizeof(data));
  EXPECT_EQ(bits.GetBits(32), 0x81234567u);
  bits.Init(data, sizeof(data));
  bits.GetBits(4);
  EXPECT_EQ(bits.GetBits(32), 0x12345678u);
  EXPECT_EQ(bits.GetBits(4), 9u);
}

TEST(CKLBitStream, RefusesReadsPastTheEndWithoutMoving) {
  const KL_BYTE data[] = {0xFF, 0xFF};
  CKL_BitStream bits;
  bits.Init(data, sizeof(data));
  bits.GetBits(8);
  EXPECT_EQ(bits.GetBits(9), 0u);  // 8 bits left
  EXPECT_EQ(bits.GetPos(), 8u);
  EXPECT_EQ(bits.GetBits(8), 0xFFu);
  EXPECT_EQ(bits.GetBits(1), 0u);
  EXPECT_EQ(bits.GetPos(), 16u);

  bits.Init(data, sizeof(data));
  EXPECT_EQ(bits.GetBits(0), 0u);
  EXPECT_EQ(bits.GetBits(33), 0u);  // wider than the result
  EXPECT_EQ(bits.GetBits(17), 0u);  // wider than the whole stream
  EXPECT_EQ(bits.GetPos(), 0u);

  bits.Init(nullptr, 0);
  EXPECT_EQ(bits.GetBits(1), 0u);
  bits.ByteAlign();
  EXPECT_EQ(bits.GetPos(), 0u);
}

}  // namespace
