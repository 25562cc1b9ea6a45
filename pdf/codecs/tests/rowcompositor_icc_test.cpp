// The row compositor's ICC forms (selection codes 64-127) with real
// transforms of the ICC module: each gives the bytes of the same code
// without the transform run on source rows converted beforehand.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/codecs/ckl_iccmodule.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/ckl_rowcompositor.h"
#include "pdf/graphics/kl_blend.h"

namespace {

using Bytes = std::vector<KL_BYTE>;

// A profile of Ghostscript's (package libgs-common), found through dpkg;
// empty when the package is missing.
Bytes GhostscriptProfile(const std::string& name) {
  std::string path;
  const std::string command = "dpkg -L libgs-common 2>/dev/null | grep '/" + name + "$'";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    if (std::fgets(line, sizeof(line), pipe)) path = line;
    pclose(pipe);
  }
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

class RowCompositorIccTest : public testing::Test {
 protected:
  void SetUp() override {
    rgb_ = GhostscriptProfile("default_rgb.icc");
    cmyk_ = GhostscriptProfile("default_cmyk.icc");
    if (rgb_.empty() || cmyk_.empty()) GTEST_SKIP() << "Ghostscript's ICC profiles not installed";
    ASSERT_TRUE(KL_InitGraphicsEngine());
    modules_ = CKL_CodecModules::New();
    ASSERT_TRUE(modules_ && modules_->GetIccModule());
    KL_SetGraphicsCodecModules(modules_);
    icc_ = modules_->GetIccModule();
  }
  void TearDown() override {
    for (CKL_IccTransform* t : transforms_) icc_->DestroyTransform(t);
    if (modules_) CKL_CodecModules::Delete(modules_);
    if (KL_GetGraphicsModule()) KL_DestroyGraphicsEngine();
  }

  // A transform from RGB or CMYK to RGB or CMYK.
  CKL_IccTransform* Transform(bool src_cmyk, bool dest_cmyk) {
    const Bytes& src = src_cmyk ? cmyk_ : rgb_;
    CKL_IccTransform* t =
        dest_cmyk ? icc_->CreateTransform_CMYK(src.data(), static_cast<KL_UINT32>(src.size()),
                                               src_cmyk ? 4 : 3, cmyk_.data(),
                                               static_cast<KL_UINT32>(cmyk_.size()), 0, 0, 0)
                  : icc_->CreateTransform_sRGB(src.data(), static_cast<KL_UINT32>(src.size()),
                                               src_cmyk ? 4 : 3, 0, 0);
    if (t) transforms_.push_back(t);
    return t;
  }

