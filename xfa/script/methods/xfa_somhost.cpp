#include "xfa/script/methods/xfa_somhost.h"

#include <string>
#include <vector>

#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/ixfa_appprovider.h"
#include "xfa/model/ixfa_formdochost.h"
#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/model/script/cxfa_scriptruntime.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/script/methods/cxfa_scriptarg.h"
#include "xfa/script/methods/xfa_somargs.h"
#include "xfa/script/methods/xfa_somruntime.h"

namespace xfa_somhost {

// The highest beep code with a sound of its own; higher codes play the
// plain beep.
constexpr int32_t kPlainBeep = 4;

enum : uint32_t {
  kPrintShowDialog = 1,
  kPrintSilent = 2,
  kPrintShrinkToFit = 4,
  kPrintAsImage = 8,
  kPrintReverse = 16,
  kPrintAnnotations = 32,
};

CXFA_ScriptContext* ContextOf(CXFA_ScriptRunner* runner) {
  return runner ? runner->GetContext() : nullptr;
}

// The widget data of a setFocus or openList target: an object stands for
// its node, anything else is a SOM expression read as text. False (with
// the error) only when the text rule fails.
bool TargetWidgetData(CXFA_ScriptRunner* runner, CXFA_DocView* view, const CXFA_ScriptArg& target,
                      CXFA_WidgetData*& data, CKL_WideString& error) {
  data = nullptr;
  const int32_t type = target.GetType();
  if (type == XFA_SCRIPTVALUE_EngineObject || type == XFA_SCRIPTVALUE_HostObject) {
    CXFA_ScriptEngineObject* object = target.ToObject();
    CXFA_ScriptNodeRef node;
    if (object) {
      XFA_GetScriptObjectNode(node, runner, object);
      object->Release();
    }
    data = XFA_GetViewWidgetDataOfNode(view, node);
    return true;
  }
  CKL_WideString expression;
  if (!XFA_ReadScriptTextArg(runner, target, expression, error)) return false;
  data = XFA_ResolveWidgetBySOM(ContextOf(runner), expression);
  return true;
}

}  // namespace xfa_somhost

namespace xsh = xfa_somhost;

IXFA_AppProvider* XFA_GetAppHost(CXFA_ScriptContext* context) {
  CXFA_App* app = context ? context->GetApp() : nullptr;
  return app ? app->GetHost() : nullptr;
}

IXFA_FormDocHost* XFA_GetDocHost(CXFA_ScriptContext* context, CXFA_FormDocument*& document) {
  CXFA_App* app = context ? context->GetApp() : nullptr;
  CXFA_DocHandler* handler = app ? app->GetDocHandler() : nullptr;
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  if (!handler || !view) return nullptr;
  CXFA_FormDocument* form = view->GetDocument();
  if (!form) return nullptr;
  document = form;
  return handler->GetDocHost(form);
}

CXFA_WidgetData* XFA_ResolveWidgetBySOM(CXFA_ScriptContext* context,
                                        const CKL_WideString& expression) {
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  if (!view) return nullptr;
  CXFA_ScriptNodeRef self;
  context->GetThisNode(self);
  CXFA_ScriptNodeRef found;
  if (context->ResolveSingle({self.Get()}, CKL_WideStringView(expression), found,
                             XFA_HOST_RESOLVE_FLAGS) <= 0 ||
      found.IsNull())
    return nullptr;
  return XFA_GetViewWidgetDataOfNode(view, found);
}

void XFA_NextListToken(CKL_WideStringView text, int32_t position, CKL_WideString& item,
                       int32_t& next) {
  const std::u16string_view all = text.AsStdView();
  const size_t start = position < 0 ? 0 : static_cast<size_t>(position);
  std::u16string kept;
  size_t at = start;
  for (; at < all.size() && all[at] != u','; ++at) {
    if (all[at] != u' ') kept.push_back(all[at]);
  }
  next = static_cast<int32_t>(at < all.size() ? at + 1 : all.size());
  item = CKL_WideString(kept.c_str(), static_cast<int>(kept.size()));
}

bool XFA_SOMHostNative::som_beep(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                 CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  int32_t code = xsh::kPlainBeep;
  if (!in.CheckCount(0, 1, u"beep") || !in.Integer(0, code)) return false;
  if (code > xsh::kPlainBeep) code = xsh::kPlainBeep;
  if (IXFA_AppProvider* host = XFA_GetAppHost(xsh::ContextOf(runner)))
    host->Beep(static_cast<uint32_t>(code));
  return true;
}

