// The GStreamer driver's module: GStreamer and the libraries it needs (GLib,
// GObject, ORC, the unwinder ...) cost every process that links the media
// layer a share of its start, so they are loaded only when the driver is
// first made. The module's one entry makes the driver.
#ifndef PLATFORM_MEDIA_GST_MEDIA_MODULE_H_
#define PLATFORM_MEDIA_GST_MEDIA_MODULE_H_

#include "platform/media/media_driver.h"

// The module's file, in the media layer's own folder.
inline constexpr char kGstMediaModuleFile[] = "libplat_media_gst.so";

// An owned driver with the options (never null).
extern "C" __attribute__((visibility("default"))) plat::MediaDriver* PlatMedia_CreateGstDriver(
    const plat::GstMediaOptions* options);

#endif  // PLATFORM_MEDIA_GST_MEDIA_MODULE_H_
