// The docking pane a navigation panel lives in: it carries the panel's
// identity (name, caption, tab title, window, activation callback), sizes
// the panel window to its client area and keeps the pane's placement in
// the registry under the panel's name.
//
// Saved state: one key per named pane, the workspace's section path for
// "Windows" + "Panels\" + the name, under HKEY_CURRENT_USER. It holds
// "Count", "Index", "ParentWnd", "Active", "IsTabbed", "ID",
// "RectRecentFloat", "RectRecentDocked" (16-byte REG_BINARY: left, top,
// right, bottom), "RecentFrameAlignment", "RecentRowIndex" (always written
// as 0), "IsFloating", "MRUWidth", "PinState" and "IsVisible"; the rest are
// REG_DWORD. A pane with an empty name has no key.
#ifndef APP_CHROME_DOCKING_CKL_DOCKINGCONTROLBAR_H_
#define APP_CHROME_DOCKING_CKL_DOCKINGCONTROLBAR_H_

#include <memory>
#include <string>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_docking_pane.h"

class CKL_TabbedControlBar;
class IReader_PanelCallback;
class KitRegistry;
struct CReader_PanelState;

// The key of the panes' states and of the layout's widths, below the
// section "Windows".
inline constexpr const char16_t* kReaderPanelsKey = u"Panels";
// Where a tab group made around a pane puts its tabs: 0 and 1 are the
// kit's locations (the group also gets a close button), 2 the panel strip.
inline constexpr int kReaderTabLocationPanelStrip = 2;
// The window style, tabbed style and bar style panes are made with.
inline constexpr DWORD kReaderPaneStyle = 0x40000048;
inline constexpr DWORD kReaderPaneTabbedStyle = 0x20;
inline constexpr DWORD kReaderPaneBarStyle = 15;
// Ids of the tab groups panes make, one process-wide counter; saved
// "ParentWnd" values refer to these numbers.
inline constexpr UINT kReaderFirstGroupId = 9950;
// Multi-pane floating: dropped while the program runs in place.
inline constexpr DWORD kReaderPaneFloatMulti = 0x40;

// The panel a pane hosts.
struct CReader_PanelInfo {
  // Null for a named pane, whose area the layout's sink fills.
  HWND panelWindow = nullptr;
  CKL_WideString title;    // the tab's label
  CKL_WideString caption;  // the pane's window text
  CKL_ByteString name;     // the key; unique within a layout
  int tabLocation = kReaderTabLocationPanelStrip;
  // Borrowed: the panel's window object, told once when its tab first
  // becomes active. May be null.
  IReader_PanelCallback* callback = nullptr;
  int activatedOnce = 0;
};

class CKL_DockingControlBar : public KitDockingPane {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CKL_DockingControlBar();
  ~CKL_DockingControlBar() override;

  // Not while the program runs in place.
  BOOL CanFloat() const override;
  // While the program runs in place the multi-pane floating bit is
  // dropped from style.
  BOOL Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper, UINT id,
              DWORD style = kReaderPaneStyle, DWORD tabbed_style = kReaderPaneTabbedStyle,
              DWORD bar_style = kReaderPaneBarStyle) override;
  KitMiniFrame* CreateDefaultMiniFrame(const RECT& rect) override;
  // Panes show no docking menu on their caption.
  BOOL OnShowControlBarMenu(POINT screen) override {
    (void)screen;
    return FALSE;
  }
  // One close button.
  void SetCaptionButtons() override;
  // The panel window fills the client area and is shown.
  void AdjustLayout() override;
  // The kit asks for a group when a second pane docks onto this one.
  KitTabbedPane* CreateTabbedControlBar() override;
  // Returns a new group at the pane's place, its window made with the
  // pane's styles and the next group id (from kReaderFirstGroupId), the
  // pane's recent docking data copied; null when the window could not be
  // made. The group deletes itself with its window.
  CKL_TabbedControlBar* CreateTabbedGroup();
  // The kit's bar-state loading reads the pane's own key.
  BOOL LoadState(const char16_t* prefix = nullptr, int index = -1, UINT id = UINT(-1)) override;

  // The hosted panel. The pane's saved "ID" becomes window's control id
  // (0 without a window). icon is the layout's business and not used here.
  void SetPanel(HWND window, const CKL_WideString& title, const CKL_WideString& caption,
                const CKL_ByteString& name, int tab_location, HICON icon,
                IReader_PanelCallback* callback);
  void SetCaption(const CKL_WideString& caption);
  void SetTexts(const CKL_WideString& caption, const CKL_WideString& title);
  // Borrowed: valid as long as the pane.
  CReader_PanelInfo* GetPanelInfo() const { return info_.get(); }

  // 1 when written; 0 without a workspace or with an empty name.
  int SavePanelState();
  // 1 when the key was there and read; 0 otherwise. Values of the wrong
  // type or size count as missing and leave their fields as they were.
  int LoadPanelState();
  // 0 for a null record, else 1.
  int FillPanelState(CReader_PanelState* record);
  int ApplyPanelState(const CReader_PanelState* record);

  // The full path of the pane's key; empty without a workspace or a name.
  std::u16string PanelStatePath() const;

  // What the pane was when its state was saved.
  int m_nRestoredGroupId = 0;  // "ParentWnd"
  int m_bRestoredTabbed = 0;   // "IsTabbed"
  int m_bRestoredActive = 0;   // "Active"
  int m_nRestoredIndex = 0;    // "Index", 1-based
  int m_nRestoredCount = 0;    // "Count"
  // Cleared while the layout hides the frame's panels.
  int m_bShown = 1;
  // The panel's icon in the layout's image list, -1 none.
  int m_nImageIndex = -1;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnWindowPosChanged(WINDOWPOS* pos) override;
  void OnPaint() override;

 private:
  // The kit's group this pane is a tab of, with the pane's position and
  // whether it is the active tab of an expanded group.
  struct GroupPlace {
    KitTabbedPane* group = nullptr;
    int count = 0;
    int position = -1;
    bool active = false;
  };
  GroupPlace FindGroupPlace() const;
  // Refreshes the floating rectangle or the docked alignment before a save.
  void RefreshRecentPlace();
  void ReadPanelValues(KitRegistry& reg);
  void PlacePanelWindow(bool show);
  void PlaceOrDeferPanel(bool show);

  std::unique_ptr<CReader_PanelInfo> info_;
  // The pane was sized while hidden: its panel takes the size when the
  // pane is shown.
  bool panel_place_pending_ = false;
  bool panel_show_pending_ = false;  // and shows it then
};

#endif  // APP_CHROME_DOCKING_CKL_DOCKINGCONTROLBAR_H_
