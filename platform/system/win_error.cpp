// The last error, handle closing, local memory and FormatMessageW.
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/handle_table.h"
#include "platform/system/win_kernel.h"

namespace plat {
namespace error_detail {

// Initial-exec: nearly every call sets or reads it, and the library is
// loaded with the program; four bytes fit the static block even should it
// be loaded late.
[[gnu::tls_model("initial-exec")]] constinit thread_local DWORD t_last_error = 0;

struct SystemMessage {
  DWORD code;
  const char* text;
};

#define PLAT_MESSAGE_ROW(name, value, text) SystemMessage{value, text},
constexpr SystemMessage kSystemMessages[] = {PLAT_ERROR_CODES(PLAT_MESSAGE_ROW)};
#undef PLAT_MESSAGE_ROW

const char* SystemText(DWORD code) {
  for (const SystemMessage& m : kSystemMessages) {
    if (m.code == code) return m.text;
  }
  return nullptr;
}

// The arguments of the inserts, fetched by number.
class InsertArguments {
 public:
  InsertArguments(const DWORD_PTR* array, va_list* list) : array_(array), list_(list) {}

  // Reads every argument the format uses, in number order, with the type
  // its !fmt! asks for (a va_list can only be read front to back).
  bool Prepare(const std::u16string& format) {
    char kinds[100] = {};  // 0 unused, 'p' pointer-sized, 'q' 64-bit
    for (size_t i = 0; i + 1 < format.size(); ++i) {
      if (format[i] != u'%') continue;
      char16_t c = format[i + 1];
      if (c < u'1' || c > u'9') {
        ++i;
        continue;
      }
      int n = c - u'0';
      size_t j = i + 2;
      if (j < format.size() && format[j] >= u'0' && format[j] <= u'9')
        n = n * 10 + (format[j++] - u'0');
      char kind = 'p';
      if (j < format.size() && format[j] == u'!') {
        const size_t end = format.find(u'!', j + 1);
        if (end == std::u16string::npos) return false;
        const std::u16string spec = format.substr(j + 1, end - j - 1);
        if (spec.find(u"I64") != std::u16string::npos || spec.find(u"ll") != std::u16string::npos) {
          kind = 'q';
        }
        j = end + 1;
      }
      kinds[n] = kind;
      if (n > max_) max_ = n;
      i = j - 1;
    }
    if (list_) {
      for (int n = 1; n <= max_; ++n) {
        // An unused number still takes one pointer-sized argument.
        values_[n] = kinds[n] == 'q' ? static_cast<uint64_t>(va_arg(*list_, long long))
                                     : reinterpret_cast<uint64_t>(va_arg(*list_, void*));
      }
    } else if (array_) {
      for (int n = 1; n <= max_; ++n) values_[n] = array_[n - 1];
    }
    return true;
  }

  uint64_t Get(int n) const { return values_[n]; }
  bool Has() const { return list_ || array_; }

 private:
  const DWORD_PTR* array_;
  va_list* list_;
  uint64_t values_[100] = {};
  int max_ = 0;
};

void AppendAscii(std::u16string* out, const char* s) {
  while (*s) out->push_back(static_cast<unsigned char>(*s++));
}

// One insert with its printf-style spec ("s", "d", "08X", "ls", "I64u" ...).
bool FormatInsert(const std::u16string& spec, uint64_t value, std::u16string* out) {
  std::string ascii;
  for (char16_t c : spec) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  if (ascii.empty()) return false;
  const char conversion = ascii.back();
  std::string flags = ascii.substr(0, ascii.size() - 1);
  // Drop the size modifiers; the value was read at its full width.
  for (const char* mod : {"I64", "ll", "l", "h", "w"}) {
    const size_t at = flags.find(mod);
    if (at != std::string::npos) flags.erase(at, std::strlen(mod));
  }
  const bool narrow = ascii.find('h') != std::string::npos;
  if (conversion == 's' || conversion == 'S') {
    std::u16string text;
    if (value == 0) {
      text = u"(null)";
    } else if (narrow || conversion == 'S') {
      for (const char* p = reinterpret_cast<const char*>(value); *p; ++p) {
        text.push_back(static_cast<unsigned char>(*p));
      }
    } else {
      text = reinterpret_cast<const char16_t*>(value);
    }
    // Width and precision count characters.
    size_t k = 0;
    const bool left = k < flags.size() && flags[k] == '-';
    if (left) ++k;
    int width = 0, precision = -1;
    while (k < flags.size() && flags[k] >= '0' && flags[k] <= '9')
      width = width * 10 + (flags[k++] - '0');
    if (k < flags.size() && flags[k] == '.') {
      precision = 0;
      ++k;
      while (k < flags.size() && flags[k] >= '0' && flags[k] <= '9') {
        precision = precision * 10 + (flags[k++] - '0');
      }
    }
    if (precision >= 0 && text.size() > static_cast<size_t>(precision)) text.resize(precision);
    const size_t pad = static_cast<size_t>(width) > text.size() ? width - text.size() : 0;
    if (!left) out->append(pad, u' ');
    out->append(text);
    if (left) out->append(pad, u' ');
    return true;
  }
  if (conversion == 'c' || conversion == 'C') {
    out->push_back(static_cast<char16_t>(value));
    return true;
  }
  if (!std::strchr("diuxXo", conversion)) return false;
  const bool wide = ascii.find("I64") != std::string::npos || ascii.find("ll") != std::string::npos;
  char buf[128];
  const std::string fmt = "%" + flags + (wide ? "ll" : "") + conversion;
  if (conversion == 'd' || conversion == 'i') {
    if (wide) {
      std::snprintf(buf, sizeof(buf), fmt.c_str(), static_cast<long long>(value));
    } else {
      std::snprintf(buf, sizeof(buf), fmt.c_str(), static_cast<int>(value));
    }
  } else if (wide) {
    std::snprintf(buf, sizeof(buf), fmt.c_str(), static_cast<unsigned long long>(value));
  } else {
    std::snprintf(buf, sizeof(buf), fmt.c_str(), static_cast<unsigned>(value));
  }
  AppendAscii(out, buf);
  return true;
}

// Expands the escapes and inserts of a message text.
bool Expand(const std::u16string& text, DWORD flags, InsertArguments& args, std::u16string* out) {
  const bool ignore_inserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  if (!ignore_inserts && !args.Prepare(text)) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'%' || i + 1 >= text.size()) {
      out->push_back(c);
      continue;
    }
    const char16_t e = text[++i];
    if (e >= u'1' && e <= u'9') {
      const size_t start = i - 1;
      int n = e - u'0';
      size_t j = i + 1;
      if (j < text.size() && text[j] >= u'0' && text[j] <= u'9') n = n * 10 + (text[j++] - u'0');
      std::u16string spec = u"s";
      if (j < text.size() && text[j] == u'!') {
        const size_t end = text.find(u'!', j + 1);
        if (end == std::u16string::npos) return false;
        spec = text.substr(j + 1, end - j - 1);
        j = end + 1;
      }
      if (ignore_inserts) {
        out->append(text, start, j - start);
      } else {
        if (!args.Has()) return false;
        if (!FormatInsert(spec, args.Get(n), out)) return false;
      }
      i = j - 1;
      continue;
    }
    switch (e) {
      case u'0':
        return true;
      case u'n':
        out->append(u"\r\n");
        break;
      case u'r':
        out->push_back(u'\r');
        break;
      case u't':
        out->push_back(u'\t');
        break;
      default:  // %% %. %! "% " and any other character stand for themselves
        out->push_back(e);
        break;
    }
  }
  return true;
}

}  // namespace error_detail
}  // namespace plat

