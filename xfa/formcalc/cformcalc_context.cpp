#include "xfa/formcalc/cformcalc_context.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/fm_builtins.h"

namespace fm_context {

constexpr int kSlots = 64;

// The slot table, its one-entry cache and the registry of contexts by key
// (for stop requests from other threads), under one mutex.
struct SlotTable {
  std::mutex mutex;
  std::thread::id ids[kSlots];
  std::unique_ptr<CFormcalc_EngineState> states[kSlots];
  std::thread::id cached_id;
  int cached_slot = -1;
  std::map<CFormcalc_RuntimeKey*, std::vector<CFormcalc_Context*>> registry;
};

SlotTable& Table() {
  static SlotTable* table = new SlotTable;  // outlives every thread
  return *table;
}

}  // namespace fm_context

CFormcalc_EngineState* FM_GetThreadState() {
  fm_context::SlotTable& table = fm_context::Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  std::thread::id self = std::this_thread::get_id();
  if (table.cached_slot >= 0 && table.cached_id == self) {
    return table.states[table.cached_slot].get();
  }
  int free_slot = -1;
  for (int i = 0; i < fm_context::kSlots; ++i) {
    if (table.ids[i] == self) {
      table.cached_id = self;
      table.cached_slot = i;
      return table.states[i].get();
    }
    if (free_slot < 0 && table.ids[i] == std::thread::id()) free_slot = i;
  }
  if (free_slot < 0) return nullptr;
  table.ids[free_slot] = self;
  table.states[free_slot] = std::make_unique<CFormcalc_EngineState>();
  table.cached_id = self;
  table.cached_slot = free_slot;
  return table.states[free_slot].get();
}

void FM_ResetThreadStates(bool keep_calling) {
  std::unique_ptr<CFormcalc_EngineState> freed[fm_context::kSlots];
  {
    fm_context::SlotTable& table = fm_context::Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (int i = 0; i < fm_context::kSlots; ++i) {
      table.ids[i] = std::thread::id();
      freed[i] = std::move(table.states[i]);
    }
    table.cached_slot = -1;
  }
  // Contexts call host callbacks as they go; no lock is held meanwhile.
  for (auto& state : freed) state.reset();
  if (keep_calling) FM_GetThreadState();
}

namespace fm_context {

void Register(CFormcalc_RuntimeKey* key, CFormcalc_Context* context) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  Table().registry[key].push_back(context);
}

void Unregister(CFormcalc_RuntimeKey* key, CFormcalc_Context* context) {
  std::lock_guard<std::mutex> lock(Table().mutex);
  auto found = Table().registry.find(key);
  if (found == Table().registry.end()) return;
  auto& list = found->second;
  list.erase(std::remove(list.begin(), list.end(), context), list.end());
  if (list.empty()) Table().registry.erase(found);
}

}  // namespace fm_context

void FM_StopRun(CFormcalc_RuntimeKey* key) {
  std::lock_guard<std::mutex> lock(fm_context::Table().mutex);
  auto found = fm_context::Table().registry.find(key);
  if (found == fm_context::Table().registry.end()) return;
  for (CFormcalc_Context* context : found->second) {
    if (context->active_runs.load() > 0) context->stop_requested = true;
  }
}

namespace fm_context {

// The first position in by_name whose name is not below name.
std::vector<uint32_t>::const_iterator LowerBound(const CFormcalc_NameTable::Entries& entries,
                                                 std::u16string_view name) {
  return std::lower_bound(entries.by_name.begin(), entries.by_name.end(), name,
                          [&](uint32_t at, std::u16string_view wanted) {
                            return std::u16string_view(entries.list[at].first) < wanted;
                          });
}

}  // namespace fm_context

void CFormcalc_NameTable::Insert(std::u16string_view name, const CFormcalc_MemberDef& member) {
  // A snapshot holds the list: it is copied first.
  if (entries_.use_count() > 1) entries_ = std::make_shared<Entries>(*entries_);
  const auto at = fm_context::LowerBound(*entries_, name);
  if (at != entries_->by_name.end() && entries_->list[*at].first == name) {
    entries_->list[*at].second = member;
    return;
  }
  const auto position = static_cast<uint32_t>(entries_->list.size());
  entries_->list.emplace_back(std::u16string(name), member);
  entries_->by_name.insert(at, position);
}

const CFormcalc_MemberDef* CFormcalc_NameTable::FindIn(const Entries& entries,
                                                       std::u16string_view name) {
  const auto at = fm_context::LowerBound(entries, name);
  if (at == entries.by_name.end() || entries.list[*at].first != name) return nullptr;
  return &entries.list[*at].second;
}

