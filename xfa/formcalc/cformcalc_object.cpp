#include "xfa/formcalc/cformcalc_object.h"

#include "xfa/formcalc/cformcalc_codeunit.h"
#include "xfa/formcalc/cformcalc_context.h"
#include "xfa/formcalc/cformcalc_hostobject.h"
#include "xfa/formcalc/cformcalc_syntax.h"

uint32_t FM_HashName(std::u16string_view name) {
  uint32_t hash = 0;
  for (char16_t unit : name) hash = hash * 37 + unit;
  return hash;
}

CFormcalc_PropertyTable::~CFormcalc_PropertyTable() {
  for (auto& head : buckets_) {
    // Unlinked one by one so that long chains do not recurse.
    while (head) {
      std::unique_ptr<Node> node = std::move(head);
      head = std::move(node->next);
      if (node->owns_object && node->value.Type() == FM_VT_OBJECT) delete node->value.Object();
    }
  }
}

// Values copied from the entry (a variable given the function or method,
// the result of assigning it to itself) still point at its object, so a
// replaced object lives on until the table goes, as it would have had the
// entry kept it. Only the engine's own entries retire objects, at most one
// for each object the engine stored.
void CFormcalc_PropertyTable::RetireOwned(Node* node) {
  if (node->owns_object && node->value.Type() == FM_VT_OBJECT && node->value.Object()) {
    retired_.emplace_back(node->value.Object());
  }
  node->owns_object = false;
}

CFormcalc_PropertyTable::Node* CFormcalc_PropertyTable::FindNode(std::u16string_view name,
                                                                 uint32_t hash) const {
  for (Node* node = buckets_[hash % buckets_.size()].get(); node; node = node->next.get()) {
    if (node->hash == hash && node->key.View() == name) return node;
  }
  return nullptr;
}

int CFormcalc_PropertyTable::Insert(std::u16string_view name, const CFormcalc_Value& value,
                                    uint32_t flags) {
  uint32_t hash = FM_HashName(name);
  if (Node* node = FindNode(name, hash)) {
    if (node->flags & FM_PROP_READONLY_MASK) return FM_SET_READONLY;
    if (&node->value == &value) return FM_SET_STORED;
    CFormcalc_Value copy;
    copy.Assign(value);
    RetireOwned(node);
    node->value.MoveFrom(copy);
    return FM_SET_STORED;
  }
  auto node = std::make_unique<Node>();
  node->key.Assign(name);
  node->value.Assign(value);
  node->flags = flags;
  node->hash = hash;
  // A script with tens of thousands of variables must not walk chains of
  // thousands on every declaration.
  if (count_ >= 2 * buckets_.size()) Grow();
  std::unique_ptr<Node>* tail = &buckets_[hash % buckets_.size()];
  while (*tail) tail = &(*tail)->next;
  *tail = std::move(node);
  ++count_;
  return FM_SET_STORED;
}

void CFormcalc_PropertyTable::Grow() {
  std::vector<std::unique_ptr<Node>> grown(buckets_.size() * 2);
  std::vector<std::unique_ptr<Node>*> tails(grown.size());
  for (size_t i = 0; i < grown.size(); ++i) tails[i] = &grown[i];
  for (auto& head : buckets_) {
    while (head) {
      std::unique_ptr<Node> node = std::move(head);
      head = std::move(node->next);
      const size_t at = node->hash % grown.size();
      *tails[at] = std::move(node);
      tails[at] = &(*tails[at])->next;
    }
  }
  buckets_ = std::move(grown);
}

int CFormcalc_PropertyTable::InsertOwned(std::u16string_view name,
                                         std::unique_ptr<CFormcalc_Object> object, uint32_t flags) {
  CFormcalc_Value value;
  value.SetObject(object.get());
  uint32_t hash = FM_HashName(name);
  Node* existing = FindNode(name, hash);
  if (existing && (existing->flags & FM_PROP_READONLY_MASK)) return FM_SET_READONLY;
  int result = Insert(name, value, flags);
  if (result == FM_SET_STORED) {
    FindNode(name, hash)->owns_object = true;
    object.release();
  }
  return result;
}

bool CFormcalc_PropertyTable::Lookup(std::u16string_view name, CFormcalc_Value* out,
                                     uint32_t* flags) const {
  Node* node = FindNode(name, FM_HashName(name));
  if (!node) {
    if (out) out->SetUnset();
    if (flags) *flags = 0;
    return false;
  }
  if (out) out->Assign(node->value);
  if (flags) *flags = node->flags;
  return true;
}

CFormcalc_Value* CFormcalc_PropertyTable::Find(std::u16string_view name) {
  Node* node = FindNode(name, FM_HashName(name));
  return node ? &node->value : nullptr;
}

namespace fm_object {

void ForgetInValue(CFormcalc_Value* value, const FM_ObjectSet& dead) {
  if (value->Type() == FM_VT_OBJECT) {
    if (dead.count(value->Object())) value->SetNull();
  } else if (value->Type() == FM_VT_REFERENCE) {
    if (dead.count(value->Target())) value->SetNull();
  } else if (value->Type() == FM_VT_ARRAY) {
    for (int i = 0; i < value->ArrayCount(); ++i) {
      if (CFormcalc_Value* item = value->ArrayItem(i)) ForgetInValue(item, dead);
    }
  }
}

}  // namespace fm_object

