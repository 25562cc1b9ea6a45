// Printer DCs and jobs on fake printers: device values per paper and
// orientation, pages that become a PDF (checked with qpdf, pdfinfo and
// pdftoppm against the same drawing on a bitmap), job options, aborts,
// write failures and job status through GetJobW.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/print/print_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/system/win_time.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/fake_printers.h"

namespace printer_dc_test {

namespace {

using plat::test::FakePrinterOptions;

std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  const int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A P6 image as 0xRRGGBB pixels.
struct Ppm {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
};
Ppm ReadPpm(const std::string& path) {
  Ppm out;
  std::string bytes = ReadFile(path);
  // Ghostscript names itself in a comment line after the magic number.
  if (bytes.compare(0, 4, "P6\n#") == 0) {
    const size_t end = bytes.find('\n', 3);
    if (end != std::string::npos) bytes.erase(3, end - 2);
  }
  int maxval = 0, consumed = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &out.width, &out.height, &maxval, &consumed) != 3)
    return out;
  size_t at = static_cast<size_t>(consumed) + 1;
  out.px.resize(static_cast<size_t>(out.width) * out.height);
  for (auto& p : out.px) {
    if (at + 3 > bytes.size()) break;
    p = (uint32_t{static_cast<uint8_t>(bytes[at])} << 16) |
        (uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 8) | static_cast<uint8_t>(bytes[at + 2]);
    at += 3;
  }
  return out;
}

// The drawing of every page: shapes, a clip and a bitmap stretched.
void Draw(HDC dc, int page) {
  HBRUSH red = CreateSolidBrush(RGB(220, 20, 30));
  RECT r{100, 100, 700, 400};
  FillRect(dc, &r, red);
  DeleteObject(red);
  HRGN clip = CreateRectRgn(300, 500, 900, 800);
  SelectClipRgn(dc, clip);
  HBRUSH blue = CreateSolidBrush(RGB(10, 40, 200));
  HGDIOBJ old = SelectObject(dc, blue);
  Ellipse(dc, 200, 450, 1000, 900);
  SelectObject(dc, old);
  SelectClipRgn(dc, nullptr);
  DeleteObject(clip);
  DeleteObject(blue);
  const uint32_t dib[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFF00};
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 2;
  bi.bmiHeader.biHeight = -2;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  StretchDIBits(dc, 1200, 200 + 100 * page, 400, 400, 0, 0, 2, 2, dib, &bi, DIB_RGB_COLORS,
                SRCCOPY);
}

