#include "pdf/codecs/kl_fax.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <span>

#include "base/kl_memory.h"

namespace fax_detail {

// One run-length code of ITU-T T.4 Tables 2 and 3, written as its bits.
struct RunCode {
  KL_INT32 run;
  const char* bits;
};

// Terminating codes 0-63 and make-up codes 64-1728 for white runs.
constexpr RunCode kWhiteCodes[] = {
    {0, "00110101"},     {1, "000111"},       {2, "0111"},         {3, "1000"},
    {4, "1011"},         {5, "1100"},         {6, "1110"},         {7, "1111"},
    {8, "10011"},        {9, "10100"},        {10, "00111"},       {11, "01000"},
    {12, "001000"},      {13, "000011"},      {14, "110100"},      {15, "110101"},
    {16, "101010"},      {17, "101011"},      {18, "0100111"},     {19, "0001100"},
    {20, "0001000"},     {21, "0010111"},     {22, "0000011"},     {23, "0000100"},
    {24, "0101000"},     {25, "0101011"},     {26, "0010011"},     {27, "0100100"},
    {28, "0011000"},     {29, "00000010"},    {30, "00000011"},    {31, "00011010"},
    {32, "00011011"},    {33, "00010010"},    {34, "00010011"},    {35, "00010100"},
    {36, "00010101"},    {37, "00010110"},    {38, "00010111"},    {39, "00101000"},
    {40, "00101001"},    {41, "00101010"},    {42, "00101011"},    {43, "00101100"},
    {44, "00101101"},    {45, "00000100"},    {46, "00000101"},    {47, "00001010"},
    {48, "00001011"},    {49, "01010010"},    {50, "01010011"},    {51, "01010100"},
    {52, "01010101"},    {53, "00100100"},    {54, "00100101"},    {55, "01011000"},
    {56, "01011001"},    {57, "01011010"},    {58, "01011011"},    {59, "01001010"},
    {60, "01001011"},    {61, "00110010"},    {62, "00110011"},    {63, "00110100"},
    {64, "11011"},       {128, "10010"},      {192, "010111"},     {256, "0110111"},
    {320, "00110110"},   {384, "00110111"},   {448, "01100100"},   {512, "01100101"},
    {576, "01101000"},   {640, "01100111"},   {704, "011001100"},  {768, "011001101"},
    {832, "011010010"},  {896, "011010011"},  {960, "011010100"},  {1024, "011010101"},
    {1088, "011010110"}, {1152, "011010111"}, {1216, "011011000"}, {1280, "011011001"},
    {1344, "011011010"}, {1408, "011011011"}, {1472, "010011000"}, {1536, "010011001"},
    {1600, "010011010"}, {1664, "011000"},    {1728, "010011011"},
};

// Terminating codes 0-63 and make-up codes 64-1728 for black runs.
constexpr RunCode kBlackCodes[] = {
    {0, "0000110111"},
    {1, "010"},
    {2, "11"},
    {3, "10"},
    {4, "011"},
    {5, "0011"},
    {6, "0010"},
    {7, "00011"},
    {8, "000101"},
    {9, "000100"},
    {10, "0000100"},
    {11, "0000101"},
    {12, "0000111"},
    {13, "00000100"},
    {14, "00000111"},
    {15, "000011000"},
    {16, "0000010111"},
    {17, "0000011000"},
    {18, "0000001000"},
    {19, "00001100111"},
    {20, "00001101000"},
    {21, "00001101100"},
    {22, "00000110111"},
    {23, "00000101000"},
    {24, "00000010111"},
    {25, "00000011000"},
    {26, "000011001010"},
    {27, "000011001011"},
    {28, "000011001100"},
    {29, "000011001101"},
    {30, "000001101000"},
    {31, "000001101001"},
    {32, "000001101010"},
    {33, "000001101011"},
    {34, "000011010010"},
    {35, "000011010011"},
    {36, "000011010100"},
    {37, "000011010101"},
    {38, "000011010110"},
    {39, "000011010111"},
    {40, "000001101100"},
    {41, "000001101101"},
    {42, "000011011010"},
    {43, "000011011011"},
    {44, "000001010100"},
    {45, "000001010101"},
    {46, "000001010110"},
    {47, "000001010111"},
    {48, "000001100100"},
    {49, "000001100101"},
    {50, "000001010010"},
    {51, "000001010011"},
    {52, "000000100100"},
    {53, "000000110111"},
    {54, "000000111000"},
    {55, "000000100111"},
    {56, "000000101000"},
    {57, "000001011000"},
    {58, "000001011001"},
    {59, "000000101011"},
    {60, "000000101100"},
    {61, "000001011010"},
    {62, "000001100110"},
    {63, "000001100111"},
    {64, "0000001111"},
    {128, "000011001000"},
    {192, "000011001001"},
    {256, "000001011011"},
    {320, "000000110011"},
    {384, "000000110100"},
    {448, "000000110101"},
    {512, "0000001101100"},
    {576, "0000001101101"},
    {640, "0000001001010"},
    {704, "0000001001011"},
    {768, "0000001001100"},
    {832, "0000001001101"},
    {896, "0000001110010"},
    {960, "0000001110011"},
    {1024, "0000001110100"},
    {1088, "0000001110101"},
    {1152, "0000001110110"},
    {1216, "0000001110111"},
    {1280, "0000001010010"},
    {1344, "0000001010011"},
    {1408, "0000001010100"},
    {1472, "0000001010101"},
    {1536, "0000001011010"},
    {1600, "0000001011011"},
    {1664, "0000001100100"},
    {1728, "0000001100101"},
};

// Extended make-up codes 1792-2560, shared by both colours.
constexpr RunCode kExtendedCodes[] = {
    {1792, "00000001000"},  {1856, "00000001100"},  {1920, "00000001101"},  {1984, "000000010010"},
    {2048, "000000010011"}, {2112, "000000010100"}, {2176, "000000010101"}, {2240, "000000010110"},
    {2304, "000000010111"}, {2368, "000000011100"}, {2432, "000000011101"}, {2496, "000000011110"},
    {2560, "000000011111"},
};

struct Code {
  KL_UINT16 value = 0;
  KL_UINT8 length = 0;
};

constexpr Code ParseCode(const char* bits) {
  Code code;
  for (; *bits; ++bits) {
    code.value = static_cast<KL_UINT16>(code.value << 1 | (*bits == '1'));
    ++code.length;
  }
  return code;
}

// Decoding: the next kBits bits of data (zero-padded) index an entry holding
// the run and length of the code they begin with; length 0 marks bits that
// begin no code.
struct RunEntry {
  KL_INT16 run = 0;
  KL_UINT8 length = 0;
};

template <int kBits>
struct RunLookup {
  std::array<RunEntry, 1 << kBits> entries{};
  bool prefix_free = true;  // checked at compile time: no two codes overlap
};

template <int kBits>
constexpr void AddCodes(RunLookup<kBits>& lookup, std::span<const RunCode> codes) {
  for (const RunCode& rc : codes) {
    Code code = ParseCode(rc.bits);
    int shift = kBits - code.length;
    for (int i = code.value << shift; i < (code.value + 1) << shift; ++i) {
      if (lookup.entries[i].length) lookup.prefix_free = false;
      lookup.entries[i] = {static_cast<KL_INT16>(rc.run), code.length};
    }
  }
}

template <int kBits>
constexpr RunLookup<kBits> BuildRunLookup(std::span<const RunCode> own) {
  RunLookup<kBits> lookup;
  AddCodes(lookup, own);
  AddCodes(lookup, std::span<const RunCode>(kExtendedCodes));
  return lookup;
}

constexpr int kWhiteMaxBits = 12;
constexpr int kBlackMaxBits = 13;
constexpr auto kWhiteLookup = BuildRunLookup<kWhiteMaxBits>(kWhiteCodes);
constexpr auto kBlackLookup = BuildRunLookup<kBlackMaxBits>(kBlackCodes);
static_assert(kWhiteLookup.prefix_free && kBlackLookup.prefix_free);

// Encoding: terminating codes 0-63 and make-up codes 64, 128 ... 2560.
struct EncodeTable {
  std::array<Code, 64> terminating{};
  std::array<Code, 40> makeup{};
  bool complete = true;
};

constexpr EncodeTable BuildEncodeTable(std::span<const RunCode> own) {
  EncodeTable table;
  auto add = [&table](const RunCode& rc) {
    if (rc.run < 64)
      table.terminating[rc.run] = ParseCode(rc.bits);
    else
      table.makeup[rc.run / 64 - 1] = ParseCode(rc.bits);
  };
  for (const RunCode& rc : own) add(rc);
  for (const RunCode& rc : kExtendedCodes) add(rc);
  for (const Code& c : table.terminating) table.complete = table.complete && c.length;
  for (const Code& c : table.makeup) table.complete = table.complete && c.length;
  return table;
}

constexpr auto kWhiteEncode = BuildEncodeTable(kWhiteCodes);
constexpr auto kBlackEncode = BuildEncodeTable(kBlackCodes);
static_assert(kWhiteEncode.complete && kBlackEncode.complete);

// Two-dimensional mode codes (T.4 Table 4), looked up by the next 7 bits.
enum class Mode : KL_UINT8 { kNone, kVertical, kHorizontal, kPass, kExtension, kEndOfLine };

struct ModeCode {
  Mode mode;
  KL_INT8 offset;  // a1 - b1 of a vertical mode
  const char* bits;
};

constexpr ModeCode kModeCodes[] = {
    {Mode::kVertical, 0, "1"},        {Mode::kVertical, 1, "011"},
    {Mode::kVertical, -1, "010"},     {Mode::kVertical, 2, "000011"},
    {Mode::kVertical, -2, "000010"},  {Mode::kVertical, 3, "0000011"},
    {Mode::kVertical, -3, "0000010"}, {Mode::kHorizontal, 0, "001"},
    {Mode::kPass, 0, "0001"},         {Mode::kExtension, 0, "0000001"},
    {Mode::kEndOfLine, 0, "0000000"},
};

struct ModeEntry {
  Mode mode = Mode::kNone;
  KL_INT8 offset = 0;
  KL_UINT8 length = 0;
};

constexpr int kModeBits = 7;

constexpr std::array<ModeEntry, 1 << kModeBits> BuildModeLookup() {
  std::array<ModeEntry, 1 << kModeBits> lookup{};
  for (const ModeCode& mc : kModeCodes) {
    Code code = ParseCode(mc.bits);
    int shift = kModeBits - code.length;
    for (int i = code.value << shift; i < (code.value + 1) << shift; ++i)
      lookup[i] = {mc.mode, mc.offset, code.length};
  }
  return lookup;
}

constexpr auto kModeLookup = BuildModeLookup();

constexpr Code ModeCodeOf(Mode mode, int offset = 0) {
  for (const ModeCode& mc : kModeCodes)
    if (mc.mode == mode && mc.offset == offset) return ParseCode(mc.bits);
  return {};
}

// An extension code is 0000001 and three more bits; an EOL is 12 bits long.
constexpr int kExtensionBits = 10;
constexpr int kEndOfLineBits = 12;
constexpr int kMinEolZeros = 11;

// Runs are summed with saturation so that long chains of make-up codes in
// corrupt data cannot overflow.
constexpr KL_INT32 kMaxRun = 1 << 30;

// The next 16 bits at pos, most significant first; bits at or past size_bits
// read as 0.
inline KL_UINT32 Peek16(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32 pos) {
  KL_INT32 byte = pos >> 3;
  if (static_cast<KL_INT64>(byte + 4) * 8 <= size_bits) {
    KL_UINT32 window;
    std::memcpy(&window, src + byte, 4);
    if constexpr (std::endian::native == std::endian::little) window = __builtin_bswap32(window);
    return (window << (pos & 7)) >> 16;
  }
  KL_UINT32 value = 0;
  for (int i = 0; i < 16; ++i) {
    KL_INT32 p = pos + i;
    KL_UINT32 bit = p < size_bits ? (src[p >> 3] >> (7 - (p & 7))) & 1 : 0;
    value = value << 1 | bit;
  }
  return value;
}

// The position of the first 1 bit of coded data at or after pos, or
// size_bits.
inline KL_INT32 FindOneBit(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32 pos) {
  if (pos >= size_bits) return size_bits;
  KL_INT32 byte = pos >> 3;
  KL_UINT32 b = src[byte] & (0xFFu >> (pos & 7));
  KL_INT32 last_byte = (size_bits - 1) >> 3;
  while (!b) {
    if (++byte > last_byte) return size_bits;
    b = src[byte];
  }
  KL_INT32 found = byte * 8 + std::countl_zero(static_cast<KL_UINT8>(b));
  return std::min(found, size_bits);
}

// a + run as a pixel position, capped at width + 1: positions at or past the
// width only ever take part in "reached the end" tests, and runs are at least
// -1, so the cap keeps every such test true while nothing can overflow.
inline KL_INT32 AddRun(KL_INT32 a, KL_INT32 run, KL_INT32 width) {
  KL_INT64 sum = static_cast<KL_INT64>(a) + run;
  return static_cast<KL_INT32>(std::min<KL_INT64>(sum, static_cast<KL_INT64>(width) + 1));
}

inline bool PixelIsWhite(const KL_BYTE* line, KL_INT32 pos) {
  return (line[pos >> 3] >> (7 - (pos & 7))) & 1;
}

// Largest data size in bits that positions can address.
constexpr KL_INT64 kMaxDataBits = 0x7FFFFFF8;

inline KL_INT32 BitsOfBytes(KL_UINT32 size) {
  return static_cast<KL_INT32>(std::min<KL_INT64>(static_cast<KL_INT64>(size) * 8, kMaxDataBits));
}

// Keeps caller-supplied sizes and positions where the arithmetic on them
// cannot overflow and every read stays inside the data.
inline void ClampToData(KL_INT32& size_bits, KL_INT32& bitpos) {
  size_bits = static_cast<KL_INT32>(std::clamp<KL_INT64>(size_bits, 0, kMaxDataBits));
  bitpos = std::clamp(bitpos, 0, size_bits);
}

inline KL_INT32 FindBit(const KL_BYTE* line, KL_INT32 width, KL_INT32 start, bool bit) {
  if (start < 0) start = 0;
  if (start >= width) return width;
  // Searching for 0 bits is searching for 1 bits in the inverted data.
  const KL_UINT64 flip = bit ? 0 : ~KL_UINT64{0};
  const KL_INT32 nbytes = static_cast<KL_INT32>((static_cast<KL_INT64>(width) + 7) / 8);
  KL_INT32 byte = start >> 3;
  KL_UINT32 first = (line[byte] ^ static_cast<KL_BYTE>(flip)) & (0xFFu >> (start & 7));
  if (first) return std::min(byte * 8 + std::countl_zero(static_cast<KL_UINT8>(first)), width);
  ++byte;
  while (byte + 8 <= nbytes) {
    KL_UINT64 word;
    std::memcpy(&word, line + byte, 8);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    word ^= flip;
    if (word) return std::min(byte * 8 + std::countl_zero(word), width);
    byte += 8;
  }
  for (; byte < nbytes; ++byte) {
    KL_UINT32 b = line[byte] ^ static_cast<KL_BYTE>(flip);
    if (b) return std::min(byte * 8 + std::countl_zero(static_cast<KL_UINT8>(b)), width);
  }
  return width;
}

inline void FindB1B2(const KL_BYTE* ref, KL_INT32 width, KL_INT32 a0, bool a0_white, KL_INT32& b1,
                     KL_INT32& b2) {
  if (a0 >= width) {
    b1 = b2 = width;
    return;
  }
  bool ref_white = a0 < 0 ? true : PixelIsWhite(ref, a0);
  // The first change after a0; when it turns to the coding line's colour it
  // is not b1, which must be of the opposite colour, so take the next one.
  b1 = FindBit(ref, width, a0 + 1, !ref_white);
  if (b1 < width && !ref_white == a0_white) {
    b1 = FindBit(ref, width, b1 + 1, ref_white);
    ref_white = !ref_white;
  }
  if (b1 >= width) {
    b1 = b2 = width;
    return;
  }
  b2 = FindBit(ref, width, b1 + 1, ref_white);
}

inline void FillBlack(KL_BYTE* line, KL_INT32 width, KL_INT32 start, KL_INT32 end) {
  start = std::max(start, 0);
  end = std::min(end, width);
  if (start >= end) return;
  KL_INT32 first = start >> 3;
  KL_INT32 last = (end - 1) >> 3;
  KL_BYTE head = static_cast<KL_BYTE>(0xFF00 >> (start & 7));          // bits kept before start
  KL_BYTE tail = static_cast<KL_BYTE>(0xFF >> (((end - 1) & 7) + 1));  // bits kept after end
  if (first == last) {
    line[first] &= head | tail;
    return;
  }
  line[first] &= head;
  std::memset(line + first + 1, 0, last - first - 1);
  line[last] &= tail;
}

// The line functions below take data whose size and position are already
// clamped (ClampToData); the public entry points at the end clamp them.
KL_INT32 GetRun(bool white, const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos) {
  const int max_bits = white ? kWhiteMaxBits : kBlackMaxBits;
  KL_INT32 run = 0;
  for (;;) {
    if (bitpos >= size_bits) return -1;
    KL_UINT32 window = Peek16(src, size_bits, bitpos);
    RunEntry entry = white ? kWhiteLookup.entries[window >> (16 - kWhiteMaxBits)]
                           : kBlackLookup.entries[window >> (16 - kBlackMaxBits)];
    if (!entry.length || bitpos + entry.length > size_bits) {
      bitpos = static_cast<KL_INT32>(std::min<KL_INT64>(KL_INT64{bitpos} + max_bits, size_bits));
      return -1;
    }
    bitpos += entry.length;
    run = std::min(run + entry.run, kMaxRun);
    if (entry.run < 64) return run;
  }
}

bool SkipEOL(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos) {
  KL_INT32 one = FindOneBit(src, size_bits, bitpos);
  if (one >= size_bits) {
    bitpos = size_bits;
    return false;
  }
  if (one - bitpos >= kMinEolZeros) bitpos = one + 1;
  return true;
}

bool Decode2DLine(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos, KL_BYTE* line,
                  const KL_BYTE* ref, KL_INT32 width) {
  KL_INT32 a0 = -1;
  bool white = true;
  while (bitpos < size_bits) {
    const ModeEntry entry = kModeLookup[Peek16(src, size_bits, bitpos) >> (16 - kModeBits)];
    const KL_INT32 length = entry.mode == Mode::kExtension ? kExtensionBits : entry.length;
    if (bitpos + length > size_bits) {
      bitpos = size_bits;
      return false;
    }
    const KL_INT32 code_start = bitpos;
    bitpos += length;
    switch (entry.mode) {
      case Mode::kVertical: {
        KL_INT32 b1, b2;
        FindB1B2(ref, width, a0, white, b1, b2);
        KL_INT32 a1 = b1 + entry.offset;
        if (!white) FillBlack(line, width, a0, a1);
        if (a1 >= width) return true;
        white = !white;
        a0 = a1;
        break;
      }
      case Mode::kHorizontal: {
        KL_INT32 run1 = GetRun(white, src, size_bits, bitpos);
        KL_INT32 run2 = GetRun(!white, src, size_bits, bitpos);
        // A line-start run counts from position 0, not from a0 = -1.
        KL_INT32 a1 = AddRun(a0, run1 + (a0 < 0 ? 1 : 0), width);
        KL_INT32 a2 = AddRun(a1, run2, width);
        if (!white)
          FillBlack(line, width, a0, a1);
        else
          FillBlack(line, width, a1, a2);
        if (a2 >= width) return true;
        a0 = a2;
        break;
      }
      case Mode::kPass: {
        KL_INT32 b1, b2;
        FindB1B2(ref, width, a0, white, b1, b2);
        if (!white) FillBlack(line, width, a0, b2);
        if (b2 >= width) return true;
        a0 = b2;
        break;
      }
      case Mode::kExtension:
        break;
      case Mode::kEndOfLine:
      case Mode::kNone:
        bitpos = static_cast<KL_INT32>(
            std::min<KL_INT64>(KL_INT64{code_start} + kEndOfLineBits, size_bits));
        return true;
    }
  }
  return false;
}

bool Decode1DLine(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos, KL_BYTE* line,
                  KL_INT32 width) {
  KL_INT32 a0 = 0;
  bool white = true;
  while (bitpos < size_bits) {
    KL_INT32 run = GetRun(white, src, size_bits, bitpos);
    if (run < 0) {
      if (bitpos >= size_bits) return false;
      KL_INT32 one = FindOneBit(src, size_bits, bitpos);
      if (one >= size_bits) {
        bitpos = size_bits;
        return false;
      }
      bitpos = one + 1;
      return true;
    }
    KL_INT32 a1 = AddRun(a0, run, width);
    if (!white) FillBlack(line, width, a0, a1);
    white = !white;
    if (a1 >= width) return true;
    a0 = a1;
  }
  return false;
}

void G4DecodeImage(const KL_BYTE* src, KL_UINT32 src_size, KL_INT32& bitpos, KL_BYTE* dest,
                   KL_INT32 width, KL_INT32 height, KL_INT32 pitch) {
  if (width <= 0 || height <= 0) return;
  const KL_INT32 row_bytes = static_cast<KL_INT32>((static_cast<KL_INT64>(width) + 7) / 8);
  if (pitch == 0) pitch = row_bytes;
  if (pitch < row_bytes) return;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> ref(
      static_cast<KL_BYTE*>(KL_Alloc(static_cast<size_t>(row_bytes))));
  if (!ref) return;
  std::memset(ref.get(), 0xFF, row_bytes);
  const KL_INT32 size_bits = BitsOfBytes(src_size);
  bitpos = std::clamp(bitpos, 0, size_bits);
  KL_BYTE* row = dest;
  for (KL_INT32 r = 0; r < height; ++r, row += pitch) {
    std::memset(row, 0xFF, pitch);
    Decode2DLine(src, size_bits, bitpos, row, ref.get(), width);
    std::memcpy(ref.get(), row, row_bytes);
  }
}

void PutBits(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, KL_UINT32 code, KL_INT32 length) {
  for (KL_INT32 i = length - 1; i >= 0; --i, ++bitpos) {
    if ((code >> i & 1) && bitpos >= 0 && bitpos < dest_bits)
      dest[bitpos >> 3] |= static_cast<KL_BYTE>(0x80 >> (bitpos & 7));
  }
}

void PutRun(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, KL_INT32 run, bool white) {
  const EncodeTable& table = white ? kWhiteEncode : kBlackEncode;
  const Code& longest = table.makeup[2560 / 64 - 1];
  for (; run >= 2560; run -= 2560) PutBits(dest, dest_bits, bitpos, longest.value, longest.length);
  if (run >= 64) {
    const Code& makeup = table.makeup[run / 64 - 1];
    PutBits(dest, dest_bits, bitpos, makeup.value, makeup.length);
    run %= 64;
  }
  const Code& term = table.terminating[std::max(run, 0)];
  PutBits(dest, dest_bits, bitpos, term.value, term.length);
}

KL_INT32 EncodeLineBytes(KL_INT32 width) {
  // Coding never takes more than 16 bits per pixel: the costliest step is a
  // horizontal mode at the line start (3 + 8 + 3 bits for one pixel).
  KL_INT64 bytes = KL_INT64{width} * 2 + 8;
  return width > 0 && bytes <= kMaxDataBits / 8 ? static_cast<KL_INT32>(bytes) : 0;
}

void Encode2DLine(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, const KL_BYTE* src,
                  const KL_BYTE* ref, KL_INT32 width) {
  static constexpr Code kPass = ModeCodeOf(Mode::kPass);
  static constexpr Code kHorizontal = ModeCodeOf(Mode::kHorizontal);
  static constexpr Code kVertical[7] = {
      ModeCodeOf(Mode::kVertical, -3), ModeCodeOf(Mode::kVertical, -2),
      ModeCodeOf(Mode::kVertical, -1), ModeCodeOf(Mode::kVertical, 0),
      ModeCodeOf(Mode::kVertical, 1),  ModeCodeOf(Mode::kVertical, 2),
      ModeCodeOf(Mode::kVertical, 3)};
  KL_INT32 a0 = -1;
  bool white = true;
  while (a0 < width) {
    KL_INT32 a1 = FindBit(src, width, a0 + 1, !white);
    KL_INT32 b1, b2;
    FindB1B2(ref, width, a0, white, b1, b2);
    if (b2 < a1) {
      PutBits(dest, dest_bits, bitpos, kPass.value, kPass.length);
      a0 = b2;
    } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
      const Code& code = kVertical[a1 - b1 + 3];
      PutBits(dest, dest_bits, bitpos, code.value, code.length);
      white = !white;
      a0 = a1;
    } else {
      KL_INT32 a2 = FindBit(src, width, a1 + 1, white);
      PutBits(dest, dest_bits, bitpos, kHorizontal.value, kHorizontal.length);
      PutRun(dest, dest_bits, bitpos, a1 - std::max(a0, 0), white);
      PutRun(dest, dest_bits, bitpos, a2 - a1, !white);
      a0 = a2;
    }
  }
}

}  // namespace fax_detail

