// Lays out the text of a draw or a caption into lines of pieces with the
// foundation's line-break engine: paragraph margins, indents, alignment,
// line heights, baseline shift and vertical alignment, measured for a
// width or cut into blocks that fit successive content areas. Rich text is
// laid out as its plain text in the text's own font for now.
#ifndef XFA_MODEL_TEXT_CXFA_TEXTLAYOUT_H_
#define XFA_MODEL_TEXT_CXFA_TEXTLAYOUT_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "xfa/foundation/text/ckl_textout.h"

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
  uint32_t underline_period = 0;
  int32_t line_through = 0;
  CKL_TextFont* font = nullptr;  // borrowed from the font manager
  uint32_t color = 0xFF000000;
  float font_size = 10;
  CKL_RectF rect;  // points
};

struct CXFA_TextLine {
  std::vector<CXFA_TextPiece> pieces;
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
  struct BreakDeleter {
    void operator()(CKL_TextBreak* engine) const;
  };

  CXFA_Node* RefreshTextNode();
  void MakeBreaker(bool measuring);
  void SetUpParagraph(float width);
  // Feeds the text; false when nothing is there to lay out.
  bool Load(float width, float available, bool keep_lines);
  void EmitLines(int32_t status, bool keep_lines);
  bool BlockFull(float available) const;
  float LineHeightOf(float font_size, float vertical_factor) const;
  void AlignVertically(float box_height);

  CXFA_TextProvider* provider_;
  std::unique_ptr<CKL_TextBreak, BreakDeleter> breaker_;
  std::unique_ptr<Loader> loader_;
  std::vector<CXFA_TextLine> lines_;
  std::vector<int32_t> blocks_;
  CKL_WideString text_;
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
