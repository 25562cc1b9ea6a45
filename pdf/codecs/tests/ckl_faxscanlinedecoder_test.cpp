// The fax decoders against libtiff's fax encoder: bilevel pictures are written
// as uncompressed TIFFs, coded with tiffcp, and the strips decoded here must
// give back the pictures.
#include "pdf/codecs/ckl_faxscanlinedecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "pdf/codecs/kl_fax.h"
#include "pdf/codecs/tests/bilevel_tiff.h"

namespace {

using bilevel_tiff::Image;

struct Picture {
  const char* name;
  std::function<Image()> make;
};

const Picture kPictures[] = {
    {"Page1728", [] { return bilevel_tiff::MakeShapes(1728, 80, 1); }},
    {"Shapes300", [] { return bilevel_tiff::MakeShapes(300, 120, 7); }},
    {"Noise37", [] { return bilevel_tiff::MakeNoise(37, 23, 3); }},
    {"Runs6000", [] { return bilevel_tiff::MakeRuns(6000, 36); }},
    {"OnePixelWide", [] { return bilevel_tiff::MakeNoise(1, 16, 5); }},
};

// tiffcp's codings and the CCITTFaxDecode parameters that describe them.
struct Coding {
  const char* name;
  const char* tiffcp;
  int K;
  bool end_of_line;
  bool byte_align;
};

const Coding kCodings[] = {
    {"G3_1D", "g3:1d", 0, true, false},
    {"G3_1D_NoEndOfLineFlag", "g3:1d", 0, false, false},
    {"G3_1D_ByteAligned", "g3:1d:fill", 0, true, true},
    {"G3_2D", "g3:2d", 4, true, false},
    {"G3_2D_ByteAligned", "g3:2d:fill", 4, true, true},
    // Files converted from such TIFFs often claim the alignment but leave
    // EndOfLine false: the fill then sits in front of each EOL.
    {"G3_1D_ByteAlignedNoEndOfLineFlag", "g3:1d:fill", 0, false, true},
    {"G3_2D_ByteAlignedNoEndOfLineFlag", "g3:2d:fill", 4, false, true},
    {"G4", "g4", -1, false, false},
};

// Codes picture with tiffcp; the strip bytes, or nothing (with a test
// failure) when the tools misbehave.
std::optional<bilevel_tiff::Tiff> CodeWithTiffcp(const Image& picture, const char* coding) {
  bilevel_tiff::ScopedTempDir temp;
  const std::string& dir = temp.path();
  std::string plain = dir + "/plain.tif", coded = dir + "/coded.tif", back = dir + "/back.tif";
  EXPECT_TRUE(bilevel_tiff::WriteTiff(plain, picture));
  std::string rows = " -r " + std::to_string(picture.height) + " ";
  if (!bilevel_tiff::Run("tiffcp -c " + std::string(coding) + rows + plain + " " + coded)) {
    ADD_FAILURE() << "tiffcp -c " << coding << " failed";
    return std::nullopt;
  }
  // libtiff must read its own coding back to the picture, or the comparison
  // below would prove nothing.
  EXPECT_TRUE(bilevel_tiff::Run("tiffcp -c none " + coded + " " + back));
  std::optional<bilevel_tiff::Tiff> plain_back = bilevel_tiff::ReadTiff(back);
  EXPECT_TRUE(plain_back && bilevel_tiff::PixelsOf(*plain_back) &&
              bilevel_tiff::PixelsOf(*plain_back)->bits == picture.bits);
  return bilevel_tiff::ReadTiff(coded);
}

std::vector<uint8_t> DecodeAllRows(CKL_ScanlineReader& reader) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < reader.Height(); ++y) {
    const KL_BYTE* row = reader.Line(y);
    if (!row) break;
    rows.insert(rows.end(), row, row + reader.Pitch());
  }
  return rows;
}

class FaxTiffcpTest : public testing::TestWithParam<std::tuple<Picture, Coding>> {
 protected:
  void SetUp() override {
    if (!bilevel_tiff::HaveTool("tiffcp")) GTEST_SKIP() << "tiffcp not installed";
  }
};

