#include "platform/framework/fw_mdi.h"

#include <string>

#include "platform/framework/fw_app.h"
#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_view.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"

const FwRuntimeClass FwMDIFrameWnd::kClass =
    FwRuntimeClassOf<FwMDIFrameWnd, FwFrameWnd>("FwMDIFrameWnd");
const FwRuntimeClass FwMDIChildWnd::kClass =
    FwRuntimeClassOf<FwMDIChildWnd, FwFrameWnd>("FwMDIChildWnd");

namespace {

constexpr FwCmdEntry kMdiFrameCommands[] = {
    FwOnCommand<&FwMDIFrameWnd::OnWindowNew>(ID_WINDOW_NEW),
    FwOnCommandRange<&FwMDIFrameWnd::OnWindowCommand>(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT),
    FwOnUpdate<&FwMDIFrameWnd::OnUpdateMDIWindowCmd>(ID_WINDOW_NEW),
    FwOnUpdateRange<&FwMDIFrameWnd::OnUpdateMDIWindowCmd>(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT),
};

// Restores a pointer on every exit path.
class RoutingScope {
 public:
  RoutingScope(FwMDIChildWnd*& slot, FwMDIChildWnd* value) : slot_(slot), saved_(slot) {
    slot_ = value;
  }
  ~RoutingScope() { slot_ = saved_; }
  RoutingScope(const RoutingScope&) = delete;
  RoutingScope& operator=(const RoutingScope&) = delete;

 private:
  FwMDIChildWnd*& slot_;
  FwMDIChildWnd* saved_;
};

CKL_WideString TitleFirstLine(const CKL_WideString& text) {
  const int nl = text.Find(u'\n');
  return nl < 0 ? text : text.Left(nl);
}

CKL_WideString Numbered(const CKL_WideString& title, int window) {
  CKL_WideString out = title;
  if (window > 0) {
    out += u':';
    for (char c : std::to_string(window)) out += static_cast<char16_t>(c);
  }
  return out;
}

}  // namespace

const FwCmdMap FwMDIFrameWnd::kCommandMap{&FwFrameWnd::kCommandMap, kMdiFrameCommands};

// ---------------------------------------------------------------------------
// The MDI frame.

BOOL FwMDIFrameWnd::OnCreateClient(CREATESTRUCTW* cs, FwCreateContext*) {
  return CreateClient(cs, GetWindowMenuPopup(m_hMenuDefault));
}

BOOL FwMDIFrameWnd::CreateClient(CREATESTRUCTW*, HMENU window_menu) {
  CLIENTCREATESTRUCT ccs{window_menu, FW_IDM_FIRST_MDICHILD};
  RECT rc{};
  GetClientRect(&rc);
  m_hWndMDIClient = CreateWindowExW(
      0, u"MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
      rc.right, rc.bottom, m_hWnd,
      reinterpret_cast<HMENU>(static_cast<uintptr_t>(FW_IDW_PANE_FIRST)), FwGetInstanceHandle(),
      &ccs);
  return m_hWndMDIClient != nullptr;
}

HMENU FwMDIFrameWnd::GetWindowMenuPopup(HMENU bar) {
  if (!bar) return nullptr;
  const int count = GetMenuItemCount(bar);
  for (int i = count - 1; i >= 0; --i) {
    HMENU popup = GetSubMenu(bar, i);
    if (!popup || GetMenuItemCount(popup) <= 0) continue;
    const UINT first = GetMenuItemID(popup, 0);
    if (first >= ID_WINDOW_NEW && first <= ID_WINDOW_SPLIT) return popup;
  }
  return count >= 2 ? GetSubMenu(bar, count - 2) : nullptr;
}

FwMDIChildWnd* FwMDIFrameWnd::MDIGetActive(BOOL* maximised) const {
  BOOL max = FALSE;
  const HWND child = m_hWndMDIClient
                         ? reinterpret_cast<HWND>(SendMessageW(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                               reinterpret_cast<LPARAM>(&max)))
                         : nullptr;
  if (maximised) *maximised = child ? max : FALSE;
  return FwDynamicDowncast<FwMDIChildWnd>(FwWnd::FromHandlePermanent(child));
}

