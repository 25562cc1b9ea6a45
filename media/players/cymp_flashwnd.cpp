// The Flash kind.
#include "media/players/cymp_flashwnd.h"

#include "media/players/player_dispatch.h"

namespace cymp_flashwnd {
constexpr UINT kControlId = 10;
constexpr const char16_t* kProgId = u"ShockwaveFlash.ShockwaveFlash";
}  // namespace cymp_flashwnd

CYMP_FlashWnd::~CYMP_FlashWnd() {
  if (m_wndControl.m_hWnd && ::IsWindow(m_wndControl.m_hWnd)) m_wndControl.DestroyWindow();
  if (m_pDispatch) m_pDispatch->Release();
  m_pDispatch = nullptr;
}

bool CYMP_FlashWnd::CreatePlayerControl() {
  RECT client{};
  GetClientRect(&client);
  if (!m_wndControl.CreateControl(cymp_flashwnd::kProgId, nullptr, WS_CHILD | WS_VISIBLE, client,
                                  this, cymp_flashwnd::kControlId))
    return false;
  IUnknown* unknown = m_wndControl.GetControlUnknown();
  if (!unknown ||
      FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch))))
    return false;
  SetStateAndNotify(kPlayerStateReady);
  return true;
}

bool CYMP_FlashWnd::Play(const CKL_WideString& path, KL_INT32) {
  if (!m_pDispatch) return false;
  TakeOwnerRecord();
  if (!path.IsEmpty()) {
    if (!Player_HasTypeInfo(m_pDispatch)) return false;
    if (FAILED(Player_Put(m_pDispatch, u"Movie", plat::Variant::Str(path)))) return false;
    ShowLoaded();
  }
  if (FAILED(Player_CallByName(m_pDispatch, u"Play", DISPATCH_METHOD))) return false;
  m_nState = kPlayerStatePlaying;
  return true;
}

bool CYMP_FlashWnd::SetVolume(KL_INT32) { return true; }

bool CYMP_FlashWnd::Pause() {
  if (m_nState != kPlayerStatePlaying) return false;
  VARIANT frame;
  VariantInit(&frame);
  if (SUCCEEDED(
          Player_CallByName(m_pDispatch, u"CurrentFrame", DISPATCH_METHOD, {}, VT_I4, &frame)))
    m_nFrame = frame.lVal;
  Player_CallByName(m_pDispatch, u"StopPlay", DISPATCH_METHOD);
  m_bPaused = true;
  m_nState = kPlayerStatePaused;
  return true;
}

bool CYMP_FlashWnd::Resume() {
  if (!m_bPaused) return true;
  Player_CallByName(m_pDispatch, u"GotoFrame", DISPATCH_METHOD, {plat::Variant::I4(m_nFrame)});
  Play(CKL_WideString(), 0);
  m_bPaused = false;
  return true;
}

bool CYMP_FlashWnd::Stop() {
  if (m_nState != kPlayerStatePlaying && m_nState != kPlayerStatePaused) return false;
  Player_CallByName(m_pDispatch, u"Stop", DISPATCH_METHOD);
  m_nState = kPlayerStateStopped;  // the listener is not called
  DestroyWindow();
  return true;
}

bool CYMP_FlashWnd::Close() { return m_pDispatch != nullptr; }

bool CYMP_FlashWnd::SetBaseURL(const CKL_WideString& url) {
  if (!m_pDispatch) return false;
  Player_Put(m_pDispatch, u"Base", plat::Variant::Str(url));
  return true;
}

void CYMP_FlashWnd::LayoutPlayer(bool place) {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !::IsWindow(m_wndControl.m_hWnd)) return;
  PlaceFloatingWindow(place);
  RECT client{};
  GetClientRect(&client);
  ::SetWindowPos(m_wndControl.m_hWnd, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_SHOWWINDOW | SWP_NOZORDER);
}
