// The snapshot region of a view's document rendered into a bitmap handle
// (the snapshot tool copies it to the clipboard).
#include <cmath>

#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_rendersettings.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win_paint.h"

namespace snapshot {

// The screen resolution when the window has none to tell.
constexpr int32_t kScreenDpi = 96;
// A snapshot is bounded like any bitmap sized from input.
constexpr double kMaxPixels = 268435456.0;

struct Resolution {
  int32_t x = kScreenDpi;
  int32_t y = kScreenDpi;
  double scale = 1.0;
};

Resolution Read(CReader_PageView* page_view, double zoom) {
  Resolution resolution;
  CReader_App* app = Reader_GetApp();
  CReader_SettingsStore* store = app ? app->GetSettingsStore() : nullptr;
  if (store && store->ReadInt(u"SnapShot", u"UseFixedSnapShotDpi", 0) != 0) {
    const int32_t dpi = static_cast<int32_t>(store->ReadInt(u"SnapShot", u"FixedSnapShotDpi", 0));
    resolution.x = resolution.y = dpi;
    return resolution;
  }
  if (HWND hwnd = page_view->GetWindowHandle()) {
    if (HDC dc = ::GetDC(hwnd)) {
      const int x = ::GetDeviceCaps(dc, LOGPIXELSX);
      const int y = ::GetDeviceCaps(dc, LOGPIXELSY);
      if (x > 0) resolution.x = x;
      if (y > 0) resolution.y = y;
      ::ReleaseDC(hwnd, dc);
    }
  }
  resolution.scale = zoom;
  return resolution;
}

int32_t Round(float value) { return static_cast<int32_t>(std::floor(value + 0.5f)); }

// The bitmap as a device-dependent bitmap of the screen's format (a fresh
// memory DC would make a monochrome one).
HBITMAP ToHandle(const CKL_Bitmap& bitmap) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  const int width = bitmap.GetWidth();
  const int height = bitmap.GetHeight();
  HBITMAP handle = ::CreateCompatibleBitmap(screen, width, height);
  if (handle) {
    // Rows top-down, as the bitmap keeps them.
    BITMAPINFO info = plat::TopDown32BitmapInfo(width, height);
    info.bmiHeader.biBitCount = 24;
    if (::SetDIBits(screen, handle, 0, height, bitmap.GetBuffer(), &info, DIB_RGB_COLORS) !=
        height) {
      ::DeleteObject(handle);
      handle = nullptr;
    }
  }
  ::ReleaseDC(nullptr, screen);
  return handle;
}

}  // namespace snapshot

HBITMAP CReader_DocView::RenderSnapshot() {
  if (!document_) return nullptr;
  int32_t flag = 0;
  int32_t page_index = 0;
  CKL_FloatRect region;
  document_->GetSnapshotRegion(&flag, &region, &page_index);
  if (!flag || !(region.left < region.right) || !(region.bottom < region.top)) return nullptr;
  CReader_PageView* page_view = GetPageView(page_index);
  if (!page_view) return nullptr;
  // A dynamic XFA page has no core page to render.
  CPDF_Page* page = page_view->GetCorePage();
  if (!page || page->GetPageWidth() <= 0 || page->GetPageHeight() <= 0) return nullptr;

  const snapshot::Resolution resolution = snapshot::Read(page_view, GetZoom());
  const double page_width = page->GetPageWidth() * resolution.x / 72.0 * resolution.scale;
  const double page_height = page->GetPageHeight() * resolution.y / 72.0 * resolution.scale;
  if (!(page_width >= 1 && page_height >= 1) || page_width > 1e7 || page_height > 1e7)
    return nullptr;
  CKL_Matrix matrix;
  page->PageToDeviceMatrix(matrix, 0, 0, static_cast<int32_t>(std::lround(page_width)),
                           static_cast<int32_t>(std::lround(page_height)), 0);
  CKL_FloatRect device = region;
  device.Transform(matrix);
  // In the window y grows downwards: the transformed bottom is the top edge.
  const int32_t left = snapshot::Round(device.left);
  const int32_t top = snapshot::Round(device.bottom);
  const int32_t width = snapshot::Round(device.right) - left;
  const int32_t height = snapshot::Round(device.top) - top;
  if (width <= 0 || height <= 0 || static_cast<double>(width) * height > snapshot::kMaxPixels)
    return nullptr;
  matrix.Translate(static_cast<float>(-left), static_cast<float>(-top));

  // The window may not have parsed the page yet (or only begun to).
  if (page->GetParseState() == CPDF_Page::kNotParsed)
    page->ParseAll(nullptr);
  else if (!page->IsParsed())
    page->ResumeParse(nullptr);

  CKL_Bitmap bitmap;
  if (!bitmap.Create(width, height, KL_DIB_Rgb)) return nullptr;
  bitmap.Clear(0xFFFFFFFF);
  CKL_BitmapDevice target;
  if (!target.Attach(&bitmap, 0, false, nullptr, false)) return nullptr;
  CPDF_RenderSettings settings;
  CPDF_RenderLayerList context;
  context.BindPage(page, 0);
  context.AddLayer(page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &target, &settings, nullptr);
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
  CPDF_AnnotList annots(page);
  annots.DisplayAnnots(page, &target, &matrix, true, &settings);
  return snapshot::ToHandle(bitmap);
}
