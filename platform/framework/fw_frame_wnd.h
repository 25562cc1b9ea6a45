// Frame windows: the window around a document's views (or the program's
// main window), with its menu, accelerators, title, control bars and the
// layout that gives the rest of its client area to the pane 0xE900.
//
// Routing of commands: the active view (which offers its document and
// template), then the frame, then the application. A frame object deletes
// itself after its window is gone; when that window was the application's
// main window, WM_QUIT (0) is posted and the main window cleared.
#ifndef PLATFORM_FRAMEWORK_FW_FRAME_WND_H_
#define PLATFORM_FRAMEWORK_FW_FRAME_WND_H_

#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_wnd.h"

class FwControlBar;
class FwDocTemplate;
class FwDocument;
class FwFrameWnd;
class FwView;

// What a frame's creation passes on to its client area.
struct FwCreateContext {
  const FwRuntimeClass* new_view_class = nullptr;  // the view to make, or null
  FwDocument* current_doc = nullptr;               // the document it shows
  FwDocTemplate* new_doc_template = nullptr;
  FwView* last_view = nullptr;
  FwFrameWnd* current_frame = nullptr;
};

// The layout record of WM_SIZEPARENT: each bar takes its strip off rect
// and moves itself through the deferred-position batch.
// Where a layout put one bar: its rectangle in its parent's coordinates
// and, for a bar in a row of a dock bar, that row (else -1).
struct FwBarPlace {
  HWND bar;
  RECT rect;
  int row;
};

struct FwSizeParentParams {
  HDWP hdwp;
  RECT rect;  // what is left
  SIZE size;  // the total size the bars take (with reposQuery)
  BOOL stretch;
  // A query pass (no hdwp) with a record: each bar's handler appends where
  // the layout would put the bars it places, moving nothing.
  std::vector<FwBarPlace>* record = nullptr;
};

// RepositionBars' modes.
inline constexpr UINT FW_REPOS_DEFAULT = 0, FW_REPOS_QUERY = 1, FW_REPOS_EXTRA = 2;

