// The script services the XFA model calls: the script provider, the script
// runtimes (FormCalc, and JavaScript from the forms layer), one script run,
// script contexts and values, counted handles of script nodes, the script
// model provider and the document's cache of script objects. The scripting
// runtime implements them above the model and installs its factory table
// with XFA_SetScriptServices at start-up; without the table there is no
// script provider, no FormCalc runtime and no SOM resolution.
#ifndef XFA_MODEL_SCRIPT_CXFA_SCRIPTSERVICES_H_
#define XFA_MODEL_SCRIPT_CXFA_SCRIPTSERVICES_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/ckl_widestring.h"

class CXFA_App;
class CXFA_DocView;
class CXFA_Node;
class CXFA_ScriptContext;
class CXFA_ScriptObjectCache;
class CXFA_ScriptRuntime;
class IXFA_AppProvider;
class IXFA_Locale;
class IXFA_LocaleProvider;
struct CXFA_EventParam;

// The runtime a script object or a run belongs to.
constexpr int32_t XFA_SCRIPTLANG_FormCalc = 0;
constexpr int32_t XFA_SCRIPTLANG_JavaScript = 1;

// The SOM resolution options of data binding and of form lookups.
constexpr uint32_t XFA_RESOLVE_DataBinding = 0xFFFFFF7D;
constexpr uint32_t XFA_RESOLVE_FormLookup = 0xFFFFFE7D;

// The application-wide owner of the script classes; it makes and destroys
// the script contexts of every runtime.
class CXFA_ScriptProvider {
 public:
  virtual ~CXFA_ScriptProvider() = default;
};

// A script node: the object scripts reach, counted. Kind codes: 0
// attribute, 1 element, 2 host, 3 event, 4 layout, 5 xfa, 6 form, 7
// template, 8 config, 9 datasets, 10 dataDescription, 11 record, 12 data,
// 13 node list.
class CXFA_ScriptNode {
 public:
  virtual void Retain() = 0;
  // Drops one reference; the node is deleted at zero.
  virtual void Release() = 0;
  virtual int32_t GetKind() = 0;
  // Borrowed: the XFA node behind it, null for nodes without one.
  virtual CXFA_Node* GetXFANode() = 0;
  virtual void GetString(CKL_WideString& text) = 0;
  // The value of the named attribute or property; false when it has none.
  virtual bool GetNamedValue(const CKL_WideString& name, CKL_WideString& value) = 0;
  // A new script node (one reference) of the index-th child of that name,
  // looking into unnamed containers when asked; null when none.
  virtual CXFA_ScriptNode* FindChildByName(const CKL_WideString& name, int32_t index,
                                           bool search_unnamed) = 0;
  // Borrowed: the user data of the XFA node under the key, or null.
  virtual void* GetUserData(uint32_t key) = 0;

 protected:
  virtual ~CXFA_ScriptNode() = default;
};

// A counted handle of a script node; copies add a reference, destruction
// drops one. A null handle holds nothing.
class CXFA_ScriptNodeRef {
 public:
  CXFA_ScriptNodeRef() = default;
  // Takes over the caller's reference.
  explicit CXFA_ScriptNodeRef(CXFA_ScriptNode* node) : node_(node) {}
  CXFA_ScriptNodeRef(const CXFA_ScriptNodeRef& other);
  CXFA_ScriptNodeRef& operator=(const CXFA_ScriptNodeRef& other);
  ~CXFA_ScriptNodeRef() { Release(); }

  // A handle over an element script node of the XFA node; a null handle
  // for a null node or without the installed script services.
  static CXFA_ScriptNodeRef CreateForNode(CXFA_Node* node);

  void Release();
  // Borrowed while the handle holds it.
  CXFA_ScriptNode* Get() const { return node_; }
  bool IsNull() const { return node_ == nullptr; }
  // The value text; empty for a null handle.
  void GetString(CKL_WideString& text) const;
  // Borrowed: the XFA node, null for a null handle.
  CXFA_Node* GetXFANode() const { return node_ ? node_->GetXFANode() : nullptr; }
  // False for a null handle.
  bool GetNamedValue(const CKL_WideString& name, CKL_WideString& value) const {
    return node_ && node_->GetNamedValue(name, value);
  }
  // A null handle when there is no such child.
  CXFA_ScriptNodeRef FindChildByName(const CKL_WideString& name, int32_t index,
                                     bool search_unnamed) const {
    return CXFA_ScriptNodeRef(node_ ? node_->FindChildByName(name, index, search_unnamed)
                                    : nullptr);
  }
  void* GetUserData(uint32_t key) const { return node_ ? node_->GetUserData(key) : nullptr; }
  // Mode 1 one step, mode 2 the full expression ("xfa[0].form[0]...." for
  // a form node); false without a node or the installed services.
  bool GetSOMExpression(CKL_WideString& expression, int32_t mode) const;

