// CReader_LinkViewModeHandler: what makes a link work for a reader. While no
// link-editing tool is current, the link handler passes every event of a
// link to it: it shows the pointing hand over links, gives press feedback
// in the link's highlight mode while the left button is held, and on
// release runs the link's action or shows its destination. It never
// changes the document.
#ifndef MEDIA_LINKS_CREADER_LINKVIEWMODEHANDLER_H_
#define MEDIA_LINKS_CREADER_LINKVIEWMODEHANDLER_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CReader_App;
class CReader_LinkAnnot;
class CReader_PageView;

class CReader_LinkViewModeHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_LinkViewModeHandler(CReader_App* app) : app_(app) {}
  CReader_LinkViewModeHandler(const CReader_LinkViewModeHandler&) = delete;
  CReader_LinkViewModeHandler& operator=(const CReader_LinkViewModeHandler&) = delete;

  // The link's "Rect" in device pixels, no margin.
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_LinkAnnot* link);
  // The appearance (else the border) and, for the pressed link, the press
  // feedback of its highlight mode.
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_LinkAnnot* link,
              CKL_RenderDevice* device, const CKL_Matrix& matrix);
  // Handled (1): remembers the link as pressed and shows its feedback.
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_LinkAnnot* link, uint32_t flags,
                        const POINT& point);
  // Handled (1): ends the press and, when the point lies in the pressed
  // link's rectangle (grown by border width + 5 pixels for a link with a
  // highlight mode), runs its action or shows its destination.
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_LinkAnnot* link, uint32_t flags,
                      const POINT& point);
  // Handled (1): the pointing hand.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_LinkAnnot* link, uint32_t flags,
                      const POINT& point);

  // Borrowed: the link pressed and not yet released, or null.
  CReader_LinkAnnot* GetPressedLink() const { return pressed_ ? pressed_link_ : nullptr; }
  // Forgets the link when it goes away while pressed.
  void ForgetLink(CReader_LinkAnnot* link);

 private:
  void SetHandCursor();
  void DrawFeedback(CReader_PageView* page_view, HDC dc, CReader_LinkAnnot* link);
  void Follow(CReader_PageView* page_view, CReader_LinkAnnot* link);

  CReader_App* app_;
  int32_t pressed_ = 0;
  CReader_LinkAnnot* pressed_link_ = nullptr;
};

#endif  // MEDIA_LINKS_CREADER_LINKVIEWMODEHANDLER_H_
