#include "dialogs/cpdf_dlgprefpage.h"

#include "app/chrome/controls/creader_spinedit.h"
#include "app/core/config/creader_preferences.h"
#include "dialogs/creader_colorbutton.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/win/win.h"

CPDF_DlgPrefPage::CPDF_DlgPrefPage(UINT template_id, CReader_Preferences* preferences)
    : FwDialog(template_id, nullptr), preferences_(preferences), template_id_(template_id) {}

CPDF_DlgPrefPage::~CPDF_DlgPrefPage() = default;

bool CPDF_DlgPrefPage::CreatePage(FwWnd* parent) {
  // Pages with colour buttons need the class before the template is made.
  CReader_ColorButton::RegisterWindowClass();
  return Create(template_id_, parent) != FALSE;
}

BOOL CPDF_DlgPrefPage::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, template_id_);
  for (const CPDF_PrefCheckRow& row : CheckRows())
    CheckDlgButton(row.id, preferences_->*row.value ? BST_CHECKED : BST_UNCHECKED);
  Fill();
  // A page is made hidden: the focus stays where the Preferences dialog
  // puts it (a radio button given the focus would choose itself).
  return FALSE;
}

bool CPDF_DlgPrefPage::Save() {
  if (!m_hWnd) return true;
  for (const CPDF_PrefCheckRow& row : CheckRows()) preferences_->*row.value = IsChecked(row.id);
  return true;
}

BOOL CPDF_DlgPrefPage::PreTranslateMessage(MSG* msg) {
  // Not translated here, so the Preferences dialog takes them as its own
  // OK and Cancel.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    return FALSE;
  return FwDialog::PreTranslateMessage(msg);
}

int32_t CPDF_DlgPrefPage::ReadIntEdit(int id, int32_t min, int32_t max, int32_t previous) const {
  int32_t value = 0;
  const auto found = spin_edits_.find(id);
  if (found != spin_edits_.end() && found->second->m_hWnd) {
    // A text set without typing has not been checked by the edit yet: its
    // first line counts when it is a number in the range.
    char16_t text[32] = {};
    ::GetDlgItemTextW(m_hWnd, id, text, 32);
    int length = 0;
    while (text[length] && text[length] != u'\r' && text[length] != u'\n') ++length;
    int64_t shown = 0;
    bool digits = length > 0 && length <= 10;
    for (int i = 0; digits && i < length; ++i) {
      digits = text[i] >= u'0' && text[i] <= u'9';
      if (digits) shown = shown * 10 + (text[i] - u'0');
    }
    value = digits && shown >= min && shown <= max ? static_cast<int32_t>(shown)
                                                   : found->second->GetValue();
  } else {
    BOOL translated = FALSE;
    value = static_cast<int32_t>(GetDlgItemInt(id, &translated, TRUE));
    if (!translated) return previous;
  }
  return value < min || value > max ? previous : value;
}

void CPDF_DlgPrefPage::SetIntEdit(int id, int32_t min, int32_t max, int32_t value) {
  std::unique_ptr<CReader_SpinEdit>& edit = spin_edits_[id];
  if (!edit) {
    edit = std::make_unique<CReader_SpinEdit>();
    if (!edit->SubclassDlgItem(id, this)) {
      edit.reset();
      spin_edits_.erase(id);
      SetDlgItemInt(id, static_cast<UINT>(value < min || value > max ? min : value), TRUE);
      return;
    }
  }
  edit->SetRange(min, max, value, 0);
}

void CPDF_DlgPrefPage::EnableItem(int id, bool enable) {
  if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, enable ? TRUE : FALSE);
}
