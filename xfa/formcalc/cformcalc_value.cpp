#include "xfa/formcalc/cformcalc_value.h"

#include <cmath>

#include "xfa/formcalc/cformcalc_object.h"
#include "xfa/formcalc/fm_numtext.h"

void CFormcalc_Value::Release() {
  switch (type_) {
    case FM_VT_STRING:
      delete string_;
      break;
    case FM_VT_ARRAY:
      if (array_) {
        while (CFormcalc_Value* item = array_->Pop()) delete item;
        delete array_;
      }
      break;
    default:
      break;
  }
  type_ = FM_VT_UNSET;
  number_ = 0;
  decimals_ = 0;
}

void CFormcalc_Value::SetNull() {
  Release();
  type_ = FM_VT_NULL;
}

void CFormcalc_Value::SetNumber(double number) {
  Release();
  type_ = FM_VT_NUMBER;
  number_ = number;
}

void CFormcalc_Value::SetBoolean(int32_t value) {
  Release();
  type_ = FM_VT_BOOLEAN;
  boolean_ = value;
}

void CFormcalc_Value::SetString(std::u16string_view text) {
  auto* string = new CFormcalc_String(text);
  Release();
  type_ = FM_VT_STRING;
  string_ = string;
}

void CFormcalc_Value::SetString(const CFormcalc_String& text) {
  auto* string = new CFormcalc_String(text);
  Release();
  type_ = FM_VT_STRING;
  string_ = string;
}

void CFormcalc_Value::SetObject(CFormcalc_Object* object) {
  Release();
  type_ = FM_VT_OBJECT;
  object_ = object;
}

void CFormcalc_Value::SetArray(CFormcalc_ValueList* list) {
  Release();
  type_ = FM_VT_ARRAY;
  array_ = list;
}

void CFormcalc_Value::SetReference(CFormcalc_Value* target) {
  Release();
  type_ = FM_VT_REFERENCE;
  target_ = target;
}

void CFormcalc_Value::SetDecimal(double number, int decimals) {
  Release();
  type_ = FM_VT_DECIMAL;
  number_ = number;
  decimals_ = decimals;
}

int CFormcalc_Value::ArrayCount() const {
  return type_ == FM_VT_ARRAY && array_ ? array_->GetCount() : 0;
}

CFormcalc_Value* CFormcalc_Value::ArrayItem(int index) const {
  if (index < 0 || index >= ArrayCount()) return nullptr;
  return array_->GetAt(index);
}

void CFormcalc_Value::ArrayAppend(CFormcalc_Value* item) {
  if (type_ != FM_VT_ARRAY) SetArray(nullptr);
  if (!array_) array_ = new CFormcalc_ValueList;
  int before = array_->GetCount();
  array_->Add(item);
  if (array_->GetCount() == before) delete item;  // the list could not grow
}

void CFormcalc_Value::MoveFrom(CFormcalc_Value& src) {
  if (&src == this) return;
  Release();
  type_ = src.type_;
  number_ = src.number_;
  decimals_ = src.decimals_;
  src.type_ = FM_VT_UNSET;
  src.number_ = 0;
  src.decimals_ = 0;
}

void CFormcalc_Value::Assign(const CFormcalc_Value& src) {
  if (&src == this) return;
  // Built aside first: src may live inside this value's own array.
  CFormcalc_Value copy;
  switch (src.type_) {
    case FM_VT_NULL:
      copy.type_ = FM_VT_NULL;
      break;
    case FM_VT_NUMBER:
    case FM_VT_BOOLEAN:
    case FM_VT_DECIMAL:
    case FM_VT_OBJECT:
    case FM_VT_REFERENCE:
      copy.type_ = src.type_;
      copy.number_ = src.number_;
      copy.decimals_ = src.decimals_;
      break;
    case FM_VT_STRING:
      copy.type_ = FM_VT_STRING;
      copy.string_ = src.string_ ? new CFormcalc_String(*src.string_) : nullptr;
      break;
    case FM_VT_ARRAY:
      copy.type_ = FM_VT_ARRAY;
      copy.array_ = nullptr;
      if (src.array_) {
        copy.array_ = new CFormcalc_ValueList;
        for (int i = 0; i < src.array_->GetCount(); ++i) {
          auto* item = new CFormcalc_Value;
          if (const CFormcalc_Value* from = src.array_->GetAt(i)) item->Assign(*from);
          copy.ArrayAppend(item);
        }
      }
      break;
    default:
      break;
  }
  MoveFrom(copy);
}

