// The page layout engine over fake sources whose page sizes the tests
// choose (a dynamic XFA form's page views, so no PDF is needed) and over
// small PDFs the tests write.
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/creader_compactsizeprovider.h"
#include "app/core/layout/creader_compactviewlistener.h"
#include "app/core/layout/creader_pagelayout.h"
#include "app/core/layout/kl_pixelunits.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/interactive/cpdf_dest.h"
#include "pdf/page/cpdf_page.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"

namespace {

struct Size {
  float width;
  float height;
};

class FakePage : public CXFA_PageView {
 public:
  explicit FakePage(Size size) : size_(size) {}
  void GetPageSize(float& width, float& height) override {
    width = size_.width;
    height = size_.height;
  }
  void GetDisplayMatrix(CKL_Matrix&, const KL_RECT&, int32_t) override {}

 private:
  Size size_;
};

// A dynamic XFA form of pages of chosen sizes.
class FakeSource : public CReader_CompactDocSource, public CXFA_DocView {
 public:
  explicit FakeSource(const std::vector<Size>& sizes) {
    for (const Size& size : sizes) pages_.push_back(std::make_unique<FakePage>(size));
  }
  std::atomic<int> pageQueries{0};

  CPDF_Document* GetPDFDocument() override { return nullptr; }
  CPDF_Page* GetPDFPage(int32_t) override { return nullptr; }
  void PreparePage(int32_t) override {}
  bool KeepsPage(int32_t) override { return false; }
  bool IsDynamicXFA() override { return true; }
  CXFA_PageView* GetXFAPage(int32_t index) override {
    ++pageQueries;
    return index >= 0 && index < static_cast<int32_t>(pages_.size()) ? pages_[index].get()
                                                                     : nullptr;
  }
  CXFA_DocView* GetXFADocView() override { return this; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }
  int32_t CountPages() override { return static_cast<int32_t>(pages_.size()); }

