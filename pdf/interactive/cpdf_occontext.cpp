#include "pdf/interactive/cpdf_occontext.h"

#include <vector>

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/interactive/cpdf_ocgrouplist.h"
#include "pdf/interactive/cpdf_ocproperties.h"

namespace oc_context {

using ObserverList = CKL_ArrayTemplate<IPDF_OCStateObserver*>;

// Process-wide, changed and read on the UI thread only.
ObserverList& Observers() {
  static ObserverList observers;
  return observers;
}

KL_INT32 FindObserver(IPDF_OCStateObserver* observer) {
  const ObserverList& observers = Observers();
  for (KL_INT32 i = 0; i < observers.GetSize(); ++i) {
    if (observers[i] == observer) return i;
  }
  return -1;
}

void* Key(const CPDF_Dictionary* group) { return const_cast<CPDF_Dictionary*>(group); }

// "ViewState", "PrintState" and "ExportState": the state key a usage reads.
CKL_ByteString StateKey(const CKL_ByteStringView& usage) { return CKL_ByteString(usage) + "State"; }

// What a usage-application entry of a configuration says about a group for
// a usage: the group's own "Usage" entries named by the entry's "Category"
// that hold a state for it ("View" gives "ViewState", and so on). Returns
// false when no category gives a state; a later category overrides an
// earlier one.
bool StateFromApplication(const CPDF_Dictionary* application, const CPDF_Dictionary* group,
                          bool& visible) {
  const CPDF_Dictionary* usage = group->GetDict("Usage");
  if (!usage) return false;
  const CPDF_Object* category = application->GetValue("Category");
  if (!category) return false;
  std::vector<CKL_ByteString> names;
  if (const CPDF_Array* array = category->AsArray()) {
    for (KL_INT32 i = 0; i < array->GetCount(); ++i) names.push_back(array->GetString(i));
  } else {
    names.push_back(category->GetString());
  }
  bool found = false;
  for (const CKL_ByteString& name : names) {
    if (name != "View" && name != "Print" && name != "Export") continue;
    const CPDF_Dictionary* entry = usage->GetDict(name);
    if (!entry) continue;
    CKL_ByteString state = entry->GetString(StateKey(name));
    if (state == "ON" || state == "OFF") {
      visible = state == "ON";
      found = true;
    }
  }
  return found;
}

// Whether the configuration's usage-application entry applies to the group
// for the usage: its "Event" (default "View") is the usage and its "OCGs"
// hold the group.
bool ApplicationMatches(const CPDF_Dictionary* application, const CKL_ByteStringView& usage,
                        const CPDF_Dictionary* group) {
  if (application->GetStringDefault("Event", "View") != usage) return false;
  return CPDF_OCGroupList(application->GetValue("OCGs")).FindGroup(group) >= 0;
}

}  // namespace oc_context

const char* PDF_OCUsageTypeName(KL_INT32 usage) {
  switch (usage) {
    case PDF_OCUsageDesign:
      return "Design";
    case PDF_OCUsagePrint:
      return "Print";
    case PDF_OCUsageExport:
      return "Export";
    default:
      return "View";
  }
}

KL_INT32 PDF_AddOCStateObserver(IPDF_OCStateObserver* observer) {
  KL_INT32 index = oc_context::FindObserver(observer);
  if (index >= 0) return index;
  oc_context::ObserverList& observers = oc_context::Observers();
  if (!observers.Add(observer)) return -1;
  return observers.GetSize() - 1;
}

void PDF_RemoveOCStateObserver(IPDF_OCStateObserver* observer) {
  KL_INT32 index = oc_context::FindObserver(observer);
  if (index >= 0) oc_context::Observers().RemoveAt(index);
}

CPDF_Dictionary* PDF_FindOCConfigForGroup(CPDF_Document* document, const CPDF_Dictionary* group) {
  CPDF_Dictionary* root = document ? document->GetRoot() : nullptr;
  const CPDF_Dictionary* properties = root ? root->GetDict("OCProperties") : nullptr;
  const CPDF_Array* ocgs = properties ? properties->GetArray("OCGs") : nullptr;
  if (!ocgs || CPDF_OCGroupList(ocgs).FindGroup(group) < 0) return nullptr;
  // The default configuration is what the document shows and what its
  // layer list says; "Configs" are alternates the user may pick.
  return CPDF_OCProperties(document).GetConfigInUse();
}

