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
class CXFA_Document;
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
// This base registers nothing and makes no contexts; the scripting runtime
// implements it.
class CXFA_ScriptProvider {
 public:
  // Registers every binding class into the runtime; the answer of the last
  // registration.
  virtual int32_t RegisterClasses(CXFA_ScriptRuntime* /*runtime*/) { return -1; }
  // Gives the runner a new context set up for its runtime's language.
  virtual void CreateScriptContext(CXFA_ScriptRunner* /*runner*/) {}
  // Releases the runner's context; the runner keeps the dangling pointer,
  // so only the runner's destructor calls it.
  virtual void DestroyScriptContext(CXFA_ScriptRunner* /*runner*/) {}
  // Owned by the caller: a subform object of the container of a script
  // inside "variables"; null in every other case.
  virtual CXFA_ScriptEngineObject* GetVariablesObject(CXFA_ScriptRunner* /*runner*/,
                                                      CXFA_ScriptEngineObject* /*object*/) {
    return nullptr;
  }
  // The run's this node becomes the node behind the object.
  virtual void SetThisFromObject(CXFA_ScriptRunner* /*runner*/,
                                 CXFA_ScriptEngineObject* /*object*/) {}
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
  // The "sourceSet" packet's root element and the signature pseudo-model.
  virtual void GetSourceSetRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetSignatureModel(CXFA_ScriptNodeRef& out) { out.Release(); }

  // Packet indexes of GetPacketRoot.
  static constexpr int32_t kTemplatePacket = 0;
  static constexpr int32_t kFormPacket = 1;
  static constexpr int32_t kConfigPacket = 2;
  static constexpr int32_t kLocaleSetPacket = 3;
  static constexpr int32_t kDataPacket = 4;
  static constexpr int32_t kDataDescriptionPacket = 5;
  static constexpr int32_t kConnectionSetPacket = 6;
  static constexpr int32_t kDatasetsPacket = 7;
  static constexpr int32_t kSourceSetPacket = 8;
  // An element script node over the packet's root element, asked of the
  // application's document handler for the view's form document; empty
  // without a view or when the document has no such packet.
  void GetPacketRoot(CXFA_ScriptNodeRef& out, int32_t packet);

 private:
  CXFA_App* app_;
  CXFA_DocView* view_;
};

// SOM resolve flags: where a bare name of a step may be found.
constexpr uint32_t XFA_RESOLVEFLAG_Children = 0x001;
constexpr uint32_t XFA_RESOLVEFLAG_ClassName = 0x002;
constexpr uint32_t XFA_RESOLVEFLAG_Properties = 0x004;
constexpr uint32_t XFA_RESOLVEFLAG_PropertyChildren = 0x008;
constexpr uint32_t XFA_RESOLVEFLAG_PropertiesFirst = 0x010;
constexpr uint32_t XFA_RESOLVEFLAG_Siblings = 0x020;
constexpr uint32_t XFA_RESOLVEFLAG_Parent = 0x040;
constexpr uint32_t XFA_RESOLVEFLAG_Reserved = 0x080;
constexpr uint32_t XFA_RESOLVEFLAG_AllNamesakes = 0x100;
constexpr uint32_t XFA_RESOLVEFLAG_Self = 0x200;
constexpr uint32_t XFA_RESOLVEFLAG_ResumeAfterTransparent = 0x400;
// The callers' words: resolveNode, resolveNodes, the two passes of a
// dynamic member of a script object.
constexpr uint32_t XFA_RESOLVE_ResolveNode = 0x6D;
constexpr uint32_t XFA_RESOLVE_ResolveNodes = 0x65;
constexpr uint32_t XFA_RESOLVE_DynamicMember = 0x0D;
constexpr uint32_t XFA_RESOLVE_DynamicMemberUp = 0x60;

// Resolution modes of CXFA_ScriptContext::SetResolutionMode.
constexpr int32_t XFA_RESOLVEMODE_Other = 0;
constexpr int32_t XFA_RESOLVEMODE_FormCalc = 1;
constexpr int32_t XFA_RESOLVEMODE_JavaScript = 2;

