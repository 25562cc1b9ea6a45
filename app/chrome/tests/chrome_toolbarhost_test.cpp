// The kit toolbar holder: control ids, layouts with their sizes and image
// offsets, pictures from the package (missing ones, tabbed mode, menu
// pictures) and module bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/tests/chrome_fake_toolbarmodel.h"
#include "app/chrome/tests/chrome_frame_fixture.h"
#include "app/chrome/tests/chrome_test_host.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "chrometest_ids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace chrome_toolbarhost_test {

// Entries of a package by id: toolbar layouts (type 241) and pictures.
class FakePack : public IReader_ResourceProvider, public IReader_ImagePackage {
 public:
  std::map<UINT, std::vector<uint8_t>> layouts;
  std::map<UINT, std::vector<uint8_t>> pictures;

  HRSRC FindResource(LPCWSTR name, LPCWSTR type) override {
    if (type != RT_TOOLBAR) return nullptr;
    auto found = layouts.find(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    return found == layouts.end() ? nullptr : reinterpret_cast<HRSRC>(&found->second);
  }
  HGLOBAL LoadResource(HRSRC resource) override { return reinterpret_cast<HGLOBAL>(resource); }
  LPVOID LockResource(HGLOBAL data) override {
    return data ? reinterpret_cast<std::vector<uint8_t>*>(data)->data() : nullptr;
  }
  BOOL FreeResource(HGLOBAL) override { return TRUE; }
  DWORD SizeofResource(HRSRC resource) override {
    return resource ? static_cast<DWORD>(reinterpret_cast<std::vector<uint8_t>*>(resource)->size())
                    : 0;
  }
  void* FindEntry(KL_UINT32 id, KL_UINT32) override {
    auto found = pictures.find(id);
    return found == pictures.end() ? nullptr : &found->second;
  }
  KL_UINT32 GetEntrySize(void* entry) override {
    return static_cast<KL_UINT32>(static_cast<std::vector<uint8_t>*>(entry)->size());
  }
  const void* LoadEntry(void* entry) override {
    return static_cast<std::vector<uint8_t>*>(entry)->data();
  }
  void FreeEntry(void*) override {}

  // A version-1 layout of w x h buttons with these ids.
  void AddLayout(UINT id, uint16_t w, uint16_t h, const std::vector<uint16_t>& ids) {
    std::vector<uint16_t> words{1, w, h, static_cast<uint16_t>(ids.size())};
    words.insert(words.end(), ids.begin(), ids.end());
    std::vector<uint8_t>& bytes = layouts[id];
    bytes.resize(words.size() * 2);
    std::memcpy(bytes.data(), words.data(), bytes.size());
  }
};

using TabbedHost = chrome_test::TestHost;

// The pixels a picture list draws for an image on white.
std::vector<uint32_t> Drawn(KitToolbarImages& list, int index) {
  const SIZE size = list.GetImageSize();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  BITMAPINFO info = plat::TopDown32BitmapInfo(size.cx, size.cy);
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, size.cx, size.cy};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  list.Draw(dc, index, POINT{0, 0});
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + size.cx * size.cy);
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return pixels;
}

class ToolbarHostTest : public chrome_test::FrameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MakeFrame());
    host.frame = frame;
    Reader_SetChromeHost(&host);
    picture24 = chrome_test::ReadBytes(chrome_test::DataPath("button24.png"));
    picture32 = chrome_test::ReadBytes(chrome_test::DataPath("icon32.png"));
    picture16 = chrome_test::ReadBytes(chrome_test::DataPath("icon16.png"));
  }
  void TearDown() override {
    Reader_SetChromeHost(nullptr);
    model.toolbars.clear();
    DestroyFrame();
    KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
  }
  // A holder made the way the UI manager makes one: listed first, then
  // its window.
  CReader_ToolbarHost* NewHost(const std::string& name) {
    chrome_fake::Toolbar* toolbar =
        chrome_fake::FakeToolbarModel::Of(model.CreateToolbar(CKL_ByteString(name.c_str()), {}));
    return toolbar->host->Create(frame, 0, true) ? toolbar->host.get() : nullptr;
  }

  TabbedHost host;
  chrome_fake::FakeToolbarModel model;
  FakePack pack;
  std::vector<uint8_t> picture24, picture32, picture16;
};

