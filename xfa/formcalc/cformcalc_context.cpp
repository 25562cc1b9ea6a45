#include "xfa/formcalc/cformcalc_context.h"

#include <map>

#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/fm_builtins.h"

namespace fm_context {

// The engine's state of the calling thread: its contexts and the innermost
// run in progress.
struct ThreadState {
  std::map<CFormcalc_RuntimeKey*, std::unique_ptr<CFormcalc_Context>> contexts;
  CFormcalc_ExecContext* current_run = nullptr;
};

ThreadState& State() {
  thread_local ThreadState state;
  return state;
}

}  // namespace fm_context

void CFormcalc_NameTable::Insert(std::u16string_view name, const CFormcalc_MemberDef& member) {
  for (auto& entry : entries_) {
    if (entry.first == name) {
      entry.second = member;
      return;
    }
  }
  entries_.emplace_back(std::u16string(name), member);
}

const CFormcalc_MemberDef* CFormcalc_NameTable::Find(std::u16string_view name) const {
  for (const auto& entry : entries_) {
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

CFormcalc_Context::~CFormcalc_Context() {
  kept_objects.clear();
  this_object_.reset();
  global_scope_.reset();
  classes_.clear();
}

CFormcalc_ClassDef* CFormcalc_Context::GetClass(int index) const {
  if (index < 0 || index >= ClassCount()) return nullptr;
  return classes_[index].get();
}

int CFormcalc_Context::AddClass(std::unique_ptr<CFormcalc_ClassDef> def) {
  classes_.push_back(std::move(def));
  return ClassCount() - 1;
}

CFormcalc_ExecContext* CFormcalc_Context::FindRun(void* host_data) const {
  auto found = runs_.find(host_data);
  return found == runs_.end() ? nullptr : found->second;
}

void CFormcalc_Context::RegisterRun(void* host_data, CFormcalc_ExecContext* run) {
  runs_[host_data] = run;
}

void CFormcalc_Context::UnregisterRun(void* host_data) { runs_.erase(host_data); }

CFormcalc_Object* CFormcalc_Context::GetGlobalScope() {
  if (!global_scope_) global_scope_ = FM_RegisterGlobals(this);
  return global_scope_.get();
}

CFormcalc_ExecContext::CFormcalc_ExecContext(CFormcalc_Context* context, void* host_data)
    : context_(context), host_data_(host_data) {}

CFormcalc_ExecContext::~CFormcalc_ExecContext() {
  FM_ObjectSet dead;
  for (const Scope& scope : scopes_) {
    if (scope.owned) dead.insert(scope.object);
  }
  for (const RunObject& object : objects_) dead.insert(object.object);
  if (this_object) dead.insert(this_object);
  TruncateScopes(0);

  void* owner = Key() ? Key()->GetOwnerHandle() : nullptr;
  for (const RunObject& object : objects_) {
    auto* host = dynamic_cast<CFormcalc_HostObject*>(object.object);
    CFormcalc_ClassDef* def = host && context_ ? context_->GetClass(host->ClassIndex()) : nullptr;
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
  if (context_ && context_->FindRun(host_data_) == this) context_->UnregisterRun(host_data_);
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

void CFormcalc_ExecContext::AddRunObject(CFormcalc_Object* object) {
  objects_.push_back({object, false});
}

CFormcalc_ExecContext* FM_GetCurrentRun() { return fm_context::State().current_run; }

CFormcalc_CurrentRun::CFormcalc_CurrentRun(CFormcalc_ExecContext* run)
    : previous_(fm_context::State().current_run) {
  fm_context::State().current_run = run;
}

CFormcalc_CurrentRun::~CFormcalc_CurrentRun() { fm_context::State().current_run = previous_; }

CFormcalc_Context* FM_CreateContext(CFormcalc_RuntimeKey* key) {
  auto& slot = fm_context::State().contexts[key];
  slot = std::make_unique<CFormcalc_Context>(key);
  return slot.get();
}

CFormcalc_Context* FM_GetContext(CFormcalc_RuntimeKey* key) {
  auto& contexts = fm_context::State().contexts;
  auto found = contexts.find(key);
  return found == contexts.end() ? nullptr : found->second.get();
}

void FM_DestroyContext(CFormcalc_RuntimeKey* key) { fm_context::State().contexts.erase(key); }

int FM_DefineClass(CFormcalc_RuntimeKey* key, std::u16string_view name, int global,
                   FM_ConstructCallback construct, FM_DestroyCallback destroy) {
  CFormcalc_Context* context = FM_GetContext(key);
  if (!context || FM_FindClass(key, name) >= 0) return -1;
  auto def = std::make_unique<CFormcalc_ClassDef>();
  def->name.Assign(name);
  def->global = global ? 1 : 0;
  def->construct = construct;
  def->destroy = destroy;
  return context->AddClass(std::move(def));
}

int FM_DefineProperty(CFormcalc_RuntimeKey* key, int class_index, std::u16string_view name,
                      FM_PropertyCallback getter, FM_PropertyCallback setter) {
  CFormcalc_Context* context = FM_GetContext(key);
  CFormcalc_ClassDef* def = context ? context->GetClass(class_index) : nullptr;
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
  CFormcalc_ClassDef* def = context ? context->GetClass(class_index) : nullptr;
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
  CFormcalc_ClassDef* def = context ? context->GetClass(class_index) : nullptr;
  if (!def) return -1;
  def->has_property = has_property;
  def->get_property = get_property;
  def->put_property = put_property;
  return 0;
}

int FM_FindClass(CFormcalc_RuntimeKey* key, std::u16string_view name) {
  CFormcalc_Context* context = FM_GetContext(key);
  if (!context) return -1;
  for (int i = 0; i < context->ClassCount(); ++i) {
    if (context->GetClass(i)->name.View() == name) return i;
  }
  return -1;
}

void FM_SetGlobalClass(CFormcalc_RuntimeKey* key, int class_index) {
  if (CFormcalc_Context* context = FM_GetContext(key)) context->global_class = class_index;
}
