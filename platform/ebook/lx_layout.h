// Reflow: blocks broken into lines (UAX #14 opportunities, characters for
// words wider than the line) and lines placed onto pages. A section keeps
// where each page starts and the break opportunities of its long blocks; a
// page is laid out again from its start with the same breaks when it is
// drawn, measuring only the characters its lines take.
#ifndef PLATFORM_EBOOK_LX_LAYOUT_H_
#define PLATFORM_EBOOK_LX_LAYOUT_H_

#include <cstdint>

#include "platform/ebook/lx_flow.h"
#include "platform/ebook/lx_font.h"
#include "platform/ebook/lx_memory.h"

namespace lx {

struct LayoutParams {
  float font_size = 12;
  float width = 398.25f;
  float height = 499.5f;
  float margin = 16;
  float line_spacing = 1;
  uint32_t text_color = 0xFF000000;
};

// Keeps the values usable: sizes within sane bounds, a content box of at
// least a few points.
LayoutParams Sanitize(const LayoutParams& p);

struct PageStart {
  uint32_t block, offset;
};

struct AnchorPlace {
  int32_t page = 0;
  float x = 0, y = 0;
};

enum GlyphFlags : uint8_t { kGlyphBold = 1, kGlyphItalic = 2, kGlyphLineStart = 4 };

struct GlyphBox {
  uint32_t glyph;
  char32_t ch;
  float x, y;  // the origin on the baseline, page points, y upwards
  float size;
  uint32_t color;
  uint8_t flags;
  bool operator==(const GlyphBox&) const = default;
};

struct PictureBox {
  int picture;
  float x0, y0, x1, y1;
  bool operator==(const PictureBox&) const = default;
};

struct RuleBox {
  float x0, y0, x1, y1;
  uint32_t color;
  bool operator==(const RuleBox&) const = default;
};

struct PageContent {
  Vector<GlyphBox> glyphs;
  Vector<PictureBox> pictures;
  Vector<RuleBox> rules;
  bool operator==(const PageContent&) const = default;
};

// The break opportunities of a section's long text blocks, found while it
// is paginated: the breaker reads a block from its start, so a page inside a
// long block could not find them again without the whole block. Two bits a
// character (the breaker's values).
class KeptBreaks {
 public:
  // Blocks of at most this many characters are measured whole again.
  static constexpr uint32_t kFromChars = 1024;

  // Keeps breaks, one value per character of block; blocks come in order.
  void Keep(uint32_t block, const Vector<char>& breaks);
  // The kept values of block (four a byte, the first in the low bits);
  // null when it has none. Borrowed: valid while this lives.
  const uint8_t* Find(uint32_t block) const;

 private:
  Vector<uint32_t> blocks_;
  Vector<Vector<uint8_t>> packed_;
};

// Pagination in steps: Run lays out up to max_blocks blocks and answers
// whether it reached the end.
class Paginator {
 public:
  Paginator(const Flow* flow, Font* font, const LayoutParams& params);

  // Records page starts (and the anchors' places) into the section's lists,
  // and the break opportunities of its long blocks into breaks (may be null).
  bool Run(uint32_t max_blocks, Vector<PageStart>* pages, Vector<AnchorPlace>* anchors,
           KeptBreaks* breaks);
  // Lays out one page from its start into content. breaks: what Run kept
  // for the same flow, or null to measure every block from its start.
  void Page(PageStart start, int32_t page_index, const KeptBreaks* breaks, PageContent* content);

 private:
  struct Line {
    uint32_t begin, end;  // characters, end past trailing spaces and the break
    float width;          // without trailing spaces
    float height, ascent;
    bool last;        // ends the block or a forced break: not justified
    uint32_t spaces;  // stretchable spaces in [begin, width end)
  };

  // Starts measuring block bi at character from (0 without kept breaks).
  void Measure(uint32_t bi, uint32_t from);
  // Measures the block's characters up to at least end.
  void MeasureTo(uint32_t end);
  char BreakAt(uint32_t k) const;
  float AdvanceAt(uint32_t k) const { return advance_[k - base_]; }
  // The line from *at on, *at moved to its end; false past the block's end.
  bool NextLine(uint32_t* at, Line* line);
  float LineHeight(float size) const;
  float Avail(const Block& b, bool first_line) const;
  float LeftMargin(const Block& b) const;
  void Emit(const Block& b, const Line& line, float top, PageContent* content);
  // Places block b from offset; false when emitting and the page ended.
  bool Place(uint32_t b, uint32_t offset, PageContent* content);
  // Places one line of block bi; false when emitting and the page ended.
  bool PlaceLine(uint32_t bi, const Line& line, PageContent* content);
  void NoteAnchors(uint32_t b, const Line* line, float top);

  const Flow* flow_;
  Font* font_;
  LayoutParams p_;
  float content_w_, content_h_;
  // The state of the page being filled.
  float y_ = 0;
  bool has_content_ = false;
  bool force_break_ = false;
  float pending_bottom_ = 0;
  int32_t page_ = -1;
  uint32_t block_ = 0;
  Vector<PageStart>* pages_ = nullptr;
  Vector<AnchorPlace>* anchor_places_ = nullptr;
  bool emitting_ = false;
  // The flow's anchors by block and offset, and the first not placed yet.
  Vector<uint32_t> anchor_order_;
  size_t anchor_next_ = 0;
  KeptBreaks* keep_ = nullptr;
  const KeptBreaks* kept_ = nullptr;
  // The block being measured: the advances and glyphs of its characters
  // [base_, measured_), its breaks kept (packed_) or found again (breaks_).
  const Block* measuring_ = nullptr;
  uint32_t base_ = 0, measured_ = 0;
  const uint8_t* packed_ = nullptr;
  Vector<float> advance_;
  Vector<char> breaks_;
  Vector<uint32_t> breakable_;
  Vector<uint32_t> glyphs_;
};

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_LAYOUT_H_