TEST_F(ToolbarHostTest, ControlIdsCountDownPastToolbarsAndMessageBarButtons) {
  CReader_ToolbarHost orphan;
  EXPECT_FALSE(orphan.Create(nullptr, 0, true));
  EXPECT_EQ(orphan.GetWindow(), nullptr);

  EXPECT_EQ(NewHost("One")->GetControlId(), 59596u);
  EXPECT_EQ(NewHost("Two")->GetControlId(), 59595u);
  model.panel_bars = 1;
  EXPECT_EQ(NewHost("Three")->GetControlId(), 59593u);
  CReader_ToolbarHost* hidden = model.Find("Three")->host.get();
  EXPECT_TRUE(IsWindowVisible(hidden->GetWindow()->m_hWnd));
  EXPECT_EQ(GetWindowLongW(hidden->GetWindow()->m_hWnd, GWL_STYLE) & 0x50000000, 0x50000000);
  EXPECT_EQ(GetDlgCtrlID(hidden->GetWindow()->m_hWnd), 59593);

  CReader_ToolbarHost given;
  ASSERT_TRUE(given.Create(frame, 1234, false));
  EXPECT_EQ(given.GetControlId(), 1234u);
  EXPECT_FALSE(IsWindowVisible(given.GetWindow()->m_hWnd));
  given.AddBarStyles();
  EXPECT_EQ(given.GetWindow()->GetBarStyle() & kReaderToolbarBarStyles, kReaderToolbarBarStyles);
}

TEST_F(ToolbarHostTest, LayoutSizesLockedGlobalAndTabbed) {
  pack.AddLayout(1, 24, 24, {10, 0, 11});
  CReader_ToolbarHost* locked = NewHost("Locked");
  EXPECT_FALSE(locked->LoadLayoutFromPack(&pack, 99, true));  // missing: nothing changes
  EXPECT_EQ(locked->GetWindow()->GetCount(), 0);
  ASSERT_TRUE(locked->LoadLayoutFromPack(&pack, 1, true));
  EXPECT_EQ(locked->GetWindow()->GetButtonSize().cx, 30);
  EXPECT_EQ(locked->GetWindow()->GetImageSize().cx, 24);
  EXPECT_EQ(locked->GetWindow()->GetCount(), 3);
  EXPECT_TRUE(locked->GetWindow()->IsCustomizeButtonEnabled());

  ASSERT_TRUE(NewHost("Classic")->LoadLayoutFromPack(&pack, 1, false));
  EXPECT_EQ(KitToolbar::GetDefaultButtonSize().cx, 30);
  EXPECT_EQ(KitToolbar::GetDefaultImageSize().cx, 24);

  host.tabbed = 1;
  ASSERT_TRUE(NewHost("Tabbed")->LoadLayoutFromPack(&pack, 1, false));
  EXPECT_EQ(KitToolbar::GetDefaultButtonSize().cx, 40);
  EXPECT_EQ(KitToolbar::GetDefaultImageSize().cx, 32);
}

TEST_F(ToolbarHostTest, ImageOffsetsOfThreeToolbarsInARow) {
  pack.AddLayout(1, 24, 24, {10, 11, 12});
  pack.AddLayout(2, 24, 24, {20, 0, 21});
  pack.AddLayout(3, 24, 24, {30, 31, 32, 33});
  pack.pictures[500] = picture24;
  const int start = KitToolbarImages::Toolbar24().GetCount();
  int expected = start;
  for (UINT layout : {1u, 2u, 3u}) {
    CReader_ToolbarHost* holder = NewHost("Bar" + std::to_string(layout));
    ASSERT_TRUE(holder->LoadLayoutFromPack(&pack, layout, false));
    EXPECT_EQ(holder->GetWindow()->GetImageOffset(), expected) << layout;
    std::vector<UINT> ids;
    for (int i = 0; i < holder->GetWindow()->GetCount(); ++i)
      if (!holder->GetWindow()->GetButton(i)->IsSeparator()) ids.push_back(500);
    holder->LoadImagesFromPack(&pack, ids.data(), nullptr, static_cast<int>(ids.size()));
    expected += static_cast<int>(ids.size());
    EXPECT_EQ(KitToolbarImages::Toolbar24().GetCount(), expected) << layout;
  }
  EXPECT_EQ(CReader_ToolbarHost::GetImageOffsetCounter(), start + 9);
}

TEST_F(ToolbarHostTest, MissingPictureLeavesItsButtonBareAndShiftsTheNext) {
  pack.AddLayout(1, 24, 24, {10, 11, 12});
  pack.pictures[500] = picture24;
  CReader_ToolbarHost* holder = NewHost("Bar");
  ASSERT_TRUE(holder->LoadLayoutFromPack(&pack, 1, false));
  const int offset = holder->GetWindow()->GetImageOffset();
  const UINT ids[] = {500, 501, 500};
  holder->LoadImagesFromPack(&pack, ids, nullptr, 3);
  EXPECT_EQ(KitToolbarImages::Toolbar24().GetCount(), offset + 2);
  EXPECT_EQ(holder->GetWindow()->GetButton(0)->m_iImage, offset);
  EXPECT_EQ(holder->GetWindow()->GetButton(1)->m_iImage, -1);
  // The third button's place now lies past the pictures the bar added.
  EXPECT_EQ(holder->GetWindow()->GetButton(2)->m_iImage, offset + 2);
}

