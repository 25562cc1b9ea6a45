// The page view of a layout page: its rectangle, its index through the
// view, and the display matrix for the four quarter turns.
#include "xfa/model/document/cxfa_formpageview.h"

#include <gtest/gtest.h>

#include "base/ckl_matrix.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/layout/cxfa_layoutitem.h"

namespace cxfa_formpageview_test {

class SizedPage final : public CXFA_LayoutPage {
 public:
  SizedPage() : CXFA_LayoutPage(nullptr) {}
  void GetSize(KL_FLOAT& width, KL_FLOAT& height) const override {
    width = 612;
    height = 792;
  }
};

class OnePageView final : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 1; }
  int32_t GetPageViewIndex(CXFA_PageView* page_view) override {
    return page_view == known ? 0 : -1;
  }
  CXFA_PageView* known = nullptr;
};

TEST(FormPageViewTest, RectangleIndexAndLoadedState) {
  SizedPage page;
  OnePageView view;
  CXFA_FormPageView page_view(&view, &page);
  CKL_RectF rect = page_view.GetPageViewRect();
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.width, 612);
  EXPECT_EQ(rect.height, 792);
  EXPECT_EQ(page_view.GetPageIndex(), -1);
  view.known = &page_view;
  EXPECT_EQ(page_view.GetPageIndex(), 0);
  EXPECT_FALSE(page_view.IsLoaded());
  page_view.LoadPageView();
  EXPECT_TRUE(page_view.IsLoaded());
  page_view.UnloadPageView();
  EXPECT_FALSE(page_view.IsLoaded());

  CXFA_FormPageView orphan(nullptr, nullptr);
  EXPECT_EQ(orphan.GetPageIndex(), -1);
  EXPECT_EQ(orphan.GetPageViewRect().width, 0);
}

TEST(FormPageViewTest, DisplayMatrixPutsThePageCornerWhereTheTurnSays) {
  SizedPage page;
  CXFA_FormPageView page_view(nullptr, &page);
  const KL_RECT device{10, 20, 10 + 396, 20 + 306};
  const KL_RECT upright{10, 20, 10 + 306, 20 + 396};
  const struct {
    int32_t rotation;
    const KL_RECT& rect;
    float corner_x, corner_y;  // where the page's top-left corner lands
    float far_x, far_y;        // and its bottom-right corner
  } cases[] = {
      {0, upright, 10, 20, 316, 416},
      {1, device, 406, 20, 10, 326},
      {2, upright, 316, 416, 10, 20},
      {3, device, 10, 326, 406, 20},
  };
  for (const auto& c : cases) {
    CKL_Matrix matrix;
    page_view.GetDisplayMatrix(matrix, c.rect, c.rotation);
    float x = 0, y = 0;
    matrix.TransformPoint(x, y);
    EXPECT_NEAR(x, c.corner_x, 0.01) << c.rotation;
    EXPECT_NEAR(y, c.corner_y, 0.01) << c.rotation;
    x = 612;
    y = 792;
    matrix.TransformPoint(x, y);
    EXPECT_NEAR(x, c.far_x, 0.01) << c.rotation;
    EXPECT_NEAR(y, c.far_y, 0.01) << c.rotation;
  }
}

}  // namespace cxfa_formpageview_test
