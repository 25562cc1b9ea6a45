// The edit engine's editing operations, rich-text styling and undo.
#include <cmath>
#include <memory>
#include <new>

#include "pdf/interactive/cpdf_variabletext.h"
#include "widgets/cpwl_editengineimp.h"
#include "widgets/cpwl_fontprovider.h"

namespace editedit_detail {

constexpr KL_FLOAT kEpsilon = 0.0001f;

bool FloatDiffers(KL_FLOAT a, KL_FLOAT b) { return std::fabs(a - b) >= kEpsilon; }

// Sets or clears one style bit as asked; false when nothing changed.
bool ApplyBit(KL_INT32& style, KL_INT32 bit, KL_INT32 wanted) {
  const bool want = (wanted & bit) != 0;
  const bool has = (style & bit) != 0;
  if (want == has) return false;
  style = want ? (style | bit) : (style & ~bit);
  return true;
}

// Copies the value of one word-style kind from `from`; false when the
// value is already there. The font index is handled by the caller.
bool ApplyWordKind(CPWL_WordStyle& to, KL_INT32 kind, const CPWL_WordStyle& from) {
  switch (kind) {
    case PWL_STYLEKIND_FONTINDEX:
      if (to.font_index == from.font_index) return false;
      to.font_index = from.font_index;
      return true;
    case PWL_STYLEKIND_FONTSIZE:
      if (!FloatDiffers(to.font_size, from.font_size)) return false;
      to.font_size = from.font_size;
      return true;
    case PWL_STYLEKIND_TEXTCOLOR:
      if (to.color == from.color) return false;
      to.color = from.color;
      return true;
    case PWL_STYLEKIND_SCRIPT:
      if (to.script == from.script) return false;
      to.script = from.script;
      return true;
    case PWL_STYLEKIND_BOLD:
      return ApplyBit(to.style, PWL_STYLE_BOLD, from.style);
    case PWL_STYLEKIND_ITALIC:
      return ApplyBit(to.style, PWL_STYLE_ITALIC, from.style);
    case PWL_STYLEKIND_UNDERLINE:
      return ApplyBit(to.style, PWL_STYLE_UNDERLINE, from.style);
    case PWL_STYLEKIND_CROSSOUT:
      return ApplyBit(to.style, PWL_STYLE_CROSSOUT, from.style);
    case PWL_STYLEKIND_CHARSPACE:
      if (!FloatDiffers(to.char_spacing, from.char_spacing)) return false;
      to.char_spacing = from.char_spacing;
      return true;
    case PWL_STYLEKIND_HORZSCALE:
      if (to.horizontal_scale == from.horizontal_scale) return false;
      to.horizontal_scale = from.horizontal_scale;
      return true;
    default:
      return false;
  }
}

bool ApplySectionKind(CPWL_SectionStyle& to, KL_INT32 kind, const CPWL_SectionStyle& from) {
  switch (kind) {
    case PWL_STYLEKIND_LINESPACING:
      if (!FloatDiffers(to.line_spacing, from.line_spacing)) return false;
      to.line_spacing = from.line_spacing;
      return true;
    case PWL_STYLEKIND_LINEINDENT:
      if (!FloatDiffers(to.indent, from.indent)) return false;
      to.indent = from.indent;
      return true;
    case PWL_STYLEKIND_ALIGNMENT:
      if (to.alignment == from.alignment) return false;
      to.alignment = from.alignment;
      return true;
    default:
      return false;
  }
}

bool IsPaintOnlyKind(KL_INT32 kind) {
  return kind == PWL_STYLEKIND_TEXTCOLOR || kind == PWL_STYLEKIND_BOLD ||
         kind == PWL_STYLEKIND_ITALIC;
}

}  // namespace editedit_detail

// --- Shared steps ---------------------------------------------------------------

KL_INT32 CPWL_EditEngineImp::AdjustCharset(KL_WORD character, KL_INT32 charset) {
  CPWL_FontProvider* provider = GetFontProvider();
  return provider ? provider->CharsetForChar(character, charset) : charset;
}

void CPWL_EditEngineImp::AddEditUndoItem(CPWL_EditUndoItem* item) {
  if (!item) return;
  if (open_group_) {
    open_group_->AddItem(item);
    return;
  }
  undo_list_.Add(item);
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnAddUndo(item);
}

