#include "xfa/widgets/xfa/cxfa_ywllistbox.h"

#include <algorithm>
#include <vector>

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_scrollbar.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

CXFA_YWLListBox::CXFA_YWLListBox(CYWL_Widget* outer)
    : CYWL_ListBox(CYWL_WidgetProperties(), outer) {
  properties_->styles = kXFAStyles;
}

CXFA_YWLListBox::~CXFA_YWLListBox() = default;

void CXFA_YWLListBox::NotifySelChanged() {
  if (!owner_) return;
  std::vector<KL_INT32> selected;
  KL_INT32 count = CountSelItems();
  for (KL_INT32 i = 0; i < count; ++i) {
    KL_INT32 index = GetSelIndex(i);
    if (index >= 0) selected.push_back(index);
  }
  owner_->OnSelectChanged(this, selected);
}

bool CXFA_YWLListBox::IsVScrollBarVisible() {
  return (properties_->states & YWL_STATE_FOCUSED) && vscroll_ && vscroll_->IsVisible();
}

// Like the plain list box's layout, with the owner's margins around the
// items.
void CXFA_YWLListBox::XFACalcSize() {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  IYWL_ListBoxDP* dp = Provider();
  if (!theme || !dp) return;
  auto* font_size = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_FONT_SIZE));
  if (!font_size) return;
  CXFA_YWLMargin m;
  if (owner_) owner_->GetUIMargin(m);
  client_rect_ = GetClientRect();
  KL_FLOAT min_width = client_rect_.width - m.left - m.right;
  KL_FLOAT widest = GetMaxTextWidth() + 4;
  KL_FLOAT item_width = std::max(widest, min_width);
  KL_FLOAT item_height = *font_size + 8;
  KL_FLOAT y = m.top;
  KL_INT32 count = dp->CountItems(this);
  for (KL_INT32 i = 0; i < count; ++i) {
    dp->SetItemRect(this, dp->GetItem(this, i), {m.left, y, item_width, item_height});
    y += item_height;
  }
  KL_FLOAT content_height = y + m.bottom;

  const CKL_RectF& c = client_rect_;
  KL_UINT32 styles = properties_->styles;
  bool always = properties_->styles_ex & YWL_LISTBOX_SHOWSCROLLBARS;
  hscroll_shown_ = (styles & YWL_STYLE_HSCROLL) && (always || widest > min_width);
  vscroll_shown_ = (styles & YWL_STYLE_VSCROLL) && (always || content_height > c.height);
  KL_FLOAT bw = scrollbar_width_;
  auto make = [&](bool vertical) {
    CYWL_WidgetProperties props;
    props.styles = 2;
    props.styles_ex = vertical ? YWL_SCROLLBAR_VERTICAL : 0;
    props.states = YWL_STATE_INVISIBLE;
    props.theme = properties_->theme;
    props.parent = this;
    auto* bar = new CYWL_ScrollBar(props, this);
    bar->Initialize();
    return bar;
  };
  auto arrange = [](CYWL_ScrollBar* bar, bool shown, const CKL_RectF& rect, KL_FLOAT range,
                    KL_FLOAT page) {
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
    bar->Update();
  };
  if (vscroll_shown_ && !vscroll_) vscroll_ = make(true);
  if (hscroll_shown_ && !hscroll_) hscroll_ = make(false);
  // The vertical bar sits one unit inside the client rectangle.
  CKL_RectF vrect = {c.left + c.width - bw - 1, c.top + 1, bw,
                     c.height - 2 - (hscroll_shown_ ? bw : 0)};
  arrange(vscroll_, vscroll_shown_, vrect, content_height - vrect.height, vrect.height);
  CKL_RectF hrect = {c.left, c.top + c.height - bw, c.width - (vscroll_shown_ ? bw : 0), bw};
  arrange(hscroll_, hscroll_shown_, hrect, item_width - hrect.width, item_width);
}

