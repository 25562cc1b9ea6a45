// The QuickTime kind.
#include "media/players/cymp_qtwnd.h"

#include "media/players/creader_player.h"
#include "platform/media/media_controls.h"

namespace cymp_qtwnd {

constexpr UINT kControlId = 100;
constexpr DISPID kLocation = 3, kMovie = 4, kControllerShown = 12, kSizing = 48;
constexpr DISPID kVolume = 1010, kTime = 1081, kPause = 10022, kPlay = 10023,
                 kEventListeners = 721170;
constexpr DISPID kAddListener = 659457, kRemoveListeners = 659459;

CYMP_QTWnd* HostOf(void* object) {
  return static_cast<CYMP_QTWnd*>(static_cast<FwCmdTarget*>(object));
}

constexpr plat::DispatchMember kEvents[] = {
    {u"QTEvent",
     plat::kMovieEventId,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     5,
     {VT_I4, VT_I4, VT_I4, VT_DISPATCH, VT_BOOL | VT_BYREF},
     [](void* object, VARIANT* args, VARIANT*) -> HRESULT {
       HostOf(object)->OnQTEvent(args[0].lVal, args[1].lVal);
       return S_OK;
     }},
};
constexpr FwInterfaceEntry kInterfaces[] = {FwDispatchInterface(plat::DIID_MovieControlEvents)};

}  // namespace cymp_qtwnd

BOOL CQTControl::Create(LPCWSTR, LPCWSTR window_name, DWORD style, const RECT& rect, FwWnd* parent,
                        UINT id, LPVOID) {
  return CreateControl(plat::CLSID_MovieControl, window_name, style, rect, parent, id);
}

const FwDispatchMap CYMP_QTWnd::kDispatchMap{&FwWnd::kDispatchMap, cymp_qtwnd::kEvents};
const FwInterfaceMap CYMP_QTWnd::kInterfaceMap{&FwWnd::kInterfaceMap, cymp_qtwnd::kInterfaces};

CYMP_QTWnd::CYMP_QTWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner)
    : CYMP_PlayerWnd(params, owner) {
  EnableAutomation();
}

CYMP_QTWnd::~CYMP_QTWnd() {
  Disconnect();
  if (m_pDispatch) m_pDispatch->Release();
  m_pDispatch = nullptr;
  m_Movie.ReleaseDispatch();
  m_Listeners.ReleaseDispatch();
  if (m_wndQT.m_hWnd && ::IsWindow(m_wndQT.m_hWnd)) m_wndQT.DestroyWindow();
}

void CYMP_QTWnd::Disconnect() {
  if (!m_dwCookie) return;
  FwConnectionUnadvise(m_wndQT.GetControlUnknown(), plat::DIID_MovieControlEvents,
                       GetIDispatch(FALSE), FALSE, m_dwCookie);
  m_dwCookie = 0;
}

bool CYMP_QTWnd::CreatePlayerControl() {
  using namespace cymp_qtwnd;
  RECT client{};
  GetClientRect(&client);
  if (!m_wndQT.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, kControlId) ||
      !m_wndQT.m_hWnd)
    return DropDispatch(m_pDispatch);
  IUnknown* unknown = m_wndQT.GetControlUnknown();
  if (!unknown ||
      FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch))))
    return DropDispatch(m_pDispatch);
  plat::InvokeHelper(m_pDispatch, kSizing, DISPATCH_METHOD,
                     {plat::Variant::I4(1), plat::Variant::Bool(true)}, VT_EMPTY, nullptr);
  if (!(m_dwFlags & kPlayerShowControls))
    plat::InvokeHelper(m_pDispatch, kControllerShown, DISPATCH_PROPERTYPUT,
                       {plat::Variant::Bool(false)}, VT_EMPTY, nullptr);
  if (!FwConnectionAdvise(unknown, plat::DIID_MovieControlEvents, GetIDispatch(FALSE), FALSE,
                          &m_dwCookie))
    return DropDispatch(m_pDispatch);
  SetStateAndNotify(kPlayerStateReady);
  return true;
}

