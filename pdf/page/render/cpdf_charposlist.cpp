#include "pdf/page/render/cpdf_charposlist.h"

#include <new>

#include "pdf/page/cpdf_cidfont.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_textobject.h"

CPDF_CharPosList::CPDF_CharPosList() = default;
CPDF_CharPosList::~CPDF_CharPosList() = default;

bool CPDF_CharPosList::Load(KL_INT32 count, const KL_DWORD* codes, const KL_FLOAT* positions,
                            CPDF_Font* font, KL_FLOAT font_size) {
  chars_.reset();
  count_ = 0;
  if (!font || count <= 0 || !codes) return font != nullptr;
  chars_.reset(new (std::nothrow) CKL_TextCharPos[count]);
  if (!chars_) return false;
  const KL_INT32 type = font->GetFontType();
  const bool simple = type == CPDF_Font::kType1 || type == CPDF_Font::kTrueType;
  const bool pass_width = simple && !font->GetFontFile();
  CPDF_CIDFont* cid = type == CPDF_Font::kCIDFont ? static_cast<CPDF_CIDFont*>(font) : nullptr;
  const bool vertical = cid && font->IsVertical();
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_DWORD code = codes[i];
    if (code == CPDF_TextObject::kMarker) continue;
    CKL_TextCharPos& pos = chars_[count_++];
    bool vertical_glyph = false;
    pos.glyph_index = static_cast<KL_UINT32>(font->CodeToGlyph(code, &vertical_glyph));
    pos.origin_x = i == 0 || !positions ? 0 : positions[i - 1];
    pos.origin_y = 0;
    pos.font_char_width = pass_width ? font->CodeAdvance(code, 0) : 0;
    pos.font_style = cid ? cid->IsCJKStyle(code) : 0;
    if (!cid) continue;
    const KL_UINT16 cid_value = cid->CIDFromCode(code);
    if (vertical) {
      pos.origin_y = pos.origin_x;
      pos.origin_x = 0;
      KL_INT16 vx = 0;
      KL_INT16 vy = 0;
      cid->GetVertOrigin(cid_value, vx, vy);
      pos.origin_x -= font_size * vx / 1000;
      pos.origin_y -= font_size * vy / 1000;
    }
    const KL_BYTE* adjust = cid->GetVertAdjust(cid_value);
    if (adjust && !vertical_glyph) {
      pos.glyph_adjust = 1;
      for (int k = 0; k < 4; ++k) pos.adjust_matrix[k] = PDF_VertAdjustValue(adjust[k]);
      pos.origin_x += PDF_VertAdjustValue(adjust[4]) * font_size;
      pos.origin_y += PDF_VertAdjustValue(adjust[5]) * font_size;
    }
  }
  return true;
}
