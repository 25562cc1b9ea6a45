// Players and their deferred release.
#include "media/players/creader_player.h"

#include <mutex>

#include "media/players/cymp_flashwnd.h"
#include "media/players/cymp_mciwnd.h"
#include "media/players/cymp_qtwnd.h"
#include "media/players/cymp_rmpwnd.h"
#include "media/players/cymp_wmpwnd.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace creader_player {

// A player released while its window is busy is deleted from a message to
// this hidden window, which exists only while such deletions wait.
constexpr char16_t kReleaseWindowClass[] = u"KelstReaderPlayerRelease";
constexpr UINT kReleaseMessage = WM_APP + 0x170;
HWND g_release_window = nullptr;
int g_waiting = 0;

LRESULT ReleaseProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kReleaseMessage) {
    delete reinterpret_cast<CReader_Player*>(lParam);
    if (--g_waiting == 0 && g_release_window == hwnd) {
      g_release_window = nullptr;
      DestroyWindow(hwnd);
    }
    return 0;
  }
  if (message == WM_NCDESTROY && g_release_window == hwnd) g_release_window = nullptr;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void PostRelease(CReader_Player* player) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ReleaseProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kReleaseWindowClass;
    RegisterClassW(&wc);
  });
  if (!g_release_window || !IsWindow(g_release_window)) {
    g_release_window = CreateWindowExW(0, kReleaseWindowClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    g_waiting = 0;
  }
  // Without a window the player is leaked rather than deleted under its
  // own handler.
  if (g_release_window &&
      PostMessageW(g_release_window, kReleaseMessage, 0, reinterpret_cast<LPARAM>(player)))
    ++g_waiting;
}

}  // namespace creader_player

CReader_Player::BusyScope::BusyScope(CReader_Player* player) : player_(player) {
  if (player_) ++player_->busy_;
}

CReader_Player::BusyScope::~BusyScope() {
  if (!player_) return;
  if (--player_->busy_ == 0 && player_->release_pending_) {
    player_->release_pending_ = false;
    creader_player::PostRelease(player_);
  }
}

CReader_Player::CReader_Player() = default;

CReader_Player::~CReader_Player() {
  CYMP_PlayerWnd* wnd = m_pWnd;
  m_pWnd = nullptr;
  delete wnd;
  // The private data goes after the window (member destruction).
}

bool CReader_Player::Open(const CReader_PlayerWindowParams* params) {
  if (!params) return false;
  BusyScope busy(this);
  delete m_pWnd;
  m_pWnd = nullptr;
  m_pWnd = CreateWindowObject(*params);
  return m_pWnd && m_pWnd->CreateHostWindow();
}

void CReader_Player::Release() {
  // The window can still report states while a release waits or while the
  // deletion destroys it, and a listener may answer each with a release:
  // only the first one counts, or the player would be deleted twice.
  if (released_) return;
  released_ = true;
  if (busy_ > 0) {
    release_pending_ = true;
    return;
  }
  delete this;
}

int CReader_Player::GetState() { return m_pWnd ? m_pWnd->GetState() : 0; }

bool CReader_Player::Play(const CKL_WideString& path, KL_INT32 end) {
  BusyScope busy(this);
  return m_pWnd && m_pWnd->Play(path, end);
}

bool CReader_Player::SetVolume(KL_INT32 percent) {
  BusyScope busy(this);
  return m_pWnd && m_pWnd->SetVolume(percent);
}

bool CReader_Player::Pause() {
  BusyScope busy(this);
  return m_pWnd && m_pWnd->Pause();
}

bool CReader_Player::Resume() {
  BusyScope busy(this);
  return m_pWnd && m_pWnd->Resume();
}

bool CReader_Player::Stop() {
  BusyScope busy(this);
  return m_pWnd && m_pWnd->Stop();
}

bool CReader_Player::Close() {
  BusyScope busy(this);
  return m_pWnd && m_pWnd->Close();
}

bool CReader_Player::SetBaseURL(const CKL_WideString& url) {
  BusyScope busy(this);
  return m_pWnd && m_pWnd->SetBaseURL(url);
}

bool CReader_Player::HasLiveWindow() const { return m_pWnd && IsWindow(m_pWnd->m_hWnd); }

bool CReader_Player::SetFocus() {
  if (!HasLiveWindow()) return false;
  ::SetFocus(m_pWnd->m_hWnd);
  return true;
}

bool CReader_Player::SetWindowPos(KL_INT32 x, KL_INT32 y, KL_INT32 width, KL_INT32 height) {
  BusyScope busy(this);
  return HasLiveWindow() && m_pWnd->SetWindowPos(x, y, width, height);
}

bool CReader_Player::Show(bool show) {
  if (!HasLiveWindow()) return false;
  ::ShowWindow(m_pWnd->m_hWnd, show ? SW_SHOW : SW_HIDE);
  return true;
}

void CReader_Player::SetPrivateData(void* id, void* data,
                                    KL_PrivateDataFreeCallback free_callback) {
  m_PrivateData.SetPrivateData(id, data, free_callback);
}

void* CReader_Player::GetPrivateData(void* id) { return m_PrivateData.GetPrivateData(id); }

void CReader_Player::RemovePrivateData(void* id) { m_PrivateData.RemovePrivateData(id); }

CYMP_PlayerWnd* CReader_MCIPlayer::CreateWindowObject(const CReader_PlayerWindowParams& p) {
  return new CYMP_MCIWnd(p, this);
}
CYMP_PlayerWnd* CReader_WMPPlayer::CreateWindowObject(const CReader_PlayerWindowParams& p) {
  return new CYMP_WMPWnd(p, this);
}
CYMP_PlayerWnd* CReader_FlashPlayer::CreateWindowObject(const CReader_PlayerWindowParams& p) {
  return new CYMP_FlashWnd(p, this);
}
CYMP_PlayerWnd* CReader_QTPlayer::CreateWindowObject(const CReader_PlayerWindowParams& p) {
  return new CYMP_QTWnd(p, this);
}
CYMP_PlayerWnd* CReader_RMPPlayer::CreateWindowObject(const CReader_PlayerWindowParams& p) {
  return new CYMP_RMPWnd(p, this);
}
