#include "js/engine/js_array.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "js/engine/js_callcontext.h"
#include "js/engine/js_error.h"
#include "js/engine/js_function.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_number.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"
#include "js/engine/js_threadcontext.h"

namespace js_array {

constexpr uint32_t kArrayFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;
constexpr uint32_t kLengthAttributes = kJSDontEnum | kJSDontDelete;

JSValue* OutOfMemory() { return JSCreateRangeError(nullptr, kJSMessageOutOfMemory); }
JSValue* LengthError() { return JSCreateError(nullptr, 82); }

uint64_t LengthOf(JSCallContext* context, Dobject* object) {
  if (!object) return 0;
  if (Darray* array = JSArray_Plain(object)) return array->Length();
  JSValue* length = object->Get(context, JSName(kJSN_length));
  return length ? length->ToUint32() : 0;
}

// Every "length" the methods set: refused above 2^32 - 1.
JSValue* SetLengthOf(JSCallContext* context, Dobject* object, uint64_t length) {
  if (length > kJSMaxArrayLength) return LengthError();
  return object->Put(context, JSName(kJSN_length), JSValue::Number(static_cast<double>(length)),
                     kLengthAttributes);
}

// Long loops over indices let the host stop the run.
bool Stopped(JSCallContext* context, uint64_t step) {
  return context && (step & 0xFFFF) == 0xFFFF && JSCallContext_ShouldStop(context);
}

JSValue* StoppedError() { return JSCreateRangeError(nullptr, kJSMessageRunStopped); }

// Element i of an object: the value, or null for a hole. Indices of 2^32 - 1
// and above are ordinary names.
JSValue* Element(JSCallContext* context, Dobject* object, uint64_t index) {
  if (index < kJSMaxArrayLength) return object->GetIndex(context, static_cast<uint32_t>(index));
  JSValue number = JSValue::Number(static_cast<double>(index));
  JSString* name = number.ToString();
  return name ? object->Get(context, name) : nullptr;
}

JSValue* PutElement(JSCallContext* context, Dobject* object, uint64_t index, const JSValue& value) {
  if (index < kJSMaxArrayLength)
    return object->PutIndex(context, static_cast<uint32_t>(index), value, 0);
  JSString* name = JSValue::Number(static_cast<double>(index)).ToString();
  if (!name) return OutOfMemory();
  return object->Put(context, name, value, 0);
}

void DeleteElement(JSCallContext* context, Dobject* object, uint64_t index) {
  if (index < kJSMaxArrayLength) {
    object->DeleteIndex(context, static_cast<uint32_t>(index));
    return;
  }
  if (JSString* name = JSValue::Number(static_cast<double>(index)).ToString())
    object->Delete(context, name);
}

// Relative index of a value for a length.
uint64_t Relative(const JSValue& value, uint64_t length) {
  double x = value.ToInteger();
  double n = static_cast<double>(length);
  if (x >= 0) return static_cast<uint64_t>(x < n ? x : n);
  x += n;
  return x > 0 ? static_cast<uint64_t>(x) : 0;
}

// The index keys of an object's own table below limit, ascending, in a
// collected no-scan block; count receives their number. Null with count 0
// when there are none or the heap is exhausted (exhausted set then).
uint32_t* OwnIndices(Dobject* object, uint64_t limit, uint64_t* count, bool* exhausted) {
  *count = 0;
  *exhausted = false;
  uint64_t n = 0;
  for (JSProperty* entry = object->Properties().First(); entry; entry = entry->next) {
    uint32_t index;
    if (!(entry->attributes & kJSDeleted) && JSArray_KeyIndex(entry->key, &index) && index < limit)
      ++n;
  }
  if (n == 0) return nullptr;
  auto* indices = static_cast<uint32_t*>(JSEngine_AllocNoScan(n * sizeof(uint32_t)));
  if (!indices) {
    *exhausted = true;
    return nullptr;
  }
  uint64_t k = 0;
  for (JSProperty* entry = object->Properties().First(); entry && k < n; entry = entry->next) {
    uint32_t index;
    if (!(entry->attributes & kJSDeleted) && JSArray_KeyIndex(entry->key, &index) && index < limit)
      indices[k++] = index;
  }
  // Heap sort: no recursion, no extra memory.
  auto sift = [&](uint64_t root, uint64_t end) {
    for (;;) {
      uint64_t child = 2 * root + 1;
      if (child >= end) return;
      if (child + 1 < end && indices[child] < indices[child + 1]) ++child;
      if (indices[root] >= indices[child]) return;
      uint32_t t = indices[root];
      indices[root] = indices[child];
      indices[child] = t;
      root = child;
    }
  };
  for (uint64_t i = k / 2; i-- > 0;) sift(i, k);
  for (uint64_t end = k; end > 1; --end) {
    uint32_t t = indices[0];
    indices[0] = indices[end - 1];
    indices[end - 1] = t;
    sift(0, end - 1);
  }
  *count = k;
  return indices;
}

// The own indices below limit as OwnIndices gives them, their number and
// whether the heap ran out.
struct OwnIndexList {
  uint32_t* indices = nullptr;
  uint64_t count = 0;
  bool exhausted = false;
};
OwnIndexList OwnIndicesBelow(Dobject* object, uint64_t limit) {
  OwnIndexList list;
  list.indices = OwnIndices(object, limit, &list.count, &list.exhausted);
  return list;
}

// Whether any prototype of the object holds an index property.
bool PrototypesHoldIndices(Dobject* object) {
  for (Dobject* link = object->GetPrototype(); link; link = link->GetPrototype()) {
    if (!link->Properties().MayHoldIndices()) continue;
    for (JSProperty* entry = link->Properties().First(); entry; entry = entry->next) {
      uint32_t index;
      if (JSArray_KeyIndex(entry->key, &index)) return true;
    }
  }
  return false;
}

// Whether a walk over 0 .. length-1 is better done over the existing
// indices: only for objects whose prototypes hold no index properties and
// when the length far exceeds the table.
bool UseSparseWalk(Dobject* object, uint64_t length) {
  if (length < 4096) return false;
  if (length < uint64_t{object->Properties().ElementCount()} * 4) return false;
  // Counting stops as soon as the table is too full for the walk to pay.
  uint64_t entries = 0;
  for (JSProperty* entry = object->Properties().First(); entry; entry = entry->next)
    if (length < ++entries * 4) return false;
  return !PrototypesHoldIndices(object);
}

// UseSparseWalk for moving elements, where the index properties of the
// prototypes count too: a walk over every index reads through them, so a
// move over the existing indices takes theirs along. spread: how many times
// the entries the length must be.
bool UseSparseMove(Dobject* object, uint64_t length, uint64_t spread) {
  if (length < 4096) return false;
  if (length < uint64_t{object->Properties().ElementCount()} * spread) return false;
  uint64_t entries = 0;
  for (JSProperty* entry = object->Properties().First(); entry; entry = entry->next)
    if (length < ++entries * spread) return false;
  for (Dobject* link = object->GetPrototype(); link; link = link->GetPrototype()) {
    if (!link->Properties().MayHoldIndices()) continue;
    for (JSProperty* entry = link->Properties().First(); entry; entry = entry->next) {
      uint32_t index;
      if (!(entry->attributes & kJSDeleted) && JSArray_KeyIndex(entry->key, &index) &&
          length < ++entries * spread)
        return false;
    }
  }
  return true;
}

// The walk over an element vector's slots costs little per index: only a
// range this many times longer than the entries is moved over the entries.
constexpr uint64_t kSparseVectorSpread = 64;

// The indices below limit that the object or one of its prototypes holds,
// ascending and each once: where a walk over every index finds an element.
// The lists are collected memory, found by the collector only while a
// local names them, so each prototype's list is merged in as it comes.
OwnIndexList ChainIndicesBelow(Dobject* object, uint64_t limit) {
  OwnIndexList list = OwnIndicesBelow(object, limit);
  if (list.exhausted || !PrototypesHoldIndices(object)) return list;
  for (Dobject* link = object->GetPrototype(); link; link = link->GetPrototype()) {
    const OwnIndexList own = OwnIndicesBelow(link, limit);
    if (own.exhausted) return own;
    if (own.count == 0) continue;
    auto* merged =
        static_cast<uint32_t*>(JSEngine_AllocNoScan((list.count + own.count) * sizeof(uint32_t)));
    if (!merged) {
      OwnIndexList failed;
      failed.exhausted = true;
      return failed;
    }
    uint32_t* merged_end = std::set_union(list.indices, list.indices + list.count, own.indices,
                                          own.indices + own.count, merged);
    list.indices = merged;
    list.count = static_cast<uint64_t>(merged_end - merged);
  }
  return list;
}

// Arrays at least this long are joined along their insertion order.
constexpr uint64_t kInOrderWalkFrom = 64;

// -- Constructor -----------------------------------------------------------

JSValue* ConstructArray(JSFunctionObject*, JSCallContext* context, JSValue* result,
                        JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  Darray* array = JSArray_New();
  if (!array) return OutOfMemory();
  if (count == 1 && arguments[0].IsNumber()) {
    double n = arguments[0].number;
    if (static_cast<double>(JSToUint32(n)) != n) {
      JSErrorInfo record{};
      record.code = 5029;
      return JSCreateRangeError(&record, 54, n);
    }
    array->SetLength(JSToUint32(n));
  } else {
    for (uint32_t i = 0; i < count; ++i)
      if (JSValue* exception = array->PutIndex(context, i, arguments[i], 0)) return exception;
  }
  *result = JSValue::Object(array);
  return nullptr;
}

JSValue* CallArray(JSFunctionObject* function, JSCallContext* context, Dobject*, JSValue* result,
                   JSValue* arguments, uint32_t count) {
  return ConstructArray(function, context, result, arguments, count);
}

// -- Text forms ------------------------------------------------------------

enum class TextForm { kJoin, kSource, kLocale };

JSValue* ElementText(JSCallContext* context, const JSValue& element, TextForm form,
                     JSString** text) {
  *text = nullptr;
  if (element.IsUndefinedOrNull()) return nullptr;
  if (form == TextForm::kSource) return JSValue_SourceText(context, element, text);
  if (form == TextForm::kJoin) return JSValue_ToStringChecked(context, element, text);
  Dobject* object = element.ToObject();
  if (!object) return OutOfMemory();
  JSValue* method = object->Get(context, JSName(kJSN_toLocaleString));
  if (!method || method->IsPrimitive()) return nullptr;
  JSValue callee = *method;
  JSValue result = g_JSUndefined;
  if (JSValue* exception = callee.Call(context, object, &result, nullptr, 0)) return exception;
  return JSValue_ToStringChecked(context, result, text);
}

JSValue* TextOfElements(JSCallContext* context, Dobject* object, const JSString* separator,
                        TextForm form, const char16_t* method, JSValue* result) {
  JSNativeNesting nesting(context);
  if (JSValue* exception = nesting.Exception()) return exception;
  uint64_t length = LengthOf(context, object);
  JSTextBuilder text(method);
  if (form == TextForm::kSource) text.AppendUnit(u'[');
  // The separators alone must fit.
  if (length > 1 && separator->length && (length - 1) > JSString::kMaxLength / separator->length)
    return JSTextTooLongError(method);
  bool sparse = UseSparseWalk(object, length);
  uint64_t present = 0;
  bool exhausted = false;
  uint32_t* indices = sparse ? OwnIndices(object, length, &present, &exhausted) : nullptr;
  if (exhausted) return OutOfMemory();
  auto append_one = [&](uint64_t i) -> JSValue* {
    JSValue* element = Element(context, object, i);
    if (!element) return nullptr;
    JSValue value = *element;
    JSString* part = nullptr;
    if (JSValue* exception = ElementText(context, value, form, &part)) return exception;
    if (part) text.Append(part);
    return nullptr;
  };
  if (sparse) {
    // Separators between the present elements; none to write when empty.
    uint64_t written = 0;  // separators written so far
    auto separators_to = [&](uint64_t count) -> JSValue* {
      if (separator->length == 0) {
        written = count;
        return nullptr;
      }
      for (; written < count && text.Ok(); ++written) {
        text.Append(separator);
        if (Stopped(context, written)) return StoppedError();
      }
      return nullptr;
    };
    for (uint64_t k = 0; k < present && text.Ok(); ++k) {
      if (JSValue* exception = separators_to(indices[k])) return exception;
      if (JSValue* exception = append_one(indices[k])) return exception;
    }
    if (length)
      if (JSValue* exception = separators_to(length - 1)) return exception;
  } else {
    uint64_t i = 0;
    // A long plain array whose elements were stored in order is read along
    // its table's insertion order instead of one lookup per index, for as
    // long as the elements are primitives: their texts run no script, so
    // nothing can change the array while the walk goes on. The first hole,
    // out-of-order entry or object hands the rest to the loop below.
    if (form == TextForm::kJoin && length >= kInOrderWalkFrom && JSArray_Plain(object) &&
        !PrototypesHoldIndices(object)) {
      for (JSProperty* entry = object->Properties().First(); entry && i < length && text.Ok();
           entry = entry->next) {
        uint32_t index;
        if ((entry->attributes & kJSDeleted) || !JSArray_KeyIndex(entry->key, &index)) continue;
        if (index != i || !entry->value.IsPrimitive()) break;
        if (i) text.Append(separator);
        JSString* part = nullptr;
        if (JSValue* exception = ElementText(context, entry->value, form, &part)) return exception;
        if (part) text.Append(part);
        if (Stopped(context, i)) return StoppedError();
        ++i;
      }
    }
    for (; i < length && text.Ok(); ++i) {
      if (i) text.Append(separator);
      if (JSValue* exception = append_one(i)) return exception;
      if (Stopped(context, i)) return StoppedError();
    }
  }
  if (form == TextForm::kSource) text.AppendUnit(u']');
  JSString* made = text.Finish();
  if (!made) return text.Error();
  *result = JSValue::String(made);
  return nullptr;
}

JSValue* ToStringMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                        JSValue* result, JSValue*, uint32_t) {
  if (!this_object) return nullptr;
  return TextOfElements(context, this_object, JSName(kJSN_Comma), TextForm::kJoin,
                        u"Array.prototype.toString()", result);
}

