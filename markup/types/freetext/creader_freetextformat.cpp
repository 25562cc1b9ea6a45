#include "markup/types/freetext/creader_freetextformat.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "markup/types/freetext/reader_freetextfonts.h"
#include "platform/gdi/gdi_text.h"

namespace freetext_format {

struct LanguageFont {
  int32_t language;
  const char* font;  // null: the GUI font's face
};
constexpr LanguageFont kLanguageFonts[] = {
    {49007, "SimSun"}, {49014, "Tahoma"}, {49016, "Tahoma"},
    {49019, "Gulim"},  {49033, nullptr},  {49037, "MingLiu"},
};

CReader_SettingsStore* StoreOf(CReader_App* app) { return app ? app->GetSettingsStore() : nullptr; }

CKL_WideString Read(CReader_SettingsStore* store, const char16_t* key) {
  return store->ReadString(kFreeTextFormatSection, key, u"");
}

void Write(CReader_SettingsStore* store, const char16_t* key, const std::string& text) {
  const CKL_WideString wide = CKL_WideString::FromUTF8(text.c_str());
  store->WriteString(kFreeTextFormatSection, key, wide);
}

// printf's "%d".
std::string Decimal(int32_t value) { return std::to_string(value); }

// printf's "%.<digits>f" in the "C" locale, whatever the process locale.
std::string Fixed(float value, int digits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), static_cast<double>(value),
                                    std::chars_format::fixed, digits);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

// The ASCII text of a stored value; digits and signs are all a number
// may hold.
std::string Ascii(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  return out;
}

// The start of a number: blanks skipped and a leading "+" dropped, as the
// standard conversions do.
const char* NumberStart(const std::string& text, bool& negative) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
  negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  return p;
}

}  // namespace freetext_format

using namespace freetext_format;

float Reader_ParseFreeTextNumber(const CKL_WideString& text) {
  const std::string ascii = Ascii(text);
  bool negative = false;
  const char* start = NumberStart(ascii, negative);
  double value = 0;
  const auto result =
      std::from_chars(start, ascii.c_str() + ascii.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || value != value) return 0;
  return static_cast<float>(negative ? -value : value);
}

int32_t Reader_ParseFreeTextInteger(const CKL_WideString& text) {
  const std::string ascii = Ascii(text);
  bool negative = false;
  const char* start = NumberStart(ascii, negative);
  long long value = 0;
  const auto result = std::from_chars(start, ascii.c_str() + ascii.size(), value);
  if (result.ec == std::errc::result_out_of_range) return negative ? INT32_MIN : INT32_MAX;
  if (result.ec != std::errc()) return 0;
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

CKL_ByteString Reader_GetFreeTextLanguageFont(CReader_App* app) {
  int32_t active = 0, language = 0;
  if (app) app->GetUILanguage(&active, &language);
  if (!active) return "Helvetica";
  for (const LanguageFont& row : kLanguageFonts) {
    if (row.language != language) continue;
    if (row.font) return row.font;
    LOGFONTW font{};
    app->GetDefaultGUIFont(&font);
    return CKL_ByteString::FromUnicode(reinterpret_cast<const char16_t*>(font.lfFaceName));
  }
  return "Helvetica";
}

void Reader_LoadFreeTextFormat(CReader_App* app, CReader_FreeTextFormat& format) {
  CReader_SettingsStore* store = StoreOf(app);
  if (!store) return;
  CKL_WideString name = Read(store, u"FontName");
  if (name.IsEmpty()) name = CKL_WideString::FromLocal(Reader_GetFreeTextLanguageFont(app));
  const CKL_ByteString matched =
      Reader_MatchToolbarFontName(app, CKL_ByteString::FromUnicode(name));
  if (!matched.IsEmpty()) format.font_name = matched;

  const CKL_WideString size = Read(store, u"FontSize");
  if (!size.IsEmpty()) {
    const float value = Reader_ParseFreeTextNumber(size);
    format.font_size = !(value > 0)                   ? 0
                       : value > kFreeTextMaxFontSize ? kFreeTextMaxFontSize
                                                      : value;
  }
  struct IntegerKey {
    const char16_t* key;
    int32_t* field;
  };
  const IntegerKey integers[] = {
      {u"TextColor", reinterpret_cast<int32_t*>(&format.text_color)},
      {u"BorderColor", reinterpret_cast<int32_t*>(&format.border_color)},
      {u"Bold", &format.bold},
      {u"Italic", &format.italic},
      {u"Align", &format.align},
      {u"HorzScale", &format.horz_scale},
  };
  for (const IntegerKey& row : integers) {
    const CKL_WideString text = Read(store, row.key);
    if (!text.IsEmpty()) *row.field = Reader_ParseFreeTextInteger(text);
  }
  const CKL_WideString background = Read(store, u"BKColor");
  const CKL_WideString no_background = Read(store, u"NoBKColor");
  if (!background.IsEmpty() && !no_background.IsEmpty()) {
    format.background_color = static_cast<uint32_t>(Reader_ParseFreeTextInteger(background));
    format.no_background = Reader_ParseFreeTextInteger(no_background);
  }
  const CKL_WideString space = Read(store, u"CharSpace");
  if (!space.IsEmpty()) format.char_space = Reader_ParseFreeTextNumber(space);
  const CKL_WideString leading = Read(store, u"LineLeading");
  if (!leading.IsEmpty()) format.line_leading = Reader_ParseFreeTextNumber(leading);
}

void Reader_SaveFreeTextFormat(CReader_App* app, const CReader_FreeTextFormat& format) {
  CReader_SettingsStore* store = StoreOf(app);
  if (!store) return;
  const CKL_WideString name = CKL_WideString::FromLocal(format.font_name);
  store->WriteString(kFreeTextFormatSection, u"FontName", name);
  Write(store, u"FontSize", Fixed(format.font_size, 3));
  Write(store, u"TextColor", Decimal(static_cast<int32_t>(format.text_color)));
  Write(store, u"BorderColor", Decimal(static_cast<int32_t>(format.border_color)));
  Write(store, u"BKColor", Decimal(static_cast<int32_t>(format.background_color)));
  Write(store, u"NoBKColor", Decimal(format.no_background));
  Write(store, u"Bold", Decimal(format.bold));
  Write(store, u"Italic", Decimal(format.italic));
  Write(store, u"Align", Decimal(format.align));
  Write(store, u"CharSpace", Fixed(format.char_space, 6));
  Write(store, u"HorzScale", Decimal(format.horz_scale));
  Write(store, u"LineLeading", Fixed(format.line_leading, 6));
}
