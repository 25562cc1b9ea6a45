#include "app/objects/ui/creader_statushost.h"

#include "app/chrome/toolbars/creader_viewcombohelper.h"
#include "app/objects/application/ireader_framehost.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

// --- Forwarders ---------------------------------------------------------------

#define READER_FORWARD(call) return handler_ && handler_->call ? 1 : 0

int32_t CReader_StatusHost::OnZoomSlider(int32_t position) {
  READER_FORWARD(OnZoomSlider(position));
}
int32_t CReader_StatusHost::OnStatusPane(intptr_t a, intptr_t b, intptr_t c) {
  READER_FORWARD(OnStatusPane(a, b, c));
}
int32_t CReader_StatusHost::OnZoomText(const CKL_WideString& text) {
  READER_FORWARD(OnZoomText(text));
}
int32_t CReader_StatusHost::GoToPreviousPage() { READER_FORWARD(GoToPreviousPage()); }
int32_t CReader_StatusHost::GoToNextPage() { READER_FORWARD(GoToNextPage()); }
int32_t CReader_StatusHost::GoToFirstPage() { READER_FORWARD(GoToFirstPage()); }
int32_t CReader_StatusHost::GoToLastPage() { READER_FORWARD(GoToLastPage()); }
int32_t CReader_StatusHost::UpdateFirstPage(FwCmdUI* s) { READER_FORWARD(UpdateFirstPage(s)); }
int32_t CReader_StatusHost::UpdatePreviousPage(FwCmdUI* s) {
  READER_FORWARD(UpdatePreviousPage(s));
}
int32_t CReader_StatusHost::UpdateNextPage(FwCmdUI* s) { READER_FORWARD(UpdateNextPage(s)); }
int32_t CReader_StatusHost::UpdateLastPage(FwCmdUI* s) { READER_FORWARD(UpdateLastPage(s)); }
int32_t CReader_StatusHost::UpdateSinglePage(FwCmdUI* s) { READER_FORWARD(UpdateSinglePage(s)); }
int32_t CReader_StatusHost::UpdateFacing(FwCmdUI* s) { READER_FORWARD(UpdateFacing(s)); }
int32_t CReader_StatusHost::UpdateContinuous(FwCmdUI* s) { READER_FORWARD(UpdateContinuous(s)); }
int32_t CReader_StatusHost::UpdateContinuousFacing(FwCmdUI* s) {
  READER_FORWARD(UpdateContinuousFacing(s));
}
int32_t CReader_StatusHost::UpdateNextView(FwCmdUI* s) { READER_FORWARD(UpdateNextView(s)); }
int32_t CReader_StatusHost::UpdatePreviousView(FwCmdUI* s) {
  READER_FORWARD(UpdatePreviousView(s));
}

#undef READER_FORWARD

int32_t CReader_StatusHost::ForwardCommand(int32_t command) {
  switch (command) {
    case kReaderCmdFirstPage:
      return GoToFirstPage();
    case kReaderCmdPreviousPage:
      return GoToPreviousPage();
    case kReaderCmdNextPage:
      return GoToNextPage();
    case kReaderCmdLastPage:
      return GoToLastPage();
    default:
      return 0;
  }
}

int32_t CReader_StatusHost::ForwardUpdate(int32_t command, FwCmdUI* state) {
  switch (command) {
    case kReaderCmdFirstPage:
      return UpdateFirstPage(state);
    case kReaderCmdPreviousPage:
      return UpdatePreviousPage(state);
    case kReaderCmdNextPage:
      return UpdateNextPage(state);
    case kReaderCmdLastPage:
      return UpdateLastPage(state);
    case kReaderCmdSinglePage:
      return UpdateSinglePage(state);
    case kReaderCmdContinuous:
      return UpdateContinuous(state);
    case kReaderCmdFacing:
      return UpdateFacing(state);
    case kReaderCmdContinuousFacing:
      return UpdateContinuousFacing(state);
    case kReaderCmdPreviousView:
      return UpdatePreviousView(state);
    case kReaderCmdNextView:
      return UpdateNextView(state);
    default:
      return 0;
  }
}

// --- The frame's status host ----------------------------------------------------

CReader_FrameStatusHost::CReader_FrameStatusHost(IReader_FrameHost* (*host)()) : host_(host) {}

CReader_FrameStatusHost::~CReader_FrameStatusHost() {
  if (handler_) handler_->Release();
}

KitRibbonSlider* CReader_FrameStatusHost::Slider() const {
  IReader_FrameHost* host = host_ ? host_() : nullptr;
  KitStatusBar* bar = host ? host->GetStatusBar() : nullptr;
  return bar ? FwDynamicDowncast<KitRibbonSlider>(bar->FindElement(kReaderZoomSliderId)) : nullptr;
}

HWND CReader_FrameStatusHost::PageCombo() const {
  IReader_FrameHost* host = host_ ? host_() : nullptr;
  return host ? host->GetPageComboBox() : nullptr;
}

void CReader_FrameStatusHost::SetZoomRange(int32_t minimum, int32_t maximum) {
  if (KitRibbonSlider* slider = Slider()) slider->SetRange(minimum, maximum);
}

void CReader_FrameStatusHost::SetSliderPos(int32_t position) {
  if (KitRibbonSlider* slider = Slider()) slider->SetPos(position);
}

int32_t CReader_FrameStatusHost::GetSliderPos() {
  KitRibbonSlider* slider = Slider();
  return slider ? slider->GetPos() : -1;
}

void CReader_FrameStatusHost::SetStatusText(const CKL_WideString& text) {
  IReader_FrameHost* host = host_ ? host_() : nullptr;
  KitStatusBar* bar = host ? host->GetStatusBar() : nullptr;
  KitRibbonElement* pane = bar ? bar->FindElement(kReaderStatusTextPaneId) : nullptr;
  if (!pane) return;
  pane->SetText(text);
  pane->Redraw();
}

void CReader_FrameStatusHost::FillPageList(int32_t count) {
  labels_.clear();
  for (int32_t i = 0; i < count; ++i) {
    labels_.push_back(CReader_ViewComboHelper::FormatPageOfCount(i, count));
  }
  HWND combo = PageCombo();
  if (!combo) return;
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const CKL_WideString& label : labels_) {
    SendMessageW(combo, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(static_cast<const char16_t*>(label)));
  }
  IReader_FrameHost* host = host_ ? host_() : nullptr;
  const int32_t page = host ? host->GetActiveViewPage() : -1;
  if (page >= 0) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(page), 0);
}

void CReader_FrameStatusHost::SetCurrentPage(int32_t index) {
  HWND combo = PageCombo();
  if (!combo) return;
  if (static_cast<int32_t>(SendMessageW(combo, CB_GETCURSEL, 0, 0)) != index) {
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

void CReader_FrameStatusHost::ResetZoomControls() {
  SetZoomRange(0, 200);
  IReader_FrameHost* host = host_ ? host_() : nullptr;
  if (host && host->GetActiveViewPage() >= 0) {
    host->ReapplyActiveViewZoom();
    HWND combo = PageCombo();
    const int32_t selected =
        combo ? static_cast<int32_t>(SendMessageW(combo, CB_GETCURSEL, 0, 0)) : -1;
    FillPageList(host->GetActiveViewPageCount());
    if (selected >= 0) host->GoToActiveViewPage(selected);
  }
  // The module that installed the handler still owns it.
  handler_ = nullptr;
}

int32_t CReader_FrameStatusHost::SetHandler(CReader_NavigationHandler* handler) {
  handler_ = handler;
  return 1;
}
