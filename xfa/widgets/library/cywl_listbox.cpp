#include "xfa/widgets/library/cywl_listbox.h"

#include <algorithm>

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

CYWL_ListBoxImpl::~CYWL_ListBoxImpl() {
  if (hscroll_) hscroll_->Release();
  if (vscroll_) vscroll_->Release();
}

KL_INT32 CYWL_ListBoxImpl::GetClassName(CKL_WideString& out) const {
  out = u"YWL_LISTBOX";
  return 0;
}

KL_INT32 CYWL_ListBoxImpl::Initialize() {
  if (CYWL_Widget::Initialize() < 0) return -1;
  RegisterEventTarget();
  return 0;
}

KL_INT32 CYWL_ListBoxImpl::Finalize() {
  if (vscroll_) vscroll_->Finalize();
  if (hscroll_) hscroll_->Finalize();
  UnregisterEventTarget();
  return CYWL_Widget::Finalize();
}

KL_INT32 CYWL_ListBoxImpl::SetThemeProvider(IYWL_ThemeProvider* theme) {
  if (!theme) return -1;
  if (vscroll_) vscroll_->SetThemeProvider(theme);
  if (hscroll_) hscroll_->SetThemeProvider(theme);
  properties_->theme = theme;
  return 0;
}

// Selection, all through the provider.

void CYWL_ListBoxImpl::SetSelectionDirect(YWL_HLISTITEM item, bool select) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp || !item) return;
  KL_INT32 styles = dp->GetItemStyles(this, item);
  if (styles < 0) return;
  KL_UINT32 bits = static_cast<KL_UINT32>(styles);
  bits = select ? (bits | YWL_ITEM_SELECTED) : (bits & ~YWL_ITEM_SELECTED);
  dp->SetItemStyles(this, item, bits);
}

bool CYWL_ListBoxImpl::IsItemSelected(YWL_HLISTITEM item) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp || !item) return false;
  KL_INT32 styles = dp->GetItemStyles(this, item);
  return styles >= 0 && (styles & YWL_ITEM_SELECTED);
}

void CYWL_ListBoxImpl::SetSelection(YWL_HLISTITEM start, YWL_HLISTITEM end, bool select) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return;
  KL_INT32 count = dp->CountItems(this);
  if (select) {
    for (KL_INT32 i = 0; i < count; ++i) SetSelectionDirect(dp->GetItem(this, i), false);
  }
  KL_INT32 a = dp->GetItemIndex(this, start);
  KL_INT32 b = dp->GetItemIndex(this, end);
  if (a < 0 || b < 0) return;
  if (a > b) std::swap(a, b);
  for (KL_INT32 i = a; i <= b; ++i) SetSelectionDirect(dp->GetItem(this, i), select);
}

void CYWL_ListBoxImpl::ClearSelection() {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return;
  bool multi = IsMultiSelect();
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    YWL_HLISTITEM item = dp->GetItem(this, i);
    if (!IsItemSelected(item)) continue;
    SetSelectionDirect(item, false);
    if (!multi) return;
  }
}

void CYWL_ListBoxImpl::SelectAll() {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp || !IsMultiSelect()) return;
  KL_INT32 count = dp->CountItems(this);
  if (count <= 0) return;
  SetSelection(dp->GetItem(this, 0), dp->GetItem(this, count - 1), true);
}

YWL_HLISTITEM CYWL_ListBoxImpl::GetFocusedItem() {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return 0;
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    YWL_HLISTITEM item = dp->GetItem(this, i);
    if (!item) return 0;
    KL_INT32 styles = dp->GetItemStyles(this, item);
    if (styles >= 0 && (styles & YWL_ITEM_FOCUSED)) return item;
  }
  return 0;
}

void CYWL_ListBoxImpl::SetFocusItem(YWL_HLISTITEM item) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return;
  YWL_HLISTITEM old = GetFocusedItem();
  if (old == item) return;
  if (old) dp->SetItemStyles(this, old, dp->GetItemStyles(this, old) & ~YWL_ITEM_FOCUSED);
  if (item) {
    KL_INT32 styles = dp->GetItemStyles(this, item);
    if (styles >= 0) dp->SetItemStyles(this, item, styles | YWL_ITEM_FOCUSED);
  }
}

KL_INT32 CYWL_ListBoxImpl::CountSelItems() {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return 0;
  KL_INT32 count = dp->CountItems(this);
  KL_INT32 selected = 0;
  for (KL_INT32 i = 0; i < count; ++i) selected += IsItemSelected(dp->GetItem(this, i)) ? 1 : 0;
  return selected;
}

