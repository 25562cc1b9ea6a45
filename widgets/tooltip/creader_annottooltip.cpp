#include "widgets/tooltip/creader_annottooltip.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_graphstatedata.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "widgets/cpwl_fontresolver.h"
#include "widgets/cpwl_label.h"

namespace annottooltip_detail {

constexpr char16_t kClassName[] = u"KelstReaderAnnotTooltipClass";
constexpr int32_t kMaxTitle = 30;
constexpr int32_t kTextLimit = 5000;
constexpr KL_FLOAT kLayoutWidth = 340;
constexpr KL_FLOAT kLayoutHeight = 14;
constexpr KL_UINT32 kShadow = 0x647D7D7D;
constexpr KL_UINT32 kBox = 0xFFFAFADC;
constexpr KL_UINT32 kFrame = 0xFF0A0A0A;

Reader_TooltipSystemHandleSource g_system_handle_source = nullptr;

bool RegisterTooltipClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = FwGetInstanceHandle();
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kClassName;
    wc.style |= CS_GLOBALCLASS;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

CPWL_CreateParam LabelParam(CPWL_FontResolver* fonts, KL_DWORD style) {
  CPWL_CreateParam param;
  param.rect = CKL_FloatRect(0, kLayoutWidth, 0, kLayoutHeight);
  param.font_provider = fonts;
  param.style = style;
  param.border_width = 1;
  param.border_color = CPWL_Color(PWL_COLORTYPE_TRANSPARENT);
  param.text_color = CPWL_Color(PWL_COLORTYPE_RGB, 0, 0, 0);
  param.transparency = 255;
  param.font_size = 14;
  param.dash = CPWL_Dash(3, 0, 0);
  param.child_matrix = CKL_Matrix();
  return param;
}

// Lays the label out in the 340 x 14 layout box and answers its content
// box.
CKL_FloatRect LayOut(CPWL_Label* label) {
  label->Move(CKL_FloatRect(0, kLayoutWidth, 0, kLayoutHeight), true, false);
  return label->GetContentRect();
}

bool IsTrailingBlank(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == u' ';
}

void DestroyLabel(std::unique_ptr<CPWL_Label>& label) {
  if (label) label->Destroy();
  label.reset();
}

}  // namespace annottooltip_detail

namespace att = annottooltip_detail;

void Reader_SetTooltipSystemHandleSource(Reader_TooltipSystemHandleSource source) {
  att::g_system_handle_source = source;
}

// ---- CReader_AnnotTooltipWnd -----------------------------------------------

CReader_AnnotTooltipWnd::CReader_AnnotTooltipWnd(void* app) : app_(app) {
  CPWL_SystemHandle* system =
      att::g_system_handle_source ? att::g_system_handle_source(app_) : nullptr;
  font_resolver_ = std::make_unique<CPWL_FontResolver>(system);
  font_resolver_->Setup(nullptr);
  title_ = std::make_unique<CPWL_Label>();
  title_->Create(att::LabelParam(font_resolver_.get(), 0x4000084));
  contents_ = std::make_unique<CPWL_Label>();
  contents_->Create(att::LabelParam(font_resolver_.get(), 0x4000485));
  title_->SetMaxLength(att::kTextLimit);
  contents_->SetMaxLength(att::kTextLimit);
}

CReader_AnnotTooltipWnd::~CReader_AnnotTooltipWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    RepaintParentUnder();
    DestroyWindow();
  }
  att::DestroyLabel(title_);
  att::DestroyLabel(contents_);
}

BOOL CReader_AnnotTooltipWnd::CreateTooltip(HWND parent) {
  if (!att::RegisterTooltipClass()) return FALSE;
  return CreateEx(0, att::kClassName, nullptr, WS_CHILD, RECT{0, 0, 0, 0}, parent, 0);
}

void CReader_AnnotTooltipWnd::SetPosition(int32_t x, int32_t y) {
  position_x_ = x;
  position_y_ = y;
}

void CReader_AnnotTooltipWnd::SetContents(const CKL_WideString& text) { contents_->SetText(text); }
void CReader_AnnotTooltipWnd::SetTitle(const CKL_WideString& text) { title_->SetText(text); }
CKL_WideString CReader_AnnotTooltipWnd::GetContents() const { return contents_->GetText(); }
CKL_WideString CReader_AnnotTooltipWnd::GetTitle() const { return title_->GetText(); }

