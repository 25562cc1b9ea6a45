#include "pdf/devices/ckl_gdiplusext.h"

#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_path_storage.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_rasterizer_sl_clip.h>
#include <agg_scanline_u.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_coveragegrid.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ckl_weighttable.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

namespace gdiplusext_detail {

// Clipping in doubles before AGG's 1/256-pixel integers, so vertices far
// outside the DC never reach an integer conversion.
using Rasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_clip_dbl>;
// Edges already clipped, in AGG's integers, go to the cells as they are.
using EdgeRasterizer = agg::rasterizer_scanline_aa<agg::rasterizer_sl_no_clip>;

// A scratch raster covers at most this many pixels; larger areas are drawn
// in bands.
constexpr KL_INT64 kMaxScratchPixels = 4 << 20;

// More dashes than this along one path are drawn as a solid line: they are
// far below a pixel each and would take unbounded time.
constexpr double kMaxDashes = 1e6;

struct DevicePoint {
  double x;
  double y;
};

// One vertex of a stroke outline as the stroker gives it: path units and
// an AGG path command.
struct OutlineVertex {
  double x;
  double y;
  unsigned cmd;
};

// A figure's stroke outline in path units, with what it was made from. The
// stroker works before the matrix maps its output to the device, so the same
// figure stroked with the same pen at the same curve scale gives the same
// outline under any translation: a figure drawn again elsewhere (the same
// icon on many annotations) maps the kept outline instead of stroking
// again. Everything is compared bit for bit.
struct StrokeOutline {
  struct Point {
    double x;
    double y;
    KL_INT32 type;
    bool close;
  };
  bool valid = false;
  std::vector<Point> figure;
  KL_FLOAT width = 0;
  KL_INT32 cap = 0;
  KL_INT32 join = 0;
  KL_FLOAT miter_limit = 0;
  bool dashed = false;
  std::vector<KL_FLOAT> dashes;
  KL_FLOAT dash_offset = 0;
  double scale = 0;
  std::vector<OutlineVertex> vertices;
};

// The outlines a scratch keeps: a few figures of a few hundred vertices,
// replaced in turn.
constexpr size_t kKeptOutlines = 8;
constexpr size_t kKeptOutlineVertices = 512;

// The rasteriser, scanline and path storages one drawing works with. The
// scratch keeps a set between calls, so that the cell, span and vertex
// blocks a small path needs are not allocated again for every path; each
// use starts them afresh (clip box, filling rule, no vertices).
struct Tools {
  Rasterizer ras;
  agg::scanline_u8 sl;
  agg::path_storage path;
  StrokeOutline outlines[kKeptOutlines];
  size_t next_outline = 0;

  // Without clipping when every vertex is known to lie within the band:
  // the clipper then hands each edge on unchanged, and only its tests cost.
  Rasterizer& FreshRasterizer(const KL_RECT& band, agg::filling_rule_e rule, bool clip = true) {
    if (clip)
      ras.clip_box(band.left, band.top, band.right, band.bottom);
    else
      ras.reset_clipping();
    ras.filling_rule(rule);
    return ras;
  }
  agg::path_storage& FreshPath() {
    path.remove_all();
    return path;
  }
  EdgeRasterizer& FreshEdgeRasterizer(agg::filling_rule_e rule) {
    edge_ras.reset();
    edge_ras.filling_rule(rule);
    return edge_ras;
  }
  EdgeRasterizer edge_ras;
  // The logged edges of a small drawing's passes go here instead.
  CKL_CoverageGrid grid;
};

// Offsets by hash, in one table probed in turn: the ring's index, without an
// allocation per drawing. A hash is kept once; putting it again replaces its
// offset.
class OffsetIndex {
 public:
  bool Find(size_t hash, size_t* offset) const {
    if (table_.empty()) return false;
    for (size_t i = hash & Mask(); table_[i].offset != kEmpty; i = (i + 1) & Mask()) {
      if (table_[i].hash == hash) {
        *offset = table_[i].offset;
        return true;
      }
    }
    return false;
  }

  void Put(size_t hash, size_t offset) {
    if ((count_ + 1) * 2 > table_.size()) Grow();
    size_t i = hash & Mask();
    while (table_[i].offset != kEmpty && table_[i].hash != hash) i = (i + 1) & Mask();
    if (table_[i].offset == kEmpty) ++count_;
    table_[i] = Entry{hash, offset};
  }

  // Removes the hash, moving back the entries probed past it so that every
  // entry stays reachable from its own slot.
  void Erase(size_t hash) {
    if (table_.empty()) return;
    size_t hole = hash & Mask();
    while (table_[hole].hash != hash || table_[hole].offset == kEmpty) {
      if (table_[hole].offset == kEmpty) return;
      hole = (hole + 1) & Mask();
    }
    for (size_t j = (hole + 1) & Mask(); table_[j].offset != kEmpty; j = (j + 1) & Mask()) {
      const size_t home = table_[j].hash & Mask();
      // Entry j may fill the hole when its home is not within (hole, j].
      const bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (between) continue;
      table_[hole] = table_[j];
      hole = j;
    }
    table_[hole].offset = kEmpty;
    --count_;
  }

  void Clear() {
    table_.clear();
    count_ = 0;
  }

 private:
  static constexpr size_t kEmpty = static_cast<size_t>(-1);
  struct Entry {
    size_t hash = 0;
    size_t offset = kEmpty;
  };

  size_t Mask() const { return table_.size() - 1; }

  void Grow() {
    std::vector<Entry> old(std::max<size_t>(1024, table_.size() * 2));
    old.swap(table_);
    count_ = 0;
    for (const Entry& entry : old)
      if (entry.offset != kEmpty) Put(entry.hash, entry.offset);
  }

  std::vector<Entry> table_;
  size_t count_ = 0;
};

// Drawings a scratch keeps: for each, the bytes of everything its pixels
// were made from (see DrawingKey) and the part of the raster it drew on, so
// that a path drawn again with the same inputs in the same box (an
// annotation repainted where it was) puts the kept pixels instead of
// rasterising again. They are written one after another into a ring of a
// fixed size, reserved when the first is kept, and the oldest give way to
// new ones; a ring rather than an allocation each keeps the many drawings
// of a first paint from churning the heap.
class KeptDrawings {
 public:
  // A ring of ring_bytes; 0 keeps nothing.
  explicit KeptDrawings(size_t ring_bytes) : ring_bytes_(ring_bytes) {}

  struct Drawing {
    KL_RECT touched;
    const KL_UINT32* pixels;
    // The key of the inputs it was kept for.
    std::string_view inputs;
  };

  // Whether any drawing can be kept.
  bool Keeps() const { return ring_bytes_ > 0; }

  // Borrowed: a buffer for the key of the drawing at hand.
  std::string& KeyBuffer() { return key_buffer_; }
  std::string& EdgesBuffer() { return edges_buffer_; }

  // The drawing made from key (whose hash is given), its pixels borrowed
  // until the next Keep; false when none is kept. A drawing is found by
  // either of its keys: the inputs it was drawn from (kInputs) or the edges
  // its rasterisation was given, relative to its box (kEdges).
  enum KeyKind { kInputs, kEdges };
  bool Find(KeyKind kind, size_t hash, std::string_view key, Drawing* drawing) const {
    size_t offset = 0;
    if (!index_.Find(hash, &offset) || offset + sizeof(Header) > ring_bytes_) return false;
    const KL_BYTE* at = ring_.get() + offset;
    Header header;
    std::memcpy(&header, at, sizeof(header));
    if (offset + PixelsOffset(header) > ring_bytes_) return false;
    const size_t key_at = sizeof(Header) + (kind == kInputs ? 0 : header.key_size);
    const size_t key_size = kind == kInputs ? header.key_size : header.edges_size;
    if (key_size != key.size() || std::memcmp(at + key_at, key.data(), key.size()) != 0)
      return false;
    drawing->touched = header.touched;
    drawing->pixels = reinterpret_cast<const KL_UINT32*>(at + PixelsOffset(header));
    drawing->inputs =
        std::string_view(reinterpret_cast<const char*>(at) + sizeof(Header), header.key_size);
    return true;
  }

  // Keeps what the raster drew on since its Begin, made from key and, when
  // edges is not empty, found by edges too; kept drawings of the same
  // hashes give way. One that cannot be kept (memory) is simply not.
  template <class Raster>
  void Keep(size_t hash, std::string_view key, size_t edges_hash, std::string_view edges,
            const Raster& raster) noexcept {
    KL_RECT touched;
    if (!raster.Touched(&touched)) return;
    const size_t pixels = static_cast<size_t>(touched.right - touched.left) *
                          static_cast<size_t>(touched.bottom - touched.top);
    const Header header{static_cast<KL_UINT32>(key.size()), static_cast<KL_UINT32>(edges.size()),
                        touched};
    const size_t size = (PixelsOffset(header) + pixels * 4 + 7) & ~size_t{7};
    if (size > ring_bytes_ / 8) return;
    try {
      if (!ring_) ring_.reset(new KL_BYTE[ring_bytes_]);
      // A drawing of the same hash is left in the ring, unreachable, until
      // the ring comes round.
      index_.Erase(hash);
      if (!edges.empty()) index_.Erase(edges_hash);
      MakeRoom(size);
      KL_BYTE* at = ring_.get() + head_;
      std::memcpy(at, &header, sizeof(header));
      std::memcpy(at + sizeof(Header), key.data(), key.size());
      if (!edges.empty()) std::memcpy(at + sizeof(Header) + key.size(), edges.data(), edges.size());
      raster.CopyTouched(reinterpret_cast<KL_UINT32*>(at + PixelsOffset(header)));
      order_.push_back(Slot{head_, size, hash,
                            edges.empty() ? std::nullopt : std::optional<size_t>(edges_hash)});
      index_.Put(hash, head_);
      if (!edges.empty()) index_.Put(edges_hash, head_);
      head_ += size;
    } catch (const std::bad_alloc&) {
      index_.Clear();
      order_.clear();
      head_ = 0;
    }
  }

 private:
  struct Header {
    KL_UINT32 key_size;
    KL_UINT32 edges_size;
    KL_RECT touched;
  };
  struct Slot {
    size_t offset;
    size_t size;
    size_t hash;
    std::optional<size_t> edges_hash;
  };

  // Pixels start on an 8-byte boundary after the header and the keys.
  static size_t PixelsOffset(const Header& header) {
    return (sizeof(Header) + size_t{header.key_size} + header.edges_size + 7) & ~size_t{7};
  }

  // Drops the oldest drawings until size bytes are free at the head,
  // starting again at the ring's start when they would not fit before its
  // end.
  void MakeRoom(size_t size) {
    if (head_ + size > ring_bytes_) {
      while (!order_.empty() && order_.front().offset >= head_) Forget();
      head_ = 0;
    }
    while (!order_.empty() && order_.front().offset >= head_ &&
           order_.front().offset < head_ + size)
      Forget();
  }

  void Forget() {
    const Slot& oldest = order_.front();
    size_t offset = 0;
    if (index_.Find(oldest.hash, &offset) && offset == oldest.offset) index_.Erase(oldest.hash);
    if (oldest.edges_hash && index_.Find(*oldest.edges_hash, &offset) && offset == oldest.offset)
      index_.Erase(*oldest.edges_hash);
    order_.pop_front();
  }

