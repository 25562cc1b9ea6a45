// Lays out the text of a draw, a caption or a read-only value, plain or
// rich, into lines of pieces with the foundation's line-break engine:
// paragraph margins, indents, alignment, line heights, baseline shift, tab
// stops and vertical alignment, measured for a width or cut into blocks
// that fit successive content areas, and draws the pieces with their
// underlines and line-throughs. Rich text is styled by the embedded parser.
#ifndef XFA_MODEL_TEXT_CXFA_TEXTLAYOUT_H_
#define XFA_MODEL_TEXT_CXFA_TEXTLAYOUT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/text/ckl_textout.h"
#include "xfa/model/text/cxfa_textparser.h"

class CKL_CSSComputedStyle;
class CKL_DeviceAdapter;
class CKL_Matrix;
class CKL_RenderDevice;
class CKL_TextBreak;
class CKL_TextFont;
class CXFA_Node;
class CXFA_TextProvider;

struct CXFA_TextPiece {
  std::u16string text;
  // One width per character, break units (1/20000 point).
  std::vector<int32_t> widths;
  int32_t horizontal_scale = 100;
  int32_t vertical_scale = 100;
  int32_t bidi_level = 0;
  int32_t underline = 0;
  int32_t underline_period = XFA_UNDERLINEPERIOD_All;
  int32_t line_through = 0;
  CKL_TextFont* font = nullptr;  // borrowed from the font manager
  uint32_t color = 0xFF000000;
  float font_size = 10;
  CKL_RectF rect;  // points
};

struct CXFA_TextLine {
  std::vector<CXFA_TextPiece> pieces;
  // Points from the top of the text.
  float top = 0;
  float height = 0;
};

// What drawing a block amounts to, in the layout's points: glyph runs and
// the straight segments of underlines and line-throughs.
struct CXFA_TextDrawing {
  struct Run {
    const CXFA_TextPiece* piece;  // borrowed from the layout's lines
    CKL_PointF offset;            // added to the piece's position
    int32_t glyphs;
  };
  struct Segment {
    CKL_PointF start, end;
    uint32_t color;
  };
  std::vector<Run> runs;
  std::vector<Segment> segments;
  int32_t lines = 0;
};

class CXFA_TextLayout {
 public:
  // Borrowed: the provider outlives the layout.
  explicit CXFA_TextLayout(CXFA_TextProvider* provider);
  ~CXFA_TextLayout();
  CXFA_TextLayout(const CXFA_TextLayout&) = delete;
  CXFA_TextLayout& operator=(const CXFA_TextLayout&) = delete;

  // The plain text; answers its length.
  int32_t GetText(CKL_WideString& text);
  // The text's size for min's width (below 1: unlimited); answers 1.
  int32_t CalcSize(const CKL_SizeF& min, const CKL_SizeF& max, CKL_SizeF& out);
  // Lays the text out into a box and keeps the lines; answers 1.
  int32_t Layout(const CKL_SizeF& size);
  // Begins a split layout at width (below 0: the text's natural width);
  // answers the width.
  float StartLayout(float width);
  float GetLayoutHeight();
  // The next block, into remaining points of a content area of
  // area_height: used gets its height. 1 when the text continues in a
  // later block, else 0.
  int32_t DoLayout(float& used, float remaining, float area_height);
  int32_t CountBlocks() const;
  // Forgets the blocks: the next DoLayout starts at the first line again.
  void RestartBlocks() { blocks_.clear(); }
  // Lines of the last Layout (or of every block so far).
  const std::vector<CXFA_TextLine>& GetLines() const { return lines_; }
  // The lines a block holds (first line and count); false outside them.
  bool GetBlock(int32_t index, int32_t& first, int32_t& count) const;
  // Draws a block (every line when there are no blocks) through the
  // device, its points mapped by matrix and clipped to clip (device space;
  // empty: no clip). Answers the number of lines drawn; 0 for a block
  // outside the blocks or nothing to draw.
  int32_t DrawText(CKL_RenderDevice* device, const CKL_Matrix& matrix, const CKL_RectF& clip,
                   int32_t block);
  int32_t DrawText(CKL_DeviceAdapter* adapter, const CKL_Matrix& matrix, const CKL_RectF& clip,
                   int32_t block);
  // The runs and segments DrawText would draw for a block; false for a
  // block outside the blocks. Borrowed pieces: valid until the next load.
  bool PlanDrawing(int32_t block, CXFA_TextDrawing& drawing);
  void Unload();

 private:
  struct Loader {
    bool save_line_heights = false;
    float width = 0;
    float height = 0;
    float vertical_offset = 0;
    int32_t line_limit = -1;
    std::vector<float> line_heights;
  };
  struct TabState {
    std::vector<CXFA_TextTabStop> stops;
    int32_t index = -1;
    bool pending = false;
    float start_offset = 0;
    float applied = 0;
  };
  struct BreakDeleter {
    void operator()(CKL_TextBreak* engine) const;
  };
  class RunRecord;
  struct RichFrame;

  CXFA_Node* RefreshTextNode();
  void ResetRichTree();
  void MakeBreaker(bool measuring);
  void SetUpPlainParagraph(float width);
  void SetUpRichParagraph(const CKL_CSSComputedStyle* style, bool block, float width);
  // Feeds the text; false when nothing is there to lay out.
  bool Load(float width, float available, bool keep_lines);
  void LoadPlain(float width, float available, bool keep_lines);
  void LoadRich(float width, float available, bool keep_lines);
  // Feeds characters; false when the block became full.
  bool Feed(const CKL_WideString& text, float available, bool keep_lines);
  void EmitLines(int32_t status, bool keep_lines);
  void ApplyTabStops(std::vector<CXFA_TextPiece>& pieces,
                     const std::vector<const CKL_CSSComputedStyle*>& styles);
  bool BlockFull(float available) const;
  void AlignVertically(float box_height);
  // Lays every block out again when there are no lines yet.
  void EnsureLines();

  CXFA_TextProvider* provider_;
  CXFA_TextParser parser_;
  std::unique_ptr<CKL_TextBreak, BreakDeleter> breaker_;
  std::unique_ptr<Loader> loader_;
  std::unique_ptr<TabState> tab_state_;
  std::vector<CXFA_TextLine> lines_;
  std::vector<int32_t> blocks_;
  // The text node: a plain node, the node holding a converted rich tree,
  // or the root of a tree parsed from rich content (owned).
  CXFA_Node* text_node_ = nullptr;
  bool rich_ = false;
  CXFA_Node* rich_root_ = nullptr;
  std::unique_ptr<CXFA_Node> owned_root_;
  KL_UINT32 text_hash_ = 0;
  CKL_TextFont* font_ = nullptr;
  float font_size_ = 10;
  float height_ = 0;
  float pending_bottom_ = 0;
  float max_line_width_ = 0;
  float text_indent_ = 0;
  float margin_left_ = 0;
  int32_t line_count_ = 0;
};

#endif  // XFA_MODEL_TEXT_CXFA_TEXTLAYOUT_H_
