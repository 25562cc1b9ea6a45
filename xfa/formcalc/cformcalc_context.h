// Contexts (one per runtime key), their host classes, the execution context
// of a run and the thread's engine state.
#ifndef XFA_FORMCALC_CFORMCALC_CONTEXT_H_
#define XFA_FORMCALC_CFORMCALC_CONTEXT_H_

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/formcalc/cformcalc_object.h"
#include "xfa/formcalc/fm_messages.h"

class CFormcalc_Context;
class CFormcalc_HostObject;

// The caller's key of a context; its one operation names the owner handle
// that destroy callbacks receive.
class CFormcalc_RuntimeKey {
 public:
  virtual ~CFormcalc_RuntimeKey() = default;
  virtual void* GetOwnerHandle() = 0;
};

// Host callbacks; all take the host data of the run first (except destroy)
// and answer 0 for success.
using FM_ConstructCallback = int (*)(void* host_data, CFormcalc_Object* object,
                                     CFormcalc_Object* global_scope);
using FM_DestroyCallback = int (*)(CFormcalc_Object* object, void* owner);
// Declared properties see the name without its leading "." and "#".
using FM_PropertyCallback = int (*)(void* host_data, CFormcalc_Object* object,
                                    CFormcalc_Value* value, const CFormcalc_String& name,
                                    CFormcalc_Value* error);
// The dynamic handlers see the full property text (b[2], .b[2], #b[2], *).
using FM_HasPropertyCallback = int (*)(void* host_data, CFormcalc_Object* object,
                                       const char16_t* name);
using FM_DynamicPropertyCallback = int (*)(void* host_data, CFormcalc_Object* object,
                                           CFormcalc_Value* value, const char16_t* name,
                                           CFormcalc_Value* error);
// Sets *same non-zero when both objects stand for one host object.
using FM_CompareCallback = int (*)(void* host_data, CFormcalc_Object* first,
                                   CFormcalc_Object* second, int* same);

struct CFormcalc_MemberDef {
  FM_MethodCallback method = nullptr;
  int max_args = 0;
  FM_PropertyCallback getter = nullptr;
  FM_PropertyCallback setter = nullptr;
};

// Members by exact (case-sensitive) name, in definition order, found by
// halving an index sorted by name.
class CFormcalc_NameTable {
 public:
  struct Entries {
    std::vector<std::pair<std::u16string, CFormcalc_MemberDef>> list;
    // Positions in list, ordered by name.
    std::vector<uint32_t> by_name;
  };

  // Replaces the record of an existing name. Snapshots taken before keep
  // what they held.
  void Insert(std::u16string_view name, const CFormcalc_MemberDef& member);
  const CFormcalc_MemberDef* Find(std::u16string_view name) const {
    return FindIn(*entries_, name);
  }
  static const CFormcalc_MemberDef* FindIn(const Entries& entries, std::u16string_view name);
  // The members as they are now, unchanged by later definitions.
  std::shared_ptr<const Entries> Snapshot() const { return entries_; }
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& entry : entries_->list) visit(std::u16string_view(entry.first), entry.second);
  }

 private:
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
};

// A class as defined: nothing in it belongs to one context, so contexts may
// share one definition (the context copies it before changing it).
struct CFormcalc_ClassDef {
  CFormcalc_String name;
  int global = 0;
  CFormcalc_NameTable properties;
  CFormcalc_NameTable methods;
  FM_ConstructCallback construct = nullptr;
  FM_DestroyCallback destroy = nullptr;
  FM_HasPropertyCallback has_property = nullptr;
  FM_DynamicPropertyCallback get_property = nullptr;
  FM_DynamicPropertyCallback put_property = nullptr;
};

class CFormcalc_ExecContext;

class CFormcalc_Context {
 public:
  explicit CFormcalc_Context(CFormcalc_RuntimeKey* key);
  virtual ~CFormcalc_Context();

