// The printer list over fake printers: records and status texts, driver
// names, the profile's default, the printer settings each level gives,
// device contexts, and paper matching by page size.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/framework/fw_app.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/framework_session.h"
#include "print/job/creader_printdocument.h"
#include "print/job/creader_printerlist.h"
#include "print/job/creader_printoptions.h"
#include "print/render/creader_printrunner.h"
#include "print/tests/print_test_util.h"

namespace printer_list_test {

using plat::test::FakePaper;
using plat::test::FakePrinterOptions;

class PrinterListTest : public ::testing::Test {
 protected:
  PrinterListTest() : printers(ui) {}

  plat::test::UiSession ui;
  plat::test::FakePrinters printers;
  print_test::MessageLog messages;
};

TEST_F(PrinterListTest, StatusBitsGiveTheirTextsInTableOrder) {
  const struct {
    DWORD status;
    const char16_t* text;
  } rows[] = {
      {0, u"Ready"},
      {0x81, u"Offline,paused"},
      {0x2, u"In an error state"},
      {0x8, u"Paper is jammed in the printer"},
      {0x400 | 0x200, u"Busy,printing"},
      {0x1000000 | 0x10000, u"In power save mode,warming up"},
      {0x800000, u"Status is unknown"},
      {0x100000, u"Has an error that requires the user to do something"},
      {0x02000000, u"Ready"},  // a bit outside the table
  };
  for (const auto& row : rows)
    EXPECT_EQ(std::u16string(CReader_PrinterList::StatusText(row.status, false)),
              std::u16string(row.text))
        << std::hex << row.status;
}

TEST_F(PrinterListTest, EnumerationKnowsNamesStatusesAndDrivers) {
  CReader_PrinterList list;
  EXPECT_FALSE(list.HasPrinters());
  EXPECT_FALSE(list.EnumeratePrinters());
  FakePrinterOptions office;
  office.make_and_model = "Generic PostScript Printer";
  office.is_default = true;
  printers.Add("Office", office);
  printers.Add("Photo");
  printers.Add("Remote");
  printers.SetState("Photo", 5, {"offline-report"});
  EXPECT_TRUE(list.HasPrinters());
  ASSERT_TRUE(list.EnumeratePrinters());
  std::vector<CKL_WideString> names;
  list.GetPrinterNames(names);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_TRUE(names[0] == u"Office");
  EXPECT_EQ(std::u16string(list.GetStatusText(u"Office")), u"Ready");
  EXPECT_EQ(std::u16string(list.GetStatusText(u"Photo")), u"Offline,paused");
  EXPECT_TRUE(list.GetStatusText(u"Nobody").IsEmpty());
  EXPECT_FALSE(list.GetDriverName(u"Office").IsEmpty());
  EXPECT_TRUE(list.GetDriverName(u"Nobody").IsEmpty());
  EXPECT_EQ(list.FindPrinter(u"office"), nullptr);  // exact names only
  EXPECT_EQ(std::u16string(Reader_GetProfileDefaultPrinter()), u"Office");
  printers.SetDefault("Photo");
  EXPECT_EQ(std::u16string(Reader_GetProfileDefaultPrinter()), u"Photo");
}

TEST_F(PrinterListTest, SettingsComeFromTheUserThenTheQueueThenTheApplication) {
  FakePrinterOptions options;
  options.defaults = {{"copies", "2"}};
  printers.Add("Office", options);
  printers.Add("Photo", options);
  printers.SetUserOptions("Photo", {{"copies", "4"}});
  CReader_PrinterList list;
  ASSERT_TRUE(list.EnumeratePrinters());
  CReader_PrinterList::Record* office = list.FindPrinter(u"Office");
  CReader_PrinterList::Record* photo = list.FindPrinter(u"Photo");
  ASSERT_TRUE(office && photo);
  list.PrepareDevMode(office);
  list.PrepareDevMode(photo);
  ASSERT_NE(office->GetDevMode(), nullptr);
  ASSERT_NE(photo->GetDevMode(), nullptr);
  EXPECT_EQ(office->GetDevMode()->dmCopies, 2);  // level 8: the queue's
  EXPECT_EQ(photo->GetDevMode()->dmCopies, 4);   // level 9: the user's
  EXPECT_EQ(office->devmode.size(),
            size_t(office->GetDevMode()->dmSize) + office->GetDevMode()->dmDriverExtra);

  // The application's printer settings win for the printer the view
  // prints on, and lend their paper to every other one.
  plat::test::TestApp app;
  std::vector<uint8_t> block = photo->devmode;
  auto* mode = reinterpret_cast<DEVMODEW*>(block.data());
  mode->dmCopies = 7;
  mode->dmPaperSize = DMPAPER_LETTER;
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, block.size());
  std::memcpy(GlobalLock(handle), block.data(), block.size());
  GlobalUnlock(handle);
  app.m_hDevMode = handle;
  print_test::FakePrintSource source(nullptr);
  source.printer = u"Photo";
  CReader_PrinterList chosen;
  chosen.SetPrintSource(&source);
  ASSERT_TRUE(chosen.EnumeratePrinters());
  chosen.PrepareDevMode(chosen.FindPrinter(u"Photo"));
  chosen.PrepareDevMode(chosen.FindPrinter(u"Office"));
  EXPECT_EQ(chosen.FindPrinter(u"Photo")->GetDevMode()->dmCopies, 7);
  EXPECT_EQ(chosen.FindPrinter(u"Office")->GetDevMode()->dmCopies, 2);
  EXPECT_EQ(chosen.FindPrinter(u"Office")->GetDevMode()->dmPaperSize, DMPAPER_LETTER);
  app.m_hDevMode = nullptr;
  GlobalFree(handle);
}

