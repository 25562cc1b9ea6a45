#include "pdf/codecs/kl_fax.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Coded data from a text of 0s and 1s (spaces ignored), zero-padded to whole
// bytes; size_bits is the number of digits.
struct BitString {
  std::vector<KL_BYTE> bytes;
  KL_INT32 size_bits = 0;

  explicit BitString(const std::string& text) {
    for (char c : text) {
      if (c != '0' && c != '1') continue;
      if (size_bits % 8 == 0) bytes.push_back(0);
      if (c == '1') bytes.back() |= 0x80 >> (size_bits % 8);
      ++size_bits;
    }
  }
};

// A line buffer of width pixels with guard bytes around it.
class Line {
 public:
  explicit Line(KL_INT32 width, KL_BYTE fill = 0xFF)
      : width_(width), buf_(kGuard * 2 + (width + 7) / 8, kGuardByte) {
    std::memset(data(), fill, (width + 7) / 8);
  }
  KL_BYTE* data() { return buf_.data() + kGuard; }
  bool White(KL_INT32 x) { return data()[x / 8] >> (7 - x % 8) & 1; }
  void SetBlack(KL_INT32 from, KL_INT32 to) {
    for (KL_INT32 x = from; x < to; ++x) data()[x / 8] &= ~(0x80 >> (x % 8));
  }
  // The pixels as text: '#' black, '.' white.
  std::string Text() {
    std::string s;
    for (KL_INT32 x = 0; x < width_; ++x) s += White(x) ? '.' : '#';
    return s;
  }
  bool GuardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (buf_[i] != kGuardByte || buf_[buf_.size() - 1 - i] != kGuardByte) return false;
    return true;
  }

 private:
  static constexpr size_t kGuard = 16;
  static constexpr KL_BYTE kGuardByte = 0xA5;
  KL_INT32 width_;
  std::vector<KL_BYTE> buf_;
};

TEST(FaxDecode2DLineTest, VerticalCodeAtPositionZeroFillsNothingAndTurnsBlack) {
  Line ref(16);
  ref.SetBlack(0, 10);
  // V0 puts a1 on b1 = 0 while white (nothing to fill); the second V0 ends
  // the black run at the reference's next change; the third reaches the end.
  BitString data("1 1 1");
  Line line(16);
  KL_INT32 pos = 0;
  EXPECT_TRUE(
      KL_FaxDecode2DLine(data.bytes.data(), data.size_bits, pos, line.data(), ref.data(), 16));
  EXPECT_EQ(line.Text(), "##########......");
  EXPECT_EQ(pos, 3);
}

TEST(FaxDecode2DLineTest, HorizontalModeAtLineStartCountsFromPositionZero) {
  Line ref(12);
  // Horizontal: white 3 (1000), black 2 (11); then V0 to the end.
  BitString data("001 1000 11 1");
  Line line(12);
  KL_INT32 pos = 0;
  EXPECT_TRUE(
      KL_FaxDecode2DLine(data.bytes.data(), data.size_bits, pos, line.data(), ref.data(), 12));
  EXPECT_EQ(line.Text(), "...##.......");
  EXPECT_EQ(pos, data.size_bits);
}

TEST(FaxDecode2DLineTest, PassModeMovesToB2KeepingTheColour) {
  Line ref(12);
  ref.SetBlack(2, 5);
  Line line(12);
  // VL1 from b1 = 2 starts black at 1; pass (b1 = 5, b2 = 12 with nothing
  // after) fills black up to b2 and ends the line.
  BitString data("010 0001");
  KL_INT32 pos = 0;
  EXPECT_TRUE(
      KL_FaxDecode2DLine(data.bytes.data(), data.size_bits, pos, line.data(), ref.data(), 12));
  EXPECT_EQ(line.Text(), ".###########");
}