  Bytes rgb_, cmyk_;
  CKL_CodecModules* modules_ = nullptr;
  CKL_IccModule* icc_ = nullptr;
  std::vector<CKL_IccTransform*> transforms_;
};

TEST_F(RowCompositorIccTest, CodesWithTransformMatchCodesOnConvertedRows) {
  const KL_INT32 rgb_formats[] = {KL_DIB_Rgb, KL_DIB_Rgb32, KL_DIB_Argb, KL_DIB_Rgba};
  const KL_INT32 cmyk_formats[] = {KL_DIB_Cmyk, KL_DIB_Cmyka};
  std::mt19937 random(64);
  constexpr int kWidth = 40;
  std::vector<bool> seen(128);
  auto run = [&](KL_INT32 dest_format, KL_INT32 src_format, int mode, bool clip) {
    const bool src_cmyk = (src_format >> 8) & KL_DIB_FLAG_CMYK;
    const bool dest_cmyk = (dest_format >> 8) & KL_DIB_FLAG_CMYK;
    const bool src_alpha = (src_format >> 8) & KL_DIB_FLAG_ALPHA;
    CKL_IccTransform* transform = Transform(src_cmyk, dest_cmyk);
    ASSERT_TRUE(transform);
    const int src_bpp = (src_format & 0xFF) / 8, dest_bpp = (dest_format & 0xFF) / 8;
    Bytes src(kWidth * src_bpp), dest(kWidth * dest_bpp), clip_row(kWidth), src_extra(kWidth),
        dest_extra(kWidth);
    for (auto* v : {&src, &dest, &clip_row, &src_extra, &dest_extra})
      for (KL_BYTE& b : *v) b = static_cast<KL_BYTE>(random());
    Bytes ref_dest = dest, ref_dest_extra = dest_extra;

    CKL_RowCompositor with_icc;
    ASSERT_TRUE(
        with_icc.Init(dest_format, src_format, nullptr, 0, mode, clip, false, 0, transform));
    const int code = with_icc.GetSelectionCode();
    ASSERT_GE(code, 64);
    seen[code] = true;
    const KL_BYTE* clip_scan = clip ? clip_row.data() : nullptr;
    if (src_cmyk)
      with_icc.CompositeCmykRow(dest.data(), src.data(), kWidth, clip_scan, src_extra.data(),
                                dest_extra.data());
    else
      with_icc.CompositeRgbRow(dest.data(), src.data(), kWidth, clip_scan, src_extra.data(),
                               dest_extra.data());

    // The source converted beforehand: whole rows, except 4-byte RGB pixels
    // one by one; its alpha moved to a separate row.
    const int out_bpp = dest_cmyk ? 4 : 3;
    Bytes converted(kWidth * out_bpp);
    if (src_bpp == 4 && !src_cmyk) {
      for (int i = 0; i < kWidth; ++i)
        icc_->TranslateScanline(transform, converted.data() + i * out_bpp, src.data() + i * 4, 1);
    } else {
      icc_->TranslateScanline(transform, converted.data(), src.data(), kWidth);
    }
    Bytes alpha = src_extra;
    if (src_format == KL_DIB_Argb)
      for (int i = 0; i < kWidth; ++i) alpha[i] = src[i * 4 + 3];
    const KL_INT32 converted_format = dest_cmyk ? (src_alpha ? KL_DIB_Cmyka : KL_DIB_Cmyk)
                                                : (src_alpha ? KL_DIB_Rgba : KL_DIB_Rgb);
    CKL_RowCompositor plain;
    ASSERT_TRUE(plain.Init(dest_format, converted_format, nullptr, 0, mode, clip));
    if (code != 119) {
      ASSERT_EQ(plain.GetSelectionCode(), (code & ~(64 | 16)) | (dest_cmyk ? 16 : 0));
    }
    if (dest_cmyk)
      plain.CompositeCmykRow(ref_dest.data(), converted.data(), kWidth, clip_scan, alpha.data(),
                             ref_dest_extra.data());
    else
      plain.CompositeRgbRow(ref_dest.data(), converted.data(), kWidth, clip_scan, alpha.data(),
                            ref_dest_extra.data());
    EXPECT_EQ(dest, ref_dest) << "code " << code << std::hex << " dest 0x" << dest_format
                              << " src 0x" << src_format;
    EXPECT_EQ(dest_extra, ref_dest_extra) << "code " << code;
  };
  for (int mode : {KL_BLEND_NORMAL, KL_BLEND_MULTIPLY, KL_BLEND_HUE}) {
    for (bool clip : {false, true}) {
      for (KL_INT32 d : rgb_formats) {
        for (KL_INT32 s : rgb_formats) run(d, s, mode, clip);
        for (KL_INT32 s : cmyk_formats) run(d, s, mode, clip);
      }
      for (KL_INT32 d : cmyk_formats) {
        for (KL_INT32 s : rgb_formats) run(d, s, mode, clip);
        for (KL_INT32 s : cmyk_formats) run(d, s, mode, clip);
      }
    }
  }
  for (int code = 64; code < 128; ++code) EXPECT_TRUE(seen[code]) << "code " << code;
}

TEST_F(RowCompositorIccTest, WithoutIccModuleTheTransformIsIgnored) {
  CKL_IccTransform* transform = Transform(false, false);
  ASSERT_TRUE(transform);
  KL_SetGraphicsCodecModules(nullptr);
  CKL_RowCompositor compositor;
  ASSERT_TRUE(compositor.Init(KL_DIB_Rgb, KL_DIB_Rgb, nullptr, 0, 0, false, false, 0, transform));
  EXPECT_EQ(compositor.GetSelectionCode(), 7);
  // RGB onto CMYK then has no way.
  CKL_RowCompositor refused;
  EXPECT_FALSE(refused.Init(KL_DIB_Cmyk, KL_DIB_Rgb, nullptr, 0, 0, false, false, 0, transform));
}

TEST_F(RowCompositorIccTest, MaskColourThroughTheTransform) {
  CKL_IccTransform* transform = Transform(true, false);
  ASSERT_TRUE(transform);
  CKL_RowCompositor compositor;
  ASSERT_TRUE(compositor.Init(KL_DIB_Rgb, KL_DIB_8bppMask, nullptr, 0x00000000, 0, false, false,
                              0x1FF, transform));
  // No ink converts to (nearly) white: R, G, B high.
  KL_BYTE out[3];
  const KL_BYTE no_ink[4] = {0, 0, 0, 0};
  icc_->TranslateScanline(transform, out, no_ink, 1);
  EXPECT_EQ(compositor.GetMaskChannel(0), out[2]);
  EXPECT_EQ(compositor.GetMaskChannel(2), out[0]);
}

}  // namespace
