#include "forms/creader_widgetannothandler.h"

#include <algorithm>
#include <new>

#include "annot/annots/creader_annotserializer.h"
#include "annot/annots/reader_devicebox.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/ireader_widgetdelegates.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace widget_handler {

constexpr char kSignature[] = "Signature";

// The creation tool of each field type that has one; "Annot" designs every
// type.
struct CreationTool {
  const char* tool;
  int32_t field_type;
};
constexpr CreationTool kCreationTools[] = {
    {"PushButton Tool", kWidgetTypePushButton},   {"CheckBox Tool", kWidgetTypeCheckBox},
    {"RadioButton Tool", kWidgetTypeRadioButton}, {"TextField Tool", kWidgetTypeTextField},
    {"ListBox Tool", kWidgetTypeListBox},         {"ComboBox Tool", kWidgetTypeComboBox},
};

bool IsDesignTool(const CKL_ByteString& name) {
  if (name == "Annot") return true;
  return std::any_of(std::begin(kCreationTools), std::end(kCreationTools),
                     [&](const CreationTool& entry) { return name == entry.tool; });
}

// Field type of the creation tool; kWidgetTypeUnknown for other names.
int32_t CreationToolType(const CKL_ByteString& name) {
  for (const CreationTool& entry : kCreationTools)
    if (name == entry.tool) return entry.field_type;
  return kWidgetTypeUnknown;
}

CReader_Widget* AsWidget(CReader_Annot* annot) { return dynamic_cast<CReader_Widget*>(annot); }

// Permission bits of the document.
constexpr uint32_t kPermModify = 8;
constexpr uint32_t kPermAnnotate = 32;
constexpr uint32_t kPermFill = 256;

// Annotation flags that keep a widget from showing: Invisible, Hidden,
// NoView.
constexpr int32_t kHiddenFlags = 0x1 | 0x2 | 0x20;
constexpr int32_t kFieldReadOnly = 0x1;

IReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

}  // namespace widget_handler

CReader_WidgetAnnotHandler::CReader_WidgetAnnotHandler(CReader_App* app,
                                                       IReader_FormsService* service)
    : app_(app), service_(service) {}

void CReader_WidgetAnnotHandler::EnterOverrideMode(intptr_t value) {
  override_mode_ = 1;
  if (override_) override_->EnterOverrideMode(value);
}

void CReader_WidgetAnnotHandler::LeaveOverrideMode(intptr_t value) {
  override_mode_ = 0;
  if (override_) override_->LeaveOverrideMode(value);
}

CKL_ByteString CReader_WidgetAnnotHandler::TypeNameOf(CReader_Annot* annot) {
  CReader_Widget* widget = widget_handler::AsWidget(annot);
  return widget ? widget->GetTypeName() : CKL_ByteString();
}

bool CReader_WidgetAnnotHandler::InDesignMode(const CKL_ByteString& type_name) {
  return IsSelectable(type_name) != 0;
}

CReader_WidgetAnnotHandler::Target CReader_WidgetAnnotHandler::Route(
    const CKL_ByteString& type_name, bool override_takes_part) {
  if (override_takes_part && OverrideOn()) return Target::kOverride;
  if (type_name == widget_handler::kSignature)
    return signature_ ? Target::kSignature : Target::kNone;
  if (InDesignMode(type_name)) return design_ ? Target::kDesign : Target::kNone;
  return filler_ ? Target::kFiller : Target::kNone;
}

template <typename Call, typename Fallback>
auto CReader_WidgetAnnotHandler::RouteAll(const CKL_ByteString& type_name, Call call,
                                          Fallback fallback) {
  switch (Route(type_name, true)) {
    case Target::kOverride:
      return call(override_);
    case Target::kSignature:
      return call(signature_);
    case Target::kDesign:
      return call(design_);
    case Target::kFiller:
      return call(filler_);
    default:
      return fallback();
  }
}

template <typename SignatureCall, typename DesignCall, typename Fallback>
auto CReader_WidgetAnnotHandler::RouteDesign(const CKL_ByteString& type_name,
                                             SignatureCall signature_call, DesignCall design_call,
                                             Fallback fallback) {
  switch (Route(type_name, false)) {
    case Target::kSignature:
      return signature_call(signature_);
    case Target::kDesign:
      return design_call(design_);
    default:
      return fallback();
  }
}

