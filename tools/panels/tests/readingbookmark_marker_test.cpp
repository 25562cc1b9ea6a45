#include "tools/panels/readingbookmarks/reader_readingbookmarkmarker.h"

#include <gtest/gtest.h>

namespace readingbookmark_marker_test {

KL_RECT Rect(int l, int t, int r, int b) {
  KL_RECT rect;
  rect.left = l;
  rect.top = t;
  rect.right = r;
  rect.bottom = b;
  return rect;
}

TEST(ReadingBookmarkMarker, RectangleRules) {
  const struct {
    const char* what;
    KL_RECT page;
    int w, h;
    bool first;
    KL_RECT marker;
  } cases[] = {
      {"tall page: 10 below the top, at the right edge", Rect(100, 50, 700, 900), 38, 28, false,
       Rect(662, 60, 700, 88)},
      {"exactly the marker plus 20 is tall enough", Rect(0, 0, 200, 48), 38, 28, false,
       Rect(162, 10, 200, 38)},
      {"one pixel short of it: at the top", Rect(0, 0, 200, 47), 38, 28, true,
       Rect(162, 0, 200, 28)},
      {"narrow page: starts at the left edge", Rect(10, 0, 40, 500), 52, 28, false,
       Rect(10, 10, 62, 38)},
      {"short first page: against the bottom", Rect(0, 100, 300, 120), 38, 28, true,
       Rect(262, 92, 300, 120)},
      {"short later page: at the top", Rect(0, 100, 300, 120), 38, 28, false,
       Rect(262, 100, 300, 128)},
      {"page scrolled above the window", Rect(5, -400, 605, 400), 52, 28, false,
       Rect(553, -390, 605, -362)},
  };
  for (const auto& c : cases) {
    const KL_RECT got = Reader_GetReadingBookmarkMarkerRect(c.page, c.w, c.h, c.first);
    EXPECT_EQ(got.left, c.marker.left) << c.what;
    EXPECT_EQ(got.top, c.marker.top) << c.what;
    EXPECT_EQ(got.right, c.marker.right) << c.what;
    EXPECT_EQ(got.bottom, c.marker.bottom) << c.what;
  }
}

}  // namespace readingbookmark_marker_test
