// The XFA DOM of one form: the package tree under a nameless top node, the
// form root the parser keeps apart, the store holding every node's values
// and the purge list of removed nodes deleted together later.
#ifndef XFA_MODEL_DOM_CXFA_DOCUMENT_H_
#define XFA_MODEL_DOM_CXFA_DOCUMENT_H_

#include <unordered_set>
#include <vector>

#include "base/ckl_stringview.h"
#include "base/kl_types.h"
#include "xfa/model/dom/cxfa_nodedatastore.h"

class CXFA_Node;
class CXFA_NodeFactory;
class IXFA_DocumentParser;
class IXFA_FormDocNotify;
struct XFA_PacketInfo;

class CXFA_Document {
 public:
  // The parser is not owned; it gives the factory, the notify object and
  // lazy child loading.
  explicit CXFA_Document(IXFA_DocumentParser* parser);
  ~CXFA_Document();
  CXFA_Document(const CXFA_Document&) = delete;
  CXFA_Document& operator=(const CXFA_Document&) = delete;

  IXFA_DocumentParser* GetParser() const { return parser_; }
  CXFA_NodeFactory* GetFactory() const;
  IXFA_FormDocNotify* GetNotify() const;
  CXFA_NodeDataStore* GetStore() { return &store_; }
  CXFA_Node* GetRoot() const { return top_; }

  CXFA_Node* GetPacket(CKL_WideStringView name);
  CXFA_Node* GetOrCreatePacket(CKL_WideStringView name);
  bool RemovePacket(CKL_WideStringView name);
  KL_INT32 CountPackets();
  CXFA_Node* GetPacketAt(KL_INT32 index);
  CXFA_Node* CreatePacketNode(CXFA_Node* parent, CKL_WideStringView name);

  // Deletes the previous form root.
  void SetFormRoot(CXFA_Node* node);
  CXFA_Node* GetFormRoot() const { return form_root_; }

  void AddPurgeNode(CXFA_Node* node);
  // Deletes the purge list's nodes; while a layout of the document lives
  // (its items point at form nodes) or a script runs (its own node, and
  // the callers above it, may be form nodes) the form nodes, and the nodes
  // that hold one, stay listed and go when the last layout goes or at the
  // next emptying.
  void ClearPurgeList();
  const std::vector<CXFA_Node*>& GetPurgeList() const { return purge_list_; }
  // A layout over the document begins and ends; see ClearPurgeList.
  void AddLayout() { ++layouts_; }
  void RemoveLayout();
  // A script of the document begins and ends; see ClearPurgeList.
  void BeginScriptRun() { ++script_runs_; }
  void EndScriptRun() {
    if (script_runs_ > 0) --script_runs_;
  }
  bool IsScriptRunning() const { return script_runs_ > 0; }

  // The instances a merge may create: at most per_manager for one instance
  // manager from its occur's initial count, and at most in_all in the form
  // built (data-bound instances count towards in_all only). Values below 1
  // keep the current limit. Never fails.
  static constexpr KL_INT32 kDefaultMaxInstancesPerManager = 10000;
  static constexpr KL_INT32 kDefaultMaxInstancesInAll = 1000000;
  void SetInstanceLimits(KL_INT32 per_manager, KL_INT32 in_all);
  KL_INT32 GetMaxInstancesPerManager() const { return max_instances_per_manager_; }
  KL_INT32 GetMaxInstancesInAll() const { return max_instances_in_all_; }
  // Counting of a merge: BuildForm starts it at zero; every instance the
  // builder creates asks for a place. False, with the cut recorded, when
  // the form already has as many as allowed.
  void StartInstanceCount();
  bool TakeInstance();
  // Records that a merge created fewer instances than the template asked.
  void NoteInstancesCut() { instances_cut_ = true; }
  // The last merge left instances out because of the limits.
  bool InstancesCut() const { return instances_cut_; }

  // Script kind 1 only: the template's "acrobat" instruction reads
  // exactly "JavaScript" "strictScoping".
  bool HasStrictScoping(KL_INT32 script_kind);

 private:
  // The form nodes left waiting by an emptying go once the layouts and
  // scripts have ended.
  void ReleaseWaitingForms();
  // Whether a listed node lies below node; true also when the subtree is
  // too large to look through for less than a walk over the list.
  bool MayCoverListed(const CXFA_Node* node) const;
  void RebuildPurgeSet();

  IXFA_DocumentParser* parser_;
  CXFA_Node* form_root_ = nullptr;
  CXFA_Node* top_ = nullptr;
  CXFA_NodeDataStore store_;
  std::vector<CXFA_Node*> purge_list_;
  // The nodes of purge_list_, for lookups that do not walk the list.
  std::unordered_set<const CXFA_Node*> purge_set_;
  KL_INT32 layouts_ = 0;
  KL_INT32 script_runs_ = 0;
  bool purge_pending_ = false;
  KL_INT32 max_instances_per_manager_ = kDefaultMaxInstancesPerManager;
  KL_INT32 max_instances_in_all_ = kDefaultMaxInstancesInAll;
  KL_INT32 instances_made_ = 0;
  bool instances_cut_ = false;
};

// The one place nodes of the four kinds are allocated. New nodes are not
// linked and not initialised.
class CXFA_NodeFactory {
 public:
  virtual ~CXFA_NodeFactory() = default;
  virtual CXFA_Node* CloneNode(CXFA_Node* node, KL_UINT32 packet);
  // No packet entry: a free-XML node outside any packet.
  virtual CXFA_Node* CreateNode(CXFA_Document* document, const XFA_PacketInfo* packet,
                                CKL_WideStringView name);
  virtual CXFA_Node* CreateNodeInPacket(CXFA_Document* document, KL_UINT32 packet,
                                        CKL_WideStringView name);
  virtual CXFA_Node* CreateFormNode(CXFA_Node* template_node);
  virtual CXFA_Node* CreateInstructionNode(CXFA_Document* document, KL_UINT32 packet,
                                           CKL_WideStringView target);
};

CXFA_NodeFactory* XFA_CreateNodeFactory();

// Walks the form containers of a subtree: mode 0 pre-order, mode 1
// post-order.
class CXFA_ContainerIterator {
 public:
  virtual ~CXFA_ContainerIterator() = default;
  virtual void Release() = 0;
  virtual void Reset() = 0;
  virtual CXFA_Node* MoveToNext() = 0;
  virtual void SkipChildren(CXFA_Node* node) = 0;
};

// Null for a null root or a mode other than 0 and 1.
CXFA_ContainerIterator* XFA_CreateContainerIterator(CXFA_Node* root, KL_INT32 mode);

#endif  // XFA_MODEL_DOM_CXFA_DOCUMENT_H_
