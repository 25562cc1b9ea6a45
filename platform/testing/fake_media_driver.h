// A media driver for tests and harnesses: clips scripted per path, played
// on the session's plat::Clock (virtual time under a test session), every
// call recorded in order. Events arrive through the opening thread's
// message loop, as the real driver's do.
#ifndef PLATFORM_TESTING_FAKE_MEDIA_DRIVER_H_
#define PLATFORM_TESTING_FAKE_MEDIA_DRIVER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/media_driver.h"
#include "platform/system/win_types.h"

namespace plat::test {

struct FakeClipScript {
  int64_t duration_ms = 2000;
  int width = 320;  // 0: a clip without video
  int height = 240;
  COLORREF color = 0x00336699;  // the solid colour of every frame
  bool open_error = false;      // Open answers null
  int64_t error_at_ms = -1;     // playing fails at this position
  int64_t preroll_ms = 0;       // not ready this long after Open
};

class FakeMediaDriver final : public MediaDriver {
 public:
  FakeMediaDriver();
  ~FakeMediaDriver() override;

  // The script of one path (as given to Open).
  void Script(const std::u16string& path, const FakeClipScript& script);
  // Paths without a script: every existing, non-empty file plays with this
  // script; a missing or empty file fails to open. Without a default such
  // paths fail to open.
  void SetDefault(std::optional<FakeClipScript> script) { default_ = script; }
  void SetAvailable(bool available) { available_ = available; }

  // Every call so far, in order ("open PATH", "play PATH", "seek PATH 500",
  // "volume PATH 0.5" ...).
  std::vector<std::string> Calls() const;
  void ClearCalls();
  int OpenClips() const { return open_clips_; }

  bool IsAvailable() override { return available_; }
  std::unique_ptr<MediaClip> Open(std::u16string_view path_or_url,
                                  MediaClipEvents* events) override;

  // Used by its clips.
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  void ClipGone() { --open_clips_; }

 private:
  std::map<std::u16string, FakeClipScript> scripts_;
  std::optional<FakeClipScript> default_;
  std::vector<std::string> calls_;
  bool available_ = true;
  int open_clips_ = 0;
};

}  // namespace plat::test

#endif  // PLATFORM_TESTING_FAKE_MEDIA_DRIVER_H_
