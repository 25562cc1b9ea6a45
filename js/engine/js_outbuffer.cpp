#include "js/engine/js_outbuffer.h"

#include <clocale>
#include <cstdarg>
#include <cstring>

#include <locale.h>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_format.h"
#include "js/engine/js_clocalescope.h"
#include "js/engine/js_collector.h"

JSOutBuffer::~JSOutBuffer() {
  if (data_) {
    if (JSCollector* collector = JSAllocContext_Collector(&context_)) collector->Free(data_);
  }
  data_ = nullptr;
  size_ = capacity_ = 0;
}

bool JSOutBuffer::GrowTo(size_t capacity) {
  JSCollector* collector = JSAllocContext_Collector(&context_);
  if (!collector) return false;
  // Text only: the collector never looks for pointers in it.
  void* grown =
      data_ ? collector->Reallocate(data_, capacity) : collector->AllocateNoScan(capacity);
  if (!grown) return false;
  data_ = static_cast<uint8_t*>(grown);
  capacity_ = capacity;
  return true;
}

bool JSOutBuffer::EnsureRoom(size_t needed) {
  if (needed <= capacity_ - size_) return true;
  if (needed > (SIZE_MAX / 2) - size_) return false;
  return GrowTo((size_ + needed) * 2);
}

bool JSOutBuffer::EnsureUnitRoom(size_t unit_size) {
  if (unit_size <= capacity_ - size_) return true;
  if (size_ > SIZE_MAX / 4) return false;
  return GrowTo(size_ * 2 + unit_size * 2);
}

bool JSOutBuffer::AppendBytes(const void* bytes, size_t count) {
  if (count == 0) return true;
  if (!EnsureRoom(count)) return false;
  std::memmove(data_ + size_, bytes, count);
  size_ += count;
  return true;
}

bool JSOutBuffer::AppendText(const char* text) { return AppendBytes(text, std::strlen(text)); }

bool JSOutBuffer::AppendTextWidened(const char* text) {
  size_t length = std::strlen(text);
  if (length > SIZE_MAX / 4) return false;
  if (!EnsureRoom(length * 2)) return false;
  for (size_t i = 0; i < length; ++i) {
    char16_t unit = static_cast<unsigned char>(text[i]);
    std::memcpy(data_ + size_ + i * 2, &unit, 2);
  }
  size_ += length * 2;
  return true;
}

bool JSOutBuffer::AppendWide(const char16_t* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return AppendBytes(text, length * sizeof(char16_t));
}

bool JSOutBuffer::AppendByte(uint8_t value) {
  if (!EnsureUnitRoom(1)) return false;
  data_[size_++] = value;
  return true;
}

bool JSOutBuffer::AppendUnit(char16_t unit) {
  if (!EnsureUnitRoom(2)) return false;
  std::memcpy(data_ + size_, &unit, 2);
  size_ += 2;
  return true;
}

bool JSOutBuffer::AppendWord(uint32_t word) {
  if (!EnsureUnitRoom(4)) return false;
  std::memcpy(data_ + size_, &word, 4);
  size_ += 4;
  return true;
}

bool JSOutBuffer::AppendLineEnd() { return AppendWord(13u | (10u << 16)); }

bool JSOutBuffer::AppendZeros(size_t count) {
  if (count == 0) return true;
  if (!EnsureRoom(count)) return false;
  std::memset(data_ + size_, 0, count);
  size_ += count;
  return true;
}

bool JSOutBuffer::OpenGap(size_t offset, size_t count) {
  if (offset > size_) return false;
  if (count == 0) return true;
  if (!EnsureRoom(count)) return false;
  std::memmove(data_ + offset + count, data_ + offset, size_ - offset);
  size_ += count;
  return true;
}

bool JSOutBuffer::Format(const char* format, ...) {
  CKL_ByteString text;
  bool ok;
  {
    // Numbers are formatted in the C locale whatever the process locale is:
    // the engine's texts must not depend on the user's decimal separator.
    const JSCLocaleScope c_locale;
    va_list arguments;
    va_start(arguments, format);
    ok = KL_FormatBytes(&text, format, arguments);
    va_end(arguments);
  }
  if (!ok || static_cast<size_t>(text.GetLength()) >= kJSFormatNarrowLimit) return AppendByte('?');
  return AppendBytes(static_cast<const char*>(text), static_cast<size_t>(text.GetLength()));
}

bool JSOutBuffer::FormatWide(const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  bool ok = FormatWideV(format, arguments);
  va_end(arguments);
  return ok;
}

bool JSOutBuffer::FormatWideV(const char16_t* format, va_list arguments) {
  CKL_WideString text;
  bool ok;
  {
    const JSCLocaleScope c_locale;
    va_list copy;
    va_copy(copy, arguments);
    ok = KL_FormatWide(&text, format, copy);
    va_end(copy);
  }
  if (!ok || static_cast<size_t>(text.GetLength()) >= kJSFormatWideLimit) return AppendUnit(u'?');
  CKL_WideStringView view = text;
  return AppendBytes(view.GetPtr(), static_cast<size_t>(view.GetLength()) * sizeof(char16_t));
}

uint8_t* JSOutBuffer::TakeData() {
  if (!AppendByte(0)) return nullptr;
  uint8_t* data = data_;
  data_ = nullptr;
  size_ = capacity_ = 0;
  return data;
}
