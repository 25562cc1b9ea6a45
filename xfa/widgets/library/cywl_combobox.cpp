#include "xfa/widgets/library/cywl_combobox.h"

#include <algorithm>

#include "xfa/foundation/edit/ckl_texteditengine.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

// The drop-down list.

CYWL_ComboList::CYWL_ComboList(const CYWL_WidgetProperties& properties, CYWL_ComboBoxImpl* combo)
    : CYWL_ListBoxImpl(properties, combo), combo_(combo) {}

KL_INT32 CYWL_ComboList::MatchItem(const CKL_WideString& text) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp || text.IsEmpty()) return -1;
  std::u16string wanted(static_cast<const char16_t*>(text), text.GetLength());
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    CKL_WideString item;
    if (dp->GetItemText(this, dp->GetItem(this, i), item) < 0) continue;
    std::u16string candidate(static_cast<const char16_t*>(item), item.GetLength());
    if (candidate.compare(0, wanted.size(), wanted) == 0) return i;
  }
  return -1;
}

void CYWL_ComboList::ChangeSelected(KL_INT32 index) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return;
  YWL_HLISTITEM item = dp->GetItem(this, index);
  if (item) {
    SetSelection(item, item, true);
    SetFocusItem(item);
  } else {
    KL_INT32 selected = GetSelIndex(0);
    if (selected >= 0) SetSelectionDirect(dp->GetItem(this, selected), false);
  }
  Repaint(client_rect_);
}

void CYWL_ComboList::ClientToOuter(KL_FLOAT& x, KL_FLOAT& y) {
  x += properties_->rect.left;
  y += properties_->rect.top;
  if (CYWL_Widget* owner = GetOwner()) owner->TransformTo(combo_, x, y);
}

void CYWL_ComboList::OnDropListKey(CYWL_MsgKey* key) {
  switch (key->key_code) {
    case YWL_VK_HOME:
    case YWL_VK_END:
    case YWL_VK_UP:
    case YWL_VK_DOWN: {
      IYWL_ListBoxDP* dp = Provider();
      if (!dp) return;
      YWL_HLISTITEM current = dp->GetItem(this, combo_->GetCurSel());
      YWL_HLISTITEM target = GetItemForKey(current, key->key_code);
      if (!target) return;
      SetSelection(target, target, true);
      SetFocusItem(target);
      ScrollToVisible(target);
      Repaint({0, 0, properties_->rect.width, properties_->rect.height});
      return;
    }
    default:
      return;
  }
}

KL_INT32 CYWL_ComboList::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (vscroll_shown_ && vscroll_) {
        CKL_RectF bar = vscroll_->GetProperties()->rect;
        if (YWL_RectContains(bar, mouse->x, mouse->y)) {
          mouse->x -= bar.left;
          mouse->y -= bar.top;
          vscroll_->ProcessMessage(mouse);
          return 1;
        }
      }
      bool inside = YWL_RectContains(client_rect_, mouse->x, mouse->y);
      switch (mouse->command) {
        case YWL_MOUSE_LBUTTONDOWN:
          if (!inside) combo_->ShowDropDown(false);
          return 1;
        case YWL_MOUSE_MOVE:
          if (inside) {
            no_move_yet_ = false;
            IYWL_ListBoxDP* dp = Provider();
            YWL_HLISTITEM item = GetItemAtPoint(mouse->x, mouse->y);
            ChangeSelected(dp && item ? dp->GetItemIndex(this, item) : -1);
          } else if (no_move_yet_) {
            KL_FLOAT x = mouse->x, y = mouse->y;
            ClientToOuter(x, y);
            combo_->OnMouseMove(x, y);
          }
          return 1;
        case YWL_MOUSE_LBUTTONUP: {
          if (no_move_yet_) {
            KL_FLOAT x = mouse->x, y = mouse->y;
            ClientToOuter(x, y);
            combo_->OnLButtonUp(x, y);
            return 1;
          }
          if (GetItemAtPoint(mouse->x, mouse->y)) combo_->ProcessSelChanged();
          combo_->ShowDropDown(false);
          return 1;
        }
        default:
          return CYWL_ListBoxImpl::ProcessMessage(message);
      }
    }
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command == YWL_KEY_DOWN) {
        if (key->key_code == YWL_VK_RETURN) {
          combo_->ShowDropDown(false);
          return 1;
        }
        if (key->key_code == YWL_VK_UP || key->key_code == YWL_VK_DOWN) {
          OnDropListKey(key);
          combo_->ProcessSelChanged();
          return 1;
        }
      }
      if (key->command == YWL_KEY_DOWN || key->command == YWL_KEY_CHAR) {
        key->dest = combo_;
        combo_->OnKey(key);
        return 1;
      }
      return CYWL_ListBoxImpl::ProcessMessage(message);
    }
    default:
      return CYWL_ListBoxImpl::ProcessMessage(message);
  }
}

