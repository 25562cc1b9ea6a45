// libFuzzer target over picture loading: bytes through
// CreateStreamOnHGlobal and OleLoadPicture with the program's image-file
// decoder (BMP, GIF, PNG ...), then a render of what loaded. Seeds:
// platform/com/tests/data/picture_seeds, replayed by the tests.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/com/ole_api.h"
#include "platform/com/ole_picture.h"
#include "platform/com/tests/decoder_test_codec.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_kernel.h"

int PlatComPictureFuzzOne(const uint8_t* data, size_t size) {
  static com_test::DecoderTestCodec codec;
  plat::ImageCodecs::Install(&codec);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return 0;
  if (size) std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  plat::ComPtr<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.Put()))) {
    GlobalFree(block);
    return 0;
  }
  plat::ComPtr<IPicture> picture;
  if (FAILED(OleLoadPicture(stream.Get(), 0, TRUE, IID_IPicture, picture.PutVoid()))) return 0;
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture->get_Width(&w);
  picture->get_Height(&h);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 16;
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  picture->Render(dc, 0, 0, 16, 16, 0, h, w, -h, nullptr);
  picture->Render(dc, 15, 15, -13, -9, w / 3, 0, w / 2, h, nullptr);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PlatComPictureFuzzOne(data, size);
}
#endif
