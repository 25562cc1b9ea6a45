// Smart-docking markers: while a floating frame of a bar in smart docking
// mode is dragged, four side markers stand at the edges of the frame's
// dock site and a central group of five over the pane (or the client
// area) under the pointer. Each marker is a small layered top-level window
// painted through the current look; the one under the pointer is
// highlighted, and dropping there docks the frame on that side (side and
// central arrows) or into the pane as a tab (the centre).
#ifndef PLATFORM_KIT_KIT_SMART_DOCK_MARKER_H_
#define PLATFORM_KIT_KIT_SMART_DOCK_MARKER_H_

#include <array>
#include <memory>

#include "platform/framework/fw_wnd.h"

class KitSmartDockMarker : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Marker ids: the side markers, then the central group.
  enum Id {
    kLeft = 0,
    kRight = 1,
    kTop = 2,
    kBottom = 3,
    kCentreLeft = 4,
    kCentreRight = 5,
    kCentreTop = 6,
    kCentreBottom = 7,
    kCentreTab = 8,
    kCount = 9
  };
  enum Side { kSideNone, kSideLeft, kSideRight, kSideTop, kSideBottom };
  static Side SideOf(int marker);
  // The CBRS_ALIGN_* edge a marker docks to (0 for the tab marker).
  static DWORD AlignmentOf(int marker);
  static bool IsCentral(int marker) { return marker >= kCentreLeft && marker < kCount; }

  // Side of a marker's square in pixels.
  static constexpr int kSize = 32;

  explicit KitSmartDockMarker(int id) : id_(id) {}
  BOOL CreateMarker();
  int GetId() const { return id_; }
  void SetHighlighted(BOOL on);
  BOOL IsHighlighted() const { return highlighted_; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC) override { return TRUE; }
  LRESULT OnNcHitTest(POINT) override { return HTTRANSPARENT; }

 private:
  int id_;
  BOOL highlighted_ = FALSE;
};

// The nine markers of one drag.
class KitSmartDockMarkers {
 public:
  KitSmartDockMarkers() = default;
  ~KitSmartDockMarkers();
  KitSmartDockMarkers(const KitSmartDockMarkers&) = delete;
  KitSmartDockMarkers& operator=(const KitSmartDockMarkers&) = delete;

  // Places the side markers inside site (screen) and the central group
  // centred on target (screen; an empty rectangle hides the group). The
  // markers are made on first use.
  void Show(const RECT& site, const RECT& target);
  void Hide();
  BOOL IsShown() const { return shown_; }
  // The visible marker under a screen point, or -1.
  int MarkerAt(POINT screen) const;
  // Highlights one marker (-1: none).
  void Highlight(int marker);
  int GetHighlighted() const { return highlighted_; }
  // Borrowed; null before the first Show.
  KitSmartDockMarker* Get(int marker) const;

 private:
  std::array<KitSmartDockMarker*, KitSmartDockMarker::kCount> markers_{};
  BOOL shown_ = FALSE;
  BOOL centre_shown_ = FALSE;
  int highlighted_ = -1;
};

#endif  // PLATFORM_KIT_KIT_SMART_DOCK_MARKER_H_
