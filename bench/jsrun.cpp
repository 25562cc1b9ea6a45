// jsrun: runs script files through the script engine's embedding interface.
//
//   jsrun [--timeout=SECONDS] [--memory-limit=MB] FILE...
//   jsrun --conformance DIR [--known-failures FILE]
//
// The files run in order in one runtime that keeps its global object; the
// global function print writes its arguments' texts, separated by spaces,
// and a line feed. Exit 0 when every file ran, 1 on a syntax error, an
// uncaught exception, a stopped run or an exhausted heap ("FILE:LINE:
// MESSAGE" and the source line on standard error), 2 when a file cannot be
// read or the arguments are wrong.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "js/engine/js_collector.h"
#include "js/engine/js_collectortable.h"
#include "js/engine/js_conformance.h"
#include "js/engine/js_engine.h"

namespace jsrun {

class RunKey final : public JSRuntimeKey {
 public:
  uintptr_t GetHostValue() override { return 0; }
  bool KeepsGlobalObject() override { return true; }
};

int32_t Print(void*, Dobject*, JSValue*, JSValue* arguments, uint32_t count, JSValue*,
              const char16_t*) {
  std::string line;
  for (uint32_t i = 0; i < count; ++i) {
    if (i) line.push_back(' ');
    const char16_t* text = JSEngine_ToString(JSEngine_GetArgument(arguments, i));
    if (text) line += JSScriptText_ToUtf8(text);
  }
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
  return 1;
}

bool ReadFile(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  *text = buffer.str();
  return !in.bad();
}

// The 1-based line of the text, for messages that come without it.
std::string SourceLine(const std::u16string& text, int line) {
  size_t start = 0;
  for (int i = 1; i < line && start != std::u16string::npos; ++i) {
    start = text.find(u'\n', start);
    if (start != std::u16string::npos) ++start;
  }
  if (line < 1 || start == std::u16string::npos) return {};
  size_t end = text.find_first_of(u"\r\n", start);
  return JSScriptText_ToUtf8(text.substr(start, end == std::u16string::npos ? end : end - start));
}

// With a memory limit, a run that keeps running into the heap's cap is
// stopped from this thread: the engine answers refused allocations by
// collecting again and again, which would never end.
class MemoryWatch {
 public:
  MemoryWatch(JSHeap* heap, void* host) : heap_(heap), host_(host) {
    if (!heap_) return;
    baseline_ = heap_->LimitRefusals();
    thread_ = std::thread([this] {
      while (!done_.load()) {
        if (heap_->LimitRefusals() != baseline_) {
          exhausted_.store(true);
          JSEngine_StopRun(host_);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~MemoryWatch() {
    done_.store(true);
    if (thread_.joinable()) thread_.join();
  }
  MemoryWatch(const MemoryWatch&) = delete;
  MemoryWatch& operator=(const MemoryWatch&) = delete;
  bool Exhausted() const { return exhausted_.load(); }

 private:
  JSHeap* heap_;
  void* host_;
  uint64_t baseline_ = 0;
  std::atomic<bool> done_{false};
  std::atomic<bool> exhausted_{false};
  std::thread thread_;
};

int Usage() {
  std::fputs(
      "usage: jsrun [--timeout=SECONDS] [--memory-limit=MB] FILE...\n"
      "       jsrun --conformance DIR [--known-failures FILE]\n",
      stderr);
  return 2;
}

int Conformance(const std::string& dir, const std::string& known_file) {
  std::map<std::string, std::string> known;
  if (!known_file.empty() && !JSConformance_ReadKnownFailures(known_file, &known)) {
    std::fprintf(stderr, "jsrun: cannot read %s\n", known_file.c_str());
    return 2;
  }
  JSConformanceReport report;
  std::string error;
  if (!JSConformance_Run(dir, known, &report, &error)) {
    std::fprintf(stderr, "jsrun: %s\n", error.c_str());
    return 2;
  }
  std::printf("passed %d, failed %d (%zu unexpected), skipped %d, unexpected passes %zu\n",
              report.passed, report.failed, report.unexpectedFailures.size(), report.skipped,
              report.unexpectedPasses.size());
  for (const std::string& line : report.unexpectedFailures)
    std::printf("UNEXPECTED FAILURE %s\n", line.c_str());
  for (const std::string& line : report.unexpectedPasses)
    std::printf("UNEXPECTED PASS %s\n", line.c_str());
  return report.Clean() ? 0 : 1;
}

bool ParseNumber(const std::string& text, double* number) {
  char* end = nullptr;
  *number = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == 0 && *number >= 0 && *number < 1e9;
}

int Main(int argc, char** argv) {
  double timeout = 0;
  double memory_limit = 0;
  std::string conformance;
  std::string known_failures;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.rfind("--timeout=", 0) == 0) {
      if (!ParseNumber(argument.substr(10), &timeout)) return Usage();
    } else if (argument.rfind("--memory-limit=", 0) == 0) {
      if (!ParseNumber(argument.substr(15), &memory_limit)) return Usage();
    } else if (argument == "--conformance" && i + 1 < argc) {
      conformance = argv[++i];
    } else if (argument == "--known-failures" && i + 1 < argc) {
      known_failures = argv[++i];
    } else if (argument.size() > 1 && argument[0] == '-' && argument != "-") {
      return Usage();
    } else {
      files.push_back(argument);
    }
  }
  if (conformance.empty() && files.empty()) return Usage();

  if (!JSEngine_Initialize()) {
    std::fputs("jsrun: the script engine cannot start\n", stderr);
    return 2;
  }
  if (!conformance.empty()) return Conformance(conformance, known_failures);

  JSHeap* limited_heap = nullptr;
  if (memory_limit > 0) {
    JSCollector* collector = JSCollectorTable_Get();
    limited_heap = collector ? collector->GetHeap() : nullptr;
    if (limited_heap) limited_heap->SetPoolByteLimit(static_cast<size_t>(memory_limit * 1048576.0));
  }
  RunKey key;
  JSEngine_CreateRuntime(&key);
  JSEngine_DefineGlobalFunction(&key, u"print", Print, 1);
  if (timeout > 0) {
    double milliseconds = timeout * 1000.0;
    JSEngine_SetRunBudget(&key, milliseconds < 1 ? 1 : static_cast<uint32_t>(milliseconds));
  }
  int host = 0;
  for (const std::string& file : files) {
    std::string bytes;
    if (!ReadFile(file, &bytes)) {
      std::fprintf(stderr, "jsrun: cannot read %s\n", file.c_str());
      return 2;
    }
    std::u16string text = JSScriptText_FromUtf8(bytes);
    JSValue* result = nullptr;
    JSErrorInfo error{};
    int32_t status;
    bool exhausted;
    {
      MemoryWatch watch(limited_heap, &host);
      status =
          JSEngine_ExecuteScript(&key, &host, text.data(), static_cast<uint32_t>(text.size() * 2),
                                 &result, &error, nullptr);
      exhausted = watch.Exhausted();
    }
    std::fflush(stdout);
    if (status < 0) {
      std::string message = error.message ? JSScriptText_ToUtf8(error.message) : "error";
      if (exhausted) message = "out of memory";
      std::string source =
          error.sourceLine ? JSScriptText_ToUtf8(error.sourceLine) : SourceLine(text, error.line);
      std::fprintf(stderr, "%s:%d: %s\n%s\n", file.c_str(), error.line, message.c_str(),
                   source.c_str());
      return 1;
    }
    JSEngine_CollectGarbage();
  }
  return 0;
}

}  // namespace jsrun

int main(int argc, char** argv) { return jsrun::Main(argc, argv); }
