// The MCI kind.
#include "media/players/cymp_mciwnd.h"

#include <algorithm>
#include <cmath>

#include "media/players/creader_player.h"
#include "platform/framework/fw_module_state.h"
#include "platform/media/mci_api.h"
#include "platform/system/win_module.h"

CYMP_MCIWnd::~CYMP_MCIWnd() {
  if (m_hMCIWnd && ::IsWindow(m_hMCIWnd)) ::SendMessageW(m_hMCIWnd, WM_CLOSE, 0, 0);
  m_hMCIWnd = nullptr;
}

bool CYMP_MCIWnd::CreatePlayerControl() {
  DWORD style = WS_CHILD | MCIWNDF_NOMENU | MCIWNDF_NOTIFYALL | MCIWNDF_NOERRORDLG | MCIWNDF_NOOPEN;
  if (!(m_dwFlags & kPlayerShowControls)) style |= MCIWNDF_NOPLAYBAR;
  if (m_dwFlags & kPlayerKeepAspect) style |= MCIWNDF_NOAUTOSIZEMOVIE;
  HINSTANCE instance = FwGetInstanceHandle();
  m_hMCIWnd =
      MCIWndCreateW(m_hWnd, instance ? instance : GetModuleHandleW(nullptr), style, nullptr);
  if (!m_hMCIWnd) return false;
  ::SetClassLongPtrW(m_hMCIWnd, GCLP_HBRBACKGROUND, 0);
  // The play bar's height, from the MCI window's child windows (none: no
  // bar).
  m_nPlayBarHeight = 0;
  bool any = false;
  LONG top = 0, bottom = 0;
  for (HWND child = ::GetWindow(m_hMCIWnd, GW_CHILD); child;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    top = any ? std::min(top, r.top) : r.top;
    bottom = any ? std::max(bottom, r.bottom) : r.bottom;
    any = true;
  }
  if (any) m_nPlayBarHeight = bottom - top;
  m_nMode = kPlayerStateReady;
  Notify(kPlayerStateReady);
  return true;
}

bool CYMP_MCIWnd::Play(const CKL_WideString& path, KL_INT32 end) {
  const int length = path.GetLength();
  if (length >= 1 && length <= 3) return false;
  if (length >= 4 && std::u16string_view(path, length).substr(length - 4) == u".mid") return false;
  if (!m_hMCIWnd) return false;
  TakeOwnerRecord();
  if (length > 0) {
    ::SendMessageW(m_hMCIWnd, MCIWNDM_OPENW, 0,
                   reinterpret_cast<LPARAM>(static_cast<const char16_t*>(path)));
    if (!m_hMCIWnd || !::SendMessageW(m_hMCIWnd, MCIWNDM_CAN_PLAY, 0, 0)) return false;
    LayoutPlayer(true);
  }
  if (!IsHidden()) ShowWindow(SW_SHOW);
  if (!m_hMCIWnd) return false;
  ::SendMessageW(m_hMCIWnd, MCIWNDM_SETTIMEFORMATW, 0, reinterpret_cast<LPARAM>(u"ms"));
  if (end > 0)
    ::SendMessageW(m_hMCIWnd, MCIWNDM_PLAYTO, 0, end);
  else
    ::SendMessageW(m_hMCIWnd, MCI_PLAY, 0, 0);
  return true;
}

bool CYMP_MCIWnd::SetVolume(KL_INT32 percent) {
  return m_hMCIWnd && ::SendMessageW(m_hMCIWnd, MCIWNDM_SETVOLUME, 0, percent) == 0;
}

bool CYMP_MCIWnd::Command(UINT command) {
  return m_hMCIWnd && ::SendMessageW(m_hMCIWnd, command, 0, 0) == 0;
}

bool CYMP_MCIWnd::Pause() { return Command(MCI_PAUSE); }
bool CYMP_MCIWnd::Resume() { return Command(MCI_RESUME); }
bool CYMP_MCIWnd::Stop() { return Command(MCI_STOP); }
bool CYMP_MCIWnd::Close() { return Command(MCI_CLOSE); }

void CYMP_MCIWnd::LayoutPlayer(bool place) {
  if (!m_hMCIWnd) return;
  if (place && (m_dwFlags & kPlayerFloating)) PlaceFloatingWindow(true);
  RECT client{};
  GetClientRect(&client);
  ::SetWindowPos(m_hMCIWnd, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_SHOWWINDOW | SWP_NOZORDER);
  RECT d = client;
  if (m_nPlayBarHeight > 0) d.bottom -= m_nPlayBarHeight;
  RECT source{};
  if ((m_dwFlags & kPlayerKeepAspect) &&
      ::SendMessageW(m_hMCIWnd, MCIWNDM_GET_SOURCE, 0, reinterpret_cast<LPARAM>(&source)) == 0 &&
      source.right - source.left > 0 && source.bottom - source.top > 0) {
    const double ratio = static_cast<double>(source.right - source.left) /
                         static_cast<double>(source.bottom - source.top);
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    int w, h;
    if (std::floor(dh * ratio + 0.5) > dw) {
      w = dw;
      h = static_cast<int>(std::floor(dw / ratio + 0.5));
    } else {
      h = dh;
      w = static_cast<int>(std::floor(dh * ratio + 0.5));
    }
    const int left = d.left + (dw - w) / 2, top = d.top + (dh - h) / 2;
    d = {left, top, left + w, top + h};
  }
  ::SendMessageW(m_hMCIWnd, MCIWNDM_PUT_DEST, 0, reinterpret_cast<LPARAM>(&d));
}

void CYMP_MCIWnd::OnNotifyMode(LONG mode) {
  int code = 0;
  switch (mode) {
    case MCI_MODE_NOT_READY:
      code = kPlayerStateNotReady;
      break;
    case MCI_MODE_STOP: {
      const LRESULT position = ::SendMessageW(m_hMCIWnd, MCIWNDM_GETPOSITIONW, 0, 0);
      const LRESULT end = ::SendMessageW(m_hMCIWnd, MCIWNDM_GETEND, 0, 0);
      code = position == end ? kPlayerStateEnded : kPlayerStateStopped;
      break;
    }
    case MCI_MODE_PLAY:
      code = kPlayerStatePlaying;
      break;
    case MCI_MODE_PAUSE:
      code = kPlayerStatePaused;
      break;
    case MCI_MODE_OPEN:
      code = kPlayerStateOpened;
      break;
    default:
      code = 0;
      break;
  }
  m_nMode = code;
  Notify(code);
}

BOOL CYMP_MCIWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == MCIWNDM_NOTIFYMODE) {
    OnNotifyMode(static_cast<LONG>(lParam));
    *result = 0;
    return TRUE;
  }
  return CYMP_PlayerWnd::OnMessage(message, wParam, lParam, result);
}

void CYMP_MCIWnd::OnPaint() {
  // Validates and draws nothing. BeginPaint takes the whole update region,
  // also that of a window shrunk to no client area, which a validation of
  // the client rectangle would leave pending (WM_PAINT without end).
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
}