TEST(FaxDecode2DLineTest, SpecialCodes) {
  struct Case {
    const char* name;
    const char* bits;
    bool complete;
    KL_INT32 end_pos;
  };
  const Case cases[] = {
      // Seven zeros begin an EOL: the line ends 12 bits after the code start.
      {"eol", "0000000 00001 1", true, 12},
      // An extension code and its 3 bits are skipped; V0 then ends the line.
      {"extension", "0000001 101 1", true, 11},
      {"data ends inside a mode code", "00", false, 2},
      {"data ends inside an extension code", "0000001 1", false, 8},
      {"no data", "", false, 0},
  };
  for (const Case& c : cases) {
    Line ref(20), line(20);
    BitString data(c.bits);
    KL_INT32 pos = 0;
    EXPECT_EQ(
        KL_FaxDecode2DLine(data.bytes.data(), data.size_bits, pos, line.data(), ref.data(), 20),
        c.complete)
        << c.name;
    EXPECT_EQ(pos, c.end_pos) << c.name;
    EXPECT_EQ(line.Text(), std::string(20, '.')) << c.name;
  }
}

TEST(FaxDecode1DLineTest, RunsAndResynchronisation) {
  struct Case {
    const char* name;
    const char* bits;
    KL_INT32 width;
    bool complete;
    KL_INT32 end_pos;
    const char* pixels;
  };
  const Case cases[] = {
      {"white 3, black 2, white 3", "1000 11 1000", 8, true, 10, "...##..."},
      {"line starting black", "00110101 0011 1011", 9, true, 16, "#####...."},
      {"runs past the width are clipped", "1000 0000001111 0000110111", 6, true, 24, "...###"},
      // Twelve bits that begin no white code: skip to after the next 1.
      {"bad code resynchronises", "000000000000 0001 1000", 8, true, 16, "........"},
      {"data ends", "1000 11", 8, false, 6, "...##..."},
      {"bad code at the end", "0000000000", 8, false, 10, "........"},
  };
  for (const Case& c : cases) {
    Line line(c.width);
    BitString data(c.bits);
    KL_INT32 pos = 0;
    EXPECT_EQ(KL_FaxDecode1DLine(data.bytes.data(), data.size_bits, pos, line.data(), c.width),
              c.complete)
        << c.name;
    EXPECT_EQ(pos, c.end_pos) << c.name;
    EXPECT_EQ(line.Text(), c.pixels) << c.name;
    EXPECT_TRUE(line.GuardsIntact()) << c.name;
  }
}

TEST(FaxSkipEOLTest, ConsumesOnlyRealEndOfLineCodes) {
  struct Case {
    const char* bits;
    KL_INT32 start;
    bool found;
    KL_INT32 end_pos;
  };
  const Case cases[] = {
      {"00000000000 1 1", 0, true, 12},        // 11 zeros and a 1: an EOL
      {"0000000000 1 1", 0, true, 0},          // 10 zeros: not an EOL, stays
      {"0000000000000000000 1", 0, true, 20},  // fill bits before the EOL
      {"1 00000000000 1", 1, true, 13},
      {"1", 0, true, 0},
      {"000000", 0, false, 6},  // data ends: position at the end
      {"", 0, false, 0},
  };
  for (const Case& c : cases) {
    BitString data(c.bits);
    KL_INT32 pos = c.start;
    EXPECT_EQ(KL_FaxSkipEOL(data.bytes.data(), data.size_bits, pos), c.found) << c.bits;
    EXPECT_EQ(pos, c.end_pos) << c.bits;
  }
}

TEST(FaxAlignedLineStartTest, KeepsTheFillInFrontOfAnEOLThatEndsOnTheBoundary) {
  struct Case {
    const char* bits;
    KL_INT32 start;
    KL_INT32 aligned;
  };
  const Case cases[] = {
      {"101 0 00000000000 1", 3, 3},       // fill, then an EOL ending at bit 16
      {"101 00000 00000000000 1", 3, 8},   // ending at bit 20: rounds up
      {"1 0000000 0001 1111 1111", 1, 8},  // padding, then a line starting 0001
      // A line starting with zeros whose 1 does not end a byte: no EOL.
      {"1 0000000 00001 111 1111 1111", 1, 8},
      {"101 00000 11111111", 3, 8},
      {"10101010 1", 8, 8},  // on the boundary already
      {"101", 3, 8},         // at the end of the data
  };
  for (const Case& c : cases) {
    BitString data(c.bits);
    EXPECT_EQ(KL_FaxAlignedLineStart(data.bytes.data(), data.size_bits, c.start), c.aligned)
        << c.bits;
  }
}

