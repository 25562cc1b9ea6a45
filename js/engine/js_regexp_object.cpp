#include "js/engine/js_regexp_object.h"

#include <cmath>
#include <iterator>

#include "js/engine/js_callcontext.h"
#include "js/engine/js_error.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_names.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_regexp_matcher.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"

namespace js_regexp_object {

constexpr uint32_t kFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;
// The code of the SyntaxError of a pattern that does not compile.
constexpr int32_t kCompileErrorCode = 5017;
constexpr int kMessageTypeErrorIn = 56;
constexpr int kMessageCompileError = 57;
constexpr int kMessageNotTransferrable = 58;

JSValue* StoredValue(Dobject* object, JSString* name) {
  JSValue key = JSValue::String(name);
  JSProperty* entry = object->Properties().FindOwn(key, Dobject::NameHash(name));
  return entry ? &entry->value : nullptr;
}

// Puts name = value and answers the stored value, or null when the heap ran
// out.
JSValue* PutStored(Dobject* object, JSString* name, const JSValue& value, uint32_t attributes) {
  object->Dobject::Put(nullptr, name, value, attributes);
  return StoredValue(object, name);
}

JSValue* OutOfMemory() { return JSCreateError(nullptr, 0); }

JSValue* TypeError(int number, const char16_t* where) {
  return JSCreateError(nullptr, number, where);
}

JSValue* CompileError() {
  JSErrorInfo record{};
  record.code = kCompileErrorCode;
  return JSCreateKindError(JSErrorKind::kSyntaxError, &record, kMessageCompileError);
}

// The string conversion of an argument, the empty string for undefined.
JSString* TextOrEmpty(const JSValue& value) {
  return value.IsUndefined() ? JSName(kJSN_Empty) : value.ToString();
}

JSString* Substring(const JSString* text, int32_t start, int32_t end) {
  if (start < 0 || end < start || static_cast<uint32_t>(end) > text->length)
    return JSName(kJSN_Empty);
  return JSString::FromText(text->units + start, static_cast<size_t>(end - start));
}

// The constructor's alias names: "$" and one of _ * & + ` '.
JSString* TranslateAlias(JSString* name) {
  if (!name || name->length != 2 || name->units[0] != u'$') return name;
  switch (name->units[1]) {
    case u'_':
      return JSName(kJSN_input);
    case u'*':
      return JSName(kJSN_multiline);
    case u'&':
      return JSName(kJSN_lastMatch);
    case u'+':
      return JSName(kJSN_lastParen);
    case u'`':
      return JSName(kJSN_leftContext);
    case u'\'':
      return JSName(kJSN_rightContext);
    default:
      return name;
  }
}

RegExpConstructor* ThreadConstructor() {
  JSThreadContext* thread = JSThreadContext_Find();
  return thread ? dynamic_cast<RegExpConstructor*>(thread->regExpConstructor) : nullptr;
}

// A new array: the thread's Array when it exists, else a plain object of
// class "Array" (*plain set) whose "length" the caller keeps.
Dobject* NewArray(JSCallContext* context, bool* plain) {
  JSThreadContext* thread = JSThreadContext_Find();
  *plain = false;
  if (thread && thread->arrayConstructor) {
    JSValue made = g_JSUndefined;
    if (thread->arrayConstructor->Construct(context, &made, nullptr, 0) == nullptr &&
        made.IsObject())
      return made.object;
  }
  *plain = true;
  Dobject* array = new (nullptr) Dobject(thread ? thread->objectPrototype : nullptr);
  if (array) array->SetClassName(JSName(kJSN_Array));
  return array;
}

JSValue* Construct(JSFunctionObject* function, JSCallContext* context, JSValue* result,
                   JSValue* arguments, uint32_t count);
JSValue* CallConstructor(JSFunctionObject* function, JSCallContext* context, Dobject* this_object,
                         JSValue* result, JSValue* arguments, uint32_t count);

}  // namespace js_regexp_object

using namespace js_regexp_object;

// ---------------------------------------------------------------------------
// Instances.

RegExpObject::RegExpObject(Dobject* prototype) : Dobject(prototype) {
  SetClassName(JSName(kJSN_RegExp));
}