class PrinterDcTest : public ::testing::Test {
 protected:
  PrinterDcTest() : printers(ui) {
    FakePrinterOptions office;
    office.duplex = true;
    office.is_default = true;
    printers.Add("Office", office);
    dir_ = std::filesystem::temp_directory_path() / ("pagory_print_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  // Every test leaves no DC, bitmap or brush behind.
  void TearDown() override {
    for (DWORD type : {OBJ_DC, OBJ_BITMAP, OBJ_BRUSH, OBJ_REGION})
      EXPECT_EQ(plat::GdiLiveObjectCount(type), live_[type]) << "GDI object kind " << type;
  }
  ~PrinterDcTest() override {
    if (!getenv("KEEP_PRINT")) std::filesystem::remove_all(dir_);
  }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // A DEVMODE of the queue with some fields changed.
  std::vector<uint8_t> Devmode(DWORD fields, short paper, short orientation, short copies = 1,
                               short duplex = DMDUP_SIMPLEX, short color = DMCOLOR_COLOR) {
    WCHAR name[] = u"Office";
    const LONG size = DocumentPropertiesW(nullptr, nullptr, name, nullptr, nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    auto* dm = reinterpret_cast<DEVMODEW*>(bytes.data());
    DocumentPropertiesW(nullptr, nullptr, name, dm, nullptr, DM_OUT_BUFFER);
    dm->dmFields = fields;
    dm->dmPaperSize = paper;
    dm->dmOrientation = orientation;
    dm->dmCopies = copies;
    dm->dmDuplex = duplex;
    dm->dmColor = color;
    return bytes;
  }

  int StartDoc(HDC dc, const std::string& path, const char16_t* title = u"Report") {
    const std::u16string wide(path.begin(), path.end());
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title;
    di.lpszOutput = path.empty() ? nullptr : wide.c_str();
    return StartDocW(dc, &di);
  }

  std::u16string JobUser(int id) {
    WCHAR name[] = u"Office";
    HANDLE h = nullptr;
    if (!OpenPrinterW(name, &h, nullptr)) return u"?";
    DWORD needed = 0;
    GetJobW(h, static_cast<DWORD>(id), 2, nullptr, 0, &needed);
    std::vector<uint8_t> buffer(needed);
    std::u16string user = u"?";
    if (GetJobW(h, static_cast<DWORD>(id), 2, buffer.data(), needed, &needed)) {
      const auto* info = reinterpret_cast<JOB_INFO_2W*>(buffer.data());
      user = info->pUserName ? info->pUserName : u"(null)";
    }
    ClosePrinter(h);
    return user;
  }

  DWORD JobStatus(int id) {
    WCHAR name[] = u"Office";
    HANDLE h = nullptr;
    if (!OpenPrinterW(name, &h, nullptr)) return 0xFFFFFFFF;
    DWORD needed = 0;
    GetJobW(h, static_cast<DWORD>(id), 2, nullptr, 0, &needed);
    std::vector<uint8_t> buffer(needed);
    DWORD status = 0xFFFFFFFF;
    if (GetJobW(h, static_cast<DWORD>(id), 2, buffer.data(), needed, &needed))
      status = reinterpret_cast<JOB_INFO_2W*>(buffer.data())->Status;
    ClosePrinter(h);
    return status;
  }

  plat::test::UiSession ui;
  plat::test::FakePrinters printers;
  std::filesystem::path dir_;
  std::map<DWORD, long> live_ = {{OBJ_DC, plat::GdiLiveObjectCount(OBJ_DC)},
                                 {OBJ_BITMAP, plat::GdiLiveObjectCount(OBJ_BITMAP)},
                                 {OBJ_BRUSH, plat::GdiLiveObjectCount(OBJ_BRUSH)},
                                 {OBJ_REGION, plat::GdiLiveObjectCount(OBJ_REGION)}};
};

TEST_F(PrinterDcTest, ThreePagesBecomeAPdfOfTheirPapersWithTheDrawing) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(StartPage(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
  const std::string file = Path("three.pdf");
  const int job = StartDoc(dc, file);
  ASSERT_GT(job, 0);
  EXPECT_EQ(EndPage(dc), SP_ERROR);  // no page started
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_GE(job, 1000000000);  // file jobs' ids lie above the scheduler's

  struct PageCase {
    short paper, orientation;
    int physical_w, physical_h;
  };
  // A4 and Letter at 300 dpi; margins of 4.23 mm are 50 pixels.
  const PageCase pages[] = {{DMPAPER_A4, DMORIENT_PORTRAIT, 2480, 3508},
                            {DMPAPER_LETTER, DMORIENT_PORTRAIT, 2550, 3300},
                            {DMPAPER_A4, DMORIENT_LANDSCAPE, 3508, 2480}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    if (k > 0) {
      const auto dm = Devmode(DM_PAPERSIZE | DM_ORIENTATION, pages[k].paper, pages[k].orientation);
      EXPECT_EQ(ResetDCW(dc, reinterpret_cast<const DEVMODEW*>(dm.data())), dc);
    }
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), pages[k].physical_w);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), pages[k].physical_h);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 50);
    EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 50);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), pages[k].physical_w - 100);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), pages[k].physical_h - 100);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 24);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    const auto dm = Devmode(DM_PAPERSIZE, DMPAPER_A5, DMORIENT_PORTRAIT);
    EXPECT_EQ(ResetDCW(dc, reinterpret_cast<const DEVMODEW*>(dm.data())), nullptr);
    Draw(dc, k);
    ASSERT_GT(EndPage(dc), 0);
  }
  EXPECT_EQ(JobStatus(job), JOB_STATUS_SPOOLING);
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_EQ(JobStatus(job), JOB_STATUS_PRINTED);
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(JobUser(job), std::u16string(pw->pw_name, pw->pw_name + std::strlen(pw->pw_name)));
  DeleteDC(dc);

  int status = -1;
  Shell("qpdf --check '" + file + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
  const std::string info = Shell("pdfinfo -f 1 -l 3 '" + file + "' 2>&1");
  EXPECT_NE(info.find("Page    1 size:  595.276 x 841.89 pts (A4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  612 x 792 pts (letter)"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    3 size:  841.89 x 595.276 pts (A4)"), std::string::npos) << info;

  // Each page rendered at 300 dpi equals the drawing made on a bitmap of the
  // paper at the printable area's offset.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::string out = Path("page" + std::to_string(k));
    Shell("pdftoppm -r 300 -f " + std::to_string(k + 1) + " -l " + std::to_string(k + 1) +
          " -singlefile '" + file + "' '" + out + "'");
    const Ppm got = ReadPpm(out + ".ppm");
    // pdftoppm rounds the paper's size in pixels up.
    ASSERT_GE(got.width, pages[k].physical_w);
    ASSERT_GE(got.height, pages[k].physical_h);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    const int width = pages[k].physical_w, height = pages[k].physical_h;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    PatBlt(mem, 0, 0, width, height, WHITENESS);
    // The printer DC's device origin is the printable area's corner.
    plat::SetDCDeviceOrigin(mem, POINT{50, 50});
    Draw(mem, k);
    GdiFlush();
    const int pitch = (width * 3 + 3) / 4 * 4;
    auto want_at = [&](int x, int y) {
      const uint8_t* p = static_cast<const uint8_t*>(bits) + y * pitch + x * 3;
      return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    };
    // pdftoppm renders the paper at a whole number of pixels, a hair more
    // than 300 dpi, which moves colour edges by a fraction of a pixel: a
    // pixel next to an edge may be any mix of its neighbours; every other
    // pixel must match within 2.
    auto between_neighbours = [&](int x, int y, uint32_t have) {
      for (int s : {0, 8, 16}) {
        int lo = 255, hi = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = std::clamp(x + dx, 0, width - 1), ny = std::clamp(y + dy, 0, height - 1);
            const int v = static_cast<int>((want_at(nx, ny) >> s) & 0xFF);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
          }
        const int v = static_cast<int>((have >> s) & 0xFF);
        if (v < lo - 2 || v > hi + 2) return false;
      }
      return true;
    };
    int bad = 0, edge = 0;
    for (int y = 0; y < height && bad < 5; ++y)
      for (int x = 0; x < width && bad < 5; ++x) {
        const uint32_t want = want_at(x, y);
        const uint32_t have = got.px[static_cast<size_t>(y) * got.width + x];
        int worst = 0;
        for (int s : {0, 8, 16})
          worst = std::max(worst, std::abs(int((want >> s) & 0xFF) - int((have >> s) & 0xFF)));
        if (worst <= 2) continue;
        if (between_neighbours(x, y, have)) {
          ++edge;
          continue;
        }
        ADD_FAILURE() << "at " << x << "," << y << std::hex << " want " << want << " have " << have;
        ++bad;
      }
    // Edge pixels are a thin line round each shape, not whole areas.
    EXPECT_LT(edge, width * height / 200);
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
  }
}

