#include "platform/framework/fw_frame_wnd.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "platform/controls/controls_api.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_control_bar.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_messages.h"
#include "platform/framework/fw_view.h"
#include "platform/framework/internal/fw_frame_list.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"

const FwRuntimeClass FwFrameWnd::kClass = FwRuntimeClassOf<FwFrameWnd, FwWnd>("FwFrameWnd");
const FwCmdMap FwFrameWnd::kCommandMap{&FwWnd::kCommandMap, {}};

namespace {

// CreateEx turns this into x = y = CW_USEDEFAULT with a zero size, which
// PreCreateWindow reads as "the system's default size".
constexpr RECT kDefaultFrameRect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};

// The first '\n' field of a string.
CKL_WideString FirstLine(const CKL_WideString& text) {
  const int nl = text.Find(u'\n');
  return nl < 0 ? text : text.Left(nl);
}

}  // namespace

// One window class per frame icon.
LPCWSTR FwRegisterFrameClass(HICON icon) {
  static std::mutex mutex;
  static std::set<std::u16string>* names = new std::set<std::u16string>;
  std::u16string text = u"FwFrameWnd";
  if (icon) {
    const auto value = reinterpret_cast<uintptr_t>(icon);
    char buffer[24];
    snprintf(buffer, sizeof buffer, ":%llx", static_cast<unsigned long long>(value));
    for (const char* p = buffer; *p; ++p) text += static_cast<char16_t>(*p);
  }
  std::lock_guard<std::mutex> lock(mutex);
  auto it = names->find(text);
  if (it == names->end()) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = text.c_str();
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
    it = names->insert(text).first;
  }
  return it->c_str();
}

namespace {

// The thread's top-level frames (handles: a frame may die between idles).
std::vector<HWND>& TopFrames() {
  thread_local std::vector<HWND> frames;
  return frames;
}

}  // namespace

void FwIdleUpdateOtherFrames(HWND main) {
  const std::vector<HWND> frames = TopFrames();
  for (HWND h : frames) {
    if (h == main || !IsWindow(h)) continue;
    FwWnd* frame = FwWnd::FromHandlePermanent(h);
    if (!frame) continue;
    SendMessageW(h, WM_IDLEUPDATECMDUI, TRUE, 0);
    if (IsWindow(h)) frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
  }
}

FwFrameWnd* FwGetParentFrame(HWND hwnd) {
  for (HWND h = hwnd; h && (GetWindowLongPtrW(h, GWL_STYLE) & WS_CHILD);) {
    h = GetAncestor(h, GA_PARENT);
    if (auto* frame = FwDynamicDowncast<FwFrameWnd>(FwWnd::FromHandlePermanent(h))) return frame;
  }
  return nullptr;
}

FwFrameWnd::~FwFrameWnd() {
  if (deletion_flag_) *deletion_flag_ = true;
}

// ---------------------------------------------------------------------------
// Creation.

BOOL FwFrameWnd::LoadFrame(UINT id, DWORD style, FwWnd* parent, FwCreateContext* context) {
  m_nIDHelp = id;
  const HINSTANCE module = FwGetResourceHandle();
  m_strTitle = FirstLine(FwLoadString(id));
  LPCWSTR cls = FwRegisterFrameClass(LoadIconW(module, MAKEINTRESOURCEW(id)));
  HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(id));
  HACCEL accel = LoadAcceleratorsW(module, MAKEINTRESOURCEW(id));
  m_hMenuDefault = menu;
  if (accel) m_hAccelTable = accel;
  bool deleted = false;
  bool* outer = deletion_flag_;
  deletion_flag_ = &deleted;
  const BOOL ok = Create(cls, m_strTitle, style, kDefaultFrameRect, parent, menu, 0, context);
  if (deleted) {
    if (outer) *outer = true;
    return FALSE;
  }
  deletion_flag_ = outer;
  if (!ok) {
    if (menu) DestroyMenu(menu);
    m_hMenuDefault = nullptr;
  }
  return ok;
}

