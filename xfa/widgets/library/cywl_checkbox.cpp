#include "xfa/widgets/library/cywl_checkbox.h"

#include <algorithm>
#include <cmath>

#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/iywl_themeprovider.h"

KL_INT32 CYWL_CheckBoxImpl::GetClassName(CKL_WideString& out) const {
  out = (properties_->styles_ex & YWL_CHECKBOX_RADIO) ? u"YWL_RADIOBUTTON" : u"YWL_CHECKBOX";
  return 0;
}

KL_UINT32 CYWL_CheckBoxImpl::GetClassID() const {
  return (properties_->styles_ex & YWL_CHECKBOX_RADIO) ? YWL_CLASSID_RADIOBUTTON
                                                       : YWL_CLASSID_CHECKBOX;
}

KL_INT32 CYWL_CheckBoxImpl::GetCheckState() {
  KL_UINT32 states = properties_->states;
  if ((properties_->styles_ex & YWL_CHECKBOX_3STATE) && (states & YWL_CHECKBOX_NEUTRAL)) return 2;
  return (states & YWL_CHECKBOX_CHECKED) ? 1 : 0;
}

KL_INT32 CYWL_CheckBoxImpl::SetCheckState(KL_INT32 state) {
  properties_->states &= ~(YWL_CHECKBOX_HOVERED | YWL_CHECKBOX_CHECKED | YWL_CHECKBOX_NEUTRAL);
  if (state == 1)
    properties_->states |= YWL_CHECKBOX_CHECKED;
  else if (state == 2 && (properties_->styles_ex & YWL_CHECKBOX_3STATE))
    properties_->states |= YWL_CHECKBOX_NEUTRAL;
  return 0;
}

KL_INT32 CYWL_CheckBoxImpl::GetWidgetRect(CKL_RectF& rect, bool autosize) {
  if (!autosize) return CYWL_Widget::GetWidgetRect(rect, false);
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  IYWL_CheckBoxDP* provider = Provider();
  if (!theme || !provider) return -1;
  rect = {};
  CKL_WideString caption;
  provider->GetCaption(this, caption);
  if (!caption.IsEmpty()) CalcTextSize(caption, theme, true, -1, rect.width, rect.height);
  rect = YWL_RectInflate(rect, 5, 5);
  KL_FLOAT box = provider->GetBoxSize(this);
  rect.width += box;
  if (rect.height < box) rect.height = box;
  InflateByFrame(rect);
  return 0;
}

KL_INT32 CYWL_CheckBoxImpl::Update() {
  if (IsLocked()) return -1;
  properties_->theme = ResolveThemeProvider();
  KL_INT32 alignment = static_cast<KL_INT32>(properties_->styles_ex & 0xf);
  static constexpr KL_INT32 kKnown[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
  text_alignment_ = std::find(std::begin(kKnown), std::end(kKnown), alignment) != std::end(kKnown)
                        ? alignment
                        : 5;
  text_styles_ = (properties_->styles_ex & YWL_CHECKBOX_RTL) ? YWL_TEXTSTYLE_RTL : 0;
  text_styles_ |= (properties_->styles_ex & YWL_CHECKBOX_MULTILINE) ? YWL_TEXTSTYLE_LINEWRAP
                                                                    : YWL_TEXTSTYLE_SINGLELINE;
  Layout();
  return 0;
}

void CYWL_CheckBoxImpl::Layout() {
  IYWL_CheckBoxDP* provider = Provider();
  if (!provider) return;
  client_rect_ = GetClientRect();
  const CKL_RectF& c = client_rect_;
  KL_FLOAT s = provider->GetBoxSize(this);
  KL_FLOAT top = c.top;
  switch (properties_->styles_ex & YWL_CHECKBOX_VALIGN_MASK) {
    case YWL_CHECKBOX_VALIGN_BOTTOM:
      top = c.top + c.height - s;
      break;
    case YWL_CHECKBOX_VALIGN_MIDDLE:
      top = std::floor(c.top + (c.height - s) / 2);
      break;
    default:
      break;
  }
  KL_FLOAT span_left, span_right;
  if (properties_->styles_ex & YWL_CHECKBOX_LEFTTEXT) {
    box_rect_ = {c.left + c.width - s, top, s, s};
    span_left = c.left;
    span_right = c.left + c.width - s;
  } else {
    box_rect_ = {c.left, top, s, s};
    span_left = c.left + s;
    span_right = c.left + c.width;
  }
  caption_rect_ = YWL_RectInflate({span_left, c.top, span_right - span_left, c.height}, -5, -5);

  CKL_WideString caption;
  provider->GetCaption(this, caption);
  if (caption.IsEmpty()) {
    focus_rect_ = {};
    return;
  }
  CKL_RectF measured = caption_rect_;
  CalcTextRect(caption, ResolveThemeProvider(), text_styles_, text_alignment_, measured);
  if (properties_->styles_ex & YWL_CHECKBOX_MULTILINE) {
    focus_rect_ = measured;
  } else {
    KL_FLOAT w = std::min(caption_rect_.width, measured.width);
    KL_FLOAT h = std::min(caption_rect_.height, measured.height);
    focus_rect_ = {caption_rect_.left + (caption_rect_.width - w) / 2,
                   caption_rect_.top + (caption_rect_.height - h) / 2, w, h};
  }
  focus_rect_ = YWL_RectInflate(focus_rect_, 1, 1);
}

KL_UINT32 CYWL_CheckBoxImpl::PartStates() {
  KL_UINT32 states = properties_->states;
  KL_UINT32 part = 0;
  if ((states & YWL_CHECKBOX_NEUTRAL) && (properties_->styles_ex & YWL_CHECKBOX_3STATE))
    part = 8;
  else if (states & YWL_CHECKBOX_CHECKED)
    part = 4;
  if (states & YWL_STATE_DISABLED)
    part += 3;
  else if (states & YWL_CHECKBOX_HOVERED)
    part += 2;
  else if (states & YWL_CHECKBOX_PRESSED)
    part += 1;
  if (states & YWL_STATE_FOCUSED) part |= 0x10;
  return part;
}

KL_INT32 CYWL_CheckBoxImpl::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IYWL_ThemeProvider* theme = ResolveThemeProvider();
  if (!graphics || !theme) return -1;
  graphics->SaveGraphState();
  if (matrix) graphics->ConcatMatrix(matrix);
  if (HasBorder()) DrawBorder(graphics, theme);
  if (HasEdge()) DrawEdge(graphics, theme);
  KL_UINT32 states = PartStates();
  bool focused = properties_->states & YWL_STATE_FOCUSED;
  CYWL_ThemeBackground params;
  params.widget = this;
  params.graphics = graphics;
  params.states = states;
  params.rect = box_rect_;
  params.data = focused ? &focus_rect_ : nullptr;
  params.part = 3;
  theme->DrawBackground(&params);
  params.part = 4;
  theme->DrawBackground(&params);
  CKL_WideString caption;
  if (Provider()) Provider()->GetCaption(this, caption);
  if (!caption.IsEmpty()) {
    CYWL_ThemeText text;
    text.widget = this;
    text.graphics = graphics;
    text.part = 5;
    text.states = states;
    text.rect = caption_rect_;
    text.text = caption;
    text.text_styles = text_styles_;
    text.alignment = text_alignment_;
    theme->DrawText(&text);
  }
  graphics->RestoreGraphState();
  return 0;
}

