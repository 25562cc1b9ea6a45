// CReader_EraserTool, the tool "Rubber": while the left button is held the
// cursor's trail is painted white on the page window and the ink
// annotations it passes over are remembered; at button up their strokes
// are cut where the trail touched them, the pieces become separate paths,
// and an annotation left without ink is deleted, all as one undo step.
#ifndef MARKUP_DRAWING_TOOLS_CREADER_ERASERTOOL_H_
#define MARKUP_DRAWING_TOOLS_CREADER_ERASERTOOL_H_

#include <cstdint>
#include <vector>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CPDF_Array;
class CReader_App;
class CReader_InkAnnot;
class CReader_PageView;

// The first pass over the ink of `annot`: every point within 10 page
// units (in x and in y) of a trail point is erased, the runs of kept
// points become separate paths.
void Reader_EraseInkPoints(CReader_InkAnnot* annot, const std::vector<CKL_PointF>& trail);
// The second pass: segments whose line meets a circle of radius 3 around
// a trail point lying strictly between their ends in x are cut; pieces of
// one point or of two equal points are dropped. Answers the number of
// paths left.
int32_t Reader_CutInkSegments(CReader_InkAnnot* annot, const std::vector<CKL_PointF>& trail);

class CReader_EraserTool : public CReader_Tool {
 public:
  // Borrowed: the application outlives the tool.
  explicit CReader_EraserTool(CReader_App* app);
  ~CReader_EraserTool() override;
  CReader_EraserTool(const CReader_EraserTool&) = delete;
  CReader_EraserTool& operator=(const CReader_EraserTool&) = delete;

  void Attach(IReader_App* app) override;
  CKL_ByteString GetName() override { return "Rubber"; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t, uint32_t) override { return erasing_ ? 1 : 0; }
  int32_t KeepOnDocumentSwitch() override { return IsEnabled(); }
  int32_t IsCapturing() override { return erasing_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override {
    return erasing_ ? 1 : 0;
  }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return erasing_ ? 1 : 0;
  }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 1; }
  CReader_SelectionHandler* GetSelectionHandler() override;

  int32_t IsEnabled();
  bool IsErasing() const { return erasing_; }
  // An erasing drag on a page of that document is dropped (the document
  // closes); its views and annotations are not touched, they may be gone.
  void ForgetDocument(IReader_Document* document);
  // The tool's cursor once it is attached (made at its first use), or null.
  HCURSOR GetCursorHandle() const;
  // The touched annotations erased with the recorded trail.
  void EraseTouched();
  void CutSegments(CReader_InkAnnot* annot, const std::vector<CKL_PointF>& trail,
                   CPDF_Array* before);

 private:
  void RepaintOpenDocuments();

  CReader_App* app_;
  POINT last_{0, 0};
  POINT start_{0, 0};
  bool erasing_ = false;
  CReader_PageView* page_view_ = nullptr;
  IReader_Document* drag_document_ = nullptr;  // of page_view_, never dereferenced
  std::vector<POINT> trail_;
  bool attached_ = false;
  mutable bool cursor_loaded_ = false;
  mutable HCURSOR cursor_ = nullptr;
  std::vector<CReader_InkAnnot*> touched_;
};

#endif  // MARKUP_DRAWING_TOOLS_CREADER_ERASERTOOL_H_
