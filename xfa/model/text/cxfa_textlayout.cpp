#include "xfa/model/text/cxfa_textlayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "xfa/foundation/base/kl_textutil.h"
#include "xfa/foundation/css/ckl_csscomputedstyle.h"
#include "xfa/foundation/text/ckl_textbreak.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/dom/ixfa_documentparser.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textprovider.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"

namespace xfa_textlayout {

constexpr float kBreakUnit = 0.00005f;  // points per break unit
constexpr float kUnlimitedWidth = 65535;
constexpr char16_t kTextNode[] = u"XFA-TEXT-NODE";

KL_UINT32 EnumId(const char16_t* name) { return XFA_GetEnumByName(name)->value; }

// Break-engine alignment of a para hAlign.
KL_INT32 BreakAlignment(KL_UINT32 align) {
  if (align == EnumId(u"right")) return KL_TEXTALIGN_RIGHT;
  if (align == EnumId(u"justifyAll")) return KL_TEXTALIGN_DISTRIBUTED;
  if (align == EnumId(u"center")) return KL_TEXTALIGN_CENTER;
  if (align == EnumId(u"justify")) return KL_TEXTALIGN_JUSTIFIED;
  return KL_TEXTALIGN_LEFT;
}

// Break-engine alignment of a computed style's text-align.
KL_INT32 CSSBreakAlignment(KL_INT32 align) {
  switch (align) {
    case 1:
      return KL_TEXTALIGN_RIGHT;
    case 2:
      return KL_TEXTALIGN_CENTER;
    case 3:
      return KL_TEXTALIGN_JUSTIFIED;
    case 4:
      return KL_TEXTALIGN_DISTRIBUTED;
    default:
      return KL_TEXTALIGN_LEFT;
  }
}

float LengthPoints(KL_CSSLength length, float basis) {
  float value = 0;
  return KL_CSSLengthGetValue(length, basis, &value) ? value : 0;
}

KL_UINT32 FoldedHash(const char16_t* text) {
  return KL_WideStringHash(text, static_cast<KL_INT32>(std::char_traits<char16_t>::length(text)),
                           true);
}

// Every run of characters up to and including the space becomes one space.
CKL_WideString CollapseWhiteSpace(const CKL_WideString& text) {
  CKL_WideString out;
  bool in_space = false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text.GetAt(i);
    if (ch <= u' ') {
      if (!in_space) out += u' ';
      in_space = true;
    } else {
      out += ch;
      in_space = false;
    }
  }
  return out;
}

// What the tree looks like: a change of the converted rich tree in place
// (new runs, new styles) gives another hash.
KL_UINT32 TreeSignature(CXFA_Node* root) {
  CKL_WideString signature;
  CXFA_NodeTreeWalker walker(root);
  for (CXFA_Node* each = walker.MoveToNext(); each; each = walker.MoveToNext()) {
    signature += each->GetClassNameString();
    signature += u'\x01';
    if (each->GetClassNameString() == kTextNode) signature += each->GetContentString(true);
    CKL_WideString style;
    if (each->GetAttribute(u"style", style, false, false)) signature += style;
    signature += u'\x02';
  }
  return KL_WideStringHash(signature, signature.GetLength(), false);
}

}  // namespace xfa_textlayout

namespace xfa_tl = xfa_textlayout;

// The style of the characters appended under it, shared by the characters
// and pieces of the break engine.
class CXFA_TextLayout::RunRecord final : public IKL_BreakUserData {
 public:
  RunRecord(CKL_CSSComputedStyle* style, CKL_TextFont* font) : style_(style), font_(font) {
    style_->Retain();
  }
  void Retain() override { ++refs_; }
  void Release() override {
    if (--refs_ == 0) delete this;
  }
  CKL_CSSComputedStyle* style() const { return style_; }
  CKL_TextFont* font() const { return font_; }

 private:
  ~RunRecord() { style_->Release(); }
  int refs_ = 1;
  CKL_CSSComputedStyle* style_;
  CKL_TextFont* font_;
};

void CXFA_TextLayout::BreakDeleter::operator()(CKL_TextBreak* engine) const { engine->Release(); }

CXFA_TextLayout::CXFA_TextLayout(CXFA_TextProvider* provider) : provider_(provider) {}

CXFA_TextLayout::~CXFA_TextLayout() {
  // The engine's run records hold styles of the parser's selector.
  breaker_.reset();
  ResetRichTree();
}

