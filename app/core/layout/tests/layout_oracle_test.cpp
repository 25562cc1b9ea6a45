// The layout against an independent model: layout_oracle.py implements the
// layout rules on its own (no code shared with the engine). 2,000 random
// cases (page counts 0 to 40, sizes 1 to 14,400 points, the four display
// modes, cover page, reverse, columns 1 to 4, gaps, margins, view sizes,
// zoom modes 1 to 5, rotations, then up to four scrolls) are run through the
// engine; their inputs and
// answers (zoom, content size, scroll, page and cell rectangles, thumbnail
// cells) go to the model, which reports every disagreement.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"

namespace {

class SizedPage : public CXFA_PageView {
 public:
  SizedPage(float width, float height) : width_(width), height_(height) {}
  void GetPageSize(float& width, float& height) override {
    width = width_;
    height = height_;
  }
  void GetDisplayMatrix(CKL_Matrix&, const KL_RECT&, int32_t) override {}

 private:
  float width_, height_;
};

class SizedSource : public CReader_CompactDocSource, public CXFA_DocView {
 public:
  std::vector<std::unique_ptr<SizedPage>> pages;
  CPDF_Document* GetPDFDocument() override { return nullptr; }
  CPDF_Page* GetPDFPage(int32_t) override { return nullptr; }
  void PreparePage(int32_t) override {}
  bool KeepsPage(int32_t) override { return false; }
  bool IsDynamicXFA() override { return true; }
  CXFA_PageView* GetXFAPage(int32_t index) override { return pages[index].get(); }
  CXFA_DocView* GetXFADocView() override { return this; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }
  int32_t CountPages() override { return static_cast<int32_t>(pages.size()); }
};

std::string Rect(const KL_RECT& rect) {
  return "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "]";
}

std::string RunCase(std::mt19937& random) {
  auto pick = [&](int lo, int hi) { return lo + static_cast<int>(random() % (hi - lo + 1)); };
  SizedSource source;
  const int count = pick(0, 40);
  std::string sizes = "[";
  // Mostly similar sizes, sometimes wild ones.
  const int base_w = pick(1, 14400), base_h = pick(1, 14400);
  for (int i = 0; i < count; ++i) {
    const bool wild = random() % 4 == 0;
    const int w = wild ? pick(1, 14400) : base_w, h = wild ? pick(1, 14400) : base_h;
    source.pages.push_back(
        std::make_unique<SizedPage>(static_cast<float>(w), static_cast<float>(h)));
    sizes += (i ? "," : "") + std::string("[") + std::to_string(w) + "," + std::to_string(h) + "]";
  }
  sizes += "]";
  const int width = pick(50, 3000), height = pick(50, 2000), rotation = pick(0, 3);
  std::ostringstream out;
  out.precision(17);
  if (random() % 5 == 0) {
    const double zoom = pick(2, 100) / 100.0;
    std::unique_ptr<CReader_CompactDocView> engine(
        Reader_CreateCompactDocView(&source, 1, false, 0));
    engine->SetViewSize(width, height);
    engine->SetRotation(rotation);
    engine->SetZoom(kZoomCustom, zoom, -1, -1, false);
    out << "{\"kind\":\"thumb\",\"sizes\":" << sizes << ",\"view\":[" << width << "," << height
        << "],\"rotation\":" << rotation << ",\"zoom\":" << zoom << ",\"cells\":[";
    for (int i = 0; i < count; ++i)
      out << (i ? "," : "") << Rect(engine->GetPage(i)->GetCellRect());
    out << "]}";
    return out.str();
  }
  const int gap_h = pick(0, 20), gap_v = pick(0, 20), margin_x = pick(0, 30),
            margin_y = pick(0, 30), fit_gap = pick(0, 20);
  const bool cover = random() % 3 == 0, reverse = random() % 4 == 0;
  const int mode = pick(0, 3), columns = pick(1, 4), zoom_mode = pick(1, 5);
  const double factor = pick(1, 800) / 100.0;
  const int page = pick(0, 40);
  std::unique_ptr<CReader_CompactDocView> engine(Reader_CreateCompactDocView(&source, 0, false, 0));
  engine->SetViewSize(width, height);
  engine->SetPageGaps(gap_h, gap_v);
  engine->SetMargins(margin_x, margin_y);
  engine->SetFitColumnGap(fit_gap);
  engine->SetRotation(rotation);
  engine->SetCoverPage(cover);
  engine->SetReverseView(reverse);
  engine->SetPageDisplayMode(mode, columns);
  engine->SetZoom(zoom_mode, factor, -1, -1, false);
  engine->GoToPage(page, false);
  // A few scrolls: by (dx, dy), to y, or to x, with and without page steps
  // and keepPage.
  std::string scrolls = "[";
  const int scroll_count = pick(0, 4);
  for (int i = 0; i < scroll_count; ++i) {
    const int kind = pick(0, 2), a = pick(-3000, 30000), b = pick(-3000, 3000);
    const bool steps = random() % 2, keep = random() % 4 == 0;
    if (kind == 0)
      engine->ScrollBy(a, b, keep);
    else if (kind == 1)
      engine->ScrollToY(a, steps, keep);
    else
      engine->ScrollToX(a);
    scrolls += (i ? ",[" : "[") + std::to_string(kind) + "," + std::to_string(a) + "," +
               std::to_string(b) + "," + (steps ? "true" : "false") + "," +
               (keep ? "true" : "false") + "]";
  }
  scrolls += "]";
  out << "{\"kind\":\"page\",\"scrolls\":" << scrolls << ",\"current\":" << engine->GetCurrentPage()
      << ",\"sizes\":" << sizes << ",\"view\":[" << width << "," << height << "],\"gaps\":["
      << gap_h << "," << gap_v << "],\"margins\":[" << margin_x << "," << margin_y
      << "],\"fitGap\":" << fit_gap << ",\"rotation\":" << rotation
      << ",\"cover\":" << (cover ? "true" : "false")
      << ",\"reverse\":" << (reverse ? "true" : "false") << ",\"display\":[" << mode << ","
      << columns << "],\"zoomMode\":" << zoom_mode << ",\"factor\":" << factor
      << ",\"page\":" << page << ",\"zoom\":" << engine->GetZoom() << ",\"content\":["
      << engine->GetContentWidth() << "," << engine->GetContentHeight() << "],\"scroll\":["
      << engine->GetScrollX() << "," << engine->GetScrollY() << "],\"rects\":[";
  for (int i = 0; i < count; ++i) out << (i ? "," : "") << Rect(engine->GetPage(i)->GetRect(true));
  out << "],\"cells\":[";
  for (int i = 0; i < count; ++i) out << (i ? "," : "") << Rect(engine->GetPage(i)->GetCellRect());
  out << "]}";
  return out.str();
}

TEST(LayoutOracle, RandomCasesAgreeWithTheModel) {
  if (std::system("command -v python3 > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is not installed";
  const std::string cases_file = ::testing::TempDir() + "layout_oracle_cases.jsonl";
  {
    std::ofstream out(cases_file);
    std::mt19937 random(7171);
    for (int i = 0; i < 2000; ++i) out << RunCase(random) << "\n";
  }
  const std::string report = ::testing::TempDir() + "layout_oracle_report.txt";
  const std::string command = "python3 " + std::string(PAGORY_TEST_DATA) + "/../layout_oracle.py " +
                              cases_file + " > " + report + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(report);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(status, 0) << text.str().substr(0, 4000);
}

}  // namespace
