// Generated widget appearances: a fresh normal appearance stream ("AP"
// "N") for a widget of a text field, combo box or list box, laid out from
// the field's value with CPDF_VariableText, so that viewers without a form
// engine show what the field holds.
#ifndef PDF_INTERACTIVE_PDF_WIDGETAPPEARANCE_H_
#define PDF_INTERACTIVE_PDF_WIDGETAPPEARANCE_H_

#include "base/ckl_bytestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/interactive/ipdf_variabletextprovider.h"
#include "pdf/interactive/pdf_appearancewriter.h"

// Field kinds of PDF_BuildFieldAppearance.
enum : KL_INT32 { PDF_APPEARANCE_TEXT = 0, PDF_APPEARANCE_COMBO = 1, PDF_APPEARANCE_LIST = 2 };

// 1 when a normal appearance stream was written for the widget, else 0. A
// check-box or radio widget without "AS" only takes its parent's "AS".
KL_INT32 PDF_BuildWidgetAppearance(CPDF_Document* document, CPDF_Dictionary* widget);
// 0, changing nothing, without "AcroForm", a DA, its "Tf" font in the
// resources' "Font" dictionary or a loadable font.
KL_INT32 PDF_BuildFieldAppearance(CPDF_Document* document, CPDF_Dictionary* widget, KL_INT32 kind);
// The normal appearance of a widget without one, made for display only: a
// text field or choice from its value as PDF_BuildFieldAppearance lays it
// out, a check box or radio button from its state and "MK" (its caption
// character in ZapfDingbats when on), with background and border only as
// "MK" and "BS" give them. The widget, its form and the document are left
// as they are. Returns an owned direct stream; release with Release(). Null
// for other widgets or when nothing can be made.
CPDF_Stream* PDF_MakeWidgetAppearance(CPDF_Document* document, CPDF_Dictionary* widget);
KL_INT32 PDF_BuildTextFieldAppearance(CPDF_Document* document, CPDF_Dictionary* widget);
KL_INT32 PDF_BuildComboBoxAppearance(CPDF_Document* document, CPDF_Dictionary* widget);
KL_INT32 PDF_BuildListBoxAppearance(CPDF_Document* document, CPDF_Dictionary* widget);

// The DA's fill colour: the first "g" (one operand), else "rg" (three),
// else "k" (four); no colour without any.
CPDF_AppearanceColor PDF_ReadDAFillColor(const CKL_ByteString& da);
// An array of 1, 3 or 4 numbers as gray, RGB or CMYK; else no colour.
CPDF_AppearanceColor PDF_ColorFromArray(const CPDF_Array* array);

// Font 0 is the DA font; font 1, made on first request, is the form font
// of the system charset (found or added in the AcroForm's "DR" and, when
// the resources have a "Font" dictionary, listed there too).
class CPDF_WidgetFontMap : public IPDF_AppearanceFontMap {
 public:
  // Borrowed: the document, the stream's resources (may be null) and the
  // DA font.
  // Without add_fonts, font 1 is never made (nothing is added to "DR").
  CPDF_WidgetFontMap(CPDF_Document* document, CPDF_Dictionary* resources, CPDF_Font* font,
                     const CKL_ByteString& alias, bool add_fonts = true)
      : document_(document),
        resources_(resources),
        font0_(font),
        alias0_(alias),
        add_fonts_(add_fonts) {}
  CPDF_Font* GetFont(KL_INT32 font_index) override;
  CKL_ByteString GetFontAlias(KL_INT32 font_index) override;

 private:
  void MakeFont1();

  CPDF_Document* document_;
  CPDF_Dictionary* resources_;
  CPDF_Font* font0_;
  CKL_ByteString alias0_;
  bool add_fonts_;
  CPDF_Font* font1_ = nullptr;
  CKL_ByteString alias1_;
};

// Metrics of the font map's fonts for the layout engine.
class CPDF_WidgetTextProvider : public IPDF_VariableTextProvider {
 public:
  explicit CPDF_WidgetTextProvider(IPDF_AppearanceFontMap* font_map) : font_map_(font_map) {}
  KL_INT32 GetCharWidth(KL_INT32 font_index, KL_WORD character, KL_INT32 style) override;
  KL_INT32 GetTypeAscent(KL_INT32 font_index) override;
  KL_INT32 GetTypeDescent(KL_INT32 font_index) override;
  // 0 when font 0 has a code for the character, else 1 when font 1 has,
  // else -1.
  KL_INT32 GetCharFontIndex(KL_WORD character, KL_INT32 charset, KL_INT32 preferred_index) override;
  // "a" to "z", "A" to "Z", "-" and "'".
  KL_BOOL IsLatinChar(KL_WORD character) override;
  KL_INT32 GetDefaultFontIndex() override { return 0; }

 private:
  IPDF_AppearanceFontMap* font_map_;
};

#endif  // PDF_INTERACTIVE_PDF_WIDGETAPPEARANCE_H_
