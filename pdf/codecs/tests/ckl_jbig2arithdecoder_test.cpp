#include "pdf/codecs/ckl_jbig2arithdecoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "pdf/codecs/ckl_jbig2arithiaiddecoder.h"
#include "pdf/codecs/ckl_jbig2arithintdecoder.h"
#include "pdf/codecs/ckl_jbig2bitstream.h"
#include "pdf/codecs/tests/jbig2_test_allocator.h"
#include "pdf/codecs/tests/jbig2_test_encoder.h"

namespace {

using jbig2_test::Bytes;
using jbig2_test::TestAllocator;

TEST(JBig2ArithDecoderTest, DecodesWhatTheEncoderCoded) {
  TestAllocator allocator;
  // Skewed and balanced bit sources over a few contexts, so that both
  // exchanges, both renormalisations and stuffed 0xFF bytes all occur.
  std::vector<std::pair<int, int>> symbols;
  uint32_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1103515245 + 12345;
    const int context = (state >> 8) % 4;
    const int threshold = context == 0 ? 50 : context == 1 ? 5 : context == 2 ? 95 : 1;
    symbols.push_back({context, static_cast<int>((state >> 16) % 100) < threshold ? 1 : 0});
  }
  jbig2_test::MQEncoder encoder(4);
  for (const auto& [context, bit] : symbols) encoder.Encode(context, bit);
  const Bytes data = encoder.Finish();
  bool has_stuffed_ff = false;
  for (size_t i = 0; i + 1 < data.size(); ++i) has_stuffed_ff |= data[i] == 0xFF;
  EXPECT_TRUE(has_stuffed_ff);

  CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
  CKL_JBig2ArithDecoder decoder(&allocator);
  decoder.Start(&stream);
  CKL_JBig2ArithCtx contexts[4] = {};
  for (size_t i = 0; i < symbols.size(); ++i) {
    ASSERT_EQ(decoder.Decode(&contexts[symbols[i].first]), symbols[i].second) << "bit " << i;
  }
  // The decoder rests on the byte before the 0xFF 0xAC end marker or on
  // the marker's 0xFF: moving on by 2 after aligning passes the marker.
  EXPECT_GE(stream.GetPosition() + 2, data.size() - 1);
  EXPECT_LE(stream.GetPosition(), data.size() - 2);
}

TEST(JBig2ArithDecoderTest, EmptyDataDecodesDeterministically) {
  TestAllocator allocator;
  std::vector<int> first, second;
  for (std::vector<int>* bits : {&first, &second}) {
    CKL_JBig2BitStream stream(&allocator, nullptr, 0);
    CKL_JBig2ArithDecoder decoder(&allocator);
    decoder.Start(&stream);
    CKL_JBig2ArithCtx cx = {};
    for (int i = 0; i < 200; ++i) bits->push_back(decoder.Decode(&cx));
    EXPECT_EQ(stream.GetPosition(), 0u);
  }
  EXPECT_EQ(first, second);
}

TEST(JBig2ArithDecoderTest, MarkerIsNeverPassed) {
  TestAllocator allocator;
  const Bytes data = {0x12, 0xFF, 0x90};
  CKL_JBig2BitStream stream(&allocator, data.data(), 3);
  CKL_JBig2ArithDecoder decoder(&allocator);
  decoder.Start(&stream);
  CKL_JBig2ArithCtx cx = {};
  for (int i = 0; i < 500; ++i) decoder.Decode(&cx);
  EXPECT_EQ(stream.GetPosition(), 1u);
}

TEST(JBig2ArithDecoderTest, ConformingStreamsEndFarFromExhaustion) {
  TestAllocator allocator;
  // Streams ending in each probability regime, with and without the
  // closing 0xFF 0xAC: decoding every decision must leave the decoder well
  // short of IsExhausted(), or procedures would cut off real pixels.
  for (int threshold : {0, 1, 50, 99, 100}) {
    for (bool strip_marker : {false, true}) {
      std::vector<int> bits;
      uint32_t state = 777;
      jbig2_test::MQEncoder encoder(1);
      for (int i = 0; i < 30000; ++i) {
        state = state * 1103515245 + 12345;
        bits.push_back(static_cast<int>((state >> 16) % 100) < threshold ? 1 : 0);
        encoder.Encode(0u, bits.back());
      }
      Bytes data = encoder.Finish();
      if (strip_marker) data.resize(data.size() - 2);
      CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
      CKL_JBig2ArithDecoder decoder(&allocator);
      decoder.Start(&stream);
      CKL_JBig2ArithCtx cx = {};
      for (size_t i = 0; i < bits.size(); ++i) {
        ASSERT_EQ(decoder.Decode(&cx), bits[i]) << threshold << " bit " << i;
      }
      EXPECT_FALSE(decoder.IsExhausted()) << threshold << (strip_marker ? " stripped" : "");
    }
  }
}

