// Builds the form packet from the template and binds it to the data: every
// container becomes a form node whose prototype is its template node, other
// template nodes become clones, repeatable subforms get an instance manager
// followed by their instances, and containers bind to data nodes by name
// (or through the notify object's dataRef operations when there is one).
#ifndef XFA_MODEL_DOM_CXFA_FORMBUILDER_H_
#define XFA_MODEL_DOM_CXFA_FORMBUILDER_H_

#include <vector>

#include "base/kl_types.h"

class CXFA_DataRefScope;
class CXFA_Document;
class CXFA_Node;

class CXFA_FormBuilder {
 public:
  explicit CXFA_FormBuilder(CXFA_Document* document) : document_(document) {}

  // The form root, inserted first in the package; null without a template.
  CXFA_Node* BuildForm(bool with_data);
  // Merges the template parent's children into the form parent with the
  // data scope; true when anything was bound at this level or below.
  bool Merge(CXFA_Node* template_parent, CXFA_Node* form_parent, CXFA_Node* data_scope,
             CXFA_DataRefScope* ref_scope, KL_INT32 index);
  void MergeSubtree(CXFA_Node* template_node, CXFA_Node* form_node, CXFA_Node* data_node,
                    bool bind_remaining);
  // A new instance of template_node for the instance manager (not linked).
  CXFA_Node* CreateInstance(CXFA_Node* im, CXFA_Node* template_node, bool bind_data);
  // Binds the data group's unbound data nodes to unbound form nodes of the
  // same names under form (three levels deep), then descends into groups.
  void BindRemainingData(CXFA_Node* group, CXFA_Node* form);
  // Imports the form root the parser kept (a saved form's values) into the
  // built form; with page_sets_only only its page sets.
  void ImportFormRoot(bool page_sets_only);
  CXFA_Node* FindFormNodeByName(CXFA_Node* parent, const CXFA_Node* data, bool group,
                                KL_INT32 depth);

 private:
  // The unbound data of one merge level: listed only when a child matches
  // by name; any tells whether there is some.
  struct Unbound {
    std::vector<CXFA_Node*> nodes;
    bool any = false;
  };
  CXFA_Node* FindDataMatch(CXFA_Node* template_node, CXFA_Node* data_scope, Unbound& unbound,
                           CXFA_Node*& child_scope);
  bool MergeRepeatable(CXFA_Node* template_child, CXFA_Node* form_parent, CXFA_Node* data_scope,
                       CXFA_DataRefScope* ref_scope, KL_INT32 index, Unbound& unbound);

  CXFA_Document* document_;
};

#endif  // XFA_MODEL_DOM_CXFA_FORMBUILDER_H_
