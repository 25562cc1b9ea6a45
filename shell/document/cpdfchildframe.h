// The document child frame: one tab of the main frame per document window,
// holding a split window whose panes are the document's views, the
// document's navigation panels in a docking layout, and the tab title. It
// tells the application object when a view comes into it and goes away,
// keeps the panels of the active document current, asks to save a changed
// document when it closes, reports the reading progress of a closing
// document, and runs plug-in timers and commands.
#ifndef SHELL_DOCUMENT_CPDFCHILDFRAME_H_
#define SHELL_DOCUMENT_CPDFCHILDFRAME_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/kit_frame_wnd.h"
#include "shell/document/cpdfsplitterwnd.h"

class CPDFDoc;
class CPDFView;
class CPDF_Document;
class CReader_DocPanelProvider;
class CReader_NavPanel;
class CReader_DockLayout;

// Messages and commands of the frame.
inline constexpr UINT kChildFrameCloseMessage = 0x41F;  // wParam: close result
// The close message's lParam when it was posted (a script's closeDoc): the
// close then waits while a modal loop runs over the main frame.
inline constexpr LPARAM kChildFrameCloseWhenIdle = 1;
inline constexpr UINT kChildFrameTimerMessage = 0x42A;  // plug-in timer or bar hide
inline constexpr UINT kReadingProgressMessage = 10001;  // to the main frame
inline constexpr UINT kCmdSplit = 2404;
inline constexpr UINT kCmdFourPaneSplit = 2405;
inline constexpr UINT kFirstPluginCommand = 50001;
inline constexpr UINT kLastPluginCommand = 50100;
// The frame's own timer ids run from 1 to this one.
inline constexpr UINT_PTR kLastPluginTimerId = 0x7FFF;
inline constexpr UINT kSecuredTextId = 62062;
// The buffer a plug-in's title lookup fills, in characters with the end.
inline constexpr int kTitleLookupCapacity = 260;
// The smallest pane of the split window.
inline constexpr int kSplitMinPane = 20;
// Document panels: the kind their windows are made for, their docking
// panes' first id and first size.
inline constexpr int32_t kPanelKind = 0;

// Registers the document window classes (the PDF tab's and the plug-in
// tab's) with the program, so templates can name them. Idempotent.
void Reader_RegisterDocumentWindowClasses();

