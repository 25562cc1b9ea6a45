#include "base/kl_format.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "base/kl_widechar.h"

namespace format_detail {

constexpr int64_t kMaxLength = 0x7fffffff;

// Collects output units. With a null destination it only counts (the sizing
// pass); otherwise it writes into a buffer measured by that pass.
template <typename CharT>
class Writer {
 public:
  explicit Writer(CharT* out, int64_t capacity) : out_(out), capacity_(capacity) {}

  void Put(const CharT* text, int64_t count) {
    if (!Reserve(count)) return;
    if (out_) std::memcpy(out_ + count_, text, static_cast<size_t>(count) * sizeof(CharT));
    count_ += count;
  }
  // ASCII text from snprintf: one unit per byte in either width.
  void PutAscii(const char* text, int64_t count) {
    if (!Reserve(count)) return;
    if (out_) {
      for (int64_t i = 0; i < count; ++i) {
        out_[count_ + i] = static_cast<CharT>(static_cast<unsigned char>(text[i]));
      }
    }
    count_ += count;
  }
  void Fill(CharT ch, int64_t count) {
    if (count <= 0 || !Reserve(count)) return;
    if (out_) {
      for (int64_t i = 0; i < count; ++i) out_[count_ + i] = ch;
    }
    count_ += count;
  }

  // An item that could not be produced (memory ran out) fails the run.
  void Fail() { failed_ = true; }

  int64_t count() const { return count_; }
  bool failed() const { return failed_; }

 private:
  bool Reserve(int64_t count) {
    if (failed_ || count_ + count > capacity_) {
      failed_ = true;
      return false;
    }
    return true;
  }

  CharT* out_;
  int64_t capacity_;
  int64_t count_ = 0;
  bool failed_ = false;
};

enum class Outcome { kDone, kBadWidth, kBadPrecision, kFailed };

enum class Size { kDefault, kNarrow, kWide, kInt64 };

struct Directive {
  char flags[8] = {};
  int flag_count = 0;
  int width = 0;
  int precision = -1;  // -1: none given
  Size size = Size::kDefault;

