#include "js/engine/js_interpreter_ops.h"

#include <cmath>
#include <cstring>

#include "js/engine/js_error.h"
#include "js/engine/js_hostobject.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_numconv.h"
#include "js/engine/js_object.h"
#include "js/engine/js_string.h"

namespace js_ops {

JSString* Concat(const JSString* left, const JSString* right) {
  return JSString::Concat(left, right);
}

JSString* ConcatTexts(const JSValue& b, const JSValue& c) {
  // A number beside a short text is written straight into the result, not
  // into a string of its own first (the digits 0 to 9 have theirs).
  if ((b.IsString() && c.IsNumber()) || (b.IsNumber() && c.IsString())) {
    const bool text_first = b.IsString();
    const JSString* text = text_first ? b.string : c.string;
    const double number = text_first ? c.number : b.number;
    if (!(number >= 0 && number <= 9 && number == std::trunc(number))) {
      char16_t digits[kJSNumberTextMax + 1];
      size_t count = JSNumberToText(number, digits);
      uint64_t length = uint64_t{text->length} + count;
      if (length <= JSString::kPairMinLength) {
        JSString* made = JSString::Alloc(static_cast<uint32_t>(length));
        if (!made) return nullptr;
        char16_t* out = made->InlineUnits();
        size_t text_bytes = size_t{text->length} * sizeof(char16_t);
        if (text_first) {
          std::memcpy(out, text->units, text_bytes);
          std::memcpy(out + text->length, digits, count * sizeof(char16_t));
        } else {
          std::memcpy(out, digits, count * sizeof(char16_t));
          std::memcpy(out + count, text->units, text_bytes);
        }
        return made;
      }
    }
  }
  JSString* left = b.ToString();
  JSString* right = c.ToString();
  return left && right ? Concat(left, right) : nullptr;
}

JSValue* Add(JSValue* a, const JSValue& b, const JSValue& c) {
  if (b.IsNumber() && c.IsNumber()) {
    *a = JSValue::Number(b.number + c.number);
    return nullptr;
  }
  JSValue pb = JSValue::Undefined();
  JSValue pc = JSValue::Undefined();
  if (JSValue* exception = b.ToPrimitive(&pb, nullptr)) return exception;
  if (JSValue* exception = c.ToPrimitive(&pc, nullptr)) return exception;
  if (pb.IsString() || pc.IsString()) {
    JSString* text = ConcatTexts(pb, pc);
    if (!text) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
    *a = JSValue::String(text);
    return nullptr;
  }
  *a = JSValue::Number(pb.ToNumber() + pc.ToNumber());
  return nullptr;
}

// Zero-terminated comparison of code units: a zero unit ends either text.
int CompareUnitsZ(const JSString* b, const JSString* c) {
  const char16_t* p = b->units;
  const char16_t* q = c->units;
  while (*p && *p == *q) {
    ++p;
    ++q;
  }
  return static_cast<int>(*p) - static_cast<int>(*q);
}

bool Compare(Relation relation, JSValue* b, JSValue* c) {
  if (!(b->IsNumber() && c->IsNumber())) {
    JSValue pb = *b;
    JSValue pc = *c;
    // Conversion errors are not reported: the values stay as converted.
    if (!b->ToPrimitive(&pb, JSName(kJSN_Number))) *b = pb;
    if (!c->ToPrimitive(&pc, JSName(kJSN_Number))) *c = pc;
    if (b->IsString() && c->IsString()) {
      int order = CompareUnitsZ(b->string, c->string);
      switch (relation) {
        case Relation::kLess:
          return order < 0;
        case Relation::kLessEqual:
          return order <= 0;
        case Relation::kGreater:
          return order > 0;
        case Relation::kGreaterEqual:
          return order >= 0;
      }
    }
  }
  double x = b->IsNumber() ? b->number : b->ToNumber();
  double y = c->IsNumber() ? c->number : c->ToNumber();
  switch (relation) {
    case Relation::kLess:
      return x < y;
    case Relation::kLessEqual:
      return x <= y;
    case Relation::kGreater:
      return x > y;
    case Relation::kGreaterEqual:
      return x >= y;
  }
  return false;
}

bool SameKindEqual(JSCallContext* context, const JSValue& b, const JSValue& c) {
  if (b.IsUndefinedOrNull()) return true;
  if (b.IsNumber() || b.IsDate()) return b.number == c.number;
  if (b.IsString())
    return b.string->length == c.string->length &&
           std::memcmp(b.string->units, c.string->units, b.string->length * sizeof(char16_t)) == 0;
  if (b.IsObject()) {
    if (b.object == c.object) return true;
    if (!b.object || !c.object) return false;
    if (b.object->HasClassName(JSName(kJSN_KlObj)) && c.object->HasClassName(JSName(kJSN_KlObj)))
      return JSHostObject_Equal(context, b.object, c.object);
    return false;
  }
  return b.boolean == c.boolean;
}

JSValue* Equal(JSCallContext* context, JSValue b, JSValue c, bool* result) {
  for (;;) {
    if (b.kind == c.kind) {
      *result = SameKindEqual(context, b, c);
      return nullptr;
    }
    if (b.IsUndefinedOrNull() && c.IsUndefinedOrNull()) {
      *result = true;
      return nullptr;
    }
    if (b.IsNumber() && c.IsString()) {
      c = JSValue::Number(c.ToNumber());
    } else if (b.IsString() && c.IsNumber()) {
      b = JSValue::Number(b.ToNumber());
    } else if (b.kind == &kJSBooleanKind) {
      b = JSValue::Number(b.ToNumber());
    } else if (c.kind == &kJSBooleanKind) {
      c = JSValue::Number(c.ToNumber());
    } else if (c.IsObject() && !b.IsObject()) {
      JSValue primitive = JSValue::Undefined();
      if (JSValue* exception = c.ToPrimitive(&primitive, nullptr)) return exception;
      c = primitive;
    } else if (b.IsObject() && !c.IsObject()) {
      JSValue primitive = JSValue::Undefined();
      if (JSValue* exception = b.ToPrimitive(&primitive, nullptr)) return exception;
      b = primitive;
    } else {
      *result = false;
      return nullptr;
    }
  }
}

bool StrictEqual(const JSValue& b, const JSValue& c) {
  if (b.kind != c.kind) return false;
  return SameKindEqual(nullptr, b, c);
}

JSString* TypeofText(const JSValue& value) {
  JSString* text = value.GetTypeName();
  if (!text) return JSName(kJSN_object);
  if (text == JSName(kJSN_klobj) || JSString_Equal(text, JSName(kJSN_klobj)))
    return JSName(kJSN_object);
  return text;
}

const char16_t* TypeName(const JSValue& value) {
  JSString* text = JSString::Widen(value.GetClassName());
  return text ? text->units : u"";
}

const char16_t* Text(const JSValue& value) {
  JSString* text = value.ToString();
  return text ? text->units : u"";
}

bool IndexKey(const JSValue& key, uint32_t* index, JSString** name) {
  if (key.IsNumber()) {
    double number = key.number;
    if (number >= 0 && number <= 4294967295.0 && number == std::floor(number)) {
      *index = static_cast<uint32_t>(number);
      return true;
    }
  }
  *name = key.ToString();
  return false;
}

}  // namespace js_ops
