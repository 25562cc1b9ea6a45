// The document window's view: one pane of a document child frame's split
// window. It draws nothing itself: it owns the page display view (page
// mode: the page window and the rulers) and the text viewer (text mode),
// shows one of them by the process-wide view mode, and around them keeps
// the object model's view object, the reading position, the command-line
// open parameters, the toolbar's page-number and zoom boxes, full screen
// and the reopening after a save.
#ifndef SHELL_DOCUMENT_CPDFVIEW_H_
#define SHELL_DOCUMENT_CPDFVIEW_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_docchangelistener.h"
#include "app/objects/document/ireader_pdfviewhost.h"
#include "app/objects/document/ireader_viewhost.h"
#include "app/objects/ui/creader_printsource.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_view.h"
#include "shell/view/cpdf_tvpreviewowner.h"

class CPDF_Array;
class CPDF_Document;
class CPDF_DisplayPageView;
class CPDF_PageLabel;
class CPDF_TVPreview;
class CPDFChildFrame;
class CPDFDoc;
class CReader_DocView;
class CReader_Tool;
class CReader_TextViewer;
class CReader_StatusHost;
class FwCmdUI;
class FwFindReplaceDialog;
class FwThread;

// Messages of the document view.
inline constexpr UINT kViewMsgCurrentPage = WM_USER + 1;         // wParam: page index
inline constexpr UINT kViewMsgStartPageList = WM_USER + 36;      // 0x424
inline constexpr UINT kViewMsgPageListDone = WM_USER + 37;       // 0x425
inline constexpr UINT kViewMsgFinishOpening = WM_USER + 41;      // 0x429, wParam: restored
inline constexpr UINT kViewMsgReopenAfterSave = WM_USER + 1000;  // lParam: heap path
inline constexpr UINT kViewMsgCloseDocument = WM_USER + 1001;
// The children's control ids.
inline constexpr UINT kDisplayPageViewId = 1012;
inline constexpr UINT kTextViewerId = 1011;

// The zoom menu (resource 166): its commands and their factors, largest
// first.
struct CPDFZoomMenuEntry {
  UINT id;
  double factor;
};
inline constexpr CPDFZoomMenuEntry kZoomMenuEntries[] = {
    {2341, 64.0},   {2340, 32.0}, {2245, 16.0},  {2246, 8.0},    {2247, 4.0},    {2248, 2.0},
    {2249, 1.5},    {2250, 1.25}, {2251, 1.0},   {2337, 0.75},   {2338, 0.6667}, {2252, 0.5},
    {2339, 0.3333}, {2253, 0.25}, {2254, 0.125}, {2255, 0.0833},
};

// What a pane of a four-pane split passes on to the other panes when one
// of them changes (the split window's pane synchronisation).
enum class CPDFPaneSync : int32_t {
  kZoom,          // a: kind, f: factor, x/y: the point kept
  kDestination,   // p: the destination
  kPosition,      // page, x/y: the page point
  kRotation,      // a: 1 clockwise, 0 counter-clockwise
  kLayoutValue,   // a: the layout value of pane (0, 0)
  kEngineSwitch,  // a: the value
  kTextView,      // a: which of the text viewer's two operations, b: its value
  kRulers,        // each other pane shows the rulers it does not show
  kHideMarker,
};
struct CPDFPaneSyncArgs {
  int32_t page = 0;
  int32_t a = 0;
  int32_t b = 0;
  float f = 0;
  float x = 0;
  float y = 0;
  void* p = nullptr;  // borrowed for the call
};

// The page a reading position of `percent` percent shows in a document of
// `count` pages, clamped to the pages.
int32_t Reader_ReadingPositionPage(double percent, int32_t count);

class CPDFView : public FwView, public CPDF_TVPreviewOwner {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // The process-wide view mode: 0 pages, 1 text.
  static int32_t GetViewMode();
  static void SetViewMode(int32_t mode);

  CPDFView();
  // The print source, the find dialog, the page-label reader and the
  // page-number strings.
  ~CPDFView() override;

  // The commands of the view's message map (menus, toolbars, keys and the
  // status bar's controls) live in one table with their handlers and update
  // rules.
  friend class CPDFViewCommands;

  // Borrowed: the page window and the view object, null until made.
  virtual CPDF_TVPreview* GetPageWindow() const;
  virtual CReader_DocView* GetDocView() const { return doc_view_.get(); }
  // The page window's handle; null until it is made.
  virtual HWND GetPageWindowHandle() const;
  // The page window shows or hides its own scroll bars (0 horizontal, 1
  // vertical, 3 both).
  virtual void ShowPageWindowScrollBars(int kind, bool show);
  // Whether the page window has laid its pages out.
  virtual bool IsLayoutReady() const;

