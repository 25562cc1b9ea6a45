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

struct MQContext {
  int mps = 0;
  int index = 0;
};
using MQContexts = std::vector<MQContext>;

// The MQ encoder of T.88 Annex E, with an array of contexts of its own (for
// Encode by number) or the caller's.
class MQEncoder {
 public:
  explicit MQEncoder(size_t context_count = 0);
  void Encode(uint32_t context, int bit) { Encode(&contexts_.at(context), bit); }
  void Encode(MQContext* cx, int bit);
  // FLUSH, then the 0xFF 0xAC end marker. The encoder is spent afterwards.
  Bytes Finish();

 private:
  void RenormE();
  void ByteOut();
  void Emit(uint32_t byte);

  MQContexts contexts_;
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
// The same into a caller's encoder and contexts (GenericContextCount).
void EncodeGenericInto(MQEncoder* encoder, MQContexts* contexts, const Bitmap& bitmap,
                       const GenericParams& params);
size_t GenericContextCount(int gbtemplate);

struct RefinementParams {
  int grtemplate = 0;
  int8_t at[4] = {-1, -1, -1, -1};
  bool tpgron = false;
  int dx = 0;
  int dy = 0;
};

Bytes EncodeRefinement(const Bitmap& bitmap, const Bitmap& reference,
                       const RefinementParams& params);
// The same into a caller's encoder and contexts (8192 or 1024).
void EncodeRefinementInto(MQEncoder* encoder, MQContexts* contexts, const Bitmap& bitmap,
                          const Bitmap& reference, const RefinementParams& params);

// Group 4 (T.6) coding of the bitmap, through the fax codec's line encoder,
// optionally ended by an end-of-facsimile-block code; padded to a byte.
Bytes EncodeMMR(const Bitmap& bitmap, bool eofb = false);

// IAx (T.88 A.2) and IAID (A.3) coding onto an encoder with 512 contexts
// (IAx) or 2^code_len contexts (IAID) that the caller dedicates to it.
void EncodeInteger(MQEncoder* encoder, int64_t value);  // value in int32 range
void EncodeOOB(MQEncoder* encoder);
void EncodeSymbolId(MQEncoder* encoder, uint32_t id, int code_len);

// One IAx integer coder with contexts of its own.
class IntCoder {
 public:
  void Encode(MQEncoder* encoder, int64_t value);
  void EncodeOOB(MQEncoder* encoder);

 private:
  void Put(MQEncoder* encoder, uint32_t* prev, int bit);
  MQContexts contexts_ = MQContexts(512);
};

// One IAID coder with contexts of its own.
class IdCoder {
 public:
  explicit IdCoder(int code_len) : code_len_(code_len), contexts_(size_t{1} << code_len) {}
  void Encode(MQEncoder* encoder, uint32_t id);