 private:
  std::vector<std::unique_ptr<FakePage>> pages_;
};

class RecordingListener : public CReader_CompactViewListener {
 public:
  std::vector<int32_t> flipped;
  void OnPageFlipped(int32_t page_index) override { flipped.push_back(page_index); }
};

struct EngineDeleter {
  void operator()(CReader_CompactDocView* engine) const { engine->Release(); }
};
using Engine = std::unique_ptr<CReader_CompactDocView, EngineDeleter>;

Engine Make(CReader_CompactDocSource* source, int32_t mode = 0) {
  return Engine(Reader_CreateCompactDocView(source, mode, false, 0));
}

CReader_PageLayout* LayoutOf(const Engine& engine) {
  return static_cast<CReader_PageLayout*>(engine->Layout());
}

std::string RectText(const KL_RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

std::vector<Size> Pages(int count, Size size) { return std::vector<Size>(count, size); }

TEST(PixelUnits, PointsAndPixels) {
  struct Case {
    float points;
    int32_t dpi;
    int32_t pixels;
  } cases[] = {
      {612, 96, 816},
      {612, 72, 612},
      {792, 96, 1056},
      {0.5f, 96, 0},
      {-5, 96, 0},
      {1, 0, 0},
      {1e30f, 96, std::numeric_limits<int32_t>::max()},
      {std::nanf(""), 96, 0},
  };
  for (const Case& test : cases)
    EXPECT_EQ(KL_PixelsFromPoints(test.points, test.dpi), test.pixels) << test.points;
  EXPECT_FLOAT_EQ(KL_PointsFromPixels(816, 96), 612);
  EXPECT_EQ(KL_PointsFromPixels(816, 0), 0);
}

TEST(PageLayout, ContinuousRectanglesAndScroll) {
  FakeSource source(Pages(3, {612, 792}));  // 816 x 1056 pixels
  Engine engine = Make(&source);
  engine->SetViewSize(1000, 800);
  engine->SetZoom(kZoomActualSize, 1.0, -1, -1, false);
  engine->GoToPage(1, false);
  EXPECT_EQ(engine->GetContentHeight(), 3200);
  EXPECT_EQ(engine->GetContentWidth(), 832);
  EXPECT_EQ(engine->GetScrollX(), 0);
  EXPECT_EQ(engine->GetScrollY(), 1064);
  EXPECT_EQ(RectText(engine->GetPage(1)->GetRect(true)), "92,8,908,1064");
  EXPECT_EQ(RectText(engine->GetPage(0)->GetRect(true)), "92,-1056,908,0");
  EXPECT_EQ(RectText(engine->GetPage(1)->GetCellRect()), "0,4,1000,1068");
  EXPECT_EQ(engine->GetCurrentPage(), 1);
  EXPECT_TRUE(LayoutOf(engine)->IsCurrentCandidate(1));
  EXPECT_FALSE(LayoutOf(engine)->IsCurrentCandidate(0));
  EXPECT_EQ(engine->GetPageAtOffset(5), 0);  // continuous modes answer 0
  engine->ScrollToY(100000, false, false);
  EXPECT_EQ(engine->GetScrollY(), 2400);
  engine->ScrollBy(0, -500, false);
  EXPECT_EQ(engine->GetScrollY(), 1900);
  engine->ScrollToY(-5, false, false);  // ignored
  EXPECT_EQ(engine->GetScrollY(), 1900);
  EXPECT_EQ(RectText(LayoutOf(engine)->GetPageRect(-1)), "0,0,0,0");
  EXPECT_EQ(RectText(LayoutOf(engine)->GetPageRect(3)), "0,0,0,0");
  EXPECT_EQ(engine->GetPage(3), nullptr);
}

TEST(PageLayout, EdgeCases) {
  // A one-page document cannot enter a facing mode.
  {
    FakeSource source(Pages(1, {612, 792}));
    Engine engine = Make(&source);
    engine->SetPageDisplayMode(kDisplayFacing, 2);
    EXPECT_EQ(engine->GetPageDisplayMode(), kDisplaySinglePage);
    EXPECT_EQ(engine->GetColumnCount(), 2);
  }
  // Facing with one column is single page; continuous facing with one
  // column is continuous.
  {
    FakeSource source(Pages(5, {612, 792}));
    Engine engine = Make(&source);
    engine->SetPageDisplayMode(kDisplayFacing, 1);
    EXPECT_EQ(engine->GetPageDisplayMode(), kDisplaySinglePage);
    engine->SetPageDisplayMode(kDisplayContinuousFacing, 1);
    EXPECT_EQ(engine->GetPageDisplayMode(), kDisplayContinuous);
    // Fit visible becomes actual size in a facing mode.
    engine->SetViewSize(800, 600);
    engine->SetZoom(kZoomFitVisible, 1, -1, -1, false);
    engine->SetPageDisplayMode(kDisplayFacing, 2);
    EXPECT_EQ(engine->GetZoomMode(), kZoomActualSize);
  }
  // The cover page sits alone in column 1 of row 0; four pages take 3 rows.
  {
    FakeSource source(Pages(4, {612, 792}));
    Engine engine = Make(&source);
    engine->SetViewSize(1000, 800);
    engine->SetCoverPage(true);
    engine->SetPageDisplayMode(kDisplayFacing, 2);
    engine->GoToPage(0, false);
    CReader_PageLayout* layout = LayoutOf(engine);
    EXPECT_EQ(layout->Rows(), 3);
    EXPECT_EQ(layout->RowOf(0), 0);
    EXPECT_EQ(layout->ColumnOf(0), 1);
    EXPECT_EQ(layout->RowOf(3), 2);
    EXPECT_EQ(layout->ColumnOf(3), 0);
  }
  // Reverse view in continuous mode puts the last page in row 0.
  {
    FakeSource source(Pages(3, {612, 792}));
    Engine engine = Make(&source);
    engine->SetViewSize(1000, 800);
    engine->SetReverseView(true);
    engine->GoToPage(0, false);
    EXPECT_EQ(LayoutOf(engine)->RowOf(2), 0);
    EXPECT_EQ(LayoutOf(engine)->RowOf(0), 2);
  }
  // Fit width in continuous facing: (1000 - 16 - 8) / 1200.
  {
    FakeSource source(Pages(4, {450, 600}));  // 600 x 800 pixels
    Engine engine = Make(&source);
    engine->SetViewSize(1000, 700);
    engine->SetPageDisplayMode(kDisplayContinuousFacing, 2);
    engine->SetZoom(kZoomFitWidth, 1, -1, -1, false);
    engine->GoToPage(0, false);
    EXPECT_DOUBLE_EQ(engine->GetZoom(), (1000.0 - 16 - 8) / 1200);
  }
  // The stored factor is clamped to 0.08 .. 64 by every relayout.
  for (auto [factor, stored] : {std::pair{100.0, 64.0}, std::pair{0.01, 0.08}}) {
    FakeSource source(Pages(2, {612, 792}));
    Engine engine = Make(&source);
    engine->SetViewSize(800, 600);
    CReader_CompactViewParams params = engine->Params();
    params.maxZoom = 1000;
    params.minZoom = 0.001;
    engine->SetViewParams(params);
    engine->SetZoom(kZoomCustom, factor, -1, -1, false);
    engine->GoToPage(1, false);
    EXPECT_DOUBLE_EQ(engine->GetZoom(), stored);
  }
  // A page that measures 0 x 0 keeps the factor instead of dividing by zero.
  {
    FakeSource source(Pages(2, {0, 0}));
    Engine engine = Make(&source);
    engine->SetViewSize(800, 600);
    engine->SetZoom(kZoomFitPage, 1, -1, -1, false);
    engine->GoToPage(0, false);
    EXPECT_DOUBLE_EQ(engine->GetZoom(), 1.0);
    EXPECT_EQ(RectText(engine->GetPage(0)->GetRect(true)).substr(0, 2), "40");
  }
  // A document without pages: one column, nothing to show.
  {
    FakeSource source({});
    Engine engine = Make(&source);
    engine->SetViewSize(800, 600);
    engine->SetPageDisplayMode(kDisplayContinuousFacing, 2);
    engine->GoToPage(3, true);
    EXPECT_EQ(LayoutOf(engine)->Columns(), 1);
    EXPECT_EQ(engine->CountPages(), 0);
    EXPECT_EQ(RectText(LayoutOf(engine)->GetPageRect(0)), "0,0,0,0");
  }
}

// The pages a frame places are those GetPagesNear names: every page left
// out must lie wholly above or below the view rows, with the frame drawn
// around it (one pixel before the page, three after).
TEST(PageLayout, PagesNearTheViewHoldEveryPageThatCanMeetIt) {
  {
    // A document without pages still has a row: no page is near it.
    FakeSource empty({});
    Engine engine = Make(&empty);
    engine->SetViewSize(900, 700);
    int32_t first = -7, last = -7;
    engine->Layout()->GetPagesNear(0, 700, 0, first, last);
    EXPECT_LT(last, first);
  }
  // Mixed sizes, so rows differ in height and pages sit inside their rows.
  std::vector<Size> sizes;
  for (int i = 0; i < 41; ++i)
    sizes.push_back(i % 3 == 0 ? Size{612, 792} : i % 3 == 1 ? Size{300, 200} : Size{792, 612});
  struct Case {
    int32_t mode;
    int32_t columns;
    bool cover;
    bool reverse;
  } cases[] = {
      {kDisplayContinuous, 1, false, false},
      {kDisplayContinuous, 1, false, true},
      {kDisplayContinuousFacing, 2, false, false},
      {kDisplayContinuousFacing, 2, true, false},
      {kDisplayContinuousFacing, 2, true, true},
      {kDisplayContinuousFacing, 3, false, true},
      {kDisplaySinglePage, 1, false, false},
      {kDisplayFacing, 2, true, false},
      {kDisplayFacing, 2, false, true},
  };
  const double zooms[] = {0.1, 0.37, 1.0, 2.5};
  for (const Case& c : cases) {
    FakeSource source(sizes);
    Engine engine = Make(&source);
    engine->SetViewSize(900, 700);
    engine->SetCoverPage(c.cover);
    engine->SetReverseView(c.reverse);
    engine->SetPageDisplayMode(c.mode, c.columns);
    for (double zoom : zooms) {
      engine->SetZoom(kZoomCustom, zoom, -1, -1, false);
      for (int32_t page : {0, 7, 20, 40}) {
        engine->GoToPage(page, false);
        for (int32_t dy : {0, 333, -1500}) {
          engine->ScrollBy(0, dy, false);
          int32_t first = -7, last = -7;
          engine->Layout()->GetPagesNear(0, 700, engine->CountPages(), first, last);
          const std::string where = "mode " + std::to_string(c.mode) + " columns " +
                                    std::to_string(c.columns) + " cover " +
                                    std::to_string(c.cover) + " reverse " +
                                    std::to_string(c.reverse) + " zoom " + std::to_string(zoom) +
                                    " page " + std::to_string(page) + " dy " + std::to_string(dy);
          ASSERT_GE(first, 0) << where;
          ASSERT_LE(last, engine->CountPages() - 1) << where;
          int32_t placed = 0;
          for (int32_t i = 0; i < engine->CountPages(); ++i) {
            const KL_RECT rect = LayoutOf(engine)->GetPageRect(i);
            const bool meets = rect.bottom + 3 > 0 && rect.top - 1 < 700;
            if (meets) ++placed;
            if (i < first || i > last) EXPECT_FALSE(meets) << where << " index " << i;
          }
          // Near is near: at most the rows in view and one more each side.
          EXPECT_LE(last - first + 1, placed + 2 * c.columns) << where;
        }
      }
    }
  }
}

TEST(PageLayout, PageStepsFlipToTheNextPage) {
  FakeSource source(Pages(3, {612, 792}));  // 1056 pixels high
  Engine engine = Make(&source);
  RecordingListener listener;
  engine->SetListener(&listener);
  engine->SetViewSize(1000, 600);
  engine->SetPageDisplayMode(kDisplaySinglePage, 2);
  engine->SetZoom(kZoomActualSize, 1, -1, -1, false);
  engine->GoToPage(0, false);
  EXPECT_EQ(engine->GetScrollY(), 0);
  engine->ScrollBy(0, 10000, false);  // to the bottom of page 0
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  const int32_t bottom = engine->GetScrollY();
  EXPECT_GT(bottom, 0);
  EXPECT_TRUE(listener.flipped.empty());
  engine->ScrollBy(0, 40, false);  // at the bottom: the next page
  EXPECT_EQ(engine->GetCurrentPage(), 1);
  EXPECT_EQ(listener.flipped, std::vector<int32_t>{1});
  EXPECT_EQ(RectText(engine->GetPage(1)->GetRect(true)).substr(0, 5), "92,8,");
  // keepPage keeps the view inside the page's band.
  engine->ScrollBy(0, 100000, true);
  EXPECT_EQ(engine->GetCurrentPage(), 1);
  // Upwards at the top of a page shows the bottom of the previous one.
  engine->ScrollToY(0, true, false);
  EXPECT_EQ(engine->GetCurrentPage(), 0);
}

TEST(PageLayout, ViewHistory) {
  FakeSource source(Pages(4, {612, 792}));
  Engine engine = Make(&source);
  engine->SetViewSize(1000, 800);
  engine->GoToPage(0, false);
  engine->PushViewHistory();
  engine->PushViewHistory();  // unchanged: kept once
  EXPECT_FALSE(engine->CanGoBack());
  // Cover page, margins and background flags are not compared.
  CReader_CompactViewState* a = engine->SaveViewState();
  engine->SetMargins(30, 30);
  engine->SetCoverPage(true);
  CReader_CompactViewState* b = engine->SaveViewState();
  EXPECT_TRUE(engine->CompareViewStates(a, b));
  engine->FreeViewState(a);
  engine->FreeViewState(b);
  engine->SetMargins(0, 0);
  engine->SetCoverPage(false);

  const int before = source.pageQueries.load();
  engine->SetRotation(1);
  EXPECT_GT(source.pageQueries.load(), before);  // re-measured
  engine->GoToPage(2, false);
  EXPECT_EQ(engine->GetPage(0)->DisplayWidth(), 1056);
  engine->PushViewHistory();
  EXPECT_TRUE(engine->CanGoBack());
  const int measured = source.pageQueries.load();
  engine->GoBack();
  EXPECT_EQ(engine->GetRotation(), 0);
  EXPECT_GT(source.pageQueries.load(), measured);  // the rotation change re-measures
  EXPECT_EQ(engine->GetPage(0)->DisplayWidth(), 816);
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  EXPECT_TRUE(engine->CanGoForward());
  engine->GoForward();
  EXPECT_EQ(engine->GetRotation(), 1);
  EXPECT_EQ(engine->GetCurrentPage(), 2);
  engine->ClearViewHistory();
  EXPECT_FALSE(engine->CanGoBack());
  EXPECT_FALSE(engine->CanGoForward());
}

TEST(ThumbnailLayout, CellsFlowInRowsThatTouch) {
  FakeSource source(Pages(5, {612, 792}));
  Engine engine = Make(&source, 1);
  engine->SetViewSize(400, 300);
  engine->SetZoom(kZoomCustom, 0.15, -1, -1, false);
  KL_RECT cell = engine->GetPage(0)->GetCellRect();
  EXPECT_EQ(RectText(cell), "10,20,152,209");  // 142 x 189
  EXPECT_EQ(RectText(engine->GetPage(1)->GetCellRect()), "152,20,294,209");
  // The third cell would pass 390: a new row directly below.
  EXPECT_EQ(RectText(engine->GetPage(2)->GetCellRect()), "10,209,152,398");
  EXPECT_EQ(engine->GetContentWidth(), 294);
  EXPECT_EQ(engine->GetContentHeight(), 587);
  KL_RECT thumb = engine->GetPage(0)->GetRect(true);
  EXPECT_GE(thumb.left, 20);
  EXPECT_LE(thumb.right, 142);
  EXPECT_GE(thumb.top, 25);
  EXPECT_LE(thumb.bottom, 183);
  // The selection is scrolled into view.
  engine->GoToPage(4, false);
  EXPECT_EQ(engine->GetScrollY(), 288);
  engine->ScrollBy(0, 10000, false);
  EXPECT_EQ(engine->GetScrollY(), 287);
  engine->ScrollToX(50);
  EXPECT_EQ(engine->GetScrollX(), 294 - 400);  // narrower: it sits at the right edge
  // Rotated cells are turned.
  engine->SetRotation(1);
  engine->SetZoom(kZoomCustom, 0.15, -1, -1, false);
  KL_RECT turned = engine->GetPage(0)->GetCellRect();
  EXPECT_EQ(turned.right - turned.left, 189);
  EXPECT_EQ(turned.bottom - turned.top, 142);
}
// A narrow content scrolls to a negative x; a zoom that then makes the cells
// reach the int range must not wrap their edges when the scroll is taken off.
TEST(ThumbnailLayout, HugeCellsAfterANegativeScrollKeepTheirOrder) {
  FakeSource source(Pages(3, {612, 792}));
  Engine engine = Make(&source, 1);
  engine->SetViewSize(400, 300);
  engine->SetZoom(kZoomCustom, 0.15, -1, -1, false);
  engine->ScrollToX(50);
  ASSERT_LT(engine->GetScrollX(), 0);
  engine->SetZoom(kZoomCustom, 1e9, -1, -1, false);
  for (int32_t i = 0; i < 3; ++i) {
    const KL_RECT cell = engine->GetPage(i)->GetCellRect();
    EXPECT_LE(cell.left, cell.right) << i << ": " << RectText(cell);
    EXPECT_LE(cell.top, cell.bottom) << i << ": " << RectText(cell);
    EXPECT_EQ(cell.right, std::numeric_limits<int32_t>::max()) << i;
  }
}

// A PDF of `pages` pages, written by the test with a correct xref.
std::string MakePdf(const std::vector<std::string>& page_entries, const std::string& pages_extra,
                    const std::vector<std::string>& extra_objects = {}) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (size_t i = 0; i < page_entries.size(); ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                    std::to_string(page_entries.size()) + pages_extra + " >>");
  for (const std::string& entry : page_entries)
    objects.push_back("<< /Type /Page /Parent 2 0 R " + entry + " >>");
  for (const std::string& object : extra_objects) objects.push_back(object);
  return pdf_fuzz::PdfFromObjects(objects);
}

class PdfSource : public CReader_CompactDocSource {
 public:
  explicit PdfSource(const std::string& bytes) : bytes_(bytes) {
    ok = parser_.OpenMemory(reinterpret_cast<const KL_BYTE*>(bytes_.data()),
                            static_cast<KL_UINT32>(bytes_.size()), false) == CPDF_Parser::kSuccess;
  }
  bool ok = false;
  CPDF_Document* GetPDFDocument() override { return parser_.GetDocument(); }
  CPDF_Page* GetPDFPage(int32_t index) override {
    if (!bindPages) return nullptr;
    CPDF_Dictionary* dict = parser_.GetDocument()->PageDictAt(index);
    if (!dict) return nullptr;
    auto& page = pages_[index];
    if (!page) {
      page = std::make_unique<CPDF_Page>();
      page->Bind(parser_.GetDocument(), dict, false);
    }
    return page.get();
  }
  bool bindPages = false;
  void PreparePage(int32_t) override {}
  bool KeepsPage(int32_t) override { return false; }
  bool IsDynamicXFA() override { return false; }
  CXFA_PageView* GetXFAPage(int32_t) override { return nullptr; }
  CXFA_DocView* GetXFADocView() override { return nullptr; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return provider; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }
  CReader_CompactSizeProvider* provider = nullptr;

