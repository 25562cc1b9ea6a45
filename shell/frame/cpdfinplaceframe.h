// The frame an embedding container makes for a document active in place.
// It builds no bars of its own: while active it borrows the main frame's
// status bar, side panel and toolbars, moves them into the container's
// frame window (where they keep their commands), adds a read-mode button,
// and gives everything back when the activation ends.
//
// Nothing on this system activates a document in place; the class is
// complete so that the document templates name it and the tests can drive
// it inside a container frame they make.
#ifndef SHELL_FRAME_CPDFINPLACEFRAME_H_
#define SHELL_FRAME_CPDFINPLACEFRAME_H_

#include <memory>
#include <string>
#include <vector>

#include "app/chrome/bars/creadmodebutton.h"
#include "platform/kit/kit_ole.h"

class CAutoHideBar;
class CMainFrame;
class CPDFDoc;
class CReader_AccelManager;
class CReader_DockLayout;
class CReader_ReadModeBar;
class CReader_Toolbar;
class CReader_ToolbarManager;
class CRibbonStatusBar;
class FwCmdUI;
class FwView;
class KitDockManager;
class KitDockingPane;
class KitOleCntrFrameWnd;
class KitRibbonElement;
class KitToolbar;

// The frame's timer that watches for the pointer leaving it, and its period.
inline constexpr UINT_PTR kInPlacePointerTimer = 3;
inline constexpr UINT kInPlacePointerPeriod = 100;
// The bottom band (pixels above the frame's bottom edge) that shows the
// status popup, the read-mode band, and how far below the edge it reaches.
inline constexpr int kInPlaceStatusBand = 60;
inline constexpr int kInPlaceReadModeBand = 65;
inline constexpr int kInPlaceBandBelow = 5;
// The side panel's place in the container: the right dock bar, this size.
inline constexpr int kInPlaceSidePanelWidth = 239;
inline constexpr int kInPlaceSidePanelHeight = 500;
// The toolbar sizes the in-place run uses (buttons, images) while creating
// the bars and when laying the toolbars out.
inline constexpr int kInPlaceKitButtonSize = 23;
inline constexpr int kInPlaceKitImageSize = 16;
inline constexpr int kInPlaceToolbarButtonSize = 32;
inline constexpr int kInPlaceToolbarImageSize = 24;
// The settings the layout rule counts the saved toolbars under.
inline constexpr const char16_t* kInPlaceToolbarsSection = u"EmbeddingWindows\\Toolbars\\Toolbar";