void CFormcalc_Value::AssignDereferenced(const CFormcalc_Value& src) {
  if (&src == this) return;
  CFormcalc_Value copy;
  if (src.type_ == FM_VT_OBJECT) {
    DefaultValueOf(src.object_, &copy);
  } else if (src.type_ == FM_VT_ARRAY) {
    if (const CFormcalc_Value* first = src.ArrayItem(0)) {
      if (first->type_ == FM_VT_REFERENCE || first->type_ == FM_VT_ARRAY) {
        copy.Assign(*first);
      } else {
        copy.AssignDereferenced(*first);
      }
    } else {
      copy.SetArray(nullptr);
    }
  } else {
    copy.Assign(src);
  }
  MoveFrom(copy);
}

void CFormcalc_Value::Set(const CFormcalc_Value* src) {
  if (!src || src == this) return;
  if (type_ == FM_VT_REFERENCE) {
    if (src->type_ == FM_VT_REFERENCE) {
      target_ = src->target_;
      return;
    }
    CFormcalc_Value* target = Dereferenced();
    if (!target || target->IsNull()) {
      AssignDereferenced(*src);
    } else {
      target->AssignDereferenced(*src);
    }
    return;
  }
  if (src->type_ == FM_VT_REFERENCE) {
    SetReference(src->target_);
    return;
  }
  AssignDereferenced(*src);
}

const CFormcalc_Value* CFormcalc_Value::Dereferenced() const {
  const CFormcalc_Value* value = this;
  // A reference cycle cannot be made by scripts, but a bound keeps a damaged
  // chain from hanging the engine.
  for (int steps = 0; value && value->type_ == FM_VT_REFERENCE; ++steps) {
    if (steps > 1000000) return nullptr;
    value = value->target_;
  }
  return value;
}

CFormcalc_Value* CFormcalc_Value::Dereferenced() {
  return const_cast<CFormcalc_Value*>(static_cast<const CFormcalc_Value*>(this)->Dereferenced());
}

bool CFormcalc_Value::HasPayloadWord() const {
  switch (type_) {
    case FM_VT_OBJECT:
    case FM_VT_ARRAY:
    case FM_VT_REFERENCE:
      return target_ != nullptr;
    case FM_VT_DECIMAL:
      return true;
    case FM_VT_NUMBER: {
      uint64_t bits;
      static_assert(sizeof(bits) == sizeof(number_));
      __builtin_memcpy(&bits, &number_, sizeof(bits));
      return static_cast<uint32_t>(bits) != 0;
    }
    case FM_VT_BOOLEAN:
      return boolean_ != 0;
    default:
      return false;
  }
}

void CFormcalc_Value::DefaultValueOf(CFormcalc_Object* object, CFormcalc_Value* out) {
  // A host whose default value is an object (possibly the same one) would
  // otherwise send the conversions round in circles.
  thread_local int depth = 0;
  if (!object || depth >= 32) {
    out->SetNull();
    return;
  }
  ++depth;
  object->GetValue(out);
  --depth;
}

double CFormcalc_Value::ToNumber() const {
  switch (type_) {
    case FM_VT_UNSET:
      return FM_UNSET_NUMBER;
    case FM_VT_NUMBER:
    case FM_VT_DECIMAL:
      return number_;
    case FM_VT_BOOLEAN:
      return boolean_ ? 1 : 0;
    case FM_VT_STRING:
      return string_ ? FM_ParseNumber(string_->View()) : 0;
    case FM_VT_OBJECT: {
      if (!object_) return 0;
      CFormcalc_Value value;
      DefaultValueOf(object_, &value);
      return value.ToNumber();
    }
    case FM_VT_ARRAY: {
      const CFormcalc_Value* first = ArrayItem(0);
      return first ? first->ToNumber() : 0;
    }
    case FM_VT_REFERENCE: {
      const CFormcalc_Value* target = Dereferenced();
      return target ? target->ToNumber() : 0;
    }
    default:
      return 0;
  }
}