  const size_t ring_bytes_;
  std::unique_ptr<KL_BYTE[]> ring_;
  size_t head_ = 0;
  // The drawings in the ring, oldest first.
  std::deque<Slot> order_;
  OffsetIndex index_;
  std::string key_buffer_;
  std::string edges_buffer_;
};

// Drawings over more pixels than this are not kept: rasterising dominates
// their cost less, and a few would fill the bound.
constexpr KL_INT64 kMaxKeptDrawingPixels = 1 << 16;

// The edges each pass of a drawing gives the rasteriser's cells, in its
// 1/256-pixel integers, as the clipper hands them on. The cells, and so
// the coverage and every pixel composited through it, are a function of
// these edges alone, and moving every edge by whole pixels moves the cells
// by as many, unchanged: two drawings whose edges agree relative to their
// boxes draw the same pixels relative to them, however their vertices were
// placed.
class EdgeLog {
 public:
  // Drawings of more edges than this are not logged: the log would cost
  // more memory than keeping the drawing saves.
  static constexpr KL_UINT32 kMaxEdges = 1 << 14;

  // Starts the log of a drawing over box in key, which it writes as the
  // drawing's key: the box's size, the coverage kind, and for each pass its
  // filling rule, colour, edge count and edges relative to the box.
  void Begin(const KL_RECT& box, bool aliased, std::string* key) {
    key_ = key;
    size_ = 0;
    origin_x_ = static_cast<KL_INT64>(box.left) * agg::poly_subpixel_scale;
    origin_y_ = static_cast<KL_INT64>(box.top) * agg::poly_subpixel_scale;
    edges_ = 0;
    complete_ = true;
    Put(box.right - box.left);
    Put(box.bottom - box.top);
    Put(KL_INT32{aliased});
  }
  // False when an edge was not logged (too many, too far, or a path the
  // logger does not follow as the rasteriser would).
  bool complete() const { return complete_; }
  // Borrowed: the key logged since Begin, valid until the next Begin.
  std::string_view key() const { return std::string_view(key_->data(), size_); }
  void Incomplete() { complete_ = false; }

  void BeginPass(agg::filling_rule_e rule) {
    Put(static_cast<KL_INT32>(rule));
    pass_at_ = size_;
    Put(KL_UINT32{0});
    Put(KL_UINT32{0});
    pass_edges_ = 0;
  }
  void EndPass(KL_UINT32 argb) {
    std::memcpy(key_->data() + pass_at_, &argb, 4);
    std::memcpy(key_->data() + pass_at_ + 4, &pass_edges_, 4);
  }
  // The clipper's call for one edge.
  void line(int x1, int y1, int x2, int y2) {
    if (!complete_) return;
    if (++edges_ > kMaxEdges) {
      complete_ = false;
      return;
    }
    const KL_INT64 relative[4] = {x1 - origin_x_, y1 - origin_y_, x2 - origin_x_, y2 - origin_y_};
    // A value within 32 bits, moved up by 2^31, has no bit above them: one
    // test for the four.
    KL_UINT64 beyond = 0;
    KL_INT32 out[4];
    for (int i = 0; i < 4; ++i) {
      beyond |= static_cast<KL_UINT64>(relative[i]) + (KL_UINT64{1} << 31);
      out[i] = static_cast<KL_INT32>(relative[i]);
    }
    if (beyond >> 32) {
      complete_ = false;
      return;
    }
    Append<sizeof(out)>(out);
    ++pass_edges_;
  }

  // Rasterises the passes of a logged key into the scratch over band, as
  // the passes that made the log would have been rasterised there.
  template <class Raster>
  static void Draw(std::string_view key, Raster& scratch, Tools& tools, const KL_RECT& band) {
    const KL_INT64 origin_x = static_cast<KL_INT64>(band.left) * agg::poly_subpixel_scale;
    const KL_INT64 origin_y = static_cast<KL_INT64>(band.top) * agg::poly_subpixel_scale;
    size_t at = 3 * 4;
    KL_INT32 aliased = 0;
    std::memcpy(&aliased, key.data() + 8, 4);
    while (at + 12 <= key.size()) {
      KL_INT32 rule;
      KL_UINT32 argb;
      KL_UINT32 count;
      std::memcpy(&rule, key.data() + at, 4);
      std::memcpy(&argb, key.data() + at + 4, 4);
      std::memcpy(&count, key.data() + at + 8, 4);
      at += 12;
      const size_t edges = std::min<size_t>(count, (key.size() - at) / 16);
      if (DrawInGrid(key.substr(at, edges * 16), rule == agg::fill_even_odd, argb, aliased != 0,
                     scratch, tools.grid, band)) {
        at += edges * 16;
        continue;
      }
      EdgeRasterizer& ras = tools.FreshEdgeRasterizer(static_cast<agg::filling_rule_e>(rule));
      for (KL_UINT32 i = 0; i < count && at + 16 <= key.size(); ++i, at += 16) {
        KL_INT32 e[4];
        std::memcpy(e, key.data() + at, 16);
        ras.edge(static_cast<int>(e[0] + origin_x), static_cast<int>(e[1] + origin_y),
                 static_cast<int>(e[2] + origin_x), static_cast<int>(e[3] + origin_y));
      }
      scratch.Blend(ras, tools.sl, argb, aliased != 0);
    }
  }

 private:
  // One pass's logged edges (relative to the band) through the coverage
  // grid; false, with nothing drawn, when the band is too large for it or
  // an edge leaves the band.
  template <class Raster>
  static bool DrawInGrid(std::string_view edges, bool even_odd, KL_UINT32 argb, bool aliased,
                         Raster& scratch, CKL_CoverageGrid& grid, const KL_RECT& band) {
    if (!grid.Begin(band.right - band.left, band.bottom - band.top, even_odd)) return false;
    for (size_t at = 0; at < edges.size(); at += 16) {
      KL_INT32 e[4];
      std::memcpy(e, edges.data() + at, 16);
      if (!grid.Holds(e[0], e[1], e[2], e[3])) return false;
    }
    for (size_t at = 0; at < edges.size(); at += 16) {
      KL_INT32 e[4];
      std::memcpy(e, edges.data() + at, 16);
      grid.Line(e[0], e[1], e[2], e[3]);
    }
    scratch.BlendGrid(grid, argb, aliased);
    return true;
  }

  template <class T>
  void Put(T value) {
    Append<sizeof(value)>(&value);
  }
  // The key's string grows in steps and keeps its size between drawings;
  // only size_ bytes of it are the key.
  template <size_t kCount>
  void Append(const void* bytes) {
    if (size_ + kCount > key_->size()) Grow(size_ + kCount);
    std::memcpy(key_->data() + size_, bytes, kCount);
    size_ += kCount;
  }
  // Out of line: the appends, one an edge, seldom grow the key.
  [[gnu::noinline]] void Grow(size_t needed) { key_->resize(std::max<size_t>(1024, needed * 2)); }

  std::string* key_ = nullptr;
  size_t size_ = 0;
  KL_INT64 origin_x_ = 0;
  KL_INT64 origin_y_ = 0;
  KL_UINT32 edges_ = 0;
  KL_UINT32 pass_edges_ = 0;
  size_t pass_at_ = 0;
  bool complete_ = true;
};

// A premultiplied B, G, R, A raster in a 32-bit top-down DIB section
// selected into a memory DC of its own, so AlphaBlend can take it. It is
// kept between calls and grows to the largest area asked for; each use
// clears only the rows and columns it covers, and only the part that was
// drawn on goes to the DC.
class Scratch {
 public:
  explicit Scratch(size_t kept_bytes = 0) : kept_(kept_bytes) {}
  ~Scratch() { Free(); }

  // Prepares the raster for box (which it then covers from its origin),
  // cleared unless the caller writes every pixel itself.
  bool Begin(const KL_RECT& box, bool clear = true) {
    box_ = box;
    const KL_INT32 width = box.right - box.left;
    const KL_INT32 height = box.bottom - box.top;
    if (width > capacity_width_ || height > capacity_height_) {
      if (!Allocate(std::max(width, capacity_width_), std::max(height, capacity_height_)))
        return false;
    }
    if (clear) {
      for (KL_INT32 y = 0; y < height; ++y) std::memset(Row(y), 0, static_cast<size_t>(width) * 4);
    }
    touched_ = KL_RECT{width, height, 0, 0};
    return true;
  }

  KL_BYTE* Row(KL_INT32 y) const { return bits_ + static_cast<size_t>(y) * pitch_; }

  Tools& KeptTools() { return tools_; }
  KeptDrawings& Kept() { return kept_; }
  EdgeLog& Log() { return log_; }

  // The part drawn on since Begin, in raster coordinates; false when
  // nothing was drawn on.
  bool Touched(KL_RECT* touched) const {
    if (touched_.left >= touched_.right || touched_.top >= touched_.bottom) return false;
    *touched = touched_;
    return true;
  }

  // Copies the pixels of the part drawn on, row by row, to pixels.
  void CopyTouched(KL_UINT32* pixels) const {
    const size_t width = static_cast<size_t>(touched_.right - touched_.left);
    for (KL_INT32 y = touched_.top; y < touched_.bottom; ++y, pixels += width)
      std::memcpy(pixels, Row(y) + touched_.left * 4, width * 4);
  }

  // Makes the raster over box hold the drawing as Touched and CopyTouched
  // gave it: all Put reads.
  bool Restore(const KL_RECT& box, const KeptDrawings::Drawing& drawing) {
    if (!Begin(box, false)) return false;
    const KL_RECT& touched = drawing.touched;
    const size_t width = static_cast<size_t>(touched.right - touched.left);
    const KL_UINT32* from = drawing.pixels;
    for (KL_INT32 y = touched.top; y < touched.bottom; ++y, from += width)
      std::memcpy(Row(y) + touched.left * 4, from, width * 4);
    touched_ = touched;
    return true;
  }

  // Marks columns [x0, x1) of row y as drawn on (raster coordinates).
  void Touch(KL_INT32 y, KL_INT32 x0, KL_INT32 x1) {
    touched_.left = std::min(touched_.left, x0);
    touched_.right = std::max(touched_.right, x1);
    touched_.top = std::min(touched_.top, y);
    touched_.bottom = std::max(touched_.bottom, y + 1);
  }

  // A colour at an alpha as the span blends take it, made once per
  // rasterised figure.
  struct SpanColour {
    SpanColour(KL_UINT32 argb)
        : alpha(argb >> 24), colour{argb & 0xFF, (argb >> 8) & 0xFF, (argb >> 16) & 0xFF} {
#if defined(__SSE2__)
      const short b = static_cast<short>(colour[0]);
      const short g = static_cast<short>(colour[1]);
      const short r = static_cast<short>(colour[2]);
      lanes = _mm_set_epi16(255, r, g, b, 255, r, g, b);
      solid = _mm_set1_epi32(
          static_cast<int>(colour[0] | colour[1] << 8 | colour[2] << 16 | KL_UINT32{255} << 24));
      alpha16 = _mm_set1_epi16(static_cast<short>(alpha));
#endif
    }
    KL_UINT32 alpha;
    KL_UINT32 colour[3];
#if defined(__SSE2__)
    // B, G, R and 255 twice in 16-bit lanes; four opaque pixels of the
    // colour; the alpha in every 16-bit lane.
    __m128i lanes;
    __m128i solid;
    __m128i alpha16;
#endif
  };

#if defined(__SSE2__)
  // v / 255 in each 16-bit lane, exact for v < 65535.
  static __m128i Div255(__m128i v) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
  }

