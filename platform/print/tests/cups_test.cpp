// The CUPS backend, the default one: with no scheduler answering, the
// printer calls answer within the time-out, with the file printer alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace cups_test {

namespace {

TEST(CupsBackendTest, NoSchedulerLeavesTheFilePrinterAloneWithinTheTimeOut) {
  // libcups reads CUPS_SERVER once per thread: a fresh thread sees this one.
  setenv("CUPS_SERVER", "/tmp/pagory-no-scheduler/cups.sock", 1);
  plat::SetPrinterBackend(nullptr);
  BOOL listed = FALSE;
  DWORD returned = 0;
  DWORD size = 64;
  WCHAR name[64] = {};
  BOOL defaulted = FALSE;
  const auto start = std::chrono::steady_clock::now();
  std::thread([&] {
    DWORD needed = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 1, nullptr, 0, &needed,
                  &returned);
    std::vector<BYTE> buffer(needed);
    listed = EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 1, buffer.data(),
                           needed, &needed, &returned);
    defaulted = GetDefaultPrinterW(name, &size);
  }).join();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  unsetenv("CUPS_SERVER");
  EXPECT_TRUE(listed);
  EXPECT_EQ(returned, 1u);
  EXPECT_TRUE(defaulted);
  EXPECT_EQ(std::u16string(name), u"Print to File");
  EXPECT_LT(elapsed, std::chrono::seconds(11));
}

}  // namespace

}  // namespace cups_test

#ifdef PAGORY_HAVE_CUPS
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/ppm_image.h"
#include "platform/testing/private_cups.h"

namespace cups_test {

namespace {

std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : u"(null)"; }
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class PrivateCupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!cups.Skip().empty()) GTEST_SKIP() << cups.Skip();
    ps_file = cups.AddPostScriptQueue("PsQueue");
    pdf_file = cups.AddPdfQueue("PdfQueue");
    ASSERT_FALSE(ps_file.empty());
    ASSERT_FALSE(pdf_file.empty());
  }
  std::vector<uint8_t> Level2() {
    DWORD needed = 0, returned = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed,
                  &returned);
    std::vector<uint8_t> buffer(needed);
    EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2,
                              buffer.data(), needed, &needed, &returned));
    buffer.resize(returned * sizeof(PRINTER_INFO_2W) <= buffer.size() ? buffer.size() : 0);
    count = returned;
    return buffer;
  }
  const PRINTER_INFO_2W* Find(const std::vector<uint8_t>& buffer, const char16_t* name) {
    for (DWORD k = 0; k < count; ++k) {
      const auto* r = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data()) + k;
      if (Str(r->pPrinterName) == name) return r;
    }
    return nullptr;
  }

  plat::test::PrivateCups cups;
  std::string ps_file, pdf_file;
  DWORD count = 0;
};

TEST_F(PrivateCupsTest, QueuesListAsTheSchedulerNamesThem) {
  const auto buffer = Level2();
  std::string names;
  for (DWORD k = 0; k < count; ++k) {
    const auto* r = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data()) + k;
    const std::u16string n = Str(r->pPrinterName);
    names += std::string(n.begin(), n.end()) + "\n";
  }
  // The scheduler's queues, then the file printer of our own.
  EXPECT_EQ(names, cups.Run("lpstat -e") + "Print to File\n");
  const PRINTER_INFO_2W* ps = Find(buffer, u"PsQueue");
  const PRINTER_INFO_2W* pdf = Find(buffer, u"PdfQueue");
  ASSERT_NE(ps, nullptr);
  ASSERT_NE(pdf, nullptr);
  EXPECT_EQ(Str(ps->pPortName), Wide("file://" + ps_file));
  EXPECT_EQ(Str(ps->pDriverName), u"Generic PostScript Printer");
  EXPECT_EQ(Str(pdf->pDriverName), u"Generic PDF Printer");
  EXPECT_TRUE(ps->Attributes & PRINTER_ATTRIBUTE_LOCAL);

  // One paper per PageSize choice of the queue's PPD (read from the
  // scheduler's folder: lpoptions -l cannot reach a scheduler on a socket).
  int status = -1;
  const std::string choices =
      cups.Run("grep -c '^\\*PageSize ' '" + cups.folder() + "/ppd/PsQueue.ppd'", &status);
  ASSERT_EQ(status, 0) << choices;
  EXPECT_EQ(DeviceCapabilitiesW(u"PsQueue", nullptr, DC_PAPERS, nullptr, nullptr),
            std::atoi(choices.c_str()));

  // The scheduler's default.
  cups.Run("lpadmin -d PdfQueue", &status);
  ASSERT_EQ(status, 0);
  WCHAR name[64];
  DWORD size = 64;
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(Str(name), u"PdfQueue");

  // Paused and refusing queues.
  cups.Run("cupsdisable PsQueue");
  EXPECT_TRUE(Find(Level2(), u"PsQueue")->Status & PRINTER_STATUS_PAUSED);
  cups.Run("cupsenable PsQueue");
  cups.Run("cupsreject PsQueue");
  EXPECT_TRUE(Find(Level2(), u"PsQueue")->Status & PRINTER_STATUS_NOT_AVAILABLE);
  HDC dc = CreateDCW(u"winspool", u"PsQueue", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof(DOCINFOW), u"Refused", nullptr, nullptr, 0};
  EXPECT_LE(StartDocW(dc, &di), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_STATE));
  DeleteDC(dc);
}

