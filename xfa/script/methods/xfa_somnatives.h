// The native members of the binding classes: for each class whose member
// bodies the scripting runtime supplies, a struct XFA_SOM<Name>Native of
// static functions named som_<member>, listed in one table so that the
// bindings can check that every member their tables mark native exists.
// The four exec methods and the dynamic handlers are CXFA_SOMObject
// virtuals, not natives. The native-method groups add their rows.
#ifndef XFA_SCRIPT_METHODS_XFA_SOMNATIVES_H_
#define XFA_SCRIPT_METHODS_XFA_SOMNATIVES_H_

#include <array>
#include <cstddef>

#include "base/ckl_widestring.h"

class CXFA_SOMObject;
class CXFA_ScriptArg;
class CXFA_ScriptArgList;
class CXFA_ScriptPropertyArg;
class CXFA_ScriptNodeRef;
class CXFA_ScriptRunner;

// A native method: true on success, else false with the error text.
using XFA_SOMNativeMethod = bool (*)(CXFA_SOMObject& self, CXFA_ScriptRunner* runner,
                                     CXFA_ScriptArgList& args, CXFA_ScriptArg& result,
                                     CKL_WideString& error);
// A shared accessor over the object's own node.
using XFA_SOMNativeAccessor = bool (*)(CXFA_ScriptRunner* runner, CXFA_ScriptPropertyArg& value,
                                       CKL_WideString& error, const CXFA_ScriptNodeRef& node);

#include "xfa/script/methods/xfa_somcontainerevents.h"
#include "xfa/script/methods/xfa_someventpseudomodel.h"
#include "xfa/script/methods/xfa_somfield.h"
#include "xfa/script/methods/xfa_somhost.h"
#include "xfa/script/methods/xfa_sominstancemanager.h"

struct XFA_SOMNativeMember {
  // The registered class ("XFA_SOMHost") and the member as scripts spell it.
  const char16_t* className;
  const char16_t* memberName;
  // Exactly one of the two is set.
  XFA_SOMNativeMethod method;
  XFA_SOMNativeAccessor accessor;
};

