#include "js/api/cjs_event.h"

#include <string_view>

#include "js/api/cjs_eventdata.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_scriptcontext.h"

namespace cjs_event {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_EventImpl, change),     JSAPI_PROPERTY(CJS_EventImpl, changeEx),
    JSAPI_PROPERTY(CJS_EventImpl, commitKey),  JSAPI_PROPERTY(CJS_EventImpl, fieldFull),
    JSAPI_PROPERTY(CJS_EventImpl, keyDown),    JSAPI_PROPERTY(CJS_EventImpl, modifier),
    JSAPI_PROPERTY(CJS_EventImpl, name),       JSAPI_PROPERTY(CJS_EventImpl, rc),
    JSAPI_PROPERTY(CJS_EventImpl, richChange), JSAPI_PROPERTY(CJS_EventImpl, richChangeEx),
    JSAPI_PROPERTY(CJS_EventImpl, richValue),  JSAPI_PROPERTY(CJS_EventImpl, selEnd),
    JSAPI_PROPERTY(CJS_EventImpl, selStart),   JSAPI_PROPERTY(CJS_EventImpl, shift),
    JSAPI_PROPERTY(CJS_EventImpl, source),     JSAPI_PROPERTY(CJS_EventImpl, target),
    JSAPI_PROPERTY(CJS_EventImpl, targetName), JSAPI_PROPERTY(CJS_EventImpl, type),
    JSAPI_PROPERTY(CJS_EventImpl, value),      JSAPI_PROPERTY(CJS_EventImpl, willCommit),
};

CJS_EventData* DataOf(CJS_ContextKey* key) {
  CJS_ScriptContext* context = JSApi_ObjectFromKey(key);
  return context ? context->GetEventData() : nullptr;
}

bool IsKeystroke(const CJS_EventData& data) {
  return std::u16string_view(data.GetName()) == u"Keystroke";
}

// A read-only member: reads store `read`, writes are refused.
template <class Read>
bool ReadOnly(CJS_ContextKey* key, CJS_PropertyValue& value, Read read) {
  CJS_EventData* data = DataOf(key);
  if (!data || value.IsSetting()) return false;
  read(*data, value);
  return true;
}

}  // namespace cjs_event

using cjs_event::DataOf;
using cjs_event::ReadOnly;

std::span<const CJS_PropertySpec> CJS_Event::GetPropertyTable() { return cjs_event::kProperties; }

bool CJS_EventImpl::change(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  CJS_EventData* data = DataOf(key);
  if (!data) return false;
  if (value.IsGetting()) {
    value.PutWideStringObject(data->GetChange());
  } else if (value.GetType() == kJSApiTypeString) {
    data->GetChange() = value.ToWideString();
  }
  return true;
}

bool CJS_EventImpl::changeEx(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutWideStringObject(data.GetChangeEx());
  });
}

bool CJS_EventImpl::commitKey(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutInt(data.GetCommitKey());
  });
}

bool CJS_EventImpl::fieldFull(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  CJS_EventData* data = DataOf(key);
  if (!data) return false;
  if (value.IsGetting()) {
    value.PutInt(data->GetFieldFull() ? 1 : 0);
    return true;
  }
  return cjs_event::IsKeystroke(*data);
}

bool CJS_EventImpl::keyDown(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutInt(data.GetKeyDown() ? 1 : 0);
  });
}

bool CJS_EventImpl::modifier(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutInt(data.GetModifier() ? 1 : 0);
  });
}

bool CJS_EventImpl::name(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutWideString(data.GetName());
  });
}

bool CJS_EventImpl::rc(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  CJS_EventData* data = DataOf(key);
  if (!data) return false;
  if (value.IsGetting())
    value.PutInt(data->GetRcRef());
  else
    data->GetRcRef() = value.ToInteger();
  return true;
}

bool CJS_EventImpl::richChange(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) {
  return true;
}

bool CJS_EventImpl::richChangeEx(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) {
  return true;
}

bool CJS_EventImpl::richValue(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) { return true; }

bool CJS_EventImpl::selEnd(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  CJS_EventData* data = DataOf(key);
  if (!data) return false;
  if (!cjs_event::IsKeystroke(*data)) return true;
  if (value.IsGetting())
    value.PutInt(data->GetSelEndRef());
  else
    data->GetSelEndRef() = value.ToInteger();
  return true;
}

bool CJS_EventImpl::selStart(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  CJS_EventData* data = DataOf(key);
  if (!data) return false;
  if (!cjs_event::IsKeystroke(*data)) return true;
  if (value.IsGetting())
    value.PutInt(data->GetSelStartRef());
  else
    data->GetSelStartRef() = value.ToInteger();
  return true;
}

bool CJS_EventImpl::shift(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutInt(data.GetShift() ? 1 : 0);
  });
}

bool CJS_EventImpl::source(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    if (Dobject* object = data.MakeSourceScriptObject()) out.PutHostObject(object);
  });
}

bool CJS_EventImpl::target(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    if (Dobject* object = data.MakeTargetScriptObject()) out.PutHostObject(object);
  });
}

bool CJS_EventImpl::targetName(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutWideStringObject(data.GetTargetName());
  });
}

bool CJS_EventImpl::type(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutWideString(data.GetType());
  });
}

bool CJS_EventImpl::value(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  CJS_EventData* data = DataOf(key);
  if (!data || std::u16string_view(data->GetType()) != u"Field" || !data->GetValueText())
    return false;
  if (value.IsGetting())
    value.PutWideStringObject(*data->GetValueText());
  else
    *data->GetValueText() = value.ToWideString();
  return true;
}

bool CJS_EventImpl::willCommit(CJS_ContextKey* key, CJS_PropertyValue& value, CKL_WideString&) {
  return ReadOnly(key, value, [](CJS_EventData& data, CJS_PropertyValue& out) {
    out.PutInt(data.GetWillCommit() ? 1 : 0);
  });
}
