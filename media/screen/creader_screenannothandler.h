// CReader_ScreenAnnotHandler: the annotation handler of Screen
// annotations. Under the Hand tool a screen is an interactive object: its
// actions run on mouse, focus and page events, and its release runs the
// play action, which starts the media through the Rendition action
// handler. Under "Annot", "Image Tool" or "Movie Tool" it is selected,
// moved and resized by the router through its editing sub-handler, which
// frames it with resize handles, and runs none of its actions. It moves a
// screen to another page keeping its picture upright, deletes, copies and
// pastes screens with undo, and stops a screen's players when its object
// goes.
#ifndef MEDIA_SCREEN_CREADER_SCREENANNOTHANDLER_H_
#define MEDIA_SCREEN_CREADER_SCREENANNOTHANDLER_H_

#include <memory>

#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annotserializer.h"
#include "media/screen/creader_mediaedithandler.h"

class CReader_App;
class CReader_ScreenAnnot;

// The annotation serializer that leaves out "AN", the back reference of
// a Rendition action to its screen: a pasted screen gets its own.
class CReader_ScreenAnnotSerializer final : public CReader_AnnotSerializer {
 public:
  using CReader_AnnotSerializer::CReader_AnnotSerializer;
  bool KeepKeyOnExport(const CKL_ByteString& key, int32_t type) override;
};

class CReader_ScreenAnnotHandler final : public CReader_AnnotHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_ScreenAnnotHandler(CReader_App* app);
  virtual ~CReader_ScreenAnnotHandler();

  // The current tool is "Annot", "Image Tool" or "Movie Tool".
  bool AcceptsTool() const;

  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString& kind) override { return AcceptsTool(); }
  int32_t CanResize(const CKL_ByteString& kind) override { return AcceptsTool(); }
  int32_t CanMove(const CKL_ByteString& kind) override { return AcceptsTool(); }
  CKL_ByteString GetType() override { return CKL_ByteString("Screen"); }
  CKL_ByteString GetName() override { return CKL_ByteString("Image"); }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  void DeleteAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnWillDelete(CReader_Annot* annot) override;
  void OnRelease(CReader_Annot* annot) override;
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnMouseWheel(CReader_PageView*, CReader_Annot*, uint32_t, int32_t,
                       const POINT&) override {
    return 0;
  }
  int32_t OnRButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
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
  void OnPageViewOpened(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageViewClosed(CReader_PageView* page_view, CReader_Annot* annot) override;
  // Edit mode: the handle under the point or the body; view mode: 0.
  int32_t HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                        const POINT& point) override;
  int32_t OnMoving(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                   int32_t) override {
    return 0;
  }
  // The resize, move and rectangle commands go to the editing sub-handler
  // whatever the tool.
  void OnResizing(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                  const POINT& down, const POINT& previous, const POINT& point,
                  int32_t first) override;
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnResized(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode, const POINT& down,
                 const POINT& point) override;
  void OnMoveCancel(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  // The screen on the target's page, turned by the difference of the two
  // pages' Rotate, with its undo step.
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t) override { return 1; }
  HMENU GetContextMenu(const CKL_ByteString&) override { return nullptr; }
  void OnMenuCommand(CReader_PageView*, const CKL_ByteString&, UINT) override {}
  int32_t CanCopy(const CKL_ByteString&) override { return 1; }
  int32_t CanCut(const CKL_ByteString&) override { return 1; }
  int32_t CanPaste(const CKL_ByteString&) override { return 1; }
  CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) override;
  CReader_Annot* PasteFromClipboard(CKL_XMLElement* item, CReader_Page* page,
                                    const CKL_FloatRect& rect) override;
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

 private:
  // Runs the "AA" entry of the trigger under the action guard (nothing
  // while a media tool is current or another of the screen's actions
  // runs).
  void RunAdditional(CReader_ScreenAnnot* screen, int32_t trigger, CReader_Document* document,
                     CReader_DocView* view);
  // The screen answers a click: "A", or "AA" with "U" or "D".
  static bool HasPlayAction(CReader_ScreenAnnot* screen);
  // The current document and its action view.
  CReader_Document* CurrentDocument() const;

  CReader_App* app_;
  std::unique_ptr<CReader_MediaEditHandler> edit_;
  bool button_down_ = false;
  bool in_action_ = false;
};

#endif  // MEDIA_SCREEN_CREADER_SCREENANNOTHANDLER_H_