void CYWL_CheckBoxImpl::SetCheckBits(KL_INT32 state) {
  properties_->states &= ~(YWL_CHECKBOX_CHECKED | YWL_CHECKBOX_NEUTRAL);
  if (state == 1) properties_->states |= YWL_CHECKBOX_CHECKED;
  if (state == 2) properties_->states |= YWL_CHECKBOX_NEUTRAL;
}

void CYWL_CheckBoxImpl::NextState() {
  KL_INT32 state = GetCheckState();
  if (properties_->styles_ex & YWL_CHECKBOX_RADIO) {
    SetCheckBits(1);
    return;
  }
  if (state == 2)
    SetCheckBits(0);
  else if (state == 1)
    SetCheckBits((properties_->styles_ex & YWL_CHECKBOX_3STATE) ? 2 : 0);
  else
    SetCheckBits(1);
}

void CYWL_CheckBoxImpl::OnMouse(CYWL_MsgMouse* mouse) {
  KL_UINT32& states = properties_->states;
  bool inside = YWL_RectContains(client_rect_, mouse->x, mouse->y);
  switch (mouse->command) {
    case YWL_MOUSE_LBUTTONDOWN:
      if (!(states & YWL_STATE_FOCUSED)) SetFocusTo(this, true);
      mouse_down_ = true;
      states &= ~YWL_CHECKBOX_HOVERED;
      states |= YWL_CHECKBOX_PRESSED;
      Repaint(client_rect_);
      break;
    case YWL_MOUSE_LBUTTONUP: {
      if (!mouse_down_) break;
      mouse_down_ = false;
      if (!inside) break;
      states |= YWL_CHECKBOX_HOVERED;
      states &= ~YWL_CHECKBOX_PRESSED;
      NextState();
      CXFA_WidgetEvent click;
      click.source = this;
      DispatchEvent(&click);
      Repaint(box_rect_);
      break;
    }
    case YWL_MOUSE_MOVE: {
      KL_UINT32 before = states;
      if (mouse_down_) {
        if (inside) {
          states |= YWL_CHECKBOX_PRESSED;
          states &= ~YWL_CHECKBOX_HOVERED;
        } else {
          states &= ~YWL_CHECKBOX_PRESSED;
          states |= YWL_CHECKBOX_HOVERED;
        }
      } else if (inside) {
        states |= YWL_CHECKBOX_HOVERED;
      }
      if (states != before) Repaint(box_rect_);
      break;
    }
    case YWL_MOUSE_LEAVE:
      if (mouse_down_)
        states |= YWL_CHECKBOX_HOVERED;
      else
        states &= ~YWL_CHECKBOX_HOVERED;
      Repaint(box_rect_);
      break;
    default:
      break;
  }
}

KL_INT32 CYWL_CheckBoxImpl::ProcessMessage(CYWL_Note* message) {
  if (!message) return 0;
  switch (message->GetClassID()) {
    case YWL_CLASSID_MSGMOUSE:
      OnMouse(static_cast<CYWL_MsgMouse*>(message));
      return 1;
    case YWL_CLASSID_MSGSETFOCUS:
      if (message->dest == this) properties_->states |= YWL_STATE_FOCUSED;
      if (message->source == this) properties_->states &= ~YWL_STATE_FOCUSED;
      Repaint(client_rect_);
      return 1;
    case YWL_CLASSID_MSGKEY: {
      auto* key = static_cast<CYWL_MsgKey*>(message);
      if (key->command != YWL_KEY_DOWN) return 1;
      if (key->key_code == YWL_VK_TAB) {
        ForwardKeyAsEvent(key);
      } else if (key->key_code == YWL_VK_RETURN || key->key_code == YWL_VK_SPACE) {
        NextState();
        Repaint(box_rect_);
      }
      return 1;
    }
    default:
      return CYWL_Widget::ProcessMessage(message);
  }
}
