// The annotation tooltip over the platform's tooltip control: one tool with
// TTF_TRACK | TTF_ABSOLUTE, so the tip shows at once exactly where it is
// put and stays until hidden.
#include "widgets/tooltip/creader_annottooltip.h"

#include <string>

#include "platform/controls/controls_api.h"
#include "platform/win/win.h"

namespace annottooltip_detail {

// The one tool of the tip.
constexpr UINT_PTR kToolId = 1;

TTTOOLINFOW ToolInfo(HWND owner) {
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  info.hwnd = owner;
  info.uId = kToolId;
  return info;
}

}  // namespace annottooltip_detail

using namespace annottooltip_detail;

CReader_AnnotTooltip::CReader_AnnotTooltip(void* app, HWND owner) : app_(app), owner_(owner) {}

CReader_AnnotTooltip::~CReader_AnnotTooltip() {
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

bool CReader_AnnotTooltip::EnsureWindow() {
  if (window_ && IsWindow(window_)) return true;
  // The program registers the controls at start-up; a holder used earlier
  // (or alone, as in tests) still finds the class.
  plat::RegisterSystemControls();
  window_ = CreateWindowExW(WS_EX_TOPMOST, u"tooltips_class32", nullptr, WS_POPUP, 0, 0, 0, 0,
                            owner_, nullptr, nullptr, nullptr);
  if (!window_) return false;
  std::u16string text(static_cast<const char16_t*>(text_), static_cast<size_t>(text_.GetLength()));
  TTTOOLINFOW info = ToolInfo(owner_);
  info.lpszText = text.data();
  SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  if (!title_.IsEmpty()) SendTitle();
  return true;
}

void CReader_AnnotTooltip::Show(bool show) {
  if (!EnsureWindow()) return;
  TTTOOLINFOW info = ToolInfo(owner_);
  SendMessageW(window_, TTM_TRACKACTIVATE, show ? TRUE : FALSE, reinterpret_cast<LPARAM>(&info));
}

void CReader_AnnotTooltip::MoveTo(const POINT& point) {
  if (!EnsureWindow()) return;
  SendMessageW(window_, TTM_TRACKPOSITION, 0, MAKELPARAM(point.x, point.y));
}

void CReader_AnnotTooltip::SetText(const CKL_WideString& text) {
  text_ = text;
  if (!window_ || !IsWindow(window_)) return;
  std::u16string copy(static_cast<const char16_t*>(text_), static_cast<size_t>(text_.GetLength()));
  TTTOOLINFOW info = ToolInfo(owner_);
  info.lpszText = copy.data();
  SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CReader_AnnotTooltip::SetTitle(const CKL_WideString& title) {
  title_ = title;
  if (window_ && IsWindow(window_)) SendTitle();
}

void CReader_AnnotTooltip::SendTitle() {
  std::u16string copy(static_cast<const char16_t*>(title_),
                      static_cast<size_t>(title_.GetLength()));
  // No icon (TTI_NONE).
  SendMessageW(window_, TTM_SETTITLEW, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

CReader_AnnotTooltip* Reader_CreateAnnotTooltip(void* app, HWND owner) {
  return new CReader_AnnotTooltip(app, owner);
}

void Reader_DestroyAnnotTooltip(CReader_AnnotTooltip* tooltip) { delete tooltip; }
