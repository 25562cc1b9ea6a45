#include "xfa/formcalc/cformcalc_hostobject.h"

namespace fm_hostobject {

// Declared members are named without the "." and "#" of the ".." and ".#"
// forms.
std::u16string_view BareName(std::u16string_view name) {
  size_t start = name.find_first_not_of(u".#");
  return start == std::u16string_view::npos ? std::u16string_view() : name.substr(start);
}

void ReportHostError(CFormcalc_ExecContext* context, const CFormcalc_Value& error) {
  if (context && error.Type() == FM_VT_STRING) {
    context->Sink()->ReportHostError(error.String()->View());
  }
}

}  // namespace fm_hostobject

CFormcalc_HostObject::CFormcalc_HostObject(CFormcalc_Context* context, int class_index)
    : CFormcalc_Object(u"FM_DKlObj", kScope), context_(context), class_index_(class_index) {}

const CFormcalc_ClassDef* CFormcalc_HostObject::Class() const {
  return context_ ? context_->GetClass(class_index_) : nullptr;
}

int CFormcalc_HostObject::GetProperty(CFormcalc_ExecContext* context, std::u16string_view name,
                                      CFormcalc_Value* out, uint32_t* flags) {
  std::u16string_view bare = fm_hostobject::BareName(name);
  if (table_.Lookup(bare, out, flags)) return 1;
  if (pending_methods_) {
    if (const CFormcalc_MemberDef* method = CFormcalc_NameTable::FindIn(*pending_methods_, bare)) {
      table_.InsertOwned(
          bare,
          std::make_unique<CFormcalc_HostMethodObject>(bare, method->method, method->max_args), 0);
      if (table_.Lookup(bare, out, flags)) return 1;
    }
  }
  const CFormcalc_ClassDef* def = Class();
  if (!context || !def) return 0;
  void* host_data = context->HostData();
  // Errors left by the handlers on reads are not reported: the read only
  // counts as not found.
  std::u16string full(name);
  if (def->has_property && def->has_property(host_data, this, full.c_str()) && def->get_property) {
    CFormcalc_Value error;
    if (def->get_property(host_data, this, out, full.c_str(), &error) == 0) return 1;
  }
  if (const CFormcalc_MemberDef* member = def->properties.Find(bare)) {
    if (member->getter) {
      CFormcalc_Value error;
      CFormcalc_String bare_name(bare);
      if (member->getter(host_data, this, out, bare_name, &error) == 0) return 1;
    }
  }
  return 0;
}

int CFormcalc_HostObject::SetProperty(CFormcalc_ExecContext* context, std::u16string_view name,
                                      const CFormcalc_Value& value, uint32_t flags) {
  std::u16string_view bare = fm_hostobject::BareName(name);
  const CFormcalc_ClassDef* def = Class();
  void* host_data = context ? context->HostData() : nullptr;
  if (context && def && def->has_property && def->put_property) {
    std::u16string full(name);
    if (def->has_property(host_data, this, full.c_str())) {
      CFormcalc_Value copy;
      copy.Assign(value);
      CFormcalc_Value error;
      if (def->put_property(host_data, this, &copy, full.c_str(), &error) == 0) {
        return FM_SET_STORED;
      }
      fm_hostobject::ReportHostError(context, error);
      return FM_SET_FAILED;
    }
  }
  if (const CFormcalc_MemberDef* member = def ? def->properties.Find(bare) : nullptr) {
    if (member->setter) {
      CFormcalc_Value copy;
      copy.Assign(value);
      CFormcalc_Value error;
      CFormcalc_String bare_name(bare);
      if (member->setter(host_data, this, &copy, bare_name, &error) == 0) return FM_SET_STORED;
      fm_hostobject::ReportHostError(context, error);
      return FM_SET_FAILED;
    }
  }
  return table_.Insert(bare, value, flags);
}

CFormcalc_GlobalScope::CFormcalc_GlobalScope(CFormcalc_Context* context)
    : CFormcalc_HostObject(context, -1) {}

CFormcalc_GlobalScope::~CFormcalc_GlobalScope() {
  if (destroy) destroy(this, owner);
}

CFormcalc_ClassSingleton::~CFormcalc_ClassSingleton() {
  if (destroy) destroy(this, owner);
}

std::unique_ptr<CFormcalc_Object> FM_MakeClassObject(CFormcalc_ExecContext* run, int class_index,
                                                     bool methods_on_first_read) {
  CFormcalc_Context* context = run ? run->Context() : nullptr;
  const CFormcalc_ClassDef* def = context ? context->GetClass(class_index) : nullptr;
  if (!def) return nullptr;
  auto object = std::make_unique<CFormcalc_ClassObject>(context, class_index);
  if (methods_on_first_read) {
    // A script reads one or two members of most of the hundreds of node
    // objects a SOM list gives it.
    object->TakeMethodsOnFirstRead(def->methods.Snapshot());
  } else {
    def->methods.ForEach([&](std::u16string_view name, const CFormcalc_MemberDef& member) {
      object->Table().InsertOwned(
          name, std::make_unique<CFormcalc_HostMethodObject>(name, member.method, member.max_args),
          0);
    });
  }
  if (def->construct) {
    CFormcalc_Object* global = run->global_scope;
    if (global && !global->IsHostObject()) global = nullptr;
    def->construct(run->HostData(), object.get(), global);
  }
  return object;
}

CFormcalc_Object* FM_CreateObject(CFormcalc_RuntimeKey* key, void* host_data, int class_index,
                                  int keep) {
  CFormcalc_Context* context = FM_GetContext(key);
  CFormcalc_ExecContext* run = context ? context->FindRun(host_data) : nullptr;
  std::unique_ptr<CFormcalc_Object> object = FM_MakeClassObject(run, class_index, true);
  CFormcalc_Object* made = object.get();
  if (!made) return nullptr;
  if (keep) {
    context->kept_objects.push_back(std::move(object));
  } else {
    run->AdoptObject(std::move(object));
  }
  return made;
}

CFormcalc_Object* FM_NewObjectInRunner(CFormcalc_RuntimeKey* key, void* host_data,
                                       int class_index) {
  CFormcalc_Context* context = FM_GetContext(key);
  if (!context || context->FindRun(host_data)) return nullptr;
  CFormcalc_ExecContext temporary(context, host_data);
  context->RegisterRun(host_data, &temporary);
  return FM_CreateObject(key, host_data, class_index, 1);
}

void FM_ReleaseObject(CFormcalc_RuntimeKey* key, CFormcalc_Object* object, void* owner) {
  auto* host = dynamic_cast<CFormcalc_HostObject*>(object);
  CFormcalc_Context* context = FM_GetContext(key);
  const CFormcalc_ClassDef* def = host && context ? context->GetClass(host->ClassIndex()) : nullptr;
  if (def && def->destroy) def->destroy(object, owner);
}

void FM_SetObjectPrivate(CFormcalc_Object* object, void* data) {
  if (auto* host = dynamic_cast<CFormcalc_HostObject*>(object)) host->SetPrivate(data);
}

void* FM_GetObjectPrivate(CFormcalc_Object* object) {
  auto* host = dynamic_cast<CFormcalc_HostObject*>(object);
  return host ? host->GetPrivate() : nullptr;
}

void FM_SetObjectCompare(CFormcalc_Object* object, FM_CompareCallback compare) {
  if (auto* host = dynamic_cast<CFormcalc_HostObject*>(object)) host->SetCompare(compare);
}
