// The print dialog's preview pane: the sheet it shows for each scaling
// choice (compared with renders of the same pages by pdftoppm, placed
// where the preview's formulas put them), several pages per sheet and the
// sheet navigation, the tile grid of a large page with its hovered,
// selected and zoomed tile, the paper turned for fewer tiles, the size
// labels, and the rendering that waits for a page another thread holds
// and stops before printing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/page/cpdf_page.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_wnd.h"
#include "platform/system/win_constants.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"
#include "print/dialog/creader_printdialog.h"
#include "print/dialog/creader_printpreviewpane.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printjob.h"
#include "print/job/creader_printoptions.h"
#include "print/tests/print_test_util.h"

namespace print_preview_pane_test {

using plat::test::UiSession;

struct JobDeleter {
  void operator()(CReader_PrintJob* job) const { job->Release(); }
};
using JobPtr = std::unique_ptr<CReader_PrintJob, JobDeleter>;

std::u16string Text(HWND dialog, int id) {
  char16_t buffer[512] = {};
  GetDlgItemTextW(dialog, id, buffer, 512);
  return buffer;
}

void Command(HWND dialog, int id, int code) {
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }

// Types into an edit of the dialog as the user does, over its old text.
void TypeInto(UiSession& ui, HWND dialog, int id, const std::u16string& text) {
  HWND edit = GetDlgItem(dialog, id);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  ui.Type(text);
  ui.RunUntilIdle();
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

void ChooseScaling(HWND dialog, const char16_t* text) {
  const LRESULT index =
      SendDlgItemMessageW(dialog, print_dlg::kScaling, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(text));
  ASSERT_NE(index, CB_ERR) << "no scaling item";
  SendDlgItemMessageW(dialog, print_dlg::kScaling, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  Command(dialog, print_dlg::kScaling, CBN_SELCHANGE);
}

CReader_PrintDialog* DialogOf(HWND hwnd) {
  return dynamic_cast<CReader_PrintDialog*>(FwWnd::FromHandlePermanent(hwnd));
}

CReader_PrintPreviewPane* PaneOf(HWND hwnd) {
  return dynamic_cast<CReader_PrintPreviewPane*>(
      FwWnd::FromHandlePermanent(GetDlgItem(hwnd, print_dlg::kPreviewPane)));
}

SIZE ClientSize(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  return {rect.right, rect.bottom};
}

int Channel(uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }

// How far two pictures are apart inside area: the mean absolute difference
// per channel and the share of pixels with a channel more than 48 apart.
struct Difference {
  double mean = 0;
  double far = 0;
};

Difference Compare(const plat::Image& got, const plat::Image& want, const RECT& area) {
  Difference d;
  int64_t sum = 0, far = 0, count = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      const uint32_t a = got.At(x, y), b = want.At(x, y);
      int worst = 0;
      for (int shift : {0, 8, 16}) {
        const int delta = std::abs(Channel(a, shift) - Channel(b, shift));
        sum += delta;
        worst = std::max(worst, delta);
      }
      if (worst > 48) ++far;
      ++count;
    }
  if (count) {
    d.mean = static_cast<double>(sum) / (3.0 * count);
    d.far = static_cast<double>(far) / count;
  }
  return d;
}

// A white sheet with the pages drawn at their rectangles.
struct Placed {
  RECT rect;
  plat::Image image;
};

plat::Image Compose(SIZE size, const std::vector<Placed>& pages) {
  plat::Image sheet;
  sheet.width = size.cx;
  sheet.height = size.cy;
  sheet.pixels.assign(static_cast<size_t>(size.cx) * size.cy, 0xFFFFFFFF);
  for (const Placed& page : pages)
    for (int y = 0; y < page.image.height; ++y)
      for (int x = 0; x < page.image.width; ++x) {
        const int sx = page.rect.left + x, sy = page.rect.top + y;
        if (sx < 0 || sy < 0 || sx >= size.cx || sy >= size.cy) continue;
        sheet.pixels[static_cast<size_t>(sy) * size.cx + sx] = page.image.At(x, y);
      }
  return sheet;
}

class PreviewPaneTest : public ::testing::Test {
 protected:
  PreviewPaneTest() : printers(ui) {
    // Letter paper without unprintable margins at 100 dpi: the paper is
    // 850 x 1100 printer pixels.
    plat::test::FakePrinterOptions letter;
    letter.resolutions = {100};
    letter.papers = {{"na_letter_8.5x11in", 0, 0, 0, 0}, {"iso_a4_210x297mm", 0, 0, 0, 0}};
    letter.default_paper = "na_letter_8.5x11in";
    printers.Add("Office", letter);
    printers.SetDefault("Office");
  }

  std::string WriteFile(const std::vector<print_test::PageSpec>& specs) {
    const std::string path = dir.Path("doc" + std::to_string(files++) + ".pdf");
    print_test::WritePdf(path, specs);
    return path;
  }

  JobPtr JobForFile(const std::string& path) {
    JobPtr job(
        Print_CreateJobForFile(CKL_WideString(print_test::U16(path).c_str()), 0, CKL_WideString()));
    if (job) job->Options().printInBackground = 0;
    return job;
  }

  // Pages of 200 x 280 points: the left half red, the right half blue,
  // with a black bar across the top third.
  static std::vector<print_test::PageSpec> HalvesPage() {
    return {{"/MediaBox [0 0 200 280]",
             "1 0 0 rg 0 0 100 280 re f 0 0 1 rg 100 0 100 280 re f 0 g 0 180 200 20 re f"}};
  }

  // Pages filled with the gray 0.1 x i.
  static std::vector<print_test::PageSpec> GrayPages(int count) {
    std::vector<print_test::PageSpec> specs;
    for (int i = 0; i < count; ++i)
      specs.push_back({"/MediaBox [0 0 200 280]", std::to_string(0.1 * i) + " g 0 0 200 280 re f"});
    return specs;
  }

  int32_t RunDialog(CReader_PrintJob* job, std::function<void(HWND)> action) {
    bool shown = false;
    ui.OnModal({.caption = u"Print"}, [&](UiSession& session, HWND hwnd) {
      shown = true;
      session.RunUntilIdle();
      action(hwnd);
    });
    const int32_t result = job->Print();
    EXPECT_TRUE(shown);
    return result;
  }

  // page (from 1) of the file rendered by pdftoppm at exactly w x h.
  bool Render(const std::string& path, int page, int w, int h, plat::Image* image) {
    const std::string out = dir.Path("render" + std::to_string(renders++));
    int status = 0;
    print_test::Shell("pdftoppm -png -singlefile -f " + std::to_string(page) + " -l " +
                          std::to_string(page) + " -scale-to-x " + std::to_string(w) +
                          " -scale-to-y " + std::to_string(h) + " '" + path + "' '" + out + "'",
                      &status);
    return status == 0 && UiSession::LoadPng(out + ".png", image);
  }

  // The pane's pixels against the pages rendered by pdftoppm at the
  // rectangles the pane reports, within the thumbnail tolerance.
  void ExpectPaneShows(HWND hwnd, const std::string& path, const std::vector<int>& entries) {
    CReader_PrintPreviewPane* pane = PaneOf(hwnd);
    ASSERT_TRUE(pane);
    CReader_PrintOptions& options = *DialogOf(hwnd)->GetOptions();
    std::vector<Placed> pages;
    for (int entry : entries) {
      Placed placed;
      placed.rect = pane->PlacedRect(entry);
      const int w = placed.rect.right - placed.rect.left;
      const int h = placed.rect.bottom - placed.rect.top;
      ASSERT_GT(w, 0);
      ASSERT_GT(h, 0);
      const int page = options.pageEntries[static_cast<size_t>(entry)].pageIndex + 1;
      ASSERT_TRUE(Render(path, page, w, h, &placed.image));
      pages.push_back(std::move(placed));
    }
    const HWND pane_hwnd = GetDlgItem(hwnd, print_dlg::kPreviewPane);
    const plat::Image got = ui.Capture(pane_hwnd);
    const SIZE size = ClientSize(pane_hwnd);
    ASSERT_EQ(got.width, size.cx);
    const plat::Image want = Compose(size, pages);
    const Difference d = Compare(got, want, RECT{1, 1, size.cx - 1, size.cy - 1});
    EXPECT_LE(d.mean, 8.0);
    EXPECT_LE(d.far, 0.03);
    // The frame along the edge.
    EXPECT_EQ(Rgb(got.At(0, size.cy / 2)), 0x666666u);
    EXPECT_EQ(Rgb(got.At(size.cx - 1, 0)), 0x666666u);
  }

  UiSession ui;
  plat::test::FakePrinters printers;
  print_test::PrintCore core;
  print_test::TempDir dir;
  print_test::MessageLog messages;
  int files = 0, renders = 0;
};

TEST_F(PreviewPaneTest, EachScalingChoicePlacesThePageAsItWillPrint) {
  if (!print_test::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const std::string path = WriteFile(HalvesPage());
  JobPtr job = JobForFile(path);
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    CReader_PrintOptions& options = *DialogOf(hwnd)->GetOptions();
    const HWND pane = GetDlgItem(hwnd, print_dlg::kPreviewPane);
    // The pane is the paper scaled: 8.5 x 11 inches at the screen's dpi.
    const double paper_w = 8.5 * options.previewDpiX, paper_h = 11.0 * options.previewDpiY;
    const SIZE size = ClientSize(pane);
    EXPECT_NEAR(size.cx, options.previewScale * std::trunc(paper_w), 1.0);
    EXPECT_NEAR(size.cy, options.previewScale * std::trunc(paper_h), 1.0);
    const double page_w = std::trunc(200.0 * options.previewDpiX / 72);
    const double page_h = std::trunc(280.0 * options.previewDpiY / 72);
    const double fit = std::min(size.cx / std::trunc(paper_w), size.cy / std::trunc(paper_h));
    const struct {
      const char16_t* scaling;
      double zoom;
    } cases[] = {
        {u"None", fit},
        {u"Fit to Printer Margins", std::min((size.cx - 2) / page_w, (size.cy - 2) / page_h)},
        // A small page is not enlarged.
        {u"Reduce to Printer Margins", fit},
        {u"Custom Scale", fit * 2.5},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.scaling, c.scaling + std::char_traits<char16_t>::length(c.scaling))
                       .c_str());
      ChooseScaling(hwnd, c.scaling);
      if (c.scaling[0] == u'C') {
        TypeInto(ui, hwnd, print_dlg::kPageZoom, u"250");
      }
      EXPECT_NEAR(options.pageEntries[0].previewZoom, c.zoom, 1e-9);
      const RECT placed = PaneOf(hwnd)->PlacedRect(0);
      // Centred on the paper.
      EXPECT_NEAR(placed.left, (size.cx - page_w * c.zoom) / 2, 1.0);
      EXPECT_NEAR(placed.top, (size.cy - page_h * c.zoom) / 2, 1.0);
      EXPECT_NEAR(placed.right - placed.left, page_w * c.zoom, 1.0);
      ExpectPaneShows(hwnd, path, {0});
    }
    Click(hwnd, IDCANCEL);
  });
}

