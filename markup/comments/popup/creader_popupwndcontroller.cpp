#include "markup/comments/popup/creader_popupwndcontroller.h"

#include <new>

#include "markup/comments/popup/creader_popupwnd.h"
#include "platform/win/win.h"
#include "widgets/cpwl_note.h"

CReader_PopupWndControllerImp::CReader_PopupWndControllerImp(CReader_PageView* page_view,
                                                             CPWL_FontResolver* font_resolver,
                                                             CPWL_NoteNotify* notify)
    : page_view_(page_view), notify_(notify), font_resolver_(font_resolver) {}

CReader_PopupWndControllerImp::~CReader_PopupWndControllerImp() {
  if (window_ && window_->m_hWnd && ::IsWindow(window_->m_hWnd)) window_->DestroyWindow();
  window_.reset();
}

CReader_PopupWnd* CReader_PopupWndControllerImp::ObtainWindow() {
  if (!page_view_) return nullptr;
  if (!window_) {
    window_.reset(new (std::nothrow) CReader_PopupWnd(page_view_, font_resolver_, this, notify_));
    if (!window_) return nullptr;
  }
  if (!window_->IsCreated() && !window_->CreatePopup()) return nullptr;
  return window_.get();
}

int32_t CReader_PopupWndControllerImp::Move(const KL_RECT& rect) {
  if (CReader_PopupWnd* window = ObtainWindow())
    window->MoveTo(rect, true, true, true, false, true);
  return 1;
}

void CReader_PopupWndControllerImp::SetNoCopy(int32_t no_copy) {
  if (CReader_PopupWnd* window = ObtainWindow())
    window->SetStyleBits(PWL_EDIT_NOCOPY, no_copy != 0);
}

void CReader_PopupWndControllerImp::SetReadOnly(int32_t read_only) {
  if (CReader_PopupWnd* window = ObtainWindow())
    window->SetStyleBits(PWL_STYLE_READONLY, read_only != 0);
}

void CReader_PopupWndControllerImp::SetNotifyEnabled(int32_t enabled) {
  if (CReader_PopupWnd* window = ObtainWindow()) window->SetNotifyEnabled(enabled);
}

void CReader_PopupWndControllerImp::SetDimWhenInactive(int32_t dim) {
  if (CReader_PopupWnd* window = ObtainWindow()) window->SetDimWhenInactive(dim);
}

void CReader_PopupWndControllerImp::Show(int32_t show) {
  if (CReader_PopupWnd* window = ObtainWindow()) window->Show(show);
}

void CReader_PopupWndControllerImp::SetAnchor(const POINT& point) {
  if (CReader_PopupWnd* window = ObtainWindow()) window->SetAnchor(point);
}

CPWL_NoteItemAccess* CReader_PopupWndControllerImp::GetFocusedItem() {
  CReader_PopupWnd* window = ObtainWindow();
  CPWL_Note* note = window ? window->GetNote() : nullptr;
  return note ? note->GetFocusedItem() : nullptr;
}

void CReader_PopupWndControllerImp::MoveTo(const KL_RECT& rect) { Move(rect); }

void CReader_PopupWndControllerImp::ShowConnector(int32_t show) {
  if (CReader_PopupWnd* window = ObtainWindow()) window->ShowConnector(show);
}

void CReader_PopupWndControllerImp::SetIconKind(int32_t kind) {
  CReader_PopupWnd* window = ObtainWindow();
  if (!window || !window->GetNote()) return;
  window->GetNote()->SetIconType(kind);
  window->RepaintParentArea();
}

void CReader_PopupWndControllerImp::RepaintParentArea() {
  if (CReader_PopupWnd* window = ObtainWindow()) window->RepaintParentArea();
}

void CReader_PopupWndControllerImp::FocusItem(CPWL_NoteItemAccess* item) {
  if (CReader_PopupWnd* window = ObtainWindow()) window->FocusItem(item);
}

void CReader_PopupWndControllerImp::BringToTop() {
  if (CReader_PopupWnd* window = ObtainWindow()) {
    ::SetWindowPos(window->m_hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING);
  }
}

void CReader_PopupWndControllerImp::RetranslateTexts() {
  if (CReader_PopupWnd* window = ObtainWindow()) window->RetranslateTexts();
}

void CReader_PopupWndControllerImp::EndEdit() {
  CReader_PopupWnd* window = ObtainWindow();
  if (window && window->IsFocused()) window->Deactivate(1);
}

int32_t CReader_PopupWndControllerImp::IsVisible() {
  CReader_PopupWnd* window = ObtainWindow();
  return window && ::IsWindowVisible(window->m_hWnd) ? 1 : 0;
}

int32_t CReader_PopupWndControllerImp::IsWindow() {
  CReader_PopupWnd* window = ObtainWindow();
  return window && ::IsWindow(window->m_hWnd) ? 1 : 0;
}

CPWL_NoteItemAccess* CReader_PopupWndControllerImp::GetOwnItem() {
  CReader_PopupWnd* window = ObtainWindow();
  return window && window->GetNote() ? window->GetNote()->GetAccess() : nullptr;
}

void CReader_PopupWndControllerImp::GetRect(KL_RECT* out) {
  if (!out) return;
  *out = KL_RECT{0, 0, 0, 0};
  if (CReader_PopupWnd* window = ObtainWindow()) window->GetRect(out);
}

void CReader_PopupWndControllerImp::GetAnchor(POINT* out) {
  if (!out) return;
  *out = POINT{0, 0};
  if (CReader_PopupWnd* window = ObtainWindow()) *out = window->GetAnchor();
}

HWND CReader_PopupWndControllerImp::GetHwnd() {
  CReader_PopupWnd* window = ObtainWindow();
  return window ? window->m_hWnd : nullptr;
}

void CReader_PopupWndControllerImp::Replace() {
  if (CReader_PopupWnd* window = ObtainWindow()) window->Replace();
}

void CReader_PopupWndControllerImp::RepaintCaptionArea() {
  if (CReader_PopupWnd* window = ObtainWindow()) window->RepaintCaptionArea();
}