JSValue* ToLocaleStringMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                              JSValue* result, JSValue*, uint32_t) {
  if (!this_object || !this_object->HasClassName(JSName(kJSN_Array)))
    return JSCreateError(nullptr, 83);
  char16_t separator_units[5];
  size_t length = ListSeparator(nullptr, separator_units);
  JSString* separator = JSString::FromText(separator_units, length);
  if (!separator) return OutOfMemory();
  return TextOfElements(context, this_object, separator, TextForm::kLocale,
                        u"Array.prototype.toLocaleString()", result);
}

JSValue* ToSourceMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                        JSValue* result, JSValue*, uint32_t) {
  if (!this_object) return nullptr;
  return TextOfElements(context, this_object, JSName(kJSN_Comma), TextForm::kSource,
                        u"Array.prototype.toSource()", result);
}

JSValue* JoinMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  if (!this_object) return nullptr;
  JSString* separator = JSName(kJSN_Comma);
  if (count) {
    if (JSValue* exception = JSValue_ToStringChecked(context, arguments[0], &separator))
      return exception;
  }
  return TextOfElements(context, this_object, separator, TextForm::kJoin, u"Array.prototype.join()",
                        result);
}

// -- Changing methods ------------------------------------------------------

// MoveElements on an array whose index entries all sit in its element
// vector and whose prototypes hold no index: the entries are reached through
// their slots, and a store into an existing element is the store a put
// makes (refused when read-only, attributes kept as a put keeps them).
JSValue* MoveElements(JSCallContext* context, Dobject* object, uint64_t from, uint64_t to,
                      uint64_t count);

