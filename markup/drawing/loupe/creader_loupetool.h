// CReader_LoupeTool, the application tool "Loupe Tool": while it is current
// its dialog shows the page magnified around the pointer; locked, the
// region is framed in red on the page with four corner handles, moved by
// dragging and resized (changing the magnification) by its corners.
#ifndef MARKUP_DRAWING_LOUPE_CREADER_LOUPETOOL_H_
#define MARKUP_DRAWING_LOUPE_CREADER_LOUPETOOL_H_

#include <cstdint>

#include "app/objects/tools/creader_tool.h"
#include "markup/drawing/loupe/reader_loupemath.h"

class CReader_LoupeDialog;
class CReader_ResourcePack;

// Makes the "Hand" tool current, when there is one.
void Reader_LoupeMakeHandCurrent(IReader_App* app);

class CReader_LoupeTool : public CReader_Tool {
 public:
  static constexpr const char* kName = "Loupe Tool";
  enum : uint32_t { kCursorUnlocked = 32955, kCursorLocked = 32967 };
  enum : int32_t { kDragNone = 0, kDragResize = 1, kDragMove = 2 };

  // Borrowed: the application and the pack outlive the tool.
  CReader_LoupeTool(IReader_App* app, CReader_ResourcePack* pack);
  // Destroys the dialog and the cursors.
  ~CReader_LoupeTool() override;
  CReader_LoupeTool(const CReader_LoupeTool&) = delete;
  CReader_LoupeTool& operator=(const CReader_LoupeTool&) = delete;

  // Loads the two cursors.
  void Attach(IReader_App* app) override;
  CKL_ByteString GetName() override { return kName; }
  void Activate(intptr_t arg) override;
  void Deactivate() override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t KeepOnDocumentSwitch() override { return 1; }
  int32_t IsCapturing() override { return 0; }
  int32_t OnLButtonDown(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView* pv, uint32_t flags, const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView* pv, uint32_t flags, int32_t delta,
                       const POINT* point) override;
  int32_t OnDraw(CReader_DocView* view, HDC dc, CKL_RenderDevice* device,
                 intptr_t reserved) override;

  // Borrowed: the dialog while the tool is active, else null.
  CReader_LoupeDialog* GetDialog() const { return dialog_; }
  // Destroys and deletes the dialog (nothing without one).
  void DestroyDialog();
  // Forgets the region's page view (and the dialog's) when it is the
  // view's, or any with a null view.
  void ForgetView(CReader_DocView* view);
  CReader_PageView* GetPageView() const { return page_view_; }
  // The locked region's centre on its page.
  float GetCentreX() const { return centre_x_; }
  float GetCentreY() const { return centre_y_; }
  float GetUnitsPerPixel() const { return units_per_pixel_; }
  // The region and its handles as last drawn.
  const Reader_LoupeRect& GetRegion() const { return region_; }
  int32_t GetDragState() const { return drag_; }
  int32_t GetHandle() const { return handle_; }
  // The centre of the locked region in the page view's window pixels.
  POINT CentreInWindow() const;

 private:
  // The region for a magnification around a window point.
  Reader_LoupeRect RegionAround(const POINT& centre, double magnify) const;
  void DrawFocus(const Reader_LoupeRect& rect);
  void EraseFocus();
  void Repaint(CReader_PageView* pv);
  void SetPointerCursor();

  IReader_App* app_;
  CReader_ResourcePack* pack_;
  CReader_LoupeDialog* dialog_ = nullptr;
  CReader_PageView* page_view_ = nullptr;
  float centre_x_ = 0;
  float centre_y_ = 0;
  float units_per_pixel_ = 0;
  int32_t drag_ = kDragNone;
  int32_t handle_ = 0;
  bool handle_hit_ = false;
  double drag_magnify_ = 0;
  Reader_LoupeRect region_;
  bool focus_shown_ = false;
  Reader_LoupeRect focus_;
  HWND focus_window_ = nullptr;
  // Made at their first use once attached: most starts never pick the tool.
  bool attached_ = false;
  bool unlocked_loaded_ = false, locked_loaded_ = false;
  HCURSOR cursor_unlocked_ = nullptr;
  HCURSOR cursor_locked_ = nullptr;
};

#endif  // MARKUP_DRAWING_LOUPE_CREADER_LOUPETOOL_H_
