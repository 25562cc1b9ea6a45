#include "js/api/cjs_global.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "js/api/cjs_framework.h"
#include "js/api/cjs_globalstore.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_alloc.h"
#include "js/engine/js_engine.h"

namespace cjs_global {

constexpr CJS_MethodSpec kMethods[] = {
    JSAPI_METHOD(CJS_GlobalImpl, setPersistent, 2),
};

// Names and texts cross the store as UTF-8.
CKL_ByteString Bytes(const CKL_WideString& text) { return text.UTF8Encode(); }
std::string Key(const CKL_ByteString& name) {
  return std::string(static_cast<const char*>(name), static_cast<size_t>(name.GetLength()));
}

bool IsNamed(Dobject* object, std::u16string_view name) {
  const char16_t* class_name = object ? JSEngine_GetObjectClassName(object) : nullptr;
  return class_name && name == class_name;
}

// Fills a new plain object from the rows, nested rows as nested objects.
void RestoreObject(Dobject* object, const CJS_GlobalObjectData& rows) {
  for (int i = 0; i < rows.GetCount(); ++i) {
    const CJS_GlobalObjectRow& row = *rows.GetAt(i);
    const CKL_WideString name = row.name.UTF8Decode();
    switch (row.kind) {
      case kJSGlobalNumber:
        JSEngine_PutPropertyDouble(object, name, row.number);
        break;
      case kJSGlobalBoolean:
        JSEngine_PutPropertyBool(object, name, row.boolean ? 1 : 0);
        break;
      case kJSGlobalString:
        JSEngine_PutPropertyString(object, name, row.text.UTF8Decode());
        break;
      case kJSGlobalNull:
        JSEngine_PutPropertyNull(object, name);
        break;
      case kJSGlobalObject:
        if (Dobject* child = JSEngine_NewPlainObject()) {
          RestoreObject(child, row.object_data);
          JSEngine_PutPropertyObject(object, name, child);
        }
        break;
      default:
        break;
    }
  }
}

// What one object variable may copy into the store when its runtime ends.
// A script can build objects whose tree of references is far larger than
// the objects themselves (a = {x: a, y: a}, forty times over) or nested
// deeper than the stack allows; beyond these bounds rows are left out, so
// closing a document never hangs or overflows.
constexpr size_t kMaxCapturedRows = 65536;
constexpr size_t kMaxCapturedDepth = 200;

struct Capture {
  std::vector<Dobject*> open;  // the objects being captured, outermost first
  size_t rowsLeft = kMaxCapturedRows;
};

// A self-reference (o.self = o) or a cycle further down is left out where it
// closes; without that the capture would never end.
void CaptureObject(Dobject* object, CJS_GlobalObjectData& rows, Capture& capture) {
  const int32_t count = JSEngine_EnumProperties(object, nullptr, nullptr);
  if (count <= 0) return;
  std::vector<JSValue*> names(static_cast<size_t>(count));
  std::vector<JSValue*> values(static_cast<size_t>(count));
  JSEngine_EnumProperties(object, names.data(), values.data());
  std::vector<Dobject*>& open = capture.open;
  open.push_back(object);
  for (int32_t i = 0; i < count && capture.rowsLeft > 0; ++i) {
    const char16_t* name = names[i] ? JSEngine_ToString(names[i]) : nullptr;
    if (!name) continue;
    auto row = std::make_unique<CJS_GlobalObjectRow>();
    row->name = Bytes(name);
    switch (JSApi_GetValueType(values[i])) {
      case kJSApiTypeString:
        row->kind = kJSGlobalString;
        row->text = Bytes(JSEngine_ToString(values[i]));
        break;
      case kJSApiTypeNumber:
        row->kind = kJSGlobalNumber;
        row->number = JSEngine_ToNumber(values[i]);
        break;
      case kJSApiTypeBoolean:
        row->kind = kJSGlobalBoolean;
        row->boolean = JSEngine_ToBool(values[i]) != 0;
        break;
      case kJSApiTypeNull:
        row->kind = kJSGlobalNull;
        break;
      case kJSApiTypeObject: {
        Dobject* child = JSEngine_ToObject(values[i]);
        if (!child || IsNamed(child, u"Date") || open.size() > kMaxCapturedDepth ||
            std::find(open.begin(), open.end(), child) != open.end())
          continue;
        row->kind = kJSGlobalObject;
        --capture.rowsLeft;
        CaptureObject(child, row->object_data, capture);
        rows.Add(std::move(row));
        continue;
      }
      default:  // dates, host objects, undefined
        continue;
    }
    --capture.rowsLeft;
    rows.Add(std::move(row));
  }
  open.pop_back();
}

CJS_GlobalImpl* ImplOf(Dobject* object) { return JSApi_ImplOf<CJS_GlobalImpl>(object); }

}  // namespace cjs_global