void FwMDIFrameWnd::MDIActivate(FwWnd* child) {
  if (child && m_hWndMDIClient) {
    SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
  }
}

void FwMDIFrameWnd::MDINext() { SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
void FwMDIFrameWnd::MDIPrev() { SendMessageW(m_hWndMDIClient, WM_MDINEXT, 0, 1); }

void FwMDIFrameWnd::MDIMaximize(FwWnd* child) {
  if (child)
    SendMessageW(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void FwMDIFrameWnd::MDIRestore(FwWnd* child) {
  if (child)
    SendMessageW(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child->m_hWnd), 0);
}

void FwMDIFrameWnd::MDITile(UINT how) { SendMessageW(m_hWndMDIClient, WM_MDITILE, how, 0); }
void FwMDIFrameWnd::MDICascade() { SendMessageW(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
void FwMDIFrameWnd::MDIIconArrange() { SendMessageW(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }

HMENU FwMDIFrameWnd::MDISetMenu(HMENU frame_menu, HMENU window_menu) {
  return reinterpret_cast<HMENU>(SendMessageW(m_hWndMDIClient, WM_MDISETMENU,
                                              reinterpret_cast<WPARAM>(frame_menu),
                                              reinterpret_cast<LPARAM>(window_menu)));
}

FwFrameWnd* FwMDIFrameWnd::GetActiveFrame() {
  FwMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<FwFrameWnd*>(child) : this;
}

FwDocument* FwMDIFrameWnd::GetActiveDocument() {
  FwMDIChildWnd* child = MDIGetActive();
  return child ? child->GetActiveDocument() : FwFrameWnd::GetActiveDocument();
}

void FwMDIFrameWnd::OnUpdateFrameTitle(BOOL add_to_title) {
  if (!(GetStyle() & FWS_ADDTOTITLE)) return;
  FwMDIChildWnd* child = MDIGetActive();
  FwDocument* doc = child ? child->GetActiveDocument() : nullptr;
  if (add_to_title && doc) {
    const CKL_WideString name = Numbered(doc->GetTitle(), child->m_nWindow);
    UpdateFrameTitleForDocument(name);
  } else {
    UpdateFrameTitleForDocument(nullptr);
  }
}

BOOL FwMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  FwMDIChildWnd* child = MDIGetActive();
  if (child && routing_child_ != child) {
    RoutingScope scope(routing_child_, child);
    if (child->OnCmdMsg(id, code, extra, info)) return TRUE;
  }
  return FwFrameWnd::OnCmdMsg(id, code, extra, info);
}

BOOL FwMDIFrameWnd::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
    if (m_hWndMDIClient && TranslateMDISysAccel(m_hWndMDIClient, msg)) return TRUE;
    FwMDIChildWnd* child = MDIGetActive();
    HACCEL accel = child ? child->GetDefaultAccelerator() : nullptr;
    if (accel && TranslateAcceleratorW(m_hWnd, accel, msg)) return TRUE;
  }
  return FwFrameWnd::PreTranslateMessage(msg);
}

LRESULT FwMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProcW(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

void FwMDIFrameWnd::OnWindowNew() {
  FwMDIChildWnd* child = MDIGetActive();
  FwDocument* doc = child ? child->GetActiveDocument() : nullptr;
  FwDocTemplate* templ = doc ? doc->GetDocTemplate() : nullptr;
  if (!templ) return;
  if (FwFrameWnd* frame = templ->CreateNewFrame(doc, child)) {
    templ->InitialUpdateFrame(frame, doc);
  }
}

void FwMDIFrameWnd::OnWindowCommand(UINT id) {
  switch (id) {
    case ID_WINDOW_ARRANGE:
      MDIIconArrange();
      break;
    case ID_WINDOW_CASCADE:
      MDICascade();
      break;
    case ID_WINDOW_TILE_HORZ:
      MDITile(MDITILE_HORIZONTAL);
      break;
    case ID_WINDOW_TILE_VERT:
      MDITile(MDITILE_VERTICAL);
      break;
    default:
      break;
  }
}

void FwMDIFrameWnd::OnUpdateMDIWindowCmd(FwCmdUI* state) {
  state->Enable(MDIGetActive() != nullptr);
}

// ---------------------------------------------------------------------------
// The child frame.

FwMDIFrameWnd* FwMDIChildWnd::GetMDIFrame() const {
  return FwDynamicDowncast<FwMDIFrameWnd>(FwGetParentFrame(m_hWnd));
}

BOOL FwMDIChildWnd::LoadFrame(UINT id, DWORD style, FwWnd* parent, FwCreateContext* context) {
  m_nIDHelp = id;
  const HINSTANCE module = FwGetResourceHandle();
  m_strTitle = TitleFirstLine(FwLoadString(id));
  auto* mdi = FwDynamicDowncast<FwMDIFrameWnd>(parent);
  if (!mdi) {
    FwApp* app = FwGetApp();
    mdi = app ? FwDynamicDowncast<FwMDIFrameWnd>(app->m_pMainWnd) : nullptr;
  }
  if (!mdi || !mdi->m_hWndMDIClient) return FALSE;
  if (context && context->new_doc_template) {
    m_hMenuShared = context->new_doc_template->m_hMenuShared;
    m_hAccelTable = context->new_doc_template->m_hAccelTable;
  }
  LPCWSTR cls = FwRegisterFrameClass(LoadIconW(module, MAKEINTRESOURCEW(id)));
  return CreateChild(cls, m_strTitle, style, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, mdi,
                     context);
}

BOOL FwMDIChildWnd::CreateChild(LPCWSTR class_name, LPCWSTR title, DWORD style, const RECT& rect,
                                FwMDIFrameWnd* parent, FwCreateContext* context) {
  if (m_hWnd || !parent || !parent->m_hWndMDIClient) return FALSE;
  CREATESTRUCTW cs{};
  cs.lpCreateParams = context;
  cs.hInstance = FwGetInstanceHandle();
  cs.hwndParent = parent->m_hWndMDIClient;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
  cs.cy = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
  cs.style = static_cast<LONG>(style | WS_CHILD);
  cs.lpszName = title;
  cs.lpszClass = class_name;
  if (!PreCreateWindow(cs)) return FALSE;
  creation_style_ = static_cast<DWORD>(cs.style);
  creation_context_ = context;
  // The child is shown by ActivateFrame once its views are ready.
  MDICREATESTRUCTW mcs{cs.lpszClass,
                       cs.lpszName,
                       cs.hInstance,
                       cs.x,
                       cs.y,
                       cs.cx,
                       cs.cy,
                       creation_style_ & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE),
                       reinterpret_cast<LPARAM>(context)};
  bool deleted = false;
  WatchDeletion(&deleted);
  plat::SetCreationHook([this](HWND hwnd) {
    if (!Attach(hwnd)) return;
    auto old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FwWndProc)));
    if (old != &FwWndProc) m_pfnSuper = old;
  });
  const HWND hwnd = reinterpret_cast<HWND>(
      SendMessageW(parent->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  plat::SetCreationHook(nullptr);
  if (deleted) return FALSE;
  WatchDeletion(nullptr);
  creation_context_ = nullptr;
  return hwnd != nullptr;
}

BOOL FwMDIChildWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.style |= WS_CHILD;
  return FwFrameWnd::PreCreateWindow(cs);
}

