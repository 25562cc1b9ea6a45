// The value operators of the interpreter: addition, relational comparison,
// equality, typeof and the texts of error messages. Private to the
// interpreter's sources.
#ifndef JS_ENGINE_JS_INTERPRETER_OPS_H_
#define JS_ENGINE_JS_INTERPRETER_OPS_H_

#include <cstdint>

#include "js/engine/js_value.h"

namespace js_ops {

enum class Relation { kLess, kLessEqual, kGreater, kGreaterEqual };

// a = b + c. The thrown value of a failed conversion, else null.
JSValue* Add(JSValue* a, const JSValue& b, const JSValue& c);
// Concatenation; null when the result would be too long or the heap ran
// out.
JSString* Concat(const JSString* left, const JSString* right);
// The text of b followed by the text of c, for primitives of which one is
// a string; null when the result would be too long or the heap ran out.
JSString* ConcatTexts(const JSValue& b, const JSValue& c);
// The relational operators. b and c are replaced in place by their
// primitive values when not both numbers; conversion errors are not
// reported. False whenever NaN takes part.
bool Compare(Relation relation, JSValue* b, JSValue* c);
// == (with its conversions; the thrown value of a failed conversion, else
// null) and ===.
JSValue* Equal(JSCallContext* context, JSValue b, JSValue c, bool* result);
bool StrictEqual(const JSValue& b, const JSValue& c);
// The typeof text: host objects answer "object".
JSString* TypeofText(const JSValue& value);
// The type name ("Undefined", "Null", "Boolean", ...) and the string form
// of a value as wide texts for messages; never null.
const char16_t* TypeName(const JSValue& value);
const char16_t* Text(const JSValue& value);
// The key of a property access: an integral number in 0..4294967295 is an
// index (true, *index set); anything else gives its string in *name (null
// when the heap ran out).
bool IndexKey(const JSValue& key, uint32_t* index, JSString** name);

}  // namespace js_ops

#endif  // JS_ENGINE_JS_INTERPRETER_OPS_H_