KL_RECT CReader_WidgetAnnotHandler::DeviceRectOf(CReader_PageView* page_view,
                                                 CReader_Annot* annot) {
  KL_RECT box{0, 0, 0, 0};
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  if (!page_view || !core) return box;
  return Reader_PageRectToDeviceBox(page_view, core->GetRect());
}

int32_t CReader_WidgetAnnotHandler::CanHandle(CReader_Annot* annot) {
  using namespace widget_handler;
  if (OverrideOn()) return override_->CanHandle(annot);
  CReader_Widget* widget = AsWidget(annot);
  if (!widget) return 0;
  const CKL_ByteString type_name = widget->GetTypeName();
  if (type_name == kSignature) return signature_ ? signature_->CanHandle(annot) : 0;
  CReader_Tool* tool = app_ ? app_->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString tool_name = tool->GetName();
  if (tool_name != "Hand" && tool_name != "Pencil") {
    if (tool_name == "Annot" && design_) return design_->CanHandle(annot);
    const int32_t creates = CreationToolType(tool_name);
    if (creates != kWidgetTypeUnknown && creates == widget->GetFieldType() && design_)
      return design_->CanHandle(annot);
    return 0;
  }
  if ((widget->GetFlags() & kHiddenFlags) != 0) return 0;
  if ((widget->GetFieldFlags() & kFieldReadOnly) != 0) return 0;
  if (widget->GetFieldType() == kWidgetTypePushButton) return 1;
  IReader_Document* document = DocumentOf(annot);
  return document && document->CheckPermission(kPermFill | kPermAnnotate | kPermModify) ? 1 : 0;
}

int32_t CReader_WidgetAnnotHandler::IsSelectable(const CKL_ByteString& kind) {
  if (OverrideOn()) return 1;
  if (kind == widget_handler::kSignature) return signature_ ? signature_->IsSelectable(kind) : 0;
  CReader_Tool* tool = app_ ? app_->GetCurrentTool() : nullptr;
  return tool && widget_handler::IsDesignTool(tool->GetName()) ? 1 : 0;
}

int32_t CReader_WidgetAnnotHandler::CanResize(const CKL_ByteString& kind) {
  switch (Route(kind, true)) {
    case Target::kSignature:
      return signature_->CanResize(kind);
    case Target::kDesign:
      return design_->CanResize(kind);
    default:
      return 0;
  }
}

int32_t CReader_WidgetAnnotHandler::CanMove(const CKL_ByteString& kind) {
  switch (Route(kind, true)) {
    case Target::kSignature:
      return signature_->CanMove(kind);
    case Target::kDesign:
      return design_->CanMove(kind);
    default:
      return 0;
  }
}

CKL_ByteString CReader_WidgetAnnotHandler::GetType() { return CKL_ByteString("Widget"); }

CKL_ByteString CReader_WidgetAnnotHandler::GetName() {
  return CKL_ByteString("WidgetAnnotHandler");
}

CReader_Annot* CReader_WidgetAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                    CReader_Page* page) {
  CReader_InterForm* form = Reader_GetDocumentInterForm(page ? page->GetDocument() : nullptr);
  CPDF_InteractiveForm* core_form = form ? form->GetCoreForm() : nullptr;
  if (!core_form || !annot_dict) return nullptr;
  CPDF_FormControl* control = Reader_FindFormControl(core_form, annot_dict);
  if (!control) return nullptr;
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  if (!core) return nullptr;
  auto* widget = new (std::nothrow) CReader_Widget(core, page, form, service_);
  if (widget) form->SetWidget(control, widget);
  return widget;
}

void CReader_WidgetAnnotHandler::ReleaseAnnot(CReader_Annot* annot) {
  CReader_Widget* widget = widget_handler::AsWidget(annot);
  if (!widget) {
    delete annot;
    return;
  }
  if (CReader_InterForm* form = widget->GetInterForm()) {
    if (CPDF_FormControl* control = widget->GetFormControl()) form->RemoveWidget(control);
  }
  // A later widget at the same address must not count as regenerated.
  Reader_ForgetRegeneratedWidget(widget_handler::DocumentOf(widget), widget);
  if (widget->GetTypeName() == widget_handler::kSignature && signature_) {
    signature_->ReleaseAnnot(widget);
    return;
  }
  delete widget;
}