// MoveElements on an array whose index entries all sit in its element
// vector and whose prototypes hold no index: the entries are reached through
// their slots, and a store into an existing element is the store a put
// makes (refused when read-only, attributes kept as a put keeps them). An
// element made on the way that has to go into a tree hands the rest to the
// general walk.
JSValue* MoveArrayElements(JSCallContext* context, Darray* array, uint32_t from, uint32_t to,
                           uint32_t count) {
  JSPropTable& table = array->Properties();
  JSValue* exception = nullptr;
  constexpr uint32_t kKept = kJSDontEnum | kJSDontDelete | kJSLocked;
  // Moves element k: done, thrown (exception set), or the rest must take
  // the general walk because an element made on the way went into a tree.
  enum class Step { kDone, kThrown, kGeneral };
  auto move_one = [&](uint32_t k) -> Step {
    JSProperty* source = table.Element(from + k);
    JSProperty* target = table.Element(to + k);
    if (source && target) {
      if (!(target->attributes & kJSReadOnly)) {
        target->value = source->value;
        target->attributes &= kKept;
      }
      return Step::kDone;
    }
    if (!source) {
      array->DeleteIndex(context, to + k);
      return Step::kDone;
    }
    JSValue value = source->value;
    exception = array->PutIndex(context, to + k, value, 0);
    if (exception) return Step::kThrown;
    return table.ElementsOnly() ? Step::kDone : Step::kGeneral;
  };
  if (to > from) {
    for (uint32_t k = count; k-- > 0;) {
      const Step step = move_one(k);
      if (step == Step::kThrown) return exception;
      if (step == Step::kGeneral) return MoveElements(context, array, from, to, k);
      if ((k & 0xFFFF) == 0xFFFF && Stopped(context, k)) return StoppedError();
    }
  } else {
    for (uint32_t k = 0; k < count; ++k) {
      const Step step = move_one(k);
      if (step == Step::kThrown) return exception;
      if (step == Step::kGeneral)
        return MoveElements(context, array, from + k + 1, to + k + 1, count - k - 1);
      if ((k & 0xFFFF) == 0xFFFF && Stopped(context, k)) return StoppedError();
    }
  }
  return nullptr;
}

