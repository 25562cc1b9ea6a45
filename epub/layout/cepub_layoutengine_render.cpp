// Page rendering and frame reuse: each visible page renders only the
// rectangles the saved frame does not already show, each through the
// e-book engine into a bitmap of exactly its size.
#include <cmath>
#include <cstring>
#include <new>

#include "epub/cepub_engine.h"
#include "epub/layout/cepub_contentscan.h"
#include "epub/layout/cepub_layoutengine.h"
#include "pdf/devices/ckl_gdisectionbitmap.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/graphics/kl_dibcolor.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "platform/gdi/gdi_types.h"

namespace {

constexpr int32_t kCheckerSize = 10;
constexpr int32_t kCheckerHalf = kCheckerSize / 2;
constexpr KL_DWORD kCheckerLight = 0xFCFCFC;
constexpr KL_DWORD kCheckerDark = 0xCCCCCC;
constexpr int32_t kToBeContinued = 8;

}  // namespace

void CEPUB_LayoutEngine::PageDone(CEPUB_LayoutPage* page) {
  page->renderState_ = 2;
  --pending_;
}

void CEPUB_LayoutEngine::StartPage(CEPUB_LayoutPage* page) {
  page->renderState_ = 0;
  KL_RECT clipped = page->GetRect(false);
  clipped.Intersect(viewRect_);
  page->tiles_.clear();
  KL_RECT pieces[4];
  int32_t count = 0;
  if (!savedFrame_) {
    if (!clipped.IsEmpty()) {
      pieces[0] = clipped;
      count = 1;
    }
  } else {
    count = clipped.IsEmpty() ? 0 : KL_RECT::Subtract(clipped, SavedRect(), pieces);
    if (count == 0) {
      PageDone(page);
      return;
    }
  }
  for (int32_t k = 0; k < count; ++k) {
    if (pieces[k].IsEmpty()) continue;
    auto tile = std::unique_ptr<CEPUB_PageTile>(new (std::nothrow) CEPUB_PageTile);
    if (!tile) continue;
    tile->rect = pieces[k];
    page->tiles_.push_back(std::move(tile));
  }
}

void CEPUB_LayoutEngine::DropTiles(CEPUB_LayoutPage* page) {
  page->tiles_.clear();
  page->renderState_ = 0;
}

void CEPUB_LayoutEngine::SavedFrameCopy(CKL_Bitmap* frame) {
  if (!savedFrame_ || !frame) return;
  KL_RECT shown = SavedRect();
  shown.Intersect(viewRect_);
  if (shown.IsEmpty()) return;
  frame->TransferBitmap(shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top,
                        savedFrame_.get(), shown.left - savedX_, shown.top - savedY_);
}

bool CEPUB_LayoutEngine::EnsureCheckerboard() {
  if (checker_) return true;
  auto tile = std::unique_ptr<CKL_Bitmap>(new CKL_Bitmap);
  auto device = std::unique_ptr<CKL_BitmapDevice>(new (std::nothrow) CKL_BitmapDevice);
  if (!tile || !device || !tile->Create(kCheckerSize, kCheckerSize, KL_DIB_Rgb)) return false;
  tile->Clear(0);
  if (!device->Attach(tile.get(), 0, false, nullptr, false)) return false;
  const struct {
    KL_RECT rect;
    KL_DWORD colour;
  } squares[] = {
      {{0, 0, kCheckerHalf, kCheckerHalf}, kCheckerLight},
      {{0, kCheckerHalf, kCheckerHalf, kCheckerSize}, kCheckerDark},
      {{kCheckerHalf, 0, kCheckerSize, kCheckerHalf}, kCheckerDark},
      {{kCheckerHalf, kCheckerHalf, kCheckerSize, kCheckerSize}, kCheckerLight},
  };
  for (const auto& square : squares)
    device->FillRect(square.rect, KL_ArgbFromColorRef(255, square.colour));
  checker_ = std::move(tile);
  checkerDevice_ = std::move(device);
  return true;
}

void CEPUB_LayoutEngine::PaintBackground(CKL_Bitmap* tile, const KL_RECT& tileRect,
                                         const KL_RECT& pageRect) {
  if (params_.showGrid && EnsureCheckerboard()) {
    const int32_t startX = -((tileRect.left - pageRect.left) % kCheckerSize);
    const int32_t startY = -((tileRect.top - pageRect.top) % kCheckerSize);
    for (int32_t y = startY; y < tile->GetHeight() + kCheckerSize; y += kCheckerSize) {
      for (int32_t x = startX; x < tile->GetWidth() + kCheckerSize; x += kCheckerSize)
        tile->TransferBitmap(x, y, kCheckerSize, kCheckerSize, checker_.get(), 0, 0);
    }
    return;
  }
  const KL_UINT32 rgb = params_.useBackColour ? settings_->back_color_ : 0xFFFFFF;
  tile->Clear(0xFF000000 | (rgb & 0xFFFFFF));
}

