// A full repaint of a kit frame with the menu bar (seven menus), six docked
// toolbars of 25 buttons each and a status bar (a button group, a pane and
// a slider), through the
// kit's bars and the look, next to filling the same button and bar
// rectangles with the GDI layer into one DC. The ratio counter of
// KitBarsRepaintVersusDirect is the price of the kit's painting around the
// same area; that of PlainLookRepaintVersusKitLook the price of the
// program's plain look over the kit's base look, for a frame with one of
// every kit bar.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "app/chrome/creader_skinlist.h"
#include "app/chrome/creader_styles.h"
#include "bench/bench_util.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_app.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/surface.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/testing/kit_bars_frame.h"
#include "platform/win/win.h"

namespace {

constexpr int kToolbars = 6, kButtons = 25, kWidth = 1280, kHeight = 600;

class BenchApp : public FwApp {
 public:
  BenchApp() : FwApp(u"KitBench") {}
};

HBITMAP Strip(int count) {
  std::vector<uint32_t> pixels(static_cast<size_t>(count) * 16 * 16);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  return CreateBitmap(16 * count, 16, 1, 32, pixels.data());
}

struct Frame {
  BenchApp app;
  KitFrameWnd* frame = new KitFrameWnd;
  std::vector<KitToolbar*> bars;
  KitStatusBar* status = new KitStatusBar;
  KitMenuBar* menu_bar = new KitMenuBar;
  HMENU menu = CreateMenu();