const CPDF_Dictionary* PDF_FindExplicitOCUsage(CPDF_Document* document,
                                               const CPDF_Dictionary* group,
                                               const CKL_ByteStringView& usage) {
  if (!group) return nullptr;
  if (PDF_OCHasIntent(group, "View", "View")) {
    const CPDF_Dictionary* usage_dict = group->GetDict("Usage");
    const CPDF_Dictionary* entry = usage_dict ? usage_dict->GetDict(usage) : nullptr;
    if (entry && entry->HasKey(oc_context::StateKey(usage))) return entry;
  }
  const CPDF_Dictionary* config = PDF_FindOCConfigForGroup(document, group);
  const CPDF_Array* applications = config ? config->GetArray("AS") : nullptr;
  if (!applications) return nullptr;
  for (KL_INT32 i = 0; i < applications->GetCount(); ++i) {
    const CPDF_Dictionary* application = applications->GetDict(i);
    bool visible = true;
    if (application && oc_context::ApplicationMatches(application, usage, group) &&
        oc_context::StateFromApplication(application, group, visible)) {
      return application;
    }
  }
  return nullptr;
}

CPDF_OCContext::CPDF_OCContext(CPDF_Document* document, KL_INT32 usage)
    : document_(document), usage_(usage) {}

CPDF_OCContext::~CPDF_OCContext() { states_.RemoveAll(); }

bool CPDF_OCContext::LookupState(const CPDF_Dictionary* group, bool& visible) const {
  void* value = nullptr;
  if (!states_.Lookup(oc_context::Key(group), value)) return false;
  visible = value != nullptr;
  return true;
}

void CPDF_OCContext::StoreState(const CPDF_Dictionary* group, bool visible) {
  states_.SetAt(oc_context::Key(group), reinterpret_cast<void*>(intptr_t{visible ? 1 : 0}));
}

bool CPDF_OCContext::CheckOCGVisible(const CPDF_Dictionary* oc) {
  if (!oc) return true;
  if (oc->GetStringDefault("Type", "OCG") == "OCG") return GetOCGVisible(oc);
  return EvaluateOCMD(oc);
}

bool CPDF_OCContext::GetOCGVisible(const CPDF_Dictionary* group) {
  bool visible = true;
  if (LookupState(group, visible)) return visible;
  visible = EvaluateOCGState(group);
  StoreState(group, visible);
  return visible;
}

bool CPDF_OCContext::EvaluateOCGState(const CPDF_Dictionary* group) const {
  // Groups meant for neither viewing nor everything never hide content.
  if (!PDF_OCHasIntent(group, "View", "View")) return true;
  const CKL_ByteStringView name(PDF_OCUsageTypeName(usage_));
  if (const CPDF_Dictionary* usage = group->GetDict("Usage")) {
    const CKL_ByteString key = oc_context::StateKey(name);
    const CPDF_Dictionary* entry = usage->GetDict(name);
    if (entry && entry->HasKey(key)) return entry->GetString(key) != "OFF";
    const CPDF_Dictionary* view = usage->GetDict("View");
    if (name != "View" && view && view->HasKey("ViewState")) {
      return view->GetString("ViewState") != "OFF";
    }
  }
  return StateFromConfig(name, group);
}

bool CPDF_OCContext::StateFromConfig(const CKL_ByteStringView& usage,
                                     const CPDF_Dictionary* group) const {
  const CPDF_Dictionary* config = PDF_FindOCConfigForGroup(document_, group);
  if (!config) return true;
  bool visible = config->GetStringDefault("BaseState", "ON") != "OFF";
  if (CPDF_OCGroupList(config->GetValue("ON")).FindGroup(group) >= 0) visible = true;
  if (CPDF_OCGroupList(config->GetValue("OFF")).FindGroup(group) >= 0) visible = false;
  if (const CPDF_Array* applications = config->GetArray("AS")) {
    for (KL_INT32 i = 0; i < applications->GetCount(); ++i) {
      const CPDF_Dictionary* application = applications->GetDict(i);
      if (application && oc_context::ApplicationMatches(application, usage, group)) {
        oc_context::StateFromApplication(application, group, visible);
      }
    }
  }
  return visible;
}