TEST_F(ToolbarHostTest, TabbedModeStretchesTwentyFourPixelPicturesAndMenuPictures) {
  host.tabbed = 1;
  pack.AddLayout(1, 24, 24, {10, 11});
  pack.pictures[500] = picture24;
  pack.pictures[501] = picture32;
  CReader_ToolbarHost* holder = NewHost("Bar");
  ASSERT_TRUE(holder->LoadLayoutFromPack(&pack, 1, false));
  KitToolbarImages& large = KitToolbarImages::Toolbar32();
  KitToolbarImages& menu = KitToolbarImages::Menu();
  const int first = large.GetCount();
  const int first_menu = menu.GetCount();
  const UINT ids[] = {500, 501};
  holder->LoadImagesFromPack(&pack, ids, nullptr, 2);
  ASSERT_EQ(large.GetCount(), first + 2);
  ASSERT_EQ(menu.GetCount(), first_menu + 2);

  // The references go through the same list drawing.
  std::unique_ptr<CKL_Bitmap> small =
      Reader_LoadPngMemory(picture24.data(), static_cast<KL_UINT32>(picture24.size()));
  std::unique_ptr<CKL_Bitmap> big =
      Reader_LoadPngMemory(picture32.data(), static_cast<KL_UINT32>(picture32.size()));
  ASSERT_TRUE(small && big);
  KitToolbarImages expected(SIZE{32, 32});
  KitToolbarImages expected_menu(SIZE{16, 16});
  for (const CKL_DIBSource* bitmap :
       {static_cast<const CKL_DIBSource*>(Reader_ScaleBitmapTo32(small.get()).release()),
        static_cast<const CKL_DIBSource*>(big.get())}) {
    HBITMAP section = Reader_CreateDIBSection(bitmap);
    Reader_PremultiplyAlpha(section, false);
    expected.AddImage(section);
    DeleteObject(section);
    std::unique_ptr<CKL_Bitmap> icon =
        Reader_ScaleBitmapTo16(bitmap == big.get() ? big.get() : small.get());
    HBITMAP menu_section = Reader_CreateDIBSection(icon.get());
    Reader_PremultiplyAlpha(menu_section, false);
    expected_menu.AddImage(menu_section);
    DeleteObject(menu_section);
    if (bitmap != big.get()) delete bitmap;
  }
  EXPECT_EQ(Drawn(large, first), Drawn(expected, 0));
  EXPECT_EQ(Drawn(large, first + 1), Drawn(expected, 1));
  // Without menu ids the menu picture is the main one made 16 x 16.
  EXPECT_EQ(Drawn(menu, first_menu), Drawn(expected_menu, 0));
  EXPECT_EQ(Drawn(menu, first_menu + 1), Drawn(expected_menu, 1));

  // With menu ids those pictures are used, a missing one skipped.
  pack.pictures[600] = picture16;
  const UINT menus[] = {600, 601};
  holder->LoadImagesFromPack(&pack, ids, menus, 2);
  EXPECT_EQ(menu.GetCount(), first_menu + 3);
}

