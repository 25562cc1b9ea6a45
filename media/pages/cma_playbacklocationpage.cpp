#include "media/pages/cma_playbacklocationpage.h"

#include <cstdio>

#include "annot/actions/creader_dialogservice.h"
#include "media/core/media_strings.h"
#include "media/pages/creader_mediapage.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/win/win.h"

namespace playback_location_page {

// The entry of each window type 0 (floating), 1 (full screen), 2 (hidden)
// and 3 (in the document).
constexpr int32_t kEntryOfType[] = {2, 3, 1, 0};
constexpr int32_t kTypeOfEntry[] = {3, 2, 0, 1};

// The labels and controls of the floating window.
constexpr int kFloatingLabels[] = {24786, 24787, 24788, 24789, 24790, 24791, 24792};
constexpr int kFloatingControls[] = {24778, 24780, 24781, 24782, 24783, 24784, 24785};
// What the title-bar box turns on and off.
constexpr int kTitleBarControls[] = {24777, 24786, 24778, 24787, 24780};

CKL_WideString Number(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
  return CKL_WideString::FromLocal(text);
}

}  // namespace playback_location_page

namespace plp = playback_location_page;

const FwRuntimeClass CMA_PlaybackLocationPage::kClass =
    FwRuntimeClassOf<CMA_PlaybackLocationPage, FwPropertyPage>("CMA_PlaybackLocationPage");

CMA_PlaybackLocationPage::CMA_PlaybackLocationPage(CReader_App* app, CPDF_Dictionary* rendition)
    : CMA_RenditionPage(app, rendition, kTemplateId) {}

int32_t CMA_PlaybackLocationPage::EntryOfWindowType(int32_t type) {
  return type >= 0 && type < 4 ? plp::kEntryOfType[type] : kInDocument;
}

int32_t CMA_PlaybackLocationPage::WindowTypeOfEntry(int32_t entry) {
  return entry >= 0 && entry < 4 ? plp::kTypeOfEntry[entry] : 3;
}

BOOL CMA_PlaybackLocationPage::OnInitDialog() {
  width_edit_.SubclassDlgItem(kWidthEdit, this);
  height_edit_.SubclassDlgItem(kHeightEdit, this);
  for (CReader_NumberEdit* edit : {&width_edit_, &height_edit_}) edit->SetIntegerMode(true);
  CMA_RenditionPage::OnInitDialog();
  FillCombo(kLocationList, kMediaStringPlaybackLocations);
  FillCombo(kResizeList, kMediaStringResizeKinds);
  FillCombo(kPositionList, kMediaStringWindowPositions);
  FillCombo(kRelativeList, kMediaStringRelativeTo);
  FillCombo(kOffscreenList, kMediaStringOffscreen);
  const CPDF_Rendition rendition(rendition_);
  const int type = rendition.GetWindowType();
  location = EntryOfWindowType(type);
  resize = 0;
  position = 4;
  relative_to = 0;
  offscreen = 1;
  if (type == 0) {
    int w = 0, h = 0;
    rendition.GetFloatingWindowSize(w, h);
    width = w;
    height = h;
    Enable(kTitleBarBox, true);
    for (int id : {24788, 24789, 24790, 24791, 24792, 24781, 24782, 24785, 24783, 24784})
      Enable(id, true);
    position = rendition.GetFloatingWindowPosition();
    relative_to = rendition.GetFloatingWindowRelativeType();
    offscreen = rendition.GetFloatingWindowOffscreen();
    if (rendition.HasFloatingWindowTitleBar()) {
      title_bar = true;
      for (int id : {24777, 24786, 24778, 24787, 24780}) Enable(id, true);
      resize = rendition.GetFloatingWindowResizeType();
      close_button = rendition.FloatingWindowHasCloseButton();
      std::vector<CKL_WideString> texts;
      if (rendition.GetFloatingWindowTitle(texts) && texts.size() > 1) title = texts[1];
    }
  }
  color = rendition.GetScreenBackgroundColor();
  has_color = true;
  Media_SizeColorSwatch(::GetDlgItem(m_hWnd, kColorButton));
  LoadControls();
  return TRUE;
}