class CPDFInPlaceFrame : public KitOleDocIPFrameWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Sets the process-wide embedded flag for the rest of the run and takes
  // the main frame's toolbar manager and key table (when there is a main
  // frame).
  CPDFInPlaceFrame();
  ~CPDFInPlaceFrame() override;

  // The kit's and framework's operations, in their order.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;
  // Moves the main frame's bars into frame (the container's frame window,
  // a KitOleCntrFrameWnd); FALSE when the kit's part fails or the active
  // document has no object-model document.
  BOOL OnCreateControlBars(FwFrameWnd* frame, FwFrameWnd* doc_frame) override;
  // The container keeps its own menu bar: nothing is merged.
  BOOL BuildSharedMenu() override;
  BOOL OnShowPopupMenu(KitPopupMenu* popup) override;
  BOOL OnMenuButtonToolHitTest(KitToolbarButton* button, std::u16string& text) override;
  BOOL GetToolbarButtonToolTipText(KitToolbarButton* button, std::u16string& text) override;
  BOOL GetToolbarButtonDescription(KitToolbarButton* button, std::u16string& text) override;

  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;
  void OnActivate(UINT state, FwWnd* other, BOOL minimized) override;
  void OnContextMenu(FwWnd* wnd, POINT screen) override;

  // Operations for the view, the page window and the lookups.
  // Borrowed: the first direct child that is a CPDFView, or null.
  FwView* FindPDFView() const;
  void EnterReadMode();
  void LeaveReadMode();
  int IsReadMode() const { return read_mode_; }
  // Document event 21: the document's view lives in this frame's window.
  void OnViewActivated();
  // Borrowed: the status control with that id, from the popup while
  // auto-hide is on and the popup exists, else from the borrowed status
  // bar; null when none.
  KitRibbonElement* FindStatusControl(UINT id);
  // Borrowed: the container's frame while it is a KitOleCntrFrameWnd, else
  // null.
  KitOleCntrFrameWnd* GetContainerFrame() const;
  // The page window's menu at a screen point (the main frame's page menu):
  // 0 when full screen suppresses menus, else 1.
  int ShowPageContextMenu(POINT point, UINT flags);
  // The host's toolbar state (command 52 with 0): the side panel goes.
  void HideSidePanel();

  // What the tests and the bars look at.
  CReadModeButton& GetReadModeButton() { return read_mode_button_; }
  CReader_DockLayout* GetDockLayout() const { return dock_layout_.get(); }
  KitDockingPane* GetSidePanel() const { return side_panel_; }
  CRibbonStatusBar* GetStatusBar() const { return status_bar_; }
  CPDFDoc* GetDocument() const { return document_; }
  CAutoHideBar* GetStatusPopup() const;
  int IsStatusPopupVisible() const { return status_popup_visible_; }
  CReader_ReadModeBar* GetReadModeBar() const { return read_mode_bar_.get(); }
  // Whether the last OnCreateControlBars docked the toolbars anew.
  bool DockedToolbarsAnew() const { return docked_anew_; }
  // The bottom-edge test for a pointer at screen (x, y).
  void TrackBottomEdge(POINT screen);

  // The command table's handlers.
  void OnToolbarCommand(UINT id);
  void OnUpdateToolbarCommand(FwCmdUI* state);
  void OnIgnored() {}
  void OnResetToolbars();
  void OnUpdateAlwaysEnabled(FwCmdUI* state);
  void OnToggleToolbars();
  void OnUpdateToggleToolbars(FwCmdUI* state);
  void OnDockAllToolbars();
  void OnUpdateDockAllToolbars(FwCmdUI* state);
  void OnShowStatusBar();
  void OnUpdateShowStatusBar(FwCmdUI* state);
  void OnAutoHideStatusBar();
  void OnUpdateAutoHideStatusBar(FwCmdUI* state);
  void OnHideStatusBar();
  void OnUpdateHideStatusBar(FwCmdUI* state);
  void OnPreferences();
  void OnUpdatePreferences(FwCmdUI* state);
  void OnToolbarRange(UINT id);
  void OnUpdateToolbarRange(FwCmdUI* state);
  void OnModuleCommand(UINT id);
  void OnUpdateModuleCommand(FwCmdUI* state);

 private:
  // Lays the toolbars out in the container; fresh docks them anew.
  void LayoutToolbars(bool fresh);
  // Shows or hides one toolbar (leaving read mode first, and stopping when
  // that showed it); relayout re-lays out the container frame after.
  void ToggleToolbar(CReader_Toolbar* toolbar, bool relayout);
  // The borrowed toolbars of the UI manager that have windows.
  std::vector<KitToolbar*> ToolbarWindows() const;
  // The key translation over the main frame's key table; TRUE when the key
  // became a posted command.
  BOOL TranslateKey(const MSG* msg);
  void ShowStatusPopup();
  void HideStatusPopup();
  void PlaceStatusPopup();
  void PlaceReadModeBar();
  // The view's refresh of its status controls, else a copy of the status
  // bar's zoom controls into the popup.
  void RefreshStatusControls();
  void RecalcContainer();
  // Moves pane into to's docking, on side, allowed there on allowed sides.
  static void MovePane(KitDockingPane* pane, FwFrameWnd* to, DWORD allowed, DWORD side,
                       const RECT* rect);
  // The entries the next activation counts under kInPlaceToolbarsSection.
  void SaveToolbarEntries();
  CMainFrame* MainFrame() const;

  // The frame's state, in the order the design lists it.
  std::unique_ptr<CReader_DockLayout> dock_layout_;
  // The document frame whose panes the layout holds while in place.
  HWND panes_lender_ = nullptr;
  CReadModeButton read_mode_button_;
  KitDockingPane* side_panel_ = nullptr;
  CReader_ToolbarManager* toolbar_manager_ = nullptr;
  KitDockManager* dock_manager_ = nullptr;
  CRibbonStatusBar* status_bar_ = nullptr;
  CReader_AccelManager* accelerators_ = nullptr;
  CPDFDoc* document_ = nullptr;
  CAutoHideBar* status_popup_ = nullptr;  // deletes itself with its window
  int status_bar_shown_ = 1;
  int status_popup_visible_ = 0;
  int read_mode_ = 0;
  std::unique_ptr<CReader_ReadModeBar> read_mode_bar_;
  int bar_hidden_by_read_mode_ = 0;

  // What the frame needs to give back and undo.
  HWND status_popup_window_ = nullptr;
  KitOleCntrFrameWnd* container_ = nullptr;
  HWND main_frame_ = nullptr;
  // The bar entering read mode hid, and the toolbars and docking bars it
  // hid (shown again on leaving).
  HWND read_mode_hidden_bar_ = nullptr;
  std::vector<HWND> read_mode_hidden_toolbars_;
  std::vector<HWND> read_mode_hidden_panes_;
  // The toolbars 2288 hid, shown again by the next 2288.
  std::vector<HWND> hidden_toolbars_;
  int toolbars_hidden_ = 0;
  // The toolbars the frame moved into the container.
  std::vector<KitToolbar*> moved_toolbars_;
  // The toolbars shown when the frame took them, less those the user hid
  // since: what laying the toolbars out shows.
  std::vector<HWND> default_shown_;
  bool IsDefaultShown(HWND bar) const;
  bool docked_anew_ = false;
  // The sides the side panel was allowed on in the main frame.
  DWORD side_panel_alignment_ = CBRS_ALIGN_ANY;
  // The workspace's section before the frame switched it.
  std::u16string previous_section_;
  bool bars_created_ = false;
};

#endif  // SHELL_FRAME_CPDFINPLACEFRAME_H_