bool RegExpObject::Initialize() {
  pattern_ = JSName(kJSN_Empty);
  flags_ = JSName(kJSN_Empty);
  source_ = PutStored(this, JSName(kJSN_source), JSValue::String(pattern_), kFixed);
  global_ = PutStored(this, JSName(kJSN_global), JSValue::Boolean(false), kFixed);
  ignoreCase_ = PutStored(this, JSName(kJSN_ignoreCase), JSValue::Boolean(false), kFixed);
  multiline_ = PutStored(this, JSName(kJSN_multiline), JSValue::Boolean(false), kFixed);
  lastIndex_ =
      PutStored(this, JSName(kJSN_lastIndex), JSValue::Number(0), kJSDontEnum | kJSDontDelete);
  matcher_ = RegExpMatcher::Make(pattern_->units, 0, nullptr, true, AllocContext());
  return source_ && global_ && ignoreCase_ && multiline_ && lastIndex_ && matcher_;
}

bool RegExpObject::Compile(JSString* pattern, JSString* flags) {
  if (!pattern || !flags) return false;
  // The matcher reads the flags up to a zero unit; one inside is no flag.
  for (uint32_t i = 0; i < flags->length; ++i)
    if (flags->units[i] == 0) return false;
  RegExpMatcher* fresh =
      RegExpMatcher::Make(pattern->units, pattern->length, flags->units, true, AllocContext());
  if (!fresh || fresh->ErrorCount() != 0) return false;
  matcher_ = fresh;
  pattern_ = pattern;
  flags_ = flags;
  const uint32_t bits = fresh->Flags();
  *source_ = JSValue::String(pattern);
  *global_ = JSValue::Boolean(bits & kRegExpGlobal);
  *ignoreCase_ = JSValue::Boolean(bits & kRegExpIgnoreCase);
  *multiline_ = JSValue::Boolean(bits & kRegExpMultiline);
  return true;
}

bool RegExpObject::IsGlobal() const { return global_ && global_->ToBoolean(); }

JSValue* RegExpObject::Call(JSCallContext* context, Dobject*, JSValue* result, JSValue* arguments,
                            uint32_t count) {
  JSValue* exec = Get(context, JSName(kJSN_exec));
  JSValue function = exec ? *exec : g_JSUndefined;
  return function.Call(context, this, result, arguments, count);
}

RegExpObject* IsRegExpObject(const JSValue& value) {
  if (!value.IsObject() || !value.object) return nullptr;
  if (!value.object->HasClassName(JSName(kJSN_RegExp))) return nullptr;
  return dynamic_cast<RegExpObject*>(value.object);
}

// ---------------------------------------------------------------------------
// The search.

JSValue* RegExpSearchError(JSCallContext* context, const RegExpMatcher* matcher) {
  // A search this long reads the clock itself; shorter ones count as one
  // instruction of the run, whose check reads it every few thousand.
  constexpr uint64_t kLongSearchSteps = 10000;
  if (context) {
    bool stop = matcher->Steps() > kLongSearchSteps ? JSCallContext_DeadlinePassed(context)
                                                    : JSCallContext_ShouldStop(context);
    if (stop) return JSCreateRangeError(nullptr, kJSMessageRunStopped);
  }
  return matcher->GaveUp() ? JSCreateRangeError(nullptr, kJSMessageRegExpGaveUp) : nullptr;
}