void CReader_WidgetAnnotHandler::DeleteAnnot(CReader_Annot* annot) {
  switch (Route(TypeNameOf(annot), false)) {
    case Target::kSignature:
      signature_->DeleteAnnot(annot);
      break;
    case Target::kDesign:
      design_->DeleteAnnot(annot);
      break;
    default:
      break;
  }
}

KL_RECT CReader_WidgetAnnotHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  const CKL_ByteString type_name = TypeNameOf(annot);
  if (OverrideOn()) return override_->GetViewBBox(page_view, annot);
  if (type_name == widget_handler::kSignature)
    return signature_ ? signature_->GetViewBBox(page_view, annot) : DeviceRectOf(page_view, annot);
  if (InDesignMode(type_name))
    return design_ ? design_->GetViewBBox(page_view, annot) : DeviceRectOf(page_view, annot);
  if (filler_) return filler_->GetViewBBox(page_view, annot);
  return KL_RECT{0, 0, 0, 0};
}

void CReader_WidgetAnnotHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                        CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                        const KL_RECT& clip, uint32_t flags) {
  if (OverrideOn()) {
    override_->OnDraw(page_view, dc, annot, device, matrix, clip, flags);
    return;
  }
  const CKL_ByteString type_name = TypeNameOf(annot);
  if (type_name == widget_handler::kSignature) {
    if (signature_) {
      signature_->OnDraw(page_view, dc, annot, device, matrix, clip, flags);
    } else if (CReader_Widget* widget = widget_handler::AsWidget(annot);
               widget && device && widget->IsVisible()) {
      widget->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
    }
    return;
  }
  // Without a design handler a design tool still shows the filled form.
  if (design_ && InDesignMode(type_name)) {
    design_->OnDraw(page_view, dc, annot, device, matrix, clip, flags);
  } else if (filler_) {
    filler_->OnDraw(page_view, dc, annot, device, matrix, clip, flags);
  }
}

void CReader_WidgetAnnotHandler::OnDrawInactive(CReader_PageView* page_view, HDC dc,
                                                CReader_Annot* annot, CKL_RenderDevice* device,
                                                const CKL_Matrix& matrix, const KL_RECT& clip,
                                                uint32_t flags) {
  CReader_Widget* widget = widget_handler::AsWidget(annot);
  const CKL_ByteString type_name = TypeNameOf(annot);
  if (type_name == widget_handler::kSignature) {
    if (signature_) signature_->OnDrawInactive(page_view, dc, annot, device, matrix, clip, flags);
    return;
  }
  if (!widget || !device) return;
  if (InDesignMode(type_name)) {
    widget->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
    return;
  }
  if (!filler_ || !widget->IsVisible()) return;
  widget->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
  if (CanHandle(widget)) widget->DrawHighlight(page_view, dc);
}

void CReader_WidgetAnnotHandler::OnCreated(CReader_Annot* annot) {
  switch (Route(TypeNameOf(annot), false)) {
    case Target::kSignature:
      signature_->OnCreated(annot);
      break;
    case Target::kDesign:
      design_->OnCreated(annot);
      break;
    case Target::kFiller:
      filler_->OnCreated(annot);
      break;
    default:
      break;
  }
}

void CReader_WidgetAnnotHandler::OnLoaded(CReader_Annot* annot) {
  const CKL_ByteString type_name = TypeNameOf(annot);
  if (type_name == widget_handler::kSignature) {
    if (signature_) signature_->OnLoaded(annot);
    return;
  }
  if (CReader_Widget* widget = widget_handler::AsWidget(annot)) {
    if (!widget->HasAppearance()) widget->ResetAppearance(nullptr, false);
    const int32_t type = widget->GetFieldType();
    if (type == kWidgetTypeTextField || type == kWidgetTypeComboBox) {
      CKL_WideString value;
      bool formatted = false;
      widget->FormatValue(value, false, formatted);
      if (type == kWidgetTypeComboBox || formatted) widget->ResetAppearance(&value, true);
    }
  }
  if (design_ && InDesignMode(type_name)) {
    design_->OnLoad(annot);
  } else if (filler_) {
    filler_->OnLoad(annot);
  }
}

