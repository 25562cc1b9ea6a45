// The MCI window: one clip of the media driver, its frames painted into the
// destination rectangle, its mode told to the parent.
#include <algorithm>
#include <memory>
#include <mutex>
#include <span>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/media/internal/media_view.h"
#include "platform/media/mci_api.h"
#include "platform/media/media_driver.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::mci_window {
namespace {

// Opening waits this long for the clip to preroll, as an MCI open is
// synchronous; a clip that takes longer opens not ready.
constexpr int kOpenWaitMs = 3000;

constexpr PrivateMessage kMciMessages[] = {
    {MCIWNDM_GETEND, "MCIWNDM_GETEND", PayloadKind::kNone},
    {MCIWNDM_SETVOLUME, "MCIWNDM_SETVOLUME", PayloadKind::kNone},
    {MCIWNDM_GETVOLUME, "MCIWNDM_GETVOLUME", PayloadKind::kNone},
    {MCIWNDM_PLAYTO, "MCIWNDM_PLAYTO", PayloadKind::kNone},
    {MCIWNDM_GET_SOURCE, "MCIWNDM_GET_SOURCE", PayloadKind::kSendOnly},
    {MCIWNDM_GET_DEST, "MCIWNDM_GET_DEST", PayloadKind::kSendOnly},
    {MCIWNDM_PUT_DEST, "MCIWNDM_PUT_DEST", PayloadKind::kSendOnly},
    {MCIWNDM_CAN_PLAY, "MCIWNDM_CAN_PLAY", PayloadKind::kNone},
    {MCIWNDM_GETPOSITIONW, "MCIWNDM_GETPOSITIONW", PayloadKind::kNone},
    {MCIWNDM_GETMODEW, "MCIWNDM_GETMODEW", PayloadKind::kNone},
    {MCIWNDM_SETTIMEFORMATW, "MCIWNDM_SETTIMEFORMATW", PayloadKind::kSendOnly},
    {MCIWNDM_OPENW, "MCIWNDM_OPENW", PayloadKind::kSendOnly},
    {MCI_CLOSE, "MCI_CLOSE", PayloadKind::kNone},
    {MCI_PLAY, "MCI_PLAY", PayloadKind::kNone},
    {MCI_SEEK, "MCI_SEEK", PayloadKind::kNone},
    {MCI_STOP, "MCI_STOP", PayloadKind::kNone},
    {MCI_PAUSE, "MCI_PAUSE", PayloadKind::kNone},
    {MCI_RESUME, "MCI_RESUME", PayloadKind::kNone},
};

class MciWindow final : public MediaClipEvents {
 public:
  explicit MciWindow(HWND hwnd) : hwnd_(hwnd) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnClipEvent(MediaClip* clip, MediaClipEvent event) override;

  // Deletion waits for the outermost of this window's calls.
  void Enter() { ++busy_; }
  void Leave() {
    if (--busy_ == 0 && dead_) delete this;
  }
  void MarkDead() {
    dead_ = true;
    clip_.reset();
  }

 private:
  DWORD Flags() const { return static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) & 0xFFFF; }
  LRESULT Open(LPCWSTR path);
  LRESULT Play(int64_t end);
  void SetMode(LONG mode);
  void Layout();
  void Paint();
  RECT PictureArea() const;
  int64_t Position();
  int64_t End() { return clip_ ? std::max<int64_t>(0, clip_->GetDuration()) : 0; }
  void UpdateBar();

  HWND hwnd_;
  std::unique_ptr<MediaClip> clip_;
  media_view::PlayBar bar_;
  LONG mode_ = MCI_MODE_NOT_READY;
  bool failed_ = false;
  bool dest_set_ = false;
  RECT dest_{};
  int volume_ = 1000;
  int busy_ = 0;
  bool dead_ = false;
};

MciWindow* From(HWND hwnd) { return reinterpret_cast<MciWindow*>(GetWindowLongPtrW(hwnd, 0)); }

LRESULT MciWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* w = new MciWindow(hwnd);
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(w));
  }
  MciWindow* w = From(hwnd);
  if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    w->Enter();
    w->MarkDead();
    w->Leave();
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  w->Enter();
  const LRESULT result = w->Handle(message, wParam, lParam);
  w->Leave();
  return result;
}