  // Operations the document frame asks of its view.
  virtual void StopAutoScroll() { StopViewAutoScroll(); }
  // Imports the form-data file whose path the document holds.
  virtual void ImportOpenParameterFDF();
  virtual void UpdateScrollBars();
  // The toolbar's zoom and page-number boxes show this view again.
  virtual void UpdateToolbarBoxes();
  virtual bool IsFullScreenActive() const { return full_screen_active_ != 0; }
  // The document asked to hide the main frame's toolbars or menu bar
  // while it is the active one.
  bool AsksToHideToolbars() const { return asks_to_hide_toolbars_; }
  bool AsksToHideMenuBar() const { return asks_to_hide_menu_bar_; }
  // Whether a browser host lets the view's frame show toolbars of its own
  // while it is active in place (the host's command switches it).
  bool IsToolbarHostOn() const { return toolbar_host_on_; }
  void SetToolbarHostOn(bool on) { toolbar_host_on_ = on; }
  virtual bool IsFullScreenPrepared() const { return full_screen_prepared_ != 0; }
  virtual void ClearFullScreenPrepared() { full_screen_prepared_ = 0; }
  virtual void PrepareFullScreen();
  virtual void UndoFullScreen();
  virtual void LeaveFullScreen();
  // The page index shown and the number of pages (0 without pages).
  virtual int32_t GetCurrentPageIndex() const { return current_page_; }
  virtual int32_t GetPageCount() const;
  // Another pane changed: this pane applies the same change, its echo
  // notifications off (the split window's pane synchronisation).
  virtual void ApplyPaneSync(CPDFPaneSync kind, const CPDFPaneSyncArgs& args);
  // A new pane of the split window takes the first pane's state; four_pane
  // while the four-pane split is on.
  virtual void TakeStateOf(CPDFView* first, bool four_pane);
  // The four-pane split shows the current page from a page point (its
  // history cleared), and ends by showing the saved display mode again.
  virtual void StartAtPagePoint(int32_t page, float x, float y, CPDFView* zoom_of);
  virtual void EndFourPaneSplit() {}
  // The page points under four client points of the page window (top-left,
  // left middle, centre, top middle); false in text mode or without pages.
  virtual bool GetSplitPoints(int32_t* page, float xy[8]) const;

  // Borrowed: the children, null before the initial update (or for a
  // document without an object-model document).
  CPDF_DisplayPageView* GetDisplayPageView() const { return display_view_.get(); }
  CPDF_TVPreview* GetPreviewWnd() const { return GetPageWindow(); }
  CReader_TextViewer* GetTextViewWnd() const { return text_viewer_.get(); }
  HWND GetTextEditCtrl() const;
  CPDFDoc* GetPDFDoc() const;
  CPDF_Document* GetPDFDocument() const;
  CPDFChildFrame* GetChildFrame() const;

  // Shows a page (and with a destination, borrowed for the call, that
  // destination) in the current mode and makes it current. A page or
  // destination outside the document changes nothing.
  void GoToPage(int32_t page, CPDF_Array* dest = nullptr);
  void ClampPageIndex(int32_t& page) const;
  int32_t SetZoom(int32_t kind, double factor);
  void ZoomIn();
  void ZoomOut();
  void ToggleTextViewer();
  bool EnterFullScreen();
  // Runs the Full Screen command (also asked for by a document).
  void OnFullScreen();
  void SetFullScreenRequestedByDocument(int32_t on) { requested_by_document_ = on; }
  void SetSkipInitialView(int32_t on) { skip_initial_view_ = on; }
  int32_t ArePanelsShown() const { return panels_shown_; }
  void SetPanelsShown(int32_t on) { panels_shown_ = on; }
  bool RestoreReadingPosition();
  void ApplyOpenParameters();
  void FillPageNumberBox(HWND box);
  // Lets the frame widen its page-number box to the entries just put in.
  // `entries`: what `box` was just filled with, null when not known.
  void FitPageNumberBox(HWND box, const CKL_WideString* entries, size_t count);
  void SelectPageInBox(HWND box, int32_t page);
  // The document's pages were inserted or deleted: a running page-list
  // worker is stopped first, then the strings are rebuilt here.
  void RebuildPageNumberBox();
  // The typed text as a 1-based page number, or -1.
  int32_t ParsePageNumberText(const CKL_WideString& text);
  // Enter in the page-number box (command 1213): its text as a page.
  void GoToTypedPage(const CKL_WideString& text);
  void OnPageNumberEnter();
  const std::vector<CKL_WideString>* GetPageNumberStrings() const { return page_strings_.get(); }
  bool IsPageListWorkerRunning() const { return page_list_worker_ != nullptr; }
  // "[w * h unit]" of the current page in the measurement unit, after
  // "Size: ".
  CKL_WideString GetPageSizeText();
  // The status bar's page-size pane (1022) shows that text.
  void OnUpdatePageSizePane(FwCmdUI* state);
  // A key the page window or the text viewer did not use, as a frame
  // command of the accelerator table; true when a command was posted.
  bool TranslateViewKey(UINT key);
  bool CopyTextToClipboard(const CKL_WideString& text);
  // The automatic scroller of the page window (nothing in text mode or
  // without a page window); Start selects the Hand tool first.
  void StartAutoScroll();
  void StopViewAutoScroll();
  bool IsAutoScrolling() const;
  // Borrowed: the UI manager's navigation override (the status host whose
  // installed handler answers first), or null.
  CReader_StatusHost* GetNavigationOverride() const;
  // Borrowed: the find dialog of text mode while it is open.
  FwFindReplaceDialog* GetFindDialog() const { return find_dialog_; }
  int32_t GetSaveDepth() const { return save_depth_; }
  // Prints the document through a print job of the view's print source:
  // mode 1 prints every page at once with the options the print dialog
  // saved, 0 shows the print dialog.
  void PrintDocument(int32_t mode);
  // Borrowed: the view's print source, made on first use, kept until the
  // view ends.
  CReader_PrintSource* GetPrintSource();
  void NotifyRotation();