// Where elements move within an object: from .. from+count-1 to to ..;
// a hole deletes its target. Walks so that nothing is overwritten before it
// is read.
JSValue* MoveElements(JSCallContext* context, Dobject* object, uint64_t from, uint64_t to,
                      uint64_t count) {
  if (from == to || count == 0) return nullptr;
  // A sparse array of a huge length (a plain one too) is moved over the
  // indices it holds: a walk over every index would take the run's whole
  // budget.
  Darray* array = JSArray_Plain(object);
  const bool vector_walk = array && array->Properties().ElementsOnly() &&
                           from + count <= array->Length() && to + count <= kJSMaxArrayLength &&
                           !PrototypesHoldIndices(array);
  if (UseSparseMove(object, from + count, vector_walk ? kSparseVectorSpread : 4)) {
    bool exhausted = false;
    uint64_t end = from + count;
    const OwnIndexList sources = ChainIndicesBelow(object, end);
    if (sources.exhausted) return OutOfMemory();
    uint32_t* indices = sources.indices;
    const uint64_t present = sources.count;
    // Targets that stay holes: every existing index in the target range
    // that no source fills is deleted; moving present elements fills the
    // rest.
    uint64_t target_end = to + count;
    uint64_t first = 0;
    while (first < present && indices[first] < from) ++first;
    uint64_t taken = present - first;
    // Copy the values out first, so the order of moves does not matter.
    auto* values =
        taken ? static_cast<JSValue*>(JSEngine_AllocZeroed(taken, sizeof(JSValue))) : nullptr;
    if (taken && !values) return OutOfMemory();
    for (uint64_t k = 0; k < taken; ++k) {
      JSValue* element = Element(context, object, indices[first + k]);
      values[k] = element ? *element : g_JSUndefined;
    }
    uint64_t target_count = 0;
    uint32_t* targets = OwnIndices(object, target_end, &target_count, &exhausted);
    if (exhausted) return OutOfMemory();
    for (uint64_t k = 0; k < target_count; ++k)
      if (targets[k] >= to) DeleteElement(context, object, targets[k]);
    for (uint64_t k = 0; k < taken; ++k)
      if (JSValue* exception =
              PutElement(context, object, indices[first + k] - from + to, values[k]))
        return exception;
    return nullptr;
  }
  if (vector_walk)
    return MoveArrayElements(context, array, static_cast<uint32_t>(from), static_cast<uint32_t>(to),
                             static_cast<uint32_t>(count));
  auto move_one = [&](uint64_t k) -> JSValue* {
    JSValue* element = Element(context, object, from + k);
    if (element) {
      JSValue value = *element;
      return PutElement(context, object, to + k, value);
    }
    DeleteElement(context, object, to + k);
    return nullptr;
  };
  if (to > from) {
    for (uint64_t k = count; k-- > 0;) {
      if (JSValue* exception = move_one(k)) return exception;
      if (Stopped(context, k)) return StoppedError();
    }
  } else {
    for (uint64_t k = 0; k < count; ++k) {
      if (JSValue* exception = move_one(k)) return exception;
      if (Stopped(context, k)) return StoppedError();
    }
  }
  return nullptr;
}