BOOL FwFrameWnd::Create(LPCWSTR class_name, LPCWSTR title, DWORD style, const RECT& rect,
                        FwWnd* parent, HMENU menu, DWORD ex_style, FwCreateContext* context) {
  creation_context_ = context;
  bool deleted = false;
  bool* outer = deletion_flag_;
  deletion_flag_ = &deleted;
  const BOOL ok =
      CreateEx(ex_style, class_name, title, style, rect, parent ? parent->m_hWnd : nullptr,
               reinterpret_cast<UINT_PTR>(menu), context);
  if (deleted) {
    if (outer) *outer = true;
    return FALSE;
  }
  deletion_flag_ = outer;
  creation_context_ = nullptr;
  return ok;
}

BOOL FwFrameWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  if (!cs.lpszClass) cs.lpszClass = FwRegisterFrameClass(nullptr);
  if (cs.x == CW_USEDEFAULT && cs.cx == 0 && cs.cy == 0) cs.cx = cs.cy = CW_USEDEFAULT;
  return TRUE;
}

int FwFrameWnd::OnCreate(CREATESTRUCTW* cs) {
  if (FwWnd::OnCreate(cs) == -1) return -1;
  if (!(GetStyle() & WS_CHILD)) TopFrames().push_back(m_hWnd);
  if (!OnCreateClient(cs, creation_context_)) return -1;
  RecalcLayout();
  return 0;
}

BOOL FwFrameWnd::OnCreateClient(CREATESTRUCTW*, FwCreateContext* context) {
  if (context && context->new_view_class) return CreateView(context, FW_IDW_PANE_FIRST) != nullptr;
  return TRUE;
}

FwWnd* FwFrameWnd::CreateView(FwCreateContext* context, UINT id) {
  if (!context || !context->new_view_class) return nullptr;
  FwObject* object = context->new_view_class->CreateObject();
  auto* view = FwDynamicDowncast<FwWnd>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  // A view whose window is refused deletes itself (PostNcDestroy).
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 0, 0}, this, id, context)) {
    return nullptr;
  }
  return view;
}

// ---------------------------------------------------------------------------
// Layout.

void FwFrameWnd::RecalcLayout(BOOL) {
  if (in_layout_ || !m_hWnd) return;
  if (layout_holds_ > 0) {
    layout_pending_ = TRUE;
    NoteHeldPlaces();
    return;
  }
  in_layout_ = TRUE;
  layout_pending_ = FALSE;
  RepositionBars(0, 0xFFFF, FW_IDW_PANE_FIRST);
  in_layout_ = FALSE;
}

void FwFrameWnd::DelayRecalcLayout(BOOL) { layout_pending_ = TRUE; }

void FwFrameWnd::ReleaseLayout() {
  if (layout_holds_ == 0 || --layout_holds_ > 0) return;
  // Bars hidden on the way keep where their last layout while shown put
  // them; the shown ones are laid out now.
  std::vector<FwBarPlace> places;
  places.swap(held_places_);
  for (const FwBarPlace& place : places)
    if (::IsWindow(place.bar) && !::IsWindowVisible(place.bar)) ApplyBarPlace(place);
  if (layout_pending_) RecalcLayout();
}

void FwFrameWnd::FlushHeldLayout() {
  if (layout_holds_ == 0 || !layout_pending_ || !m_hWnd) return;
  const int holds = layout_holds_;
  layout_holds_ = 0;
  RecalcLayout();
  layout_holds_ = holds;
  // The shown bars are where this layout put them now.
  std::erase_if(held_places_,
                [](const FwBarPlace& place) { return ::IsWindowVisible(place.bar) != FALSE; });
}

void FwFrameWnd::PlaceHeldBar(HWND bar) {
  if (layout_holds_ == 0 || !bar) return;
  auto at = std::find_if(held_places_.begin(), held_places_.end(),
                         [bar](const FwBarPlace& place) { return place.bar == bar; });
  if (at == held_places_.end()) return;
  const FwBarPlace place = *at;
  held_places_.erase(at);
  ApplyBarPlace(place);
}

