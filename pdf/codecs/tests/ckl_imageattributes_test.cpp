#include "pdf/codecs/ckl_imageattributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kAscii = 2, kShort = 3, kRational = 5, kDouble = 12;
constexpr uint16_t kMake = 271, kModel = 272, kSoftware = 305;

// Writes a TIFF structure in either byte order. Offsets are absolute.
class Block {
 public:
  explicit Block(bool big_endian, uint32_t first_directory = 8) : big_(big_endian) {
    const char* mark = big_ ? "MM" : "II";
    bytes_ = {static_cast<uint8_t>(mark[0]), static_cast<uint8_t>(mark[1])};
    U16(42);
    U32(first_directory);
  }

  Block& U16(uint32_t v) {
    Put(v, 2);
    return *this;
  }
  Block& U32(uint32_t v) {
    Put(v, 4);
    return *this;
  }
  Block& Raw(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // A directory entry whose value field holds a number (an offset, or a
  // LONG value).
  Block& Entry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    return U16(tag).U16(type).U32(count).U32(value);
  }
  // An entry whose value of up to four bytes is stored in the entry, SHORTs
  // in the block's order.
  Block& ShortEntry(uint16_t tag, uint16_t value) {
    return U16(tag).U16(kShort).U32(1).U16(value).U16(0);
  }
  Block& TextEntry(uint16_t tag, const char (&text)[4]) {
    U16(tag).U16(kAscii).U32(4);
    return Raw(std::string(text, 4));
  }
  Block& PadTo(size_t size) {
    bytes_.resize(size, 0);
    return *this;
  }
  size_t size() const { return bytes_.size(); }
  const Bytes& bytes() const { return bytes_; }

 private:
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      const int shift = big_ ? (n - 1 - i) * 8 : i * 8;
      bytes_.push_back(static_cast<uint8_t>(v >> shift));
    }
  }

  bool big_;
  Bytes bytes_;
};

// A directory at 8 with Make (out of line), Model and Software (inline),
// X resolution 300/1 and resolution unit 2, then no further directory.
Block Typical(bool big_endian) {
  Block b(big_endian);
  b.U16(5)
      .Entry(kMake, kAscii, 6, 8 + 2 + 5 * 12 + 4)
      .TextEntry(kModel, "M-1")
      .TextEntry(kSoftware, "abc")
      .Entry(KL_EXIFTAG_XRESOLUTION, kRational, 1, 8 + 2 + 5 * 12 + 4 + 6)
      .ShortEntry(KL_EXIFTAG_RESOLUTIONUNIT, 2)
      .U32(0)
      .Raw(std::string("Maker", 6))
      .U32(300)
      .U32(1);
  return b;
}

struct Answer {
  bool ok = false;
  std::optional<std::string> text;  // nothing: *value left alone
};

// Asks for a tag whose value is read as text.
Answer Ask(const Bytes& block, uint16_t tag) {
  CKL_ExifInfo exif;
  EXPECT_TRUE(exif.SetRawBlock(block.data(), static_cast<KL_UINT32>(block.size())));
  const KL_BYTE* value = nullptr;
  Answer answer;
  answer.ok = exif.GetTagValue(tag, &value);
  if (value) answer.text = reinterpret_cast<const char*>(value);
  return answer;
}

TEST(ExifInfoTest, ReadsValuesOfEitherByteOrder) {
  for (bool big : {false, true}) {
    const Bytes block = Typical(big).bytes();
    CKL_ExifInfo exif;
    ASSERT_TRUE(exif.SetRawBlock(block.data(), static_cast<KL_UINT32>(block.size())));
    const KL_BYTE* make = nullptr;
    const KL_BYTE* model = nullptr;
    ASSERT_TRUE(exif.GetTagValue(kMake, &make)) << big;
    ASSERT_TRUE(exif.GetTagValue(kModel, &model)) << big;
    EXPECT_STREQ(reinterpret_cast<const char*>(make), "Maker") << big;
    EXPECT_STREQ(reinterpret_cast<const char*>(model), "M-1") << big;

    // The unit as a number (inch = 1); the resolution's numerator as stored.
    KL_UINT16 unit = 0;
    ASSERT_TRUE(exif.GetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &unit)) << big;
    EXPECT_EQ(unit, 1) << big;
    KL_UINT32 x_resolution = 0;
    ASSERT_TRUE(exif.GetTagValue(KL_EXIFTAG_XRESOLUTION, &x_resolution)) << big;
    const uint8_t expected[4] = {big ? uint8_t{0} : uint8_t{0x2C}, big ? uint8_t{0} : uint8_t{1},
                                 big ? uint8_t{1} : uint8_t{0}, big ? uint8_t{0x2C} : uint8_t{0}};
    EXPECT_EQ(0, std::memcmp(&x_resolution, expected, 4)) << big;

    // Not in the block: true, and the caller's value stays.
    KL_UINT32 y_resolution = 77;
    EXPECT_TRUE(exif.GetTagValue(KL_EXIFTAG_YRESOLUTION, &y_resolution)) << big;
    EXPECT_EQ(y_resolution, 77u) << big;
  }
}