bool XFA_SOMHostNative::som_documentCountInBatch(CXFA_SOMObject& /*self*/,
                                                 CXFA_ScriptRunner* runner,
                                                 CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                                 CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"documentCountInBatch", error)) return false;
  if (IXFA_AppProvider* host = XFA_GetAppHost(xsh::ContextOf(runner)))
    result.SetInteger(host->GetDocumentCountInBatch());
  return true;
}

bool XFA_SOMHostNative::som_documentInBatch(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                            CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"documentInBatch", error)) return false;
  if (IXFA_AppProvider* host = XFA_GetAppHost(xsh::ContextOf(runner)))
    result.SetInteger(host->GetCurrentDocumentInBatch());
  return true;
}

bool XFA_SOMHostNative::som_exportData(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                       CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString path;
  bool xdp = true;
  if (!in.CheckCount(0, 2, u"exportData") || !in.Text(0, path) || !in.Switch(1, xdp)) return false;
  CXFA_FormDocument* document = nullptr;
  if (IXFA_FormDocHost* host = XFA_GetDocHost(xsh::ContextOf(runner), document))
    host->ExportData(document, path, xdp ? 1 : 0);
  return true;
}

bool XFA_SOMHostNative::som_getFocus(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                     CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"getFocus", error)) return false;
  CXFA_ScriptContext* context = xsh::ContextOf(runner);
  CXFA_FormDocument* document = nullptr;
  IXFA_FormDocHost* host = XFA_GetDocHost(context, document);
  CXFA_Widget* widget = host ? host->GetFocusWidget(document) : nullptr;
  CXFA_WidgetHandler* handler = widget ? context->GetDocView()->GetWidgetHandler() : nullptr;
  CXFA_WidgetData* data = handler ? handler->GetWidgetData(widget) : nullptr;
  if (!data || !data->GetNode()) return true;
  const CXFA_ScriptNodeRef node = CXFA_ScriptNodeRef::CreateForNode(data->GetNode());
  if (CXFA_ScriptEngineObject* object = XFA_NewScriptObject(runner, node)) {
    result.SetObject(object);
    object->Release();
  }
  return true;
}

bool XFA_SOMHostNative::som_gotoURL(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                    CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                    CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString url;
  bool append = true;
  if (!in.CheckCount(1, 2, u"gotoURL") || !in.Text(0, url) || !in.Switch(1, append)) return false;
  CXFA_FormDocument* document = nullptr;
  if (IXFA_FormDocHost* host = XFA_GetDocHost(xsh::ContextOf(runner), document))
    host->GotoURL(document, url, append ? 1 : 0);
  return true;
}

bool XFA_SOMHostNative::som_importData(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                       CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString path;
  if (!in.CheckCount(0, 1, u"importData") || !in.Text(0, path)) return false;
  CXFA_FormDocument* document = nullptr;
  if (IXFA_FormDocHost* host = XFA_GetDocHost(xsh::ContextOf(runner), document))
    host->ImportData(document, path);
  return true;
}

bool XFA_SOMHostNative::som_messageBox(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                       CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString message;
  CKL_WideString title;
  int32_t icon = 0;
  int32_t buttons = 0;
  if (!in.CheckCount(1, 4, u"messageBox") || !in.Text(0, message) || !in.Text(1, title) ||
      !in.Integer(2, icon) || !in.Integer(3, buttons))
    return false;
  if (IXFA_AppProvider* host = XFA_GetAppHost(xsh::ContextOf(runner))) {
    result.SetInteger(host->MessageBox(message, title, static_cast<uint32_t>(icon),
                                       static_cast<uint32_t>(buttons)));
  }
  return true;
}

bool XFA_SOMHostNative::som_openList(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                     CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, u"openList", error)) return false;
  CXFA_ScriptContext* context = xsh::ContextOf(runner);
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  if (!handler) return true;
  CXFA_WidgetData* data = nullptr;
  if (!xsh::TargetWidgetData(runner, view, args.GetAt(0), data, error)) return false;
  if (CXFA_Widget* widget = data ? data->GetNextWidget(nullptr) : nullptr)
    handler->OpenDropDown(widget);
  return true;
}

bool XFA_SOMHostNative::som_pageDown(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                     CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"pageDown", error)) return false;
  CXFA_FormDocument* document = nullptr;
  IXFA_FormDocHost* host = XFA_GetDocHost(xsh::ContextOf(runner), document);
  if (!host) return true;
  const int32_t current = host->GetCurrentPage(document);
  const int32_t count = host->CountPages(document);
  if (count == 0) return true;
  // On the last page this asks for the page count, which the host ignores.
  host->SetCurrentPage(document, current < count ? current + 1 : count - 1);
  return true;
}

