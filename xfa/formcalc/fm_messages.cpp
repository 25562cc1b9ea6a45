#include "xfa/formcalc/fm_messages.h"

#include <string>

#include "xfa/formcalc/cformcalc_value.h"

namespace fm_messages {

// The default texts, misspellings and the trailing blank of 1005 included:
// hosts and saved forms match on them.
constexpr const char16_t* kDefaultTexts[FM_MESSAGE_COUNT] = {
    u"unsupported char '%c'",
    u"bad suffix on number",
    u"expected identifier instead of '%s'",
    u"expected '%s' instead of '%s'",
    u"invalidate char '%c'",
    u"'%s' redefinition ",
    u"invalidate token '%s'",
    u"invalidate expression '%s'",
    u"undefined identifier '%s'",
    u"invalidate left-value '%s'",
    u"compiler error",
    u"can't modify the '%s' value",
    u"function '%s' has not %d parameters",
    u"expected 'endif' instead of '%s'",
    u"unexpected expression '%s'",
    u"condition is null",
    u"illegal break",
    u"illegal continue",
    u"expected operator '%s' instead of '%s'",
    u"divide by zero",
    u"%s.%s can not covert to object",
    u"can not found container '%s'",
    u"can not found property '%s'",
    u"can not found method '%s'",
    u"can not found const '%s'",
    u"can not direct assign value to object",
    u"invalidate instruction",
    u"expected number instead of '%s'",
    u"validate access index '%s' out of array",
    u"can not assign to %s",
    u"can not found '%s' function",
    u"'%s' doesn't a array",
    u"out of range of '%s' array",
    u"'%s' operator can not support array calculate",
    u"'%s' function's %d argument can not be array",
    u"'%s' argument expected a container",
    u"an attempt was made to reference property '%s' of a non-object in SOM expression %s",
    u"function '%s' is buildin",
    u"%s : %s",
};

const char16_t* g_host_texts[FM_MESSAGE_COUNT] = {};

// The conversion letters of a format in order, "%%" skipped; a directive
// with flags, width or another letter makes the whole format unusable ("?").
std::u16string Conversions(const char16_t* format) {
  std::u16string letters;
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%') continue;
    char16_t next = p[1];
    if (next == u'%') {
      ++p;
    } else if (next == u's' || next == u'd' || next == u'c') {
      letters.push_back(next);
      ++p;
    } else {
      return u"?";
    }
  }
  return letters;
}

std::u16string Format(const char16_t* format, FM_MessageArgs args) {
  std::u16string out;
  auto arg = args.begin();
  for (const char16_t* p = format; *p; ++p) {
    if (*p != u'%' || !p[1]) {
      out.push_back(*p);
      continue;
    }
    char16_t directive = *++p;
    if (directive == u'%') {
      out.push_back(u'%');
    } else if (arg != args.end()) {
      arg->AppendTo(directive, &out);
      ++arg;
    }
  }
  return out;
}

}  // namespace fm_messages

void FM_MessageArg::AppendTo(char16_t directive, std::u16string* out) const {
  if (directive == u's') {
    if (kind_ == kText) {
      out->append(text_.substr(0, text_.find(u'\0')));
    }
    return;
  }
  if (directive == u'c') {
    if (kind_ != kText) out->push_back(static_cast<char16_t>(number_));
    return;
  }
  if (kind_ == kText) return;
  std::string digits = std::to_string(number_);
  out->append(digits.begin(), digits.end());
}

const char16_t** FM_GetMessageTable() { return fm_messages::g_host_texts; }

const char16_t* FM_GetDefaultMessageText(int index) {
  if (index < 0 || index >= FM_MESSAGE_COUNT) return nullptr;
  return fm_messages::kDefaultTexts[index];
}

const char16_t* FM_GetMessageText(int index) {
  if (index < 0 || index >= FM_MESSAGE_COUNT) return nullptr;
  const char16_t* fallback = fm_messages::kDefaultTexts[index];
  const char16_t* host = fm_messages::g_host_texts[index];
  // A translation whose conversions differ would read arguments that were
  // never passed; the default stays in force for it.
  if (!host || !*host || fm_messages::Conversions(host) != fm_messages::Conversions(fallback)) {
    return fallback;
  }
  return host;
}

int FM_GetErrorCode(int index) { return 1000 + index; }

std::u16string FM_FormatMessage(int index, FM_MessageArgs args) {
  const char16_t* format = FM_GetMessageText(index);
  return format ? fm_messages::Format(format, args) : std::u16string();
}

void CFormcalc_ErrorSink::ReportCompileError(int line, int index, FM_MessageArgs args) {
  line_ = line;
  code_ = FM_GetErrorCode(index);
  text_.Append(script_name_.IsAbsent() ? std::u16string_view(u"anonymous") : script_name_.View());
  std::string prefix = "(" + std::to_string(line) + "): Error " + std::to_string(code_) + ":";
  text_.Append(std::u16string(prefix.begin(), prefix.end()));
  text_.Append(FM_FormatMessage(index, args));
  text_.AppendChar(u'\n');
}

void CFormcalc_ErrorSink::ReportRuntimeError(int line, int index, FM_MessageArgs args) {
  line_ = line;
  code_ = FM_GetErrorCode(index);
  text_.Append(FM_FormatMessage(index, args));
}

void CFormcalc_ErrorSink::ReportHostError(std::u16string_view text) {
  code_ = FM_HOST_ERROR_CODE;
  text_.Append(text);
}

void CFormcalc_ErrorSink::ReportEngineError(int line, int code, std::u16string_view text) {
  line_ = line;
  code_ = code;
  text_.Append(text);
}

void CFormcalc_ErrorSink::Clear() {
  text_.Free();
  line_ = 0;
  code_ = 0;
}

void FM_SetErrorValue(CFormcalc_Value* value, std::u16string_view first,
                      std::u16string_view second) {
  if (!value) return;
  std::u16string a(first);
  std::u16string b(second);
  value->SetString(FM_FormatMessage(FM_MSG_HOST_PAIR, {a, b}));
}