JSValue* RegExpSearch(JSCallContext* context, RegExpObject* regexp, JSValue* result, uint32_t count,
                      JSValue* arguments, RegExpResultKind kind) {
  RegExpConstructor* statics = ThreadConstructor();
  JSString* subject = nullptr;
  if (count > 0) {
    subject = arguments[0].ToString();
  } else if (statics) {
    subject = statics->Static(kRegExpStaticInput)->ToString();
  } else {
    subject = JSName(kJSN_Empty);
  }
  if (!subject) return OutOfMemory();

  RegExpMatcher* matcher = regexp->Matcher();
  JSValue* multiline = regexp->Lookup(JSName(kJSN_multiline));
  matcher->SetMultiline(multiline && multiline->ToBoolean());

  const bool moves_last_index = regexp->IsGlobal() && kind != RegExpResultKind::kMatchIndex;
  double start = moves_last_index ? regexp->LastIndex()->ToInteger() : 0;
  bool found = !std::isnan(start) && start >= 0 && start <= subject->length &&
               matcher->Test(subject->units, subject->length, static_cast<int32_t>(start));

  if (JSValue* failed = RegExpSearchError(context, matcher)) return failed;

  if (!found) {
    switch (kind) {
      case RegExpResultKind::kMatchText:
        *result = JSValue::String(nullptr);
        break;
      case RegExpResultKind::kMatchArray:
        *result = g_JSNull;
        break;
      case RegExpResultKind::kMatchFlag:
        *result = JSValue::Boolean(false);
        break;
      case RegExpResultKind::kMatchIndex:
        *result = JSValue::Number(-1);
        break;
    }
    if (kind != RegExpResultKind::kMatchIndex) *regexp->LastIndex() = JSValue::Number(0);
    return nullptr;
  }

  const RegExpRange whole = matcher->Match();
  if (moves_last_index) *regexp->LastIndex() = JSValue::Number(whole.end);

  const uint32_t groups = matcher->GroupCount();
  auto group_value = [&](uint32_t number, JSValue* out) {
    RegExpRange range = matcher->Group(number - 1);
    if (range.start < 0) {
      *out = g_JSUndefined;
      return true;
    }
    JSString* text = Substring(subject, range.start, range.end);
    *out = JSValue::String(text);
    return text != nullptr;
  };

  if (statics) {
    RegExpRange mirrored[9];
    const uint32_t shift = groups > 9 ? groups - 9 : 0;
    const uint32_t shown = groups < 9 ? groups : 9;
    for (uint32_t i = 0; i < shown; ++i) mirrored[i] = matcher->Group(shift + i);
    statics->RecordMatch(subject, whole, shown, mirrored);
  }

  if (kind == RegExpResultKind::kMatchFlag) {
    *result = JSValue::Boolean(true);
    return nullptr;
  }
  if (kind == RegExpResultKind::kMatchIndex) {
    *result = JSValue::Number(whole.start);
    return nullptr;
  }
  JSString* last_match = Substring(subject, whole.start, whole.end);
  if (!last_match) return OutOfMemory();
  if (kind == RegExpResultKind::kMatchText) {
    *result = JSValue::String(last_match);
    return nullptr;
  }

  bool plain = false;
  Dobject* array = NewArray(context, &plain);
  if (!array) return OutOfMemory();
  array->Put(context, JSName(kJSN_input), JSValue::String(subject), 0);
  array->Put(context, JSName(kJSN_index), JSValue::Number(whole.start), 0);
  array->Put(context, JSName(kJSN_lastIndex), JSValue::Number(whole.end), 0);
  array->PutIndex(context, 0, JSValue::String(last_match), 0);
  // Groups above the highest that took part read as empty strings, the
  // others as their text or undefined.
  uint32_t highest = 0;
  for (uint32_t i = 1; i <= groups; ++i)
    if (matcher->Group(i - 1).start >= 0) highest = i;
  for (uint32_t i = 1; i <= groups; ++i) {
    JSValue element = JSValue::String(JSName(kJSN_Empty));
    if (i <= highest && !group_value(i, &element)) return OutOfMemory();
    array->PutIndex(context, i, element, 0);
  }
  if (plain) array->Put(context, JSName(kJSN_length), JSValue::Number(groups + 1.0), kJSDontEnum);
  *result = JSValue::Object(array);
  return nullptr;
}

// ---------------------------------------------------------------------------
// The constructor.

RegExpConstructor::RegExpConstructor(Dobject* function_prototype)
    : JSFunctionObject(2, function_prototype, js_regexp_object::CallConstructor,
                       js_regexp_object::Construct) {}

namespace js_regexp_object {

constexpr JSNameId kStaticNames[RegExpConstructor::kStaticCount] = {
    kJSN_input,        kJSN_multiline, kJSN_lastMatch, kJSN_lastParen, kJSN_leftContext,
    kJSN_rightContext, kJSN_Dollar1,   kJSN_Dollar2,   kJSN_Dollar3,   kJSN_Dollar4,
    kJSN_Dollar5,      kJSN_Dollar6,   kJSN_Dollar7,   kJSN_Dollar8,   kJSN_Dollar9,
    kJSN_index,        kJSN_lastIndex,
};

}  // namespace js_regexp_object

bool RegExpConstructor::Initialize() {
  for (int i = 0; i < kStaticCount; ++i) {
    JSValue value = JSValue::String(JSName(kJSN_Empty));
    uint32_t attributes = kJSReadOnly | kJSDontDelete;
    if (i == kRegExpStaticInput) attributes = kJSDontDelete;
    if (i == kRegExpStaticMultiline) {
      value = JSValue::Boolean(false);
      attributes = kJSDontDelete;
    }
    if (i >= kRegExpStaticIndex) value = JSValue::Number(-1);
    statics_[i] = PutStored(this, JSName(kStaticNames[i]), value, attributes);
    if (!statics_[i]) return false;
  }
  return true;
}