void CPWL_EditEngineImp::AppendUndoItem(CPWL_EditUndoItem* item) {
  if (!item) return;
  undo_list_.Add(item);
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnAddUndo(item);
}

CPWL_TextPosition CPWL_EditEngineImp::InsertTextAt(const CPWL_TextPosition& place,
                                                   const CKL_WideString& text, KL_INT32 charset,
                                                   const CPWL_SectionStyle* section_style,
                                                   const CPWL_WordStyle* word_style) {
  CPWL_TextPosition position = place;
  const KL_INT32 length = text.GetLength();
  for (KL_INT32 i = 0; i < length; ++i) {
    KL_WORD character = text[i];
    if (character == '\r' || character == '\n') {
      // CR LF and LF CR are one break.
      if (i + 1 < length && text[i + 1] != character &&
          (text[i + 1] == '\r' || text[i + 1] == '\n')) {
        ++i;
      }
      position = vt_->InsertBreak(position, section_style, word_style);
      continue;
    }
    if (character == '\t') character = ' ';
    position = vt_->InsertChar(position, character, AdjustCharset(character, charset), word_style);
  }
  return position;
}

void CPWL_EditEngineImp::PaintInsertText(const CPWL_TextPosition& begin,
                                         const CPWL_TextPosition& end) {
  if (!IsValid()) return;
  RelayoutRange(CPWL_TextRange(begin, end));
  ScrollToCaret();
  const CPWL_TextPosition refresh_begin =
      caret_.section != begin.section || caret_.line != begin.line ? vt_->LineStart(begin) : begin;
  const CPWL_TextRange range(refresh_begin, vt_->SectionEnd(end));
  Refresh(PWL_REFRESH_ANALYSE, &range, nullptr);
  RememberCaretPoint();
  ReportCaret();
}

// --- Insertion ------------------------------------------------------------------

bool CPWL_EditEngineImp::InsertChar(KL_WORD character, KL_INT32 charset,
                                    const CPWL_WordStyle* word_style) {
  return InsertCharImp(character, charset, word_style, true, true);
}

bool CPWL_EditEngineImp::InsertCharImp(KL_WORD character, KL_INT32 charset,
                                       const CPWL_WordStyle* word_style, bool record, bool paint) {
  if (!IsValid() || TextOverflows()) return false;
  vt_->NormalizePlace(caret_);
  const CPWL_TextPosition placed =
      vt_->InsertChar(caret_, character, AdjustCharset(character, charset), word_style);
  SetCaretPosition(placed);
  sel_begin_ = sel_end_ = caret_;
  if (caret_ == old_caret_) return false;
  if (record && undo_enabled_) {
    AddEditUndoItem(new (std::nothrow) CPWL_EditUndoInsertChar(this, old_caret_, caret_, character,
                                                               charset, word_style));
  }
  if (paint) PaintInsertText(old_caret_, caret_);
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnInsertChar(caret_, old_caret_);
  return true;
}

bool CPWL_EditEngineImp::InsertBreak(const CPWL_SectionStyle* section_style,
                                     const CPWL_WordStyle* word_style) {
  return InsertBreakImp(section_style, word_style, true, true);
}

bool CPWL_EditEngineImp::InsertBreakImp(const CPWL_SectionStyle* section_style,
                                        const CPWL_WordStyle* word_style, bool record, bool paint) {
  if (!IsValid() || TextOverflows()) return false;
  vt_->NormalizePlace(caret_);
  SetCaretPosition(vt_->InsertBreak(caret_, section_style, word_style));
  sel_begin_ = sel_end_ = caret_;
  if (caret_ == old_caret_) return false;
  if (record && undo_enabled_) {
    AddEditUndoItem(new (std::nothrow) CPWL_EditUndoInsertBreak(this, old_caret_, caret_,
                                                                section_style, word_style));
  }
  if (paint) {
    RelayoutRange(CPWL_TextRange(old_caret_, caret_));
    ScrollToCaret();
    const CPWL_TextRange range(old_caret_, GetVisibleRange().end);
    Refresh(PWL_REFRESH_ANALYSE, &range, nullptr);
    RememberCaretPoint();
    ReportCaret();
  }
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnInsertBreak(caret_, old_caret_);
  return true;
}