// Regression: a page zoom beyond the box's range (1e20 %, infinity) became
// the layout scale while it was typed, and the preview placed the page at
// coordinates past 32 bits.
TEST_F(PreviewPaneTest, APageZoomOutsideTheBoxRangeLeavesTheLayoutScale) {
  const std::string path = WriteFile(HalvesPage());
  JobPtr job = JobForFile(path);
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    CReader_PrintOptions& options = *DialogOf(hwnd)->GetOptions();
    // The whole text at once, as a paste gives it: one change notification.
    auto paste = [&](const char16_t* text) {
      HWND edit = GetDlgItem(hwnd, print_dlg::kPageZoom);
      SetWindowTextW(edit, text);
      SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(print_dlg::kPageZoom, EN_CHANGE),
                   reinterpret_cast<LPARAM>(edit));
      ui.RunUntilIdle();
    };
    ChooseScaling(hwnd, u"Custom Scale");
    TypeInto(ui, hwnd, print_dlg::kPageZoom, u"250");
    ASSERT_DOUBLE_EQ(options.layoutScale, 2.5);
    const RECT placed = PaneOf(hwnd)->PlacedRect(0);
    for (const char16_t* typed : {u"99999999999999999999", u"2147483648", u"1e308", u"inf", u"nan",
                                  u"800.5", u"0", u"-5"}) {
      SCOPED_TRACE(std::string(typed, typed + std::char_traits<char16_t>::length(typed)));
      paste(typed);
      EXPECT_DOUBLE_EQ(options.layoutScale, 2.5);
      const RECT now = PaneOf(hwnd)->PlacedRect(0);
      EXPECT_EQ(now.right - now.left, placed.right - placed.left);
    }
    // The ends of the range are still taken.
    paste(u"800");
    EXPECT_DOUBLE_EQ(options.layoutScale, 8.0);
    paste(u"0.1");
    EXPECT_DOUBLE_EQ(options.layoutScale, 0.001);
    // Below the spin steps but above 0 OK takes it, so it is the scale too:
    // left at 0.1 %, the sheet would print at a scale the box no longer shows.
    paste(u"0.05");
    EXPECT_DOUBLE_EQ(options.layoutScale, 0.0005);
    Click(hwnd, IDCANCEL);
  });
}