TEST(ExifInfoTest, DirectoryChainAndBadBlocks) {
  // Directory 0 at 8: Make "A0". Directory 1 at 26: Make "B1", Model "C2".
  const Bytes chain = Block(false)
                          .U16(1)
                          .TextEntry(kMake, "A0\0")
                          .U32(26)
                          .U16(2)
                          .TextEntry(kMake, "B1\0")
                          .TextEntry(kModel, "C2\0")
                          .U32(0)
                          .bytes();
  const Bytes type13 =
      Block(false).U16(2).TextEntry(kMake, "ok\0").Entry(kModel, 13, 1, 0).U32(0).bytes();
  const struct {
    const char* name;
    Bytes block;
    uint16_t tag;
    Answer expected;
  } kCases[] = {
      {"first directory wins", chain, kMake, {true, "A0"}},
      {"later directory read", chain, kModel, {true, "C2"}},
      {"missing tag", chain, kSoftware, {true, std::nullopt}},
      {"unknown type spoils all", type13, kMake, {false, std::nullopt}},
      {"eight bytes only", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}, kMake, {false, std::nullopt}},
      {"no byte-order mark",
       Bytes{'I', 'M', 42, 0, 8, 0, 0, 0, 0, 0},
       kMake,
       {false, std::nullopt}},
      {"wrong magic", Bytes{'M', 'M', 42, 0, 0, 0, 0, 8, 0, 0}, kMake, {false, std::nullopt}},
  };
  for (const auto& c : kCases) {
    const Answer answer = Ask(c.block, c.tag);
    EXPECT_EQ(answer.ok, c.expected.ok) << c.name;
    EXPECT_EQ(answer.text, c.expected.text) << c.name;
  }
  CKL_ExifInfo empty;
  const KL_BYTE* value = nullptr;
  EXPECT_FALSE(empty.GetTagValue(kMake, &value));
}

// Lengths, counts and offsets come from the file: none may lead outside
// the block or into an endless walk.
TEST(ExifInfoTest, HostileLengthsAndOffsets) {
  const struct {
    const char* name;
    Bytes block;
    uint16_t tag;
    Answer expected;
  } kCases[] = {
      {"directory points at itself",
       Block(false).U16(1).TextEntry(kMake, "me\0").U32(8).bytes(),
       kMake,
       {true, "me"}},
      {"two directories point at each other",
       Block(false)
           .U16(1)
           .TextEntry(kMake, "d0\0")
           .U32(26)
           .U16(1)
           .TextEntry(kModel, "d1\0")
           .U32(8)
           .bytes(),
       kModel,
       {true, "d1"}},
      {"entry count past the block",
       Block(false).U16(0xFFFF).TextEntry(kMake, "in\0").TextEntry(kModel, "to\0").bytes(),
       kModel,
       {true, "to"}},
      {"next directory offset past the block",
       Block(false).U16(1).TextEntry(kMake, "ok\0").U32(0xFFFFFFF0).bytes(),
       kMake,
       {true, "ok"}},
      {"first directory past the block", Block(false, 4000).PadTo(40).bytes(), kMake, {true, {}}},
      {"value past the block",
       Block(false).U16(2).Entry(kMake, kAscii, 40, 20).TextEntry(kModel, "ok\0").U32(0).bytes(),
       kMake,
       {true, std::nullopt}},
      {"value offset wraps",
       Block(false).U16(1).Entry(kMake, kAscii, 0x20, 0xFFFFFFF0).U32(0).PadTo(64).bytes(),
       kMake,
       {true, std::nullopt}},
      {"count times unit overflows 32 bits",
       Block(false).U16(1).Entry(kMake, kDouble, 0x20000000, 8).U32(0).PadTo(64).bytes(),
       kMake,
       {true, std::nullopt}},
      {"big-endian count past the block",
       Block(true).U16(0x7FFF).TextEntry(kMake, "BE\0").bytes(),
       kMake,
       {true, "BE"}},
  };
  for (const auto& c : kCases) {
    const Answer answer = Ask(c.block, c.tag);
    EXPECT_EQ(answer.ok, c.expected.ok) << c.name;
    EXPECT_EQ(answer.text, c.expected.text) << c.name;
  }

  // A resolution stored as one SHORT: the four bytes asked for are not read
  // beyond the two stored.
  const Bytes short_resolution =
      Block(false).U16(1).ShortEntry(KL_EXIFTAG_XRESOLUTION, 0x1234).U32(0).bytes();
  CKL_ExifInfo exif;
  ASSERT_TRUE(
      exif.SetRawBlock(short_resolution.data(), static_cast<KL_UINT32>(short_resolution.size())));
  KL_UINT32 resolution = 0xFFFFFFFF;
  ASSERT_TRUE(exif.GetTagValue(KL_EXIFTAG_XRESOLUTION, &resolution));
  EXPECT_EQ(resolution, 0x1234u);
}