KL_INT32 KL_FaxFindBit(const KL_BYTE* line, KL_INT32 width, KL_INT32 start, bool bit) {
  return fax_detail::FindBit(line, width, start, bit);
}

void KL_FaxFindB1B2(const KL_BYTE* ref, KL_INT32 width, KL_INT32 a0, bool a0_white, KL_INT32& b1,
                    KL_INT32& b2) {
  fax_detail::FindB1B2(ref, width, a0, a0_white, b1, b2);
}

void KL_FaxFillBlack(KL_BYTE* line, KL_INT32 width, KL_INT32 start, KL_INT32 end) {
  fax_detail::FillBlack(line, width, start, end);
}

KL_INT32 KL_FaxGetRun(bool white, const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos) {
  fax_detail::ClampToData(size_bits, bitpos);
  return fax_detail::GetRun(white, src, size_bits, bitpos);
}

bool KL_FaxSkipEOL(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos) {
  fax_detail::ClampToData(size_bits, bitpos);
  return fax_detail::SkipEOL(src, size_bits, bitpos);
}

bool KL_FaxAtEndOfBlock(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32 bitpos, KL_INT32 K,
                        bool eol_skipped) {
  fax_detail::ClampToData(size_bits, bitpos);
  for (int eols = eol_skipped ? 1 : 0;; ++eols) {
    if (eols == 2) return true;
    // No line's codes start with 11 zeros, so what follows is an EOL or a
    // line.
    if (eols > 0 && K > 0 && bitpos < size_bits && ((src[bitpos >> 3] >> (7 - (bitpos & 7))) & 1))
      ++bitpos;
    KL_INT32 probe = bitpos;
    if (!fax_detail::SkipEOL(src, size_bits, probe) || probe == bitpos) return false;
    bitpos = probe;
  }
}

