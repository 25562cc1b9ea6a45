#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_widestring.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/pagewidgets/xfa_drawbox.h"
#include "xfa/model/pagewidgets/xfa_imagedata.h"
#include "xfa/model/schema/xfa_schema.h"
#include "xfa/model/text/cxfa_textlayout.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"
#include "xfa/model/widgetdata/cxfa_nodedata.h"
#include "xfa/widgets/graphics/ckl_color.h"
#include "xfa/widgets/graphics/ckl_graphics.h"
#include "xfa/widgets/graphics/ckl_path.h"
#include "xfa/widgets/library/cywl_app.h"
#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_widget.h"
#include "xfa/widgets/library/cywl_widgetmgr.h"
#include "xfa/widgets/library/iywl_themeprovider.h"
#include "xfa/widgets/theme/cxfa_theme.h"

namespace xfa_fieldwidget {

// Ui kinds whose focus rectangle is the ui part.
constexpr uint32_t kUICheckButton = 7;
constexpr uint32_t kUIChoiceList = 23;
constexpr uint32_t kUIButton = 43;
constexpr uint32_t kUIImageEdit = 100;
constexpr uint32_t kUISignature = 121;

// Host texts of the calculate-override questions.
constexpr int32_t kTextCalculateTitle = 2;
constexpr int32_t kTextOverrideWarning = 3;
constexpr int32_t kTextOverrideError = 4;

uint32_t EnumNamed(const char16_t* name) {
  const XFA_EnumInfo* info = XFA_GetEnumByName(name);
  return info ? info->value : 0xFFFFFFFFu;
}

}  // namespace xfa_fieldwidget

namespace xfw = xfa_fieldwidget;

CXFA_FieldWidget::~CXFA_FieldWidget() { CXFA_FieldWidget::UnloadWidget(); }

void CXFA_FieldWidget::GetName(CKL_ByteString& name) { name = "XFA_Field"; }

int32_t CXFA_FieldWidget::GetBBox(CKL_RectF& rect, uint32_t status, int32_t focus_only) {
  if (!focus_only) return CXFA_Widget::GetBBox(rect, status, focus_only);
  const uint32_t kind = widget_data_ ? widget_data_->GetUIType() : 0;
  if (kind != xfw::kUICheckButton && kind != xfw::kUIChoiceList && kind != xfw::kUIButton &&
      kind != xfw::kUIImageEdit && kind != xfw::kUISignature)
    return 0;
  CKL_Matrix matrix;
  GetRotateMatrix(matrix);
  rect = ui_rect_;
  matrix.TransformRect(rect);
  return 1;
}

void CXFA_FieldWidget::GetDrawMatrix(const CKL_Matrix* matrix, CKL_Matrix& out) {
  GetRotateMatrix(out);
  if (matrix) out.Concat(*matrix);
}

int32_t CXFA_FieldWidget::RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix,
                                       uint32_t highlight, int32_t /*rotate*/) {
  if (!IsVisible() || !graphics) return 0;
  CKL_Matrix m;
  GetDrawMatrix(matrix, m);
  DrawBorder(graphics, &m);
  if (widget_data_) {
    CXFA_BorderData ui_border(widget_data_->GetUIBorder(false));
    XFA_DrawBox(graphics, ui_border, ui_rect_, &m);
  }
  DrawCaption(graphics, m);
  DrawHighlight(graphics, m, highlight, false);
  if (!hosted_) return 0;
  CKL_RectF w;
  hosted_->GetWidgetRect(w, false);
  CKL_Matrix t(1, 0, 0, 1, w.left, w.top);
  t.Concat(m);
  return hosted_->DrawWidget(graphics, &t);
}

void CXFA_FieldWidget::SetHostedWidget(CYWL_Widget* widget) {
  hosted_ = widget;
  if (hosted_) hosted_->SetPrivateData(hosted_, static_cast<CXFA_Widget*>(this), nullptr);
}