class CPDFChildFrame : public KitMDIChildWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  CPDFChildFrame();
  ~CPDFChildFrame() override;

  // Every document child frame with a window, in creation order. Borrowed.
  static const std::vector<CPDFChildFrame*>& GetFrames();

  // Borrowed: the split window's active pane, else its first CPDFView.
  CPDFView* GetView() const;
  CPDFSplitterWnd& GetSplitter() { return splitter_; }
  // The document of the frame's view; null without a view.
  FwDocument* GetActiveDocument() override;
  // The frame's document as a CPDFDoc, or null.
  CPDFDoc* GetPDFDoc() const;

  // The framework's initial update with the program's additions; the
  // templates call it.
  void InitialUpdateFrame(FwDocument* doc, BOOL make_visible) override;
  // Once per frame the application object hears that the frame holds a
  // view of its document. False when already told or without a document.
  bool AnnounceView();
  // Once per frame: the navigation panels of the document. False when the
  // document's handler refuses panels or they were built.
  // The registered navigation panels come first, in registration order;
  // a panel whose CreatePanelView answers null gets no page. A panel that
  // makes its views on demand gets its page's view when the page is first
  // shown (its tab first active in an open pane, or restored open) or the
  // panel is first asked for it; the view then hears the activation, the
  // current page and rotation it would have heard until then, and a view
  // that cannot be made leaves its page.
  bool BuildPanels(CPDFDoc* doc);
  void RefreshPanels(CPDFDoc* doc);
  // The frame's view reports a new current page, or a rotation: every
  // navigation panel with a page in this frame's pane hears it (a view not
  // made yet when it is made).
  void AnnouncePageToPanels(int32_t page);
  void AnnounceRotationToPanels(int32_t rotation);
  // After a change of the interface language: each navigation panel's page
  // takes the panel's new title.
  void RetitlePanels();
  // The navigation panels' pages of the pane, in registration order. The
  // panel is looked up by its command id at each use: once shutdown has
  // freed the records, a late frame calls no panel.
  struct NavPanelPage {
    int32_t command_id;
    HWND page_window;
    CReader_NavPanel* Panel() const;
  };
  const std::vector<NavPanelPage>& GetNavPanelPages() const { return nav_pages_; }
  // Whether a view of the document lives in another frame.
  bool HasOtherFrames() const;
  // The tab title (the kit's tab label).
  std::u16string GetFrameText() const override;

  // The four-pane split on (1) or off (0).
  void SetFourPaneSplit(int on);
  // The main frame's layout changed (full screen, read mode).
  void OnFullScreenLayout() override;
  int GetFullScreenLayoutState() const { return full_screen_state_; }
  int32_t GetCloseResult() const { return close_result_; }
  bool IsSplitByCommand() const { return split_by_command_; }
  CReader_DockLayout* GetDockLayout() const { return dock_layout_.get(); }
  // The docking layout's split mark.
  bool IsLayoutSplit() const { return layout_split_; }
  void SetLayoutSplit(bool split) { layout_split_ = split; }

  // Framework overrides.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 FwWnd* parent = nullptr, FwCreateContext* context = nullptr) override;
  BOOL OnCreateClient(CREATESTRUCTW* cs, FwCreateContext* context) override;
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  void ActivateFrame(int cmd = -1) override;
  void AdjustClientArea() override;
  void OnMDIActivate(BOOL activate, FwWnd* activate_wnd, FwWnd* deactivate_wnd) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnClose() override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void OnSysCommand(UINT id, LPARAM lParam) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Command handlers.
  void OnSplit();
  void OnUpdateSplit(FwCmdUI* state);
  void OnFourPaneSplit();
  void OnUpdateFourPaneSplit(FwCmdUI* state);

 private:
  class NavViewMaker;
  class PendingPanelPage;
  // What a window timer of the frame stands for.
  struct TimerEntry {
    bool message_bar = false;
    void* target = nullptr;  // a plug-in timer client or a message bar
  };
  void OnTimerMessage(WPARAM wParam, LPARAM lParam);
  UINT_PTR NextTimerId();
  bool RunPluginCommand(UINT id);
  void ReportReadingProgress();
  // Makes the panel's window and docks it in a pane of the layout.
  void PlacePanel(CReader_DocPanelProvider* panel);
  // A pane page for a navigation panel and its view of the frame's core
  // document; nothing when the panel makes no view.
  void PlaceNavPanel(CReader_NavPanel* panel, CPDF_Document* document);
  // Makes the promised view of the page and tells it what the frame has
  // told the panel's other views since the page was placed.
  void MakeNavPanelView(CReader_NavPanel* panel, CPDF_Document* document, HWND page_window);
  // The promised views of the pages the first frame shows.
  void MakeOpenPanelViews(CPDF_Document* document);
  // Whether this frame is the one of document's frames activated (or given
  // panels) last: its view is the document's active one.
  bool IsLastActivatedFrameOf(CPDF_Document* document) const;
  CPDF_Document* CoreDocument() const;
  void EndPendingAnnotEdit();
  bool IsMainFullScreen() const;

  CPDFSplitterWnd splitter_;
  std::unique_ptr<CReader_DockLayout> dock_layout_;
  int32_t close_result_ = 1;
  bool view_announced_ = false;
  bool panels_built_ = false;
  bool placing_panels_ = false;
  std::vector<NavPanelPage> nav_pages_;
  std::unique_ptr<NavViewMaker> nav_view_maker_;
  std::vector<std::unique_ptr<PendingPanelPage>> pending_pages_;
  // What the navigation panels were told since their pages were placed.
  int32_t announced_page_ = -1;
  bool rotation_announced_ = false;
  int32_t announced_rotation_ = 0;
  uint64_t activation_serial_ = 0;
  int full_screen_state_ = 0;
  int32_t last_read_mode_ = 0;
  bool split_by_command_ = false;
  // The docking layout's marks: split, asked before close, the close
  // re-entry count.
  bool layout_split_ = false;
  bool layout_asked_ = false;
  int close_depth_ = 0;
  std::map<UINT_PTR, TimerEntry> timers_;
  UINT_PTR last_timer_id_ = 0;
  // The result of a posted close that waits for a modal loop to end; -1
  // for none.
  intptr_t waiting_close_ = -1;
};

#endif  // SHELL_DOCUMENT_CPDFCHILDFRAME_H_
