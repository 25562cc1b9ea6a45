#include "xfa/formcalc/tests/fm_test_host.h"

#include <gtest/gtest.h>

#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_interpreter.h"
#include "xfa/formcalc/tests/fm_assembler.h"

namespace {

// Destroy callbacks get no host data; tests run one host at a time.
FakeHost* g_host = nullptr;

struct Accessor {
  std::u16string base;
  enum { kNone, kAll, kIndex } kind = kNone;
  int index = 0;
};

Accessor Parse(std::u16string_view name) {
  Accessor accessor;
  size_t start = name.find_first_not_of(u".#");
  name = start == std::u16string_view::npos ? std::u16string_view() : name.substr(start);
  size_t bracket = name.find(u'[');
  accessor.base = std::u16string(name.substr(0, bracket));
  if (bracket == std::u16string_view::npos) return accessor;
  std::u16string_view inside = name.substr(bracket + 1);
  if (!inside.empty() && inside[0] == u'*') {
    accessor.kind = Accessor::kAll;
  } else {
    accessor.kind = Accessor::kIndex;
    accessor.index = std::stoi(U8(inside.substr(0, inside.find(u']'))));
  }
  return accessor;
}

FakeHost* Host(void* host_data) { return static_cast<FakeHost*>(host_data); }

int Construct(void* host_data, CFormcalc_Object* object, CFormcalc_Object*) {
  Host(host_data)->nodes.push_back(std::make_unique<FakeNode>());
  FM_SetObjectPrivate(object, Host(host_data)->nodes.back().get());
  return 0;
}

int Destroy(CFormcalc_Object* object, void*) {
  if (g_host) ++g_host->destroyed[object];
  return 0;
}

int HasProperty(void* host_data, CFormcalc_Object* object, const char16_t* name) {
  FakeHost* host = Host(host_data);
  host->has_calls.push_back(name);
  FakeNode* node = host->NodeOf(object);
  if (!node) return 0;
  if (node->claims_everything) return 1;
  Accessor accessor = Parse(name);
  if (accessor.base == u"{default}") return 1;
  if (accessor.base == u"*") return !node->children.empty();
  if (node->children.count(accessor.base) || node->properties.count(accessor.base)) return 1;
  if (host->world && object != host->world) {
    FakeNode* world = host->NodeOf(host->world);
    return world->children.count(accessor.base) != 0;
  }
  return 0;
}

int GetProperty(void* host_data, CFormcalc_Object* object, CFormcalc_Value* out,
                const char16_t* name, CFormcalc_Value*) {
  FakeHost* host = Host(host_data);
  host->get_calls.push_back(name);
  FakeNode* node = host->NodeOf(object);
  Accessor accessor = Parse(name);
  if (accessor.base == u"{default}") {
    out->SetString(node->default_value);
    return 0;
  }
  if (accessor.base == u"*") {
    out->SetArray(nullptr);
    for (auto& [child_name, children] : node->children) {
      for (CFormcalc_Object* child : children) {
        auto item = std::make_unique<CFormcalc_Value>();
        item->SetObject(child);
        out->ArrayAppend(item.release());
      }
    }
    return 0;
  }
  const std::vector<CFormcalc_Object*>* found = nullptr;
  if (auto own = node->children.find(accessor.base); own != node->children.end()) {
    found = &own->second;
  } else if (auto property = node->properties.find(accessor.base);
             property != node->properties.end()) {
    out->SetString(property->second);
    return 0;
  } else if (host->world && object != host->world) {
    FakeNode* world = host->NodeOf(host->world);
    if (auto shared = world->children.find(accessor.base); shared != world->children.end()) {
      found = &shared->second;
    }
  }
  if (!found) return 1;
  const std::vector<CFormcalc_Object*>& children = *found;
  if (accessor.kind == Accessor::kAll) {
    out->SetArray(nullptr);
    for (CFormcalc_Object* child : children) {
      auto item = std::make_unique<CFormcalc_Value>();
      item->SetObject(child);
      out->ArrayAppend(item.release());
    }
    return 0;
  }
  int index = accessor.kind == Accessor::kIndex ? accessor.index : 0;
  if (index < 0 || index >= static_cast<int>(children.size())) return 1;
  out->SetObject(children[index]);
  return 0;
}

int PutProperty(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value,
                const char16_t* name, CFormcalc_Value* error) {
  FakeHost* host = Host(host_data);
  host->put_calls.push_back(name);
  FakeNode* node = host->NodeOf(object);
  if (node->refuse_put) {
    if (!node->put_error.empty()) error->SetString(node->put_error);
    return 1;
  }
  Accessor accessor = Parse(name);
  if (accessor.base == u"{default}") {
    node->default_value = std::u16string(value->ToStringValue().View());
  } else {
    node->properties[accessor.base] = std::u16string(value->ToStringValue().View());
  }
  return 0;
}

int GetValueProperty(void* host_data, CFormcalc_Object* object, CFormcalc_Value* out,
                     const CFormcalc_String& name, CFormcalc_Value* error) {
  FakeHost* host = Host(host_data);
  host->getter_calls.push_back(std::u16string(name.View()));
  FakeNode* node = host->NodeOf(object);
  out->SetString(node->declared);
  if (node->getter_fails) {
    if (!node->getter_error.empty()) error->SetString(node->getter_error);
    return 1;
  }
  return 0;
}

int SetValueProperty(void* host_data, CFormcalc_Object* object, CFormcalc_Value* value,
                     const CFormcalc_String& name, CFormcalc_Value* error) {
  FakeHost* host = Host(host_data);
  FakeNode* node = host->NodeOf(object);
  if (node->setter_fails) {
    FM_SetErrorValue(error, u"A", u"B");
    return 1;
  }
  node->declared = std::u16string(value->ToStringValue().View());
  return 0;
}

int SumMethod(void*, CFormcalc_Object*, CFormcalc_Object*, const CFormcalc_String&,
              CFormcalc_Value* result, int argc, CFormcalc_Value* args, CFormcalc_Value*) {
  double sum = 0;
  for (int i = 0; i < argc; ++i) sum += args[i].ToNumber();
  result->SetNumber(sum);
  return 1;  // the answer is ignored
}

int FailMethod(void*, CFormcalc_Object*, CFormcalc_Object*, const CFormcalc_String& name,
               CFormcalc_Value*, int, CFormcalc_Value*, CFormcalc_Value* error) {
  FM_SetErrorValue(error, name.View(), u"refused");
  return 0;
}

int NoArgsMethod(void*, CFormcalc_Object*, CFormcalc_Object*, const CFormcalc_String&,
                 CFormcalc_Value* result, int, CFormcalc_Value*, CFormcalc_Value*) {
  result->SetNumber(42);
  return 0;
}

int DepthMethod(void*, CFormcalc_Object*, CFormcalc_Object*, const CFormcalc_String&,
                CFormcalc_Value* result, int, CFormcalc_Value*, CFormcalc_Value*) {
  result->SetNumber(FM_CurrentScopeDepth());
  return 0;
}

// Runs the host's nested script in the same context.
int NestedMethod(void* host_data, CFormcalc_Object*, CFormcalc_Object*, const CFormcalc_String&,
                 CFormcalc_Value* result, int, CFormcalc_Value*, CFormcalc_Value* error) {
  FakeHost* host = Host(host_data);
  host->this_before_nested = host->context->ThisObject();
  FM_SetContextClass(&host->key, host->node_class);
  CFormcalc_Value inner;
  CFormcalc_String text;
  if (FM_RunScript(&host->key, host_data, host->nested_script, &inner, &text, nullptr) != 0) {
    error->SetString(text);
    return 1;
  }
  host->nested_result = std::u16string(inner.ToStringValue().View());
  host->this_after_nested = host->context->ThisObject();
  result->Assign(inner);
  return 0;
}

}  // namespace