int32_t CXFA_FieldWidget::LoadWidget() {
  ApplyTheme();
  UpdateLayout();
  return 1;
}

void CXFA_FieldWidget::UnloadWidget() {
  if (CYWL_Widget* hosted = hosted_) {
    hosted_ = nullptr;
    hosted->Finalize();
    hosted->Release();
  }
  if (IYWL_Object* extra = extra_) {
    extra_ = nullptr;
    extra->Finalize();
    extra->Release();
  }
}

void CXFA_FieldWidget::ApplyTheme() {
  CXFA_App* app = GetApp();
  CXFA_Theme* theme = app ? app->GetTheme() : nullptr;
  if (hosted_ && theme) hosted_->SetThemeProvider(theme);
}

void CXFA_FieldWidget::PlaceCaption(uint32_t placement, float reserve) {
  if (placement == xfw::EnumNamed(u"left")) {
    ui_rect_.left += reserve;
    ui_rect_.width -= reserve;
    caption_rect_.width = reserve;
  } else if (placement == xfw::EnumNamed(u"top")) {
    ui_rect_.top += reserve;
    ui_rect_.height -= reserve;
    caption_rect_.height = reserve;
  } else if (placement == xfw::EnumNamed(u"right")) {
    caption_rect_.left = caption_rect_.left + caption_rect_.width - reserve;
    caption_rect_.width = reserve;
    ui_rect_.width -= reserve;
  } else if (placement == xfw::EnumNamed(u"bottom")) {
    caption_rect_.top = caption_rect_.top + caption_rect_.height - reserve;
    caption_rect_.height = reserve;
    ui_rect_.height -= reserve;
  }
}

int32_t CXFA_FieldWidget::PerformLayout() {
  UpdateRect();
  CKL_RectF r;
  GetRect(r);
  caption_rect_ = CKL_RectF();
  if (!widget_data_) {
    ui_rect_ = r;
    return 1;
  }
  if (CXFA_Node* margin = widget_data_->GetMargin(false))
    XFA_DeflateRectByMargin(r, CXFA_MarginData(margin));
  float reserve = 0;
  uint32_t placement = 0xFFFFFFFFu;
  CXFA_CaptionData caption(widget_data_->GetCaption(false));
  if (caption.GetNode() && caption.GetPresence() != xfw::EnumNamed(u"hidden")) {
    caption_rect_ = r;
    if (CXFA_Node* margin = caption.GetMargin())
      XFA_DeflateRectByMargin(caption_rect_, CXFA_MarginData(margin));
    placement = caption.GetPlacement();
    reserve = caption.GetReserve();
    CXFA_TextLayout* text = widget_data_->GetTextLayout();
    if (reserve <= 0 && text) {
      CKL_SizeF natural;
      text->CalcSize(CKL_SizeF(), CKL_SizeF(), natural);
      const bool vertical =
          placement == xfw::EnumNamed(u"top") || placement == xfw::EnumNamed(u"bottom");
      reserve = vertical ? natural.height : natural.width;
    }
  }
  const bool omitted = placement != 0xFFFFFFFFu && !ShowsCaptionOnThisPiece(placement);
  if (omitted) {
    caption_rect_ = CKL_RectF();
    reserve = 0;
    placement = 0xFFFFFFFFu;
  }
  ui_rect_ = r;
  PlaceCaption(placement, reserve);
  // The caption's text layout is shared by the field's pieces: a piece
  // without the caption leaves it as the piece that shows it laid it out.
  if (!omitted) LayoutCaptionText();
  UpdateWidgetRect();
  if (hosted_) hosted_->Update();
  return 1;
}

int32_t CXFA_FieldWidget::UpdateLayout() {
  if (widget_data_) widget_data_->EnsureCaptionTextLayout();
  return PerformLayout();
}

void CXFA_FieldWidget::UpdateWidget() {
  if (hosted_) hosted_->Update();
}