  bool Has(char flag) const { return std::memchr(flags, flag, flag_count) != nullptr; }
  void AddFlag(char flag) {
    if (!Has(flag) && flag_count < 7) flags[flag_count++] = flag;
  }
};

// No flags, width or precision, and no size prefix that changes the value.
bool IsPlain(const Directive& d) {
  return d.flag_count == 0 && d.width == 0 && d.precision < 0 && d.size != Size::kNarrow;
}

// Reads a decimal field; false when it exceeds KL_FORMAT_MAX_FIELD.
template <typename CharT>
bool ReadField(const CharT*& p, int& value) {
  int64_t n = 0;
  while (*p >= '0' && *p <= '9') {
    if (n <= KL_FORMAT_MAX_FIELD) n = n * 10 + (*p - '0');
    ++p;
  }
  value = static_cast<int>(n > KL_FORMAT_MAX_FIELD ? KL_FORMAT_MAX_FIELD + 1 : n);
  return n <= KL_FORMAT_MAX_FIELD;
}

// Prints one numeric item through snprintf with a rebuilt directive.
template <typename CharT, typename Value>
void PutNumber(Writer<CharT>& writer, const Directive& d, const char* size, char conversion,
               Value value) {
  char directive[40];
  int n = 0;
  directive[n++] = '%';
  for (int i = 0; i < d.flag_count; ++i) directive[n++] = d.flags[i];
  n += std::snprintf(directive + n, sizeof(directive) - n, "%d", d.width);
  if (d.precision >= 0)
    n += std::snprintf(directive + n, sizeof(directive) - n, ".%d", d.precision);
  n += std::snprintf(directive + n, sizeof(directive) - n, "%s%c", size, conversion);

  char local[512];
  int length = std::snprintf(local, sizeof(local), directive, value);
  if (length < 0) return;
  if (static_cast<size_t>(length) < sizeof(local)) {
    writer.PutAscii(local, length);
    return;
  }
  // Width and precision are bounded, so an item is at most a few hundred
  // kilobytes; it is printed into a block of its measured size.
  char* block = static_cast<char*>(KL_Alloc(static_cast<size_t>(length) + 1));
  if (!block) {
    writer.Fail();
    return;
  }
  std::snprintf(block, static_cast<size_t>(length) + 1, directive, value);
  writer.PutAscii(block, length);
  KL_Free(block);
}

// A text item: cut to the precision by the caller, padded to the width here.
// The "0" flag pads texts with zeros, as the Windows printf does.
template <typename CharT>
void PutText(Writer<CharT>& writer, const Directive& d, const CharT* text, int64_t length) {
  const int64_t pad = d.width > length ? d.width - length : 0;
  const bool left = d.Has('-');
  const CharT fill = (!left && d.Has('0')) ? CharT('0') : CharT(' ');
  if (!left) writer.Fill(fill, pad);
  writer.Put(text, length);
  if (left) writer.Fill(fill, pad);
}

int TextLength(const char* text, int precision) {
  if (precision < 0) return static_cast<int>(std::strlen(text));
  const void* end = std::memchr(text, 0, static_cast<size_t>(precision));
  return end ? static_cast<int>(static_cast<const char*>(end) - text) : precision;
}

int TextLength(const char16_t* text, int precision) {
  return precision < 0 ? KL_WideStrLen(text) : KL_WideStrLenMax(text, precision);
}

// The other width's text converted through the system code page.
CKL_ByteString Convert(CKL_ByteString*, const char16_t* text, int length) {
  return length > 0 ? CKL_ByteString::FromUnicode(text, length) : CKL_ByteString();
}

CKL_WideString Convert(CKL_WideString*, const char* text, int length) {
  return length > 0 ? CKL_WideString::FromLocal(text, length) : CKL_WideString();
}

// A text item in the format's own width (same) or the other width.
template <typename CharT, typename OtherT, typename StringT>
void PutStringItem(Writer<CharT>& writer, const Directive& d, bool same, va_list& arguments) {
  static constexpr char16_t kNull[] = u"(null)";
  if (same) {
    const CharT* text = va_arg(arguments, const CharT*);
    if (!text) {
      CharT null_text[7];
      for (int i = 0; i < 7; ++i) null_text[i] = static_cast<CharT>(kNull[i]);
      PutText(writer, d, null_text, TextLength(null_text, d.precision));
      return;
    }
    PutText(writer, d, text, TextLength(text, d.precision));
    return;
  }
  const OtherT* text = va_arg(arguments, const OtherT*);
  if (!text) {
    OtherT null_text[7];
    for (int i = 0; i < 7; ++i) null_text[i] = static_cast<OtherT>(kNull[i]);
    StringT converted =
        Convert(static_cast<StringT*>(nullptr), null_text, TextLength(null_text, d.precision));
    PutText<CharT>(writer, d, converted, converted.GetLength());
    return;
  }
  StringT converted = Convert(static_cast<StringT*>(nullptr), text, TextLength(text, d.precision));
  PutText<CharT>(writer, d, converted, converted.GetLength());
}

template <typename CharT, typename OtherT, typename StringT>
void PutCharItem(Writer<CharT>& writer, const Directive& d, bool same, va_list& arguments) {
  const int value = va_arg(arguments, int);
  if (same) {
    const CharT unit = static_cast<CharT>(value);
    PutText(writer, d, &unit, 1);
    return;
  }
  const OtherT unit = static_cast<OtherT>(value);
  StringT converted = Convert(static_cast<StringT*>(nullptr), &unit, 1);
  // A character the code page cannot convert (or a zero unit) still prints
  // one unit, as a zero ends the text there.
  if (converted.IsEmpty()) {
    const CharT zero = 0;
    PutText(writer, d, &zero, 1);
    return;
  }
  PutText<CharT>(writer, d, converted, converted.GetLength());
}

// Runs the whole format through the writer, consuming the arguments.
template <typename CharT, typename OtherT, typename StringT>
Outcome Run(const CharT* format, va_list& arguments, Writer<CharT>& writer) {
  const CharT* p = format;
  while (*p) {
    if (*p != '%') {
      const CharT* run = p;
      while (*p && *p != '%') ++p;
      writer.Put(run, p - run);
      if (writer.failed()) return Outcome::kFailed;
      continue;
    }
    ++p;
    Directive d;
    bool star_width = false;
    for (;; ++p) {
      if (*p == '#' || *p == '-' || *p == '+' || *p == '0' || *p == ' ') {
        d.AddFlag(static_cast<char>(*p));
      } else if (*p == '*') {
        d.width = va_arg(arguments, int);
        if (d.width < 0 || d.width > KL_FORMAT_MAX_FIELD) return Outcome::kBadWidth;
        star_width = true;
      } else {
        break;
      }
    }
    if (!star_width && !ReadField(p, d.width)) return Outcome::kBadWidth;
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        d.precision = va_arg(arguments, int);
        if (d.precision < 0 || d.precision > KL_FORMAT_MAX_FIELD) return Outcome::kBadPrecision;
      } else if (!ReadField(p, d.precision)) {
        return Outcome::kBadPrecision;
      }
    }
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      d.size = Size::kInt64;
      p += 3;
    } else if (p[0] == 'l' && p[1] == 'l') {
      d.size = Size::kInt64;
      p += 2;
    } else if (*p == 'h') {
      d.size = Size::kNarrow;
      ++p;
    } else if (*p == 'l') {
      d.size = Size::kWide;
      ++p;
    } else if (*p == 'F' || *p == 'L' || *p == 'N') {
      ++p;
    }
    const CharT conversion = *p;
    if (!conversion) break;
    ++p;
    // In a byte format the own width is narrow; in a wide format, wide.
    const Size own = sizeof(CharT) == 1 ? Size::kNarrow : Size::kWide;
    const Size other = sizeof(CharT) == 1 ? Size::kWide : Size::kNarrow;
    switch (conversion) {
      case 'c':
        PutCharItem<CharT, OtherT, StringT>(writer, d, d.size != other, arguments);
        break;
      case 'C':
        PutCharItem<CharT, OtherT, StringT>(writer, d, d.size == own, arguments);
        break;
      case 's':
        PutStringItem<CharT, OtherT, StringT>(writer, d, d.size != other, arguments);
        break;
      case 'S':
        PutStringItem<CharT, OtherT, StringT>(writer, d, d.size == own, arguments);
        break;
      case 'd':
      case 'i':
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        const char c = static_cast<char>(conversion);
        if (d.size == Size::kInt64) {
          PutNumber(writer, d, "ll", c, va_arg(arguments, long long));
        } else if (IsPlain(d) && c != 'o') {
          // The common bare "%d" / "%x" skips building a directive.
          char digits[16];
          const KL_DWORD flags = (c == 'd' || c == 'i') ? 1 : c == 'x' ? 2 : c == 'X' ? 6 : 0;
          writer.PutAscii(digits, KL_IntToText(digits, va_arg(arguments, int), flags));
        } else {
          PutNumber(writer, d, d.size == Size::kNarrow ? "h" : "", c, va_arg(arguments, int));
        }
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        PutNumber(writer, d, "", static_cast<char>(conversion), va_arg(arguments, double));
        break;
      case 'p': {
        // Windows prints a pointer as all its hex digits, upper case.
        Directive pointer = d;
        if (pointer.precision < 0) pointer.precision = 2 * sizeof(void*);
        const auto value = reinterpret_cast<uintptr_t>(va_arg(arguments, void*));
        PutNumber(writer, pointer, "ll", 'X', static_cast<unsigned long long>(value));
        break;
      }
      case 'n':
        // Writing the count through an argument pointer is refused: the
        // pointer is consumed and nothing is stored.
        (void)va_arg(arguments, void*);
        break;
      default:
        writer.Put(&conversion, 1);
        break;
    }
    if (writer.failed()) return Outcome::kFailed;
  }
  return Outcome::kDone;
}

