// The host window common to every player kind.
#include "media/players/cymp_playerwnd.h"

#include <cmath>

#include "media/players/creader_player.h"
#include "platform/framework/fw_module_state.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_module.h"

namespace cymp_playerwnd {

constexpr char16_t kHostWindowClass[] = u"KelstReaderMediaPlayerWindowClass";
// Window coordinates stay in this range; a size computed beyond it is not
// applied.
constexpr double kCoordinateLimit = 32767.0;

HINSTANCE Instance() {
  HINSTANCE instance = FwGetInstanceHandle();
  return instance ? instance : GetModuleHandleW(nullptr);
}

}  // namespace cymp_playerwnd

CYMP_PlayerWnd::CYMP_PlayerWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner)
    : m_pOwner(owner),
      m_hParent(params.m_hParent),
      m_rcInitial{params.m_nLeft, params.m_nTop, params.m_nRight, params.m_nBottom},
      m_wsTitle(params.m_wsTitle),
      m_dwBackColor(params.m_dwBackColor),
      m_dwFlags(params.m_dwFlags),
      m_hReference(params.m_hReference),
      m_nPosition(params.m_nPosition),
      m_pListener(params.m_pListener) {
  if (params.m_nBottom != params.m_nTop) {
    m_nWidth = params.m_nRight - params.m_nLeft;
    m_nHeight = params.m_nBottom - params.m_nTop;
    m_fAspect = static_cast<float>(m_nWidth) / static_cast<float>(m_nHeight);
  }
  m_nState = kPlayerStateCreated;
  Notify(kPlayerStateCreated);
}

CYMP_PlayerWnd::~CYMP_PlayerWnd() {
  m_pListener = nullptr;
  if (m_hWnd) DestroyWindow();
}

int CYMP_PlayerWnd::GetState() { return m_nState; }

bool CYMP_PlayerWnd::SetWindowPos(KL_INT32 x, KL_INT32 y, KL_INT32 width, KL_INT32 height) {
  return FwWnd::SetWindowPos(nullptr, x, y, width, height, SWP_NOACTIVATE | SWP_NOZORDER) != FALSE;
}

bool CYMP_PlayerWnd::Play(const CKL_WideString&, KL_INT32) { return false; }
bool CYMP_PlayerWnd::SetVolume(KL_INT32) { return false; }
bool CYMP_PlayerWnd::Pause() { return false; }
bool CYMP_PlayerWnd::Resume() { return false; }
bool CYMP_PlayerWnd::Stop() { return false; }
bool CYMP_PlayerWnd::Close() { return false; }
bool CYMP_PlayerWnd::SetBaseURL(const CKL_WideString&) { return false; }
bool CYMP_PlayerWnd::CreatePlayerControl() { return true; }
void CYMP_PlayerWnd::LayoutPlayer(bool) {}

bool CYMP_PlayerWnd::CreateHostWindow() {
  using namespace cymp_playerwnd;
  const HINSTANCE instance = Instance();
  WNDCLASSW wc{};
  if (!GetClassInfoW(instance, kHostWindowClass, &wc)) {
    wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kHostWindowClass;
    if (!RegisterClassW(&wc)) return false;
  }
  return Create(kHostWindowClass, nullptr, 0, m_rcInitial, nullptr, 0) != FALSE;
}

BOOL CYMP_PlayerWnd::Create(LPCWSTR class_name, LPCWSTR, DWORD style, const RECT& rect, FwWnd*,
                            UINT id, LPVOID param) {
  DWORD ex_style = 0;
  RECT r = rect;
  KL_DWORD kind = 0;
  for (KL_DWORD bit : {kPlayerInDocument, kPlayerHidden, kPlayerFloating, kPlayerFullScreen}) {
    if (m_dwFlags & bit) {
      kind = bit;
      break;
    }
  }
  switch (kind) {
    case kPlayerInDocument:
      style = (style & ~WS_POPUP) | WS_CHILD;
      break;
    case kPlayerFloating:
      style &= ~(WS_POPUP | WS_CHILD);
      ex_style = WS_EX_TOOLWINDOW;
      if (m_dwFlags & kPlayerTitleBar) style |= WS_CAPTION;
      if (m_dwFlags & kPlayerCloseButton) style |= WS_SYSMENU;
      if (!(m_dwFlags & kPlayerNotResizable)) style |= WS_THICKFRAME;
      break;
    case kPlayerFullScreen:
      style = (style & ~WS_CHILD) | WS_POPUP;
      ::GetClientRect(::GetDesktopWindow(), &r);
      break;
    default:
      break;
  }
  m_dwFlags = (m_dwFlags & ~kPlayerKindMask) | kind;
  style &= ~WS_VISIBLE;
  const LPCWSTR text = m_wsTitle.IsEmpty() ? u"" : static_cast<const char16_t*>(m_wsTitle);
  if (!CreateEx(ex_style, class_name, text, style, r, m_hParent, id, param)) return FALSE;
  // The window system gives every overlapped window a caption; a floating
  // window without 0x20 has no title bar (nor, then, a close box).
  if (kind == kPlayerFloating && !(m_dwFlags & kPlayerTitleBar) &&
      (GetStyle() & WS_CAPTION) == WS_CAPTION)
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  return CreatePlayerControl() ? TRUE : FALSE;
}

