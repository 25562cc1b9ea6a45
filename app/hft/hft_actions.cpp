// Categories 43 to 47: actions, their Win launch parameters, their field
// lists, additional-action dictionaries and the document's scripts. Action,
// launch-parameter and additional-action handles are holders of their
// dictionary; a field-list handle holds an action handle; a document-script
// handle holds the document, whose JavaScript tree every call reads anew.
#include "app/hft/hft_table_actions.h"
#include "app/hft/hft_table_containers.h"
#include "app/hft/internal/hft_pdf.h"
#include "app/hft/internal/hft_wrappers.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_docjsactions.h"
#include "pdf/interactive/cpdf_winparam.h"

using hft_objects::BytesOut;
using hft_objects::WideOut;
using hft_pdf::Dict;
using hft_pdf::DictOut;
using hft_pdf::Doc;
using hft_pdf::Key;
using hft_wrappers::Held;

namespace hft_actions {

using hft_pdf::ByteText;
using hft_pdf::WideText;

CPDF_Dictionary* DictOf(HFT_PDFAction action) { return Held<CPDF_Dictionary>(action); }
CPDF_Action ActionOf(HFT_PDFAction action) { return CPDF_Action(DictOf(action)); }
CPDF_WinParam WinOf(HFT_PDFWinLaunchParams params) {
  return CPDF_WinParam(Held<CPDF_Dictionary>(params));
}
CPDF_AAction AAOf(HFT_PDFAdditionalAction aa) { return CPDF_AAction(Held<CPDF_Dictionary>(aa)); }
CPDF_DocJSActions ScriptsOf(HFT_PDFDocJSActions scripts) {
  return CPDF_DocJSActions(Held<CPDF_Document>(scripts));
}

bool BoolEntry(HFT_PDFAction action, const char* key, KL_BOOL absent) {
  const CPDF_Dictionary* dict = DictOf(action);
  return dict ? dict->GetBoolean(key, absent) != 0 : absent != 0;
}
void PutBool(HFT_PDFAction action, const char* key, KL_BOOL value) {
  if (CPDF_Dictionary* dict = DictOf(action)) dict->PutBoolean(key, value != 0);
}

void GetBytes(HFT_ByteString* out, const CKL_ByteString& bytes) {
  if (out && *out) BytesOut(out) = bytes;
}

// The group dictionaries of a pointer array.
CKL_ArrayTemplate<CPDF_Dictionary*> GroupsIn(HFT_PtrArray groups) {
  CKL_ArrayTemplate<CPDF_Dictionary*> out;
  const int32_t count = groups ? HFT_PtrArray_GetSize(groups) : 0;
  for (int32_t i = 0; i < count; ++i) {
    if (void* group = HFT_PtrArray_GetAt(groups, i)) out.Add(static_cast<CPDF_Dictionary*>(group));
  }
  return out;
}

// The state code of the n-th state name of "State": 0 ON, 2 Toggle, 1 for
// OFF and for a name it does not know.
int32_t StateCode(const CPDF_Dictionary* dict, int32_t n) {
  const CPDF_Array* states = dict ? dict->GetArray("State") : nullptr;
  int32_t seen = 0;
  for (KL_INT32 i = 0; states && i < states->GetCount(); ++i) {
    const CPDF_Object* element = states->GetValue(i);
    if (!element || !element->IsName()) continue;
    if (seen++ != n) continue;
    const CKL_ByteString name = element->GetString();
    return name == CKL_ByteStringView("ON") ? 0 : name == CKL_ByteStringView("Toggle") ? 2 : 1;
  }
  return 1;
}

}  // namespace hft_actions

namespace hac = hft_actions;
using hac::ActionOf;
using hac::DictOf;