TEST(JBig2ArithDecoderTest, FillerAloneExhaustsTheDecoder) {
  TestAllocator allocator;
  // With no data every decision soon becomes the likeliest one, which costs
  // almost no bits: the decoder must still say it has run dry within a few
  // million decisions, whatever the data before the end was.
  for (const Bytes& data : {Bytes{}, Bytes{0x12, 0xFF, 0xAC}, Bytes{0x00, 0x00, 0x00}}) {
    CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
    CKL_JBig2ArithDecoder decoder(&allocator);
    decoder.Start(&stream);
    CKL_JBig2ArithCtx cx = {};
    int decisions = 0;
    while (!decoder.IsExhausted() && decisions < 10000000) {
      decoder.Decode(&cx);
      ++decisions;
    }
    EXPECT_TRUE(decoder.IsExhausted()) << data.size() << " bytes";
  }
}

struct IntCase {
  int64_t value;
  bool oob;
};

TEST(JBig2ArithIntDecoderTest, DecodesValuesOfEveryRangeAndOOB) {
  const IntCase cases[] = {
      {0, false},          {1, false},           {3, false},    {-3, false},    {4, false},
      {19, false},         {20, false},          {-83, false},  {84, false},    {339, false},
      {340, false},        {-4435, false},       {4436, false}, {65535, false}, {-1000000, false},
      {0x7FFFFFFF, false}, {-0x7FFFFFFF, false}, {0, true}};
  TestAllocator allocator;
  jbig2_test::MQEncoder encoder(512);
  for (const IntCase& c : cases) {
    if (c.oob) {
      jbig2_test::EncodeOOB(&encoder);
    } else {
      jbig2_test::EncodeInteger(&encoder, c.value);
    }
  }
  const Bytes data = encoder.Finish();
  CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
  CKL_JBig2ArithDecoder decoder(&allocator);
  decoder.Start(&stream);
  auto iax = CKL_JBig2ArithIntDecoder::CreateNew(&allocator);
  ASSERT_TRUE(iax);
  for (const IntCase& c : cases) {
    KL_INT32 value = 12345;
    EXPECT_EQ(iax->Decode(&decoder, &value), c.oob ? 1 : 0) << c.value;
    EXPECT_EQ(value, c.oob ? 0 : c.value);
  }
}

TEST(JBig2ArithIaidDecoderTest, DecodesIdsOfItsCodeLength) {
  TestAllocator allocator;
  for (int code_len : {0, 1, 3, 10}) {
    jbig2_test::MQEncoder encoder(size_t{1} << code_len);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 50; ++i) ids.push_back((i * 37) & ((1u << code_len) - 1));
    for (uint32_t id : ids) jbig2_test::EncodeSymbolId(&encoder, id, code_len);
    const Bytes data = encoder.Finish();
    CKL_JBig2BitStream stream(&allocator, data.data(), static_cast<KL_UINT32>(data.size()));
    CKL_JBig2ArithDecoder decoder(&allocator);
    decoder.Start(&stream);
    auto iaid = CKL_JBig2ArithIaidDecoder::CreateNew(&allocator, static_cast<KL_UINT8>(code_len));
    ASSERT_TRUE(iaid);
    for (uint32_t id : ids) {
      KL_UINT32 value = 0xFFFFFFFF;
      EXPECT_EQ(iaid->Decode(&decoder, &value), 0);
      EXPECT_EQ(value, id) << "code length " << code_len;
    }
  }
}

TEST(JBig2ArithIaidDecoderTest, CreationFailsCleanly) {
  TestAllocator allocator(2);
  EXPECT_FALSE(CKL_JBig2ArithIaidDecoder::CreateNew(&allocator, 4));
  EXPECT_EQ(allocator.live(), 0);
  TestAllocator plenty;
  EXPECT_FALSE(CKL_JBig2ArithIaidDecoder::CreateNew(&plenty, 29));
  TestAllocator failing(2);
  EXPECT_FALSE(CKL_JBig2ArithIntDecoder::CreateNew(&failing));
  EXPECT_EQ(failing.live(), 0);
}

}  // namespace