bool CPWL_EditEngineImp::InsertText(const CKL_WideString& text, KL_INT32 charset,
                                    const CPWL_SectionStyle* section_style,
                                    const CPWL_WordStyle* word_style) {
  return InsertTextImp(text, charset, section_style, word_style, true, true);
}

bool CPWL_EditEngineImp::InsertTextImp(const CKL_WideString& text, KL_INT32 charset,
                                       const CPWL_SectionStyle* section_style,
                                       const CPWL_WordStyle* word_style, bool record, bool paint) {
  if (!IsValid() || TextOverflows()) return false;
  vt_->NormalizePlace(caret_);
  SetCaretPosition(InsertTextAt(caret_, text, charset, section_style, word_style));
  sel_begin_ = sel_end_ = caret_;
  if (caret_ == old_caret_) return false;
  if (record && undo_enabled_) {
    AddEditUndoItem(new (std::nothrow) CPWL_EditUndoInsertText(this, old_caret_, caret_, text,
                                                               charset, section_style, word_style));
  }
  if (paint) PaintInsertText(old_caret_, caret_);
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnInsertText(caret_, old_caret_);
  return true;
}

bool CPWL_EditEngineImp::SetText(const CKL_WideString& text, KL_INT32 charset,
                                 const CPWL_SectionStyle* section_style,
                                 const CPWL_WordStyle* word_style) {
  if (!IsValid()) return false;
  vt_->DeleteRange(GetWholeRange());
  // The old selection named places of the text just removed.
  SelectNoneSilently();
  SetCaretPosition(vt_->GetBeginPlace());
  InsertTextAt(caret_, text, charset, section_style, word_style);
  Paint();
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnSetText(caret_, old_caret_);
  return true;
}

// --- Removal --------------------------------------------------------------------

bool CPWL_EditEngineImp::BackspaceImp(bool record, bool paint) {
  if (!IsValid()) return false;
  vt_->NormalizePlace(caret_);
  if (caret_ == vt_->GetBeginPlace()) return false;
  CPWL_SectionInfo section;
  CPWL_WordInfo word;
  if (record) {
    if (CPDF_VariableTextIterator* iterator = VTIterator()) {
      iterator->SetAt(caret_);
      iterator->GetSection(section);
      iterator->GetChar(word);
    }
  }
  SetCaretPosition(vt_->DeleteBackward(caret_));
  sel_begin_ = sel_end_ = caret_;
  if (caret_ == old_caret_) return false;
  const bool joined = caret_.section != old_caret_.section;
  if (record && undo_enabled_) {
    AddEditUndoItem(new (std::nothrow) CPWL_EditUndoBackspace(
        this, old_caret_, caret_, word.character, word.charset, section.section_props,
        joined ? section.char_props : word.props));
  }
  if (paint) RepaintAfterCharRemoval(joined);
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnBackspace(caret_, old_caret_);
  return true;
}

// Backspace and Delete remove one character between old_caret_ and caret_;
// both repaint the same way. When two sections were joined everything below
// moves, so the refresh runs to the end of the visible text; otherwise it
// stops at the end of the section.
void CPWL_EditEngineImp::RepaintAfterCharRemoval(bool sections_joined) {
  RelayoutRange(CPWL_TextRange(caret_, old_caret_));
  ScrollToCaret();
  CPWL_TextRange range;
  if (sections_joined)
    range = CPWL_TextRange(vt_->GetPrevPlace(caret_), GetVisibleRange().end);
  else if (caret_.line != old_caret_.line)
    range = CPWL_TextRange(vt_->LineStart(caret_), vt_->SectionEnd(caret_));
  else
    range = CPWL_TextRange(vt_->GetPrevPlace(caret_), vt_->SectionEnd(caret_));
  Refresh(PWL_REFRESH_ANALYSE, &range, nullptr);
  RememberCaretPoint();
  ReportCaret();
}