KL_INT32 CYWL_ListBoxImpl::GetSelIndex(KL_INT32 n) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return -1;
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    if (!IsItemSelected(dp->GetItem(this, i))) continue;
    if (n-- == 0) return i;
  }
  return -1;
}

KL_INT32 CYWL_ListBoxImpl::SetSelItem(KL_INT32 index, bool select) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return -1;
  YWL_HLISTITEM item = dp->GetItem(this, index);
  if (!item) {
    if (select) {
      SelectAll();
    } else {
      ClearSelection();
      SetFocusItem(0);
    }
    return -1;
  }
  if (IsMultiSelect())
    SetSelectionDirect(item, select);
  else
    SetSelection(item, item, select);
  return 0;
}

KL_INT32 CYWL_ListBoxImpl::GetItemText(KL_INT32 index, CKL_WideString& text) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return -1;
  YWL_HLISTITEM item = dp->GetItem(this, index);
  if (!item) return -1;
  return dp->GetItemText(this, item, text);
}

KL_INT32 CYWL_ListBoxImpl::GetScrollPos(KL_FLOAT& pos, bool vertical) {
  CYWL_ScrollBar* bar =
      vertical ? (vscroll_shown_ ? vscroll_ : nullptr) : (hscroll_shown_ ? hscroll_ : nullptr);
  if (!bar) return -1;
  pos = bar->GetPos();
  return 0;
}

KL_FLOAT CYWL_ListBoxImpl::ScrollX() const {
  return hscroll_shown_ && hscroll_ ? hscroll_->GetPos() : 0;
}

KL_FLOAT CYWL_ListBoxImpl::ScrollY() const {
  return vscroll_shown_ && vscroll_ ? vscroll_->GetPos() : 0;
}

YWL_HLISTITEM CYWL_ListBoxImpl::GetItemAtPoint(KL_FLOAT x, KL_FLOAT y) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return 0;
  KL_FLOAT cx = x - client_rect_.left + ScrollX();
  KL_FLOAT cy = y - client_rect_.top + ScrollY();
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    YWL_HLISTITEM item = dp->GetItem(this, i);
    if (!item) continue;
    CKL_RectF rect;
    dp->GetItemRect(this, item, rect);
    if (YWL_RectContains(rect, cx, cy)) return item;
  }
  return 0;
}

// Layout.

KL_FLOAT CYWL_ListBoxImpl::GetMaxTextWidth() {
  IYWL_ListBoxDP* dp = Provider();
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!dp || !theme) return 0;
  KL_FLOAT widest = 0;
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    CKL_WideString text;
    if (dp->GetItemText(this, dp->GetItem(this, i), text) < 0) continue;
    KL_FLOAT w = 0, h = 0;
    CalcTextSize(text, theme, false, -1, w, h);
    widest = std::max(widest, w);
  }
  return widest;
}

CYWL_ScrollBar* CYWL_ListBoxImpl::MakeBar(bool vertical) {
  CYWL_WidgetProperties props;
  props.styles = 2;
  props.styles_ex = vertical ? YWL_SCROLLBAR_VERTICAL : 0;
  props.states = YWL_STATE_INVISIBLE;
  props.theme = properties_->theme;
  props.parent = this;
  auto* bar = new CYWL_ScrollBar(props, this);
  bar->Initialize();
  return bar;
}

void CYWL_ListBoxImpl::ArrangeBar(CYWL_ScrollBar* bar, bool shown, const CKL_RectF& rect,
                                  KL_FLOAT range, KL_FLOAT page) {
  if (!bar) return;
  if (!shown) {
    bar->SetPos(0);
    bar->SetTrackPos(0);
    bar->SetStates(YWL_STATE_INVISIBLE, true);
    return;
  }
  bar->SetWidgetRect(rect);
  bar->SetRange(0, range);
  bar->SetPageSize(page * 0.9f);
  bar->SetStepSize(page * 0.1f);
  KL_FLOAT pos = std::clamp(bar->GetPos(), 0.0f, std::max(range, 0.0f));
  bar->SetPos(pos);
  bar->SetTrackPos(pos);
  bar->SetStates(YWL_STATE_INVISIBLE, false);
}