 private:
  CXFA_ScriptNode* node_ = nullptr;
};

// Releases every handle and empties the array.
void XFA_ReleaseScriptNodeArray(std::vector<CXFA_ScriptNodeRef>& array);

// A value of a script run. Type codes: 0 object, 1 string, 2 number, 3
// boolean, 7 null, 8 undefined, 9 array.
class CXFA_ScriptValue {
 public:
  virtual int32_t GetType() = 0;
  virtual void ToString(CKL_WideString& text) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~CXFA_ScriptValue() = default;
};

// The model provider of script runs: the model roots scripts see.
class CXFA_ScriptModelProvider {
 public:
  // Empties the cached roots.
  virtual ~CXFA_ScriptModelProvider() = default;
};

// The state of script runs of one runtime: the this node, the locale, the
// event, the nodes a run reads, and SOM resolution.
class CXFA_ScriptContext {
 public:
  virtual void SetModelProvider(CXFA_ScriptModelProvider* provider) = 0;
  virtual void Init(CXFA_ScriptRuntime* runtime, const CXFA_ScriptNodeRef& container) = 0;
  virtual void SetLocale(IXFA_Locale* locale) = 0;
  virtual void SetEventParam(CXFA_EventParam* param) = 0;
  virtual void SetScriptNode(const CXFA_ScriptNodeRef& script) = 0;
  virtual void SetNodeObjectCache(CXFA_ScriptObjectCache* cache) = 0;
  // The nodes the run reads are appended as handles.
  virtual void CollectTouchedNodes(std::vector<CXFA_ScriptNodeRef>* list) = 0;
  // Appends the context's default start node (for ResolveObjects).
  virtual void AddDefaultStartNode(std::vector<CXFA_ScriptNodeRef>& start) = 0;
  // Resolves the expression from the start nodes; the number of handles
  // appended to found.
  virtual int32_t ResolveObjects(const std::vector<CXFA_ScriptNodeRef>& start,
                                 const CKL_WideString& expression, uint32_t options,
                                 std::vector<CXFA_ScriptNodeRef>& found) = 0;

 protected:
  virtual ~CXFA_ScriptContext() = default;
};

// One script run of a runtime.
class CXFA_ScriptRunner {
 public:
  // Borrowed: the run's context, valid until Release.
  virtual CXFA_ScriptContext* CreateContext() = 0;
  virtual void SetEventParam(CXFA_EventParam* param) = 0;
  // True when the script ran; error receives the message of a failure.
  virtual bool Run(const CKL_WideString& script, CKL_WideString& error, CXFA_ScriptValue* result,
                   void* this_object) = 0;
  virtual void Release() = 0;

 protected:
  virtual ~CXFA_ScriptRunner() = default;
};

// A native callback of a script class: (object, arguments, count, result)
// -> non-zero on success.
using XFA_ScriptNativeMethod = int32_t (*)(void* object, CXFA_ScriptValue** arguments,
                                           int32_t count, CXFA_ScriptValue* result);
using XFA_ScriptNativeGetter = int32_t (*)(void* object, CXFA_ScriptValue* result);
using XFA_ScriptNativeSetter = int32_t (*)(void* object, CXFA_ScriptValue* value);

// An engine-neutral script runtime: FormCalc (made by the scripting
// runtime) or JavaScript (made by the forms layer and handed to the form
// document).
class CXFA_ScriptRuntime {
 public:
  virtual int32_t GetLanguage() = 0;
  virtual void SetOwner(CXFA_ScriptProvider* provider) = 0;
  // Borrowed: the runtime's context, made once; null when it cannot be.
  virtual CXFA_ScriptContext* CreateContext() = 0;
  virtual void DestroyContext() = 0;
  // Borrowed: the class registered under the name, null when none.
  virtual void* FindClass(const char* name) = 0;
  virtual void SetGlobalClass(void* script_class) = 0;
  // Owned by the caller (Release); null when none can be made.
  virtual CXFA_ScriptRunner* NewScriptRunner() = 0;
  // Owned by the caller (Release).
  virtual CXFA_ScriptValue* NewValue() = 0;
  virtual void* NewObjectInRunner(CXFA_ScriptRunner* runner, void* script_class) = 0;
  virtual void ReleaseObject(void* object) = 0;

