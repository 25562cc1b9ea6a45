// The view categories' entries over a three-page document with one view
// on a fake page window: page views by index and the page count's edge,
// layout modes and zoom kinds out of range, the page view conversions
// against the page view's own, the device-context record without a window
// and the view extension's pass-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/hft/hft_table_app.h"
#include "app/hft/hft_table_pdfdocuments.h"
#include "app/objects/tests/view_test_fakes.h"
#include "shell/hft/hft_viewextension.h"
#include "shell/hft/tests/hft_app_test_docs.h"

namespace hft_app_views_test {

using hft_app_test_docs::ThreePages;

class HFTViews : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes_ = ThreePages();
    core_ =
        HFT_PDFDocument_OpenMemory(bytes_.data(), static_cast<uint32_t>(bytes_.size()), nullptr);
    ASSERT_NE(core_, nullptr);
    document_ = std::make_unique<CReader_Document>(&owner_);
    document_->Initialize(reinterpret_cast<CPDF_Document*>(core_));
    window_ = std::make_unique<view_test::FakePageWindow>(document_.get());
    host_.window = window_.get();
    view_.SetViewHost(&host_);
    document_->AddView(&view_);
    window_->doc_view = &view_;
    first_ = window_->Place(0, 10, 20, 1.0, &view_);
    second_ = window_->Place(1, 10, 330, 1.0, &view_);
  }
  void TearDown() override {
    document_->RemoveView(&view_);
    window_.reset();
    document_.reset();
    if (core_) HFT_PDFDocument_Close(core_);
  }
  HFT_DocView View() { return reinterpret_cast<HFT_DocView>(&view_); }
  static HFT_PageView PV(CReader_PageView* page_view) {
    return reinterpret_cast<HFT_PageView>(page_view);
  }

  std::string bytes_;
  HFT_PDFDocument core_ = nullptr;
  view_test::Owner owner_;
  std::unique_ptr<CReader_Document> document_;
  std::unique_ptr<view_test::FakePageWindow> window_;
  view_test::FakeViewHost host_;
  CReader_DocView view_;
  CReader_PageView* first_ = nullptr;
  CReader_PageView* second_ = nullptr;
};

