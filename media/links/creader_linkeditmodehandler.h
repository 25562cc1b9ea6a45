// CReader_LinkEditModeHandler: links as editable objects while "Annot" or
// a link tool is current. It draws the editing outline and grips, answers
// the router's grip test, draws the drag feedback and commits moves,
// resizes, moves to another page and the align/centre/distribute/size
// positions as undoable steps. A rectangle link is edited by its "Rect"
// and eight grips, a quadrilateral link by its four vertices.
#ifndef MEDIA_LINKS_CREADER_LINKEDITMODEHANDLER_H_
#define MEDIA_LINKS_CREADER_LINKEDITMODEHANDLER_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CReader_App;
class CReader_LinkAnnot;
class CReader_PageView;

// Grip kinds of HitTestHandle: 1 move; a rectangle's grips are their index
// in Link_MakeGrips order + 2 (2-9); a quadrilateral's vertices their
// index + 3 (3-6).
enum : int32_t {
  kLinkGripMove = 1,
  kLinkGripFirstRect = 2,
  kLinkGripFirstVertex = 3,
};

class CReader_LinkEditModeHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_LinkEditModeHandler(CReader_App* app) : app_(app) {}
  CReader_LinkEditModeHandler(const CReader_LinkEditModeHandler&) = delete;
  CReader_LinkEditModeHandler& operator=(const CReader_LinkEditModeHandler&) = delete;

  // The device rectangle of "Rect" grown by 6 pixels.
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_LinkAnnot* link);
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_LinkAnnot* link,
              CKL_RenderDevice* device, const CKL_Matrix& matrix);
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_LinkAnnot* link, const POINT& point);
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_LinkAnnot* link, const POINT& point);
  int32_t OnLButtonDblClk();
  // Tells the page's views that the link's editing outline changed.
  void OnSelectionChanged(CReader_LinkAnnot* link);

  int32_t GetGripAt(CReader_PageView* page_view, CReader_LinkAnnot* link, const POINT& point);
  // 1 for a quadrilateral link (its outline is the feedback), 0 for a
  // rectangle link (the router draws its rectangle).
  int32_t OnMoving(CReader_PageView* page_view, CReader_LinkAnnot* link, const KL_RECT& start,
                   const KL_RECT& current, int32_t first);
  // `first` on the first step of a drag: the resize starts from the link's
  // rectangle as it is then.
  void OnResizing(CReader_PageView* page_view, CReader_LinkAnnot* link, int32_t grip,
                  const POINT& previous, const POINT& point, bool first);
  void OnMoveEnd(CReader_PageView* page_view, CReader_LinkAnnot* link, const KL_RECT& start,
                 const KL_RECT& end);
  void OnResizeEnd(CReader_PageView* page_view, CReader_LinkAnnot* link, int32_t grip);
  void OnMovedToPage(CReader_PageView* source, CReader_PageView* target, CReader_LinkAnnot* link,
                     const KL_RECT& start, const KL_RECT& end);
  void SetPosition(CReader_PageView* page_view, CReader_LinkAnnot* link, const CKL_FloatRect& rect);
  // 0 for the Size group while a quadrilateral link is selected in the
  // active document.
  int32_t AllowsCommand(int32_t group);

  // The rectangle a Shift-free or Shift resize of `start` by grip `grip`
  // to `point` gives (normalised). A zero-width or zero-height start makes
  // the square resize a plain one.
  static KL_RECT ResizeRect(const KL_RECT& start, int32_t grip, const POINT& point, bool square);

 private:
  // Commits a rectangle link's new device rectangle on its page; nothing
  // below 1 page unit in either direction.
  void CommitRect(CReader_PageView* page_view, CReader_LinkAnnot* link, const KL_RECT& old_rect,
                  const KL_RECT& new_rect, uint32_t caption);
  void SetCursorEntry(int32_t index);

  CReader_App* app_;
  POINT last_drag_{0, 0};
  KL_RECT feedback_{};
  KL_RECT start_{};
  int32_t square_ = 0;
};

#endif  // MEDIA_LINKS_CREADER_LINKEDITMODEHANDLER_H_