  // (colour x sa + back x (255 - sa) + 127) / 255 per 16-bit lane: the
  // blend of the loop below, whose alpha is the same sum with a colour of
  // 255 (255 x sa divides exactly), and which leaves a pixel as it was for
  // sa 0 and gives the colour for sa 255.
  static __m128i Mix(__m128i back, __m128i sa, __m128i colour) {
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), sa);
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(colour, sa), _mm_mullo_epi16(back, keep));
    return Div255(_mm_add_epi16(sum, _mm_set1_epi16(127)));
  }

  // Four pixels blended through the four coverages of four (the first in
  // its low byte).
  template <bool kOpaque>
  static __m128i BlendFour(__m128i pixels, KL_UINT32 four, const SpanColour& c) {
    const __m128i zero = _mm_setzero_si128();
    __m128i sa = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
    if (!kOpaque) sa = Div255(_mm_add_epi16(_mm_mullo_epi16(sa, c.alpha16), _mm_set1_epi16(127)));
    const __m128i pairs = _mm_unpacklo_epi16(sa, sa);
    const __m128i low =
        Mix(_mm_unpacklo_epi8(pixels, zero), _mm_unpacklo_epi32(pairs, pairs), c.lanes);
    const __m128i high =
        Mix(_mm_unpackhi_epi8(pixels, zero), _mm_unpackhi_epi32(pairs, pairs), c.lanes);
    return _mm_packus_epi16(low, high);
  }

  // The smooth blend of BlendSpan four pixels at a time, to the same bytes;
  // the last one to three pixels go as a group padded with uncovered
  // pixels, which the blend leaves as they were.
  template <bool kOpaque>
  static void BlendQuads(KL_BYTE* p, const agg::int8u* covers, int count, const SpanColour& c) {
    for (; count >= 4; count -= 4, covers += 4, p += 16) {
      KL_UINT32 four;
      std::memcpy(&four, covers, 4);
      if (!four) continue;
      __m128i* at = reinterpret_cast<__m128i*>(p);
      if (kOpaque && four == 0xFFFFFFFF) {
        _mm_storeu_si128(at, c.solid);
        continue;
      }
      _mm_storeu_si128(at, BlendFour<kOpaque>(_mm_loadu_si128(at), four, c));
    }
    if (!count) return;
    KL_UINT32 first, third = 0;
    std::memcpy(&first, p, 4);
    KL_UINT32 four = covers[0];
    if (count == 1) {
      const __m128i out = BlendFour<kOpaque>(_mm_cvtsi32_si128(static_cast<int>(first)), four, c);
      first = static_cast<KL_UINT32>(_mm_cvtsi128_si32(out));
      std::memcpy(p, &first, 4);
      return;
    }
    four |= KL_UINT32{covers[1]} << 8;
    __m128i pixels = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    if (count == 3) {
      four |= KL_UINT32{covers[2]} << 16;
      std::memcpy(&third, p + 8, 4);
      pixels = _mm_or_si128(pixels, _mm_slli_si128(_mm_cvtsi32_si128(static_cast<int>(third)), 8));
    }
    const __m128i out = BlendFour<kOpaque>(pixels, four, c);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), out);
    if (count == 3) {
      third = static_cast<KL_UINT32>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
      std::memcpy(p + 8, &third, 4);
    }
  }
#endif

  // Composites colour at alpha over count pixels through their coverage.
  template <bool kOpaque, bool kAliased>
  static void BlendSpan(KL_BYTE* p, const agg::int8u* covers, int count, const SpanColour& c) {
    const KL_UINT32 alpha = c.alpha;
    const KL_UINT32(&colour)[3] = c.colour;
#if defined(__SSE2__)
    if constexpr (!kAliased) {
      BlendQuads<kOpaque>(p, covers, count, c);
      return;
    }
#endif
    for (int i = 0; i < count; ++i, p += 4) {
      KL_UINT32 cover = covers[i];
      if (kAliased) cover = cover >= 128 ? 255 : 0;
      const KL_UINT32 sa = kOpaque ? cover : (alpha * cover + 127) / 255;
      if (!sa) continue;
      if (sa == 255) {
        // What the blend below gives for a source that covers all.
        p[0] = static_cast<KL_BYTE>(colour[0]);
        p[1] = static_cast<KL_BYTE>(colour[1]);
        p[2] = static_cast<KL_BYTE>(colour[2]);
        p[3] = 255;
        continue;
      }
      const KL_UINT32 keep = 255 - sa;
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<KL_BYTE>((colour[k] * sa + p[k] * keep + 127) / 255);
      p[3] = static_cast<KL_BYTE>(sa + (p[3] * keep + 127) / 255);
    }
  }

  // Composites the colour over count pixels at p through covers.
  static void BlendCovers(KL_BYTE* p, const agg::int8u* covers, int count, const SpanColour& colour,
                          bool aliased) {
    // An opaque colour's source alpha is the coverage itself.
    if (colour.alpha == 255) {
      if (aliased)
        BlendSpan<true, true>(p, covers, count, colour);
      else
        BlendSpan<true, false>(p, covers, count, colour);
    } else if (aliased) {
      BlendSpan<false, true>(p, covers, count, colour);
    } else {
      BlendSpan<false, false>(p, covers, count, colour);
    }
  }

  // Composites argb over the raster through the rasteriser's coverage;
  // aliased coverage sets a pixel when at least half of it is inside.
  template <class Ras>
  void Blend(Ras& ras, agg::scanline_u8& sl, KL_UINT32 argb, bool aliased) {
    const KL_UINT32 alpha = argb >> 24;
    if (!alpha || !ras.rewind_scanlines()) return;
    const SpanColour colour(argb);
    const KL_INT32 width = box_.right - box_.left;
    const KL_INT32 height = box_.bottom - box_.top;
    sl.reset(ras.min_x(), ras.max_x());
    while (ras.sweep_scanline(sl)) {
      const int y = sl.y() - box_.top;
      if (y < 0 || y >= height) continue;
      KL_BYTE* row = Row(y);
      unsigned spans = sl.num_spans();
      for (auto span = sl.begin(); spans; --spans, ++span) {
        const int x0 = std::max(span->x - box_.left, 0);
        const int x1 = std::min(span->x + span->len - box_.left, width);
        if (x0 >= x1) continue;
        Touch(y, x0, x1);
        const agg::int8u* covers = span->covers + (x0 - (span->x - box_.left));
        BlendCovers(row + x0 * 4, covers, x1 - x0, colour, aliased);
      }
    }
  }

  // Blend for the coverage of a pass's edges gathered in grid, which it
  // leaves empty: the same pixels, touched and blended alike. Pixels of no
  // coverage between covered ones are left as they were by every blend.
  void BlendGrid(CKL_CoverageGrid& grid, KL_UINT32 argb, bool aliased) {
    const KL_UINT32 alpha = argb >> 24;
    const SpanColour colour(argb);
    grid.Sweep([&](KL_INT32 y, KL_INT32 x0, const std::uint8_t* covers, KL_INT32 count) {
      if (!alpha) return;
      Touch(y, x0, x0 + count);
      BlendCovers(Row(y) + x0 * 4, covers, count, colour, aliased);
    });
  }

  // Composites, through the rasteriser's coverage, the colour paint gives
  // each device pixel (x, y); an alpha of 0 leaves the pixel alone.
  template <class Paint>
  void BlendPaint(Rasterizer& ras, agg::scanline_u8& sl, const Paint& paint) {
    if (!ras.rewind_scanlines()) return;
    const KL_INT32 width = box_.right - box_.left;
    const KL_INT32 height = box_.bottom - box_.top;
    sl.reset(ras.min_x(), ras.max_x());
    while (ras.sweep_scanline(sl)) {
      const int y = sl.y() - box_.top;
      if (y < 0 || y >= height) continue;
      KL_BYTE* row = Row(y);
      unsigned spans = sl.num_spans();
      for (auto span = sl.begin(); spans; --spans, ++span) {
        const int x0 = std::max(span->x - box_.left, 0);
        const int x1 = std::min(span->x + span->len - box_.left, width);
        if (x0 >= x1) continue;
        Touch(y, x0, x1);
        const agg::int8u* covers = span->covers + (x0 - (span->x - box_.left));
        KL_BYTE* p = row + x0 * 4;
        for (int x = x0; x < x1; ++x, ++covers, p += 4) {
          const KL_UINT32 argb = paint(x + box_.left, sl.y());
          const KL_UINT32 sa = ((argb >> 24) * *covers + 127) / 255;
          if (!sa) continue;
          const KL_UINT32 keep = 255 - sa;
          const KL_UINT32 colour[3] = {argb & 0xFF, (argb >> 8) & 0xFF, (argb >> 16) & 0xFF};
          for (int k = 0; k < 3; ++k)
            p[k] = static_cast<KL_BYTE>((colour[k] * sa + p[k] * keep + 127) / 255);
          p[3] = static_cast<KL_BYTE>(sa + (p[3] * keep + 127) / 255);
        }
      }
    }
  }

  bool Put(HDC hdc) const {
    if (touched_.left >= touched_.right || touched_.top >= touched_.bottom) return true;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const KL_INT32 width = touched_.right - touched_.left;
    const KL_INT32 height = touched_.bottom - touched_.top;
    return AlphaBlend(hdc, box_.left + touched_.left, box_.top + touched_.top, width, height, dc_,
                      touched_.left, touched_.top, width, height, blend);
  }

 private:
  bool Allocate(KL_INT32 width, KL_INT32 height) {
    Free();
    BITMAPINFO info;
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    section_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section_ || !bits) return false;
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return false;
    old_ = SelectObject(dc_, section_);
    bits_ = static_cast<KL_BYTE*>(bits);
    pitch_ = width * 4;
    capacity_width_ = width;
    capacity_height_ = height;
    return true;
  }

  void Free() {
    if (dc_) {
      if (old_) SelectObject(dc_, old_);
      DeleteDC(dc_);
    }
    if (section_) DeleteObject(section_);
    dc_ = nullptr;
    section_ = nullptr;
    old_ = nullptr;
    bits_ = nullptr;
    capacity_width_ = capacity_height_ = 0;
  }

  KL_RECT box_;
  KL_RECT touched_;
  Tools tools_;
  KeptDrawings kept_;
  EdgeLog log_;
  HBITMAP section_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
  KL_BYTE* bits_ = nullptr;
  KL_INT32 pitch_ = 0;
  KL_INT32 capacity_width_ = 0;
  KL_INT32 capacity_height_ = 0;
};

// The extension's kept scratch, lent to one drawing call at a time; a call
// that finds it lent draws with one of its own.
class ScratchLease {
 public:
  ScratchLease(Scratch* kept, std::mutex* lock) : lock_(*lock, std::try_to_lock) {
    scratch_ = lock_.owns_lock() ? kept : &own_.emplace();
  }
  Scratch& get() { return *scratch_; }

 private:
  std::unique_lock<std::mutex> lock_;
  std::optional<Scratch> own_;
  Scratch* scratch_;
};

// The DC's clip box, or false when nothing of it is visible.
bool VisibleBox(HDC hdc, KL_RECT* box) {
  RECT clip;
  const int kind = GetClipBox(hdc, &clip);
  if (kind == ERROR || kind == NULLREGION || clip.right <= clip.left || clip.bottom <= clip.top)
    return false;
  *box = KL_RECT{clip.left, clip.top, clip.right, clip.bottom};
  return true;
}

// Cuts the box of doubles [x0, x1) x [y0, y1) to within, rounded outward.
bool CutBox(double x0, double y0, double x1, double y1, const KL_RECT& within, KL_RECT* out) {
  x0 = std::max(std::floor(x0), static_cast<double>(within.left));
  y0 = std::max(std::floor(y0), static_cast<double>(within.top));
  x1 = std::min(std::ceil(x1), static_cast<double>(within.right));
  y1 = std::min(std::ceil(y1), static_cast<double>(within.bottom));
  if (!(x0 < x1) || !(y0 < y1)) return false;
  *out = KL_RECT{static_cast<KL_INT32>(x0), static_cast<KL_INT32>(y0), static_cast<KL_INT32>(x1),
                 static_cast<KL_INT32>(y1)};
  return true;
}

