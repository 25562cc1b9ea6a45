// The edit engine's model: set-up, properties, edit space, text readers,
// conversions and the factories.
#include "widgets/cpwl_editengineimp.h"

#include <algorithm>
#include <new>

#include "pdf/interactive/cpdf_variabletext.h"
#include "widgets/cpwl_editfontadapter.h"

namespace editengine_detail {

constexpr KL_FLOAT kEpsilon = 0.0001f;

}  // namespace editengine_detail

CPWL_EditEngine* PWL_NewEditEngine() {
  CPDF_VariableText* vt = new (std::nothrow) CPDF_VariableText;
  if (!vt) return nullptr;
  CPWL_EditEngine* engine = new (std::nothrow) CPWL_EditEngineImp(vt);
  if (!engine) delete vt;
  return engine;
}

void PWL_DeleteEditEngine(CPWL_EditEngine* engine) {
  if (!engine) return;
  CPDF_VariableText* vt = engine->GetVariableText();
  // The engine's destructor still reads its variable text.
  delete engine;
  delete vt;
}

// --- CPWL_EditIterator ---------------------------------------------------

bool CPWL_EditIterator::StepWord() { return iterator_->NextChar(); }
bool CPWL_EditIterator::StepLine() { return iterator_->NextLine(); }
bool CPWL_EditIterator::StepSection() { return iterator_->NextSection(); }
bool CPWL_EditIterator::BackWord() { return iterator_->PrevChar(); }
bool CPWL_EditIterator::BackLine() { return iterator_->PrevLine(); }
bool CPWL_EditIterator::BackSection() { return iterator_->PrevSection(); }

bool CPWL_EditIterator::ReadWord(CPWL_WordInfo& info) const {
  if (!iterator_->GetChar(info)) return false;
  info.position = engine_->LayoutToEdit(info.position);
  return true;
}

bool CPWL_EditIterator::ReadLine(CPWL_LineInfo& info) const {
  if (!iterator_->GetLine(info)) return false;
  info.position = engine_->LayoutToEdit(info.position);
  return true;
}

bool CPWL_EditIterator::ReadSection(CPWL_SectionInfo& info) const {
  if (!iterator_->GetSection(info)) return false;
  const CKL_PointF left_top = engine_->LayoutToEdit({info.rect.left, info.rect.top});
  const CKL_PointF right_bottom = engine_->LayoutToEdit({info.rect.right, info.rect.bottom});
  info.rect = CKL_FloatRect(left_top.x, right_bottom.x, right_bottom.y, left_top.y);
  return true;
}

void CPWL_EditIterator::MoveTo(const CPWL_TextPosition& position) { iterator_->SetAt(position); }
void CPWL_EditIterator::MoveToIndex(KL_INT32 index) { iterator_->SetAtIndex(index); }
CPWL_TextPosition CPWL_EditIterator::GetPosition() const { return iterator_->GetAt(); }

// --- CPWL_EditEngineImp: set-up and properties -----------------------------

CPWL_EditEngineImp::CPWL_EditEngineImp(CPDF_VariableText* vt) : vt_(vt) {}

CPWL_EditEngineImp::~CPWL_EditEngineImp() {
  undo_list_.Reset();
  // The variable text outlives the engine but must not keep a dangling
  // provider.
  if (font_adapter_ && vt_ && vt_->GetProvider() == font_adapter_.get()) vt_->SetProvider(nullptr);
}

void CPWL_EditEngineImp::SetFontProvider(CPWL_FontProvider* provider) {
  auto adapter = std::make_unique<CPWL_EditFontAdapter>(provider);
  vt_->SetProvider(adapter.get());
  font_adapter_ = std::move(adapter);
}

void CPWL_EditEngineImp::SetLayoutProvider(IPDF_VariableTextProvider* provider) {
  vt_->SetProvider(provider);
}

CPWL_EditIterator* CPWL_EditEngineImp::GetIterator() {
  if (!iterator_) {
    CPDF_VariableTextIterator* vt_iterator = vt_->GetIterator();
    if (!vt_iterator) return nullptr;
    iterator_ = std::make_unique<CPWL_EditIterator>(this, vt_iterator);
  }
  return iterator_.get();
}

CPWL_FontProvider* CPWL_EditEngineImp::GetFontProvider() {
  return font_adapter_ ? font_adapter_->GetFontProvider() : nullptr;
}

void CPWL_EditEngineImp::Initialize() {
  vt_->Initialize();
  caret_ = vt_->GetBeginPlace();
  RememberCaretPoint();
}

bool CPWL_EditEngineImp::IsValid() const { return vt_->IsInitialized(); }

CPDF_VariableTextIterator* CPWL_EditEngineImp::VTIterator() const { return vt_->GetIterator(); }