  CFormcalc_RuntimeKey* Key() const { return key_; }
  // Borrowed: valid while the context lives and the class is not changed.
  // Null for an index outside.
  const CFormcalc_ClassDef* GetClass(int index) const;
  // The class to change, copied first when another context shares it.
  CFormcalc_ClassDef* MutableClass(int index);
  // The definition itself, for other contexts to share: from now on this
  // context too copies it before changing it.
  std::shared_ptr<const CFormcalc_ClassDef> SharedClass(int index);
  int ClassCount() const { return static_cast<int>(classes_.size()); }
  // Index of the new class (the caller makes sure of its name).
  int AddClass(std::unique_ptr<CFormcalc_ClassDef> def);
  // Index of the shared class; -1 when a class of its name exists. A
  // shared definition (one that other contexts may hold) is never changed.
  int AddSharedClass(std::shared_ptr<const CFormcalc_ClassDef> def);
  // The first class of the name, or -1.
  int FindClass(std::u16string_view name) const;

  // The run that uses host_data, or null.
  CFormcalc_ExecContext* FindRun(void* host_data) const;
  void RegisterRun(void* host_data, CFormcalc_ExecContext* run);
  void UnregisterRun(void* host_data);
  template <typename Visit>
  void ForEachRun(Visit visit) const {
    for (const auto& entry : runs_) visit(entry.second);
  }

  // The global scope with the built-in functions, made on first use (with
  // host_data for the construct callbacks of class singletons).
  CFormcalc_Object* GetGlobalScope(void* host_data = nullptr);
  CFormcalc_Object* GlobalScopeIfMade() const { return global_scope_.get(); }
  // Deletes the functions whose top-level names the runs gave another value
  // (a later declaration, an assignment), after nulling what the context's
  // objects hold of them. Only for when no run is left that could hold one.
  void ReleaseReplacedGlobals();
  // The this object of the innermost run, or the one the last run left.
  CFormcalc_Object* ThisObject() const {
    return this_stack_.empty() ? this_object_.get() : this_stack_.back().get();
  }
  void SetThisObject(std::unique_ptr<CFormcalc_Object> object) { this_object_ = std::move(object); }
  // The nesting stacks of runs (this objects and context classes).
  void PushRunThis(std::unique_ptr<CFormcalc_Object> object) {
    this_stack_.push_back(std::move(object));
  }
  void PopRunThis();
  size_t RunDepth() const { return this_stack_.size(); }
  void SetContextClass(int class_index);

  int context_class = -1;
  int global_class = 0;
  std::vector<int> class_stack;
  std::vector<std::unique_ptr<CFormcalc_Object>> kept_objects;
  // Run time limit of later runs (0: none), and a stop request for the run
  // in progress, which any thread may make.
  uint32_t budget_ms = 0;
  // A fixed count of backward jumps and calls per run instead (-1: none),
  // for reproducible fuzzing.
  int64_t instruction_budget = -1;
  std::atomic<bool> stop_requested{false};
  std::atomic<int> active_runs{0};

 private:
  CFormcalc_RuntimeKey* key_;
  // own is set for a definition the context made itself; a shared one is
  // copied before it changes.
  struct ClassSlot {
    std::shared_ptr<const CFormcalc_ClassDef> def;
    CFormcalc_ClassDef* own = nullptr;
    // The class name as far as its first zero (viewing def's) and its hash.
    std::u16string_view name;
    size_t hash = 0;
  };
  std::vector<ClassSlot> classes_;
  // The first class of each name (as far as its first zero), hashed with
  // open addressing: -1 for a free place, at most half of them taken.
  std::vector<int> by_name_;
  // The place in by_name_ of the first class of the name, or the free
  // place where it would go; by_name_ must not be empty.
  size_t PlaceOf(std::u16string_view name, size_t hash) const;
  // Adds the class and enters it; -1 instead when unique is set and a class
  // of its name is there.
  int Add(std::shared_ptr<const CFormcalc_ClassDef> def, CFormcalc_ClassDef* own, bool unique);
  std::map<void*, CFormcalc_ExecContext*> runs_;
  std::unique_ptr<CFormcalc_Object> global_scope_;
  std::unique_ptr<CFormcalc_Object> this_object_;
  std::vector<std::unique_ptr<CFormcalc_Object>> this_stack_;
};

