// The crash report's parts that run inside the signal handler: the output
// buffer with its small formatter, and the sections read from memory and
// /proc. Nothing here allocates, locks or calls into the interface.
#ifndef SHELL_STARTUP_CREADER_CRASHREPORT_IMP_H_
#define SHELL_STARTUP_CREADER_CRASHREPORT_IMP_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/system/crash_handler.h"

namespace crashreport {

// One argument of Format: wide text, UTF-8 text or a number.
struct Arg {
  enum Kind { kWide, kUtf8, kNumber } kind;
  const char16_t* wide = nullptr;
  const char* utf8 = nullptr;
  uint64_t number = 0;
  Arg(const char16_t* text) : kind(kWide), wide(text) {}  // NOLINT: argument list
  Arg(const char* text) : kind(kUtf8), utf8(text) {}      // NOLINT: argument list
  Arg(uint64_t value) : kind(kNumber), number(value) {}   // NOLINT: argument list
  Arg(int64_t value) : kind(kNumber), number(static_cast<uint64_t>(value)) {}  // NOLINT
  Arg(uint32_t value) : kind(kNumber), number(value) {}  // NOLINT: argument list
  Arg(int32_t value) : kind(kNumber), number(static_cast<uint64_t>(static_cast<int64_t>(value))) {}
};

// The report's UTF-16 buffer: 8,192 units, written out when a line is about
// to start with more than 7,168 in it, and at the end.
class ReportBuffer {
 public:
  static constexpr size_t kCapacity = 8192;
  static constexpr size_t kFlushAbove = 7168;

  void Attach(int fd) {
    fd_ = fd;
    count_ = 0;
  }
  // printf conventions for %s (wide or UTF-8 by argument), %d, %u, %c, %x
  // with an optional zero-padded width and "ll", and %%. One call is one
  // line in the flushing rule. Text past the buffer's end is dropped.
  void Format(const char* format, std::initializer_list<Arg> args);
  void Flush();
  size_t Count() const { return count_; }

 private:
  void Put(char16_t unit) {
    if (count_ < kCapacity) units_[count_++] = unit;
  }
  void PutUtf8(const char* text);
  void PutNumber(uint64_t value, bool is_signed, int base, int width, bool long_long);

  char16_t units_[kCapacity];
  size_t count_ = 0;
  int fd_ = -1;
};

// Reads size bytes of this process's memory; false when any is unreadable.
bool ReadOwnMemory(uint64_t address, void* out, size_t size);

// One file mapped into the process.
struct MappedFile {
  uint64_t low = 0;
  uint64_t high = 0;
  const char* path = nullptr;  // borrowed: valid until the next scan
};

// Walks /proc/self/maps: visit is called for each ELF file mapped, in
// address order of its lowest mapping, with its number from 1. Returns the
// count, or -1 when the maps cannot be read.
using MappedFileVisitor = void (*)(int number, const MappedFile& file, void* context);
int ScanMappedFiles(MappedFileVisitor visit, void* context);
// The path of the file whose mapping holds address and the end of the
// mapping that holds it (stack); false when no mapping holds it. path gets
// "" for an anonymous mapping.
bool FindMapping(uint64_t address, char* path, size_t path_size, uint64_t* mapping_end);

// The sections of the report.
void WriteBytesAtRip(ReportBuffer& out, uint64_t rip);
void WriteStack(ReportBuffer& out, uint64_t rsp);
// faulting_path: the faulting module's path (UTF-8), or "".
void WriteModules(ReportBuffer& out, const char* faulting_path);

// Small text helpers that are safe in the handler.
size_t TextLength(const char* text);
void CopyText(char* out, size_t size, const char* text);
// The last path component of a UTF-8 path.
const char* FileNamePart(const char* path);

}  // namespace crashreport

#endif  // SHELL_STARTUP_CREADER_CRASHREPORT_IMP_H_
