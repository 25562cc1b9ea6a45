// The read-mode button over the program's picture package, the auto-hide
// bar's fades read back from the layer's layered-window record, and the
// read-mode toolbar's elements, place and showing rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/bars/cautohidebar.h"
#include "app/chrome/bars/creader_readmodebar.h"
#include "app/chrome/bars/creadmodebutton.h"
#include "app/chrome/tests/chrome_frame_fixture.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "app/core/images/tests/memory_image_package.h"
#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_pngmodule.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/headless_backend.h"
#include "platform/win/win_paint.h"

namespace bars_test {
namespace {

// Package images as PNG bytes of the given size, coloured by their id.
class TestPackage : public images_test::MemoryImagePackage {
 public:
  void Add(KL_UINT32 id, int width, int height) { AddPng(id, width, height, 0x80FF0000u + id); }
};

class Bars : public chrome_test::FrameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFrame(850, false));
    Reader_SetPictureResourcePackage(&package);
  }
  void TearDown() override {
    Reader_SetPictureResourcePackage(nullptr);
    DestroyFrame();
  }
  // The opacities the layer was given for window, in order.
  std::vector<int> Alphas(HWND window) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "layered 0x%llx ",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    std::vector<int> out;
    for (const std::string& call : ui.Backend().Calls())
      if (call.rfind(prefix, 0) == 0) out.push_back(std::stoi(call.substr(std::strlen(prefix))));
    return out;
  }
  std::vector<int> Steps(int from, int to, int step) {
    std::vector<int> out;
    for (int a = from; step > 0 ? a <= to : a >= to; a += step) out.push_back(a);
    return out;
  }
  CAutoHideBar* MakeBar() {
    auto* bar = new CAutoHideBar;
    bar->AddElement(KitRibbonButton(57607, u"Print"));
    if (!bar->Create(frame, 100, 100)) {
      delete bar;
      return nullptr;
    }
    return bar;
  }

  TestPackage package;
};

