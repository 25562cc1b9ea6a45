#include "media/screen/cma_imageplacementdlg.h"

#include <cstdio>

#include "media/core/media_strings.h"
#include "media/screen/media_dialogtext.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t kCentre = 50;
constexpr int32_t kFull = 100;
// When-to-scale positions: "Always", "Never", "Icon is too big", "Icon is
// too small".
constexpr int32_t kWhenAlways = 0;
constexpr int32_t kWhenNever = 1;
constexpr int32_t kScaleMethodOfPosition[] = {0, 3, 1, 2};
constexpr int32_t kProportionally = 0;

// Line, page, thumb position and thumb track scrolling.
bool IsPlacementTrackCode(UINT code) { return code <= SB_THUMBTRACK; }

RECT ScreenRect(HWND window) {
  RECT rect{};
  if (window) ::GetWindowRect(window, &rect);
  return rect;
}

void FillList(HWND list, const CKL_WideString& lines) {
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  Media_AddListLines(list, lines, false);
}

}  // namespace

int32_t CMA_ImagePlacementDlg::PositionOfScaleMethod(int32_t code) {
  for (int32_t position = 0; position < 4; ++position) {
    if (kScaleMethodOfPosition[position] == code) return position;
  }
  return 0;
}

int32_t CMA_ImagePlacementDlg::ScaleMethodOfPosition(int32_t position) {
  return position >= 0 && position < 4 ? kScaleMethodOfPosition[position] : 0;
}

RECT CMA_ImagePlacementDlg::PlaceImageBox(const RECT& frame, int32_t box_width, int32_t box_height,
                                          int32_t x, int32_t y) {
  const int32_t frame_width = frame.right - frame.left;
  const int32_t frame_height = frame.bottom - frame.top;
  RECT box;
  box.left = frame.left + (frame_width - box_width) * x / kFull;
  box.top = frame.top + (frame_height - box_height) * (kFull - y) / kFull;
  box.right = box.left + box_width;
  box.bottom = box.top + box_height;
  return box;
}

CMA_ImagePlacementDlg::CMA_ImagePlacementDlg(CReader_App* app, FwWnd* parent) : app_(app) {
  Media_BindDialog(*this, template_, kTemplateId, parent);
}

INT_PTR CMA_ImagePlacementDlg::DoModal() { return template_.empty() ? -1 : FwDialog::DoModal(); }

int32_t CMA_ImagePlacementDlg::ListPosition(int id) const {
  return static_cast<int32_t>(::SendMessageW(Item(id), CB_GETCURSEL, 0, 0));
}

void CMA_ImagePlacementDlg::EnableSliders(bool enable) {
  ::EnableWindow(Item(kFitBoundsId), enable);
  ::EnableWindow(Item(kHorizontalId), enable);
  ::EnableWindow(Item(kVerticalId), enable);
}

BOOL CMA_ImagePlacementDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Media_TranslateDialog(app_, m_hWnd, kTemplateId);
  ::ShowWindow(Item(kFitBoundsId), SW_HIDE);
  FillList(Item(kWhenListId), Media_LoadString(app_, kMediaStringScaleWhen));
  FillList(Item(kScaleListId), Media_LoadString(app_, kMediaStringScaleHow));
  for (int id : {kHorizontalId, kVerticalId})
    ::SendMessageW(Item(id), TBM_SETRANGE, TRUE, MAKELPARAM(0, kFull));
  ::SendMessageW(Item(kWhenListId), CB_SETCURSEL,
                 static_cast<WPARAM>(PositionOfScaleMethod(scale_method)), 0);
  ::SendMessageW(Item(kScaleListId), CB_SETCURSEL, proportional ? 0 : 1, 0);
  ::SendMessageW(Item(kVerticalId), TBM_SETPOS, TRUE, kFull - vertical);
  ::SendMessageW(Item(kHorizontalId), TBM_SETPOS, TRUE, horizontal);
  CheckDlgButton(kFitBoundsId, fit_bounds ? BST_CHECKED : BST_UNCHECKED);
  const int32_t when = ListPosition(kWhenListId);
  if (when == kWhenNever) ::EnableWindow(Item(kScaleListId), FALSE);
  if (when == kWhenAlways && ListPosition(kScaleListId) != kProportionally) EnableSliders(false);
  fit_bounds = IsDlgButtonChecked(kFitBoundsId) == BST_CHECKED ? 1 : 0;
  DrawPosition();
  return TRUE;
}