void CXFA_TextLayout::ResetRichTree() {
  parser_.Reset();
  owned_root_.reset();
  rich_root_ = nullptr;
  text_hash_ = 0;
}

CXFA_Node* CXFA_TextLayout::RefreshTextNode() {
  text_node_ = nullptr;
  rich_ = false;
  if (!provider_) return nullptr;
  bool rich = false;
  CXFA_Node* node = provider_->GetTextNode(rich);
  if (!node) return nullptr;
  if (!rich) {
    text_node_ = node;
    return node;
  }
  const CKL_WideString content = node->GetContentString(true);
  if (!content.IsEmpty()) {
    // Rich content held as markup text is parsed once per distinct text.
    const KL_UINT32 hash = KL_WideStringHash(content, content.GetLength(), false);
    if (!owned_root_ || hash != text_hash_) {
      ResetRichTree();
      CXFA_Document* document = node->GetDocument();
      IXFA_DocumentParser* parser = document ? document->GetParser() : nullptr;
      if (parser)
        owned_root_.reset(
            parser->ParseXMLData(CKL_WideStringView(content), node->GetPacket(), true));
      rich_root_ = owned_root_.get();
      text_hash_ = hash;
    }
  } else {
    // A tree the document parser converted in place.
    const KL_UINT32 hash = xfa_tl::TreeSignature(node);
    if (rich_root_ != node || hash != text_hash_) {
      ResetRichTree();
      rich_root_ = node;
      text_hash_ = hash;
    }
  }
  if (!rich_root_) {
    // Markup that does not parse is laid out as it stands.
    text_node_ = node;
    return node;
  }
  text_node_ = rich_root_;
  rich_ = true;
  return text_node_;
}

int32_t CXFA_TextLayout::GetText(CKL_WideString& text) {
  CXFA_Node* node = RefreshTextNode();
  // A tree converted in place sits under the node itself.
  return CXFA_TextParser::GetText(node, text, rich_ && !owned_root_);
}

void CXFA_TextLayout::MakeBreaker(bool measuring) {
  breaker_.reset(KL_CreateTextBreak(0));
  if (!breaker_) return;
  breaker_->SetLayoutStyles(KL_TEXTLAYOUT_EXPANDTAB | (measuring ? KL_TEXTLAYOUT_SIMPLEPIECES : 0));
  breaker_->SetParagraphChar(u'\n');
  breaker_->SetBreakTolerance(1.0f);
  font_ = provider_ ? parser_.GetFont(provider_, nullptr) : nullptr;
  font_size_ = parser_.GetFontSize(provider_, nullptr);
  breaker_->SetFont(font_);
  breaker_->SetFontSize(font_size_);
}

