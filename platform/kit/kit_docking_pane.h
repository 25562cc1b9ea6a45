// A docking pane: a resizable bar with a caption that docks to a side of
// its frame (beside the client area, with a splitter of its own), floats
// in a mini frame, joins other panes as a tab of a tab group, or hides
// in an auto-hide strip on its side (pinned). Panels of a document frame
// and the task pane are panes.
//
// The caption is the pane's non-client strip while it is docked or slid
// out of its strip; a floating pane shows its frame's caption and a
// tabbed pane its group's. Outside its buttons the caption answers
// kKitHitCaption, and a press there starts the kit's own drag: past the
// drag thresholds (SM_CXDRAG, SM_CYDRAG) the pane floats and the drag goes
// on in its mini frame.
#ifndef PLATFORM_KIT_KIT_DOCKING_PANE_H_
#define PLATFORM_KIT_KIT_DOCKING_PANE_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_caption_button.h"
#include "platform/kit/kit_control_bar.h"
#include "platform/kit/kit_mem_dc.h"

class KitDockManager;
class KitMiniFrame;
class KitSlider;
class KitTabbedPane;

// What a pane allows (Create's bar style).
inline constexpr DWORD kKitBarCanFloat = 0x1, kKitBarCanAutoHide = 0x2, kKitBarCanResize = 0x4,
                       kKitBarCanClose = 0x8, kKitBarAllStyles = 0xF;
// The window style panes are made with unless the caller gives one: a
// child with multi-pane floating and hide-in-place.
inline constexpr DWORD kKitPaneDefaultStyle = WS_CHILD | CBRS_FLOAT_MULTI | CBRS_HIDE_INPLACE;
inline constexpr DWORD kKitPaneDefaultTabbedStyle = 0x20;

// Docking modes: the process-wide mode and each bar's own (0: the
// process-wide one). Smart docking implies immediate docking.
inline constexpr DWORD kKitDockModeUndefined = 0, kKitDockModeImmediate = 1,
                       kKitDockModeStandard = 2, kKitDockModeSmart = 0x80;

// How a docking came about, and what a drop does.
inline constexpr int kKitDockMethodMouse = 1, kKitDockMethodStandard = 5;
inline constexpr int kKitPreDockNothing = 0, kKitPreDockBeside = 1, kKitPreDockInto = 2;

// DockToFrameWindow's flag: the pane goes outside the panes already on
// that side (next to the frame's edge) instead of inside them.
inline constexpr DWORD kKitDockOuterEdge = 0x1;

// Commands of the caption's docking menu.
inline constexpr UINT kKitPaneMenuFloat = 0xE8F0, kKitPaneMenuDock = 0xE8F1,
                      kKitPaneMenuAutoHide = 0xE8F2, kKitPaneMenuHide = 0xE8F3;

// The smallest size a pane is laid out at.
inline constexpr LONG kKitPaneMinExtent = 20;

