#include "xfa/model/cxfa_widgethandler.h"

#include "base/ckl_bytestring.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/document/cxfa_widgetfactory.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/layout/cxfa_layoutprocessor.h"
#include "xfa/model/pagewidgets/cxfa_fieldwidget.h"
#include "xfa/model/widgetdata/cxfa_contentdata.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/model/widgetdata/cxfa_formatdata.h"

namespace xfa_widgethandler {

constexpr uint32_t kElementDraw = 149;
constexpr uint32_t kUIChoiceList = 23;
constexpr int32_t kEventNone = 30;

bool IsDraw(CXFA_WidgetData* data) {
  return data && data->GetNode() && data->GetNode()->GetElement() == kElementDraw;
}

// Builds the template nodes of one new container. Every node is made by
// the document's factory in the template packet; attributes are set
// without notification (nothing observes the nodes yet).
class TemplateBuilder {
 public:
  explicit TemplateBuilder(CXFA_Document* document)
      : document_(document), factory_(document->GetFactory()) {}

  // Owned by the caller until inserted: a new node, null when the factory
  // refuses.
  CXFA_Node* Make(const char16_t* element) {
    return factory_ ? factory_->CreateNodeInPacket(document_, XFA_PACKET_Template, element)
                    : nullptr;
  }
  // A new child appended under parent; null when it cannot be made.
  CXFA_Node* Add(CXFA_Node* parent, const char16_t* element) {
    if (!parent) return nullptr;
    CXFA_Node* node = Make(element);
    if (node) parent->InsertChild(-1, node);
    return node;
  }
  static void Set(CXFA_Node* node, const char16_t* attribute, const char16_t* value) {
    if (node) node->SetAttribute(attribute, value, false);
  }
  void Font(CXFA_Node* parent) { Set(Add(parent, u"font"), u"typeface", u"Myriad Pro"); }
  // A field of the ui kind with the form's default font; answers the ui
  // kind's node through ui_kind.
  CXFA_Node* Field(const char16_t* ui, CXFA_Node*& ui_kind) {
    CXFA_Node* field = Make(u"field");
    ui_kind = Add(Add(field, u"ui"), ui);
    Font(field);
    return field;
  }
  CXFA_Node* Draw(const char16_t* value) {
    CXFA_Node* draw = Make(u"draw");
    Add(Add(draw, u"value"), value);
    return draw;
  }

  CXFA_Node* Build(int32_t kind) {
    CXFA_Node* ui = nullptr;
    CXFA_Node* node = nullptr;
    switch (kind) {
      case kXFAWidgetKindPushButton: {
        node = Field(u"button", ui);
        CXFA_Node* caption = Add(node, u"caption");
        if (CXFA_Node* text = Add(Add(caption, u"value"), u"text"))
          text->SetContent(u"Button", false);
        CXFA_Node* para = Add(caption, u"para");
        Set(para, u"vAlign", u"middle");
        Set(para, u"hAlign", u"center");
        Font(caption);
        CXFA_Node* border = Add(node, u"border");
        Set(border, u"hand", u"right");
        Set(Add(border, u"edge"), u"stroke", u"raised");
        if (CXFA_Node* color = Add(Add(border, u"fill"), u"color"))
          color->SetAttribute(u"value", u"212, 208, 200", false);
        Set(Add(node, u"bind"), u"match", u"none");
        break;
      }
      case kXFAWidgetKindCheckBox:
        node = Field(u"checkButton", ui);
        break;
      case kXFAWidgetKindRadioButton:
        node = Field(u"checkButton", ui);
        Set(ui, u"shape", u"round");
        break;
      case kXFAWidgetKindDateTimeEdit:
        node = Field(u"dateTimeEdit", ui);
        Add(Add(node, u"value"), u"date");
        break;
      case kXFAWidgetKindDecimal:
        node = Field(u"numericEdit", ui);
        Add(Add(node, u"value"), u"decimal");
        break;
      case kXFAWidgetKindNumericEdit:
        node = Field(u"numericEdit", ui);
        break;
      case kXFAWidgetKindSignature:
        node = Field(u"signature", ui);
        break;
      case kXFAWidgetKindTextEdit:
        node = Field(u"textEdit", ui);
        break;
      case kXFAWidgetKindComboBox:
        node = Field(u"choiceList", ui);
        break;
      case kXFAWidgetKindListBox:
        node = Field(u"choiceList", ui);
        Set(ui, u"open", u"always");
        Set(ui, u"commitOn", u"exit");
        break;
      case kXFAWidgetKindImageEdit:
        node = Field(u"imageEdit", ui);
        break;
      case kXFAWidgetKindPasswordEdit:
        node = Field(u"passwordEdit", ui);
        Set(Add(node, u"bind"), u"match", u"none");
        break;
      case kXFAWidgetKindArc:
        node = Draw(u"arc");
        break;
      case kXFAWidgetKindRectangle:
        node = Draw(u"rectangle");
        break;
      case kXFAWidgetKindImage:
        node = Draw(u"image");
        Add(Add(node, u"ui"), u"imageEdit");
        break;
      case kXFAWidgetKindLine:
        node = Draw(u"line");
        break;
      case kXFAWidgetKindText:
        node = Draw(u"text");
        Add(Add(node, u"ui"), u"textEdit");
        Font(node);
        break;
      case kXFAWidgetKindExclGroup:
        node = Make(u"exclGroup");
        break;
      case kXFAWidgetKindSubform:
        node = Make(u"subform");
        break;
      default:
        break;
    }
    return node;
  }