// Category 43.
HFT_PDFWinLaunchParams HFT_PDFWinLaunchParams_New(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFWinLaunchParams>(Dict(dict));
}
void HFT_PDFWinLaunchParams_Destroy(HFT_PDFWinLaunchParams params) { hft_wrappers::Free(params); }
void HFT_PDFWinLaunchParams_GetFileName(HFT_PDFWinLaunchParams params, HFT_ByteString* out) {
  hac::GetBytes(out, hac::WinOf(params).GetFileName());
}
void HFT_PDFWinLaunchParams_SetFileName(HFT_PDFWinLaunchParams params, const char* text) {
  hac::WinOf(params).SetFileName(hac::ByteText(text));
}
void HFT_PDFWinLaunchParams_GetDefaultDir(HFT_PDFWinLaunchParams params, HFT_ByteString* out) {
  hac::GetBytes(out, hac::WinOf(params).GetDefaultDir());
}
void HFT_PDFWinLaunchParams_SetDefaultDir(HFT_PDFWinLaunchParams params, const char* text) {
  hac::WinOf(params).SetDefaultDir(hac::ByteText(text));
}
void HFT_PDFWinLaunchParams_GetOperation(HFT_PDFWinLaunchParams params, HFT_ByteString* out) {
  hac::GetBytes(out, hac::WinOf(params).GetOperation());
}
void HFT_PDFWinLaunchParams_SetOperation(HFT_PDFWinLaunchParams params, const char* text) {
  hac::WinOf(params).SetOperation(hac::ByteText(text));
}
void HFT_PDFWinLaunchParams_GetParameter(HFT_PDFWinLaunchParams params, HFT_ByteString* out) {
  hac::GetBytes(out, hac::WinOf(params).GetParameter());
}
void HFT_PDFWinLaunchParams_SetParameter(HFT_PDFWinLaunchParams params, const char* text) {
  hac::WinOf(params).SetParameter(hac::ByteText(text));
}
HFT_PDFDictionary HFT_PDFWinLaunchParams_GetDict(HFT_PDFWinLaunchParams params) {
  return DictOut(Held<CPDF_Dictionary>(params));
}

// Category 44: the holder keeps the plug-in's action handle, read on every
// call, so a later change of the action's holder is seen.
HFT_PDFActionFields HFT_PDFActionFields_New(HFT_PDFAction action) {
  return hft_wrappers::Make<HFT_PDFActionFields>(action);
}
void HFT_PDFActionFields_Destroy(HFT_PDFActionFields fields) { hft_wrappers::Free(fields); }
int32_t HFT_PDFActionFields_GetFieldsCount(HFT_PDFActionFields fields) {
  const CPDF_Action action = ActionOf(HFT_PDFActionFields_GetAction(fields));
  return CPDF_ActionFields(&action).GetFieldsCount();
}
void HFT_PDFActionFields_GetAllFields(HFT_PDFActionFields fields, HFT_PtrArray* out) {
  if (!out || !*out) return;
  const CPDF_Action action = ActionOf(HFT_PDFActionFields_GetAction(fields));
  CKL_ArrayTemplate<CPDF_Object*> found;
  CPDF_ActionFields(&action).GetAllFields(found);
  for (KL_INT32 i = 0; i < found.GetSize(); ++i) HFT_PtrArray_Add(*out, found[i]);
}
HFT_PDFObject HFT_PDFActionFields_GetField(HFT_PDFActionFields fields, int32_t index) {
  const CPDF_Action action = ActionOf(HFT_PDFActionFields_GetAction(fields));
  return hft_pdf::ObjOut(CPDF_ActionFields(&action).GetField(index));
}
void HFT_PDFActionFields_InsertField(HFT_PDFActionFields fields, int32_t index,
                                     HFT_PDFObject field) {
  if (!field) return;
  const CPDF_Action action = ActionOf(HFT_PDFActionFields_GetAction(fields));
  CPDF_ActionFields(&action).InsertField(index, hft_pdf::Obj(field));
}
void HFT_PDFActionFields_RemoveField(HFT_PDFActionFields fields, int32_t index) {
  const CPDF_Action action = ActionOf(HFT_PDFActionFields_GetAction(fields));
  CPDF_ActionFields(&action).RemoveField(index);
}
HFT_PDFAction HFT_PDFActionFields_GetAction(HFT_PDFActionFields fields) {
  return reinterpret_cast<HFT_PDFAction>(Held<void>(fields));
}