CFormcalc_Context::CFormcalc_Context(CFormcalc_RuntimeKey* key) : key_(key) {
  fm_context::Register(key, this);
}

CFormcalc_Context::~CFormcalc_Context() {
  fm_context::Unregister(key_, this);
  kept_objects.clear();
  this_stack_.clear();
  this_object_.reset();
  global_scope_.reset();
  classes_.clear();
}

void CFormcalc_Context::PopRunThis() {
  if (this_stack_.empty()) return;
  if (this_stack_.size() == 1) {
    // The outermost run's this object stays until the next context class.
    this_object_ = std::move(this_stack_.back());
  }
  this_stack_.pop_back();
  if (!class_stack.empty()) class_stack.pop_back();
  if (!class_stack.empty()) context_class = class_stack.back();
}

void CFormcalc_Context::SetContextClass(int class_index) {
  if (this_stack_.empty()) this_object_.reset();
  context_class = class_index;
  class_stack.push_back(class_index);
}

const CFormcalc_ClassDef* CFormcalc_Context::GetClass(int index) const {
  if (index < 0 || index >= ClassCount()) return nullptr;
  return classes_[static_cast<size_t>(index)].def.get();
}

CFormcalc_ClassDef* CFormcalc_Context::MutableClass(int index) {
  if (index < 0 || index >= ClassCount()) return nullptr;
  ClassSlot& slot = classes_[static_cast<size_t>(index)];
  if (!slot.own) {
    // The copy has the same name: the index stays as it is.
    auto copy = std::make_shared<CFormcalc_ClassDef>(*slot.def);
    slot.own = copy.get();
    slot.def = std::move(copy);
    slot.name = slot.def->name.View();
  }
  return slot.own;
}

std::shared_ptr<const CFormcalc_ClassDef> CFormcalc_Context::SharedClass(int index) {
  if (index < 0 || index >= ClassCount()) return nullptr;
  ClassSlot& slot = classes_[static_cast<size_t>(index)];
  slot.own = nullptr;
  return slot.def;
}

size_t CFormcalc_Context::PlaceOf(std::u16string_view name, size_t hash) const {
  const size_t mask = by_name_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const int index = by_name_[at];
    if (index < 0 || classes_[static_cast<size_t>(index)].name == name) return at;
  }
}

int CFormcalc_Context::FindClass(std::u16string_view name) const {
  if (by_name_.empty()) return -1;
  return by_name_[PlaceOf(name, std::hash<std::u16string_view>()(name))];
}

int CFormcalc_Context::Add(std::shared_ptr<const CFormcalc_ClassDef> def, CFormcalc_ClassDef* own,
                           bool unique) {
  ClassSlot slot;
  slot.name = def->name.View();
  slot.hash = std::hash<std::u16string_view>()(slot.name);
  if (unique && !by_name_.empty() && by_name_[PlaceOf(slot.name, slot.hash)] >= 0) return -1;
  slot.def = std::move(def);
  slot.own = own;
  const int index = ClassCount();
  classes_.push_back(std::move(slot));
  if (static_cast<size_t>(ClassCount()) * 2 > by_name_.size()) {
    // Twice the places, the classes entered again in order so that the
    // first of a name stays the one found.
    by_name_.assign(std::max<size_t>(256, by_name_.size() * 2), -1);
    for (int i = 0; i < index; ++i) {
      const ClassSlot& entered = classes_[static_cast<size_t>(i)];
      const size_t at = PlaceOf(entered.name, entered.hash);
      if (by_name_[at] < 0) by_name_[at] = i;
    }
  }
  const size_t at = PlaceOf(classes_.back().name, classes_.back().hash);
  if (by_name_[at] < 0) by_name_[at] = index;
  return index;
}

int CFormcalc_Context::AddClass(std::unique_ptr<CFormcalc_ClassDef> def) {
  if (!def) return -1;
  CFormcalc_ClassDef* own = def.get();
  return Add(std::shared_ptr<const CFormcalc_ClassDef>(std::move(def)), own, false);
}

int CFormcalc_Context::AddSharedClass(std::shared_ptr<const CFormcalc_ClassDef> def) {
  return def ? Add(std::move(def), nullptr, true) : -1;
}

CFormcalc_ExecContext* CFormcalc_Context::FindRun(void* host_data) const {
  auto found = runs_.find(host_data);
  return found == runs_.end() ? nullptr : found->second;
}

void CFormcalc_Context::RegisterRun(void* host_data, CFormcalc_ExecContext* run) {
  runs_[host_data] = run;
}

void CFormcalc_Context::UnregisterRun(void* host_data) { runs_.erase(host_data); }

