#include "markup/drawing/loupe/creader_magnifierlens.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_images.h"
#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_pageview.h"
#include "markup/drawing/loupe/reader_magnifierbulge.h"
#include "markup/drawing/loupe/reader_magnifierframe.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_steprenderer.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace magnifier_lens_detail {

RECT Around(const POINT& p, int32_t half) {
  return RECT{p.x - half, p.y - half, p.x + half, p.y + half};
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A 32-bit top-down DIB section of width x height; bits receives its pixels.
HBITMAP TopDownDib(HDC dc, int32_t width, int32_t height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace magnifier_lens_detail

namespace mld = magnifier_lens_detail;

Reader_MagnifierSettings& Reader_MagnifierSharedSettings() {
  static Reader_MagnifierSettings settings;
  return settings;
}

bool Reader_MagnifierRenderFrame(CReader_ResourcePack* pack, int32_t size, CKL_Bitmap* bitmap,
                                 int32_t* centre_x, int32_t* centre_y, int32_t* radius) {
  if (!bitmap || size <= 0 || !bitmap->Create(size, size, KL_DIB_Argb)) return false;
  bitmap->Clear(0);
  if (!pack) return false;
  void* entry =
      pack->FindEntry(CReader_MagnifierLens::kFrameImage, IReader_ImagePackage::kImageType);
  if (!entry) return false;
  const KL_UINT32 length = pack->GetEntrySize(entry);
  const void* data = pack->LoadEntry(entry);
  std::vector<KL_BYTE> bytes;
  if (data && length) {
    const auto* begin = static_cast<const KL_BYTE*>(data);
    bytes.assign(begin, begin + length);
  }
  pack->FreeEntry(entry);
  if (bytes.empty()) return false;

  CPDF_Parser parser;
  if (parser.OpenMemory(bytes.data(), static_cast<KL_UINT32>(bytes.size()), false) !=
      CPDF_Parser::kSuccess)
    return false;
  CPDF_Document* document = parser.GetDocument();
  CPDF_Dictionary* page_dict = document ? document->PageDictAt(0) : nullptr;
  if (!page_dict) return false;
  CPDF_Page page;
  page.Bind(document, page_dict, false);
  page.ParseAll(nullptr);
  CKL_Matrix matrix;
  page.PageToDeviceMatrix(matrix, 0, 0, size, size, 0);
  CKL_BitmapDevice device;
  if (!device.Attach(bitmap, 0, false, nullptr, false)) return false;
  CPDF_RenderLayerList context;
  context.BindPage(&page, 0);
  context.AddLayer(&page, &matrix);
  CPDF_StepRenderer renderer;
  renderer.Begin(&context, &device, nullptr, nullptr);
  while (renderer.GetState() == CPDF_StepRenderer::kToBeContinued) renderer.Step(nullptr);
  if (renderer.GetState() == CPDF_StepRenderer::kFailed) return false;
  if (centre_x && centre_y && radius)
    Reader_MagnifierLensInFrame(matrix, centre_x, centre_y, radius);
  return true;
}

// The hidden child of the main frame whose timer 1 steps the renderer.
class CReader_MagnifierLens::TimerWindow : public FwWnd {
 public:
  explicit TimerWindow(CReader_MagnifierLens* lens) : lens_(lens) {}
  void OnTimer(UINT_PTR id) override {
    if (id == kRenderTimer)
      lens_->OnTimerTick();
    else
      FwWnd::OnTimer(id);
  }

 private:
  CReader_MagnifierLens* lens_;
};

CReader_MagnifierLens::CReader_MagnifierLens(IReader_App* app, CReader_ResourcePack* pack)
    : app_(app), pack_(pack) {
  timer_window_ = std::make_unique<TimerWindow>(this);
  HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
  // Without a main frame (an embedded or headless application) a hidden
  // top-level window takes the timer instead.
  const RECT empty{0, 0, 0, 0};
  if (!timer_window_->CreateEx(0, nullptr, u"TimerWnd", frame ? WS_CHILD : WS_POPUP, empty, frame,
                               0))
    timer_window_.reset();
  IReader_Document* document = app_ ? app_->GetActiveDocument() : nullptr;
  if (CReader_DocView* view = document ? document->GetCurrentView() : nullptr) MakeViewer(view);
  BuildFrame();
}

CReader_MagnifierLens::~CReader_MagnifierLens() {
  ReleaseViewer();
  if (timer_window_ && timer_window_->m_hWnd) timer_window_->DestroyWindow();
  timer_window_.reset();
}

HWND CReader_MagnifierLens::GetTimerWindow() const {
  return timer_window_ ? timer_window_->m_hWnd : nullptr;
}

void CReader_MagnifierLens::BuildFrame() {
  const int32_t level = Reader_MagnifierSharedSettings().level;
  frame_size_ = Reader_MagnifierFrameSize(level);
  frame_ = std::make_unique<CKL_Bitmap>();
  int32_t cx = frame_centre_x_, cy = frame_centre_y_, r = radius_;
  if (Reader_MagnifierRenderFrame(pack_, frame_size_, frame_.get(), &cx, &cy, &r) && r > 0) {
    frame_centre_x_ = cx;
    frame_centre_y_ = cy;
    radius_ = r;
  }
}

void CReader_MagnifierLens::MakeViewer(CReader_DocView* view) {
  ReleaseViewer();
  if (!view) return;
  viewer_ = view->CreatePageViewer(this);
  document_ = viewer_ ? view->GetDocument() : nullptr;
  viewer_view_ = viewer_ ? view : nullptr;
}

void CReader_MagnifierLens::ReleaseViewer() {
  StopTimer();
  if (viewer_) viewer_->Release();
  viewer_ = nullptr;
  document_ = nullptr;
  viewer_view_ = nullptr;
}

void CReader_MagnifierLens::ReleaseViewerOf(IReader_Document* document) {
  if (viewer_ && (!document || document == document_)) ReleaseViewer();
}

void CReader_MagnifierLens::ForgetView(CReader_DocView* view) {
  if (!view) return;
  if (viewer_ && viewer_view_ == view) ReleaseViewer();
  if (page_view_ && page_view_->GetDocView() == view) {
    page_view_ = nullptr;
    previous_ = current_ = RECT{0, 0, 0, 0};
  }
}

void CReader_MagnifierLens::StartTimer() {
  if (document_) document_->SetStateValue(kBusyKind, 1);
  HWND window = GetTimerWindow();
  if (window && !timer_on_) timer_on_ = SetTimer(window, kRenderTimer, 0, nullptr) != 0;
}

void CReader_MagnifierLens::StopTimer() {
  if (document_ && (!app_ || app_->IsDocumentOpen(document_)))
    document_->SetStateValue(kBusyKind, 0);
  if (timer_on_) {
    if (HWND window = GetTimerWindow()) KillTimer(window, kRenderTimer);
  }
  timer_on_ = false;
}

bool CReader_MagnifierLens::PageViewAlive() const {
  return page_view_ && (!app_ || app_->IsValidPageView(page_view_));
}

HWND CReader_MagnifierLens::PageWindow() const {
  return PageViewAlive() ? page_view_->GetWindowHandle() : nullptr;
}

void CReader_MagnifierLens::Repaint() {
  HWND window = PageWindow();
  if (!window) return;
  RECT area = current_;
  if (!mld::IsEmpty(previous_)) {
    area.left = std::min(area.left, previous_.left);
    area.top = std::min(area.top, previous_.top);
    area.right = std::max(area.right, previous_.right);
    area.bottom = std::max(area.bottom, previous_.bottom);
  }
  if (!mld::IsEmpty(area)) InvalidateRect(window, &area, FALSE);
}

void CReader_MagnifierLens::MoveTo(const POINT& point) {
  if (!PageViewAlive()) return;
  last_point_ = point;
  CReader_DocView* view = page_view_->GetDocView();
  IReader_Document* document = view ? view->GetDocument() : nullptr;
  if (view && (document != document_ || !viewer_)) MakeViewer(view);

  previous_ = current_;
  current_ = mld::Around(point, frame_size_);
  Repaint();

  pointer_ = point;
  if (!viewer_) return;
  viewer_->SetWindowSize(2 * radius_, 2 * radius_);
  float x = 0, y = 0;
  page_view_->DeviceToPage(point.x, point.y, &x, &y);
  const double zoom = Reader_MagnifierSharedSettings().magnify * page_view_->GetZoom();
  viewer_->ShowPagePoint(page_view_->GetPageIndex(), zoom, x, y);
  StartTimer();
}

void CReader_MagnifierLens::MoveAgain() {
  const POINT last = last_point_;
  pointer_ = POINT{-1, -1};
  if (last.x != -1 || last.y != -1) MoveTo(last);
}

void CReader_MagnifierLens::OnTimerTick() {
  if (!viewer_ || !document_ || document_->GetStateValue(kBusyKind) == 0 || !viewer_->RenderStep())
    StopTimer();
  Repaint();
}

void CReader_MagnifierLens::OnViewerRenderComplete() {
  StopTimer();
  Repaint();
}

void CReader_MagnifierLens::Draw(HDC dc) {
  if (!dc || !PageViewAlive() || mld::IsEmpty(current_) || radius_ <= 0) return;
  const Reader_MagnifierSettings& settings = Reader_MagnifierSharedSettings();
  const int32_t r = radius_;
  const int32_t d = 2 * r + 1;
  const POINT p = pointer_;

  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  void* bits = nullptr;
  HBITMAP picture = mld::TopDownDib(dc, d, d, &bits);
  if (picture && bits) {
    HGDIOBJ old = SelectObject(memory, picture);
    std::memset(bits, 0, static_cast<size_t>(d) * d * 4);
    if (CKL_Bitmap* rendered = viewer_ ? viewer_->GetBitmap() : nullptr) {
      CKL_WindowsDevice device(memory, false);
      device.SetDIBits(rendered, 0, 0);
    }
    GdiFlush();
    if (settings.bulge) {
      std::vector<uint32_t> flat(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + static_cast<size_t>(d) * d);
      Reader_MagnifierBulge(flat.data(), static_cast<uint32_t*>(bits), r);
    }
    const int saved = SaveDC(dc);
    HRGN clip = CreateEllipticRgn(p.x - r - 2, p.y - r - 2, p.x + r + 3, p.y + r + 3);
    if (clip) {
      ExtSelectClipRgn(dc, clip, RGN_AND);
      DeleteObject(clip);
    }
    BitBlt(dc, p.x - r, p.y - r, d, d, memory, 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
    SelectObject(memory, old);
  }
  if (picture) DeleteObject(picture);

  // The frame, blended: its pixels premultiplied by their alpha.
  const int32_t s = frame_size_;
  void* frame_bits = nullptr;
  HBITMAP frame =
      frame_ && frame_->GetWidth() == s ? mld::TopDownDib(dc, s, s, &frame_bits) : nullptr;
  if (frame && frame_bits) {
    auto* out = static_cast<KL_BYTE*>(frame_bits);
    for (int32_t y = 0; y < s; ++y) {
      const KL_BYTE* in = frame_->GetScanline(y);
      KL_BYTE* row = out + static_cast<size_t>(y) * s * 4;
      for (int32_t x = 0; x < s; ++x) {
        const KL_BYTE a = in[x * 4 + 3];
        for (int c = 0; c < 3; ++c) row[x * 4 + c] = static_cast<KL_BYTE>(in[x * 4 + c] * a / 255);
        row[x * 4 + 3] = a;
      }
    }
    HGDIOBJ old = SelectObject(memory, frame);
    const int32_t offset = r + 5 * settings.level + 8;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, p.x - offset, p.y - offset, s, s, memory, 0, 0, s, s, blend);
    SelectObject(memory, old);
  }
  if (frame) DeleteObject(frame);
  DeleteDC(memory);
}
