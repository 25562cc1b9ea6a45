#include "xfa/model/text/cxfa_textlayout.h"

#include <algorithm>
#include <cmath>

#include "xfa/foundation/text/ckl_textbreak.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_fontmanager.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textprovider.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/xfa_plaintext.h"

namespace xfa_textlayout {

constexpr float kBreakUnit = 0.00005f;  // points per break unit
constexpr float kUnlimitedWidth = 65535;

KL_UINT32 EnumId(const char16_t* name) { return XFA_GetEnumByName(name)->value; }

// Break-engine alignment of a para hAlign.
KL_INT32 BreakAlignment(KL_UINT32 align) {
  if (align == EnumId(u"right")) return KL_TEXTALIGN_RIGHT;
  if (align == EnumId(u"justifyAll")) return KL_TEXTALIGN_DISTRIBUTED;
  if (align == EnumId(u"center")) return KL_TEXTALIGN_CENTER;
  if (align == EnumId(u"justify")) return KL_TEXTALIGN_JUSTIFIED;
  return KL_TEXTALIGN_LEFT;
}

float FontSizeOf(CXFA_Node* font) { return font ? CXFA_FontData(font).GetFontSize() : 10; }

CKL_TextFont* ResolveFont(CXFA_TextProvider* provider, CXFA_Node* font) {
  CXFA_WidgetData* data = provider->GetWidgetData();
  CXFA_FormDocument* document = data ? data->GetFormDocument() : nullptr;
  CXFA_App* app = document ? document->GetApp() : nullptr;
  CXFA_FontManager* fonts = app ? app->GetFontManager() : nullptr;
  if (!fonts) return nullptr;
  CKL_WideString typeface;
  KL_UINT32 styles = 0;
  if (font) {
    CXFA_FontData font_data(font);
    font_data.GetTypeface(typeface);
    if (font_data.IsBold()) styles |= XFA_FONTSTYLE_Bold;
    if (font_data.IsItalic()) styles |= XFA_FONTSTYLE_Italic;
  }
  if (typeface.IsEmpty()) typeface = u"Courier";
  return fonts->GetFont(document, typeface, styles, 0xFFFF);
}

}  // namespace xfa_textlayout

namespace xfa_tl = xfa_textlayout;

void CXFA_TextLayout::BreakDeleter::operator()(CKL_TextBreak* engine) const { engine->Release(); }

CXFA_TextLayout::CXFA_TextLayout(CXFA_TextProvider* provider) : provider_(provider) {}

CXFA_TextLayout::~CXFA_TextLayout() = default;

CXFA_Node* CXFA_TextLayout::RefreshTextNode() {
  text_ = CKL_WideString();
  if (!provider_) return nullptr;
  bool rich = false;
  CXFA_Node* node = provider_->GetTextNode(rich);
  if (!node) return nullptr;
  // Rich text is laid out as the plain text of its tree.
  if (rich)
    XFA_AppendPlainText(node, text_);
  else
    node->GetContent(text_, true, false);
  return node;
}

int32_t CXFA_TextLayout::GetText(CKL_WideString& text) {
  RefreshTextNode();
  text = text_;
  return text.GetLength();
}

void CXFA_TextLayout::MakeBreaker(bool measuring) {
  breaker_.reset(KL_CreateTextBreak(0));
  if (!breaker_) return;
  breaker_->SetLayoutStyles(KL_TEXTLAYOUT_EXPANDTAB | (measuring ? KL_TEXTLAYOUT_SIMPLEPIECES : 0));
  breaker_->SetParagraphChar(u'\n');
  breaker_->SetBreakTolerance(1.0f);
  CXFA_Node* font = provider_ ? provider_->GetFontNode() : nullptr;
  font_ = provider_ ? xfa_tl::ResolveFont(provider_, font) : nullptr;
  font_size_ = xfa_tl::FontSizeOf(font);
  breaker_->SetFont(font_);
  breaker_->SetFontSize(font_size_);
}

void CXFA_TextLayout::SetUpParagraph(float width) {
  CXFA_Node* para = provider_->GetParaNode();
  CXFA_Node* font = provider_->GetFontNode();
  margin_left_ = text_indent_ = 0;
  float margin_right = 0;
  if (para) {
    CXFA_ParaData data(para);
    breaker_->SetAlignment(xfa_tl::BreakAlignment(data.GetHAlign()));
    margin_left_ = data.GetMarginLeft();
    margin_right = data.GetMarginRight();
    text_indent_ = data.GetTextIndent();
  }
  breaker_->SetLineBounds(margin_left_, width - margin_right);
  breaker_->SetLineStart(margin_left_ + (text_indent_ > 0 ? text_indent_ : 0));
  if (font) {
    CXFA_FontData data(font);
    breaker_->SetHorizontalScale(data.GetHorizontalScale() > 0 ? data.GetHorizontalScale() : 100);
    breaker_->SetVerticalScale(data.GetVerticalScale() > 0 ? data.GetVerticalScale() : 100);
    breaker_->SetCharSpacing(data.GetLetterSpacing());
  }
  breaker_->SetFontSize(font_size_);
  breaker_->SetFont(font_);
  breaker_->SetBreakTolerance(0.2f * font_size_);
}