CFormcalc_Object* CFormcalc_Context::GetGlobalScope(void* host_data) {
  if (!global_scope_) global_scope_ = FM_RegisterGlobals(this, host_data);
  return global_scope_.get();
}

void CFormcalc_Context::ReleaseReplacedGlobals() {
  if (!global_scope_) return;
  std::vector<std::unique_ptr<CFormcalc_Object>> replaced = global_scope_->Table().TakeRetired();
  if (replaced.empty()) return;
  FM_ObjectSet dead;
  for (const auto& object : replaced) dead.insert(object.get());
  global_scope_->ForgetObjects(dead);
  if (this_object_) this_object_->ForgetObjects(dead);
  for (const auto& object : this_stack_) object->ForgetObjects(dead);
  for (const auto& kept : kept_objects) kept->ForgetObjects(dead);
}

CFormcalc_ExecContext::CFormcalc_ExecContext(CFormcalc_Context* context, void* host_data)
    : context_(context), host_data_(host_data) {}

CFormcalc_ExecContext::~CFormcalc_ExecContext() {
  FM_ObjectSet dead;
  for (const Scope& scope : scopes_) {
    if (scope.owned) dead.insert(scope.object);
  }
  for (const RunObject& object : objects_) dead.insert(object.object);
  for (const auto& target : ref_targets_) dead.insert(target.get());
  if (this_object) dead.insert(this_object);
  TruncateScopes(0);

  void* owner = Key() ? Key()->GetOwnerHandle() : nullptr;
  for (const RunObject& object : objects_) {
    auto* host = dynamic_cast<CFormcalc_HostObject*>(object.object);
    const CFormcalc_ClassDef* def =
        host && context_ ? context_->GetClass(host->ClassIndex()) : nullptr;
    if (def && def->destroy) def->destroy(object.object, owner);
  }
  for (const RunObject& object : objects_) {
    if (object.owned) delete object.object;
  }
  objects_.clear();

  // Tables that outlive the run must not point into it.
  if (context_ && !dead.empty()) {
    if (CFormcalc_Object* global = context_->GlobalScopeIfMade()) global->ForgetObjects(dead);
    if (context_->ThisObject()) context_->ThisObject()->ForgetObjects(dead);
    for (auto& kept : context_->kept_objects) kept->ForgetObjects(dead);
    context_->ForEachRun([&](CFormcalc_ExecContext* run) {
      if (run == this) return;
      for (const Scope& scope : run->scopes_) scope.object->ForgetObjects(dead);
      for (const RunObject& object : run->objects_) object.object->ForgetObjects(dead);
    });
  }
  if (context_ && context_->FindRun(host_data_) == this) {
    if (registered_ && previous_run_) {
      context_->RegisterRun(host_data_, previous_run_);
    } else {
      context_->UnregisterRun(host_data_);
    }
  }
}

void CFormcalc_ExecContext::Register() {
  if (!context_) return;
  previous_run_ = context_->FindRun(host_data_);
  registered_ = true;
  context_->RegisterRun(host_data_, this);
}

void CFormcalc_ExecContext::PushScope(CFormcalc_Object* scope) {
  scopes_.push_back({scope, false});
}

void CFormcalc_ExecContext::PushOwnedScope(std::unique_ptr<CFormcalc_Object> scope) {
  scopes_.push_back({scope.get(), true});
  scope.release();
}

bool CFormcalc_ExecContext::PopScope() {
  if (scopes_.empty()) return false;
  Scope top = scopes_.back();
  scopes_.pop_back();
  if (top.owned) delete top.object;
  return true;
}

void CFormcalc_ExecContext::TruncateScopes(size_t height) {
  while (scopes_.size() > height) PopScope();
}

void CFormcalc_ExecContext::AdoptObject(std::unique_ptr<CFormcalc_Object> object) {
  objects_.push_back({object.get(), true});
  object.release();
}

CFormcalc_Value* CFormcalc_ExecContext::MakeRefTarget(const CFormcalc_Value& value) {
  ref_targets_.push_back(std::make_unique<CFormcalc_Value>());
  ref_targets_.back()->Assign(value);
  return ref_targets_.back().get();
}

void CFormcalc_ExecContext::AddRunObject(CFormcalc_Object* object) {
  objects_.push_back({object, false});
}

CFormcalc_ExecContext* FM_GetCurrentRun() {
  CFormcalc_EngineState* state = FM_GetThreadState();
  return state ? state->current_run : nullptr;
}