CYWL_SizeF CYWL_ListBoxImpl::CalcSize(bool autosize) {
  CYWL_SizeF size;
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  IYWL_ListBoxDP* dp = Provider();
  if (!theme || !dp) return size;
  KL_FLOAT item_width = GetMaxTextWidth() + 4;
  if (!autosize) {
    client_rect_ = GetClientRect();
    item_width = std::max(item_width, client_rect_.width);
  }
  auto* font_size = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_FONT_SIZE));
  if (!font_size) return size;
  KL_FLOAT item_height = *font_size + 8;
  KL_UINT32 ex = properties_->styles_ex;
  KL_UINT32 styles = properties_->styles;
  KL_FLOAT y = 0;
  if (!(ex & YWL_LISTBOX_COLUMNS)) {
    KL_INT32 count = dp->CountItems(this);
    for (KL_INT32 i = 0; i < count; ++i) {
      YWL_HLISTITEM item = dp->GetItem(this, i);
      if (!autosize) dp->SetItemRect(this, item, {0, y, item_width, item_height});
      y += item_height;
    }
  }
  size = {item_width, y};
  if (autosize) return size;

  const CKL_RectF& c = client_rect_;
  bool always = ex & YWL_LISTBOX_SHOWSCROLLBARS;
  vscroll_shown_ = (styles & YWL_STYLE_VSCROLL) &&
                   (always || (!(ex & YWL_LISTBOX_COLUMNS) && size.height > c.height));
  hscroll_shown_ = (styles & YWL_STYLE_HSCROLL) && (always || size.width > c.width);
  KL_FLOAT bw = scrollbar_width_;
  if (vscroll_shown_ && !vscroll_) vscroll_ = MakeBar(true);
  if (hscroll_shown_ && !hscroll_) hscroll_ = MakeBar(false);
  CKL_RectF vrect = {c.left + c.width - bw, c.top, bw, c.height - (hscroll_shown_ ? bw : 0)};
  ArrangeBar(vscroll_, vscroll_shown_, vrect, size.height - vrect.height, vrect.height);
  CKL_RectF hrect = {c.left, c.top + c.height - bw, c.width - (vscroll_shown_ ? bw : 0), bw};
  ArrangeBar(hscroll_, hscroll_shown_, hrect, size.width - hrect.width, item_width);
  if (vscroll_shown_) vscroll_->Update();
  if (hscroll_shown_) hscroll_->Update();
  if (vscroll_shown_ && hscroll_shown_)
    corner_rect_ = {c.left + c.width - bw, c.top + c.height - bw, bw, bw};
  return size;
}

KL_INT32 CYWL_ListBoxImpl::Update() {
  if (IsLocked()) return -1;
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  switch (properties_->styles_ex & YWL_LISTBOX_ALIGN_MASK) {
    case 0:
      text_alignment_ = 4;
      break;
    case YWL_LISTBOX_ALIGN_RIGHT:
      text_alignment_ = 6;
      break;
    default:
      text_alignment_ = 5;
      break;
  }
  text_styles_ = YWL_TEXTSTYLE_SINGLELINE;
  if (properties_->styles_ex & YWL_LISTBOX_RTL) text_styles_ |= YWL_TEXTSTYLE_RTL;
  auto* bw = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  scrollbar_width_ = bw ? *bw : 0;
  CalcSize(false);
  return 0;
}

KL_INT32 CYWL_ListBoxImpl::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  if (!properties_->theme) properties_->theme = ResolveThemeProvider();
  CYWL_SizeF size = CalcSize(true);
  rect = {0, 0, size.width, size.height};
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_ListBoxImpl::ScrollToVisible(YWL_HLISTITEM item) {
  if (!vscroll_) return -1;
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return 0;
  CKL_RectF rect;
  dp->GetItemRect(this, item, rect);
  KL_FLOAT pos = vscroll_->GetPos();
  KL_FLOAT top = client_rect_.top - pos + rect.top;
  KL_FLOAT bottom = top + rect.height;
  KL_FLOAT client_bottom = client_rect_.top + client_rect_.height;
  if (top < client_rect_.top)
    pos += top - client_rect_.top;
  else if (bottom > client_bottom)
    pos += bottom - client_bottom;
  else
    return 0;
  vscroll_->SetPos(pos);
  vscroll_->SetTrackPos(pos);
  Repaint(client_rect_);
  return 1;
}

KL_INT32 CYWL_ListBoxImpl::ProcessScroll(CYWL_ScrollBar* bar, KL_INT32 code, KL_FLOAT pos) {
  if (!bar) return 0;
  KL_FLOAT min = 0, max = 0;
  bar->GetRange(min, max);
  KL_FLOAT target = pos;
  switch (code) {
    case YWL_SCROLL_MIN:
      target = min;
      break;
    case YWL_SCROLL_MAX:
      target = max;
      break;
    case YWL_SCROLL_PAGEBACKWARD:
      target = std::max(min, pos - bar->GetPageSize());
      break;
    case YWL_SCROLL_PAGEFORWARD:
      target = std::min(max, pos + bar->GetPageSize());
      break;
    case YWL_SCROLL_STEPBACKWARD:
      target = std::max(min, pos - bar->GetStepSize());
      break;
    case YWL_SCROLL_STEPFORWARD:
      target = std::min(max, pos + bar->GetStepSize());
      break;
    case YWL_SCROLL_ENDSCROLL:
      return 0;
    default:
      break;
  }
  if (target != bar->GetPos()) {
    bar->SetPos(target);
    bar->SetTrackPos(target);
    Repaint(client_rect_);
  }
  return 1;
}