bool CPDF_OCContext::EvaluateOCMD(const CPDF_Dictionary* membership) {
  if (const CPDF_Array* expression = membership->GetArray("VE")) {
    return EvaluateVE(expression, 0);
  }
  const CKL_ByteString policy = membership->GetStringDefault("P", "AnyOn");
  const CPDF_Object* ocgs = membership->GetValue("OCGs");
  if (!ocgs) return true;
  if (const CPDF_Dictionary* group = ocgs->AsDictionary()) return GetOCGVisible(group);
  const CPDF_Array* groups = ocgs->AsArray();
  if (!groups) return true;
  bool result = policy == "AllOn" || policy == "AllOff";
  for (KL_INT32 i = 0; i < groups->GetCount(); ++i) {
    const CPDF_Dictionary* group = groups->GetDict(i);
    bool visible = group ? GetOCGVisible(group) : true;
    if (policy == "AnyOn" && visible) return true;
    if (policy == "AnyOff" && !visible) return true;
    if (policy == "AllOn" && !visible) return false;
    if (policy == "AllOff" && visible) return false;
  }
  return result;
}

bool CPDF_OCContext::EvaluateVE(const CPDF_Array* expression, KL_INT32 depth) {
  if (depth > kMaxExpressionDepth || !expression || expression->GetCount() == 0) return false;
  const CKL_ByteString op = expression->GetString(0);
  if (op == "Not") {
    const CPDF_Object* operand = expression->GetCount() > 1 ? expression->GetValue(1) : nullptr;
    if (!operand) return false;
    if (const CPDF_Dictionary* group = operand->AsDictionary()) return !GetOCGVisible(group);
    if (const CPDF_Array* inner = operand->AsArray()) return !EvaluateVE(inner, depth + 1);
    return false;
  }
  if (op != "Or" && op != "And") return false;
  bool value = false;
  for (KL_INT32 i = 1; i < expression->GetCount(); ++i) {
    const CPDF_Object* operand = expression->GetValue(i);
    if (!operand) continue;
    bool item = false;
    if (const CPDF_Dictionary* group = operand->AsDictionary()) {
      item = GetOCGVisible(group);
    } else if (const CPDF_Array* inner = operand->AsArray()) {
      item = EvaluateVE(inner, depth + 1);
    }
    if (i == 1) {
      value = item;
    } else if (op == "Or") {
      value = value || item;
    } else {
      value = value && item;
    }
  }
  return value;
}

void CPDF_OCContext::SetOCGState(CPDF_Dictionary* group, bool visible, bool notify) {
  if (!group) return;
  if (CheckOCGVisible(group) == visible) return;
  StoreState(group, visible);
  if (!notify) return;
  // Observers may register or unregister while being told: tell each one
  // listed now exactly once, skipping any removed during the walk.
  const oc_context::ObserverList& observers = oc_context::Observers();
  std::vector<IPDF_OCStateObserver*> snapshot(observers.GetData(),
                                              observers.GetData() + observers.GetSize());
  for (IPDF_OCStateObserver* observer : snapshot) {
    if (oc_context::FindObserver(observer) < 0) continue;
    observer->OnOCGStateChanged(document_, group, visible);
  }
}

void CPDF_OCContext::CopyStates(const CPDF_OCContext& other) {
  if (&other == this) return;
  states_.RemoveAll();
  KL_POSITION position = other.states_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    other.states_.GetNextAssoc(position, key, value);
    states_.SetAt(key, value);
  }
}

void CPDF_OCContext::MergeStates(CPDF_OCContext& other) {
  if (other.usage_ == usage_) return;
  const CKL_ByteStringView name(PDF_OCUsageTypeName(usage_));
  auto explicit_here = [&](const CPDF_Dictionary* group) {
    return PDF_FindExplicitOCUsage(document_, group, name) != nullptr;
  };
  std::vector<void*> own;
  KL_POSITION position = states_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    states_.GetNextAssoc(position, key, value);
    own.push_back(key);
  }
  for (void* key : own) {
    const auto* group = static_cast<const CPDF_Dictionary*>(key);
    if (!explicit_here(group)) StoreState(group, other.CheckOCGVisible(group));
  }
  position = other.states_.GetStartPosition();
  while (position) {
    void* key = nullptr;
    void* value = nullptr;
    other.states_.GetNextAssoc(position, key, value);
    const auto* group = static_cast<const CPDF_Dictionary*>(key);
    if (!explicit_here(group)) states_.SetAt(key, value);
  }
}