void CPWL_EditEngineImp::SetLayoutRect(const CKL_FloatRect& rect, bool paint) {
  vt_->SetLayoutRect(rect);
  scroll_pos_ = CKL_PointF{rect.left, rect.top};
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetAlignment(KL_INT32 alignment, bool paint) {
  vt_->SetAlignment(alignment);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetVerticalAlignment(KL_INT32 alignment, bool paint) {
  vert_alignment_ = alignment;
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetPasswordChar(KL_WORD character, bool paint) {
  vt_->SetMaskChar(character);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetMaxLength(KL_INT32 max_length, bool paint) {
  vt_->SetMaxChars(max_length);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetCombCells(KL_INT32 cells, bool paint) {
  vt_->SetCombCells(cells);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetCharSpace(KL_FLOAT space, bool paint) {
  vt_->SetCharSpacing(space);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetHorzScale(KL_INT32 percent, bool paint) {
  vt_->SetHorizontalScale(percent);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetLineSpacing(KL_FLOAT spacing, bool paint) {
  vt_->SetLineSpacing(spacing);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetMultiLine(bool multi_line, bool paint) {
  vt_->SetMultiLine(multi_line);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetAutoWrap(bool wrap, bool paint) {
  vt_->SetWordWrap(wrap);
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetAutoFontSize(bool automatic, bool paint) {
  vt_->SetAutoFontSize(automatic);
  if (paint) Paint();
}

void CPWL_EditEngineImp::EnableScroll(bool enable, bool paint) {
  scroll_enabled_ = enable;
  if (paint) Paint();
}

void CPWL_EditEngineImp::SetFontSize(KL_FLOAT size, bool paint) {
  vt_->SetFontSize(size);
  if (paint) Paint();
}

void CPWL_EditEngineImp::EnableOverflow(bool enable, bool paint) {
  overflow_enabled_ = enable;
  if (paint) Paint();
}

bool CPWL_EditEngineImp::IsRichTextMode() const { return vt_->IsRichText(); }

void CPWL_EditEngineImp::SetRichTextMode(bool rich, bool paint) {
  vt_->SetRichText(rich);
  if (paint) Paint();
}

KL_FLOAT CPWL_EditEngineImp::GetFontSize() const { return vt_->GetFontSize(); }
KL_WORD CPWL_EditEngineImp::GetPasswordChar() const { return vt_->GetMaskChar(); }
KL_INT32 CPWL_EditEngineImp::GetCombCells() const { return vt_->GetCombCells(); }
KL_INT32 CPWL_EditEngineImp::GetHorzScale() const { return vt_->GetHorizontalScale(); }
KL_FLOAT CPWL_EditEngineImp::GetCharSpace() const { return vt_->GetCharSpacing(); }

// --- Edit space ------------------------------------------------------------

KL_FLOAT CPWL_EditEngineImp::VerticalOffset() const {
  const CKL_FloatRect layout = vt_->GetLayoutRect();
  const CKL_FloatRect content = vt_->GetContentRect();
  const KL_FLOAT spare = (layout.top - layout.bottom) - (content.top - content.bottom);
  switch (vert_alignment_) {
    case 1:
      return spare / 2;
    case 2:
      return spare;
    default:
      return 0;
  }
}

CKL_PointF CPWL_EditEngineImp::LayoutToEdit(const CKL_PointF& point) const {
  const CKL_FloatRect& layout = vt_->GetLayoutRect();
  return CKL_PointF{point.x - (scroll_pos_.x - layout.left),
                    point.y - (VerticalOffset() + scroll_pos_.y - layout.top)};
}

CKL_PointF CPWL_EditEngineImp::EditToLayout(const CKL_PointF& point) const {
  const CKL_FloatRect& layout = vt_->GetLayoutRect();
  return CKL_PointF{scroll_pos_.x - layout.left + point.x,
                    VerticalOffset() + scroll_pos_.y - layout.top + point.y};
}

CKL_FloatRect CPWL_EditEngineImp::LayoutToEditRect(const CKL_FloatRect& rect) const {
  const CKL_PointF left_bottom = LayoutToEdit({rect.left, rect.bottom});
  const CKL_PointF right_top = LayoutToEdit({rect.right, rect.top});
  return CKL_FloatRect(left_bottom.x, right_top.x, left_bottom.y, right_top.y);
}

CKL_FloatRect CPWL_EditEngineImp::GetLayoutRect() const { return vt_->GetLayoutRect(); }

CKL_FloatRect CPWL_EditEngineImp::GetContentRect() const {
  return LayoutToEditRect(vt_->GetContentRect());
}

CPWL_TextRange CPWL_EditEngineImp::GetWholeRange() const {
  return CPWL_TextRange(vt_->GetBeginPlace(), vt_->GetEndPlace());
}

CPWL_TextRange CPWL_EditEngineImp::GetVisibleRange() const {
  if (overflow_enabled_) return GetWholeRange();
  const CKL_FloatRect& layout = vt_->GetLayoutRect();
  const CPWL_TextPosition begin = vt_->PlaceFromPoint(EditToLayout({layout.left, layout.top}));
  const CPWL_TextPosition end = vt_->PlaceFromPoint(EditToLayout({layout.right, layout.bottom}));
  return CPWL_TextRange(begin, end);
}

CPWL_TextRange CPWL_EditEngineImp::GetSelectedRange() const {
  return CPWL_TextRange(sel_begin_, sel_end_);
}

CPWL_TextPosition CPWL_EditEngineImp::OrderedSelectionBegin() const {
  return std::min(sel_begin_, sel_end_);
}

CPWL_TextPosition CPWL_EditEngineImp::OrderedSelectionEnd() const {
  return std::max(sel_begin_, sel_end_);
}

// --- Text and conversions ----------------------------------------------------

CKL_WideString CPWL_EditEngineImp::GetText() {
  if (!IsValid()) return CKL_WideString();
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return CKL_WideString();
  CKL_WideString text;
  iterator->SetAtIndex(0);
  CPWL_TextPosition previous = iterator->GetAt();
  while (iterator->NextChar()) {
    const CPWL_TextPosition position = iterator->GetAt();
    if (position.section != previous.section) text += u"\r\n";
    CPWL_WordInfo word;
    if (iterator->GetChar(word)) text += static_cast<char16_t>(word.character);
    previous = position;
  }
  return text;
}

CKL_WideString CPWL_EditEngineImp::GetTextInRange(const CPWL_TextRange& range) {
  if (!IsValid()) return CKL_WideString();
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return CKL_WideString();
  CPWL_TextPosition begin = range.begin;
  CPWL_TextPosition end = range.end;
  vt_->NormalizePlace(begin);
  vt_->NormalizePlace(end);
  CKL_WideString text;
  iterator->SetAt(begin);
  CPWL_TextPosition previous = begin;
  while (iterator->NextChar()) {
    const CPWL_TextPosition position = iterator->GetAt();
    if (position > end) break;
    if (position.section != previous.section) text += u"\r\n";
    CPWL_WordInfo word;
    if (iterator->GetChar(word)) text += static_cast<char16_t>(word.character);
    previous = position;
  }
  return text;
}

CKL_WideString CPWL_EditEngineImp::GetSelectedText() {
  if (!IsValid() || IsSelectionEmpty()) return CKL_WideString();
  return GetTextInRange(GetSelectedRange());
}

KL_INT32 CPWL_EditEngineImp::PositionToIndex(const CPWL_TextPosition& position) const {
  if (!IsValid() || position.section < 0) return -1;
  return vt_->PlaceToIndex(position);
}

CPWL_TextPosition CPWL_EditEngineImp::IndexToPosition(KL_INT32 index) const {
  if (!IsValid()) return CPWL_TextPosition();
  return vt_->IndexToPlace(index);
}

CPWL_TextPosition CPWL_EditEngineImp::GetLineBegin(const CPWL_TextPosition& position) const {
  return IsValid() ? vt_->LineStart(position) : CPWL_TextPosition();
}

CPWL_TextPosition CPWL_EditEngineImp::GetLineEnd(const CPWL_TextPosition& position) const {
  return IsValid() ? vt_->LineEnd(position) : CPWL_TextPosition();
}

CPWL_TextPosition CPWL_EditEngineImp::GetSectionBegin(const CPWL_TextPosition& position) const {
  return IsValid() ? vt_->SectionStart(position) : CPWL_TextPosition();
}

CPWL_TextPosition CPWL_EditEngineImp::GetSectionEnd(const CPWL_TextPosition& position) const {
  return IsValid() ? vt_->SectionEnd(position) : CPWL_TextPosition();
}

CPWL_TextPosition CPWL_EditEngineImp::SearchPosition(const CKL_PointF& point) const {
  if (!IsValid()) return CPWL_TextPosition();
  return vt_->PlaceFromPoint(EditToLayout(point));
}

KL_INT32 CPWL_EditEngineImp::GetWordCount() const { return IsValid() ? vt_->GetCharCount() : 0; }

bool CPWL_EditEngineImp::TextOverflows() const {
  using editengine_detail::kEpsilon;
  if (scroll_enabled_ || overflow_enabled_) return false;
  const CKL_FloatRect layout = vt_->GetLayoutRect();
  const CKL_FloatRect content = vt_->GetContentRect();
  if (vt_->IsMultiLine()) {
    KL_INT32 lines = 1;
    if (CPDF_VariableTextIterator* iterator = VTIterator()) {
      iterator->SetAtIndex(0);
      while (iterator->NextLine()) ++lines;
    }
    if (lines > 1 && (content.top - content.bottom) - (layout.top - layout.bottom) >= kEpsilon) {
      return true;
    }
  }
  return (content.right - content.left) - (layout.right - layout.left) >= kEpsilon;
}

bool CPWL_EditEngineImp::IsFull() {
  if (!IsValid()) return false;
  if (TextOverflows()) return true;
  const KL_INT32 count = vt_->GetCharCount();
  if (vt_->GetMaxChars() > 0 && count >= vt_->GetMaxChars()) return true;
  return vt_->GetCombCells() > 0 && count >= vt_->GetCombCells();
}