void FwFrameWnd::ApplyBarPlace(const FwBarPlace& place) {
  ::SetWindowPos(place.bar, nullptr, place.rect.left, place.rect.top,
                 place.rect.right - place.rect.left, place.rect.bottom - place.rect.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
}

void FwFrameWnd::NoteHeldPlaces() {
  // RepositionBars' pass without its moves; what the bars' handlers note
  // replaces what an earlier request noted for the same bar.
  std::vector<FwBarPlace> fresh;
  FwSizeParentParams layout{};
  GetClientRect(&layout.rect);
  layout.stretch = TRUE;
  layout.record = &fresh;
  for (HWND child = GetTopWindow(m_hWnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    if (id != FW_IDW_PANE_FIRST && id <= 0xFFFF)
      SendMessageW(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
  }
  for (const FwBarPlace& place : fresh) {
    auto at = std::find_if(held_places_.begin(), held_places_.end(),
                           [&place](const FwBarPlace& old) { return old.bar == place.bar; });
    if (at == held_places_.end())
      held_places_.push_back(place);
    else
      *at = place;
  }
}

void FwFrameWnd::RepositionBars(UINT first, UINT last, UINT id_left_over, UINT mode, RECT* param,
                                const RECT* client, BOOL stretch) {
  if (!m_hWnd) return;
  FwSizeParentParams layout{};
  layout.hdwp = mode == FW_REPOS_QUERY ? nullptr : BeginDeferWindowPos(8);
  if (client) {
    layout.rect = *client;
  } else {
    GetClientRect(&layout.rect);
  }
  layout.stretch = stretch;
  HWND left_over = nullptr;
  for (HWND child = GetTopWindow(m_hWnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
    if (id == id_left_over) {
      left_over = child;
    } else if (id >= first && id <= last) {
      SendMessageW(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
  }
  if (mode == FW_REPOS_QUERY) {
    if (param) *param = layout.rect;
    return;
  }
  RECT rest = layout.rect;
  if (mode == FW_REPOS_EXTRA && param) {
    rest.left += param->left;
    rest.top += param->top;
    rest.right -= param->right;
    rest.bottom -= param->bottom;
  }
  if (left_over && layout.hdwp) {
    layout.hdwp =
        DeferWindowPos(layout.hdwp, left_over, nullptr, rest.left, rest.top,
                       std::max<LONG>(rest.right - rest.left, 0),
                       std::max<LONG>(rest.bottom - rest.top, 0), SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (layout.hdwp) EndDeferWindowPos(layout.hdwp);
}

void FwFrameWnd::ShowControlBar(FwControlBar* bar, BOOL show, BOOL delay) {
  if (!bar || !bar->m_hWnd) return;
  if (!show) PlaceHeldBar(bar->m_hWnd);
  bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                        (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  if (delay) {
    DelayRecalcLayout();
  } else {
    RecalcLayout();
  }
}

FwControlBar* FwFrameWnd::GetControlBar(UINT id) {
  return FwDynamicDowncast<FwControlBar>(
      FwWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id))));
}

FwWnd* FwFrameWnd::GetMessageBar() {
  const HWND bar = ::GetDlgItem(m_hWnd, static_cast<int>(FW_IDW_STATUS_BAR));
  return bar ? FwWnd::FromHandle(bar) : nullptr;
}

void FwFrameWnd::GetMessageString(UINT id, CKL_WideString& text) const {
  text = FirstLine(FwLoadString(id));
}

void FwFrameWnd::SetMessageText(LPCWSTR text) {
  SendMessageW(m_hWnd, WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
}

void FwFrameWnd::SetMessageText(UINT id) { SendMessageW(m_hWnd, WM_SETMESSAGESTRING, id, 0); }

// ---------------------------------------------------------------------------
// Views, activation and titles.

void FwFrameWnd::SetActiveView(FwView* view, BOOL notify) {
  FwView* old = active_view_;
  if (view == old) return;
  active_view_ = view;
  if (notify && old) old->OnActivateView(FALSE, view, old);
  if (notify && view) view->OnActivateView(TRUE, view, old);
}

FwDocument* FwFrameWnd::GetActiveDocument() {
  return active_view_ ? active_view_->GetDocument() : nullptr;
}

void FwFrameWnd::ActivateFrame(int cmd) {
  if (cmd == -1) {
    if (!IsWindowVisible()) {
      cmd = SW_SHOWNORMAL;
    } else if (IsIconic(m_hWnd)) {
      cmd = SW_RESTORE;
    }
  }
  if (cmd != -1) ShowWindow(cmd);
  if (cmd != SW_HIDE && cmd != SW_MINIMIZE && cmd != SW_SHOWMINNOACTIVE && cmd != SW_SHOWNA &&
      cmd != SW_SHOWNOACTIVATE && !(GetStyle() & WS_CHILD) && IsWindowVisible()) {
    SetActiveWindow(m_hWnd);
  }
}

void FwFrameWnd::InitialUpdateFrame(FwDocument* doc, BOOL make_visible) {
  FwView* first = nullptr;
  if (!active_view_) {
    // The pane may be a split window whose own first pane is the view.
    for (HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(FW_IDW_PANE_FIRST)); pane && !first;
         pane = ::GetDlgItem(pane, static_cast<int>(FW_IDW_PANE_FIRST)))
      first = FwDynamicDowncast<FwView>(FwWnd::FromHandlePermanent(pane));
    if (first) SetActiveView(first, FALSE);
  }
  if (make_visible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    int cmd = -1;
    FwApp* app = FwGetApp();
    // The show command the program was started with applies to the main
    // window's first showing only.
    if (app && app->m_pMainWnd == this) {
      cmd = app->m_nCmdShow;
      app->m_nCmdShow = -1;
    }
    ActivateFrame(cmd);
    if (first) first->OnActivateView(TRUE, first, first);
  }
  if (doc) doc->UpdateFrameCounts();
  OnUpdateFrameTitle(TRUE);
}

void FwFrameWnd::OnUpdateFrameTitle(BOOL add_to_title) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  FwDocument* doc = GetActiveDocument();
  UpdateFrameTitleForDocument(add_to_title && doc ? static_cast<LPCWSTR>(doc->GetTitle())
                                                  : nullptr);
}

void FwFrameWnd::UpdateFrameTitleForDocument(LPCWSTR document_name) {
  CKL_WideString text;
  if (document_name && *document_name) {
    CKL_WideString name = document_name;
    if (m_nWindow > 0) {
      name += u':';
      for (char c : std::to_string(m_nWindow)) name += static_cast<char16_t>(c);
    }
    if (GetStyle() & FWS_PREFIXTITLE) {
      text = name;
      text += u" - ";
      text += m_strTitle;
    } else {
      text = m_strTitle;
      text += u" - ";
      text += name;
    }
  } else {
    text = m_strTitle;
  }
  char16_t current[512] = {};
  GetWindowTextW(m_hWnd, current, 512);
  if (text != CKL_WideString(current)) SetWindowTextW(text);
}

void FwFrameWnd::EnableModeless(BOOL enable) {
  if (!enable) {
    if (modeless_disabled_++ > 0) return;
    struct Search {
      HWND owner;
      std::vector<HWND>* out;
    } search{m_hWnd, &disabled_popups_};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM lp) -> BOOL {
          auto* s = reinterpret_cast<Search*>(lp);
          if (GetWindow(h, GW_OWNER) == s->owner && ::IsWindowEnabled(h)) {
            ::EnableWindow(h, FALSE);
            s->out->push_back(h);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return;
  }
  if (modeless_disabled_ == 0 || --modeless_disabled_ > 0) return;
  for (HWND h : disabled_popups_) {
    if (IsWindow(h)) ::EnableWindow(h, TRUE);
  }
  disabled_popups_.clear();
}

// ---------------------------------------------------------------------------
// Messages.

BOOL FwFrameWnd::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (active_view_ && active_view_->OnCmdMsg(id, code, extra, info)) return TRUE;
  if (FwWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  FwApp* app = FwGetApp();
  return app && app->OnCmdMsg(id, code, extra, info);
}

BOOL FwFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (FwWnd::OnNotify(wParam, lParam, result)) return TRUE;
  auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
  if (!info || info->hdr.code != TTN_NEEDTEXTW) return FALSE;
  UINT_PTR id = info->hdr.idFrom;
  if (info->uFlags & TTF_IDISHWND)
    id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  tip_text_.Empty();
  if (id != 0 && id <= 0xFFFF) {
    const CKL_WideString full = FwLoadString(static_cast<UINT>(id));
    const int nl = full.Find(u'\n');
    if (nl >= 0) tip_text_ = full.Mid(nl + 1);
  }
  // The text stays in the frame until the next request, so it may be
  // longer than the record's own buffer.
  info->lpszText = const_cast<LPWSTR>(static_cast<const char16_t*>(tip_text_));
  info->hinst = nullptr;
  if (result) *result = 0;
  return TRUE;
}

BOOL FwFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
    HACCEL accel = GetDefaultAccelerator();
    if (accel && TranslateAcceleratorW(m_hWnd, accel, msg)) return TRUE;
  }
  return FALSE;
}

void FwFrameWnd::OnClose() {
  const HWND self = m_hWnd;
  FwApp* app = FwGetApp();
  if (app && app->m_pMainWnd == this) {
    if (!app->SaveAllModified()) return;
    app->CloseAllDocuments(FALSE);
    // Closing the documents may have taken this frame with them.
    if (!IsWindow(self) || FwWnd::FromHandlePermanent(self) != this) return;
    DestroyWindow();
    return;
  }
  if (FwDocument* doc = GetActiveDocument()) {
    if (!doc->CanCloseFrame(this)) return;
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void FwFrameWnd::OnDestroy() {
  // The views go after this; none stays active meanwhile.
  active_view_ = nullptr;
  // A shared menu shown meanwhile belongs to its template; the frame's own
  // menu goes with the window.
  if (m_hMenuDefault && GetMenu(m_hWnd) != m_hMenuDefault) SetMenu(m_hWnd, m_hMenuDefault);
  FwWnd::OnDestroy();
}

void FwFrameWnd::OnNcDestroy() {
  std::erase(TopFrames(), m_hWnd);
  FwThread* thread = FwGetThread();
  FwApp* app = FwGetApp();
  const bool main = (thread && thread->m_pMainWnd == this) || (app && app->m_pMainWnd == this);
  if (thread && thread->m_pMainWnd == this) thread->m_pMainWnd = nullptr;
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  if (main) PostQuitMessage(0);
  FwWnd::OnNcDestroy();
}

void FwFrameWnd::PostNcDestroy() { delete this; }

void FwFrameWnd::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void FwFrameWnd::OnSetFocus(FwWnd* old) {
  if (active_view_ && active_view_->m_hWnd) {
    active_view_->SetFocus();
    return;
  }
  FwWnd::OnSetFocus(old);
}

void FwFrameWnd::OnInitMenuPopup(HMENU popup, UINT index, BOOL system_menu) {
  FwWnd::OnInitMenuPopup(popup, index, system_menu);
  if (!system_menu) FwUpdateMenuCmdUI(this, popup, m_bAutoMenuEnable);
}

void FwFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
  if (flags == 0xFFFF && !menu) {
    SetMessageText(m_nIdleMenuPrompt ? m_nIdleMenuPrompt : FW_IDS_IDLEMESSAGE);
  } else if (!(flags & (MF_POPUP | MF_SEPARATOR)) && item != 0) {
    SetMessageText(item);
  } else {
    SetMessageText(u"");
  }
}

BOOL FwFrameWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SETMESSAGESTRING: {
      CKL_WideString text;
      if (wParam) {
        GetMessageString(static_cast<UINT>(wParam), text);
      } else if (lParam) {
        text = reinterpret_cast<LPCWSTR>(lParam);
      }
      if (FwWnd* bar = GetMessageBar()) bar->SetWindowText(text);
      *result = 0;
      return TRUE;
    }
    case WM_MENUSELECT:
      *result = Default();
      OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      return TRUE;
    case WM_IDLEUPDATECMDUI:
      if (layout_pending_) RecalcLayout();
      *result = 0;
      return TRUE;
    default:
      return FwWnd::OnMessage(message, wParam, lParam, result);
  }
}
