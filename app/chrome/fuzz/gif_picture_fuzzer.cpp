// libFuzzer target over the picture control's GIF reader: the input is
// the bytes of a file, read for its graphic blocks, each cut out as a
// one-frame GIF and decoded by the program's codecs as the control loads
// it. The test suite replays the committed GIF seeds and cut copies of
// them through GifPictureFuzzOne.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/chrome/controls/cpictureex.h"
#include "app/chrome/look/creader_pngimage.h"
#include "platform/gdi/image_codecs.h"

int GifPictureFuzzOne(const uint8_t* data, size_t size) {
  CPictureEx_GifLayout layout;
  if (!CPictureEx_ReadGifLayout(data, size, &layout)) return 0;
  static const bool installed = (Reader_InstallKitImageCodecs(), true);
  (void)installed;
  for (const CPictureEx_GifLayout::Block& block : layout.blocks) {
    const std::vector<uint8_t> frame = CPictureEx_MakeFrameGif(data, layout, block);
    plat::DecodedImage image;
    if (plat::ImageCodecs* codecs = plat::ImageCodecs::Installed())
      codecs->Decode(frame.data(), frame.size(), &image);
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return GifPictureFuzzOne(data, size);
}
#endif