void CMA_ImagePlacementDlg::DrawPosition() {
  const RECT frame = ScreenRect(Item(kBorderFrameId));
  const RECT box = ScreenRect(Item(kImageBoxId));
  const RECT label = ScreenRect(Item(kImageLabelId));
  const int32_t box_width = box.right - box.left;
  const int32_t box_height = box.bottom - box.top;
  RECT placed = PlaceImageBox(frame, box_width, box_height, horizontal, vertical);
  const int32_t label_width = label.right - label.left;
  const int32_t label_height = label.bottom - label.top;
  POINT box_at{placed.left, placed.top};
  POINT label_at{placed.left + (box_width - label_width) / 2,
                 placed.top + (box_height - label_height) / 2};
  ::ScreenToClient(m_hWnd, &box_at);
  ::ScreenToClient(m_hWnd, &label_at);
  ::SetWindowPos(Item(kImageLabelId), nullptr, label_at.x, label_at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(Item(kImageBoxId), nullptr, box_at.x, box_at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT dirty{box_at.x, box_at.y, box_at.x + box_width, box_at.y + box_height};
  ::InvalidateRect(m_hWnd, &dirty, TRUE);
  char text[32];
  std::snprintf(text, sizeof(text), "(%d,%d)", horizontal, vertical);
  SetDlgItemText(kPositionTextId, static_cast<const char16_t*>(CKL_WideString::FromLocal(text)));
}

void CMA_ImagePlacementDlg::OnScaleChanged() {
  if (ListPosition(kScaleListId) == kProportionally)
    EnableSliders(true);
  else if (ListPosition(kWhenListId) == kWhenAlways)
    EnableSliders(false);
}

void CMA_ImagePlacementDlg::OnWhenChanged() {
  const int32_t when = ListPosition(kWhenListId);
  if (when == kWhenAlways) {
    ::EnableWindow(Item(kScaleListId), TRUE);
    EnableSliders(ListPosition(kScaleListId) == kProportionally);
  } else if (when == kWhenNever) {
    ::EnableWindow(Item(kScaleListId), FALSE);
    EnableSliders(true);
  } else {
    ::EnableWindow(Item(kScaleListId), TRUE);
    EnableSliders(true);
  }
}

BOOL CMA_ImagePlacementDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == kResetId && code == BN_CLICKED) {
    horizontal = vertical = kCentre;
    ::SendMessageW(Item(kHorizontalId), TBM_SETPOS, TRUE, kCentre);
    ::SendMessageW(Item(kVerticalId), TBM_SETPOS, TRUE, kFull - kCentre);
    DrawPosition();
    return TRUE;
  }
  if (id == kScaleListId && code == CBN_SELCHANGE) {
    OnScaleChanged();
    return TRUE;
  }
  if (id == kWhenListId && code == CBN_SELCHANGE) {
    OnWhenChanged();
    return TRUE;
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CMA_ImagePlacementDlg::OnSlider(UINT code, FwWnd* scroll_bar) {
  HWND slider = scroll_bar ? scroll_bar->m_hWnd : nullptr;
  if (!slider || !IsPlacementTrackCode(code)) return;
  const int32_t position = static_cast<int32_t>(::SendMessageW(slider, TBM_GETPOS, 0, 0));
  if (slider == Item(kHorizontalId)) {
    horizontal = position;
    DrawPosition();
  } else if (slider == Item(kVerticalId)) {
    vertical = kFull - position;
    DrawPosition();
  }
}

void CMA_ImagePlacementDlg::OnOK() {
  proportional = ListPosition(kScaleListId) == kProportionally ? 1 : 0;
  scale_method = ScaleMethodOfPosition(ListPosition(kWhenListId));
  fit_bounds = IsDlgButtonChecked(kFitBoundsId) == BST_CHECKED ? 1 : 0;
  FwDialog::OnOK();
}
