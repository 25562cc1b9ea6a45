// The classic 3-D drawings as lists of rectangle fills: an edge, a caption
// button or a scroll arrow is a dozen or more small fills, and a scroll bar
// several of them; gathered and made in one batch, the DC, its clip and
// each brush are prepared once per batch rather than once per fill.
#ifndef PLATFORM_WIN_INTERNAL_FILL_LIST_H_
#define PLATFORM_WIN_INTERNAL_FILL_LIST_H_

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_types.h"

namespace plat {
namespace win_detail {

// Fills gathered for one DC and made in the order added: the pixels of
// FillRect called on each in turn. Made when full, on Flush and at the
// end of the list's life; flush before drawing on the DC by other means.
class FillList {
 public:
  explicit FillList(HDC dc) : dc_(dc) {}
  ~FillList() { Flush(); }
  FillList(const FillList&) = delete;
  FillList& operator=(const FillList&) = delete;

  void Add(const RECT& r, HBRUSH brush);
  // A w by h rectangle at (x, y) in a system colour (a COLOR_* index).
  void Add(int x, int y, int w, int h, int color);
  void Flush();

 private:
  HDC dc_;
  int count_ = 0;
  BrushFill fills_[64];
};

// DrawEdge's fills; *r becomes the rectangle inside the edge.
void EdgeFills(FillList& fills, RECT* r, UINT edge, UINT flags);

// DrawFrameControl's fills for a caption button or a scroll-bar part
// (DFC_CAPTION, DFC_SCROLL); *r becomes the rectangle inside its edge.
void FrameButtonFills(FillList& fills, RECT* r, UINT type, UINT state);

}  // namespace win_detail
}  // namespace plat

#endif  // PLATFORM_WIN_INTERNAL_FILL_LIST_H_
