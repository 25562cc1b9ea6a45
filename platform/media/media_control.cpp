// The shared body of the player controls.
#include "platform/media/internal/media_control.h"

#include <algorithm>
#include <mutex>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::media_controls {
namespace {

constexpr char16_t kControlWindowClass[] = u"PagoryMediaControl";
// Posted to the control's window: a clip that could not be opened ends.
constexpr UINT kFailedEndMessage = WM_APP + 0x312;

LRESULT ControlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<MediaControl*>(GetWindowLongPtrW(hwnd, 0));
  if (!control) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    control->WindowGone();
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  // The control lives at least as long as its own message.
  control->AddRef();
  const LRESULT result = control->HandleMessage(hwnd, message, wParam, lParam);
  control->Release();
  return result;
}

void RegisterControlWindowClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ControlWindowProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kControlWindowClass;
    RegisterClassW(&wc);
  });
}

}  // namespace

MediaControl::~MediaControl() {
  clip_.reset();
  if (window_) {
    HWND w = window_;
    window_ = nullptr;
    SetWindowLongPtrW(w, 0, 0);
    DestroyWindow(w);
  }
  for (Sink& s : sinks_)
    if (s.dispatch) s.dispatch->Release();
}

HRESULT MediaControl::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
    *out = static_cast<IDispatch*>(this);
  } else if (IsEqualIID(riid, IID_IConnectionPointContainer)) {
    *out = static_cast<IConnectionPointContainer*>(this);
  } else if (IsEqualIID(riid, IID_IConnectionPoint)) {
    *out = static_cast<IConnectionPoint*>(this);
  } else if (IsEqualIID(riid, IID_IWindowedControl)) {
    *out = static_cast<IWindowedControl*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG MediaControl::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT MediaControl::GetTypeInfoCount(UINT* count) {
  if (!count) return E_INVALIDARG;
  *count = 1;
  return S_OK;
}

HRESULT MediaControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT MediaControl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return DispatchGetIDsOfNames(table_, riid, names, count, ids);
}

HRESULT MediaControl::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                             VARIANT* result, EXCEPINFO*, UINT* arg_error) {
  ComPtr<IDispatch> keep(this);
  return DispatchInvoke(table_, this, id, riid, flags, params, result, arg_error);
}