void CYMP_PlayerWnd::PlaceFloatingWindow(bool place) {
  if (!place || !m_hWnd || !::IsWindow(m_hWnd) || !(m_dwFlags & kPlayerFloating)) return;
  RECT w{};
  GetWindowRect(&w);
  RECT moved = w;
  if (m_dwFlags & kPlayerPlaceByPosition) {
    if (m_nPosition < 0 || m_nPosition > 8) return;
    HWND reference = ::IsWindow(m_hReference) ? m_hReference : ::GetDesktopWindow();
    RECT ref{};
    ::GetClientRect(reference, &ref);
    ::MapWindowPoints(reference, nullptr, reinterpret_cast<POINT*>(&ref), 2);
    LONG dx = 0, dy = 0;
    const int column = m_nPosition % 3, row = m_nPosition / 3;
    if (m_nPosition == 4) {
      dx = (ref.left + ref.right) / 2 - (w.left + w.right) / 2;
      dy = (ref.top + ref.bottom) / 2 - (w.top + w.bottom) / 2;
    } else {
      if (column == 0) dx = ref.left - w.left;
      if (column == 1) dx = (ref.left + ref.right) / 2 - (w.right - w.left) / 2 - w.left;
      if (column == 2) dx = ref.right - w.right;
      if (row == 0) dy = ref.top - w.top;
      if (row == 1) dy = (ref.top + ref.bottom) / 2 - w.top - (w.bottom - w.top) / 2;
      if (row == 2) dy = ref.bottom - w.bottom;
    }
    ::OffsetRect(&moved, dx, dy);
  }
  if (!::EqualRect(&moved, &w))
    MoveWindow(moved.left, moved.top, moved.right - moved.left, moved.bottom - moved.top, TRUE);
}

void CYMP_PlayerWnd::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  if (m_dwFlags & kPlayerKeepAspect) {
    RECT r{};
    GetWindowRect(&r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A zero height or aspect has no ratio to keep: the window stays as it
    // is (in single precision the step divided by zero).
    if (h > 0 && m_fAspect > 0 && std::isfinite(m_fAspect)) {
      const double aspect = m_fAspect;
      const double ratio = static_cast<double>(static_cast<float>(w) / static_cast<float>(h));
      RECT next = r;
      bool followed = false;
      auto height_follows = [&] {
        const double bottom = std::trunc(r.top + w / aspect);
        if (std::fabs(bottom) > cymp_playerwnd::kCoordinateLimit) return;
        next.bottom = static_cast<LONG>(bottom);
        followed = true;
      };
      auto width_follows = [&] {
        const double right = std::trunc(r.left + h * aspect);
        if (std::fabs(right) > cymp_playerwnd::kCoordinateLimit) return;
        next.right = static_cast<LONG>(right);
        followed = true;
      };
      if (ratio > aspect) {
        if (w > m_nWidth)
          height_follows();
        else if (h < m_nHeight)
          width_follows();
      } else if (ratio < aspect) {
        if (w < m_nWidth)
          height_follows();
        else if (h > m_nHeight)
          width_follows();
      }
      if (followed) {
        m_nWidth = next.right - next.left;
        m_nHeight = next.bottom - next.top;
        // A child moves in its parent's client coordinates.
        if (GetStyle() & WS_CHILD)
          ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&next), 2);
        MoveWindow(next.left, next.top, next.right - next.left, next.bottom - next.top, TRUE);
      }
    }
  }
  LayoutPlayer(false);
}

BOOL CYMP_PlayerWnd::PreTranslateMessage(MSG* msg) {
  CReader_Player::BusyScope busy(m_pOwner);
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    DestroyWindow();
    return TRUE;
  }
  return FwWnd::PreTranslateMessage(msg);
}

LRESULT CYMP_PlayerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CReader_Player::BusyScope busy(m_pOwner);
  return FwWnd::WindowProc(message, wParam, lParam);
}

void CYMP_PlayerWnd::OnDestroy() {
  FwWnd::OnDestroy();
  SetStateAndNotify(kPlayerStateDestroyed);
}

void CYMP_PlayerWnd::TakeOwnerRecord() {
  if (!m_pOwner) return;
  void* record = m_pOwner->GetPrivateData(m_pOwner);
  if (record)
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(*static_cast<void* const*>(record)));
}

void CYMP_PlayerWnd::ShowLoaded() {
  LayoutPlayer(true);
  if (!IsHidden()) ShowWindow(SW_SHOW);
}

bool CYMP_PlayerWnd::DropDispatch(IDispatch*& dispatch) {
  if (dispatch) dispatch->Release();
  dispatch = nullptr;
  return false;
}

void CYMP_PlayerWnd::SetStateAndNotify(int state) {
  m_nState = state;
  Notify(state);
}

void CYMP_PlayerWnd::Notify(int state) {
  if (m_pListener) m_pListener->OnPlayerStateChanged(m_pOwner, state);
}