 private:
  std::string bytes_;
  CPDF_Parser parser_;
  std::map<int32_t, std::unique_ptr<CPDF_Page>> pages_;
};

TEST(PageSizes, PageBoxTimesTheOwnUserUnit) {
  PdfSource source(MakePdf(
      {
          "/MediaBox [0 0 612 792]",
          "/MediaBox [0 0 612 792] /UserUnit 2",
          "/MediaBox [0 0 612 792] /CropBox [10 10 310 410]",
          "/MediaBox [0 0 100 50] /UserUnit -3",
          "/MediaBox [0 0 100 50] /UserUnit 1000000.0",
      },
      " /UserUnit 4"));
  ASSERT_TRUE(source.ok);
  Engine engine = Make(&source);
  ASSERT_EQ(engine->CountPages(), 5);
  struct Case {
    float width;
    float height;
  } cases[] = {{612, 792}, {1224, 1584}, {300, 400}, {0, 0}, {1e8f, 5e7f}};
  for (int i = 0; i < 5; ++i) {
    CReader_PageSize size = engine->MeasureSize(i);
    EXPECT_FLOAT_EQ(size.width, cases[i].width) << i;
    EXPECT_FLOAT_EQ(size.height, cases[i].height) << i;
  }
  EXPECT_EQ(engine->GetPage(1)->DisplayWidth(), 1632);
  EXPECT_EQ(engine->MeasureSize(9).width, 0);  // no such page
  engine->SetViewSize(800, 600);
  engine->GoToPage(4, false);  // a huge page: rectangles stay sound
  KL_RECT rect = engine->GetPage(4)->GetRect(true);
  EXPECT_LE(rect.left, rect.right);
}

// A size provider that stops the measurement at page 2.
class StoppingProvider : public CReader_CompactSizeProvider {
 public:
  CReader_CompactDocView* engine = nullptr;
  int asked = 0;
  bool GetPageSize(int32_t index, float& width, float& height) override {
    ++asked;
    width = 100;
    height = 200;
    if (index == 2 && engine) engine->StopMeasuring(true);
    return true;
  }
};

TEST(PageSizes, MeasurementStopsBeforeTheNextPage) {
  PdfSource source(MakePdf(std::vector<std::string>(10, "/MediaBox [0 0 612 792]"), ""));
  ASSERT_TRUE(source.ok);
  StoppingProvider provider;
  source.provider = &provider;
  Engine engine = Make(&source);
  EXPECT_EQ(engine->GetPage(9)->PointSize().height, 200);
  provider.engine = engine.get();
  provider.asked = 0;
  engine->MeasurePages();
  EXPECT_EQ(provider.asked, 3);
  engine->StopMeasuring(false);
  std::vector<CReader_PageSize> sizes;
  provider.engine = nullptr;
  EXPECT_TRUE(engine->MeasurePageSizes(source.GetPDFDocument(), 10, sizes));
  EXPECT_EQ(sizes.size(), 10u);
  EXPECT_EQ(sizes[3].width, 612);  // the document's, not the provider's
  engine->StopMeasuring(true);
  EXPECT_FALSE(engine->MeasurePageSizes(source.GetPDFDocument(), 10, sizes));
  EXPECT_TRUE(sizes.empty());
}

// What the thumbnail engine answers for one page and for the whole view.
struct ThumbState {
  float pointWidth = 0, pointHeight = 0;
  int32_t displayWidth = 0, displayHeight = 0;
  std::string rect, cell;
};

ThumbState ReadPage(CReader_CompactDocView* engine, int32_t index) {
  CReader_CompactPage* page = engine->GetPage(index);
  ThumbState state;
  state.pointWidth = page->PointSize().width;
  state.pointHeight = page->PointSize().height;
  state.displayWidth = page->DisplayWidth();
  state.displayHeight = page->DisplayHeight();
  state.rect = RectText(page->GetRect(true));
  state.cell = RectText(page->GetCellRect());
  return state;
}

void ExpectSame(const ThumbState& got, const ThumbState& want, const std::string& where) {
  EXPECT_EQ(got.pointWidth, want.pointWidth) << where;
  EXPECT_EQ(got.pointHeight, want.pointHeight) << where;
  EXPECT_EQ(got.displayWidth, want.displayWidth) << where;
  EXPECT_EQ(got.displayHeight, want.displayHeight) << where;
  EXPECT_EQ(got.rect, want.rect) << where;
  EXPECT_EQ(got.cell, want.cell) << where;
}

// The thumbnail engine measures a page when its size is first read. The
// answers are those of the measurement the operations ask for: an engine
// whose pages are all read after every step (each page measured when the
// operation measures) is checked against the page boxes and the pixel basis
// of the last measurement, and engines that read each page first at another
// step (one engine per offset, so that every page is first read at every
// step) must answer the same from then on.
TEST(ThumbnailSizes, PagesReadLaterAnswerAsWhenMeasured) {
  struct Doc {
    const char* name;
    std::vector<std::string> pages;
    std::string pagesExtra;
  } docs[] = {
      {"mixed sizes",
       {"/MediaBox [0 0 612 792]", "/MediaBox [0 0 595 842]", "/MediaBox [0 0 842 595]",
        "/MediaBox [0 0 20 30]", "/MediaBox [0 0 612 792] /CropBox [36 36 336 536]",
        "/MediaBox [0 0 1224 792] /UserUnit 2", "/MediaBox [0 0 612 792]"},
       ""},
      {"rotate on some pages",
       {"/MediaBox [0 0 612 792] /Rotate 90", "/MediaBox [0 0 612 792]",
        "/MediaBox [0 0 842 595] /Rotate 270", "/MediaBox [0 0 300 500] /Rotate 180",
        "/MediaBox [0 0 612 792] /Rotate -90", "/MediaBox [0 0 400 200] /Rotate 450"},
       ""},
      {"inherited rotate and box",
       {"", "/Rotate 0", "/MediaBox [0 0 200 100]", ""},
       " /Rotate 90 /MediaBox [0 0 500 700]"},
  };
  for (const Doc& doc : docs) {
    PdfSource source(MakePdf(doc.pages, doc.pagesExtra));
    ASSERT_TRUE(source.ok) << doc.name;
    Engine eager = Make(&source, 1);
    const int32_t count = static_cast<int32_t>(doc.pages.size());
    ASSERT_EQ(eager->CountPages(), count);
    // The pixel basis of the last measurement: made at 96 dpi, and a new
    // resolution counts from the next measurement on.
    int32_t rotation = 0, dpi_x = 96, dpi_y = 96, basis_x = 96, basis_y = 96;
    struct Step {
      const char* name;
      std::function<void(CReader_CompactDocView*)> run;
      bool measures;
    };
    std::vector<Step> steps = {
        {"made", [](CReader_CompactDocView*) {}, false},
        {"resolution", [](CReader_CompactDocView* e) { e->SetResolution(120, 144); }, false},
        {"view size", [](CReader_CompactDocView* e) { e->SetViewSize(400, 900); }, false},
        {"zoom", [](CReader_CompactDocView* e) { e->SetZoom(kZoomCustom, 0.125, -1, -1, true); },
         false},
        {"rotation after open", [](CReader_CompactDocView* e) { e->SetRotation(1); }, true},
        {"page", [](CReader_CompactDocView* e) { e->GoToPage(3, false); }, false},
        {"same rotation", [](CReader_CompactDocView* e) { e->SetRotation(1); }, true},
        {"resolution again", [](CReader_CompactDocView* e) { e->SetResolution(110, 72); }, false},
        {"view params",
         [](CReader_CompactDocView* e) {
           CReader_CompactViewParams params = e->Params();
           params.rotation = 3;
           e->SetViewParams(params);
         },
         true},
        {"half turn", [](CReader_CompactDocView* e) { e->SetRotation(2); }, true},
        {"reload", [](CReader_CompactDocView* e) { e->ReloadPages(false); }, false},
        {"reload anew", [](CReader_CompactDocView* e) { e->ReloadPages(true); }, true},
        {"measure", [](CReader_CompactDocView* e) { e->MeasurePages(); }, true},
        {"quarter turn back", [](CReader_CompactDocView* e) { e->SetRotation(3); }, true},
    };
    const int32_t step_count = static_cast<int32_t>(steps.size());
    std::vector<Engine> laters;
    for (int32_t offset = 0; offset < step_count; ++offset) laters.push_back(Make(&source, 1));
    for (int32_t k = 0; k < step_count; ++k) {
      const Step& step = steps[k];
      step.run(eager.get());
      for (Engine& later : laters) step.run(later.get());
      rotation = eager->GetRotation();
      if (k == 1) dpi_x = 120, dpi_y = 144;
      if (k == 7) dpi_x = 110, dpi_y = 72;
      if (step.measures) basis_x = dpi_x, basis_y = dpi_y;
      const std::string where = std::string(doc.name) + ", " + step.name;
      for (Engine& later : laters) {
        EXPECT_EQ(later->GetContentWidth(), eager->GetContentWidth()) << where;
        EXPECT_EQ(later->GetContentHeight(), eager->GetContentHeight()) << where;
        EXPECT_EQ(later->GetScrollY(), eager->GetScrollY()) << where;
      }
      for (int32_t i = 0; i < count; ++i) {
        const ThumbState want = ReadPage(eager.get(), i);
        const CReader_PageSize box =
            CReader_CompactDocView::MeasurePdfPageSize(source.GetPDFDocument(), i);
        const bool turned = rotation == 1 || rotation == 3;
        EXPECT_EQ(want.pointWidth, box.width) << where << ", page " << i;
        EXPECT_EQ(want.pointHeight, box.height) << where << ", page " << i;
        EXPECT_EQ(want.displayWidth, KL_PixelsFromPoints(turned ? box.height : box.width, basis_x))
            << where << ", page " << i;
        EXPECT_EQ(want.displayHeight, KL_PixelsFromPoints(turned ? box.width : box.height, basis_y))
            << where << ", page " << i;
        for (int32_t offset = 0; offset < step_count; ++offset) {
          if (k >= (i + offset) % step_count)
            ExpectSame(
                ReadPage(laters[offset].get(), i), want,
                where + ", page " + std::to_string(i) + ", offset " + std::to_string(offset));
        }
      }
    }
  }
}

// A measurement the operations ask for after an edit reads the edited
// document, for pages read before the edit and pages never read.
TEST(ThumbnailSizes, MeasurementAfterAnEditReadsTheEditedPages) {
  const std::vector<std::string> pages(4, "/MediaBox [0 0 612 792]");
  struct Case {
    const char* name;
    std::function<void(CReader_CompactDocView*)> measure;
  } cases[] = {
      {"rotation", [](CReader_CompactDocView* e) { e->SetRotation(1); }},
      {"same rotation", [](CReader_CompactDocView* e) { e->SetRotation(0); }},
      {"reload anew", [](CReader_CompactDocView* e) { e->ReloadPages(true); }},
      {"measure", [](CReader_CompactDocView* e) { e->MeasurePages(); }},
  };
  for (const Case& test : cases) {
    PdfSource source(MakePdf(pages, ""));
    ASSERT_TRUE(source.ok);
    Engine engine = Make(&source, 1);
    EXPECT_EQ(engine->GetPage(0)->PointSize().width, 612) << test.name;
    for (int32_t i : {0, 2}) {
      CPDF_Array* box = CPDF_Array::Create();
      for (float value : {0.f, 0.f, 300.f + i, 400.f}) box->Append(CPDF_Number::CreateFloat(value));
      source.GetPDFDocument()->PageDictAt(i)->Put("MediaBox", box);
    }
    test.measure(engine.get());
    const int32_t turned = engine->GetRotation() % 2;
    for (int32_t i = 0; i < 4; ++i) {
      const CReader_PageSize size = engine->GetPage(i)->PointSize();
      EXPECT_EQ(size.width, i % 2 ? 612 : 300 + i) << test.name << ", page " << i;
      EXPECT_EQ(engine->GetPage(i)->DisplayHeight(),
                KL_PixelsFromPoints(turned ? size.width : size.height, 96))
          << test.name << ", page " << i;
    }
  }
}

TEST(PageSizes, WorkerMeasuresWhileTheViewScrollsAndZooms) {
  std::vector<std::string> pages;
  for (int i = 0; i < 1000; ++i)
    pages.push_back("/MediaBox [0 0 " + std::to_string(200 + i % 7) + " 300]");
  PdfSource source(MakePdf(pages, ""));
  ASSERT_TRUE(source.ok);
  Engine engine(Reader_CreateCompactDocView(&source, 0, true, 400));
  engine->SetViewSize(800, 600);
  engine->GoToPage(0, false);
  // The uniform-size shortcut gave every page page 0's size.
  EXPECT_EQ(engine->GetPage(6)->PointSize().width, 200);
  std::vector<CReader_PageSize> sizes;
  bool finished = false;
  CPDF_Document* document = source.GetPDFDocument();
  const int32_t count = engine->CountPages();
  std::thread worker([&] { finished = engine->MeasurePageSizes(document, count, sizes); });
  for (int step = 0; step < 200; ++step) {
    engine->ScrollBy(0, 97, false);
    if (step % 20 == 0) engine->SetZoom(kZoomCustom, 0.5 + step / 100.0, -1, -1, false);
    (void)engine->GetPage(step)->GetRect(true);
  }
  worker.join();
  ASSERT_TRUE(finished);
  engine->ApplyPageSizes(sizes);
  EXPECT_EQ(engine->GetPage(6)->PointSize().width, 206);
  engine->GoToPage(999, false);
  EXPECT_EQ(engine->GetCurrentPage(), 999);
}

TEST(Destinations, KindsOfDestinations) {
  // Objects 5.. are the destinations; pages 0 and 1 are objects 3 and 4.
  const std::vector<std::string> dests = {
      "[4 0 R /XYZ 100 700 0]",    "[4 0 R /XYZ null null null]",
      "[4 0 R /XYZ 0 792 2]",      "[4 0 R /Fit]",
      "[4 0 R /FitH 400]",         "[4 0 R /FitH]",
      "[4 0 R /FitV 300]",         "[4 0 R /FitR 0 600 300 100]",
      "[4 0 R /FitBH 400]",        "[4 0 R /FitB]",
      "[4 0 R /FitBV 10]",         "[4 0 R /Nope 1 2]",
      "[3 0 R /XYZ 5000 -9000 1]",
  };
  PdfSource source(MakePdf({"/MediaBox [0 0 612 792]", "/MediaBox [0 0 612 792]"}, "", dests));
  ASSERT_TRUE(source.ok);
  source.bindPages = true;
  struct Case {
    int object;
    int32_t zoom_mode;
    double zoom;  // 0: not checked
    int32_t scroll_y;
    int32_t page;
  } cases[] = {
      {5, kZoomActualSize, 1.0, 1072 + 122, 1},
      {6, kZoomActualSize, 1.0, 1072, 1},
      {7, kZoomCustom, 2.0, -1, 1},
      {8, kZoomFitPage, 0, -1, 1},
      {9, kZoomFitWidth, 0, -1, 1},
      {10, kZoomFitWidth, 0, -1, 1},
      {11, kZoomFitHeight, 0, -1, 1},
      {12, kZoomFitRect, (600.0 - 16) / (500 * 4.0 / 3), -1, 1},
      {13, kZoomFitVisible, 0, -1, 1},
      {17, kZoomActualSize, 1.0, 8, 0},
  };
  for (const Case& test : cases) {
    Engine engine = Make(&source);
    engine->SetViewSize(800, 600);
    engine->SetZoom(kZoomActualSize, 1, -1, -1, false);
    engine->GoToPage(0, false);
    CPDF_Object* object = source.GetPDFDocument()->GetObjectTable()->GetObject(test.object);
    ASSERT_NE(object, nullptr);
    engine->GoToDest(CPDF_Dest(object));
    EXPECT_EQ(engine->GetZoomMode(), test.zoom_mode) << test.object;
    if (test.zoom > 0) {
      EXPECT_NEAR(engine->GetZoom(), test.zoom, 1e-6) << test.object;
    }
    if (test.scroll_y >= 0) {
      EXPECT_EQ(engine->GetScrollY(), test.scroll_y) << test.object;
    }
    EXPECT_EQ(engine->GetCurrentPage(), test.page) << test.object;
  }
  // FitB, FitBV and unknown kinds leave the view as it was.
  for (int object : {14, 15, 16}) {
    Engine engine = Make(&source);
    engine->SetViewSize(800, 600);
    engine->SetZoom(kZoomActualSize, 1, -1, -1, false);
    engine->GoToPage(1, false);
    engine->ScrollBy(0, 37, false);
    const int32_t y = engine->GetScrollY();
    engine->GoToDest(CPDF_Dest(source.GetPDFDocument()->GetObjectTable()->GetObject(object)));
    EXPECT_EQ(engine->GetScrollY(), y) << object;
    EXPECT_EQ(engine->GetZoomMode(), kZoomActualSize) << object;
    EXPECT_EQ(engine->GetCurrentPage(), 1) << object;
  }
}

// A FitR destination shows its rectangle from its top-left corner at the
// view's top-left corner, whatever factor the view had: from a factor at
// which the page is narrower than the view (and centred), the corner once
// landed hundreds of pixels left of the view.
TEST(Destinations, FitRectangleCornerIsTheViewsCorner) {
  // Objects 5..: on page 1 (object 4), inside the page so that no scroll
  // limit moves the view.
  const std::vector<std::string> dests = {"[4 0 R /FitR 200 300 400 500]",
                                          "[4 0 R /FitR 100 650 300 600]"};
  PdfSource source(MakePdf({"/MediaBox [0 0 612 792]", "/MediaBox [0 0 612 792]"}, "", dests));
  ASSERT_TRUE(source.ok);
  source.bindPages = true;
  struct Case {
    int object;
    double left, top;  // the rectangle's top-left corner in page space
    double from_zoom;
  } cases[] = {
      {5, 200, 500, 0.5}, {5, 200, 500, 1.0}, {5, 200, 500, 3.0},
      {6, 100, 650, 0.4}, {6, 100, 650, 2.0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.object) + " from " + std::to_string(test.from_zoom));
    Engine engine = Make(&source);
    engine->SetViewSize(800, 600);
    engine->SetZoom(kZoomCustom, test.from_zoom, -1, -1, false);
    engine->GoToPage(0, false);
    engine->GoToDest(CPDF_Dest(source.GetPDFDocument()->GetObjectTable()->GetObject(test.object)));
    ASSERT_EQ(engine->GetZoomMode(), kZoomFitRect);
    const double pixels = engine->GetZoom() * 4.0 / 3.0;  // per point
    const KL_RECT page = engine->GetPage(1)->GetRect(true);
    EXPECT_NEAR(page.left + test.left * pixels, 0, 1.5);
    EXPECT_NEAR(page.top + (792 - test.top) * pixels, 0, 1.5);
  }
}

}  // namespace