void CReader_WidgetAnnotHandler::OnWillDelete(CReader_Annot* annot) {
  switch (Route(TypeNameOf(annot), false)) {
    case Target::kSignature:
      signature_->OnWillDelete(annot);
      break;
    case Target::kDesign:
      design_->OnDelete(annot);
      break;
    default:
      break;
  }
}

void CReader_WidgetAnnotHandler::OnRelease(CReader_Annot* annot) {
  switch (Route(TypeNameOf(annot), false)) {
    case Target::kSignature:
      signature_->OnRelease(annot);
      break;
    case Target::kDesign:
      design_->OnRelease(annot);
      break;
    case Target::kFiller:
      filler_->OnRelease(annot);
      break;
    default:
      break;
  }
}

void CReader_WidgetAnnotHandler::OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) {
  return RouteAll(
      TypeNameOf(annot), [&](auto* target) { return target->OnMouseEnter(page_view, annot); },
      [] {});
}

void CReader_WidgetAnnotHandler::OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) {
  return RouteAll(
      TypeNameOf(annot), [&](auto* target) { return target->OnMouseExit(page_view, annot); },
      [] {});
}

int32_t CReader_WidgetAnnotHandler::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnLButtonDown(page_view, annot, flags, point); },
      [] { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnLButtonUp(page_view, annot, flags, point); },
      [] { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnLButtonDblClk(CReader_PageView* page_view,
                                                    CReader_Annot* annot, uint32_t flags,
                                                    const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnLButtonDblClk(page_view, annot, flags, point); },
      [] { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnMouseMove(page_view, annot, flags, point); },
      [] { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot,
                                                 uint32_t flags, int32_t delta,
                                                 const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnMouseWheel(page_view, annot, flags, delta, point); },
      [] { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                                  uint32_t flags, const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnRButtonDown(page_view, annot, flags, point); },
      [] { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnRButtonUp(page_view, annot, flags, point); },
      [] { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnRButtonDblClk(CReader_PageView* page_view,
                                                    CReader_Annot* annot, uint32_t flags,
                                                    const POINT& point) {
  return RouteAll(
      TypeNameOf(annot),
      [&](auto* target) { return target->OnRButtonDblClk(page_view, annot, flags, point); },
      [] { return 0; });
}

void CReader_WidgetAnnotHandler::OnSelected(CReader_Annot* annot) {
  return RouteAll(
      TypeNameOf(annot), [&](auto* target) { return target->OnSelected(annot); }, [] {});
}

void CReader_WidgetAnnotHandler::OnDeselected(CReader_Annot* annot) {
  return RouteAll(
      TypeNameOf(annot), [&](auto* target) { return target->OnDeselected(annot); }, [] {});
}

int32_t CReader_WidgetAnnotHandler::OnSetFocus(CReader_Annot* annot) {
  return RouteAll(
      TypeNameOf(annot), [&](auto* target) { return target->OnSetFocus(annot); }, [] { return 1; });
}

int32_t CReader_WidgetAnnotHandler::OnKillFocus(CReader_Annot* annot) {
  return RouteAll(
      TypeNameOf(annot), [&](auto* target) { return target->OnKillFocus(annot); },
      [] { return 1; });
}

void* CReader_WidgetAnnotHandler::GetAccessible(CReader_PageView* page_view, CReader_Annot* annot) {
  if (OverrideOn()) return nullptr;
  CReader_Widget* widget = widget_handler::AsWidget(annot);
  return widget ? widget->GetAccessibleObject(page_view) : nullptr;
}

void CReader_WidgetAnnotHandler::OnPageVisible(CReader_PageView* /*page_view*/,
                                               CReader_Annot* /*annot*/) {}

void CReader_WidgetAnnotHandler::OnPageHidden(CReader_PageView* /*page_view*/,
                                              CReader_Annot* /*annot*/) {}

void CReader_WidgetAnnotHandler::OnPageViewOpened(CReader_PageView* page_view,
                                                  CReader_Annot* annot) {
  CReader_Widget* widget = widget_handler::AsWidget(annot);
  CReader_InterForm* form = widget ? widget->GetInterForm() : nullptr;
  CPDF_InteractiveForm* core_form = form ? form->GetCoreForm() : nullptr;
  if (!core_form || !core_form->NeedAppearances()) return;
  CReader_WidgetList* list = Reader_GetRegeneratedWidgetList(widget_handler::DocumentOf(widget));
  if (!list || std::find(list->begin(), list->end(), widget) != list->end()) return;
  list->push_back(widget);
  widget->ResetAppearanceFromValue();
  widget->ClearCachedAppearance();
  if (page_view) page_view->InvalidateAnnotRect(widget);
}

int32_t CReader_WidgetAnnotHandler::HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                                                  const POINT& point) {
  if (OverrideOn()) return 0;
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) { return target->HitTestHandle(page_view, annot, point); },
      [&](IReader_FormDesignHandler* target) {
        return target->HitTestHandle(page_view, annot, point);
      },
      []() { return 0; });
}