bool CPWL_EditEngineImp::DeleteImp(bool record, bool paint) {
  if (!IsValid()) return false;
  vt_->NormalizePlace(caret_);
  if (caret_ == vt_->GetEndPlace()) return false;
  CPWL_SectionInfo section;
  CPWL_WordInfo word;
  const bool section_end = caret_ == vt_->SectionEnd(caret_);
  if (record) {
    if (CPDF_VariableTextIterator* iterator = VTIterator()) {
      iterator->SetAt(caret_);
      iterator->GetSection(section);
      iterator->SetAt(vt_->GetNextPlace(caret_));
      iterator->GetChar(word);
    }
  }
  const KL_INT32 count = vt_->GetCharCount();
  SetCaretPosition(vt_->DeleteForward(caret_));
  sel_begin_ = sel_end_ = caret_;
  if (vt_->GetCharCount() == count) return false;
  if (record && undo_enabled_) {
    AddEditUndoItem(new (std::nothrow) CPWL_EditUndoDelete(
        this, old_caret_, caret_, word.character, word.charset, section.section_props,
        section_end ? section.char_props : word.props, section_end));
  }
  if (paint) RepaintAfterCharRemoval(section_end);
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnDelete(caret_, old_caret_);
  return true;
}

bool CPWL_EditEngineImp::ClearImp(bool record, bool paint) {
  if (!IsValid() || IsSelectionEmpty()) return false;
  CPWL_TextRange range(sel_begin_, sel_end_);
  vt_->NormalizePlace(range.begin);
  vt_->NormalizePlace(range.end);
  if (record && undo_enabled_) {
    if (vt_->IsRichText()) {
      auto group = std::unique_ptr<CPWL_EditUndoGroup>(new (std::nothrow)
                                                           CPWL_EditUndoGroup(CKL_WideString()));
      CPDF_VariableTextIterator* iterator = VTIterator();
      if (group && iterator) {
        CPWL_TextPosition position = vt_->AdjustLineStart(range.end, true);
        while (position > range.begin) {
          const CPWL_TextPosition prev = vt_->AdjustLineStart(vt_->GetPrevPlace(position), true);
          if (prev == position) break;
          iterator->SetAt(position);
          CPWL_SectionInfo section;
          CPWL_WordInfo word;
          iterator->GetSection(section);
          iterator->GetChar(word);
          const bool across = prev.section != position.section;
          group->AddItem(new (std::nothrow) CPWL_EditUndoClearChar(
              this, prev, position, range, word.character, word.charset, section.section_props,
              across ? section.char_props : word.props));
          position = prev;
        }
        group->Close();
        AddEditUndoItem(group.release());
      }
    } else {
      AddEditUndoItem(new (std::nothrow)
                          CPWL_EditUndoClearText(this, range, GetTextInRange(range)));
    }
  }
  SelectNoneSilently();
  SetCaretPosition(vt_->DeleteRange(range));
  if (paint) {
    RelayoutRange(range);
    ScrollToCaret();
    const CPWL_TextRange refresh(old_caret_, GetVisibleRange().end);
    Refresh(PWL_REFRESH_ANALYSE, &refresh, nullptr);
    RememberCaretPoint();
    ReportCaret();
  }
  if (oper_notify_enabled_ && oper_notify_) oper_notify_->OnClear(caret_, old_caret_);
  return true;
}

// --- Rich-text styling ------------------------------------------------------------

bool CPWL_EditEngineImp::SectionRule(const CPWL_TextPosition& position, KL_INT32 kind,
                                     const CPWL_SectionStyle& section_style,
                                     const CPWL_WordStyle& word_style,
                                     const CPWL_TextRange& range) {
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return false;
  iterator->SetAt(position);
  CPWL_SectionInfo section;
  if (!iterator->GetSection(section)) return false;
  CPWL_SectionInfo changed = section;
  if (kind <= PWL_STYLEKIND_ALIGNMENT) {
    if (!editedit_detail::ApplySectionKind(changed.section_props, kind, section_style))
      return false;
  } else {
    if (position != vt_->SectionStart(position)) return false;
    if (!editedit_detail::ApplyWordKind(changed.char_props, kind, word_style)) return false;
  }
  iterator->SetSection(changed);
  if (undo_enabled_) {
    AddEditUndoItem(new (std::nothrow) CPWL_EditUndoSetSectionStyle(
        this, position, range, kind, section.section_props, section.char_props,
        changed.section_props, changed.char_props));
  }
  return true;
}