CFormcalc_CurrentRun::CFormcalc_CurrentRun(CFormcalc_ExecContext* run)
    : previous_(FM_GetCurrentRun()) {
  if (CFormcalc_EngineState* state = FM_GetThreadState()) state->current_run = run;
}

CFormcalc_CurrentRun::~CFormcalc_CurrentRun() {
  if (CFormcalc_EngineState* state = FM_GetThreadState()) state->current_run = previous_;
}

CFormcalc_Context* FM_CreateContext(CFormcalc_RuntimeKey* key) {
  CFormcalc_EngineState* state = FM_GetThreadState();
  if (!state) return nullptr;
  auto context = std::make_unique<CFormcalc_Context>(key);
  CFormcalc_Context* made = context.get();
  // The replaced context goes the way FM_DestroyContext sends it.
  std::unique_ptr<CFormcalc_Context> old = std::move(state->contexts[key]);
  state->contexts[key] = std::move(context);
  old.reset();
  return made;
}

CFormcalc_Context* FM_GetContext(CFormcalc_RuntimeKey* key) {
  CFormcalc_EngineState* state = FM_GetThreadState();
  if (!state) return nullptr;
  auto found = state->contexts.find(key);
  return found == state->contexts.end() ? nullptr : found->second.get();
}

void FM_DestroyContext(CFormcalc_RuntimeKey* key) {
  CFormcalc_EngineState* state = FM_GetThreadState();
  if (!state) return;
  auto found = state->contexts.find(key);
  if (found == state->contexts.end()) return;
  std::unique_ptr<CFormcalc_Context> context = std::move(found->second);
  state->contexts.erase(found);
  context.reset();
}

int FM_DefineClass(CFormcalc_RuntimeKey* key, std::u16string_view name, int global,
                   FM_ConstructCallback construct, FM_DestroyCallback destroy) {
  CFormcalc_Context* context = FM_GetContext(key);
  if (!context || context->FindClass(name) >= 0) return -1;
  auto def = std::make_unique<CFormcalc_ClassDef>();
  def->name.Assign(name);
  def->global = global ? 1 : 0;
  def->construct = construct;
  def->destroy = destroy;
  return context->AddClass(std::move(def));
}

int FM_AddSharedClass(CFormcalc_RuntimeKey* key, std::shared_ptr<const CFormcalc_ClassDef> def) {
  CFormcalc_Context* context = FM_GetContext(key);
  return context ? context->AddSharedClass(std::move(def)) : -1;
}

std::shared_ptr<const CFormcalc_ClassDef> FM_GetSharedClass(CFormcalc_RuntimeKey* key,
                                                            int class_index) {
  CFormcalc_Context* context = FM_GetContext(key);
  return context ? context->SharedClass(class_index) : nullptr;
}

int FM_DefineProperty(CFormcalc_RuntimeKey* key, int class_index, std::u16string_view name,
                      FM_PropertyCallback getter, FM_PropertyCallback setter) {
  CFormcalc_Context* context = FM_GetContext(key);
  CFormcalc_ClassDef* def = context ? context->MutableClass(class_index) : nullptr;
  if (!def) return 1;
  CFormcalc_MemberDef member;
  member.getter = getter;
  member.setter = setter;
  def->properties.Insert(name, member);
  return 0;
}

int FM_DefineMethod(CFormcalc_RuntimeKey* key, int class_index, std::u16string_view name,
                    FM_MethodCallback callback, int max_args) {
  CFormcalc_Context* context = FM_GetContext(key);
  CFormcalc_ClassDef* def = context ? context->MutableClass(class_index) : nullptr;
  if (!def) return 1;
  CFormcalc_MemberDef member;
  member.method = callback;
  member.max_args = max_args;
  def->methods.Insert(name, member);
  return 0;
}

int FM_SetDynamicHandlers(CFormcalc_RuntimeKey* key, int class_index,
                          FM_HasPropertyCallback has_property,
                          FM_DynamicPropertyCallback get_property,
                          FM_DynamicPropertyCallback put_property) {
  CFormcalc_Context* context = FM_GetContext(key);
  CFormcalc_ClassDef* def = context ? context->MutableClass(class_index) : nullptr;
  if (!def) return -1;
  def->has_property = has_property;
  def->get_property = get_property;
  def->put_property = put_property;
  return 0;
}

int FM_FindClass(CFormcalc_RuntimeKey* key, std::u16string_view name) {
  CFormcalc_Context* context = FM_GetContext(key);
  return context ? context->FindClass(name) : -1;
}

void FM_SetGlobalClass(CFormcalc_RuntimeKey* key, int class_index) {
  if (CFormcalc_Context* context = FM_GetContext(key)) context->global_class = class_index;
}