TEST_F(PreviewPaneTest, SixPagesPerSheetFillATwoByThreeGridWithBorders) {
  if (!print_test::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const std::string path = WriteFile(GrayPages(6));
  JobPtr job = JobForFile(path);
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    ChooseScaling(hwnd, u"Multiple Pages Per Sheet");
    SendDlgItemMessageW(hwnd, print_dlg::kPagesPerSheet, CB_SETCURSEL, 2, 0);  // "6"
    Command(hwnd, print_dlg::kPagesPerSheet, CBN_SELCHANGE);
    ui.RunUntilIdle();
    CReader_PrintPreviewPane* pane = PaneOf(hwnd);
    // Two columns, three rows, in rows from the top left.
    std::vector<RECT> cells;
    for (int i = 0; i < 6; ++i) cells.push_back(pane->PlacedRect(i));
    EXPECT_EQ(cells[0].top, cells[1].top);
    EXPECT_LT(cells[0].right, cells[1].left);
    EXPECT_EQ(cells[0].left, cells[2].left);
    EXPECT_LT(cells[0].bottom, cells[2].top);
    EXPECT_LT(cells[2].bottom, cells[4].top);
    ExpectPaneShows(hwnd, path, {0, 1, 2, 3, 4, 5});

    // Borders around each page once asked for.
    Click(hwnd, print_dlg::kPrintBorder);
    const plat::Image got = ui.Capture(GetDlgItem(hwnd, print_dlg::kPreviewPane));
    const RECT cell = pane->PlacedRect(1);
    EXPECT_EQ(Rgb(got.At((cell.left + cell.right) / 2, cell.top)), 0u);
    EXPECT_EQ(Rgb(got.At(cell.left, (cell.top + cell.bottom) / 2)), 0u);
    Click(hwnd, IDCANCEL);
  });
}