int32_t CReader_WidgetAnnotHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                             const KL_RECT& previous, const KL_RECT& next,
                                             int32_t first) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) {
        return target->OnMoving(page_view, annot, previous, next, first);
      },
      [&](IReader_FormDesignHandler* target) {
        return target->OnMoving(page_view, annot, previous, next, first);
      },
      []() { return 0; });
}

void CReader_WidgetAnnotHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                            int32_t mode, const POINT& down, const POINT& previous,
                                            const POINT& point, int32_t first) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) {
        return target->OnResizing(page_view, annot, mode, down, previous, point, first);
      },
      [&](IReader_FormDesignHandler* target) {
        return target->OnResizing(page_view, annot, mode, down, previous, point, first);
      },
      [] {});
}

void CReader_WidgetAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                         const KL_RECT& old_rect, const KL_RECT& new_rect) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) {
        return target->OnMoved(page_view, annot, old_rect, new_rect);
      },
      [&](IReader_FormDesignHandler* target) {
        return target->OnMoved(page_view, annot, old_rect, new_rect);
      },
      [] {});
}

void CReader_WidgetAnnotHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                           int32_t mode, const POINT& down, const POINT& point) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) {
        return target->OnResized(page_view, annot, mode, down, point);
      },
      [&](IReader_FormDesignHandler* target) {
        return target->OnResized(page_view, annot, mode, down, point);
      },
      [] {});
}

void CReader_WidgetAnnotHandler::OnMoveCancel(CReader_PageView* page_view, CReader_Annot* annot,
                                              const KL_RECT& rect, const KL_RECT& moved) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) {
        return target->OnMoveCancel(page_view, annot, rect, moved);
      },
      [&](IReader_FormDesignHandler* target) {
        return target->OnMoveCancel(page_view, annot, rect, moved);
      },
      [] {});
}

void CReader_WidgetAnnotHandler::OnResizeCancel(CReader_PageView* page_view, CReader_Annot* annot,
                                                int32_t mode, const POINT& down,
                                                const POINT& point) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) {
        return target->OnResizeCancel(page_view, annot, mode, down, point);
      },
      [&](IReader_FormDesignHandler* target) {
        return target->OnResizeCancel(page_view, annot, mode, down, point);
      },
      [] {});
}

void CReader_WidgetAnnotHandler::OnMovedToPage(CReader_PageView* page_view,
                                               CReader_PageView* target, CReader_Annot* annot,
                                               const KL_RECT& old_rect, const KL_RECT& new_rect) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* handler) {
        return handler->OnMovedToPage(page_view, target, annot, old_rect, new_rect);
      },
      [&](IReader_FormDesignHandler* handler) {
        return handler->OnMovedToPage(page_view, target, annot, old_rect, new_rect);
      },
      [] {});
}

void CReader_WidgetAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                              const CKL_FloatRect& rect, int32_t code) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) {
        return target->SetAnnotRect(page_view, annot, rect, code);
      },
      [&](IReader_FormDesignHandler* target) {
        return target->SetAnnotRect(page_view, annot, rect, code);
      },
      [] {});
}