TEST_F(PrinterDcTest, CopiesDuplexAndGrayGoIntoTheFileAndTheQueuesOptions) {
  const auto dm = Devmode(DM_COPIES | DM_COLLATE | DM_DUPLEX | DM_COLOR | DM_PRINTQUALITY, 0, 0, 2,
                          DMDUP_VERTICAL, DMCOLOR_MONOCHROME);
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, dm.data());
  ASSERT_NE(dc, nullptr);
  const std::string file = Path("copies.pdf");
  ASSERT_GT(StartDoc(dc, file), 0);
  ASSERT_GT(StartPage(dc), 0);
  Draw(dc, 0);  // in colour, which the monochrome settings print gray
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  const std::string bytes = ReadFile(file);
  EXPECT_NE(bytes.find("/NumCopies 2"), std::string::npos);
  EXPECT_NE(bytes.find("/Duplex /DuplexFlipLongEdge"), std::string::npos);
  EXPECT_NE(bytes.find("/DeviceGray"), std::string::npos);
  // The title and the session clock's time as the document's information.
  EXPECT_NE(bytes.find("/Title <FEFF005200650070006F00720074>"), std::string::npos);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char date[64];
  std::snprintf(date, sizeof date, "/CreationDate (D:%04u%02u%02u", now.wYear, now.wMonth,
                now.wDay);
  EXPECT_NE(bytes.find(date), std::string::npos) << date;
  EXPECT_NE(Shell("pdfinfo '" + file + "' 2>&1").find("Title:           Report\n"),
            std::string::npos);

  // The same to the queue: the options go with the job.
  const int job = StartDoc(dc, "", u"Queued");
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  EXPECT_EQ(JobStatus(job), JOB_STATUS_SPOOLING);
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_EQ(JobStatus(job), JOB_STATUS_PRINTED);
  const auto jobs = printers.Jobs();
  // The file's job is listed too, with its output and bytes.
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].output, file);
  EXPECT_EQ(jobs[0].title, "Report");
  EXPECT_EQ(jobs[0].state, 9);
  EXPECT_EQ(jobs[0].bytes, bytes);
  EXPECT_EQ(jobs[1].output, "");
  EXPECT_EQ(jobs[1].id, job);
  EXPECT_EQ(jobs[1].title, "Queued");
  EXPECT_EQ(jobs[1].format, "application/pdf");
  EXPECT_EQ(jobs[1].Option("copies"), "2");
  EXPECT_EQ(jobs[1].Option("sides"), "two-sided-long-edge");
  EXPECT_EQ(jobs[1].Option("multiple-document-handling"), "separate-documents-collated-copies");
  EXPECT_EQ(jobs[1].Option("print-color-mode"), "monochrome");
  EXPECT_EQ(jobs[1].Option("media"), "iso_a4_210x297mm");
  EXPECT_EQ(jobs[1].Option("printer-resolution"), "300dpi");  // the record names one
  EXPECT_EQ(jobs[1].Option("print-scaling"), "none");
  EXPECT_EQ(jobs[1].Option("media-source"), "");  // the automatic tray
  EXPECT_EQ(jobs[1].bytes.substr(0, 5), "%PDF-");
  DeleteDC(dc);

  // Two runs give the same bytes.
  HDC again = CreateDCW(u"winspool", u"Office", nullptr, dm.data());
  const std::string second = Path("copies2.pdf");
  StartDoc(again, second);
  StartPage(again);
  Draw(again, 0);
  EndPage(again);
  EndDoc(again);
  DeleteDC(again);
  EXPECT_EQ(ReadFile(second), bytes);
}