// The edit part.

CYWL_ComboEdit::CYWL_ComboEdit(const CYWL_WidgetProperties& properties, CYWL_ComboBoxImpl* combo)
    : CYWL_EditImpl(properties, combo), combo_(combo) {}

void CYWL_ComboEdit::SetSelected() {
  FlagFocus(true);
  // An edit part that has only been given text has no laid-out engine yet.
  if (!engine_ || !engine_->GetParams().event_sink) UpdateEditParams();
  if (!engine_) return;
  engine_->SetCaretPos(engine_->GetTextLength(), true);
  engine_->ClearSelections();
  engine_->AddSelection(0, -1);
}

void CYWL_ComboEdit::ClearSelected() {
  ClearSelections();
  Repaint(client_rect_);
}

void CYWL_ComboEdit::FlagFocus(bool set) {
  if (set) {
    properties_->states |= YWL_STATE_FOCUSED;
  } else {
    properties_->states &= ~YWL_STATE_FOCUSED;
    ShowCaret(false, nullptr);
  }
}

KL_INT32 CYWL_ComboEdit::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (mouse->command == YWL_MOUSE_LBUTTONDOWN && !IsFocused()) {
        SetSelected();
        SetFocusTo(combo_, true);
        return 1;
      }
      return CYWL_EditImpl::ProcessMessage(message);
    }
    case YWL_CLASSID_MSGSETFOCUS: {
      CYWL_Widget* dest = message->dest;
      if (dest != this && dest != combo_ && dest != combo_->GetListPart())
        FlagFocus(false);
      else
        properties_->states |= YWL_STATE_FOCUSED;
      return 1;
    }
    default:
      return CYWL_EditImpl::ProcessMessage(message);
  }
}

// The combo box.

CYWL_ComboBoxImpl::~CYWL_ComboBoxImpl() {
  if (edit_) edit_->Release();
  if (list_) list_->Release();
}

KL_INT32 CYWL_ComboBoxImpl::GetClassName(CKL_WideString& out) const {
  out = u"YWL_COMBOBOX";
  return 0;
}

void CYWL_ComboBoxImpl::MakeEditPart() {
  CYWL_WidgetProperties props;
  props.theme = properties_->theme;
  props.parent = this;
  edit_ = new CYWL_ComboEdit(props, this);
  edit_->Initialize();
}

KL_INT32 CYWL_ComboBoxImpl::Initialize() {
  if (CYWL_Widget::Initialize() < 0) return 32;
  // Initialised again after a Finalize, the parts are the ones made before.
  if (!list_) {
    CYWL_WidgetProperties props;
    props.styles = YWL_STYLE_POPUP | YWL_STYLE_BORDER | YWL_STYLE_VSCROLL;
    props.states = YWL_STATE_INVISIBLE;
    props.theme = properties_->theme;
    props.owner = GetOwner() ? GetOwner() : FindTopLevel();
    list_ = new CYWL_ComboList(props, this);
  }
  list_->Initialize();
  list_->SetDataProvider(GetDataProvider());
  if (edit_)
    edit_->Initialize();
  else if (IsEditable())
    MakeEditPart();
  RegisterEventTarget();
  return 0;
}