BOOL FwMDIChildWnd::DestroyWindow() {
  FwMDIFrameWnd* mdi = GetMDIFrame();
  if (m_hWnd && mdi && mdi->m_hWndMDIClient) {
    // The client activates the next child first.
    const HWND client = mdi->m_hWndMDIClient;
    const HWND self = m_hWnd;
    SendMessageW(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(self), 0);
    return !IsWindow(self);
  }
  return FwFrameWnd::DestroyWindow();
}

void FwMDIChildWnd::ActivateFrame(int cmd) {
  FwMDIFrameWnd* mdi = GetMDIFrame();
  BOOL maximised = FALSE;
  FwMDIChildWnd* active = mdi ? mdi->MDIGetActive(&maximised) : nullptr;
  if (cmd == -1) {
    const bool visible = IsWindowVisible();
    const bool iconic = IsIconic(m_hWnd);
    if (visible && !iconic) {
      // A shown child keeps its state.
    } else if ((active && active != this && maximised) || (creation_style_ & WS_MAXIMIZE)) {
      cmd = SW_SHOWMAXIMIZED;
    } else if (creation_style_ & WS_MINIMIZE) {
      cmd = SW_SHOWMINIMIZED;
    } else if (iconic) {
      cmd = SW_RESTORE;
    } else {
      cmd = SW_SHOWNORMAL;
    }
    creation_style_ &= ~(WS_MAXIMIZE | WS_MINIMIZE);
  }
  if (cmd != -1) ShowWindow(cmd);
  if (mdi) mdi->MDIActivate(this);
}