TEST_F(Bars, ReadModeButtonTakesItsPicturesFromThePackage) {
  package.Add(kReadModeImage, 20, 16);
  package.Add(kReadModeAlternateImage, 20, 16);
  // The frame owns its button as an object; the pictures go with it.
  auto button = std::make_unique<CReadModeButton>();
  ASSERT_TRUE(button->CreateButton(frame, kReadModeCommand, u"View file in Read Mode",
                                   kReadModeImage, kReadModeAlternateImage));
  RECT rect{};
  GetWindowRect(button->m_hWnd, &rect);
  EXPECT_EQ(rect.right - rect.left, 22);
  EXPECT_EQ(rect.bottom - rect.top, 18);
  EXPECT_FALSE(IsWindowVisible(button->m_hWnd));
  EXPECT_NE(button->GetImage(), nullptr);
  EXPECT_EQ(button->GetShownImageId(), kReadModeImage);

  EXPECT_TRUE(button->SetImageById(kReadModeAlternateImage));
  EXPECT_EQ(button->GetShownImageId(), kReadModeAlternateImage);
  // An image the package lacks, or none at all, keeps the picture.
  EXPECT_FALSE(button->SetImageById(4242));
  EXPECT_FALSE(button->SetImageById(-1));
  EXPECT_EQ(button->GetShownImageId(), kReadModeAlternateImage);

  // A click sends the command to the parent, once; a press released
  // outside sends nothing.
  SetWindowPos(button->m_hWnd, HWND_TOP, 700, 0, 22, 18, SWP_SHOWWINDOW);
  ui.Settle();
  ui.ClearTrace();
  ui.Click(button->m_hWnd, POINT{5, 5});
  ui.Settle();
  int commands = 0;
  for (const plat::test::TraceEntry& e : ui.Trace(frame->m_hWnd))
    commands += e.message == WM_COMMAND && LOWORD(e.wParam) == kReadModeCommand;
  EXPECT_EQ(commands, 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_NE(GetCapture(), button->m_hWnd);
  button->DestroyWindow();
}

TEST_F(Bars, ReadModeButtonWithoutPackageIsSmallAndPictureless) {
  Reader_SetPictureResourcePackage(nullptr);
  auto button = std::make_unique<CReadModeButton>();
  ASSERT_TRUE(button->CreateButton(frame, kReadModeCommand, u"tip", kReadModeImage,
                                   kReadModeAlternateImage));
  RECT rect{};
  GetWindowRect(button->m_hWnd, &rect);
  EXPECT_EQ(rect.right - rect.left, 2);
  EXPECT_EQ(button->GetImage(), nullptr);
  EXPECT_FALSE(button->SetImageById(kReadModeAlternateImage));
  button->DestroyWindow();
}

// A package whose bytes last, as the program's own pictures do, so the
// picture worker may decode them ahead.
class LastingPackage : public TestPackage {
 public:
  bool HasLastingEntries() override { return true; }
};

std::vector<uint8_t> SectionPixels(HBITMAP section) {
  BITMAP info{};
  if (!section || !GetObjectW(section, sizeof info, &info) || !info.bmBits) return {};
  const auto* bits = static_cast<const uint8_t*>(info.bmBits);
  return std::vector<uint8_t>(bits, bits + static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
}

// The button's picture decoded ahead on the picture worker is taken by the
// button and holds the pixels of a decode at creation.
TEST_F(Bars, ReadModeButtonTakesItsPictureDecodedAhead) {
  // Pictures are kept by the address of their bytes: these stay for the
  // program's life.
  static auto* kept = new LastingPackage;
  LastingPackage& lasting = *kept;
  lasting.AddPng(kReadModeImage, 20, 16, 0x80336699u);
  const std::string& bytes = lasting.entries[kReadModeImage];
  std::unique_ptr<CKL_Bitmap> own = Reader_LoadPngMemory(
      reinterpret_cast<const KL_BYTE*>(bytes.data()), static_cast<KL_UINT32>(bytes.size()));
  ASSERT_TRUE(own);
  HBITMAP own_section = Reader_CreatePremultipliedSection(own.get());
  const std::vector<uint8_t> expected = SectionPixels(own_section);
  DeleteObject(own_section);
  ASSERT_FALSE(expected.empty());

  Reader_SetPictureResourcePackage(&lasting);
  const size_t before = Reader_WaitForPngsAhead();
  Reader_DecodePackImagesAhead({-1, 4242});
  EXPECT_EQ(Reader_WaitForPngsAhead(), before) << "no such pictures";
  Reader_DecodePackImagesAhead({-1, kReadModeImage});
  EXPECT_EQ(Reader_WaitForPngsAhead(), before + 1);
  auto button = std::make_unique<CReadModeButton>();
  ASSERT_TRUE(button->CreateButton(frame, kReadModeCommand, u"tip", kReadModeImage,
                                   kReadModeAlternateImage));
  EXPECT_EQ(Reader_WaitForPngsAhead(), before) << "the button took the worker's picture";
  EXPECT_EQ(SectionPixels(button->GetImage()), expected);
  button->DestroyWindow();
}

TEST_F(Bars, AutoHideBarIsAHiddenLayeredPopupThatIsNeverTheOpenMenu) {
  CAutoHideBar* bar = MakeBar();
  ASSERT_TRUE(bar && bar->m_hWnd);
  EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
  EXPECT_TRUE(GetWindowLongW(bar->m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_NE(KitPopupMenu::GetActiveMenu(), bar);
  EXPECT_EQ(bar->GetFadeAlpha(), 50);
  EXPECT_EQ(bar->IsShowing(), 1);
  EXPECT_EQ(bar->GetHideDelay(), 0);
  EXPECT_EQ(bar->GetFadeInInterval(), 20);
  EXPECT_EQ(bar->GetFadeOutInterval(), 20);
  // Keys do not close it, the wheel is not taken, and the application
  // losing the activation leaves it.
  SendMessageW(bar->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(IsWindow(bar->m_hWnd));
  EXPECT_EQ(SendMessageW(bar->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0), 0);
  SendMessageW(bar->m_hWnd, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_TRUE(IsWindow(bar->m_hWnd));
  bar->DestroyWindow();
}

TEST_F(Bars, FadesRunInStepsOf20BetweenTheBounds) {
  const struct {
    const char* name;
    int alpha, delay, in, out;
    std::vector<int> first_in, out_steps, second_in;
    int ticks_before_fading;  // fade-out ticks that only count down
  } kCases[] = {
      // The full-screen status bar: the defaults.
      {"defaults", 50, 0, 20, 20, Steps(50, 210, 20), Steps(230, 30, -20), Steps(50, 210, 20), 0},
      // The read-mode toolbar: built at 220, so its first fade-in ends at
      // once; the hide waits 500 ms in 30 ms ticks.
      {"read mode", 220, 500, 15, 30, {220}, Steps(240, 40, -20), Steps(50, 210, 20), 15},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CAutoHideBar* bar = MakeBar();
    ASSERT_TRUE(bar && bar->m_hWnd);
    bar->SetFadeAlpha(c.alpha);
    bar->SetHideDelay(c.delay);
    bar->SetIntervals(c.in, c.out);
    const HWND window = bar->m_hWnd;
    ui.Backend().ClearCalls();
    bar->ShowBar();
    EXPECT_TRUE(IsWindowVisible(window));
    ui.Advance(static_cast<uint64_t>(c.in) * 20);
    EXPECT_EQ(Alphas(window), c.first_in);

    ui.Backend().ClearCalls();
    bar->StartHide();
    EXPECT_EQ(bar->IsShowing(), 0);
    ui.Advance(static_cast<uint64_t>(c.out) * c.ticks_before_fading);
    EXPECT_TRUE(Alphas(window).empty());
    EXPECT_TRUE(IsWindowVisible(window));
    ui.Advance(static_cast<uint64_t>(c.out));
    EXPECT_EQ(Alphas(window).size(), 1u);
    ui.Advance(static_cast<uint64_t>(c.out) * 20);
    EXPECT_EQ(Alphas(window), c.out_steps);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(bar->GetFadeAlpha(), 50);

    ui.Backend().ClearCalls();
    bar->ShowBar();
    ui.Advance(static_cast<uint64_t>(c.in) * 20);
    EXPECT_EQ(Alphas(window), c.second_in);
    bar->DestroyWindow();
  }
}

TEST_F(Bars, AShowDuringTheWaitFadesInFromTheCurrentOpacity) {
  CAutoHideBar* bar = MakeBar();
  ASSERT_TRUE(bar && bar->m_hWnd);
  bar->ShowBar();
  ui.Advance(400);
  bar->StartHide();
  ui.Advance(60);  // 230, 210, 190 applied
  ui.Backend().ClearCalls();
  bar->ShowBar();
  ui.Advance(400);
  EXPECT_EQ(Alphas(bar->m_hWnd), Steps(170, 210, 20));
  EXPECT_TRUE(IsWindowVisible(bar->m_hWnd));
  bar->DestroyWindow();
}

TEST_F(Bars, ReadModeToolbarHoldsItsElevenElementsAboveTheBottom) {
  for (int id : {1087, 1084, 1121, 1120, 1093, 1092, 1117}) package.Add(id, 32, 32);
  KitRibbonElement zoom_box(kReadModeZoomBoxId, u"125%");
  CReader_ReadModeBar toolbar;
  ASSERT_EQ(toolbar.Build(frame, &zoom_box, false), 1);
  EXPECT_TRUE(toolbar.IsBuilt());
  CAutoHideBar* bar = toolbar.GetBar();
  ASSERT_TRUE(bar && bar->m_hWnd);
  EXPECT_TRUE(IsWindowVisible(bar->m_hWnd));
  EXPECT_EQ(bar->GetHideDelay(), 500);
  EXPECT_EQ(bar->GetFadeInInterval(), 15);
  EXPECT_EQ(bar->GetFadeOutInterval(), 30);

  ASSERT_EQ(bar->GetElementCount(), 1);
  auto* group = FwDynamicDowncast<KitRibbonButtonsGroup>(bar->GetElement(0));
  ASSERT_NE(group, nullptr);
  const struct {
    UINT id;
    bool separator;
    int image;
  } kElements[] = {{57603, false, 0}, {57607, false, 1}, {0, true, -1},    {2214, false, 2},
                   {2215, false, 3},  {1213, false, -1}, {0, true, -1},    {2224, false, 4},
                   {2223, false, 5},  {0, true, -1},     {33265, false, 6}};
  ASSERT_EQ(group->GetCount(), 11);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    KitRibbonElement* element = group->GetButton(i);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->IsSeparator() != FALSE, kElements[i].separator);
    if (kElements[i].separator) continue;
    EXPECT_EQ(element->GetID(), kElements[i].id);
    if (auto* button = FwDynamicDowncast<KitRibbonButton>(element)) {
      EXPECT_EQ(button->GetImageIndex(), kElements[i].image);
    }
  }
  EXPECT_EQ(group->GetButton(5)->GetText(), u"125%");  // the zoom box copied

  // Centred across the owner's client area, its top 70 pixels above the
  // client area's bottom.
  RECT client{}, window{};
  GetClientRect(frame->m_hWnd, &client);
  POINT bottom{0, client.bottom};
  ClientToScreen(frame->m_hWnd, &bottom);
  GetWindowRect(bar->m_hWnd, &window);
  EXPECT_EQ(window.top, bottom.y - 70);
  POINT left{0, 0};
  ClientToScreen(frame->m_hWnd, &left);
  EXPECT_EQ(window.left - left.x, (client.right - (window.right - window.left)) / 2);

  // Hidden, a show brings it back; a show while another popup menu is
  // open does nothing.
  toolbar.Close();
  EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
  toolbar.Show(true);
  EXPECT_TRUE(IsWindowVisible(bar->m_hWnd));
  toolbar.Show(false);
  EXPECT_EQ(bar->IsShowing(), 0);
  ui.Advance(2000);
  EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
  CAutoHideBar other;
  KitPopupMenu::SetActiveMenu(&other);
  toolbar.Show(true);
  EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
  KitPopupMenu::SetActiveMenu(nullptr);
}

TEST_F(Bars, ReadModeToolbarIsNeverShownOverANarrowerOwner) {
  CReader_ReadModeBar toolbar;
  ASSERT_EQ(toolbar.Build(frame, nullptr, true), 1);
  CAutoHideBar* bar = toolbar.GetBar();
  ASSERT_TRUE(bar);
  auto* group = FwDynamicDowncast<KitRibbonButtonsGroup>(bar->GetElement(0));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetButton(0)->GetID(), 2264u);  // in place: the frame's own save
  EXPECT_EQ(group->GetButton(5)->GetID(), 1213u);
  toolbar.Close();
  RECT window{};
  GetWindowRect(bar->m_hWnd, &window);
  SetWindowPos(frame->m_hWnd, nullptr, 0, 0, (window.right - window.left) / 2, 400,
               SWP_NOMOVE | SWP_NOZORDER);
  toolbar.Show(true);
  EXPECT_FALSE(IsWindowVisible(bar->m_hWnd));
}

}  // namespace
}  // namespace bars_test
