#include "markup/base/toolbar/creader_previewfontprovider.h"

#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/pdf_formfonts.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/render/pdf_textrender.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "widgets/cpwl_editengine.h"

namespace previewfont_detail {

// The codes of the sample in the font, with their advances in thousandths.
struct SampleCodes {
  std::vector<KL_DWORD> codes;
  std::vector<KL_INT32> advances;
};

SampleCodes CodesOf(CPDF_Font* font) {
  SampleCodes out;
  if (!font) return out;
  for (const char16_t* c = kReaderPreviewSample; *c; ++c) {
    const KL_INT32 code = font->GetCodeForUnicode(*c);
    if (code < 0) continue;
    out.codes.push_back(static_cast<KL_DWORD>(code));
    out.advances.push_back(font->CodeAdvance(static_cast<KL_DWORD>(code), 0));
  }
  return out;
}

}  // namespace previewfont_detail

using namespace previewfont_detail;

CReader_PreviewFontProvider::CReader_PreviewFontProvider()
    : document_(CPDF_Document::ConstructNew()) {
  if (document_) font_ = PDF_AddStandardFormFont(document_.get(), CKL_ByteString("Helvetica"));
  // The stock font of the standard name is the second way.
  if (!font_) font_ = CPDF_Font::GetStockFont("Helvetica");
}

CReader_PreviewFontProvider::~CReader_PreviewFontProvider() = default;

KL_INT32 CReader_PreviewFontProvider::GetCharWidth(KL_INT32 /*font_index*/, KL_WORD character,
                                                   KL_INT32 /*style*/) {
  if (!font_) return 0;
  const KL_INT32 code = font_->GetCodeForUnicode(character);
  return code < 0 ? 0 : font_->CodeAdvance(static_cast<KL_DWORD>(code), 0);
}

KL_INT32 CReader_PreviewFontProvider::GetTypeAscent(KL_INT32 /*font_index*/) {
  return font_ ? font_->GetAscent() : 0;
}

KL_INT32 CReader_PreviewFontProvider::GetTypeDescent(KL_INT32 /*font_index*/) {
  return font_ ? font_->GetDescent() : 0;
}

KL_INT32 CReader_PreviewFontProvider::GetCharFontIndex(KL_WORD /*character*/, KL_INT32 /*charset*/,
                                                       KL_INT32 preferred_index) {
  return preferred_index < 0 ? 0 : preferred_index;
}

CReader_PreviewSample::CReader_PreviewSample(CReader_PreviewFontProvider* fonts, float spacing,
                                             int32_t scale_percent)
    : engine_(PWL_NewEditEngine()) {
  if (!engine_) return;
  engine_->SetLayoutProvider(fonts);
  engine_->SetLayoutRect(CKL_FloatRect(), false);
  engine_->SetMultiLine(false, false);
  engine_->SetAutoWrap(false, false);
  engine_->SetFontSize(kReaderPreviewFontSize, false);
  engine_->SetHorzScale(scale_percent, false);
  engine_->SetCharSpace(spacing, false);
  engine_->Initialize();
  engine_->SetText(CKL_WideString(kReaderPreviewSample), 0, nullptr, nullptr);
  engine_->Paint();
}

CReader_PreviewSample::~CReader_PreviewSample() { PWL_DeleteEditEngine(engine_); }

void CReader_PreviewSample::SetSpacing(float spacing) {
  if (engine_) engine_->SetCharSpace(spacing, true);
}

void CReader_PreviewSample::SetScale(int32_t percent) {
  if (engine_) engine_->SetHorzScale(percent, true);
}

float CReader_PreviewSample::GetFontSize() const {
  return engine_ ? engine_->GetFontSize() : kReaderPreviewFontSize;
}

float CReader_PreviewSample::GetSpacing() const { return engine_ ? engine_->GetCharSpace() : 0; }

int32_t CReader_PreviewSample::GetScale() const { return engine_ ? engine_->GetHorzScale() : 100; }

float CReader_PreviewSample::GetWidth() const {
  if (!engine_) return 0;
  const CKL_FloatRect content = engine_->GetContentRect();
  return content.right - content.left;
}

void Reader_DrawFormatPreview(HWND box, const CReader_PreviewFontProvider& fonts, float size,
                              float spacing, int32_t scale_percent, float anchor_width) {
  CPDF_Font* font = fonts.GetFont();
  if (!box || !font) return;
  const SampleCodes sample = CodesOf(font);
  if (sample.codes.empty()) return;
  RECT client{};
  ::GetClientRect(box, &client);
  const float box_width = static_cast<float>(client.right - client.left);
  const float box_height = static_cast<float>(client.bottom - client.top);
  const float left = (box_width - anchor_width) / 2;
  const float baseline = (box_height + (font->GetAscent() + font->GetDescent()) * size / 1000) / 2;
  // Offsets along the line in text space, before the horizontal scale.
  std::vector<KL_FLOAT> positions;
  float along = 0;
  for (size_t i = 0; i + 1 < sample.codes.size(); ++i) {
    along += sample.advances[i] * size / 1000 + spacing;
    positions.push_back(along);
  }
  // The text matrix (scale, 0, 0, 1, left, -baseline) through the fixed
  // y-down matrix (1, 0, 0, -1, 0, 0).
  const CKL_Matrix text_to_device(scale_percent / 100.0f, 0, 0, -1, left, baseline);
  HDC dc = GetDC(box);
  if (!dc) return;
  {
    CKL_WindowsDevice device(dc, false);
    PDF_DrawNormalText(&device, static_cast<KL_INT32>(sample.codes.size()), sample.codes.data(),
                       positions.empty() ? nullptr : positions.data(), font, size, &text_to_device,
                       0xFF000000, nullptr);
  }
  ReleaseDC(box, dc);
}
