// The open dialog over a folder of 20,000 files, from the call to its first
// painted screen (the loop's first idle), next to a plain opendir, readdir
// and stat walk of the same folder. The ratio counter of
// FileDialogVersusWalk is the price of the dialog around the listing.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "bench/bench_util.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/system/clock.h"
#include "platform/system/utf8_text.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win.h"

namespace {

constexpr int kFiles = 20000;

const std::string& Folder() {
  static bench_util::WorkFolder folder("file_dialog");
  static const std::string path = [] {
    for (int i = 0; i < kFiles; ++i)
      std::ofstream(folder.path() + "/document " + std::to_string(i) + ".pdf") << "%PDF-1.4\n";
    return folder.path();
  }();
  return path;
}

struct Session {
  plat::VirtualClock clock;
  plat::HeadlessBackend backend;
  Session() {
    plat::SetClock(&clock);
    plat::SetBackend(&backend);
  }
  ~Session() {
    plat::SetBackend(nullptr);
    plat::SetClock(nullptr);
  }
};

// Opens the dialog on the folder and cancels it once it is painted.
size_t OpenDialog(const std::u16string& folder) {
  char16_t file[1024] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = u"PDF Files (*.pdf)\0*.pdf\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = 1024;
  ofn.lpstrInitialDir = folder.c_str();
  ofn.Flags = OFN_NOCHANGEDIR;
  size_t rows = 0;
  const int observer = plat::AddIdleObserver([&rows] {
    HWND dialog = GetActiveWindow();
    if (!dialog) return;
    rows = static_cast<size_t>(
        SendMessageW(GetDlgItem(GetDlgItem(dialog, lst2), 1), 0x1004 /* LVM_GETITEMCOUNT */, 0, 0));
    plat::EndNestedLoop(dialog, IDCANCEL);
  });
  GetOpenFileNameW(&ofn);
  plat::RemoveIdleObserver(observer);
  return rows;
}

size_t Walk(const std::string& folder) {
  size_t rows = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  while (dirent* e = readdir(dir)) {
    struct stat st {};
    if (e->d_name[0] == '.') continue;
    if (stat((folder + "/" + e->d_name).c_str(), &st) == 0) ++rows;
  }
  closedir(dir);
  return rows;
}

void BM_FileDialogFirstPaint(benchmark::State& state) {
  const std::u16string folder = plat::Utf8ToUtf16(Folder());
  Session session;
  for (auto _ : state) benchmark::DoNotOptimize(OpenDialog(folder));
}
BENCHMARK(BM_FileDialogFirstPaint)->Unit(benchmark::kMillisecond);

void BM_PlainWalk(benchmark::State& state) {
  const std::string& folder = Folder();
  for (auto _ : state) benchmark::DoNotOptimize(Walk(folder));
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

void BM_FileDialogVersusWalk(benchmark::State& state) {
  const std::u16string folder = plat::Utf8ToUtf16(Folder());
  Session session;
  size_t shown = 0, walked = 0;
  bench_util::CountWallRatio(
      state, [&] { shown = OpenDialog(folder); }, [&] { walked = Walk(Folder()); });
  if (shown != walked) state.SkipWithError("the dialog did not list every file");
}
BENCHMARK(BM_FileDialogVersusWalk)->Unit(benchmark::kMillisecond);

}  // namespace