TEST_F(PreviewPaneTest, FourPerSheetNavigatesTheSheets) {
  if (!print_test::HaveTool("pdftoppm")) GTEST_SKIP() << "pdftoppm is not installed";
  const std::string path = WriteFile(GrayPages(10));
  JobPtr job = JobForFile(path);
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    ChooseScaling(hwnd, u"Multiple Pages Per Sheet");
    SendDlgItemMessageW(hwnd, print_dlg::kPagesPerSheet, CB_SETCURSEL, 1, 0);  // "4"
    Command(hwnd, print_dlg::kPagesPerSheet, CBN_SELCHANGE);
    ui.RunUntilIdle();
    EXPECT_EQ(Text(hwnd, print_dlg::kSheetText), u"1 of 3");
    EXPECT_FALSE(Enabled(hwnd, print_dlg::kFirstSheet));
    EXPECT_FALSE(Enabled(hwnd, print_dlg::kPreviousSheet));
    EXPECT_TRUE(Enabled(hwnd, print_dlg::kNextSheet));
    ExpectPaneShows(hwnd, path, {0, 1, 2, 3});
    Click(hwnd, print_dlg::kLastSheet);
    ui.RunUntilIdle();
    EXPECT_EQ(DialogOf(hwnd)->GetOptions()->previewFirstEntry, 8);
    EXPECT_EQ(Text(hwnd, print_dlg::kSheetText), u"3 of 3");
    EXPECT_FALSE(Enabled(hwnd, print_dlg::kNextSheet));
    EXPECT_FALSE(Enabled(hwnd, print_dlg::kLastSheet));
    EXPECT_TRUE(Enabled(hwnd, print_dlg::kFirstSheet));
    // The last sheet holds the pages 9 and 10; its other cells stay white.
    ExpectPaneShows(hwnd, path, {8, 9});
    Click(hwnd, IDCANCEL);
  });
}

