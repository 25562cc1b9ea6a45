// The plain look over the program's own resources (registered by the
// suite's main): the menu glyphs and splitter cursors it gives the kit, and
// the icons of the program's message box.
#include <gtest/gtest.h>

#include "app/chrome/creader_styles.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"

namespace plain_look_resources_test {
namespace {

TEST(PlainLookResources, SplittersTakeTheProgramsCursorsWithTheirHotSpots) {
  plat::test::UiSession ui;
  CDefaultStyle style;
  KitGlobalData& global = KitGlobalData::Get();
  // 871 drags left and right, 872 up and down.
  for (HCURSOR cursor : {global.StretchCursor(false), global.StretchCursor(true)}) {
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 15u);
    EXPECT_EQ(info.yHotspot, 15u);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  EXPECT_NE(global.StretchCursor(false), global.StretchCursor(true));
}

TEST(PlainLookResources, ALaterModuleWithoutTheCursorsKeepsTheOnesNamedBefore) {
  plat::test::UiSession ui;
  KitGlobalData& global = KitGlobalData::Get();
  const HINSTANCE program = GetModuleHandleW(nullptr);
  global.StretchCursor(false);
  global.m_hcurStretch = global.m_hcurStretchVert = nullptr;
  // The window layer's own resources hold the system's cursors, not these.
  const HINSTANCE layer = GetModuleHandleW(u"user32.dll");
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(LoadCursorW(layer, MAKEINTRESOURCEW(871)), nullptr);
  global.LoadResizeCursors(program);
  global.LoadResizeCursors(layer);
  EXPECT_EQ(global.StretchCursor(false), LoadCursorW(program, MAKEINTRESOURCEW(871)));
  EXPECT_EQ(global.StretchCursor(true), LoadCursorW(program, MAKEINTRESOURCEW(872)));
}

TEST(PlainLookResources, TheMenuGlyphsComeFromTheProgramsBitmap) {
  plat::test::UiSession ui;
  KitMenuImages::Reset();
  // The kit's "more" glyph is a row of three dots; the program's two rows
  // of three pairs, with soft grey edges on its close cross.
  EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kMore, 1, 5), 0);
  {
    CDefaultStyle style;
    EXPECT_TRUE(KitMenuImages::IsCustom());
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kMore, 1, 5), 255);
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kMore, 3, 5), 0);
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kClose, 1, 1), 255);
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kClose, 2, 1), 127);
    // Glyph n is the n-th cell: the last one, the dock-bottom box, has
    // its two filled bottom rows.
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kDockBottom, 4, 6), 255);
    EXPECT_EQ(KitMenuImages::Ink(KitMenuImages::kDockBottom, 4, 5), 0);
  }
  KitMenuImages::Reset();
}

TEST(PlainLookResources, TheMessageBoxIconsAreInTheProgram) {
  plat::test::UiSession ui;
  for (const int id : {794, 562, 254})
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)), nullptr) << id;
}

}  // namespace
}  // namespace plain_look_resources_test