 private:
  CXFA_Document* document_;
  CXFA_NodeFactory* factory_;
};

}  // namespace xfa_widgethandler

namespace xwh = xfa_widgethandler;

void CXFA_WidgetHandler::LockView() {
  if (view_) view_->LockUpdate();
}

void CXFA_WidgetHandler::UnlockView() {
  if (view_) view_->UnlockUpdate();
}

void CXFA_WidgetHandler::UpdateView() {
  if (view_) view_->UpdateForm();
}

void CXFA_WidgetHandler::FlushView() {
  if (view_) view_->FlushDirtyRects();
}

CXFA_Widget* CXFA_WidgetHandler::CreateWidget(CXFA_Widget* parent, int32_t kind,
                                              CXFA_Widget* before) {
  CXFA_FormDocument* form = view_ ? view_->GetDocument() : nullptr;
  CXFA_Document* document = form ? form->GetXFADocument() : nullptr;
  if (!document || !document->GetFactory()) return nullptr;
  CXFA_Node* parent_node =
      parent && parent->GetWidgetData() ? parent->GetWidgetData()->GetNode() : nullptr;
  CXFA_Node* before_node =
      before && before->GetWidgetData() ? before->GetWidgetData()->GetNode() : nullptr;
  if (before_node && before_node->GetParent() != parent_node) before_node = nullptr;
  CXFA_Node* template_node = xwh::TemplateBuilder(document).Build(kind);
  if (!template_node) return nullptr;
  CXFA_Node* form_node = document->GetFactory()->CreateFormNode(template_node);
  if (!form_node) {
    delete template_node;
    return nullptr;
  }
  // Fields and draws read their properties from the template when first
  // asked, as the merge makes them.
  if (template_node->GetFirstChild()) form_node->SetFlag(XFA_NODEFLAG_ChildrenPending, true, false);
  CXFA_Node* parent_template = parent_node ? parent_node->GetPrototype() : nullptr;
  if (!parent_node || !parent_template) {
    // Nothing holds the nodes: the document frees them at close.
    document->AddPurgeNode(form_node);
    document->AddPurgeNode(template_node);
    return nullptr;
  }
  CXFA_Node* before_template = before_node ? before_node->GetPrototype() : nullptr;
  if (before_template && before_template->GetParent() != parent_template) before_template = nullptr;
  parent_template->InsertChildBefore(template_node, before_template);
  parent_node->InsertChildBefore(form_node, before_node);
  template_node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  form_node->SetFlag(XFA_NODEFLAG_Initialized, true, true);
  view_->ContinueLayout(nullptr);
  CXFA_LayoutProcessor* layout = view_->GetLayoutProcessor();
  return layout ? CXFA_WidgetFactory::GetWidget(layout->GetLayoutItem(form_node)) : nullptr;
}