void RegisterMciClass() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
    wc.lpfnWndProc = MciWindowProc;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = MCIWND_WINDOW_CLASS;
    RegisterClassW(&wc);
    RegisterPrivateMessages(MCIWND_WINDOW_CLASS, kMciMessages);
  });
}

LRESULT MciWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      if (!(Flags() & MCIWNDF_NOPLAYBAR)) bar_.Create(hwnd_);
      Layout();
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      if (cs && cs->lpCreateParams) Open(static_cast<LPCWSTR>(cs->lpCreateParams));
      return 0;
    }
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
        if (mode_ == MCI_MODE_PLAY) {
          if (clip_) clip_->Pause();
        } else {
          Play(0);
        }
        return 0;
      }
      break;
    case MCIWNDM_OPENW:
      return Open(reinterpret_cast<LPCWSTR>(lParam));
    case MCIWNDM_CAN_PLAY:
      return clip_ ? TRUE : FALSE;
    case MCIWNDM_SETTIMEFORMATW: {
      const std::u16string_view format = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      return format == u"ms" || format == u"milliseconds" ? 0 : MCIERR_BAD_TIME_FORMAT;
    }
    case MCIWNDM_PLAYTO:
      return Play(std::max<int64_t>(0, static_cast<int64_t>(lParam)));
    case MCI_PLAY:
      return Play(0);
    case MCI_RESUME:
      if (!clip_) return MCIERR_UNSUPPORTED_FUNCTION;
      if (!failed_) clip_->Play();
      return 0;
    case MCI_PAUSE:
      if (!clip_) return MCIERR_UNSUPPORTED_FUNCTION;
      if (!failed_) clip_->Pause();
      return 0;
    case MCI_STOP:
      if (!clip_) return MCIERR_UNSUPPORTED_FUNCTION;
      if (!failed_) clip_->Stop();
      return 0;
    case MCI_SEEK:
      if (!clip_) return MCIERR_UNSUPPORTED_FUNCTION;
      if (!failed_) clip_->Seek(std::max<int64_t>(0, static_cast<int64_t>(lParam)));
      return 0;
    case MCI_CLOSE:
      clip_.reset();
      failed_ = false;
      mode_ = MCI_MODE_NOT_READY;
      KillTimer(hwnd_, media_view::kPositionTimer);
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    case MCIWNDM_GETPOSITIONW:
      return static_cast<LRESULT>(Position());
    case MCIWNDM_GETEND:
      return static_cast<LRESULT>(End());
    case MCIWNDM_GETMODEW:
      return mode_;
    case MCIWNDM_GET_SOURCE: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return MCIERR_UNSUPPORTED_FUNCTION;
      int w = 0, h = 0;
      *rect = clip_ && clip_->GetNaturalSize(&w, &h) ? RECT{0, 0, w, h} : RECT{};
      return 0;
    }
    case MCIWNDM_PUT_DEST: {
      const auto* rect = reinterpret_cast<const RECT*>(lParam);
      if (!rect) return MCIERR_UNSUPPORTED_FUNCTION;
      dest_ = *rect;
      dest_set_ = true;
      InvalidateRect(hwnd_, nullptr, TRUE);
      return 0;
    }
    case MCIWNDM_GET_DEST: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return MCIERR_UNSUPPORTED_FUNCTION;
      *rect = dest_set_ ? dest_ : PictureArea();
      return 0;
    }
    case MCIWNDM_SETVOLUME:
      volume_ = static_cast<int>(std::clamp<LPARAM>(lParam, 0, 10000));
      if (clip_) clip_->SetVolume(volume_ / 1000.0);
      return 0;
    case MCIWNDM_GETVOLUME:
      return volume_;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT MciWindow::Open(LPCWSTR path) {
  clip_.reset();
  failed_ = false;
  mode_ = MCI_MODE_NOT_READY;
  KillTimer(hwnd_, media_view::kPositionTimer);
  if (!path || !*path) return MCIERR_FILE_NOT_FOUND;
  clip_ = GetMediaDriver().Open(path, this);
  if (!clip_) return MCIERR_FILE_NOT_FOUND;
  clip_->SetVolume(volume_ / 1000.0);
  clip_->WaitUntilReady(kOpenWaitMs);
  InvalidateRect(hwnd_, nullptr, TRUE);
  SetMode(MCI_MODE_OPEN);
  return 0;
}

