// A script runtime for the form tests, installed through the script
// services. Its scripts are lines of a tiny command language:
//   return TEXT | null       the run's value
//   fail                     the run fails
//   log                      records "TYPE NAME" (event type, this node's name)
//   touch SOM                the run reads the nodes SOM finds
//   set SOM TEXT             the found field's value becomes TEXT
//   content SOM TEXT         the found node's content becomes TEXT
//   add SOM                  a new instance for the found instance manager
//   remove SOM INDEX         the instance manager loses that instance
//   update                   the document's first view updates the form
//   reset                    the document's first view resets the form
//   relayout                 the document's first view merges and lays out anew
// Its SOM resolver finds dotted names with "[N]" and "[*]" from "$form.",
// "$data." and "$record." (the default start): a form node by its name
// attribute, looking into unnamed subforms, a data node by its tag.
#ifndef XFA_MODEL_TESTS_XFA_TEST_RUNTIME_H_
#define XFA_MODEL_TESTS_XFA_TEST_RUNTIME_H_

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"

namespace xfa_test_runtime {

// An index of a name or command; text that is no number counts as 0 (the
// runtime reads fuzzed forms too, so nothing here may throw).
inline int ToIndex(const std::string& text) {
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

inline std::string Narrow(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) out.push_back(static_cast<char>(text[i]));
  return out;
}
inline CKL_WideString Widen(const std::string& text) {
  std::u16string wide(text.begin(), text.end());
  return CKL_WideString(wide.c_str(), static_cast<int>(wide.size()));
}

struct State {
  CXFA_FormDocument* form = nullptr;
  std::vector<std::string> log;
  int runs = 0;
};
inline State g_state;

inline CKL_WideString NameOf(CXFA_Node* node) {
  if (node->GetKind() == XFA_NODEKIND_FreeXML) return node->GetClassNameString();
  CKL_WideString name;
  node->GetAttribute(u"name", name, false, true);
  return name;
}

// The children of parent called name, looking through unnamed form
// subforms.
inline void ChildrenNamed(CXFA_Node* parent, const CKL_WideString& name,
                          std::vector<CXFA_Node*>& out) {
  for (CXFA_Node* child = parent->GetFirstChild(); child; child = child->GetNextSibling()) {
    const CKL_WideString own = NameOf(child);
    if (own == name) {
      out.push_back(child);
    } else if (own.IsEmpty() && child->GetKind() == XFA_NODEKIND_Form) {
      ChildrenNamed(child, name, out);
    }
  }
}

inline int32_t Resolve(CXFA_Node* start, const CKL_WideString& expression, uint32_t,
                       std::vector<CXFA_Node*>& found) {
  CXFA_Document* dom = g_state.form ? g_state.form->GetXFADocument() : nullptr;
  if (!dom) return 0;
  std::string text = Narrow(expression);
  std::vector<CXFA_Node*> current;
  CXFA_Node* data = dom->GetPacket(u"data");
  CXFA_Node* record =
      data ? data->GetRelatedNode(XFA_RELATION_FirstChild, XFA_NODEKIND_FreeXML) : nullptr;
  auto take = [&](const char* prefix, CXFA_Node* root) {
    const std::string p(prefix);
    if (text + "." == p) {
      text.clear();
    } else if (text.rfind(p, 0) == 0) {
      text = text.substr(p.size());
    } else {
      return false;
    }
    if (root) current.push_back(root);
    return true;
  };
  if (!take("$form.", dom->GetPacket(u"form")) && !take("$data.", data) &&
      !take("$record.", record)) {
    if (start)
      current.push_back(start);
    else if (record)
      current.push_back(record);
  }
  std::istringstream segments(text);
  std::string segment;
  while (std::getline(segments, segment, '.') && !current.empty()) {
    std::string name = segment;
    int index = 0;
    bool all = false;
    if (size_t open = segment.find('['); open != std::string::npos) {
      name = segment.substr(0, open);
      const std::string inside = segment.substr(open + 1, segment.size() - open - 2);
      if (inside == "*")
        all = true;
      else
        index = ToIndex(inside);
    }
    std::vector<CXFA_Node*> next;
    for (CXFA_Node* node : current) {
      std::vector<CXFA_Node*> named;
      ChildrenNamed(node, Widen(name), named);
      if (all)
        next.insert(next.end(), named.begin(), named.end());
      else if (index >= 0 && index < static_cast<int>(named.size()))
        next.push_back(named[static_cast<size_t>(index)]);
    }
    current.swap(next);
  }
  found.insert(found.end(), current.begin(), current.end());
  return static_cast<int32_t>(current.size());
}

class ScriptNode final : public CXFA_ScriptNode {
 public:
  explicit ScriptNode(CXFA_Node* node) : node_(node) {}
  int32_t GetKind() override { return 1; }
  CXFA_Node* GetXFANode() override { return node_; }
  void GetString(CKL_WideString&) override {}
  void* GetUserData(uint32_t) override { return nullptr; }

