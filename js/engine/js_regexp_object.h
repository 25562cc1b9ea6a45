// RegExp objects: instances holding a compiled RegExpMatcher, the RegExp
// constructor with its legacy static match properties (RegExp.input,
// RegExp.$1 ...), RegExp.prototype with exec, test, compile and toString,
// and the one search routine through which every search that scripts make
// (exec, test and the String methods) updates those statics.
#ifndef JS_ENGINE_JS_REGEXP_OBJECT_H_
#define JS_ENGINE_JS_REGEXP_OBJECT_H_

#include <cstdint>

#include "js/engine/js_function.h"
#include "js/engine/js_object.h"
#include "js/engine/js_regexp_matcher.h"

struct JSThreadContext;

// What RegExpSearch answers.
enum class RegExpResultKind {
  kMatchText = 0,   // the matched text; no match: a string value whose text is null
  kMatchArray = 1,  // the exec array; no match: null
  kMatchFlag = 2,   // true or false
  kMatchIndex = 3,  // the start index or -1; lastIndex neither used nor changed
};

// An instance: class name "RegExp", the own properties "source", "global",
// "ignoreCase", "multiline" (ReadOnly, DontEnum, DontDelete) and
// "lastIndex" (DontEnum, DontDelete), kept through direct references.
class RegExpObject : public Dobject {
 public:
  explicit RegExpObject(Dobject* prototype);

  // Puts the five properties and compiles the empty pattern. False when the
  // heap is exhausted.
  [[nodiscard]] bool Initialize();
  // Compiles into a fresh matcher and, only on success, takes it with the
  // pattern and flags and updates "source", "global", "ignoreCase" and
  // "multiline". On failure the instance keeps its previous pattern, flags
  // and program. The strings are kept (the matcher refers to the pattern's
  // units).
  bool Compile(JSString* pattern, JSString* flags);

  // Borrowed: valid while the instance lives.
  RegExpMatcher* Matcher() const { return matcher_; }
  JSString* PatternString() const { return pattern_; }
  JSString* FlagString() const { return flags_; }
  bool IsGlobal() const;
  // The stored "lastIndex" value, updated in place by searches.
  JSValue* LastIndex() const { return lastIndex_; }

  // Calls the instance's "exec" property with the instance as this.
  JSValue* Call(JSCallContext* context, Dobject* this_object, JSValue* result, JSValue* arguments,
                uint32_t count) override;

 private:
  RegExpMatcher* matcher_ = nullptr;
  JSString* pattern_ = nullptr;
  JSString* flags_ = nullptr;
  JSValue* source_ = nullptr;
  JSValue* global_ = nullptr;
  JSValue* ignoreCase_ = nullptr;
  JSValue* multiline_ = nullptr;
  JSValue* lastIndex_ = nullptr;
};

// The RegExp constructor: "length" 2 and the static match properties,
// created in the order input, multiline, lastMatch, lastParen,
// leftContext, rightContext, $1-$9, index, lastIndex. Every by-name
// operation first translates "$_", "$*", "$&", "$+", "$`" and "$'" to
// input, multiline, lastMatch, lastParen, leftContext and rightContext.
class RegExpConstructor : public JSFunctionObject {
 public:
  static constexpr int kStaticCount = 17;

  explicit RegExpConstructor(Dobject* function_prototype);
  // Puts the static properties. False when the heap is exhausted.
  [[nodiscard]] bool Initialize();

  JSValue* GetHashedNoContext(JSString* name, uint32_t hash) override;
  JSValue* Get(JSCallContext* context, JSString* name) override;
  JSValue* GetHashed(JSCallContext* context, JSString* name, uint32_t hash) override;
  JSValue* Put(JSCallContext* context, JSString* name, const JSValue& value,
               uint32_t attributes) override;
  bool CanPut(JSString* name) override;
  bool HasProperty(JSString* name) override;
  bool Delete(JSCallContext* context, JSString* name) override;

  // Records a successful search: "input", "index" and "lastIndex" at once,
  // the texts (lastMatch, lastParen, leftContext, rightContext, $1-$9) when
  // first read. mirrored: the shown (at most nine) groups that $1.. mirror.
  // The subject must stay unchanged (engine strings are immutable).
  void RecordMatch(JSString* subject, RegExpRange whole, uint32_t shown,
                   const RegExpRange* mirrored);
  // The stored static values in creation order, updated in place.
  JSValue* Static(int index);

 private:
  void MakeTexts();

  JSValue* statics_[kStaticCount] = {};
  JSString* pendingSubject_ = nullptr;
  RegExpRange pendingWhole_ = {-1, -1};
  uint32_t pendingShown_ = 0;
  RegExpRange pendingGroups_[9] = {};
};

// Indexes of RegExpConstructor::Static.
enum RegExpStatic {
  kRegExpStaticInput = 0,
  kRegExpStaticMultiline,
  kRegExpStaticLastMatch,
  kRegExpStaticLastParen,
  kRegExpStaticLeftContext,
  kRegExpStaticRightContext,
  kRegExpStaticDollar1,  // .. kRegExpStaticDollar1 + 8 for $9
  kRegExpStaticIndex = kRegExpStaticDollar1 + 9,
  kRegExpStaticLastIndex,
};

// The instance behind a value whose object has class name "RegExp", or
// null.
RegExpObject* IsRegExpObject(const JSValue& value);
inline RegExpObject* AsRegExp(const JSValue& value) { return IsRegExpObject(value); }

// Searches with the instance on the string conversion of arguments[0] (with
// no argument: of RegExp.input). A global instance starts at its
// "lastIndex" (not for kMatchIndex). Failure: the kind's no-match answer,
// and "lastIndex" 0 for kinds 0-2; the statics stay. Success: "lastIndex"
// the match's end for a global instance (not for kMatchIndex), and the
// statics of the thread's constructor describe the match. Returns null or
// the thrown value (an exhausted heap).
JSValue* RegExpSearch(JSCallContext* context, RegExpObject* regexp, JSValue* result, uint32_t count,
                      JSValue* arguments, RegExpResultKind kind);
// After a search: the error it ends in, else null. That is the error that
// ends the run when the host's stop or the run's deadline has come, and the
// RangeError of a search that gave up on the matcher's limits, which is no
// answer at all: taken as "no match" it would accept or refuse a value for
// a reason the script cannot see. Loops of searches (global match and
// replace, split) ask after each one, so a pattern that is slow on every
// match cannot hold the run past its budget.
JSValue* RegExpSearchError(JSCallContext* context, const RegExpMatcher* matcher);
inline JSValue* RegExpRun(JSCallContext* context, RegExpObject* regexp, JSValue* result,
                          uint32_t count, JSValue* arguments, int mode) {
  return RegExpSearch(context, regexp, result, count, arguments,
                      static_cast<RegExpResultKind>(mode));
}

// Makes the RegExp constructor and RegExp.prototype of the thread and
// stores them in the context (needs Object.prototype and Function.prototype
// there). Does nothing when they exist. False when the heap is exhausted.
bool SetUpRegExpBuiltin(JSThreadContext* context);

// The calling thread's RegExp constructor, or null before the set-up. Its
// Construct with a caller's arguments makes an instance or returns the
// SyntaxError of a pattern that does not compile.
RegExpConstructor* GetRegExpConstructor();

#endif  // JS_ENGINE_JS_REGEXP_OBJECT_H_
