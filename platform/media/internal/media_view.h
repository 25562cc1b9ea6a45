// What the MCI window and the player controls share on screen: the latest
// frame painted into a rectangle, and the play bar (a trackbar that shows
// and seeks the position, a play/pause button) along the window's bottom.
#ifndef PLATFORM_MEDIA_INTERNAL_MEDIA_VIEW_H_
#define PLATFORM_MEDIA_INTERNAL_MEDIA_VIEW_H_

#include <cstdint>

#include "platform/media/media_driver.h"
#include "platform/system/win_types.h"

namespace plat::media_view {

// The play bar's child ids and height.
inline constexpr int kTrackbarId = 1;
inline constexpr int kButtonId = 2;
inline constexpr int kPlayBarHeight = 26;
// The timer that moves the trackbar while a clip plays.
inline constexpr UINT_PTR kPositionTimer = 0x3110;
inline constexpr UINT kPositionPeriodMs = 250;

// Draws the frame stretched into dest; nothing for an empty rectangle.
void PaintFrame(HDC dc, const RECT& dest, const MediaFrame& frame);
// The largest rectangle of the picture's aspect centred in area (area
// itself when a size is not positive).
RECT FitKeepingAspect(const RECT& area, int width, int height);

class PlayBar {
 public:
  // Makes the two child windows of `parent` (hidden until Layout).
  bool Create(HWND parent);
  bool IsCreated() const { return trackbar_ != nullptr; }
  // Along the bottom of the client rectangle; hidden when `shown` is
  // false. Answers the height it takes (0 when hidden).
  int Layout(const RECT& client, bool shown);
  void Update(int64_t position_ms, int64_t duration_ms, bool playing);
  // A WM_HSCROLL from the trackbar: the position to seek to, or -1.
  int64_t SeekRequest(HWND from, UINT code) const;
  bool IsButton(HWND from) const { return from && from == button_; }

 private:
  HWND trackbar_ = nullptr;
  HWND button_ = nullptr;
  bool playing_ = false;
};

}  // namespace plat::media_view

#endif  // PLATFORM_MEDIA_INTERNAL_MEDIA_VIEW_H_