KL_INT32 CYWL_ComboBoxImpl::Finalize() {
  if (edit_) edit_->Finalize();
  if (list_) {
    // An open list goes with its combo box; initialised again, it starts
    // closed.
    list_->SetStates(YWL_STATE_INVISIBLE, true);
    list_->SetNoMoveYet();
    list_->Finalize();
  }
  button_pressed_ = false;
  UnregisterEventTarget();
  return CYWL_Widget::Finalize();
}

KL_INT32 CYWL_ComboBoxImpl::SetThemeProvider(IYWL_ThemeProvider* theme) {
  if (!theme) return -1;
  properties_->theme = theme;
  if (list_) list_->SetThemeProvider(theme);
  if (edit_) edit_->SetThemeProvider(theme);
  return 0;
}

void CYWL_ComboBoxImpl::ResetTheme() {
  IYWL_ThemeProvider* theme = properties_->theme ? properties_->theme : ResolveThemeProvider();
  if (!theme) return;
  if (list_) list_->SetThemeProvider(theme);
  if (edit_) edit_->SetThemeProvider(theme);
}

void CYWL_ComboBoxImpl::ResetEditAlignment() {
  if (!edit_) return;
  KL_UINT32 ex = properties_->styles_ex;
  KL_UINT32 add = 0;
  if (ex & YWL_COMBOBOX_EDIT_HCENTER) add |= YWL_EDIT_HALIGN_CENTER;
  if (ex & YWL_COMBOBOX_EDIT_HRIGHT) add |= YWL_EDIT_HALIGN_RIGHT;
  if (ex & YWL_COMBOBOX_EDIT_VCENTER) add |= YWL_EDIT_VALIGN_CENTER;
  if (ex & YWL_COMBOBOX_EDIT_VBOTTOM) add |= YWL_EDIT_VALIGN_BOTTOM;
  if (ex & YWL_COMBOBOX_EDIT_JUSTIFIED) add |= YWL_EDIT_JUSTIFIED;
  if (ex & YWL_COMBOBOX_EDIT_DISTRIBUTED) add |= YWL_EDIT_DISTRIBUTED;
  edit_->ModifyStylesEx(add, YWL_EDIT_ALIGN_MASK);
}

void CYWL_ComboBoxImpl::ResetListItemAlignment() {
  if (!list_) return;
  KL_UINT32 ex = properties_->styles_ex;
  KL_UINT32 add = 0;
  if (ex & YWL_COMBOBOX_LIST_CENTER)
    add = YWL_LISTBOX_ALIGN_MASK;
  else if (ex & YWL_COMBOBOX_LIST_RIGHT)
    add = YWL_LISTBOX_ALIGN_RIGHT;
  list_->ModifyStylesEx(add, YWL_LISTBOX_ALIGN_MASK);
}

CKL_WideString CYWL_ComboBoxImpl::ItemText(KL_INT32 index) {
  CKL_WideString text;
  if (list_) list_->GetItemText(index, text);
  return text;
}

void CYWL_ComboBoxImpl::Layout() {
  client_rect_ = GetClientRect();
  auto* width_cap = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  KL_FLOAT bw = width_cap ? *width_cap : 0;
  button_rect_ = {client_rect_.left + client_rect_.width - bw, client_rect_.top, bw,
                  client_rect_.height};
  if (list_) list_->Update();
  if (IsEditable() && edit_) {
    edit_->SetWidgetRect(
        {client_rect_.left, client_rect_.top, client_rect_.width - bw, client_rect_.height});
    if (cur_sel_ >= 0) {
      edit_->LockUpdate();
      edit_->SetText(ItemText(cur_sel_));
      edit_->UnlockUpdate();
    }
    edit_->Update();
  }
}

KL_INT32 CYWL_ComboBoxImpl::Update() {
  if (IsLocked()) return -1;
  ResetTheme();
  if (IsEditable()) ResetEditAlignment();
  Layout();
  return 0;
}

