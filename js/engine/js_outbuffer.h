// A growable byte buffer on the collected heap, used for narrow and wide
// (UTF-16) text. When an append does not fit, the capacity becomes
// (size + needed) x 2 bytes; single-unit appends grow to size x 2 + 2 (byte),
// size x 2 + 4 (16-bit unit) or size x 2 + 8 (32-bit word).
#ifndef JS_ENGINE_JS_OUTBUFFER_H_
#define JS_ENGINE_JS_OUTBUFFER_H_

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "js/engine/js_alloc.h"
#include "js/engine/js_record.h"

class JSOutBuffer : public JSRecord {
 public:
  JSOutBuffer() = default;
  // Returns the data block at once unless it was handed out.
  ~JSOutBuffer() override;

  const char* ClassName() const override { return "JSOutBuffer"; }

  // Size 0; the capacity stays.
  void Reset() { size_ = 0; }

  // Each append answers false when the heap is exhausted; the buffer then
  // keeps what it had.
  bool AppendBytes(const void* bytes, size_t count);
  // A narrow zero-terminated text, without its terminator.
  bool AppendText(const char* text);
  // A narrow zero-terminated text, each byte as one UTF-16 unit.
  bool AppendTextWidened(const char* text);
  // A zero-terminated wide text, without its terminator.
  bool AppendWide(const char16_t* text);
  bool AppendByte(uint8_t value);
  bool AppendUnit(char16_t unit);
  bool AppendWord(uint32_t word);
  // The units 13 and 10, written as one 32-bit word.
  bool AppendLineEnd();
  bool AppendZeros(size_t count);
  // Opens n bytes at offset (not cleared); the bytes behind move up. False
  // for an offset past the end.
  bool OpenGap(size_t offset, size_t count);

  // Printf-style formatting of narrow text (Windows "%s" conventions, numbers
  // in the C locale). A text that cannot be formatted, or is longer than
  // 262,143 bytes, appends a single "?" instead.
  bool Format(const char* format, ...);
  // The same for wide text, at most 131,071 units; a single "?" unit on
  // failure.
  bool FormatWide(const char16_t* format, ...);
  bool FormatWideV(const char16_t* format, va_list arguments);

  // Appends a zero byte and hands the data out: the caller owns the block
  // (collected memory) and the buffer is empty. Null when the heap is
  // exhausted.
  uint8_t* TakeData();

  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  size_t Capacity() const { return capacity_; }

 private:
  bool GrowTo(size_t capacity);
  bool EnsureRoom(size_t needed);
  bool EnsureUnitRoom(size_t unit_size);

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  JSAllocContext context_;
};

// Scratch limits of the formatting appends.
constexpr size_t kJSFormatNarrowLimit = 262144;
constexpr size_t kJSFormatWideLimit = 131072;

#endif  // JS_ENGINE_JS_OUTBUFFER_H_