float CXFA_TextLayout::LineHeightOf(float font_size, float factor) const {
  CXFA_Node* para = provider_->GetParaNode();
  const float set = para ? CXFA_ParaData(para).GetLineHeight() : 0;
  const bool has = set >= 0.1f;
  if (line_count_ == 0) return (!has || set >= font_size) ? font_size * factor : set * factor;
  return has ? set * factor : 1.2f * font_size * factor;
}

bool CXFA_TextLayout::BlockFull(float available) const {
  if (!loader_ || loader_->save_line_heights) return false;
  if (loader_->line_limit > 0) return line_count_ >= loader_->line_limit;
  return height_ + pending_bottom_ > available;
}

void CXFA_TextLayout::EmitLines(int32_t status, bool keep_lines) {
  if (!breaker_ || status < KL_BREAK_STATUS_LINE) return;
  const KL_INT32 count = breaker_->CountPieces();
  CXFA_Node* font = provider_->GetFontNode();
  CXFA_FontData font_data(font);
  const float shift = font ? font_data.GetBaselineShift() : 0;
  CXFA_TextLine line;
  float line_height = 0, descent = 0, width = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_BreakPiece* piece = breaker_->GetPiece(i);
    if (!piece) continue;
    CXFA_TextPiece out;
    out.horizontal_scale = piece->horizontal_scale;
    out.vertical_scale = piece->vertical_scale;
    out.bidi_level = piece->bidi_level;
    out.font = font_;
    out.font_size = piece->font_size * 0.05f;
    if (font) {
      out.underline = font_data.GetUnderline();
      out.underline_period = font_data.GetUnderlinePeriod();
      out.line_through = font_data.GetLineThrough();
      out.color = font_data.GetColor();
    }
    out.rect.left = piece->start * xfa_tl::kBreakUnit;
    out.rect.width = piece->width * xfa_tl::kBreakUnit;
    out.rect.height = out.font_size * out.vertical_scale / 100.0f;
    width += out.rect.width;
    float piece_line = LineHeightOf(out.font_size, out.vertical_scale / 100.0f);
    if (shift > 0) piece_line = std::max(piece_line, shift + out.rect.height);
    if (shift < 0) descent = std::max(descent, -shift);
    line_height = std::max(line_height, piece_line);
    if (keep_lines) {
      for (KL_INT32 c = 0; c < piece->char_count; ++c) {
        out.text.push_back(piece->GetCharCode(c));
        out.widths.push_back(piece->GetCharWidth(c));
      }
      line.pieces.push_back(std::move(out));
    }
  }
  for (CXFA_TextPiece& piece : line.pieces)
    piece.rect.top = std::max(0.0f, height_ + line_height - piece.rect.height - shift);
  if (keep_lines) {
    lines_.push_back(std::move(line));
  } else {
    max_line_width_ = std::max(max_line_width_, width);
    if (loader_ && loader_->save_line_heights) loader_->line_heights.push_back(line_height);
  }
  height_ += line_height + descent;
  breaker_->ClearPieces();
  if (status == KL_BREAK_STATUS_PARAGRAPH) breaker_->Reset();
  // Later lines of a paragraph with a negative indent hang.
  breaker_->SetLineStart(margin_left_ + (text_indent_ < 0 ? -text_indent_ : 0));
  ++line_count_;
}

bool CXFA_TextLayout::Load(float width, float available, bool keep_lines) {
  if (!RefreshTextNode() || !breaker_) return false;
  SetUpParagraph(width);
  CXFA_Node* para = provider_->GetParaNode();
  pending_bottom_ = 0;
  if (para) {
    height_ += CXFA_ParaData(para).GetSpaceAbove();
    pending_bottom_ = CXFA_ParaData(para).GetSpaceBelow();
  }
  const char16_t* chars = static_cast<const char16_t*>(text_);
  for (int32_t i = 0; i < text_.GetLength(); ++i) {
    const char16_t ch = chars[i] == 0x00A0 ? u' ' : chars[i];
    EmitLines(breaker_->AppendChar(ch), keep_lines);
    if (keep_lines && BlockFull(available)) return true;
  }
  EmitLines(breaker_->MarkBreak(KL_BREAK_STATUS_PARAGRAPH), keep_lines);
  height_ += pending_bottom_;
  return true;
}

