#include "js/engine/js_trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_encoding.h"
#include "base/kl_format.h"

namespace js_trace {

std::atomic<int> g_mode{kJSTraceOff};

void WriteBytes(const char* bytes, size_t length) {
  int mode = g_mode.load(std::memory_order_relaxed);
  if (mode == kJSTraceLogFile) {
    FILE* file = std::fopen(kJSTraceLogName, "ab");
    if (!file) return;
    std::fwrite(bytes, 1, length, file);
    std::fclose(file);
  } else if (mode == kJSTraceStdout) {
    std::fwrite(bytes, 1, length, stdout);
    std::fflush(stdout);
  }
}

void WriteWide(const char16_t* units, int length) {
  if (length <= 0) return;
  std::vector<char> bytes(static_cast<size_t>(length) * 3 + 4);
  int written = KL_WideToMultiByte(0, CKL_WideStringView(units, length), bytes.data(),
                                   static_cast<int>(bytes.size()));
  if (written <= 0) {
    for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>(units[i] & 0xFF);
    written = length;
  }
  WriteBytes(bytes.data(), static_cast<size_t>(written));
}

void VTrace(const char* format, va_list arguments) {
  CKL_ByteString text;
  if (!KL_FormatBytes(&text, format, arguments)) return;
  WriteBytes(text, static_cast<size_t>(text.GetLength()));
}

void Trace(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  VTrace(format, arguments);
  va_end(arguments);
}

}  // namespace js_trace

void JSTrace_SetMode(int mode) {
  if (mode != kJSTraceLogFile && mode != kJSTraceStdout) mode = kJSTraceOff;
  js_trace::g_mode.store(mode, std::memory_order_relaxed);
}

int JSTrace_GetMode() { return js_trace::g_mode.load(std::memory_order_relaxed); }

void EngineTrace(const char* format, ...) {
  if (JSTrace_GetMode() == kJSTraceOff) return;
  va_list arguments;
  va_start(arguments, format);
  js_trace::VTrace(format, arguments);
  va_end(arguments);
}

void EngineTraceWide(const char16_t* format, ...) {
  if (JSTrace_GetMode() == kJSTraceOff) return;
  CKL_WideString text;
  va_list arguments;
  va_start(arguments, format);
  bool ok = KL_FormatWide(&text, format, arguments);
  va_end(arguments);
  if (!ok) return;
  CKL_WideStringView view = text;
  js_trace::WriteWide(view.GetPtr(), view.GetLength());
}

void JSAssert(const char* source, int check) {
  if (JSTrace_GetMode() != kJSTraceOff)
    js_trace::Trace("assert fail: %s(%d)\n", source ? source : "", check);
  std::abort();
}

void JSGCAssert(int check) {
  if (JSTrace_GetMode() != kJSTraceOff) js_trace::Trace("GC assert fail: gc(%d)\n", check);
  std::abort();
}
