// Array.prototype.sort. The values are copied into one block that the
// collector scans (on the machine stack below 128 entries, else on the
// engine heap), sorted with a bottom-up merge sort that reads only inside
// the block and calls the comparison O(n log n) times whatever it answers,
// and stored back. The comparison function and the call context travel with
// each call, so sorts on several threads, or a sort inside a comparison,
// never share state.
#include <cmath>
#include <cstring>

#include "js/engine/js_array.h"
#include "js/engine/js_callcontext.h"
#include "js/engine/js_error.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_string.h"

namespace js_array_sort {

constexpr uint32_t kStackEntries = 128;

struct SortState {
  JSCallContext* context;
  Dobject* comparator;
  JSValue* keys;  // text keys of the default order, parallel to the values
  JSValue* stop;  // the exception of a stopped run
};

// Unit order by length-aware comparison (a zero unit is an ordinary unit).
int CompareTexts(const JSString* a, const JSString* b) {
  uint32_t n = a->length < b->length ? a->length : b->length;
  for (uint32_t i = 0; i < n; ++i)
    if (a->units[i] != b->units[i]) return a->units[i] < b->units[i] ? -1 : 1;
  return a->length == b->length ? 0 : a->length < b->length ? -1 : 1;
}

// Negative when x goes before y. Entries are (value, key) pairs by index.
int Compare(SortState* state, uint32_t x, uint32_t y, const JSValue* values) {
  if (!state->comparator) return CompareTexts(state->keys[x].string, state->keys[y].string);
  if (state->stop) return 0;
  JSValue arguments[2] = {values[x], values[y]};
  JSValue result = g_JSUndefined;
  JSValue callee = JSValue::Object(state->comparator);
  JSValue* exception = callee.Call(state->context, state->comparator, &result, arguments, 2);
  if (exception) {
    // Exceptions of the comparison count as "less"; only the host's stop
    // ends the sort.
    if (state->context && state->context->stop.load()) state->stop = exception;
    return -1;
  }
  double r = result.ToNumber();
  return r > 0 ? 1 : r == 0 ? 0 : -1;
}

// Bottom-up merge sort of the permutation order[0 .. n) with scratch.
void MergeSort(SortState* state, const JSValue* values, uint32_t* order, uint32_t* scratch,
               uint32_t n) {
  for (uint32_t width = 1; width < n; width *= 2) {
    for (uint32_t low = 0; low < n; low += 2 * width) {
      uint32_t middle = low + width < n ? low + width : n;
      uint32_t high = low + 2 * width < n ? low + 2 * width : n;
      uint32_t i = low, j = middle, k = low;
      while (i < middle && j < high) {
        if (Compare(state, order[j], order[i], values) < 0)
          scratch[k++] = order[j++];
        else
          scratch[k++] = order[i++];
      }
      while (i < middle) scratch[k++] = order[i++];
      while (j < high) scratch[k++] = order[j++];
    }
    std::memcpy(order, scratch, n * sizeof(uint32_t));
    if (width > n / 2) break;
  }
}

// An element the sort takes: no attribute of its own. The hold bit of a
// running for-in iteration is not an attribute; an entry deleted while
// held is gone.
bool Takes(const JSProperty* entry) {
  return !(entry->attributes & (kJSReadOnly | kJSDontEnum | kJSDontDelete | kJSDeleted));
}

}  // namespace js_array_sort

JSValue* JSArray_Sort(JSCallContext* context, Dobject* object, Dobject* comparator) {
  using namespace js_array_sort;
  JSValue* length_value = object->Get(context, JSName(kJSN_length));
  uint64_t length = length_value ? length_value->ToUint32() : 0;
  // Take the own index properties without attributes below the length.
  uint64_t n = 0;
  for (JSProperty* entry = object->Properties().First(); entry; entry = entry->next) {
    uint32_t index;
    if (Takes(entry) && JSArray_KeyIndex(entry->key, &index) && index < length) ++n;
  }
  if (n == 0) return nullptr;
  if (n > 0x3FFFFFFF) return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  JSValue stack_values[kStackEntries];
  JSValue stack_keys[kStackEntries];
  uint32_t stack_indices[kStackEntries];
  uint32_t stack_order[kStackEntries];
  uint32_t stack_scratch[kStackEntries];
  JSValue* values = stack_values;
  JSValue* keys = stack_keys;
  uint32_t* indices = stack_indices;
  uint32_t* order = stack_order;
  uint32_t* scratch = stack_scratch;
  if (n >= kStackEntries) {
    values = static_cast<JSValue*>(JSEngine_AllocZeroed(n, sizeof(JSValue)));
    keys = comparator ? nullptr : static_cast<JSValue*>(JSEngine_AllocZeroed(n, sizeof(JSValue)));
    indices = static_cast<uint32_t*>(JSEngine_AllocNoScan(n * sizeof(uint32_t)));
    order = static_cast<uint32_t*>(JSEngine_AllocNoScan(n * sizeof(uint32_t)));
    scratch = static_cast<uint32_t*>(JSEngine_AllocNoScan(n * sizeof(uint32_t)));
    if (!values || (!comparator && !keys) || !indices || !order || !scratch)
      return JSCreateRangeError(nullptr, kJSMessageOutOfMemory);
  }
  uint32_t k = 0;
  for (JSProperty* entry = object->Properties().First(); entry && k < n; entry = entry->next) {
    uint32_t index;
    if (Takes(entry) && JSArray_KeyIndex(entry->key, &index) && index < length) {
      indices[k] = index;
      values[k] = entry->value;
      ++k;
    }
  }
  // undefined goes last, without asking the comparison.
  uint32_t defined = 0;
  for (uint32_t i = 0; i < k; ++i)
    if (!values[i].IsUndefined()) order[defined++] = i;
  uint32_t tail = defined;
  for (uint32_t i = 0; i < k; ++i)
    if (values[i].IsUndefined()) order[tail++] = i;
  SortState state{context, comparator, keys, nullptr};
  JSValue* failure = nullptr;
  if (!comparator) {
    for (uint32_t i = 0; i < defined && !failure; ++i) {
      JSString* text = nullptr;
      failure = JSValue_ToStringChecked(context, values[order[i]], &text);
      if (!failure) keys[order[i]] = JSValue::String(text);
    }
  }
  if (!failure) MergeSort(&state, values, order, scratch, defined);
  if (state.stop) failure = state.stop;
  // Store back exactly the values taken, whatever happened meanwhile.
  for (uint32_t i = 0; i < k; ++i) {
    JSValue value = values[order[i]];
    object->PutIndex(context, i, value, 0);
  }
  for (uint32_t i = 0; i < k; ++i)
    if (indices[i] >= k) object->DeleteIndex(context, indices[i]);
  return failure;
}