JSValue* RegExpConstructor::GetHashedNoContext(JSString* name, uint32_t hash) {
  MakeTexts();
  JSString* translated = TranslateAlias(name);
  if (translated != name) hash = NameHash(translated);
  return JSFunctionObject::GetHashedNoContext(translated, hash);
}

JSValue* RegExpConstructor::Get(JSCallContext* context, JSString* name) {
  MakeTexts();
  return JSFunctionObject::Get(context, TranslateAlias(name));
}

JSValue* RegExpConstructor::GetHashed(JSCallContext* context, JSString* name, uint32_t hash) {
  MakeTexts();
  JSString* translated = TranslateAlias(name);
  if (translated != name) hash = NameHash(translated);
  return JSFunctionObject::GetHashed(context, translated, hash);
}

JSValue* RegExpConstructor::Put(JSCallContext* context, JSString* name, const JSValue& value,
                                uint32_t attributes) {
  MakeTexts();
  return JSFunctionObject::Put(context, TranslateAlias(name), value, attributes);
}

bool RegExpConstructor::CanPut(JSString* name) {
  return JSFunctionObject::CanPut(TranslateAlias(name));
}

bool RegExpConstructor::HasProperty(JSString* name) {
  return JSFunctionObject::HasProperty(TranslateAlias(name));
}

bool RegExpConstructor::Delete(JSCallContext* context, JSString* name) {
  return JSFunctionObject::Delete(context, TranslateAlias(name));
}

RegExpConstructor* GetRegExpConstructor() { return ThreadConstructor(); }

void RegExpConstructor::RecordMatch(JSString* subject, RegExpRange whole, uint32_t shown,
                                    const RegExpRange* mirrored) {
  *statics_[kRegExpStaticInput] = JSValue::String(subject);
  *statics_[kRegExpStaticIndex] = JSValue::Number(whole.start);
  *statics_[kRegExpStaticLastIndex] = JSValue::Number(whole.end);
  pendingSubject_ = subject;
  pendingWhole_ = whole;
  pendingShown_ = shown;
  for (uint32_t i = 0; i < shown; ++i) pendingGroups_[i] = mirrored[i];
}

// The texts of the recorded match are cut from the subject only when a
// script reads them: a global exec loop over a long text would otherwise
// copy the text before and after every match.
void RegExpConstructor::MakeTexts() {
  JSString* subject = pendingSubject_;
  if (!subject) return;
  pendingSubject_ = nullptr;
  const RegExpRange whole = pendingWhole_;
  JSString* last_match = Substring(subject, whole.start, whole.end);
  JSString* left = Substring(subject, 0, whole.start);
  JSString* right = Substring(subject, whole.end, static_cast<int32_t>(subject->length));
  auto text_or_empty = [](JSString* text) {
    return JSValue::String(text ? text : JSName(kJSN_Empty));
  };
  *statics_[kRegExpStaticLastMatch] = text_or_empty(last_match);
  *statics_[kRegExpStaticLeftContext] = text_or_empty(left);
  *statics_[kRegExpStaticRightContext] = text_or_empty(right);
  for (uint32_t i = 0; i < 9; ++i) {
    JSValue* slot = statics_[kRegExpStaticDollar1 + static_cast<int>(i)];
    RegExpRange range = i < pendingShown_ ? pendingGroups_[i] : RegExpRange{-1, -1};
    *slot =
        range.start < 0 ? g_JSUndefined : text_or_empty(Substring(subject, range.start, range.end));
  }
  *statics_[kRegExpStaticLastParen] =
      pendingShown_ == 0 ? JSValue::String(JSName(kJSN_Empty))
                         : *statics_[kRegExpStaticDollar1 + static_cast<int>(pendingShown_) - 1];
}

JSValue* RegExpConstructor::Static(int index) {
  MakeTexts();
  return statics_[index];
}

// ---------------------------------------------------------------------------
// Native routines.