TEST(FaxGetRunTest, MakeUpCodesAddUpAndBadCodesGiveMinusOne) {
  struct Case {
    const char* bits;
    bool white;
    KL_INT32 run;
    KL_INT32 end_pos;
  };
  const Case cases[] = {
      {"000000011111 000000011111 11011 101010", true, 5200, 35},
      {"0000001111 0000110111", false, 64, 20},
      {"010011011 00110101", true, 1728, 17},
      {"000000000000 1", true, -1, 12},    // white codes are at most 12 bits
      {"0000000000000 1", false, -1, 13},  // black codes at most 13
      {"11011", true, -1, 5},              // make-up code, then the data ends
      {"0000011", false, -1, 7},
  };
  for (const Case& c : cases) {
    BitString data(c.bits);
    KL_INT32 pos = 0;
    EXPECT_EQ(KL_FaxGetRun(c.white, data.bytes.data(), data.size_bits, pos), c.run) << c.bits;
    EXPECT_EQ(pos, c.end_pos) << c.bits;
  }
}

// Coded bits as text, for comparing encoder output.
std::string BitsText(const std::vector<KL_BYTE>& bytes, KL_INT32 bits) {
  std::string s;
  for (KL_INT32 i = 0; i < bits; ++i) s += (bytes[i / 8] >> (7 - i % 8) & 1) ? '1' : '0';
  return s;
}

TEST(FaxPutRunTest, LongRunsUse2560CodesFirst) {
  std::vector<KL_BYTE> out(16, 0);
  KL_INT32 pos = 0;
  KL_FaxPutRun(out.data(), 128, pos, 5200, true);
  EXPECT_EQ(BitsText(out, pos),
            "000000011111000000011111"
            "11011"
            "101010");
  out.assign(16, 0);
  pos = 0;
  KL_FaxPutRun(out.data(), 128, pos, 2560, false);
  EXPECT_EQ(BitsText(out, pos),
            "000000011111"
            "0000110111");  // 2560, then black 0
}

TEST(FaxPutBitsTest, NeverWritesPastTheBuffer) {
  std::vector<KL_BYTE> out(3, 0);
  KL_INT32 pos = 10;
  KL_FaxPutBits(out.data(), 16, pos, 0xFFFF, 16);
  EXPECT_EQ(pos, 26);
  EXPECT_EQ(out[1], 0x3F);
  EXPECT_EQ(out[2], 0);
}

TEST(FaxEncode2DLineTest, RowEqualToReferenceIsAllVerticalZero) {
  const KL_INT32 width = 40;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> black;  // segments of the row and reference
    const char* bits;
  };
  const Case cases[] = {
      {"all white", {}, "1"},
      {"three segments", {{0, 3}, {10, 20}, {39, 40}}, "111111"},
      {"all black", {{0, 40}}, "11"},
  };
  for (const Case& c : cases) {
    Line row(width);
    for (auto [from, to] : c.black) row.SetBlack(from, to);
    std::vector<KL_BYTE> out(KL_FaxEncodeLineBytes(width), 0);
    KL_INT32 pos = 0;
    KL_FaxEncode2DLine(out.data(), static_cast<KL_INT32>(out.size() * 8), pos, row.data(),
                       row.data(), width);
    EXPECT_EQ(BitsText(out, pos), c.bits) << c.name;
  }
}

TEST(FaxEncode2DLineTest, DecodesBackToTheSameLine) {
  const KL_INT32 width = 6000;
  Line ref(width), row(width);
  ref.SetBlack(100, 200);
  ref.SetBlack(3000, 3004);
  row.SetBlack(0, 1);
  row.SetBlack(98, 203);    // near the reference: vertical codes
  row.SetBlack(500, 5900);  // far from it: horizontal mode with long runs
  std::vector<KL_BYTE> out(KL_FaxEncodeLineBytes(width), 0);
  KL_INT32 pos = 0;
  KL_FaxEncode2DLine(out.data(), static_cast<KL_INT32>(out.size() * 8), pos, row.data(), ref.data(),
                     width);
  Line decoded(width);
  KL_INT32 read = 0;
  EXPECT_TRUE(KL_FaxDecode2DLine(out.data(), pos, read, decoded.data(), ref.data(), width));
  EXPECT_EQ(read, pos);
  EXPECT_EQ(decoded.Text(), row.Text());
}

// A small fixed generator: hostile inputs must be the same on every run.
struct Rng {
  uint32_t state;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
};