TEST_F(PreviewPaneTest, SizeTextsAndLabelsName) {
  JobPtr job = JobForFile(WriteFile(HalvesPage()));
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    // Letter paper in the user's unit, points.
    EXPECT_EQ(Text(hwnd, print_dlg::kPaperSize).substr(0, 13), u"612.0 x 792.0");
    // The width label over the pane: dark text pixels between 26 and 13
    // pixels above it, inside the group box.
    HWND group = GetDlgItem(hwnd, print_dlg::kPreviewGroup);
    HWND pane = GetDlgItem(hwnd, print_dlg::kPreviewPane);
    RECT at{};
    GetWindowRect(pane, &at);
    MapWindowPoints(nullptr, group, reinterpret_cast<POINT*>(&at), 2);
    const plat::Image image = ui.Capture(group);
    int dark = 0;
    for (int y = at.top - 26; y < at.top - 12; ++y)
      for (int x = at.left; x < at.right; ++x)
        if (Channel(image.At(x, y), 8) < 100) ++dark;
    EXPECT_GT(dark, 10);
    // The dimension line 20 pixels above, left of the text, and its end
    // tick.
    EXPECT_LT(Channel(image.At(at.left + 10, at.top - 20), 8), 100);
    EXPECT_LT(Channel(image.At(at.left, at.top - 24), 8), 100);
    // The height line 20 pixels to the left.
    EXPECT_LT(Channel(image.At(at.left - 20, at.top + 10), 8), 100);
    Click(hwnd, IDCANCEL);
  });
}