int32_t CXFA_TextLayout::CalcSize(const CKL_SizeF& min, const CKL_SizeF&, CKL_SizeF& out) {
  const float width = min.width < 1 ? xfa_tl::kUnlimitedWidth : min.width;
  MakeBreaker(true);
  height_ = max_line_width_ = 0;
  line_count_ = 0;
  Load(width, 0, false);
  out = CKL_SizeF{max_line_width_, height_ < 0.1f ? font_size_ : height_};
  return 1;
}

void CXFA_TextLayout::AlignVertically(float box_height) {
  CXFA_Node* para = provider_->GetParaNode();
  if (!para) return;
  const KL_UINT32 align = CXFA_ParaData(para).GetVAlign();
  const float spare = box_height - height_;
  if (spare < 0) return;
  float offset = 0;
  if (align == xfa_tl::EnumId(u"bottom")) offset = spare;
  if (align == xfa_tl::EnumId(u"middle")) offset = spare / 2;
  for (CXFA_TextLine& line : lines_)
    for (CXFA_TextPiece& piece : line.pieces) piece.rect.top += offset;
}

int32_t CXFA_TextLayout::Layout(const CKL_SizeF& size) {
  if (size.width < 1) return 1;
  Unload();
  MakeBreaker(false);
  if (loader_) loader_->line_limit = -1;
  height_ = 0;
  line_count_ = 0;
  Load(size.width, size.height, true);
  AlignVertically(size.height);
  return 1;
}

float CXFA_TextLayout::StartLayout(float width) {
  if (!loader_) loader_ = std::make_unique<Loader>();
  if (width < 0 || width != loader_->width) {
    loader_->line_heights.clear();
    Unload();
  }
  loader_->width = width;
  if (width < 0) {
    loader_->save_line_heights = true;
    CKL_SizeF measured;
    CalcSize(CKL_SizeF{}, CKL_SizeF{}, measured);
    loader_->save_line_heights = false;
    width = measured.width;
  }
  return width;
}

float CXFA_TextLayout::GetLayoutHeight() {
  if (!loader_) return 0;
  if (loader_->line_heights.empty() && loader_->width > 0) {
    loader_->save_line_heights = true;
    CKL_SizeF measured;
    CalcSize(CKL_SizeF{loader_->width, 0}, CKL_SizeF{}, measured);
    loader_->save_line_heights = false;
    return measured.height;
  }
  if (loader_->height >= 0.1f) return loader_->height;
  float sum = 0;
  for (float h : loader_->line_heights) sum += h;
  return sum;
}

int32_t CXFA_TextLayout::DoLayout(float& used, float remaining, float area_height) {
  used = 0;
  if (!loader_) return 0;
  loader_->height = area_height >= 0 ? area_height : GetLayoutHeight();
  if (remaining < 0) return 0;
  if (loader_->line_heights.empty()) GetLayoutHeight();
  const std::vector<float>& heights = loader_->line_heights;
  const int32_t total = static_cast<int32_t>(heights.size());
  int32_t first = 0;
  if (blocks_.empty()) {
    float text_height = 0;
    for (float h : heights) text_height += h;
    const float spare = loader_->height - text_height;
    CXFA_Node* para = provider_ ? provider_->GetParaNode() : nullptr;
    const KL_UINT32 align = para ? CXFA_ParaData(para).GetVAlign() : 0;
    loader_->vertical_offset = 0;
    if (spare > 0 && para && align == xfa_tl::EnumId(u"bottom")) loader_->vertical_offset = spare;
    if (spare > 0 && para && align == xfa_tl::EnumId(u"middle"))
      loader_->vertical_offset = spare / 2;
    used = loader_->vertical_offset;
  } else {
    first = blocks_[blocks_.size() - 2] + blocks_.back();
  }
  int32_t count = 0;
  for (int32_t i = first; i < total; ++i) {
    if (used + heights[i] > remaining) {
      blocks_.push_back(first);
      blocks_.push_back(count);
      return 1;
    }
    used += heights[i];
    ++count;
  }
  blocks_.push_back(first);
  blocks_.push_back(count);
  return 0;
}

int32_t CXFA_TextLayout::CountBlocks() const {
  const int32_t count = static_cast<int32_t>(blocks_.size() / 2);
  return count > 0 ? count : 1;
}

bool CXFA_TextLayout::GetBlock(int32_t index, int32_t& first, int32_t& count) const {
  if (index < 0 || static_cast<size_t>(index) * 2 + 1 >= blocks_.size()) return false;
  first = blocks_[index * 2];
  count = blocks_[index * 2 + 1];
  return true;
}

void CXFA_TextLayout::Unload() {
  lines_.clear();
  blocks_.clear();
  breaker_.reset();
  line_count_ = 0;
  height_ = 0;
}