 private:
  int code_len_;
  MQContexts contexts_;
};

// The least n with 2^n >= count.
int CodeLength(uint64_t count);

// Text regions (T.88 6.4). Each instance gives the S coordinate the decoder
// holds when it places the instance (before the corner adjustment) and its
// T coordinate; instances come strip by strip (t / SBSTRIPS ascending), in
// placement order within a strip.
struct TextInstance {
  uint32_t id = 0;
  int64_t s = 0;
  int64_t t = 0;
  // Refinement: deltas and the refined bitmap (of the symbol's size plus
  // rdw x rdh).
  bool refine = false;
  int rdw = 0, rdh = 0, rdx = 0, rdy = 0;
  Bitmap refined;
};

struct TextParams {
  int width = 0;
  int height = 0;
  int strips = 1;       // SBSTRIPS
  bool refine = false;  // SBREFINE
  int rtemplate = 0;    // SBRTEMPLATE
  int8_t rat[4] = {-1, -1, -1, -1};
  int refcorner = 1;  // TOPLEFT
  bool transposed = false;
  int combop = 0;
  int defpixel = 0;
  int dsoffset = 0;
};

// The integer and ID coders of a text region; a symbol dictionary lends its
// own for its aggregates.
struct TextCoders {
  explicit TextCoders(int code_len) : IAID(code_len) {}
  IntCoder IADT, IAFS, IADS, IAIT, IARI, IARDW, IARDH, IARDX, IARDY;
  IdCoder IAID;
};

void EncodeTextRegionInto(MQEncoder* encoder, TextCoders* coders, MQContexts* gr_contexts,
                          const TextParams& params, const std::vector<Bitmap>& symbols,
                          const std::vector<TextInstance>& instances);
// Region info, flags, adaptive pixels, instance count and coded data of an
// arithmetic text region.
Bytes TextRegionData(uint32_t x, uint32_t y, int op, const TextParams& params,
                     const std::vector<Bitmap>& symbols,
                     const std::vector<TextInstance>& instances);
// The region a text region decodes to, placed independently of the
// decoder.
Bitmap RenderTextRegion(const TextParams& params, const std::vector<Bitmap>& symbols,
                        const std::vector<TextInstance>& instances);

// Symbol dictionaries (T.88 6.5), arithmetic form. New symbols come height
// class by height class (a class is a run of equal heights). A new symbol
// is coded directly, as a refinement of a known symbol (refine_id >= 0),
// or as an aggregate of text instances over the known symbols.
struct NewSymbol {
  Bitmap bitmap;
  int refine_id = -1;
  int rdx = 0, rdy = 0;
  std::vector<TextInstance> aggregate;
};

struct SymbolDictParams {
  int sdtemplate = 0;
  int8_t at[8] = {3, -1, -3, -1, 2, -2, -2, -2};
  bool refagg = false;
  int rtemplate = 0;
  int8_t rat[4] = {-1, -1, -1, -1};
  bool context_used = false;
  bool context_retained = false;
};

// The segment data of a symbol dictionary; export[i] flags input symbol i
// (then new symbol i - inputs). known holds the input symbols (refinement
// references).
Bytes SymbolDictData(const SymbolDictParams& params, const std::vector<Bitmap>& inputs,
                     const std::vector<NewSymbol>& symbols, const std::vector<bool>& export_flags);
// The same, coding into the caller's contexts (for retained contexts).
Bytes SymbolDictDataWith(const SymbolDictParams& params, const std::vector<Bitmap>& inputs,
                         const std::vector<NewSymbol>& symbols,
                         const std::vector<bool>& export_flags, MQContexts* gb_contexts,
                         MQContexts* gr_contexts);

// Halftones (T.88 6.6, 6.7, Annex C).
struct HalftoneParams {
  bool mmr = false;
  int htemplate = 0;
  bool enable_skip = false;
  int combop = 0;
  int defpixel = 0;
  uint32_t grid_width = 0;
  uint32_t grid_height = 0;
  int32_t hgx = 0, hgy = 0;
  uint16_t hrx = 256, hry = 0;
};

// Pattern dictionary data: patterns of one size side by side.
Bytes PatternDictData(const std::vector<Bitmap>& patterns, bool mmr, int hdtemplate);
// Halftone region data for a grid of gray values (row by row).
Bytes HalftoneRegionData(uint32_t width, uint32_t height, uint32_t x, uint32_t y, int op,
                         const HalftoneParams& params, const std::vector<Bitmap>& patterns,
                         const std::vector<uint32_t>& grays);
Bitmap RenderHalftoneRegion(uint32_t width, uint32_t height, const HalftoneParams& params,
                            const std::vector<Bitmap>& patterns,
                            const std::vector<uint32_t>& grays);

// Huffman coding with standard table B.n (n = 1..15) into a bit writer.
class BitWriter {
 public:
  void Put(uint64_t value, int bits);
  void Align() {
    while (count_ % 8) Put(0, 1);
  }
  void PutBytes(const Bytes& bytes) {
    Align();
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    count_ += static_cast<int64_t>(bytes.size()) * 8;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
  int64_t count_ = 0;
};
void PutHuffman(BitWriter* writer, int table, int64_t value);
void PutHuffmanOOB(BitWriter* writer, int table);

// A user Huffman table (T.88 B.2): ordinary lines of (PREFLEN, RANGELEN)
// from HTLOW up, then the lower, upper and (with htoob) OOB prefix lengths.
struct UserTable {
  bool htoob = false;
  int32_t low = 0;
  int32_t high = 0;
  std::vector<std::pair<int, int>> lines;
  int lower_prefix = 0;
  int upper_prefix = 0;
  int oob_prefix = 0;
};
// The data of a tables segment (HTPS and HTRS wide enough for the lines).
Bytes TableSegmentData(const UserTable& table);
void PutUserHuffman(BitWriter* writer, const UserTable& table, int64_t value);
void PutUserHuffmanOOB(BitWriter* writer, const UserTable& table);

// Huffman-coded symbol dictionary (SDHUFF 1, SDREFAGG 0): height classes
// as collective bitmaps, stored uncompressed or MMR-coded. dh and dw select
// the tables as in the segment's flags (B.4/B.5, B.2/B.3).
Bytes SymbolDictDataHuffman(const std::vector<Bitmap>& symbols,
                            const std::vector<bool>& export_flags, int dh, int dw, bool mmr);

// Huffman-coded symbol dictionary with refinement and aggregation (SDHUFF
// 1, SDREFAGG 1, standard tables): each new symbol refines a known one
// (refine_id) or aggregates text instances over the known symbols, the
// instances' IDs written with aggregate_code_len bits (0: enough bits for
// the symbols known at that point).
Bytes SymbolDictDataHuffmanRefAgg(const SymbolDictParams& params, const std::vector<Bitmap>& inputs,
                                  const std::vector<NewSymbol>& symbols,
                                  const std::vector<bool>& export_flags, int aggregate_code_len);

// Huffman-coded text region. Table selections as in the Huffman flags
// (fs 0/1, ds 0/1/2 or 3 for user_ds, dt 0/1/2, rd 0/1 for all four
// refinement deltas); code_lengths gives each symbol's ID code length.
struct TextHuffman {
  int fs = 0, ds = 0, dt = 0, rd = 0;
  const UserTable* user_ds = nullptr;
  std::vector<int> code_lengths;
};
Bytes TextRegionDataHuffman(uint32_t x, uint32_t y, int op, const TextParams& params,
                            const TextHuffman& huffman, const std::vector<Bitmap>& symbols,
                            const std::vector<TextInstance>& instances);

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

// A segment of page 1 with its number, type, data and referred segments.
Segment MakeSegment(uint32_t number, uint8_t type, Bytes data, std::vector<uint32_t> referred = {});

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