// User-function calls nest at most this deep; one more ends the run. Chosen
// so that the deepest nesting runs within a 1 MiB stack in the sanitizer
// build.
constexpr int FM_MAX_CALL_DEPTH = 200;

// The state of one run: its sink, scope stack, objects and host data.
class CFormcalc_ExecContext {
 public:
  CFormcalc_ExecContext(CFormcalc_Context* context, void* host_data);
  // Releases the run's block scopes and objects (destroy callbacks first),
  // and nulls whatever surviving tables still hold of them.
  ~CFormcalc_ExecContext();
  CFormcalc_ExecContext(const CFormcalc_ExecContext&) = delete;
  CFormcalc_ExecContext& operator=(const CFormcalc_ExecContext&) = delete;

  CFormcalc_Context* Context() const { return context_; }
  CFormcalc_RuntimeKey* Key() const { return context_ ? context_->Key() : nullptr; }
  void* HostData() const { return host_data_; }
  CFormcalc_ErrorSink* Sink() { return sink_ ? sink_ : &own_sink_; }
  void SetSink(CFormcalc_ErrorSink* sink) { sink_ = sink; }
  // Enters the run in its context's run map for its host data; the entry it
  // replaces (a run nested with the same host data) comes back at the end.
  void Register();

  // The scope stack, bottom first. Owned entries (block scopes) die when
  // popped or with the run.
  void PushScope(CFormcalc_Object* scope);
  void PushOwnedScope(std::unique_ptr<CFormcalc_Object> scope);
  // Pops the top; false when the stack is empty.
  bool PopScope();
  // Pops down to height entries.
  void TruncateScopes(size_t height);
  size_t ScopeCount() const { return scopes_.size(); }
  CFormcalc_Object* ScopeAt(size_t index) const { return scopes_[index].object; }
  CFormcalc_Object* TopScope() const { return scopes_.empty() ? nullptr : scopes_.back().object; }
  CFormcalc_Object* BottomScope() const {
    return scopes_.empty() ? nullptr : scopes_.front().object;
  }

  // Objects made during the run; the class destroy callback runs and the
  // object is deleted at the end of the run.
  void AdoptObject(std::unique_ptr<CFormcalc_Object> object);
  // A value that lives as long as the run, for references to point at.
  // Borrowed: valid until the run ends.
  CFormcalc_Value* MakeRefTarget(const CFormcalc_Value& value);
  // The same for an object someone else owns (the this object): only its
  // destroy callback runs at the end of the run.
  void AddRunObject(CFormcalc_Object* object);
  CFormcalc_Object* global_scope = nullptr;
  CFormcalc_Object* this_object = nullptr;
  CFormcalc_Object* global_class_object = nullptr;

  // Run budget hooks: a countdown taken on every backward jump and every
  // call (negative: unlimited), and a stop flag another thread may set.
  int64_t budget = -1;
  std::atomic<bool> stop{false};
  int call_depth = 0;
  // With a deadline (monotonic ms, 0: none) a spent countdown reads the
  // clock and is re-armed until the deadline passes.
  uint64_t deadline_ms = 0;

 private:
  struct Scope {
    CFormcalc_Object* object;
    bool owned;
  };
  CFormcalc_Context* context_;
  void* host_data_;
  CFormcalc_ErrorSink* sink_ = nullptr;
  CFormcalc_ErrorSink own_sink_;
  bool registered_ = false;
  CFormcalc_ExecContext* previous_run_ = nullptr;
  struct RunObject {
    CFormcalc_Object* object;
    bool owned;
  };
  std::vector<Scope> scopes_;
  std::vector<RunObject> objects_;
  std::vector<std::unique_ptr<CFormcalc_Value>> ref_targets_;
};