TEST_F(PreviewPaneTest, ADecimalCommaLanguageShowsCommasAndOKReadsThem) {
  print_test::CommaLanguage french;
  const std::string path = WriteFile(HalvesPage());
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
  print_test::FakePrintSource source(parser.GetDocument());
  JobPtr job(Reader_NewPrintJob(&source, 0, CKL_WideString()));
  ASSERT_TRUE(job);
  job->Options().printInBackground = 0;
  const int32_t result = RunDialog(job.get(), [&](HWND hwnd) {
    EXPECT_EQ(Text(hwnd, print_dlg::kMargins), u"0,2");
    EXPECT_EQ(Text(hwnd, print_dlg::kPaperSize).substr(0, 13), u"612,0 x 792,0");
    EXPECT_EQ(Text(hwnd, print_dlg::kDocumentSize).substr(0, 13), u"200,0 x 280,0");
    ChooseScaling(hwnd, u"Custom Scale");
    TypeInto(ui, hwnd, print_dlg::kPageZoom, u"150.5");
    EXPECT_DOUBLE_EQ(DialogOf(hwnd)->GetOptions()->layoutScale, 1.505);
    EXPECT_EQ(Text(hwnd, print_dlg::kZoomText), u"150,5%");
    // OK reads the page zoom in our form: 150,5 is no zoom below 0.1.
    Click(hwnd, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(messages.Texts().empty());
  ASSERT_EQ(printers.Jobs().size(), 1u);
}

TEST_F(PreviewPaneTest, TheCurrentViewShowsOnlyTheVisiblePartOfThePage) {
  const std::string path = WriteFile(HalvesPage());
  CPDF_Parser parser;
  ASSERT_EQ(parser.OpenFile(CKL_ByteStringView(path.c_str()), false), CPDF_Parser::kSuccess);
  print_test::FakePrintSource source(parser.GetDocument());
  // The view shows the page's upper left quarter: red, with part of the
  // black bar.
  source.visible = CKL_FloatRect(0, 100, 140, 280);
  JobPtr job(Reader_NewPrintJob(&source, 0, CKL_WideString()));
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    Click(hwnd, print_dlg::kRadioView);
    ui.RunUntilIdle();
    CReader_PrintOptions& options = *DialogOf(hwnd)->GetOptions();
    ASSERT_EQ(options.rangeKind, 1);
    const HWND pane = GetDlgItem(hwnd, print_dlg::kPreviewPane);
    const plat::Image image = ui.Capture(pane);
    const SIZE size = ClientSize(pane);
    int red = 0, blue = 0, black = 0;
    for (int y = 1; y < size.cy - 1; ++y)
      for (int x = 1; x < size.cx - 1; ++x) {
        const uint32_t p = Rgb(image.At(x, y));
        red += p == 0xFF0000u;
        blue += p == 0x0000FFu;
        black += p == 0u;
      }
    // The clip reaches one pixel past the view's right edge: at most that
    // column of the page's blue half shows.
    EXPECT_LE(blue, size.cy);
    EXPECT_GT(black, 0);
    // The view (100 x 140 points) fitted to the pane: its width fills it.
    const double view_w = 100.0 * options.previewDpiX / 72;
    const double zoom = options.pageEntries[0].previewZoom;
    EXPECT_NEAR(
        zoom, std::min((size.cx - 2) / view_w, (size.cy - 2) / (140.0 * options.previewDpiY / 72)),
        0.02);
    EXPECT_GT(red, (size.cx - 2) * (size.cy - 2) / 3);
    Click(hwnd, IDCANCEL);
  });
}

// A 10 x 14 inch page: on Letter paper it needs 2 x 2 tiles, or 1 x 2
// with the paper turned.
std::vector<print_test::PageSpec> LargePage() {
  return {{"/MediaBox [0 0 720 1008]", "0.5 g 0 0 720 1008 re f 1 0 0 rg 0 0 360 504 re f"}};
}

TEST_F(PreviewPaneTest, TilesOfALargePageAndThePaperTurnedForFewer) {
  JobPtr job = JobForFile(WriteFile(LargePage()));
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    CReader_PrintOptions& options = *DialogOf(hwnd)->GetOptions();
    if (IsDlgButtonChecked(hwnd, print_dlg::kAutoRotate)) Click(hwnd, print_dlg::kAutoRotate);
    ChooseScaling(hwnd, u"Tile Large Pages");
    TypeInto(ui, hwnd, print_dlg::kPageZoom, u"100");
    EXPECT_EQ(options.tileColumns, 2);
    EXPECT_EQ(options.tileRows, 2);
    EXPECT_EQ(Text(hwnd, print_dlg::kPaperSize).substr(0, 13), u"612.0 x 792.0");

    Click(hwnd, print_dlg::kAutoRotate);
    ui.RunUntilIdle();
    EXPECT_EQ(options.tileColumns, 1);
    EXPECT_EQ(options.tileRows, 2);
    EXPECT_EQ(Text(hwnd, print_dlg::kPaperSize).substr(0, 13), u"792.0 x 612.0");

    // Without auto-rotate the paper is upright again.
    Click(hwnd, print_dlg::kAutoRotate);
    ui.RunUntilIdle();
    EXPECT_EQ(options.tileColumns, 2);
    EXPECT_EQ(Text(hwnd, print_dlg::kPaperSize).substr(0, 13), u"612.0 x 792.0");
    // Leaving tile mode gives the printer back its own orientation.
    Click(hwnd, print_dlg::kAutoRotate);
    ui.RunUntilIdle();
    ChooseScaling(hwnd, u"Fit to Printer Margins");
    EXPECT_LT(options.physicalWidth, options.physicalHeight);
    Click(hwnd, IDCANCEL);
  });
}

