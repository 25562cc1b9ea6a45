// Where a page's reading-bookmark marker (the ribbon at the page's top-right
// corner) lies in the document view's window.
#ifndef TOOLS_PANELS_READINGBOOKMARKS_READER_READINGBOOKMARKMARKER_H_
#define TOOLS_PANELS_READINGBOOKMARKS_READER_READINGBOOKMARKMARKER_H_

#include "base/ckl_rect.h"

// The marker image's sizes: hollow (page not marked) and filled (marked).
inline constexpr int kReaderMarkerUnmarkedWidth = 38;
inline constexpr int kReaderMarkerUnmarkedHeight = 28;
inline constexpr int kReaderMarkerMarkedWidth = 52;
inline constexpr int kReaderMarkerMarkedHeight = 28;

// The marker of a page shown at page (window coordinates) for an image of
// width by height. It hangs 10 pixels below the page's top when the page is
// tall enough, sits at the page's right edge, and starts at the left edge of
// a page narrower than the image. A page shorter than the image that is the
// first of its view shows the marker against its bottom edge.
KL_RECT Reader_GetReadingBookmarkMarkerRect(const KL_RECT& page, int width, int height,
                                            bool first_page_view);

#endif  // TOOLS_PANELS_READINGBOOKMARKS_READER_READINGBOOKMARKMARKER_H_