// Deletes the indices from .. to-1 (existing ones only when sparse).
void DeleteRange(JSCallContext* context, Dobject* object, uint64_t from, uint64_t to) {
  if (from >= to) return;
  if (UseSparseWalk(object, to)) {
    auto [indices, present, exhausted] = OwnIndicesBelow(object, to);
    for (uint64_t k = 0; k < present; ++k)
      if (indices[k] >= from) DeleteElement(context, object, indices[k]);
    return;
  }
  for (uint64_t i = from; i < to; ++i) DeleteElement(context, object, i);
}

JSValue* PopMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                   JSValue*, uint32_t) {
  *result = g_JSUndefined;
  if (!this_object) return nullptr;
  uint64_t length = LengthOf(context, this_object);
  if (length == 0) return SetLengthOf(context, this_object, 0);
  JSValue* element = Element(context, this_object, length - 1);
  if (element) *result = *element;
  DeleteElement(context, this_object, length - 1);
  if (Darray* array = JSArray_Plain(this_object)) {
    // What setting "length" would do: the one index above it is gone.
    array->SetLength(static_cast<uint32_t>(length - 1));
    return nullptr;
  }
  return SetLengthOf(context, this_object, length - 1);
}

JSValue* PushMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  if (!this_object) return nullptr;
  uint64_t length = LengthOf(context, this_object);
  if (length + count > kJSMaxArrayLength) return LengthError();
  for (uint32_t i = 0; i < count; ++i)
    if (JSValue* exception = PutElement(context, this_object, length + i, arguments[i]))
      return exception;
  if (Darray* array = JSArray_Plain(this_object))
    array->SetLength(static_cast<uint32_t>(length + count));
  else if (JSValue* exception = SetLengthOf(context, this_object, length + count))
    return exception;
  *result = JSValue::Number(static_cast<double>(length + count));
  return nullptr;
}

JSValue* ReverseMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                       JSValue* result, JSValue*, uint32_t) {
  *result = this_object ? JSValue::Object(this_object) : g_JSUndefined;
  if (!this_object) return nullptr;
  uint64_t length = LengthOf(context, this_object);
  auto swap = [&](uint64_t i) -> JSValue* {
    uint64_t j = length - 1 - i;
    JSValue* low = Element(context, this_object, i);
    JSValue* high = Element(context, this_object, j);
    JSValue low_value = low ? *low : g_JSUndefined;
    JSValue high_value = high ? *high : g_JSUndefined;
    if (high) {
      if (JSValue* exception = PutElement(context, this_object, i, high_value)) return exception;
    } else {
      DeleteElement(context, this_object, i);
    }
    if (low) {
      if (JSValue* exception = PutElement(context, this_object, j, low_value)) return exception;
    } else {
      DeleteElement(context, this_object, j);
    }
    return nullptr;
  };
  if (UseSparseWalk(this_object, length)) {
    auto [indices, present, exhausted] = OwnIndicesBelow(this_object, length);
    if (exhausted) return OutOfMemory();
    // Each pair once: from its lower member, or from the upper member when
    // the lower one is missing.
    for (uint64_t k = 0; k < present; ++k) {
      uint64_t i = indices[k];
      uint64_t j = length - 1 - i;
      if (i == j) continue;
      uint64_t low = i < j ? i : j;
      if (i > j) {
        // The lower member exists too: that pair was swapped already.
        uint64_t lo = 0, hi = present;
        while (lo < hi) {
          uint64_t mid = (lo + hi) / 2;
          if (indices[mid] < j)
            lo = mid + 1;
          else
            hi = mid;
        }
        if (lo < present && indices[lo] == j) continue;
      }
      if (JSValue* exception = swap(low)) return exception;
    }
    return nullptr;
  }
  for (uint64_t i = 0; i < length / 2; ++i) {
    if (JSValue* exception = swap(i)) return exception;
    if (Stopped(context, i)) return StoppedError();
  }
  return nullptr;
}

