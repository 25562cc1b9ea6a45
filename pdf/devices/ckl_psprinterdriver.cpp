#include "pdf/devices/ckl_psprinterdriver.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"

void CKL_PSPrinterOutput::OutputPS(const char* data, KL_INT32 length) {
  if (!data) return;
  size_t remaining = length < 0 ? std::strlen(data) : static_cast<size_t>(length);
  char buffer[1026];
  while (remaining) {
    const size_t piece = std::min<size_t>(remaining, 1024);
    buffer[0] = static_cast<char>(piece & 0xFF);
    buffer[1] = static_cast<char>(piece >> 8);
    std::memcpy(buffer + 2, data, piece);
    ExtEscape(hdc_, PASSTHROUGH, static_cast<int>(piece + 2), buffer, 0, nullptr);
    data += piece;
    remaining -= piece;
  }
}

CKL_PSPrinterDriver::CKL_PSPrinterDriver() = default;

CKL_PSPrinterDriver::~CKL_PSPrinterDriver() { generator_.EndRendering(); }

bool CKL_PSPrinterDriver::Init(HDC hdc, KL_INT32 ps_level, bool cmyk_output) {
  hdc_ = hdc;
  horz_size_ = ::GetDeviceCaps(hdc, HORZSIZE);
  vert_size_ = ::GetDeviceCaps(hdc, VERTSIZE);
  width_ = ::GetDeviceCaps(hdc, HORZRES);
  height_ = ::GetDeviceCaps(hdc, VERTRES);
  bits_per_pixel_ = ::GetDeviceCaps(hdc, BITSPIXEL);
  output_ = std::make_unique<CKL_PSPrinterOutput>(hdc);
  generator_.Init(output_.get(), ps_level, width_, height_, cmyk_output);
  cmyk_output_ = cmyk_output;

  HRGN region = CreateRectRgn(0, 0, 1, 1);
  if (!region) return true;
  if (GetClipRgn(hdc, region) == 1) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size >= sizeof(RGNDATAHEADER)) {
      std::vector<DWORD> buffer((size + 3) / 4);
      auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
      if (GetRegionData(region, size, data) == size) {
        const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
        CKL_PathData path;
        for (DWORD i = 0; i < data->rdh.nCount; ++i) {
          path.AppendRect(
              static_cast<KL_FLOAT>(rects[i].left), static_cast<KL_FLOAT>(rects[i].bottom),
              static_cast<KL_FLOAT>(rects[i].right), static_cast<KL_FLOAT>(rects[i].top));
        }
        generator_.SetClipPathFill(&path, nullptr, KL_FILL_WINDING);
      }
    }
  }
  DeleteObject(region);
  return true;
}

KL_INT32 CKL_PSPrinterDriver::GetDeviceCaps(KL_INT32 caps_id) {
  switch (caps_id) {
    case KL_CAPS_DEVICE_CLASS:
      return KL_DEVICE_PRINTER;
    case KL_CAPS_PIXEL_WIDTH:
      return width_;
    case KL_CAPS_PIXEL_HEIGHT:
      return height_;
    case KL_CAPS_BITS_PIXEL:
      return bits_per_pixel_;
    case KL_CAPS_HORZ_SIZE:
      return horz_size_;
    case KL_CAPS_VERT_SIZE:
      return vert_size_;
    case KL_CAPS_RENDER_CAPS:
      return KL_RENDER_BIT_MASK | (cmyk_output_ ? KL_RENDER_CMYK_OUTPUT : 0);
    default:
      return 0;
  }
}

bool CKL_PSPrinterDriver::StartRendering() { return generator_.StartRendering(); }

void CKL_PSPrinterDriver::EndRendering() { generator_.EndRendering(); }

void CKL_PSPrinterDriver::SaveState() { generator_.SaveState(); }

void CKL_PSPrinterDriver::RestoreState(bool keep_saved) { generator_.RestoreState(keep_saved); }

bool CKL_PSPrinterDriver::SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                                          KL_INT32 fill_mode) {
  generator_.SetClipPathFill(path, matrix, fill_mode);
  return true;
}

bool CKL_PSPrinterDriver::SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                                            const CKL_GraphStateData* graph_state) {
  generator_.SetClipPathStroke(path, matrix, graph_state);
  return true;
}

bool CKL_PSPrinterDriver::DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                                   const CKL_GraphStateData* graph_state, KL_UINT32 fill_color,
                                   KL_UINT32 stroke_color, KL_INT32 fill_mode, KL_INT32 alpha_flag,
                                   CKL_IccTransform* icc_transform) {
  return generator_.DrawPath(path, matrix, graph_state, fill_color, stroke_color, fill_mode & 3,
                             alpha_flag, icc_transform);
}

bool CKL_PSPrinterDriver::GetClipBox(KL_RECT* rect) {
  if (rect) *rect = generator_.GetClipBox();
  return true;
}

bool CKL_PSPrinterDriver::SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                    const KL_RECT* src_rect, KL_INT32 left, KL_INT32 top,
                                    KL_INT32 blend_type, KL_INT32 alpha_flag,
                                    CKL_IccTransform* icc_transform) {
  if (blend_type != 0 || !bitmap) return false;
  // (left, top) is where the source rectangle's corner lands: the part of
  // the bitmap the render device cut it to is what goes out.
  if (src_rect &&
      (src_rect->left != 0 || src_rect->top != 0 || src_rect->right != bitmap->GetWidth() ||
       src_rect->bottom != bitmap->GetHeight())) {
    std::unique_ptr<CKL_Bitmap> part = bitmap->Clone(src_rect);
    if (!part) return src_rect->left >= src_rect->right || src_rect->top >= src_rect->bottom;
    return generator_.SetDIBits(part.get(), color, left, top, alpha_flag, icc_transform);
  }
  return generator_.SetDIBits(bitmap, color, left, top, alpha_flag, icc_transform);
}

bool CKL_PSPrinterDriver::StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color,
                                        KL_INT32 dest_left, KL_INT32 dest_top, KL_INT32 dest_width,
                                        KL_INT32 dest_height, const KL_RECT* /*clip_rect*/,
                                        KL_INT32 flags, KL_INT32 alpha_flag,
                                        CKL_IccTransform* icc_transform) {
  return generator_.StretchDIBits(bitmap, color, dest_left, dest_top, dest_width, dest_height,
                                  flags, alpha_flag, icc_transform);
}

bool CKL_PSPrinterDriver::StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha,
                                      KL_UINT32 color, const CKL_Matrix* matrix,
                                      KL_INT32 render_flags, void** handle, KL_INT32 alpha_flag,
                                      CKL_IccTransform* icc_transform) {
  if (bitmap_alpha < 255) return false;
  if (handle) *handle = nullptr;
  return generator_.DrawDIBits(bitmap, color, matrix, render_flags, alpha_flag, icc_transform);
}

bool CKL_PSPrinterDriver::DrawDeviceText(KL_INT32 char_count, const CKL_TextCharPos* char_pos,
                                         CKL_Font* font, CKL_FontCache* cache,
                                         const CKL_Matrix* text_matrix, KL_FLOAT font_size,
                                         KL_UINT32 color, KL_INT32 alpha_flag,
                                         CKL_IccTransform* icc_transform) {
  return generator_.DrawText(char_count, char_pos, font, cache, text_matrix, font_size, color,
                             alpha_flag, icc_transform);
}
