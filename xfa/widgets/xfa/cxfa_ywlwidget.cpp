#include "xfa/widgets/xfa/cxfa_ywlwidget.h"

#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_widgetmgr.h"

CXFA_YWLWidget::~CXFA_YWLWidget() {
  // A button destroyed while pressed must not stay the pointer's target.
  if (pressed_) {
    CYWL_WidgetMgr* manager = GetWidgetMgr();
    if (manager && manager->GetCapture() == this) manager->ReleaseCapture();
  }
}

bool CXFA_YWLWidget::Inside(KL_FLOAT x, KL_FLOAT y) {
  return YWL_RectContains({0, 0, properties_->rect.width, properties_->rect.height}, x, y);
}

void CXFA_YWLWidget::RepaintAll() {
  Repaint({0, 0, properties_->rect.width, properties_->rect.height});
}

KL_INT32 CXFA_YWLWidget::ProcessMessage(CYWL_Note* message) {
  if (!message || message->GetClassID() != YWL_CLASSID_MSGMOUSE || !IsEnabled()) return 0;
  auto* mouse = static_cast<CYWL_MsgMouse*>(message);
  KL_UINT32& states = properties_->states;
  const KL_UINT32 both = YWL_PUSHBUTTON_HOVERED | YWL_PUSHBUTTON_PRESSED;
  switch (mouse->command) {
    case YWL_MOUSE_LBUTTONDOWN:
      if (!(states & YWL_STATE_FOCUSED)) SetFocusTo(this, true);
      SetCapture(this, true);
      pressed_ = true;
      states |= both;
      RepaintAll();
      return 1;
    case YWL_MOUSE_LBUTTONUP:
      SetCapture(this, false);
      pressed_ = false;
      if (Inside(mouse->x, mouse->y)) {
        states &= ~YWL_PUSHBUTTON_PRESSED;
        states |= YWL_PUSHBUTTON_HOVERED;
        CXFA_WidgetEvent click;
        click.source = this;
        DispatchEvent(&click);
      } else {
        states &= ~both;
      }
      RepaintAll();
      return 1;
    case YWL_MOUSE_MOVE: {
      const KL_UINT32 before = states;
      const bool inside = Inside(mouse->x, mouse->y);
      if (pressed_) {
        states |= YWL_PUSHBUTTON_PRESSED;
        if (inside)
          states |= YWL_PUSHBUTTON_HOVERED;
        else
          states &= ~YWL_PUSHBUTTON_HOVERED;
      } else if (inside) {
        states |= YWL_PUSHBUTTON_HOVERED;
      }
      if (states != before) RepaintAll();
      return 1;
    }
    case YWL_MOUSE_LEAVE:
      if (pressed_)
        states |= YWL_PUSHBUTTON_HOVERED;
      else
        states &= ~YWL_PUSHBUTTON_HOVERED;
      RepaintAll();
      return 1;
    default:
      return 0;
  }
}

KL_INT32 CXFA_YWLWidget::DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) {
  IXFA_PushButtonDP* provider = Provider();
  if (!IsVisible() || !provider) return -1;
  if (!graphics) return 0;
  const KL_UINT32 both = YWL_PUSHBUTTON_HOVERED | YWL_PUSHBUTTON_PRESSED;
  if ((properties_->states & both) != both) return 0;
  const KL_FLOAT w = properties_->rect.width;
  const KL_FLOAT h = properties_->rect.height;
  const KL_FLOAT inset = provider->GetHighlightInset(this);
  const KL_UINT32 styles = properties_->styles_ex;
  CKL_Path path;
  path.Create();
  if (styles & YWL_PUSHBUTTON_INVERTED) {
    path.AddRectangle(inset, inset, w - 2 * inset, h - 2 * inset);
    CKL_Color color(0x8080FFFF);
    graphics->SaveGraphState();
    graphics->SetFillColor(&color);
    graphics->FillPath(&path, KL_FillModeWinding, matrix);
    graphics->RestoreGraphState();
  } else if (styles & YWL_PUSHBUTTON_OUTLINE) {
    path.AddRectangle(0, 0, w, h);
    CKL_Color color(0xFF80FFFF);
    graphics->SaveGraphState();
    graphics->SetLineWidth(inset, false);
    graphics->SetStrokeColor(&color);
    graphics->StrokePath(&path, matrix);
    graphics->RestoreGraphState();
  }
  return 0;
}
