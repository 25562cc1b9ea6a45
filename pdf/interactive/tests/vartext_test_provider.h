// A font provider for variable text tests: fixed advances per character
// class, ascent 800 and descent -200 in every font, font 0 for everything
// but CJK, which font 1 shows.
#ifndef PDF_INTERACTIVE_TESTS_VARTEXT_TEST_PROVIDER_H_
#define PDF_INTERACTIVE_TESTS_VARTEXT_TEST_PROVIDER_H_

#include <map>

#include "pdf/interactive/ipdf_variabletextprovider.h"
#include "pdf/interactive/pdf_textbreak.h"

class VarTextTestProvider : public IPDF_VariableTextProvider {
 public:
  static constexpr KL_INT32 kLatinFont = 0;
  static constexpr KL_INT32 kCjkFont = 1;
  // Advances in thousandths: at size 10, letters are 5 wide, spaces 2.5 and
  // CJK characters 10.
  static constexpr KL_INT32 kLetterWidth = 500;
  static constexpr KL_INT32 kSpaceWidth = 250;
  static constexpr KL_INT32 kCjkWidth = 1000;

  KL_INT32 GetCharWidth(KL_INT32 font_index, KL_WORD character, KL_INT32 style) override {
    if (font_index < 0) return 0;
    auto it = widths.find(character);
    if (it != widths.end()) return it->second;
    const KL_UINT32 classes = PDF_GetTextCharClasses(character);
    if (classes & PDFVT_CLASS_CJK) return font_index == kCjkFont ? kCjkWidth : 0;
    if (classes & PDFVT_CLASS_SPACE) return kSpaceWidth;
    return kLetterWidth;
  }
  KL_INT32 GetTypeAscent(KL_INT32 font_index) override { return font_index < 0 ? 0 : 800; }
  KL_INT32 GetTypeDescent(KL_INT32 font_index) override { return font_index < 0 ? 0 : -200; }
  KL_INT32 GetCharFontIndex(KL_WORD character, KL_INT32 charset,
                            KL_INT32 preferred_index) override {
    last_charset = charset;
    if (PDF_GetTextCharClasses(character) & PDFVT_CLASS_CJK) return kCjkFont;
    return preferred_index >= 0 ? preferred_index : kLatinFont;
  }
  KL_BOOL IsLatinChar(KL_WORD character) override {
    return (PDF_GetTextCharClasses(character) & PDFVT_CLASS_LATIN) != 0;
  }
  KL_INT32 GetDefaultFontIndex() override { return kLatinFont; }

  // Advances that replace the class advance for single characters.
  std::map<KL_WORD, KL_INT32> widths;
  KL_INT32 last_charset = -1;
};

#endif  // PDF_INTERACTIVE_TESTS_VARTEXT_TEST_PROVIDER_H_