namespace {

TEST(Positions, PagePointsAndViewSizeChanges) {
  PdfSource source(MakePdf({"/MediaBox [0 0 612 792]", "/MediaBox [0 0 612 792]"}, ""));
  ASSERT_TRUE(source.ok);
  Engine engine = Make(&source);
  engine->SetViewSize(800, 600);
  engine->SetZoom(kZoomActualSize, 1, -1, -1, false);
  engine->GoToPage(0, false);
  // Without the parsed page the position cannot be mapped: nothing moves.
  engine->GoToPosition(1, 100, 700);
  EXPECT_EQ(engine->GetCurrentPage(), 0);
  source.bindPages = true;
  // (100, 700) of a 612 x 792 point page is 122.67 pixels below its top.
  engine->GoToPosition(1, 100, 700);
  EXPECT_EQ(engine->GetCurrentPage(), 1);
  EXPECT_EQ(engine->GetScrollY(), 1072 + 122);
  // A fit zoom follows the view size once the layout is ready.
  engine->SetZoom(kZoomFitWidth, 1, -1, -1, false);
  const double before = engine->GetZoom();
  engine->SetViewSize(400, 600);
  EXPECT_LT(engine->GetZoom(), before);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), (400.0 - 16) / 816);
  // The same size again changes nothing.
  engine->SetZoom(kZoomCustom, 2, -1, -1, false);
  engine->SetViewSize(400, 600);
  EXPECT_DOUBLE_EQ(engine->GetZoom(), 2);
}

}  // namespace