 protected:
  virtual ~CXFA_ScriptRuntime() = default;
};

// The FormCalc runtime of a form document.
class CXFA_FormCalcRuntime : public CXFA_ScriptRuntime {
 protected:
  ~CXFA_FormCalcRuntime() override = default;
};

// The form document's script objects by node: the object and the runtime
// that made it.
class CXFA_ScriptObjectCache {
 public:
  struct Entry {
    void* object = nullptr;
    bool java_script = false;
  };

  void Register(CXFA_Node* node, void* object, bool java_script) {
    entries_[node] = Entry{object, java_script};
  }
  // Null when the node has none.
  const Entry* Lookup(CXFA_Node* node) const;
  void Remove(CXFA_Node* node) { entries_.erase(node); }
  const std::unordered_map<CXFA_Node*, Entry>& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }
  // Forgets every entry (the objects are released by whoever made them).
  void RemoveAll() { entries_.clear(); }

 private:
  std::unordered_map<CXFA_Node*, Entry> entries_;
};

// The factory table the scripting runtime installs. Every entry may be
// null; the calls below then answer null, 0 or nothing.
struct XFA_ScriptServices {
  CXFA_ScriptProvider* (*create_script_provider)();
  void (*destroy_script_provider)(CXFA_ScriptProvider* provider);
  // Copies the host's message texts into the FormCalc engine and starts it.
  void (*init_formcalc_engine)(IXFA_AppProvider* host, int32_t flags);
  void (*terminate_formcalc_engine)();
  CXFA_FormCalcRuntime* (*create_formcalc_runtime)();
  void (*destroy_formcalc_runtime)(CXFA_FormCalcRuntime* runtime);
  void (*set_formcalc_locale_provider)(IXFA_LocaleProvider* provider);
  CXFA_ScriptModelProvider* (*create_model_provider)(CXFA_App* app, CXFA_DocView* view);
  // A new script node (one reference) over an XFA node.
  CXFA_ScriptNode* (*create_script_node)(CXFA_Node* node);
  // The node's SOM expression: mode 1 one step, mode 2 the whole path.
  bool (*get_som_expression)(CXFA_Node* node, int32_t mode, CKL_WideString& expression);
  // The nodes the expression finds from start, appended to found; their
  // number.
  int32_t (*resolve_som)(CXFA_Node* start, const CKL_WideString& expression, uint32_t options,
                         std::vector<CXFA_Node*>& found);
};

// The table is borrowed and must live until it is replaced; null removes it.
void XFA_SetScriptServices(const XFA_ScriptServices* services);
const XFA_ScriptServices* XFA_GetScriptServices();

// The table's entries; each answers null, 0, false or nothing without it.
CXFA_ScriptProvider* XFA_CreateScriptProvider();
void XFA_DestroyScriptProvider(CXFA_ScriptProvider* provider);
void XFA_InitFormCalcEngine(IXFA_AppProvider* host, int32_t flags);
void XFA_TerminateFormCalcEngine();
CXFA_FormCalcRuntime* XFA_CreateFormCalcRuntime();
void XFA_DestroyFormCalcRuntime(CXFA_FormCalcRuntime* runtime);
void XFA_SetFormCalcLocaleProvider(IXFA_LocaleProvider* provider);
CXFA_ScriptModelProvider* XFA_CreateScriptModelProvider(CXFA_App* app, CXFA_DocView* view);
bool XFA_GetSOMExpression(CXFA_Node* node, int32_t mode, CKL_WideString& expression);
// Borrowed: the XFA node behind a script node of kind 1 (element) or 11
// (record); null for other kinds and a null node.
CXFA_Node* XFA_GetScriptNodeXFANode(CXFA_ScriptNode* node);
int32_t XFA_ResolveSOM(CXFA_Node* start, const CKL_WideString& expression, uint32_t options,
                       std::vector<CXFA_Node*>& found);

#endif  // XFA_MODEL_SCRIPT_CXFA_SCRIPTSERVICES_H_
