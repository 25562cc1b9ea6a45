// A fake host for object and interpreter tests: one class "Node" whose
// objects stand for nodes of a small tree. Every node answers its child
// names through the dynamic handlers (b, b[2], b[*], b[+1], .b[0], #b[-1],
// *), its own "{default}" value, a declared property "value" and two
// methods. Everything the handlers see is recorded.
#ifndef XFA_FORMCALC_TESTS_FM_TEST_HOST_H_
#define XFA_FORMCALC_TESTS_FM_TEST_HOST_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_hostobject.h"

struct FakeNode {
  std::u16string default_value;
  std::map<std::u16string, std::vector<CFormcalc_Object*>> children;
  std::map<std::u16string, std::u16string> properties;
  // The declared property "declared".
  std::u16string declared;
  // Put-property refuses; with a text the refusal carries an error value.
  bool refuse_put = false;
  std::u16string put_error;
  // The declared getter of "value" fails after filling the result.
  bool getter_fails = false;
  std::u16string getter_error;
  // The declared setter of "declared" fails with the error value "A : B".
  bool setter_fails = false;
  // The has-property handler claims every name.
  bool claims_everything = false;
};

class FakeKey : public CFormcalc_RuntimeKey {
 public:
  void* GetOwnerHandle() override { return &owner; }
  int owner = 0;
};

class FakeHost {
 public:
  FakeHost();
  ~FakeHost();

  // A new node object of the run (or kept by the context outside a run).
  CFormcalc_Object* NewNode(const std::u16string& default_value = u"");
  FakeNode* NodeOf(CFormcalc_Object* object);
  void AddChild(CFormcalc_Object* parent, const std::u16string& name, CFormcalc_Object* child);

  // Starts a run: global scope, this object (a node) on the scope stack.
  void BeginRun();
  void EndRun();
  // Runs the code with the run's this object; the sink's text, or "" when
  // nothing failed.
  std::string Execute(const CFormcalc_CodeUnit& unit, CFormcalc_Value* result);
  std::string Execute(const std::string& assembly, CFormcalc_Value* result = nullptr);

  FakeKey key;
  CFormcalc_Context* context = nullptr;
  int node_class = -1;
  std::unique_ptr<CFormcalc_ExecContext> run;
  std::unique_ptr<CFormcalc_CurrentRun> current;
  CFormcalc_ErrorSink sink;
  CFormcalc_Object* root = nullptr;

  // Names a node does not know are looked up among the world's children.
  CFormcalc_Object* world = nullptr;
  // What the "nested" method runs, and what it saw.
  std::u16string nested_script;
  std::u16string nested_result;
  CFormcalc_Object* this_before_nested = nullptr;
  CFormcalc_Object* this_after_nested = nullptr;

  std::vector<std::u16string> has_calls;
  std::vector<std::u16string> get_calls;
  std::vector<std::u16string> put_calls;
  std::vector<std::u16string> getter_calls;
  std::map<const CFormcalc_Object*, int> destroyed;
  std::vector<std::unique_ptr<FakeNode>> nodes;
};

#endif  // XFA_FORMCALC_TESTS_FM_TEST_HOST_H_