KL_INT32 CYWL_ListBoxImpl::ProcessEvent(CYWL_Note* event) {
  if (!event) return -1;
  if (event->GetClassID() != YWL_CLASSID_EVTSCROLL) return 0;
  CYWL_Widget* source = event->source;
  if (!source || (source != vscroll_ && source != hscroll_)) return 0;
  auto* scroll = static_cast<CYWL_EvtScroll*>(event);
  ProcessScroll(static_cast<CYWL_ScrollBar*>(source), scroll->code, scroll->pos);
  return 0;
}

// Messages.

void CYWL_ListBoxImpl::OnLButtonDown(CYWL_MsgMouse* mouse) {
  button_down_ = true;
  if (!(properties_->states & YWL_STATE_FOCUSED)) SetFocusTo(this, true);
  YWL_HLISTITEM item = GetItemAtPoint(mouse->x, mouse->y);
  if (!item) return;
  bool ctrl = mouse->flags & YWL_KEYFLAG_CTRL;
  bool shift = mouse->flags & YWL_KEYFLAG_SHIFT;
  if (IsMultiSelect()) {
    if (ctrl) {
      SetSelectionDirect(item, !IsItemSelected(item));
      anchor_ = item;
    } else if (shift) {
      if (anchor_)
        SetSelection(anchor_, item, true);
      else
        SetSelectionDirect(item, true);
    } else {
      SetSelection(item, item, true);
      anchor_ = item;
    }
  } else {
    SetSelection(item, item, true);
  }
  SetFocusItem(item);
  ScrollToVisible(item);
  CYWL_EvtSelectChanged changed;
  changed.source = this;
  DispatchEvent(&changed);
  Repaint(client_rect_);
}

YWL_HLISTITEM CYWL_ListBoxImpl::GetItemForKey(YWL_HLISTITEM item, KL_UINT32 key_code) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return 0;
  switch (key_code) {
    case YWL_VK_HOME:
      return dp->GetItem(this, 0);
    case YWL_VK_END:
      return dp->GetItem(this, dp->CountItems(this) - 1);
    case YWL_VK_UP:
      if (!item) return 0;
      return dp->GetItem(this, dp->GetItemIndex(this, item) - 1);
    case YWL_VK_DOWN:
      return dp->GetItem(this, item ? dp->GetItemIndex(this, item) + 1 : 0);
    default:
      return 0;
  }
}

void CYWL_ListBoxImpl::OnKeyMove(YWL_HLISTITEM item, bool shift, bool ctrl) {
  if (!item) return;
  if (!IsMultiSelect()) {
    SetSelection(item, item, true);
  } else if (ctrl) {
    // Ctrl moves the focus item only.
  } else if (shift) {
    if (anchor_)
      SetSelection(anchor_, item, true);
    else
      SetSelectionDirect(item, true);
  } else {
    SetSelection(item, item, true);
    anchor_ = item;
  }
  SetFocusItem(item);
  ScrollToVisible(item);
  Repaint({0, 0, properties_->rect.width, properties_->rect.height});
}

void CYWL_ListBoxImpl::OnKeyDown(CYWL_MsgKey* key) {
  switch (key->key_code) {
    case YWL_VK_TAB:
      ForwardKeyAsEvent(key);
      return;
    case YWL_VK_HOME:
    case YWL_VK_END:
    case YWL_VK_UP:
    case YWL_VK_DOWN: {
      YWL_HLISTITEM target = GetItemForKey(GetFocusedItem(), key->key_code);
      OnKeyMove(target, key->flags & YWL_KEYFLAG_SHIFT, key->flags & YWL_KEYFLAG_CTRL);
      return;
    }
    default:
      return;
  }
}