void CXFA_FieldWidget::UpdateWidgetRect() {
  if (hosted_) hosted_->SetWidgetRect(ui_rect_);
}

void CXFA_FieldWidget::LayoutCaptionText() {
  CXFA_TextLayout* text = widget_data_ ? widget_data_->GetTextLayout() : nullptr;
  if (text) text->Layout(CKL_SizeF{caption_rect_.width, caption_rect_.height});
}

void CXFA_FieldWidget::DrawCaption(CKL_Graphics* graphics, const CKL_Matrix& matrix) {
  if (!graphics || !widget_data_) return;
  if (!(caption_rect_.width > 0.1f && caption_rect_.height > 0.1f)) return;
  CXFA_TextLayout* text = widget_data_->GetTextLayout();
  CXFA_CaptionData caption(widget_data_->GetCaption(false));
  if (!text || !caption.GetNode() || caption.GetPresence() != xfw::EnumNamed(u"visible")) return;
  if (text->GetLines().empty()) LayoutCaptionText();
  CKL_Matrix t(1, 0, 0, 1, caption_rect_.left, caption_rect_.top);
  t.Concat(matrix);
  text->DrawText(graphics->GetRenderDevice(), t, CKL_RectF(), 0);
}

bool CXFA_FieldWidget::IsOpen() const {
  return widget_data_ && widget_data_->GetEffectiveAccess() == xfw::EnumNamed(u"open");
}

void CXFA_FieldWidget::DrawHighlight(CKL_Graphics* graphics, const CKL_Matrix& matrix,
                                     uint32_t flags, bool ellipse) {
  if (!graphics || !(flags & kXFAHighlightFields) || !IsOpen()) return;
  CXFA_FormDocument* document = GetDocument();
  IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr;
  if (!host) return;
  CKL_Color color(host->GetHighlightColor(document));
  CKL_Path path;
  path.Create();
  if (ellipse)
    path.AddEllipse(ui_rect_);
  else
    path.AddRectangle(ui_rect_.left, ui_rect_.top, ui_rect_.width, ui_rect_.height);
  graphics->SaveGraphState();
  graphics->SetFillColor(&color);
  graphics->FillPath(&path, KL_FillModeWinding, &matrix);
  graphics->RestoreGraphState();
}

void CXFA_FieldWidget::ToWidgetCoordinates(float& x, float& y) {
  if (!hosted_) return;
  CKL_RectF w;
  hosted_->GetWidgetRect(w, false);
  x -= w.left;
  y -= w.top;
}

int32_t CXFA_FieldWidget::SendToWidget(CYWL_Note* message) {
  if (!hosted_ || !message) return 0;
  CYWL_App* app = hosted_->GetOwnerApp() ? hosted_->GetOwnerApp() : XFA_GetYWLApp();
  CYWL_WidgetMgr* manager = app ? app->GetWidgetMgr() : nullptr;
  CYWL_WidgetMgrDelegate* delegate = manager ? manager->GetDelegate() : nullptr;
  return delegate ? delegate->OnProcessMessageToForm(hosted_, message) : 0;
}

void CXFA_FieldWidget::RaiseEvent(int32_t type) {
  if (!widget_data_) return;
  CXFA_EventParam param;
  param.type = type;
  param.target = widget_data_;
  widget_data_->ProcessEvent(XFA_GetEventActivity(type), &param);
}

int32_t CXFA_FieldWidget::SendMouse(uint32_t flags, float x, float y, int32_t command) {
  CYWL_MsgMouse message;
  message.flags = flags;
  message.command = command;
  ToWidgetCoordinates(x, y);
  message.x = x;
  message.y = y;
  SendToWidget(&message);
  return 1;
}

int32_t CXFA_FieldWidget::SendKey(uint32_t key, uint32_t flags, int32_t command) {
  CYWL_MsgKey message;
  message.key_code = key;
  message.flags = flags;
  message.command = command;
  SendToWidget(&message);
  return 1;
}

