#include "platform/kit/kit_ole.h"

#include "platform/win/win_window.h"

const FwRuntimeClass KitOleServerDoc::kClass =
    FwRuntimeClassOf<KitOleServerDoc, FwOleServerDoc>("KitOleServerDoc");
const FwRuntimeClass KitOleDocIPFrameWnd::kClass =
    FwRuntimeClassOf<KitOleDocIPFrameWnd, FwOleDocIPFrameWnd>("KitOleDocIPFrameWnd");
const FwRuntimeClass KitOleCntrFrameWnd::kClass =
    FwRuntimeClassOf<KitOleCntrFrameWnd, KitFrameWnd>("KitOleCntrFrameWnd");

KitOleServerDoc::~KitOleServerDoc() = default;

void KitOleServerDoc::OnCloseDocument() { FwOleServerDoc::OnCloseDocument(); }

BOOL KitOleServerDoc::OnSaveDocument(LPCWSTR path) { return FwOleServerDoc::OnSaveDocument(path); }

void KitOleServerDoc::OnShowDocument(BOOL show) { FwOleServerDoc::OnShowDocument(show); }

BOOL KitOleDocIPFrameWnd::OnCreateControlBars(FwFrameWnd*, FwFrameWnd*) { return TRUE; }

BOOL KitOleDocIPFrameWnd::BuildSharedMenu() { return TRUE; }

void KitOleDocIPFrameWnd::OnDestroy() {
  // The frame may delete itself once its window is gone.
  for (HWND up = ::GetParent(m_hWnd); up; up = ::GetParent(up))
    if (auto* container = FwDynamicDowncast<KitOleCntrFrameWnd>(FwWnd::FromHandlePermanent(up)))
      if (container->GetInPlaceFrame() == this) container->SetInPlaceFrame(nullptr);
  KitDockingFrame<FwOleDocIPFrameWnd>::OnDestroy();
}

BOOL KitOleDocIPFrameWnd::OnShowPopupMenu(KitPopupMenu*) { return TRUE; }

BOOL KitOleDocIPFrameWnd::OnMenuButtonToolHitTest(KitToolbarButton*, std::u16string&) {
  return FALSE;
}

BOOL KitOleDocIPFrameWnd::GetToolbarButtonToolTipText(KitToolbarButton*, std::u16string&) {
  return FALSE;
}

BOOL KitOleDocIPFrameWnd::GetToolbarButtonDescription(KitToolbarButton*, std::u16string&) {
  return FALSE;
}

BOOL KitOleCntrFrameWnd::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (in_place_ && in_place_->m_hWnd && in_place_->OnCmdMsg(id, code, extra, info)) return TRUE;
  return KitFrameWnd::OnCmdMsg(id, code, extra, info);
}

BOOL KitOleCntrFrameWnd::DestroyWindow() {
  if (KitOleDocIPFrameWnd* in_place = in_place_; in_place && in_place->m_hWnd) {
    in_place_ = nullptr;
    in_place->DestroyWindow();
  }
  return KitFrameWnd::DestroyWindow();
}