void CReader_AnnotTooltipWnd::Show(int32_t show) {
  if (!m_hWnd) return;
  if (!show) {
    if (::IsWindowVisible(m_hWnd)) RepaintParentUnder();
    ::ShowWindow(m_hWnd, SW_HIDE);
    return;
  }
  has_last_ = false;
  const bool has_title = !title_->GetText().IsEmpty();
  const bool has_contents = !contents_->GetText().IsEmpty();
  int32_t w1 = 0;
  int32_t w2 = 0;
  int32_t c = 0;
  int32_t total = 0;
  if (has_title) {
    const CKL_FloatRect box = att::LayOut(title_.get());
    w1 = static_cast<int32_t>(box.right - box.left);
    const int32_t h1 = static_cast<int32_t>(box.top - box.bottom);
    title_x_ = 4;
    title_left_ = 4;
    title_right_ = w1 + 4;
    title_baseline_ = h1 + 4;
    title_->Move(CKL_FloatRect(0, static_cast<KL_FLOAT>(w1 + 1), 0, static_cast<KL_FLOAT>(h1)),
                 true, false);
    c = has_contents ? h1 + 14 : h1;
    total = has_contents ? c : 0;
  }
  if (has_contents) {
    const CKL_FloatRect box = att::LayOut(contents_.get());
    w2 = static_cast<int32_t>(box.right - box.left);
    const int32_t h2 = static_cast<int32_t>(box.top - box.bottom);
    total += h2;
    contents_x_ = 4;
    contents_top_ = c + 4;
    contents_right_ = w2 + 4;
    contents_baseline_ = h2 + c + 4;
    contents_->Move(CKL_FloatRect(0, static_cast<KL_FLOAT>(w2 + 1), 0, static_cast<KL_FLOAT>(h2)),
                    true, false);
  }
  if (!has_title && !has_contents) return;
  const int32_t height = total < 14 ? 26 : total + 12;
  const int32_t width = std::max(w1, w2) + 12;
  RECT rect{position_x_, position_y_, position_x_ + width, position_y_ + height};
  RECT client{};
  if (HWND parent = ::GetParent(m_hWnd); parent && ::GetClientRect(parent, &client)) {
    if (rect.right > client.right) OffsetRect(&rect, client.right - rect.right, 0);
    if (rect.bottom > client.bottom) OffsetRect(&rect, 0, client.bottom - rect.bottom);
  }
  ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  ::ShowWindow(m_hWnd, SW_SHOWNA);
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// The tip draws over the page view's own pixels (its brush is the null
// one): when it goes, the page is drawn there again.
void CReader_AnnotTooltipWnd::RepaintParentUnder() {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  RECT area{};
  ::GetWindowRect(m_hWnd, &area);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
  ::InvalidateRect(parent, &area, TRUE);
}

BOOL CReader_AnnotTooltipWnd::OnEraseBkgnd(HDC) { return TRUE; }

void CReader_AnnotTooltipWnd::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int32_t w = client.right - client.left;
  const int32_t h = client.bottom - client.top;
  {
    CKL_WindowsDevice device(dc, false);
    device.FillRect(KL_RECT{client.left + 3, client.top + 3, client.right, client.bottom},
                    att::kShadow);
    device.SaveState();
    device.SetClipRect(KL_RECT{0, 0, w - 2, h - 2});
    CKL_PathData box;
    box.AppendRect(0, 0, static_cast<KL_FLOAT>(w - 2), static_cast<KL_FLOAT>(h - 2));
    CKL_GraphStateData state;
    state.line_width_ = 1;
    device.DrawPath(&box, nullptr, &state, att::kBox, att::kFrame, KL_FILL_WINDING);
    device.RestoreState(false);
    const bool has_contents = !contents_->GetText().IsEmpty();
    if (!title_->GetText().IsEmpty()) {
      const CKL_Matrix title_matrix(1, 0, 0, -1, static_cast<KL_FLOAT>(title_x_),
                                    static_cast<KL_FLOAT>(title_baseline_));
      title_->DrawAppearance(&device, &title_matrix);
      if (has_contents) {
        const CKL_Matrix line_matrix(1, 0, 0, -1, static_cast<KL_FLOAT>(title_x_),
                                     static_cast<KL_FLOAT>(title_baseline_ + 14));
        CKL_PathData line;
        line.SetPointCount(2);
        line.SetPoint(0, 0, 7, KL_PT_MOVETO);
        line.SetPoint(1, static_cast<KL_FLOAT>(w - 8), 7, KL_PT_LINETO);
        device.DrawPath(&line, &line_matrix, &state, 0, att::kFrame, KL_FILL_NONE);
      }
    }
    if (has_contents) {
      const CKL_Matrix contents_matrix(1, 0, 0, -1, static_cast<KL_FLOAT>(contents_x_),
                                       static_cast<KL_FLOAT>(contents_baseline_));
      contents_->DrawAppearance(&device, &contents_matrix);
    }
  }
  EndPaint(m_hWnd, &paint);
}