void CEPUB_LayoutEngine::RenderPage(CEPUB_LayoutPage* page, CKL_Bitmap* frame) {
  if (page->renderState_ == 2) return;
  const CEPUB_Engine* engine = EPUB_GetEngine();
  if (!engine) {
    PageDone(page);
    return;
  }
  const KL_RECT pageRect = page->GetRect(false);
  for (auto& tile : page->tiles_) {
    tile->device.reset();
    tile->bitmap.reset();
    YDP_HPAGE handle = PageHandle(page);
    const int32_t w = tile->rect.right - tile->rect.left;
    const int32_t h = tile->rect.bottom - tile->rect.top;
    // A null device context is the screen's.
    tile->bitmap.reset(new CKL_GdiSectionBitmap(nullptr, w, h));
    if (!tile->bitmap || !tile->bitmap->GetBuffer()) continue;
    tile->device.reset(new (std::nothrow) CKL_BitmapDevice);
    if (!tile->device || !tile->device->Attach(tile->bitmap.get(), 0, false, nullptr, false))
      continue;
    PaintBackground(tile->bitmap.get(), tile->rect, pageRect);
    if (!handle) break;
    const YS_Rect placed{pageRect.left - tile->rect.left, pageRect.top - tile->rect.top,
                         pageRect.right - tile->rect.left, pageRect.bottom - tile->rect.top};
    YS_Matrix matrix{1, 0, 0, 1, 0, 0};
    engine->YDP_Page_GetMatrix(handle, &placed, params_.rotation, &matrix);
    YS_HBITMAP bitmap = nullptr;
    if (engine->YS_Bitmap_Create(w, h, 1, nullptr, 0, &bitmap) != 0 || !bitmap) break;
    YDP_HRENDERER renderer = nullptr;
    int32_t result =
        engine->YDP_Page_StartRenderEx(bitmap, handle, &matrix, 0, 0, nullptr, &renderer);
    while (result == kToBeContinued) result = engine->YDP_Page_ContinueRender(renderer, nullptr);
    if (renderer) engine->YDP_Page_StopRender(renderer);
    if (const void* bits = engine->YS_Bitmap_GetBuffer(bitmap)) {
      BITMAPINFO info;
      std::memset(&info, 0, sizeof(info));
      info.bmiHeader.biSize = 40;
      info.bmiHeader.biWidth = w;
      info.bmiHeader.biHeight = -h;
      info.bmiHeader.biPlanes = 1;
      info.bmiHeader.biBitCount = 24;
      info.bmiHeader.biCompression = BI_RGB;
      if (std::unique_ptr<CKL_Bitmap> wrapper = KL_BitmapFromDIBInfo(&info, bits))
        tile->device->SetDIBits(wrapper.get(), 0, 0);
    }
    engine->YS_Bitmap_Destroy(bitmap);
    frame->TransferBitmap(tile->rect.left, tile->rect.top, w, h, tile->bitmap.get(), 0, 0);
  }
  PageDone(page);
}

EPUB_ContentBox CEPUB_LayoutEngine::FindContentBox(int32_t index) {
  EPUB_ContentBox result;
  CEPUB_LayoutPage* page = GetPage(index);
  if (!page) return result;
  if (!page->contentComputed_) {
    const int32_t w = page->displayWidth_, h = page->displayHeight_;
    KL_RECT box{-2, -2, w + 1, h + 1};
    bool found = false;
    if (w > 0 && h > 0) {
      // The page is not drawn into the scan: fit visible falls back to its
      // whole-page factors, as it would for a page of white paper.
      CKL_DIBSectionDevice device(w, h, KL_DIB_Rgb32);
      if (CKL_Bitmap* bitmap = device.GetBitmap()) {
        bitmap->Clear(0xFFFFFFFF);
        KL_RECT scanned;
        if (EPUB_ScanContentBox(*bitmap, scanned)) {
          box = scanned;
          found = true;
        }
      }
    }
    page->contentBox_ = box;
    page->contentOriginX_ = static_cast<float>(box.left);
    page->contentOriginY_ = static_cast<float>(box.top);
    page->contentFound_ = found ? 1 : 0;
    page->contentComputed_ = 1;
  }
  result.found = page->contentFound_ != 0;
  result.box = page->contentBox_;
  result.originX = page->contentOriginX_;
  result.originY = page->contentOriginY_;
  return result;
}