int32_t CFormcalc_Value::ToBoolean() const {
  switch (type_) {
    case FM_VT_NUMBER:
      return number_ != 0 && !std::isnan(number_);
    case FM_VT_DECIMAL:
      return number_ != 0;
    case FM_VT_BOOLEAN:
      return boolean_ != 0;
    case FM_VT_STRING:
      return string_ && FM_ParseNumber(string_->View()) != 0;
    case FM_VT_OBJECT: {
      if (!object_) return 0;
      CFormcalc_Value value;
      DefaultValueOf(object_, &value);
      return value.ToBoolean();
    }
    case FM_VT_ARRAY: {
      const CFormcalc_Value* first = ArrayItem(0);
      return first ? first->ToBoolean() : 0;
    }
    case FM_VT_REFERENCE: {
      const CFormcalc_Value* target = Dereferenced();
      return target ? target->ToBoolean() : 0;
    }
    default:
      return 0;
  }
}

CFormcalc_String CFormcalc_Value::ToStringValue() const {
  switch (type_) {
    case FM_VT_UNSET:
      return CFormcalc_String(u"undefine");
    case FM_VT_NULL:
      return CFormcalc_String(u"");
    case FM_VT_NUMBER:
      return CFormcalc_String(FM_FormatNumber(number_));
    case FM_VT_DECIMAL:
      return CFormcalc_String(FM_FormatDecimal(number_, decimals_));
    case FM_VT_BOOLEAN:
      return CFormcalc_String(boolean_ ? u"true" : u"false");
    case FM_VT_STRING:
      return string_ ? *string_ : CFormcalc_String();
    case FM_VT_OBJECT: {
      if (!object_) return CFormcalc_String();
      CFormcalc_Value value;
      DefaultValueOf(object_, &value);
      return value.ToStringValue();
    }
    case FM_VT_ARRAY: {
      const CFormcalc_Value* first = ArrayItem(0);
      return first ? first->ToStringValue() : CFormcalc_String();
    }
    case FM_VT_REFERENCE: {
      const CFormcalc_Value* target = Dereferenced();
      return target ? target->ToStringValue() : CFormcalc_String(u"");
    }
    default:
      return CFormcalc_String();
  }
}

int32_t CFormcalc_Value::IsNullImp(bool deep) const {
  switch (type_) {
    case FM_VT_NULL:
      return 1;
    case FM_VT_OBJECT: {
      if (!object_) return 1;
      CFormcalc_Value value;
      DefaultValueOf(object_, &value);
      if (value.type_ == FM_VT_STRING && (!value.string_ || value.string_->View().empty())) {
        return 1;
      }
      return value.IsNullImp(deep);
    }
    case FM_VT_REFERENCE: {
      const CFormcalc_Value* target = Dereferenced();
      return target ? target->IsNullImp(deep) : 1;
    }
    case FM_VT_ARRAY: {
      if (!deep || ArrayCount() == 0) return 0;
      for (int i = 0; i < ArrayCount(); ++i) {
        const CFormcalc_Value* item = ArrayItem(i);
        if (item && !item->IsNullImp(true)) return 0;
      }
      return 1;
    }
    default:
      return 0;
  }
}

int32_t CFormcalc_Value::IsNull() const { return IsNullImp(false); }

int32_t CFormcalc_Value::IsNullDeep() const { return IsNullImp(true); }

int32_t CFormcalc_Value::Compare(const CFormcalc_Value& other) const {
  switch (type_) {
    case FM_VT_NULL:
      return other.IsNull() ? 0 : 1;
    case FM_VT_NUMBER:
    case FM_VT_DECIMAL:
      return FM_ToInt32(number_ - other.ToNumber());
    case FM_VT_BOOLEAN:
      return FM_ToInt32(static_cast<double>(boolean_) - other.ToBoolean());
    case FM_VT_STRING: {
      CFormcalc_String mine = string_ ? *string_ : CFormcalc_String();
      return mine.Compare(other.ToStringValue());
    }
    case FM_VT_OBJECT: {
      if (!object_) return 1;
      CFormcalc_Value value;
      DefaultValueOf(object_, &value);
      return value.Compare(other);
    }
    default:
      return 1;
  }
}