void CJS_RootedObject::Reset(Dobject* object) {
  if (object == object_) return;
  if (object) JSEngine_AddRoot(object);
  if (object_) JSEngine_RemoveRoot(object_);
  object_ = object;
}

std::span<const CJS_MethodSpec> CJS_Global::GetMethodTable() { return cjs_global::kMethods; }

int CJS_Global::DefineClass(JSRuntimeKey* key, int object_type) {
  const int index =
      JSApi_DefineClass(key, CJS_GlobalImpl::kClassName, object_type,
                        JSApi_ConstructObject<CJS_Global, CJS_GlobalImpl>, JSApi_DestructObject,
                        GetConstantTable(), GetPropertyTable(), GetMethodTable());
  if (index < 0) return -1;
  if (JSEngine_DefineDynamicProperties(key, index, QueryDynamicProperty, GetDynamicProperty,
                                       PutDynamicProperty, DeleteDynamicProperty) < 0)
    return -1;
  return index;
}

int32_t CJS_Global::InitInstance(CJS_ContextKey* context_key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(context_key);
  auto* impl = static_cast<CJS_GlobalImpl*>(GetEmbedObject());
  if (context && impl) impl->AttachStore(context->GetHost());
  return 1;
}

int32_t CJS_Global::QueryDynamicProperty(void*, Dobject*, const char16_t* name) {
  return name && std::u16string_view(name) != u"setPersistent" ? 1 : 0;
}

int32_t CJS_Global::GetDynamicProperty(void* host, Dobject* object, JSValue* result,
                                       JSValue* exception, const char16_t* name) {
  CKL_WideString error;
  try {
    CJS_PropertyValue value(CJS_TypedValue::Wrap(result, 0));
    value.BeginGet();
    CJS_GlobalImpl* impl = cjs_global::ImplOf(object);
    if (impl && impl->AccessProperty(static_cast<CJS_ContextKey*>(host), name, value, error))
      return 1;
  } catch (...) {
    return JSApi_RaiseMemberError(exception, CJS_GlobalImpl::kClassName, u"GetProperty",
                                  kJSApiUnknownError);
  }
  return JSApi_RaiseMemberError(exception, CJS_GlobalImpl::kClassName, u"GetProperty", error);
}

int32_t CJS_Global::PutDynamicProperty(void* host, Dobject* object, JSValue* value_slot,
                                       JSValue* exception, const char16_t* name) {
  CKL_WideString error;
  try {
    CJS_PropertyValue value(JSApi_TypedValueFromEngine(value_slot));
    value.BeginSet();
    CJS_GlobalImpl* impl = cjs_global::ImplOf(object);
    if (impl && impl->AccessProperty(static_cast<CJS_ContextKey*>(host), name, value, error))
      return 1;
  } catch (...) {
    return JSApi_RaiseMemberError(exception, CJS_GlobalImpl::kClassName, u"PutProperty",
                                  kJSApiUnknownError);
  }
  return JSApi_RaiseMemberError(exception, CJS_GlobalImpl::kClassName, u"PutProperty", error);
}