void CXFA_TextLayout::SetUpPlainParagraph(float width) {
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

void CXFA_TextLayout::SetUpRichParagraph(const CKL_CSSComputedStyle* style, bool block,
                                         float width) {
  auto* css = const_cast<CKL_CSSComputedStyle*>(style);
  if (block) {
    breaker_->SetAlignment(xfa_tl::CSSBreakAlignment(css->GetTextAlign()));
    KL_CSSRect margins{};
    float left = 0, right = 0;
    if (css->GetMarginWidth(&margins)) {
      left = xfa_tl::LengthPoints(margins.left, width);
      right = xfa_tl::LengthPoints(margins.right, width);
    }
    margin_left_ = left;
    text_indent_ = xfa_tl::LengthPoints(css->GetTextIndent(), width);
    breaker_->SetLineBounds(left, width - right);
    breaker_->SetLineStart(left + (text_indent_ > 0 ? text_indent_ : 0));
    breaker_->SetTabWidth(parser_.GetTabInterval(style));
    std::vector<CXFA_TextTabStop> stops;
    breaker_->ClearTabStops();
    if (parser_.GetTabStops(style, stops) && !stops.empty()) {
      for (const CXFA_TextTabStop& stop : stops) breaker_->AddTabStop(stop.position);
      tab_state_ = std::make_unique<TabState>();
      tab_state_->stops = std::move(stops);
    }
  }
  const float size = parser_.GetFontSize(provider_, style);
  breaker_->SetFontSize(size);
  breaker_->SetBreakTolerance(0.2f * size);
  breaker_->SetFont(parser_.GetFont(provider_, style));
  breaker_->SetHorizontalScale(parser_.GetHorizontalScale(provider_, style));
  breaker_->SetVerticalScale(parser_.GetVerticalScale(provider_, style));
  breaker_->SetCharSpacing(xfa_tl::LengthPoints(css->GetLetterSpacing(), size));
}

bool CXFA_TextLayout::BlockFull(float available) const {
  if (!loader_ || loader_->save_line_heights) return false;
  if (loader_->line_limit > 0) return line_count_ >= loader_->line_limit;
  return height_ + pending_bottom_ > available;
}

void CXFA_TextLayout::ApplyTabStops(std::vector<CXFA_TextPiece>& pieces,
                                    const std::vector<const CKL_CSSComputedStyle*>& styles) {
  TabState& state = *tab_state_;
  state.index = -1;
  state.pending = false;
  state.applied = 0;
  static const KL_UINT32 kCenter = xfa_tl::FoldedHash(u"center");
  static const KL_UINT32 kRight = xfa_tl::FoldedHash(u"right");
  static const KL_UINT32 kBefore = xfa_tl::FoldedHash(u"before");
  static const KL_UINT32 kDecimal = xfa_tl::FoldedHash(u"decimal");
  for (size_t i = 0; i < pieces.size(); ++i) {
    CXFA_TextPiece& piece = pieces[i];
    if (parser_.CountTabs(styles[i]) > 0) {
      ++state.index;
      state.pending = state.index < static_cast<int32_t>(state.stops.size());
      // The tab piece runs from the end of the text before it to the stop:
      // the text after it may move back over the tab, never over that text.
      state.start_offset = piece.rect.width;
      state.applied = 0;
      continue;
    }
    if (state.pending) {
      const KL_UINT32 alignment = state.stops[state.index].alignment;
      float shift = 0;
      if (alignment == kCenter) shift = piece.rect.width / 2;
      if (alignment == kRight || alignment == kBefore) shift = piece.rect.width;
      if (alignment == kDecimal) {
        const size_t point = piece.text.find(u'.');
        const size_t end = point == std::u16string::npos ? piece.text.size() : point;
        for (size_t c = 0; c < end; ++c) shift += piece.widths[c] * xfa_tl::kBreakUnit;
      }
      state.applied = std::min(shift, state.start_offset);
      state.pending = false;
    }
    piece.rect.left -= state.applied;
  }
}

void CXFA_TextLayout::EmitLines(int32_t status, bool keep_lines) {
  if (!breaker_ || status < KL_BREAK_STATUS_LINE) return;
  const KL_INT32 count = breaker_->CountPieces();
  CXFA_TextLine line;
  line.top = height_;
  std::vector<float> shifts;
  std::vector<const CKL_CSSComputedStyle*> styles;
  float line_height = 0, descent = 0, width = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const CKL_BreakPiece* piece = breaker_->GetPiece(i);
    if (!piece) continue;
    auto* record = static_cast<RunRecord*>(piece->user_data);
    const CKL_CSSComputedStyle* style = record ? record->style() : nullptr;
    CXFA_TextPiece out;
    out.horizontal_scale = piece->horizontal_scale;
    out.vertical_scale = piece->vertical_scale;
    out.bidi_level = piece->bidi_level;
    out.font = record ? record->font() : font_;
    out.font_size = piece->font_size * 0.05f;
    parser_.GetUnderline(provider_, style, out.underline, out.underline_period);
    out.line_through = parser_.GetLinethrough(provider_, style);
    out.color = parser_.GetColor(provider_, style);
    out.rect.left = piece->start * xfa_tl::kBreakUnit;
    out.rect.width = piece->width * xfa_tl::kBreakUnit;
    out.rect.height = out.font_size * out.vertical_scale / 100.0f;
    width += out.rect.width;
    const float shift = parser_.GetBaselineShift(provider_, style);
    float piece_line = parser_.GetLineHeight(provider_, style, line_count_ == 0,
                                             out.vertical_scale / 100.0f, out.font_size);
    if (shift > 0) piece_line = std::max(piece_line, shift + out.rect.height);
    if (shift < 0) descent = std::max(descent, -shift);
    line_height = std::max(line_height, piece_line);
    if (keep_lines) {
      for (KL_INT32 c = 0; c < piece->char_count; ++c) {
        out.text.push_back(piece->GetCharCode(c));
        out.widths.push_back(piece->GetCharWidth(c));
      }
      line.pieces.push_back(std::move(out));
      shifts.push_back(shift);
      styles.push_back(style);
    }
  }
  if (keep_lines && tab_state_) ApplyTabStops(line.pieces, styles);
  for (size_t i = 0; i < line.pieces.size(); ++i) {
    CXFA_TextPiece& piece = line.pieces[i];
    piece.rect.top = std::max(0.0f, height_ + line_height - piece.rect.height - shifts[i]);
  }
  line.height = line_height;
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

bool CXFA_TextLayout::Feed(const CKL_WideString& text, float available, bool keep_lines) {
  const char16_t* chars = static_cast<const char16_t*>(text);
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = chars[i] == 0x00A0 ? u' ' : chars[i];
    EmitLines(breaker_->AppendChar(ch), keep_lines);
    if (keep_lines && BlockFull(available)) return false;
  }
  return true;
}

