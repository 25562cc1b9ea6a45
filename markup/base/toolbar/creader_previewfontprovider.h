// The font of the Format bar's dialog previews: the standard "Helvetica"
// of a private document made without a file, and the drawing of the
// "AaBbCc" sample into a preview box.
#ifndef MARKUP_BASE_TOOLBAR_CREADER_PREVIEWFONTPROVIDER_H_
#define MARKUP_BASE_TOOLBAR_CREADER_PREVIEWFONTPROVIDER_H_

#include <cstdint>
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

 private:
  std::unique_ptr<CPDF_Document> document_;
  CPDF_Font* font_ = nullptr;
};

inline constexpr char16_t kReaderPreviewSample[] = u"AaBbCc";
inline constexpr float kReaderPreviewFontSize = 20.0f;

class CPWL_EditEngine;

// One line of the sample laid out by an edit engine over the provider.
class CReader_PreviewSample {
 public:
  // fonts is borrowed and outlives the sample; without an engine the
  // sample has no layout (IsValid false).
  CReader_PreviewSample(CReader_PreviewFontProvider* fonts, float spacing, int32_t scale_percent);
  ~CReader_PreviewSample();
  CReader_PreviewSample(const CReader_PreviewSample&) = delete;
  CReader_PreviewSample& operator=(const CReader_PreviewSample&) = delete;

  bool IsValid() const { return engine_ != nullptr; }
  void SetSpacing(float spacing);
  void SetScale(int32_t percent);
  float GetFontSize() const;
  float GetSpacing() const;
  int32_t GetScale() const;
  // The laid-out sample's width in points.
  float GetWidth() const;

 private:
  CPWL_EditEngine* engine_ = nullptr;
};

// Draws the sample in black into the client area of box, vertically
// centred, with its left edge at (box width - anchor width) / 2.
void Reader_DrawFormatPreview(HWND box, const CReader_PreviewFontProvider& fonts, float size,
                              float spacing, int32_t scale_percent, float anchor_width);

#endif  // MARKUP_BASE_TOOLBAR_CREADER_PREVIEWFONTPROVIDER_H_
