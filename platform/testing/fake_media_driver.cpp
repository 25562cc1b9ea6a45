// Scripted clips on the session's clock. A clip keeps a message-only
// window: posted messages carry its events, and one timer falls due at the
// next thing that happens (ready, error, end) while it plays.
#include "platform/testing/fake_media_driver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/system/clock.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace plat::test {
namespace {

constexpr char16_t kFakeClipClass[] = u"PagoryFakeMediaClip";
constexpr UINT kEventMessage = WM_APP + 0x313;
constexpr UINT_PTR kDueTimer = 1;

uint64_t Now() { return CurrentClock().MonotonicMs(); }

class FakeClip final : public MediaClip {
 public:
  FakeClip(FakeMediaDriver* driver, std::string name, const FakeClipScript& script,
           MediaClipEvents* events);
  ~FakeClip() override;

  bool Play() override;
  bool Pause() override;
  bool Stop() override;
  bool Seek(int64_t ms) override;
  bool SetEnd(int64_t ms) override;
  bool SetVolume(double volume) override;
  int64_t GetPosition() override;
  int64_t GetDuration() override { return script_.duration_ms; }
  bool GetNaturalSize(int* width, int* height) override;
  bool IsReady() override { return Now() >= ready_at_; }
  bool HasVideo() override { return script_.width > 0 && script_.height > 0; }
  std::shared_ptr<const MediaFrame> LatestFrame() override { return frame_; }
  std::string GetError() override { return failed_ ? "scripted error" : ""; }
  bool WaitUntilReady(int) override { return IsReady(); }

  void OnMessage(UINT message, WPARAM wParam);

 private:
  int64_t EndPosition() const {
    return end_ms_ > 0 ? std::min(end_ms_, script_.duration_ms) : script_.duration_ms;
  }
  void Post(MediaClipEvent event) {
    PostMessageW(window_, kEventMessage, static_cast<WPARAM>(event), 0);
  }
  void Freeze();  // folds the time played into the position
  void Arm();     // the timer for what comes next
  void Check();   // did the end or the error come?

