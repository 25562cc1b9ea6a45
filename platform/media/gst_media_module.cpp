// Opens the GStreamer driver's module beside the media layer, once.
#include "platform/media/gst_media_module.h"

#include <dlfcn.h>

#include <string>

namespace plat {
namespace gst_media_module {

using Factory = decltype(&PlatMedia_CreateGstDriver);

// The media layer's folder: the module is built and installed beside it.
std::string OwnFolder() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&CreateGstMediaDriver), &info) || !info.dli_fname) return {};
  const std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Kept open for the process: its drivers and clips may live as long.
Factory LoadFactory() {
  void* module = dlopen((OwnFolder() + kGstMediaModuleFile).c_str(), RTLD_NOW | RTLD_LOCAL);
  return module ? reinterpret_cast<Factory>(dlsym(module, "PlatMedia_CreateGstDriver")) : nullptr;
}

// What a process without the module gets: a driver that cannot start.
class Unavailable final : public MediaDriver {
 public:
  bool IsAvailable() override { return false; }
  std::unique_ptr<MediaClip> Open(std::u16string_view, MediaClipEvents*) override {
    return nullptr;
  }
};

}  // namespace gst_media_module

std::unique_ptr<MediaDriver> CreateGstMediaDriver(const GstMediaOptions& options) {
  static const gst_media_module::Factory factory = gst_media_module::LoadFactory();
  if (MediaDriver* driver = factory ? factory(&options) : nullptr)
    return std::unique_ptr<MediaDriver>(driver);
  return std::make_unique<gst_media_module::Unavailable>();
}

}  // namespace plat