bool CPWL_EditEngineImp::WordRule(const CPWL_TextPosition& position, KL_INT32 kind,
                                  const CPWL_WordStyle& word_style, const CPWL_TextRange& range) {
  if (kind <= PWL_STYLEKIND_ALIGNMENT) return false;
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return false;
  iterator->SetAt(position);
  CPWL_WordInfo word;
  if (!iterator->GetChar(word)) return false;
  CPWL_WordInfo changed = word;
  bool did_change;
  if (kind == PWL_STYLEKIND_FONTINDEX) {
    CPWL_FontProvider* provider = GetFontProvider();
    if (provider) {
      CPWL_WordStyle wanted = word_style;
      wanted.font_index =
          provider->FontIndexForChar(word.character, word.charset, word_style.font_index);
      did_change = editedit_detail::ApplyWordKind(changed.props, kind, wanted);
    } else {
      did_change = true;
    }
  } else {
    did_change = editedit_detail::ApplyWordKind(changed.props, kind, word_style);
  }
  if (!did_change) return false;
  iterator->SetChar(changed);
  if (undo_enabled_) {
    AddEditUndoItem(new (std::nothrow) CPWL_EditUndoSetWordStyle(this, position, range, kind,
                                                                 word.props, changed.props));
  }
  return true;
}

bool CPWL_EditEngineImp::ApplyStyle(KL_INT32 kind, const CPWL_SectionStyle& section_style,
                                    const CPWL_WordStyle& word_style) {
  if (!IsValid() || !vt_->IsRichText()) return false;
  CPWL_TextRange range = IsSelectionEmpty() || sel_begin_.section < 0
                             ? CPWL_TextRange(caret_, caret_)
                             : CPWL_TextRange(sel_begin_, sel_end_);
  vt_->NormalizePlace(range.begin);
  vt_->NormalizePlace(range.end);
  CPWL_EditUndoGroup* group = new (std::nothrow) CPWL_EditUndoGroup(CKL_WideString());
  open_group_ = group;
  bool changed = SectionRule(range.begin, kind, section_style, word_style, range);
  CPWL_TextPosition position = range.begin;
  while (position < range.end) {
    const CPWL_TextPosition next = vt_->GetNextPlace(position);
    if (next == position) break;
    position = next;
    changed |= SectionRule(position, kind, section_style, word_style, range);
    changed |= WordRule(position, kind, word_style, range);
  }
  open_group_ = nullptr;
  if (group) {
    group->Close();
    if (group->CountItems() > 0)
      AddEditUndoItem(group);
    else
      group->Release();
  }
  if (changed) RepaintStyle(kind, range);
  return changed;
}

void CPWL_EditEngineImp::RepaintStyle(KL_INT32 kind, const CPWL_TextRange& range) {
  if (editedit_detail::IsPaintOnlyKind(kind)) {
    Refresh(PWL_REFRESH_OPTIONAL, &range, nullptr);
    return;
  }
  RelayoutRange(range);
  ScrollToCaret();
  if (kind <= PWL_STYLEKIND_ALIGNMENT) {
    Refresh(PWL_REFRESH_ANALYSE, nullptr, nullptr);
  } else {
    const CPWL_TextRange sections(vt_->SectionStart(range.begin), vt_->SectionEnd(range.end));
    Refresh(PWL_REFRESH_ANALYSE, &sections, nullptr);
  }
  RememberCaretPoint();
  ReportCaret();
}

void CPWL_EditEngineImp::PaintStyledRange(KL_INT32 kind, const CPWL_TextRange& range) {
  SelectNone();
  RepaintStyle(kind, range);
  SetSelectionPositions(range.begin, range.end);
}

void CPWL_EditEngineImp::ApplySectionStyle(const CPWL_TextPosition& position, KL_INT32,
                                           const CPWL_SectionStyle& section,
                                           const CPWL_WordStyle& word) {
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return;
  iterator->SetAt(position);
  CPWL_SectionInfo info;
  if (!iterator->GetSection(info)) return;
  info.section_props = section;
  info.char_props = word;
  iterator->SetSection(info);
}

void CPWL_EditEngineImp::ApplyWordStyle(const CPWL_TextPosition& position, KL_INT32,
                                        const CPWL_WordStyle& word) {
  CPDF_VariableTextIterator* iterator = VTIterator();
  if (!iterator) return;
  iterator->SetAt(position);
  CPWL_WordInfo info;
  if (!iterator->GetChar(info)) return;
  info.props = word;
  iterator->SetChar(info);
}

