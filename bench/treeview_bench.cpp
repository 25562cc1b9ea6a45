// The tree view filled with 100,000 items (TVI_LAST under 1,000 parents),
// every parent expanded, and everything deleted (each item announced to
// the parent), next to the same records in a std::vector of children
// lists. The ratio counter of TreeVersusVector is the price of the
// control's handles, links, notifications and window messages.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win.h"

namespace {

constexpr int kParents = 1000, kChildren = 100;

std::u16string Label(int i) {
  std::u16string text = u"Item ";
  for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
  return text;
}

struct TreeWindow {
  HWND top = nullptr;
  HWND tree = nullptr;
  TreeWindow() {
    plat::RegisterSystemControls();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchTreeParent";
    RegisterClassExW(&wc);
    top = CreateWindowExW(0, u"BenchTreeParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 400,
                          nullptr, nullptr, nullptr, nullptr);
    tree = CreateWindowExW(0, u"SysTreeView32", u"",
                           WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                           0, 0, 300, 400, top, nullptr, nullptr, nullptr);
  }
  ~TreeWindow() { DestroyWindow(top); }

  HTREEITEM Insert(HTREEITEM parent, std::u16string& text, LPARAM param) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = text.data();
    ins.item.lParam = param;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
  }

  void Run(std::vector<std::u16string>& labels) {
    std::vector<HTREEITEM> parents;
    parents.reserve(kParents);
    for (int p = 0; p < kParents; ++p)
      parents.push_back(Insert(TVI_ROOT, labels[static_cast<size_t>(p)], p));
    for (int p = 0; p < kParents; ++p)
      for (int c = 0; c < kChildren; ++c)
        Insert(parents[static_cast<size_t>(p)], labels[static_cast<size_t>(c)], c);
    for (HTREEITEM p : parents)
      SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(p));
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  }
};

struct Record {
  std::u16string text;
  LPARAM param = 0;
  bool expanded = false;
  std::vector<Record> children;
};

void VectorRun(std::vector<std::u16string>& labels) {
  std::vector<Record> roots;
  for (int p = 0; p < kParents; ++p)
    roots.push_back(Record{labels[static_cast<size_t>(p)], p, false, {}});
  for (Record& parent : roots)
    for (int c = 0; c < kChildren; ++c)
      parent.children.push_back(Record{labels[static_cast<size_t>(c)], c, false, {}});
  for (Record& parent : roots) parent.expanded = true;
  benchmark::DoNotOptimize(roots.data());
  roots.clear();
}

std::vector<std::u16string> Labels() {
  std::vector<std::u16string> labels;
  for (int i = 0; i < kParents; ++i) labels.push_back(Label(i));
  return labels;
}

void BM_TreeFillExpandDelete(benchmark::State& state) {
  TreeWindow window;
  auto labels = Labels();
  for (auto _ : state) window.Run(labels);
}
BENCHMARK(BM_TreeFillExpandDelete)->Unit(benchmark::kMillisecond);

void BM_VectorFillExpandDelete(benchmark::State& state) {
  auto labels = Labels();
  for (auto _ : state) VectorRun(labels);
}
BENCHMARK(BM_VectorFillExpandDelete)->Unit(benchmark::kMillisecond);

void BM_TreeVersusVector(benchmark::State& state) {
  TreeWindow window;
  auto labels = Labels();
  bench_util::CountWallRatio(
      state, [&] { window.Run(labels); }, [&] { VectorRun(labels); });
}
BENCHMARK(BM_TreeVersusVector)->Unit(benchmark::kMillisecond);

}  // namespace