JSValue* ShiftMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                     JSValue*, uint32_t) {
  *result = g_JSUndefined;
  if (!this_object) return nullptr;
  uint64_t length = LengthOf(context, this_object);
  if (length == 0) return SetLengthOf(context, this_object, 0);
  JSValue* first = Element(context, this_object, 0);
  if (first) *result = *first;
  if (JSValue* exception = MoveElements(context, this_object, 1, 0, length - 1)) return exception;
  DeleteElement(context, this_object, length - 1);
  return SetLengthOf(context, this_object, length - 1);
}

JSValue* UnshiftMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                       JSValue* result, JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  if (!this_object) return nullptr;
  uint64_t length = LengthOf(context, this_object);
  if (length + count > kJSMaxArrayLength) return LengthError();
  if (JSValue* exception = MoveElements(context, this_object, 0, count, length)) return exception;
  for (uint32_t i = 0; i < count; ++i)
    if (JSValue* exception = PutElement(context, this_object, i, arguments[i])) return exception;
  if (JSValue* exception = SetLengthOf(context, this_object, length + count)) return exception;
  *result = JSValue::Number(static_cast<double>(length + count));
  return nullptr;
}

JSValue* SliceMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                     JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  if (!this_object) return nullptr;
  uint64_t length = LengthOf(context, this_object);
  uint64_t start = count ? Relative(arguments[0], length) : 0;
  uint64_t end = count >= 2 ? Relative(arguments[1], length) : length;
  Darray* array = JSArray_New();
  if (!array) return OutOfMemory();
  if (end > start) {
    auto copy = [&](uint64_t i) -> JSValue* {
      JSValue* element = Element(context, this_object, i);
      if (!element) return nullptr;
      JSValue value = *element;
      return PutElement(context, array, i - start, value);
    };
    if (UseSparseWalk(this_object, end - start)) {
      auto [indices, present, exhausted] = OwnIndicesBelow(this_object, end);
      if (exhausted) return OutOfMemory();
      for (uint64_t k = 0; k < present; ++k)
        if (indices[k] >= start)
          if (JSValue* exception = copy(indices[k])) return exception;
    } else {
      for (uint64_t i = start; i < end; ++i) {
        if (JSValue* exception = copy(i)) return exception;
        if (Stopped(context, i)) return StoppedError();
      }
    }
    array->SetLength(static_cast<uint32_t>(end - start));
  }
  *result = JSValue::Object(array);
  return nullptr;
}

JSValue* SpliceMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                      JSValue* result, JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  if (!this_object) return nullptr;
  uint64_t length = LengthOf(context, this_object);
  uint64_t start = count ? Relative(arguments[0], length) : 0;
  uint64_t removed = length - start;
  if (count >= 2) {
    double wanted = arguments[1].ToInteger();
    if (!(wanted > 0)) wanted = 0;
    if (wanted < static_cast<double>(removed)) removed = static_cast<uint64_t>(wanted);
  }
  uint64_t items = count > 2 ? count - 2 : 0;
  uint64_t new_length = length - removed + items;
  if (new_length > kJSMaxArrayLength) return LengthError();
  Darray* taken = JSArray_New();
  if (!taken) return OutOfMemory();
  auto take = [&](uint64_t i) -> JSValue* {
    JSValue* element = Element(context, this_object, i);
    if (!element) return nullptr;
    JSValue value = *element;
    return PutElement(context, taken, i - start, value);
  };
  if (UseSparseWalk(this_object, removed)) {
    auto [indices, present, exhausted] = OwnIndicesBelow(this_object, start + removed);
    if (exhausted) return OutOfMemory();
    for (uint64_t p = 0; p < present; ++p)
      if (indices[p] >= start)
        if (JSValue* exception = take(indices[p])) return exception;
  } else {
    for (uint64_t i = start; i < start + removed; ++i) {
      if (JSValue* exception = take(i)) return exception;
      if (Stopped(context, i)) return StoppedError();
    }
  }
  taken->SetLength(static_cast<uint32_t>(removed));
  uint64_t tail = length - start - removed;
  if (items != removed) {
    if (JSValue* exception =
            MoveElements(context, this_object, start + removed, start + items, tail))
      return exception;
    if (items < removed) DeleteRange(context, this_object, new_length, length);
  }
  for (uint64_t i = 0; i < items; ++i)
    if (JSValue* exception = PutElement(context, this_object, start + i, arguments[2 + i]))
      return exception;
  if (JSValue* exception = SetLengthOf(context, this_object, new_length)) return exception;
  *result = JSValue::Object(taken);
  return nullptr;
}

