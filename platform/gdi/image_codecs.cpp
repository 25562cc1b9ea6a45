#include "platform/gdi/image_codecs.h"

#include <atomic>

namespace plat {

namespace image_codecs_detail {
std::atomic<ImageCodecs*> g_codecs{nullptr};
}

void ImageCodecs::Install(ImageCodecs* codecs) { image_codecs_detail::g_codecs.store(codecs); }
ImageCodecs* ImageCodecs::Installed() { return image_codecs_detail::g_codecs.load(); }

}  // namespace plat
