#include "pdf/interactive/cpdf_variabletextiterator.h"

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletext.h"

KL_BOOL CPDF_VariableTextIterator::NextChar() {
  if (place_ == engine_->GetEndPlace()) return false;
  const CPDF_TextPlace next = engine_->GetNextPlace(place_);
  // An outdated layout could leave a place without a successor; stopping
  // there keeps reading loops finite.
  if (next == place_) return false;
  place_ = next;
  return true;
}

KL_BOOL CPDF_VariableTextIterator::PrevChar() {
  if (place_ == engine_->GetBeginPlace()) return false;
  const CPDF_TextPlace prev = engine_->GetPrevPlace(place_);
  if (prev == place_) return false;
  place_ = prev;
  return true;
}

KL_BOOL CPDF_VariableTextIterator::NextLine() {
  const CPDF_TextSection* section = engine_->GetSection(place_.section);
  if (!section) return false;
  if (place_.line >= -1 && place_.line < section->CountLines() - 1) {
    place_ = CPDF_TextPlace(place_.section, place_.line + 1, -1);
    return true;
  }
  if (place_.section < engine_->CountSections() - 1) {
    place_ = CPDF_TextPlace(place_.section + 1, 0, -1);
    return true;
  }
  return false;
}

KL_BOOL CPDF_VariableTextIterator::PrevLine() {
  const CPDF_TextSection* section = engine_->GetSection(place_.section);
  if (!section) return false;
  if (place_.line > 0) {
    place_ = CPDF_TextPlace(place_.section, place_.line - 1, -1);
    return true;
  }
  if (place_.section > 0) {
    const CPDF_TextSection* prev = engine_->GetSection(place_.section - 1);
    const KL_INT32 last = prev->CountLines() - 1;
    place_ = CPDF_TextPlace(place_.section - 1, last > 0 ? last : 0, -1);
    return true;
  }
  return false;
}

KL_BOOL CPDF_VariableTextIterator::NextSection() {
  if (place_.section < -1 || place_.section >= engine_->CountSections() - 1) return false;
  place_ = CPDF_TextPlace(place_.section + 1, 0, -1);
  return true;
}

KL_BOOL CPDF_VariableTextIterator::PrevSection() {
  if (place_.section <= 0 || place_.section > engine_->CountSections()) return false;
  place_ = CPDF_TextPlace(place_.section - 1, 0, -1);
  return true;
}

KL_BOOL CPDF_VariableTextIterator::GetChar(CPDF_TextChar& record) const {
  record.place = place_;
  const CPDF_TextSection* section = engine_->GetSection(place_.section);
  if (!section || !section->GetLine(place_.line)) return false;
  const CPDF_TextCharInfo* info = section->GetChar(place_.char_index);
  if (!info) return false;
  const CKL_FloatRect& layout = engine_->GetLayoutRect();
  record.character = info->character;
  record.charset = info->charset;
  record.position.x = info->x + section->rect.left + layout.left;
  record.position.y = layout.top - (info->y + section->rect.top);
  record.ascent = engine_->CharAscent(*info, false);
  record.descent = engine_->CharDescent(*info, false);
  record.width = engine_->CharWidth(*info);
  record.font_index = engine_->CharFontIndex(*info);
  record.font_size = engine_->CharFontSize(*info, false);
  if (info->props) record.props = *info->props;
  return true;
}

KL_BOOL CPDF_VariableTextIterator::SetChar(const CPDF_TextChar& record) {
  const CPDF_TextSection* section = engine_->GetSection(place_.section);
  if (!section || !section->GetLine(place_.line)) return false;
  CPDF_TextCharInfo* info = section->GetChar(place_.char_index);
  if (!info) return false;
  if (info->props) *info->props = record.props;
  return true;
}

KL_BOOL CPDF_VariableTextIterator::GetLine(CPDF_TextLineRecord& record) const {
  const CPDF_TextSection* section = engine_->GetSection(place_.section);
  const CPDF_TextLine* line = section ? section->GetLine(place_.line) : nullptr;
  if (!line) return false;
  const CKL_FloatRect& layout = engine_->GetLayoutRect();
  record.place = CPDF_TextPlace(place_.section, place_.line, -1);
  record.end_place = CPDF_TextPlace(place_.section, place_.line, line->last);
  record.position.x = line->x + section->rect.left + layout.left;
  record.position.y = layout.top - (line->y + section->rect.top);
  record.width = line->width;
  record.ascent = line->ascent;
  record.descent = line->descent;
  return true;
}

KL_BOOL CPDF_VariableTextIterator::GetSection(CPDF_TextSectionRecord& record) const {
  const CPDF_TextSection* section = engine_->GetSection(place_.section);
  if (!section) return false;
  const CKL_FloatRect& layout = engine_->GetLayoutRect();
  record.place = CPDF_TextPlace(place_.section, 0, -1);
  record.rect = CKL_FloatRect(section->rect.left + layout.left, section->rect.right + layout.left,
                              layout.top - section->rect.bottom, layout.top - section->rect.top);
  if (section->section_props) record.section_props = *section->section_props;
  if (section->char_props) record.char_props = *section->char_props;
  return true;
}

KL_BOOL CPDF_VariableTextIterator::SetSection(const CPDF_TextSectionRecord& record) {
  CPDF_TextSection* section = engine_->GetSection(place_.section);
  if (!section) return false;
  if (section->section_props) *section->section_props = record.section_props;
  if (section->char_props) *section->char_props = record.char_props;
  return true;
}

void CPDF_VariableTextIterator::SetAtIndex(KL_INT32 index) {
  place_ = engine_->IndexToPlace(index);
}