void CMA_PlaybackLocationPage::LoadControls() {
  SetComboIndex(kLocationList, location);
  SetComboIndex(kResizeList, resize);
  SetComboIndex(kPositionList, position);
  SetComboIndex(kRelativeList, relative_to);
  SetComboIndex(kOffscreenList, offscreen);
  SetChecked(kTitleBarBox, title_bar);
  SetChecked(kCloseBox, close_button);
  SetItemText(kTitleEdit, title);
  SetItemText(kWidthEdit, plp::Number(width));
  SetItemText(kHeightEdit, plp::Number(height));
  Enable(kColorButton, location != kHidden);
  ::InvalidateRect(::GetDlgItem(m_hWnd, kColorButton), nullptr, TRUE);
}

bool CMA_PlaybackLocationPage::SaveControls() {
  if (!m_hWnd) return true;
  location = ComboIndex(kLocationList);
  resize = ComboIndex(kResizeList);
  position = ComboIndex(kPositionList);
  relative_to = ComboIndex(kRelativeList);
  offscreen = ComboIndex(kOffscreenList);
  title_bar = IsChecked(kTitleBarBox);
  close_button = IsChecked(kCloseBox);
  title = ItemText(kTitleEdit);
  width = width_edit_.GetIntValue();
  height = height_edit_.GetIntValue();
  return true;
}

void CMA_PlaybackLocationPage::EnableFloating(bool enable) {
  for (int id : plp::kFloatingLabels) Enable(id, enable);
  for (int id : plp::kFloatingControls) Enable(id, enable);
}

void CMA_PlaybackLocationPage::OnLocationChanged() {
  const int32_t entry = ComboIndex(kLocationList);
  if (entry == kFloating) {
    width = 400;
    height = 300;
    for (int id : {kTitleBarBox, kCloseBox}) {
      Enable(id, true);
      SetChecked(id, true);
    }
    EnableFloating(true);
    SetItemText(kWidthEdit, plp::Number(width));
    SetItemText(kHeightEdit, plp::Number(height));
  } else {
    // Only a floating window has these; a title bar switched off earlier
    // leaves the close box disabled, and the rest goes all the same.
    for (int id : {kTitleBarBox, kCloseBox}) {
      SetChecked(id, false);
      Enable(id, false);
    }
    EnableFloating(false);
  }
  Enable(kColorButton, entry != kHidden);
  SaveControls();
}

BOOL CMA_PlaybackLocationPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kLocationList && code == CBN_SELCHANGE) {
    OnLocationChanged();
    return TRUE;
  }
  if (id == kTitleBarBox && code == BN_CLICKED) {
    for (int control : plp::kTitleBarControls)
      Enable(control, !::IsWindowEnabled(::GetDlgItem(m_hWnd, control)));
    return TRUE;
  }
  if (id == kColorButton && code == BN_CLICKED) {
    OnColorClicked();
    return TRUE;
  }
  if ((id == kWidthEdit || id == kHeightEdit) && code == EN_KILLFOCUS) {
    if (ItemText(id).IsEmpty()) SetItemText(id, u"0");
    return TRUE;
  }
  return CMA_RenditionPage::OnCommand(wParam, lParam);
}

void CMA_PlaybackLocationPage::OnColorClicked() {
  CReader_DialogService* dialogs = CReader_GlobalWnd::FromApp(app_);
  HWND button = ::GetDlgItem(m_hWnd, kColorButton);
  if (!dialogs || !button) return;
  RECT anchor{};
  ::GetWindowRect(button, &anchor);
  int32_t none = 0;
  uint32_t chosen = color;
  if (!dialogs->ChooseColorOrNone(m_hWnd, anchor, has_color ? 0 : 1, color, &none, &chosen)) return;
  color = chosen;
  has_color = !none;
  ::InvalidateRect(button, nullptr, TRUE);
}

void CMA_PlaybackLocationPage::OnDrawItem(int id, DRAWITEMSTRUCT* item) {
  if (id != static_cast<int>(kColorButton) || !item) {
    CMA_RenditionPage::OnDrawItem(id, item);
    return;
  }
  const COLORREF shown = color;
  Media_DrawColorSwatch(*item, has_color ? &shown : nullptr);
}
