// A report list view of 100,000 rows of five columns: the rows inserted
// (LVM_INSERTITEMW and four LVM_SETITEMTEXTW each), found by item data 1,000
// times (LVM_FINDITEMW with LVFI_PARAM) and painted once, next to the same
// records in a std::vector searched linearly. The ratio counter of
// ListViewVersusVector is the price of the control around the same work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "platform/controls/controls_api.h"
#include "platform/system/clock.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win.h"

namespace {

constexpr int kRows = 100'000, kColumns = 5, kFinds = 1'000;

std::u16string Cell(int row, int column) {
  std::u16string text = u"Cell ";
  for (char c : std::to_string(row)) text += static_cast<char16_t>(c);
  text += u'.';
  text += static_cast<char16_t>(u'0' + column);
  return text;
}

// The data each find looks for: spread over the rows, the last ones too.
LPARAM Sought(int k) { return static_cast<LPARAM>((static_cast<int64_t>(k) * 7919) % kRows); }

struct Session {
  plat::VirtualClock clock;
  plat::HeadlessBackend backend;
  Session() {
    plat::SetClock(&clock);
    plat::SetBackend(&backend);
    plat::RegisterSystemControls();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BenchListParent";
    RegisterClassExW(&wc);
  }
  ~Session() {
    UnregisterClassW(u"BenchListParent", nullptr);
    plat::SetBackend(nullptr);
    plat::SetClock(nullptr);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
};

LPARAM g_found = 0;  // keeps the finds from being optimised away

void ListViewRun() {
  HWND parent = CreateWindowExW(0, u"BenchListParent", u"", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                nullptr, nullptr, nullptr, nullptr);
  HWND list = CreateWindowExW(0, u"SysListView32", u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0,
                              640, 480, parent, nullptr, nullptr, nullptr);
  for (int column = 0; column < kColumns; ++column) {
    std::u16string title = u"Column ";
    title += static_cast<char16_t>(u'0' + column);
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = title.data();
    c.cx = 120;
    SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&c));
  }
  SendMessageW(list, LVM_SETITEMCOUNT, kRows, 0);
  for (int row = 0; row < kRows; ++row) {
    std::u16string text = Cell(row, 0);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = text.data();
    item.lParam = row;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    for (int column = 1; column < kColumns; ++column) {
      std::u16string sub = Cell(row, column);
      LVITEMW set{};
      set.iSubItem = column;
      set.pszText = sub.data();
      SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&set));
    }
  }
  for (int k = 0; k < kFinds; ++k) {
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = Sought(k);
    g_found +=
        SendMessageW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find));
  }
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  Session::Pump();
  DestroyWindow(parent);
  Session::Pump();
}

struct Record {
  std::u16string cells[kColumns];
  LPARAM param;
};

void VectorRun() {
  std::vector<Record> records;
  for (int row = 0; row < kRows; ++row) {
    Record record;
    for (int column = 0; column < kColumns; ++column) record.cells[column] = Cell(row, column);
    record.param = row;
    records.push_back(std::move(record));
  }
  for (int k = 0; k < kFinds; ++k) {
    const LPARAM wanted = Sought(k);
    for (size_t i = 0; i < records.size(); ++i) {
      if (records[i].param == wanted) {
        g_found += static_cast<LPARAM>(i);
        break;
      }
    }
  }
  benchmark::DoNotOptimize(records.data());
}

void BM_ListViewRows(benchmark::State& state) {
  Session session;
  for (auto _ : state) ListViewRun();
}
BENCHMARK(BM_ListViewRows)->Unit(benchmark::kMillisecond);

void BM_VectorRows(benchmark::State& state) {
  for (auto _ : state) VectorRun();
}
BENCHMARK(BM_VectorRows)->Unit(benchmark::kMillisecond);

void BM_ListViewVersusVector(benchmark::State& state) {
  Session session;
  bench_util::CountWallRatio(state, ListViewRun, VectorRun);
}
BENCHMARK(BM_ListViewVersusVector)->Unit(benchmark::kMillisecond);

}  // namespace