void FwMDIChildWnd::OnUpdateFrameTitle(BOOL add_to_title) {
  FwDocument* doc = GetActiveDocument();
  if ((GetStyle() & FWS_ADDTOTITLE) && add_to_title && doc) {
    const CKL_WideString text = Numbered(doc->GetTitle(), m_nWindow);
    char16_t current[512] = {};
    GetWindowTextW(m_hWnd, current, 512);
    if (text != CKL_WideString(current)) SetWindowTextW(text);
  }
  if (FwMDIFrameWnd* mdi = GetMDIFrame()) mdi->OnUpdateFrameTitle(TRUE);
}

BOOL FwMDIChildWnd::PreTranslateMessage(MSG*) { return FALSE; }

void FwMDIChildWnd::OnDestroy() {
  FwMDIFrameWnd* mdi = GetMDIFrame();
  FwFrameWnd::OnDestroy();
  if (!mdi) return;
  if (!mdi->MDIGetActive() && mdi->m_hMenuDefault) {
    mdi->MDISetMenu(mdi->m_hMenuDefault, mdi->GetWindowMenuPopup(mdi->m_hMenuDefault));
  }
  mdi->OnUpdateFrameTitle(TRUE);
}

LRESULT FwMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper && m_pfnSuper != &DefWindowProcW) {
    return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  }
  return DefMDIChildProcW(m_hWnd, message, wParam, lParam);
}

BOOL FwMDIChildWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MDIACTIVATE) {
    const HWND gaining = reinterpret_cast<HWND>(lParam);
    OnMDIActivate(gaining == m_hWnd, FwWnd::FromHandle(gaining),
                  FwWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
    *result = 0;
    return TRUE;
  }
  return FwFrameWnd::OnMessage(message, wParam, lParam, result);
}

void FwMDIChildWnd::OnMDIActivate(BOOL activate, FwWnd* activate_wnd, FwWnd*) {
  FwMDIFrameWnd* mdi = GetMDIFrame();
  if (mdi) {
    if (activate && m_hMenuShared) {
      mdi->MDISetMenu(m_hMenuShared, mdi->GetWindowMenuPopup(m_hMenuShared));
    } else if (!activate && !activate_wnd && mdi->m_hMenuDefault) {
      mdi->MDISetMenu(mdi->m_hMenuDefault, mdi->GetWindowMenuPopup(mdi->m_hMenuDefault));
    }
  }
  if (FwView* view = GetActiveView()) view->OnActivateView(activate, view, view);
  if (mdi) mdi->OnUpdateFrameTitle(TRUE);
}

BOOL FwMDIChildWnd::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) {
  if (FwView* view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, info)) return TRUE;
  if (FwWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
  FwMDIFrameWnd* mdi = GetMDIFrame();
  if (mdi) {
    if (mdi->routing_child_ == this) return FALSE;  // the MDI frame goes on from here
    RoutingScope scope(mdi->routing_child_, this);
    return mdi->OnCmdMsg(id, code, extra, info);
  }
  FwApp* app = FwGetApp();
  return app && app->OnCmdMsg(id, code, extra, info);
}
