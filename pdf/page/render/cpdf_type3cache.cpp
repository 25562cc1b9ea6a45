#include "pdf/page/render/cpdf_type3cache.h"

#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_glyphbitmap.h"
#include "pdf/page/cpdf_type3char.h"
#include "pdf/page/cpdf_type3font.h"

namespace type3cache_detail {

// Zones closer than this to a value catch it.
constexpr KL_FLOAT kBlueDistance = 0.8f;

std::string MakeKey(const CKL_Matrix& matrix) {
  const KL_INT32 values[4] = {KL_Round(matrix.a * 10000.0), KL_Round(matrix.b * 10000.0),
                              KL_Round(matrix.c * 10000.0), KL_Round(matrix.d * 10000.0)};
  return std::string(reinterpret_cast<const char*>(values), sizeof(values));
}

}  // namespace type3cache_detail

KL_INT32 PDF_AdjustBlue(KL_FLOAT value, KL_INT32& count, KL_INT32* zones) {
  KL_INT32 best = -1;
  KL_FLOAT best_distance = 0;
  for (KL_INT32 i = 0; i < count; ++i) {
    const KL_FLOAT distance = std::fabs(value - static_cast<KL_FLOAT>(zones[i]));
    if (distance < type3cache_detail::kBlueDistance && (best < 0 || distance < best_distance)) {
      best = i;
      best_distance = distance;
    }
  }
  if (best >= 0) return zones[best];
  const KL_INT32 row = KL_Round(value);
  if (count < CPDF_Type3Glyphs::kMaxZones) zones[count++] = row;
  return row;
}

bool PDF_IsScanLine1bpp(const KL_BYTE* row, KL_INT32 width) {
  const KL_INT32 whole = width / 8;
  for (KL_INT32 i = 0; i < whole; ++i) {
    if (row[i]) return true;
  }
  const KL_INT32 rest = width % 8;
  if (rest == 0) return false;
  const KL_BYTE mask = static_cast<KL_BYTE>(0xFF << (8 - rest));
  return (row[whole] & mask) != 0;
}

bool PDF_IsScanLine8bpp(const KL_BYTE* row, KL_INT32 bytes) {
  for (KL_INT32 i = 0; i < bytes; ++i) {
    if (row[i] > 0x40) return true;
  }
  return false;
}

KL_INT32 PDF_DetectFirstLastScan(const CKL_DIBSource* bitmap, bool from_top) {
  if (!bitmap) return -1;
  const KL_INT32 height = bitmap->GetHeight();
  const KL_INT32 width = bitmap->GetWidth();
  const KL_INT32 bpp = bitmap->GetBPP();
  for (KL_INT32 i = 0; i < height; ++i) {
    const KL_INT32 line = from_top ? i : height - 1 - i;
    const KL_BYTE* row = bitmap->GetScanline(line);
    if (!row) continue;
    const bool ink =
        bpp == 1 ? PDF_IsScanLine1bpp(row, width) : PDF_IsScanLine8bpp(row, width * (bpp / 8));
    if (ink) return line;
  }
  return -1;
}

CPDF_Type3Glyphs::CPDF_Type3Glyphs() = default;
CPDF_Type3Glyphs::~CPDF_Type3Glyphs() = default;

void CPDF_Type3Glyphs::AdjustBlue(KL_FLOAT top, KL_FLOAT bottom, KL_INT32& top_row,
                                  KL_INT32& bottom_row) {
  top_row = PDF_AdjustBlue(top, top_zone_count_, top_zones_);
  bottom_row = PDF_AdjustBlue(bottom, bottom_zone_count_, bottom_zones_);
}

CPDF_Type3Cache::CPDF_Type3Cache(CPDF_Type3Font* font) : font_(font) {}
CPDF_Type3Cache::~CPDF_Type3Cache() = default;

KL_INT32 CPDF_Type3Cache::GetSetCount() {
  KL_ScopedLock lock(&lock_);
  return static_cast<KL_INT32>(sets_.size());
}

KL_INT32 CPDF_Type3Cache::GetRenderCount() {
  KL_ScopedLock lock(&lock_);
  return render_count_;
}

