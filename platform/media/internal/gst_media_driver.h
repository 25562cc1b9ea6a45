// The GStreamer driver: one playbin per clip, video through an appsink as
// BGRx frames, audio to the sound device or, without one, to a sink that
// keeps the clock.
#ifndef PLATFORM_MEDIA_INTERNAL_GST_MEDIA_DRIVER_H_
#define PLATFORM_MEDIA_INTERNAL_GST_MEDIA_DRIVER_H_

#include <memory>

#include "platform/media/media_driver.h"

namespace plat {

struct GstMediaOptions {
  // Audio to a fakesink instead of the sound device.
  bool fake_audio = false;
  // Sinks keep the pipeline clock (real speed). Off, a clip is decoded as
  // fast as it can be: tests that wait for the end.
  bool sync = true;
  // Acts as if GStreamer could not start (tests of the fallback).
  bool fail_init = false;
};

// Never null: when GStreamer cannot start, the driver answers
// IsAvailable() false and opens nothing.
std::unique_ptr<MediaDriver> CreateGstMediaDriver(const GstMediaOptions& options);

}  // namespace plat

#endif  // PLATFORM_MEDIA_INTERNAL_GST_MEDIA_DRIVER_H_
