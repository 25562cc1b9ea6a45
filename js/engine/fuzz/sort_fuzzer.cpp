// libFuzzer target over Array.prototype.sort. The first byte gives the
// element count; each following element takes one byte (a small integer, a
// one-unit string, undefined, a hole, or an object); the rest of the input
// answers the comparison calls in turn: less, equal, greater, NaN, a throw,
// a change of the array (store, delete, length), or a nested sort of
// another array. Whatever the answers, the sort must end with the array
// holding exactly the values it took, holes after them. The test suite
// replays the seed corpus through KL_JSSortFuzzOne.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/fuzz/fuzz_entry.h"
#include "js/engine/js_alloc.h"
#include "js/engine/js_array.h"
#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_error.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"

namespace sort_fuzzer_detail {

struct Answers {
  const uint8_t* data;
  size_t size;
  size_t next;
  Darray* array;
  Darray* other;
  int nesting;
  int nestedSorts;  // at most a few per input, so every input stays quick
};

thread_local Answers* t_answers = nullptr;

JSValue* Compare(NativeFunction* function, JSCallContext* context, Dobject*, JSValue* result,
                 JSValue*, uint32_t) {
  Answers* answers = t_answers;
  uint8_t byte = answers->size ? answers->data[answers->next++ % answers->size] : 0;
  switch (byte % 10) {
    case 0:
      *result = JSValue::Number(-1);
      break;
    case 1:
      *result = JSValue::Number(0);
      break;
    case 2:
      *result = JSValue::Number(1);
      break;
    case 3:
      *result = JSValue::Number(std::nan(""));
      break;
    case 4:
      return JSCreateError(nullptr, 94);
    case 5:
      answers->array->PutIndex(context, byte % 7, JSValue::Number(byte), 0);
      break;
    case 6:
      answers->array->DeleteIndex(context, byte % 7);
      break;
    case 7:
      answers->array->Put(context, JSName(kJSN_length), JSValue::Number(byte % 5), 0);
      break;
    case 8:
      if (answers->nesting < 2 && answers->nestedSorts < 4) {
        ++answers->nesting;
        ++answers->nestedSorts;
        JSArray_Sort(context, answers->other, function);
        --answers->nesting;
      }
      *result = JSValue::Number(byte & 1 ? 1 : -1);
      break;
    default:
      *result = JSValue::String(JSName(kJSN_Empty));
      break;
  }
  return nullptr;
}

JSValue Element(uint8_t byte, Dobject* object) {
  switch (byte % 4) {
    case 0:
      return JSValue::Number(byte / 4 % 8);
    case 1: {
      char16_t unit = static_cast<char16_t>(u'a' + byte / 4 % 6);
      JSString* text = JSString::FromText(&unit, 1);
      return text ? JSValue::String(text) : g_JSUndefined;
    }
    case 2:
      return byte & 0x80 ? JSValue::Object(object) : g_JSUndefined;
    default:
      return JSValue::Abstract();  // a hole
  }
}

// The multiset of values by identity (kind and bits).
bool SameValue(const JSValue& a, const JSValue& b) {
  if (a.kind != b.kind) return false;
  if (a.IsNumber()) return a.number == b.number || (std::isnan(a.number) && std::isnan(b.number));
  if (a.IsString()) return a.string == b.string;
  if (a.IsObject()) return a.object == b.object;
  return true;
}

}  // namespace sort_fuzzer_detail

int KL_JSSortFuzzOne(const uint8_t* data, size_t size) {
  using namespace sort_fuzzer_detail;
  JSThreadContext* context = JSThreadContext_Find();
  if ((!context || !context->runtimes) && !JSEngine_Initialize()) return 0;
  context = JSThreadContext_Find();
  if (!context || !SetUpBuiltins(context)) return 0;
  if (size == 0) return 0;
  uint32_t count = data[0] % 200;
  Darray* array = JSArray_New();
  Darray* other = JSArray_New();
  auto* comparator = new (nullptr) NativeFunction(Compare, u"compare", 2, nullptr);
  Dobject* object = new (nullptr) Dobject(context->objectPrototype);
  if (!array || !other || !comparator || !object) return 0;
  std::vector<JSValue> taken;
  size_t at = 1;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t byte = at < size ? data[at++] : static_cast<uint8_t>(i * 37);
    JSValue value = Element(byte, object);
    if (value.kind == &kJSAbstractKind) continue;
    array->PutIndex(nullptr, i, value, 0);
    taken.push_back(value);
    other->PutIndex(nullptr, i, JSValue::Number(byte), 0);
  }
  array->SetLength(count);
  Answers answers{data + at, size - at, 0, array, other, 0, 0};
  Answers* previous = t_answers;
  t_answers = &answers;
  // The changes a comparison makes are overwritten: only the values taken
  // come back, at 0 .. k-1, the others deleted.
  JSArray_Sort(nullptr, array, size % 2 ? comparator : nullptr);
  t_answers = previous;
  std::vector<bool> used(taken.size(), false);
  for (uint32_t i = 0; i < taken.size(); ++i) {
    JSValue* value = array->GetIndex(nullptr, i);
    if (!value) abort();
    size_t k = 0;
    while (k < taken.size() && (used[k] || !SameValue(taken[k], *value))) ++k;
    if (k == taken.size()) abort();
    used[k] = true;
  }
  // Undefined values come after all others.
  bool seen_undefined = false;
  for (uint32_t i = 0; i < taken.size(); ++i) {
    bool undefined = array->GetIndex(nullptr, i)->IsUndefined();
    if (seen_undefined && !undefined) abort();
    seen_undefined = seen_undefined || undefined;
  }
  static unsigned runs = 0;
  if (++runs % 256 == 0) JSEngine_FullCollect();
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSSortFuzzOne)