void CXFA_TextLayout::LoadPlain(float width, float available, bool keep_lines) {
  SetUpPlainParagraph(width);
  CXFA_Node* para = provider_->GetParaNode();
  pending_bottom_ = 0;
  if (para) {
    height_ += CXFA_ParaData(para).GetSpaceAbove();
    pending_bottom_ = CXFA_ParaData(para).GetSpaceBelow();
  }
  if (!Feed(text_node_->GetContentString(true), available, keep_lines)) return;
  EmitLines(breaker_->MarkBreak(KL_BREAK_STATUS_PARAGRAPH), keep_lines);
  height_ += pending_bottom_;
}

// One element or text run on the way down the rich tree.
struct CXFA_TextLayout::RichFrame {
  CXFA_Node* next_child;
  CKL_CSSComputedStyle* own;  // owned; null when the parent's style is used
  const CKL_CSSComputedStyle* style;
  bool element;
  bool block;
  float bottom;
};

void CXFA_TextLayout::LoadRich(float width, float available, bool keep_lines) {
  if (!parser_.IsParsed() && !parser_.DoParse(rich_root_, provider_, true)) return;
  CKL_CSSComputedStyle* root_style = parser_.CreateRootStyle(provider_);
  if (!root_style) return;
  pending_bottom_ = 0;
  // Walked with an explicit stack: a hostile tree may be deep.
  std::vector<RichFrame> stack;
  stack.push_back({rich_root_->GetFirstChild(), nullptr, root_style, false, false, 0});
  bool full = false;
  while (!stack.empty() && !full) {
    RichFrame& top = stack.back();
    CXFA_Node* node = top.next_child;
    if (!node) {
      RichFrame done = top;
      stack.pop_back();
      if (done.element) {
        EmitLines(
            breaker_->MarkBreak(done.block ? KL_BREAK_STATUS_PARAGRAPH : KL_BREAK_STATUS_PIECE),
            keep_lines);
        if (done.block) {
          height_ += done.bottom;
          pending_bottom_ = 0;
          tab_state_.reset();
        }
      }
      if (done.own) done.own->Release();
      continue;
    }
    top.next_child = node->GetNextSibling();
    const CKL_CSSComputedStyle* parent = top.style;
    const CKL_WideString tag = node->GetClassNameString();
    if (!parser_.HasContext(node)) {
      if (tag == u"ROOT")
        stack.push_back({node->GetFirstChild(), nullptr, parent, false, false, 0});
      continue;
    }
    const int32_t display = parser_.GetDisplay(node);
    if (display != XFA_TEXTDISPLAY_Block && display != XFA_TEXTDISPLAY_Inline) continue;
    const bool is_run = tag == xfa_tl::kTextNode;
    CKL_CSSComputedStyle* own = is_run ? nullptr : parser_.ComputeStyle(node, parent);
    const CKL_CSSComputedStyle* style = own ? own : parent;
    const bool block = !is_run && display == XFA_TEXTDISPLAY_Block;
    SetUpRichParagraph(style, block, width);
    float bottom = 0;
    if (block && !(tag == u"body")) {
      KL_CSSRect margins{};
      if (const_cast<CKL_CSSComputedStyle*>(style)->GetMarginWidth(&margins)) {
        height_ += xfa_tl::LengthPoints(margins.top, width);
        bottom = xfa_tl::LengthPoints(margins.bottom, width);
      }
      pending_bottom_ = bottom;
    }
    if (keep_lines && BlockFull(available)) {
      if (own) own->Release();
      break;
    }
    CKL_WideString text;
    if (tag == u"br") {
      text = u"\n";
    } else if (!is_run) {
      const int32_t tabs = parser_.CountTabs(style);
      if (tabs > 0) {
        for (int32_t t = 0; t < tabs && t < 1000; ++t) text += u'\t';
      } else {
        parser_.GetEmbeddedObject(provider_, node, text);
      }
    } else if (parser_.CountTabs(parent) <= 0) {
      text = node->GetContentString(true);
      if (!parser_.IsSpaceRun(parent)) text = xfa_tl::CollapseWhiteSpace(text);
    }
    if (!text.IsEmpty()) {
      auto* record = new (std::nothrow)
          RunRecord(const_cast<CKL_CSSComputedStyle*>(style), parser_.GetFont(provider_, style));
      breaker_->SetUserData(record);
      if (record) record->Release();
      full = !Feed(text, available, keep_lines);
    }
    stack.push_back({node->GetFirstChild(), own, style, !is_run, block, bottom});
  }
  if (!full) EmitLines(breaker_->MarkBreak(KL_BREAK_STATUS_PARAGRAPH), keep_lines);
  for (RichFrame& frame : stack)
    if (frame.own) frame.own->Release();
  breaker_->SetUserData(nullptr);
  root_style->Release();
}

