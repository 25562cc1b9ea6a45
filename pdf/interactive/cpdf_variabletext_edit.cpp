// The text operations of CPDF_VariableText: setting, inserting and deleting
// characters and section breaks.
#include <algorithm>
#include <memory>

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletext.h"
#include "pdf/interactive/ipdf_variabletextprovider.h"

namespace cpdf_variabletext_edit_detail {

constexpr KL_WORD kTab = 0x09;
constexpr KL_WORD kLineFeed = 0x0A;
constexpr KL_WORD kCarriageReturn = 0x0D;

bool IsLineEnd(KL_WORD c) { return c == kLineFeed || c == kCarriageReturn; }

// The length of the line end starting at text[i]: a CR LF or LF CR pair
// counts as one.
int LineEndLength(CKL_WideStringView text, int i) {
  if (i + 1 < text.GetLength() && IsLineEnd(text[i + 1]) && text[i + 1] != text[i]) return 2;
  return 1;
}

// The character index of a place, limited to the section: -1 (before the
// first character) up to its last character.
KL_INT32 ClampCharIndex(KL_INT32 c, const CPDF_TextSection& section) {
  return std::clamp(c, -1, section.CountChars() - 1);
}

}  // namespace cpdf_variabletext_edit_detail

void CPDF_VariableText::SetText(CKL_WideStringView text, KL_INT32 charset,
                                const CPDF_TextSectionProps* section_props,
                                const CPDF_TextCharProps* char_props) {
  using namespace cpdf_variabletext_edit_detail;
  // The whole text goes, whatever the stored line objects say: they may be
  // outdated when the owner did not lay out since the last edit.
  if (sections_.GetSize() > 1) sections_.RemoveAt(1, sections_.GetSize() - 1);
  CPDF_TextSection* first = sections_.GetAt(0);
  if (first) {
    first->DeleteChars(0, first->CountChars() - 1);
    first->rect = CKL_FloatRect();
    first->line_count = 0;
    if (rich_text_) {
      if (section_props) first->section_props.reset(new CPDF_TextSectionProps(*section_props));
      if (char_props) first->char_props.reset(new CPDF_TextCharProps(*char_props));
    }
  }
  CPDF_TextPlace place(0, 0, -1);
  KL_INT32 consumed = 0;
  for (int i = 0; i < text.GetLength(); ++i, ++consumed) {
    if ((max_chars_ > 0 && consumed >= max_chars_) || (comb_cells_ > 0 && consumed >= comb_cells_))
      break;
    const KL_WORD c = text[i];
    if (c == kTab) {
      place = InsertChar(place, u' ', charset, char_props);
    } else if (IsLineEnd(c)) {
      if (!multi_line_) continue;
      i += LineEndLength(text, i) - 1;
      place = CPDF_TextPlace(place.section + 1, 0, -1);
      (void)AddSection(place, section_props, char_props);
    } else {
      place = InsertChar(place, c, charset, char_props);
    }
  }
}

CPDF_TextPlace CPDF_VariableText::InsertChar(const CPDF_TextPlace& place, KL_WORD character,
                                             KL_INT32 charset,
                                             const CPDF_TextCharProps* char_props) {
  if (ReachedCharLimit() || sections_.GetSize() == 0) return place;
  const KL_INT32 s = std::max(0, std::min(place.section, sections_.GetSize() - 1));
  CPDF_TextSection& section = *sections_[s];
  std::unique_ptr<CPDF_TextCharInfo> info(new CPDF_TextCharInfo);
  if (!info) return place;
  info->character = character;
  info->charset = charset;
  if (rich_text_) {
    CPDF_TextCharProps props;
    if (char_props)
      props = *char_props;
    else if (section.char_props)
      props = *section.char_props;
    else
      props = EngineCharProps();
    const KL_INT32 preferred = char_props ? char_props->font_index : -1;
    props.font_index = provider_ ? provider_->GetCharFontIndex(character, charset, preferred) : -1;
    info->props.reset(new CPDF_TextCharProps(props));
    info->font_index = -1;
  } else if (mask_char_) {
    info->font_index = DefaultFontIndex();
  } else {
    info->font_index =
        provider_ ? provider_->GetCharFontIndex(character, charset, DefaultFontIndex()) : -1;
  }
  const KL_INT32 index =
      cpdf_variabletext_edit_detail::ClampCharIndex(place.char_index, section) + 1;
  (void)section.InsertChar(index, std::move(info));
  return CPDF_TextPlace(s, place.line, index);
}

