#include "media/pages/cma_playbacksettingspage.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "media/core/media_strings.h"
#include "media/pages/cma_specifyplayerdlg.h"
#include "media/pages/creader_mediapage.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_mediaplayerinfo.h"
#include "pdf/interactive/cpdf_rendition.h"
#include "platform/win/win.h"

namespace playback_settings_page {

struct Player {
  const char* software;
  uint32_t name_id;
};
constexpr Player kPlayers[] = {
    {"vnd.adobe.swname:ADBE_MCI", kMediaStringBuiltInPlayer},
    {"vnd.adobe.swname:MACR_FlashPlayer", kMediaStringFlashPlayer},
    {"vnd.adobe.swname:MSFT_WindowsMediaPlayer", kMediaStringWindowsMediaPlayer},
    {"vnd.adobe.swname:AAPL_QuickTime", kMediaStringQuickTimePlayer},
    {"vnd.adobe.swname:RNWK_RealPlayer", kMediaStringRealPlayer},
};

CKL_WideString Number(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
  return CKL_WideString::FromLocal(text);
}

int32_t ReadNumber(const CKL_WideString& text) {
  return static_cast<int32_t>(std::strtol(text.UTF8Encode(), nullptr, 10));
}

}  // namespace playback_settings_page

namespace psp = playback_settings_page;

const FwRuntimeClass CMA_PlaybackSettingsPage::kClass =
    FwRuntimeClassOf<CMA_PlaybackSettingsPage, FwPropertyPage>("CMA_PlaybackSettingsPage");

CMA_PlaybackSettingsPage::CMA_PlaybackSettingsPage(CReader_App* app, CPDF_Dictionary* rendition,
                                                   std::vector<CKL_ByteString>* players)
    : CMA_RenditionPage(app, rendition, kTemplateId), players_(players) {}

CKL_WideString CMA_PlaybackSettingsPage::PlayerName(CReader_App* app,
                                                    const CKL_ByteString& software) {
  for (const psp::Player& player : psp::kPlayers)
    if (software.EqualNoCase(player.software)) return Media_LoadString(app, player.name_id);
  return CKL_WideString();
}

CKL_ByteString CMA_PlaybackSettingsPage::SoftwareOfName(CReader_App* app,
                                                        const CKL_WideString& name) {
  if (name.IsEmpty()) return CKL_ByteString();
  for (const psp::Player& player : psp::kPlayers)
    if (name == Media_LoadString(app, player.name_id)) return CKL_ByteString(player.software);
  return CKL_ByteString();
}

BOOL CMA_PlaybackSettingsPage::OnInitDialog() {
  CMA_RenditionPage::OnInitDialog();
  const CPDF_Rendition rendition(rendition_);
  FillCombo(kKeepOpenList, kMediaStringKeepOpen);
  const int duration = rendition.GetDuration();
  keep_open = duration == -2 || duration == -1 ? duration + 2 : -1;
  for (int id : {kVolumeSpin, kCountSpin}) {
    HWND spin = ::GetDlgItem(m_hWnd, id);
    ::SetWindowLongW(spin, GWL_STYLE, ::GetWindowLongW(spin, GWL_STYLE) | UDS_WRAP);
  }
  ::SendDlgItemMessageW(m_hWnd, kVolumeSpin, UDM_SETRANGE32, 0, kMaxVolume);
  ::SendDlgItemMessageW(m_hWnd, kCountSpin, UDM_SETRANGE32, 2, 10000);
  const int stored_volume = rendition.GetVolume();
  volume = stored_volume < 0 ? 100 : stored_volume;
  show_controls = rendition.IsControlBarVisible();
  continuous = true;
  const int repeat_count = rendition.GetRepeatCount();
  repeat = repeat_count != 1;
  count = 2;
  if (repeat_count > 1) {
    continuous = false;
    count = repeat_count & 0xFFFF;
  }
  HWND list = ::GetDlgItem(m_hWnd, kPlayerList);
  RECT client{};
  ::GetClientRect(list, &client);
  const int width = client.right - client.left;
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  const CKL_WideString name_title = Media_LoadString(app_, kMediaStringName);
  const CKL_WideString status_title = Media_LoadString(app_, kMediaStringStatus);
  column.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(name_title));
  column.cx = width * 2 / 3;
  ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  column.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(status_title));
  column.cx = width / 3;
  ::SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  const std::vector<CKL_WideString> statuses =
      Media_SplitLines(Media_LoadString(app_, kMediaStringPlayerStatuses), 3);
  rows.clear();
  for (int kind = 0; kind < 3; ++kind) {
    const CKL_WideString status =
        kind < static_cast<int>(statuses.size()) ? statuses[kind] : CKL_WideString();
    const int players = rendition.CountMediaPlayers(kind);
    for (int i = 0; i < players; ++i) {
      const CPDF_MediaPlayerInfo info(rendition.GetMediaPlayer(kind, i));
      rows.emplace_back(PlayerName(app_, info.GetSoftwareURI()), status);
    }
  }
  LoadControls();
  if (!rows.empty()) SelectRow(0);
  // The sheet's array starts as the rendition's own rows.
  RebuildPlayers();
  players_changed_ = false;
  return TRUE;
}