// Category 45.
HFT_PDFAction HFT_PDFAction_New(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFAction>(Dict(dict));
}
HFT_PDFAction HFT_PDFAction_NewOfType(HFT_PDFDocument document, int32_t type) {
  return hft_wrappers::Make<HFT_PDFAction>(CPDF_Action::Create(Doc(document), type));
}
HFT_PDFAction HFT_PDFAction_NewByName(HFT_PDFDocument document, const char* typeName) {
  return hft_wrappers::Make<HFT_PDFAction>(CPDF_Action::CreateByName(Doc(document), Key(typeName)));
}
void HFT_PDFAction_Destroy(HFT_PDFAction action) { hft_wrappers::Free(action); }
void HFT_PDFAction_GetTypeName(HFT_PDFAction action, HFT_ByteString* name) {
  const CPDF_Dictionary* dict = DictOf(action);
  hac::GetBytes(name, dict ? dict->GetString("S") : CKL_ByteString());
}
int32_t HFT_PDFAction_GetType(HFT_PDFAction action) { return ActionOf(action).GetType(); }
void HFT_PDFAction_GetDest(HFT_PDFAction action, HFT_PDFDocument document, HFT_PDFDest* dest) {
  hft_wrappers::Put(dest, DictOf(action) ? ActionOf(action).GetDest(Doc(document)) : nullptr);
}
void HFT_PDFAction_SetDest(HFT_PDFAction action, HFT_PDFObject dest) {
  if (CPDF_Dictionary* dict = DictOf(action)) dict->Put("D", hft_pdf::Obj(dest));
}
void HFT_PDFAction_GetFilePath(HFT_PDFAction action, HFT_WideString* path) {
  if (path && *path)
    WideOut(path) = DictOf(action) ? ActionOf(action).GetFilePath() : CKL_WideString();
}
void HFT_PDFAction_SetFilePath(HFT_PDFAction action, const char16_t* path, KL_BOOL isURL) {
  if (DictOf(action)) ActionOf(action).SetFilePath(hac::WideText(path), isURL != 0);
}
KL_BOOL HFT_PDFAction_GetNewWindow(HFT_PDFAction action) {
  return hac::BoolEntry(action, "NewWindow", 0) ? 1 : 0;
}
void HFT_PDFAction_SetNewWindow(HFT_PDFAction action, KL_BOOL newWindow) {
  hac::PutBool(action, "NewWindow", newWindow);
}
void HFT_PDFAction_GetWinLaunchParams(HFT_PDFAction action, HFT_PDFWinLaunchParams* params) {
  hft_wrappers::Put(params, DictOf(action) ? ActionOf(action).GetWinParam() : nullptr);
}
void HFT_PDFAction_SetWinLaunchParams(HFT_PDFAction action, HFT_PDFWinLaunchParams params) {
  CPDF_Dictionary* win = Held<CPDF_Dictionary>(params);
  if (DictOf(action) && win) ActionOf(action).SetWinParam(win);
}
void HFT_PDFAction_GetURI(HFT_PDFAction action, HFT_PDFDocument document, HFT_ByteString* uri) {
  hac::GetBytes(uri, DictOf(action) ? ActionOf(action).GetURI(Doc(document)) : CKL_ByteString());
}
void HFT_PDFAction_SetURI(HFT_PDFAction action, const char* uri) {
  if (DictOf(action)) ActionOf(action).SetURI(hac::ByteText(uri));
}
KL_BOOL HFT_PDFAction_GetMouseMap(HFT_PDFAction action) {
  return hac::BoolEntry(action, "IsMap", 0) ? 1 : 0;
}
void HFT_PDFAction_SetMouseMap(HFT_PDFAction action, KL_BOOL isMap) {
  hac::PutBool(action, "IsMap", isMap);
}
void HFT_PDFAction_AssignHolder(void* pointer, HFT_PDFAction* holder) {
  hft_wrappers::Put(holder, pointer);
}
KL_BOOL HFT_PDFAction_GetHideState(HFT_PDFAction action) {
  return hac::BoolEntry(action, "H", 1) ? 1 : 0;
}
void HFT_PDFAction_SetHideState(HFT_PDFAction action, KL_BOOL hide) {
  hac::PutBool(action, "H", hide);
}
void HFT_PDFAction_GetNamedAction(HFT_PDFAction action, HFT_ByteString* name) {
  hac::GetBytes(name, DictOf(action) ? ActionOf(action).GetNamedAction() : CKL_ByteString());
}
void HFT_PDFAction_SetNamedAction(HFT_PDFAction action, const char* name) {
  if (DictOf(action)) ActionOf(action).SetNamedAction(hac::ByteText(name));
}
int32_t HFT_PDFAction_GetFlags(HFT_PDFAction action) {
  const CPDF_Dictionary* dict = DictOf(action);
  return dict ? dict->GetInteger("Flags") : 0;
}
void HFT_PDFAction_SetFlags(HFT_PDFAction action, int32_t flags) {
  if (CPDF_Dictionary* dict = DictOf(action)) dict->PutInteger("Flags", flags);
}
void HFT_PDFAction_GetJavaScript(HFT_PDFAction action, HFT_WideString* script) {
  if (script && *script)
    WideOut(script) = DictOf(action) ? ActionOf(action).GetJavaScript() : CKL_WideString();
}
void HFT_PDFAction_SetJavaScriptBytes(HFT_PDFAction action, HFT_PDFDocument document,
                                      const char* script) {
  if (DictOf(action)) ActionOf(action).SetJavaScript(Doc(document), hac::ByteText(script));
}
void HFT_PDFAction_SetJavaScript(HFT_PDFAction action, HFT_PDFDocument, const char16_t* script) {
  CPDF_Dictionary* dict = DictOf(action);
  if (!dict) return;
  if (!script || !*script) {
    dict->Remove("JS");
    return;
  }
  dict->Put("JS", CPDF_String::CreateFromWide(CKL_WideStringView(script)));
}
int32_t HFT_PDFAction_CountRenditions(HFT_PDFAction action) {
  return DictOf(action) ? ActionOf(action).CountRenditions() : 0;
}
void HFT_PDFAction_GetRendition(HFT_PDFAction action, int32_t index, HFT_PDFRendition* rendition) {
  hft_wrappers::Put(rendition, DictOf(action) ? ActionOf(action).GetRendition(index) : nullptr);
}
int32_t HFT_PDFAction_InsertRendition(HFT_PDFAction action, HFT_PDFDocument document,
                                      HFT_PDFDictionary rendition, int32_t index) {
  if (!DictOf(action)) return -1;
  return ActionOf(action).InsertRendition(Doc(document), Dict(rendition), index);
}
void HFT_PDFAction_RemoveRendition(HFT_PDFAction action, HFT_PDFDictionary rendition) {
  if (DictOf(action)) ActionOf(action).RemoveRendition(Dict(rendition));
}
HFT_PDFDictionary HFT_PDFAction_GetAnnot(HFT_PDFAction action) {
  return DictOut(DictOf(action) ? ActionOf(action).GetAnnot() : nullptr);
}
void HFT_PDFAction_SetAnnot(HFT_PDFAction action, HFT_PDFDocument document,
                            HFT_PDFDictionary annot) {
  if (DictOf(action)) ActionOf(action).SetAnnot(Doc(document), Dict(annot));
}
int32_t HFT_PDFAction_GetOperationType(HFT_PDFAction action) {
  return DictOf(action) ? ActionOf(action).GetOperationType() : 0;
}
void HFT_PDFAction_SetOperationType(HFT_PDFAction action, int32_t operation) {
  if (DictOf(action)) ActionOf(action).SetOperationType(operation);
}
HFT_PDFStream HFT_PDFAction_GetSoundStream(HFT_PDFAction action) {
  const CPDF_Dictionary* dict = DictOf(action);
  return hft_pdf::StrmOut(dict ? dict->GetStream("Sound") : nullptr);
}
float HFT_PDFAction_GetVolume(HFT_PDFAction action) {
  const CPDF_Dictionary* dict = DictOf(action);
  return dict ? dict->GetNumber("Volume") : 0.0f;
}
KL_BOOL HFT_PDFAction_IsSynchronous(HFT_PDFAction action) {
  return hac::BoolEntry(action, "Synchronous", 0) ? 1 : 0;
}
KL_BOOL HFT_PDFAction_IsRepeat(HFT_PDFAction action) {
  return hac::BoolEntry(action, "Repeat", 0) ? 1 : 0;
}
KL_BOOL HFT_PDFAction_IsMixPlay(HFT_PDFAction action) {
  return hac::BoolEntry(action, "Mix", 0) ? 1 : 0;
}
int32_t HFT_PDFAction_CountOCGStates(HFT_PDFAction action) {
  return DictOf(action) ? ActionOf(action).CountOCGStates() : 0;
}
KL_BOOL HFT_PDFAction_GetOCGStates(HFT_PDFAction action, int32_t n, int32_t* state,
                                   HFT_PtrArray* groups) {
  if (!DictOf(action)) return 0;
  int kind = 0;
  CKL_ArrayTemplate<CPDF_Dictionary*> found;
  if (!ActionOf(action).GetOCGStates(n, kind, found)) return 0;
  if (state) *state = hac::StateCode(DictOf(action), n);
  for (KL_INT32 i = 0; groups && *groups && i < found.GetSize(); ++i)
    HFT_PtrArray_Add(*groups, found[i]);
  return 1;
}
int32_t HFT_PDFAction_InsertOCGStates(HFT_PDFAction action, HFT_PDFDocument document, int32_t n,
                                      int32_t state, HFT_PtrArray groups) {
  if (!DictOf(action)) return -1;
  return ActionOf(action).InsertOCGStates(Doc(document), n, state, hac::GroupsIn(groups));
}
KL_BOOL HFT_PDFAction_ReplaceOCGStates(HFT_PDFAction action, HFT_PDFDocument document, int32_t n,
                                       HFT_PtrArray groups) {
  if (!DictOf(action)) return 0;
  return ActionOf(action).ReplaceOCGStates(Doc(document), n, hac::GroupsIn(groups)) ? 1 : 0;
}
void HFT_PDFAction_RemoveOCGStates(HFT_PDFAction action, int32_t n) {
  if (DictOf(action)) ActionOf(action).RemoveOCGStates(n);
}
KL_BOOL HFT_PDFAction_IsPreserveRB(HFT_PDFAction action) {
  return hac::BoolEntry(action, "PreserveRB", 1) ? 1 : 0;
}
void HFT_PDFAction_SetPreserveRB(HFT_PDFAction action, KL_BOOL preserve) {
  hac::PutBool(action, "PreserveRB", preserve);
}
int32_t HFT_PDFAction_CountSubActions(HFT_PDFAction action) {
  return DictOf(action) ? ActionOf(action).CountSubActions() : 0;
}
void HFT_PDFAction_GetSubAction(HFT_PDFAction action, int32_t index, HFT_PDFAction* sub) {
  hft_wrappers::Put(sub, DictOf(action) ? ActionOf(action).GetSubAction(index).GetDict() : nullptr);
}
void HFT_PDFAction_InsertSubAction(HFT_PDFAction action, int32_t index, HFT_PDFDocument document,
                                   HFT_PDFAction* sub) {
  CPDF_Dictionary* next = sub ? DictOf(*sub) : nullptr;
  if (DictOf(action) && next && next != DictOf(action))
    ActionOf(action).InsertSubAction(index, Doc(document), next);
}
void HFT_PDFAction_RemoveSubAction(HFT_PDFAction action, int32_t index) {
  if (DictOf(action)) ActionOf(action).RemoveSubAction(index);
}
void HFT_PDFAction_RemoveAllSubActions(HFT_PDFAction action) {
  if (CPDF_Dictionary* dict = DictOf(action)) dict->Remove("Next");
}
HFT_PDFDictionary HFT_PDFAction_GetDict(HFT_PDFAction action) { return DictOut(DictOf(action)); }