namespace {

CPWL_WordStyle OnlyWordValue() { return CPWL_WordStyle(); }

}  // namespace

bool CPWL_EditEngineImp::StyleFontSize(KL_FLOAT size) {
  CPWL_WordStyle style = OnlyWordValue();
  style.font_size = size;
  return ApplyStyle(PWL_STYLEKIND_FONTSIZE, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleFontIndex(KL_INT32 font_index) {
  CPWL_WordStyle style = OnlyWordValue();
  style.font_index = font_index;
  return ApplyStyle(PWL_STYLEKIND_FONTINDEX, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleTextColor(KL_UINT32 color) {
  CPWL_WordStyle style = OnlyWordValue();
  style.color = color;
  return ApplyStyle(PWL_STYLEKIND_TEXTCOLOR, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleScript(KL_INT32 script) {
  CPWL_WordStyle style = OnlyWordValue();
  style.script = script;
  return ApplyStyle(PWL_STYLEKIND_SCRIPT, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleUnderline(bool underline) {
  CPWL_WordStyle style = OnlyWordValue();
  style.style = underline ? PWL_STYLE_UNDERLINE : 0;
  return ApplyStyle(PWL_STYLEKIND_UNDERLINE, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleCrossout(bool crossout) {
  CPWL_WordStyle style = OnlyWordValue();
  style.style = crossout ? PWL_STYLE_CROSSOUT : 0;
  return ApplyStyle(PWL_STYLEKIND_CROSSOUT, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleBold(bool bold) {
  CPWL_WordStyle style = OnlyWordValue();
  style.style = bold ? PWL_STYLE_BOLD : 0;
  return ApplyStyle(PWL_STYLEKIND_BOLD, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleItalic(bool italic) {
  CPWL_WordStyle style = OnlyWordValue();
  style.style = italic ? PWL_STYLE_ITALIC : 0;
  return ApplyStyle(PWL_STYLEKIND_ITALIC, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleCharSpace(KL_FLOAT space) {
  CPWL_WordStyle style = OnlyWordValue();
  style.char_spacing = space;
  return ApplyStyle(PWL_STYLEKIND_CHARSPACE, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleHorzScale(KL_INT32 scale) {
  CPWL_WordStyle style = OnlyWordValue();
  style.horizontal_scale = scale;
  return ApplyStyle(PWL_STYLEKIND_HORZSCALE, CPWL_SectionStyle(), style);
}

bool CPWL_EditEngineImp::StyleLineSpacing(KL_FLOAT spacing) {
  CPWL_SectionStyle style;
  style.line_spacing = spacing;
  return ApplyStyle(PWL_STYLEKIND_LINESPACING, style, OnlyWordValue());
}

bool CPWL_EditEngineImp::StyleLineIndent(KL_FLOAT indent) {
  CPWL_SectionStyle style;
  style.indent = indent;
  return ApplyStyle(PWL_STYLEKIND_LINEINDENT, style, OnlyWordValue());
}

bool CPWL_EditEngineImp::StyleAlignment(KL_INT32 alignment) {
  CPWL_SectionStyle style;
  style.alignment = alignment;
  return ApplyStyle(PWL_STYLEKIND_ALIGNMENT, style, OnlyWordValue());
}

// --- Undo -------------------------------------------------------------------------

bool CPWL_EditEngineImp::Undo() {
  if (!IsValid() || !undo_enabled_ || !undo_list_.CanUndo()) return false;
  undo_list_.Undo();
  return true;
}

bool CPWL_EditEngineImp::Redo() {
  if (!IsValid() || !undo_enabled_ || !undo_list_.CanRedo()) return false;
  undo_list_.Redo();
  return true;
}

bool CPWL_EditEngineImp::CanUndo() const { return undo_enabled_ && undo_list_.CanUndo(); }
bool CPWL_EditEngineImp::CanRedo() const { return undo_enabled_ && undo_list_.CanRedo(); }
bool CPWL_EditEngineImp::IsModified() const { return undo_enabled_ && undo_list_.IsModified(); }
