#include "app/dialogs/cpdf_dlgpreflanguages.h"

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/dialogs/cpdf_dlgpreferences.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win.h"

namespace preflanguages {

constexpr UINT kColumnTitles[] = {62019, 62020};

void AddColumn(HWND list, int index, UINT title, int width) {
  CKL_WideString text;
  Reader_LoadString(text, title);
  std::u16string buffer(static_cast<const char16_t*>(text));
  LVCOLUMNW column{};
  column.mask = LVCF_TEXT | LVCF_WIDTH;
  column.cx = width;
  column.pszText = buffer.data();
  ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

}  // namespace preflanguages

void CPDF_DlgPrefLanguages::Fill() {
  choose_ = preferences_->nChooseLan;
  CheckRadioButton(kDefaultLanguage, kCustomLanguage, choose_ ? kCustomLanguage : kDefaultLanguage);
  HWND list = ::GetDlgItem(m_hWnd, kList);
  filling_ = true;
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  RECT client{};
  ::GetClientRect(list, &client);
  const int half = (client.right - client.left) / 2;
  for (int i = 0; i < 2; ++i)
    preflanguages::AddColumn(list, i, preflanguages::kColumnTitles[i], half);
  selected_ = Reader_UILanguageId();
  const uint16_t shown =
      selected_ == kReaderBuiltinLanguage ? kReaderEnglishFileLanguage : selected_;
  const int count = Reader_GetLanguageCount();
  for (int i = 0; i < count; ++i) {
    Reader_LanguageInfo info;
    if (!Reader_GetLanguageInfo(i, &info)) continue;
    std::u16string name(info.name ? info.name : u"");
    std::u16string file(info.file_name ? info.file_name : u"");
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    item.pszText = name.data();
    item.lParam = static_cast<LPARAM>(info.id);
    const int row =
        static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    LVITEMW second{};
    second.iSubItem = 1;
    second.pszText = file.data();
    ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&second));
    if (info.id == shown) {
      LVITEMW state{};
      state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&state));
      ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    }
  }
  filling_ = false;
  EnableItem(kList, choose_ != 0);
}

BOOL CPDF_DlgPrefLanguages::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == kDefaultLanguage) {
      selected_ = kReaderBuiltinLanguage;
      choose_ = 0;
      EnableItem(kList, false);
    } else if (LOWORD(wParam) == kCustomLanguage) {
      choose_ = 1;
      EnableItem(kList, true);
    }
  }
  return CPDF_DlgPrefPage::OnCommand(wParam, lParam);
}

BOOL CPDF_DlgPrefLanguages::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!filling_ && header && header->idFrom == static_cast<UINT_PTR>(kList) &&
      header->code == LVN_ITEMCHANGED) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
    if ((change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED))
      selected_ = static_cast<uint16_t>(change->lParam);
  }
  return CPDF_DlgPrefPage::OnNotify(wParam, lParam, result);
}

bool CPDF_DlgPrefLanguages::Save() {
  if (!m_hWnd) return true;
  if (host_) host_->SwitchLanguage(selected_);
  preferences_->nChooseLan = choose_;
  return true;
}
