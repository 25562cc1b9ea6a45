// CReader_MarkupHandler: the common handler of every markup annotation type.
// It draws the appearance with the selection frame, drives the hover
// tooltip with a periodic timer, opens and closes popups on double clicks,
// keeps the popup windows and the Comments panel in step with moves and
// deletions, and treats a group through its head. Type handlers derive
// from it and answer the abstract operations (what they accept, their
// names, making and releasing annotation objects).
//
// The comments module ("MarkupAnnot") is optional: its services are looked
// up on every use and each step that needs them is skipped without it.
#ifndef MARKUP_BASE_CREADER_MARKUPHANDLER_H_
#define MARKUP_BASE_CREADER_MARKUPHANDLER_H_

#include <cstdint>

#include "annot/annots/creader_annothandler.h"
#include "base/ckl_matrix.h"
#include "widgets/cpwl_timer.h"

class CReader_App;
class CReader_MarkupAnnot;

// The interval of the hover timer, in milliseconds.
inline constexpr int32_t kMarkupHoverDelayMs = 800;
// The modify-annotations permission bit.
inline constexpr uint32_t kMarkupModifyPermission = 0x20;

// The matrix that carries an annotation's geometry from `old_rect` on a
// page with inherited rotation `source_rotate` to `new_rect` on a page with
// `target_rotate`. Rotations other than multiples of 90 give the identity.
CKL_Matrix Reader_MarkupPageMatrix(int32_t source_rotate, int32_t target_rotate,
                                   const CKL_FloatRect& old_rect, const CKL_FloatRect& new_rect);

class CReader_MarkupHandler : public CReader_AnnotHandler, public CPWL_TimerClient {
 public:
  explicit CReader_MarkupHandler(CReader_App* app);
  ~CReader_MarkupHandler() override;

  // CReader_AnnotHandler; the operations left abstract here are the type
  // handlers'.
  void DeleteAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnCreated(CReader_Annot* annot) override;
  // An annotation read from the file: the same as a new one.
  void OnLoaded(CReader_Annot* annot) override { InitLoadedAnnot(annot); }
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnMouseWheel(CReader_PageView*, CReader_Annot*, uint32_t, int32_t,
                       const POINT&) override {
    return 0;
  }
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnRButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  void OnSelected(CReader_Annot* annot) override;
  void OnDeselected(CReader_Annot* annot) override;
  int32_t OnSetFocus(CReader_Annot* annot) override;
  int32_t OnKillFocus(CReader_Annot* annot) override;
  void* GetAccessible(CReader_PageView*, CReader_Annot*) override { return nullptr; }
  void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 0; }
  int32_t OnMoving(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& previous,
                   const KL_RECT& next, int32_t first) override;
  void OnResizing(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                  const POINT& down, const POINT& previous, const POINT& point,
                  int32_t first) override;
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnResized(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&) override {}
  void OnMoveCancel(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override {
    MoveAnnotToPage(page_view, target, annot, old_rect, new_rect);
  }
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  void SetAnnotRectEx(CReader_PageView*, CReader_Annot*, const CKL_FloatRect&, int32_t) override {}
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t) override { return 1; }
  HMENU GetContextMenu(const CKL_ByteString&) override { return nullptr; }
  void OnMenuCommand(CReader_PageView*, const CKL_ByteString&, UINT) override {}
  int32_t CanCopy(const CKL_ByteString&) override { return 1; }
  int32_t CanCut(const CKL_ByteString&) override { return 1; }
  int32_t CanPaste(const CKL_ByteString&) override { return 1; }
  CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) override { return CopyToXML(annot); }
  CReader_Annot* PasteFromClipboard(CKL_XMLElement* item, CReader_Page* page,
                                    const CKL_FloatRect& rect) override {
    return PasteFromXML(item, page, rect);
  }
  int32_t CanDelete(CReader_Annot*) override { return 1; }
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;

  // CPWL_TimerClient.
  void OnTimer() override;
  CPWL_SystemHandle* GetSystemHandle() const override;

  // The markup base's own operations.
  // The head for a group member whose "IRT" is on the same page, else the
  // annotation itself.
  virtual CReader_Annot* GetEventTarget(CReader_Annot* annot);
  virtual void AdjustPasted(CReader_Annot* /*annot*/, const CKL_FloatRect& /*rect*/) {}
  // Colour is a COLORREF; with `fill` the rectangle is filled, else
  // outlined `width` pixels wide.
  virtual void DrawSelectionFrame(HDC dc, const KL_RECT& rect, uint32_t color, int32_t fill,
                                  int32_t width);

  // The XOR drag rectangle, 1 pixel wide, on the page view window's DC:
  // draws `rect` and erases `previous` (null: nothing drawn before), so two
  // calls with the same rectangles leave the window as it was.
  virtual void DrawTrackingRect(CReader_PageView* page_view, const KL_RECT* previous,
                                const KL_RECT& rect);

  // The clipboard element of the annotation with its "Popup" child and its
  // "Reply" container (neither without a popup part); owned by the caller,
  // null when the export fails.
  CKL_XMLElement* CopyToXML(CReader_Annot* annot);
  // A "Reply" container with one element per reply, nested replies inside
  // their parent's element; null without replies.
  virtual CKL_XMLElement* CopyRepliesToXML(CReader_MarkupAnnot* annot);

  // A new annotation on the page from a clipboard element, at `rect` (page
  // space), with its popup and replies; borrowed, null when none was made.
  CReader_Annot* PasteFromXML(CKL_XMLElement* element, CReader_Page* page,
                              const CKL_FloatRect& rect);
  // New replies of the annotation from a "Reply" container, nested ones
  // included; each keeps the fresh "NM" it was made with.
  virtual void PasteRepliesFromXML(CKL_XMLElement* element, CReader_MarkupAnnot* annot);

  // Draws the annotation's appearance without any frame.
  void DrawAppearance(CReader_Annot* annot, CKL_RenderDevice* device, const CKL_Matrix& matrix);
  // Draws the missing appearance and loads the popup of a new or loaded
  // annotation.
  void InitLoadedAnnot(CReader_Annot* annot);
  // The final move of a dragged annotation on one page, `rect` in window
  // pixels.
  void MoveResize(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& rect);

  // The drag of an annotation onto another page: rectangles in window
  // pixels of the source and target page views.
  void MoveAnnotToPage(CReader_PageView* source, CReader_PageView* target, CReader_Annot* annot,
                       const KL_RECT& old_rect, const KL_RECT& new_rect);

  CReader_App* GetApp() const { return app_; }
  POINT GetLastHoverPoint() const { return {last_hover_x_, last_hover_y_}; }

 protected:
  // MoveResize with the new "Rect" in page space.
  void MoveResizeTo(CReader_PageView* page_view, CReader_MarkupAnnot* markup,
                    const CKL_FloatRect& next);
  // Stops the timer, hides the tooltip and forgets the hovered annotation.
  void EndHover();

 private:
  // CopyRepliesToXML for replies `depth` levels below the copied annotation.
  CKL_XMLElement* CopyRepliesToXML(CReader_MarkupAnnot* annot, int32_t depth);

  CReader_App* app_;
  int32_t last_hover_x_ = 0;
  int32_t last_hover_y_ = 0;
};

#endif  // MARKUP_BASE_CREADER_MARKUPHANDLER_H_