FakeHost::FakeHost() {
  g_host = this;
  context = FM_CreateContext(&key);
  node_class = FM_DefineClass(&key, u"Node", 0, Construct, Destroy);
  FM_SetDynamicHandlers(&key, node_class, HasProperty, GetProperty, PutProperty);
  FM_DefineProperty(&key, node_class, u"declared", GetValueProperty, SetValueProperty);
  FM_DefineMethod(&key, node_class, u"add", SumMethod, 2);
  FM_DefineMethod(&key, node_class, u"fail", FailMethod, -1);
  FM_DefineMethod(&key, node_class, u"none", NoArgsMethod, 0);
  FM_DefineMethod(&key, node_class, u"depth", DepthMethod, 0);
  FM_DefineMethod(&key, node_class, u"nested", NestedMethod, 0);
  FM_SetGlobalClass(&key, -1);
}

FakeHost::~FakeHost() {
  EndRun();
  FM_DestroyContext(&key);
  g_host = nullptr;
}

CFormcalc_Object* FakeHost::NewNode(const std::u16string& default_value) {
  CFormcalc_Object* object = run ? FM_CreateObject(&key, this, node_class, 0)
                                 : FM_NewObjectInRunner(&key, this, node_class);
  if (object) NodeOf(object)->default_value = default_value;
  return object;
}

FakeNode* FakeHost::NodeOf(CFormcalc_Object* object) {
  return static_cast<FakeNode*>(FM_GetObjectPrivate(object));
}

void FakeHost::AddChild(CFormcalc_Object* parent, const std::u16string& name,
                        CFormcalc_Object* child) {
  NodeOf(parent)->children[name].push_back(child);
}

void FakeHost::BeginRun() {
  run = std::make_unique<CFormcalc_ExecContext>(context, this);
  run->SetSink(&sink);
  context->RegisterRun(this, run.get());
  current = std::make_unique<CFormcalc_CurrentRun>(run.get());
  run->global_scope = context->GetGlobalScope();
  run->PushScope(run->global_scope);
  context->SetThisObject(FM_MakeClassObject(run.get(), node_class));
  root = context->ThisObject();
  run->this_object = root;
  run->AddRunObject(root);
  run->PushScope(root);
}

void FakeHost::EndRun() {
  current.reset();
  run.reset();
}

std::string FakeHost::Execute(const CFormcalc_CodeUnit& unit, CFormcalc_Value* result) {
  CFormcalc_Value ignored;
  auto frame = std::make_unique<CFormcalc_Value[]>(unit.slot_count);
  sink.Clear();
  FM_Execute(run.get(), root, result ? result : &ignored, unit, frame.get());
  return U8(sink.Text());
}

std::string FakeHost::Execute(const std::string& assembly, CFormcalc_Value* result) {
  return Execute(FM_AssembleOrDie(assembly), result);
}
