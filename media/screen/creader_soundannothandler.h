// CReader_SoundAnnotHandler: the annotation handler of Sound annotations.
// A double click plays the annotation's sound in a hidden player, in
// either mode; under "Annot" the annotation is selected and moved whole
// (never resized), framed while it has the focus, and deleted with undo;
// only the align and size commands make an undo step of a move.
// Sound annotations are never copied.
#ifndef MEDIA_SCREEN_CREADER_SOUNDANNOTHANDLER_H_
#define MEDIA_SCREEN_CREADER_SOUNDANNOTHANDLER_H_

#include "annot/annots/creader_annothandler.h"

class CReader_App;

class CReader_SoundAnnotHandler final : public CReader_AnnotHandler {
 public:
  // Borrowed: the application outlives the handler.
  explicit CReader_SoundAnnotHandler(CReader_App* app) : app_(app) {}
  virtual ~CReader_SoundAnnotHandler() = default;

  // The current tool is "Annot".
  bool AcceptsTool() const;

  int32_t CanHandle(CReader_Annot* annot) override;
  int32_t IsSelectable(const CKL_ByteString&) override { return AcceptsTool(); }
  int32_t CanResize(const CKL_ByteString&) override { return 0; }
  int32_t CanMove(const CKL_ByteString&) override { return AcceptsTool(); }
  CKL_ByteString GetType() override { return CKL_ByteString("Sound"); }
  CKL_ByteString GetName() override { return CKL_ByteString("Sound"); }
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override { delete annot; }
  void DeleteAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnMouseEnter(CReader_PageView*, CReader_Annot*) override {}
  void OnMouseExit(CReader_PageView*, CReader_Annot*) override {}
  int32_t OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  // Plays the sound; false when it could not start (safe reading, no
  // stream, no WAV, no player).
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnMouseWheel(CReader_PageView*, CReader_Annot*, uint32_t, int32_t,
                       const POINT&) override {
    return 1;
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
  void OnDeselected(CReader_Annot* annot) override { OnSelected(annot); }
  int32_t OnSetFocus(CReader_Annot* annot) override;
  int32_t OnKillFocus(CReader_Annot* annot) override;
  void* GetAccessible(CReader_PageView*, CReader_Annot*) override { return nullptr; }
  void OnPageVisible(CReader_PageView*, CReader_Annot*) override {}
  void OnPageHidden(CReader_PageView*, CReader_Annot*) override {}
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  int32_t OnMoving(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                   int32_t) override {
    return 0;
  }
  void OnResizing(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&,
                  const POINT&, int32_t) override {}
  // A drag on the page: the new "Rect", repainted, no undo step.
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnResized(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&) override {}
  // A drag that left it in place, or a copy: both places repainted.
  void OnMoveCancel(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
                    const KL_RECT& new_rect) override;
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  // To the target's page: both windows repainted, no undo step.
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  // Align, centre, distribute or size: one "Move 'Sound'" undo step.
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  // The context menu's groups (align, centre, distribute, size) apply.
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t) override { return 1; }
  HMENU GetContextMenu(const CKL_ByteString&) override { return nullptr; }
  void OnMenuCommand(CReader_PageView*, const CKL_ByteString&, UINT) override {}
  int32_t CanCopy(const CKL_ByteString&) override { return 0; }
  int32_t CanCut(const CKL_ByteString&) override { return 0; }
  int32_t CanPaste(const CKL_ByteString&) override { return 0; }
  CKL_XMLElement* CopyToClipboard(CReader_Annot*) override { return nullptr; }
  CReader_Annot* PasteFromClipboard(CKL_XMLElement*, CReader_Page*, const CKL_FloatRect&) override {
    return nullptr;
  }
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

 private:
  CReader_App* app_;
};

#endif  // MEDIA_SCREEN_CREADER_SOUNDANNOTHANDLER_H_
