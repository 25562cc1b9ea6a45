// CReader_MagnifierTool, the application tool "Magnifier Tool": while it
// is current a round lens follows the pointer over the page window and
// shows the page under it enlarged. The right button cycles the lens size,
// the left one switches the bulge, Shift and the wheel change the
// magnification.
#ifndef MARKUP_DRAWING_LOUPE_CREADER_MAGNIFIERTOOL_H_
#define MARKUP_DRAWING_LOUPE_CREADER_MAGNIFIERTOOL_H_

#include <cstdint>
#include <memory>

#include "app/objects/tools/creader_tool.h"
#include "markup/drawing/loupe/creader_magnifierlens.h"

class CReader_ResourcePack;

class CReader_MagnifierTool : public CReader_Tool {
 public:
  static constexpr const char* kName = "Magnifier Tool";

  // Borrowed: the application and the pack outlive the tool.
  CReader_MagnifierTool(IReader_App* app, CReader_ResourcePack* pack);
  ~CReader_MagnifierTool() override;
  CReader_MagnifierTool(const CReader_MagnifierTool&) = delete;
  CReader_MagnifierTool& operator=(const CReader_MagnifierTool&) = delete;

  CKL_ByteString GetName() override { return kName; }
  // Makes the lens over the first page view of the active document.
  void Activate(intptr_t arg) override;
  // Repaints where the lens was and deletes it.
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t KeepOnDocumentSwitch() override { return 1; }
  int32_t IsCapturing() override { return 0; }
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView* pv, uint32_t flags, int32_t delta,
                       const POINT* point) override;
  // The lens is drawn by the page-paint notification, not here.
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 1; }

  // Borrowed: the lens while the tool is active, else null.
  CReader_MagnifierLens* GetLens() const { return lens_.get(); }
  // Draws the lens when the painted view is the one under it.
  void DrawOnView(CReader_DocView* view, HDC dc);
  // Releases the lens's renderer when it shows the document (any for null).
  void ReleaseRendererOf(IReader_Document* document);
  // The view is going: the lens lets go of what belongs to it.
  void ForgetView(CReader_DocView* view);

 private:
  IReader_App* app_;
  CReader_ResourcePack* pack_;
  std::unique_ptr<CReader_MagnifierLens> lens_;
  IReader_Document* document_ = nullptr;
  CReader_DocView* last_view_ = nullptr;
};

#endif  // MARKUP_DRAWING_LOUPE_CREADER_MAGNIFIERTOOL_H_