const CKL_GlyphBitmap* CPDF_Type3Cache::LoadGlyph(KL_DWORD code, const CKL_Matrix* matrix) {
  CKL_Matrix identity;
  if (!matrix) matrix = &identity;
  const std::string key = type3cache_detail::MakeKey(*matrix);
  // Pages of one document render on several threads, and a glyph set is
  // filled while it is looked up.
  KL_ScopedLock lock(&lock_);
  CPDF_Type3Glyphs* glyphs = nullptr;
  try {
    auto it = sets_.find(key);
    if (it == sets_.end()) {
      std::unique_ptr<CPDF_Type3Glyphs> set(new (std::nothrow) CPDF_Type3Glyphs);
      if (!set) return nullptr;
      it = sets_.emplace(key, std::move(set)).first;
    }
    glyphs = it->second.get();
    auto found = glyphs->glyphs_.find(code);
    if (found != glyphs->glyphs_.end()) return found->second.get();
    ++render_count_;
    std::unique_ptr<CKL_GlyphBitmap> glyph = RenderGlyph(glyphs, code, matrix);
    const CKL_GlyphBitmap* result = glyph.get();
    glyphs->glyphs_.emplace(code, std::move(glyph));
    return result;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::unique_ptr<CKL_GlyphBitmap> CPDF_Type3Cache::RenderGlyph(CPDF_Type3Glyphs* glyphs,
                                                              KL_DWORD code,
                                                              const CKL_Matrix* matrix) {
  if (!font_ || !glyphs) return nullptr;
  CPDF_Type3Char* record = font_->LoadChar(code, 0);
  if (!record || !record->bitmap_) return nullptr;
  const CKL_Bitmap* source = record->bitmap_;
  CKL_Matrix m = record->image_matrix_;
  if (matrix) m.Concat(CKL_Matrix(matrix->a, matrix->b, matrix->c, matrix->d, 0, 0));
  // A glyph this large is not kept; the caller draws it another way.
  const CKL_FloatRect box = m.GetUnitRect();
  if (!(std::fabs(box.right - box.left) <= kPdfMaxType3GlyphPixels) ||
      !(std::fabs(box.top - box.bottom) <= kPdfMaxType3GlyphPixels))
    return nullptr;
  // Nor is one whose image lies this far from its origin: no page shows
  // it, and its offset added to the origin in whole pixels could pass the
  // end of the 32-bit range.
  constexpr KL_FLOAT kFarthestOffset = 1 << 24;
  if (!(std::fabs(box.left) <= kFarthestOffset && std::fabs(box.right) <= kFarthestOffset &&
        std::fabs(box.top) <= kFarthestOffset && std::fabs(box.bottom) <= kFarthestOffset))
    return nullptr;
  std::unique_ptr<CKL_Bitmap> result;
  KL_INT32 left = 0;
  KL_INT32 top = 0;
  if (std::fabs(m.a) * 0.01f > std::fabs(m.b) && std::fabs(m.d) * 0.01f > std::fabs(m.c)) {
    const KL_INT32 first = PDF_DetectFirstLastScan(source, true);
    const KL_INT32 last = PDF_DetectFirstLastScan(source, false);
    if (first == 0 && last == source->GetHeight() - 1) {
      KL_FLOAT top_y = m.f + m.d;
      KL_FLOAT bottom_y = m.f;
      const bool flipped = top_y > bottom_y;
      if (flipped) std::swap(top_y, bottom_y);
      KL_INT32 top_row = 0;
      KL_INT32 bottom_row = 0;
      glyphs->AdjustBlue(top_y, bottom_y, top_row, bottom_row);
      const KL_INT32 height = flipped ? top_row - bottom_row : bottom_row - top_row;
      result = source->StretchTo(KL_Round(m.a), height, 0);
      if (result) {
        left = m.a < 0 ? KL_Round(m.e + m.a) : KL_Round(m.e);
        top = top_row;
      }
    }
  }
  if (!result) {
    result = source->TransformTo(&m, left, top, 0);
    if (!result) return nullptr;
  }
  std::unique_ptr<CKL_GlyphBitmap> glyph(new CKL_GlyphBitmap);
  if (!glyph) return nullptr;
  glyph->left_ = left;
  glyph->top_ = -top;
  glyph->bitmap_.TakeOver(result.get());
  return glyph;
}
