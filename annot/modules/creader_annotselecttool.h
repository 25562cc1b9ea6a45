// The annotation selection tool "Annot": clicks go to annotations through
// the input handler "Annotation"; a drag on the empty page draws a rubber
// band with the drag outline and selects every handled annotation it meets
// at button up.
#ifndef ANNOT_MODULES_CREADER_ANNOTSELECTTOOL_H_
#define ANNOT_MODULES_CREADER_ANNOTSELECTTOOL_H_

#include "app/objects/tools/creader_tool.h"

class CReader_AnnotHandlerMgr;

class CReader_AnnotSelectTool : public CReader_Tool {
 public:
  // Both borrowed; they outlive the tool (the module owns all three).
  CReader_AnnotSelectTool(IReader_App* app, CReader_AnnotHandlerMgr* manager)
      : app_(app), manager_(manager) {}

  // 1 when the active document is not a dynamic XFA form and allows
  // changing annotations: the tool's button and menu item are enabled, and
  // the tool stays current when such a document becomes active.
  static int32_t IsUsable(IReader_App* app);

  CKL_ByteString GetName() override { return "Annot"; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t KeepOnDocumentSwitch() override { return IsUsable(app_); }
  int32_t IsCapturing() override { return banding_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;

  // Ends a running rubber band as a button up at the cursor (the
  // application was deactivated while the band was drawn).
  void FinishRubberBand();

 private:
  void RepaintActiveDocument();

  IReader_App* app_;
  CReader_AnnotHandlerMgr* manager_;
  bool banding_ = false;
  CReader_PageView* band_page_view_ = nullptr;
  POINT band_start_{};
  RECT band_{};
};

#endif  // ANNOT_MODULES_CREADER_ANNOTSELECTTOOL_H_