template <typename CharT, typename OtherT, typename StringT>
bool Format(StringT* out, const CharT* format, va_list arguments) {
  if (!format || !*format) {
    out->Empty();
    return true;
  }
  va_list sizing;
  va_copy(sizing, arguments);
  Writer<CharT> counter(nullptr, kMaxLength);
  const Outcome outcome = Run<CharT, OtherT, StringT>(format, sizing, counter);
  va_end(sizing);
  if (outcome == Outcome::kBadWidth || outcome == Outcome::kBadPrecision) {
    static constexpr char16_t kBadWidth[] = u"Bad width";
    static constexpr char16_t kBadPrecision[] = u"Bad precision";
    const char16_t* text = outcome == Outcome::kBadWidth ? kBadWidth : kBadPrecision;
    CharT units[16];
    int n = 0;
    for (; text[n]; ++n) units[n] = static_cast<CharT>(text[n]);
    *out = StringT(units, n);
    return true;
  }
  if (outcome == Outcome::kFailed) return false;
  const int64_t total = counter.count();
  if (total == 0) {
    out->Empty();
    return true;
  }
  // Formatted into a fresh string so that arguments pointing into *out stay
  // valid while they are read.
  StringT result;
  CharT* buffer = result.GetBuffer(static_cast<int>(total));
  if (!buffer) return false;
  va_list writing;
  va_copy(writing, arguments);
  Writer<CharT> writer(buffer, total);
  const Outcome written = Run<CharT, OtherT, StringT>(format, writing, writer);
  va_end(writing);
  if (written != Outcome::kDone || writer.count() != total) return false;
  buffer[total] = 0;
  result.ReleaseBuffer(-1);
  *out = std::move(result);
  return true;
}

}  // namespace format_detail

bool KL_FormatBytes(CKL_ByteString* out, const char* format, va_list arguments) {
  return format_detail::Format<char, char16_t, CKL_ByteString>(out, format, arguments);
}

bool KL_FormatWide(CKL_WideString* out, const char16_t* format, va_list arguments) {
  return format_detail::Format<char16_t, char, CKL_WideString>(out, format, arguments);
}

void CKL_ByteString::Format(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  KL_FormatBytes(this, format, arguments);
  va_end(arguments);
}

void CKL_ByteString::FormatV(const char* format, va_list arguments) {
  KL_FormatBytes(this, format, arguments);
}

void CKL_WideString::Format(const char16_t* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  KL_FormatWide(this, format, arguments);
  va_end(arguments);
}

void CKL_WideString::FormatV(const char16_t* format, va_list arguments) {
  KL_FormatWide(this, format, arguments);
}