 private:
  CXFA_Node* node_;
};

class Value final : public CXFA_ScriptValue {
 public:
  int32_t GetType() override { return type; }
  void ToString(CKL_WideString& out) override { out = Widen(text); }
  void Release() override { delete this; }
  int32_t type = 8;
  std::string text;
};

class Context final : public CXFA_ScriptContext {
 public:
  void SetModelProvider(CXFA_ScriptModelProvider*) override {}
  void Init(CXFA_ScriptRuntime*, const CXFA_ScriptNodeRef& container) override {
    this_node = container.GetXFANode();
  }
  void SetLocale(IXFA_Locale*) override {}
  void SetEventParam(CXFA_EventParam* param) override { event = param; }
  void SetScriptNode(const CXFA_ScriptNodeRef&) override {}
  void SetNodeObjectCache(CXFA_ScriptObjectCache*) override {}
  void CollectTouchedNodes(std::vector<CXFA_ScriptNodeRef>* list) override { touched = list; }
  void AddDefaultStartNode(std::vector<CXFA_ScriptNodeRef>&) override {}
  int32_t ResolveObjects(const std::vector<CXFA_ScriptNodeRef>&, const CKL_WideString&, uint32_t,
                         std::vector<CXFA_ScriptNodeRef>&) override {
    return 0;
  }
  CXFA_Node* this_node = nullptr;
  CXFA_EventParam* event = nullptr;
  std::vector<CXFA_ScriptNodeRef>* touched = nullptr;
};

class Runner final : public CXFA_ScriptRunner {
 public:
  CXFA_ScriptContext* CreateContext() override { return &context_; }
  void SetEventParam(CXFA_EventParam*) override {}
  bool Run(const CKL_WideString& script, CKL_WideString&, CXFA_ScriptValue* result,
           void*) override {
    ++g_state.runs;
    auto* value = static_cast<Value*>(result);
    std::istringstream lines(Narrow(script));
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string command;
      std::string som;
      words >> command >> som;
      std::string rest;
      std::getline(words >> std::ws, rest);
      std::vector<CXFA_Node*> found;
      if (!som.empty() && command != "return") Resolve(context_.this_node, Widen(som), 0, found);
      CXFA_Node* first = found.empty() ? nullptr : found.front();
      if (command == "fail") return false;
      if (command == "log") {
        g_state.log.push_back(std::to_string(context_.event ? context_.event->type : -1) + " " +
                              (context_.this_node ? Narrow(NameOf(context_.this_node)) : ""));
      } else if (command == "touch") {
        for (CXFA_Node* node : found) {
          if (context_.touched)
            context_.touched->push_back(CXFA_ScriptNodeRef::CreateForNode(node));
        }
      } else if (command == "set" && first) {
        if (CXFA_WidgetData* data = CXFA_WidgetData::FromNode(first))
          data->SetValueText(Widen(rest), kXFAValueRaw, -1);
      } else if (command == "content" && first) {
        first->SetContent(Widen(rest), true);
      } else if (command == "add" && first) {
        CXFA_Node::InsertInstance(first, CXFA_Node::CountInstances(first), true);
      } else if (command == "remove" && first) {
        CXFA_Node::RemoveInstance(first, ToIndex(rest));
      } else if (command == "update") {
        if (CXFA_DocView* view = g_state.form ? g_state.form->GetFirstDocView() : nullptr)
          view->UpdateForm();
      } else if (command == "relayout") {
        if (CXFA_DocView* view = g_state.form ? g_state.form->GetFirstDocView() : nullptr)
          view->ReloadLayout();
      } else if (command == "reset") {
        if (CXFA_DocView* view = g_state.form ? g_state.form->GetFirstDocView() : nullptr)
          view->ResetData(nullptr);
      } else if (command == "return") {
        if (som == "null") {
          value->type = 7;
        } else {
          value->type = 1;
          value->text = rest.empty() ? som : som + " " + rest;
        }
      }
    }
    return true;
  }
  void Release() override { delete this; }

 private:
  Context context_;
};

class Runtime final : public CXFA_FormCalcRuntime {
 public:
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  void SetOwner(CXFA_ScriptProvider*) override {}
  CXFA_ScriptContext* CreateContext() override { return &context_; }
  void DestroyContext() override {}
  void* FindClass(const char*) override { return nullptr; }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return new Runner(); }
  CXFA_ScriptValue* NewValue() override { return new Value(); }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override {}

 private:
  Context context_;
};

inline Runtime g_runtime;

inline const XFA_ScriptServices kServices = {
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    []() -> CXFA_FormCalcRuntime* { return &g_runtime; },
    [](CXFA_FormCalcRuntime*) {},
    [](IXFA_LocaleProvider*) {},
    nullptr,
    [](CXFA_Node* node) -> CXFA_ScriptNode* { return new ScriptNode(node); },
    nullptr,
    Resolve,
    // Its resolver takes the document from the installed form.
    nullptr,
};

// Installs the runtime for the form (borrowed) until the object ends.
class Installed {
 public:
  explicit Installed(CXFA_FormDocument* form) {
    g_state = State();
    g_state.form = form;
    XFA_SetScriptServices(&kServices);
  }
  ~Installed() {
    XFA_SetScriptServices(nullptr);
    g_state = State();
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

}  // namespace xfa_test_runtime

#endif  // XFA_MODEL_TESTS_XFA_TEST_RUNTIME_H_