// Each page's image is cut to the box of its ink, at whole pixels of the
// raster, and a blank page has none: rendered at the printer's resolution
// the file gives back the very raster drawn, on paper whose size is whole
// pixels there (Letter at 300 dpi).
TEST_F(PrinterDcTest, PageImagesHoldTheirInkAndPrintTheRasterDrawn) {
  const auto letter = Devmode(DM_PAPERSIZE, DMPAPER_LETTER, DMORIENT_PORTRAIT);
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, letter.data());
  ASSERT_NE(dc, nullptr);
  const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  ASSERT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 2550);
  const std::string file = Path("ink.pdf");
  ASSERT_GT(StartDoc(dc, file), 0);
  auto fill = [&](RECT r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  };
  ASSERT_GT(StartPage(dc), 0);
  Draw(dc, 0);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);  // blank
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);  // ink on the printable area's last column and row
  fill(RECT{w - 7, h - 5, w, h}, RGB(0, 90, 0));
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);  // only gray, from the first pixel to the last
  fill(RECT{0, 0, 3, 2}, RGB(90, 90, 90));
  fill(RECT{400, 900, 433, 1000}, RGB(0, 0, 0));
  SetPixel(dc, w - 1, h - 1, RGB(254, 254, 254));
  ASSERT_GT(EndPage(dc), 0);
  // Noise, which goes out without the predictor, over more rows than one
  // piece of the stream holds.
  ASSERT_GT(StartPage(dc), 0);
  const int noise_rows = 1200;
  std::vector<uint32_t> noise(static_cast<size_t>(w) * noise_rows);
  std::mt19937 random(11);
  for (auto& p : noise) p = random() & 0xFFFFFF;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -noise_rows;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  SetDIBitsToDevice(dc, 0, 300, w, noise_rows, 0, 0, 0, noise_rows, noise.data(), &bi,
                    DIB_RGB_COLORS);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  const std::string bytes = ReadFile(file);
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("/Subtype /Image"), 4);
  EXPECT_EQ(count("/ColorSpace /DeviceGray"), 1);
  // The corner's 7 x 5 pixels widened to whole points: 25 pixels at 300 dpi.
  EXPECT_NE(bytes.find("/Width 25 /Height 25 /ColorSpace /DeviceRGB"), std::string::npos);
  EXPECT_NE(bytes.find("/Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                       " /ColorSpace /DeviceGray"),
            std::string::npos);
  int status = -1;
  Shell("qpdf --check '" + file + "' 2>&1", &status);
  EXPECT_EQ(status, 0);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].pages.size(), 5u);
  // Ghostscript, as a queue's filter would render it (mutool smooths small
  // images and Poppler large ones).
  const std::string base = Path("ink");
  Shell("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=ppmraw -r300 -sOutputFile='" + base +
            "-%d.ppm' '" + file + "' 2>&1",
        &status);
  ASSERT_EQ(status, 0);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const Ppm got = ReadPpm(base + "-" + std::to_string(k + 1) + ".ppm");
    ASSERT_EQ(got.width, 2550);
    ASSERT_EQ(got.height, 3300);
    const plat::test::FakePage& page = jobs[0].pages[static_cast<size_t>(k)];
    const std::vector<uint32_t> drawn = page.Pixels();
    int bad = 0;
    for (int y = 0; y < got.height && bad < 5; ++y)
      for (int x = 0; x < got.width && bad < 5; ++x) {
        const int px = x - page.offset_x, py = y - page.offset_y;
        const bool printable = px >= 0 && py >= 0 && px < page.width && py < page.height;
        const uint32_t want =
            printable ? drawn[static_cast<size_t>(py) * page.width + px] : 0xFFFFFF;
        const uint32_t have = got.px[static_cast<size_t>(y) * got.width + x];
        if (want == have) continue;
        ADD_FAILURE() << "at " << x << "," << y << std::hex << " want " << want << " have " << have;
        ++bad;
      }
  }
}

// A colour job's page with only gray pixels keeps one channel; a page
// with colour keeps three.
TEST_F(PrinterDcTest, AllGrayPagesKeepOneChannel) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  const std::string file = Path("gray.pdf");
  ASSERT_GT(StartDoc(dc, file), 0);
  for (COLORREF color : {RGB(0, 0, 0), RGB(128, 128, 128), RGB(200, 10, 10)}) {
    ASSERT_GT(StartPage(dc), 0);
    HBRUSH brush = CreateSolidBrush(color);
    RECT r{100, 100, 400, 300};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const std::string bytes = ReadFile(file);
  auto count = [&](const std::string& what) {
    int n = 0;
    for (size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("/ColorSpace /DeviceGray"), 2);
  EXPECT_EQ(count("/ColorSpace /DeviceRGB"), 1);
  // The gray pages render as drawn.
  const std::string base = Path("gray");
  int status = -1;
  Shell("pdftoppm -r 30 '" + file + "' '" + base + "'", &status);
  ASSERT_EQ(status, 0);
  const Ppm second = ReadPpm(base + "-2.ppm");
  ASSERT_GT(second.width, 40);
  const uint32_t px =
      second.px[static_cast<size_t>((50 + 200) / 10) * second.width + (50 + 250) / 10];
  for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>((px >> shift) & 0xFF), 128, 2);
}