CPDF_TextPlace CPDF_VariableText::InsertBreak(const CPDF_TextPlace& requested,
                                              const CPDF_TextSectionProps* section_props,
                                              const CPDF_TextCharProps* char_props) {
  if (ReachedCharLimit() || !multi_line_) return requested;
  CPDF_TextPlace place = requested;
  NormalizePlace(place);
  CPDF_TextSection* section = sections_.GetAt(place.section);
  if (!section) return requested;
  CPDF_TextSection* added =
      AddSection(CPDF_TextPlace(place.section + 1, -1, -1), section_props, char_props);
  if (!added) return requested;
  section->MoveCharsTo(
      cpdf_variabletext_edit_detail::ClampCharIndex(place.char_index, *section) + 1, *added);
  return CPDF_TextPlace(place.section + 1, 0, -1);
}

CPDF_TextPlace CPDF_VariableText::InsertText(const CPDF_TextPlace& start, CKL_WideStringView text,
                                             KL_INT32 charset,
                                             const CPDF_TextSectionProps* section_props,
                                             const CPDF_TextCharProps* char_props) {
  using namespace cpdf_variabletext_edit_detail;
  CPDF_TextPlace place = start;
  for (int i = 0; i < text.GetLength(); ++i) {
    const KL_WORD c = text[i];
    CPDF_TextPlace next;
    if (IsLineEnd(c)) {
      if (!multi_line_) break;
      i += LineEndLength(text, i) - 1;
      next = InsertBreak(place, section_props, char_props);
    } else {
      next = InsertChar(place, c == kTab ? u' ' : c, charset, char_props);
    }
    if (next == place) break;
    place = next;
  }
  return place;
}

CPDF_TextPlace CPDF_VariableText::DeleteRange(const CPDF_TextRange& range) {
  const CPDF_TextPlace begin = AdjustLineStart(range.begin, true);
  const CPDF_TextPlace end = AdjustLineStart(range.end, true);
  // Whether the end section survives decides the join below: it survives
  // exactly when the range ended before the end of its section.
  const CPDF_TextSection* end_section = sections_.GetAt(end.section);
  for (KL_INT32 s = std::min(end.section, sections_.GetSize() - 1); s >= std::max(begin.section, 0);
       --s) {
    CPDF_TextSection& section = *sections_[s];
    const bool ends_before = section.EndPlace() < end;
    if (section.BeginPlace() <= begin) {
      section.DeleteChars(
          cpdf_variabletext_edit_detail::ClampCharIndex(begin.char_index, section) + 1,
          ends_before ? section.CountChars() - 1 : end.char_index);
    } else {
      section.DeleteChars(0, ends_before ? section.CountChars() - 1 : end.char_index);
    }
  }
  if (begin.section != end.section && begin.section >= 0) {
    bool end_survives = false;
    for (KL_INT32 s = std::min(end.section, sections_.GetSize() - 1); s > begin.section; --s) {
      CPDF_TextSection* section = sections_[s];
      if (section->CountChars() == 0) {
        DeleteSection(s);
      } else if (section == end_section) {
        end_survives = true;
      }
    }
    if (end_survives) JoinSection(begin.section);
  }
  return range.begin;
}

CPDF_TextPlace CPDF_VariableText::DeleteForward(const CPDF_TextPlace& requested) {
  const CPDF_TextPlace place = AdjustLineStart(requested, true);
  CPDF_TextSection* section = sections_.GetAt(place.section);
  if (!section) return place;
  const CPDF_TextPlace next = AdjustLineStart(GetNextPlace(place), false);
  if (next.section != place.section)
    JoinSection(place.section);
  else if (next != place)
    section->DeleteChars(next.char_index, next.char_index);
  return place;
}

CPDF_TextPlace CPDF_VariableText::DeleteBackward(const CPDF_TextPlace& requested) {
  const CPDF_TextPlace place = AdjustLineStart(requested, true);
  CPDF_TextSection* section = sections_.GetAt(place.section);
  if (!section) return place;
  const CPDF_TextPlace prev = GetPrevPlace(place);
  if (prev.section != place.section) {
    if (prev.section < 0) return prev;
    if (section->CountChars() > 0)
      JoinSection(prev.section);
    else
      DeleteSection(place.section);
  } else if (prev != place) {
    section->DeleteChars(place.char_index, place.char_index);
  }
  return prev;
}
