// The String built-in: string objects, the String constructor with
// fromCharCode and the 32 methods of String.prototype. match, replace,
// search and split reach regular expressions only through RegExpSearch and
// the RegExp objects' matchers.
#ifndef JS_ENGINE_JS_STRING_BUILTIN_H_
#define JS_ENGINE_JS_STRING_BUILTIN_H_

#include <cstdint>

#include "js/engine/js_object.h"

struct JSThreadContext;

// A String object: class "String", internal value its text, an own
// "length" (ReadOnly | DontEnum | DontDelete), and its units readable by
// index.
class Dstring : public Dobject {
 public:
  Dstring(Dobject* prototype, JSString* text);
  // Puts "length". False when the heap is exhausted.
  [[nodiscard]] bool Initialize();
  JSValue* GetIndex(JSCallContext* context, uint32_t index) override;
};

// A new String object of the calling thread; null when the heap is
// exhausted.
Dstring* JSStringObject_New(JSString* text);

// Makes String (with fromCharCode) and String.prototype and stores them in
// the context. False when the heap is exhausted.
bool SetUpStringBuiltin(JSThreadContext* context);

#endif  // JS_ENGINE_JS_STRING_BUILTIN_H_
