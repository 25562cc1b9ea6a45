#include "xfa/widgets/xfa/cxfa_ywlcombobox.h"

#include <vector>

#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

// The drop-down list.

CXFA_YWLComboList::CXFA_YWLComboList(const CYWL_WidgetProperties& properties,
                                     CXFA_YWLComboBox* combo)
    : CYWL_ComboList(properties, combo), xfa_combo_(combo) {}

CXFA_YWLComboList::~CXFA_YWLComboList() = default;

KL_FLOAT CXFA_YWLComboList::GetItemHeight() {
  auto* size = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_FONT_SIZE));
  return size ? *size + 8 : 20;
}

KL_INT32 CXFA_YWLComboList::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (vscroll_shown_ && vscroll_ &&
          YWL_RectContains(vscroll_->GetProperties()->rect, mouse->x, mouse->y))
        return CYWL_ComboList::ProcessMessage(message);
      bool inside = YWL_RectContains(client_rect_, mouse->x, mouse->y);
      switch (mouse->command) {
        case YWL_MOUSE_LBUTTONDOWN:
          if (inside)
            CYWL_ListBoxImpl::ProcessMessage(message);
          else
            xfa_combo_->ShowDropDown(false);
          return 1;
        case YWL_MOUSE_LBUTTONUP:
          if (IsNoMoveYet()) {
            KL_FLOAT x = mouse->x, y = mouse->y;
            ClientToOuter(x, y);
            xfa_combo_->OnLButtonUp(x, y);
            return 1;
          }
          if (GetItemAtPoint(mouse->x, mouse->y)) xfa_combo_->ProcessSelChanged();
          xfa_combo_->ShowDropDown(false);
          return 1;
        case YWL_MOUSE_MOVE:
          CYWL_ComboList::ProcessMessage(message);
          return 1;
        default:
          return CYWL_ListBoxImpl::ProcessMessage(message);
      }
    }
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command != YWL_KEY_DOWN) return 1;
      if (key->key_code == YWL_VK_RETURN || key->key_code == 27) {
        xfa_combo_->ShowDropDown(false);
      } else if (key->key_code == YWL_VK_UP || key->key_code == YWL_VK_DOWN) {
        OnDropListKey(key);
        xfa_combo_->ProcessSelChanged();
      }
      return 1;
    }
    default:
      return CYWL_ListBoxImpl::ProcessMessage(message);
  }
}

KL_INT32 CXFA_YWLComboList::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  if (!IsVisible()) return -1;
  KL_INT32 result = CYWL_ListBoxImpl::DrawWidget(graphics, matrix);
  if (result < 0) return result;
  if (vscroll_shown_ && vscroll_) {
    CKL_Matrix m;
    m.Translate(vscroll_->GetProperties()->rect.left, vscroll_->GetProperties()->rect.top);
    if (matrix) m.Concat(*matrix);
    vscroll_->DrawWidget(graphics, &m);
  }
  return 0;
}

// The combo box.

CXFA_YWLComboBox::CXFA_YWLComboBox(CYWL_Widget* outer)
    : CYWL_ComboBox(CYWL_WidgetProperties(), outer) {
  properties_->styles = 0;
  properties_->styles_ex = 0;
}

CXFA_YWLComboBox::~CXFA_YWLComboBox() {
  if (xfa_edit_) xfa_edit_->Release();
}

void CXFA_YWLComboBox::CreateListBox() {
  if (list_) return;
  CYWL_WidgetProperties props;
  props.styles = YWL_STYLE_BORDER | YWL_STYLE_VSCROLL;
  props.states = YWL_STATE_INVISIBLE;
  props.theme = properties_->theme;
  list_ = new CXFA_YWLComboList(props, this);
  list_->SetDataProvider(GetDataProvider());
}

void CXFA_YWLComboBox::CreateEdit() {
  if (xfa_edit_) return;
  CYWL_WidgetProperties props;
  props.styles = 2;
  props.styles_ex = (properties_->styles_ex & YWL_COMBOBOX_EDITABLE) ? 0 : YWL_EDIT_READONLY;
  props.theme = properties_->theme;
  xfa_edit_ = new CXFA_YWLEdit(props, this);
}

KL_INT32 CXFA_YWLComboBox::Initialize() {
  if (CYWL_Widget::Initialize() < 0) return 32;
  CreateListBox();
  CreateEdit();
  list_->Initialize();
  list_->SetDataProvider(GetDataProvider());
  xfa_edit_->Initialize();
  RegisterEventTarget();
  return 0;
}