void CMA_PlaybackSettingsPage::ShowRows() {
  HWND list = ::GetDlgItem(m_hWnd, kPlayerList);
  ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(rows[i].first));
    const LRESULT index = ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iItem = static_cast<int>(index);
    item.iSubItem = 1;
    item.pszText = const_cast<char16_t*>(static_cast<const char16_t*>(rows[i].second));
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item));
  }
}

int32_t CMA_PlaybackSettingsPage::SelectedRow() const {
  return static_cast<int32_t>(::SendDlgItemMessageW(m_hWnd, kPlayerList, LVM_GETNEXTITEM,
                                                    static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CMA_PlaybackSettingsPage::SelectRow(int32_t row) {
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendDlgItemMessageW(m_hWnd, kPlayerList, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(&item));
  Enable(kEditButton, row >= 0);
  Enable(kDeleteButton, row >= 0);
}

void CMA_PlaybackSettingsPage::LoadControls() {
  SetComboIndex(kKeepOpenList, keep_open);
  ::SendDlgItemMessageW(m_hWnd, kVolumeSpin, UDM_SETPOS32, 0, volume);
  SetItemText(kVolumeEdit, psp::Number(volume));
  SetChecked(kControlsBox, show_controls);
  SetChecked(kRepeatBox, repeat);
  Enable(kContinuousRadio, repeat);
  Enable(kTimesRadio, repeat);
  SetChecked(kContinuousRadio, continuous);
  SetChecked(kTimesRadio, !continuous);
  const bool times = repeat && !continuous;
  Enable(kCountEdit, times);
  Enable(kCountSpin, times);
  ::SendDlgItemMessageW(m_hWnd, kCountSpin, UDM_SETPOS32, 0, count);
  SetItemText(kCountEdit, psp::Number(count));
  ShowRows();
}

void CMA_PlaybackSettingsPage::NormalizeVolume() {
  volume = std::clamp(psp::ReadNumber(ItemText(kVolumeEdit)), 0, kMaxVolume);
  SetItemText(kVolumeEdit, psp::Number(volume));
}

void CMA_PlaybackSettingsPage::NormalizeCount() {
  count = std::max(psp::ReadNumber(ItemText(kCountEdit)), 2);
  SetItemText(kCountEdit, psp::Number(count));
}

bool CMA_PlaybackSettingsPage::SaveControls() {
  if (!m_hWnd) return true;
  NormalizeVolume();
  NormalizeCount();
  keep_open = ComboIndex(kKeepOpenList);
  show_controls = IsChecked(kControlsBox);
  repeat = IsChecked(kRepeatBox);
  continuous = IsChecked(kContinuousRadio);
  return true;
}

BOOL CMA_PlaybackSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  const bool visible = ::IsWindowVisible(m_hWnd) != FALSE;
  if (code == EN_KILLFOCUS && visible && id == kVolumeEdit) {
    NormalizeVolume();
    return TRUE;
  }
  if (code == EN_KILLFOCUS && visible && id == kCountEdit) {
    NormalizeCount();
    return TRUE;
  }
  if (code != BN_CLICKED) return CMA_RenditionPage::OnCommand(wParam, lParam);
  switch (id) {
    case kRepeatBox: {
      // The radios turn with the box; the count follows Times.
      for (int radio : {kContinuousRadio, kTimesRadio})
        Enable(radio, !::IsWindowEnabled(::GetDlgItem(m_hWnd, radio)));
      const bool times = IsChecked(kTimesRadio) && IsChecked(kRepeatBox);
      Enable(kCountEdit, times);
      Enable(kCountSpin, times);
      return TRUE;
    }
    case kTimesRadio:
      if (IsChecked(kTimesRadio)) {
        Enable(kCountEdit, true);
        Enable(kCountSpin, true);
      }
      continuous = false;
      return TRUE;
    case kContinuousRadio:
      if (IsChecked(kContinuousRadio)) {
        Enable(kCountEdit, false);
        Enable(kCountSpin, false);
      }
      continuous = true;
      return TRUE;
    case kAddButton:
      OnAddPlayer();
      return TRUE;
    case kEditButton:
      OnEditPlayer();
      return TRUE;
    case kDeleteButton:
      OnDeletePlayer();
      return TRUE;
    default:
      return CMA_RenditionPage::OnCommand(wParam, lParam);
  }
}

BOOL CMA_PlaybackSettingsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == kPlayerList && header->code == LVN_ITEMCHANGED) {
    const int32_t row = SelectedRow();
    Enable(kEditButton, row >= 0);
    Enable(kDeleteButton, row >= 0);
    *result = 0;
    return TRUE;
  }
  return CMA_RenditionPage::OnNotify(wParam, lParam, result);
}

