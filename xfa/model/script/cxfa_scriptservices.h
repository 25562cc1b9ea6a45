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
#include "xfa/model/script/cxfa_scriptnode.h"
#include "xfa/model/script/cxfa_scriptruntime.h"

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

// The SOM resolution options of data binding and of form lookups.
constexpr uint32_t XFA_RESOLVE_DataBinding = 0xFFFFFF7D;
constexpr uint32_t XFA_RESOLVE_FormLookup = 0xFFFFFE7D;

// The application-wide owner of the script classes; it makes and destroys
// the script contexts of every runtime.
class CXFA_ScriptProvider {
 public:
  virtual ~CXFA_ScriptProvider() = default;
};

// The model provider of script runs: the roots scripts and SOM
// expressions start from, one set per form document. Every root operation
// writes a new reference into out; an empty handle means the root does not
// exist (yet). The scripting runtime derives the provider that builds the
// roots; this base answers empty handles.
class CXFA_ScriptModelProvider {
 public:
  // Neither is owned; both may be null.
  explicit CXFA_ScriptModelProvider(CXFA_App* app = nullptr, CXFA_DocView* view = nullptr)
      : app_(app), view_(view) {}
  // Empties the cached roots.
  virtual ~CXFA_ScriptModelProvider() = default;
  CXFA_ScriptModelProvider(const CXFA_ScriptModelProvider&) = delete;
  CXFA_ScriptModelProvider& operator=(const CXFA_ScriptModelProvider&) = delete;

  virtual CXFA_App* GetApp() { return app_; }
  virtual CXFA_DocView* GetDocView() { return view_; }
  virtual void GetFormModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetTemplateModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetConfigModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetLocaleSetRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetDataModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetDatasetsModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetDataDescription(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetConnectionSetRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetHostModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetEventModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetLayoutModel(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetXfaRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetRecord(CXFA_ScriptNodeRef& out) { out.Release(); }

  // Packet indexes of GetPacketRoot.
  static constexpr int32_t kTemplatePacket = 0;
  static constexpr int32_t kFormPacket = 1;
  static constexpr int32_t kConfigPacket = 2;
  static constexpr int32_t kLocaleSetPacket = 3;
  static constexpr int32_t kDataPacket = 4;
  static constexpr int32_t kDataDescriptionPacket = 5;
  static constexpr int32_t kConnectionSetPacket = 6;
  static constexpr int32_t kDatasetsPacket = 7;
  // An element script node over the packet's root element, asked of the
  // application's document handler for the view's form document; empty
  // without a view or when the document has no such packet.
  void GetPacketRoot(CXFA_ScriptNodeRef& out, int32_t packet);

 private:
  CXFA_App* app_;
  CXFA_DocView* view_;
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