// The state of one script run: the this node, the node the next native
// object is bound to, the nodes of the last lookups, the event, the nodes
// a run reads, SOM resolution, and the model roots through the model
// provider. Root operations write a new reference into out (a null handle
// without provider or root). This base answers as a context without
// anything set; the scripting runtime implements it. The older operations
// at the end forward to their newer names.
class CXFA_ScriptContext {
 public:
  // 1. Destroys the context.
  virtual void Release() {}
  // 2. Not owned.
  virtual void SetModelProvider(CXFA_ScriptModelProvider* /*provider*/) {}
  // 3. This node and pending node; with a runtime its context class
  // becomes the node's binding class (-1 when there is none).
  virtual void SetThisNode(CXFA_ScriptRuntime* /*runtime*/, const CXFA_ScriptNodeRef& /*node*/) {}
  // 4. Borrowed.
  virtual CXFA_App* GetApp() { return nullptr; }
  virtual void GetThisNode(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void SetPendingNode(const CXFA_ScriptNodeRef& /*node*/) {}
  virtual void GetPendingNode(CXFA_ScriptNodeRef& out) { out.Release(); }
  // 8. Borrowed.
  virtual CXFA_DocView* GetDocView() { return nullptr; }
  virtual CXFA_ScriptRuntime* GetFormCalcRuntime() { return nullptr; }
  virtual void SetJavaScriptFlag(int32_t /*flag*/) {}
  virtual int32_t IsJavaScript() { return 0; }
  virtual void SetFormCalcRuntime(CXFA_ScriptRuntime* /*runtime*/) {}
  virtual CXFA_ScriptRuntime* GetJavaScriptRuntime() { return nullptr; }
  virtual void SetJavaScriptRuntime(CXFA_ScriptRuntime* /*runtime*/) {}
  // 15. Copies the nodes (one reference each) after emptying the list.
  virtual void SetResolvedNodes(const std::vector<CXFA_ScriptNode*>& /*nodes*/) {}
  // 16-18. The context's own arrays (script nodes hold one reference each;
  // created DOM nodes are deleted at the end of the run unless the
  // document took them).
  virtual std::vector<CXFA_ScriptNode*>* GetResolvedNodes() { return nullptr; }
  virtual std::vector<CXFA_Node*>* GetCreatedNodes() { return nullptr; }
  virtual std::vector<CXFA_ScriptNode*>* GetExtraNodes() { return nullptr; }
  virtual void SetScriptObjectCache(CXFA_ScriptObjectCache* /*cache*/) {}
  virtual CXFA_ScriptObjectCache* GetScriptObjectCache() { return nullptr; }
  virtual int32_t HasPendingList() { return 0; }
  virtual void SetPendingListFlag(int32_t /*flag*/) {}
  // 23. Owned by the context while set; a list replaced before it was
  // used is released, and null clears the slot once an object took it.
  virtual void SetPendingList(CXFA_ScriptEngineObject* /*list*/) {}
  virtual CXFA_ScriptEngineObject* GetPendingList() { return nullptr; }
  // 25-37.
  virtual void GetFormRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetTemplateRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetConfigRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetLocaleSetRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetDataRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetDatasetsRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetDataDescriptionRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetConnectionSetRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetHostRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetEventRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetLayoutRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetXFARoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetRecordRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  // The "$sourceSet" and "$signature" roots.
  virtual void GetSourceSetRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  virtual void GetSignatureRoot(CXFA_ScriptNodeRef& out) { out.Release(); }
  // 38, 39. Borrowed.
  virtual void SetEventInfo(CXFA_EventParam* /*event*/) {}
  virtual CXFA_EventParam* GetEventInfo() { return nullptr; }
  // 40, 41. The caller's list (borrowed) that native code appends every
  // node a script reads or writes to; null stops the recording.
  virtual void SetAccessedNodeList(std::vector<CXFA_ScriptNodeRef>* /*list*/) {}
  virtual std::vector<CXFA_ScriptNodeRef>* GetAccessedNodeList() { return nullptr; }
  virtual std::vector<CXFA_ScriptNode*>* GetUpSearchStack() { return nullptr; }
  virtual void SetSecondPass(int32_t /*flag*/) {}
  virtual int32_t IsSecondPass() { return 0; }
  virtual int32_t GetResolutionMode() { return 0; }
  virtual void SetResolutionMode(int32_t /*mode*/) {}
  // 47. FormCalc runs only: the engine's script locale of this thread.
  virtual void SetScriptLocale(IXFA_Locale* /*locale*/) {}
  virtual bool HasStrictScoping() { return false; }
  // 49. 1 with the first node found in out; otherwise ResolveObjects'
  // answer and out unchanged.
  virtual int32_t ResolveSingle(const std::vector<CXFA_ScriptNode*>& /*start*/,
                                CKL_WideStringView /*expression*/, CXFA_ScriptNodeRef& /*out*/,
                                uint32_t /*flags*/) {
    return 0;
  }
  // 50. Appends what the expression finds from the start nodes (an empty
  // list starts at "xfa"), one reference each; their number, or -1 for a
  // malformed expression.
  virtual int32_t ResolveObjects(const std::vector<CXFA_ScriptNode*>& /*start*/,
                                 CKL_WideStringView /*expression*/,
                                 std::vector<CXFA_ScriptNode*>& /*results*/, uint32_t /*flags*/) {
    return 0;
  }

  // The document layer's names of the operations above.
  virtual void Init(CXFA_ScriptRuntime* runtime, const CXFA_ScriptNodeRef& container) {
    SetThisNode(runtime, container);
  }
  virtual void SetLocale(IXFA_Locale* locale) { SetScriptLocale(locale); }
  virtual void SetEventParam(CXFA_EventParam* param) { SetEventInfo(param); }
  // The script element the next native object (the run's this object) is
  // bound to.
  virtual void SetScriptNode(const CXFA_ScriptNodeRef& script) { SetPendingNode(script); }
  virtual void SetNodeObjectCache(CXFA_ScriptObjectCache* cache) { SetScriptObjectCache(cache); }
  virtual void CollectTouchedNodes(std::vector<CXFA_ScriptNodeRef>* list) {
    SetAccessedNodeList(list);
  }
  // Appends the default start node, the "xfa" root.
  virtual void AddDefaultStartNode(std::vector<CXFA_ScriptNodeRef>& start);
  virtual int32_t ResolveObjects(const std::vector<CXFA_ScriptNodeRef>& start,
                                 const CKL_WideString& expression, uint32_t options,
                                 std::vector<CXFA_ScriptNodeRef>& found);

 protected:
  virtual ~CXFA_ScriptContext() = default;
};

// The FormCalc runtime of a form document.
class CXFA_FormCalcRuntime : public CXFA_ScriptRuntime {
 protected:
  ~CXFA_FormCalcRuntime() override = default;
};

// The form document's script objects by node: the object and the runtime
// that made it. Keyed by the DOM node's address; each entry keeps a handle
// of the element's script node, whose liveness record tells whether the
// node behind the key is still the one the entry was made for (a node
// deleted by a data import or a purge may leave its address to a new one).
class CXFA_ScriptObjectCache {
 public:
  struct Entry {
    void* object = nullptr;
    bool java_script = false;
    // Null when the entry was stored without the script services.
    CXFA_ScriptNodeRef element;
  };