TEST_F(PrivateCupsTest, TheUsersOwnSettingsShowInLevelNineOnly) {
  // libcups reads HOME once per thread: a fresh thread sees this scheduler's.
  auto paper = [&](DWORD level) {
    short code = -1;
    std::thread([&] {
      WCHAR name[] = u"PsQueue";
      HANDLE h = nullptr;
      if (!OpenPrinterW(name, &h, nullptr)) return;
      DWORD needed = 0;
      GetPrinterW(h, level, nullptr, 0, &needed);
      std::vector<uint8_t> buffer(needed);
      if (GetPrinterW(h, level, buffer.data(), needed, &needed)) {
        const DEVMODEW* dm = reinterpret_cast<PRINTER_INFO_9W*>(buffer.data())->pDevMode;
        code = dm ? dm->dmPaperSize : 0;
      }
      ClosePrinter(h);
    }).join();
    return code;
  };
  EXPECT_EQ(paper(9), 0);  // no settings of the user's own yet
  const short queue = paper(8);
  ASSERT_GT(queue, 0);
  const char* other = queue == DMPAPER_A4 ? "na_legal_8.5x14in" : "iso_a4_210x297mm";
  int status = -1;
  const std::string out = cups.Run(std::string("lpoptions -p PsQueue -o media=") + other, &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(paper(9), queue == DMPAPER_A4 ? DMPAPER_LEGAL : DMPAPER_A4);
  EXPECT_EQ(paper(8), queue);
}

TEST_F(PrivateCupsTest, ATwoPageJobReachesThePdfQueuesDevice) {
  HDC dc = CreateDCW(u"winspool", u"PdfQueue", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  const int offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX);
  const int offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
  DOCINFOW di{sizeof(DOCINFOW), u"Two pages", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &di);
  ASSERT_GT(job, 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    RECT r{100, 100, 400, 300};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // Wait (at most 20 s) for the scheduler to finish the job.
  std::string completed;
  for (int k = 0; k < 200; ++k) {
    completed = cups.Run("lpstat -W completed -o PdfQueue");
    if (completed.find("PdfQueue-" + std::to_string(job)) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(completed.find("PdfQueue-" + std::to_string(job)), std::string::npos) << completed;
  WCHAR name[] = u"PdfQueue";
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(name, &h, nullptr));
  DWORD needed = 0;
  GetJobW(h, static_cast<DWORD>(job), 2, nullptr, 0, &needed);
  std::vector<uint8_t> buffer(needed);
  ASSERT_TRUE(GetJobW(h, static_cast<DWORD>(job), 2, buffer.data(), needed, &needed));
  EXPECT_EQ(reinterpret_cast<JOB_INFO_2W*>(buffer.data())->Status, JOB_STATUS_PRINTED);
  ClosePrinter(h);
  const std::string pdf = plat::test::PrivateCups::PdfOfDeviceFile(pdf_file);
  ASSERT_FALSE(pdf.empty());
  const std::string extracted = cups.folder() + "/job.pdf";
  std::ofstream(extracted, std::ios::binary) << pdf;
  const std::string info = cups.Run("pdfinfo '" + extracted + "'");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 2) << info;
  // What the queue wrote, rendered at the device's resolution, shows the
  // rectangle where it was drawn: device pixels start at the printable
  // offset. Points a pixel or two off the edges allow for the renderer
  // rounding the paper to whole pixels.
  ASSERT_GT(dpi, 0);
  const std::string ppm_base = cups.folder() + "/page";
  int status = -1;
  cups.Run("pdftoppm -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile '" + extracted + "' '" +
               ppm_base + "'",
           &status);
  ASSERT_EQ(status, 0);
  const plat::test::PpmImage img = plat::test::ReadPpm(ppm_base + ".ppm");
  ASSERT_GT(img.width, offset_x + 500);
  ASSERT_GT(img.height, offset_y + 400);
  struct Probe {
    int x, y;
    bool black;
  };
  for (const Probe& p : {Probe{102, 102, true}, Probe{398, 298, true}, Probe{250, 200, true},
                         Probe{97, 200, false}, Probe{403, 200, false}, Probe{250, 97, false},
                         Probe{250, 303, false}, Probe{10, 10, false}}) {
    const uint32_t px = img.At(offset_x + p.x, offset_y + p.y);
    EXPECT_EQ(px, p.black ? 0x000000u : 0xFFFFFFu) << p.x << "," << p.y;
  }
}

// The DEVMODE's settings reach the printer: the queue's PJL header names
// the duplex mode, the binding and the paper, and the copies come out
// collated or not (the PDF queue makes its copies itself, so the pages in
// the device file show the order: page one is black, page two grey).
// The generic PDF queue's PPD names its colour models in lower case, so the
// scheduler's default colour mode is "monochrome"; the PPD's own default
// and *ColorDevice say colour. Its jobs printed gray.
TEST_F(PrivateCupsTest, TheGenericPdfQueuePrintsColour) {
  EXPECT_EQ(DeviceCapabilitiesW(u"PdfQueue", nullptr, DC_COLORDEVICE, nullptr, nullptr), 1);
  WCHAR queue[] = u"PdfQueue";
  const LONG size = DocumentPropertiesW(nullptr, nullptr, queue, nullptr, nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, queue, dm, nullptr, DM_OUT_BUFFER), IDOK);
  EXPECT_EQ(dm->dmColor, DMCOLOR_COLOR);
}

TEST_F(PrivateCupsTest, TheDevmodesSettingsReachTheDeviceFile) {
  struct Case {
    short duplex, paper, copies, collate;
    std::vector<std::string> pjl;
    std::string order;  // B black page, G grey page
  };
  const Case cases[] = {
      {DMDUP_VERTICAL,
       DMPAPER_LETTER,
       2,
       DMCOLLATE_TRUE,
       {"@PJL SET DUPLEX=ON", "@PJL SET BINDING=LONGEDGE", "@PJL SET PAPER=LETTER"},
       "BGBG"},
      {DMDUP_HORIZONTAL,
       DMPAPER_A4,
       2,
       DMCOLLATE_FALSE,
       {"@PJL SET DUPLEX=ON", "@PJL SET BINDING=SHORTEDGE", "@PJL SET PAPER=A4"},
       // Duplex copies are copies of sheets: both pages share one sheet,
       // so uncollated copies repeat the sheet and the order stays BGBG.
       "BGBG"},
      {DMDUP_SIMPLEX,
       DMPAPER_A4,
       2,
       DMCOLLATE_FALSE,
       {"@PJL SET DUPLEX=OFF", "@PJL SET PAPER=A4"},
       "BBGG"},
      {DMDUP_SIMPLEX,
       DMPAPER_A4,
       1,
       DMCOLLATE_TRUE,
       {"@PJL SET DUPLEX=OFF", "@PJL SET PAPER=A4"},
       "BG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order + " duplex " + std::to_string(c.duplex));
    WCHAR queue[] = u"PdfQueue";
    std::remove(pdf_file.c_str());
    const LONG size = DocumentPropertiesW(nullptr, nullptr, queue, nullptr, nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
    ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, queue, dm, nullptr, DM_OUT_BUFFER), IDOK);
    dm->dmFields = DM_DUPLEX | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
    dm->dmDuplex = c.duplex;
    dm->dmPaperSize = c.paper;
    dm->dmCopies = c.copies;
    dm->dmCollate = c.collate;
    HDC dc = CreateDCW(u"winspool", u"PdfQueue", nullptr, dm);
    ASSERT_NE(dc, nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const int offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY);
    DOCINFOW di{sizeof(DOCINFOW), u"Settings", nullptr, nullptr, 0};
    const int job = StartDocW(dc, &di);
    ASSERT_GT(job, 0);
    for (int brush : {BLACK_BRUSH, GRAY_BRUSH}) {
      ASSERT_GT(StartPage(dc), 0);
      RECT r{100, 100, 400, 300};
      FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(brush)));
      ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::string completed;
    for (int k = 0; k < 200; ++k) {
      completed = cups.Run("lpstat -W completed -o PdfQueue");
      if (completed.find("PdfQueue-" + std::to_string(job)) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(completed.find("PdfQueue-" + std::to_string(job)), std::string::npos) << completed;
    std::ifstream in(pdf_file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string header = bytes.substr(0, bytes.find("%PDF-"));
    for (const std::string& line : c.pjl) EXPECT_NE(header.find(line), std::string::npos) << line;
    const std::string extracted = cups.folder() + "/settings.pdf";
    std::ofstream(extracted, std::ios::binary)
        << plat::test::PrivateCups::PdfOfDeviceFile(pdf_file);
    // A tenth of the device resolution is enough to tell the pages apart.
    const std::string base = cups.folder() + "/settings";
    int status = -1;
    cups.Run("pdftoppm -r " + std::to_string(dpi / 10) + " '" + extracted + "' '" + base + "'",
             &status);
    ASSERT_EQ(status, 0);
    std::string order;
    for (size_t page = 1; page <= c.order.size() + 1; ++page) {
      const std::string ppm = base + "-" + std::to_string(page) + ".ppm";
      const plat::test::PpmImage img = plat::test::ReadPpm(ppm);
      std::remove(ppm.c_str());
      if (img.width == 0) break;
      const uint32_t px = img.At((offset_x + 250) / 10, (offset_y + 200) / 10);
      const auto grey = [](uint32_t v) {
        for (int shift : {0, 8, 16})
          if (((v >> shift) & 0xFF) < 0x60 || ((v >> shift) & 0xFF) > 0xA0) return false;
        return true;
      };
      order += px == 0 ? 'B' : grey(px) ? 'G' : '?';
    }
    EXPECT_EQ(order, c.order);
  }
}

// Copies through a PostScript queue: the job's comments request them and
// the queue makes them; the device is not asked for more copies.
TEST_F(PrivateCupsTest, CopiesReachThePostScriptQueuesDeviceFile) {
  WCHAR queue[] = u"PsQueue";
  const LONG size = DocumentPropertiesW(nullptr, nullptr, queue, nullptr, nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> buffer(static_cast<size_t>(size));
  auto* dm = reinterpret_cast<DEVMODEW*>(buffer.data());
  ASSERT_EQ(DocumentPropertiesW(nullptr, nullptr, queue, dm, nullptr, DM_OUT_BUFFER), IDOK);
  dm->dmFields = DM_COPIES | DM_COLLATE;
  dm->dmCopies = 2;
  dm->dmCollate = DMCOLLATE_TRUE;
  HDC dc = CreateDCW(u"winspool", u"PsQueue", nullptr, dm);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof(DOCINFOW), u"Copies", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &di);
  ASSERT_GT(job, 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    RECT r{100, 100, 400, 300};
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  std::string completed;
  for (int k = 0; k < 200; ++k) {
    completed = cups.Run("lpstat -W completed -o PsQueue");
    if (completed.find("PsQueue-" + std::to_string(job)) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(completed.find("PsQueue-" + std::to_string(job)), std::string::npos) << completed;
  std::ifstream in(ps_file, std::ios::binary);
  const std::string ps((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ps.find("%%Requirements: numcopies(2)"), std::string::npos) << ps.substr(0, 2000);
  // The queue makes the two copies (pages 1, 2, 1, 2); the device is not
  // asked for copies on top of them.
  std::vector<std::string> pages;
  for (size_t at = ps.find("\n%%Page: "); at != std::string::npos;
       at = ps.find("\n%%Page: ", at + 1))
    pages.push_back(ps.substr(at + 9, ps.find(' ', at + 9) - at - 9));
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "1", "2"}));
  EXPECT_EQ(ps.find("/NumCopies 2"), std::string::npos);
}

TEST_F(PrivateCupsTest, ACancelFromOutsideStopsTheJobAtTheNextPage) {
  HDC dc = CreateDCW(u"winspool", u"PdfQueue", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof(DOCINFOW), u"Cancelled", nullptr, nullptr, 0};
  const int job = StartDocW(dc, &di);
  ASSERT_GT(job, 0);
  ASSERT_GT(StartPage(dc), 0);
  ASSERT_GT(EndPage(dc), 0);
  int status = -1;
  cups.Run("cancel " + std::to_string(job), &status);
  ASSERT_EQ(status, 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(EndPage(dc), SP_USERABORT);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_CANCELLED));
  EXPECT_LE(EndDoc(dc), 0);
  WCHAR name[] = u"PdfQueue";
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(name, &h, nullptr));
  DWORD needed = 0;
  GetJobW(h, static_cast<DWORD>(job), 2, nullptr, 0, &needed);
  std::vector<uint8_t> buffer(needed);
  ASSERT_TRUE(GetJobW(h, static_cast<DWORD>(job), 2, buffer.data(), needed, &needed));
  EXPECT_TRUE(reinterpret_cast<JOB_INFO_2W*>(buffer.data())->Status & JOB_STATUS_DELETED);
  ClosePrinter(h);
  DeleteDC(dc);
}

}  // namespace
}  // namespace cups_test
#endif