int32_t CXFA_FieldWidget::OnMouseEnter() {
  if (!hosted_) return 0;
  SendMouse(0, 0, 0, YWL_MOUSE_HOVER);
  RaiseEvent(10);
  return 1;
}

int32_t CXFA_FieldWidget::OnMouseExit() {
  if (!hosted_) return 0;
  SendMouse(0, 0, 0, YWL_MOUSE_LEAVE);
  RaiseEvent(11);
  return 1;
}

int32_t CXFA_FieldWidget::OnLButtonDown(uint32_t flags, float x, float y) {
  if (!hosted_ || !IsOpen() || !PtInActiveRect(x, y)) return 0;
  button_down_ = 1;
  SendMouse(flags, x, y, YWL_MOUSE_LBUTTONDOWN);
  RaiseEvent(9);
  return 1;
}

int32_t CXFA_FieldWidget::OnLButtonUp(uint32_t flags, float x, float y) {
  if (!hosted_ || !button_down_) return 0;
  button_down_ = 0;
  SendMouse(flags, x, y, YWL_MOUSE_LBUTTONUP);
  if (!widget_data_) return 1;
  // mouseUp and click share one record.
  CXFA_EventParam param;
  param.type = 12;
  param.target = widget_data_;
  widget_data_->ProcessEvent(XFA_GetEventActivity(12), &param);
  param.type = XFA_EVENT_Click;
  widget_data_->ProcessEvent(XFA_GetEventActivity(XFA_EVENT_Click), &param);
  return 1;
}

int32_t CXFA_FieldWidget::OnLButtonDblClk(uint32_t flags, float x, float y) {
  if (!hosted_) return 0;
  return SendMouse(flags, x, y, YWL_MOUSE_LBUTTONDBLCLK);
}

int32_t CXFA_FieldWidget::OnMouseMove(uint32_t flags, float x, float y) {
  if (!hosted_) return 0;
  return SendMouse(flags, x, y, YWL_MOUSE_MOVE);
}

int32_t CXFA_FieldWidget::OnMouseWheel(uint32_t, int16_t, float, float) { return 0; }

int32_t CXFA_FieldWidget::OnRButtonDown(uint32_t flags, float x, float y) {
  if (!hosted_ || !IsOpen() || !PtInActiveRect(x, y)) return 0;
  button_down_ = 1;
  return SendMouse(flags, x, y, YWL_MOUSE_RBUTTONDOWN);
}

int32_t CXFA_FieldWidget::OnRButtonUp(uint32_t flags, float x, float y) {
  if (!hosted_ || !button_down_) return 0;
  button_down_ = 0;
  return SendMouse(flags, x, y, YWL_MOUSE_RBUTTONUP);
}

int32_t CXFA_FieldWidget::OnRButtonDblClk(uint32_t flags, float x, float y) {
  if (!hosted_) return 0;
  return SendMouse(flags, x, y, YWL_MOUSE_RBUTTONDBLCLK);
}

int32_t CXFA_FieldWidget::OnSetFocus(CXFA_Widget* previous) {
  CXFA_Widget::OnSetFocus(previous);
  if (!hosted_) return 0;
  CYWL_MsgSetFocus message;
  message.dest = hosted_;
  SendToWidget(&message);
  status_ |= kXFAWidgetStatusFocused;
  RaiseEvent(XFA_EVENT_Enter);
  InvalidateWidget(nullptr);
  return 1;
}

int32_t CXFA_FieldWidget::OnKillFocus(CXFA_Widget* next) {
  if (!hosted_) return CXFA_Widget::OnKillFocus(next);
  CYWL_MsgSetFocus message;
  message.source = hosted_;
  SendToWidget(&message);
  // Only the focus byte: clearing the bits below it would take the
  // visible bit too, and a field that loses the focus would vanish.
  status_ &= ~0xFF00u;
  RaiseEvent(XFA_EVENT_Exit);
  InvalidateWidget(nullptr);
  CXFA_Widget::OnKillFocus(next);
  return 1;
}

