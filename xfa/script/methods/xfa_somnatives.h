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
#include "xfa/script/methods/xfa_somcoloraccessors.h"
#include "xfa/script/methods/xfa_somlayoutnative.h"
#include "xfa/script/methods/xfa_somlistnative.h"
#include "xfa/script/methods/xfa_sommanifestnative.h"
#include "xfa/script/methods/xfa_sommodelnative.h"
#include "xfa/script/methods/xfa_somnodenative.h"
#include "xfa/script/methods/xfa_somtreenative.h"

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
    // Layout questions, tree lookups, lists, nodes, models, manifests, data
    // windows, placeholders and the border, fill and font colours.
    {u"XFA_SOMLayout", u"absPage", &XFA_SOMLayoutNative::som_absPage, nullptr},
    {u"XFA_SOMLayout", u"absPageCount", &XFA_SOMLayoutNative::som_absPageCount, nullptr},
    {u"XFA_SOMLayout", u"absPageCountInBatch", &XFA_SOMLayoutNative::som_absPageCountInBatch,
     nullptr},
    {u"XFA_SOMLayout", u"absPageInBatch", &XFA_SOMLayoutNative::som_absPageInBatch, nullptr},
    {u"XFA_SOMLayout", u"absPageSpan", &XFA_SOMLayoutNative::som_absPageSpan, nullptr},
    {u"XFA_SOMLayout", u"h", &XFA_SOMLayoutNative::som_h, nullptr},
    {u"XFA_SOMLayout", u"page", &XFA_SOMLayoutNative::som_page, nullptr},
    {u"XFA_SOMLayout", u"pageContent", &XFA_SOMLayoutNative::som_pageContent, nullptr},
    {u"XFA_SOMLayout", u"pageCount", &XFA_SOMLayoutNative::som_pageCount, nullptr},
    {u"XFA_SOMLayout", u"pageSpan", &XFA_SOMLayoutNative::som_pageSpan, nullptr},
    {u"XFA_SOMLayout", u"relayout", &XFA_SOMLayoutNative::som_relayout, nullptr},
    {u"XFA_SOMLayout", u"relayoutPageArea", &XFA_SOMLayoutNative::som_relayoutPageArea, nullptr},
    {u"XFA_SOMLayout", u"sheetCount", &XFA_SOMLayoutNative::som_sheetCount, nullptr},
    {u"XFA_SOMLayout", u"sheetCountInBatch", &XFA_SOMLayoutNative::som_sheetCountInBatch, nullptr},
    {u"XFA_SOMLayout", u"sheetInBatch", &XFA_SOMLayoutNative::som_sheetInBatch, nullptr},
    {u"XFA_SOMLayout", u"w", &XFA_SOMLayoutNative::som_w, nullptr},
    {u"XFA_SOMLayout", u"x", &XFA_SOMLayoutNative::som_x, nullptr},
    {u"XFA_SOMLayout", u"y", &XFA_SOMLayoutNative::som_y, nullptr},
    {u"XFA_SOMTree", u"resolveNode", &XFA_SOMTreeNative::som_resolveNode, nullptr},
    {u"XFA_SOMTree", u"resolveNodes", &XFA_SOMTreeNative::som_resolveNodes, nullptr},
    {u"XFA_SOMList", u"append", &XFA_SOMListNative::som_append, nullptr},
    {u"XFA_SOMList", u"insert", &XFA_SOMListNative::som_insert, nullptr},
    {u"XFA_SOMList", u"item", &XFA_SOMListNative::som_item, nullptr},
    {u"XFA_SOMList", u"remove", &XFA_SOMListNative::som_remove, nullptr},
    {u"XFA_SOMTreelist", u"namedItem", &XFA_SOMTreelistNative::som_namedItem, nullptr},
    {u"XFA_SOMNode", u"applyXSL", &XFA_SOMNodeNative::som_applyXSL, nullptr},
    {u"XFA_SOMNode", u"assignNode", &XFA_SOMNodeNative::som_assignNode, nullptr},
    {u"XFA_SOMNode", u"clone", &XFA_SOMNodeNative::som_clone, nullptr},
    {u"XFA_SOMNode", u"getAttribute", &XFA_SOMNodeNative::som_getAttribute, nullptr},
    {u"XFA_SOMNode", u"getElement", &XFA_SOMNodeNative::som_getElement, nullptr},
    {u"XFA_SOMNode", u"isPropertySpecified", &XFA_SOMNodeNative::som_isPropertySpecified, nullptr},
    {u"XFA_SOMNode", u"loadXML", &XFA_SOMNodeNative::som_loadXML, nullptr},
    {u"XFA_SOMNode", u"saveFilteredXML", &XFA_SOMNodeNative::som_saveFilteredXML, nullptr},
    {u"XFA_SOMNode", u"saveXML", &XFA_SOMNodeNative::som_saveXML, nullptr},
    {u"XFA_SOMNode", u"setAttribute", &XFA_SOMNodeNative::som_setAttribute, nullptr},
    {u"XFA_SOMModel", u"clearErrorList", &XFA_SOMModelNative::som_clearErrorList, nullptr},
    {u"XFA_SOMModel", u"createNode", &XFA_SOMModelNative::som_createNode, nullptr},
    {u"XFA_SOMModel", u"isCompatibleNS", &XFA_SOMModelNative::som_isCompatibleNS, nullptr},
    {u"XFA_SOMTemplate", u"execCalculate", &XFA_SOMTemplateNative::som_execCalculate, nullptr},
    {u"XFA_SOMTemplate", u"execInitialize", &XFA_SOMTemplateNative::som_execInitialize, nullptr},
    {u"XFA_SOMTemplate", u"execValidate", &XFA_SOMTemplateNative::som_execValidate, nullptr},
    {u"XFA_SOMTemplate", u"formNodes", &XFA_SOMTemplateNative::som_formNodes, nullptr},
    {u"XFA_SOMTemplate", u"recalculate", &XFA_SOMTemplateNative::som_recalculate, nullptr},
    {u"XFA_SOMTemplate", u"remerge", &XFA_SOMTemplateNative::som_remerge, nullptr},
    {u"XFA_SOMContainer", u"getDelta", &XFA_SOMContainerNative::som_getDelta, nullptr},
    {u"XFA_SOMContainer", u"getDeltas", &XFA_SOMContainerNative::som_getDeltas, nullptr},
    {u"XFA_SOMManifest", u"evaluate", &XFA_SOMManifestNative::som_evaluate, nullptr},
    {u"XFA_SOMDataWindow", u"gotoRecord", &XFA_SOMDataWindowNative::som_gotoRecord, nullptr},
    {u"XFA_SOMDataWindow", u"isRecordGroup", &XFA_SOMDataWindowNative::som_isRecordGroup, nullptr},
    {u"XFA_SOMDataWindow", u"moveCurrentRecord", &XFA_SOMDataWindowNative::som_moveCurrentRecord,
     nullptr},
    {u"XFA_SOMDataWindow", u"record", &XFA_SOMDataWindowNative::som_record, nullptr},
    {u"XFA_SOMDesc", u"metadata", &XFA_SOMDescNative::som_metadata, nullptr},
    {u"XFA_SOMDelta", u"restore", &XFA_SOMDeltaNative::som_restore, nullptr},
    // Placeholders: any arguments, no effect, success.
    {u"XFA_SOMWsdlConnection", u"execute", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"addNew", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"cancel", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"cancelBatch", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"close", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"delete", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"first", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"hasDataChanged", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"isBOF", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"isEOF", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"last", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"next", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"open", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"previous", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"requery", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"resync", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"update", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSource", u"updateBatch", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSignaturePseudoModel", u"clear", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSignaturePseudoModel", u"enumerate", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSignaturePseudoModel", u"sign", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSignaturePseudoModel", u"verify", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMPacket", u"getAttribute", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMPacket", u"removeAttribute", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMPacket", u"setAttribute", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMForm", u"formNodes", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMForm", u"recalculate", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMForm", u"remerge", &XFA_SOMAcceptAnything, nullptr},
    {u"XFA_SOMSignature", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMSignature", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMSignature", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMSignature", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMImageEdit", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMImageEdit", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMImageEdit", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMImageEdit", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMDateTimeEdit", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMDateTimeEdit", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMDateTimeEdit", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMDateTimeEdit", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMPasswordEdit", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMPasswordEdit", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMPasswordEdit", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMPasswordEdit", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMNumericEdit", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMNumericEdit", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMNumericEdit", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMNumericEdit", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMExclGroup", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMExclGroup", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMExclGroup", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMChoiceList", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMChoiceList", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMChoiceList", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMChoiceList", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMCheckButton", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMCheckButton", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMCheckButton", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMCheckButton", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMSubform", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMSubform", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMSubform", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMSubform", u"fontColor", nullptr, &XFA_AccessUIFontColor},
    {u"XFA_SOMField", u"borderColor", nullptr, &XFA_AccessUIBorderColor},
    {u"XFA_SOMField", u"borderWidth", nullptr, &XFA_AccessUIBorderWidth},
    {u"XFA_SOMField", u"fillColor", nullptr, &XFA_AccessUIFillColor},
    {u"XFA_SOMField", u"fontColor", nullptr, &XFA_AccessUIFontColor},
});

#endif  // XFA_SCRIPT_METHODS_XFA_SOMNATIVES_H_
