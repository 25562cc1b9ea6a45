#include "pdf/interactive/cpdf_variabletext.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "pdf/interactive/cpdf_textsection.h"
#include "pdf/interactive/cpdf_variabletextiterator.h"
#include "pdf/interactive/ipdf_variabletextprovider.h"

namespace cpdf_variabletext_detail {

// Font sizes the automatic size chooses from; a multi-line engine uses the
// first kMultiLineSizes of them.
constexpr KL_FLOAT kAutoSizes[] = {4,  6,  8,  9,  10, 12, 14, 18,  20,  25,  30,  35, 40,
                                   45, 50, 55, 60, 70, 80, 90, 100, 110, 120, 130, 144};
constexpr int kMultiLineSizes = 6;
constexpr KL_FLOAT kFitTolerance = 0.0001f;

}  // namespace cpdf_variabletext_detail

CPDF_VariableText::CPDF_VariableText() = default;

CPDF_VariableText::~CPDF_VariableText() {
  iterator_.reset();
  Reset();
}

IPDF_VariableTextProvider* CPDF_VariableText::SetProvider(IPDF_VariableTextProvider* provider) {
  return std::exchange(provider_, provider);
}

CPDF_VariableTextIterator* CPDF_VariableText::GetIterator() {
  if (!iterator_) iterator_.reset(new CPDF_VariableTextIterator(this));
  return iterator_.get();
}

KL_INT32 CPDF_VariableText::CountSections() const { return sections_.GetSize(); }

CPDF_TextSection* CPDF_VariableText::GetSection(KL_INT32 index) const {
  return sections_.GetAt(index);
}

KL_INT32 CPDF_VariableText::DefaultFontIndex() const {
  return provider_ ? provider_->GetDefaultFontIndex() : -1;
}

CPDF_TextCharProps CPDF_VariableText::EngineCharProps() const {
  CPDF_TextCharProps props;
  props.font_index = DefaultFontIndex();
  props.font_size = 18.0f;
  props.horizontal_scale = 100;
  return props;
}

KL_INT32 CPDF_VariableText::CharFontIndex(const CPDF_TextCharInfo& info) const {
  if (rich_text_ && info.props) return info.props->font_index;
  return info.font_index;
}

KL_FLOAT CPDF_VariableText::CharFontSize(const CPDF_TextCharInfo& info, bool full_size) const {
  if (rich_text_ && info.props) {
    if (info.props->script != PDFVT_SCRIPT_NORMAL && !full_size) return info.props->font_size / 2;
    return info.props->font_size;
  }
  return font_size_;
}

KL_FLOAT CPDF_VariableText::CharWidth(const CPDF_TextCharInfo& info) const {
  const bool rich = rich_text_ && info.props;
  const KL_INT32 style = rich ? info.props->style : 0;
  const KL_FLOAT spacing = rich ? info.props->char_spacing : char_spacing_;
  const KL_INT32 scale = rich ? info.props->horizontal_scale : horizontal_scale_;
  const KL_WORD shown = mask_char_ ? mask_char_ : info.character;
  const KL_INT32 advance =
      provider_ ? provider_->GetCharWidth(CharFontIndex(info), shown, style) : 0;
  return (advance * CharFontSize(info, false) * 0.001f + spacing) * scale * 0.01f + info.tail;
}

KL_INT32 CPDF_VariableText::MeasureAdvance(const CPDF_TextCharInfo& info) const {
  const KL_WORD shown = mask_char_ ? mask_char_ : info.character;
  return provider_ ? provider_->GetCharWidth(info.font_index, shown, 0) : 0;
}

KL_FLOAT CPDF_VariableText::MeasuredWidth(KL_INT32 advance, const CPDF_TextCharInfo& info,
                                          KL_FLOAT size) const {
  return (advance * size * 0.001f + char_spacing_) * horizontal_scale_ * 0.01f + info.tail;
}

KL_FLOAT CPDF_VariableText::FontAscent(KL_INT32 font_index, KL_FLOAT size) const {
  return provider_ ? provider_->GetTypeAscent(font_index) * size * 0.001f : 0;
}

KL_FLOAT CPDF_VariableText::FontDescent(KL_INT32 font_index, KL_FLOAT size) const {
  return provider_ ? provider_->GetTypeDescent(font_index) * size * 0.001f : 0;
}