KL_INT32 CXFA_YWLComboBox::Finalize() {
  if (xfa_edit_) xfa_edit_->Finalize();
  return CYWL_ComboBoxImpl::Finalize();
}

KL_INT32 CXFA_YWLComboBox::ModifyStylesEx(KL_UINT32 add, KL_UINT32 remove) {
  CreateEdit();
  properties_->styles_ex |= YWL_COMBOBOX_EDITABLE;
  if (add & YWL_COMBOBOX_EDITABLE)
    xfa_edit_->ModifyStylesEx(0, YWL_EDIT_READONLY);
  else if (remove & YWL_COMBOBOX_EDITABLE)
    xfa_edit_->ModifyStylesEx(YWL_EDIT_READONLY, 0);
  return CYWL_Widget::ModifyStylesEx(add, remove & ~YWL_COMBOBOX_EDITABLE);
}

KL_INT32 CXFA_YWLComboBox::SetCurSel(KL_INT32 index) {
  KL_INT32 count = list_ ? GetStore()->CountItems(list_) : 0;
  bool valid = index >= 0 && index < count;
  cur_sel_ = valid ? index : -1;
  if (xfa_edit_) xfa_edit_->SetText(valid ? ItemText(index) : CKL_WideString());
  return 0;
}

KL_INT32 CXFA_YWLComboBox::SetEditText(const CKL_WideString& text) {
  return xfa_edit_ ? xfa_edit_->SetText(text) : -1;
}

KL_INT32 CXFA_YWLComboBox::GetEditTextLength() {
  return xfa_edit_ ? xfa_edit_->GetTextLength() : -1;
}

KL_INT32 CXFA_YWLComboBox::GetEditText(CKL_WideString& text, KL_INT32 start, KL_INT32 count) {
  return xfa_edit_ ? xfa_edit_->GetText(text, start, count) : -1;
}

KL_FLOAT CXFA_YWLComboBox::ButtonWidth() {
  auto* width = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  return width ? *width : 0;
}

void CXFA_YWLComboBox::Layout() {
  client_rect_ = GetClientRect();
  auto* width_cap = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  if (!width_cap) return;
  KL_FLOAT width = *width_cap;
  const CKL_RectF& c = client_rect_;
  if (properties_->styles_ex & YWL_XFACOMBO_NOBUTTON) {
    button_rect_ = {};
    width = 0;
  } else {
    button_rect_ = {c.left + c.width - width - 1, c.top + 1, width, c.height - 2};
  }
  if (!xfa_edit_) return;
  CXFA_YWLMargin m;
  if (owner_) owner_->GetUIMargin(m);
  xfa_edit_->SetWidgetRect({c.left + m.left, c.top + m.top, c.width - m.left - m.right - width,
                            c.height - m.top - m.bottom});
  if (cur_sel_ >= 0) {
    xfa_edit_->LockUpdate();
    xfa_edit_->SetText(ItemText(cur_sel_));
    xfa_edit_->UnlockUpdate();
  }
  xfa_edit_->Update();
}

KL_INT32 CXFA_YWLComboBox::Update() {
  if (IsLocked()) return -1;
  if (xfa_edit_) {
    KL_UINT32 ex = properties_->styles_ex;
    KL_UINT32 align = 0;
    if (ex & YWL_COMBOBOX_EDIT_HCENTER) align |= YWL_EDIT_HALIGN_CENTER;
    if (ex & YWL_COMBOBOX_EDIT_HRIGHT) align |= YWL_EDIT_HALIGN_RIGHT;
    if (ex & YWL_COMBOBOX_EDIT_VCENTER) align |= YWL_EDIT_VALIGN_CENTER;
    if (ex & YWL_COMBOBOX_EDIT_VBOTTOM) align |= YWL_EDIT_VALIGN_BOTTOM;
    if (ex & YWL_COMBOBOX_EDIT_JUSTIFIED) align |= YWL_EDIT_JUSTIFIED;
    if (ex & YWL_COMBOBOX_EDIT_DISTRIBUTED) align |= YWL_EDIT_DISTRIBUTED;
    xfa_edit_->ModifyStylesEx(align, YWL_EDIT_ALIGN_MASK);
  }
  IYWL_ThemeProvider* theme = properties_->theme ? properties_->theme : ResolveThemeProvider();
  if (theme) {
    if (list_) list_->SetThemeProvider(theme);
    if (xfa_edit_) xfa_edit_->SetThemeProvider(theme);
  }
  Layout();
  return 0;
}

