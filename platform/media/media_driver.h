// The seam between the media windows (the MCI window, the player controls)
// and whatever decodes clips: GStreamer in the program, a scripted fake in
// tests. One driver serves the whole process.
#ifndef PLATFORM_MEDIA_MEDIA_DRIVER_H_
#define PLATFORM_MEDIA_MEDIA_DRIVER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A decoded picture: 32-bit BGRx pixels, top row first, `stride` bytes a
// row. `serial` grows with every new frame of a clip.
struct MediaFrame {
  int width = 0;
  int height = 0;
  int stride = 0;
  uint64_t serial = 0;
  std::vector<uint8_t> pixels;
};

// What a clip tells its owner. kReady: prerolled, so the duration and the
// natural size are known. kEnded: the end (the clip's or the one SetEnd
// set) was reached; the clip then rests paused there. kError: the clip
// cannot go on (it could not be read or decoded); it plays no further.
enum class MediaClipEvent { kReady, kPlaying, kPaused, kStopped, kEnded, kError, kFrame };

class MediaClip;

class MediaClipEvents {
 public:
  // Called on the thread that opened the clip, never from inside one of the
  // clip's own calls. The receiver may delete the clip from here.
  virtual void OnClipEvent(MediaClip* clip, MediaClipEvent event) = 0;

 protected:
  ~MediaClipEvents() = default;
};

// One opened clip. Every call is made on the thread that opened it and
// answers at once; the state changes it starts arrive as events. Calls
// made before the clip is ready are remembered and applied then.
class MediaClip {
 public:
  virtual ~MediaClip() = default;
  virtual bool Play() = 0;
  virtual bool Pause() = 0;
  // Halts where it is; Seek(0) goes back to the start.
  virtual bool Stop() = 0;
  virtual bool Seek(int64_t ms) = 0;
  // Where playing ends: a position in milliseconds, 0 for the clip's end.
  virtual bool SetEnd(int64_t ms) = 0;
  // 0 silent ... 1 normal ... 10 the most.
  virtual bool SetVolume(double volume) = 0;
  // Milliseconds; -1 while unknown.
  virtual int64_t GetPosition() = 0;
  virtual int64_t GetDuration() = 0;
  // The picture's size, false while unknown or for a clip without video.
  virtual bool GetNaturalSize(int* width, int* height) = 0;
  virtual bool IsReady() = 0;
  virtual bool HasVideo() = 0;
  // Borrowed: the latest frame, null before the first. A held frame stays
  // valid; the clip makes a new one for every later frame.
  virtual std::shared_ptr<const MediaFrame> LatestFrame() = 0;
  // Why the clip failed (after kError); empty otherwise.
  virtual std::string GetError() = 0;
  // Waits, without running messages, until the clip is ready or failed, at
  // most `real_ms` of real time: the synchronous open of the MCI window.
  // True when ready.
  virtual bool WaitUntilReady(int real_ms) = 0;
};

class MediaDriver {
 public:
  virtual ~MediaDriver() = default;
  // False when the driver cannot play anything here (GStreamer did not
  // start); such a driver opens nothing.
  virtual bool IsAvailable() = 0;
  // Opens a file path or a URL (given as it stands) and starts reading it.
  // Returns an owned clip, or null when the clip cannot be opened at all
  // (no such file, the driver unavailable). `events` is borrowed: it must
  // outlive the clip.
  virtual std::unique_ptr<MediaClip> Open(std::u16string_view path_or_url,
                                          MediaClipEvents* events) = 0;
};

// The GStreamer driver's choices.
struct GstMediaOptions {
  // Audio to a fakesink instead of the sound device (tests ask for it; a
  // machine whose sound device does not start gets it anyway).
  bool fake_audio = false;
  // Sinks keep the pipeline clock (real speed). Off, a clip is decoded as
  // fast as it can be: tests that wait for the end.
  bool sync = true;
  // Acts as if GStreamer could not start (tests of the fallback).
  bool fail_init = false;
  // The largest decoded frame kept, in bytes at 4 per pixel: a clip whose
  // frame is larger fails (kError) instead of showing it. The default takes
  // an 8192 x 8192 picture; tests lower it.
  uint64_t max_frame_bytes = uint64_t{8192} * 8192 * 4;
};

// Returns an owned GStreamer driver; never null. When GStreamer cannot
// start, it answers IsAvailable() false and opens nothing.
std::unique_ptr<MediaDriver> CreateGstMediaDriver(const GstMediaOptions& options);

// The process's driver: the one installed, else GStreamer with its default
// options (made on first use). Borrowed: valid until the next
// SetMediaDriver. Never fails (an unavailable driver opens nothing).
MediaDriver& GetMediaDriver();
// Installs a driver for the whole process (tests, harnesses). Borrowed: the
// caller keeps it alive until it installs another; null goes back to the
// default driver.
void SetMediaDriver(MediaDriver* driver);

}  // namespace plat

#endif  // PLATFORM_MEDIA_MEDIA_DRIVER_H_
