// The methods of the "host" object: what scripts ask of the application
// that shows the form (sounds, message boxes and questions, the batch of
// open documents) and of the form document's host (pages, focus, data
// export and import, navigation, printing), and resetting fields.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMHOST_H_
#define XFA_SCRIPT_METHODS_XFA_SOMHOST_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptRunner;

class CXFA_FormDocument;
class CXFA_ScriptContext;
class CXFA_WidgetData;
class IXFA_AppProvider;
class IXFA_FormDocHost;

// The SOM resolve flags the host's methods resolve names with: every flag
// but bits 1 and 7.
inline constexpr uint32_t XFA_HOST_RESOLVE_FLAGS = static_cast<uint32_t>(-131);

// Borrowed: the application's host of the context's application object;
// null without either.
IXFA_AppProvider* XFA_GetAppHost(CXFA_ScriptContext* context);
// Borrowed: the host of the form document of the context's document view,
// with that document in document; null (document untouched) when the
// application object, its document handler, the view or the document is
// missing.
IXFA_FormDocHost* XFA_GetDocHost(CXFA_ScriptContext* context, CXFA_FormDocument*& document);
// Borrowed: the view's widget data of the first node the expression finds
// from the context's this node; null without a view or a node.
CXFA_WidgetData* XFA_ResolveWidgetBySOM(CXFA_ScriptContext* context,
                                        const CKL_WideString& expression);
// The item of a comma-separated list that starts at position: the
// characters up to the next "," with every space dropped; next is past
// that "," or, without one, the end of the text.
void XFA_NextListToken(CKL_WideStringView text, int32_t position, CKL_WideString& item,
                       int32_t& next);

struct XFA_SOMHostNative {
  static bool som_beep(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                       CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_documentCountInBatch(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                       CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                       CKL_WideString& error);
  static bool som_documentInBatch(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                  CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                  CKL_WideString& error);
  static bool som_exportData(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_getFocus(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_gotoURL(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                          CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_importData(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_messageBox(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                             CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                             CKL_WideString& error);
  static bool som_openList(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_pageDown(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_pageUp(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                         CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_print(CXFA_SOMObject& self, CXFA_ScriptRunner* runner, CXFA_ScriptArgList& args,
                        CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_resetData(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                            CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                            CKL_WideString& error);
  static bool som_response(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
  static bool som_setFocus(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                           CXFA_ScriptArgList& args, CXFA_ScriptArg& result, CKL_WideString& error);
};

#endif  // XFA_SCRIPT_METHODS_XFA_SOMHOST_H_
