// PostScript queues: the escapes a PostScript driver asks for, and a page
// mixing GDI drawing with PASSTHROUGH bytes, rendered by Ghostscript in
// the order it was drawn, at levels 3 and 2.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/print/print_api.h"
#include "platform/system/win_constants.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/ppm_image.h"

namespace postscript_test {

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Escape(HDC dc, int escape, int value, int* out = nullptr) {
  return ExtEscape(dc, escape, sizeof value, reinterpret_cast<LPCSTR>(&value),
                   out ? sizeof *out : 0, reinterpret_cast<LPSTR>(out));
}

int PassThrough(HDC dc, const std::string& ps, int claimed = -1) {
  std::string in(2, '\0');
  const WORD count = static_cast<WORD>(claimed >= 0 ? claimed : static_cast<int>(ps.size()));
  std::memcpy(in.data(), &count, 2);
  in += ps;
  return ExtEscape(dc, PASSTHROUGH, static_cast<int>(in.size()), in.data(), 0, nullptr);
}

class PostScriptTest : public ::testing::Test {
 protected:
  PostScriptTest() : printers(ui) {
    for (int level : {0, 2, 3}) {
      plat::test::FakePrinterOptions o;
      o.postscript_level = level;
      printers.Add("Level" + std::to_string(level), o);
    }
  }
  plat::test::UiSession ui;
  plat::test::FakePrinters printers;
};

TEST_F(PostScriptTest, EscapesAnswerOnPostScriptQueuesOnly) {
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(Escape(memory, QUERYESCSUPPORT, PASSTHROUGH), 0);
  DeleteDC(memory);
  for (int level : {0, 2, 3}) {
    SCOPED_TRACE(level);
    const std::u16string name = u"Level" + std::u16string(1, static_cast<char16_t>(u'0' + level));
    HDC dc = CreateDCW(u"winspool", name.c_str(), nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int on = level ? 1 : 0;
    for (int e : {QUERYESCSUPPORT, PASSTHROUGH, POSTSCRIPT_DATA, POSTSCRIPT_IDENTIFY,
                  GET_PS_FEATURESETTING})
      EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, e), on) << e;
    EXPECT_EQ(Escape(dc, QUERYESCSUPPORT, POSTSCRIPT_PASSTHROUGH), 0);
    // The escape number may come as 16 bits.
    const WORD asked = PASSTHROUGH;
    EXPECT_EQ(ExtEscape(dc, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&asked), 0, nullptr), on);
    int got = -1;
    EXPECT_EQ(Escape(dc, GET_PS_FEATURESETTING, FEATURESETTING_PSLEVEL, &got), on);
    if (level) {
      EXPECT_EQ(got, level);
      // GDI-centric before and after StartDocW; PostScript-centric refused.
      EXPECT_EQ(Escape(dc, POSTSCRIPT_IDENTIFY, PSIDENT_GDICENTRIC), 1);
      EXPECT_EQ(Escape(dc, POSTSCRIPT_IDENTIFY, PSIDENT_PSCENTRIC), 0);
      DOCINFOW di{sizeof(DOCINFOW), u"Identify", nullptr, nullptr, 0};
      ASSERT_GT(StartDocW(dc, &di), 0);
      EXPECT_EQ(Escape(dc, POSTSCRIPT_IDENTIFY, PSIDENT_GDICENTRIC), 1);
      // Pass-through outside a page is refused.
      EXPECT_LE(PassThrough(dc, "%outside"), 0);
      EXPECT_GT(AbortDoc(dc), 0);
    }
    DeleteDC(dc);
  }
}

using Image = plat::test::PpmImage;
using plat::test::ReadPpm;