// The built-in set's pictures go into the lists as they come, in the same
// places and with the same pixels as pictures decoded at once; a missing
// one still leaves its button bare and shifts the next.
TEST_F(ToolbarHostTest, BuiltInPicturesKeepTheirPlacesAndPixels) {
  Reader_InstallBuiltinPictures();
  pack.AddLayout(1, 24, 24, {10, 11, 12});
  CReader_ToolbarHost* holder = NewHost("Bar");
  ASSERT_TRUE(holder->LoadLayoutFromPack(&pack, 1, false));
  KitToolbarImages& bar = KitToolbarImages::Toolbar24();
  KitToolbarImages& menu = KitToolbarImages::Menu();
  const int offset = holder->GetWindow()->GetImageOffset();
  const int first_menu = menu.GetCount();
  // 483 is 24 px, 1076 32 px; 471 and 472 are 16 px; 9999 is missing.
  const UINT ids[] = {483, 9999, 1076};
  const UINT menus[] = {471, 9999, 472};
  holder->LoadImagesFromPack(nullptr, ids, menus, 3);
  ASSERT_EQ(bar.GetCount(), offset + 2);
  ASSERT_EQ(menu.GetCount(), first_menu + 2);
  EXPECT_EQ(holder->GetWindow()->GetButton(0)->m_iImage, offset);
  EXPECT_EQ(holder->GetWindow()->GetButton(1)->m_iImage, -1);
  EXPECT_EQ(holder->GetWindow()->GetButton(2)->m_iImage, offset + 2);
  // Without menu ids the menu copies are the bar's pictures made 16 px.
  holder->LoadImagesFromPack(nullptr, ids, nullptr, 3);
  ASSERT_EQ(bar.GetCount(), offset + 4);
  ASSERT_EQ(menu.GetCount(), first_menu + 4);

  auto expected = [](UINT id, LONG size) {
    std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(id);
    EXPECT_NE(picture, nullptr) << id;
    if (!picture) return std::vector<uint32_t>{};
    std::unique_ptr<CKL_Bitmap> scaled;
    if (picture->GetWidth() != size)
      scaled = size == 16 ? Reader_ScaleBitmapTo16(picture.get())
                          : Reader_ScaleBitmapTo24(picture.get());
    KitToolbarImages list(SIZE{size, size});
    HBITMAP section = Reader_CreatePremultipliedSection(scaled ? scaled.get() : picture.get());
    list.AddImage(section);
    DeleteObject(section);
    return Drawn(list, 0);
  };
  EXPECT_EQ(Drawn(bar, offset), expected(483, 24));
  EXPECT_EQ(Drawn(bar, offset + 1), expected(1076, 24));
  EXPECT_EQ(Drawn(menu, first_menu), expected(471, 16));
  EXPECT_EQ(Drawn(menu, first_menu + 1), expected(472, 16));
  EXPECT_EQ(Drawn(bar, offset + 3), expected(1076, 24));
  EXPECT_EQ(Drawn(menu, first_menu + 2), expected(483, 16));
  EXPECT_EQ(Drawn(menu, first_menu + 3), expected(1076, 16));
  // The pictures differ from each other, so a shifted place would show.
  EXPECT_NE(expected(483, 24), expected(1076, 24));
  EXPECT_NE(expected(471, 16), expected(472, 16));
  Reader_UninstallBuiltinPictures();
}

TEST_F(ToolbarHostTest, ModuleBitmapsWithBothListsLoadOnlyTheTwentyFourPixelOnes) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), chrometest_pack());
  CReader_ToolbarHost* holder = NewHost("Bar");
  const int shared = KitToolbarImages::Toolbar24().GetCount();
  const int menu = KitToolbarImages::Menu().GetCount();
  const UINT ids24[] = {780};
  const UINT ids16[] = {781};
  holder->LoadBitmapsFromResource(GetModuleHandleW(nullptr), ids24, ids16, 1);
  EXPECT_EQ(KitToolbarImages::Toolbar24().GetCount(), shared + 1);
  EXPECT_EQ(KitToolbarImages::Menu().GetCount(), menu);
  holder->LoadBitmapsFromResource(GetModuleHandleW(nullptr), nullptr, ids16, 1);
  EXPECT_EQ(KitToolbarImages::Menu().GetCount(), menu + 1);
}

TEST_F(ToolbarHostTest, DropDownFromAModuleHasNoCustomiseButtonFromThePackItDoes) {
  plat::RegisterModuleResources(GetModuleHandleW(nullptr), chrometest_pack());
  pack.AddLayout(1, 16, 15, {10, 11});
  CReader_ToolbarHost module_bar(true);
  ASSERT_TRUE(module_bar.Create(frame, 0, false));
  ASSERT_TRUE(
      module_bar.LoadLayoutFromResource(GetModuleHandleW(nullptr), IDR_CHROMETEST_TOOLBAR, true));
  EXPECT_FALSE(module_bar.GetWindow()->IsCustomizeButtonEnabled());
  EXPECT_EQ(module_bar.GetWindow()->GetButtonSize().cx, 22);

  CReader_ToolbarHost pack_bar(true);
  ASSERT_TRUE(pack_bar.Create(frame, 0, false));
  ASSERT_TRUE(pack_bar.LoadLayoutFromPack(&pack, 1, true));
  EXPECT_TRUE(pack_bar.GetWindow()->IsCustomizeButtonEnabled());

  // A drop-down toolbar attached to a command replaces its kit button.
  CReader_ToolbarHost* owner = NewHost("Owner");
  ASSERT_TRUE(owner->LoadLayoutFromPack(&pack, 1, false));
  KitToolbarButton* drop = owner->AttachDropDown(11, pack_bar.GetWindow());
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->m_strText, u"DropDown");
  EXPECT_EQ(owner->AttachDropDown(99, pack_bar.GetWindow()), nullptr);
  EXPECT_TRUE(owner->RemoveButton(0));
  EXPECT_FALSE(owner->RemoveButton(5));
}

}  // namespace chrome_toolbarhost_test