TEST_F(PreviewPaneTest, HoverSelectAndZoomATile) {
  JobPtr job = JobForFile(WriteFile(LargePage()));
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    CReader_PrintOptions& options = *DialogOf(hwnd)->GetOptions();
    if (IsDlgButtonChecked(hwnd, print_dlg::kAutoRotate)) Click(hwnd, print_dlg::kAutoRotate);
    ChooseScaling(hwnd, u"Tile Large Pages");
    TypeInto(ui, hwnd, print_dlg::kPageZoom, u"100");
    ASSERT_EQ(options.tileColumns * options.tileRows, 4);
    CReader_PrintPreviewPane* pane = PaneOf(hwnd);
    const HWND pane_hwnd = GetDlgItem(hwnd, print_dlg::kPreviewPane);
    const SIZE size = ClientSize(pane_hwnd);
    const double grid_scale = options.previewScale;

    // The dotted grid lines: every other pixel of the middle column and
    // row is the grid's gray.
    plat::Image image = ui.Capture(pane_hwnd);
    const RECT right_tile = pane->TileRect(1, 0);
    const int line_x = right_tile.left;
    int grid = 0;
    for (int y = 2; y < size.cy - 2; ++y)
      if (Rgb(image.At(line_x, y)) == 0x969696u) ++grid;
    EXPECT_NEAR(grid, (size.cy - 4) / 2, 2);

    // Hovering the right tile outlines it in 0x808080 one pixel out.
    ui.MoveTo(pane_hwnd, POINT{size.cx * 3 / 4, size.cy / 4});
    EXPECT_EQ(options.hoverTileColumn, 1);
    EXPECT_EQ(options.hoverTileRow, 0);
    image = ui.Capture(pane_hwnd);
    EXPECT_EQ(Rgb(image.At((right_tile.left + right_tile.right) / 2, right_tile.bottom)),
              0x808080u);

    // A click selects the lower left tile: 0x606060.
    ui.Click(pane_hwnd, POINT{size.cx / 4, size.cy * 3 / 4});
    EXPECT_EQ(options.selectedTileColumn, 0);
    EXPECT_EQ(options.selectedTileRow, 1);
    image = ui.Capture(pane_hwnd);
    const RECT selected = pane->TileRect(0, 1);
    EXPECT_EQ(Rgb(image.At(selected.right, (selected.top + selected.bottom) / 2)), 0x606060u);

    // A double click shows that tile alone, as large as the paper; a
    // second brings the grid back.
    ui.DoubleClick(pane_hwnd, POINT{size.cx / 4, size.cy * 3 / 4});
    ui.RunUntilIdle();
    EXPECT_TRUE(pane->IsTileZoomed());
    // The pane keeps its room; the paper, not the tiled area, fills it.
    const SIZE zoomed = ClientSize(pane_hwnd);
    EXPECT_NEAR(options.previewScale, 2 * grid_scale, 0.05 * grid_scale);
    // The lower left tile of the centred page: the red quarter fills its
    // upper right part, the page's left edge lies inside the tile.
    image = ui.Capture(pane_hwnd);
    const uint32_t top_left = image.At(zoomed.cx * 3 / 4, zoomed.cy / 4);
    EXPECT_EQ(Rgb(image.At(4, zoomed.cy / 4)), 0xFFFFFFu);
    EXPECT_GT(Channel(top_left, 16), 200);
    EXPECT_LT(Channel(top_left, 8), 60);
    ui.DoubleClick(pane_hwnd, POINT{zoomed.cx / 2, zoomed.cy / 2});
    ui.RunUntilIdle();
    EXPECT_FALSE(pane->IsTileZoomed());
    EXPECT_NEAR(options.previewScale, grid_scale, 1e-9);

    // Leaving the pane clears the hovered tile.
    ui.MoveTo(hwnd, POINT{2, 2});
    ui.RunUntilIdle();
    EXPECT_EQ(options.hoverTileColumn, -1);
    Click(hwnd, IDCANCEL);
  });
}

TEST_F(PreviewPaneTest, TheSelectedTileKeepsItsPlaceInALargerGrid) {
  JobPtr job = JobForFile(WriteFile(LargePage()));
  ASSERT_TRUE(job);
  RunDialog(job.get(), [&](HWND hwnd) {
    CReader_PrintOptions& options = *DialogOf(hwnd)->GetOptions();
    if (IsDlgButtonChecked(hwnd, print_dlg::kAutoRotate)) Click(hwnd, print_dlg::kAutoRotate);
    ChooseScaling(hwnd, u"Tile Large Pages");
    TypeInto(ui, hwnd, print_dlg::kPageZoom, u"100");
    ASSERT_EQ(options.tileColumns, 2);
    ASSERT_EQ(options.tileRows, 2);
    const HWND pane = GetDlgItem(hwnd, print_dlg::kPreviewPane);
    const SIZE size = ClientSize(pane);
    ui.Click(pane, POINT{size.cx * 3 / 4, size.cy * 3 / 4});
    EXPECT_EQ(options.selectedTileColumn, 1);
    EXPECT_EQ(options.selectedTileRow, 1);
    // Twice as large the page needs 3 x 3 tiles: the fourth tile is (0, 1).
    TypeInto(ui, hwnd, print_dlg::kPageZoom, u"200");
    EXPECT_EQ(options.tileColumns, 3);
    EXPECT_EQ(options.tileRows, 3);
    EXPECT_EQ(options.selectedTileColumn, 0);
    EXPECT_EQ(options.selectedTileRow, 1);
    // A factor of two thirds shows as 66.67%.
    TypeInto(ui, hwnd, print_dlg::kPageZoom, u"66.666");
    EXPECT_EQ(Text(hwnd, print_dlg::kZoomText), u"66.67%");
    Click(hwnd, IDCANCEL);
  });
}

