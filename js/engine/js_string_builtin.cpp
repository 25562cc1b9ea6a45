#include "js/engine/js_string_builtin.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "base/kl_widechar.h"
#include "js/engine/js_array.h"
#include "js/engine/js_error.h"
#include "js/engine/js_function.h"
#include "js/engine/js_messages.h"
#include "js/engine/js_nativefunction.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_regexp_object.h"
#include "js/engine/js_string.h"
#include "js/engine/js_textroutines.h"
#include "js/engine/js_threadcontext.h"

namespace js_string_builtin {

constexpr uint32_t kStringFixed = kJSReadOnly | kJSDontEnum | kJSDontDelete;

JSValue* OutOfMemory() { return JSCreateRangeError(nullptr, kJSMessageOutOfMemory); }

const char16_t* ClassText(Dobject* object) {
  JSString* name = object ? object->ClassName() : nullptr;
  return name ? name->units : u"Object";
}

// The text of this: the string conversion of its internal value.
JSValue* ThisText(JSCallContext* context, Dobject* this_object, JSString** text) {
  if (!this_object) {
    *text = JSName(kJSN_undefined);
    return nullptr;
  }
  return JSValue_ToStringChecked(context, this_object->InternalValue(), text);
}

JSValue* ArgText(JSCallContext* context, const JSValue* arguments, uint32_t count, uint32_t index,
                 JSString** text) {
  return JSValue_ToStringChecked(context, JSNative_Argument(arguments, count, index), text);
}

JSValue* StringResult(JSValue* result, JSString* text) {
  if (!text) return OutOfMemory();
  *result = JSValue::String(text);
  return nullptr;
}

#define JS_STRING_ROUTINE(name)                                                         \
  JSValue* name(NativeFunction* function, JSCallContext* context, Dobject* this_object, \
                JSValue* result, JSValue* arguments, uint32_t count)

#define JS_THIS_TEXT(s)  \
  JSString* s = nullptr; \
  if (JSValue* exception_ = ThisText(context, this_object, &s)) return exception_;

JSValue* CheckedValue(Dobject* this_object, const char16_t* method, JSValue* result) {
  if (this_object && this_object->HasClassName(JSName(kJSN_String))) {
    *result = this_object->InternalValue();
    return nullptr;
  }
  *result = g_JSUndefined;
  JSErrorInfo record{};
  record.code = 5005;
  return JSCreateError(&record, 49, u"String.prototype", method, ClassText(this_object));
}

JS_STRING_ROUTINE(ToStringMethod) {
  (void)function, (void)context, (void)arguments, (void)count;
  return CheckedValue(this_object, u"toString()", result);
}

JS_STRING_ROUTINE(ValueOfMethod) {
  (void)function, (void)context, (void)arguments, (void)count;
  return CheckedValue(this_object, u"valueOf()", result);
}

JS_STRING_ROUTINE(CharAtMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  int32_t position = JSNative_Argument(arguments, count, 0).ToInt32();
  if (position < 0 || static_cast<uint32_t>(position) >= s->length)
    return StringResult(result, JSName(kJSN_Empty));
  return StringResult(result, JSString::FromText(s->units + position, 1));
}

JS_STRING_ROUTINE(CharCodeAtMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  int32_t position = JSNative_Argument(arguments, count, 0).ToInt32();
  if (position < 0 || static_cast<uint32_t>(position) >= s->length)
    *result = JSValue::Number(std::nan(""));
  else
    *result = JSValue::Number(s->units[position]);
  return nullptr;
}

JS_STRING_ROUTINE(ConcatMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  // All texts first, so that a result too long is refused before it is
  // built.
  auto* parts =
      count ? static_cast<JSString**>(JSEngine_AllocZeroed(count, sizeof(JSString*))) : nullptr;
  if (count && !parts) return OutOfMemory();
  uint64_t total = s->length;
  for (uint32_t i = 0; i < count; ++i) {
    if (JSValue* exception = JSValue_ToStringChecked(context, arguments[i], &parts[i]))
      return exception;
    total += parts[i]->length;
  }
  if (total > JSString::kMaxLength) return JSTextTooLongError(u"String.prototype.concat()");
  // One piece appended keeps the text's parts as + does.
  if (count == 1) return StringResult(result, JSString::Concat(s, parts[0]));
  JSString* made = JSString::Alloc(static_cast<uint32_t>(total));
  if (!made) return OutOfMemory();
  std::memcpy(made->units, s->units, s->length * sizeof(char16_t));
  uint64_t at = s->length;
  for (uint32_t i = 0; i < count; ++i) {
    std::memcpy(made->units + at, parts[i]->units, parts[i]->length * sizeof(char16_t));
    at += parts[i]->length;
  }
  *result = JSValue::String(made);
  return nullptr;
}

JS_STRING_ROUTINE(IndexOfMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  JSString* search = nullptr;
  if (JSValue* exception = ArgText(context, arguments, count, 0, &search)) return exception;
  int64_t position = count > 1 ? arguments[1].ToInt32() : 0;
  if (position < 0) position = 0;
  if (position > s->length) position = s->length;
  int64_t found = JSText_Find(s->units, s->length, search->units, search->length,
                              static_cast<size_t>(position));
  *result = JSValue::Number(static_cast<double>(found));
  return nullptr;
}

JS_STRING_ROUTINE(LastIndexOfMethod) {
  (void)function;
  JSString* s = nullptr;
  JSValue* method = this_object ? this_object->Get(context, JSName(kJSN_toString)) : nullptr;
  if (method && !method->IsPrimitive()) {
    JSValue callee = *method;
    JSValue text = g_JSUndefined;
    if (JSValue* exception = callee.Call(context, this_object, &text, nullptr, 0)) return exception;
    if (JSValue* exception = JSValue_ToStringChecked(context, text, &s)) return exception;
  } else if (JSValue* exception = ThisText(context, this_object, &s)) {
    return exception;
  }
  JSString* search = nullptr;
  if (JSValue* exception = ArgText(context, arguments, count, 0, &search)) return exception;
  double position = s->length;
  if (count > 1) {
    double n = arguments[1].ToNumber();
    if (!std::isnan(n) && n <= s->length) position = n < 0 ? 0 : std::trunc(n);
  }
  int64_t found = JSText_FindLast(s->units, s->length, search->units, search->length,
                                  static_cast<size_t>(position));
  *result = JSValue::Number(static_cast<double>(found));
  return nullptr;
}

JS_STRING_ROUTINE(LocaleCompareMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  JSString* other = nullptr;
  if (JSValue* exception = ArgText(context, arguments, count, 0, &other)) return exception;
  *result = JSValue::Number(StringOrder(s, other));
  return nullptr;
}

// The RegExp of match and search: the argument itself, or one constructed
// from the call's arguments.
JSValue* RegExpArgument(JSCallContext* context, JSValue* arguments, uint32_t count,
                        RegExpObject** regexp) {
  *regexp = count ? IsRegExpObject(arguments[0]) : nullptr;
  if (*regexp) return nullptr;
  RegExpConstructor* constructor = GetRegExpConstructor();
  if (!constructor) return JSCreateError(nullptr, 57);
  JSValue made = g_JSUndefined;
  if (JSValue* exception = constructor->Construct(context, &made, arguments, count))
    return exception;
  *regexp = IsRegExpObject(made);
  return *regexp ? nullptr : JSCreateError(nullptr, 57);
}

JS_STRING_ROUTINE(MatchMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  RegExpObject* regexp = nullptr;
  if (JSValue* exception = RegExpArgument(context, arguments, count, &regexp)) return exception;
  JSValue subject = JSValue::String(s);
  if (!regexp->IsGlobal())
    return RegExpSearch(context, regexp, result, 1, &subject, RegExpResultKind::kMatchArray);
  *regexp->LastIndex() = JSValue::Number(0);
  Darray* array = JSArray_New();
  if (!array) return OutOfMemory();
  uint32_t n = 0;
  for (;;) {
    double before = regexp->LastIndex()->ToNumber();
    JSValue text = g_JSUndefined;
    if (JSValue* exception =
            RegExpSearch(context, regexp, &text, 1, &subject, RegExpResultKind::kMatchText))
      return exception;
    if (!text.IsString() || !text.string) break;
    if (regexp->LastIndex()->ToNumber() == before)
      *regexp->LastIndex() = JSValue::Number(before + 1);
    array->PutIndex(context, n++, text, 0);
  }
  *result = n ? JSValue::Object(array) : g_JSNull;
  return nullptr;
}

JS_STRING_ROUTINE(SearchMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  RegExpObject* regexp = nullptr;
  if (JSValue* exception = RegExpArgument(context, arguments, count, &regexp)) return exception;
  JSValue subject = JSValue::String(s);
  return RegExpSearch(context, regexp, result, 1, &subject, RegExpResultKind::kMatchIndex);
}

// One replacement of replace: the function's answer or the expanded
// template, appended to the result.
JSValue* AppendReplacement(JSCallContext* context, JSFunctionObject* replacer, JSString* format,
                           JSString* s, RegExpRange match, uint32_t group_count,
                           const RegExpRange* groups, JSTextBuilder* text) {
  if (!replacer) {
    // Expanded straight into the result: no string of its own per match.
    uint64_t length = RegExpMatcher::ExpandedLength(format->units, format->length, s->units,
                                                    s->length, match, group_count, groups);
    if (length > JSString::kMaxLength) return JSTextTooLongError(u"String.prototype.replace()");
    if (char16_t* room = text->Extend(static_cast<size_t>(length)))
      RegExpMatcher::ExpandInto(room, format->units, format->length, s->units, s->length, match,
                                group_count, groups);
    return nullptr;
  }
  uint32_t argc = group_count + 3;
  // The arguments of a call with few groups stay on the stack, where the
  // collector sees them as it sees the heap block.
  JSValue local[12];
  JSValue* argv = argc <= std::size(local)
                      ? local
                      : static_cast<JSValue*>(JSEngine_AllocZeroed(argc, sizeof(JSValue)));
  if (!argv) return OutOfMemory();
  JSString* matched =
      JSString_Substring(s, static_cast<uint32_t>(match.start), static_cast<uint32_t>(match.end));
  if (!matched) return OutOfMemory();
  argv[0] = JSValue::String(matched);
  for (uint32_t i = 0; i < group_count; ++i) {
    if (groups[i].start < 0) {
      argv[1 + i] = g_JSUndefined;
      continue;
    }
    JSString* part = JSString_Substring(s, static_cast<uint32_t>(groups[i].start),
                                        static_cast<uint32_t>(groups[i].end));
    if (!part) return OutOfMemory();
    argv[1 + i] = JSValue::String(part);
  }
  argv[group_count + 1] = JSValue::Number(match.start);
  argv[group_count + 2] = JSValue::String(s);
  JSValue answer = g_JSUndefined;
  if (JSValue* exception = replacer->Call(context, replacer, &answer, argv, argc)) return exception;
  JSString* part = nullptr;
  if (JSValue* exception = JSValue_ToStringChecked(context, answer, &part)) return exception;
  text->Append(part);
  return nullptr;
}

JS_STRING_ROUTINE(ReplaceMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  const JSValue& replacement = JSNative_Argument(arguments, count, 1);
  JSFunctionObject* replacer = IsFunctionObject(replacement);
  JSString* format = nullptr;
  if (!replacer) {
    if (JSValue* exception = JSValue_ToStringChecked(context, replacement, &format))
      return exception;
  }
  JSTextBuilder text(u"String.prototype.replace()");
  RegExpObject* regexp = count ? IsRegExpObject(arguments[0]) : nullptr;
  if (regexp) {
    // Replacing every match of a pattern tends to keep the text's length.
    if (regexp->IsGlobal()) text.Reserve(s->length);
    *regexp->LastIndex() = JSValue::Number(0);
    JSValue subject = JSValue::String(s);
    uint32_t done = 0;  // end of the last match
    bool global = regexp->IsGlobal();
    RegExpRange* groups = nullptr;
    uint32_t group_capacity = 0;
    for (;;) {
      double before = regexp->LastIndex()->ToNumber();
      JSValue found = g_JSUndefined;
      if (JSValue* exception =
              RegExpSearch(context, regexp, &found, 1, &subject, RegExpResultKind::kMatchFlag))
        return exception;
      if (!found.ToBoolean()) break;
      RegExpMatcher* matcher = regexp->Matcher();
      RegExpRange match = matcher->Match();
      uint32_t group_count = matcher->GroupCount();
      // The records belong to the matcher, which a replacement function may
      // run again: copy them first.
      if (group_count > group_capacity) {
        groups = static_cast<RegExpRange*>(
            JSEngine_AllocNoScan(static_cast<size_t>(group_count) * sizeof(RegExpRange)));
        if (!groups) return OutOfMemory();
        group_capacity = group_count;
      }
      for (uint32_t i = 0; i < group_count; ++i) groups[i] = matcher->Group(i);
      if (static_cast<uint32_t>(match.start) >= done)
        text.Append(s->units + done, static_cast<uint32_t>(match.start) - done);
      if (JSValue* exception =
              AppendReplacement(context, replacer, format, s, match, group_count, groups, &text))
        return exception;
      if (!text.Ok()) return text.Error();
      done = static_cast<uint32_t>(match.end);
      if (!global) break;
      if (regexp->LastIndex()->ToNumber() == before)
        *regexp->LastIndex() = JSValue::Number(before + 1);
    }
    if (done < s->length) text.Append(s->units + done, s->length - done);
  } else {
    JSString* search = nullptr;
    if (JSValue* exception = ArgText(context, arguments, count, 0, &search)) return exception;
    int64_t k = JSText_Find(s->units, s->length, search->units, search->length, 0);
    if (k < 0) {
      *result = JSValue::String(s);
      return nullptr;
    }
    RegExpRange match = {static_cast<int32_t>(k), static_cast<int32_t>(k + search->length)};
    text.Append(s->units, static_cast<size_t>(k));
    if (replacer) {
      JSValue argv[3] = {JSValue::String(search), JSValue::Number(static_cast<double>(k)),
                         JSValue::String(s)};
      JSValue answer = g_JSUndefined;
      if (JSValue* exception = replacer->Call(context, replacer, &answer, argv, 3))
        return exception;
      JSString* part = nullptr;
      if (JSValue* exception = JSValue_ToStringChecked(context, answer, &part)) return exception;
      text.Append(part);
    } else {
      if (JSValue* exception =
              AppendReplacement(context, nullptr, format, s, match, 0, nullptr, &text))
        return exception;
    }
    text.Append(s->units + match.end, s->length - static_cast<uint32_t>(match.end));
  }
  JSString* made = text.Finish();
  if (!made) return text.Error();
  *result = JSValue::String(made);
  return nullptr;
}

JS_STRING_ROUTINE(SliceMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  int64_t length = s->length;
  int64_t start = count ? arguments[0].ToInt32() : 0;
  int64_t end = count > 1 ? arguments[1].ToInt32() : length;
  auto relative = [length](int64_t x) {
    if (x < 0) x += length;
    return x < 0 ? 0 : x > length ? length : x;
  };
  start = relative(start);
  end = relative(end);
  return StringResult(result, JSString_Substring(s, static_cast<uint32_t>(start),
                                                 static_cast<uint32_t>(end > start ? end : start)));
}

JSValue* Substring(JSString* s, double a, double b, JSValue* result) {
  double length = s->length;
  auto clamp = [length](double x) { return std::isnan(x) || x < 0 ? 0 : x > length ? length : x; };
  a = clamp(a);
  b = clamp(b);
  if (a > b) std::swap(a, b);
  return StringResult(result,
                      JSString_Substring(s, static_cast<uint32_t>(a), static_cast<uint32_t>(b)));
}

JS_STRING_ROUTINE(SubstrMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  double length = s->length;
  double start = count ? arguments[0].ToInteger() : 0;
  if (std::isnan(start)) start = 0;
  if (start < 0) start = start + length < 0 ? 0 : start + length;
  double span = count > 1 ? arguments[1].ToInteger() : length - start;
  if (std::isnan(span) || span < 0) span = 0;
  if (start > length) start = length;
  double end = start + span > length ? length : start + span;
  return Substring(s, start, end, result);
}

JS_STRING_ROUTINE(SubstringMethod) {
  (void)function;
  JS_THIS_TEXT(s);
  double a = count ? arguments[0].ToInteger() : 0;
  double b = count > 1 ? arguments[1].ToInteger() : s->length;
  return Substring(s, a, b, result);
}

template <char16_t (*Map)(char16_t)>
JS_STRING_ROUTINE(CaseMethod) {
  (void)function, (void)arguments, (void)count;
  JS_THIS_TEXT(s);
  uint32_t first = 0;
  while (first < s->length && Map(s->units[first]) == s->units[first]) ++first;
  if (first == s->length) return StringResult(result, s);
  JSString* mapped = JSString::Alloc(s->length);
  if (!mapped) return OutOfMemory();
  std::memcpy(mapped->units, s->units, first * sizeof(char16_t));
  for (uint32_t i = first; i < s->length; ++i) mapped->units[i] = Map(s->units[i]);
  return StringResult(result, mapped);
}

JSValue* Markup(JSCallContext* context, Dobject* this_object, const char* element,
                const char* attribute, const JSValue& argument, JSValue* result) {
  JS_THIS_TEXT(s);
  JSTextBuilder text(u"String.prototype");
  text.AppendUnit(u'<');
  text.AppendAscii(element);
  if (attribute) {
    JSString* value = nullptr;
    if (JSValue* exception = JSValue_ToStringChecked(context, argument, &value)) return exception;
    text.AppendUnit(u' ');
    text.AppendAscii(attribute);
    text.AppendAscii("=\"");
    text.Append(value);
    text.AppendUnit(u'"');
  }
  text.AppendUnit(u'>');
  text.Append(s);
  text.AppendAscii("</");
  text.AppendAscii(element);
  text.AppendUnit(u'>');
  JSString* made = text.Finish();
  if (!made) return text.Error();
  *result = JSValue::String(made);
  return nullptr;
}

#define JS_MARKUP(Name, element, attribute)                        \
  JS_STRING_ROUTINE(Name) {                                        \
    (void)function;                                                \
    return Markup(context, this_object, element, attribute,        \
                  JSNative_Argument(arguments, count, 0), result); \
  }

JS_MARKUP(AnchorMethod, "A", "NAME")
JS_MARKUP(FontcolorMethod, "FONT", "COLOR")
JS_MARKUP(FontsizeMethod, "FONT", "SIZE")
JS_MARKUP(LinkMethod, "A", "HREF")
JS_MARKUP(BigMethod, "BIG", nullptr)
JS_MARKUP(BlinkMethod, "BLINK", nullptr)
JS_MARKUP(BoldMethod, "B", nullptr)
JS_MARKUP(FixedMethod, "TT", nullptr)
JS_MARKUP(ItalicsMethod, "I", nullptr)
JS_MARKUP(SmallMethod, "SMALL", nullptr)
JS_MARKUP(StrikeMethod, "STRIKE", nullptr)
JS_MARKUP(SubMethod, "SUB", nullptr)
JS_MARKUP(SupMethod, "SUP", nullptr)

JS_STRING_ROUTINE(FromCharCodeMethod) {
  (void)function, (void)context, (void)this_object;
  JSString* text = JSString::Alloc(count);
  if (!text) return OutOfMemory();
  for (uint32_t i = 0; i < count; ++i)
    text->units[i] = static_cast<char16_t>(arguments[i].ToUint32() & 0xFFFF);
  *result = JSValue::String(text);
  return nullptr;
}

JSValue* CallString(JSFunctionObject*, JSCallContext* context, Dobject*, JSValue* result,
                    JSValue* arguments, uint32_t count) {
  JSString* text = JSName(kJSN_Empty);
  if (count)
    if (JSValue* exception = JSValue_ToStringChecked(context, arguments[0], &text))
      return exception;
  *result = JSValue::String(text);
  return nullptr;
}

JSValue* ConstructString(JSFunctionObject*, JSCallContext* context, JSValue* result,
                         JSValue* arguments, uint32_t count) {
  JSString* text = JSName(kJSN_Empty);
  if (count)
    if (JSValue* exception = JSValue_ToStringChecked(context, arguments[0], &text))
      return exception;
  Dstring* object = JSStringObject_New(text);
  if (!object) return OutOfMemory();
  *result = JSValue::Object(object);
  return nullptr;
}

JSValue* SplitMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                     JSValue* arguments, uint32_t count);