void CReader_AnnotTooltipWnd::OnLButtonDown(UINT, POINT) { Show(0); }

void CReader_AnnotTooltipWnd::OnMouseMove(UINT, POINT point) {
  if (!::IsWindowVisible(m_hWnd)) return;
  if (has_last_ && (std::abs(point.x - last_x_) > 1 || std::abs(point.y - last_y_) > 1)) Show(0);
  last_x_ = point.x;
  last_y_ = point.y;
  has_last_ = true;
}

// ---- CReader_AnnotTooltip --------------------------------------------------

CReader_AnnotTooltip::CReader_AnnotTooltip(void* app, HWND parent) : parent_(parent), app_(app) {}

CReader_AnnotTooltip::~CReader_AnnotTooltip() = default;

CReader_AnnotTooltipWnd* CReader_AnnotTooltip::EnsureWindow() {
  if (!window_) window_.reset(new (std::nothrow) CReader_AnnotTooltipWnd(app_));
  if (!window_) return nullptr;
  if (!window_->m_hWnd || !::IsWindow(window_->m_hWnd)) {
    if (window_->m_hWnd) window_->Detach();
    if (!window_->CreateTooltip(parent_)) {
      window_.reset();
      return nullptr;
    }
  }
  return window_.get();
}

void CReader_AnnotTooltip::Show(int32_t show) {
  if (CReader_AnnotTooltipWnd* window = EnsureWindow()) window->Show(show);
}

void CReader_AnnotTooltip::SetPosition(const POINT& point) {
  if (CReader_AnnotTooltipWnd* window = EnsureWindow()) window->SetPosition(point.x, point.y);
}

void CReader_AnnotTooltip::SetContents(const CKL_WideString& text) {
  CReader_AnnotTooltipWnd* window = EnsureWindow();
  if (!window) return;
  int32_t length = text.GetLength();
  while (length > 0 && att::IsTrailingBlank(static_cast<char16_t>(text.GetAt(length - 1))))
    --length;
  window->SetContents(text.Left(length));
}

void CReader_AnnotTooltip::SetTitle(const CKL_WideString& text) {
  CReader_AnnotTooltipWnd* window = EnsureWindow();
  if (!window) return;
  if (text.GetLength() > att::kMaxTitle) {
    CKL_WideString cut = text.Left(att::kMaxTitle);
    cut += u"...";
    window->SetTitle(cut);
  } else {
    window->SetTitle(text);
  }
}

HWND CReader_AnnotTooltip::GetWindow() const { return window_ ? window_->m_hWnd : nullptr; }

CKL_WideString CReader_AnnotTooltip::GetContents() const {
  return window_ ? window_->GetContents() : CKL_WideString();
}

CKL_WideString CReader_AnnotTooltip::GetTitle() const {
  return window_ ? window_->GetTitle() : CKL_WideString();
}

CReader_AnnotTooltip* Reader_CreateAnnotTooltip(void* app, HWND parent) {
  return new (std::nothrow) CReader_AnnotTooltip(app, parent);
}

void Reader_DestroyAnnotTooltip(CReader_AnnotTooltip* tooltip) { delete tooltip; }