KL_INT32 CYWL_ComboBoxImpl::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  rect = {0, 0, 100, 16};
  if (IsEditable() && edit_) edit_->GetWidgetRect(rect, true);
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  auto* width_cap = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  if (!width_cap) return -1;
  rect.width += *width_cap;
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_ComboBoxImpl::ModifyStylesEx(KL_UINT32 add, KL_UINT32 remove) {
  if (add & YWL_COMBOBOX_EDITABLE) {
    if (!edit_)
      MakeEditPart();
    else
      edit_->SetStates(YWL_STATE_INVISIBLE, false);  // shown again after a removal
  } else if ((remove & YWL_COMBOBOX_EDITABLE) && edit_) {
    edit_->SetStates(YWL_STATE_INVISIBLE, true);
  }
  return CYWL_Widget::ModifyStylesEx(add, remove);
}

// Operations.

KL_INT32 CYWL_ComboBoxImpl::SetCurSel(KL_INT32 index) {
  auto* dp = static_cast<IYWL_ListBoxDP*>(GetDataProvider());
  KL_INT32 count = dp && list_ ? dp->CountItems(list_) : 0;
  bool valid = index >= 0 && index < count;
  if (IsEditable() && edit_) {
    if (valid) {
      edit_->SetText(ItemText(index));
      cur_sel_ = index;
    } else {
      edit_->SetText(CKL_WideString());
      cur_sel_ = -1;
    }
  } else {
    cur_sel_ = valid ? index : -1;
  }
  return 0;
}

KL_INT32 CYWL_ComboBoxImpl::SetEditText(const CKL_WideString& text) {
  if (!edit_) return -1;
  return edit_->SetText(text);
}

KL_INT32 CYWL_ComboBoxImpl::GetEditTextLength() { return edit_ ? edit_->GetTextLength() : -1; }

KL_INT32 CYWL_ComboBoxImpl::GetEditText(CKL_WideString& text, KL_INT32 start, KL_INT32 count) {
  if (edit_) return edit_->GetText(text, start, count);
  if (list_) return list_->GetItemText(cur_sel_, text);
  return -1;
}

KL_INT32 CYWL_ComboBoxImpl::SetEditSelRange(KL_INT32 start, KL_INT32 count) {
  if (!edit_) return -1;
  edit_->ClearSelected();
  return edit_->AddSelRange(start, count);
}

KL_INT32 CYWL_ComboBoxImpl::GetEditSelRange(KL_INT32 index, KL_INT32& start) {
  return edit_ ? edit_->GetSelRange(index, start) : -1;
}

KL_INT32 CYWL_ComboBoxImpl::GetEditLimit() { return edit_ ? edit_->GetLimit() : -1; }

KL_INT32 CYWL_ComboBoxImpl::SetEditLimit(KL_INT32 limit) {
  return edit_ ? edit_->SetLimit(limit) : -1;
}

KL_INT32 CYWL_ComboBoxImpl::EditDoClipboard(KL_INT32 command) {
  return edit_ ? edit_->DoClipboard(command) : -1;
}

KL_INT32 CYWL_ComboBoxImpl::EditRedo(const std::vector<KL_BYTE>& record) {
  return edit_ ? edit_->Redo(record) : 0;
}

KL_INT32 CYWL_ComboBoxImpl::EditUndo(const std::vector<KL_BYTE>& record) {
  return edit_ ? edit_->Undo(record) : 0;
}

bool CYWL_ComboBoxImpl::IsDropDownShown() const { return list_ && list_->IsVisible(); }

