// The framework's dispatch costs as ratios in one run: a message through a
// framework window (table lookup, cracker, virtual handler, Default) next to
// the same message through a plain window procedure, and an update pass over
// a 60-item popup through a four-target routing chain next to calling the
// same update handlers directly, and starting and joining a framework
// worker next to a bare std::thread.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench/bench_util.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_thread.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win.h"

namespace {

constexpr int kSends = 1000;

LRESULT PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_SIZE) {
    benchmark::DoNotOptimize(lp);
    return DefWindowProcW(w, m, wp, lp);
  }
  return DefWindowProcW(w, m, wp, lp);
}

class SizedWnd : public FwWnd {
 public:
  void OnSize(UINT type, int cx, int cy) override {
    benchmark::DoNotOptimize(cx + cy);
    FwWnd::OnSize(type, cx, cy);
  }
};

struct Windows {
  SizedWnd fw;
  HWND plain = nullptr;
  Windows() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = u"BenchPlainWindow";
    RegisterClassExW(&wc);
    plain = CreateWindowExW(0, u"BenchPlainWindow", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
    fw.CreateEx(0, nullptr, u"", WS_POPUP, {0, 0, 100, 100}, nullptr, 0);
  }
  ~Windows() {
    fw.DestroyWindow();
    DestroyWindow(plain);
  }
};

void BM_MessageThroughFrameworkVersusPlain(benchmark::State& state) {
  Windows w;
  bench_util::CountWallRatio(
      state,
      [&] {
        for (int i = 0; i < kSends; ++i) SendMessageW(w.fw.m_hWnd, WM_SIZE, 0, MAKELPARAM(i, i));
      },
      [&] {
        for (int i = 0; i < kSends; ++i) SendMessageW(w.plain, WM_SIZE, 0, MAKELPARAM(i, i));
      });
}
BENCHMARK(BM_MessageThroughFrameworkVersusPlain)->Unit(benchmark::kMicrosecond);

// Four targets; target k handles the updates of items k, k + 4, k + 8 ...
constexpr int kItems = 60;
constexpr UINT kFirstId = 1000;

void UpdateItem(FwCmdUI* ui) { ui->Enable((ui->m_nID & 1) != 0); }

class Link : public FwCmdTarget {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (FwCmdTarget::OnCmdMsg(id, code, extra, info)) return TRUE;
    return next && next->OnCmdMsg(id, code, extra, info);
  }
  void OnUpdate(FwCmdUI* ui) { UpdateItem(ui); }
  FwCmdTarget* next = nullptr;
};
template <int K>
class Target : public Link {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
};
template <int K>
constexpr FwCmdEntry kEntries[] = {
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K),      FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 4),
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 8),  FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 12),
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 16), FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 20),
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 24), FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 28),
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 32), FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 36),
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 40), FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 44),
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 48), FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 52),
    FwOnUpdate<&Link::OnUpdate>(kFirstId + K + 56),
};
template <int K>
const FwCmdMap Target<K>::kCommandMap{&FwCmdTarget::kCommandMap, kEntries<K>};

void BM_MenuUpdateThroughRoutingVersusDirect(benchmark::State& state) {
  Target<0> frame;
  Target<1> view;
  Target<2> doc;
  Target<3> templ;
  frame.next = &view;
  view.next = &doc;
  doc.next = &templ;
  HMENU menu = CreatePopupMenu();
  for (int i = 0; i < kItems; ++i) {
    AppendMenuW(menu, MF_STRING, kFirstId + static_cast<UINT>(i), u"Item");
  }
  bench_util::CountWallRatio(
      state, [&] { FwUpdateMenuCmdUI(&frame, menu, TRUE); },
      [&] {
        FwCmdUI ui;
        ui.m_hMenu = menu;
        ui.m_nIndexMax = kItems;
        for (int i = 0; i < kItems; ++i) {
          ui.m_nIndex = static_cast<UINT>(i);
          ui.m_nID = GetMenuItemID(menu, i);
          UpdateItem(&ui);
        }
      });
  DestroyMenu(menu);
}
BENCHMARK(BM_MenuUpdateThroughRoutingVersusDirect)->Unit(benchmark::kMicrosecond);

UINT EmptyWorker(LPVOID) { return 0; }

void BM_BeginThreadVersusStdThread(benchmark::State& state) {
  constexpr int kThreads = 50;
  bench_util::CountWallRatio(
      state,
      [&] {
        for (int i = 0; i < kThreads; ++i) {
          FwThread* worker =
              FwBeginThread(&EmptyWorker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
          worker->m_bAutoDelete = FALSE;
          worker->ResumeThread();
          WaitForSingleObject(worker->m_hThread, INFINITE);
          delete worker;
        }
      },
      [&] {
        for (int i = 0; i < kThreads; ++i) std::thread([] {}).join();
      });
}
BENCHMARK(BM_BeginThreadVersusStdThread)->Unit(benchmark::kMicrosecond);

}  // namespace
