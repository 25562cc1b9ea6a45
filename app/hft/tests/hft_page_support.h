// What the rendering, font, colour, image and page text tests share: a
// document opened from bytes through the tables with its first page loaded
// and parsed, and a bitmap device over a white bitmap.
#ifndef APP_HFT_TESTS_HFT_PAGE_SUPPORT_H_
#define APP_HFT_TESTS_HFT_PAGE_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>

#include "app/hft/tests/hft_test_support.h"

namespace hft_test {

// The first page of a file in memory, parsed, with its render cache.
class OpenPage {
 public:
  explicit OpenPage(const std::string& file, bool parse = true) : file_(file) {
    doc_ =
        HFT_T(PDFDocument, OpenMemory)(file_.data(), static_cast<uint32_t>(file_.size()), nullptr);
    EXPECT_NE(doc_, nullptr);
    if (!doc_) return;
    page_ = HFT_T(PDFPage, New)();
    HFT_T(PDFPage, Load)(page_, doc_, HFT_T(PDFDocument, GetPage)(doc_, 0), 1);
    if (parse) HFT_T(PDFPage, ParseContent)(page_, nullptr);
  }
  ~OpenPage() {
    if (page_) HFT_T(PDFPage, Destroy)(page_);
    if (doc_) HFT_T(PDFDocument, Close)(doc_);
  }
  OpenPage(const OpenPage&) = delete;
  OpenPage& operator=(const OpenPage&) = delete;

  HFT_PDFDocument doc() const { return doc_; }
  HFT_PDFPage page() const { return page_; }

 private:
  std::string file_;
  HFT_PDFDocument doc_ = nullptr;
  HFT_PDFPage page_ = nullptr;
};

// A bitmap device drawing into a white ARGB bitmap of its own.
class WhiteDevice {
 public:
  WhiteDevice(int32_t width, int32_t height) {
    device_ = HFT_T(BitmapDevice, New)();
    EXPECT_TRUE(HFT_T(BitmapDevice, Create)(device_, width, height, 0x220, 0));
    HFT_T(Bitmap, Clear)(bitmap(), 0xFFFFFFFF);
  }
  ~WhiteDevice() { HFT_T(BitmapDevice, Destroy)(device_); }
  WhiteDevice(const WhiteDevice&) = delete;
  WhiteDevice& operator=(const WhiteDevice&) = delete;

  HFT_RenderDevice device() const { return device_; }
  HFT_RenderDevice* address() { return &device_; }
  HFT_Bitmap bitmap() const { return HFT_T(RenderDevice, GetBitmap)(device_); }
  // The pixel as 0xRRGGBB.
  uint32_t Rgb(int32_t x, int32_t y) const {
    return HFT_T(Bitmap, GetPixel)(bitmap(), x, y) & 0xFFFFFF;
  }
  // The pixels, row by row, as bytes.
  std::string Pixels() const {
    const int32_t pitch = HFT_T(Bitmap, GetPitch)(bitmap());
    const int32_t height = HFT_T(Bitmap, GetHeight)(bitmap());
    return std::string(reinterpret_cast<const char*>(HFT_T(Bitmap, GetBuffer)(bitmap())),
                       static_cast<size_t>(pitch) * static_cast<size_t>(height));
  }

 private:
  HFT_RenderDevice device_ = nullptr;
};

}  // namespace hft_test

#endif  // APP_HFT_TESTS_HFT_PAGE_SUPPORT_H_