KL_INT32 CXFA_YWLComboBox::HitTest(KL_FLOAT x, KL_FLOAT y) {
  const CKL_RectF& r = properties_->rect;
  if (YWL_RectContains({0, 0, r.width - button_rect_.width, r.height}, x, y)) return YWL_HIT_EDIT;
  if (YWL_RectContains(button_rect_, x, y)) return YWL_HIT_CLIENT;
  if (IsDropDownShown() && YWL_RectContains(list_->GetProperties()->rect, x, y))
    return YWL_HIT_CLIENT;
  return YWL_HIT_NONE;
}

void CXFA_YWLComboBox::GetBBox(CKL_RectF& rect) {
  rect = properties_->rect;
  if (!IsDropDownShown()) return;
  CKL_RectF list = list_->GetProperties()->rect;
  list.left += properties_->rect.left;
  list.top += properties_->rect.top;
  rect = YWL_RectUnion(rect, list);
}

KL_INT32 CXFA_YWLComboBox::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !IsVisible()) return -1;
  graphics->SaveGraphState();
  CKL_Matrix identity;
  graphics->ConcatMatrix(matrix ? matrix : &identity);
  if (theme && button_rect_.width > 0.1f && button_rect_.height > 0.1f) {
    CYWL_ThemeBackground button;
    button.widget = this;
    button.graphics = graphics;
    button.part = 4;
    button.states = static_cast<KL_UINT32>(button_state_);
    button.rect = button_rect_;
    theme->DrawBackground(&button);
  }
  graphics->RestoreGraphState();
  auto draw_part = [&](CYWL_Widget* part) {
    CKL_Matrix m;
    m.Translate(part->GetProperties()->rect.left, part->GetProperties()->rect.top);
    if (matrix) m.Concat(*matrix);
    part->DrawWidget(graphics, &m);
  };
  if (xfa_edit_) draw_part(xfa_edit_);
  if (IsDropDownShown()) draw_part(list_);
  return 0;
}

void CXFA_YWLComboBox::ShowDropDown(bool show) {
  if (!list_ || show == IsDropDownShown()) return;
  if (show) {
    if (owner_) owner_->OnPreOpen(this);
    KL_INT32 count = GetStore()->CountItems(list_);
    if (count <= 0) return;
    ResetListItemAlignment();
    list_->ChangeSelected(cur_sel_);
    auto* font_size = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_FONT_SIZE));
    KL_FLOAT h = font_size ? *font_size + 8 : 20;
    auto* border = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_BORDER_H));
    KL_FLOAT b = border ? *border : 0;
    KL_FLOAT min_height = count < 4 ? 0 : 2 * b + 3 * h;
    KL_FLOAT max_height = 2 * b + count * h;
    CKL_RectF popup = {client_rect_.left, 0, properties_->rect.width, 0};
    if (owner_) owner_->GetPopupPos(this, min_height, max_height, properties_->rect, popup);
    list_->SetWidgetRect(popup);
    list_->Update();
  } else {
    SetFocusTo(this, true);
  }
  list_->SetStates(YWL_STATE_INVISIBLE, !show);
  if (!show) {
    list_->SetNoMoveYet();
    button_pressed_ = false;
  }
  if (show && owner_) owner_->OnPostOpen(this);
  Repaint(YWL_RectInflate(list_->GetProperties()->rect, 2, 2));
}

void CXFA_YWLComboBox::SelectEditText() {
  if (!xfa_edit_) return;
  CKL_TextEditEngine* engine = xfa_edit_->GetEngine();
  if (!engine) return;
  engine->SetCaretPos(engine->GetTextLength(), true);
  engine->ClearSelections();
  engine->AddSelection(0, -1);
}

void CXFA_YWLComboBox::ProcessSelChanged() {
  if (!list_) return;
  cur_sel_ = list_->GetSelIndex(0);
  if (!(properties_->styles_ex & YWL_COMBOBOX_EDITABLE)) {
    Repaint(client_rect_);
    return;
  }
  KL_INT32 count = GetStore()->CountItems(list_);
  if (cur_sel_ < 0 || cur_sel_ >= count || !xfa_edit_) return;
  xfa_edit_->SetText(ItemText(cur_sel_));
  xfa_edit_->Update();
  SelectEditText();
  if (owner_) owner_->OnSelectChanged(this, std::vector<KL_INT32>{cur_sel_});
}

