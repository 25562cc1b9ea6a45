#include "platform/framework/fw_view.h"

#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_gdi.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_splitter_wnd.h"
#include "platform/win/win_input.h"

const FwRuntimeClass FwView::kClass = FwRuntimeClassOf<FwView, FwWnd>("FwView");

namespace {

constexpr FwCmdEntry kViewCommands[] = {
    FwOnUpdate<&FwView::OnUpdateFilePrintPreview>(ID_FILE_PRINT_PREVIEW),
    FwOnCommand<&FwView::OnFilePrint>(ID_FILE_PRINT),
    FwOnCommand<&FwView::OnFilePrintDirect>(ID_FILE_PRINT_DIRECT),
};

}  // namespace

const FwCmdMap FwView::kCommandMap{&FwWnd::kCommandMap, kViewCommands};

FwView::~FwView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

FwFrameWnd* FwView::GetParentFrame() const { return FwGetParentFrame(m_hWnd); }

FwScrollBar* FwView::GetScrollBarCtrl(int bar) const {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  auto* splitter =
      parent ? FwDynamicDowncast<FwSplitterWnd>(FwWnd::FromHandlePermanent(parent)) : nullptr;
  return splitter ? FwDynamicDowncast<FwScrollBar>(splitter->GetScrollBarFor(this, bar)) : nullptr;
}

void FwView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void FwView::OnUpdate(FwView*, LPARAM, FwObject*) { Invalidate(TRUE); }

void FwView::OnActivateView(BOOL activate, FwView*, FwView*) {
  if (!activate || !m_hWnd) return;
  // Only a view in the active top-level window takes the focus.
  const HWND root = GetAncestor(m_hWnd, GA_ROOT);
  if (root && GetActiveWindow() == root) {
    const HWND focus = GetFocus();
    if (focus != m_hWnd && !IsChild(m_hWnd, focus)) SetFocus();
  }
}

BOOL FwView::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (FwWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, info);
}

BOOL FwView::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style |= WS_CLIPSIBLINGS;
  return FwWnd::PreCreateWindow(cs);
}

int FwView::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  auto* context = cs ? static_cast<FwCreateContext*>(cs->lpCreateParams) : nullptr;
  if (context && context->current_doc) context->current_doc->AddView(this);
  return 0;
}

void FwView::OnDestroy() {
  if (FwFrameWnd* frame = GetParentFrame()) {
    if (frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
  }
  FwWnd::OnDestroy();
}

void FwView::OnPaint() {
  FwPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

int FwView::OnMouseActivate(FwWnd* top, UINT hit_test, UINT message) {
  const int result = FwWnd::OnMouseActivate(top, hit_test, message);
  if (result == MA_NOACTIVATEANDEAT || result == MA_ACTIVATEANDEAT) return result;
  if (FwFrameWnd* frame = GetParentFrame()) {
    const HWND focus = GetFocus();
    if (frame->GetActiveView() == this && focus != m_hWnd && !IsChild(m_hWnd, focus)) {
      OnActivateView(TRUE, this, this);
    } else {
      frame->SetActiveView(this);
    }
  }
  return result;
}

BOOL FwView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_INITIALUPDATE) {
    OnInitialUpdate();
    *result = 0;
    return TRUE;
  }
  return FwWnd::OnMessage(message, wParam, lParam, result);
}

void FwView::PostNcDestroy() { delete this; }

void FwView::OnUpdateFilePrintPreview(FwCmdUI* state) { state->Enable(FALSE); }