TEST(HFTViewsWithoutView, EveryEntryAnswersNothing) {
  EXPECT_EQ(HFT_DocView_GetDocument(nullptr), nullptr);
  EXPECT_EQ(HFT_DocView_GetPageCount(nullptr), 0);
  EXPECT_EQ(HFT_DocView_GetPageView(nullptr, 0), nullptr);
  EXPECT_EQ(HFT_DocView_ShowPage(nullptr, 0), 0);
  EXPECT_EQ(HFT_DocView_SetLayoutMode(nullptr, 1), 0);
  EXPECT_EQ(HFT_DocView_SetZoom(nullptr, 1, 2.0f), 0);
  EXPECT_EQ(HFT_DocView_GetDC(nullptr), nullptr);
  EXPECT_EQ(HFT_DocView_ReleaseDC(nullptr, nullptr), 0);
  EXPECT_EQ(HFT_DocView_CaptureBitmap(nullptr), nullptr);
  HFT_DocView_FillRect(nullptr, 0, 0, 10, 10, 0x80FF0000, 1);
  HFT_DocView_Invalidate(nullptr);
  int32_t x = 7, y = 8;
  HFT_DocView_GetScrollPosition(nullptr, &x, &y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  EXPECT_EQ(HFT_PageView_GetDocument(nullptr), nullptr);
  EXPECT_EQ(HFT_PageView_GetPDFPage(nullptr), nullptr);
  const HFT_Matrix identity = HFT_PageView_GetMatrix(nullptr);
  EXPECT_EQ(identity.a, 1.0f);
  EXPECT_EQ(identity.d, 1.0f);
  EXPECT_EQ(identity.e, 0.0f);
  EXPECT_EQ(HFT_TextSelection_New(nullptr), nullptr);
  HFT_TextSelection_Release(nullptr);
  EXPECT_EQ(HFT_ViewExtension_Operation0(nullptr), 0);
  const HFT_IntRect none = HFT_ViewExtension_GetRect(nullptr, 0);
  EXPECT_EQ(none.right, 0);
}

TEST_F(HFTViews, PageViewsByIndexStopAtThePageCount) {
  EXPECT_EQ(HFT_DocView_GetDocument(View()), reinterpret_cast<HFT_ReaderDocument>(document_.get()));
  EXPECT_EQ(HFT_DocView_GetPageCount(View()), 3);
  EXPECT_EQ(HFT_DocView_GetPageView(View(), 0), PV(first_));
  EXPECT_EQ(HFT_DocView_GetPageView(View(), 1), PV(second_));
  EXPECT_EQ(HFT_DocView_GetPageView(View(), 3), nullptr);
  EXPECT_EQ(HFT_DocView_GetPageView(View(), -1), nullptr);
  EXPECT_EQ(HFT_DocView_GetPageViewAt(View(), 50, 400), PV(second_));
  EXPECT_EQ(HFT_DocView_ShowPage(View(), 1), 1);
  EXPECT_EQ(HFT_DocView_ShowPage(View(), 3), 0);
  EXPECT_EQ(host_.log.back().rfind("host go to 1", 0), 0u);
  EXPECT_EQ(HFT_PageView_GetDocument(PV(second_)),
            reinterpret_cast<HFT_ReaderDocument>(document_.get()));
  EXPECT_EQ(HFT_PageView_GetPageIndex(PV(second_)), 1);
  EXPECT_EQ(HFT_PageView_IsReserved(PV(second_)), 0);
}

TEST_F(HFTViews, LayoutModesAndZoomKindsOutOfRange) {
  struct Case {
    int32_t mode;
    int32_t result;
    bool set;
  };
  for (const Case& c :
       {Case{4, 0, false}, Case{-1, 0, false}, Case{2, 1, true}, Case{0, 1, true}}) {
    window_->log.clear();
    EXPECT_EQ(HFT_DocView_SetLayoutMode(View(), c.mode), c.result) << c.mode;
    const bool set = std::find(window_->log.begin(), window_->log.end(),
                               "set position " + std::to_string(c.mode)) != window_->log.end();
    EXPECT_EQ(set, c.set) << c.mode;
  }
  struct Zoom {
    int32_t kind;
    const char* logged;
  };
  for (const Zoom& z : {Zoom{9, "zoom 0 2"}, Zoom{0, "zoom 0 2"}, Zoom{1, "zoom 1 2"},
                        Zoom{6, "zoom 6 2"}, Zoom{7, "zoom 0 2"}}) {
    window_->log.clear();
    HFT_DocView_SetZoom(View(), z.kind, 2.0f);
    ASSERT_FALSE(window_->log.empty());
    EXPECT_EQ(window_->log.back(), z.logged) << z.kind;
  }
  EXPECT_FLOAT_EQ(HFT_DocView_GetZoom(View()), 2.0f);
  for (int32_t mode : {0, 1, 6}) {
    window_->zoom_mode = mode;
    EXPECT_EQ(HFT_DocView_GetZoomKind(View()), mode);
  }
  window_->zoom_mode = 7;
  EXPECT_EQ(HFT_DocView_GetZoomKind(View()), 0);
  window_->current = 1;
  EXPECT_EQ(HFT_DocView_GetCurrentPage(View()), 1);
}

TEST_F(HFTViews, PageViewConversionsAgreeWithThePageView) {
  CKL_Matrix matrix;
  ASSERT_TRUE(second_->GetPageMatrix(matrix));
  const HFT_Matrix given = HFT_PageView_GetMatrix(PV(second_));
  EXPECT_FLOAT_EQ(given.a, matrix.a);
  EXPECT_FLOAT_EQ(given.d, matrix.d);
  EXPECT_FLOAT_EQ(given.f, matrix.f);
  const int32_t points[][2] = {{10, 330}, {110, 480}, {209, 629}, {50, 400}};
  for (const auto& p : points) {
    float px = 0, py = 0, ex = 0, ey = 0;
    HFT_PageView_DeviceToPage(PV(second_), p[0], p[1], &px, &py);
    second_->DeviceToPage(p[0], p[1], &ex, &ey);
    EXPECT_FLOAT_EQ(px, ex);
    EXPECT_FLOAT_EQ(py, ey);
    int32_t x = 0, y = 0;
    EXPECT_EQ(HFT_PageView_PageToDevice(PV(second_), HFT_Point{px, py}, &x, &y), 1);
    EXPECT_NEAR(x, p[0], 1);
    EXPECT_NEAR(y, p[1], 1);
  }
  HFT_IntRect device{};
  HFT_PageView_PageRectToDevice(PV(second_), HFT_FloatRect{0, 0, 200, 300}, &device);
  EXPECT_EQ(device.left, 10);
  EXPECT_EQ(device.top, 330);
  EXPECT_EQ(device.right, 210);
  EXPECT_EQ(device.bottom, 630);
  const HFT_IntRect shown = HFT_PageView_GetDeviceRect(PV(second_));
  EXPECT_EQ(shown.top, 330);
  EXPECT_EQ(shown.bottom, 630);
  HFT_FloatRect page{};
  HFT_PageView_DeviceRectToPage(PV(second_), HFT_IntRect{10, 330, 210, 630}, &page);
  EXPECT_NEAR(page.left, 0, 0.01);
  EXPECT_NEAR(page.bottom, 0, 0.01);
  EXPECT_NEAR(page.right, 200, 0.01);
  EXPECT_NEAR(page.top, 300, 0.01);
  EXPECT_NE(HFT_PageView_GetPDFPage(PV(second_)), nullptr);
}

TEST_F(HFTViews, WithoutAWindowHandleNoDeviceContext) {
  // The fake page window has no window: no record, nothing drawn.
  EXPECT_EQ(HFT_DocView_GetDC(View()), nullptr);
  EXPECT_EQ(HFT_DocView_CaptureBitmap(View()), nullptr);
  HFT_DocView_FillRect(View(), 0, 0, 10, 10, 0x80FF0000, 1);
  int32_t value = 5;
  EXPECT_EQ(HFT_DocView_SetValue(View(), &value), 1);
  EXPECT_EQ(HFT_DocView_GetValue3(View()), 5);
  EXPECT_EQ(HFT_DocView_SetValue(View(), nullptr), 0);
}

class FakeExtension : public IReader_ViewExtension {
 public:
  int32_t Operation0() override { return 10; }
  int32_t Operation1() override { return 11; }
  HFT_IntRect GetRect(int32_t index) override { return {index, 2, 3, 4}; }
  int32_t Operation3(int32_t a, int32_t b) override { return a * 100 + b; }
  int32_t Operation4(int32_t a) override { return -a; }
};

TEST(HFTViewExtension, OperationsPassTheirArgumentsThrough) {
  FakeExtension extension;
  void* handle = static_cast<IReader_ViewExtension*>(&extension);
  EXPECT_EQ(HFT_ViewExtension_Operation0(handle), 10);
  EXPECT_EQ(HFT_ViewExtension_Operation1(handle), 11);
  const HFT_IntRect rect = HFT_ViewExtension_GetRect(handle, 9);
  EXPECT_EQ(rect.left, 9);
  EXPECT_EQ(rect.bottom, 4);
  EXPECT_EQ(HFT_ViewExtension_Operation3(handle, 3, 4), 304);
  EXPECT_EQ(HFT_ViewExtension_Operation4(handle, 6), -6);
}

}  // namespace hft_app_views_test
