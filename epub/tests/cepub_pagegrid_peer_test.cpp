// The page grid against the document page layout, which follows the same
// grid rules: random books, modes, margins, views, zooms and scrolls, with
// page and cell rectangles, content size, scroll position and current page
// compared after every step.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/layout/creader_compactdocsource.h"
#include "app/core/layout/creader_compactdocview.h"
#include "app/core/layout/creader_compactsizeprovider.h"
#include "app/core/layout/creader_pagelayout.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/layout/cepub_pagegrid.h"
#include "epub/tests/epub_layout_testing.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"

namespace {

using epub_layout_testing::EnginePtr;

class SizedPage : public CXFA_PageView {
 public:
  explicit SizedPage(std::pair<float, float> size) : size_(size) {}
  void GetPageSize(float& width, float& height) override {
    width = size_.first;
    height = size_.second;
  }
  void GetDisplayMatrix(CKL_Matrix&, const KL_RECT&, int32_t) override {}

 private:
  std::pair<float, float> size_;
};

// Pages of the given point sizes, as page views and through a size
// provider alike.
class SizedSource : public CReader_CompactDocSource,
                    public CXFA_DocView,
                    public CReader_CompactSizeProvider {
 public:
  explicit SizedSource(const std::vector<std::pair<float, float>>& sizes) : sizes_(sizes) {
    for (const auto& size : sizes) pages_.push_back(std::make_unique<SizedPage>(size));
  }
  CPDF_Document* GetPDFDocument() override { return nullptr; }
  CPDF_Page* GetPDFPage(int32_t) override { return nullptr; }
  void PreparePage(int32_t) override {}
  bool KeepsPage(int32_t) override { return false; }
  bool IsDynamicXFA() override { return true; }
  CXFA_PageView* GetXFAPage(int32_t index) override {
    return index >= 0 && index < CountPages() ? pages_[index].get() : nullptr;
  }
  CXFA_DocView* GetXFADocView() override { return this; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return this; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }
  int32_t CountPages() override { return static_cast<int32_t>(pages_.size()); }
  bool GetPageSize(int32_t index, float& width, float& height) override {
    if (index < 0 || index >= CountPages()) return false;
    width = sizes_[index].first;
    height = sizes_[index].second;
    return true;
  }

 private:
  std::vector<std::pair<float, float>> sizes_;
  std::vector<std::unique_ptr<SizedPage>> pages_;
};

struct DocViewDeleter {
  void operator()(CReader_CompactDocView* e) const { e->Release(); }
};

std::string Text(const KL_RECT& r) {
  std::ostringstream out;
  out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  return out.str();
}

// Everything the two layouts show, as text.
std::string StateOf(CEPUB_LayoutEngine* e) {
  std::ostringstream out;
  out << "content " << e->GetContentWidth() << "x" << e->GetContentHeight() << " scroll "
      << e->GetScrollX() << "," << e->GetScrollY() << "\n";
  for (int32_t i = 0; i < e->GetPageCount(); ++i) {
    CEPUB_LayoutPage* page = e->GetPage(i);
    out << i << " " << Text(page->GetRect(true)) << " " << Text(page->GetCellRect()) << "\n";
  }
  return out.str();
}

std::string StateOf(CReader_CompactDocView* e) {
  std::ostringstream out;
  out << "content " << e->GetContentWidth() << "x" << e->GetContentHeight() << " scroll "
      << e->GetScrollX() << "," << e->GetScrollY() << "\n";
  for (int32_t i = 0; i < e->CountPages(); ++i) {
    CReader_CompactPage* page = e->GetPage(i);
    out << i << " " << Text(page->GetRect(true)) << " " << Text(page->GetCellRect()) << "\n";
  }
  return out.str();
}

TEST(PageGridPeer, AgreesWithTheDocumentLayoutOnRandomBooks) {
  std::mt19937 random(320);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  epub_render::PageSource source;
  for (int round = 0; round < 2000; ++round) {
    const int n = pick(0, 40);
    std::vector<std::pair<float, float>> sizes;
    const bool uniform = pick(0, 1) == 0;
    const int w0 = pick(40, 500), h0 = pick(40, 600);
    for (int i = 0; i < n; ++i) {
      const int w = uniform ? w0 : pick(40, 500), h = uniform ? h0 : pick(40, 600);
      sizes.push_back({w * 0.75f, h * 0.75f});
    }
    epub_render::Install(sizes);
    EnginePtr book(CEPUB_LayoutEngine::Create(&source, kEpubGridMode, false, 0));
    ASSERT_TRUE(book);
    SizedSource pdfSource(sizes);
    std::unique_ptr<CReader_CompactDocView, DocViewDeleter> doc(
        Reader_CreateCompactDocView(&pdfSource, 0, false, 0));
    ASSERT_TRUE(doc);

    EPUB_LayoutParams p;
    p.pageMode = pick(0, 3);
    p.zoomKind = pick(1, 5);
    p.columns = pick(1, 4);
    p.marginX = pick(0, 20);
    p.marginY = pick(0, 20);
    p.extraMarginX = pick(0, 20);
    p.extraMarginY = pick(0, 20);
    p.columnGap = pick(0, 16);
    p.reverseOrder = pick(0, 1);
    p.cover = pick(0, 1);
    p.zoom = pick(10, 400) / 100.0;
    CReader_CompactViewParams q;
    q.zoomMode = p.zoomKind;
    q.displayMode = p.pageMode;
    q.columns = p.columns;
    q.hGap = p.marginX;
    q.vGap = p.marginY;
    q.marginX = p.extraMarginX;
    q.marginY = p.extraMarginY;
    q.fitColumnGap = p.columnGap;
    q.reverse = p.reverseOrder;
    q.coverPage = p.cover;
    q.zoom = p.zoom;
    book->SetParams(p);
    doc->SetViewParams(q);
    const int32_t vw = pick(50, 700), vh = pick(50, 700);
    book->SetViewSize(vw, vh);
    doc->SetViewSize(vw, vh);
    book->SetPageMode(p.pageMode, p.columns);
    doc->SetPageDisplayMode(p.pageMode, p.columns);
    const int32_t rotation = pick(0, 3);
    book->SetRotation(rotation);
    doc->SetRotation(rotation);
    const int32_t page = n > 0 ? pick(0, n - 1) : 0;
    book->GoToPage(page, false);
    doc->GoToPage(page, false);
    const std::string what = "round " + std::to_string(round) + ": " + std::to_string(n) +
                             " pages, mode " + std::to_string(p.pageMode) + ", kind " +
                             std::to_string(p.zoomKind) + ", page " + std::to_string(page);
    ASSERT_EQ(StateOf(book.get()), StateOf(doc.get())) << what;
    bool diverged = false;
    for (int step = pick(0, 4); step > 0; --step) {
      const int32_t dx = pick(-300, 300), dy = pick(-600, 600);
      const bool keepRow = pick(0, 1) == 1;
      // Where the two differ: scrolling a single-row mode above the top of
      // the book. The grid takes the new position as 0, which lies in the
      // first row, so the view flips to the first row; the document layout
      // flips to the previous row, or only to its own top when it was not
      // near it.
      CEPUB_PageGrid* grid = static_cast<CEPUB_PageGrid*>(book->Mode());
      const bool continuous = p.pageMode == kEpubContinuous || p.pageMode == kEpubContinuousFacing;
      if (!continuous && !keepRow && book->GetScrollY() + dy < 0 &&
          grid->RowOf(grid->CurrentPage()) > 0) {
        book->ScrollBy(dx, dy, keepRow);
        EXPECT_EQ(grid->RowOf(grid->CurrentPage()), 0) << what;
        diverged = true;
        break;
      }
      book->ScrollBy(dx, dy, keepRow);
      doc->ScrollBy(dx, dy, keepRow);
      ASSERT_EQ(StateOf(book.get()), StateOf(doc.get()))
          << what << ", scroll " << dx << "," << dy << (keepRow ? " keeping the row" : "");
    }
    epub_render::Uninstall();  // the current page needs a frame, not its pixels
    if (diverged) continue;
    book->GetFrame(false);
    doc->GetViewBitmap(false);
    ASSERT_EQ(book->GetCurrentPage(), doc->GetCurrentPage()) << what;
  }
}

}  // namespace