// One prepared path point: its place on the device, in path units (for
// strokes, which the matrix maps with their pen), its kind and the close
// bit.
struct PreparedPoint {
  DevicePoint device;
  DevicePoint own;
  KL_INT32 type;  // KL_PT_MOVETO, KL_PT_LINETO or KL_PT_BEZIERTO
  bool close;
};

struct Prepared {
  std::vector<PreparedPoint> points;
  std::vector<size_t> figure_starts;
  bool needs_smoothing = false;
  bool curved = false;
  DevicePoint min{0, 0};
  DevicePoint max{0, 0};
  // As made, keeping the vectors' storage.
  void Reset() {
    points.clear();
    figure_starts.clear();
    needs_smoothing = false;
    curved = false;
    min = max = DevicePoint{0, 0};
  }
};

// A thread's Prepared for one DrawPath at a time, its storage kept for the
// next: a page of annotations draws thousands of paths of a few dozen
// points each, and two blocks a path were most of what preparing one cost.
// Handed out empty; storage grown past a large path's is let go of when
// the drawing ends. A drawing within a drawing gets a Prepared of its own.
class PreparedLease {
 public:
  PreparedLease() {
    Slot& slot = Kept();
    if (slot.in_use) {
      own_.emplace();
      return;
    }
    slot.in_use = true;
    slot.prepared.Reset();
  }
  ~PreparedLease() {
    if (own_) return;
    Slot& slot = Kept();
    Prepared& kept = slot.prepared;
    if (kept.points.capacity() > kKeptPoints) std::vector<PreparedPoint>().swap(kept.points);
    if (kept.figure_starts.capacity() > kKeptPoints) std::vector<size_t>().swap(kept.figure_starts);
    slot.in_use = false;
  }
  PreparedLease(const PreparedLease&) = delete;
  PreparedLease& operator=(const PreparedLease&) = delete;
  Prepared& get() { return own_ ? *own_ : Kept().prepared; }

 private:
  static constexpr size_t kKeptPoints = 4096;
  struct Slot {
    Prepared prepared;
    bool in_use = false;
  };
  static Slot& Kept() {
    thread_local Slot slot;
    return slot;
  }
  std::optional<Prepared> own_;
};

// Maps the points and applies the dot rule, the smoothing decision and the
// close bits. False when a mapped coordinate is not finite.
bool Prepare(const CKL_PathData* path, const CKL_Matrix* matrix, Prepared* out) {
  const KL_INT32 count = path->GetPointCount();
  const KL_PATHPOINT* points = path->GetPoints();
  out->points.resize(static_cast<size_t>(count));
  const double a = matrix ? matrix->a : 1, b = matrix ? matrix->b : 0;
  const double c = matrix ? matrix->c : 0, d = matrix ? matrix->d : 1;
  const double e = matrix ? matrix->e : 0, f = matrix ? matrix->f : 0;
  size_t figure_start = 0;
  size_t last_close = SIZE_MAX;
  for (KL_INT32 i = 0; i < count; ++i) {
    PreparedPoint& p = out->points[static_cast<size_t>(i)];
    KL_INT32 type = points[i].flag & KL_PT_TYPE;
    if (i == 0 || (type != KL_PT_LINETO && type != KL_PT_BEZIERTO)) type = KL_PT_MOVETO;
    p.type = type;
    p.own = DevicePoint{points[i].x, points[i].y};
    if (type == KL_PT_MOVETO) {
      figure_start = static_cast<size_t>(i);
      out->figure_starts.push_back(figure_start);
      last_close = SIZE_MAX;
    }
    // A lone segment back onto its own start is a dot: it gets a length so
    // that caps draw it.
    bool dot = false;
    if (type == KL_PT_LINETO && i > 0 && (points[i - 1].flag & KL_PT_TYPE) == KL_PT_MOVETO &&
        static_cast<size_t>(i - 1) == figure_start &&
        (i + 1 == count || (points[i + 1].flag & KL_PT_TYPE) == KL_PT_MOVETO) &&
        points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) {
      p.own.x += 0.01;
      dot = true;
    }
    p.device = DevicePoint{a * p.own.x + c * p.own.y + e, b * p.own.x + d * p.own.y + f};
    if (!std::isfinite(p.device.x) || !std::isfinite(p.device.y)) return false;
    p.close = false;
    if (!dot && i > 0) {
      const DevicePoint& prev = out->points[static_cast<size_t>(i - 1)].device;
      if (type == KL_PT_BEZIERTO) {
        out->needs_smoothing = true;
        out->curved = true;
      } else if (type == KL_PT_LINETO && p.device.x != prev.x && p.device.y != prev.y) {
        out->needs_smoothing = true;
      }
      if (points[i].flag & KL_PT_CLOSEFIGURE) {
        const DevicePoint& first = out->points[figure_start].device;
        if (p.device.x != first.x && p.device.y != first.y) out->needs_smoothing = true;
      }
    }
    if ((points[i].flag & KL_PT_CLOSEFIGURE) && type != KL_PT_MOVETO) {
      // Only the last closing point of a figure keeps the bit.
      if (last_close != SIZE_MAX) out->points[last_close].close = false;
      p.close = true;
      last_close = static_cast<size_t>(i);
    }
    if (i == 0) {
      out->min = out->max = p.device;
    } else {
      out->min.x = std::min(out->min.x, p.device.x);
      out->min.y = std::min(out->min.y, p.device.y);
      out->max.x = std::max(out->max.x, p.device.x);
      out->max.y = std::max(out->max.y, p.device.y);
    }
  }
  return true;
}

// Adds points [first, last) to storage, from device or own coordinates. A
// closed figure that goes on starts again at its first point. True when a
// curve went in.
bool AddFigures(agg::path_storage& storage, const Prepared& prepared, size_t first, size_t last,
                bool device) {
  const std::vector<PreparedPoint>& points = prepared.points;
  DevicePoint start{0, 0};
  bool curved = false;
  for (size_t i = first; i < last; ++i) {
    const PreparedPoint& p = points[i];
    const DevicePoint& at = device ? p.device : p.own;
    if (p.type == KL_PT_MOVETO) {
      storage.move_to(at.x, at.y);
      start = at;
    } else if (p.type == KL_PT_BEZIERTO && i + 2 < last && points[i + 1].type == KL_PT_BEZIERTO &&
               points[i + 2].type == KL_PT_BEZIERTO) {
      const DevicePoint& c2 = device ? points[i + 1].device : points[i + 1].own;
      const DevicePoint& end = device ? points[i + 2].device : points[i + 2].own;
      storage.curve4(at.x, at.y, c2.x, c2.y, end.x, end.y);
      curved = true;
      i += 2;
      if (points[i].close) {
        storage.close_polygon();
        if (i + 1 < last && points[i + 1].type != KL_PT_MOVETO) storage.move_to(start.x, start.y);
      }
      continue;
    } else {
      storage.line_to(at.x, at.y);
    }
    if (p.close) {
      storage.close_polygon();
      if (i + 1 < last && points[i + 1].type != KL_PT_MOVETO) storage.move_to(start.x, start.y);
    }
  }
  return curved;
}

agg::line_cap_e AggCap(KL_INT32 cap) {
  switch (cap) {
    case KL_GdipPen::kCapRound:
      return agg::round_cap;
    case KL_GdipPen::kCapSquare:
      return agg::square_cap;
    default:
      return agg::butt_cap;
  }
}

agg::line_join_e AggJoin(KL_INT32 join) {
  switch (join) {
    case KL_GdipPen::kJoinRound:
      return agg::round_join;
    case KL_GdipPen::kJoinBevel:
      return agg::bevel_join;
    default:
      // AGG's miter join cuts the miter off at the limit.
      return agg::miter_join;
  }
}

// Passes a source's vertices on and copies them into an outline while they
// fit; the outline is left invalid when they do not.
template <class Source>
class OutlineRecorder {
 public:
  OutlineRecorder(Source& source, StrokeOutline* outline) : source_(source), outline_(outline) {}
  void rewind(unsigned path_id) {
    source_.rewind(path_id);
    if (outline_) outline_->vertices.clear();
  }
  unsigned vertex(double* x, double* y) {
    const unsigned cmd = source_.vertex(x, y);
    if (outline_) {
      if (outline_->vertices.size() < kKeptOutlineVertices) {
        outline_->vertices.push_back(OutlineVertex{*x, *y, cmd});
      } else {
        outline_->valid = false;
        outline_ = nullptr;
      }
    }
    return cmd;
  }

 private:
  Source& source_;
  StrokeOutline* outline_;
};

// A kept outline as a vertex source, ending as its stroker ended.
class OutlineReplay {
 public:
  explicit OutlineReplay(const std::vector<OutlineVertex>& vertices) : vertices_(vertices) {}
  void rewind(unsigned) { next_ = 0; }
  unsigned vertex(double* x, double* y) {
    if (next_ == vertices_.size()) return agg::path_cmd_stop;
    const OutlineVertex& v = vertices_[next_++];
    *x = v.x;
    *y = v.y;
    return v.cmd;
  }

 private:
  const std::vector<OutlineVertex>& vertices_;
  size_t next_ = 0;
};

template <class Ras, class Source>
void AddStroke(Ras& ras, Source& source, const KL_GdipPen& pen, agg::line_cap_e cap,
               const agg::trans_affine& mtx, double scale, StrokeOutline* record) {
  agg::conv_stroke<Source> stroke(source);
  stroke.width(pen.width);
  stroke.line_cap(cap);
  stroke.line_join(AggJoin(pen.line_join));
  stroke.miter_limit(pen.miter_limit);
  stroke.approximation_scale(scale);
  OutlineRecorder<agg::conv_stroke<Source>> recorder(stroke, record);
  agg::trans_affine to_device = mtx;
  agg::conv_transform<OutlineRecorder<agg::conv_stroke<Source>>> mapped(recorder, to_device);
  ras.add_path(mapped);
}

// The length of the figure's control polygon on the device.
double DeviceLength(const Prepared& prepared, size_t first, size_t last) {
  double length = 0;
  for (size_t i = first + 1; i < last; ++i) {
    const DevicePoint& p = prepared.points[i].device;
    const DevicePoint& q = prepared.points[i - 1].device;
    length += std::hypot(p.x - q.x, p.y - q.y);
  }
  return length;
}

// Inline: a kept outline's match compares every point of its figure
// through these.
inline bool SameBits(double a, double b) {
  return std::bit_cast<KL_UINT64>(a) == std::bit_cast<KL_UINT64>(b);
}
inline bool SameBits(KL_FLOAT a, KL_FLOAT b) {
  return std::bit_cast<KL_UINT32>(a) == std::bit_cast<KL_UINT32>(b);
}

// What a figure's outline is made from.
struct OutlineKey {
  const Prepared& prepared;
  size_t first;
  size_t last;
  const KL_GdipPen& pen;
  bool dashed;
  double scale;

  KL_INT32 Cap() const { return dashed ? pen.dash_cap : pen.line_cap; }

