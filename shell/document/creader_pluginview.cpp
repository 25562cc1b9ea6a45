#include "shell/document/creader_pluginview.h"

#include "platform/win/win_window.h"
#include "shell/document/creader_pluginchildframe.h"

const FwRuntimeClass CReader_PluginView::kClass =
    FwRuntimeClassOf<CReader_PluginView, FwView>("CReader_PluginView");

BOOL CReader_PluginView::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style &= ~static_cast<LONG>(WS_BORDER);
  return FwView::PreCreateWindow(cs);
}

BOOL CReader_PluginView::PreTranslateMessage(MSG* message) {
  if (pre_translate_ && pre_translate_(message)) return TRUE;
  return FwView::PreTranslateMessage(message);
}

// Everything in the tab is the plug-in's own drawing.
void CReader_PluginView::OnDraw(FwDC* dc) { (void)dc; }

CReader_PluginWndHandler* CReader_PluginView::GetWndHandler() const {
  auto* frame = FwDynamicDowncast<CReader_PluginChildFrame>(GetParentFrame());
  return frame ? frame->GetWndHandler() : nullptr;
}

void CReader_PluginView::OnSize(UINT type, int cx, int cy) {
  FwView::OnSize(type, cx, cy);
  if (CReader_PluginWndHandler* handler = GetWndHandler()) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    handler->OnSize(m_hWnd, client.left, client.top, client.right, client.bottom);
  }
}

void CReader_PluginView::OnSetFocus(FwWnd* old) {
  FwView::OnSetFocus(old);
  if (CReader_PluginWndHandler* handler = GetWndHandler()) handler->OnSetFocus(m_hWnd, 0);
}
