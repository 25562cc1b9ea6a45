// The main frame's drop target and the frame's answers to what it forwards.
#include "app/core/frame/cmainframe.h"
#include "app/core/frame/cmainframe_droptarget.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_window.h"

namespace {

LRESULT Forward(FwWnd* wnd, UINT message, const CMainFrameDropNotice& notice) {
  if (!wnd || !IsWindow(wnd->m_hWnd)) return 0;
  return SendMessageW(wnd->m_hWnd, message, 0, reinterpret_cast<LPARAM>(&notice));
}

}  // namespace

DROPEFFECT CMainFrameDropTarget::OnDragEnter(FwWnd* wnd, FwOleDataObject* data, DWORD key_state,
                                             POINT point) {
  const CMainFrameDropNotice notice{data, key_state, DROPEFFECT_NONE, DROPEFFECT_NONE, point};
  enter_effect_ = static_cast<DROPEFFECT>(Forward(wnd, kReaderDragEnterMessage, notice));
  return enter_effect_;
}

DROPEFFECT CMainFrameDropTarget::OnDragOver(FwWnd*, FwOleDataObject*, DWORD, POINT) {
  return enter_effect_;
}

void CMainFrameDropTarget::OnDragLeave(FwWnd*) { enter_effect_ = DROPEFFECT_NONE; }

DROPEFFECT CMainFrameDropTarget::OnDropEx(FwWnd* wnd, FwOleDataObject* data,
                                          DROPEFFECT default_effect, DROPEFFECT effects,
                                          POINT point) {
  const CMainFrameDropNotice notice{data, 0, default_effect, effects, point};
  return static_cast<DROPEFFECT>(Forward(wnd, kReaderDropExMessage, notice));
}

BOOL CMainFrameDropTarget::OnDrop(FwWnd* wnd, FwOleDataObject* data, DROPEFFECT effect,
                                  POINT point) {
  enter_effect_ = DROPEFFECT_NONE;
  const CMainFrameDropNotice notice{data, 0, effect, DROPEFFECT_NONE, point};
  return Forward(wnd, kReaderDropMessage, notice) != 0;
}

void CMainFrame::RegisterDropTarget() {
  if (!drop_target_) drop_target_ = std::make_unique<CMainFrameDropTarget>();
  drop_registered_ = drop_target_->Register(this) != FALSE;
}

DWORD CMainFrame::OnDragEnter(FwOleDataObject* data) {
  return data && (data->IsDataAvailable(CF_TEXT) || data->IsDataAvailable(CF_HDROP))
             ? DROPEFFECT_COPY
             : DROPEFFECT_NONE;
}

DWORD CMainFrame::OnDropEx() { return static_cast<DWORD>(-1); }

BOOL CMainFrame::OnDrop(FwOleDataObject* data) {
  if (!data || !drop_registered_ || !::IsWindowEnabled(m_hWnd)) return FALSE;
  // Opening what was dropped waits for the frame's document opening; until
  // then a drop is refused rather than reported as done.
  return FALSE;
}

bool CMainFrame::OnDropTargetMessage(UINT message, LPARAM lParam, LRESULT* result) {
  if (message < kReaderDragEnterMessage || message > kReaderDropExMessage) return false;
  const auto* notice = reinterpret_cast<const CMainFrameDropNotice*>(lParam);
  FwOleDataObject* data = notice ? notice->data : nullptr;
  if (message == kReaderDragEnterMessage)
    *result = static_cast<LRESULT>(OnDragEnter(data));
  else if (message == kReaderDropExMessage)
    *result = static_cast<LRESULT>(static_cast<int32_t>(OnDropEx()));
  else
    *result = OnDrop(data);
  return true;
}