CXFA_PageView* CXFA_WidgetHandler::GetPageView(CXFA_Widget* widget) {
  return widget->GetPageView();
}

void CXFA_WidgetHandler::GetName(CXFA_Widget* widget, CKL_ByteString& name) {
  widget->GetName(name);
}

void CXFA_WidgetHandler::GetRotatedRect(CXFA_Widget* widget, CKL_RectF& rect) {
  widget->GetRotatedRect(rect);
}

uint32_t CXFA_WidgetHandler::GetStatus(CXFA_Widget* widget) { return widget->GetStatus(); }

int32_t CXFA_WidgetHandler::GetBBox(CXFA_Widget* widget, CKL_RectF& rect, uint32_t flags,
                                    int32_t focus_only) {
  return widget->GetBBox(rect, flags, focus_only);
}

CXFA_WidgetData* CXFA_WidgetHandler::GetWidgetData(CXFA_Widget* widget) {
  return widget->GetWidgetData();
}

bool CXFA_WidgetHandler::GetName(CXFA_Widget* widget, CKL_WideString& name, int32_t kind) {
  CXFA_WidgetData* data = widget->GetWidgetData();
  return data && data->GetName(name, kind);
}

bool CXFA_WidgetHandler::GetToolTip(CXFA_Widget* widget, CKL_WideString& text) {
  return widget->GetToolTip(text);
}

void CXFA_WidgetHandler::SetPrivateData(CXFA_Widget* widget, void* module_id, void* data,
                                        KL_PrivateDataFreeCallback callback) {
  widget->GetPrivateData().SetPrivateData(module_id, data, callback);
}

void* CXFA_WidgetHandler::GetPrivateData(CXFA_Widget* widget, void* module_id) {
  return widget->GetPrivateData().GetPrivateData(module_id);
}

int32_t CXFA_WidgetHandler::OnMouseEnter(CXFA_Widget* widget) {
  LockView();
  const int32_t result = widget->OnMouseEnter();
  UnlockView();
  UpdateView();
  return result;
}

int32_t CXFA_WidgetHandler::OnMouseExit(CXFA_Widget* widget) {
  LockView();
  const int32_t result = widget->OnMouseExit();
  UnlockView();
  UpdateView();
  return result;
}

int32_t CXFA_WidgetHandler::OnLButtonDown(CXFA_Widget* widget, uint32_t flags, float x, float y) {
  widget->MapPointToWidget(x, y);
  LockView();
  const int32_t result = widget->OnLButtonDown(flags, x, y);
  UnlockView();
  UpdateView();
  return result;
}

int32_t CXFA_WidgetHandler::OnLButtonUp(CXFA_Widget* widget, uint32_t flags, float x, float y) {
  widget->MapPointToWidget(x, y);
  LockView();
  const int32_t result = widget->OnLButtonUp(flags, x, y);
  UnlockView();
  if (view_) view_->SetResetPending();
  UpdateView();
  return result;
}