KL_INT32 KL_FaxAlignedLineStart(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32 bitpos) {
  if (bitpos % 8 == 0) return bitpos;
  KL_INT32 probe = bitpos;
  // Only an EOL that ends on a byte boundary is fill put in front of one; a
  // line that merely starts with zero bits after the padding is not.
  if (KL_FaxSkipEOL(src, size_bits, probe) && probe != bitpos && probe % 8 == 0) return bitpos;
  return bitpos + (8 - bitpos % 8);
}

bool KL_FaxDecode2DLine(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos, KL_BYTE* line,
                        const KL_BYTE* ref, KL_INT32 width) {
  fax_detail::ClampToData(size_bits, bitpos);
  return fax_detail::Decode2DLine(src, size_bits, bitpos, line, ref, width);
}

bool KL_FaxDecode1DLine(const KL_BYTE* src, KL_INT32 size_bits, KL_INT32& bitpos, KL_BYTE* line,
                        KL_INT32 width) {
  fax_detail::ClampToData(size_bits, bitpos);
  return fax_detail::Decode1DLine(src, size_bits, bitpos, line, width);
}

void KL_FaxG4DecodeImage(void* context, const KL_BYTE* src, KL_UINT32 src_size, KL_INT32& bitpos,
                         KL_BYTE* dest, KL_INT32 width, KL_INT32 height, KL_INT32 pitch) {
  fax_detail::G4DecodeImage(src, src_size, bitpos, dest, width, height, pitch);
}

void KL_FaxPutBits(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, KL_UINT32 code,
                   KL_INT32 length) {
  fax_detail::PutBits(dest, dest_bits, bitpos, code, length);
}

void KL_FaxPutRun(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, KL_INT32 run, bool white) {
  fax_detail::PutRun(dest, dest_bits, bitpos, run, white);
}

KL_INT32 KL_FaxEncodeLineBytes(KL_INT32 width) { return fax_detail::EncodeLineBytes(width); }

void KL_FaxEncode2DLine(KL_BYTE* dest, KL_INT32 dest_bits, KL_INT32& bitpos, const KL_BYTE* src,
                        const KL_BYTE* ref, KL_INT32 width) {
  fax_detail::Encode2DLine(dest, dest_bits, bitpos, src, ref, width);
}