bool XFA_SOMHostNative::som_pageUp(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                   CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                   CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 0, 0, u"pageUp", error)) return false;
  CXFA_FormDocument* document = nullptr;
  IXFA_FormDocHost* host = XFA_GetDocHost(xsh::ContextOf(runner), document);
  if (!host) return true;
  const int32_t current = host->GetCurrentPage(document);
  host->SetCurrentPage(document, current > 0 ? current - 1 : 0);
  return true;
}

bool XFA_SOMHostNative::som_print(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                  CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  bool dialog = false;
  int32_t first = 0;
  int32_t last = 0;
  bool silent = false;
  bool shrink = false;
  bool image = false;
  bool reverse = false;
  bool annotations = false;
  if (!in.CheckCount(8, 8, u"print") || !in.Switch(0, dialog) || !in.Integer(1, first) ||
      !in.Integer(2, last) || !in.Switch(3, silent) || !in.Switch(4, shrink) ||
      !in.Switch(5, image) || !in.Switch(6, reverse) || !in.Switch(7, annotations))
    return false;
  uint32_t options = 0;
  if (dialog) options |= xsh::kPrintShowDialog;
  if (silent) options |= xsh::kPrintSilent;
  if (shrink) options |= xsh::kPrintShrinkToFit;
  if (image) options |= xsh::kPrintAsImage;
  if (reverse) options |= xsh::kPrintReverse;
  if (annotations) options |= xsh::kPrintAnnotations;
  CXFA_FormDocument* document = nullptr;
  if (IXFA_FormDocHost* host = XFA_GetDocHost(xsh::ContextOf(runner), document))
    host->Print(document, first, last, options);
  return true;
}

bool XFA_SOMHostNative::som_resetData(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                      CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                      CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString list;
  if (!in.CheckCount(0, 1, u"resetData") || !in.Text(0, list)) return false;
  CXFA_ScriptContext* context = xsh::ContextOf(runner);
  CXFA_DocView* view = context ? context->GetDocView() : nullptr;
  if (!view) return true;
  if (list.IsEmpty()) {
    view->ResetData(nullptr);
    return true;
  }
  CXFA_ScriptNodeRef self;
  context->GetThisNode(self);
  const std::vector<CXFA_ScriptNode*> start{self.Get()};
  const CKL_WideStringView text(list);
  const int32_t length = list.GetLength();
  for (int32_t position = 0; position < length;) {
    CKL_WideString item;
    XFA_NextListToken(text, position, item, position);
    // An empty item (",," or a trailing comma) names nothing.
    if (item.IsEmpty()) continue;
    std::vector<CXFA_ScriptNode*> found;
    if (context->ResolveObjects(start, CKL_WideStringView(item), found, XFA_HOST_RESOLVE_FLAGS) >
        0) {
      for (CXFA_ScriptNode* node : found) {
        if (!node) continue;
        node->Retain();
        if (CXFA_WidgetData* data = XFA_GetViewWidgetDataOfNode(view, CXFA_ScriptNodeRef(node)))
          data->ResetToDefault();
      }
    }
    XFA_ReleaseScriptNodeArray(found);
  }
  return true;
}

bool XFA_SOMHostNative::som_response(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                     CKL_WideString& error) {
  CXFA_SOMArgReader in(runner, args, error);
  CKL_WideString question;
  CKL_WideString title;
  CKL_WideString answer;
  bool password = false;
  if (!in.CheckCount(1, 4, u"response") || !in.Text(0, question) || !in.Text(1, title) ||
      !in.Text(2, answer) || !in.Switch(3, password))
    return false;
  IXFA_AppProvider* host = XFA_GetAppHost(xsh::ContextOf(runner));
  if (!host) return true;
  // A cancelled dialog leaves the answer as it starts: empty.
  CKL_WideString typed;
  host->Response(typed, question, title, answer, password ? 1 : 0);
  result.SetStringValue(typed);
  return true;
}

bool XFA_SOMHostNative::som_setFocus(CXFA_SOMObject& /*self*/, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& /*result*/,
                                     CKL_WideString& error) {
  if (!XFA_CheckScriptArgCount(runner, args, 1, 1, u"setFocus", error)) return false;
  CXFA_ScriptContext* context = xsh::ContextOf(runner);
  CXFA_FormDocument* document = nullptr;
  IXFA_FormDocHost* host = XFA_GetDocHost(context, document);
  if (!host) return true;
  CXFA_WidgetData* data = nullptr;
  if (!xsh::TargetWidgetData(runner, context->GetDocView(), args.GetAt(0), data, error))
    return false;
  if (CXFA_Widget* widget = data ? data->GetNextWidget(nullptr) : nullptr)
    host->SetFocusWidget(document, widget);
  return true;
}