KL_FLOAT CPDF_VariableText::CharAscent(const CPDF_TextCharInfo& info, bool full_size) const {
  return FontAscent(CharFontIndex(info), CharFontSize(info, full_size));
}

KL_FLOAT CPDF_VariableText::CharDescent(const CPDF_TextCharInfo& info, bool full_size) const {
  return FontDescent(CharFontIndex(info), CharFontSize(info, full_size));
}

KL_FLOAT CPDF_VariableText::SectionLineSpacing(const CPDF_TextSection& section) const {
  return rich_text_ && section.section_props ? section.section_props->line_spacing : line_spacing_;
}

KL_FLOAT CPDF_VariableText::SectionIndent(const CPDF_TextSection& section) const {
  return rich_text_ && section.section_props ? section.section_props->indent : 0;
}

KL_INT32 CPDF_VariableText::SectionAlignment(const CPDF_TextSection& section) const {
  return rich_text_ && section.section_props ? section.section_props->alignment : alignment_;
}

void CPDF_VariableText::EmptyLineMetrics(const CPDF_TextSection& section, KL_FLOAT& ascent,
                                         KL_FLOAT& descent) const {
  if (rich_text_ && section.char_props) {
    ascent = FontAscent(section.char_props->font_index, section.char_props->font_size);
    descent = FontDescent(section.char_props->font_index, section.char_props->font_size);
    return;
  }
  ascent = FontAscent(DefaultFontIndex(), font_size_);
  descent = FontDescent(DefaultFontIndex(), font_size_);
}

void CPDF_VariableText::Initialize() {
  if (initialized_) return;
  std::unique_ptr<CPDF_TextSectionProps> section_props;
  std::unique_ptr<CPDF_TextCharProps> char_props;
  if (rich_text_) {
    section_props.reset(new CPDF_TextSectionProps);
    char_props.reset(new CPDF_TextCharProps(EngineCharProps()));
  }
  CPDF_TextSection* section =
      AddSection(CPDF_TextPlace(0, -1, -1), section_props.get(), char_props.get());
  if (!section) return;
  (void)section->AddEmptyLine(FontAscent(DefaultFontIndex(), font_size_),
                              FontDescent(DefaultFontIndex(), font_size_));
  section->SetIndex(0);
  initialized_ = true;
}

void CPDF_VariableText::Reset() {
  sections_.RemoveAll();
  initialized_ = false;
}

KL_INT32 CPDF_VariableText::GetCharCount() const {
  KL_INT32 count = 0;
  for (KL_INT32 i = 0; i < sections_.GetSize(); ++i) count += sections_[i]->CountChars();
  if (sections_.GetSize() > 1) count += sections_.GetSize() - 1;
  return count;
}

CPDF_TextSection* CPDF_VariableText::AddSection(const CPDF_TextPlace& place,
                                                const CPDF_TextSectionProps* section_props,
                                                const CPDF_TextCharProps* char_props) {
  if (initialized_ && !multi_line_) return nullptr;
  const KL_INT32 index = std::max(0, std::min(place.section, sections_.GetSize()));
  std::unique_ptr<CPDF_TextSection> section(new CPDF_TextSection(this));
  if (!section) return nullptr;
  if (rich_text_) {
    if (section_props) section->section_props.reset(new CPDF_TextSectionProps(*section_props));
    if (char_props) section->char_props.reset(new CPDF_TextCharProps(*char_props));
  }
  section->place = CPDF_TextPlace(index, -1, -1);
  CPDF_TextSection* added = section.get();
  if (!sections_.InsertAt(index, std::move(section))) return nullptr;
  for (KL_INT32 i = index; i < sections_.GetSize(); ++i) sections_[i]->SetIndex(i);
  return added;
}

void CPDF_VariableText::DeleteSection(KL_INT32 index) {
  sections_.RemoveAt(index);
  for (KL_INT32 i = std::max(index, 0); i < sections_.GetSize(); ++i) sections_[i]->SetIndex(i);
}