TEST_F(PrinterListTest, DeviceContextsAndTheirMessages) {
  printers.Add("Office");
  CReader_PrinterList list;
  ASSERT_TRUE(list.EnumeratePrinters());
  // Command-line printing fails quietly.
  EXPECT_EQ(list.CreatePrinterDC(CKL_WideString(), -1, DMBIN_AUTO), nullptr);
  EXPECT_EQ(list.CreatePrinterDC(u"Nobody", -1, DMBIN_AUTO), nullptr);
  EXPECT_TRUE(messages.Texts().empty());
  print_test::FakePrintSource source(nullptr);
  list.SetPrintSource(&source);
  EXPECT_EQ(list.CreatePrinterDC(CKL_WideString(), -1, DMBIN_AUTO), nullptr);
  EXPECT_EQ(list.CreatePrinterDC(u"Nobody", -1, DMBIN_AUTO), nullptr);
  EXPECT_EQ(messages.Texts(),
            (std::vector<std::u16string>{u"The printer name is invalid.",
                                         u"Could not get printer's information."}));
  ASSERT_EQ(list.CreatePrinterDC(u"Office", DMPAPER_LETTER, DMBIN_AUTO), &list);
  EXPECT_NE(list.GetSafeHdc(), nullptr);
  EXPECT_EQ(list.FindPrinter(u"Office")->GetDevMode()->dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(list.QueryPrinterKind(list.GetSafeHdc()), 0);
  // Added settings are a private copy.
  std::vector<uint8_t> block = list.FindPrinter(u"Office")->devmode;
  ASSERT_TRUE(list.AddPrinterSettings(u"Saved", reinterpret_cast<DEVMODEW*>(block.data())));
  block[0] ^= 1;
  EXPECT_NE(list.FindPrinter(u"Saved")->devmode, block);
  EXPECT_FALSE(list.AddPrinterSettings(CKL_WideString(), nullptr));
}

TEST_F(PrinterListTest, PagesMatchTheClosestPaperThatHoldsThem) {
  print_test::PrintCore core;
  print_test::TempDir dir;
  const std::string path = dir.Path("sizes.pdf");
  // 595 x 842, 842 x 595, 600 x 850, 2000 x 3000 (larger than every paper).
  print_test::WritePdf(path, {{"/MediaBox [0 0 595 842]", ""},
                              {"/MediaBox [0 0 842 595]", ""},
                              {"/MediaBox [0 0 600 850]", ""},
                              {"/MediaBox [0 0 2000 3000]", ""}});
  auto paper = [](const char* pwg) { return FakePaper{pwg, 0, 0, 0, 0}; };
  FakePrinterOptions a4_alone, a4_last, mixed;
  a4_alone.papers = {paper("iso_a4_210x297mm")};
  a4_alone.default_paper = "iso_a4_210x297mm";
  a4_last.papers = {paper("na_letter_8.5x11in"), paper("iso_a4_210x297mm")};
  a4_last.default_paper = "na_letter_8.5x11in";
  mixed.papers = {paper("iso_a5_148x210mm"), paper("iso_a4_210x297mm"), paper("jis_b4_257x364mm"),
                  paper("iso_a3_297x420mm")};
  mixed.default_paper = "iso_a4_210x297mm";
  printers.Add("Alone", a4_alone);
  printers.Add("Last", a4_last);
  printers.Add("Mixed", mixed);
  CReader_PrintDocument document(nullptr);
  ASSERT_TRUE(document.OpenFile(print_test::U16(path).c_str()));
  EXPECT_EQ(document.GetPaperCode(0), -1);
  CReader_PrintOptions options;
  CReader_PrinterList list;
  CReader_PrintRunner runner;
  runner.Setup(&options, &document, &list, nullptr);
  const struct {
    const char16_t* printer;
    int page;
    int expected;
  } cases[] = {
      {u"Alone", 0, DMPAPER_A4},
      {u"Alone", 1, DMPAPER_A4},
      {u"Last", 0, DMPAPER_A4},
      {u"Last", 1, DMPAPER_A4},
      {u"Mixed", 0, DMPAPER_A4},
      {u"Mixed", 1, DMPAPER_A4},
      // Slightly larger than A4: the smallest paper that holds it.
      {u"Mixed", 2, DMPAPER_B4},
      // Larger than every paper: the closest smaller one.
      {u"Mixed", 3, DMPAPER_A3},
      {u"Alone", 3, DMPAPER_A4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runner.MatchPaper(c.printer, c.page), c.expected)
        << std::string(c.printer, c.printer + 5) << " page " << c.page;
    EXPECT_EQ(document.GetPaperCode(c.page), c.expected);
  }
  EXPECT_EQ(runner.MatchPaper(CKL_WideString(), 0), -1);
  EXPECT_EQ(runner.MatchPaper(u"Nobody", 0), -1);
}

}  // namespace printer_list_test
