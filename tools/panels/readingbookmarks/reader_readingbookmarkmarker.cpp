#include "tools/panels/readingbookmarks/reader_readingbookmarkmarker.h"

KL_RECT Reader_GetReadingBookmarkMarkerRect(const KL_RECT& page, int width, int height,
                                            bool first_page_view) {
  int x = page.right;
  if (page.right - page.left < width) x = page.left + width;
  int y = page.top;
  const int page_height = page.bottom - page.top;
  if (page_height >= height + 20)
    y = page.top + 10;
  else if (page_height < height && first_page_view)
    y = page.bottom - height;
  KL_RECT marker;
  marker.left = x - width;
  marker.top = y;
  marker.right = x;
  marker.bottom = y + height;
  return marker;
}
