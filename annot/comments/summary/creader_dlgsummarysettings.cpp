#include "annot/comments/summary/creader_dlgsummarysettings.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace dlgsummarysettings_detail {

struct SummaryPaper {
  const char16_t* name;
  float width_cm;
  float height_cm;
};
constexpr SummaryPaper kSummaryPapers[] = {
    {u"A3", 29.7f, 42.0f},      {u"A4", 21.0f, 29.7f},      {u"A5", 14.8f, 21.0f},
    {u"B4(JIS)", 25.7f, 36.4f}, {u"B5(JIS)", 18.2f, 25.7f}, {u"Letter", 21.59f, 27.94f},
};

std::string SummaryAscii(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t unit = text[i];
    out += unit < 0x80 ? static_cast<char>(unit) : '\x7f';
  }
  return out;
}

}  // namespace dlgsummarysettings_detail

using namespace dlgsummarysettings_detail;

bool CReader_DlgSummarySettings::UsesDecimalComma(bool translation_active, int32_t ui_language) {
  return translation_active && (ui_language == kLanguageFrench || ui_language == kLanguageGerman);
}

CKL_WideString CReader_DlgSummarySettings::FormatNumber(float value, bool comma) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
  std::u16string text;
  for (const char* p = buffer; *p; ++p) text += (comma && *p == '.') ? u',' : char16_t(*p);
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

float CReader_DlgSummarySettings::ParseNumber(const CKL_WideString& text, bool comma) {
  const char other = comma ? '.' : ',';
  std::string bytes;
  for (char c : SummaryAscii(text)) {
    if (c == other) continue;
    bytes += (comma && c == ',') ? '.' : c;
  }
  return bytes.empty() ? 0.0f : std::strtof(bytes.c_str(), nullptr);
}

bool CReader_DlgSummarySettings::IsValidNumber(const CKL_WideString& text, bool comma) {
  if (text.IsEmpty()) return false;
  const char16_t separator = comma ? u',' : u'.';
  int separators = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c == u'-' && i == 0) continue;
    if (c == separator && ++separators == 1) continue;
    return false;
  }
  return true;
}

bool CReader_DlgSummarySettings::IsValidInteger(const CKL_WideString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if ((c >= u'0' && c <= u'9') || (c == u'-' && i == 0)) continue;
    return false;
  }
  return true;
}

bool CReader_DlgSummarySettings::LookupPaper(const CKL_WideString& name, float& width_cm,
                                             float& height_cm) {
  for (const SummaryPaper& paper : kSummaryPapers) {
    if (name == CKL_WideString(paper.name)) {
      width_cm = paper.width_cm;
      height_cm = paper.height_cm;
      return true;
    }
  }
  return false;
}

float CReader_DlgSummarySettings::ConvertUnit(float value, float old_factor, float new_factor) {
  return new_factor != 0 ? value * old_factor / new_factor : value;
}

float CReader_DlgSummarySettings::StepValue(float value, bool up, bool page_size) {
  value += up ? 0.1f : -0.1f;
  if (page_size && value < 1.0f) value = 1.0f;
  return value;
}

int32_t CReader_DlgSummarySettings::SortKindForText(const CKL_WideString& text) {
  if (text == CKL_WideString(u"Date")) return 3;
  if (text == CKL_WideString(u"Author")) return 1;
  if (text == CKL_WideString(u"Type")) return 2;
  return 0;
}

CKL_WideString CReader_DlgSummarySettings::DefaultOutputName(const CKL_WideString& document_path) {
  std::u16string text(static_cast<const char16_t*>(document_path),
                      static_cast<size_t>(document_path.GetLength()));
  const size_t slash = text.find_last_of(u"/\\");
  if (slash != std::u16string::npos) text.erase(0, slash + 1);
  const size_t dot = text.find_last_of(u'.');
  if (dot != std::u16string::npos) text.resize(dot);
  text += u"_summary";
  return CKL_WideString(text.c_str(), static_cast<int>(text.size()));
}

CReader_DlgSummarySettings::Failure CReader_DlgSummarySettings::ValidateTexts(const Texts& texts,
                                                                              bool comma) {
  struct Field {
    const CKL_WideString* text;
    uint32_t illegal;
    uint32_t range;
    bool page_size;  // must be above 0; margins at least 0
    int control;
  };
  const Field fields[] = {
      {&texts.width, 22638, 22626, true, kWidthEdit},
      {&texts.height, 22639, 22627, true, kHeightEdit},
      {&texts.left, 22640, 22628, false, kLeftEdit},
      {&texts.top, 22641, 22629, false, kTopEdit},
      {&texts.right, 22642, 22630, false, kRightEdit},
      {&texts.bottom, 22643, 22631, false, kBottomEdit},
  };
  for (const Field& field : fields) {
    if (!IsValidNumber(*field.text, comma)) return {field.illegal, field.control};
    const float value = ParseNumber(*field.text, comma);
    if (field.page_size ? !(value > 0) : !(value >= 0)) return {field.range, field.control};
  }
  const float width = ParseNumber(texts.width, comma);
  const float height = ParseNumber(texts.height, comma);
  if (!(ParseNumber(texts.left, comma) + ParseNumber(texts.right, comma) < width))
    return {22632, 0};
  if (!(ParseNumber(texts.top, comma) + ParseNumber(texts.bottom, comma) < height))
    return {22633, 0};
  if (!texts.from_checked) return {};
  if (!IsValidInteger(texts.start)) return {22644, kStartList};
  const long start = std::strtol(SummaryAscii(texts.start).c_str(), nullptr, 10);
  if (start <= 0) return {22634, kStartList};
  if (start > texts.page_count) return {22636, kStartList};
  if (!IsValidInteger(texts.end)) return {22645, kEndList};
  const long end = std::strtol(SummaryAscii(texts.end).c_str(), nullptr, 10);
  if (end <= 0) return {22635, kEndList};
  if (end > texts.page_count) return {22637, kEndList};
  if (end < start) return {22625, kEndList};
  return {};
}