void CXFA_YWLComboBox::SyncXFAEditText(KL_INT32 index) {
  if (!xfa_edit_) return;
  xfa_edit_->SetText(ItemText(index));
  xfa_edit_->Update();
  SelectEditText();
}

void CXFA_YWLComboBox::MatchXFAEditText() {
  if (!xfa_edit_ || !list_) return;
  CKL_WideString text;
  xfa_edit_->GetText(text);
  KL_INT32 index = list_->MatchItem(text);
  if (index != cur_sel_) {
    list_->ChangeSelected(index);
    if (index >= 0) SyncXFAEditText(index);
  } else if (index >= 0) {
    SelectEditText();
  }
  cur_sel_ = index;
}

void CXFA_YWLComboBox::OnXFAFocus(CYWL_Note* message) {
  if (message->dest == this) {
    properties_->states |= YWL_STATE_FOCUSED;
    if (xfa_edit_ && !(xfa_edit_->GetStates() & YWL_STATE_FOCUSED)) {
      CYWL_MsgSetFocus focus;
      focus.dest = xfa_edit_;
      xfa_edit_->ProcessMessage(&focus);
    }
  } else if (message->source == this) {
    properties_->states &= ~YWL_STATE_FOCUSED;
    // Closed directly: closing through ShowDropDown would hand the focus
    // back to the combo box that is losing it.
    if (IsDropDownShown()) {
      list_->SetStates(YWL_STATE_INVISIBLE, true);
      list_->SetNoMoveYet();
      button_pressed_ = false;
      Repaint(YWL_RectInflate(list_->GetProperties()->rect, 2, 2));
    }
    if (xfa_edit_) {
      CYWL_MsgSetFocus focus;
      focus.source = xfa_edit_;
      xfa_edit_->ProcessMessage(&focus);
    }
  }
}

void CXFA_YWLComboBox::OnXFAKey(CYWL_MsgKey* key) {
  if (key->command == YWL_KEY_DOWN &&
      (key->key_code == YWL_VK_UP || key->key_code == YWL_VK_DOWN)) {
    KL_INT32 count = list_ ? GetStore()->CountItems(list_) : 0;
    if (count <= 0 || !xfa_edit_) return;
    CKL_WideString text;
    xfa_edit_->GetText(text);
    KL_INT32 index = list_->MatchItem(text);
    bool exact = index >= 0 && ItemText(index) == text;
    if (index < 0) index = 0;
    if (exact) {
      KL_INT32 next = index + (key->key_code == YWL_VK_UP ? -1 : 1);
      if (next < 0 || next >= count) return;
      index = next;
    }
    SyncXFAEditText(index);
    cur_sel_ = index;
    return;
  }
  if (xfa_edit_) xfa_edit_->ProcessMessage(key);
}

KL_INT32 CXFA_YWLComboBox::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (mouse->command == YWL_MOUSE_LBUTTONDOWN) {
        const CKL_RectF& test =
            (properties_->styles_ex & YWL_COMBOBOX_EDITABLE) ? button_rect_ : client_rect_;
        if (YWL_RectContains(test, mouse->x, mouse->y)) {
          if (IsDropDownShown()) {
            ShowDropDown(false);
          } else {
            MatchXFAEditText();
            ShowDropDown(true);
          }
        }
        return 1;
      }
      if (mouse->command == YWL_MOUSE_LBUTTONUP) {
        OnLButtonUp(mouse->x, mouse->y);
        return 1;
      }
      break;
    }
    case YWL_CLASSID_MSGSETFOCUS:
      OnXFAFocus(message);
      return 1;
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command == YWL_KEY_UP) break;
      if (IsDropDownShown() && key->command == YWL_KEY_DOWN &&
          (key->key_code == YWL_VK_RETURN || key->key_code == 27 || key->key_code == YWL_VK_UP ||
           key->key_code == YWL_VK_DOWN)) {
        list_->ProcessMessage(key);
        return 1;
      }
      OnXFAKey(key);
      return 1;
    }
    default:
      break;
  }
  return CYWL_Widget::ProcessMessage(message);
}
