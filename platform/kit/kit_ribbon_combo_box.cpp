#include "platform/kit/kit_ribbon_combo_box.h"

#include <algorithm>

#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitRibbonComboCtrl::kClass =
    FwRuntimeClassOf<KitRibbonComboCtrl, FwComboBox>("KitRibbonComboCtrl");
const FwRuntimeClass KitRibbonComboBox::kClass =
    FwRuntimeClassOf<KitRibbonComboBox, KitRibbonEdit>("KitRibbonComboBox");

namespace kit_ribbon_combo_box {

std::u16string ItemText(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR || length <= 0) return std::u16string();
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace kit_ribbon_combo_box

namespace krcb = kit_ribbon_combo_box;

BOOL KitRibbonComboCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT* result) {
  if (message != WM_COMMAND) return FwComboBox::OnChildNotify(message, wParam, lParam, result);
  if (HIWORD(wParam) == CBN_SELENDOK) element_.OnSelectItem(GetCurSel());
  // The other codes are the control's business, not the frame's.
  return TRUE;
}

KitRibbonComboBox::KitRibbonComboBox(UINT id, int width) : KitRibbonEdit(id, width) {}

KitRibbonComboBox::~KitRibbonComboBox() { DestroyControl(); }

void KitRibbonComboBox::CopyFrom(const KitRibbonElement& other) {
  if (&other == this) return;
  KitRibbonEdit::CopyFrom(other);
  const auto* combo = FwDynamicDowncast<KitRibbonComboBox>(const_cast<KitRibbonElement*>(&other));
  if (!combo) return;
  std::vector<std::u16string> items;
  for (int i = 0, count = combo->GetCount(); i < count; ++i) items.push_back(combo->GetItem(i));
  items_ = std::move(items);
  selected_ = combo->GetCurSel();
  selection_before_edit_ = -1;
  HWND box = GetHwnd();
  if (!box) return;
  // A live box takes the items at once; the field keeps the copied text.
  SendMessageW(box, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& item : items_)
    SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  if (selected_ >= 0) SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected_), 0);
  items_.clear();
  ShowProgramText(m_strText);
}

int KitRibbonComboBox::AddItem(const char16_t* text) {
  if (!text) return -1;
  if (HWND box = GetHwnd()) {
    const LRESULT at = SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    return at == CB_ERR || at == CB_ERRSPACE ? -1 : static_cast<int>(at);
  }
  items_.emplace_back(text);
  return static_cast<int>(items_.size()) - 1;
}

int KitRibbonComboBox::GetCount() const {
  if (HWND box = GetHwnd()) return static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
  return static_cast<int>(items_.size());
}

std::u16string KitRibbonComboBox::GetItem(int index) const {
  if (HWND box = GetHwnd()) return krcb::ItemText(box, index);
  return index >= 0 && index < static_cast<int>(items_.size()) ? items_[index] : std::u16string();
}

void KitRibbonComboBox::RemoveAllItems() {
  items_.clear();
  selected_ = -1;
  if (HWND box = GetHwnd()) SendMessageW(box, CB_RESETCONTENT, 0, 0);
}

BOOL KitRibbonComboBox::SelectItem(int index) {
  if (index < -1 || index >= GetCount()) return FALSE;
  if (HWND box = GetHwnd()) {
    // The control shows the item in its field, which reports it as the
    // program's text.
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return TRUE;
  }
  selected_ = index;
  if (index >= 0) SetText(items_[index].c_str());
  return TRUE;
}

int KitRibbonComboBox::GetCurSel() const {
  if (HWND box = GetHwnd()) return static_cast<int>(SendMessageW(box, CB_GETCURSEL, 0, 0));
  return selected_;
}

HWND KitRibbonComboBox::GetHwnd() const {
  return combo_ && combo_->m_hWnd && IsWindow(combo_->m_hWnd) ? combo_->m_hWnd : nullptr;
}

void KitRibbonComboBox::OnSelectItem(int index) {
  if (index < 0 || index >= GetCount()) return;
  // The control writes the item into its field only after this notice;
  // the command's target reads the field now.
  ShowProgramText(GetItem(index));
  NotifyCommand();
}

void KitRibbonComboBox::OnEditChange() {
  HWND box = GetHwnd();
  HWND field = GetEditHwnd();
  if (!box || !field || clearing_ || SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0)) return;
  const int selected = GetCurSel();
  if (selected < 0 || GetItem(selected) == m_strText) return;
  DWORD start = 0, end = 0;
  SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::u16string typed = m_strText, committed = committed_;
  // Clearing the selection empties the field; the typed text goes back in.
  // Both reach the element as the program's texts, which they are not.
  clearing_ = true;
  SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SetWindowTextW(field, typed.c_str());
  SendMessageW(field, EM_SETSEL, start, end);
  clearing_ = false;
  m_strText = typed;
  committed_ = committed;
  modified_ = true;
  selection_before_edit_ = selected;
}

void KitRibbonComboBox::OnEscape() {
  const bool was_modified = modified_;
  const int selected = selection_before_edit_;
  selection_before_edit_ = -1;
  KitRibbonEdit::OnEscape();
  HWND box = GetHwnd();
  if (!box || !was_modified || selected < 0 || selected >= GetCount() ||
      GetItem(selected) != m_strText)
    return;
  SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  if (HWND field = GetEditHwnd()) SendMessageW(field, EM_SETSEL, 0, -1);
}

BOOL KitRibbonComboBox::CreateControl(FwWnd* host, const RECT& rect) {
  auto combo = std::make_unique<KitRibbonComboCtrl>(*this);
  const RECT dropped{rect.left, rect.top, rect.right, rect.bottom + kListHeight};
  if (!combo->Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, dropped, host, m_nID))
    return FALSE;
  // The field as high as the element gives (the control adds 6).
  SendMessageW(combo->m_hWnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
               std::max<LONG>(1, rect.bottom - rect.top - 6));
  for (const std::u16string& item : items_)
    SendMessageW(combo->m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  if (selected_ >= 0) SendMessageW(combo->m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(selected_), 0);
  HWND field = GetWindow(combo->m_hWnd, GW_CHILD);
  auto edit = std::make_unique<KitRibbonEditCtrl>(*this);
  if (!field || !edit->SubclassWindow(field)) {
    combo->DestroyWindow();
    return FALSE;
  }
  combo_ = std::move(combo);
  edit_ = std::move(edit);
  items_.clear();
  ShowProgramText(m_strText);
  return TRUE;
}

void KitRibbonComboBox::DestroyControl() {
  if (GetHwnd()) {
    // Keep what the program put there for a later control (another host).
    const int count = GetCount();
    std::vector<std::u16string> items;
    for (int i = 0; i < count; ++i) items.push_back(GetItem(i));
    selected_ = GetCurSel();
    items_ = std::move(items);
    combo_->DestroyWindow();
  }
  // The field went with the box.
  if (edit_ && edit_->m_hWnd && IsWindow(edit_->m_hWnd)) edit_->DestroyWindow();
  edit_.reset();
  combo_.reset();
}

void KitRibbonComboBox::MoveControl(const RECT& rect, bool shown) {
  HWND box = GetHwnd();
  if (!box) return;
  if (!shown) {
    ::ShowWindow(box, SW_HIDE);
    return;
  }
  // The window is the field; the list drops as a popup of its own.
  ::SetWindowPos(box, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ::EnableWindow(box, !m_bIsDisabled);
}

BOOL KitRibbonComboBox::IsDroppedDown() const {
  HWND box = GetHwnd();
  return box && SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0) != 0;
}
