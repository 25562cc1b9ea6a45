// SOM expression resolution over script nodes: the expression is cut into
// dot-separated steps and each step is resolved from every node the
// previous step found, with the resolve flags saying where a bare name
// may be found (XFA_RESOLVEFLAG_*).
#ifndef XFA_SCRIPT_XFA_SOMRESOLVER_H_
#define XFA_SCRIPT_XFA_SOMRESOLVER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xfa/model/script/cxfa_scriptservices.h"

class CXFA_Node;

// A node a step found or starts from: a script node, or an element of the
// DOM met while walking children, over which the script node is made only
// when something needs it (a walk passes most of what it finds on to the
// next step, which reads their DOM children directly).
class XFA_SOMNode {
 public:
  XFA_SOMNode() = default;
  explicit XFA_SOMNode(CXFA_Node* element) : element_(element) {}
  XFA_SOMNode(const CXFA_ScriptNodeRef& node);  // NOLINT: implicit by design
  XFA_SOMNode(const XFA_SOMNode&) = default;
  XFA_SOMNode(XFA_SOMNode&&) noexcept = default;
  // The script node is assigned by the rule of CXFA_ScriptNodeRef::Assign;
  // nodes that hold only their element copy it alone.
  XFA_SOMNode& operator=(const XFA_SOMNode& other) {
    if (!node_.IsNull() || !other.node_.IsNull()) node_ = other.node_;
    element_ = other.element_;
    return *this;
  }
  XFA_SOMNode& operator=(XFA_SOMNode&& other) noexcept { return *this = other; }

  // The script node, made first when only the element is held.
  const CXFA_ScriptNodeRef& Ref();
  // Borrowed: the DOM element of an element script node, null for any
  // other node.
  CXFA_Node* Element() const { return element_; }
  bool IsNull() const { return !element_ && node_.IsNull(); }
  // A new reference for an array of script nodes (null for a null node).
  CXFA_ScriptNode* NewReference();

 private:
  CXFA_ScriptNodeRef node_;
  CXFA_Node* element_ = nullptr;
};

// The state of one step: the node it is resolved from, the step text and
// its name and suffix ("[...]" or "(...)"), its level (step index plus
// recursion depth), the nodes found, the flags, and the node to resume the
// next step from after a transparent container.
struct XFA_SOMStepRecord {
  XFA_SOMStepRecord(CXFA_ScriptContext* owner, CXFA_NodeMapper* node_mapper)
      : context(owner), mapper(node_mapper) {}
  XFA_SOMStepRecord(const XFA_SOMStepRecord&) = delete;
  XFA_SOMStepRecord& operator=(const XFA_SOMStepRecord&) = delete;

  CXFA_ScriptContext* context;
  CXFA_NodeMapper* mapper;
  XFA_SOMNode node;
  std::u16string step;
  std::u16string name;
  std::u16string suffix;
  // name and suffix are cut from step (cleared when the step changes).
  bool split = false;
  int32_t level = 0;
  std::vector<XFA_SOMNode> results;
  uint32_t flags = 0;
  XFA_SOMNode resumeNode;
};

// The next step of expression from position into step (bracketed,
// parenthesised and quoted parts kept whole, "\." a literal dot, white
// space trimmed): the position after it, 0 at the end, -1 when a bracket,
// parenthesis or quote is left open.
int32_t XFA_NextSOMStep(std::u16string_view expression, int32_t position, std::u16string& step);

// Resolves record.step from record.node into record.results: positive when
// the node contributed, 0 or -1 when it did not.
int32_t XFA_ResolveSOMStep(XFA_SOMStepRecord& record);

// Selects among the results of a step by its suffix and the default index
// (the up-search stack's top among its namesakes).
void XFA_ApplySOMSuffix(XFA_SOMStepRecord& record, std::u16string_view suffix,
                        std::vector<XFA_SOMNode>& results);

// The whole resolution for a context (its roots, up-search stack,
// second-pass flag and resolution mode) with mapper for "ui" widgets:
// appends what the expression finds to results (one reference each); their
// number, or -1 for a malformed expression.
int32_t XFA_ResolveSOMExpression(CXFA_ScriptContext* context, CXFA_NodeMapper* mapper,
                                 const std::vector<CXFA_ScriptNode*>& start,
                                 CKL_WideStringView expression,
                                 std::vector<CXFA_ScriptNode*>& results, uint32_t flags);

#endif  // XFA_SCRIPT_XFA_SOMRESOLVER_H_
