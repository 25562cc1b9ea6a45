#include "annot/actions/creader_actionhandler.h"

#include <unordered_set>
#include <vector>

#include "annot/actions/creader_fieldeventdata.h"
#include "annot/actions/creader_formactionhandler.h"
#include "annot/actions/creader_mediaactionhandler.h"
#include "annot/actions/reader_actionexecutors.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/ireader_interform.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/win/win_input.h"

namespace action_handler_detail {

// Additional-action trigger indexes the events are chosen by.
enum : int32_t {
  kTriggerEnter = 0,
  kTriggerExit = 1,
  kTriggerDown = 2,
  kTriggerUp = 3,
  kTriggerFocus = 4,
  kTriggerBlur = 5,
  kTriggerPageOpenScreen = 6,
  kTriggerPageCloseScreen = 7,
  kTriggerPageVisible = 8,
  kTriggerPageInvisible = 9,
  kTriggerPageOpen = 10,
  kTriggerPageClose = 11,
  kTriggerKeystroke = 12,
  kTriggerValidate = 14,
  kTriggerWillClose = 16,
  kTriggerWillSave = 17,
  kTriggerDidSave = 18,
  kTriggerWillPrint = 19,
  kTriggerDidPrint = 20,
};

// Document-level scripts that only check the viewer's version; they are
// not run. Compared exactly, case included.
constexpr const char16_t* kVersionCheckScripts[] = {
    u"!ADBE::0100_VersChkStrings",
    u"!ADBE::0100_VersChkVars",
    u"!ADBE::0200_VersChkCode_XFACheck",
};

bool IsVersionCheckScript(const CKL_WideString& name) {
  for (const char16_t* skipped : kVersionCheckScripts)
    if (name == CKL_WideString(skipped)) return true;
  return false;
}

bool IsKeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Runs the script in a fresh context of the document's runtime; `prepare`
// fills the context's event. Without a runtime nothing runs. The error text
// is the script runtime's to show.
template <typename Prepare>
void RunScript(CReader_Document* document, const CKL_WideString& script, Prepare&& prepare) {
  CJS_ScriptRuntime* runtime = document ? document->GetScriptRuntime() : nullptr;
  if (!runtime) return;
  runtime->SetCurrentDocument(document);
  CJS_ScriptContext* context = runtime->NewContext();
  if (!context) return;
  prepare(context);
  CKL_WideString info;
  context->RunScript(script, info);
  runtime->ReleaseContext(context);
}

struct Dispatch {
  const CPDF_Action& action;
  CReader_Document* document;
  CReader_DocView* view;
  CReader_FormActionHandler* form;
  CReader_MediaActionHandler* media;
};
using Executor = void (*)(const Dispatch&);

// By action type (CPDF_Action::Type); null runs nothing. JavaScript is
// run by the chain walk itself under the entry's event.
constexpr Executor kExecutors[CPDF_Action::kTypeCount] = {
    nullptr,  // Unknown
    [](const Dispatch& d) { Reader_RunGoToAction(d.action, d.document, d.view); },
    [](const Dispatch& d) { Reader_RunGoToRAction(d.action, d.document); },
    nullptr,  // GoToE
    [](const Dispatch& d) { Reader_RunLaunchAction(d.action, d.document); },
    nullptr,  // Thread
    [](const Dispatch& d) { Reader_RunURIAction(d.action, d.document); },
    [](const Dispatch& d) {
      if (d.media) d.media->DoSound(d.action, d.document, d.view);
    },
    [](const Dispatch& d) {
      if (d.media) d.media->DoMovie(d.action, d.document, d.view);
    },
    [](const Dispatch& d) {
      if (d.form) d.form->DoHide(d.action, d.document);
    },
    [](const Dispatch& d) { Reader_RunNamedAction(d.action, d.document); },
    [](const Dispatch& d) {
      if (d.form) d.form->DoSubmitForm(d.action, d.document, d.view);
    },
    [](const Dispatch& d) {
      if (d.form) d.form->DoResetForm(d.action, d.document);
    },
    [](const Dispatch& d) {
      if (d.form) d.form->DoImportData(d.action, d.document, d.view);
    },
    nullptr,  // JavaScript
    [](const Dispatch& d) { Reader_RunSetOCGStateAction(d.action, d.document, d.view); },
    [](const Dispatch& d) {
      if (d.media) d.media->DoRendition(d.action, d.document, d.view);
    },
    nullptr,  // Trans
    nullptr,  // GoTo3DView
};

bool IsNavigation(int type) {
  return type == CPDF_Action::kGoTo || type == CPDF_Action::kGoToR || type == CPDF_Action::kGoToE;
}

void PrepareDocumentEvent(CJS_ScriptContext* context, int32_t trigger, CReader_Document* document) {
  switch (trigger) {
    case kTriggerPageVisible:
      context->OnPage_InView(document);
      break;
    case kTriggerPageInvisible:
      context->OnPage_OutView(document);
      break;
    case kTriggerPageOpen:
      context->OnPage_Open(document);
      break;
    case kTriggerPageClose:
      context->OnPage_Close(document);
      break;
    case kTriggerWillClose:
      context->OnDoc_WillClose(document);
      break;
    case kTriggerWillSave:
      context->OnDoc_WillSave(document);
      break;
    case kTriggerDidSave:
      context->OnDoc_DidSave(document);
      break;
    case kTriggerWillPrint:
      context->OnDoc_WillPrint(document);
      break;
    case kTriggerDidPrint:
      context->OnDoc_DidPrint(document);
      break;
    default:
      break;
  }
}

void PrepareScreenEvent(CJS_ScriptContext* context, int32_t trigger, CReader_Annot* annot) {
  const bool control = IsKeyDown(VK_CONTROL);
  const bool shift = IsKeyDown(VK_SHIFT);
  // The event keeps the screen annotation as an opaque handle.
  auto* screen = reinterpret_cast<CReader_ScreenAnnot*>(annot);
  switch (trigger) {
    case kTriggerEnter:
      context->OnScreen_MouseEnter(control, shift, screen);
      break;
    case kTriggerExit:
      context->OnScreen_MouseExit(control, shift, screen);
      break;
    case kTriggerDown:
      context->OnScreen_MouseDown(control, shift, screen);
      break;
    case kTriggerUp:
      context->OnScreen_MouseUp(control, shift, screen);
      break;
    case kTriggerFocus:
      context->OnScreen_Focus(control, shift, screen);
      break;
    case kTriggerBlur:
      context->OnScreen_Blur(control, shift, screen);
      break;
    case kTriggerPageOpenScreen:
      context->OnScreen_Open(control, shift, screen);
      break;
    case kTriggerPageCloseScreen:
      context->OnScreen_Close(control, shift, screen);
      break;
    case kTriggerPageVisible:
      context->OnScreen_InView(control, shift, screen);
      break;
    case kTriggerPageInvisible:
      context->OnScreen_OutView(control, shift, screen);
      break;
    default:
      break;
  }
}

// The record's changeable members go by address, so the script's changes
// land in the caller's record.
void PrepareFieldEvent(CJS_ScriptContext* context, int32_t trigger, CPDF_Field* field,
                       CReader_FieldEventData& e) {
  const bool modifier = e.modifier != 0;
  const bool shift = e.shift != 0;
  switch (trigger) {
    case kTriggerEnter:
      context->OnField_MouseEnterByField(modifier, shift, field);
      break;
    case kTriggerExit:
      context->OnField_MouseExitByField(modifier, shift, field);
      break;
    case kTriggerDown:
      context->OnField_MouseDownByField(modifier, shift, field);
      break;
    case kTriggerUp:
      context->OnField_MouseUpByField(modifier, shift, field);
      break;
    case kTriggerFocus:
      context->OnField_FocusByField(modifier, shift, field, &e.value);
      break;
    case kTriggerBlur:
      context->OnField_BlurByField(modifier, shift, field, &e.value);
      break;
    case kTriggerKeystroke:
      context->OnField_KeystrokeByField(e.commitKey, &e.change, e.changeEx, e.keyDown != 0,
                                        modifier, &e.selEnd, &e.selStart, shift, field, &e.value,
                                        e.willCommit != 0, e.fieldFull != 0, &e.rc);
      break;
    case kTriggerValidate:
      context->OnField_ValidateByField(&e.change, e.changeEx, e.keyDown != 0, modifier, shift,
                                       field, &e.value, &e.rc);
      break;
    default:
      break;
  }
}

}  // namespace action_handler_detail

