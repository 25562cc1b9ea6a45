// The input state of the page window: the button presses, the temporary
// Hand of the space bar, the word under the cursor, the cache of web links
// found in page text and the ruler guide being dragged.
#ifndef SHELL_VIEW_CPDF_TVPREVIEW_INPUT_H_
#define SHELL_VIEW_CPDF_TVPREVIEW_INPUT_H_

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/chrome/views/creader_bitmapmarker.h"
#include "app/objects/tools/reader_weblink.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"
#include "shell/view/cpdf_autoscroll.h"

class CReader_PageView;
class CReader_Tool;

// One web link found in a page's text. Handed to tools as the object
// model's web-link record (page index, the 0xFFFF marker that tells it from
// an annotation, the address and the bounds of its rectangles).
struct CPDF_TVLinkRecord : Reader_WebLinkRecord {
  std::vector<CKL_FloatRect> rects;  // page space
  int32_t stamp = 0;                 // the document's change count when found
};

struct CPDF_TVGuideState {
  enum Kind : int32_t { kNone = 0, kHorizontal = 30, kVertical = 31 };
  int32_t kind = kNone;
  int32_t page = -1;
  int32_t index = -1;
  double position = 0;
  POINT last{};
  int32_t moved = 0;
  // The page shows turned by 90 or 270 degrees: horizontal and vertical
  // change places on the screen.
  int32_t rotated = 0;
};

struct CPDF_TVWordUnderCursor {
  CKL_WideString text;
  int32_t x = 0;
  int32_t y = 0;
};

struct CPDF_TVInputState {
  int32_t left_down = 0;
  int32_t in_left_up = 0;
  int32_t right_down = 0;
  POINT left_point{};
  int32_t temporary_hand = 0;
  int32_t mouse_tracked = 0;
  DWORD last_move_time = 0;
  CPDF_TVWordUnderCursor word;
  std::vector<CPDF_TVLinkRecord> links;
  // Per page index, the change count its text was last searched at (a page
  // without links has no record in `links`).
  std::vector<std::pair<int32_t, int32_t>> links_searched;
  // Set while a mouse move is routed: a move leaves a page's link search
  // to the next idle time instead of holding up what is waiting to be drawn.
  int32_t routing_move = 0;
  // The page a move wanted searched, -1 for none, and the idle observer
  // that searches it (0 for none).
  int32_t links_wanted = -1;
  int links_observer = 0;
  CPDF_TVGuideState guide;
  // Made on first use.
  std::unique_ptr<CReader_BitmapMarker> marker;
  std::unique_ptr<CPDF_AutoScroll> autoscroll;
};

// Opens a web link the user clicked: with safe reading on only the
// "Security Block" notice shows; an address with "@" opens as mail at
// once; any other asks first. False when safe reading blocked it.
bool Reader_OpenWebLink(const Reader_WebLinkRecord* record);

#endif  // SHELL_VIEW_CPDF_TVPREVIEW_INPUT_H_
