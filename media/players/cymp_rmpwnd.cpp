// The RealPlayer kind.
#include "media/players/cymp_rmpwnd.h"

#include <array>

#include "media/players/creader_player.h"
#include "media/players/player_dispatch.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_ole_dispatch.h"

namespace cymp_rmpwnd {

constexpr UINT kControlId = 20;
constexpr const char16_t* kProgId = u"rmocx.RealPlayer G2 Control";

CYMP_RMPWnd* HostOf(void* object) {
  return static_cast<CYMP_RMPWnd*>(static_cast<FwCmdTarget*>(object));
}

constexpr plat::DispatchMember kEvents[] = {
    {u"PlayStateChange",
     1042,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     2,
     {VT_I4, VT_I4},
     [](void* object, VARIANT* args, VARIANT*) -> HRESULT {
       HostOf(object)->OnPlayStateChange(args[0].lVal, args[1].lVal);
       return S_OK;
     }},
};
constexpr FwInterfaceEntry kInterfaces[] = {FwDispatchInterface(DIID_RealPlayerEvents)};

FwObject* Create() { return new CYMP_RMPWnd(); }

}  // namespace cymp_rmpwnd

const FwRuntimeClass CYMP_RMPWnd::kClass{"CYMP_RMPWnd", &FwWnd::kClass, sizeof(CYMP_RMPWnd),
                                         &cymp_rmpwnd::Create};
const FwDispatchMap CYMP_RMPWnd::kDispatchMap{&FwWnd::kDispatchMap, cymp_rmpwnd::kEvents};
const FwInterfaceMap CYMP_RMPWnd::kInterfaceMap{&FwWnd::kInterfaceMap, cymp_rmpwnd::kInterfaces};

void Media_RegisterPlayerClasses() {
  static const std::array<const FwRuntimeClass*, 1> kClasses = {&CYMP_RMPWnd::kClass};
  static const bool registered = [] {
    FwModuleState::ForProgram()->RegisterClasses(kClasses);
    return true;
  }();
  (void)registered;
}

CYMP_RMPWnd::CYMP_RMPWnd() : CYMP_RMPWnd(CReader_PlayerWindowParams{}, nullptr) {}

CYMP_RMPWnd::CYMP_RMPWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner)
    : CYMP_PlayerWnd(params, owner) {
  EnableAutomation();
}

CYMP_RMPWnd::~CYMP_RMPWnd() {
  if (m_pDispatch) Close();
  Disconnect();
  if (m_pDispatch) m_pDispatch->Release();
  m_pDispatch = nullptr;
  if (m_wndControl.m_hWnd && ::IsWindow(m_wndControl.m_hWnd)) m_wndControl.DestroyWindow();
}

void CYMP_RMPWnd::Disconnect() {
  if (!m_dwCookie) return;
  FwConnectionUnadvise(m_wndControl.GetControlUnknown(), DIID_RealPlayerEvents, GetIDispatch(FALSE),
                       FALSE, m_dwCookie);
  m_dwCookie = 0;
}

bool CYMP_RMPWnd::CreatePlayerControl() {
  RECT client{};
  GetClientRect(&client);
  if (!m_wndControl.CreateControl(cymp_rmpwnd::kProgId, nullptr, WS_CHILD | WS_VISIBLE, client,
                                  this, cymp_rmpwnd::kControlId))
    return DropDispatch(m_pDispatch);
  IUnknown* unknown = m_wndControl.GetControlUnknown();
  if (!unknown ||
      FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch))))
    return DropDispatch(m_pDispatch);
  if (!(m_dwFlags & kPlayerShowControls)) {
    if (!Player_HasTypeInfo(m_pDispatch)) return DropDispatch(m_pDispatch);
    Player_Put(m_pDispatch, u"Controls", plat::Variant::Str(u"ImageWindow"));  // ignored
  }
  if (!FwConnectionAdvise(unknown, DIID_RealPlayerEvents, GetIDispatch(FALSE), FALSE, &m_dwCookie))
    return DropDispatch(m_pDispatch);
  SetStateAndNotify(kPlayerStateReady);
  return true;
}

bool CYMP_RMPWnd::Play(const CKL_WideString& path, KL_INT32) {
  if (!m_pDispatch) return false;
  TakeOwnerRecord();
  if (!path.IsEmpty()) {
    if (FAILED(Player_Put(m_pDispatch, u"Source", plat::Variant::Str(path)))) return false;
    ShowLoaded();
  }
  if (FAILED(Player_CallByName(m_pDispatch, u"DoPlay", DISPATCH_METHOD))) return false;
  m_nState = kPlayerStatePlaying;
  return true;
}

bool CYMP_RMPWnd::SetVolume(KL_INT32 percent) {
  VARIANT volume;
  VariantInit(&volume);
  if (FAILED(Player_CallByName(m_pDispatch, u"GetVolume", DISPATCH_METHOD, {}, VT_I2, &volume)))
    return false;
  const SHORT v = static_cast<SHORT>(static_cast<int>(volume.iVal) * percent / 100);
  return SUCCEEDED(
      Player_CallByName(m_pDispatch, u"SetVolume", DISPATCH_METHOD, {plat::Variant::I2(v)}));
}

bool CYMP_RMPWnd::Pause() {
  if (m_nState != kPlayerStatePlaying) return false;
  if (FAILED(Player_CallByName(m_pDispatch, u"DoPause", DISPATCH_METHOD))) return false;
  m_nState = kPlayerStatePaused;
  return true;
}

bool CYMP_RMPWnd::Resume() {
  if (m_nState != kPlayerStatePaused) return false;
  Player_CallByName(m_pDispatch, u"DoPlayPause", DISPATCH_METHOD);
  return true;  // the state follows the control's event
}

bool CYMP_RMPWnd::Stop() {
  if (m_nState != kPlayerStatePlaying && m_nState != kPlayerStatePaused) return false;
  Close();
  DestroyWindow();
  return true;
}

bool CYMP_RMPWnd::Close() {
  return SUCCEEDED(Player_CallByName(m_pDispatch, u"DoStop", DISPATCH_METHOD));
}

void CYMP_RMPWnd::LayoutPlayer(bool place) {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !::IsWindow(m_wndControl.m_hWnd)) return;
  PlaceFloatingWindow(place);
  RECT client{};
  GetClientRect(&client);
  ::SetWindowPos(m_wndControl.m_hWnd, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_SHOWWINDOW | SWP_NOZORDER);
}

void CYMP_RMPWnd::OnPlayStateChange(LONG old_state, LONG new_state) {
  CReader_Player::BusyScope busy(m_pOwner);
  if (new_state == 0) {
    SetStateAndNotify(old_state == 3 ? kPlayerStateStopped : kPlayerStateCreated);
  } else if (new_state == 2 || new_state == 3) {
    m_nState = kPlayerStatePlaying;
  }
}

void CYMP_RMPWnd::OnDestroy() {
  if (m_pDispatch) Close();
  Disconnect();
  if (m_pDispatch) m_pDispatch->Release();
  m_pDispatch = nullptr;
  CYMP_PlayerWnd::OnDestroy();
}