  // CPDF_TVPreviewOwner.
  HWND GetOwnerWindow() override { return m_hWnd; }
  CReader_Document* GetAppDocument() override;
  CReader_DocView* GetReaderDocView() override { return doc_view_.get(); }
  int32_t GetViewCurrentPage() override { return current_page_; }
  int32_t IsFullScreen() override { return full_screen_active_; }
  void OnZoomChanged(double factor) override;
  int32_t AreRulersShown() override;
  void UpdateRulers(int32_t origin_x, int32_t origin_y, double scale) override;
  void ResetCursorMarks() override;
  int32_t TranslateViewKey(UINT key, UINT flags) override;
  void ShowPageContextMenu(POINT screen) override;
  void PauseAutoScroll() override;
  void ResumeAutoScroll() override;
  void SelectPageInBox() override;
  void DrawCursorMarks(int32_t x, int32_t y) override;
  int32_t IsRulerDragging() override;
  int32_t AreGuidesShown() override;
  void SetGuidesShown(int32_t shown) override;
  // The navigation panels of the view's frame hear the new current page.
  void AnnouncePageToPanels(int32_t page) override;

  // Framework overrides.
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL activate, FwView* activate_view, FwView* deactivate_view) override;
  void OnUpdate(FwView* sender, LPARAM hint, FwObject* hint_object) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(FwWnd* old) override;
  BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnDestroy() override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  // The active document view's answers to the document's operations (its
  // open action), installed for the object model by every view.
  static IReader_PDFViewHost* ActivePDFViewHost();

  // The object model's questions of a document view.
  class ViewHost : public IReader_ViewHost {
   public:
    explicit ViewHost(CPDFView* view) : view_(view) {}
    void GoToPage(int32_t page_index, CPDF_Array* dest) override;
    IReader_PageWindow* GetPageWindow() override;
    void NotifyFrame() override;
    int32_t GoesToPageBeforeCentring() override { return 0; }
    HWND GetWindowHandle() override { return view_->m_hWnd; }
    CReader_PrintSource* GetPrintSource() override { return view_->GetPrintSource(); }

   private:
    CPDFView* view_;
  };
  // What printing asks of the view.
  class PrintView : public IReader_PrintView {
   public:
    explicit PrintView(CPDFView* view) : view_(view) {}
    IReader_Document* GetPrintDocument() override;
    bool GetDocumentPath(CKL_WideString& path) override;
    int32_t GetCurrentPageIndex() override { return view_->current_page_; }
    bool GetPageViewRect(int32_t page_index, CKL_FloatRect* rect) override;
    bool GetLayoutValues(int32_t* first, int32_t* third) override;
    void* GetPageWindowData() override;

   private:
    CPDFView* view_;
  };
  // The document's initial view and open action ask these.
  class PDFViewHost : public IReader_PDFViewHost {
   public:
    explicit PDFViewHost(CPDFView* view) : view_(view) {}
    int32_t GetCurrentPageIndex() override { return view_->current_page_; }
    void GoToPage(int32_t index, CPDF_Array* destination) override {
      view_->GoToPage(index, destination);
    }
    void SetDocHidesToolbar(int32_t flag) override { view_->hide_toolbar_request_ = flag; }
    void SetDocHidesMenuBar(int32_t flag) override { view_->hide_menu_bar_request_ = flag; }
    void HideMainFrameToolbars() override;
    void HideMainFrameMenuBar() override;
    void CenterMainFrame() override {}
    void ShowNavigationPanel(const CKL_ByteString& name) override;
    void SetFullScreenRequested() override { view_->requested_by_document_ = 1; }
    void PostCommand(uint32_t id) override;
    void SetLayoutPosition(int32_t position, bool first_page_right) override;

   private:
    CPDFView* view_;
  };

  // Page insertions and deletions of the view's document: a running
  // page-list worker stops before the pages change, and the strings are
  // rebuilt after.
  class PageEditListener : public CReader_DocChangeListener {
   public:
    explicit PageEditListener(CPDFView* view) : view_(view) {}
    void OnPagesWillInsert(IReader_Document* doc, int32_t, int32_t) override { Stop(doc); }
    void OnPagesDidInsert(IReader_Document* doc, int32_t, int32_t) override { Rebuild(doc); }
    void OnPagesWillDelete(IReader_Document* doc, int32_t, int32_t) override { Stop(doc); }
    void OnPagesDidDelete(IReader_Document* doc, int32_t, int32_t) override { Rebuild(doc); }

   private:
    bool Mine(IReader_Document* doc) const;
    void Stop(IReader_Document* doc);
    void Rebuild(IReader_Document* doc);
    CPDFView* view_;
  };

  void OnCurrentPageMessage(int32_t page);
  void StartPageListWorker();
  void OnPageListDone();
  // Sets the stop flag and waits for a running worker; the strings it
  // built are dropped.
  void StopPageListWorker();
  static UINT PageListWorkerProc(LPVOID param);
  // The strings of count pages (stops early on the stop flag).
  std::vector<CKL_WideString> BuildPageNumberList(int32_t count, bool labels);
  CKL_WideString PageNumberString(int32_t page, int32_t count, bool labels);
  bool UsesPageLabels();
  HWND PageNumberBox() const;
  // True when the box lists exactly page_strings_, in order.
  bool BoxListsPageStrings(HWND box);
  // After page_strings_ went into the box (`added`: every entry taken):
  // keeps that the box lists them where that follows from how it was
  // filled.
  void NoteFilledBox(HWND box, bool added);
  void OnFinishOpening(WPARAM restored);
  void OnReopenAfterSave(WPARAM wParam, LPARAM lParam);
  // The find dialog's registered message.
  void OnFindReplaceMessage(WPARAM wParam, LPARAM lParam);
  bool CanShowText() const;

  // Fields in their documented order.
  int32_t hide_toolbar_request_ = 0;
  int32_t hide_menu_bar_request_ = 0;
  bool asks_to_hide_toolbars_ = false;
  bool toolbar_host_on_ = false;
  bool asks_to_hide_menu_bar_ = false;
  int32_t panels_shown_ = 1;
  int32_t full_screen_active_ = 0;
  intptr_t full_screen_prepared_ = 0;
  FwFindReplaceDialog* find_dialog_ = nullptr;  // deletes itself with its window
  int32_t find_kind_ = 1;
  int32_t requested_by_document_ = 0;
  int32_t skip_initial_view_ = 0;
  FwThread* page_list_worker_ = nullptr;  // owned (not auto-deleting)
  int32_t worker_may_start_ = 1;
  std::atomic<int32_t> worker_stop_{0};
  int32_t current_page_ = 0;
  CReader_Tool* mode_switch_tool_ = nullptr;
  double saved_zoom_ = 1.0;
  int32_t saved_zoom_kind_ = 3;
  int32_t saved_layout_ = 0;
  int32_t saved_facing_ = 0;
  std::unique_ptr<CPDF_DisplayPageView> display_view_;
  std::unique_ptr<CReader_TextViewer> text_viewer_;
  int32_t save_depth_ = 0;
  std::unique_ptr<CReader_DocView> doc_view_;
  std::unique_ptr<CPDF_PageLabel> page_labels_;
  std::unique_ptr<std::vector<CKL_WideString>> page_strings_;
  // Counts the lists page_strings_ has held, so that a compare of the box
  // with one list is not taken for another.
  uint64_t page_strings_generation_ = 0;
  // What the page-number box was last found to list: whether the box of
  // that content stamp (plat::ListContentStamp) held that generation of
  // the strings. Spares reading every entry back at each toolbar update.
  struct PageBoxListing {
    HWND box = nullptr;
    uint64_t stamp = 0;
    uint64_t generation = 0;
    bool lists = false;
  };
  PageBoxListing page_box_listing_;
  int32_t logical_numbers_ = 0;
  // The worker's input and output: read and written by the worker only
  // while it runs, taken by the UI thread after it ended.
  int32_t worker_count_ = 0;
  bool worker_labels_ = false;
  std::vector<CKL_WideString> worker_strings_;
  ViewHost view_host_{this};
  PDFViewHost pdf_view_host_{this};
  PrintView print_view_{this};
  std::unique_ptr<CReader_ViewPrintSource> print_source_;
  PageEditListener page_edit_listener_{this};
  bool page_edit_listening_ = false;
};

#endif  // SHELL_DOCUMENT_CPDFVIEW_H_
