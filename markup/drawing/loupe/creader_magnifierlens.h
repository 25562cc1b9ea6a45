// CReader_MagnifierLens: the magnifier's round lens over a page window. It
// has no window of its own: the page window's paint draws it (through the
// module's paint listener), a hidden "TimerWnd" child of the main frame
// drives the progressive rendering of the magnified picture, and a frame
// picture of a magnifying glass is blended around it.
#ifndef MARKUP_DRAWING_LOUPE_CREADER_MAGNIFIERLENS_H_
#define MARKUP_DRAWING_LOUPE_CREADER_MAGNIFIERLENS_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/fwd.h"
#include "app/objects/document/creader_pageviewer.h"
#include "base/ckl_matrix.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CReader_MagnifierLens;
class CReader_ResourcePack;

// What the magnifier keeps for the whole run (never stored): the factor on
// top of the view's zoom, the size level 1-4 and the bulge switch.
struct Reader_MagnifierSettings {
  double magnify = 2.0;
  int32_t level = 2;
  bool bulge = false;
};
// The process-wide settings.
Reader_MagnifierSettings& Reader_MagnifierSharedSettings();

// The frame picture for an S x S frame: image 32956 of the pack rendered
// into a 32-bit bitmap with alpha, and the lens circle in it. False (the
// bitmap stays cleared, centre and radius untouched) when the image cannot
// be loaded or rendered.
bool Reader_MagnifierRenderFrame(CReader_ResourcePack* pack, int32_t size, CKL_Bitmap* bitmap,
                                 int32_t* centre_x, int32_t* centre_y, int32_t* radius);

class CReader_MagnifierLens : public IReader_PageViewerOwner {
 public:
  enum : uint32_t { kFrameImage = 32956 };
  // The renderer's step timer of the timer window.
  static constexpr uintptr_t kRenderTimer = 1;
  // The document state kind set while the lens renders.
  static constexpr int32_t kBusyKind = 5;

  // Makes the timer window and the renderer of the active document's
  // current view, and builds the frame picture. Borrowed: the application
  // and the pack outlive the lens.
  CReader_MagnifierLens(IReader_App* app, CReader_ResourcePack* pack);
  // Destroys the timer window, releases the renderer.
  ~CReader_MagnifierLens() override;
  CReader_MagnifierLens(const CReader_MagnifierLens&) = delete;
  CReader_MagnifierLens& operator=(const CReader_MagnifierLens&) = delete;

  // Borrowed; null until set.
  CReader_PageView* GetPageView() const { return page_view_; }
  void SetPageView(CReader_PageView* page_view) { page_view_ = page_view; }
  // Moves the lens centre to a window point of its page view: repaints
  // the old and new places and starts rendering the magnified picture.
  void MoveTo(const POINT& point);
  // Moves again to the last point, after the frame or magnification
  // changed.
  void MoveAgain();
  // Repaints the lens's place on the page window (the current and the
  // previous rectangle).
  void Repaint();
  // Draws the lens on the paint context of the view under it.
  void Draw(HDC dc);
  // Builds the frame picture for the current size level.
  void BuildFrame();
  // Forgets the renderer (and the document it renders) when it shows the
  // document, or any for null.
  void ReleaseViewerOf(IReader_Document* document);
  // Forgets the renderer and the page view when they belong to the view.
  void ForgetView(CReader_DocView* view);
  // One step of the renderer, then a repaint; called by timer 1.
  void OnTimerTick();

  void OnViewerRenderComplete() override;

  // The lens geometry.
  int32_t GetFrameSize() const { return frame_size_; }
  int32_t GetRadius() const { return radius_; }
  int32_t GetFrameCentreX() const { return frame_centre_x_; }
  int32_t GetFrameCentreY() const { return frame_centre_y_; }
  const POINT& GetPointer() const { return pointer_; }
  const RECT& GetRepaintRect() const { return current_; }
  const CKL_Bitmap* GetFrameBitmap() const { return frame_.get(); }
  HWND GetTimerWindow() const;
  bool HasViewer() const { return viewer_ != nullptr; }
  bool IsTimerOn() const { return timer_on_; }

 private:
  class TimerWindow;

  void StartTimer();
  void StopTimer();
  void ReleaseViewer();
  // A renderer for the document view, remembering its document.
  void MakeViewer(CReader_DocView* view);
  HWND PageWindow() const;
  bool PageViewAlive() const;

  IReader_App* app_;
  CReader_ResourcePack* pack_;
  CReader_PageView* page_view_ = nullptr;
  std::unique_ptr<CKL_Bitmap> frame_;
  int32_t frame_size_ = 245;
  int32_t frame_centre_x_ = 0;
  int32_t frame_centre_y_ = 0;
  int32_t radius_ = 245 / 2;
  RECT previous_{0, 0, 0, 0};
  RECT current_{0, 0, 0, 0};
  POINT pointer_{-1, -1};
  POINT last_point_{-1, -1};
  IReader_PageViewer* viewer_ = nullptr;
  IReader_Document* document_ = nullptr;
  CReader_DocView* viewer_view_ = nullptr;
  std::unique_ptr<TimerWindow> timer_window_;
  bool timer_on_ = false;
};

#endif  // MARKUP_DRAWING_LOUPE_CREADER_MAGNIFIERLENS_H_
