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
#include "base/fuzz/fuzz_entry.h"
#include "platform/gdi/image_codecs.h"

int GifPictureFuzzOne(const uint8_t* data, size_t size) {
  // A layout the reader refuses is refused by the control too: nothing of
  // it reaches a decoder.
  CPictureEx_GifLayout layout;
  if (!CPictureEx_ReadGifLayout(data, size, &layout)) return 0;
  static const bool installed = (Reader_InstallKitImageCodecs(), true);
  (void)installed;
  plat::ImageCodecs* codecs = plat::ImageCodecs::Installed();
  if (!codecs) return 0;
  auto decode = [codecs](const uint8_t* bytes, size_t length) {
    plat::DecodedImage image;
    codecs->Decode(bytes, length, &image);
  };
  // A file of one frame is decoded whole first, as the control loads it.
  if (layout.blocks.size() == 1) decode(data, size);
  for (const CPictureEx_GifLayout::Block& block : layout.blocks) {
    const std::vector<uint8_t> frame = CPictureEx_MakeFrameGif(data, layout, block);
    decode(frame.data(), frame.size());
  }
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(GifPictureFuzzOne)
