// CReader_MediaEditHandler: what a Screen annotation does while an editing
// tool is current. It frames the screen (red with the focus, else silver)
// with eight resize handles while selected, sets the resize cursors, shows
// the rectangle a handle drag would give (Shift keeps the proportions on
// corners) and writes a moved, resized or aligned rectangle with its undo
// step. The Screen handler owns it and forwards to it.
#ifndef MEDIA_SCREEN_CREADER_MEDIAEDITHANDLER_H_
#define MEDIA_SCREEN_CREADER_MEDIAEDITHANDLER_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CReader_Annot;
class CReader_App;
class CReader_PageView;

// Hit codes: the body moves the annotation, a handle resizes it.
enum : int32_t {
  kMediaHitBody = 1,
  kMediaHitFirstHandle = 2,  // 2 + handle number, handles 0..7 clockwise from top-left
};

class CReader_MediaEditHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_MediaEditHandler(CReader_App* app) : app_(app) {}

  // The annotation's pixel rectangle grown by 4.
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) const;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot) const;
  // The size cursor of the handle under the point, else the arrow.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point);
  int32_t HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                        const POINT& point) const;
  // The feedback of a handle drag from start to current (Shift read from
  // the keyboard), clamped to the page and shown as the router's outline.
  void TrackResize(CReader_PageView* page_view, CReader_Annot* annot, int32_t hit,
                   const POINT& start, const POINT& previous, const POINT& current);
  // A move: the rectangles the router moved (the view boxes: the
  // annotation keeps its own size).
  void EndMove(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_box,
               const KL_RECT& new_box);
  // A resize: the stored feedback becomes the annotation's rectangle.
  void EndResize(CReader_PageView* page_view, CReader_Annot* annot);
  // A rectangle in page space from an align, centre, distribute or size
  // command.
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect);

  // The rectangle a handle drag gives: rect with the handle's edges moved
  // by delta; with keep_ratio a corner keeps rect's proportions (its
  // opposite corner fixed) unless rect has a zero side. Normalised.
  static KL_RECT ResizeRect(const KL_RECT& rect, int32_t hit, const POINT& delta, bool keep_ratio);

  const KL_RECT& GetFeedback() const { return feedback_; }

 private:
  // Writes the page rectangle with its undo step; old_area (page space) is
  // repainted.
  void ApplyRect(CReader_Annot* annot, const CKL_FloatRect& rect, const CKL_FloatRect& old_area);

  CReader_App* app_;
  KL_RECT feedback_{0, 0, 0, 0};
};

// The annotation's "Rect" in the page view's pixels, normalised.
KL_RECT Media_AnnotDeviceRect(CReader_PageView* page_view, CReader_Annot* annot);
// The pixel rectangle, in page space, normalised.
CKL_FloatRect Media_DeviceRectToPage(CReader_PageView* page_view, const KL_RECT& rect);
// The annotation's new pixel rectangle after the router moved its view box
// from old_box to new_box: each edge keeps its distance to the box's edge.
KL_RECT Media_FollowBox(const KL_RECT& own, const KL_RECT& old_box, const KL_RECT& new_box);
// The page rectangle of an annotation on source carried by the device
// offset of the router's boxes, in target's page space (the same page view
// for a move on the page): exact, with no rounding to pixels, so a move
// keeps the size. The followed box through target without laid-out pages.
CKL_FloatRect Media_MovePageRect(CReader_PageView* source, CReader_PageView* target,
                                 const CKL_FloatRect& rect, const KL_RECT& old_box,
                                 const KL_RECT& new_box);
// The caption of a screen's move or resize: "Move" when both sides stay
// within 0.5 point, else "Resize"; "'Image'" or "'Multimedia'" by kind.
uint32_t Media_MoveCaption(int32_t media_kind, const CKL_FloatRect& before,
                           const CKL_FloatRect& after);

#endif  // MEDIA_SCREEN_CREADER_MEDIAEDITHANDLER_H_
