// The frames floating bars live in: CReader_MiniFrameWnd for toolbars and
// CReader_MultiMiniFrameWnd for panel panes and their tab groups. Both
// draw the caption text a little higher between the caption buttons, are
// see-through (alpha 150) while dragged on displays of more than 8 bits,
// and give their close button the translated tooltip.
//
// The multi-pane frame docks the program's tab groups by the dock
// layout's rules: never on the bottom edge, not beside a side that already
// holds a group, bottom-group panes of a group dropped on the left into
// the frame's docked horizontal group; a double click docks a group
// through the layout (a single pane on the right); another floating frame
// joins it only when dropped on its caption or tab strip.
#ifndef APP_CHROME_CREADER_MULTIMINIFRAMEWND_H_
#define APP_CHROME_CREADER_MULTIMINIFRAMEWND_H_

#include <string>

#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_mini_frame.h"

class CReader_DockLayout;

// The tooltip of the close buttons: "Close".
inline constexpr UINT kReaderStringClose = 62099;
// The floating frames' opacity while dragged.
inline constexpr BYTE kReaderDragAlpha = 150;

// The close caption button of floating frames, panes and groups.
class CReader_CloseCaptionButton : public KitCaptionButton {
 public:
  explicit CReader_CloseCaptionButton(UINT hit = kKitHitFrameClose) : KitCaptionButton(hit) {}
  // String 62099 through the program's strings.
  BOOL GetTooltip(std::u16string& text) const override;
};

// What both frames change of the kit's.
template <class Base>
class CReader_MiniFrameLook : public Base {
 public:
  // The close button (HTCLOSE) is the program's, at the head of the list.
  KitCaptionButton* MakeCaptionButton(UINT hit) override;
  // Layered with alpha 150 while the capture is held, opaque after.
  void OnCapture(BOOL on) override;

 protected:
  void OnNcPaint() override;
};

class CReader_MiniFrameWnd : public CReader_MiniFrameLook<KitMiniFrame> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

class CReader_MultiMiniFrameWnd : public CReader_MiniFrameLook<KitMultiMiniFrame> {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Tab groups of the program dock by the layout's rules (the target
  // group keeps its active tab); other bars dock the kit's way.
  int PreDock(int state, KitControlBar* target, int method) override;
  // Only onto this frame's caption or a group's tab strip, as tabs.
  BOOL DockFrame(KitMiniFrame* other, int method) override;
  // The side markers of the left and right edges light only while that
  // side has no group docked.
  int GetHighlightedMarker(POINT screen, int under) override;
  // The bars reach 2 pixels past the client area's right edge.
  void ArrangeBars() override;

  // Borrowed: the layout of the frame the user works in, or null.
  static CReader_DockLayout* DocumentLayout();

 protected:
  void OnLButtonDblClk(UINT flags, POINT point) override;

 private:
  int DockBars(int state, KitControlBar* target, int method);
  // 1 when the bars docked to a side of the dock site.
  int DockToSide(POINT cursor);
  void FinishDocking(KitControlBar* target);
};

#endif  // APP_CHROME_CREADER_MULTIMINIFRAMEWND_H_