void CYWL_ComboBoxImpl::ShowDropDown(bool show) {
  if (!list_ || show == IsDropDownShown()) return;
  if (show) {
    list_->ChangeSelected(cur_sel_);
    ResetListItemAlignment();
    CKL_RectF popup;
    list_->GetWidgetRect(popup, true);
    CKL_RectF anchor = {0, 0, properties_->rect.width, properties_->rect.height};
    KL_FLOAT max_height = popup.height;
    popup.width = std::max(popup.width, properties_->rect.width);
    GetPopupPos(0, max_height, anchor, popup);
    list_->SetWidgetRect(popup);
    list_->Update();
    CYWL_EvtDropDown event;
    event.source = this;
    DispatchEvent(&event);
    ShowPopup(list_, true);
    return;
  }
  // Hiding the popup lets go of the focus: hide it before the focus comes
  // back here, or the combo box would be left without it.
  ShowPopup(list_, false);
  list_->SetNoMoveYet();
  button_pressed_ = false;
  SetFocusTo(this, true);
  CYWL_EvtCloseUp event;
  event.source = this;
  DispatchEvent(&event);
}

void CYWL_ComboBoxImpl::SyncEditText(KL_INT32 index) {
  if (!edit_) return;
  edit_->SetText(ItemText(index));
  edit_->Update();
  edit_->SetSelected();
}

void CYWL_ComboBoxImpl::ProcessSelChanged() {
  if (!list_) return;
  cur_sel_ = list_->GetSelIndex(0);
  CYWL_EvtSelectChanged event;
  event.source = this;
  DispatchEvent(&event);
  if (IsEditable() && edit_) {
    edit_->SetText(ItemText(cur_sel_));
    edit_->Update();
    edit_->SetSelected();
  } else {
    Repaint(client_rect_);
  }
}

void CYWL_ComboBoxImpl::MatchEditText() {
  if (!edit_ || !list_) return;
  CKL_WideString text;
  edit_->GetText(text);
  KL_INT32 index = list_->MatchItem(text);
  if (index != cur_sel_) {
    list_->ChangeSelected(index);
    if (index >= 0) SyncEditText(index);
  } else if (index >= 0) {
    edit_->SetSelected();
  }
  cur_sel_ = index;
}

// Messages.

void CYWL_ComboBoxImpl::OnLButtonDown(KL_FLOAT x, KL_FLOAT y) {
  const CKL_RectF& area = IsEditable() ? button_rect_ : client_rect_;
  if (!YWL_RectContains(area, x, y)) return;
  if (IsEditable()) MatchEditText();
  ShowDropDown(true);
  button_pressed_ = true;
  button_state_ = 2;
  Repaint(client_rect_);
}

void CYWL_ComboBoxImpl::OnLButtonUp(KL_FLOAT x, KL_FLOAT y) {
  button_pressed_ = false;
  button_state_ = YWL_RectContains(button_rect_, x, y) ? 1 : 0;
  Repaint(button_rect_);
}

void CYWL_ComboBoxImpl::OnMouseMove(KL_FLOAT x, KL_FLOAT y) {
  if (YWL_RectContains(button_rect_, x, y))
    button_state_ = button_pressed_ ? 2 : 1;
  else
    button_state_ = 0;
  Repaint(button_rect_);
}

void CYWL_ComboBoxImpl::OnFocusChange(CYWL_Note* message) {
  bool editable = IsEditable() && edit_;
  if (message->dest == this) {
    properties_->states |= YWL_STATE_FOCUSED;
    if (editable && message->source != list_) {
      edit_->SetSelected();
      return;
    }
  } else {
    properties_->states &= ~YWL_STATE_FOCUSED;
    if (editable && message->dest != list_) {
      edit_->FlagFocus(false);
      edit_->ClearSelected();
      return;
    }
  }
  Repaint(client_rect_);
}

