// Framework windows: one FwWnd per window handle, found through the window
// record's framework slot.
//
// The framework's window procedure makes the object's module current,
// records the message being handled (Default passes that record, not the
// handler's arguments), and calls WindowProc, which cracks the message into
// a virtual handler (OnCreate, OnSize, OnPaint ...) or OnMessage. Each base
// handler calls Default, so an override that does not handle a message
// leaves it to the window's previous procedure or DefWindowProcW.
// WM_COMMAND and WM_NOTIFY from a control are first reflected to the
// control's own object; menus, accelerators and the rest route through
// OnCmdMsg. After WM_NCDESTROY the object is detached and PostNcDestroy
// runs, once no handler of the window is on the stack any more.
#ifndef PLATFORM_FRAMEWORK_FW_WND_H_
#define PLATFORM_FRAMEWORK_FW_WND_H_

#include "platform/com/oleacc_api.h"
#include "platform/framework/fw_cmd_target.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_owner_draw.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

class FwModuleState;
struct TTTOOLINFOW;
class FwDataExchange;

// RunModalLoop flags.
inline constexpr DWORD FW_MLF_NOIDLEMSG = 0x0001, FW_MLF_NOKICKIDLE = 0x0002,
                       FW_MLF_SHOWONIDLE = 0x0004;

class FwWnd : public FwCmdTarget {
 public:
  static const FwRuntimeClass kClass;
  static const FwCmdMap kCommandMap;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  FwWnd();
  // Destroys a window still attached. The one virtual defined out of line:
  // it keeps this class's own table and type information in the library.
  //
  // The other virtuals are defined in the class, the larger ones as calls
  // of private members of the library: a derived class's table then points
  // at its own module's copies, which the loader binds without a lookup.
  // Each slot holding a function of this library would instead be a symbol
  // looked up and written at every start, some 85 slots in each of the
  // program's few hundred window classes.
  ~FwWnd() override;
  FwWnd(const FwWnd&) = delete;
  FwWnd& operator=(const FwWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return GetSafeHwnd(); }  // NOLINT: handle conversion by design

  // The permanent object of the current module, else a temporary object
  // owned by the thread and deleted at its next idle time. Null for a null
  // or dead handle. Borrowed.
  static FwWnd* FromHandle(HWND hwnd);
  // The permanent object of the current module only.
  static FwWnd* FromHandlePermanent(HWND hwnd);