  Frame() {
    plat::RegisterSystemControls();
    HBITMAP strip = Strip(kButtons);
    KitToolbarImages::Menu().AddImage(strip);
    DeleteObject(strip);
    frame->Create(FwDefaultWindowClass(), u"Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  RECT{0, 0, kWidth, kHeight});
    app.m_pMainWnd = frame;
    status->m_bAutoDelete = TRUE;
    status->Create(frame);
    auto* group = new KitRibbonButtonsGroup(2403);
    for (UINT i = 0; i < 6; ++i) group->AddButton(new KitRibbonButton(2213 + i, nullptr));
    status->AddElement(group, u"Navigation");
    status->AddExtendedElement(new KitStatusBarPane(63578, u"100%", u"1000%"), u"Zoom");
    auto* slider = new KitRibbonSlider(63577, 100);
    slider->SetZoomButtons();
    slider->SetRange(0, 200);
    status->AddExtendedElement(slider, u"Slider");
    frame->EnableDocking(CBRS_ALIGN_ANY);
    for (const char16_t* title :
         {u"&File", u"&Edit", u"&View", u"&Document", u"&Tools", u"&Window", u"&Help"}) {
      HMENU popup = CreatePopupMenu();
      for (UINT i = 0; i < 8; ++i) AppendMenuW(popup, MF_STRING, 45000 + i, u"Entry");
      AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), title);
    }
    menu_bar->m_bAutoDelete = TRUE;
    menu_bar->Create(frame);
    menu_bar->CreateFromMenu(menu, TRUE);
    menu_bar->m_bExclusiveRow = TRUE;
    menu_bar->EnableDocking(CBRS_ALIGN_TOP);
    frame->DockControlBar(menu_bar, kKitDockBarTop);
    std::vector<UINT> ids(kButtons);
    for (int t = 0; t < kToolbars; ++t) {
      auto* bar = new KitToolbar;
      bar->m_bAutoDelete = TRUE;
      bar->CreateEx(frame, 0x800, 0x50402800, RECT{1, 1, 1, 1}, 0xE840 + t);
      for (int i = 0; i < kButtons; ++i) ids[i] = (i % 6 == 5) ? 0 : 40000 + t * 100 + i;
      bar->SetButtons(ids.data(), kButtons);
      bar->EnableDocking(CBRS_ALIGN_ANY);
      frame->DockControlBar(bar, kKitDockBarTop);
      bars.push_back(bar);
    }
    frame->RecalcLayout();
    Pump();
  }
  ~Frame() {
    frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    Pump();
    DestroyMenu(menu);
    KitToolbarImages::ReleaseShared();
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  void Repaint() {
    RedrawWindow(frame->m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
  }
  // The rectangles the kit paints, in frame client coordinates: each bar,
  // then each of its buttons.
  std::vector<RECT> Rectangles() const {
    std::vector<RECT> out;
    auto add = [&](HWND bar, const RECT& r) {
      RECT m = r;
      MapWindowPoints(bar, frame->m_hWnd, reinterpret_cast<POINT*>(&m), 2);
      out.push_back(m);
    };
    std::vector<KitToolbar*> all{menu_bar};
    all.insert(all.end(), bars.begin(), bars.end());
    for (KitToolbar* bar : all) {
      RECT client{};
      GetClientRect(bar->m_hWnd, &client);
      add(bar->m_hWnd, client);
      for (int i = 0; i < bar->GetCount(); ++i) add(bar->m_hWnd, bar->GetButton(i)->m_rect);
    }
    RECT client{};
    GetClientRect(status->m_hWnd, &client);
    add(status->m_hWnd, client);
    return out;
  }
};

struct Direct {
  plat::Surface surface{kWidth, kHeight};
  HDC dc = plat::CreateSurfaceDC(&surface, plat::ScreenDeviceInfo());
  std::vector<RECT> rects;
  explicit Direct(std::vector<RECT> r) : rects(std::move(r)) {}
  ~Direct() { DeleteDC(dc); }
  void Draw() {
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE), shadow = GetSysColorBrush(COLOR_BTNSHADOW);
    for (size_t i = 0; i < rects.size(); ++i) FillRect(dc, &rects[i], i % 2 ? face : shadow);
  }
};

void BM_KitBarsRepaint(benchmark::State& state) {
  Frame frame;
  for (auto _ : state) frame.Repaint();
}
BENCHMARK(BM_KitBarsRepaint)->Unit(benchmark::kMillisecond);

void BM_KitBarsRepaintVersusDirect(benchmark::State& state) {
  Frame frame;
  Direct direct(frame.Rectangles());
  bench_util::CountWallRatio(
      state, [&] { frame.Repaint(); }, [&] { direct.Draw(); });
}
BENCHMARK(BM_KitBarsRepaintVersusDirect)->Unit(benchmark::kMillisecond);

// The frame with one of every kit bar (the themed-bars pictures' frame)
// and its floating mini frame, repainted whole.
struct EveryBar {
  BenchApp app;
  plat::test::KitBarsFrame bars;
  EveryBar() {
    plat::RegisterSystemControls();
    FwRegisterControlBarClass();
    app.m_pMainWnd = bars.frame();
    Frame::Pump();
  }
  ~EveryBar() { app.m_pMainWnd = nullptr; }
  void Repaint() {
    bars.Invalidate();
    for (HWND hwnd :
         {bars.frame()->m_hWnd, bars.mini_frame() ? bars.mini_frame()->m_hWnd : nullptr})
      if (hwnd) RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Frame::Pump();
  }
};

// The same repaint of the every-bar frame with the plain look current,
// then with the kit's base look, interleaved; the looks are switched
// outside the timed repaints (each switch makes the look anew).
void BM_PlainLookRepaintVersusKitLook(benchmark::State& state) {
  EveryBar frame;
  double plain_s = 0, kit_s = 0;
  auto timed = [](const auto& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  for (auto _ : state) {
    state.PauseTiming();
    KitVisualManager::SetInstance(new CDefaultStyle);
    state.ResumeTiming();
    plain_s += timed([&] { frame.Repaint(); });
    state.PauseTiming();
    KitVisualManager::SetInstance(new KitVisualManager);
    state.ResumeTiming();
    kit_s += timed([&] { frame.Repaint(); });
  }
  KitVisualManager::SetInstance(nullptr);
  state.counters["ratio"] = kit_s > 0 ? plain_s / kit_s : 0;
}
BENCHMARK(BM_PlainLookRepaintVersusKitLook)->Unit(benchmark::kMillisecond);

// The two timed sides apart, so that a profile of the bench shows each
// side's cost as its own function's.
[[gnu::noipa]] void RepaintSkinned(EveryBar& frame) { frame.Repaint(); }
[[gnu::noipa]] void RepaintPlain(EveryBar& frame) { frame.Repaint(); }

// The same repaint with the test skin's look (tests/data/skins/Blue_tv of
// the chrome) next to the plain look, in turn; the ratio is the median of
// each pair's skinned time over its plain time. A look switch makes the
// look anew, so each switch is followed by one untimed repaint: the timed
// repaint is a window painting again under the look it already shows.
void BM_SkinnedLookRepaintVersusPlainLook(benchmark::State& state) {
  const std::string skins = std::string(PAGORY_SOURCE_DIR) + "/app/chrome/tests/data/skins";
  CReader_SkinList::SetSkinsFolderOverride(std::u16string(skins.begin(), skins.end()));
  CReader_SkinList list;
  Reader_SetSkinList(&list);
  EveryBar frame;
  std::vector<double> ratios;
  auto timed = [](const auto& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  for (auto _ : state) {
    state.PauseTiming();
    KitVisualManager::SetInstance(new CReaderStyle);
    frame.Repaint();
    state.ResumeTiming();
    const double skinned_s = timed([&] { RepaintSkinned(frame); });
    state.PauseTiming();
    KitVisualManager::SetInstance(new CDefaultStyle);
    frame.Repaint();
    state.ResumeTiming();
    const double plain_s = timed([&] { RepaintPlain(frame); });
    if (plain_s > 0) ratios.push_back(skinned_s / plain_s);
  }
  KitVisualManager::SetInstance(nullptr);
  Reader_SetSkinList(nullptr);
  CReader_SkinList::SetSkinsFolderOverride(u"");
  if (!ratios.empty()) {
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
  }
}
BENCHMARK(BM_SkinnedLookRepaintVersusPlainLook)->Unit(benchmark::kMillisecond);

}  // namespace