// Smooth pages go out behind PNG predictors, which pay there; noise,
// where they do not, goes out plain. Both render as drawn.
TEST_F(PrinterDcTest, PagePredictorsAreUsedWhereTheyPay) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
  const std::string file = Path("predicted.pdf");
  ASSERT_GT(StartDoc(dc, file), 0);
  // A horizontal colour ramp.
  ASSERT_GT(StartPage(dc), 0);
  for (int x = 0; x < w; x += 2) {
    HBRUSH brush = CreateSolidBrush(RGB(x * 255 / w, 255 - x * 255 / w, 128));
    RECT r{x, 0, x + 2, h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  ASSERT_GT(EndPage(dc), 0);
  // Noise over the whole page.
  ASSERT_GT(StartPage(dc), 0);
  std::vector<uint32_t> noise(static_cast<size_t>(w) * h);
  std::mt19937 random(7);
  for (auto& p : noise) p = random() & 0xFFFFFF;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, noise.data(), &bi, DIB_RGB_COLORS);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const std::string bytes = ReadFile(file);
  size_t first =
      bytes.find("/DecodeParms << /Predictor 15 /Colors 3 /Columns " + std::to_string(w));
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(bytes.find("/DecodeParms", first + 1), std::string::npos);  // the noise page: plain
  const std::string base = Path("predicted");
  int status = -1;
  Shell("pdftoppm -f 1 -l 1 -r 30 '" + file + "' '" + base + "'", &status);
  ASSERT_EQ(status, 0);
  const Ppm ramp = ReadPpm(base + "-1.ppm");
  ASSERT_GT(ramp.width, 100);
  // Probes away from the margins: red rises and green falls left to right.
  const uint32_t left = ramp.px[static_cast<size_t>(ramp.height / 2) * ramp.width + ramp.width / 4];
  const uint32_t right =
      ramp.px[static_cast<size_t>(ramp.height / 2) * ramp.width + 3 * ramp.width / 4];
  EXPECT_LT((left >> 16) & 0xFF, (right >> 16) & 0xFF);
  EXPECT_GT((left >> 8) & 0xFF, (right >> 8) & 0xFF);
  EXPECT_NEAR(static_cast<int>(left & 0xFF), 128, 2);
}

TEST_F(PrinterDcTest, AWorkerPrintsOnADcMadeHereWhileThisThreadPollsTheJob) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  std::atomic<int> job{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    job = StartDoc(dc, "", u"Threaded");
    for (int page = 0; page < 3 && job > 0; ++page) {
      StartPage(dc);
      Draw(dc, page);
      EndPage(dc);
    }
    EndDoc(dc);
    done = true;
  });
  std::vector<DWORD> seen;
  while (!done) {
    if (job > 0) {
      const DWORD status = JobStatus(job);
      if (seen.empty() || seen.back() != status) seen.push_back(status);
    }
    std::this_thread::yield();
  }
  worker.join();
  ASSERT_GT(job, 0);
  seen.push_back(JobStatus(job));
  // Spooling while the pages go, printed at the end; nothing else.
  EXPECT_EQ(seen.back(), JOB_STATUS_PRINTED);
  for (DWORD s : seen) EXPECT_TRUE(s == JOB_STATUS_SPOOLING || s == JOB_STATUS_PRINTED) << s;
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].bytes.substr(0, 5), "%PDF-");
  DeleteDC(dc);
}

TEST_F(PrinterDcTest, PrintingToFileAsksForThePathAndBeforeReplacingAFile) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  const std::string file = Path("asked.pdf");
  const std::u16string wide(file.begin(), file.end());
  struct Case {
    const char* what;
    std::u16string typed;
    int replace;  // the answer to "replace?", 0 when not asked
    bool printed;
  };
  const Case cases[] = {
      {"a new file", wide, 0, true},
      {"cancelled", u"", 0, false},
      {"an existing file replaced", wide, IDYES, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::test::AnswerPrintToFile(ui, c.typed);
    if (c.replace) plat::test::AnswerMessageBox(ui, plat::test::WindowMatch{}, c.replace);
    const int job = StartDoc(dc, "FILE:");
    if (!c.printed) {
      EXPECT_EQ(job, SP_ERROR);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
      continue;
    }
    ASSERT_GT(job, 0);
    StartPage(dc);
    EndPage(dc);
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(ReadFile(file).substr(0, 5), "%PDF-");
  }
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(plat::test::MessageBoxText(boxes[0]).find("already exists."), std::string::npos)
      << plat::test::MessageBoxText(boxes[0]);
  DeleteDC(dc);
}

BOOL RefuseAbortProc(HDC, int) { return FALSE; }