KL_INT32 CYWL_ListBoxImpl::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (mouse->command == YWL_MOUSE_LBUTTONDOWN)
        OnLButtonDown(mouse);
      else if (mouse->command == YWL_MOUSE_LBUTTONUP)
        button_down_ = false;
      return 1;
    }
    case YWL_CLASSID_MSGMOUSEWHEEL:
      if (vscroll_shown_ && vscroll_) vscroll_->ProcessMessage(message);
      return CYWL_Widget::ProcessMessage(message);
    case YWL_CLASSID_MSGSETFOCUS:
      if (message->dest == this) properties_->states |= YWL_STATE_FOCUSED;
      if (message->source == this) properties_->states &= ~YWL_STATE_FOCUSED;
      Repaint(client_rect_);
      return 1;
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command == YWL_KEY_DOWN) OnKeyDown(key);
      return 1;
    }
    default:
      return CYWL_Widget::ProcessMessage(message);
  }
}

// Drawing.

void CYWL_ListBoxImpl::DrawBackground(CKL_Graphics* graphics, IYWL_ThemeProvider* theme) {
  CYWL_ThemeBackground params;
  params.widget = this;
  params.graphics = graphics;
  params.part = 3;
  params.states = 0;
  params.rect = client_rect_;
  if (vscroll_shown_ && hscroll_shown_) params.data = &corner_rect_;
  theme->DrawBackground(&params);
}

void CYWL_ListBoxImpl::DrawItems(CKL_Graphics* graphics, IYWL_ThemeProvider* theme) {
  IYWL_ListBoxDP* dp = Provider();
  if (!dp) return;
  KL_FLOAT dx = client_rect_.left - ScrollX();
  KL_FLOAT dy = client_rect_.top - ScrollY();
  KL_FLOAT client_bottom = client_rect_.top + client_rect_.height;
  KL_FLOAT client_right = client_rect_.left + client_rect_.width;
  bool columns = properties_->styles_ex & YWL_LISTBOX_COLUMNS;
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    YWL_HLISTITEM item = dp->GetItem(this, i);
    if (!item) continue;
    CKL_RectF rect;
    dp->GetItemRect(this, item, rect);
    rect.left += dx;
    rect.top += dy;
    if (rect.top + rect.height < client_rect_.top) continue;
    if (rect.top >= client_bottom) break;
    if (columns && rect.left > client_right) break;
    DrawItem(graphics, theme, item, rect);
  }
}

void CYWL_ListBoxImpl::DrawItem(CKL_Graphics* graphics, IYWL_ThemeProvider* theme,
                                YWL_HLISTITEM item, const CKL_RectF& rect) {
  IYWL_ListBoxDP* dp = Provider();
  KL_UINT32 states = 0;
  if (!IsEnabled())
    states = 2;
  else if (IsItemSelected(item))
    states = 1;
  bool focused = properties_->states & YWL_STATE_FOCUSED;
  KL_INT32 item_styles = dp->GetItemStyles(this, item);
  if (focused && item_styles >= 0 && (item_styles & YWL_ITEM_FOCUSED)) states |= 4;
  CYWL_ThemeBackground params;
  params.widget = this;
  params.graphics = graphics;
  params.part = 4;
  params.states = states;
  params.rect = rect;
  CKL_RectF focus_rect = rect;
  if (states & 4) {
    // Beside a vertical bar alone the item and its focus frame stop short of
    // the bar so the frame is not drawn under it.
    if (vscroll_shown_ && !hscroll_shown_) {
      KL_FLOAT bw = scrollbar_width_;
      params.rect = {rect.left + 1, rect.top, rect.width - (bw + 1), rect.height};
      focus_rect = {rect.left + 0.5f, rect.top + 0.5f, rect.width - (bw + 1.5f),
                    rect.height - 1.5f};
    }
    params.data = &focus_rect;
  }
  theme->DrawBackground(&params);
  CKL_WideString text;
  dp->GetItemText(this, item, text);
  if (text.IsEmpty()) return;
  CYWL_ThemeText params_text;
  params_text.widget = this;
  params_text.graphics = graphics;
  params_text.part = 4;
  params_text.states = states;
  params_text.rect = {rect.left + 2, rect.top + 4, rect.width - 4, rect.height - 8};
  params_text.text = text;
  params_text.text_styles = text_styles_;
  params_text.alignment = text_alignment_;
  theme->DrawText(&params_text);
}

KL_INT32 CYWL_ListBoxImpl::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme) return -1;
  graphics->SaveGraphState();
  CKL_RectF clip = client_rect_;
  if (vscroll_shown_) clip.width -= scrollbar_width_;
  if (hscroll_shown_) clip.height -= scrollbar_width_;
  if (matrix) {
    graphics->ConcatMatrix(matrix);
    matrix->TransformRect(clip);
  }
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  graphics->SetClipRect(&clip);
  DrawBackground(graphics, theme);
  DrawItems(graphics, theme);
  graphics->RestoreGraphState();
  return 0;
}