const NativeFunctionDef kMethods[] = {
    {kJSN_toString, u"toString", ToStringMethod, 0},
    {kJSN_valueOf, u"valueOf", ValueOfMethod, 0},
    {kJSN_charAt, u"charAt", CharAtMethod, 1},
    {kJSN_charCodeAt, u"charCodeAt", CharCodeAtMethod, 1},
    {kJSN_concat, u"concat", ConcatMethod, 1},
    {kJSN_indexOf, u"indexOf", IndexOfMethod, 1},
    {kJSN_lastIndexOf, u"lastIndexOf", LastIndexOfMethod, 1},
    {kJSN_localeCompare, u"localeCompare", LocaleCompareMethod, 1},
    {kJSN_match, u"match", MatchMethod, 1},
    {kJSN_replace, u"replace", ReplaceMethod, 2},
    {kJSN_search, u"search", SearchMethod, 1},
    {kJSN_slice, u"slice", SliceMethod, 2},
    {kJSN_split, u"split", SplitMethod, 2},
    {kJSN_substr, u"substr", SubstrMethod, 2},
    {kJSN_substring, u"substring", SubstringMethod, 2},
    {kJSN_toLowerCase, u"toLowerCase", CaseMethod<KL_WideCharLower>, 0},
    {kJSN_toLocaleLowerCase, u"toLocaleLowerCase", CaseMethod<KL_WideCharLower>, 0},
    {kJSN_toUpperCase, u"toUpperCase", CaseMethod<KL_WideCharUpper>, 0},
    {kJSN_toLocaleUpperCase, u"toLocaleUpperCase", CaseMethod<KL_WideCharUpper>, 0},
    {kJSN_anchor, u"anchor", AnchorMethod, 1},
    {kJSN_fontcolor, u"fontcolor", FontcolorMethod, 1},
    {kJSN_fontsize, u"fontsize", FontsizeMethod, 1},
    {kJSN_link, u"link", LinkMethod, 1},
    {kJSN_big, u"big", BigMethod, 0},
    {kJSN_blink, u"blink", BlinkMethod, 0},
    {kJSN_bold, u"bold", BoldMethod, 0},
    {kJSN_fixed, u"fixed", FixedMethod, 0},
    {kJSN_italics, u"italics", ItalicsMethod, 0},
    {kJSN_small, u"small", SmallMethod, 0},
    {kJSN_strike, u"strike", StrikeMethod, 0},
    {kJSN_sub, u"sub", SubMethod, 0},
    {kJSN_sup, u"sup", SupMethod, 0},
};

