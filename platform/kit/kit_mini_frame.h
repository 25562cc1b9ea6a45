// Floating frames of bars. KitMiniFrame holds one bar (a toolbar or a
// pane); KitMultiMiniFrame holds panes that can be grouped, one below the
// other. The kit makes them by run-time class when a bar floats.
//
// The frame paints its own non-client area through the current look:
// border, caption, caption buttons and the caption text between the
// left- and right-aligned buttons. Outside its buttons the caption answers
// kKitHitCaption and a press there runs the kit's own capture drag: past
// the drag thresholds the frame follows the pointer and, at every step,
// the kit looks for a place to dock under it (immediate mode), shows the
// smart-docking markers (smart mode) or waits for the release (standard
// mode). The pre-dock operation then docks the bars. A double click on
// the caption docks the bars back where they were.
#ifndef PLATFORM_KIT_KIT_MINI_FRAME_H_
#define PLATFORM_KIT_KIT_MINI_FRAME_H_

#include <memory>
#include <vector>

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_mem_dc.h"

class FwFrameWnd;
class KitControlBar;
class KitDockManager;
class KitDockingPane;

class KitMiniFrame : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Width of the border in pixels.
  static constexpr int kBorder = 3;
  // How far inside a caption button its inner face lies, plus one.
  static constexpr int kButtonInset = 2;

  KitMiniFrame();
  ~KitMiniFrame() override;

  // The kit's registered message that destroys a frame left without bars
  // and hides one without visible bars.
  static UINT CheckEmptyMessage();
  // Every floating bar of the process, in the order they floated. Borrowed.
  static const std::vector<KitControlBar*>& FloatingBars();
  // Destroys the frames floating a pane that docks in `site`. They are
  // owned by the top-level frame, so a document frame's own teardown would
  // leave them with panes pointing at the frame gone.
  static void DestroyFramesDockingInto(const FwFrameWnd* site);

  // A top-level frame owned by frame, whose client area is rect (screen)
  // less nothing: rect is the bar's floating rectangle and the frame grows
  // around it. FALSE when the window was not made.
  virtual BOOL Create(LPCWSTR title, FwWnd* frame, const RECT& rect);
  // Takes the bar in (it becomes the frame's child). A single-bar frame
  // gives up its old bar.
  virtual void AddBar(KitControlBar* bar);
  virtual void RemoveBar(KitControlBar* bar);
  const std::vector<KitControlBar*>& Bars() const { return bars_; }
  KitControlBar* GetFirstBar() const { return bars_.empty() ? nullptr : bars_.front(); }
  // Lays the bars out in the client area (one deferred-position batch).
  virtual void ArrangeBars();
  // The floating rectangle kept for the frame (screen).
  RECT m_rectRecentFloat{0, 0, 0, 0};

  // Borrowed: the frame that owns this one and its dock manager, or null.
  FwFrameWnd* GetDockSiteFrame() const;
  KitDockManager* GetDockManager() const;

  // Caption buttons: the set for the first bar (close when it may be
  // closed), and the factory by hit code (an existing button is answered
  // again; a new one is right-aligned and appended).
  virtual void SetCaptionButtons();
  virtual KitCaptionButton* MakeCaptionButton(UINT hit);
  KitCaptionButton* FindCaptionButton(UINT hit) const;
  void RemoveCaptionButtons() { buttons_.clear(); }
  std::vector<std::unique_ptr<KitCaptionButton>>& CaptionButtons() { return buttons_; }
  // A press of a caption button; the base closes on the close buttons.
  virtual void OnPressButtons(UINT hit);

  // Capture notification: called as the frame takes (on) and loses the
  // mouse capture of its drag.
  virtual void OnCapture(BOOL on) { (void)on; }
  // The pre-dock operation: docks the frame's bars for a drop. state
  // kKitPreDock*, target the bar under the pointer (or null), method
  // kKitDockMethod*. 0 when the frame was docked (it may be gone), 1 when
  // it still floats.
  virtual int PreDock(int state, KitControlBar* target, int method);
  // Docks another floating frame's bars onto this one as tabs, when the
  // pointer is on the caption of this frame. FALSE when nothing docked.
  virtual BOOL DockFrame(KitMiniFrame* other, int method);
  // The smart-docking marker to highlight for a pointer position
  // (under: the marker under the pointer, or -1).
  virtual int GetHighlightedMarker(POINT screen, int under) {
    (void)screen;
    return under;
  }
  // Docks the bars back where they were docked last (a caption double
  // click does it). FALSE when nothing docked.
  virtual BOOL DockBack();

  // Starts the caption drag at a screen point (the frame takes the
  // capture). started: the drag thresholds were passed already.
  void StartDrag(POINT screen, BOOL started = FALSE);
  BOOL IsDragging() const { return drag_ != DragState::kNone; }

  int GetCaptionHeight() const;
  // The caption's rectangle in window coordinates.
  RECT GetCaptionRect() const;

  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;

 protected:
  void OnNcPaint() override;
  LRESULT OnNcHitTest(POINT screen) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDblClk(UINT flags, POINT point) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnDestroy() override;
  void OnClose() override;

  // One step of the drag at a screen point: move, then look for a place.
  virtual void OnDragStep(POINT screen);
  // The drop at a screen point.
  virtual void OnDrop(POINT screen);
  // The dock decision under a point: state, target and the marker.
  int FindDockTarget(POINT screen, KitControlBar** target) const;
  void LayoutCaptionButtons();
  void EndDrag();

  std::vector<KitControlBar*> bars_;
  std::vector<std::unique_ptr<KitCaptionButton>> buttons_;
  // Multi-pane frames take several bars.
  BOOL multi_ = FALSE;

 private:
  enum class DragState { kNone, kPending, kMoving, kButton };
  DragState drag_ = DragState::kNone;
  POINT drag_start_{0, 0};
  POINT drag_last_{0, 0};
  KitCaptionButton* pressed_button_ = nullptr;
  KitPaintBuffer paint_buffer_;  // the paint's back buffer, kept between paints
};

class KitMultiMiniFrame : public KitMiniFrame {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitMultiMiniFrame() { multi_ = TRUE; }
};

#endif  // PLATFORM_KIT_KIT_MINI_FRAME_H_