int32_t CReader_WidgetAnnotHandler::SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) {
  if (OverrideOn()) return 0;
  return RouteDesign(
      kind, [&](CReader_AnnotHandler* target) { return target->SupportsMenuGroup(kind, group); },
      [&](IReader_FormDesignHandler* target) { return target->SupportsMenuGroup(group); },
      []() { return 0; });
}

HMENU CReader_WidgetAnnotHandler::GetContextMenu(const CKL_ByteString& kind) {
  if (OverrideOn()) return nullptr;
  return RouteDesign(
      kind, [&](CReader_AnnotHandler* target) { return target->GetContextMenu(kind); },
      [&](IReader_FormDesignHandler* target) { return target->GetContextMenu(kind); },
      []() -> HMENU { return nullptr; });
}

void CReader_WidgetAnnotHandler::OnMenuCommand(CReader_PageView* page_view,
                                               const CKL_ByteString& kind, UINT command) {
  if (OverrideOn()) return;
  return RouteDesign(
      kind,
      [&](CReader_AnnotHandler* target) { return target->OnMenuCommand(page_view, kind, command); },
      [&](IReader_FormDesignHandler* target) { return target->OnMenuCommand(page_view, command); },
      [] {});
}

int32_t CReader_WidgetAnnotHandler::CanCopy(const CKL_ByteString& kind) {
  return RouteDesign(
      kind, [&](CReader_AnnotHandler* target) { return target->CanCopy(kind); },
      [&](IReader_FormDesignHandler* target) { return target->CanCopy(kind); }, []() { return 0; });
}

int32_t CReader_WidgetAnnotHandler::CanCut(const CKL_ByteString& kind) {
  return RouteDesign(
      kind, [&](CReader_AnnotHandler* target) { return target->CanCut(kind); },
      [&](IReader_FormDesignHandler* target) { return target->CanCut(kind); }, []() { return 0; });
}

int32_t CReader_WidgetAnnotHandler::CanPaste(const CKL_ByteString& kind) {
  return RouteDesign(
      kind, [&](CReader_AnnotHandler* target) { return target->CanPaste(kind); },
      [&](IReader_FormDesignHandler* target) { return target->CanPaste(kind); },
      []() { return 0; });
}

CKL_XMLElement* CReader_WidgetAnnotHandler::CopyToClipboard(CReader_Annot* annot) {
  return RouteDesign(
      TypeNameOf(annot),
      [&](CReader_AnnotHandler* target) { return target->CopyToClipboard(annot); },
      [&](IReader_FormDesignHandler* target) { return target->CopyToXML(annot); },
      []() -> CKL_XMLElement* { return nullptr; });
}

CReader_Annot* CReader_WidgetAnnotHandler::PasteFromClipboard(CKL_XMLElement* item,
                                                              CReader_Page* page,
                                                              const CKL_FloatRect& rect) {
  const CKL_ByteString type_name =
      item ? CReader_AnnotSerializer::GetTypeName(item) : CKL_ByteString();
  return RouteDesign(
      type_name,
      [&](CReader_AnnotHandler* target) { return target->PasteFromClipboard(item, page, rect); },
      [&](IReader_FormDesignHandler* target) { return target->PasteFromXML(item, page, rect); },
      []() -> CReader_Annot* { return nullptr; });
}

CKL_WideString CReader_WidgetAnnotHandler::GetKindTitle(const CKL_ByteString& kind) {
  return RouteDesign(
      kind, [&](CReader_AnnotHandler* target) { return target->GetKindTitle(kind); },
      [&](IReader_FormDesignHandler* target) { return target->GetDesignText(kind); },
      []() -> CKL_WideString { return {}; });
}

int32_t CReader_WidgetAnnotHandler::CanEdit(IReader_Document* document,
                                            const CKL_ByteString& kind) {
  if (kind == widget_handler::kSignature && signature_) return signature_->CanEdit(document, kind);
  if (!document) return 0;
  return document->CheckPermission(widget_handler::kPermAnnotate) &&
                 document->CheckPermission(widget_handler::kPermModify)
             ? 1
             : 0;
}