int32_t CJS_Global::DeleteDynamicProperty(void*, Dobject* object, const char16_t* name) {
  try {
    CJS_GlobalImpl* impl = cjs_global::ImplOf(object);
    return impl && impl->DeleteVariable(cjs_global::Bytes(name)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

CJS_GlobalImpl::~CJS_GlobalImpl() {
  CommitToStore();
  variables_.clear();
  if (store_ && host_) host_->ReleaseGlobalStore();
}

void CJS_GlobalImpl::AttachStore(IJS_ScriptHost* host) {
  if (store_) return;
  host_ = host;
  store_ = host ? host->AddRefGlobalStore() : nullptr;
  if (!store_) return;
  for (int i = 0; i < store_->GetCount(); ++i) {
    const CJS_GlobalEntry& entry = *store_->GetAt(i);
    const CJS_GlobalObjectRow& data = entry.data;
    Dobject* object = nullptr;
    if (data.kind == kJSGlobalObject) {
      object = JSEngine_NewPlainObject();
      if (!object) continue;
      CJS_RootedObject keep;  // the rows may allocate enough to collect
      keep.Reset(object);
      cjs_global::RestoreObject(object, data.object_data);
      SetVariable(data.name, data.kind, 0, false, CKL_ByteString(), object, entry.persistent);
      continue;
    }
    SetVariable(data.name, data.kind, data.number, data.boolean, data.text, nullptr,
                entry.persistent);
  }
}

bool CJS_GlobalImpl::SetVariable(const CKL_ByteString& name, int32_t type, double number,
                                 bool boolean, const CKL_ByteString& text, Dobject* object,
                                 bool persistent) {
  auto& slot = variables_[cjs_global::Key(name)];
  if (!slot) {
    slot = std::make_unique<CJS_GlobalVariable>();
    slot->persistent = persistent;
  } else if (slot->deleted || slot->type != type) {
    slot->number = 0;
    slot->boolean = false;
    slot->text = CKL_ByteString();
    slot->object.Reset(nullptr);
  }
  slot->type = type;
  slot->deleted = false;
  switch (type) {
    case kJSGlobalNumber:
      slot->number = number;
      break;
    case kJSGlobalBoolean:
      slot->boolean = boolean;
      break;
    case kJSGlobalString:
      slot->text = text;
      break;
    case kJSGlobalObject:
      slot->object.Reset(object);
      break;
    default:
      break;
  }
  return true;
}

const CJS_GlobalVariable* CJS_GlobalImpl::FindVariable(const CKL_ByteString& name) const {
  auto found = variables_.find(cjs_global::Key(name));
  return found == variables_.end() || found->second->deleted ? nullptr : found->second.get();
}

bool CJS_GlobalImpl::DeleteVariable(const CKL_ByteString& name) {
  auto found = variables_.find(cjs_global::Key(name));
  if (found == variables_.end()) return false;
  found->second->deleted = true;
  found->second->object.Reset(nullptr);
  return true;
}

bool CJS_GlobalImpl::AccessProperty(CJS_ContextKey*, const CKL_WideString& name,
                                    CJS_PropertyValue& value, CKL_WideString&) {
  const CKL_ByteString bytes = cjs_global::Bytes(name);
  if (value.IsGetting()) {
    const CJS_GlobalVariable* variable = FindVariable(bytes);
    if (!variable) return true;
    switch (variable->type) {
      case kJSGlobalNumber:
        value.PutDouble(variable->number);
        break;
      case kJSGlobalBoolean:
        value.PutBool(variable->boolean);
        break;
      case kJSGlobalString:
        value.PutWideStringObject(variable->text.UTF8Decode());
        break;
      case kJSGlobalObject:
        value.PutObject(variable->object.Get());
        break;
      case kJSGlobalNull:
        value.SetNull();
        break;
      default:
        break;
    }
    return true;
  }
  switch (value.GetType()) {
    case kJSApiTypeString:
      return SetVariable(bytes, kJSGlobalString, 0, false, cjs_global::Bytes(value.ToWideString()),
                         nullptr, false);
    case kJSApiTypeNumber:
      return SetVariable(bytes, kJSGlobalNumber, value.ToDouble(), false, {}, nullptr, false);
    case kJSApiTypeBoolean:
      return SetVariable(bytes, kJSGlobalBoolean, 0, value.ToBool(), {}, nullptr, false);
    case kJSApiTypeObject: {
      Dobject* object = value.GetValue() ? JSEngine_ToObject(value.GetValue()) : nullptr;
      if (!cjs_global::IsNamed(object, u"Object") && !cjs_global::IsNamed(object, u"Array"))
        return false;
      return SetVariable(bytes, kJSGlobalObject, 0, false, {}, object, false);
    }
    case kJSApiTypeNull:
      return SetVariable(bytes, kJSGlobalNull, 0, false, {}, nullptr, false);
    case kJSApiTypeUndefined:
      DeleteVariable(bytes);
      return true;
    default:
      return false;
  }
}

bool CJS_GlobalImpl::setPersistent(CJS_ContextKey*, const CJS_ArgumentList& arguments,
                                   CJS_TypedValue&, CKL_WideString&) {
  if (arguments.GetSize() != 2) return false;
  auto found = variables_.find(cjs_global::Key(cjs_global::Bytes(arguments.GetAt(0).ToString())));
  if (found == variables_.end() || found->second->deleted) return false;
  found->second->persistent = arguments.GetAt(1).ToBool();
  return true;
}

void CJS_GlobalImpl::CommitToStore() {
  if (!store_) return;
  for (const auto& [key, variable] : variables_) {
    const CKL_ByteString name(key.data(), static_cast<int>(key.size()));
    if (variable->deleted) {
      store_->DeleteEntry(name);
      continue;
    }
    switch (variable->type) {
      case kJSGlobalNumber:
        store_->SetNumber(name, variable->number);
        break;
      case kJSGlobalBoolean:
        store_->SetBoolean(name, variable->boolean);
        break;
      case kJSGlobalString:
        store_->SetString(name, variable->text);
        break;
      case kJSGlobalObject: {
        if (!variable->object.Get()) continue;
        CJS_GlobalObjectData rows;
        cjs_global::Capture capture;
        cjs_global::CaptureObject(variable->object.Get(), rows, capture);
        store_->SetObject(name, rows);
        break;
      }
      case kJSGlobalNull:
        store_->SetNull(name);
        break;
      default:
        continue;
    }
    store_->SetPersistent(name, variable->persistent);
  }
}
