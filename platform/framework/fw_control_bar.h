// Control bars: child windows along a frame's edges that take their strip
// of the frame's client area in RecalcLayout (WM_SIZEPARENT) and update
// their items at idle (WM_IDLEUPDATECMDUI). Docking and floating belong to
// the kit.
#ifndef PLATFORM_FRAMEWORK_FW_CONTROL_BAR_H_
#define PLATFORM_FRAMEWORK_FW_CONTROL_BAR_H_

#include "platform/framework/fw_wnd.h"

class FwFrameWnd;

// Bar styles (the bits of mask 0x0040FFFF).
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000, CBRS_ALIGN_TOP = 0x2000, CBRS_ALIGN_RIGHT = 0x4000,
                       CBRS_ALIGN_BOTTOM = 0x8000, CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100, CBRS_BORDER_TOP = 0x0200,
                       CBRS_BORDER_RIGHT = 0x0400, CBRS_BORDER_BOTTOM = 0x0800,
                       CBRS_BORDER_ANY = 0x0F00;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010, CBRS_FLYBY = 0x0020, CBRS_FLOAT_MULTI = 0x0040,
                       CBRS_BORDER_3D = 0x0080, CBRS_HIDE_INPLACE = 0x0008,
                       CBRS_SIZE_DYNAMIC = 0x0004, CBRS_SIZE_FIXED = 0x0002, CBRS_FLOATING = 0x0001,
                       CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;
inline constexpr DWORD CBRS_NOALIGN = 0, CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT,
                       CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM,
                       CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT,
                       CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Registers the window class "FwControlBar" (once; later calls answer
// TRUE). FALSE when registration failed.
BOOL FwRegisterControlBarClass();
inline constexpr const char16_t* kFwControlBarClass = u"FwControlBar";

class FwControlBar : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwControlBar() = default;

  // The bar styles (CBRS_*); the window keeps the rest.
  DWORD GetBarStyle() const { return m_dwStyle; }
  virtual void SetBarStyle(DWORD style) { m_dwStyle = style & CBRS_ALL; }
  // The size the bar wants: its thickness across the edge it sits on, and
  // with stretch the whole length of that edge (32767).
  virtual SIZE CalcFixedLayout(BOOL stretch, BOOL horizontal);
  // Updates the bar's items through target's routing.
  virtual void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
    (void)target;
    (void)disable_if_no_handler;
  }
  BOOL IsVisible() const { return IsWindowVisible(); }
  // Borrowed: the frame the bar belongs to.
  FwFrameWnd* GetDockingFrame() const;

  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // The bar's own tables, then its frame's routing: the commands and
  // notifications of its controls reach the frame.
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  void PostNcDestroy() override;

  DWORD m_dwStyle = 0;
  BOOL m_bAutoDelete = FALSE;  // delete the object after its window is gone
  // The fixed size of a bar without its own layout: height of a top or
  // bottom bar, width of a side bar.
  SIZE m_sizeDefault{0, 0};

 protected:
  // WM_SIZEPARENT: the strip off the layout record.
  virtual LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
};

#endif  // PLATFORM_FRAMEWORK_FW_CONTROL_BAR_H_
