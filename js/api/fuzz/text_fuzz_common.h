// Shared by the script fuzz targets: the engine started
// once, a quiet host, and a script run in a fresh runtime with the input's
// texts passed as escaped string literals.
#ifndef JS_API_FUZZ_TEXT_FUZZ_COMMON_H_
#define JS_API_FUZZ_TEXT_FUZZ_COMMON_H_

#include <cstdint>
#include <cstdio>

#include "base/ckl_widestring.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_threadcontext.h"

namespace text_fuzz {

class QuietHost final : public IJS_ScriptHost {
 public:
  uint32_t GetRunBudget() override { return 1000; }
};

inline bool StartEngine() {
  JSThreadContext* thread = JSThreadContext_Find();
  if ((!thread || !thread->runtimes) && !JSEngine_Initialize()) return false;
  if (JSCollector* collector = JSCollectorTable_Get())
    collector->SetPoolByteLimit(size_t{128} << 20);
  return true;
}

// Every unit escaped, so that no input can end the literal.
inline CKL_WideString Literal(const CKL_WideString& text) {
  CKL_WideString out(u"'");
  char16_t unit[8];
  for (int i = 0; i < text.GetLength(); ++i) {
    static const char16_t kHex[] = u"0123456789abcdef";
    const char16_t ch = text[i];
    unit[0] = '\\';
    unit[1] = 'u';
    unit[2] = kHex[(ch >> 12) & 15];
    unit[3] = kHex[(ch >> 8) & 15];
    unit[4] = kHex[(ch >> 4) & 15];
    unit[5] = kHex[ch & 15];
    unit[6] = 0;
    out += unit;
  }
  out += u"'";
  return out;
}

// A script value from input text: short digit runs stay numbers, "[a,b]"
// becomes an array of at most 16 escaped strings, anything else one
// escaped string.
inline CKL_WideString ScriptValue(const CKL_WideString& text) {
  bool digits = !text.IsEmpty();
  for (int i = 0; i < text.GetLength(); ++i) digits = digits && text[i] >= '0' && text[i] <= '9';
  if (digits && text.GetLength() < 10) return text;
  if (text.GetLength() >= 2 && text[0] == '[' && text[text.GetLength() - 1] == ']') {
    CKL_WideString out(u"[");
    const CKL_WideString inner = text.Mid(1, text.GetLength() - 2);
    int from = 0;
    for (int count = 0; count < 16; ++count) {
      const int comma = inner.Find(u',', from);
      out += Literal(comma < 0 ? inner.Mid(from) : inner.Mid(from, comma - from));
      if (comma < 0) break;
      out += u",";
      from = comma + 1;
    }
    return out + u"]";
  }
  return Literal(text);
}

inline void RunScript(const CKL_WideString& script) {
  QuietHost host;
  CJS_ScriptRuntime runtime(&host, false, nullptr);
  CJS_ScriptContext* context = runtime.NewContext();
  CKL_WideString info;
  context->RunScript(script, info);
  runtime.ReleaseContext(context);
}

// The input as text, cut at the first "|" (or the whole and nothing).
inline void Split(const uint8_t* data, size_t size, CKL_WideString& first, CKL_WideString& rest,
                  CKL_WideString& whole) {
  whole = CKL_WideString::FromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
  const int bar = whole.Find(u'|');
  first = bar < 0 ? whole : whole.Left(bar);
  rest = bar < 0 ? CKL_WideString() : whole.Mid(bar + 1);
}

}  // namespace text_fuzz

#endif  // JS_API_FUZZ_TEXT_FUZZ_COMMON_H_