void CYWL_ComboBoxImpl::OnKey(CYWL_MsgKey* key) {
  if (key->key_code == YWL_VK_TAB && key->command == YWL_KEY_DOWN) {
    ForwardKeyAsEvent(key);
    return;
  }
  if (key->dest != this) return;
  bool editable = IsEditable() && edit_;
  if (key->command == YWL_KEY_DOWN &&
      (key->key_code == YWL_VK_UP || key->key_code == YWL_VK_DOWN)) {
    auto* dp = static_cast<IYWL_ListBoxDP*>(GetDataProvider());
    KL_INT32 count = dp && list_ ? dp->CountItems(list_) : 0;
    if (count <= 0) return;
    KL_INT32 index = cur_sel_;
    bool exact = false;
    if (editable) {
      CKL_WideString text;
      edit_->GetText(text);
      index = list_->MatchItem(text);
      exact = index >= 0 && text == ItemText(index);
    }
    if (index < 0) {
      index = 0;
    } else if (!editable || exact) {
      index += key->key_code == YWL_VK_UP ? -1 : 1;
      if (index < 0 || index >= count) return;
    }
    cur_sel_ = index;
    if (editable)
      SyncEditText(index);
    else
      Repaint(client_rect_);
    return;
  }
  if (editable) edit_->ProcessMessage(key);
}

KL_INT32 CYWL_ComboBoxImpl::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      switch (mouse->command) {
        case YWL_MOUSE_LBUTTONDOWN:
          OnLButtonDown(mouse->x, mouse->y);
          break;
        case YWL_MOUSE_LBUTTONUP:
          OnLButtonUp(mouse->x, mouse->y);
          break;
        case YWL_MOUSE_MOVE:
          OnMouseMove(mouse->x, mouse->y);
          break;
        case YWL_MOUSE_LEAVE:
          button_state_ = 0;
          Repaint(button_rect_);
          break;
        default:
          break;
      }
      return 1;
    }
    case YWL_CLASSID_MSGSETFOCUS:
      OnFocusChange(message);
      return 1;
    case YWL_CLASSID_MSGKEY:
      OnKey(static_cast<CYWL_MsgKey*>(message));
      return 1;
    default:
      return CYWL_Widget::ProcessMessage(message);
  }
}

// Drawing.

KL_INT32 CYWL_ComboBoxImpl::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  if (!IsEditable()) {
    CKL_RectF text_rect = client_rect_;
    text_rect.width -= button_rect_.width;
    KL_UINT32 states = (properties_->states & YWL_STATE_FOCUSED) && cur_sel_ >= 0 ? 4 : 0;
    CYWL_ThemeBackground back;
    back.widget = this;
    back.graphics = graphics;
    back.part = 3;
    back.states = states;
    back.rect = text_rect;
    theme->DrawBackground(&back);
    if (cur_sel_ >= 0) {
      CYWL_ThemeText text;
      text.widget = this;
      text.graphics = graphics;
      text.part = 5;
      text.states = states;
      text.rect = text_rect;
      text.text = ItemText(cur_sel_);
      text.text_styles = YWL_TEXTSTYLE_SINGLELINE;
      text.alignment = 4;
      theme->DrawText(&text);
    }
  }
  CYWL_ThemeBackground button;
  button.widget = this;
  button.graphics = graphics;
  button.part = 4;
  button.states = static_cast<KL_UINT32>(button_state_);
  button.rect = button_rect_;
  theme->DrawBackground(&button);
  graphics->RestoreGraphState();
  return 0;
}

// The combo box with its own items.

CYWL_ComboBox::CYWL_ComboBox(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
    : CYWL_ComboBoxImpl(properties, outer) {
  properties_->styles |= kConstructionStyles;
  SetDataProvider(static_cast<IYWL_ListBoxDP*>(&store_));
}

CYWL_ComboBox::~CYWL_ComboBox() {
  // The items go before the widget base gives up its parts.
  store_.Clear();
}

KL_INT32 CYWL_ComboBox::AddString(const CKL_WideString& text) { return store_.Append(text, 0); }

KL_INT32 CYWL_ComboBox::DeleteItem(KL_INT32 index) {
  store_.Remove(index);
  return 1;
}

KL_INT32 CYWL_ComboBox::DeleteAll() {
  store_.Clear();
  return 1;
}

KL_INT32 CYWL_ComboBox::GetItemText(KL_INT32 index, CKL_WideString& text) {
  CYWL_ListItemStore::Item* item = store_.At(index);
  if (!item) return -1;
  text = item->text;
  return 0;
}