extern "C" {

DWORD GetLastError() { return plat::error_detail::t_last_error; }

void SetLastError(DWORD error) { plat::error_detail::t_last_error = error; }

BOOL CloseHandle(HANDLE handle) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  // GetCurrentProcess() and GetCurrentThread().
  if (value == static_cast<uintptr_t>(-1) || value == static_cast<uintptr_t>(-2)) return TRUE;
  switch (plat::KindOfHandleValue(value)) {
    case plat::HandleKind::kEvent:
    case plat::HandleKind::kMutex:
    case plat::HandleKind::kSemaphore:
    case plat::HandleKind::kThread:
    case plat::HandleKind::kProcess:
    case plat::HandleKind::kFile:
      return plat::ReleaseHandle(value, plat::KindOfHandleValue(value)) ? TRUE : FALSE;
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
  }
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  void* block =
      (flags & LMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
  if (!block) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return block;
}

HLOCAL LocalFree(HLOCAL block) {
  std::free(block);
  return nullptr;
}

LPVOID LocalLock(HLOCAL block) {
  if (!block) SetLastError(ERROR_INVALID_HANDLE);
  return block;
}

BOOL LocalUnlock(HLOCAL block) {
  // Fixed blocks have no lock count: FALSE with NO_ERROR, as Win32.
  SetLastError(block ? ERROR_NOT_LOCKED : ERROR_INVALID_HANDLE);
  return FALSE;
}

SIZE_T LocalSize(HLOCAL block) { return block ? malloc_usable_size(block) : 0; }

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id,
                     LPWSTR buffer, DWORD size, va_list* args) {
  using namespace plat::error_detail;
  std::u16string text;
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    if (!source) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    text = static_cast<const char16_t*>(source);
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    const char* system = SystemText(message_id);
    if (!system) {
      SetLastError(ERROR_MR_MID_NOT_FOUND);
      return 0;
    }
    AppendAscii(&text, system);
    text.append(u"%n");
  } else {
    // Module message tables do not exist on this platform.
    SetLastError(flags & FORMAT_MESSAGE_FROM_HMODULE ? ERROR_MR_MID_NOT_FOUND
                                                     : ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  InsertArguments inserts(
      (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) ? reinterpret_cast<const DWORD_PTR*>(args) : nullptr,
      (flags & FORMAT_MESSAGE_ARGUMENT_ARRAY) ? nullptr : args);
  std::u16string out;
  if (!Expand(text, flags, inserts, &out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t needed = out.size() + 1;
  if (needed > 0xFFFFFFFEu) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    const size_t units = needed > size ? needed : size;
    auto* block = static_cast<char16_t*>(LocalAlloc(LMEM_FIXED, units * sizeof(char16_t)));
    if (!block) return 0;
    std::memcpy(block, out.c_str(), needed * sizeof(char16_t));
    *reinterpret_cast<LPWSTR*>(buffer) = block;
  } else {
    if (needed > size) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(buffer, out.c_str(), needed * sizeof(char16_t));
  }
  return static_cast<DWORD>(out.size());
}

}  // extern "C"