using namespace action_handler_detail;

// The arguments of one entry call, handed unchanged to every action of its
// chain, and the dictionaries run so far in that call.
struct CReader_ActionHandler::ChainCall {
  enum Entry { kAction, kBookmark, kDocument, kScreen, kLink, kField };
  ChainCall(Entry entry_in, int32_t trigger_in, CReader_Document* document_in,
            CReader_DocView* view_in)
      : entry(entry_in), trigger(trigger_in), document(document_in), view(view_in) {}
  Entry entry;
  int32_t trigger;
  CReader_Document* document;
  CReader_DocView* view;
  int32_t skip_navigation = 0;
  const CPDF_Bookmark* bookmark = nullptr;
  CReader_Annot* screen = nullptr;
  CPDF_Field* field = nullptr;
  CReader_FieldEventData* event = nullptr;
  std::unordered_set<const CPDF_Dictionary*> visited;
};

CReader_ActionHandler::CReader_ActionHandler(CReader_App* app) : app_(app) {}

CReader_ActionHandler::~CReader_ActionHandler() = default;

void CReader_ActionHandler::Release() { delete this; }

int32_t CReader_ActionHandler::DoAction(const CPDF_Action& action, CReader_Document* document,
                                        CReader_DocView* view, int32_t skip_navigation) {
  ChainCall call(ChainCall::kAction, 0, document, view);
  call.skip_navigation = skip_navigation;
  return RunChain(action, call);
}

