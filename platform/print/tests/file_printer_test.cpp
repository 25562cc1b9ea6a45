// The printer of our own on a machine whose scheduler does not run: it is
// the list's only printer and the default, and a DC on it writes each job
// to the file the user names, as PDF or, for a ".ps" name, PostScript, also
// when the job is spooled on a worker thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"

namespace file_printer_test {

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FilePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // libcups reads CUPS_SERVER once per thread: the test's threads are new.
    setenv("CUPS_SERVER", "/tmp/pagory-no-scheduler/cups.sock", 1);
    plat::InitPrinting();
    plat::SetPrinterBackend(nullptr);
    dir_ =
        std::filesystem::temp_directory_path() / ("pagory_fileprinter_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    plat::SetPrinterBackend(nullptr);
    unsetenv("CUPS_SERVER");
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Two pages, each a black box, printed on the file printer; the prompt is
  // answered with `file`.
  bool PrintTwoPages(const std::string& file, bool on_worker) {
    plat::test::AnswerPrintToFile(ui, plat::FileNameToUtf16(file));
    HDC dc = CreateDCW(u"winspool", u"Print to File", nullptr, nullptr);
    if (!dc) return false;
    std::atomic<bool> printed{false}, ended{false};
    auto job = [&] {
      DOCINFOW doc{};
      doc.cbSize = sizeof doc;
      doc.lpszDocName = u"Report";
      if (StartDocW(dc, &doc) > 0) {
        for (int page = 0; page < 2; ++page) {
          StartPage(dc);
          Rectangle(dc, 100, 100, 400, 400);
          EndPage(dc);
        }
        printed = EndDoc(dc) > 0;
      }
      ended = true;
    };
    if (on_worker) {
      // The spooling thread waits while this thread, whose window is on
      // screen, shows the prompt.
      HWND window = ui.CreateTopLevel(u"Printing", nullptr, RECT{0, 0, 300, 200});
      std::thread worker(job);
      ui.RunUntil([&] { return ended.load(); }, std::chrono::seconds(20));
      worker.join();
      DestroyWindow(window);
    } else {
      job();
    }
    DeleteDC(dc);
    return printed;
  }

  plat::test::UiSession ui;
  std::filesystem::path dir_;
};

TEST_F(FilePrinterTest, WithoutASchedulerTheFilePrinterIsTheOnlyPrinterAndTheDefault) {
  DWORD needed = 0, returned = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0, &needed,
                &returned);
  std::vector<uint8_t> buffer(needed);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2,
                            buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 1u);
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(std::u16string(info->pPrinterName), u"Print to File");
  EXPECT_EQ(std::u16string(info->pPortName), u"FILE:");
  EXPECT_TRUE(info->Attributes & PRINTER_ATTRIBUTE_DEFAULT);
  WCHAR name[64];
  DWORD size = 64;
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(std::u16string(name), u"Print to File");
  // Papers to choose from, a file having no unprintable border.
  EXPECT_GE(DeviceCapabilitiesW(u"Print to File", nullptr, DC_PAPERS, nullptr, nullptr), 5);
}

TEST_F(FilePrinterTest, AJobGoesToTheNamedFileAsPdfOrPostScript) {
  const struct {
    const char* name;
    bool on_worker;
    const char* start;
  } cases[] = {
      {"job.pdf", false, "%PDF-"},
      {"job.PS", false, "%!PS-Adobe-3.0"},
      {"worker.pdf", true, "%PDF-"},
      {"caf\xe9.pdf", false, "%PDF-"},  // a name's byte that is not UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PrintTwoPages(Path(c.name), c.on_worker));
    const std::string bytes = ReadFile(Path(c.name));
    EXPECT_EQ(bytes.rfind(c.start, 0), 0u) << bytes.substr(0, 40);
  }
  EXPECT_NE(ReadFile(Path("job.PS")).find("%%Pages: 2"), std::string::npos);
}

TEST_F(FilePrinterTest, CancellingThePromptPrintsNothing) {
  plat::test::AnswerPrintToFile(ui, u"");
  HDC dc = CreateDCW(u"winspool", u"Print to File", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = u"Report";
  EXPECT_EQ(StartDocW(dc, &doc), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
  DeleteDC(dc);
}

}  // namespace

}  // namespace file_printer_test