bool CYMP_QTWnd::Play(const CKL_WideString& path, KL_INT32) {
  using namespace cymp_qtwnd;
  if (!m_pDispatch) return false;
  TakeOwnerRecord();
  if (!path.IsEmpty()) {
    plat::InvokeHelper(m_pDispatch, kLocation, DISPATCH_PROPERTYPUT, {plat::Variant::Str(path)},
                       VT_EMPTY, nullptr);
    VARIANT movie;
    VariantInit(&movie);
    if (FAILED(plat::InvokeHelper(m_pDispatch, kMovie, DISPATCH_PROPERTYGET, {}, VT_DISPATCH,
                                  &movie)) ||
        !movie.pdispVal)
      return false;
    m_Movie.AttachDispatch(movie.pdispVal);
    VARIANT listeners;
    VariantInit(&listeners);
    if (FAILED(m_Movie.GetProperty(kEventListeners, VT_DISPATCH, &listeners)) ||
        !listeners.pdispVal)
      return false;
    m_Listeners.AttachDispatch(listeners.pdispVal);
    ShowLoaded();
  }
  if (!m_Movie.m_lpDispatch || !m_Listeners.m_lpDispatch) return false;
  m_Listeners.InvokeHelper(kRemoveListeners, DISPATCH_METHOD, VT_EMPTY, nullptr);
  m_Listeners.InvokeHelper(kAddListener, DISPATCH_METHOD, VT_EMPTY, nullptr,
                           {plat::Variant::I4(plat::kMovieEventClassStatus),
                            plat::Variant::I4(plat::kMovieEventMovieEnded), plat::Variant::I4(100),
                            plat::Variant::I4(100)});
  m_Movie.InvokeHelper(kPlay, DISPATCH_METHOD, VT_EMPTY, nullptr, {plat::Variant::I4(1)});
  m_nState = kPlayerStatePlaying;
  return true;
}

bool CYMP_QTWnd::SetVolume(KL_INT32 percent) {
  VARIANT volume;
  VariantInit(&volume);
  if (FAILED(m_Movie.GetProperty(cymp_qtwnd::kVolume, VT_R4, &volume))) return false;
  const float v = volume.fltVal * static_cast<float>(percent) * 0.01f;
  m_Movie.SetProperty(cymp_qtwnd::kVolume, plat::Variant::R4(v));
  return true;
}

bool CYMP_QTWnd::Pause() {
  if (m_nState != kPlayerStatePlaying) return false;
  m_nState = kPlayerStatePaused;
  m_Movie.InvokeHelper(cymp_qtwnd::kPause, DISPATCH_METHOD, VT_EMPTY, nullptr);
  VARIANT time;
  VariantInit(&time);
  if (SUCCEEDED(m_Movie.GetProperty(cymp_qtwnd::kTime, VT_I4, &time))) m_nTime = time.lVal;
  return true;
}

bool CYMP_QTWnd::Resume() {
  if (m_nState != kPlayerStatePaused) return false;
  m_Movie.SetProperty(cymp_qtwnd::kTime, plat::Variant::I4(m_nTime));
  Play(CKL_WideString(), 0);
  return true;
}

bool CYMP_QTWnd::Stop() {
  if (m_nState != kPlayerStatePlaying && m_nState != kPlayerStatePaused) return false;
  DestroyWindow();
  return true;
}

bool CYMP_QTWnd::Close() { return true; }

void CYMP_QTWnd::LayoutPlayer(bool place) {
  if (!m_hWnd || !::IsWindow(m_hWnd) || !::IsWindow(m_wndQT.m_hWnd)) return;
  PlaceFloatingWindow(place);
  RECT client{};
  GetClientRect(&client);
  ::SetWindowPos(m_wndQT.m_hWnd, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top, SWP_SHOWWINDOW | SWP_NOZORDER);
}

void CYMP_QTWnd::OnQTEvent(LONG event_class, LONG event_id) {
  CReader_Player::BusyScope busy(m_pOwner);
  if (event_class == plat::kMovieEventClassStatus && event_id == plat::kMovieEventMovieEnded)
    SetStateAndNotify(kPlayerStateStopped);
}