  FakeMediaDriver* driver_;
  std::string name_;
  FakeClipScript script_;
  MediaClipEvents* events_;
  HWND window_ = nullptr;
  uint64_t ready_at_;
  bool playing_ = false;  // asked to play
  bool running_ = false;  // the position moves
  bool failed_ = false;
  bool ended_ = false;
  bool ready_reported_ = false;
  int64_t position_ = 0;
  uint64_t since_ = 0;
  int64_t end_ms_ = 0;
  std::shared_ptr<const MediaFrame> frame_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

LRESULT FakeClipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEventMessage || message == WM_TIMER) {
    if (auto* clip = reinterpret_cast<FakeClip*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      clip->OnMessage(message, wParam);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

FakeClip::FakeClip(FakeMediaDriver* driver, std::string name, const FakeClipScript& script,
                   MediaClipEvents* events)
    : driver_(driver),
      name_(std::move(name)),
      script_(script),
      events_(events),
      ready_at_(Now() + static_cast<uint64_t>(std::max<int64_t>(0, script.preroll_ms))) {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FakeClipProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kFakeClipClass;
    RegisterClassW(&wc);
  });
  window_ = CreateWindowExW(0, kFakeClipClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (HasVideo()) {
    auto frame = std::make_shared<MediaFrame>();
    frame->width = script_.width;
    frame->height = script_.height;
    frame->stride = script_.width * 4;
    frame->serial = 1;
    frame->pixels.resize(static_cast<size_t>(frame->stride) * frame->height);
    for (size_t i = 0; i < frame->pixels.size(); i += 4) {
      frame->pixels[i] = static_cast<uint8_t>(script_.color >> 16);     // blue
      frame->pixels[i + 1] = static_cast<uint8_t>(script_.color >> 8);  // green
      frame->pixels[i + 2] = static_cast<uint8_t>(script_.color);       // red
    }
    frame_ = std::move(frame);
  }
  if (IsReady()) {
    Post(MediaClipEvent::kReady);
  } else {
    Arm();
  }
}

FakeClip::~FakeClip() {
  alive_.reset();
  driver_->Record("close " + name_);
  driver_->ClipGone();
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void FakeClip::Freeze() {
  if (running_) {
    position_ += static_cast<int64_t>(Now() - since_);
    since_ = Now();
  }
}

int64_t FakeClip::GetPosition() {
  if (ended_ || failed_) return EndPosition();
  int64_t p = position_;
  if (running_) p += static_cast<int64_t>(Now() - since_);
  return std::min(p, EndPosition());
}

bool FakeClip::GetNaturalSize(int* width, int* height) {
  if (!HasVideo() || !IsReady()) return false;
  if (width) *width = script_.width;
  if (height) *height = script_.height;
  return true;
}

void FakeClip::Arm() {
  KillTimer(window_, kDueTimer);
  uint64_t due = UINT64_MAX;
  const uint64_t now = Now();
  if (!IsReady()) due = ready_at_;
  if (running_) {
    int64_t next = EndPosition();
    if (script_.error_at_ms >= 0 && script_.error_at_ms < next) next = script_.error_at_ms;
    due = std::min(due, now + static_cast<uint64_t>(std::max<int64_t>(0, next - GetPosition())));
  }
  if (due != UINT64_MAX)
    SetTimer(window_, kDueTimer, static_cast<UINT>(std::max<uint64_t>(1, due - now)), nullptr);
}

void FakeClip::Check() {
  if (!ready_reported_ && IsReady()) {
    ready_reported_ = true;
    events_->OnClipEvent(this, MediaClipEvent::kReady);
    return;  // the rest on the next due time
  }
  if (!running_) return;
  const int64_t p = GetPosition();
  if (script_.error_at_ms >= 0 && p >= script_.error_at_ms) {
    Freeze();
    running_ = playing_ = false;
    failed_ = true;
    driver_->Record("error " + name_);
    events_->OnClipEvent(this, MediaClipEvent::kError);
    return;
  }
  if (p >= EndPosition()) {
    Freeze();
    position_ = EndPosition();
    running_ = playing_ = false;
    ended_ = true;
    driver_->Record("end " + name_);
    events_->OnClipEvent(this, MediaClipEvent::kEnded);
  }
}

void FakeClip::OnMessage(UINT message, WPARAM wParam) {
  std::weak_ptr<bool> alive = alive_;
  if (message == WM_TIMER) {
    KillTimer(window_, kDueTimer);
    const bool was_ready = ready_reported_;
    Check();
    if (alive.expired()) return;
    // Playing asked for while not ready starts now.
    if (!was_ready && ready_reported_ && playing_ && !running_) {
      running_ = true;
      since_ = Now();
      events_->OnClipEvent(this, MediaClipEvent::kPlaying);
      if (alive.expired()) return;
    }
    Arm();
    return;
  }
  const auto event = static_cast<MediaClipEvent>(wParam);
  if (event == MediaClipEvent::kReady) {
    if (ready_reported_) return;
    ready_reported_ = true;
  }
  events_->OnClipEvent(this, event);
}

bool FakeClip::Play() {
  driver_->Record("play " + name_);
  if (failed_) return false;
  if (ended_) {
    ended_ = false;
    position_ = 0;
  }
  playing_ = true;
  if (IsReady() && !running_) {
    running_ = true;
    since_ = Now();
    Post(MediaClipEvent::kPlaying);
  }
  Arm();
  return true;
}

bool FakeClip::Pause() {
  driver_->Record("pause " + name_);
  if (failed_) return false;
  const bool was_running = running_;
  Freeze();
  running_ = playing_ = false;
  if (was_running) Post(MediaClipEvent::kPaused);
  Arm();
  return true;
}

bool FakeClip::Stop() {
  driver_->Record("stop " + name_);
  if (failed_) return false;
  Freeze();
  running_ = playing_ = false;
  Post(MediaClipEvent::kStopped);
  Arm();
  return true;
}

bool FakeClip::Seek(int64_t ms) {
  driver_->Record("seek " + name_ + " " + std::to_string(ms));
  if (failed_ || ms < 0) return false;
  ended_ = false;
  position_ = std::min(ms, script_.duration_ms);
  since_ = Now();
  Arm();
  return true;
}

bool FakeClip::SetEnd(int64_t ms) {
  driver_->Record("end-at " + name_ + " " + std::to_string(ms));
  if (failed_ || ms < 0) return false;
  Freeze();
  end_ms_ = ms;
  Arm();
  return true;
}

bool FakeClip::SetVolume(double volume) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", volume);
  driver_->Record("volume " + name_ + " " + text);
  return true;
}

bool UsableFile(const std::u16string& path) {
  struct stat st {};
  return stat(Utf16ToUtf8(path).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

FakeMediaDriver::FakeMediaDriver() = default;
FakeMediaDriver::~FakeMediaDriver() = default;

void FakeMediaDriver::Script(const std::u16string& path, const FakeClipScript& script) {
  scripts_[path] = script;
}

std::vector<std::string> FakeMediaDriver::Calls() const { return calls_; }
void FakeMediaDriver::ClearCalls() { calls_.clear(); }

std::unique_ptr<MediaClip> FakeMediaDriver::Open(std::u16string_view path_or_url,
                                                 MediaClipEvents* events) {
  const std::u16string path(path_or_url);
  const std::string name = Utf16ToUtf8(path);
  Record("open " + name);
  if (!available_ || !events) return nullptr;
  auto it = scripts_.find(path);
  FakeClipScript script;
  if (it != scripts_.end()) {
    script = it->second;
  } else if (default_ && UsableFile(path)) {
    script = *default_;
  } else {
    return nullptr;
  }
  if (script.open_error) return nullptr;
  ++open_clips_;
  return std::make_unique<FakeClip>(this, name, script, events);
}

}  // namespace plat::test
