// A winspool answer built apart from the caller's buffer: records first,
// then strings and DEVMODEs, with the pointer fields relocated when it is
// copied out under Win32's buffer rules.
#ifndef PLATFORM_PRINT_INTERNAL_ANSWER_H_
#define PLATFORM_PRINT_INTERNAL_ANSWER_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/print/internal/devmode.h"
#include "platform/system/win_kernel.h"

namespace plat::print {

class Answer {
 public:
  size_t Reserve(size_t bytes, size_t align = 8) {
    const size_t at = (bytes_.size() + align - 1) / align * align;
    bytes_.resize(at + bytes, 0);
    return at;
  }
  template <typename T>
  void Put(size_t at, const T& value) {
    std::memcpy(bytes_.data() + at, &value, sizeof(T));
  }
  // Points the pointer field at `field` to a new copy of the string.
  void String(size_t field, const std::u16string& text) {
    const size_t at = Reserve((text.size() + 1) * 2, 2);
    std::memcpy(bytes_.data() + at, text.data(), text.size() * 2);
    Point(field, at);
  }
  void Devmode(size_t field, const Queue& q, const JobSettings& s) {
    const size_t at = Reserve(DevmodeTotalSize());
    WriteDevmode(q, s, reinterpret_cast<DEVMODEW*>(bytes_.data() + at));
    Point(field, at);
  }
  size_t size() const { return bytes_.size(); }
  // Win32's buffer rule: FALSE with ERROR_INSUFFICIENT_BUFFER and the size
  // needed when the buffer is short.
  BOOL Deliver(LPBYTE buffer, DWORD size, LPDWORD needed) {
    if (needed) *needed = static_cast<DWORD>(bytes_.size());
    if (bytes_.empty()) return TRUE;
    if (!buffer || size < bytes_.size()) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    std::memcpy(buffer, bytes_.data(), bytes_.size());
    for (size_t field : fixups_) {
      uintptr_t offset;
      std::memcpy(&offset, buffer + field, sizeof offset);
      const uintptr_t address = reinterpret_cast<uintptr_t>(buffer) + offset;
      std::memcpy(buffer + field, &address, sizeof address);
    }
    return TRUE;
  }

 private:
  void Point(size_t field, size_t target) {
    const uintptr_t offset = target;
    std::memcpy(bytes_.data() + field, &offset, sizeof offset);
    fixups_.push_back(field);
  }
  std::vector<uint8_t> bytes_;
  std::vector<size_t> fixups_;
};

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_ANSWER_H_
