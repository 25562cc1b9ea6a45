#include "pdf/page/render/pdf_textrender.h"

#include <vector>

#include "base/ckl_matrix.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/render/cpdf_charposlist.h"
#include "pdf/page/render/cpdf_docrenderdata.h"
#include "pdf/page/render/cpdf_renderstatus.h"

namespace textrender_detail {

// Text flag for runs in CID-keyed fonts.
constexpr KL_INT32 kTextFlagCID = 0x100000;

CKL_FontCache* FontCacheOf(CPDF_Font* font) {
  CPDF_Document* document = font->GetDocument();
  CPDF_DocRenderData* data = document ? document->GetRenderData() : nullptr;
  return data ? data->GetFontCache() : nullptr;
}

}  // namespace textrender_detail

KL_INT32 PDF_TextFlagsOf(KL_DWORD option_flags) {
  KL_INT32 flags = 0;
  if (option_flags & CPDF_RenderSettings::kClearType)
    flags |= (option_flags & CPDF_RenderSettings::kBgrStripe) ? 3 : 1;
  if (option_flags & CPDF_RenderSettings::kNoNativeText) flags |= 4;
  if (option_flags & CPDF_RenderSettings::kNoTextSmooth) flags |= 8;
  return flags;
}

bool PDF_DrawTextPath(CKL_RenderDevice* device, KL_INT32 count, const KL_DWORD* codes,
                      const KL_FLOAT* positions, CPDF_Font* font, KL_FLOAT font_size,
                      const CKL_Matrix* text_matrix, const CKL_Matrix* user_matrix,
                      const CKL_GraphStateData* graph_state, KL_UINT32 fill_argb,
                      KL_UINT32 stroke_argb, CKL_PathData* clip_path, KL_INT32 fill_mode) {
  if (!device || !font) return false;
  CPDF_CharPosList list;
  if (!list.Load(count, codes, positions, font, font_size)) return false;
  return device->DrawTextPath(list.GetCount(), list.GetChars(), font->GetFont(),
                              textrender_detail::FontCacheOf(font), font_size, text_matrix,
                              user_matrix, graph_state, fill_argb, stroke_argb, clip_path,
                              fill_mode);
}

bool PDF_DrawNormalText(CKL_RenderDevice* device, KL_INT32 count, const KL_DWORD* codes,
                        const KL_FLOAT* positions, CPDF_Font* font, KL_FLOAT font_size,
                        const CKL_Matrix* text_to_device, KL_UINT32 fill_argb,
                        const CPDF_RenderStatus* status) {
  if (!device || !font) return false;
  CPDF_CharPosList list;
  if (!list.Load(count, codes, positions, font, font_size)) return false;
  KL_INT32 flags = status ? PDF_TextFlagsOf(status->GetOptions().flags_) : 1;
  if (font->GetFontType() == CPDF_Font::kCIDFont) flags |= textrender_detail::kTextFlagCID;
  return device->DrawNormalText(list.GetCount(), list.GetChars(), font->GetFont(),
                                textrender_detail::FontCacheOf(font), font_size, text_to_device,
                                fill_argb, flags);
}

void PDF_DrawTextString(CKL_RenderDevice* device, KL_FLOAT x, KL_FLOAT y, CPDF_Font* font,
                        KL_FLOAT font_size, const CKL_Matrix* matrix, const CKL_ByteString& text,
                        KL_UINT32 fill_argb, KL_UINT32 stroke_argb,
                        const CKL_GraphStateData* graph_state, const CPDF_RenderStatus* status) {
  if (!device || !font) return;
  const CKL_ByteStringView bytes(text);
  const KL_INT32 n = font->CountChars(bytes);
  if (n <= 0) return;
  std::vector<KL_DWORD> codes;
  std::vector<KL_FLOAT> positions;
  codes.reserve(static_cast<size_t>(n));
  KL_INT32 offset = 0;
  KL_FLOAT advance = 0;
  for (KL_INT32 i = 0; i < n && offset < bytes.GetLength(); ++i) {
    const KL_DWORD code = font->NextCode(bytes, offset);
    if (i > 0) positions.push_back(advance);
    codes.push_back(code);
    advance += font_size * font->CodeAdvance(code, 0) / 1000;
  }
  const KL_INT32 count = static_cast<KL_INT32>(codes.size());
  if (count == 0) return;
  CKL_Matrix text_matrix;
  if (matrix) text_matrix = *matrix;
  text_matrix.e = x;
  text_matrix.f = y;
  if (font->GetFontType() == CPDF_Font::kType3) return;
  const KL_FLOAT* pos = positions.empty() ? nullptr : positions.data();
  if (stroke_argb) {
    PDF_DrawTextPath(device, count, codes.data(), pos, font, font_size, &text_matrix, nullptr,
                     graph_state, fill_argb, stroke_argb, nullptr, 0);
  } else {
    PDF_DrawNormalText(device, count, codes.data(), pos, font, font_size, &text_matrix, fill_argb,
                       status);
  }
}

void PDF_DrawTextStringFitted(CKL_RenderDevice* device, KL_INT32 x, KL_INT32 y, CPDF_Font* font,
                              KL_INT32 height, const CKL_ByteString& text, KL_UINT32 fill_argb) {
  if (!font) return;
  const PDF_FontRect& box = font->GetFontBBox();
  // Many fonts have no FontBBox (or an all-zero one): the line then runs
  // from the descent to the ascent.
  KL_INT32 top = box.top;
  KL_INT32 line = box.top - box.bottom;
  if (line <= 0) {
    top = font->GetAscent();
    line = font->GetAscent() - font->GetDescent();
  }
  if (line <= 0) return;
  const KL_FLOAT size = static_cast<KL_FLOAT>(height) * 1000 / line;
  const CKL_Matrix flip(1, 0, 0, -1, 0, 0);
  PDF_DrawTextString(device, static_cast<KL_FLOAT>(x), y + top * size / 1000, font, size, &flip,
                     text, fill_argb, 0, nullptr, nullptr);
}

void PDF_DrawTextInBox(CKL_RenderDevice* device, KL_INT32 x, KL_INT32 y, CPDF_Font* font,
                       KL_INT32 height, const CKL_ByteString& text, KL_UINT32 fill_argb) {
  if (!font) return;
  const KL_INT32 line = font->GetAscent() - font->GetDescent();
  if (line <= 0) return;
  const KL_FLOAT size = static_cast<KL_FLOAT>(height) * 1000 / line;
  const CKL_Matrix flip(1, 0, 0, -1, 0, 0);
  PDF_DrawTextString(device, static_cast<KL_FLOAT>(x), y + font->GetAscent() * size / 1000, font,
                     size, &flip, text, fill_argb, 0, nullptr, nullptr);
}