// Random data, biased towards zero bits so that EOLs, extension codes and
// long make-up codes come up often.
std::vector<KL_BYTE> HostileData(Rng& rng, size_t size) {
  std::vector<KL_BYTE> data(size);
  for (KL_BYTE& b : data) {
    uint32_t r = rng.Next();
    b = static_cast<KL_BYTE>((r & 3) == 0 ? r >> 8 : (r >> 8) & (r >> 16) & (r >> 24));
  }
  return data;
}

TEST(FaxHostileInputTest, LineDecodersStayInsideTheirLines) {
  Rng rng{12345};
  for (KL_INT32 width : {1, 7, 8, 9, 33, 1728, 5000}) {
    for (int trial = 0; trial < 40; ++trial) {
      std::vector<KL_BYTE> data = HostileData(rng, 64 + rng.Next() % 512);
      const KL_INT32 size_bits = static_cast<KL_INT32>(data.size() * 8);
      Line ref(width, static_cast<KL_BYTE>(rng.Next()));
      KL_INT32 pos = 0;
      int lines = 0;
      while (pos < size_bits && lines < 10000) {
        Line line(width);
        KL_INT32 before = pos;
        KL_FaxSkipEOL(data.data(), size_bits, pos);
        if (rng.Next() & 1)
          KL_FaxDecode2DLine(data.data(), size_bits, pos, line.data(), ref.data(), width);
        else
          KL_FaxDecode1DLine(data.data(), size_bits, pos, line.data(), width);
        ASSERT_TRUE(line.GuardsIntact()) << "width " << width << " trial " << trial;
        ASSERT_GE(pos, before);
        ASSERT_LE(pos, size_bits);
        std::memcpy(ref.data(), line.data(), (width + 7) / 8);
        ++lines;
      }
      ASSERT_LT(lines, 10000) << "decoding does not advance";
    }
  }
}

TEST(FaxHostileInputTest, G4ImageDecoderStaysInsideItsRows) {
  Rng rng{777};
  for (KL_INT32 width : {1, 13, 64, 1000}) {
    for (int trial = 0; trial < 20; ++trial) {
      std::vector<KL_BYTE> data = HostileData(rng, 16 + rng.Next() % 2048);
      const KL_INT32 height = 1 + rng.Next() % 50;
      const KL_INT32 pitch = (width + 7) / 8;
      std::vector<KL_BYTE> image(static_cast<size_t>(pitch) * (height + 1), 0xA5);
      KL_INT32 pos = static_cast<KL_INT32>(rng.Next() % 16);
      KL_FaxG4DecodeImage(nullptr, data.data(), static_cast<KL_UINT32>(data.size()), pos,
                          image.data(), width, height, pitch);
      for (size_t i = static_cast<size_t>(pitch) * height; i < image.size(); ++i)
        ASSERT_EQ(image[i], 0xA5);
      ASSERT_LE(pos, static_cast<KL_INT32>(data.size() * 8));
    }
  }
}

TEST(FaxG4DecodeImageTest, RefusesSizesItCannotDecodeSafely) {
  BitString data("1 1 1 1");
  std::vector<KL_BYTE> image(8, 0x11);
  struct Case {
    KL_INT32 width, height, pitch;
  };
  for (const Case& c : {Case{0, 2, 4}, Case{8, 0, 1}, Case{-3, 2, 1}, Case{17, 2, 2}}) {
    KL_INT32 pos = 0;
    KL_FaxG4DecodeImage(nullptr, data.bytes.data(), static_cast<KL_UINT32>(data.bytes.size()), pos,
                        image.data(), c.width, c.height, c.pitch);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(image, std::vector<KL_BYTE>(8, 0x11));
  }
}

TEST(FaxG4DecodeImageTest, RowsAfterTheDataStayWhiteAndPitchZeroMeansPacked) {
  // Row 0 is one V0 code; the zero bits left in the byte read as an EOL, so
  // row 1 stays white.
  BitString data("1");
  std::vector<KL_BYTE> image(4, 0x00);
  KL_INT32 pos = 0;
  KL_FaxG4DecodeImage(nullptr, data.bytes.data(), 1, pos, image.data(), 12, 2, 0);
  EXPECT_EQ(image, (std::vector<KL_BYTE>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(pos, 8);
}

}  // namespace