class IXFA_LocaleProvider;
class IXFA_Locale;

// The engine's state of one thread: its contexts by key, the innermost run,
// the locale provider and the script locale.
struct CFormcalc_EngineState {
  std::map<CFormcalc_RuntimeKey*, std::unique_ptr<CFormcalc_Context>> contexts;
  CFormcalc_ExecContext* current_run = nullptr;
  IXFA_LocaleProvider* locale_provider = nullptr;
  IXFA_Locale* script_locale = nullptr;
  // Asked before get, post and put contact a host (none: every request is
  // refused).
  int (*url_consent)(void* user_data, const char16_t* url, const char16_t* method) = nullptr;
  void* url_consent_data = nullptr;
};

// The calling thread's state; 64 threads at most get one (null for others).
CFormcalc_EngineState* FM_GetThreadState();
// Frees every thread's slot (and what its state held); keep_calling gives
// the calling thread a fresh one.
void FM_ResetThreadStates(bool keep_calling);

// The execution context of the innermost run on the calling thread, or null.
CFormcalc_ExecContext* FM_GetCurrentRun();
// Makes a run current on this thread for its lifetime (runs nest).
class CFormcalc_CurrentRun {
 public:
  explicit CFormcalc_CurrentRun(CFormcalc_ExecContext* run);
  ~CFormcalc_CurrentRun();
  CFormcalc_CurrentRun(const CFormcalc_CurrentRun&) = delete;
  CFormcalc_CurrentRun& operator=(const CFormcalc_CurrentRun&) = delete;

 private:
  CFormcalc_ExecContext* previous_;
};

// Contexts of the calling thread by key.
CFormcalc_Context* FM_CreateContext(CFormcalc_RuntimeKey* key);
CFormcalc_Context* FM_GetContext(CFormcalc_RuntimeKey* key);
void FM_DestroyContext(CFormcalc_RuntimeKey* key);
// Index of the new class; -1 when the name exists or the key has no context.
int FM_DefineClass(CFormcalc_RuntimeKey* key, std::u16string_view name, int global,
                   FM_ConstructCallback construct, FM_DestroyCallback destroy);
// 0, or 1 when the record could not be stored (no such class).
int FM_DefineProperty(CFormcalc_RuntimeKey* key, int class_index, std::u16string_view name,
                      FM_PropertyCallback getter, FM_PropertyCallback setter);
int FM_DefineMethod(CFormcalc_RuntimeKey* key, int class_index, std::u16string_view name,
                    FM_MethodCallback callback, int max_args);
int FM_SetDynamicHandlers(CFormcalc_RuntimeKey* key, int class_index,
                          FM_HasPropertyCallback has_property,
                          FM_DynamicPropertyCallback get_property,
                          FM_DynamicPropertyCallback put_property);
int FM_FindClass(CFormcalc_RuntimeKey* key, std::u16string_view name);
// Adds a class defined once for every context (immutable from now on: a
// context that changes it changes its own copy). Index of the class; -1
// when the name exists, the key has no context or def is null.
int FM_AddSharedClass(CFormcalc_RuntimeKey* key, std::shared_ptr<const CFormcalc_ClassDef> def);
// The definition of a context's class, to share (the context copies it
// before changing it from then on); null for none.
std::shared_ptr<const CFormcalc_ClassDef> FM_GetSharedClass(CFormcalc_RuntimeKey* key,
                                                            int class_index);
void FM_SetGlobalClass(CFormcalc_RuntimeKey* key, int class_index);
// Ends the run in progress in the key's contexts at its next check (any
// thread may call it).
void FM_StopRun(CFormcalc_RuntimeKey* key);

#endif  // XFA_FORMCALC_CFORMCALC_CONTEXT_H_