LRESULT MciWindow::Play(int64_t end) {
  if (!clip_) return MCIERR_UNSUPPORTED_FUNCTION;
  if (failed_) return 0;  // it rests at its end
  clip_->SetEnd(end);
  if (!clip_->IsReady()) SetMode(MCI_MODE_NOT_READY);
  if (clip_) clip_->Play();
  return 0;
}

void MciWindow::SetMode(LONG mode) {
  if (mode == mode_) return;
  mode_ = mode;
  if (mode == MCI_MODE_PLAY)
    SetTimer(hwnd_, media_view::kPositionTimer, media_view::kPositionPeriodMs, nullptr);
  else
    KillTimer(hwnd_, media_view::kPositionTimer);
  UpdateBar();
  if (Flags() & MCIWNDF_NOTIFYMODE)
    SendMessageW(GetParent(hwnd_), MCIWNDM_NOTIFYMODE, reinterpret_cast<WPARAM>(hwnd_), mode);
}

void MciWindow::OnClipEvent(MediaClip*, MediaClipEvent event) {
  Enter();
  switch (event) {
    case MediaClipEvent::kReady:
      InvalidateRect(hwnd_, nullptr, FALSE);
      UpdateBar();
      break;
    case MediaClipEvent::kPlaying:
      SetMode(MCI_MODE_PLAY);
      break;
    case MediaClipEvent::kPaused:
      SetMode(MCI_MODE_PAUSE);
      break;
    case MediaClipEvent::kStopped:
    case MediaClipEvent::kEnded:
      SetMode(MCI_MODE_STOP);
      break;
    case MediaClipEvent::kError:
      // A clip that cannot be read ends as one at its end would.
      failed_ = true;
      SetMode(MCI_MODE_STOP);
      break;
    case MediaClipEvent::kFrame: {
      const RECT area = dest_set_ ? dest_ : PictureArea();
      InvalidateRect(hwnd_, &area, FALSE);
      break;
    }
  }
  Leave();
}

RECT MciWindow::PictureArea() const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (bar_.IsCreated() &&
      !(static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)) & MCIWNDF_NOPLAYBAR))
    client.bottom = std::max(client.top, client.bottom - media_view::kPlayBarHeight);
  return client;
}

int64_t MciWindow::Position() {
  if (!clip_) return 0;
  if (failed_) return End();
  return std::max<int64_t>(0, clip_->GetPosition());
}

void MciWindow::Layout() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  bar_.Layout(client, !(Flags() & MCIWNDF_NOPLAYBAR));
  InvalidateRect(hwnd_, nullptr, FALSE);
}

void MciWindow::UpdateBar() {
  if (!clip_) return;
  bar_.Update(Position(), End(), mode_ == MCI_MODE_PLAY);
}

void MciWindow::Paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  std::shared_ptr<const MediaFrame> frame = clip_ ? clip_->LatestFrame() : nullptr;
  if (frame) {
    const RECT area = PictureArea();
    const RECT dest = dest_set_ ? dest_ : area;
    // The picture area around the destination is the movie's black.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    const RECT bands[] = {{area.left, area.top, area.right, dest.top},
                          {area.left, dest.bottom, area.right, area.bottom},
                          {area.left, dest.top, dest.left, dest.bottom},
                          {dest.right, dest.top, area.right, dest.bottom}};
    for (const RECT& band : bands)
      if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, black);
    media_view::PaintFrame(dc, dest, *frame);
  }
  EndPaint(hwnd_, &ps);
}

}  // namespace
}  // namespace plat::mci_window

extern "C" HWND MCIWndCreateW(HWND parent, HINSTANCE instance, DWORD style, LPCWSTR file) {
  plat::mci_window::RegisterMciClass();
  // Without a file the window takes the MCI window's usual empty size.
  const int width = 320,
            height = 240 + ((style & MCIWNDF_NOPLAYBAR) ? 0 : plat::media_view::kPlayBarHeight);
  return CreateWindowExW(0, MCIWND_WINDOW_CLASS, nullptr, style, 0, 0, width, height, parent,
                         nullptr, instance ? instance : GetModuleHandleW(nullptr),
                         const_cast<LPWSTR>(file));
}
