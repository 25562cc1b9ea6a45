// Test-side JBIG2 encoding: an MQ arithmetic encoder (ITU-T T.88 Annex E),
// generic region, refinement region, MMR and integer encoders over it, a
// writer of segments, files and embedded streams, and a bridge to the
// jbig2dec command-line decoder for cross-checks.
#ifndef PDF_CODECS_TESTS_JBIG2_TEST_ENCODER_H_
#define PDF_CODECS_TESTS_JBIG2_TEST_ENCODER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jbig2_test {

using Bytes = std::vector<uint8_t>;

// A bilevel bitmap, one byte (0 or 1, 1 = black) per pixel.
struct Bitmap {
  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  int Get(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[static_cast<size_t>(y) * width + x];
  }
  void Set(int x, int y, int v) { pixels[static_cast<size_t>(y) * width + x] = v ? 1 : 0; }
  bool operator==(const Bitmap& other) const = default;

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Scanned-text-like content: blobs, strokes and runs of repeated rows (so
// typical prediction has work to do), deterministic for a seed.
Bitmap MakeTextLikeBitmap(int width, int height, uint32_t seed);
// Independent random pixels with the given percentage of black.
Bitmap MakeNoiseBitmap(int width, int height, uint32_t seed, int black_percent);
// A copy with about one pixel in `one_in` flipped.
Bitmap Perturb(const Bitmap& bitmap, uint32_t seed, int one_in);

// Packed rows of stride bytes, most significant bit first, 1 = black.
Bytes PackRows(const Bitmap& bitmap, int stride);
Bitmap UnpackRows(const uint8_t* data, int width, int height, int stride);

// The MQ encoder of T.88 Annex E over its own array of contexts.
class MQEncoder {
 public:
  explicit MQEncoder(size_t context_count);
  void Encode(uint32_t context, int bit);
  // FLUSH, then the 0xFF 0xAC end marker. The encoder is spent afterwards.
  Bytes Finish();

 private:
  void RenormE();
  void ByteOut();
  void Emit(uint32_t byte);

  struct Context {
    int mps = 0;
    int index = 0;
  };
  std::vector<Context> contexts_;
  uint32_t a_ = 0x8000;
  uint32_t c_ = 0;
  int ct_ = 12;
  uint32_t b_ = 0;
  bool have_b_ = false;
  Bytes out_;
};

struct GenericParams {
  int gbtemplate = 0;
  int8_t at[8] = {3, -1, -3, -1, 2, -2, -2, -2};
  bool tpgdon = false;
  const Bitmap* skip = nullptr;  // pixels where it is 1 are not coded
};

// Nominal adaptive pixels for a template.
GenericParams NominalGeneric(int gbtemplate, bool tpgdon = false);

// Codes the bitmap as a generic region; the contexts start at zero.
Bytes EncodeGeneric(const Bitmap& bitmap, const GenericParams& params);
// The same into a caller's encoder whose contexts the caller keeps.
void EncodeGenericInto(MQEncoder* encoder, const Bitmap& bitmap, const GenericParams& params);

struct RefinementParams {
  int grtemplate = 0;
  int8_t at[4] = {-1, -1, -1, -1};
  bool tpgron = false;
  int dx = 0;
  int dy = 0;
};

Bytes EncodeRefinement(const Bitmap& bitmap, const Bitmap& reference,
                       const RefinementParams& params);

// Group 4 (T.6) coding of the bitmap, through the fax codec's line encoder.
Bytes EncodeMMR(const Bitmap& bitmap);

// IAx (T.88 A.2) and IAID (A.3) coding onto an encoder with 512 contexts
// (IAx) or 2^code_len contexts (IAID) that the caller dedicates to it.
void EncodeInteger(MQEncoder* encoder, int64_t value);  // value in int32 range
void EncodeOOB(MQEncoder* encoder);
void EncodeSymbolId(MQEncoder* encoder, uint32_t id, int code_len);

// Segment data parts.
Bytes PageInfoData(uint32_t width, uint32_t height, int default_pixel = 0, bool striped = false,
                   int max_stripe = 0);
Bytes RegionInfo(uint32_t width, uint32_t height, uint32_t x, uint32_t y, int op);
// Region info, flags, adaptive pixels and coded data of a generic region.
Bytes GenericRegionData(const Bitmap& bitmap, uint32_t x, uint32_t y, int op,
                        const GenericParams& params);
Bytes MMRRegionData(const Bitmap& bitmap, uint32_t x, uint32_t y, int op);
Bytes RefinementRegionData(const Bitmap& bitmap, const Bitmap& reference, uint32_t x, uint32_t y,
                           int op, const RefinementParams& params);

struct Segment {
  uint32_t number = 0;
  uint8_t type = 0;
  std::vector<uint32_t> referred;
  uint32_t page = 1;
  Bytes data;
  bool unknown_length = false;  // data length field 0xFFFFFFFF
};

Bytes SegmentHeader(const Segment& segment);
// Headers and data interleaved, as in an embedded stream or a sequential
// file after its header.
Bytes SequentialSegments(const std::vector<Segment>& segments);
// A complete file of one page: file header, the segments, end of page and
// end of file. random_access puts all headers first.
Bytes MakeFile(const std::vector<Segment>& segments, bool random_access = false);

// Standard segment numbering for one-page files: page information 0, then
// the regions from 1.
Segment PageInfoSegment(uint32_t width, uint32_t height, int default_pixel = 0,
                        bool striped = false, int max_stripe = 0);

bool HaveJbig2dec();
// Decodes a file with jbig2dec; nullopt when it fails (with its messages in
// *error).
std::optional<Bitmap> DecodeWithJbig2dec(const Bytes& file, std::string* error);

}  // namespace jbig2_test

#endif  // PDF_CODECS_TESTS_JBIG2_TEST_ENCODER_H_
