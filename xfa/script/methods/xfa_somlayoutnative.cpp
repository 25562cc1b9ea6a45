#include "xfa/script/methods/xfa_somlayoutnative.h"

#include <cmath>
#include <vector>

#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/document/cxfa_formdocview.h"
#include "xfa/model/dom/cxfa_measurement.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_nodelist.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/cxfa_somobject.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somnodeargs.h"

namespace xfa_somlayoutnative {

// Only 28 bits of a measurement's thousandths survive; a longer length
// would not fit the integer conversion either.
constexpr float kMaxThousandths = 134217727.0f;

CXFA_DocView* ViewOf(CXFA_ScriptRunner* runner) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  return context ? context->GetDocView() : nullptr;
}

// The node's widget data when this view shows it.
CXFA_WidgetData* WidgetDataOf(CXFA_DocView* view, const CXFA_ScriptNodeRef& node) {
  auto* form_view = dynamic_cast<CXFA_FormDocView*>(view);
  CXFA_WidgetData* data =
      form_view && !node.IsNull() ? form_view->GetWidgetDataOfScriptNode(node.Get()) : nullptr;
  return data && data->GetDocView() == view ? data : nullptr;
}

CXFA_Node* PreviousFormSibling(CXFA_Node* node) {
  CXFA_Node* parent = node ? node->GetParent() : nullptr;
  CXFA_Node* found = nullptr;
  for (CXFA_Node* walk = parent ? parent->GetFirstChild() : nullptr; walk && walk != node;
       walk = walk->GetNextSibling()) {
    if (walk->GetKind() == XFA_NODEKIND_Form) found = walk;
  }
  return found;
}

using NodeQuestion = int32_t (*)(CXFA_FormDocView* view, CXFA_Node* node);

int32_t AbsPage(CXFA_FormDocView* view, CXFA_Node* node) { return view->GetAbsPageOfNode(node); }
int32_t PageSpan(CXFA_FormDocView* view, CXFA_Node* node) { return view->GetPageSpanOfNode(node); }

bool AskNode(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
             CKL_WideString& error, const char16_t* method, bool fails_without_view,
             NodeQuestion question) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, method, error)) return false;
  CXFA_DocView* view = ViewOf(runner);
  if (!view) {
    if (!fails_without_view) return true;
    error.Empty();
    return false;
  }
  CXFA_ScriptNodeRef node;
  if (!XFA_TakeScriptArgNode(runner, args.GetAt(0), node, nullptr, error)) return false;
  if (node.IsNull()) return true;
  auto* form_view = dynamic_cast<CXFA_FormDocView*>(view);
  result.SetInteger(form_view ? question(form_view, node.GetXFANode()) : 0);
  return true;
}

using CountQuestion = int32_t (*)(CXFA_DocView* view);

bool AskCount(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
              CKL_WideString& error, const char16_t* method, CountQuestion question) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, method, error)) return false;
  CXFA_DocView* view = ViewOf(runner);
  if (view) result.SetInteger(question(view));
  return true;
}

int32_t Pages(CXFA_DocView* view) { return view->CountPages(); }
int32_t NoPages(CXFA_DocView* /*view*/) { return 0; }

enum class Edge { kHeight, kWidth, kLeft, kTop };

bool Geometry(CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
              CKL_WideString& error, const char16_t* method, Edge edge) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 3, method, error)) return false;
  CXFA_DocView* view = ViewOf(runner);
  if (!view) return true;
  CXFA_ScriptNodeRef node;
  if (!XFA_TakeScriptArgNode(runner, args.GetAt(0), node, nullptr, error)) return false;
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString unit(u"pt");
  int32_t page_offset = 0;  // read for its checks only
  if (!in.Text(1, unit) || !in.Integer(2, page_offset)) return false;
  CXFA_WidgetData* data = WidgetDataOf(view, node);
  if (!data) return true;
  CXFA_Widget* widget = data->GetNextWidget(nullptr);
  if (!widget) {
    result.SetInteger(-1);
    return true;
  }
  CKL_RectF rect;
  if (CXFA_WidgetHandler* handler = view->GetWidgetHandler())
    handler->GetRotatedRect(widget, rect);
  else
    widget->GetRotatedRect(rect);
  float length = 0;
  switch (edge) {
    case Edge::kHeight:
      length = rect.height;
      break;
    case Edge::kWidth:
      length = rect.width;
      break;
    case Edge::kLeft:
      length = rect.left;
      break;
    case Edge::kTop:
      length = rect.top;
      break;
  }
  result.SetFloat(XFA_ConvertLayoutLength(length, unit));
  return true;
}

}  // namespace xfa_somlayoutnative

