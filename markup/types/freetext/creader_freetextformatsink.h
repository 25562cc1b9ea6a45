// CReader_FreeTextFormatSink: what the comment property bar's text format
// controls do while a free text annotation is typed into. Each control
// becomes the default for new free text and, when it changes the edited
// annotation, one property step of its own (typed text is committed
// first as its own "Typing" step).
#ifndef MARKUP_TYPES_FREETEXT_CREADER_FREETEXTFORMATSINK_H_
#define MARKUP_TYPES_FREETEXT_CREADER_FREETEXTFORMATSINK_H_

#include <cstdint>

#include "markup/base/toolbar/creader_textformatstate.h"

class CReader_App;
class CReader_FreeTextAnnot;
class CReader_FreeTextSelectHandler;

// Toolbar items the binding enables: border colour, fill colour, bold,
// italic.
inline constexpr int32_t kFreeTextFormatBorderItem = 4;
inline constexpr int32_t kFreeTextFormatFillItem = 5;
inline constexpr int32_t kFreeTextFormatBoldItem = 6;
inline constexpr int32_t kFreeTextFormatItalicItem = 7;

// Whether the font name is of a family with bold and italic variants
// ("Courier", "Helvetica", "Times"; not "Courier New" or "Times New Roman").
bool Reader_HasBoldItalicVariants(const CKL_ByteString& name);

class CReader_FreeTextFormatSink final : public CReader_TextFormatSink {
 public:
  // Borrowed: both outlive the sink.
  CReader_FreeTextFormatSink(CReader_FreeTextSelectHandler* handler,
                             CReader_TextFormatState* toolbar)
      : handler_(handler), toolbar_(toolbar) {}
  ~CReader_FreeTextFormatSink() override = default;

  void FontName(CKL_WideString name, CKL_WideString second) override;
  void FontSize(float size) override;
  void TextColor(uint32_t color) override;
  void BorderColor(uint32_t color, int32_t none) override;
  void FillColor(uint32_t color, int32_t none) override;
  void Bold(int32_t bold, int32_t known) override;
  void Italic(int32_t italic, int32_t known) override;
  void Alignment(int32_t alignment) override;
  void CharSpacing(float spacing) override;
  void HorzScale(int32_t percent) override;
  void LineLeading(float leading) override;

  void SetToolbar(CReader_TextFormatState* toolbar) { toolbar_ = toolbar; }
  // Shows the annotation's format in the toolbar.
  void Fill(CReader_App* app, CReader_FreeTextAnnot* annot);

 private:
  CReader_FreeTextSelectHandler* handler_;
  CReader_TextFormatState* toolbar_;
};

#endif  // MARKUP_TYPES_FREETEXT_CREADER_FREETEXTFORMATSINK_H_