// Category 46.
HFT_PDFAdditionalAction HFT_PDFAdditionalAction_New(HFT_PDFDictionary dict) {
  return hft_wrappers::Make<HFT_PDFAdditionalAction>(Dict(dict));
}
void HFT_PDFAdditionalAction_Destroy(HFT_PDFAdditionalAction aa) { hft_wrappers::Free(aa); }
KL_BOOL HFT_PDFAdditionalAction_ActionExist(HFT_PDFAdditionalAction aa, int32_t trigger) {
  return hac::AAOf(aa).ActionExist(trigger) ? 1 : 0;
}
void HFT_PDFAdditionalAction_GetAction(HFT_PDFAdditionalAction aa, int32_t trigger,
                                       HFT_PDFAction* action) {
  hft_wrappers::Put(action, hac::AAOf(aa).GetAction(trigger).GetDict());
}
void HFT_PDFAdditionalAction_SetAction(HFT_PDFAdditionalAction aa, HFT_PDFDocument document,
                                       int32_t trigger, HFT_PDFAction action) {
  if (!aa) return;
  CPDF_AAction target = hac::AAOf(aa);
  target.SetAction(Doc(document), trigger, DictOf(action));
  // The dictionary made on first use is the holder's from now on.
  hft_wrappers::Put(&aa, target.GetDict());
}
void HFT_PDFAdditionalAction_RemoveAction(HFT_PDFAdditionalAction aa, int32_t trigger) {
  hac::AAOf(aa).RemoveAction(trigger);
}
HFT_Position HFT_PDFAdditionalAction_GetStartPosition(HFT_PDFAdditionalAction aa) {
  return reinterpret_cast<HFT_Position>(hac::AAOf(aa).GetStartPos());
}
void HFT_PDFAdditionalAction_GetNextAction(HFT_PDFAdditionalAction aa, HFT_Position* position,
                                           int32_t* trigger, HFT_PDFAction* action) {
  if (!position || !*position) return;
  KL_POSITION at = reinterpret_cast<KL_POSITION>(*position);
  int found = trigger ? *trigger : 0;
  const CPDF_Action next = hac::AAOf(aa).GetNextAction(at, found);
  *position = reinterpret_cast<HFT_Position>(at);
  if (trigger) *trigger = found;
  hft_wrappers::Put(action, next.GetDict());
}