TEST_F(PrinterDcTest, AbortsLeaveNoFileAndADeletedJob) {
  enum How { kAbortDoc, kDeleteDc, kAbortProc };
  for (How how : {kAbortDoc, kDeleteDc, kAbortProc}) {
    SCOPED_TRACE(how);
    HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
    const std::string file = Path("aborted.pdf");
    const int job = StartDoc(dc, file);
    ASSERT_GT(job, 0);
    ASSERT_GT(StartPage(dc), 0);
    if (how == kAbortDoc) {
      EXPECT_GT(AbortDoc(dc), 0);
      DeleteDC(dc);
    } else if (how == kDeleteDc) {
      DeleteDC(dc);
    } else {
      SetAbortProc(dc, RefuseAbortProc);
      EXPECT_EQ(EndPage(dc), SP_APPABORT);
      EXPECT_LE(EndDoc(dc), 0);
      DeleteDC(dc);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(JobStatus(job), JOB_STATUS_DELETED);
    // The fake printer's list shows the file's job cancelled.
    const auto jobs = printers.Jobs();
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(jobs.back().id, job);
    EXPECT_EQ(jobs.back().output, file);
    EXPECT_EQ(jobs.back().state, 7);
  }
}

int g_abort_calls = 0;
int g_refuse_at = 0;  // the call that answers FALSE; 0: none
BOOL CountingAbortProc(HDC, int) { return ++g_abort_calls != g_refuse_at; }

// A page of noise, which compresses to far more than 64 KiB.
void DrawNoise(HDC dc) {
  std::vector<uint32_t> pixels(512 * 512);
  uint32_t seed = 12345;
  for (auto& p : pixels) p = (seed = seed * 1664525 + 1013904223) >> 8;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 512;
  bi.bmiHeader.biHeight = -512;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  StretchDIBits(dc, 0, 0, 512, 512, 0, 0, 512, 512, pixels.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
}

// The abort procedure is asked at StartPage, at EndPage and while a long
// page goes out; whichever call it refuses ends the job there.
TEST_F(PrinterDcTest, TheAbortProcedureIsAskedAtPagesAndDuringLongWrites) {
  struct Case {
    int refuse_at;
    bool start_page_fails;  // else EndPage fails (or, with 0, nothing)
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE(c.refuse_at);
    g_abort_calls = 0;
    g_refuse_at = c.refuse_at;
    HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
    const std::string file = Path("asked.pdf");
    const int job = StartDoc(dc, file);
    ASSERT_GT(job, 0);
    EXPECT_GT(SetAbortProc(dc, CountingAbortProc), 0);
    const int started = StartPage(dc);
    if (c.start_page_fails) {
      EXPECT_EQ(started, SP_APPABORT);
    } else {
      ASSERT_GT(started, 0);
      DrawNoise(dc);
      const int ended = EndPage(dc);
      if (c.refuse_at == 0) {
        EXPECT_GT(ended, 0);
        // StartPage, EndPage and once for each 64 KiB of the page.
        const auto written = std::filesystem::file_size(file);
        EXPECT_GT(written, 3u * 64 * 1024);
        EXPECT_GE(g_abort_calls, 2 + static_cast<int>(written / (64 * 1024)) - 1);
        EXPECT_GT(EndDoc(dc), 0);
      } else {
        EXPECT_EQ(ended, SP_APPABORT);
        EXPECT_EQ(g_abort_calls, c.refuse_at);
      }
    }
    if (c.refuse_at) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
      EXPECT_LE(EndDoc(dc), 0);
      EXPECT_FALSE(std::filesystem::exists(file));
      EXPECT_EQ(JobStatus(job), JOB_STATUS_DELETED);
    }
    DeleteDC(dc);
  }
}

// A job with no page prints nothing: the queue's job is cancelled, a file
// is left empty.
TEST_F(PrinterDcTest, AJobWithoutPagesLeavesAnEmptyFileAndNoQueueJob) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  const std::string file = Path("empty.pdf");
  ASSERT_GT(StartDoc(dc, file), 0);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  const int job = StartDoc(dc, "");
  ASSERT_GT(job, 0);
  EXPECT_GT(EndDoc(dc), 0);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].output, file);  // printed, with nothing in it
  EXPECT_EQ(jobs[0].state, 9);
  EXPECT_TRUE(jobs[0].bytes.empty());
  EXPECT_TRUE(jobs[0].pages.empty());
  EXPECT_EQ(jobs[1].state, 7);
  EXPECT_EQ(JobStatus(job), JOB_STATUS_DELETED);
  DeleteDC(dc);
}

TEST_F(PrinterDcTest, AFullDiskFailsThePageAndEveryLaterCall) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  const int job = StartDoc(dc, "/dev/full");
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(EndPage(dc), SP_OUTOFDISK);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_LE(StartPage(dc), 0);
  EXPECT_LE(EndPage(dc), 0);
  EXPECT_LE(EndDoc(dc), 0);
  EXPECT_TRUE(JobStatus(job) & JOB_STATUS_ERROR);
  DeleteDC(dc);
}

// A queue that stops taking the job's bytes ends the job at the page that
// hit it: the page fails with a write fault, nothing later succeeds, and
// the job is never reported as printed.
TEST_F(PrinterDcTest, AQueueDroppingTheUploadFailsThePageAndEveryLaterCall) {
  FakePrinterOptions flaky;
  flaky.fail_after_bytes = 2000;
  printers.Add("Flaky", flaky);
  HDC dc = CreateDCW(u"winspool", u"Flaky", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  const int job = StartDoc(dc, "");
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  Draw(dc, 0);
  EXPECT_EQ(EndPage(dc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
  EXPECT_LE(StartPage(dc), 0);
  EXPECT_LE(EndPage(dc), 0);
  EXPECT_LE(EndDoc(dc), 0);
  DeleteDC(dc);
  const auto jobs = printers.Jobs();
  const auto it =
      std::find_if(jobs.begin(), jobs.end(), [&](const auto& j) { return j.id == job; });
  ASSERT_NE(it, jobs.end());
  EXPECT_NE(it->state, 9);
  EXPECT_LE(it->bytes.size(), 2000u);
}

// The queue sees every page as the DC drew it: the printable area's
// pixels, the paper turned with the page, the resolution and the offsets.
TEST_F(PrinterDcTest, TheQueueKeepsEachPagesRasterAndPaper) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  const int job = StartDoc(dc, "");
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  Draw(dc, 0);
  ASSERT_GT(EndPage(dc), 0);
  const auto letter = Devmode(DM_PAPERSIZE | DM_ORIENTATION, DMPAPER_LETTER, DMORIENT_LANDSCAPE);
  ASSERT_EQ(ResetDCW(dc, reinterpret_cast<const DEVMODEW*>(letter.data())), dc);
  ASSERT_GT(StartPage(dc), 0);
  Draw(dc, 1);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].history, (std::vector<int>{4, 9}));
  // No record chose a resolution for this DC until ResetDCW's.
  EXPECT_EQ(jobs[0].Option("printer-resolution"), "");
  EXPECT_EQ(jobs[0].Option("print-scaling"), "none");
  ASSERT_EQ(jobs[0].pages.size(), 2u);
  const plat::test::FakePage& a4 = jobs[0].pages[0];
  const plat::test::FakePage& letter_page = jobs[0].pages[1];
  EXPECT_EQ(a4.media, "iso_a4_210x297mm");
  EXPECT_FALSE(a4.landscape);
  EXPECT_EQ(a4.paper_width, 21000);
  EXPECT_EQ(a4.paper_length, 29700);
  EXPECT_EQ(a4.dpi_x, 300);
  EXPECT_EQ(a4.offset_x, 50);  // 4.23 mm at 300 dpi
  EXPECT_EQ(a4.width, 2480 - 100);
  EXPECT_EQ(letter_page.media, "na_letter_8.5x11in");
  EXPECT_TRUE(letter_page.landscape);
  EXPECT_EQ(letter_page.paper_width, 27940);
  EXPECT_EQ(letter_page.paper_length, 21590);
  EXPECT_GT(letter_page.width, letter_page.height);
  for (const plat::test::FakePage* page : {&a4, &letter_page}) {
    EXPECT_EQ(page->At(150, 150), 0xDC141Eu);  // the red rectangle
    EXPECT_EQ(page->At(50, 50), 0xFFFFFFu);
    EXPECT_EQ(page->At(600, 480), 0xFFFFFFu);  // the ellipse outside the clip
    EXPECT_EQ(page->At(600, 700), 0x0A28C8u);  // and inside it
    EXPECT_EQ(page->passthrough, "");
  }
  // The stretched bitmap moves down 100 pixels on the second page.
  EXPECT_EQ(a4.At(1250, 250), 0xFF0000u);
  EXPECT_EQ(letter_page.At(1250, 350), 0xFF0000u);
}