HRESULT MediaControl::EnumConnectionPoints(IEnumConnectionPoints** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT MediaControl::FindConnectionPoint(REFIID riid, IConnectionPoint** out) {
  if (!out) return E_POINTER;
  if (!IsEqualIID(riid, events_iid_)) {
    *out = nullptr;
    return CONNECT_E_NOCONNECTION;
  }
  *out = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

HRESULT MediaControl::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = events_iid_;
  return S_OK;
}

HRESULT MediaControl::GetConnectionPointContainer(IConnectionPointContainer** out) {
  if (!out) return E_POINTER;
  *out = static_cast<IConnectionPointContainer*>(this);
  AddRef();
  return S_OK;
}

HRESULT MediaControl::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  IDispatch* dispatch = nullptr;
  if (FAILED(sink->QueryInterface(events_iid_, reinterpret_cast<void**>(&dispatch))) &&
      FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  *cookie = next_cookie_++;
  sinks_.push_back({*cookie, dispatch});
  return S_OK;
}

HRESULT MediaControl::Unadvise(DWORD cookie) {
  auto it = std::find_if(sinks_.begin(), sinks_.end(),
                         [cookie](const Sink& s) { return s.cookie == cookie && s.dispatch; });
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  IDispatch* dispatch = it->dispatch;
  // Left in place while an event is being sent; emptied slots are skipped.
  it->dispatch = nullptr;
  dispatch->Release();
  return S_OK;
}

HRESULT MediaControl::EnumConnections(IEnumConnections** out) {
  if (out) *out = nullptr;
  return E_NOTIMPL;
}

HRESULT MediaControl::CreateControlWindow(HWND parent, DWORD style, const RECT& rect, UINT id,
                                          HWND* window) {
  if (!window) return E_POINTER;
  *window = nullptr;
  if (window_) return E_UNEXPECTED;
  RegisterControlWindowClass();
  HWND hwnd = CreateWindowExW(0, kControlWindowClass, nullptr, style | WS_CLIPCHILDREN, rect.left,
                              rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return E_FAIL;
  window_ = hwnd;
  SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(this));
  bar_.Create(hwnd);
  Layout();
  *window = hwnd;
  return S_OK;
}

void MediaControl::WindowGone() {
  window_ = nullptr;
  // Nothing shows the clip any more.
  clip_.reset();
}

void MediaControl::OpenClip(std::u16string_view location) {
  CloseClip();
  location_.assign(location);
  if (location.empty()) return;
  clip_ = GetMediaDriver().Open(location, this);
  failed_ = !clip_;
  UpdateBar();
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void MediaControl::CloseClip() {
  clip_.reset();
  failed_ = false;
  playing_ = false;
  location_.clear();
  if (window_) {
    KillTimer(window_, media_view::kPositionTimer);
    InvalidateRect(window_, nullptr, TRUE);
  }
}

bool MediaControl::PlayClip() {
  if (failed_) {
    // A clip that cannot be read ends, a little later, as one at its end.
    PostFailedEnd();
    return true;
  }
  if (!clip_) return false;
  if (clip_->Play()) return true;
  // The engine refused to start it (its error is on the way): the clip
  // ends all the same, once.
  failed_ = true;
  PostFailedEnd();
  return true;
}

void MediaControl::PostFailedEnd() {
  if (window_) PostMessageW(window_, kFailedEndMessage, 0, 0);
}

void MediaControl::SetBarShown(bool shown) {
  bar_shown_ = shown;
  Layout();
}

void MediaControl::SetStretch(bool stretch) {
  stretch_ = stretch;
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void MediaControl::Fire(DISPID id, std::vector<Variant> args) {
  ComPtr<IDispatch> keep(this);
  std::vector<VARIANT> reversed;
  reversed.reserve(args.size());
  for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it->Get());
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                    static_cast<UINT>(reversed.size()), 0};
  // A sink may unadvise (or advise another) while it is called: walk by
  // index over the slots that exist now.
  const size_t count = sinks_.size();
  for (size_t i = 0; i < count && i < sinks_.size(); ++i) {
    IDispatch* sink = sinks_[i].dispatch;
    if (!sink) continue;
    sink->AddRef();
    sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    sink->Release();
  }
}

void MediaControl::OnClipEvent(MediaClip*, MediaClipEvent event) {
  ComPtr<IDispatch> keep(this);
  switch (event) {
    case MediaClipEvent::kReady:
      Layout();
      UpdateBar();
      return;
    case MediaClipEvent::kFrame:
      if (window_) {
        RECT client{};
        GetClientRect(window_, &client);
        if (bar_shown_ && bar_.IsCreated()) client.bottom -= media_view::kPlayBarHeight;
        InvalidateRect(window_, &client, FALSE);
      }
      return;
    case MediaClipEvent::kPlaying:
      playing_ = true;
      if (window_)
        SetTimer(window_, media_view::kPositionTimer, media_view::kPositionPeriodMs, nullptr);
      break;
    case MediaClipEvent::kError:
      if (failed_) return;  // its end is already on the way
      failed_ = true;
      event = MediaClipEvent::kEnded;
      [[fallthrough]];
    default:
      playing_ = false;
      if (window_) KillTimer(window_, media_view::kPositionTimer);
      break;
  }
  UpdateBar();
  OnState(event);
}

LRESULT MediaControl::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_TIMER:
      if (wParam == media_view::kPositionTimer) {
        UpdateBar();
        return 0;
      }
      break;
    case WM_HSCROLL: {
      const int64_t to = bar_.SeekRequest(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
      if (to >= 0 && clip_) clip_->Seek(to);
      return 0;
    }
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && bar_.IsButton(reinterpret_cast<HWND>(lParam))) {
        if (playing_ && clip_)
          clip_->Pause();
        else
          PlayClip();
        return 0;
      }
      break;
    case kFailedEndMessage:
      if (failed_) {
        playing_ = false;
        OnState(MediaClipEvent::kEnded);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void MediaControl::Layout() {
  if (!window_) return;
  RECT client{};
  GetClientRect(window_, &client);
  bar_.Layout(client, bar_shown_);
  InvalidateRect(window_, nullptr, TRUE);
}

void MediaControl::UpdateBar() {
  if (!clip_) return;
  bar_.Update(std::max<int64_t>(0, clip_->GetPosition()),
              std::max<int64_t>(0, clip_->GetDuration()), playing_);
}

void MediaControl::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  std::shared_ptr<const MediaFrame> frame = clip_ ? clip_->LatestFrame() : nullptr;
  if (frame) {
    RECT area{};
    GetClientRect(window_, &area);
    if (bar_shown_ && bar_.IsCreated())
      area.bottom = std::max(area.top, area.bottom - media_view::kPlayBarHeight);
    const RECT dest =
        stretch_ ? area : media_view::FitKeepingAspect(area, frame->width, frame->height);
    media_view::PaintFrame(dc, dest, *frame);
  }
  EndPaint(window_, &ps);
}

HRESULT ReturnMembers(MediaControl* target, IUnknown* keep, DispatchTable table, VARIANT* result) {
  if (!result) return S_OK;
  auto* object = new MemberObject(target, keep, table);
  result->vt = VT_DISPATCH;
  result->pdispVal = object;  // the creator's reference goes to the caller
  return S_OK;
}

}  // namespace plat::media_controls