bool CXFA_TextLayout::Load(float width, float available, bool keep_lines) {
  if (!RefreshTextNode() || !breaker_) return false;
  if (rich_)
    LoadRich(width, available, keep_lines);
  else
    LoadPlain(width, available, keep_lines);
  return true;
}

int32_t CXFA_TextLayout::CalcSize(const CKL_SizeF& min, const CKL_SizeF&, CKL_SizeF& out) {
  const float width = min.width < 1 ? xfa_tl::kUnlimitedWidth : min.width;
  MakeBreaker(true);
  height_ = max_line_width_ = 0;
  line_count_ = 0;
  Load(width, 0, false);
  out = CKL_SizeF{max_line_width_, height_ < 0.1f ? font_size_ : height_};
  tab_state_.reset();
  return 1;
}

void CXFA_TextLayout::AlignVertically(float box_height) {
  const KL_UINT32 align = parser_.GetVAlign(provider_);
  const float spare = box_height - height_;
  if (spare < 0) return;
  float offset = 0;
  if (align == xfa_tl::EnumId(u"bottom")) offset = spare;
  if (align == xfa_tl::EnumId(u"middle")) offset = spare / 2;
  for (CXFA_TextLine& line : lines_) {
    line.top += offset;
    for (CXFA_TextPiece& piece : line.pieces) piece.rect.top += offset;
  }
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
  tab_state_.reset();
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
  // The lines drawn are those of the blocks, laid out again when drawn.
  lines_.clear();
  const std::vector<float>& heights = loader_->line_heights;
  const int32_t total = static_cast<int32_t>(heights.size());
  int32_t first = 0;
  if (blocks_.empty()) {
    float text_height = 0;
    for (float h : heights) text_height += h;
    const float spare = loader_->height - text_height;
    const KL_UINT32 align = parser_.GetVAlign(provider_);
    loader_->vertical_offset = 0;
    if (spare > 0 && align == xfa_tl::EnumId(u"bottom")) loader_->vertical_offset = spare;
    if (spare > 0 && align == xfa_tl::EnumId(u"middle")) loader_->vertical_offset = spare / 2;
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

void CXFA_TextLayout::EnsureLines() {
  if (!lines_.empty() || !loader_ || loader_->width <= 0) return;
  // Every block is laid out at once; a block's lines are then moved up to
  // the top of its content area when drawn.
  MakeBreaker(false);
  const int32_t saved_limit = loader_->line_limit;
  loader_->line_limit = -1;
  height_ = 0;
  line_count_ = 0;
  Load(loader_->width, std::numeric_limits<float>::max(), true);
  loader_->line_limit = saved_limit;
  tab_state_.reset();
  if (blocks_.empty() && loader_->vertical_offset == 0) AlignVertically(loader_->height);
}

void CXFA_TextLayout::Unload() {
  lines_.clear();
  blocks_.clear();
  breaker_.reset();
  tab_state_.reset();
  line_count_ = 0;
  height_ = 0;
}