TEST_F(PostScriptTest, GdiDrawingAndPassThroughKeepTheirOrderUnderGhostscript) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("pagory_ps_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int level : {3, 2}) {
    SCOPED_TRACE(level);
    const std::u16string name = u"Level" + std::u16string(1, static_cast<char16_t>(u'0' + level));
    HDC dc = CreateDCW(u"winspool", name.c_str(), nullptr, nullptr);
    const std::string file = (dir / ("page" + std::to_string(level) + ".ps")).string();
    const std::u16string wide(file.begin(), file.end());
    DOCINFOW di{sizeof(DOCINFOW), u"Mixed", wide.c_str(), nullptr, 0};
    ASSERT_GT(StartDocW(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    // A 1-pixel GDI line at device x = 100.
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old_pen = SelectObject(dc, black);
    MoveToEx(dc, 100, 50, nullptr);
    LineTo(dc, 100, 400);
    // A blue PostScript rectangle over part of it.
    ASSERT_GT(PassThrough(dc, "0 0 1 setrgbcolor 50 150 300 100 rectfill"), 0);
    // A red GDI ellipse over the rectangle: its box's corners stay blue.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old_brush = SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 60, 160, 160, 240);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    DeleteObject(red);
    DeleteObject(black);
    // Hostile counts are refused and add nothing.
    EXPECT_LE(PassThrough(dc, "%HOSTILE", 60000), 0);
    // A green PostScript line on the GDI line's column, passed in two
    // pieces split inside a word, as a driver splitting long text does.
    ASSERT_GT(PassThrough(dc, "0 1 0 setrgb"), 0);
    ASSERT_GT(PassThrough(dc, "color 100 500 1 200 rectfill"), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const std::string ps = Slurp(file);
    EXPECT_EQ(ps.find("%HOSTILE"), std::string::npos);
    // ps2pdf takes the file and makes a sound PDF of it.
    const std::string pdf = (dir / ("page" + std::to_string(level) + ".pdf")).string();
    EXPECT_EQ(std::system(("ps2pdf '" + file + "' '" + pdf + "' >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(std::system(("qpdf --check '" + pdf + "' >/dev/null 2>&1").c_str()), 0);
    if (level == 2) {
      EXPECT_EQ(ps.find("ImageType 4"), std::string::npos);
      EXPECT_EQ(ps.find("/FlateDecode"), std::string::npos);
    }
    const std::string ppm = (dir / ("page" + std::to_string(level) + ".ppm")).string();
    const std::string err = (dir / "gs.err").string();
    const int rc =
        std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r300 -sOutputFile='" + ppm +
                     "' '" + file + "' 2>'" + err + "' >/dev/null")
                        .c_str());
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Slurp(err), "");
    const Image img = ReadPpm(ppm);
    ASSERT_GT(img.width, 700);
    // Device pixels lie 50 pixels (the margins) into the page.
    auto at = [&](int x, int y) { return img.At(x + 50, y + 50); };
    const uint32_t kBlack = 0, kWhite = 0xFFFFFF, kBlue = 0x0000FF, kRed = 0xFF0000,
                   kGreen = 0x00FF00;
    EXPECT_EQ(at(100, 100), kBlack);  // the GDI line
    EXPECT_EQ(at(99, 100), kWhite);
    EXPECT_EQ(at(101, 100), kWhite);
    EXPECT_EQ(at(100, 155), kBlue);  // the rectangle drawn over the line
    EXPECT_EQ(at(110, 200), kRed);   // the ellipse over the rectangle
    EXPECT_EQ(at(62, 162), kBlue);   // the ellipse's box does not erase
    // The PostScript line ends on the same column (Ghostscript also paints
    // the pixel its left edge touches).
    EXPECT_EQ(at(100, 600), kGreen);
    EXPECT_EQ(at(101, 600), kWhite);
  }
  std::filesystem::remove_all(dir);
}

// The queue keeps each page's pass-through bytes in call order and the
// page's GDI drawing, though the page raster is cleared at each flush.
TEST_F(PostScriptTest, TheQueueKeepsEachPagesPassThroughAndGdiDrawing) {
  HDC dc = CreateDCW(u"winspool", u"Level3", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof(DOCINFOW), u"Pieces", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &di);
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT first{10, 10, 30, 30}, second{40, 10, 60, 30};
  FillRect(dc, &first, red);
  ASSERT_GT(PassThrough(dc, "%one\n"), 0);
  FillRect(dc, &second, red);
  EXPECT_LE(PassThrough(dc, "%HOSTILE", 60000), 0);
  ASSERT_GT(PassThrough(dc, "%two\n"), 0);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(PassThrough(dc, "%three\n"), 0);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteObject(red);
  DeleteDC(dc);

  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].format, "application/postscript");
  ASSERT_EQ(jobs[0].pages.size(), 2u);
  const plat::test::FakePage& page = jobs[0].pages[0];
  EXPECT_EQ(page.passthrough, "%one\n%two\n");
  EXPECT_EQ(jobs[0].pages[1].passthrough, "%three\n");
  EXPECT_EQ(page.At(20, 20), 0xFF0000u);
  EXPECT_EQ(page.At(50, 20), 0xFF0000u);
  EXPECT_EQ(page.At(35, 20), 0xFFFFFFu);
  EXPECT_EQ(jobs[0].pages[1].At(20, 20), 0xFFFFFFu);
}

