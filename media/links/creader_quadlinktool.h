// CReader_QuadLinkTool: the "Quadrilateral Link Tool". The user clicks the
// corners of a quadrilateral one by one (Shift snaps each to a multiple of
// 45 degrees from the last); the outline so far and a rubber band to the
// pointer are drawn with inverting lines, and the button release after the
// fourth distinct corner makes a link with those QuadPoints, which then
// goes through the Create Link dialog as a rectangle link does.
#ifndef MEDIA_LINKS_CREADER_QUADLINKTOOL_H_
#define MEDIA_LINKS_CREADER_QUADLINKTOOL_H_

#include <cstdint>
#include <vector>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"
#include "media/links/creader_rectlinktool.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_LinkAnnot;
class CReader_PageView;

class CReader_QuadLinkTool final : public CReader_Tool, public CReader_LinkDestTarget {
 public:
  // Borrowed: the application outlives the tool (the link module owns it).
  explicit CReader_QuadLinkTool(CReader_App* app) : app_(app) {}

  CKL_ByteString GetName() override { return CKL_ByteString("Quadrilateral Link Tool"); }
  // As the Rectangle Link Tool's: every document's selection and focus
  // cleared and its links repainted.
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  // Escape discards a polygon in progress.
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t OnKeyUp(uint32_t, uint32_t) override { return active_ ? 1 : 0; }
  int32_t KeepOnDocumentSwitch() override;
  int32_t IsCapturing() override { return active_ ? 1 : 0; }
  int32_t OnLButtonDown(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  // Discards a polygon in progress.
  int32_t OnRButtonUp(CReader_PageView* page_view, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return active_ ? 1 : 0;
  }
  // The edges so far and the rubber band, in inverting lines.
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;
  CReader_SelectionHandler* GetSelectionHandler() override;
  CReader_InputHandler* GetInputHandler() override;
  int32_t KeepsCapture() override { return active_ ? 1 : 0; }

  // Forgets a polygon in progress (a document view was deactivated).
  void Abandon();
  // The link over the vertices, then the Create Link flow; nothing when
  // their device bounding box is at most 6 x 6 pixels. Answers the link
  // (borrowed) or null.
  CReader_LinkAnnot* CommitPolygon();

  bool IsActive() const { return active_; }
  bool IsReady() const { return ready_; }
  // Page space, in click order.
  const std::vector<CKL_PointF>& GetVertices() const { return vertices_; }

 private:
  POINT Snapped(const POINT& point) const;
  void Discard();

  CReader_App* app_;
  bool active_ = false;
  bool ready_ = false;
  std::vector<CKL_PointF> vertices_;
  CReader_PageView* page_view_ = nullptr;
  POINT last_{0, 0};
  POINT pointer_{0, 0};
  CKL_PointF last_page_{0, 0};
  POINT last_appended_{0, 0};
};

#endif  // MEDIA_LINKS_CREADER_QUADLINKTOOL_H_