// Category 47.
HFT_PDFDocJSActions HFT_PDFDocJSActions_New(HFT_PDFDocument document) {
  return hft_wrappers::Make<HFT_PDFDocJSActions>(Doc(document));
}
void HFT_PDFDocJSActions_Destroy(HFT_PDFDocJSActions scripts) { hft_wrappers::Free(scripts); }
int32_t HFT_PDFDocJSActions_CountJSActions(HFT_PDFDocJSActions scripts) {
  return hac::ScriptsOf(scripts).CountJSActions();
}
void HFT_PDFDocJSActions_GetJSAction(HFT_PDFDocJSActions scripts, int32_t index,
                                     HFT_WideString* name, HFT_PDFAction* action) {
  CKL_WideString found;
  const CPDF_Action script = hac::ScriptsOf(scripts).GetJSAction(index, found);
  if (script.GetDict() && name && *name) WideOut(name) = found;
  hft_wrappers::Put(action, script.GetDict());
}
void HFT_PDFDocJSActions_GetJSActionByName(HFT_PDFDocJSActions scripts, const char16_t* name,
                                           HFT_PDFAction* action) {
  hft_wrappers::Put(action,
                    hac::ScriptsOf(scripts).GetJSActionByName(hac::WideText(name)).GetDict());
}
int32_t HFT_PDFDocJSActions_SetJSAction(HFT_PDFDocJSActions scripts, const char16_t* name,
                                        HFT_PDFAction action) {
  CPDF_Dictionary* dict = DictOf(action);
  if (!dict) return -1;
  return hac::ScriptsOf(scripts).SetJSAction(hac::WideText(name), dict);
}
int32_t HFT_PDFDocJSActions_FindJSAction(HFT_PDFDocJSActions scripts, const char16_t* name) {
  return hac::ScriptsOf(scripts).FindJSAction(hac::WideText(name));
}
KL_BOOL HFT_PDFDocJSActions_RemoveJSAction(HFT_PDFDocJSActions scripts, int32_t index) {
  return hac::ScriptsOf(scripts).RemoveJSAction(index) ? 1 : 0;
}
HFT_PDFDocument HFT_PDFDocJSActions_GetDocument(HFT_PDFDocJSActions scripts) {
  return reinterpret_cast<HFT_PDFDocument>(Held<CPDF_Document>(scripts));
}