int32_t CXFA_FieldWidget::OnKeyDown(uint32_t key, uint32_t flags) {
  if (!hosted_) return 0;
  return SendKey(key, flags, YWL_KEY_DOWN);
}

int32_t CXFA_FieldWidget::OnKeyUp(uint32_t key, uint32_t flags) {
  if (!hosted_) return 0;
  return SendKey(key, flags, YWL_KEY_UP);
}

int32_t CXFA_FieldWidget::OnChar(uint32_t character, uint32_t flags) {
  // Tab moves the focus; the host does that.
  if (character == YWL_VK_TAB) return 1;
  if (!hosted_ || !IsOpen()) return 0;
  return SendKey(character, flags, YWL_KEY_CHAR);
}

uint32_t CXFA_FieldWidget::OnHitTest(float x, float y) {
  if (hosted_) {
    float wx = x;
    float wy = y;
    ToWidgetCoordinates(wx, wy);
    const int32_t hit = hosted_->HitTest(wx, wy);
    if (hit == static_cast<int32_t>(kXFAHitText)) return kXFAHitText;
    if (hit != 0) return kXFAHitWidget;
  }
  CKL_RectF r;
  GetRect(r);
  if (!(r.left <= x && x < r.left + r.width && r.top <= y && y < r.top + r.height)) return 0;
  const CKL_RectF& c = caption_rect_;
  if (c.left <= x && x < c.left + c.width && c.top <= y && y < c.top + c.height)
    return kXFAHitCaption;
  return kXFAHitField;
}

int32_t CXFA_FieldWidget::PtInActiveRect(float x, float y) {
  if (!hosted_) return 0;
  CKL_RectF w;
  hosted_->GetWidgetRect(w, false);
  return w.left <= x && x < w.left + w.width && w.top <= y && y < w.top + w.height ? 1 : 0;
}

int32_t CXFA_FieldWidget::CommitData() {
  if (!IsOpen() || !IsValueChanged() || !AcceptCalculatedOverride() || !CommitWidgetValue())
    return 0;
  CXFA_DocView* view = doc_view_ ? doc_view_ : widget_data_->GetDocView();
  CXFA_FormDocument* document = GetDocument();
  IXFA_FormDocHost* host = document ? document->GetDocHost() : nullptr;
  if (view && host && view->GetLayoutStatus() >= 100) host->SetChangeMark(document);
  widget_data_->NotifyValueChanged();
  return 1;
}

int32_t CXFA_FieldWidget::AcceptCalculatedOverride() {
  CXFA_CalculateData calculate(widget_data_ ? widget_data_->GetCalculate(false) : nullptr);
  if (!calculate.GetNode()) return 1;
  const uint32_t override_kind = calculate.GetOverride();
  const bool is_error = override_kind == xfw::EnumNamed(u"error");
  const bool is_warning = override_kind == xfw::EnumNamed(u"warning");
  if (override_kind == xfw::EnumNamed(u"ignore")) return 0;
  if (!is_error && !is_warning) return 1;
  IXFA_AppProvider* app = GetAppProvider();
  if (!app) return 0;
  CKL_WideString title;
  app->LoadString(xfw::kTextCalculateTitle, title);
  if (is_error) {
    CKL_WideString text;
    CKL_WideString loaded;
    app->LoadString(xfw::kTextOverrideError, loaded);
    text += loaded;
    app->MessageBox(text, title, XFA_MBICON_Warning, XFA_MB_OK);
    return 0;
  }
  CKL_WideString text;
  calculate.GetMessageText(text);
  if (!text.IsEmpty()) text += u"\r\n";
  CKL_WideString loaded;
  app->LoadString(xfw::kTextOverrideWarning, loaded);
  text += loaded;
  return app->MessageBox(text, title, XFA_MBICON_Warning, XFA_MB_YesNo) == XFA_IDYes ? 1 : 0;
}
