// CReader_FreeTextFormat: the format that new free text annotations get
// (font, size, colours, background, alignment, spacing, scale, leading),
// kept by the "FreeText" module and stored in the settings section
// "Annotation\Freetext\Format". The in-place editors write what the user
// changes back into it, so it becomes the default of the next annotation.
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTFORMAT_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTFORMAT_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"

class CReader_App;

inline constexpr char16_t kFreeTextFormatSection[] = u"Annotation\\Freetext\\Format";

// The largest font size a stored format gives.
inline constexpr float kFreeTextMaxFontSize = 300.0f;

struct CReader_FreeTextFormat {
  // In the system code page.
  CKL_ByteString font_name = "Helvetica";
  float font_size = 12.0f;
  // 0x00BBGGRR.
  uint32_t text_color = 0xFF0000;
  uint32_t border_color = 0x0000FF;
  uint32_t background_color = 0xFFFFFF;
  int32_t no_background = 0;
  int32_t bold = 0;
  int32_t italic = 0;
  // 0 left, 1 centre, 2 right.
  int32_t align = 0;
  float char_space = 0;
  // Percent.
  int32_t horz_scale = 100;
  float line_leading = 0;
};

// The font name new annotations get without a stored one, by the language
// of the running translation ("Helvetica" without one).
CKL_ByteString Reader_GetFreeTextLanguageFont(CReader_App* app);

// Reads the stored format over `format`: an empty or missing value leaves
// its field; "BKColor" and "NoBKColor" are taken only together. Never
// fails (no application or store leaves the format as it is).
void Reader_LoadFreeTextFormat(CReader_App* app, CReader_FreeTextFormat& format);
// Writes every field; numbers are written with a full stop whatever the
// process locale.
void Reader_SaveFreeTextFormat(CReader_App* app, const CReader_FreeTextFormat& format);

// The number at the start of the text (blanks skipped, an optional sign),
// with a full stop as decimal point; 0 when there is none.
float Reader_ParseFreeTextNumber(const CKL_WideString& text);
int32_t Reader_ParseFreeTextInteger(const CKL_WideString& text);

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTFORMAT_H_