  // Creation. PreCreateWindow may change the record or refuse (FALSE); a
  // missing class name gets the framework's default window class.
  BOOL CreateEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style,
                const RECT& rect, HWND parent, UINT_PTR id_or_menu, LPVOID param = nullptr);
  virtual BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                      FwWnd* parent, UINT id, LPVOID param = nullptr) {
    return CreateEx(0, class_name, window_name, style | WS_CHILD, rect,
                    parent ? parent->m_hWnd : nullptr, id, param);
  }
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs) { return TRUE; }
  virtual BOOL DestroyWindow() { return m_hWnd && ::DestroyWindow(m_hWnd); }

  // Binds the object to a window without changing its procedure.
  BOOL Attach(HWND hwnd);
  HWND Detach();
  // Replaces the window's procedure with the framework's; Default then
  // calls the old one.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, FwWnd* parent);
  HWND UnsubclassWindow();
  virtual void PreSubclassWindow() {}

  // Dispatch.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
      result = DefWindowProc(message, wParam, lParam);
    }
    return result;
  }
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return CrackMessage(message, wParam, lParam, result);
  }
  // The subclassed previous procedure, else DefWindowProcW.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
  }
  // Passes the message being handled (the thread's current-message record).
  LRESULT Default();
  // Private, registered and untabled messages; FALSE lets DefWindowProc run.
  virtual BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return FALSE;
  }
  virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
  virtual void PostNcDestroy() {}

  // The thread's record of the message being handled. Borrowed: valid
  // until the next message.
  static const MSG* GetCurrentMessage();
  static void SetCurrentMessage(const MSG& msg);

  // Notifications.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam) { return RouteCommand(wParam, lParam); }
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return RouteNotify(lParam, result);
  }
  // A notification of this control that its parent reflects back to it
  // (WM_COMMAND or WM_NOTIFY); TRUE consumes it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return DispatchChildNotify(message, wParam, lParam, result);
  }
  // The control's own brush for WM_CTLCOLOR*, null to leave it to the
  // parent's default.
  virtual HBRUSH CtlColor(HDC dc, UINT ctl_type) { return nullptr; }
  virtual void DrawItem(DRAWITEMSTRUCT* item) { (void)item; }
  virtual void MeasureItem(MEASUREITEMSTRUCT* item) { (void)item; }
  virtual int CompareItem(COMPAREITEMSTRUCT* item) { return 0; }
  virtual void DeleteItem(DELETEITEMSTRUCT* item) { (void)item; }

  // Modal loops over the layer's nested loop (the owner is disabled, the
  // loop's messages are pre-translated, WM_KICKIDLE reaches the window at
  // idle). Answers EndModalLoop's result, or -1 when the window died or the
  // loop ended on WM_QUIT (posted again for the outer loop).
  int RunModalLoop(DWORD flags = 0);
  virtual BOOL ContinueModal() { return in_modal_; }
  virtual void EndModalLoop(int result) { EndModalRun(result); }

  // The window a modal box or dialog should be owned by: the top-level
  // parent of `parent` (the main window when it is null), then that
  // window's last active popup; never a child window. Borrowed as
  // FromHandle's answer; null when there is none. With top_to_reenable
  // given, a top-level window that is enabled and is not the owner itself
  // is disabled and reported there for the caller to enable again (else
  // null).
  static FwWnd* GetSafeOwner(FwWnd* parent = nullptr, HWND* top_to_reenable = nullptr);
  static HWND GetSafeOwnerHwnd(HWND parent, HWND* top_to_reenable);
  // Asked by FwApp::EnableModeless: a frame disables or enables the
  // modeless windows it owns (floating bars, modeless dialogs).
  virtual void EnableModeless(BOOL enable) { (void)enable; }

  // Data exchange: DoDataExchange with the direction (save: controls to
  // members, checked). FALSE when a conversion or check failed; the
  // failing control then has the focus and the user has been told.
  BOOL UpdateData(BOOL save = TRUE);
  virtual void DoDataExchange(FwDataExchange* dx) { (void)dx; }

  // Handlers (each base calls Default).
  virtual int OnCreate(CREATESTRUCTW* cs) { return static_cast<int>(Default()); }
  virtual BOOL OnNcCreate(CREATESTRUCTW* cs) { return static_cast<BOOL>(Default()); }
  virtual void OnDestroy() { Default(); }
  virtual void OnNcDestroy() { Default(); }
  virtual void OnClose() { Default(); }
  virtual void OnSize(UINT type, int cx, int cy) { Default(); }
  virtual void OnMove(int x, int y) { Default(); }
  virtual void OnPaint() { Default(); }
  virtual BOOL OnEraseBkgnd(HDC dc) { return static_cast<BOOL>(Default()); }
  virtual void OnNcPaint() { Default(); }
  virtual LRESULT OnNcHitTest(POINT screen) { return Default(); }
  virtual void OnTimer(UINT_PTR id) { Default(); }
  virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags) { Default(); }
  virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags) { Default(); }
  virtual void OnChar(UINT ch, UINT repeat, UINT flags) { Default(); }
  virtual void OnSysKeyDown(UINT vk, UINT repeat, UINT flags) { Default(); }
  virtual void OnMouseMove(UINT flags, POINT point) { Default(); }
  virtual void OnLButtonDown(UINT flags, POINT point) { Default(); }
  virtual void OnLButtonUp(UINT flags, POINT point) { Default(); }
  virtual void OnLButtonDblClk(UINT flags, POINT point) { Default(); }
  virtual void OnRButtonDown(UINT flags, POINT point) { Default(); }
  virtual void OnRButtonUp(UINT flags, POINT point) { Default(); }
  virtual void OnRButtonDblClk(UINT flags, POINT point) { Default(); }
  virtual void OnMButtonDown(UINT flags, POINT point) { Default(); }
  virtual void OnMButtonUp(UINT flags, POINT point) { Default(); }
  virtual BOOL OnMouseWheel(UINT flags, short delta, POINT screen) {
    return static_cast<BOOL>(Default());
  }
  virtual BOOL OnSetCursor(FwWnd* wnd, UINT hit_test, UINT message) {
    return static_cast<BOOL>(Default());
  }
  virtual void OnSetFocus(FwWnd* old) { Default(); }
  virtual void OnKillFocus(FwWnd* next) { Default(); }
  virtual void OnActivate(UINT state, FwWnd* other, BOOL minimized) { Default(); }
  virtual int OnMouseActivate(FwWnd* top, UINT hit_test, UINT message) {
    return static_cast<int>(Default());
  }
  virtual void OnCaptureChanged(FwWnd* wnd) { Default(); }
  // WM_CTLCOLOR*: the base reflects the request to the control (CtlColor)
  // and answers its brush, else Default's.
  virtual HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
    return ReflectCtlColor(dc, control, ctl_type);
  }
  virtual void OnDrawItem(int id, DRAWITEMSTRUCT* item) { ReflectDrawItem(item); }
  virtual void OnMeasureItem(int id, MEASUREITEMSTRUCT* item) { ReflectMeasureItem(item); }
  virtual int OnCompareItem(int id, COMPAREITEMSTRUCT* item) { return ReflectCompareItem(item); }
  virtual void OnDeleteItem(int id, DELETEITEMSTRUCT* item) { ReflectDeleteItem(item); }
  virtual void OnInitMenuPopup(HMENU popup, UINT index, BOOL system_menu) { Default(); }
  virtual void OnContextMenu(FwWnd* wnd, POINT screen) { Default(); }
  // The scroll-bar control's object, or null for the window's own bar.
  virtual void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) { Default(); }
  virtual void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) { Default(); }
  virtual void OnSysCommand(UINT id, LPARAM lParam) { Default(); }
  virtual void OnWindowPosChanged(WINDOWPOS* pos) { Default(); }
  virtual void OnWindowPosChanging(WINDOWPOS* pos) { Default(); }
  virtual void OnGetMinMaxInfo(MINMAXINFO* info) { Default(); }
  virtual void OnShowWindow(BOOL show, UINT status) { Default(); }
  virtual void OnEnable(BOOL enable) { Default(); }
  virtual void OnSysColorChange() { Default(); }
  virtual void OnSettingChange(UINT flags, LPCWSTR section) { Default(); }
  virtual void OnDropFiles(HANDLE drop) { Default(); }
  virtual BOOL OnCopyData(FwWnd* from, COPYDATASTRUCT* data) {
    return static_cast<BOOL>(Default());
  }
  virtual BOOL OnHelpInfo(HELPINFO* info) { return static_cast<BOOL>(Default()); }

  // Accessibility. WM_GETOBJECT reaches OnGetObject; with accessibility
  // enabled its base answers OBJID_CLIENT with the window's accessible
  // object (made on the first request and kept), else Default(). That
  // object passes each IAccessible call to the virtuals below, whose bases
  // answer through the window's standard client object; it is disconnected
  // (CO_E_OBJNOTCONNECTED) and released at WM_NCDESTROY.
  virtual LRESULT OnGetObject(DWORD flags, LONG object_id) {
    return AnswerGetObject(flags, object_id);
  }
  void EnableActiveAccessibility() { accessibility_enabled_ = true; }
  virtual HRESULT get_accParent(IDispatch** parent) {
    return Standard(&IAccessible::get_accParent, parent);
  }
  virtual HRESULT get_accChildCount(LONG* count) {
    return Standard(&IAccessible::get_accChildCount, count);
  }
  virtual HRESULT get_accChild(VARIANT child, IDispatch** out) {
    return Standard(&IAccessible::get_accChild, child, out);
  }
  virtual HRESULT get_accName(VARIANT child, BSTR* name) {
    return Standard(&IAccessible::get_accName, child, name);
  }
  virtual HRESULT get_accValue(VARIANT child, BSTR* value) {
    return Standard(&IAccessible::get_accValue, child, value);
  }
  virtual HRESULT get_accDescription(VARIANT child, BSTR* description) {
    return Standard(&IAccessible::get_accDescription, child, description);
  }
  virtual HRESULT get_accRole(VARIANT child, VARIANT* role) {
    return Standard(&IAccessible::get_accRole, child, role);
  }
  virtual HRESULT get_accState(VARIANT child, VARIANT* state) {
    return Standard(&IAccessible::get_accState, child, state);
  }
  virtual HRESULT get_accHelp(VARIANT child, BSTR* help) {
    return Standard(&IAccessible::get_accHelp, child, help);
  }
  virtual HRESULT get_accHelpTopic(BSTR* help_file, VARIANT child, LONG* topic) {
    return Standard(&IAccessible::get_accHelpTopic, help_file, child, topic);
  }
  virtual HRESULT get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return Standard(&IAccessible::get_accKeyboardShortcut, child, shortcut);
  }
  virtual HRESULT get_accFocus(VARIANT* child) {
    return Standard(&IAccessible::get_accFocus, child);
  }
  virtual HRESULT get_accSelection(VARIANT* children) {
    return Standard(&IAccessible::get_accSelection, children);
  }
  virtual HRESULT get_accDefaultAction(VARIANT child, BSTR* action) {
    return Standard(&IAccessible::get_accDefaultAction, child, action);
  }
  virtual HRESULT accSelect(LONG flags, VARIANT child) {
    return Standard(&IAccessible::accSelect, flags, child);
  }
  virtual HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) {
    return Standard(&IAccessible::accLocation, left, top, width, height, child);
  }
  virtual HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    return Standard(&IAccessible::accNavigate, direction, start, end);
  }
  virtual HRESULT accHitTest(LONG x, LONG y, VARIANT* child) {
    return Standard(&IAccessible::accHitTest, x, y, child);
  }
  virtual HRESULT accDoDefaultAction(VARIANT child) {
    return Standard(&IAccessible::accDoDefaultAction, child);
  }
  virtual HRESULT put_accName(VARIANT child, BSTR name) {
    return Standard(&IAccessible::put_accName, child, name);
  }
  virtual HRESULT put_accValue(VARIANT child, BSTR value) {
    return Standard(&IAccessible::put_accValue, child, value);
  }

  // Tree.
  FwWnd* GetParent() const;
  FwWnd* GetTopLevelParent() const;
  FwWnd* GetOwner() const;
  FwWnd* GetDlgItem(int id) const;
  // Sends to every child, and their children too when deep.
  void SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep = TRUE);

  // Thin forwards of the Win32 calls.
  LRESULT SendMessage(UINT m, WPARAM wp = 0, LPARAM lp = 0) {
    return SendMessageW(m_hWnd, m, wp, lp);
  }
  BOOL PostMessage(UINT m, WPARAM wp = 0, LPARAM lp = 0) { return PostMessageW(m_hWnd, m, wp, lp); }
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) {
    return ::MoveWindow(m_hWnd, x, y, w, h, repaint);
  }
  BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
  }
  BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
  BOOL GetWindowRect(RECT* rect) const { return ::GetWindowRect(m_hWnd, rect); }
  void Invalidate(BOOL erase = TRUE);
  BOOL UpdateWindow();
  UINT_PTR SetTimer(UINT_PTR id, UINT ms, TIMERPROC proc = nullptr) {
    return ::SetTimer(m_hWnd, id, ms, proc);
  }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  BOOL SetWindowText(LPCWSTR text) { return ::SetWindowTextW(m_hWnd, text); }
  BOOL SetWindowTextW(LPCWSTR text) { return ::SetWindowTextW(m_hWnd, text); }
  // Borrowed as FromHandle's answer.
  FwWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  FwWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  void InvalidateRect(const RECT* rect, BOOL erase = TRUE) {
    ::InvalidateRect(m_hWnd, rect, erase);
  }
  void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
  void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
  void ScreenToClient(RECT* rect) const;
  void ClientToScreen(RECT* rect) const;
  void SetFont(HFONT font, BOOL redraw = TRUE) {
    SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
  }
  HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }
  // Removes then adds style bits; with flags, also SetWindowPos(flags |
  // SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE) so a frame
  // change shows. FALSE when nothing changed.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  DWORD GetStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }

  // Tooltips: while on, the thread's tooltip follows the mouse over the
  // window and asks OnToolHitTest which tool lies under it; the tool's
  // text is asked of its window (TTN_NEEDTEXT). FALSE: it was off.
  BOOL EnableToolTips(BOOL enable = TRUE);
  BOOL IsToolTipEnabled() const { return tooltips_enabled_; }
  // The tool at a client point: its id, or -1 for none; ti (cbSize set)
  // receives the tool. The base answers the enabled visible child window
  // under the point (the deepest one) as a TTF_IDISHWND tool with a text
  // callback to this window.
  virtual INT_PTR OnToolHitTest(POINT point, TTTOOLINFOW* ti) const {
    return ChildToolHitTest(point, ti);
  }

  // The module that created or attached the object; its procedure runs
  // with that module current. Borrowed.
  FwModuleState* GetModuleState() const { return module_; }

  // Hosted controls: an in-process object of the class that makes its own
  // child window (plat::IWindowedControl, platform/com/ole_control.h). The
  // control's window becomes this object's window (attached, not
  // subclassed: the control keeps its own procedure) with the parent, id,
  // style and rectangle given; the window name is not used. The class is
  // a class id, or a braced class id or ProgID as text. FALSE, with no
  // window and no object, when this object already has a window, the class
  // is not registered, lacks the interface or cannot make its window.
  BOOL CreateControl(REFCLSID clsid, LPCWSTR window_name, DWORD style, const RECT& rect,
                     FwWnd* parent, UINT id);
  BOOL CreateControl(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect,
                     FwWnd* parent, UINT id);
  // Borrowed: the hosted control's object, null when none; valid until
  // this object is deleted (the control's window is destroyed first).
  IUnknown* GetControlUnknown() { return control_.Get(); }

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the procedure subclassing replaced

 private:
  friend struct FwWndDispatch;
  friend LRESULT FwWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL ReflectChildNotify(HWND child, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // The bases of the larger virtuals above.
  BOOL CrackMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  BOOL RouteCommand(WPARAM wParam, LPARAM lParam);
  BOOL RouteNotify(LPARAM lParam, LRESULT* result);
  BOOL DispatchChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  void EndModalRun(int result);
  HBRUSH ReflectCtlColor(HDC dc, FwWnd* control, UINT ctl_type);
  void ReflectDrawItem(DRAWITEMSTRUCT* item);
  void ReflectMeasureItem(MEASUREITEMSTRUCT* item);
  int ReflectCompareItem(COMPAREITEMSTRUCT* item);
  void ReflectDeleteItem(DELETEITEMSTRUCT* item);
  LRESULT AnswerGetObject(DWORD flags, LONG object_id);
  INT_PTR ChildToolHitTest(POINT point, TTTOOLINFOW* ti) const;

  FwModuleState* module_ = nullptr;
  bool temporary_ = false;
  bool tooltips_enabled_ = false;
  int dispatch_depth_ = 0;
  bool post_nc_destroy_pending_ = false;
  int modal_result_ = -1;
  bool in_modal_ = false;
  // Accessibility: the object clients hold and the standard client object
  // the bases answer through.
  IAccessible* StandardClientObject();
  // The standard client object's answer, CO_E_OBJNOTCONNECTED once the
  // window is gone.
  template <typename... Params, typename... Args>
  HRESULT Standard(HRESULT (IAccessible::*member)(Params...), Args... args) {
    IAccessible* standard = StandardClientObject();
    if (!standard) return CO_E_OBJNOTCONNECTED;
    return (standard->*member)(args...);
  }
  void DisconnectAccessibility();
  bool accessibility_enabled_ = false;
  plat::ComPtr<IAccessible> accessible_;
  plat::ComPtr<IAccessible> standard_client_;
  // The hosted control's object, released after the window (members go
  // after the destructor's body).
  plat::ComPtr<IUnknown> control_;
};

// The framework's window procedure (one for every FwWnd).
LRESULT FwWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The framework's default window class (a white-backed class with double
// clicks), registered on first use; its name.
LPCWSTR FwDefaultWindowClass();

// The routing of a dialog: the dialog's own tables, then its owner's (or
// parent's) object, then the current application.
BOOL FwRouteDialogCommand(FwWnd* dialog, UINT id, int code, void* extra, FwHandlerInfo* info);

#endif  // PLATFORM_FRAMEWORK_FW_WND_H_
