// libFuzzer target over the AF functions of form fields. The input's first
// four bytes pick the event (format, keystroke at commit, keystroke while
// typing, validate, calculate), the function and the selection (anywhere,
// below 0 and past the value too); the rest, cut at "|", gives the event's
// value, its change and the arguments. An argument of digits and signs is
// passed as a number (huge and negative counts included), one in brackets
// as an Array of the texts between its commas, any other as a text.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "base/fuzz/fuzz_entry.h"
#include "js/api/fuzz/text_fuzz_common.h"

namespace af_fuzz {

const char16_t* const kFunctions[] = {
    u"AFNumber_Format",  u"AFNumber_Keystroke",  u"AFPercent_Format",      u"AFPercent_Keystroke",
    u"AFDate_FormatEx",  u"AFDate_KeystrokeEx",  u"AFDate_Format",         u"AFDate_Keystroke",
    u"AFTime_FormatEx",  u"AFTime_KeystrokeEx",  u"AFTime_Format",         u"AFTime_Keystroke",
    u"AFSpecial_Format", u"AFSpecial_Keystroke", u"AFSpecial_KeystrokeEx", u"AFSimple",
    u"AFMakeNumber",     u"AFSimple_Calculate",  u"AFRange_Validate",      u"AFMergeChange",
    u"AFParseDateEx",    u"AFExtractNums",
};

bool IsNumber(const CKL_WideString& text) {
  if (text.IsEmpty()) return false;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t ch = text[i];
    if (!((ch >= '0' && ch <= '9') || ch == '-' || ch == '.' || ch == 'e')) return false;
  }
  return text[0] != 'e' && text[0] != '.';
}

CKL_WideString Argument(const CKL_WideString& text) {
  // Through Number() of a literal, so no input is a syntax error.
  if (IsNumber(text)) return u"Number(" + text_fuzz::Literal(text) + u")";
  if (text.GetLength() >= 2 && text[0] == '[' && text[text.GetLength() - 1] == ']') {
    CKL_WideString out(u"[");
    const CKL_WideString inner = text.Mid(1, text.GetLength() - 2);
    int from = 0;
    for (;;) {
      const int comma = inner.Find(u',', from);
      const CKL_WideString piece = comma < 0 ? inner.Mid(from) : inner.Mid(from, comma - from);
      out += text_fuzz::Literal(piece);
      if (comma < 0) break;
      out += u",";
      from = comma + 1;
    }
    return out + u"]";
  }
  return text_fuzz::Literal(text);
}

}  // namespace af_fuzz

int KL_JSApiAFFuzzOne(const uint8_t* data, size_t size) {
  if (!text_fuzz::StartEngine()) return 0;
  // The first four bytes choose the event, the function and the selection;
  // a shorter input reads the missing ones as 0 and is run all the same.
  const auto header = [&](size_t i) -> uint8_t { return i < size ? data[i] : 0; };
  const int kind = header(0) % 5;
  const char16_t* function = af_fuzz::kFunctions[header(1) % std::size(af_fuzz::kFunctions)];
  int32_t sel_start = static_cast<int8_t>(header(2));
  int32_t sel_end = static_cast<int8_t>(header(3));
  const size_t body = size < 4 ? size : 4;
  CKL_WideString whole, value, rest;
  text_fuzz::Split(data + body, size - body, value, rest, whole);
  CKL_WideString change, arguments;
  const int bar = rest.Find(u'|');
  change = bar < 0 ? rest : rest.Left(bar);
  arguments = bar < 0 ? CKL_WideString() : rest.Mid(bar + 1);
  CKL_WideString call = CKL_WideString(function) + u"(";
  int from = 0;
  for (int count = 0; from <= arguments.GetLength() && !arguments.IsEmpty() && count < 8; ++count) {
    const int next = arguments.Find(u'|', from);
    const CKL_WideString piece = next < 0 ? arguments.Mid(from) : arguments.Mid(from, next - from);
    if (count) call += u", ";
    call += af_fuzz::Argument(piece);
    if (next < 0) break;
    from = next + 1;
  }
  call += u")";
  const CKL_WideString script =
      u"try { var r = " + call + u"; if (r) String(r); } catch (e) { String(e.message); }";

  text_fuzz::QuietHost host;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  CJS_ScriptContext* context = runtime.NewContext();
  int32_t rc = 1;
  const CKL_WideString target(u"F");
  switch (kind) {
    case 0:
      context->OnField_Format(0, target, &value, header(2) & 1);
      break;
    case 1:
    case 2:
      context->OnField_Keystroke(0, &change, CKL_WideString(), false, false, &sel_end, &sel_start,
                                 false, target, &value, kind == 1, false, &rc);
      break;
    case 3:
      context->OnField_Validate(&change, CKL_WideString(), false, false, false, target, &value,
                                &rc);
      break;
    default:
      context->OnField_Calculate(CKL_WideString(u"S"), target, &value, &rc);
      break;
  }
  CKL_WideString info;
  context->RunScript(script, info);
  runtime.ReleaseContext(context);
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(KL_JSApiAFFuzzOne)