int32_t CReader_ActionHandler::RunDocJavaScript(const CPDF_Action& action, CKL_WideString name,
                                                CReader_Document* document, intptr_t /*reserved*/) {
  if (action.GetType() != CPDF_Action::kJavaScript) return 0;
  const CKL_WideString script = action.GetJavaScript();
  if (script.IsEmpty()) return 0;
  if (!IsVersionCheckScript(name)) {
    RunScript(document, script,
              [&](CJS_ScriptContext* context) { context->OnDoc_Open(document, name); });
  }
  return 1;
}

int32_t CReader_ActionHandler::DoBookmarkAction(const CPDF_Bookmark* bookmark,
                                                const CPDF_Action& action, int32_t /*reserved*/,
                                                CReader_Document* document, CReader_DocView* view) {
  ChainCall call(ChainCall::kBookmark, 0, document, view);
  call.bookmark = bookmark;
  return RunChain(action, call);
}

int32_t CReader_ActionHandler::DoDocumentAction(const CPDF_Action& action, int32_t trigger,
                                                CReader_Document* document, CReader_DocView* view) {
  ChainCall call(ChainCall::kDocument, trigger, document, view);
  return RunChain(action, call);
}

int32_t CReader_ActionHandler::DoScreenAction(const CPDF_Action& action, int32_t trigger,
                                              CReader_Document* document, CReader_DocView* view,
                                              CReader_Annot* screen) {
  ChainCall call(ChainCall::kScreen, trigger, document, view);
  call.screen = screen;
  return RunChain(action, call);
}

int32_t CReader_ActionHandler::DoLinkAction(const CPDF_Action& action, CReader_Document* document,
                                            CReader_DocView* view) {
  ChainCall call(ChainCall::kLink, 0, document, view);
  return RunChain(action, call);
}

int32_t CReader_ActionHandler::DoFieldAction(const CPDF_Action& action, int32_t trigger,
                                             CReader_Document* document, CReader_DocView* view,
                                             CPDF_Field* field, CReader_FieldEventData* event) {
  CReader_FieldEventData own;
  ChainCall call(ChainCall::kField, trigger, document, view);
  call.field = field;
  call.event = event ? event : &own;
  return RunChain(action, call);
}