const NativeFunctionDef kConstructorMethods[] = {
    {kJSN_fromCharCode, u"fromCharCode", FromCharCodeMethod, 1},
};

// split: pieces between occurrences found only at positions before the end
// of the text, so an empty separator gives no trailing empty piece.
JSValue* SplitMethod(NativeFunction*, JSCallContext* context, Dobject* this_object, JSValue* result,
                     JSValue* arguments, uint32_t count) {
  JS_THIS_TEXT(s);
  const JSValue& limit_value = JSNative_Argument(arguments, count, 1);
  uint64_t limit = limit_value.IsUndefined() ? 4294967295u : limit_value.ToUint32();
  Darray* array = JSArray_New();
  if (!array) return OutOfMemory();
  *result = JSValue::Object(array);
  if (limit == 0) return nullptr;
  RegExpObject* regexp = count ? IsRegExpObject(arguments[0]) : nullptr;
  JSString* separator = nullptr;
  if (!regexp) {
    if (JSValue* exception = ArgText(context, arguments, count, 0, &separator)) return exception;
  }
  RegExpMatcher* matcher = regexp ? regexp->Matcher() : nullptr;
  if (matcher) {
    JSValue* multiline = regexp->Lookup(JSName(kJSN_multiline));
    matcher->SetMultiline(multiline && multiline->ToBoolean());
  }
  // The next occurrence at or after q: start and end, false when none.
  JSValue* failed = nullptr;
  auto next = [&](uint32_t q, uint32_t* start, uint32_t* end) {
    if (!matcher) {
      int64_t k = JSText_Find(s->units, s->length, separator->units, separator->length, q);
      if (k < 0) return false;
      *start = static_cast<uint32_t>(k);
      *end = static_cast<uint32_t>(k) + separator->length;
      return true;
    }
    bool found = matcher->Test(s->units, s->length, static_cast<int32_t>(q));
    failed = RegExpSearchError(context, matcher);
    if (!found || failed) return false;
    RegExpRange whole = matcher->Match();
    uint32_t groups = matcher->GroupCount();
    if (RegExpConstructor* statics = GetRegExpConstructor()) {
      RegExpRange mirrored[9];
      uint32_t shift = groups > 9 ? groups - 9 : 0;
      uint32_t shown = groups < 9 ? groups : 9;
      for (uint32_t i = 0; i < shown; ++i) mirrored[i] = matcher->Group(shift + i);
      statics->RecordMatch(s, whole, shown, mirrored);
    }
    *start = static_cast<uint32_t>(whole.start);
    *end = static_cast<uint32_t>(whole.end);
    return true;
  };
  uint32_t n = 0;
  auto push = [&](uint32_t from, uint32_t to) {
    JSString* piece = JSString_Substring(s, from, to);
    if (!piece) return false;
    array->PutIndex(context, n++, JSValue::String(piece), 0);
    return true;
  };
  if (s->length == 0) {
    uint32_t start, end;
    bool matches_empty = next(0, &start, &end) && start == 0;
    if (failed) return failed;
    if (!matches_empty && !push(0, 0)) return OutOfMemory();
    return nullptr;
  }
  uint32_t p = 0;
  uint32_t q = 0;
  while (q < s->length) {
    uint32_t start, end;
    if (!next(q, &start, &end) || start >= s->length) {
      if (failed) return failed;
      break;
    }
    if (end == p) {
      q = start + 1;
      continue;
    }
    if (!push(p, start)) return OutOfMemory();
    if (n >= limit) return nullptr;
    if (matcher) {
      uint32_t groups = matcher->GroupCount();
      for (uint32_t i = 0; i < groups; ++i) {
        RegExpRange group = matcher->Group(i);
        if (group.start < 0) {
          array->PutIndex(context, n++, g_JSUndefined, 0);
        } else if (!push(static_cast<uint32_t>(group.start), static_cast<uint32_t>(group.end))) {
          return OutOfMemory();
        }
        if (n >= limit) return nullptr;
      }
    }
    p = q = end;
  }
  if (!push(p, s->length)) return OutOfMemory();
  return nullptr;
}

}  // namespace js_string_builtin

