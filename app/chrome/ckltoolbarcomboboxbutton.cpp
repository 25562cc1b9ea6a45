#include "app/chrome/ckltoolbarcomboboxbutton.h"

#include <memory>
#include <string>

#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/controls/reader_windowtext.h"
#include "app/chrome/toolbars/cfmt_combobox.h"
#include "app/chrome/toolbars/creader_rangeedit.h"
#include "app/chrome/toolbars/ireader_toolbarbuttonevents.h"
#include "platform/kit/kit_combo_edit.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CKLToolbarComboBoxButton, KitToolbarComboBoxButton);

void CKLToolbarComboBoxButton::SetValues(intptr_t first, intptr_t second) {
  values_[0] = first;
  values_[1] = second;
  // The module's pair is the numeric field's range, as numbers.
  SetNumericRange(static_cast<float>(first), static_cast<float>(second));
  if (HWND combo = GetHwnd()) InvalidateRect(combo, nullptr, TRUE);
}

void CKLToolbarComboBoxButton::SetNumericRange(float minimum, float maximum) {
  if (!numeric_) return;
  minimum_ = minimum;
  maximum_ = maximum;
  if (auto* edit = FwDynamicDowncast<CReader_RangeEdit>(edit_.get()))
    edit->SetRange(minimum, maximum);
}

void CKLToolbarComboBoxButton::CopyFrom(const KitToolbarButton& other) {
  KitToolbarComboBoxButton::CopyFrom(other);
  const auto* button = FwDynamicDowncast<CKLToolbarComboBoxButton>(
      const_cast<FwObject*>(static_cast<const FwObject*>(&other)));
  if (!button || button == this) return;
  values_[0] = button->values_[0];
  values_[1] = button->values_[1];
  numeric_ = button->numeric_;
  minimum_ = button->minimum_;
  maximum_ = button->maximum_;
  last_selection_ = button->last_selection_;
}

BOOL CKLToolbarComboBoxButton::NotifyCommand(int code) {
  if (code == CBN_DROPDOWN) last_selection_ = combo_ ? combo_->GetCurSel() : -1;
  if (code == CBN_SELENDOK) {
    const int selection = combo_ ? combo_->GetCurSel() : -1;
    if (selection < 0) return FALSE;
    m_iSelIndex = selection;
    const char16_t* text = GetItem(selection);
    m_strEdit = text ? text : u"";
    // An item without text cannot be chosen: the list's selection goes
    // back to the one it had when it dropped, which the kit then takes.
    if (m_strEdit.empty() && combo_) combo_->SetCurSel(last_selection_);
  }
  const BOOL result = KitToolbarComboBoxButton::NotifyCommand(code);
  if (code != 0 && code != CBN_EDITCHANGE && code != CBN_SELENDOK) return result;
  auto* bar = FwDynamicDowncast<KitToolbar>(m_pWndParent);
  if (!bar) return FALSE;
  if (IReader_ToolbarButtonEvents* events = Reader_GetToolbarButtonEvents()) {
    // Typing goes into the kit's edit, which lies over the combo's own
    // field; without one the combo's window has the text.
    std::u16string text;
    if (edit_ && edit_->m_hWnd)
      text = Reader_WindowText(edit_->m_hWnd);
    else if (combo_ && combo_->m_hWnd)
      text = Reader_WindowText(combo_->m_hWnd);
    events->OnToolbarTextChanged(bar, m_nID, text);
  }
  if (bar->m_hWnd) ::InvalidateRect(bar->m_hWnd, nullptr, TRUE);
  return result;
}

FwComboBox* CKLToolbarComboBoxButton::CreateCombo(FwWnd* parent, const RECT& rect) {
  m_dwStyle |= kOwnerDrawStyle;
  auto combo = std::make_unique<CFMT_ComboBox>();
  if (!combo->Create(WS_CHILD | WS_VSCROLL | WS_TABSTOP | m_dwStyle, rect, parent, m_nID)) {
    if (combo->m_hWnd) combo->DestroyWindow();
    return nullptr;
  }
  return combo.release();
}

KitComboEdit* CKLToolbarComboBoxButton::CreateEdit(FwWnd* parent, const RECT& rect,
                                                   DWORD edit_style) {
  if (!numeric_) return KitToolbarComboBoxButton::CreateEdit(parent, rect, edit_style);
  auto edit = std::make_unique<CReader_RangeEdit>(*this);
  if (!edit->Create(edit_style, rect, parent, m_nID)) {
    if (edit->m_hWnd) edit->DestroyWindow();
    return nullptr;
  }
  SetWindowLongW(edit->m_hWnd, GWL_STYLE, GetWindowLongW(edit->m_hWnd, GWL_STYLE) | ES_NUMBER);
  edit->SetRange(minimum_, maximum_);
  return edit.release();
}