int32_t CReader_ActionHandler::RunFieldJavaScript(const CPDF_Action& action, int32_t trigger,
                                                  CReader_Document* document, CPDF_Field* field,
                                                  CReader_FieldEventData* event) {
  if (action.GetType() != CPDF_Action::kJavaScript) return 0;
  const CKL_WideString script = action.GetJavaScript();
  if (script.IsEmpty()) return 0;
  CReader_FieldEventData own;
  CReader_FieldEventData& record = event ? *event : own;
  RunScript(document, script, [&](CJS_ScriptContext* context) {
    PrepareFieldEvent(context, trigger, field, record);
  });
  return 1;
}

int32_t CReader_ActionHandler::RunChain(const CPDF_Action& action, ChainCall& call) {
  if (!call.document) return 0;
  // Depth first with an explicit stack: a chain read from a file may be as
  // long as the file allows. Each frame is an action that already ran and
  // the index of its next Next entry.
  struct Frame {
    CPDF_Action action;
    int next;
    int count;
  };
  std::vector<Frame> stack;
  auto visit = [&](const CPDF_Action& current) {
    if (!call.visited.insert(current.GetDict()).second) return false;
    if (!RunOne(current, call)) return false;
    stack.push_back({current, 0, current.CountSubActions()});
    return true;
  };
  if (!visit(action)) return 0;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.count) {
      stack.pop_back();
      continue;
    }
    const CPDF_Action next = top.action.GetSubAction(top.next++);
    if (!visit(next)) return 0;
  }
  return 1;
}

bool CReader_ActionHandler::RunOne(const CPDF_Action& action, ChainCall& call) {
  CReader_Document* document = call.document;
  const int type = action.GetType();
  if (type == CPDF_Action::kJavaScript) {
    const CKL_WideString script = action.GetJavaScript();
    if (!script.IsEmpty()) {
      if (call.entry == ChainCall::kDocument) {
        CJS_ScriptRuntime* runtime = document->GetScriptRuntime();
        if (!runtime || !runtime->IsBusy()) {
          RunScript(document, script, [&](CJS_ScriptContext* context) {
            PrepareDocumentEvent(context, call.trigger, document);
          });
        }
      } else {
        RunScript(document, script, [&](CJS_ScriptContext* context) {
          switch (call.entry) {
            case ChainCall::kAction:
              context->OnDoc_Open(document, CKL_WideString());
              break;
            case ChainCall::kBookmark:
              // The event keeps the bookmark as an opaque handle.
              context->OnBookmark_MouseUp(
                  reinterpret_cast<CReader_Bookmark*>(const_cast<CPDF_Bookmark*>(call.bookmark)));
              break;
            case ChainCall::kScreen:
              PrepareScreenEvent(context, call.trigger, call.screen);
              break;
            case ChainCall::kLink:
              context->OnLink_MouseUp(document);
              break;
            case ChainCall::kField:
              PrepareFieldEvent(context, call.trigger, call.field, *call.event);
              break;
            case ChainCall::kDocument:
              break;
          }
        });
      }
      if (call.entry == ChainCall::kField) {
        // The script may have closed the document or removed the field.
        if (!app_ || !app_->IsDocumentOpen(document)) return false;
        auto* form = static_cast<IReader_InterForm*>(document->GetInterForm());
        CPDF_InteractiveForm* core = form ? form->GetCoreForm() : nullptr;
        return core && call.field && core->GetFieldByDict(call.field->GetFieldDict());
      }
    } else if (call.entry == ChainCall::kField) {
      return true;
    }
  } else if (type >= 0 && type < CPDF_Action::kTypeCount && kExecutors[type] &&
             !(call.skip_navigation && IsNavigation(type))) {
    kExecutors[type]({action, document, call.view, form_handler_, media_handler_});
  }
  return document->HasView(call.view) != 0;
}
