// The version resource reader and the picture loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/core/testing/app_test_files.h"
#include "app/objects/application/creader_fileversioninfo.h"
#include "app/objects/application/creader_picture.h"
#include "base/ckl_memorystream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_imagefiledecoder.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/image_codecs.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "versiontest_ids.h"

namespace {

namespace fs = std::filesystem;

TEST(FileVersionInfo, ReadsTheProgramsVersionResource) {
  static const bool registered = [] {
    plat::RegisterModuleResources(GetModuleHandleW(nullptr), versiontest_pack());
    return true;
  }();
  ASSERT_TRUE(registered);
  CReader_FileVersionInfo info;
  ASSERT_EQ(info.Load(), 1);
  const VS_FIXEDFILEINFO& fixed = info.GetFixedInfo();
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  char version[64];
  std::snprintf(version, sizeof version, "%u.%u.%u.%u", fixed.dwFileVersionMS >> 16,
                fixed.dwFileVersionMS & 0xFFFF, fixed.dwFileVersionLS >> 16,
                fixed.dwFileVersionLS & 0xFFFF);
  EXPECT_EQ(std::string(version), PAGORY_TEST_RESOURCE_VERSION);
  EXPECT_EQ(info.GetLanguage(), 0x409);
  EXPECT_EQ(info.GetCodePage(), 1200);
  EXPECT_FALSE(info.GetData().empty());

  // A module that is not there, and one without a version resource.
  EXPECT_EQ(info.Load(u"no_such_module.dll"), 0);
  EXPECT_EQ(info.GetFixedInfo().dwSignature, 0u);
  EXPECT_EQ(info.GetCodePage(), 1252);
  EXPECT_EQ(info.GetLanguage(), 0);
  EXPECT_EQ(info.Load(u"gdi32.dll"), 0);
  EXPECT_EQ(info.GetCodePage(), 1252);
}

// The program's image-file decoder lent to the layer, as the program does.
class DecoderCodecs final : public plat::ImageCodecs {
 public:
  bool Decode(const uint8_t* data, size_t size, plat::DecodedImage* out) override {
    std::unique_ptr<CKL_CodecModules, void (*)(CKL_CodecModules*)> modules(
        CKL_CodecModules::New(), &CKL_CodecModules::Delete);
    std::unique_ptr<CKL_ImageFileDecoder> decoder(modules->NewImageFileDecoder());
    CKL_MemoryStream* stream = CKL_MemoryStream::Create(const_cast<uint8_t*>(data), size, false);
    bool ok = false;
    if (decoder->ReadImageInfo(stream, 0, nullptr) == 0) {
      const int w = decoder->Width(), h = decoder->Height();
      KL_INT32 frames = 0;
      CKL_Bitmap bitmap;
      if (decoder->CountFrames(&frames, nullptr) == CKL_ImageFileDecoder::kFramesCounted &&
          bitmap.Create(w, h, KL_DIB_Argb)) {
        bitmap.Clear(0xFFFFFFFF);
        KL_INT32 status = decoder->BeginDecode(&bitmap, 0, 0, w, h, 0, false);
        while (status == CKL_ImageFileDecoder::kDecoding) status = decoder->ResumeDecode(nullptr);
        if (status == CKL_ImageFileDecoder::kFinished) {
          out->width = w;
          out->height = h;
          out->pixels.resize(static_cast<size_t>(w) * h * 4);
          for (int y = 0; y < h; ++y)
            std::copy_n(bitmap.GetScanline(y), w * 4, out->pixels.data() + y * w * 4);
          ok = true;
        }
      }
    }
    decoder.reset();
    stream->Release();
    return ok;
  }
  bool Encode(const plat::DecodedImage&, const char*, std::vector<uint8_t>*) override {
    return false;
  }
};

// python3-pil's decode of a fixture as RGB bytes; empty without PIL.
std::string PilDecode(const std::string& path, const fs::path& out) {
  const std::string command =
      PAGORY_PYTHON
      " -c \"import sys; from PIL import Image; "
      "open(sys.argv[2], 'wb').write(Image.open(sys.argv[1]).convert('RGB').tobytes())\" '" +
      path + "' '" + out.string() + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return app_test::ReadAll(out);
}

TEST(Picture, DrawsPngAndJpegFilesUprightAtTheirPixelSize) {
  plat::test::UiSession ui;
  DecoderCodecs codecs;
  plat::ImageCodecs::Install(&codecs);
  const fs::path temp = fs::temp_directory_path() / ("picture_" + std::to_string(getpid()));
  fs::create_directories(temp);
  HWND window = CreateWindowExW(0, FwDefaultWindowClass(), u"Picture", WS_POPUP | WS_VISIBLE, 0, 0,
                                120, 90, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ui.RunUntilIdle();

  struct Case {
    const char* file;
    int tolerance;
  };
  for (const Case& c : {Case{"gradient.png", 0}, Case{"gradient.jpg", 12}}) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(PAGORY_TEST_DATA) + "/pictures/" + c.file;
    const std::string expected = PilDecode(path, temp / "decoded.rgb");
    if (expected.empty()) GTEST_SKIP() << "python3-pil missing";
    CReader_Picture picture;
    ASSERT_EQ(picture.LoadFromFile(CKL_WideString::FromUTF8(path.c_str())), 1);
    ASSERT_TRUE(picture.HasPicture());
    const SIZE size = picture.GetSizeInPixels(window);
    EXPECT_EQ(size.cx, 40);
    EXPECT_EQ(size.cy, 30);
    ASSERT_EQ(picture.Draw(window, 0, 0, 0, 0), 1);
    ASSERT_EQ(picture.Draw(window, 50, 10, 90, 40), 1);
    const plat::Image shot = ui.Capture(window);
    int worst = 0;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const uint8_t* rgb = reinterpret_cast<const uint8_t*>(expected.data()) + (y * 40 + x) * 3;
        for (const auto& [ox, oy] : {std::pair{0, 0}, std::pair{50, 10}}) {
          const uint32_t got = shot.At(ox + x, oy + y);
          worst = std::max({worst, std::abs(static_cast<int>((got >> 16) & 0xFF) - rgb[0]),
                            std::abs(static_cast<int>((got >> 8) & 0xFF) - rgb[1]),
                            std::abs(static_cast<int>(got & 0xFF) - rgb[2])});
        }
      }
    }
    EXPECT_LE(worst, c.tolerance);
    picture.Release();
    EXPECT_EQ(picture.Draw(window, 0, 0, 0, 0), 0);
    EXPECT_EQ(picture.GetSizeInPixels(window).cx, 0);
  }

  CReader_Picture none;
  EXPECT_EQ(none.LoadFromFile(CKL_WideString::FromUTF8((temp / "missing.png").string().c_str())),
            0);
  std::ofstream(temp / "text.png") << "not a picture";
  EXPECT_EQ(none.LoadFromFile(CKL_WideString::FromUTF8((temp / "text.png").string().c_str())), 1);
  EXPECT_FALSE(none.HasPicture());
  EXPECT_EQ(none.Draw(window, 0, 0, 0, 0), 0);
  EXPECT_EQ(none.Draw(nullptr, 0, 0, 0, 0), 0);
  DestroyWindow(window);
  plat::ImageCodecs::Install(nullptr);
  fs::remove_all(temp);
}

}  // namespace
