// The kit's split window: the framework's splitter whose shared scroll
// bars are KitScrollBar controls, drawn by the look.
#ifndef PLATFORM_KIT_KIT_SPLITTER_WND_H_
#define PLATFORM_KIT_KIT_SPLITTER_WND_H_

#include "platform/framework/fw_splitter_wnd.h"

// The styles every kit scroll bar of a splitter gets beside the asked ones.
inline constexpr DWORD kKitSplitterScrollBarStyles =
    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// The id of a horizontal bar that the panes of one row share.
inline constexpr UINT kKitSharedHorzScrollBarId = 59905;

class KitScrollBar;

class KitSplitterWnd : public FwSplitterWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Makes the bar as a KitScrollBar with kKitSplitterScrollBarStyles added.
  BOOL CreateScrollBarCtrl(DWORD style, UINT id) override;
  // The same for any id; the bar is owned by its window. Null on failure.
  KitScrollBar* CreateKitScrollBar(DWORD style, UINT id);

  // Bars, boxes and the border are painted by the current look.
  void OnDrawSplitter(FwDC* dc, DrawKind kind, const RECT& rect) override;
  void OnPaint() override;
};

#endif  // PLATFORM_KIT_KIT_SPLITTER_WND_H_
