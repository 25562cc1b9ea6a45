// CReader_SnapshotTool: the application tool "Snapshot Tool". The user
// marks an area of a page with the mouse (or a whole page with a click or
// Ctrl+A); the area is rendered again from the page, with its annotations,
// at screen or fixed resolution and put on the clipboard as a bitmap, and
// stays shown tinted with a red frame until it is cleared.
#ifndef TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTTOOL_H_
#define TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTTOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "base/ckl_rect.h"

class CReader_ResourcePack;
class CReader_SelectionHandler;

class CReader_SnapshotTool : public CReader_Tool {
 public:
  static constexpr const char* kName = "Snapshot Tool";
  // The name of the document selection a snapshot makes.
  static constexpr const char* kSelectionName = "Snapshot";

  // Borrowed: the application and the pack outlive the tool.
  CReader_SnapshotTool(IReader_App* app, CReader_ResourcePack* pack);
  // Writes "CheckSnapShot" back.
  ~CReader_SnapshotTool() override;
  CReader_SnapshotTool(const CReader_SnapshotTool&) = delete;
  CReader_SnapshotTool& operator=(const CReader_SnapshotTool&) = delete;

  // Reads "CheckSnapShot".
  void Attach(IReader_App* app) override;
  CKL_ByteString GetName() override { return kName; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t KeepOnDocumentSwitch() override { return IsAvailable(app_); }
  int32_t IsCapturing() override { return dragging_; }
  int32_t OnLButtonDown(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 1; }
  int32_t OnRButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override {
    return dragging_;
  }
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;
  CReader_SelectionHandler* GetSelectionHandler() override { return handler_; }
  // Borrowed: the module's "Snapshot" handler.
  void SetSelectionHandler(CReader_SelectionHandler* handler) { handler_ = handler; }

  // An active document granting copy and extract (permission bit 16).
  static int32_t IsAvailable(IReader_App* app);

  // Renders the page-space area of the page view's page and hands the
  // bitmap to the clipboard. With `fixed` the bitmap has `dpi` on both axes
  // whatever the zoom; otherwise the screen's resolution times the zoom.
  // False, with the clipboard as it was, for an empty area, a bitmap beyond
  // the size limits, a failed allocation or a failed render.
  bool CopyArea(CReader_PageView* pv, const CKL_FloatRect& area, bool fixed, int32_t dpi);
  // Copies the current selection again with the settings of now.
  bool CopyCurrent();
  // Tints the selected area on the page view's window and frames it.
  void PaintSelection(CReader_PageView* pv, HDC dc);
  // Empties the selection, repainting where it was and telling its
  // document.
  void ClearSelection();
  // Selects the whole current page of the active document, copies and
  // paints it.
  void SelectCurrentPage();
  bool HasSelection() const;
  const CKL_FloatRect& GetSelection() const { return selection_; }
  CReader_PageView* GetSelectionPageView() const { return page_view_; }
  int32_t GetShowMessage() const { return show_message_; }
  void SetShowMessage(int32_t value) { show_message_ = value; }

 private:
  // Whether the application still knows the page view and the document the
  // selection belongs to.
  bool SelectionAlive() const;
  // The whole page: its page box (the XFA page's rectangle for a dynamic
  // XFA page).
  static CKL_FloatRect PageArea(CReader_PageView* pv);
  // Makes the area the selection of the page view, the document's
  // "Snapshot" selection, copies and paints it.
  void Select(CReader_PageView* pv, const CKL_FloatRect& area);
  void DrawBand();
  // One scroll step toward the pointer while dragging; true when the view
  // scrolled.
  bool AutoScroll(CReader_PageView* pv, const POINT& point);
  void InvalidateSelection(int32_t grow);
  void ShowCopiedDialog();
  void RunContextMenu(CReader_PageView* pv, const POINT& point);

  IReader_App* app_;
  CReader_ResourcePack* pack_;
  CReader_SelectionHandler* handler_ = nullptr;
  HCURSOR cursor_ = nullptr;
  int32_t show_message_ = 1;
  int32_t dragging_ = 0;
  // Whether a selection existed when the current drag began.
  bool had_selection_ = false;
  CReader_PageView* page_view_ = nullptr;
  IReader_Document* document_ = nullptr;
  POINT start_{0, 0};
  POINT current_{0, 0};
  CKL_FloatRect selection_;
};

#endif  // TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTTOOL_H_