namespace xsln = xfa_somlayoutnative;

float XFA_ConvertLayoutLength(float points, const CKL_WideString& unit) {
  const XFA_Unit target =
      unit.GetLength() == 2 ? XFA_GetUnitFromString(CKL_WideStringView(unit)) : XFA_UNIT_None;
  if (target == XFA_UNIT_None || !std::isfinite(points)) return 0;
  float scaled = points * kXFA_LayoutThousandScale;
  if (scaled > xsln::kMaxThousandths) scaled = xsln::kMaxThousandths;
  if (scaled < -xsln::kMaxThousandths) scaled = -xsln::kMaxThousandths;
  const CXFA_Measurement measure(static_cast<KL_INT32>(scaled), XFA_UNIT_Pt);
  KL_FLOAT value = 0;
  return measure.ToUnit(target, value) ? value : 0;
}

bool XFA_SOMLayoutNative::som_absPage(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                      CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                      CKL_WideString& error) {
  return xsln::AskNode(runner, args, result, error, u"absPage", false, &xsln::AbsPage);
}

bool XFA_SOMLayoutNative::som_absPageSpan(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                          CKL_WideString& error) {
  return xsln::AskNode(runner, args, result, error, u"absPageSpan", true, &xsln::PageSpan);
}

bool XFA_SOMLayoutNative::som_pageSpan(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                       CKL_WideString& error) {
  return xsln::AskNode(runner, args, result, error, u"pageSpan", false, &xsln::PageSpan);
}

bool XFA_SOMLayoutNative::som_sheetInBatch(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                           CKL_WideString& error) {
  return xsln::AskNode(runner, args, result, error, u"sheetInBatch", false, &xsln::AbsPage);
}

bool XFA_SOMLayoutNative::som_absPageCount(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                           CKL_WideString& error) {
  return xsln::AskCount(runner, args, result, error, u"absPageCount", &xsln::Pages);
}

bool XFA_SOMLayoutNative::som_absPageCountInBatch(CXFA_SOMObject& /*self*/,
                                                  CXFA_ScriptRunner* runner,
                                                  CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                                  CKL_WideString& error) {
  return xsln::AskCount(runner, args, result, error, u"absPageCountInBatch", &xsln::NoPages);
}

bool XFA_SOMLayoutNative::som_pageCount(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                        CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                        CKL_WideString& error) {
  return xsln::AskCount(runner, args, result, error, u"pageCount", &xsln::Pages);
}

bool XFA_SOMLayoutNative::som_sheetCount(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                         CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                         CKL_WideString& error) {
  return xsln::AskCount(runner, args, result, error, u"sheetCount", &xsln::Pages);
}

bool XFA_SOMLayoutNative::som_sheetCountInBatch(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                                CKL_WideString& error) {
  return xsln::AskCount(runner, args, result, error, u"sheetCountInBatch", &xsln::NoPages);
}

bool XFA_SOMLayoutNative::som_absPageInBatch(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                             CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, u"absPageInBatch", error)) return false;
  if (!xsln::ViewOf(runner)) return true;
  CXFA_ScriptNodeRef node;
  if (!XFA_TakeScriptArgNode(runner, args.GetAt(0), node, nullptr, error)) return false;
  result.SetInteger(0);
  return true;
}