TEST_P(FaxTiffcpTest, ScanlineDecoderGivesBackThePicture) {
  const auto& [picture_case, coding] = GetParam();
  Image picture = picture_case.make();
  std::optional<bilevel_tiff::Tiff> coded = CodeWithTiffcp(picture, coding.tiffcp);
  ASSERT_TRUE(coded);
  ASSERT_EQ(coded->compression, coding.K < 0 ? 4 : 3);
  if (coding.K >= 0) {  // T4Options: bit 0 two-dimensional, bit 2 fill bits
    EXPECT_EQ(coded->t4_options & 1, coding.K > 0 ? 1u : 0u);
    EXPECT_EQ(coded->t4_options & 4, coding.byte_align ? 4u : 0u);
  }

  for (bool black_is_1 : {true, false}) {
    std::unique_ptr<CKL_FaxScanlineDecoder> decoder = CKL_FaxScanlineDecoder::Create(
        coded->data.data(), static_cast<KL_UINT32>(coded->data.size()), picture.width,
        picture.height, coding.K, coding.end_of_line, coding.byte_align, black_is_1, 0, 0);
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->Width(), picture.width);
    EXPECT_EQ(decoder->Height(), picture.height);
    EXPECT_EQ(decoder->Pitch(), (picture.width + 31) / 32 * 4);
    std::vector<uint8_t> rows = DecodeAllRows(*decoder);
    ASSERT_EQ(rows.size(), static_cast<size_t>(decoder->Pitch()) * picture.height);
    Image decoded = bilevel_tiff::FromDecoderRows(rows, picture.width, picture.height,
                                                  decoder->Pitch(), black_is_1);
    EXPECT_EQ(decoded.bits, picture.bits) << "BlackIs1 " << black_is_1;
    EXPECT_GT(decoder->SourceBytesUsed(), 0);
    EXPECT_LE(decoder->SourceBytesUsed(), static_cast<KL_INT32>(coded->data.size()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    , FaxTiffcpTest, testing::Combine(testing::ValuesIn(kPictures), testing::ValuesIn(kCodings)),
    [](const testing::TestParamInfo<FaxTiffcpTest::ParamType>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class FaxG4ImageTest : public testing::TestWithParam<Picture> {
 protected:
  void SetUp() override {
    if (!bilevel_tiff::HaveTool("tiffcp")) GTEST_SKIP() << "tiffcp not installed";
  }
};

TEST_P(FaxG4ImageTest, WholeImageDecoderGivesBackThePicture) {
  Image picture = GetParam().make();
  std::optional<bilevel_tiff::Tiff> coded = CodeWithTiffcp(picture, "g4");
  ASSERT_TRUE(coded);
  // Rows of 32-bit words, as the JBIG2 decoder lays out its images, plus a
  // guard row that must stay untouched.
  const int pitch = (picture.width + 31) / 32 * 4;
  std::vector<uint8_t> rows(static_cast<size_t>(pitch) * (picture.height + 1), 0x5A);
  KL_INT32 bitpos = 0;
  KL_FaxG4DecodeImage(nullptr, coded->data.data(), static_cast<KL_UINT32>(coded->data.size()),
                      bitpos, rows.data(), picture.width, picture.height, pitch);
  for (size_t i = static_cast<size_t>(pitch) * picture.height; i < rows.size(); ++i)
    ASSERT_EQ(rows[i], 0x5A) << "wrote past the last row";
  Image decoded = bilevel_tiff::FromDecoderRows(rows, picture.width, picture.height, pitch, false);
  EXPECT_EQ(decoded.bits, picture.bits);
  EXPECT_GT(bitpos, 0);
  EXPECT_LE(bitpos, static_cast<KL_INT32>(coded->data.size() * 8));
}

INSTANTIATE_TEST_SUITE_P(, FaxG4ImageTest, testing::ValuesIn(kPictures),
                         [](const testing::TestParamInfo<Picture>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
