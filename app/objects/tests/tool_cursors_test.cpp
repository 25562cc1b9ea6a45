// The page tools' cursors come from the object model's pack, once each, with
// their hot spots.
#include <set>

#include <gtest/gtest.h>

#include "app/objects/tools/reader_toolcursors.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace tool_cursors_test {

TEST(ToolCursors, EveryCursorLoadsOnceWithItsHotSpot) {
  plat::test::UiSession ui;
  struct Case {
    int32_t id;
    DWORD hot_x, hot_y;
  };
  const Case cases[] = {{132, 16, 16}, {133, 16, 16}, {134, 12, 12}, {135, 12, 12},
                        {136, 12, 12}, {137, 13, 1},  {874, 16, 16}, {1050, 16, 16}};
  std::set<HCURSOR> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    HCURSOR cursor = Reader_LoadToolCursor(c.id);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(Reader_LoadToolCursor(c.id), cursor);  // kept, not loaded again
    seen.insert(cursor);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, c.hot_x);
    EXPECT_EQ(info.yHotspot, c.hot_y);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  EXPECT_EQ(seen.size(), std::size(cases));

  // Other numbers are none of the tools' and change nothing on screen.
  EXPECT_EQ(Reader_LoadToolCursor(131), nullptr);
  EXPECT_EQ(Reader_LoadToolCursor(0), nullptr);
  SetCursor(Reader_LoadToolCursor(132));
  Reader_ShowToolCursor(131);
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(132));
  Reader_ShowToolCursor(1050);
  EXPECT_EQ(GetCursor(), Reader_LoadToolCursor(1050));
}

}  // namespace tool_cursors_test