// The file's frame: the title, the sheet, copies and duplex in its
// comments and its setup; a page sets the sheet up again only when the
// paper changes, and says its orientation.
TEST_F(PostScriptTest, TheFrameRecordsTheJobAndSetsUpChangedSheetsOnly) {
  plat::test::FakePrinterOptions o;
  o.postscript_level = 3;
  o.duplex = true;
  printers.Add("Duplex", o);
  const auto dir =
      std::filesystem::temp_directory_path() / ("pagory_ps_frame_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WCHAR queue[] = u"Duplex";
  const LONG size = DocumentPropertiesW(nullptr, nullptr, queue, nullptr, nullptr, 0);
  std::vector<uint8_t> first(static_cast<size_t>(size)), second(static_cast<size_t>(size));
  auto* dm = reinterpret_cast<DEVMODEW*>(first.data());
  ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, queue, dm, nullptr, DM_OUT_BUFFER), IDOK);
  std::copy(first.begin(), first.end(), second.begin());
  dm->dmFields = DM_COPIES | DM_COLLATE | DM_DUPLEX | DM_PAPERSIZE;
  dm->dmCopies = 2;
  dm->dmCollate = DMCOLLATE_FALSE;
  dm->dmDuplex = DMDUP_HORIZONTAL;
  dm->dmPaperSize = DMPAPER_A4;
  auto* letter = reinterpret_cast<DEVMODEW*>(second.data());
  letter->dmFields = DM_PAPERSIZE | DM_ORIENTATION;
  letter->dmPaperSize = DMPAPER_LETTER;
  letter->dmOrientation = DMORIENT_LANDSCAPE;

  HDC dc = CreateDCW(u"winspool", u"Duplex", nullptr, dm);
  ASSERT_NE(dc, nullptr);
  const std::string file = (dir / "frame.ps").string();
  const std::u16string wide(file.begin(), file.end());
  DOCINFOW di{sizeof(DOCINFOW), u"Line\nbreak", wide.c_str(), nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);
  for (int page = 0; page < 3; ++page) {
    if (page == 2) {
      ASSERT_EQ(ResetDCW(dc, letter), dc);
    }
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const std::string ps = Slurp(file);
  for (const char* line :
       {"%%Title: Line break\n", "%%BoundingBox: 0 0 596 842\n",
        "%%Requirements: numcopies(2) duplex\n",
        "<< /PageSize [595.2756 841.8898] /NumCopies 2 /Collate false /Duplex true /Tumble true >> "
        "setpagedevice\n",
        "%%Page: 1 1\n%%PageOrientation: Portrait\nsave\n",
        "%%Page: 2 2\n%%PageOrientation: Portrait\nsave\n",
        "%%Page: 3 3\n%%PageOrientation: Landscape\n%%BeginPageSetup\n<< /PageSize [612 792] >> "
        "setpagedevice\n",
        "%%Trailer\n%%Pages: 3\n%%EOF\n"})
    EXPECT_NE(ps.find(line), std::string::npos) << line;
  const int status = std::system(
      ("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1").c_str());
  EXPECT_EQ(status, 0);
  std::filesystem::remove_all(dir);
}

TEST_F(PostScriptTest, ALandscapePageLiesTurnedOnThePortraitSheet) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("pagory_ps_landscape_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WCHAR name[] = u"Level3";
  const LONG size = DocumentPropertiesW(nullptr, nullptr, name, nullptr, nullptr, 0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
  DocumentPropertiesW(nullptr, nullptr, name, dm, nullptr, DM_OUT_BUFFER);
  dm->dmFields = DM_ORIENTATION;
  dm->dmOrientation = DMORIENT_LANDSCAPE;
  HDC dc = CreateDCW(u"winspool", name, nullptr, dm);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3508);
  const std::string file = (dir / "landscape.ps").string();
  const std::u16string wide(file.begin(), file.end());
  DOCINFOW di{sizeof(DOCINFOW), u"Turned", wide.c_str(), nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{100, 100, 300, 150};
  FillRect(dc, &r, red);
  DeleteObject(red);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const std::string ppm = (dir / "landscape.ppm").string();
  ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r300 -sOutputFile='" +
                         ppm + "' '" + file + "' >/dev/null 2>&1")
                            .c_str()),
            0);
  const Image img = ReadPpm(ppm);
  ASSERT_EQ(img.width, 2480);  // the portrait sheet
  ASSERT_EQ(img.height, 3508);
  // The page's device point (x, y) lies at sheet pixel (50 + y, 3508 - 50 - x):
  // the page's top edge runs up the sheet's left edge.
  auto at = [&](int x, int y) { return img.At(50 + y, 3508 - 50 - x); };
  EXPECT_EQ(at(200, 120), 0xFF0000u);
  EXPECT_EQ(at(110, 140), 0xFF0000u);
  EXPECT_EQ(at(200, 90), 0xFFFFFFu);
  EXPECT_EQ(at(320, 120), 0xFFFFFFu);
  std::filesystem::remove_all(dir);
}

}  // namespace

}  // namespace postscript_test