namespace js_regexp_object {

JSValue* Construct(JSFunctionObject*, JSCallContext*, JSValue* result, JSValue* arguments,
                   uint32_t count) {
  *result = g_JSUndefined;
  JSThreadContext* thread = JSThreadContext_Find();
  if (!thread || !thread->regExpPrototype) return OutOfMemory();
  const JSValue& pattern_argument = JSNative_Argument(arguments, count, 0);
  const JSValue& flags_argument = JSNative_Argument(arguments, count, 1);
  JSString* pattern = nullptr;
  JSString* flags = nullptr;
  if (RegExpObject* source = IsRegExpObject(pattern_argument)) {
    if (!flags_argument.IsUndefined())
      return TypeError(kMessageTypeErrorIn, u"RegExp.prototype.constructor");
    pattern = source->PatternString();
    flags = source->FlagString();
  } else {
    pattern = TextOrEmpty(pattern_argument);
    flags = TextOrEmpty(flags_argument);
  }
  if (!pattern || !flags) return OutOfMemory();
  auto* instance = new (nullptr) RegExpObject(thread->regExpPrototype);
  if (!instance || !instance->Initialize()) return OutOfMemory();
  if (!instance->Compile(pattern, flags)) return CompileError();
  *result = JSValue::Object(instance);
  return nullptr;
}

JSValue* CallConstructor(JSFunctionObject* function, JSCallContext* context, Dobject*,
                         JSValue* result, JSValue* arguments, uint32_t count) {
  if (count >= 1 && IsRegExpObject(arguments[0]) &&
      JSNative_Argument(arguments, count, 1).IsUndefined()) {
    *result = arguments[0];
    return nullptr;
  }
  return Construct(function, context, result, arguments, count);
}

RegExpObject* ThisRegExp(Dobject* this_object) {
  return this_object ? IsRegExpObject(JSValue::Object(this_object)) : nullptr;
}

JSValue* ToStringMethod(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                        JSValue*, uint32_t) {
  RegExpObject* regexp = ThisRegExp(this_object);
  if (!regexp) return TypeError(kMessageNotTransferrable, u"RegExp.prototype.toString()");
  JSString* pattern = regexp->PatternString();
  JSString* flags = regexp->FlagString();
  JSString* text = JSString::Alloc(pattern->length + flags->length + 2);
  if (!text) return OutOfMemory();
  char16_t* out = text->units;
  *out++ = u'/';
  for (uint32_t i = 0; i < pattern->length; ++i) *out++ = pattern->units[i];
  *out++ = u'/';
  for (uint32_t i = 0; i < flags->length; ++i) *out++ = flags->units[i];
  *result = JSValue::String(text);
  return nullptr;
}

JSValue* CompileMethod(NativeFunction*, JSCallContext*, Dobject* this_object, JSValue* result,
                       JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  RegExpObject* regexp = ThisRegExp(this_object);
  if (!regexp) return TypeError(kMessageNotTransferrable, u"RegExp.prototype.compile()");
  JSString* pattern = count >= 1 ? arguments[0].ToString() : JSName(kJSN_Empty);
  JSString* flags = count >= 2 ? arguments[1].ToString() : JSName(kJSN_Empty);
  if (!pattern || !flags) return OutOfMemory();
  regexp->Compile(pattern, flags);
  return nullptr;
}

JSValue* ExecMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  RegExpObject* regexp = ThisRegExp(this_object);
  if (!regexp) return TypeError(kMessageNotTransferrable, u"RegExp.prototype.exec()");
  return RegExpSearch(context, regexp, result, count, arguments, RegExpResultKind::kMatchArray);
}

JSValue* TestMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  *result = g_JSUndefined;
  RegExpObject* regexp = ThisRegExp(this_object);
  if (!regexp) return TypeError(kMessageNotTransferrable, u"RegExp.prototype.exec()");
  return RegExpSearch(context, regexp, result, count, arguments, RegExpResultKind::kMatchFlag);
}

const NativeFunctionDef kPrototypeMethods[] = {
    {kJSN_toString, u"toString", ToStringMethod, 0},
    {kJSN_compile, u"compile", CompileMethod, 2},
    {kJSN_exec, u"exec", ExecMethod, 1},
    {kJSN_test, u"test", TestMethod, 1},
};

}  // namespace js_regexp_object

bool SetUpRegExpBuiltin(JSThreadContext* context) {
  if (!context) return false;
  if (context->regExpConstructor) return true;
  auto* prototype = new (nullptr) RegExpObject(context->objectPrototype);
  if (!prototype || !prototype->Initialize()) return false;
  prototype->SetClassName(JSName(kJSN_Object));

  auto* constructor = new (nullptr) RegExpConstructor(context->functionPrototype);
  if (!constructor || !constructor->Initialize()) return false;
  constructor->SetName(u"RegExp");
  constructor->JSFunctionObject::Put(nullptr, JSName(kJSN_prototype), JSValue::Object(prototype),
                                     kFixed);

  prototype->Put(nullptr, JSName(kJSN_constructor), JSValue::Object(constructor), kFixed);
  if (!InstallNativeMethods(prototype, kPrototypeMethods, std::size(kPrototypeMethods), kFixed))
    return false;
  context->regExpPrototype = prototype;
  context->regExpConstructor = constructor;
  return true;
}