void CPDF_VariableText::JoinSection(KL_INT32 s) {
  CPDF_TextSection* section = sections_.GetAt(s);
  CPDF_TextSection* next = sections_.GetAt(s + 1);
  if (!section || !next) return;
  // Joining appends after the last character of the section: the stored
  // line objects may be stale after an edit, so they are not consulted.
  next->MoveCharsTo(0, *section);
  DeleteSection(s + 1);
}

bool CPDF_VariableText::ReachedCharLimit() const {
  // Counting walks every section and each inserted character asks, so
  // without a limit to check a long text of many lines would be set in
  // time growing with its length times its lines.
  if (max_chars_ <= 0 && comb_cells_ <= 0) return false;
  const KL_INT32 count = GetCharCount();
  return (max_chars_ > 0 && count >= max_chars_) || (comb_cells_ > 0 && count >= comb_cells_);
}

CKL_FloatRect CPDF_VariableText::LayoutAll() {
  return LayoutRange(CPDF_TextRange(GetBeginPlace(), GetEndPlace()));
}

CKL_FloatRect CPDF_VariableText::LayoutRange(const CPDF_TextRange& requested) {
  if (!initialized_) {
    content_rect_ = CKL_FloatRect();
    return content_rect_;
  }
  CPDF_TextRange range = requested;
  if (auto_font_size_) {
    font_size_ = FindAutoFontSize();
    range = CPDF_TextRange(GetBeginPlace(), GetEndPlace());
  }
  KL_FLOAT y = 0;
  for (KL_INT32 i = 0; i < sections_.GetSize(); ++i) {
    CPDF_TextSection* section = sections_[i];
    if (i >= range.begin.section) {
      KL_FLOAT left = section->rect.left;
      KL_FLOAT right = section->rect.right;
      KL_FLOAT height = section->rect.bottom - section->rect.top;
      if (i <= range.end.section) {
        const CKL_FloatRect laid = comb_cells_ > 0 ? section->LayoutComb() : section->Typeset();
        left = laid.left;
        right = laid.right;
        height = laid.bottom - laid.top;
      }
      section->rect = CKL_FloatRect(left, right, y + height, y);
    }
    section->SetIndex(i);
    y += section->rect.bottom - section->rect.top;
  }
  CKL_FloatRect content;
  for (KL_INT32 i = 0; i < sections_.GetSize(); ++i) {
    const CKL_FloatRect& r = sections_[i]->rect;
    if (i == 0) {
      content = r;
      continue;
    }
    content.left = std::min(content.left, r.left);
    content.right = std::max(content.right, r.right);
    content.bottom = std::max(content.bottom, r.bottom);
    content.top = std::min(content.top, r.top);
  }
  content_rect_ = content;
  return content_rect_;
}

bool CPDF_VariableText::IsTooBig(KL_FLOAT size,
                                 std::vector<std::vector<CPDF_TextCharMeasure>>& measures) {
  using cpdf_variabletext_detail::kFitTolerance;
  const KL_FLOAT width = LayoutWidth();
  const KL_FLOAT height = layout_rect_.top - layout_rect_.bottom;
  KL_FLOAT total = 0;
  for (KL_INT32 i = 0; i < sections_.GetSize(); ++i) {
    const CKL_FloatRect measured = sections_[i]->Measure(size, measures[i]);
    if (measured.right - measured.left - width > kFitTolerance) return true;
    total += measured.bottom - measured.top;
    if (total - height > kFitTolerance) return true;
  }
  return false;
}

KL_FLOAT CPDF_VariableText::FindAutoFontSize() {
  using namespace cpdf_variabletext_detail;
  if (LayoutWidth() <= 0) return 0;
  const int count = multi_line_ ? kMultiLineSizes : static_cast<int>(std::size(kAutoSizes));
  // Nothing the probes measure changes between them.
  std::vector<std::vector<CPDF_TextCharMeasure>> measures(static_cast<size_t>(sections_.GetSize()));
  int low = 0;
  int high = count - 1;
  while (low <= high) {
    const int probe = (low + high) / 2;
    if (IsTooBig(kAutoSizes[probe], measures))
      high = probe - 1;
    else
      low = probe + 1;
  }
  // The probe after the last move: the largest size that fits (index high),
  // or the smallest size when none does ((0 + -1) / 2 is 0).
  return kAutoSizes[(low + high) / 2];
}