TEST(ExifInfoTest, NewBlockReplacesTheValuesOfTheOldOne) {
  CKL_ExifInfo exif;
  const Bytes first = Typical(false).bytes();
  ASSERT_TRUE(exif.SetRawBlock(first.data(), static_cast<KL_UINT32>(first.size())));
  const KL_BYTE* value = nullptr;
  ASSERT_TRUE(exif.GetTagValue(kMake, &value));
  const Bytes second = Block(false).U16(1).TextEntry(kModel, "new").U32(0).bytes();
  ASSERT_TRUE(exif.SetRawBlock(second.data(), static_cast<KL_UINT32>(second.size())));
  value = nullptr;
  ASSERT_TRUE(exif.GetTagValue(kMake, &value));
  EXPECT_EQ(value, nullptr);
  ASSERT_TRUE(exif.GetTagValue(kModel, &value));
  EXPECT_STREQ(reinterpret_cast<const char*>(value), "new");
}

// The TIFF module stores the values of its tags directly, in host order.
TEST(ExifInfoTest, DirectlyStoredValues) {
  CKL_ImageAttributes attrs;
  ASSERT_TRUE(attrs.exif_info);
  CKL_ExifInfo& exif = *attrs.exif_info;
  const Bytes block = Typical(true).bytes();
  ASSERT_TRUE(exif.SetRawBlock(block.data(), static_cast<KL_UINT32>(block.size())));
  exif.Clear();
  EXPECT_EQ(exif.GetRawBlock(), nullptr);
  const KL_UINT16 centimetre = 3;
  const float resolution = 118.5f;
  ASSERT_TRUE(exif.SetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &centimetre, 2));
  ASSERT_TRUE(exif.SetTagValue(KL_EXIFTAG_XRESOLUTION, &resolution, 4));
  ASSERT_TRUE(exif.SetTagValue(kMake, "Scanner", 7));
  KL_UINT16 unit = 0;
  ASSERT_TRUE(exif.GetTagValue(KL_EXIFTAG_RESOLUTIONUNIT, &unit));
  EXPECT_EQ(unit, 2);
  KL_UINT32 bits = 0;
  ASSERT_TRUE(exif.GetTagValue(KL_EXIFTAG_XRESOLUTION, &bits));
  float read = 0;
  std::memcpy(&read, &bits, 4);
  EXPECT_EQ(read, resolution);
  const KL_BYTE* make = nullptr;
  ASSERT_TRUE(exif.GetTagValue(kMake, &make));
  EXPECT_STREQ(reinterpret_cast<const char*>(make), "Scanner");
  const KL_BYTE* model = nullptr;
  ASSERT_TRUE(exif.GetTagValue(kModel, &model));  // the old block's values are gone
  EXPECT_EQ(model, nullptr);
}

}  // namespace