void CMA_PlaybackSettingsPage::RebuildPlayers() {
  players_changed_ = true;
  if (!players_) return;
  players_->clear();
  for (const auto& row : rows) {
    players_->push_back(row.first.UTF8Encode());
    players_->push_back(row.second.UTF8Encode());
  }
}

void CMA_PlaybackSettingsPage::OnAddPlayer() {
  CMA_SpecifyPlayerDlg dialog(app_, this);
  if (dialog.DoModal() != IDOK) return;
  auto same = std::find_if(rows.begin(), rows.end(),
                           [&](const auto& row) { return row.first == dialog.name; });
  int32_t row = 0;
  if (same != rows.end()) {
    same->second = dialog.status;
    row = static_cast<int32_t>(same - rows.begin());
  } else {
    rows.emplace_back(dialog.name, dialog.status);
    row = static_cast<int32_t>(rows.size()) - 1;
  }
  ShowRows();
  if (row == 0) SelectRow(0);
  RebuildPlayers();
}

void CMA_PlaybackSettingsPage::OnEditPlayer() {
  const int32_t row = SelectedRow();
  if (row < 0 || row >= static_cast<int32_t>(rows.size())) return;
  CMA_SpecifyPlayerDlg dialog(app_, this);
  dialog.name = rows[static_cast<size_t>(row)].first;
  dialog.status = rows[static_cast<size_t>(row)].second;
  if (dialog.DoModal() != IDOK) return;
  rows[static_cast<size_t>(row)] = {dialog.name, dialog.status};
  ShowRows();
  SelectRow(row);
  RebuildPlayers();
}

void CMA_PlaybackSettingsPage::OnDeletePlayer() {
  const int32_t row = SelectedRow();
  if (row < 0 || row >= static_cast<int32_t>(rows.size())) return;
  rows.erase(rows.begin() + row);
  ShowRows();
  if (rows.empty()) {
    Enable(kEditButton, false);
    Enable(kDeleteButton, false);
  } else {
    SelectRow(std::max(row - 1, 0));
  }
  RebuildPlayers();
}