JSValue* ConcatMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                      JSValue* result, JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  Darray* array = JSArray_New();
  if (!array) return OutOfMemory();
  // The total first: nothing is stored when it would pass 2^32 - 1.
  uint64_t total = 0;
  auto item_of = [&](uint32_t i) -> JSValue {
    if (i == 0) return this_object ? this_object->InternalValue() : g_JSUndefined;
    return arguments[i - 1];
  };
  auto array_of = [](const JSValue& item) -> Darray* {
    if (item.IsPrimitive() || !item.object || !item.object->HasClassName(JSName(kJSN_Array)))
      return nullptr;
    return static_cast<Darray*>(item.object);
  };
  for (uint32_t i = 0; i <= count; ++i) {
    JSValue item = item_of(i);
    if (Darray* source = array_of(item))
      total += LengthOf(context, source);
    else
      ++total;
  }
  if (total > kJSMaxArrayLength) return LengthError();
  uint64_t n = 0;
  for (uint32_t i = 0; i <= count; ++i) {
    JSValue item = item_of(i);
    if (Dobject* source = array_of(item)) {
      uint64_t length = LengthOf(context, source);
      if (UseSparseWalk(source, length)) {
        auto [indices, present, exhausted] = OwnIndicesBelow(source, length);
        if (exhausted) return OutOfMemory();
        for (uint64_t k = 0; k < present; ++k) {
          JSValue* element = Element(context, source, indices[k]);
          if (!element) continue;
          JSValue value = *element;
          if (JSValue* exception = PutElement(context, array, n + indices[k], value))
            return exception;
        }
      } else {
        for (uint64_t k = 0; k < length; ++k) {
          JSValue* element = Element(context, source, k);
          if (element) {
            JSValue value = *element;
            if (JSValue* exception = PutElement(context, array, n + k, value)) return exception;
          }
          if (Stopped(context, k)) return StoppedError();
        }
      }
      n += length;
    } else {
      if (JSValue* exception = PutElement(context, array, n, item)) return exception;
      ++n;
    }
  }
  if (JSValue* exception = SetLengthOf(context, array, n)) return exception;
  *result = JSValue::Object(array);
  return nullptr;
}

JSValue* IndexOfMethod(NativeFunction*, JSCallContext* context, Dobject* this_object,
                       JSValue* result, JSValue* arguments, uint32_t count) {
  *result = JSValue::Number(-1);
  if (!this_object) return nullptr;
  const JSValue& wanted = JSNative_Argument(arguments, count, 0);
  uint64_t length = LengthOf(context, this_object);
  auto test = [&](uint64_t i) {
    JSValue* element = Element(context, this_object, i);
    return element && element->CompareTo(wanted) == 0;
  };
  if (UseSparseWalk(this_object, length)) {
    auto [indices, present, exhausted] = OwnIndicesBelow(this_object, length);
    if (exhausted) return OutOfMemory();
    for (uint64_t k = 0; k < present; ++k) {
      if (test(indices[k])) {
        *result = JSValue::Number(indices[k]);
        return nullptr;
      }
    }
    return nullptr;
  }
  for (uint64_t i = 0; i < length; ++i) {
    if (test(i)) {
      *result = JSValue::Number(static_cast<double>(i));
      return nullptr;
    }
    if (Stopped(context, i)) return StoppedError();
  }
  return nullptr;
}

JSValue* SortMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  *result = this_object ? JSValue::Object(this_object) : g_JSUndefined;
  if (!this_object) return nullptr;
  const JSValue& comparator = JSNative_Argument(arguments, count, 0);
  Dobject* function = comparator.IsPrimitive() ? nullptr : comparator.object;
  return JSArray_Sort(context, this_object, function);
}

const NativeFunctionDef kMethods[] = {
    {kJSN_toString, u"toString", ToStringMethod, 0},
    {kJSN_toLocaleString, u"toLocaleString", ToLocaleStringMethod, 0},
    {kJSN_toSource, u"toSource", ToSourceMethod, 0},
    {kJSN_concat, u"concat", ConcatMethod, 1},
    {kJSN_join, u"join", JoinMethod, 1},
    {kJSN_pop, u"pop", PopMethod, 0},
    {kJSN_push, u"push", PushMethod, 1},
    {kJSN_reverse, u"reverse", ReverseMethod, 0},
    {kJSN_shift, u"shift", ShiftMethod, 0},
    {kJSN_slice, u"slice", SliceMethod, 2},
    {kJSN_sort, u"sort", SortMethod, 1},
    {kJSN_splice, u"splice", SpliceMethod, 2},
    {kJSN_unshift, u"unshift", UnshiftMethod, 1},
    {kJSN_indexOf, u"indexOf", IndexOfMethod, 1},
};

}  // namespace js_array

bool JSArray_KeyIndex(const JSValue& key, uint32_t* index) { return JSPropKey_Index(key, index); }

Darray::Darray(Dobject* prototype) : Dobject(prototype) {
  SetClassName(JSName(kJSN_Array));
  table_.AllowElements();
}

bool Darray::Initialize() {
  Dobject::Put(nullptr, JSName(kJSN_length), JSValue::Number(0), js_array::kLengthAttributes);
  lengthEntry_ =
      table_.FindOwn(JSValue::String(JSName(kJSN_length)), NameHash(JSName(kJSN_length)));
  lengthSlot_ = lengthEntry_ ? &lengthEntry_->value : nullptr;
  return lengthSlot_ != nullptr;
}

