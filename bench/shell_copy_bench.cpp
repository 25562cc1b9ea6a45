// CopyFileExW on a 64 MiB file next to `cp --reflink=never` of the same
// file in the same run; the ratio of the two times is the figure to watch.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/shell/shell_api.h"
#include "platform/system/utf8_text.h"

extern char** environ;

namespace {

struct Files {
  Files() {
    char tmpl[] = "/tmp/plat-copy-bench-XXXXXX";
    folder = mkdtemp(tmpl);
    source = folder + "/source.bin";
    target = folder + "/target.bin";
    std::ofstream out(source, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + (i >> 9));
    for (int i = 0; i < 64; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  ~Files() {
    unlink(source.c_str());
    unlink(target.c_str());
    rmdir(folder.c_str());
  }
  std::string folder, source, target;
};

Files& TheFiles() {
  static Files files;
  return files;
}

void BM_CopyFileExW(benchmark::State& state) {
  Files& f = TheFiles();
  const std::u16string from = plat::Utf8ToUtf16(f.source), to = plat::Utf8ToUtf16(f.target);
  for (auto _ : state) {
    if (!CopyFileExW(from.c_str(), to.c_str(), nullptr, nullptr, nullptr, 0)) {
      state.SkipWithError("copy failed");
    }
  }
  state.SetBytesProcessed(state.iterations() * (64ll << 20));
}
BENCHMARK(BM_CopyFileExW)->Unit(benchmark::kMillisecond);

void BM_CpReflinkNever(benchmark::State& state) {
  Files& f = TheFiles();
  for (auto _ : state) {
    const char* argv[] = {"cp", "--reflink=never", f.source.c_str(), f.target.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      state.SkipWithError("cp is missing");
      break;
    }
    int status;
    waitpid(pid, &status, 0);
  }
  state.SetBytesProcessed(state.iterations() * (64ll << 20));
}
BENCHMARK(BM_CpReflinkNever)->Unit(benchmark::kMillisecond);

}  // namespace