// The page raster is reused from sheet to sheet and made white only when
// something reaches it: a page drawn on nothing after a drawn page is white
// paper, and a drawing after it comes out as on the first sheet.
TEST_F(PrinterDcTest, EachSheetStartsWhiteWhateverThePageBeforeDrew) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  ASSERT_GT(StartDoc(dc, ""), 0);
  for (const bool drawn : {true, false, true}) {
    ASSERT_GT(StartPage(dc), 0);
    if (drawn) Draw(dc, 0);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].pages.size(), 3u);
  const std::vector<uint32_t> first = jobs[0].pages[0].Pixels();
  const std::vector<uint32_t> blank = jobs[0].pages[1].Pixels();
  ASSERT_FALSE(blank.empty());
  EXPECT_EQ(std::count(blank.begin(), blank.end(), 0xFFFFFFu),
            static_cast<std::ptrdiff_t>(blank.size()));
  EXPECT_EQ(jobs[0].pages[0].At(150, 150), 0xDC141Eu);
  EXPECT_TRUE(jobs[0].pages[2].Pixels() == first);
}

// The fake printer keeps each page's pixels exactly but in little room:
// rows of long runs, rows of single pixels (noise, alternating colours) and
// a run that ends at the last column read back as drawn, and a job of
// mostly white pages keeps a small part of one raw page.
TEST(FakePrinterPage, KeepsEveryPixelOfAPageInLittleRoom) {
  constexpr int kWidth = 301, kHeight = 40;
  std::vector<uint32_t> raster(static_cast<size_t>(kWidth) * kHeight, 0xFFFFFFFF);
  std::mt19937 noise(7);
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = raster.data() + static_cast<size_t>(y) * kWidth;
    if (y % 4 == 1)
      for (int x = 0; x < kWidth; ++x) row[x] = noise();  // the top byte is dropped
    if (y % 4 == 2)
      for (int x = 0; x < kWidth; ++x) row[x] = x % 2 ? 0x000000 : 0xFF0000;
    if (y % 4 == 3)
      for (int x = 100; x < kWidth; ++x) row[x] = 0x0A28C8;
  }
  plat::test::FakePage page;
  page.width = kWidth;
  page.height = kHeight;
  page.Keep(raster.data(), kWidth * 4);
  std::vector<uint32_t> expected(raster);
  for (uint32_t& p : expected) p &= 0xFFFFFF;
  EXPECT_EQ(page.Pixels(), expected);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(page.At(x, y), expected[static_cast<size_t>(y) * kWidth + x]) << x << "," << y;

  plat::test::FakePage blank;
  EXPECT_FALSE(blank.HasPixels());
  EXPECT_TRUE(blank.Pixels().empty());
}

TEST_F(PrinterDcTest, ALongPrintKeepsItsPagesInAFractionOfOneRawPage) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  ASSERT_GT(StartDoc(dc, ""), 0);
  constexpr int kPages = 6;
  for (int k = 0; k < kPages; ++k) {
    ASSERT_GT(StartPage(dc), 0);
    Draw(dc, k);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  ASSERT_EQ(jobs[0].pages.size(), static_cast<size_t>(kPages));
  size_t kept = 0;
  for (const plat::test::FakePage& page : jobs[0].pages) {
    kept += page.KeptBytes();
    EXPECT_EQ(page.At(150, 150), 0xDC141Eu);
    EXPECT_EQ(page.At(600, 700), 0x0A28C8u);
  }
  EXPECT_EQ(jobs[0].pages[5].At(1250, 750), 0xFF0000u);
  const size_t raw_page = static_cast<size_t>(jobs[0].pages[0].width) * jobs[0].pages[0].height * 4;
  EXPECT_LT(kept, raw_page / 20);
}