void Darray::SetLength(uint32_t length) {
  if (!lengthSlot_) return;
  // The number value made in place: this runs for every push and pop.
  lengthSlot_->kind = &kJSNumberKind;
  lengthSlot_->hash = 0;
  lengthSlot_->number = length;
}

JSValue* Darray::Get(JSCallContext* context, JSString* name) {
  // The kept length, without hashing the name.
  if (HasOwnLength() && JSString_Equal(name, JSName(kJSN_length))) return lengthSlot_;
  JSValue* found = Dobject::Get(context, name);
  if (found) return found;
  // An array of host objects answers for its first element.
  if (Length() == 0) return nullptr;
  JSValue* first = Dobject::GetIndex(context, 0);
  if (!first || first->IsPrimitive() || !first->object) return nullptr;
  JSString* type = first->GetTypeName();
  if (!type || !JSString_Equal(type, JSName(kJSN_klobj))) return nullptr;
  return first->object->Get(context, name);
}

JSValue* Darray::GetHashed(JSCallContext* context, JSString* name, uint32_t hash) {
  if (HasOwnLength() && JSString_Equal(name, JSName(kJSN_length))) return lengthSlot_;
  return Dobject::GetHashed(context, name, hash);
}

JSValue* Darray::PutIndex(JSCallContext* context, uint32_t index, const JSValue& value,
                          uint32_t attributes) {
  if (index < 4294967295u && index >= Length()) SetLength(index + 1);
  return Dobject::PutIndex(context, index, value, attributes);
}

JSValue* Darray::Put(JSCallContext* context, JSString* name, const JSValue& value,
                     uint32_t attributes) {
  if (JSString_Equal(name, JSName(kJSN_length))) {
    double wanted = value.ToNumber();
    uint32_t new_length = JSToUint32(wanted);
    if (static_cast<double>(new_length) != wanted) return js_array::LengthError();
    uint32_t old_length = Length();
    if (new_length < old_length && old_length - new_length <= 64) {
      // A short cut (pop, shift, splice): the few indices one by one.
      for (uint32_t index = new_length; index < old_length; ++index)
        Dobject::DeleteIndex(context, index);
    } else if (new_length < old_length) {
      // Walk the table, not the index range: a huge length holds few
      // elements.
      for (JSProperty* entry = table_.First(); entry;) {
        JSProperty* next = entry->next;
        uint32_t index;
        if (!(entry->attributes & kJSDeleted) && JSArray_KeyIndex(entry->key, &index) &&
            index >= new_length) {
          JSValue key = entry->key;
          table_.Delete(key, key.GetHash());
        }
        entry = next;
      }
    }
    SetLength(new_length);
    if (lengthSlot_) {
      JSProperty* entry = HasOwnLength() ? lengthEntry_
                                         : table_.FindOwn(JSValue::String(JSName(kJSN_length)),
                                                          NameHash(JSName(kJSN_length)));
      if (entry) entry->attributes |= attributes & ~(kJSOnlyIfAbsent | kJSLocked | kJSDeleted);
    }
    return nullptr;
  }
  uint32_t index;
  if (JSValue::String(name).IsArrayIndex(&index) && index < 4294967295u) {
    if (JSValue* exception = Dobject::Put(context, name, value, attributes)) return exception;
    JSProperty* entry = table_.FindOwn(JSValue::String(name), NameHash(name));
    if (entry && index >= Length()) SetLength(index + 1);
    return nullptr;
  }
  return Dobject::Put(context, name, value, attributes);
}

bool Darray::Delete(JSCallContext* context, JSString* name) {
  if (JSString_Equal(name, JSName(kJSN_length))) return false;
  return Dobject::Delete(context, name);
}

Darray* JSArray_Plain(Dobject* object) {
  if (!object || typeid(*object) != typeid(Darray)) return nullptr;
  auto* array = static_cast<Darray*>(object);
  return array->HasOwnLength() ? array : nullptr;
}

Darray* JSArray_New() {
  JSThreadContext* thread = JSThreadContext_Find();
  auto* array = new (nullptr) Darray(thread ? thread->arrayPrototype : nullptr);
  if (!array || !array->Initialize()) return nullptr;
  return array;
}

bool SetUpArrayBuiltin(JSThreadContext* context) {
  using namespace js_array;
  auto* constructor =
      new (nullptr) JSFunctionObject(1, context->functionPrototype, CallArray, ConstructArray);
  if (!constructor) return false;
  constructor->SetName(u"Array");
  context->arrayConstructor = constructor;
  auto* prototype = new (nullptr) Darray(context->objectPrototype);
  if (!prototype || !prototype->Initialize()) return false;
  context->arrayPrototype = prototype;
  prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
  if (!InstallNativeMethods(prototype, kMethods, sizeof(kMethods) / sizeof(kMethods[0]),
                            kJSDontEnum))
    return false;
  constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kArrayFixed);
  return true;
}
