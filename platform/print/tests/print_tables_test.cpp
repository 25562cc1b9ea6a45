// The mapping tables between Win32's printing vocabulary and IPP's, and the
// parsers of media names and resolutions.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/print/internal/print_tables.h"
#include "platform/print/print_api.h"

namespace {

using namespace plat::print;

TEST(PrintTablesTest, EveryPaperRoundTripsThroughItsPwgNameBySize) {
  for (const PaperRow& row : PaperTable()) {
    SCOPED_TRACE(row.pwg);
    int w = 0, l = 0;
    ASSERT_TRUE(ParsePwgSize(row.pwg, &w, &l));
    EXPECT_LE(std::abs(w - row.width * 10), 100);  // within 1 mm
    EXPECT_LE(std::abs(l - row.length * 10), 100);
    const PaperRow* back = PaperBySize(w, l);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->code, row.code);
    EXPECT_EQ(PaperByCode(row.code), &row);
  }
  // Matched by size, not by name: PWG's ledger is Windows' Tabloid.
  int w = 0, l = 0;
  ASSERT_TRUE(ParsePwgSize("na_ledger_11x17in", &w, &l));
  EXPECT_EQ(PaperBySize(w, l)->code, DMPAPER_TABLOID);
  ASSERT_TRUE(ParsePwgSize("iso_b5_176x250mm", &w, &l));
  EXPECT_EQ(PaperBySize(w, l)->code, DMPAPER_ENV_B5);
  for (short code : {1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 20, 27, 28, 30, 31, 34, 37, 70})
    EXPECT_NE(PaperByCode(code), nullptr) << code;
}