// The fake queue's failure switches end a job where a real queue would:
// a refused job at StartDocW, a dropped upload at the page that hits it,
// a cancel from outside at the EndPage after it; nothing later succeeds
// and the job never completes.
TEST_F(PrinterDcTest, FailureSwitchesEndTheJobWhereAQueueWould) {
  struct Case {
    const char16_t* name;
    bool refuse;
    int fail_after_pages, cancel_after_pages;
    int failing_page;  // 0: StartDocW fails
    int answer;
    DWORD error;
    DWORD status;  // GetJobW's answer after the failure
    std::vector<int> history;
  };
  const Case cases[] = {
      {u"Refusing", true, -1, -1, 0, SP_ERROR, ERROR_INVALID_PRINTER_STATE, 0, {}},
      {u"Dropping", false, 1, -1, 2, SP_ERROR, ERROR_WRITE_FAULT, JOB_STATUS_ERROR, {4}},
      {u"Cancelling",
       false,
       -1,
       2,
       3,
       SP_USERABORT,
       ERROR_PRINT_CANCELLED,
       JOB_STATUS_DELETED,
       {4, 7}},
  };
  for (const Case& c : cases) {
    const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
    SCOPED_TRACE(name);
    FakePrinterOptions o;
    o.refuse_jobs = c.refuse;
    o.fail_after_pages = c.fail_after_pages;
    o.cancel_after_pages = c.cancel_after_pages;
    printers.Add(name, o);
    HDC dc = CreateDCW(u"winspool", c.name, nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    const int job = StartDoc(dc, "");
    if (c.failing_page == 0) {
      EXPECT_EQ(job, c.answer);
      EXPECT_EQ(GetLastError(), c.error);
      DeleteDC(dc);
      continue;
    }
    ASSERT_GT(job, 0);
    for (int page = 1; page < c.failing_page; ++page) {
      ASSERT_GT(StartPage(dc), 0);
      Draw(dc, page);
      ASSERT_GT(EndPage(dc), 0) << page;
    }
    ASSERT_GT(StartPage(dc), 0);
    Draw(dc, c.failing_page);
    EXPECT_EQ(EndPage(dc), c.answer);
    EXPECT_EQ(GetLastError(), c.error);
    WCHAR wide[32] = {};
    std::copy(name.begin(), name.end(), wide);
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(wide, &h, nullptr));
    DWORD needed = 0;
    GetJobW(h, static_cast<DWORD>(job), 2, nullptr, 0, &needed);
    std::vector<uint8_t> info(needed);
    ASSERT_TRUE(GetJobW(h, static_cast<DWORD>(job), 2, info.data(), needed, &needed));
    EXPECT_TRUE(reinterpret_cast<JOB_INFO_2W*>(info.data())->Status & c.status);
    ClosePrinter(h);
    EXPECT_LE(StartPage(dc), 0);
    EXPECT_LE(EndPage(dc), 0);
    EXPECT_LE(EndDoc(dc), 0);
    DeleteDC(dc);
    for (const auto& j : printers.Jobs())
      if (j.id == job) {
        EXPECT_EQ(j.pages.size(), static_cast<size_t>(c.failing_page - 1));
        EXPECT_EQ(std::vector<int>(j.history.begin(), j.history.begin() + c.history.size()),
                  c.history);
        EXPECT_EQ(std::count(j.history.begin(), j.history.end(), 9), 0);
      }
  }
}

TEST_F(PrinterDcTest, QueueJobsFailOnARefusingQueueAndStopWhenCancelled) {
  HDC dc = CreateDCW(u"winspool", u"Office", nullptr, nullptr);
  printers.SetState("Office", 3, {}, false);
  EXPECT_LE(StartDoc(dc, ""), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_STATE));
  printers.SetState("Office", 3, {}, true);
  const int job = StartDoc(dc, "");
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  printers.Cancel(job);
  EXPECT_EQ(EndPage(dc), SP_USERABORT);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_EQ(JobStatus(job), JOB_STATUS_DELETED);
  EXPECT_LE(StartPage(dc), 0);
  EXPECT_LE(EndDoc(dc), 0);
  // A cancel after the last page is noticed at EndDoc.
  const int late = StartDoc(dc, "");
  ASSERT_GT(late, 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  printers.Cancel(late);
  EXPECT_EQ(EndDoc(dc), SP_USERABORT);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_EQ(JobStatus(late), JOB_STATUS_DELETED);
  DeleteDC(dc);

  // Unknown jobs, and the calls' gdi32 rows.
  WCHAR name[] = u"Office";
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(name, &h, nullptr));
  DWORD needed = 0;
  EXPECT_FALSE(GetJobW(h, 9999, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ClosePrinter(h);
  HMODULE gdi32 = LoadLibraryW(u"gdi32.dll");
  for (const char* fn :
       {"StartDocW", "StartPage", "EndPage", "EndDoc", "AbortDoc", "SetAbortProc", "ResetDCW"})
    EXPECT_NE(GetProcAddress(gdi32, fn), nullptr) << fn;
}

}  // namespace

}  // namespace printer_dc_test
