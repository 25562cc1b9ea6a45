// The media player kind.
#include "media/players/cymp_wmpwnd.h"

#include "media/players/creader_player.h"
#include "media/players/player_dispatch.h"
#include "platform/framework/fw_ole_dispatch.h"
#include "platform/media/media_controls.h"

namespace cymp_wmpwnd {

constexpr UINT kControlId = 50;

CYMP_WMPWnd* HostOf(void* object) {
  return static_cast<CYMP_WMPWnd*>(static_cast<FwCmdTarget*>(object));
}

constexpr plat::DispatchMember kEvents[] = {
    {u"PlayStateChange",
     plat::kPlayStateChangeId,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     1,
     {VT_I4},
     [](void* object, VARIANT* args, VARIANT*) -> HRESULT {
       HostOf(object)->OnPlayStateChange(args[0].lVal);
       return S_OK;
     }},
};
constexpr FwInterfaceEntry kInterfaces[] = {FwDispatchInterface(plat::DIID_MediaPlayerEvents)};

}  // namespace cymp_wmpwnd

const FwDispatchMap CYMP_WMPWnd::kDispatchMap{&FwWnd::kDispatchMap, cymp_wmpwnd::kEvents};
const FwInterfaceMap CYMP_WMPWnd::kInterfaceMap{&FwWnd::kInterfaceMap, cymp_wmpwnd::kInterfaces};

CYMP_WMPWnd::CYMP_WMPWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner)
    : CYMP_PlayerWnd(params, owner) {
  EnableAutomation();
}

CYMP_WMPWnd::~CYMP_WMPWnd() {
  Disconnect();
  if (m_pControls) m_pControls->Release();
  m_pControls = nullptr;
  if (m_pDispatch) m_pDispatch->Release();
  m_pDispatch = nullptr;
  if (m_wndControl.m_hWnd && ::IsWindow(m_wndControl.m_hWnd)) m_wndControl.DestroyWindow();
}

void CYMP_WMPWnd::Disconnect() {
  if (!m_dwCookie) return;
  FwConnectionUnadvise(m_wndControl.GetControlUnknown(), plat::DIID_MediaPlayerEvents,
                       GetIDispatch(FALSE), FALSE, m_dwCookie);
  m_dwCookie = 0;
}

bool CYMP_WMPWnd::CreatePlayerControl() {
  RECT client{};
  GetClientRect(&client);
  if (!m_wndControl.CreateControl(plat::kMediaPlayerProgId, nullptr, WS_CHILD | WS_VISIBLE, client,
                                  this, cymp_wmpwnd::kControlId))
    return DropDispatch(m_pDispatch);
  IUnknown* unknown = m_wndControl.GetControlUnknown();
  if (!unknown ||
      FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch))))
    return DropDispatch(m_pDispatch);
  if (!(m_dwFlags & kPlayerShowControls)) {
    if (!Player_HasTypeInfo(m_pDispatch)) return DropDispatch(m_pDispatch);
    Player_Put(m_pDispatch, u"uiMode", plat::Variant::Str(u"none"));  // a failure is ignored
  }
  if (!FwConnectionAdvise(unknown, plat::DIID_MediaPlayerEvents, GetIDispatch(FALSE), FALSE,
                          &m_dwCookie))
    return DropDispatch(m_pDispatch);
  SetStateAndNotify(kPlayerStateReady);
  return true;
}

bool CYMP_WMPWnd::Play(const CKL_WideString& path, KL_INT32) {
  if (!m_pDispatch) return false;
  TakeOwnerRecord();
  if (!path.IsEmpty()) {
    if (FAILED(Player_Put(m_pDispatch, u"URL", plat::Variant::Str(path)))) return false;
    VARIANT controls;
    VariantInit(&controls);
    if (FAILED(Player_CallByName(m_pDispatch, u"controls", DISPATCH_PROPERTYGET, {}, VT_DISPATCH,
                                 &controls)))
      return false;
    if (m_pControls) m_pControls->Release();
    m_pControls = controls.pdispVal;                                      // the reference is kept
    Player_Put(m_pDispatch, u"stretchToFit", plat::Variant::Bool(true));  // a failure is ignored
    ShowLoaded();
  }
  if (!m_pControls) return false;
  return SUCCEEDED(Player_CallByName(m_pControls, u"play", DISPATCH_METHOD));
}

bool CYMP_WMPWnd::SetVolume(KL_INT32 percent) {
  VARIANT settings;
  VariantInit(&settings);
  if (FAILED(Player_CallByName(m_pDispatch, u"settings", DISPATCH_PROPERTYGET, {}, VT_DISPATCH,
                               &settings)))
    return false;
  plat::Variant hold;
  hold.Attach(&settings);
  VARIANT volume;
  VariantInit(&volume);
  if (FAILED(
          Player_CallByName(hold->pdispVal, u"volume", DISPATCH_PROPERTYGET, {}, VT_I4, &volume)))
    return false;
  const LONG v = static_cast<LONG>(static_cast<int64_t>(volume.lVal) * percent / 100);
  return SUCCEEDED(Player_Put(hold->pdispVal, u"volume", plat::Variant::I4(v)));
}

bool CYMP_WMPWnd::Pause() {
  if (m_nState != kPlayerStatePlaying || !m_pControls) return false;
  VARIANT position;
  VariantInit(&position);
  if (SUCCEEDED(Player_CallByName(m_pControls, u"currentPosition", DISPATCH_PROPERTYGET, {}, VT_R8,
                                  &position)))
    m_dPosition = position.dblVal;
  Player_CallByName(m_pControls, u"pause", DISPATCH_METHOD);
  return true;
}

bool CYMP_WMPWnd::Resume() {
  if (m_nState != kPlayerStatePaused || !m_pControls) return false;
  if (FAILED(Player_Put(m_pControls, u"currentPosition", plat::Variant::R8(m_dPosition))))
    return false;
  Play(CKL_WideString(), 0);
  return true;
}

bool CYMP_WMPWnd::Stop() {
  if (m_nState != kPlayerStatePlaying && m_nState != kPlayerStatePaused) return false;
  Close();
  DestroyWindow();
  return true;
}

bool CYMP_WMPWnd::Close() {
  return SUCCEEDED(Player_CallByName(m_pDispatch, u"close", DISPATCH_METHOD));
}

void CYMP_WMPWnd::LayoutPlayer(bool place) {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !::IsWindow(m_wndControl.m_hWnd)) return;
  PlaceFloatingWindow(place);
  RECT client{};
  GetClientRect(&client);
  ::SetWindowPos(m_wndControl.m_hWnd, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_SHOWWINDOW | SWP_NOZORDER);
}

void CYMP_WMPWnd::OnPlayStateChange(LONG new_state) {
  CReader_Player::BusyScope busy(m_pOwner);
  switch (new_state) {
    case 0:
      m_nState = kPlayerStateCreated;
      break;
    case 1:
      SetStateAndNotify(kPlayerStateStopped);
      break;
    case 2:
      m_nState = kPlayerStatePaused;
      break;
    case 3:
      m_nState = kPlayerStatePlaying;
      break;
    case 8:
      m_nState = kPlayerStateEnded;
      break;
    default:
      break;
  }
}
