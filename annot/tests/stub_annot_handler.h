// An annotation handler for tests that does nothing: every operation a
// handler must have answers the quiet value (no mouse event consumed, no
// handle hit, nothing to copy, cut or paste, no menu group, the focus
// taken and given up), and releasing an annotation deletes it. A test's
// handler derives from it and writes only what it looks at, besides its
// type, name and annotation objects.
#ifndef ANNOT_TESTS_STUB_ANNOT_HANDLER_H_
#define ANNOT_TESTS_STUB_ANNOT_HANDLER_H_

#include "annot/annots/creader_annothandler.h"
#include "app/objects/document/creader_annot.h"

namespace annot_test {

class StubAnnotHandler : public CReader_AnnotHandler {
 public:
  int32_t CanHandle(CReader_Annot*) override { return 1; }
  int32_t IsSelectable(const CKL_ByteString&) override { return 1; }
  int32_t CanResize(const CKL_ByteString&) override { return 1; }
  int32_t CanMove(const CKL_ByteString&) override { return 1; }
  void ReleaseAnnot(CReader_Annot* annot) override { delete annot; }
  KL_RECT GetViewBBox(CReader_PageView*, CReader_Annot*) override { return {}; }
  void OnDraw(CReader_PageView*, HDC, CReader_Annot*, CKL_RenderDevice*, const CKL_Matrix&,
              const KL_RECT&, uint32_t) override {}
  void OnMouseEnter(CReader_PageView*, CReader_Annot*) override {}
  void OnMouseExit(CReader_PageView*, CReader_Annot*) override {}
  int32_t OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  int32_t OnLButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  int32_t OnMouseMove(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  int32_t OnMouseWheel(CReader_PageView*, CReader_Annot*, uint32_t, int32_t,
                       const POINT&) override {
    return 0;
  }
  int32_t OnRButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  int32_t OnRButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  int32_t OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 0;
  }
  void OnSelected(CReader_Annot*) override {}
  void OnDeselected(CReader_Annot*) override {}
  int32_t OnSetFocus(CReader_Annot*) override { return 1; }
  int32_t OnKillFocus(CReader_Annot*) override { return 1; }
  void* GetAccessible(CReader_PageView*, CReader_Annot*) override { return nullptr; }
  void OnPageVisible(CReader_PageView*, CReader_Annot*) override {}
  void OnPageHidden(CReader_PageView*, CReader_Annot*) override {}
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 0; }
  int32_t OnMoving(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&,
                   int32_t) override {
    return 0;
  }
  void OnResizing(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&,
                  const POINT&, int32_t) override {}
  void OnMoved(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResized(CReader_PageView*, CReader_Annot*, int32_t, const POINT&, const POINT&) override {}
  void OnMoveCancel(CReader_PageView*, CReader_Annot*, const KL_RECT&, const KL_RECT&) override {}
  void OnResizeCancel(CReader_PageView*, CReader_Annot*, int32_t, const POINT&,
                      const POINT&) override {}
  void OnMovedToPage(CReader_PageView*, CReader_PageView*, CReader_Annot*, const KL_RECT&,
                     const KL_RECT&) override {}
  void SetAnnotRect(CReader_PageView*, CReader_Annot*, const CKL_FloatRect&, int32_t) override {}
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t) override { return 0; }
  HMENU GetContextMenu(const CKL_ByteString&) override { return nullptr; }
  void OnMenuCommand(CReader_PageView*, const CKL_ByteString&, UINT) override {}
  int32_t CanCopy(const CKL_ByteString&) override { return 0; }
  int32_t CanCut(const CKL_ByteString&) override { return 0; }
  int32_t CanPaste(const CKL_ByteString&) override { return 0; }
  CKL_XMLElement* CopyToClipboard(CReader_Annot*) override { return nullptr; }
  CReader_Annot* PasteFromClipboard(CKL_XMLElement*, CReader_Page*, const CKL_FloatRect&) override {
    return nullptr;
  }
  int32_t CanEdit(IReader_Document*, const CKL_ByteString&) override { return 1; }
  CKL_WideString GetKindTitle(const CKL_ByteString&) override { return CKL_WideString(); }
};

}  // namespace annot_test

#endif  // ANNOT_TESTS_STUB_ANNOT_HANDLER_H_