int32_t CXFA_WidgetHandler::OnLButtonDblClk(CXFA_Widget* widget, uint32_t flags, float x, float y) {
  widget->MapPointToWidget(x, y);
  const int32_t result = widget->OnLButtonDblClk(flags, x, y);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnMouseMove(CXFA_Widget* widget, uint32_t flags, float x, float y) {
  widget->MapPointToWidget(x, y);
  const int32_t result = widget->OnMouseMove(flags, x, y);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnMouseWheel(CXFA_Widget* widget, uint32_t flags, int16_t delta,
                                         float x, float y) {
  widget->MapPointToWidget(x, y);
  const int32_t result = widget->OnMouseWheel(flags, delta, x, y);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnRButtonDown(CXFA_Widget* widget, uint32_t flags, float x, float y) {
  widget->MapPointToWidget(x, y);
  const int32_t result = widget->OnRButtonDown(flags, x, y);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnRButtonUp(CXFA_Widget* widget, uint32_t flags, float x, float y) {
  widget->MapPointToWidget(x, y);
  const int32_t result = widget->OnRButtonUp(flags, x, y);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnRButtonDblClk(CXFA_Widget* widget, uint32_t flags, float x, float y) {
  widget->MapPointToWidget(x, y);
  const int32_t result = widget->OnRButtonDblClk(flags, x, y);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnSetFocus(CXFA_Widget* new_widget, CXFA_Widget* old_widget) {
  LockView();
  int32_t result = 0;
  if (old_widget && old_widget->IsFocused()) result = old_widget->OnKillFocus(new_widget);
  if (new_widget && new_widget->IsVisible()) result = new_widget->OnSetFocus(old_widget);
  UnlockView();
  UpdateView();
  return result;
}

int32_t CXFA_WidgetHandler::OnKeyDown(CXFA_Widget* widget, uint32_t key, uint32_t flags) {
  const int32_t result = widget->OnKeyDown(key, flags);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnKeyUp(CXFA_Widget* widget, uint32_t key, uint32_t flags) {
  const int32_t result = widget->OnKeyUp(key, flags);
  FlushView();
  return result;
}

int32_t CXFA_WidgetHandler::OnChar(CXFA_Widget* widget, uint32_t character, uint32_t flags) {
  const int32_t result = widget->OnChar(character, flags);
  FlushView();
  return result;
}

uint32_t CXFA_WidgetHandler::OnHitTest(CXFA_Widget* widget, float x, float y) {
  if (!widget->IsVisible()) return 0;
  widget->MapPointToWidget(x, y);
  return widget->OnHitTest(x, y);
}

int32_t CXFA_WidgetHandler::OnSetCursor(CXFA_Widget* widget, float x, float y) {
  widget->MapPointToWidget(x, y);
  return widget->OnSetCursor(x, y);
}

void CXFA_WidgetHandler::RenderWidget(CXFA_Widget* widget, CKL_Graphics* graphics,
                                      const CKL_Matrix* matrix, uint32_t highlight,
                                      int32_t rotate) {
  widget->RenderWidget(graphics, matrix, highlight, rotate);
}

void CXFA_WidgetHandler::OpenDropDown(CXFA_Widget* widget) {
  CKL_ByteString name;
  widget->GetName(name);
  CXFA_WidgetData* data = widget->GetWidgetData();
  if (name != "XFA_Field" || !data || data->GetUIType() != xwh::kUIChoiceList || data->IsListBox())
    return;
  LockView();
  static_cast<CXFA_FieldWidget*>(widget)->OpenDropDown();
  UnlockView();
  UpdateView();
}

int32_t CXFA_WidgetHandler::CanUndo(CXFA_Widget* widget) { return widget->CanUndo(); }
int32_t CXFA_WidgetHandler::CanRedo(CXFA_Widget* widget) { return widget->CanRedo(); }
int32_t CXFA_WidgetHandler::CanPaste(CXFA_Widget* widget) { return widget->CanPaste(); }
int32_t CXFA_WidgetHandler::CanCopy(CXFA_Widget* widget) { return widget->CanCopy(); }
int32_t CXFA_WidgetHandler::CanCut(CXFA_Widget* widget) { return widget->CanCut(); }
int32_t CXFA_WidgetHandler::CanSelectAll(CXFA_Widget* widget) { return widget->CanSelectAll(); }
int32_t CXFA_WidgetHandler::Copy(CXFA_Widget* widget, CKL_WideString& text) {
  return widget->Copy(text);
}
int32_t CXFA_WidgetHandler::Cut(CXFA_Widget* widget, CKL_WideString& text) {
  return widget->Cut(text);
}
int32_t CXFA_WidgetHandler::Paste(CXFA_Widget* widget, const CKL_WideString& text) {
  return widget->Paste(text);
}
int32_t CXFA_WidgetHandler::SelectAll(CXFA_Widget* widget) { return widget->SelectAll(); }
int32_t CXFA_WidgetHandler::Undo(CXFA_Widget* widget) { return widget->Undo(); }
int32_t CXFA_WidgetHandler::Redo(CXFA_Widget* widget) { return widget->Redo(); }

int32_t CXFA_WidgetHandler::ProcessEvent(CXFA_Widget* widget, CXFA_EventParam* param) {
  return ProcessEvent(widget ? widget->GetWidgetData() : nullptr, param);
}

CXFA_WidgetData* CXFA_WidgetHandler::GetWidgetData(CXFA_Node* node) {
  return node ? CXFA_WidgetData::FromNode(node) : nullptr;
}

bool CXFA_WidgetHandler::HasEvent(CXFA_WidgetData* data, int32_t code) {
  if (!data || code == xwh::kEventNone || code < 0 || code > xwh::kEventNone || xwh::IsDraw(data))
    return false;
  if (code == XFA_EVENT_Calculate) {
    CXFA_CalculateData calculate(data->GetCalculate(false));
    return calculate.GetNode() && calculate.GetScript();
  }
  if (code == XFA_EVENT_Validate) {
    CXFA_ValidateData validate(data->GetValidate());
    return validate.GetNode() && validate.GetScript();
  }
  // Type 27 stands for no activity; no event carries it.
  if (code == XFA_EVENT_ScriptObject) return false;
  std::vector<CXFA_Node*> events;
  return data->GetEventByActivity(XFA_GetEventActivity(code), events) > 0;
}

int32_t CXFA_WidgetHandler::RunEvent(CXFA_WidgetData* data, CXFA_EventParam* param) {
  return ProcessEvent(data, param);
}

int32_t CXFA_WidgetHandler::ProcessEvent(CXFA_WidgetData* data, CXFA_EventParam* param) {
  if (!param || !data || param->type < 0 || param->type >= xwh::kEventNone || xwh::IsDraw(data))
    return -1;
  if (param->type == XFA_EVENT_Calculate) return XFA_RunDependentCalculations(data, true);
  if (param->type == XFA_EVENT_Validate) {
    CXFA_FormDocument* form = data->GetFormDocument();
    IXFA_FormDocHost* host = form ? form->GetDocHost() : nullptr;
    if (!host || !host->IsValidationsEnabled(form)) return -2;
    return data->ProcessValidate();
  }
  if (param->type == XFA_EVENT_ScriptObject) return -1;
  return data->ProcessEvent(XFA_GetEventActivity(param->type), param);
}

int32_t CXFA_WidgetEditHandler::CanCopy(CXFA_Widget* widget) { return widget->CanCopy(); }
int32_t CXFA_WidgetEditHandler::CanCut(CXFA_Widget* widget) { return widget->CanCut(); }
int32_t CXFA_WidgetEditHandler::CanPaste(CXFA_Widget* widget) { return widget->CanPaste(); }
int32_t CXFA_WidgetEditHandler::CanSelectAll(CXFA_Widget* widget) { return widget->CanSelectAll(); }
int32_t CXFA_WidgetEditHandler::CanDelete(CXFA_Widget* widget) { return widget->CanDelete(); }
int32_t CXFA_WidgetEditHandler::CanDeSelect(CXFA_Widget* widget) { return widget->CanDeSelect(); }
int32_t CXFA_WidgetEditHandler::Copy(CXFA_Widget* widget, CKL_WideString& text) {
  return widget->Copy(text);
}
int32_t CXFA_WidgetEditHandler::Cut(CXFA_Widget* widget, CKL_WideString& text) {
  return widget->Cut(text);
}
int32_t CXFA_WidgetEditHandler::Paste(CXFA_Widget* widget, const CKL_WideString& text) {
  return widget->Paste(text);
}
int32_t CXFA_WidgetEditHandler::SelectAll(CXFA_Widget* widget) { return widget->SelectAll(); }
int32_t CXFA_WidgetEditHandler::Delete(CXFA_Widget* widget) { return widget->Delete(); }
int32_t CXFA_WidgetEditHandler::DeSelect(CXFA_Widget* widget) { return widget->DeSelect(); }
int32_t CXFA_WidgetEditHandler::CanUndo(CXFA_Widget* widget) { return widget->CanUndo(); }
int32_t CXFA_WidgetEditHandler::CanRedo(CXFA_Widget* widget) { return widget->CanRedo(); }
int32_t CXFA_WidgetEditHandler::Undo(CXFA_Widget* widget) { return widget->Undo(); }
int32_t CXFA_WidgetEditHandler::Redo(CXFA_Widget* widget) { return widget->Redo(); }