  bool Matches(const StrokeOutline& outline) const {
    if (!outline.valid || outline.figure.size() != last - first || outline.dashed != dashed ||
        !SameBits(outline.scale, scale) || !SameBits(outline.width, pen.width) ||
        outline.cap != Cap() || outline.join != pen.line_join ||
        !SameBits(outline.miter_limit, pen.miter_limit))
      return false;
    if (dashed) {
      if (outline.dashes.size() != pen.dashes.size() ||
          !SameBits(outline.dash_offset, pen.dash_offset))
        return false;
      for (size_t i = 0; i < pen.dashes.size(); ++i)
        if (!SameBits(outline.dashes[i], pen.dashes[i])) return false;
    }
    for (size_t i = first; i < last; ++i) {
      const PreparedPoint& p = prepared.points[i];
      const StrokeOutline::Point& q = outline.figure[i - first];
      if (!SameBits(p.own.x, q.x) || !SameBits(p.own.y, q.y) || p.type != q.type ||
          p.close != q.close)
        return false;
    }
    return true;
  }

  // Makes outline this key's, with no vertices yet and not valid.
  void Into(StrokeOutline& outline) const {
    outline.valid = false;
    outline.figure.clear();
    for (size_t i = first; i < last; ++i) {
      const PreparedPoint& p = prepared.points[i];
      outline.figure.push_back(StrokeOutline::Point{p.own.x, p.own.y, p.type, p.close});
    }
    outline.width = pen.width;
    outline.cap = Cap();
    outline.join = pen.line_join;
    outline.miter_limit = pen.miter_limit;
    outline.dashed = dashed;
    outline.dashes = dashed ? pen.dashes : std::vector<KL_FLOAT>();
    outline.dash_offset = dashed ? pen.dash_offset : 0;
    outline.scale = scale;
    outline.vertices.clear();
  }
};

template <class Ras>
void AddFigureStroke(Ras& ras, Tools& tools, const Prepared& prepared, size_t first, size_t last,
                     const KL_GdipPen& pen, const agg::trans_affine& mtx, double scale) {
  double period = 0;
  for (KL_FLOAT v : pen.dashes) period += v;
  const bool dashed =
      !pen.dashes.empty() && period > 0 &&
      DeviceLength(prepared, first, last) / (period * scale) < gdiplusext_detail::kMaxDashes;
  const OutlineKey key{prepared, first, last, pen, dashed, scale};
  for (const StrokeOutline& kept : tools.outlines) {
    if (!key.Matches(kept)) continue;
    OutlineReplay replay(kept.vertices);
    agg::trans_affine to_device = mtx;
    agg::conv_transform<OutlineReplay> mapped(replay, to_device);
    ras.add_path(mapped);
    return;
  }
  StrokeOutline* record = nullptr;
  if (last - first <= kKeptOutlineVertices) {
    record = &tools.outlines[tools.next_outline];
    tools.next_outline = (tools.next_outline + 1) % kKeptOutlines;
    key.Into(*record);
  }
  agg::path_storage& storage = tools.FreshPath();
  AddFigures(storage, prepared, first, last, false);
  agg::conv_curve<agg::path_storage> curve(storage);
  curve.approximation_scale(scale);
  if (!dashed) {
    AddStroke(ras, curve, pen, AggCap(pen.line_cap), mtx, scale, record);
  } else {
    agg::conv_dash<agg::conv_curve<agg::path_storage>> dash(curve);
    for (size_t i = 0; i + 1 < pen.dashes.size(); i += 2)
      dash.add_dash(pen.dashes[i], pen.dashes[i + 1]);
    dash.dash_start(pen.dash_offset);
    AddStroke(ras, dash, pen, AggCap(pen.dash_cap), mtx, scale, record);
  }
  // Only an outline recorded to its end is kept.
  if (record && !record->vertices.empty() && record->vertices.size() < kKeptOutlineVertices &&
      agg::is_stop(record->vertices.back().cmd))
    record->valid = true;
}

// What one DrawPath call draws, replayed per band.
struct Job {
  const Prepared* prepared = nullptr;
  bool fill = false;
  bool even_odd = false;
  KL_UINT32 fill_argb = 0;
  bool stroke = false;
  KL_GdipPen pen;
  agg::trans_affine mtx;
  double scale = 1;
  bool aliased = false;
  // The fill's and the pen's reach on the device, in whole pixels around
  // it, and whether it lies within the drawing's box, uncut by the DC's
  // clip box.
  DevicePoint reach_min{0, 0};
  DevicePoint reach_max{0, 0};
  bool within_box = false;
  // The thin-triangle line, in device pixels.
  bool thin_line = false;
  DevicePoint line_from{0, 0};
  DevicePoint line_to{0, 0};
};

// The fill, then each stroke figure, through target: target.Begin(rule)
// gives what the figure's path is added to, target.End(argb) composites it.
// Each stroke figure is composited on its own: dashes restart per figure,
// and overlapping translucent figures blend twice.
template <class Target>
void RunPasses(const Job& job, Tools& tools, Target& target) {
  const Prepared& prepared = *job.prepared;
  if (job.fill) {
    auto& ras = target.Begin(job.even_odd ? agg::fill_even_odd : agg::fill_non_zero);
    agg::path_storage& storage = tools.FreshPath();
    if (AddFigures(storage, prepared, 0, prepared.points.size(), true)) {
      agg::conv_curve<agg::path_storage> curve(storage);
      ras.add_path(curve);
    } else {
      // Without curves the converter hands on the storage's vertices as
      // they are.
      ras.add_path(storage);
    }
    target.End(job.fill_argb);
  }
  if (job.stroke) {
    const std::vector<size_t>& starts = prepared.figure_starts;
    for (size_t k = 0; k < starts.size(); ++k) {
      const size_t last = k + 1 < starts.size() ? starts[k + 1] : prepared.points.size();
      auto& ras = target.Begin(agg::fill_non_zero);
      AddFigureStroke(ras, tools, prepared, starts[k], last, job.pen, job.mtx, job.scale);
      target.End(job.pen.argb);
    }
  }
}

// RunPasses' target that rasterises each pass into the scratch.
class RasterTarget {
 public:
  RasterTarget(Scratch& scratch, Tools& tools, const KL_RECT& band, bool clip, bool aliased)
      : scratch_(scratch), tools_(tools), band_(band), clip_(clip), aliased_(aliased) {}
  Rasterizer& Begin(agg::filling_rule_e rule) { return tools_.FreshRasterizer(band_, rule, clip_); }
  void End(KL_UINT32 argb) { scratch_.Blend(tools_.ras, tools_.sl, argb, aliased_); }

 private:
  Scratch& scratch_;
  Tools& tools_;
  const KL_RECT& band_;
  bool clip_;
  bool aliased_;
};

// clip is false when every vertex of the fill and the strokes lies within
// the band.
void DrawBand(const Job& job, Scratch& scratch, Tools& tools, const KL_RECT& band, bool clip) {
  if (job.thin_line) {
    Rasterizer& ras = tools.FreshRasterizer(band, agg::fill_non_zero);
    agg::path_storage& storage = tools.FreshPath();
    storage.move_to(job.line_from.x + 0.5, job.line_from.y + 0.5);
    storage.line_to(job.line_to.x + 0.5, job.line_to.y + 0.5);
    agg::conv_stroke<agg::path_storage> line(storage);
    line.width(1);
    line.line_cap(agg::square_cap);
    ras.add_path(line);
    scratch.Blend(ras, tools.sl, job.fill_argb, job.aliased);
    return;
  }
  RasterTarget target(scratch, tools, band, clip, job.aliased);
  RunPasses(job, tools, target);
}

// RunPasses' target that logs each pass's edges instead of rasterising: it
// takes vertices as the rasteriser does (moves, lines, closes, and the
// closing edge the rasteriser adds before its sweep) through AGG's own
// clipper.
class EdgeTarget {
 public:
  EdgeTarget(EdgeLog& log, const KL_RECT& band, bool clip) : log_(log), band_(band), clip_(clip) {
    SetCurrent(0, 0);
  }

  EdgeTarget& Begin(agg::filling_rule_e rule) {
    if (clip_)
      clipper_.clip_box(band_.left, band_.top, band_.right, band_.bottom);
    else
      clipper_.reset_clipping();
    status_ = kInitial;
    log_.BeginPass(rule);
    return *this;
  }
  void End(KL_UINT32 argb) {
    Close();
    log_.EndPass(argb);
  }

  template <class VertexSource>
  void add_path(VertexSource& vs, unsigned path_id = 0) {
    double x;
    double y;
    unsigned cmd;
    vs.rewind(path_id);
    while (!agg::is_stop(cmd = vs.vertex(&x, &y))) {
      if (agg::is_move_to(cmd)) {
        Close();
        start_x_ = x;
        start_y_ = y;
        SetCurrent(x, y);
        status_ = kMoveTo;
      } else if (agg::is_vertex(cmd)) {
        // Before any move the rasteriser's clipper starts from wherever the
        // path before left it, which the log cannot know.
        if (status_ == kInitial) log_.Incomplete();
        LineTo(x, y);
        status_ = kLineTo;
      } else if (agg::is_close(cmd)) {
        Close();
      }
    }
  }

 private:
  enum Status { kInitial, kMoveTo, kLineTo, kClosed };
  void Close() {
    if (status_ != kLineTo) return;
    LineTo(start_x_, start_y_);
    status_ = kClosed;
  }

  bool Inside(double x, double y) const {
    return x >= band_.left && x <= band_.right && y >= band_.top && y <= band_.bottom;
  }

  using Conv = agg::ras_conv_dbl;

  // The current point, with what LineTo needs of it worked out once: each
  // edge starts where the one before ended.
  void SetCurrent(double x, double y) {
    x_ = x;
    y_ = y;
    inside_ = Inside(x, y);
    // A point outside the clip box is converted only by the clipper, after
    // clipping: it may lie beyond what the log's units can hold.
    const bool direct = !clip_ || inside_;
    xi_ = direct ? Conv::xi(x) : 0;
    yi_ = direct ? Conv::yi(y) : 0;
  }

  // An edge from the current point. One whose ends lie within the clip box
  // (its edges included) is one the clipper hands on whole, converted as
  // it converts: it goes to the log without the clipper's tests. Any other
  // goes through the clipper, started at the current point.
  void LineTo(double x, double y) {
    const bool inside = Inside(x, y);
    const bool direct = !clip_ || inside;
    const int xi = direct ? Conv::xi(x) : 0;
    const int yi = direct ? Conv::yi(y) : 0;
    if (!clip_ || (inside_ && inside)) {
      log_.line(xi_, yi_, xi, yi);
    } else {
      clipper_.move_to(x_, y_);
      clipper_.line_to(log_, x, y);
    }
    x_ = x;
    y_ = y;
    xi_ = xi;
    yi_ = yi;
    inside_ = inside;
  }

  EdgeLog& log_;
  const KL_RECT& band_;
  bool clip_;
  agg::rasterizer_sl_clip_dbl clipper_;
  Status status_ = kInitial;
  double start_x_ = 0;
  double start_y_ = 0;
  // The current point, converted to the log's units, and whether it lies
  // within the clip box.
  double x_ = 0;
  double y_ = 0;
  int xi_ = 0;
  int yi_ = 0;
  bool inside_ = false;
};

// Whether the job's outlines stay small enough for the scratch's kept
// tools: a path that may take many cells (long edges on the device, wide
// pens) draws with tools of its own, so that what is kept stays a few
// blocks.
bool FitsKeptTools(const Job& job) {
  constexpr double kKeptCells = 1 << 16;
  const std::vector<PreparedPoint>& points = job.prepared->points;
  double reach = 2;
  if (job.stroke) reach += job.pen.width * job.scale * 4;
  double cells = static_cast<double>(points.size()) * reach;
  for (size_t i = 1; i < points.size() && cells <= kKeptCells; ++i) {
    cells += 2 * (std::fabs(points[i].device.x - points[i - 1].device.x) +
                  std::fabs(points[i].device.y - points[i - 1].device.y));
  }
  if (job.stroke) cells *= 2;
  return cells <= kKeptCells;
}