TEST(PrintTablesTest, PwgNamesGiveTheirSizesAndMalformedOnesNone) {
  struct Case {
    const char* name;
    bool ok;
    int width, length;  // hundredths of a millimetre
  };
  const Case cases[] = {
      {"iso_a4_210x297mm", true, 21000, 29700},
      {"custom_100x150mm", true, 10000, 15000},
      {"oe_photo-l_3.5x5in", true, 8890, 12700},
      {"na_number-10_4.125x9.5in", true, 10478, 24130},
      {"custom_min_3x5.5in", true, 7620, 13970},
      {"iso_a4", false, 0, 0},
      {"a4_210x297", false, 0, 0},
      {"x_0x297mm", false, 0, 0},
      {"x_-5x5mm", false, 0, 0},
      {"x_5x5x5mm", false, 0, 0},
      {"x_99999999x5mm", false, 0, 0},
      {"x_.5x5in", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = -1, l = -1;
    EXPECT_EQ(ParsePwgSize(c.name, &w, &l), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(w, c.width) << c.name;
      EXPECT_EQ(l, c.length) << c.name;
    }
  }
}

TEST(PrintTablesTest, QueuePapersAndTraysGetStableCodes) {
  plat::PrinterCaps caps;
  for (const char* pwg : {"iso_a4_210x297mm", "custom_100x150mm", "oe_photo-l_3.5x5in",
                          "na_letter_8.5x11in", "om_a4-extra_210x297mm"}) {
    plat::PrinterMedia m;
    m.pwg = pwg;
    ASSERT_TRUE(ParsePwgSize(pwg, &m.width, &m.length));
    caps.media.push_back(m);
  }
  caps.sources = {"auto",           "manual",   "tray-1", "tray-2",
                  "large-capacity", "envelope", "main",   "tray-3"};
  for (int round = 0; round < 2; ++round) {
    const auto papers = QueuePapers(caps);
    ASSERT_EQ(papers.size(), 5u);
    // A second sheet of a table size counts as the queue's own.
    const short want[] = {DMPAPER_A4, 257, 258, DMPAPER_LETTER, 259};
    for (size_t k = 0; k < papers.size(); ++k) EXPECT_EQ(papers[k].code, want[k]) << k;
    EXPECT_EQ(papers[0].form, u"A4");
    EXPECT_EQ(papers[1].form, u"custom_100x150mm");
    EXPECT_EQ(papers[2].media.width, 8890);
    const auto bins = QueueBins(caps);
    const short want_bins[] = {DMBIN_AUTO,          DMBIN_MANUAL, DMBIN_UPPER, DMBIN_LOWER,
                               DMBIN_LARGECAPACITY, 256,          257,         258};
    ASSERT_EQ(bins.size(), 8u);
    for (size_t k = 0; k < bins.size(); ++k) EXPECT_EQ(bins[k].code, want_bins[k]) << k;
  }
}

TEST(PrintTablesTest, PrinterStatesAndReasonsGiveStatusBits) {
  struct Case {
    int state;
    std::vector<std::string> reasons;
    bool accepting;
    DWORD bits;
  };
  const Case cases[] = {
      {3, {}, true, 0},
      {3, {"none"}, true, 0},
      {5, {"offline-report"}, true, PRINTER_STATUS_PAUSED | PRINTER_STATUS_OFFLINE},
      {4, {}, true, PRINTER_STATUS_PRINTING},
      {3, {}, false, PRINTER_STATUS_NOT_AVAILABLE},
      {3, {"shutdown"}, true, PRINTER_STATUS_NOT_AVAILABLE},
      {3, {"media-empty-error"}, true, PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_ERROR},
      {3, {"media-needed-warning"}, true, PRINTER_STATUS_PAPER_OUT},
      {3, {"media-jam-error"}, true, PRINTER_STATUS_PAPER_JAM | PRINTER_STATUS_ERROR},
      {3, {"door-open"}, true, PRINTER_STATUS_DOOR_OPEN},
      {3, {"cover-open-report"}, true, PRINTER_STATUS_DOOR_OPEN},
      {3, {"toner-empty-error"}, true, PRINTER_STATUS_NO_TONER | PRINTER_STATUS_ERROR},
      {3, {"marker-supply-empty-warning"}, true, PRINTER_STATUS_NO_TONER},
      {3, {"toner-low-report", "marker-supply-low-warning"}, true, PRINTER_STATUS_TONER_LOW},
      {3, {"output-area-full-warning"}, true, PRINTER_STATUS_OUTPUT_BIN_FULL},
      {3, {"connecting-to-device"}, true, PRINTER_STATUS_INITIALIZING},
      {3, {"something-new-error"}, true, PRINTER_STATUS_ERROR},
      {3, {"something-new-report"}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << (c.reasons.empty() ? "" : c.reasons[0]));
    EXPECT_EQ(PrinterStatusBits(c.state, c.reasons, c.accepting), c.bits);
  }
}

TEST(PrintTablesTest, JobStatesGiveJobStatusBits) {
  struct Case {
    int state;
    std::vector<std::string> reasons;
    DWORD bits;
  };
  const Case cases[] = {
      {3, {}, 0},
      {4, {"job-incoming"}, JOB_STATUS_SPOOLING},
      {4, {"job-hold-until-specified"}, JOB_STATUS_PAUSED},
      {5, {}, JOB_STATUS_PRINTING},
      {5, {"processing-to-stop-point"}, JOB_STATUS_PRINTING | JOB_STATUS_DELETING},
      {6, {}, JOB_STATUS_PAUSED},
      {7, {}, JOB_STATUS_DELETED},
      {8, {}, JOB_STATUS_ERROR | JOB_STATUS_DELETED},
      {9, {}, JOB_STATUS_PRINTED},
  };
  for (const Case& c : cases) EXPECT_EQ(JobStatusBits(c.state, c.reasons), c.bits) << c.state;
}

TEST(PrintTablesTest, ResolutionsParseInDotsPerInch) {
  struct Case {
    const char* text;
    bool ok;
    int x, y;
  };
  const Case cases[] = {
      {"300dpi", true, 300, 300},  {"600x300dpi", true, 600, 300},
      {"118dpcm", true, 300, 300}, {"300", false, 0, 0},
      {"dpi", false, 0, 0},        {"0dpi", false, 0, 0},
      {"-300dpi", false, 0, 0},    {"300x dpi", false, 0, 0},
      {"9999999dpi", false, 0, 0}, {"300x300x300dpi", false, 0, 0},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(ParseResolution(c.text, &x, &y), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(x, c.x) << c.text;
      EXPECT_EQ(y, c.y) << c.text;
    }
  }
}

}  // namespace
