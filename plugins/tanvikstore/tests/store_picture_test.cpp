// The plug-in's pictures: decoding and encoding, cover cuts and thumbnails
// against ImageMagick's, drawing with alpha, tiling, and the resource
// cache, and the dialog templates of the pack.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_picture_test {
namespace {

namespace fs = std::filesystem;

class StorePicture : public ::testing::Test {
 protected:
  void SetUp() override { store_test::RegisterStoreResources(); }
  void TearDown() override { Store_ReleaseCaches(); }
  std::u16string Path(const std::string& name) const {
    return Store_Utf8ToWide((home_.Root() / name).string());
  }
  std::unique_ptr<CStorePicture> Load(const std::string& name) const {
    return Store_LoadImageFile(Path(name));
  }
  // A smooth picture of that size, made by ImageMagick.
  bool MakeGradient(const std::string& name, int width, int height) const {
    const std::string command = "cd '" + home_.Root().string() + "' && convert -size " +
                                std::to_string(width) + "x" + std::to_string(height) +
                                " gradient:'#d02020-#2040e0' -rotate 0 " + name;
    return store_test::Run(command) == 0;
  }
  plat::test::UiSession ui_;
  store_test::DataHome home_;
};

// The largest difference of any channel between two pictures of one size.
int MaxDifference(const CStorePicture& a, const CStorePicture& b) {
  int worst = 0;
  for (int i = 0; i < a.Width() * a.Height(); ++i)
    for (int shift = 0; shift < 32; shift += 8) {
      const int d = std::abs(static_cast<int>((a.Pixels()[i] >> shift) & 0xFF) -
                             static_cast<int>((b.Pixels()[i] >> shift) & 0xFF));
      worst = std::max(worst, d);
    }
  return worst;
}

TEST_F(StorePicture, CoverCutsAgreeWithImageMagicksCrop) {
  if (!store_test::HasTool("convert") || !store_test::HasTool("compare"))
    GTEST_SKIP() << "ImageMagick is not installed";
  ASSERT_TRUE(MakeGradient("source.png", 160, 200));
  ASSERT_EQ(Store_SaveCoverCrop(Path("source.png"), Path("cut.jpg")), 1);
  const std::string dir = "cd '" + home_.Root().string() + "' && ";
  ASSERT_EQ(store_test::Run(dir + "convert source.png -crop 110x150+20+0 +repage reference.png"),
            0);
  std::string size;
  store_test::Run(dir + "identify -format '%wx%h' cut.jpg", &size);
  EXPECT_EQ(size, "110x150");
  std::string differing;
  store_test::Run(dir + "compare -metric AE -fuzz 10% cut.jpg reference.png null: 2>&1",
                  &differing);
  EXPECT_EQ(std::atoi(differing.c_str()), 0) << differing;

  // Smaller than the cover area: nothing is written.
  ASSERT_TRUE(MakeGradient("small.png", 129, 150));
  EXPECT_EQ(Store_SaveCoverCrop(Path("small.png"), Path("small.jpg")), 0);
  EXPECT_FALSE(fs::exists(home_.Root() / "small.jpg"));
  EXPECT_EQ(Store_SaveCoverCrop(Path("missing.png"), Path("none.jpg")), 0);
}

TEST_F(StorePicture, ThumbnailsAgreeWithImageMagicksResize) {
  if (!store_test::HasTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  ASSERT_TRUE(MakeGradient("cover.png", 120, 150));
  const std::string dir = "cd '" + home_.Root().string() + "' && ";
  ASSERT_EQ(store_test::Run(dir + "convert cover.png -resize '88x110!' thumb.png"), 0);
  std::unique_ptr<CStorePicture> cover = Load("cover.png");
  std::unique_ptr<CStorePicture> reference = Load("thumb.png");
  ASSERT_TRUE(cover && reference);
  std::unique_ptr<CStorePicture> thumbnail = cover->Thumbnail(88, 110);
  ASSERT_TRUE(thumbnail);
  ASSERT_EQ(reference->Width(), 88);
  ASSERT_EQ(reference->Height(), 110);
  EXPECT_LE(MaxDifference(*thumbnail, *reference), 8);
}

TEST_F(StorePicture, PngAndJpegRoundTripAndDamageIsRefused) {
  std::unique_ptr<CStorePicture> picture = CStorePicture::Create(3, 2);
  ASSERT_TRUE(picture);
  picture->Pixels()[0] = 0xFFFF0000;  // opaque red
  picture->Pixels()[1] = 0x80400000;  // half-transparent red, premultiplied
  const std::string png = picture->EncodePng();
  std::unique_ptr<CStorePicture> back =
      CStorePicture::Decode(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pixels()[0], 0xFFFF0000u);
  EXPECT_NEAR(static_cast<int>((back->Pixels()[1] >> 16) & 0xFF), 0x40, 1);
  EXPECT_EQ(back->Pixels()[1] >> 24, 0x80u);
  const std::string jpeg = picture->EncodeJpeg();
  ASSERT_FALSE(jpeg.empty());
  std::unique_ptr<CStorePicture> photo =
      CStorePicture::Decode(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->Width(), 3);
  for (const std::string& damaged :
       {png.substr(0, png.size() / 2), jpeg.substr(0, 40), std::string("GIF89a not a picture")})
    EXPECT_FALSE(
        CStorePicture::Decode(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size()));
  EXPECT_FALSE(picture->Crop(1, 0, 3, 2));
  EXPECT_TRUE(picture->Crop(0, 0, 3, 2));
  Store_ImageFormat format = Store_ImageFormat::kJpeg;
  EXPECT_EQ(Store_GetEncoderClsid(u"image/png", &format), 1);
  EXPECT_EQ(format, Store_ImageFormat::kPng);
  EXPECT_EQ(Store_GetEncoderClsid(u"image/jpeg", &format), 0);
  EXPECT_EQ(Store_GetEncoderClsid(u"image/gif", &format), -1);
  EXPECT_EQ(Store_GetEncoderClsid(u"IMAGE/PNG", &format), -1);
}

TEST_F(StorePicture, DrawingBlendsWithAlphaAndTilesFromTheOrigin) {
  std::unique_ptr<CStorePicture> target = CStorePicture::Create(8, 4);
  std::unique_ptr<CStorePicture> dot = CStorePicture::Create(2, 2);
  ASSERT_TRUE(target && dot);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target->Bitmap());
  RECT all{0, 0, 8, 4};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (int i = 0; i < 4; ++i) dot->Pixels()[i] = 0x80800000;  // half-transparent red
  dot->Draw(dc, 1, 1);
  GdiFlush();
  const uint32_t blended = target->Pixels()[1 * 8 + 1] & 0xFFFFFF;
  EXPECT_NEAR(static_cast<int>(blended >> 16), 255, 2);
  EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 127, 2);
  EXPECT_EQ(target->Pixels()[0] & 0xFFFFFF, 0xFFFFFFu) << "outside the picture";
  dot->Pixels()[0] = 0xFF0000FF;  // blue top-left of the tile
  dot->Pixels()[1] = dot->Pixels()[2] = dot->Pixels()[3] = 0xFF00FF00;
  dot->Tile(dc, RECT{4, 0, 8, 4}, POINT{5, 1});
  GdiFlush();
  EXPECT_EQ(target->Pixels()[1 * 8 + 5] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(target->Pixels()[3 * 8 + 7] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(target->Pixels()[1 * 8 + 6] & 0xFFFFFF, 0x00FF00u);
  SelectObject(dc, old);
  DeleteDC(dc);
}

TEST_F(StorePicture, AResourceIsDecodedOnceAndAMissingOneIsNotCached) {
  CStorePicture* cover = Store_LoadPngResource(u"PNG", 1065);
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->Width(), 120);
  EXPECT_EQ(cover->Height(), 150);
  EXPECT_EQ(Store_LoadPngResource(u"PNG", 1065), cover);
  EXPECT_EQ(Store_LoadPngResource(u"PNG", 4999), nullptr);
  EXPECT_EQ(Store_LoadPngResource(u"GIF", 1065), nullptr);
  Store_LoadSharedPictures();
  EXPECT_EQ(Store_LoadPngResource(u"PNG", 1102)->Width(), 64);
}

// A picture that waits for its first use knows its size at once and then
// holds exactly the pixels an immediate decode gives, whichever thread uses
// it first; a body that fails to decode leaves it clear, not missing.
TEST_F(StorePicture, APictureDecodedWhenUsedHoldsTheImmediateDecodesPixels) {
  std::unique_ptr<CStorePicture> source = CStorePicture::Create(37, 5);
  ASSERT_TRUE(source);
  for (int i = 0; i < 37 * 5; ++i)
    source->Pixels()[i] = i % 3 ? 0xFF000000u | static_cast<uint32_t>(i * 0x010203) : 0x40100804u;
  const std::string png = source->EncodePng();
  const auto* bytes = reinterpret_cast<const uint8_t*>(png.data());
  std::unique_ptr<CStorePicture> now = CStorePicture::Decode(bytes, png.size());
  ASSERT_TRUE(now);
  for (int round = 0; round < 2; ++round) {
    std::unique_ptr<CStorePicture> later = CStorePicture::DecodeWhenUsed(bytes, png.size());
    ASSERT_TRUE(later);
    EXPECT_EQ(later->Width(), 37);
    EXPECT_EQ(later->Height(), 5);
    if (round == 1) {
      // Four threads ask at once; all see the one decode.
      std::vector<std::thread> threads;
      std::vector<const uint32_t*> seen(4);
      for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] { seen[t] = std::as_const(*later).Pixels(); });
      for (std::thread& thread : threads) thread.join();
      for (const uint32_t* pixels : seen) EXPECT_EQ(pixels, later->Pixels());
    }
    EXPECT_NE(later->Bitmap(), nullptr);
    EXPECT_EQ(MaxDifference(*later, *now), 0);
  }
  for (const std::string& refused : {png.substr(0, 12), std::string("GIF89a not a picture")})
    EXPECT_FALSE(CStorePicture::DecodeWhenUsed(reinterpret_cast<const uint8_t*>(refused.data()),
                                               refused.size()));
  // The header survives, the rows do not.
  const std::string cut = png.substr(0, png.size() - 20);
  std::unique_ptr<CStorePicture> damaged =
      CStorePicture::DecodeWhenUsed(reinterpret_cast<const uint8_t*>(cut.data()), cut.size());
  ASSERT_TRUE(damaged);
  ASSERT_EQ(damaged->Width(), 37);
  ASSERT_NE(damaged->Pixels(), nullptr);
  for (int i = 0; i < 37 * 5; ++i) EXPECT_EQ(damaged->Pixels()[i], 0u) << i;
  // Every resource picture waits the same way and draws as before.
  Store_LoadSharedPictures();
  CStorePicture* texture = Store_LoadPngResource(u"PNG", 1102);
  ASSERT_NE(texture, nullptr);
  std::unique_ptr<CStorePicture> copy = texture->Crop(0, 0, 64, 64);
  ASSERT_TRUE(copy);
  const std::string encoded = copy->EncodePng();
  std::unique_ptr<CStorePicture> again =
      CStorePicture::Decode(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size());
  ASSERT_TRUE(again);
  EXPECT_LE(MaxDifference(*again, *copy), 1);
}

}  // namespace
}  // namespace store_picture_test

namespace store_resources_test {
namespace {

TEST(StoreResources, TheDialogTemplatesMakeTheirControls) {
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  store_test::RegisterStoreResources();
  EXPECT_EQ(plat::test::CheckDialogTemplates(GetModuleHandleW(nullptr)), "");
}

}  // namespace
}  // namespace store_resources_test
