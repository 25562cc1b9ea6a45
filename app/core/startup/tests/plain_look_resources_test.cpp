// The plain look over the program's own resources (registered by the
// suite's main): the splitter cursors it gives the kit, and the icons of
// the program's message box.
#include <gtest/gtest.h>

#include "app/chrome/creader_styles.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_global_data.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"

namespace plain_look_resources_test {
namespace {

TEST(PlainLookResources, SplittersTakeTheProgramsCursorsWithTheirHotSpots) {
  plat::test::UiSession ui;
  CDefaultStyle style;
  const KitGlobalData& global = KitGlobalData::Get();
  // 871 drags left and right, 872 up and down.
  for (HCURSOR cursor : {global.m_hcurStretch, global.m_hcurStretchVert}) {
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 15u);
    EXPECT_EQ(info.yHotspot, 15u);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
  EXPECT_NE(global.m_hcurStretch, global.m_hcurStretchVert);
}

TEST(PlainLookResources, TheMessageBoxIconsAreInTheProgram) {
  plat::test::UiSession ui;
  for (const int id : {794, 562, 254})
    EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)), nullptr) << id;
}

}  // namespace
}  // namespace plain_look_resources_test