class FwFrameWnd : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  FwFrameWnd() = default;
  ~FwFrameWnd() override;

  // Registers a class with the icon of id, loads the menu and accelerators
  // of id when they exist, takes the title from the first '\n' field of
  // string id, and creates the window (PreCreateWindow first). The context
  // reaches OnCreateClient. FALSE when the window was not made.
  virtual BOOL LoadFrame(UINT id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         FwWnd* parent = nullptr, FwCreateContext* context = nullptr);
  using FwWnd::Create;
  BOOL Create(LPCWSTR class_name, LPCWSTR title, DWORD style, const RECT& rect,
              FwWnd* parent = nullptr, HMENU menu = nullptr, DWORD ex_style = 0,
              FwCreateContext* context = nullptr);
  // The base makes the view of context->new_view_class as pane 0xE900.
  virtual BOOL OnCreateClient(CREATESTRUCTW* cs, FwCreateContext* context);
  // Returns the view made from context->new_view_class (borrowed; it
  // deletes itself with its window), or null.
  FwWnd* CreateView(FwCreateContext* context, UINT id = FW_IDW_PANE_FIRST);

  // Layout.
  virtual void RecalcLayout(BOOL notify = TRUE);
  // Lays out at the next idle time.
  void DelayRecalcLayout(BOOL notify = TRUE);
  // While a hold is taken, RecalcLayout moves nothing: it marks the layout
  // pending and notes where it would put each shown bar; the last
  // ReleaseLayout runs it once when it was asked for. For building many
  // bars in a row, where only the final arrangement counts. A bar hidden
  // during the hold gets the place the last layout asked for while it was
  // shown (as if every layout had run), at its hide (ShowControlBar,
  // PlaceHeldBar) or at the release.
  void HoldLayout() { ++layout_holds_; }
  void ReleaseLayout();
  BOOL IsLayoutHeld() const { return layout_holds_ > 0; }
  // Runs a layout asked for during a hold now, keeping the hold; for
  // callers about to read the bars' places. Does nothing when no layout is
  // pending.
  void FlushHeldLayout();
  // During a hold: moves the bar to the place noted for it, if any; for a
  // bar about to be hidden. Does nothing otherwise.
  void PlaceHeldBar(HWND bar);
  // WM_SIZEPARENT to every child bar in z-order, each taking its strip off
  // the client rectangle (or *client), all moves in one deferred batch; the
  // rest goes to the child id_left_over. With FW_REPOS_QUERY nothing moves
  // and *param receives the rectangle left.
  void RepositionBars(UINT first, UINT last, UINT id_left_over, UINT mode = FW_REPOS_DEFAULT,
                      RECT* param = nullptr, const RECT* client = nullptr, BOOL stretch = TRUE);
  void ShowControlBar(FwControlBar* bar, BOOL show, BOOL delay);
  // Borrowed: the bar child with that id, or null.
  FwControlBar* GetControlBar(UINT id);
  // Borrowed: the bar 0xE801, or null.
  virtual FwWnd* GetMessageBar();
  // The prompt of a command: the first line of string id.
  virtual void GetMessageString(UINT id, CKL_WideString& text) const;
  void SetMessageText(LPCWSTR text);
  void SetMessageText(UINT id);

  // The active view. SetActiveView tells the old and the new view (when
  // notify) and gives the new one the focus.
  FwView* GetActiveView() const { return active_view_; }
  void SetActiveView(FwView* view, BOOL notify = TRUE);
  virtual FwDocument* GetActiveDocument();
  // The frame itself; an MDI frame answers its active child.
  virtual FwFrameWnd* GetActiveFrame() { return this; }
  // -1 shows the window (restoring it when iconic).
  virtual void ActivateFrame(int cmd = -1);
  // The first view becomes active when none is; when visible, every
  // descendant gets WM_INITIALUPDATE and the frame is activated (with the
  // application's show command for the main window, once).
  virtual void InitialUpdateFrame(FwDocument* doc, BOOL make_visible);
  // With FWS_ADDTOTITLE: "document - title" under FWS_PREFIXTITLE, else
  // "title - document", the document's title with ":n" among several
  // frames.
  virtual void OnUpdateFrameTitle(BOOL add_to_title);
  void UpdateFrameTitleForDocument(LPCWSTR document_name);
  const CKL_WideString& GetTitle() const { return m_strTitle; }
  void SetTitle(LPCWSTR title) { m_strTitle = title; }

  // Disables (counted) the popups the frame owns while a modal state
  // lasts; the last enable gives them back.
  virtual void EnableModeless(BOOL enable);
  virtual HACCEL GetDefaultAccelerator() { return m_hAccelTable; }
  // *flag becomes true when the object is deleted (a failed creation may
  // delete it); null stops watching.
  void WatchDeletion(bool* flag) { deletion_flag_ = flag; }

  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
  // Routes the notification; a tooltip's TTN_NEEDTEXT that nothing handled
  // gets the text after the first '\n' of the string whose id is the
  // tool's (its window's id for a window tool).
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnClose() override;
  void OnDestroy() override;
  void OnNcDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnSetFocus(FwWnd* old) override;
  void OnInitMenuPopup(HMENU popup, UINT index, BOOL system_menu) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;

  BOOL m_bAutoMenuEnable = TRUE;
  int m_nWindow = -1;  // the frame's number among its document's frames (0: alone)
  HMENU m_hMenuDefault = nullptr;
  HACCEL m_hAccelTable = nullptr;
  CKL_WideString m_strTitle;
  UINT m_nIDHelp = 0;          // the resource id of LoadFrame
  UINT m_nIdleMenuPrompt = 0;  // the string shown when no menu item is selected

 protected:
  // The record of the creation in progress, for OnCreate.
  FwCreateContext* creation_context_ = nullptr;
  BOOL layout_pending_ = FALSE;
  BOOL in_layout_ = FALSE;
  int layout_holds_ = 0;

  // Moves a bar to a noted place; the kit's frames also restore its row.
  virtual void ApplyBarPlace(const FwBarPlace& place);

 private:
  // Notes where a layout now would put each shown bar (held_places_).
  void NoteHeldPlaces();
  void OnMenuSelect(UINT item, UINT flags, HMENU menu);
  FwView* active_view_ = nullptr;
  CKL_WideString tip_text_;  // the last tooltip text answered
  bool* deletion_flag_ = nullptr;
  int modeless_disabled_ = 0;
  std::vector<HWND> disabled_popups_;
  std::vector<FwBarPlace> held_places_;
};

// Holds a frame's layout for a scope (FwFrameWnd::HoldLayout).
class FwLayoutHold {
 public:
  explicit FwLayoutHold(FwFrameWnd* frame) : frame_(frame) {
    if (frame_) frame_->HoldLayout();
  }
  ~FwLayoutHold() {
    if (frame_) frame_->ReleaseLayout();
  }
  FwLayoutHold(const FwLayoutHold&) = delete;
  FwLayoutHold& operator=(const FwLayoutHold&) = delete;

 private:
  FwFrameWnd* frame_;
};

// The name of a registered frame window class with that icon (null for
// none), registered once per icon. Borrowed: static. Null when the class
// could not be registered.
LPCWSTR FwRegisterFrameClass(HICON icon);

// The nearest framework frame above a window (not the window itself), or
// null. Borrowed.
FwFrameWnd* FwGetParentFrame(HWND hwnd);

#endif  // PLATFORM_FRAMEWORK_FW_FRAME_WND_H_