// Every check asks for a pause, so that a page takes one step per batch
// of objects.
class AlwaysPause final : public IKL_PauseCheck {
 public:
  KL_BOOL ShouldPause() override { return 1; }
};

// A page of many small squares: many steps at one pause per batch.
std::vector<print_test::PageSpec> BusyPage() {
  std::string content;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 30; ++x)
      content += "0 0 1 rg " + std::to_string(x * 10) + " " + std::to_string(y * 10) + " 8 8 re f ";
  return {{"/MediaBox [0 0 300 400]", content}};
}

TEST_F(PreviewPaneTest, RenderingWaitsForThePageLockAnotherThreadHolds) {
  JobPtr job = JobForFile(WriteFile(BusyPage()));
  ASSERT_TRUE(job);
  AlwaysPause pause;
  RunDialog(job.get(), [&](HWND hwnd) {
    CReader_PrintPreviewPane* pane = PaneOf(hwnd);
    ASSERT_TRUE(pane);
    pane->SetPauseForTesting(&pause);
    pane->Recalculate();
    UpdateWindow(GetDlgItem(hwnd, print_dlg::kPreviewPane));
    ASSERT_EQ(pane->RecordCount(), 1u);
    ASSERT_TRUE(pane->IsRendering());
    CPDF_Page* page = DialogOf(hwnd)->GetPrintDocument()->GetPage(0);
    ASSERT_TRUE(page);

    std::mutex m;
    std::condition_variable cv;
    bool held = false, release = false;
    std::thread holder([&] {
      KL_ScopedLock lock(page->GetLock());
      std::unique_lock<std::mutex> guard(m);
      held = true;
      cv.notify_all();
      cv.wait(guard, [&] { return release; });
    });
    {
      std::unique_lock<std::mutex> guard(m);
      cv.wait(guard, [&] { return held; });
    }
    const int64_t before = pane->RenderSteps();
    ui.Advance(500);
    EXPECT_EQ(pane->RenderSteps(), before);
    EXPECT_EQ(pane->RecordCount(), 1u);
    {
      std::lock_guard<std::mutex> guard(m);
      release = true;
    }
    cv.notify_all();
    holder.join();
    ui.Advance(50);
    EXPECT_GT(pane->RenderSteps(), before);
    ui.Settle();
    EXPECT_EQ(pane->RecordCount(), 0u);
    EXPECT_FALSE(pane->IsRendering());
    Click(hwnd, IDCANCEL);
  });
}

TEST_F(PreviewPaneTest, OKStopsThePreviewBeforeTheWorkerPrints) {
  JobPtr job = JobForFile(WriteFile(BusyPage()));
  ASSERT_TRUE(job);
  job->Options().printInBackground = 1;
  AlwaysPause pause;
  bool checked = false;
  ui.OnModal({.caption = u"Progress"}, [&](UiSession& session, HWND) {
    // The progress dialog is up: the preview has let go of every page.
    HWND print = session.Find({.caption = u"Print"});
    CReader_PrintPreviewPane* pane = print ? PaneOf(print) : nullptr;
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->RecordCount(), 0u);
    EXPECT_FALSE(pane->IsRendering());
    checked = true;
    session.Settle();
  });
  RunDialog(job.get(), [&](HWND hwnd) {
    CReader_PrintPreviewPane* pane = PaneOf(hwnd);
    ASSERT_TRUE(pane);
    pane->SetPauseForTesting(&pause);
    pane->Recalculate();
    UpdateWindow(GetDlgItem(hwnd, print_dlg::kPreviewPane));
    ASSERT_EQ(pane->RecordCount(), 1u);
    Click(hwnd, IDOK);
  });
  EXPECT_TRUE(checked);
  ASSERT_EQ(printers.Jobs().size(), 1u);
  EXPECT_EQ(printers.Jobs()[0].pages.size(), 1u);
}

}  // namespace print_preview_pane_test