class KitDockingPane : public KitControlBar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitDockingPane();
  ~KitDockingPane() override;

  // Makes the pane a child of parent (the frame), hidden until it is
  // docked or floated unless style has WS_VISIBLE. style: window style bits
  // plus bar bits (CBRS_*); default_size: the size when first docked or
  // floated; bar_style: kKitBarCan* bits. FALSE when the window was not
  // made.
  virtual BOOL Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper, UINT id,
                      DWORD style = kKitPaneDefaultStyle,
                      DWORD tabbed_style = kKitPaneDefaultTabbedStyle,
                      DWORD bar_style = kKitBarAllStyles);

  // Docks the pane to a side (CBRS_ALIGN_*) of its frame in a splitter of
  // its own; rect (frame client coordinates) gives its size. FALSE when
  // the frame has no dock manager or does not allow that side.
  virtual BOOL DockToFrameWindow(DWORD alignment, const RECT* rect = nullptr, DWORD flags = 0);
  // Docks the pane onto target as a tab: target's tab group, or a group
  // made around target through target's CreateTabbedControlBar. Returns
  // the group (borrowed) or null. With activate FALSE the group keeps its
  // active tab and the pane stays hidden until its tab is chosen.
  virtual KitTabbedPane* AttachToTabWnd(KitDockingPane* target,
                                        int dock_method = kKitDockMethodStandard,
                                        BOOL activate = TRUE);
  // Docks the pane in target's splitter, beside it (after it when after).
  virtual BOOL DockBeside(KitDockingPane* target, BOOL after = TRUE);
  // Makes the tab group a second pane docking onto this one goes into:
  // the group class (m_pTabbedControlBarRTC) at this pane's place. Null
  // when its window cannot be made.
  virtual KitTabbedPane* CreateTabbedControlBar();
  // Floats the pane in a mini frame at rect (screen). FALSE when the pane
  // cannot float.
  virtual BOOL FloatControlBar(const RECT& rect, int dock_method = kKitDockMethodStandard,
                               BOOL show = TRUE);
  // The float query: may the pane float now?
  virtual BOOL CanFloat() const { return (m_dwControlBarStyle & kKitBarCanFloat) != 0; }
  virtual BOOL CanAutoHide() const { return (m_dwControlBarStyle & kKitBarCanAutoHide) != 0; }
  virtual BOOL CanBeClosed() const { return (m_dwControlBarStyle & kKitBarCanClose) != 0; }
  virtual BOOL CanBeResized() const { return (m_dwControlBarStyle & kKitBarCanResize) != 0; }
  // Tab groups take other panes as tabs; a plain pane only through a new
  // group.
  virtual BOOL CanAcceptTabs() const { return TRUE; }
  // Makes the frame the pane floats in, of class m_pMiniFrameRTC (a
  // multi-pane frame when unset and the style has CBRS_FLOAT_MULTI, else a
  // single-bar frame). Borrowed (it deletes itself), or null.
  virtual KitMiniFrame* CreateDefaultMiniFrame(const RECT& rect);
  void ShowControlBar(BOOL show, BOOL delay, BOOL activate) override;

  // Where the pane is.
  BOOL IsFloating() const;
  BOOL IsDocked() const { return m_pDefaultSlider != nullptr; }
  BOOL IsTabbed() const { return GetParentTabbedPane() != nullptr; }
  BOOL IsAutoHideMode() const { return m_bAutoHide; }
  // Borrowed: the group, the mini frame and the frame, or null.
  KitTabbedPane* GetParentTabbedPane() const;
  KitMiniFrame* GetParentMiniFrame() const;
  FwFrameWnd* GetDockSiteFrame() const;
  KitDockManager* GetDockManager() const;
  // The alignment the pane is docked with (its splitter's), else the
  // recent one.
  DWORD GetCurrentAlignment() const;

  // Auto-hide: pinning moves a docked pane into the strip of its side,
  // unpinning docks it back where it was. FALSE when it cannot.
  virtual BOOL SetAutoHideMode(BOOL on);
  // Shows a pinned pane beside its strip or takes it back (animate: in
  // steps on the clock's timer).
  virtual void Slide(BOOL out, BOOL animate = TRUE);
  BOOL IsSlidOut() const { return m_bSlidOut; }

  // The caption docking menu (a right click on the caption): the hook is
  // asked first (FALSE: no menu); the menu offers floating, docking back,
  // auto-hide and hiding as the pane allows.
  virtual BOOL OnShowControlBarMenu(POINT screen) {
    (void)screen;
    return TRUE;
  }
  void ShowControlBarMenu(POINT screen);
  // Caption buttons: the set for the bar style (close, pin), and the
  // press hook (called first for every press; the kit then closes or
  // pins).
  virtual void SetCaptionButtons();
  void RemoveCaptionButtons();
  void AddCaptionButton(KitCaptionButton* button);  // owned from now on
  KitCaptionButton* FindCaptionButton(UINT hit) const;
  const std::vector<std::unique_ptr<KitCaptionButton>>& CaptionButtons() const { return buttons_; }
  virtual void OnPressButtons(UINT hit) { (void)hit; }
  virtual void OnPressCloseButton();

  // The caption's height (0 while floating or tabbed) and its drawing.
  virtual int GetCaptionHeight() const;
  virtual void DrawCaption(HDC dc, const RECT& caption);
  BOOL IsActiveCaption() const { return m_bActive; }
  void SetActiveCaption(BOOL active);
  // The smallest size the pane is laid out at.
  virtual void GetMinSize(SIZE& size) const { size = SIZE{kKitPaneMinExtent, kKitPaneMinExtent}; }
  // Sizes the pane's first child (its panel) to the client area.
  virtual void AdjustLayout();

  // Docking mode: the pane's own, or the process-wide one when unset.
  DWORD GetDockingMode() const;
  void SetDockingMode(DWORD mode) { m_dwDockingMode = mode; }

  // Recent docking information and flags the program's panes read.
  void StoreRecentDockInfo();
  virtual BOOL IsCollapsed() const { return FALSE; }
  virtual BOOL IsBottomGroup() const { return m_bBottomGroup; }
  virtual void SetBottomGroup(BOOL on) { m_bBottomGroup = on; }
  // Set while the kit itself places the pane in a docking step (the pane
  // docked to an edge or beside another, its frame laid out again): a pane
  // that answers its own size by resizing leaves the size to the kit then.
  virtual void SetResizingByKit(BOOL on) { m_bResizingByKit = on; }
  BOOL IsResizingByKit() const { return m_bResizingByKit; }
  // Whether the kit places the pane now: it is resizing this pane, or a
  // docking step of another pane of the frame is laying the frame out.
  BOOL IsPlacedByKit() const;
  BOOL IsRestoredFromRegistry() const { return m_bStateLoaded; }

  // Accessibility hooks (the objects that ask them come with COM).
  virtual BOOL OnAccGetName(std::u16string& name) const;
  virtual LONG OnAccGetRole() const;
  virtual BOOL OnAccGetLocation(RECT& screen) const;
  virtual BOOL OnAccDoDefaultAction();
  // The pane itself to accessibility clients, through the hooks above.
  HRESULT get_accName(VARIANT child, BSTR* name) override;
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

  // Starts the kit's caption drag at a screen point (a press on the
  // caption does it).
  void StartCaptionDrag(POINT screen);

  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  SIZE m_sizeDefaultPane{250, 250};
  BOOL m_bHasGripper = TRUE;
  DWORD m_dwTabbedStyle = kKitPaneDefaultTabbedStyle;
  DWORD m_dwControlBarStyle = kKitBarAllStyles;
  DWORD m_dwDockingMode = kKitDockModeUndefined;
  // The class of the group made when a pane docks onto this one.
  const FwRuntimeClass* m_pTabbedControlBarRTC = nullptr;
  // The class of the splitter made when the pane docks to a side.
  const FwRuntimeClass* m_pSliderRTC = nullptr;
  // The splitter the pane is docked in (borrowed), or null.
  KitSlider* m_pDefaultSlider = nullptr;
  // The frame the pane docks in (borrowed; set at creation).
  FwFrameWnd* m_pDockSite = nullptr;
  // The tab group the pane is a tab of (borrowed), or null.
  KitTabbedPane* m_pParentGroup = nullptr;
  // The size along the splitter's edge while it shares one.
  LONG m_nAlongSize = 0;
  BOOL m_bBottomGroup = FALSE;
  BOOL m_bResizingByKit = FALSE;

  BOOL LoadState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  BOOL SaveState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;
  // Takes the pane out of its splitter, group, mini frame or strip.
  void Undock(BOOL reparent = TRUE);

 protected:
  LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnNcPaint() override;
  LRESULT OnNcHitTest(POINT screen) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnCaptureChanged(FwWnd* wnd) override;
  void OnDestroy() override;
  void OnTimer(UINT_PTR id) override;
  // Lays the caption buttons out from the right of the caption.
  void LayoutCaptionButtons();
  void RedrawCaption();

  BOOL m_bActive = FALSE;
  BOOL m_bAutoHide = FALSE;
  BOOL m_bSlidOut = FALSE;
  // Where the pane was docked before it was pinned.
  DWORD m_dwAutoHideAlignment = 0;
  LONG m_nAutoHideSize = 0;
  int m_nSlideStep = 0;

 private:
  void OnNcButtonDown(UINT hit, POINT screen);
  void OnNcButtonUp(POINT screen);
  std::vector<std::unique_ptr<KitCaptionButton>> buttons_;
  // The drag or press in progress: the caption's drag before the
  // threshold, or the caption button held.
  bool drag_pending_ = false;
  POINT drag_start_{0, 0};
  KitCaptionButton* pressed_button_ = nullptr;
  KitPaintBuffer paint_buffer_;  // the paint's back buffer, kept between paints
};

#endif  // PLATFORM_KIT_KIT_DOCKING_PANE_H_