  // Stores the object under the element's DOM node; a live entry of that
  // key is replaced, a dead one is kept for its release at close. Nothing
  // for a handle without DOM node.
  void Add(const CXFA_ScriptNodeRef& element, void* object, bool java_script);
  // False (out arguments unchanged) when the handle has no DOM node, when
  // nothing is stored or when the stored entry's node has died.
  bool Lookup(const CXFA_ScriptNodeRef& element, void*& object, bool& java_script) const;
  // The document layer's forms of the two, by DOM node.
  void Register(CXFA_Node* node, void* object, bool java_script);
  // Borrowed: the live entry of the node, null when there is none.
  const Entry* Lookup(CXFA_Node* node) const;
  void Remove(CXFA_Node* node) { entries_.erase(node); }
  // Borrowed: every entry, live or dead, whose object is still to be
  // released; valid until the cache changes.
  std::vector<const Entry*> AllEntries() const;
  bool IsEmpty() const { return entries_.empty() && retired_.empty(); }
  // Forgets the entries whose nodes were deleted and hands them over, for
  // their objects to be released.
  std::vector<Entry> TakeDeadEntries();
  // Forgets every entry (the objects are released by whoever made them).
  void RemoveAll() {
    entries_.clear();
    retired_.clear();
  }

 private:
  static bool IsLive(CXFA_Node* key, const Entry& entry);
  void Store(CXFA_Node* key, Entry entry);

  std::unordered_map<CXFA_Node*, Entry> entries_;
  std::vector<Entry> retired_;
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
  // The same from the default start of the document's scripts (the "xfa"
  // root), for lookups that have no node to start from.
  int32_t (*resolve_som_in_document)(CXFA_Document* document, const CKL_WideString& expression,
                                     uint32_t options, std::vector<CXFA_Node*>& found);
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
// From the default start of the document's scripts; a table without its
// own entry for this is asked with a null start.
int32_t XFA_ResolveSOMInDocument(CXFA_Document* document, const CKL_WideString& expression,
                                 uint32_t options, std::vector<CXFA_Node*>& found);

#endif  // XFA_MODEL_SCRIPT_CXFA_SCRIPTSERVICES_H_
