// A program that installs the crash report with a given helper and then
// faults as asked, printing first what the report must show:
//   crash_report_test HELPER read|write|divide|deep|threads
//   crash_report_test HELPER plugin LIBRARY
// Lines on standard output: "rip <hex>", "bytes <16 hex bytes>",
// "marker <hex>", and for plugin "module <hex base> <hex size>".
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/system/crash_handler.h"
#include "shell/startup/creader_crashreport.h"

// Faulting functions; but for the division, the first instruction faults,
// so the instruction pointer of the report is the function's address.
extern "C" int64_t crash_test_read(const int64_t* address);
extern "C" void crash_test_write(int64_t* address);
extern "C" int crash_test_divide(int dividend);
extern "C" char crash_test_divide_fault[];  // the division inside it
asm(R"(
  .text
  .globl crash_test_read
  .type crash_test_read, @function
crash_test_read:
  movq (%rdi), %rax
  ret
  .globl crash_test_write
  .type crash_test_write, @function
crash_test_write:
  movq %rdi, (%rdi)
  ret
  .globl crash_test_divide
  .type crash_test_divide, @function
crash_test_divide:
  xorl %ecx, %ecx
  movl %edi, %eax
  cltd
  .globl crash_test_divide_fault
crash_test_divide_fault:
  idivl %ecx
  ret
)");

namespace {

constexpr uint32_t kMarker = 0xC0FFEE11;

void PrintFunction(const void* function) {
  const auto* bytes = static_cast<const unsigned char*>(function);
  std::printf("rip %016llx\nbytes",
              static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(function)));
  for (int i = 0; i < 16; ++i) std::printf(" %02x", bytes[i]);
  std::printf("\nmarker %08x\n", kMarker);
  std::fflush(stdout);
}

// Keeps the marker in this frame, above the faulting call's stack pointer.
template <typename Body>
__attribute__((noinline)) void WithMarker(Body body) {
  volatile uint32_t marker[4] = {kMarker, kMarker, kMarker, kMarker};
  body();
  std::printf("%u\n", marker[0]);  // never reached; keeps the frame
}

__attribute__((noinline)) int Deep(int depth) {
  volatile char frame[512];
  std::memset(const_cast<char*>(frame), 'A' + depth % 26, sizeof(frame));
  if (depth == 0) return static_cast<int>(crash_test_read(nullptr));
  return Deep(depth - 1) + frame[7];
}

struct ModuleRange {
  const char* path;
  uintptr_t low = UINTPTR_MAX;
  uintptr_t high = 0;
};

int FindModule(dl_phdr_info* info, size_t, void* data) {
  auto* range = static_cast<ModuleRange*>(data);
  if (!info->dlpi_name || std::strstr(info->dlpi_name, range->path) == nullptr) return 0;
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
    const uintptr_t end =
        (info->dlpi_addr + segment.p_vaddr + segment.p_memsz + page - 1) & ~(page - 1);
    if (start < range->low) range->low = start;
    if (end > range->high) range->high = end;
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string mode = argv[2];
  // "late": the slow values are left for later and never read; "completed":
  // left for later, then read before the fault.
  const bool late = mode == "late" || mode == "completed";
  Reader_InstallCrashHandler(argv[1], late);
  if (mode == "completed") Reader_CompleteCrashHandler();
  if (late) mode = "read";
  if (mode == "read") {
    PrintFunction(reinterpret_cast<const void*>(&crash_test_read));
    WithMarker([] { crash_test_read(nullptr); });
  } else if (mode == "write") {
    PrintFunction(reinterpret_cast<const void*>(&crash_test_write));
    WithMarker([] { crash_test_write(nullptr); });
  } else if (mode == "divide") {
    PrintFunction(crash_test_divide_fault);
    WithMarker([] { crash_test_divide(7); });
  } else if (mode == "deep") {
    PrintFunction(reinterpret_cast<const void*>(&crash_test_read));
    WithMarker([] { Deep(100); });
  } else if (mode == "threads") {
    // The second thread faults while the first fault's report and helper
    // run; the helper takes long enough for that.
    std::thread second([] {
      plat::InstallCrashStackForThread();
      usleep(300 * 1000);
      crash_test_write(nullptr);
    });
    PrintFunction(reinterpret_cast<const void*>(&crash_test_read));
    WithMarker([] { crash_test_read(nullptr); });
    second.join();
  } else if (mode == "plugin" && argc > 3) {
    void* library = dlopen(argv[3], RTLD_NOW);
    if (!library) {
      std::fprintf(stderr, "%s\n", dlerror());
      return 3;
    }
    auto fault = reinterpret_cast<int64_t (*)(const int64_t*)>(dlsym(library, "fault_read"));
    ModuleRange range{"fault.ypi"};
    dl_iterate_phdr(FindModule, &range);
    std::printf("module %016llx %llx\n", static_cast<unsigned long long>(range.low),
                static_cast<unsigned long long>(range.high - range.low));
    PrintFunction(reinterpret_cast<const void*>(fault));
    WithMarker([fault] { fault(nullptr); });
  }
  return 0;
}