// Each group of native methods adds its block of rows here.
inline constexpr auto kXFA_SOMNativeMembers = std::to_array<XFA_SOMNativeMember>({
    // Host, field items, instance managers, container events, event.
    {u"XFA_SOMHost", u"beep", &XFA_SOMHostNative::som_beep, nullptr},
    {u"XFA_SOMHost", u"documentCountInBatch", &XFA_SOMHostNative::som_documentCountInBatch,
     nullptr},
    {u"XFA_SOMHost", u"documentInBatch", &XFA_SOMHostNative::som_documentInBatch, nullptr},
    {u"XFA_SOMHost", u"exportData", &XFA_SOMHostNative::som_exportData, nullptr},
    {u"XFA_SOMHost", u"getFocus", &XFA_SOMHostNative::som_getFocus, nullptr},
    {u"XFA_SOMHost", u"gotoURL", &XFA_SOMHostNative::som_gotoURL, nullptr},
    {u"XFA_SOMHost", u"importData", &XFA_SOMHostNative::som_importData, nullptr},
    {u"XFA_SOMHost", u"messageBox", &XFA_SOMHostNative::som_messageBox, nullptr},
    {u"XFA_SOMHost", u"openList", &XFA_SOMHostNative::som_openList, nullptr},
    {u"XFA_SOMHost", u"pageDown", &XFA_SOMHostNative::som_pageDown, nullptr},
    {u"XFA_SOMHost", u"pageUp", &XFA_SOMHostNative::som_pageUp, nullptr},
    {u"XFA_SOMHost", u"print", &XFA_SOMHostNative::som_print, nullptr},
    {u"XFA_SOMHost", u"resetData", &XFA_SOMHostNative::som_resetData, nullptr},
    {u"XFA_SOMHost", u"response", &XFA_SOMHostNative::som_response, nullptr},
    {u"XFA_SOMHost", u"setFocus", &XFA_SOMHostNative::som_setFocus, nullptr},
    {u"XFA_SOMField", u"addItem", &XFA_SOMFieldNative::som_addItem, nullptr},
    {u"XFA_SOMField", u"boundItem", &XFA_SOMFieldNative::som_boundItem, nullptr},
    {u"XFA_SOMField", u"clearItems", &XFA_SOMFieldNative::som_clearItems, nullptr},
    {u"XFA_SOMField", u"deleteItem", &XFA_SOMFieldNative::som_deleteItem, nullptr},
    {u"XFA_SOMField", u"execCalculate", &XFA_SOMFieldNative::som_execCalculate, nullptr},
    {u"XFA_SOMField", u"execEvent", &XFA_SOMFieldNative::som_execEvent, nullptr},
    {u"XFA_SOMField", u"execInitialize", &XFA_SOMFieldNative::som_execInitialize, nullptr},
    {u"XFA_SOMField", u"execValidate", &XFA_SOMFieldNative::som_execValidate, nullptr},
    {u"XFA_SOMField", u"getDisplayItem", &XFA_SOMFieldNative::som_getDisplayItem, nullptr},
    {u"XFA_SOMField", u"getItemState", &XFA_SOMFieldNative::som_getItemState, nullptr},
    {u"XFA_SOMField", u"getSaveItem", &XFA_SOMFieldNative::som_getSaveItem, nullptr},
    {u"XFA_SOMField", u"setItemState", &XFA_SOMFieldNative::som_setItemState, nullptr},
    {u"XFA_SOMInstanceManager", u"addInstance", &XFA_SOMInstanceManagerNative::som_addInstance,
     nullptr},
    {u"XFA_SOMInstanceManager", u"insertInstance",
     &XFA_SOMInstanceManagerNative::som_insertInstance, nullptr},
    {u"XFA_SOMInstanceManager", u"moveInstance", &XFA_SOMInstanceManagerNative::som_moveInstance,
     nullptr},
    {u"XFA_SOMInstanceManager", u"removeInstance",
     &XFA_SOMInstanceManagerNative::som_removeInstance, nullptr},
    {u"XFA_SOMInstanceManager", u"setInstances", &XFA_SOMInstanceManagerNative::som_setInstances,
     nullptr},
    {u"XFA_SOMExclGroup", u"execCalculate", &XFA_SOMExclGroupNative::som_execCalculate, nullptr},
    {u"XFA_SOMExclGroup", u"execEvent", &XFA_SOMExclGroupNative::som_execEvent, nullptr},
    {u"XFA_SOMExclGroup", u"execInitialize", &XFA_SOMExclGroupNative::som_execInitialize, nullptr},
    {u"XFA_SOMExclGroup", u"execValidate", &XFA_SOMExclGroupNative::som_execValidate, nullptr},
    {u"XFA_SOMExclGroup", u"selectedMember", &XFA_SOMExclGroupNative::som_selectedMember, nullptr},
    {u"XFA_SOMSubform", u"execCalculate", &XFA_SOMSubformNative::som_execCalculate, nullptr},
    {u"XFA_SOMSubform", u"execEvent", &XFA_SOMSubformNative::som_execEvent, nullptr},
    {u"XFA_SOMSubform", u"execInitialize", &XFA_SOMSubformNative::som_execInitialize, nullptr},
    {u"XFA_SOMSubform", u"execValidate", &XFA_SOMSubformNative::som_execValidate, nullptr},
    {u"XFA_SOMForm", u"execCalculate", &XFA_SOMFormNative::som_execCalculate, nullptr},
    {u"XFA_SOMForm", u"execInitialize", &XFA_SOMFormNative::som_execInitialize, nullptr},
    {u"XFA_SOMForm", u"execValidate", &XFA_SOMFormNative::som_execValidate, nullptr},
    {u"XFA_SOMEventPseudoModel", u"emit", &XFA_SOMEventPseudoModelNative::som_emit, nullptr},
    {u"XFA_SOMEventPseudoModel", u"reset", &XFA_SOMEventPseudoModelNative::som_reset, nullptr},
});

#endif  // XFA_SCRIPT_METHODS_XFA_SOMNATIVES_H_