bool XFA_SOMLayoutNative::som_h(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error) {
  return xsln::Geometry(runner, args, result, error, u"h", xsln::Edge::kHeight);
}

bool XFA_SOMLayoutNative::som_w(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error) {
  return xsln::Geometry(runner, args, result, error, u"w", xsln::Edge::kWidth);
}

bool XFA_SOMLayoutNative::som_x(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error) {
  return xsln::Geometry(runner, args, result, error, u"x", xsln::Edge::kLeft);
}

bool XFA_SOMLayoutNative::som_y(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                CKL_WideString& error) {
  return xsln::Geometry(runner, args, result, error, u"y", xsln::Edge::kTop);
}

bool XFA_SOMLayoutNative::som_page(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                   CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, u"page", error)) return false;
  CXFA_DocView* view = xsln::ViewOf(runner);
  if (!view) return true;
  CXFA_ScriptNodeRef node;
  if (!XFA_TakeScriptArgNode(runner, args.GetAt(0), node, nullptr, error)) return false;
  CXFA_WidgetData* data = xsln::WidgetDataOf(view, node);
  if (!data) return true;
  // A node that is not laid out (hidden, or cut by the layout) counts on
  // the page of the nearest earlier sibling that is.
  CXFA_Widget* widget = nullptr;
  while (data && !(widget = data->GetNextWidget(nullptr))) {
    CXFA_WidgetData* previous =
        CXFA_WidgetData::FromNode(xsln::PreviousFormSibling(data->GetNode()));
    data = previous && previous->GetDocView() == view ? previous : nullptr;
  }
  if (!widget) {
    result.SetInteger(-1);
    return true;
  }
  CXFA_WidgetHandler* handler = view->GetWidgetHandler();
  CXFA_PageView* page = handler ? handler->GetPageView(widget) : widget->GetPageView();
  int32_t index = page ? view->GetPageViewIndex(page) : -1;
  // A page nobody has shown yet has no page view of its own; the layout
  // still knows where the piece is.
  auto* form_view = dynamic_cast<CXFA_FormDocView*>(view);
  if (index < 0 && form_view)
    index = form_view->GetAbsPageOfNode(widget->GetWidgetData()->GetNode());
  if (index >= 0) result.SetInteger(index + 1);
  return true;
}

bool XFA_SOMLayoutNative::som_pageContent(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                          CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                          CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  if (!in.CheckCount(1, 3, u"pageContent")) return false;
  CXFA_DocView* view = xsln::ViewOf(runner);
  if (!view) return true;
  int32_t index = 0;
  CKL_WideString class_name;
  bool page_area_only = false;
  if (!in.Integer(0, index) || !in.Text(1, class_name) || !in.Switch(2, page_area_only))
    return false;
  std::vector<CXFA_Node*> nodes;
  if (auto* form_view = dynamic_cast<CXFA_FormDocView*>(view))
    form_view->GetObjectsOnPage(index, class_name, page_area_only, nodes);
  CXFA_NodeList* list =
      XFA_NewNodeListObject(XFA_NODELIST_Array, CXFA_ScriptNodeRef(), runner->GetContext());
  if (!list) return true;
  for (CXFA_Node* node : nodes) list->Append(CXFA_ScriptNodeRef::CreateForNode(node));
  XFA_SetScriptListResult(runner, list, result);
  return true;
}

bool XFA_SOMLayoutNative::som_relayout(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                       CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"relayout", error)) return false;
  CXFA_DocView* view = xsln::ViewOf(runner);
  if (!view) {
    error.Empty();
    return false;
  }
  // A script run while the first layout is still under way waits for it:
  // the layout goes on after the script anyway.
  auto* form_view = dynamic_cast<CXFA_FormDocView*>(view);
  if (form_view && form_view->IsLayoutComplete()) form_view->RelayoutAndFlush();
  return true;
}

bool XFA_SOMLayoutNative::som_relayoutPageArea(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                               CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                               CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t index = 0;
  return in.CheckCount(0, 1, u"relayoutPageArea") && in.Integer(0, index);
}