Dstring::Dstring(Dobject* prototype, JSString* text) : Dobject(prototype) {
  SetClassName(JSName(kJSN_String));
  SetInternalValue(JSValue::String(text));
}

bool Dstring::Initialize() {
  Dobject::Put(nullptr, JSName(kJSN_length), JSValue::Number(InternalValue().string->length),
               js_string_builtin::kStringFixed);
  return HasOwnProperty(JSName(kJSN_length));
}

JSValue* Dstring::GetIndex(JSCallContext* context, uint32_t index) {
  JSString* text = InternalValue().string;
  if (index < text->length) {
    JSString* unit = JSString::FromText(text->units + index, 1);
    return unit ? JSValue_New(JSValue::String(unit)) : nullptr;
  }
  return Dobject::GetIndex(context, index);
}

Dstring* JSStringObject_New(JSString* text) {
  JSThreadContext* thread = JSThreadContext_Find();
  auto* object = new (nullptr) Dstring(thread ? thread->stringPrototype : nullptr, text);
  if (!object || !object->Initialize()) return nullptr;
  return object;
}

bool SetUpStringBuiltin(JSThreadContext* context) {
  using namespace js_string_builtin;
  auto* constructor =
      new (nullptr) JSFunctionObject(1, context->functionPrototype, CallString, ConstructString);
  if (!constructor) return false;
  constructor->SetName(u"String");
  context->stringConstructor = constructor;
  auto* prototype = new (nullptr) Dstring(context->objectPrototype, JSName(kJSN_Empty));
  if (!prototype || !prototype->Initialize()) return false;
  context->stringPrototype = prototype;
  prototype->PutObject(nullptr, JSName(kJSN_constructor), constructor, kJSDontEnum);
  if (!InstallNativeMethods(prototype, kMethods, sizeof(kMethods) / sizeof(kMethods[0]),
                            kJSDontEnum) ||
      !InstallNativeMethods(constructor, kConstructorMethods, 1, 0))
    return false;
  constructor->PutObject(nullptr, JSName(kJSN_prototype), prototype, kStringFixed);
  return true;
}