bool Draw(HDC hdc, const Job& job, const KL_RECT& box, Scratch& scratch) {
  std::unique_ptr<Tools> own;
  Tools* tools = &scratch.KeptTools();
  if (!FitsKeptTools(job)) {
    own = std::make_unique<Tools>();
    tools = own.get();
  }
  const KL_INT64 width = box.right - box.left;
  const KL_INT64 band_height = std::max<KL_INT64>(1, kMaxScratchPixels / width);
  for (KL_INT32 top = box.top; top < box.bottom;) {
    const KL_INT32 bottom =
        static_cast<KL_INT32>(std::min<KL_INT64>(box.bottom, top + band_height));
    const KL_RECT band{box.left, top, box.right, bottom};
    if (!scratch.Begin(band)) return false;
    // A box drawn in one band is the band.
    const bool whole = band.top == box.top && band.bottom == box.bottom;
    DrawBand(job, scratch, *tools, band, !(job.within_box && !job.thin_line && whole));
    scratch.Put(hdc);
    top = bottom;
  }
  return true;
}

// Appends the bytes of values, so that keys compare bit for bit.
class KeyWriter {
 public:
  explicit KeyWriter(std::string& out) : out_(out) {}
  template <class T>
  KeyWriter& operator<<(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    out_.append(reinterpret_cast<const char*>(&value), sizeof(value));
    return *this;
  }
  void Append(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

// What one DrawPath call is given, and the DC's clip box: the drawing's
// pixels are a function of these alone.
struct DrawingInputs {
  const CKL_PathData* path;
  const CKL_Matrix* matrix;
  const CKL_GraphStateData* graph_state;
  KL_UINT32 fill_argb;
  KL_UINT32 stroke_argb;
  KL_INT32 fill_mode;
  KL_RECT visible;
};

// Where a drawing stands relative to whole device pixels. Every device
// coordinate of a drawing is a sum p + e (or p + f), p made from the path and
// the matrix's other four numbers alone, and then a multiple of 1/256 by
// rounding; the clipper's cuts add differences of such sums to one of them.
// Two drawings whose offsets differ by whole pixels, all of whose sums lie
// in one binade (between the same powers of two), have sums that differ by
// exactly those pixels: the spacing of doubles there divides them. Their
// edges, cut by boxes as far apart, then do too, and so do their pixels
// relative to their boxes. Such a drawing is keyed by this instead of its
// offset and the DC's clip box, and is found before any of its edges are
// made. The fill must have no curves: they are flattened on the device,
// where the sums of two points may leave the binade.
struct Placement {
  double fraction_x;
  double fraction_y;
  KL_INT32 binade_x;
  KL_INT32 binade_y;
  bool within_box;
  // The box, relative to the offset's whole pixels.
  KL_INT64 left;
  KL_INT64 top;
  KL_INT32 width;
  KL_INT32 height;
};

// The exponent of the power of two below every value within the whole
// pixels lo .. hi, leaving two pixels above it and below the next one;
// false when there is none.
bool OneBinade(double lo, double hi, KL_INT32* binade) {
  lo -= 2;
  hi += 2;
  if (!(lo >= 2) || !(hi <= double{1 << 30}) || hi < lo) return false;
  const int m = std::bit_width(static_cast<KL_UINT32>(lo)) - 1;
  if (lo == double(KL_INT32{1} << m) || hi >= double(KL_INT64{1} << (m + 1)) - 1) return false;
  *binade = m;
  return true;
}

// The largest whole number at or below v, for |v| < 2^30, without the
// library call that std::floor is where the processor has no instruction
// for it.
double WholePart(double v) {
  const double truncated = static_cast<double>(static_cast<KL_INT64>(v));
  return truncated > v ? truncated - 1 : truncated;
}

// The placement of a job drawn over box, when it can be keyed by it.
bool Place(const Job& job, const CKL_Matrix* matrix, const KL_RECT& box, Placement* out) {
  if (!matrix) return false;
  if (job.fill && job.prepared->curved) return false;
  if (!OneBinade(job.reach_min.x, job.reach_max.x, &out->binade_x) ||
      !OneBinade(job.reach_min.y, job.reach_max.y, &out->binade_y))
    return false;
  // Exact: a float's whole part and fraction both fit a double. Offsets
  // this far out place nothing within the binades above.
  const double e = matrix->e, f = matrix->f;
  if (!(std::fabs(e) < double{1 << 30}) || !(std::fabs(f) < double{1 << 30})) return false;
  const double whole_x = WholePart(e), whole_y = WholePart(f);
  out->fraction_x = e - whole_x;
  out->fraction_y = f - whole_y;
  out->within_box = job.within_box;
  out->left = box.left - static_cast<KL_INT64>(whole_x);
  out->top = box.top - static_cast<KL_INT64>(whole_y);
  out->width = box.right - box.left;
  out->height = box.bottom - box.top;
  return true;
}

// Where DrawingKey writes a placement's fractions.
constexpr size_t kFractionsAt = 1 + 3 * 4 + 4 * sizeof(KL_FLOAT);

// Whether kept, the key of a kept drawing, is of no placement or of one at
// the fractions of the placed key.
bool PlacedAlike(std::string_view kept, std::string_view key) {
  if (kept.empty() || kept[0] == 0) return true;
  return kept.size() >= kFractionsAt + 16 && key.size() >= kFractionsAt + 16 &&
         kept.substr(kFractionsAt, 16) == key.substr(kFractionsAt, 16);
}

// Writes the key of the inputs, or of the inputs at placement where it is
// given, into key, whose capacity is kept for the next call.
void DrawingKey(const DrawingInputs& in, const Placement* placement, std::string& key) {
  const size_t count = static_cast<size_t>(in.path->GetPointCount());
  const CKL_GraphStateData* gs = in.graph_state;
  const size_t dashes = gs && gs->dash_array_ && gs->dash_count_ > 0 ? gs->dash_count_ : 0;
  key.clear();
  key.reserve(128 + count * sizeof(KL_PATHPOINT) + dashes * sizeof(KL_FLOAT));
  KeyWriter out(key);
  out << (placement != nullptr);
  if (placement) {
    const CKL_Matrix& m = *in.matrix;
    out << in.fill_argb << in.stroke_argb << in.fill_mode << m.a << m.b << m.c << m.d;
    // The fractions follow at kFractionsAt.
    out << placement->fraction_x << placement->fraction_y << placement->binade_x
        << placement->binade_y << placement->within_box << placement->left << placement->top
        << placement->width << placement->height;
  } else {
    out << in.visible.left << in.visible.top << in.visible.right << in.visible.bottom
        << in.fill_argb << in.stroke_argb << in.fill_mode << (in.matrix != nullptr);
    if (in.matrix) {
      const CKL_Matrix& m = *in.matrix;
      out << m.a << m.b << m.c << m.d << m.e << m.f;
    }
  }
  out << (gs != nullptr);
  if (gs) {
    out << gs->line_width_ << gs->line_cap_ << gs->line_join_ << gs->miter_limit_ << gs->dash_phase_
        << dashes;
    out.Append(gs->dash_array_, dashes * sizeof(KL_FLOAT));
  }
  out << count;
  // The points' three 32-bit fields have no padding between them.
  static_assert(sizeof(KL_PATHPOINT) == 12);
  out.Append(in.path->GetPoints(), count * sizeof(KL_PATHPOINT));
}

// The hash a drawing's key is kept under, eight bytes a step. Keys are
// compared whole when found, so the hash only has to spread them over the
// index, whose low bits it reads: the last mix brings every word's bits down
// to them.
size_t KeyHash(std::string_view key) {
  constexpr KL_UINT64 kMultiplier = 0x9E3779B97F4A7C15ull;
  const char* p = key.data();
  size_t n = key.size();
  KL_UINT64 h = n * kMultiplier;
  for (; n >= 8; n -= 8, p += 8) {
    KL_UINT64 word;
    std::memcpy(&word, p, 8);
    h = std::rotl((h ^ word) * kMultiplier, 29);
  }
  if (n) {
    KL_UINT64 word = 0;
    for (size_t i = 0; i < n; ++i) word |= KL_UINT64{static_cast<KL_BYTE>(p[i])} << (8 * i);
    h = std::rotl((h ^ word) * kMultiplier, 29);
  }
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<size_t>(h);
}

// Draw for a job of one small band, through the scratch's kept drawings: a
// drawing with the inputs of a kept one, or whose edges are a kept one's
// moved by whole pixels (the same icon on many annotations, at a zoom that
// places them a whole number of pixels apart), puts the kept pixels. The
// inputs of a placed drawing already find one moved by whole pixels, before
// its edges are made.
bool DrawKept(HDC hdc, const Job& job, const KL_RECT& box, Scratch& scratch,
              const DrawingInputs& inputs) {
  const KL_INT64 pixels = static_cast<KL_INT64>(box.right - box.left) * (box.bottom - box.top);
  KeptDrawings& kept = scratch.Kept();
  if (pixels > kMaxKeptDrawingPixels || job.thin_line || !kept.Keeps())
    return Draw(hdc, job, box, scratch);
  std::string& key = kept.KeyBuffer();
  Placement placement;
  const bool placed = Place(job, inputs.matrix, box, &placement);
  DrawingKey(inputs, placed ? &placement : nullptr, key);
  size_t hash = KeyHash(key);
  KeptDrawings::Drawing found;
  if (kept.Find(KeptDrawings::kInputs, hash, key, &found)) {
    if (!scratch.Restore(box, found)) return false;
    scratch.Put(hdc);
    return true;
  }
  std::unique_ptr<Tools> own;
  Tools* tools = &scratch.KeptTools();
  if (!FitsKeptTools(job)) {
    own = std::make_unique<Tools>();
    tools = own.get();
  }
  // A kept drawing's box is one band.
  if (box.bottom - box.top > kMaxScratchPixels / (box.right - box.left))
    return Draw(hdc, job, box, scratch);
  const bool clip = !job.within_box;
  EdgeLog& log = scratch.Log();
  log.Begin(box, job.aliased, &kept.EdgesBuffer());
  EdgeTarget logger(log, box, clip);
  RunPasses(job, *tools, logger);
  if (!log.complete()) {
    if (!Draw(hdc, job, box, scratch)) return false;
    // Drawn without the log, it is kept only where it was.
    if (placed) {
      DrawingKey(inputs, nullptr, key);
      hash = KeyHash(key);
    }
    kept.Keep(hash, key, 0, std::string_view(), scratch);
    return true;
  }
  const std::string_view edges = log.key();
  const size_t edges_hash = KeyHash(edges);
  if (kept.Find(KeptDrawings::kEdges, edges_hash, edges, &found)) {
    if (!scratch.Restore(box, found)) return false;
    // Kept again for this placement where the drawing found was kept for
    // one at the same fractions of a pixel (in another binade) or for none:
    // the next drawing placed as this one then finds it before its edges
    // are made. Drawings of other fractions whose edges agree (offsets a
    // float's step apart) seldom come again as this one.
    if (placed && PlacedAlike(found.inputs, key)) kept.Keep(hash, key, edges_hash, edges, scratch);
    scratch.Put(hdc);
    return true;
  }
  if (!scratch.Begin(box)) return false;
  EdgeLog::Draw(edges, scratch, *tools, box);
  scratch.Put(hdc);
  kept.Keep(hash, key, edges_hash, edges, scratch);
  return true;
}

}  // namespace gdiplusext_detail

bool KL_GdipCreatePen(const CKL_GraphStateData* graph_state, const CKL_Matrix* matrix,
                      KL_UINT32 argb, bool stroke_adjust, KL_GdipPen* pen) {
  if (!graph_state || !pen) return false;
  const double x_unit = matrix ? matrix->GetXUnit() : 1;
  const double y_unit = matrix ? matrix->GetYUnit() : 1;
  const double unit = (x_unit + y_unit) * 0.5;
  // A matrix without unit lengths gives a stroke of no area.
  if (!(unit > 0) || !std::isfinite(unit)) return false;
  double width = graph_state->line_width_;
  if (!std::isfinite(width)) return false;
  width = std::fabs(width);
  // Dash values are relative to the width; a zero width (one-pixel lines)
  // takes them relative to 1.
  const double dash_unit = width > 0 ? width : 1;
  if (!stroke_adjust || width == 0) width = std::max(width, 1 / unit);
  pen->argb = argb;
  pen->width = static_cast<KL_FLOAT>(width);
  pen->miter_limit = graph_state->GetStrokeMiterLimit();
  bool cap_adjust = false;
  switch (graph_state->line_cap_) {
    case CKL_GraphStateData::LineCapRound:
      pen->line_cap = pen->dash_cap = KL_GdipPen::kCapRound;
      cap_adjust = true;
      break;
    case CKL_GraphStateData::LineCapSquare:
      pen->line_cap = KL_GdipPen::kCapSquare;
      pen->dash_cap = KL_GdipPen::kCapFlat;
      cap_adjust = true;
      break;
    default:
      pen->line_cap = pen->dash_cap = KL_GdipPen::kCapFlat;
  }
  switch (graph_state->line_join_) {
    case CKL_GraphStateData::LineJoinRound:
      pen->line_join = KL_GdipPen::kJoinRound;
      break;
    case CKL_GraphStateData::LineJoinBevel:
      pen->line_join = KL_GdipPen::kJoinBevel;
      break;
    default:
      pen->line_join = KL_GdipPen::kJoinMiterClipped;
  }
  pen->dashes.clear();
  pen->dash_offset = 0;
  const KL_INT32 count = graph_state->dash_count_;
  if (count > 0 && graph_state->dash_array_) {
    const KL_FLOAT* values = graph_state->dash_array_;
    double carry_on = 0, carry_off = 0;
    std::vector<double> pairs;
    for (KL_INT32 i = 0; i < count; i += 2) {
      double on = values[i];
      double off = i + 1 < count ? values[i + 1] : values[i];
      if (!std::isfinite(on) || !std::isfinite(off)) return false;
      on = std::max(on, 0.0) / dash_unit;
      off = std::max(off, 0.0) / dash_unit;
      if (cap_adjust) {
        on += 1;
        off = std::max(off - 1, 0.0);
      }
      if (on > 0 && off > 0) {
        pairs.push_back(on + carry_on);
        pairs.push_back(off + carry_off);
        carry_on = carry_off = 0;
      } else if (!pairs.empty()) {
        pairs[pairs.size() - 2] += on;
        pairs.back() += off;
      } else {
        carry_on += on;
        carry_off += off;
      }
    }
    for (double v : pairs) pen->dashes.push_back(static_cast<KL_FLOAT>(v * dash_unit));
    double offset = graph_state->dash_phase_;
    if (!std::isfinite(offset)) return false;
    offset /= dash_unit;
    if (cap_adjust) offset = offset < 0.5 ? 0 : offset - 0.5;
    pen->dash_offset = static_cast<KL_FLOAT>(offset * dash_unit);
  }
  return true;
}

CKL_GdiplusExt::CKL_GdiplusExt(size_t kept_drawing_bytes)
    : scratch_(new gdiplusext_detail::Scratch(kept_drawing_bytes)) {}

CKL_GdiplusExt::~CKL_GdiplusExt() = default;

bool CKL_GdiplusExt::Load() {
  loaded_ = true;
  return true;
}

bool CKL_GdiplusExt::DrawPath(HDC hdc, const CKL_PathData* path, const CKL_Matrix* matrix,
                              const CKL_GraphStateData* graph_state, KL_UINT32 fill_argb,
                              KL_UINT32 stroke_argb, KL_INT32 fill_mode) {
  using namespace gdiplusext_detail;
  if (!path || path->GetPointCount() == 0) return true;
  PreparedLease lease_of_prepared;
  Prepared& prepared = lease_of_prepared.get();
  Job job;
  try {
    // A path that cannot be placed on the device draws nothing.
    if (!Prepare(path, matrix, &prepared)) return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
  const KL_INT32 fill_rule = fill_mode & 3;
  job.prepared = &prepared;
  job.fill = fill_rule != 0;
  job.even_odd = fill_rule == KL_FILL_ALTERNATE;
  job.fill_argb = fill_argb;
  if (fill_mode & KL_FILL_FULLCOVER) {
    job.aliased = true;
  } else {
    job.aliased =
        !(prepared.needs_smoothing || job.fill || (graph_state && graph_state->line_width_ > 2));
  }
  KL_RECT visible;
  if (!VisibleBox(hdc, &visible)) return true;

  if (prepared.points.size() == 4 && !graph_state) {
    // A sliver of a triangle is drawn as a one-pixel line from the vertex
    // outside its closest pair to the pair's first vertex.
    static constexpr int kPairs[3][3] = {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
    for (const auto& pair : kPairs) {
      const DevicePoint& p = prepared.points[pair[0]].device;
      const DevicePoint& q = prepared.points[pair[1]].device;
      const double dx = p.x - q.x, dy = p.y - q.y;
      if (dx * dx + dy * dy >= 2.25) continue;
      if (!job.fill) return true;
      const DevicePoint& from = prepared.points[pair[2]].device;
      job.thin_line = true;
      job.line_from =
          DevicePoint{static_cast<double>(KL_Round(from.x)), static_cast<double>(KL_Round(from.y))};
      job.line_to =
          DevicePoint{static_cast<double>(KL_Round(p.x)), static_cast<double>(KL_Round(p.y))};
      KL_RECT box;
      if (!CutBox(std::min(job.line_from.x, job.line_to.x) - 1,
                  std::min(job.line_from.y, job.line_to.y) - 1,
                  std::max(job.line_from.x, job.line_to.x) + 2,
                  std::max(job.line_from.y, job.line_to.y) + 2, visible, &box))
        return true;
      try {
        ScratchLease lease(scratch_.get(), &scratch_lock_);
        return Draw(hdc, job, box, lease.get());
      } catch (const std::bad_alloc&) {
        return false;
      }
    }
  }

  if (graph_state && stroke_argb) {
    job.stroke =
        KL_GdipCreatePen(graph_state, matrix, stroke_argb, (fill_mode & 0x40) != 0, &job.pen);
  }
  if (!job.fill && !job.stroke) return true;
  double margin = 1;
  if (job.stroke) {
    if (matrix) {
      job.mtx = agg::trans_affine(matrix->a, matrix->b, matrix->c, matrix->d, matrix->e, matrix->f);
    }
    // The largest stretch of the matrix bounds how far the pen reaches.
    const double norm = matrix ? std::sqrt(static_cast<double>(matrix->a) * matrix->a +
                                           static_cast<double>(matrix->b) * matrix->b +
                                           static_cast<double>(matrix->c) * matrix->c +
                                           static_cast<double>(matrix->d) * matrix->d)
                               : 1;
    job.scale = matrix ? (matrix->GetXUnit() + matrix->GetYUnit()) * 0.5 : 1;
    // In half widths: square caps reach sqrt(2) from the end point (1.5
    // covers them). A miter reaches at most the limit L along the bisector,
    // but where it is cut there, the cut's corners stand up to one half
    // width beside it, and a path turning back on itself ends its miter in
    // two such corners: sqrt(L^2 + 1) from the vertex.
    const double limit = job.pen.miter_limit;
    const double reach = job.pen.line_join == KL_GdipPen::kJoinMiterClipped
                             ? std::max(std::sqrt(limit * limit + 1), 1.5)
                             : 1.5;
    margin += job.pen.width * 0.5 * norm * reach;
  }
  KL_RECT box;
  if (!CutBox(prepared.min.x - margin, prepared.min.y - margin, prepared.max.x + margin,
              prepared.max.y + margin, visible, &box))
    return true;
  // The margins bound every vertex the fill and the pen make.
  job.reach_min =
      DevicePoint{std::floor(prepared.min.x - margin), std::floor(prepared.min.y - margin)};
  job.reach_max =
      DevicePoint{std::ceil(prepared.max.x + margin), std::ceil(prepared.max.y + margin)};
  job.within_box = job.reach_min.x >= visible.left && job.reach_min.y >= visible.top &&
                   job.reach_max.x <= visible.right && job.reach_max.y <= visible.bottom;
  try {
    ScratchLease lease(scratch_.get(), &scratch_lock_);
    return DrawKept(
        hdc, job, box, lease.get(),
        DrawingInputs{path, matrix, graph_state, fill_argb, stroke_argb, fill_mode, visible});
  } catch (const std::bad_alloc&) {
    return false;
  }
}

namespace gdiplusext_detail {

// Writes the rows of a 0x018, 0x020 or 0x220 bitmap into the scratch,
// premultiplied; 0x220 keeps its alpha, the others are opaque.
void CopyPremultiplied(const CKL_DIBSource& src, Scratch& scratch) {
  const KL_INT32 format = src.GetFormat();
  for (KL_INT32 y = 0; y < src.GetHeight(); ++y) {
    const KL_BYTE* in = src.GetScanline(y);
    KL_BYTE* out = scratch.Row(y);
    if (!in) continue;
    for (KL_INT32 x = 0; x < src.GetWidth(); ++x, out += 4) {
      if (format == KL_DIB_Rgb) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
        in += 3;
        continue;
      }
      const KL_UINT32 alpha = format == KL_DIB_Argb ? in[3] : 255;
      for (int k = 0; k < 3; ++k) out[k] = static_cast<KL_BYTE>((in[k] * alpha + 127) / 255);
      out[3] = static_cast<KL_BYTE>(alpha);
      in += 4;
    }
  }
}

}  // namespace gdiplusext_detail

KL_INT32 CKL_GdiplusExt::StretchBitmap(HDC hdc, const CKL_DIBSource* bitmap, KL_INT32 dest_left,
                                       KL_INT32 dest_top, KL_INT32 dest_width,
                                       KL_INT32 dest_height) {
  using namespace gdiplusext_detail;
  if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return 0;
  if (dest_width == 0 || dest_height == 0) return 1;
  const CKL_DIBSource* source = bitmap;
  std::unique_ptr<CKL_Bitmap> converted;
  switch (bitmap->GetFormat()) {
    case KL_DIB_1bppRgb:
    case KL_DIB_8bppRgb:
    case KL_DIB_Rgb:
    case KL_DIB_Rgb32:
    case KL_DIB_Argb:
      break;
    default:
      // Masks, CMYK and separate alpha masks are drawn as ARGB.
      converted = bitmap->CloneConvert(KL_DIB_Argb);
      if (!converted) return 0;
      source = converted.get();
  }
  const KL_INT64 abs_width = std::abs(static_cast<KL_INT64>(dest_width));
  const KL_INT64 abs_height = std::abs(static_cast<KL_INT64>(dest_height));
  const KL_INT64 left = dest_width > 0 ? dest_left : static_cast<KL_INT64>(dest_left) + dest_width;
  const KL_INT64 top = dest_height > 0 ? dest_top : static_cast<KL_INT64>(dest_top) + dest_height;
  KL_RECT visible;
  if (!VisibleBox(hdc, &visible)) return 1;
  KL_RECT box;
  if (!CutBox(static_cast<double>(left), static_cast<double>(top),
              static_cast<double>(left + abs_width), static_cast<double>(top + abs_height), visible,
              &box))
    return 1;
  // Enlarging by two or more both ways is bilinear; anything else gets the
  // higher quality (box weights when shrinking).
  const KL_INT32 flags =
      (bitmap->GetWidth() > abs_width / 2 || bitmap->GetHeight() > abs_height / 2)
          ? KL_STRETCH_CUBIC
          : KL_STRETCH_LINEAR;
  // Stretched and put in bands, so no more than a band of the result is
  // held at once however large the destination.
  ScratchLease lease(scratch_.get(), &scratch_lock_);
  Scratch& scratch = lease.get();
  const KL_INT32 width = box.right - box.left;
  const KL_INT32 band_height =
      static_cast<KL_INT32>(std::max<KL_INT64>(1, kMaxScratchPixels / width));
  for (KL_INT32 band_top = box.top; band_top < box.bottom;) {
    const KL_INT32 band_bottom = std::min(box.bottom, band_top + band_height);
    const KL_RECT clip{
        static_cast<KL_INT32>(box.left - left), static_cast<KL_INT32>(band_top - top),
        static_cast<KL_INT32>(box.right - left), static_cast<KL_INT32>(band_bottom - top)};
    std::unique_ptr<CKL_Bitmap> stretched =
        source->StretchTo(dest_width, dest_height, flags, &clip);
    if (!stretched) return 0;
    const KL_INT32 format = stretched->GetFormat();
    if (format != KL_DIB_Rgb && format != KL_DIB_Rgb32 && format != KL_DIB_Argb) {
      std::unique_ptr<CKL_Bitmap> argb = stretched->CloneConvert(KL_DIB_Argb);
      if (!argb) return 0;
      stretched = std::move(argb);
    }
    const KL_RECT placed{box.left, band_top, box.left + stretched->GetWidth(),
                         band_top + stretched->GetHeight()};
    if (!scratch.Begin(placed, false)) return 0;
    CopyPremultiplied(*stretched, scratch);
    scratch.Touch(0, 0, placed.right - placed.left);
    scratch.Touch(placed.bottom - placed.top - 1, 0, placed.right - placed.left);
    scratch.Put(hdc);
    band_top = band_bottom;
  }
  return 1;
}

namespace gdiplusext_detail {

KL_UINT32 Lerp(KL_UINT32 from, KL_UINT32 to, double t) {
  KL_UINT32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double a = (from >> shift) & 0xFF;
    const double b = (to >> shift) & 0xFF;
    out |= static_cast<KL_UINT32>(a + (b - a) * t + 0.5) << shift;
  }
  return out;
}

// Maps device pixel centres back into the world space of a fill.
struct Inverse {
  explicit Inverse(const CKL_Matrix* world) {
    if (world) inverse.SetReverse(*world);
  }
  void Map(KL_INT32 x, KL_INT32 y, double& u, double& v) const {
    const double px = x + 0.5, py = y + 0.5;
    u = inverse.a * px + inverse.c * py + inverse.e;
    v = inverse.b * px + inverse.d * py + inverse.f;
  }
  CKL_Matrix inverse;
};

template <class Paint>
bool FillWithPaint(HDC hdc, const Prepared& prepared, const Paint& paint, Scratch& scratch) {
  KL_RECT visible;
  if (!VisibleBox(hdc, &visible)) return true;
  KL_RECT box;
  if (!CutBox(prepared.min.x - 1, prepared.min.y - 1, prepared.max.x + 1, prepared.max.y + 1,
              visible, &box))
    return true;
  const KL_INT64 width = box.right - box.left;
  const KL_INT64 band_height = std::max<KL_INT64>(1, kMaxScratchPixels / width);
  for (KL_INT32 top = box.top; top < box.bottom;) {
    const KL_INT32 bottom =
        static_cast<KL_INT32>(std::min<KL_INT64>(box.bottom, top + band_height));
    const KL_RECT band{box.left, top, box.right, bottom};
    if (!scratch.Begin(band)) return false;
    Rasterizer ras;
    ras.clip_box(band.left, band.top, band.right, band.bottom);
    ras.filling_rule(agg::fill_even_odd);
    agg::path_storage storage;
    AddFigures(storage, prepared, 0, prepared.points.size(), true);
    agg::conv_curve<agg::path_storage> curve(storage);
    ras.add_path(curve);
    agg::scanline_u8 sl;
    scratch.BlendPaint(ras, sl, paint);
    scratch.Put(hdc);
    top = bottom;
  }
  return true;
}

}  // namespace gdiplusext_detail

bool CKL_GdiplusExt::FillPathWithBrush(HDC hdc, const CKL_PathData* path, const CKL_Matrix* world,
                                       const KL_GdipBrush& brush) {
  using namespace gdiplusext_detail;
  if (!path || path->GetPointCount() == 0) return true;
  std::unique_ptr<CKL_Bitmap> converted;
  const CKL_DIBSource* texture = brush.texture;
  switch (brush.kind) {
    case KL_GdipBrush::kHatch:
      if (!brush.hatch_cell) return false;
      break;
    case KL_GdipBrush::kTexture:
      if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return false;
      if (texture->GetFormat() != KL_DIB_Argb) {
        converted = texture->CloneConvert(KL_DIB_Argb);
        if (!converted) return false;
        texture = converted.get();
      }
      break;
    default:
      break;
  }
  try {
    Prepared prepared;
    if (!Prepare(path, world, &prepared)) return true;
    ScratchLease lease(scratch_.get(), &scratch_lock_);
    const Inverse inverse(world);
    switch (brush.kind) {
      case KL_GdipBrush::kHatch: {
        const KL_BYTE* cell = brush.hatch_cell;
        const KL_UINT32 fore = brush.foreground_argb, back = brush.background_argb;
        return FillWithPaint(
            hdc, prepared,
            [cell, fore, back](KL_INT32 x, KL_INT32 y) {
              return (cell[y & 7] >> (7 - (x & 7))) & 1 ? fore : back;
            },
            lease.get());
      }
      case KL_GdipBrush::kTexture: {
        const KL_INT32 w = texture->GetWidth(), h = texture->GetHeight();
        return FillWithPaint(
            hdc, prepared,
            [&inverse, texture, w, h](KL_INT32 x, KL_INT32 y) -> KL_UINT32 {
              double u, v;
              inverse.Map(x, y, u, v);
              if (!std::isfinite(u) || !std::isfinite(v)) return 0;
              const double tu = std::floor(u) - std::floor(std::floor(u) / w) * w;
              const double tv = std::floor(v) - std::floor(std::floor(v) / h) * h;
              const KL_INT32 col = std::clamp(static_cast<KL_INT32>(tu), 0, w - 1);
              const KL_INT32 row = std::clamp(static_cast<KL_INT32>(tv), 0, h - 1);
              const KL_BYTE* p = texture->GetScanline(row) + col * 4;
              return static_cast<KL_UINT32>(p[3]) << 24 | static_cast<KL_UINT32>(p[2]) << 16 |
                     static_cast<KL_UINT32>(p[1]) << 8 | p[0];
            },
            lease.get());
      }
      case KL_GdipBrush::kLinearGradient: {
        const double dx = static_cast<double>(brush.x1) - brush.x0;
        const double dy = static_cast<double>(brush.y1) - brush.y0;
        const double length2 = dx * dx + dy * dy;
        if (!(length2 > 0) || !std::isfinite(length2)) return true;
        return FillWithPaint(
            hdc, prepared,
            [&inverse, &brush, dx, dy, length2](KL_INT32 x, KL_INT32 y) -> KL_UINT32 {
              double u, v;
              inverse.Map(x, y, u, v);
              double t = ((u - brush.x0) * dx + (v - brush.y0) * dy) / length2;
              if (!std::isfinite(t)) return 0;
              t -= std::floor(t);
              return Lerp(brush.begin_argb, brush.end_argb, t);
            },
            lease.get());
      }
      case KL_GdipBrush::kPathGradient: {
        if (!(brush.r1 > 0) || !std::isfinite(brush.r1)) return true;
        return FillWithPaint(
            hdc, prepared,
            [&inverse, &brush](KL_INT32 x, KL_INT32 y) -> KL_UINT32 {
              double u, v;
              inverse.Map(x, y, u, v);
              const double px = u - brush.x0, py = v - brush.y0;
              const double distance = std::hypot(px, py);
              const double wx = static_cast<double>(brush.x0) - brush.x1;
              const double wy = static_cast<double>(brush.y0) - brush.y1;
              if (distance == 0) {
                // The centre itself, when it lies inside the circle.
                return wx * wx + wy * wy <= static_cast<double>(brush.r1) * brush.r1
                           ? brush.begin_argb
                           : 0;
              }
              // Where the ray from the centre through the pixel leaves the
              // circle.
              const double dw = (px * wx + py * wy) / distance;
              const double disc =
                  dw * dw - (wx * wx + wy * wy) + static_cast<double>(brush.r1) * brush.r1;
              if (!(disc >= 0)) return 0;
              const double reach = -dw + std::sqrt(disc);
              if (!(reach > 0)) return 0;
              const double t = distance / reach;
              if (!(t <= 1)) return 0;
              return Lerp(brush.begin_argb, brush.end_argb, t);
            },
            lease.get());
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return false;
}

bool CKL_GdiplusExt::DrawBitmapTransformed(HDC hdc, const CKL_DIBSource* bitmap, KL_FLOAT dest_left,
                                           KL_FLOAT dest_top, const CKL_Matrix* world) {
  using namespace gdiplusext_detail;
  if (!bitmap || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return true;
  KL_RECT visible;
  if (!VisibleBox(hdc, &visible)) return true;
  CKL_Matrix image(static_cast<KL_FLOAT>(bitmap->GetWidth()), 0, 0,
                   static_cast<KL_FLOAT>(bitmap->GetHeight()), dest_left, dest_top);
  if (world) image.Concat(*world);
  // The transformer maps the last row to the unit square's top; mirrored,
  // the first row lands at dest_top.
  std::unique_ptr<CKL_Bitmap> flipped = bitmap->FlipImage(false, true);
  if (!flipped) return false;
  KL_INT32 left = 0, top = 0;
  std::unique_ptr<CKL_Bitmap> placed = flipped->TransformTo(&image, left, top, 0, &visible);
  if (!placed) return true;
  const KL_INT32 format = placed->GetFormat();
  if (format != KL_DIB_Rgb && format != KL_DIB_Rgb32 && format != KL_DIB_Argb) {
    std::unique_ptr<CKL_Bitmap> argb = placed->CloneConvert(KL_DIB_Argb);
    if (!argb) return false;
    placed = std::move(argb);
  }
  try {
    ScratchLease lease(scratch_.get(), &scratch_lock_);
    Scratch& scratch = lease.get();
    const KL_RECT box{left, top, left + placed->GetWidth(), top + placed->GetHeight()};
    if (!scratch.Begin(box, false)) return false;
    CopyPremultiplied(*placed, scratch);
    scratch.Touch(0, 0, box.right - box.left);
    scratch.Touch(box.bottom - box.top - 1, 0, box.right - box.left);
    scratch.Put(hdc);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool KL_InitWindowsDevices(bool load_gdiplus) {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  if (!module || !module->GetPlatform()) return false;
  CKL_WinPlatform* platform = module->GetPlatform();
  if (!load_gdiplus) {
    platform->SetGdiplusExt(nullptr, nullptr);
    return true;
  }
  std::unique_ptr<CKL_GdiplusExt> ext(new CKL_GdiplusExt);
  if (!ext || !ext->Load()) return false;
  platform->SetGdiplusExt(ext.release(), [](CKL_GdiplusExt* doomed) { delete doomed; });
  return true;
}
