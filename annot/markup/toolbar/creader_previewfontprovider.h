// The font of the Format bar's dialog previews: the standard "Helvetica"
// of a private document made without a file, and the drawing of the
// "AaBbCc" sample into a preview box.
#ifndef ANNOT_MARKUP_TOOLBAR_CREADER_PREVIEWFONTPROVIDER_H_
#define ANNOT_MARKUP_TOOLBAR_CREADER_PREVIEWFONTPROVIDER_H_

#include <memory>

#include "pdf/interactive/ipdf_variabletextprovider.h"
#include "platform/system/win_types.h"

class CPDF_Document;
class CPDF_Font;

class CReader_PreviewFontProvider : public IPDF_VariableTextProvider {
 public:
  // The font is null when neither standard-font path gives one.
  CReader_PreviewFontProvider();
  ~CReader_PreviewFontProvider() override;
  CReader_PreviewFontProvider(const CReader_PreviewFontProvider&) = delete;
  CReader_PreviewFontProvider& operator=(const CReader_PreviewFontProvider&) = delete;

  // Borrowed: valid while the provider lives.
  CPDF_Font* GetFont() const { return font_; }

  // The glyph width of the character's glyph, 0 without one.
  KL_INT32 GetCharWidth(KL_INT32 font_index, KL_WORD character, KL_INT32 style) override;
  KL_INT32 GetTypeAscent(KL_INT32 font_index) override;
  KL_INT32 GetTypeDescent(KL_INT32 font_index) override;
  // The index asked for, at least 0.
  KL_INT32 GetCharFontIndex(KL_WORD character, KL_INT32 charset, KL_INT32 preferred_index) override;
  KL_BOOL IsLatinChar(KL_WORD /*character*/) override { return 0; }
  KL_INT32 GetDefaultFontIndex() override { return 0; }

  // The sample's width in points at the size, spacing and scale.
  float SampleWidth(float size, float spacing, int32_t scale_percent) const;

 private:
  std::unique_ptr<CPDF_Document> document_;
  CPDF_Font* font_ = nullptr;
};

inline constexpr char16_t kReaderPreviewSample[] = u"AaBbCc";
inline constexpr float kReaderPreviewFontSize = 20.0f;

// Draws the sample in black into the client area of box, vertically
// centred; its left edge at (box width - anchor width) / 2, the anchor
// being the sample's width at zero spacing when spacing_anchor is set, else
// its own width (centred).
void Reader_DrawFormatPreview(HWND box, const CReader_PreviewFontProvider& fonts, float size,
                              float spacing, int32_t scale_percent, bool spacing_anchor);

#endif  // ANNOT_MARKUP_TOOLBAR_CREADER_PREVIEWFONTPROVIDER_H_