KL_INT32 CXFA_YWLListBox::Update() {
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
  auto* bw = static_cast<KL_FLOAT*>(GetCapacity(YWL_CAPACITY_SCROLLBAR_WIDTH));
  scrollbar_width_ = bw ? *bw : 0;
  XFACalcSize();
  return 0;
}

void CXFA_YWLListBox::OnXFAPress(CYWL_MsgMouse* mouse) {
  button_down_ = true;
  if (!(properties_->states & YWL_STATE_FOCUSED)) SetFocusTo(this, true);
  YWL_HLISTITEM item = GetItemAtPoint(mouse->x, mouse->y);
  if (!item) return;
  bool ctrl = mouse->flags & YWL_KEYFLAG_CTRL;
  bool shift = mouse->flags & YWL_KEYFLAG_SHIFT;
  if (IsMultiSelect() && ctrl) {
    SetSelectionDirect(item, !IsItemSelected(item));
    anchor_ = item;
  } else if (IsMultiSelect() && shift) {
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
  NotifySelChanged();
  Repaint(client_rect_);
}

KL_INT32 CXFA_YWLListBox::ProcessMessage(CYWL_Note* message) {
  if (!message) return -1;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE: {
      auto* mouse = static_cast<CYWL_MsgMouse*>(message);
      if (mouse->command == YWL_MOUSE_LBUTTONDOWN) {
        OnXFAPress(mouse);
        return 1;
      }
      if ((mouse->command == YWL_MOUSE_MOVE || mouse->command == YWL_MOUSE_LEAVE) &&
          IsVScrollBarVisible() && (vscroll_->GetStates() & YWL_SCROLLBAR_HOVERED)) {
        CYWL_MsgMouse leave;
        leave.command = YWL_MOUSE_LEAVE;
        leave.dest = vscroll_;
        vscroll_->ProcessMessage(&leave);
      }
      break;
    }
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command != YWL_KEY_DOWN) break;
      switch (key->key_code) {
        case YWL_VK_TAB:
          ForwardKeyAsEvent(key);
          return 1;
        case YWL_VK_HOME:
        case YWL_VK_END:
        case YWL_VK_UP:
        case YWL_VK_DOWN:
          OnKeyMove(GetItemForKey(GetFocusedItem(), key->key_code), key->flags & YWL_KEYFLAG_SHIFT,
                    key->flags & YWL_KEYFLAG_CTRL);
          NotifySelChanged();
          return 1;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
  return CYWL_ListBoxImpl::ProcessMessage(message);
}

KL_INT32 CXFA_YWLListBox::HitTest(KL_FLOAT x, KL_FLOAT y) {
  if (hscroll_shown_ && hscroll_ && hscroll_->IsVisible() &&
      YWL_RectContains(hscroll_->GetProperties()->rect, x, y))
    return YWL_HIT_HSCROLL;
  if (IsVScrollBarVisible() && YWL_RectContains(vscroll_->GetProperties()->rect, x, y))
    return YWL_HIT_VSCROLL;
  if (YWL_RectContains(client_rect_, x, y)) return YWL_HIT_CLIENT;
  return YWL_HIT_NONE;
}

KL_INT32 CXFA_YWLListBox::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme || !IsVisible()) return -1;
  bool bar = IsVScrollBarVisible();
  graphics->SaveGraphState();
  CKL_RectF clip = client_rect_;
  if (bar) clip.width -= scrollbar_width_;
  if (matrix) {
    graphics->ConcatMatrix(matrix);
    matrix->TransformRect(clip);
  }
  graphics->SetClipRect(&clip);
  DrawItems(graphics, theme);
  graphics->RestoreGraphState();
  if (bar) {
    CKL_Matrix m;
    m.Translate(vscroll_->GetProperties()->rect.left, vscroll_->GetProperties()->rect.top);
    if (matrix) m.Concat(*matrix);
    vscroll_->DrawWidget(graphics, &m);
  }
  return 0;
}