void CFormcalc_PropertyTable::ForgetObjects(const FM_ObjectSet& dead) {
  for (const auto& retired : retired_) retired->ForgetObjects(dead);
  for (auto& head : buckets_) {
    for (Node* node = head.get(); node; node = node->next.get()) {
      if (node->owns_object && node->value.Type() == FM_VT_OBJECT) {
        if (CFormcalc_Object* owned = node->value.Object()) owned->ForgetObjects(dead);
      } else {
        fm_object::ForgetInValue(&node->value, dead);
      }
    }
  }
}

CFormcalc_Object::CFormcalc_Object(std::u16string_view name, Kind kind) : kind_(kind) {
  name_.Assign(name);
}

CFormcalc_Object::~CFormcalc_Object() = default;

void CFormcalc_Object::GetValue(CFormcalc_Value* out) {
  CFormcalc_ExecContext* run = FM_GetCurrentRun();
  if (!run) {
    out->SetUnset();
    return;
  }
  CFormcalc_Value value;
  uint32_t flags = 0;
  if (!GetProperty(run, u"{default}", &value, &flags)) value.SetNull();
  out->MoveFrom(value);
}

void CFormcalc_Object::SetValue(const CFormcalc_Value& value) {
  if (CFormcalc_ExecContext* run = FM_GetCurrentRun()) {
    SetProperty(run, u"{default}", value, 0);
  }
}

CFormcalc_Object* CFormcalc_Object::Clone() { return this; }

int CFormcalc_Object::Call(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*,
                           CFormcalc_Value*, int, CFormcalc_Value*) {
  return 1;
}

int CFormcalc_Object::SetProperty(CFormcalc_ExecContext*, std::u16string_view name,
                                  const CFormcalc_Value& value, uint32_t flags) {
  return table_.Insert(name, value, flags);
}

int CFormcalc_Object::GetProperty(CFormcalc_ExecContext*, std::u16string_view name,
                                  CFormcalc_Value* out, uint32_t* flags) {
  return table_.Lookup(name, out, flags) ? 1 : 0;
}

CFormcalc_CallableBase::CFormcalc_CallableBase(std::u16string_view name, Kind kind, int length)
    : CFormcalc_Object(name, kind) {
  CFormcalc_Value value;
  value.SetNumber(length);
  table_.Insert(u"length", value, 0);
}

CFormcalc_FunctionObject::CFormcalc_FunctionObject(std::shared_ptr<CFormcalc_FunctionDecl> decl)
    : CFormcalc_CallableBase(decl->name, kUserFunction, static_cast<int>(decl->parameters.size())),
      decl_(std::move(decl)) {}

CFormcalc_Object* CFormcalc_FunctionObject::Clone() { return new CFormcalc_FunctionObject(decl_); }

void CFormcalc_FunctionObject::ForgetObjects(const FM_ObjectSet& dead) {
  table_.ForgetObjects(dead);
  if (decl_->scope) decl_->scope->ForgetObjects(dead);
}

CFormcalc_BuiltinObject::CFormcalc_BuiltinObject(std::u16string_view name,
                                                 FM_BuiltinHandler handler, int minimum,
                                                 int maximum)
    : CFormcalc_CallableBase(name, kCallable, minimum), handler_(handler) {
  CFormcalc_Value value;
  value.SetNumber(maximum);
  table_.Insert(u"maxlength", value, 0);
}

int CFormcalc_BuiltinObject::Call(CFormcalc_ExecContext* context, CFormcalc_Object* object,
                                  CFormcalc_Object* this_object, CFormcalc_Value* result, int argc,
                                  CFormcalc_Value* args) {
  return handler_ ? handler_(context, object, this_object, result, argc, args) : 0;
}

CFormcalc_HostMethodObject::CFormcalc_HostMethodObject(std::u16string_view name,
                                                       FM_MethodCallback callback, int maximum)
    // No minimum: a method whose arguments are optional (resetData(),
    // print()) is called without any, and the host checks what it needs.
    : CFormcalc_CallableBase(name, kCallable, 0), callback_(callback) {
  CFormcalc_Value value;
  value.SetNumber(maximum);
  table_.Insert(u"maxlength", value, 0);
}

int CFormcalc_HostMethodObject::Call(CFormcalc_ExecContext* context, CFormcalc_Object* object,
                                     CFormcalc_Object* this_object, CFormcalc_Value* result,
                                     int argc, CFormcalc_Value* args) {
  if (!callback_) return 0;
  CFormcalc_Value error;
  callback_(context ? context->HostData() : nullptr, object, this_object, name_, result, argc, args,
            &error);
  if (error.Type() != FM_VT_STRING) return 0;
  if (context) context->Sink()->ReportHostError(error.String()->View());
  return 1;
}

bool FM_CompareHostObjects(void* host_data, CFormcalc_Object* first, CFormcalc_Object* second) {
  auto* host =
      first && first->IsHostObject() ? dynamic_cast<CFormcalc_HostObject*>(first) : nullptr;
  if (!host || !host->GetCompare()) return false;
  int same = 0;
  host->GetCompare()(host_data, first, second, &same);
  return same != 0;
}
