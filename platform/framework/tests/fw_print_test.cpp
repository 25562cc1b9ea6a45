// The framework's printing over fake printers: the application's printer
// selection and its setup command, and a view's print loop with its
// "Printing" dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/controls_api.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_gdi.h"
#include "platform/framework/fw_ids.h"
#include "platform/framework/fw_print_dialog.h"
#include "platform/framework/fw_print_info.h"
#include "platform/framework/tests/fw_doc_test_classes.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/print_dialog_session.h"
#include "print_ids.h"

namespace fwprint {
namespace {

using plat::test::FakePrinterOptions;
using plat::test::UiSession;

// The application of the program's setup command: the setup form with the
// flags it passes, no parent.
class PrintApp : public plat::test::TestApp {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }
  PrintApp() : plat::test::TestApp(u"PrintApp") {}
  void OnPrintSetup() {
    FwPrintDialog dialog(TRUE, 0x0014000C, nullptr);
    DoPrintDialog(&dialog);
  }
  // As the program reads the chosen printer's name: empty when none.
  std::u16string GetPrinterName() {
    if (!m_hDevNames) return u"";
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_hDevNames));
    std::u16string name = reinterpret_cast<const char16_t*>(names) + names->wDeviceOffset;
    GlobalUnlock(m_hDevNames);
    return name;
  }
  DEVMODEW Mode() {
    DEVMODEW dm{};
    if (const void* p = m_hDevMode ? GlobalLock(m_hDevMode) : nullptr) {
      std::memcpy(&dm, p, sizeof dm);
      GlobalUnlock(m_hDevMode);
    }
    return dm;
  }
};
constexpr FwCmdEntry kPrintAppCommands[] = {
    FwOnCommand<&PrintApp::OnPrintSetup>(ID_FILE_PRINT_SETUP),
};
const FwCmdMap PrintApp::kCommandMap{&FwApp::kCommandMap, kPrintAppCommands};

// Counts its runs and their errors.
class CountingDialog : public FwPrintDialog {
 public:
  CountingDialog() : FwPrintDialog(TRUE, 0x0014000C) {}
  INT_PTR DoModal() override {
    const INT_PTR answer = FwPrintDialog::DoModal();
    errors.push_back(answer == IDOK ? 0 : CommDlgExtendedError());
    return answer;
  }
  std::vector<DWORD> errors;
};

HGLOBAL Movable(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

class FwPrintTest : public ::testing::Test {
 protected:
  FwPrintTest() : printers(ui) {
    plat::RegisterSystemControls();
    FakePrinterOptions a;
    a.is_default = true;
    a.make_and_model = "Generic PDF Printer";
    printers.Add("A", a);
    FakePrinterOptions b;
    b.make_and_model = "Generic PostScript Printer";
    b.postscript_level = 3;
    printers.Add("B", b);
    FakePrinterOptions c;
    c.collate = false;
    printers.Add("C", c);
    boxes_before = plat::test::MessageBoxes(ui).size();
  }
  size_t NewBoxes() { return plat::test::MessageBoxes(ui).size() - boxes_before; }

  UiSession ui;
  plat::test::FakePrinters printers;
  size_t boxes_before = 0;
};

TEST_F(FwPrintTest, TheSetupCommandKeepsTheChosenPrinterAndRetriesWhenItIsGone) {
  PrintApp app;
  EXPECT_EQ(app.GetPrinterName(), u"");
  plat::test::AnswerPrintSetup(ui, {u"B", u"Letter", u"", DMORIENT_LANDSCAPE});
  EXPECT_TRUE(app.OnCmdMsg(ID_FILE_PRINT_SETUP, 0, nullptr, nullptr));
  EXPECT_EQ(app.GetPrinterName(), u"B");
  EXPECT_EQ(app.Mode().dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(app.Mode().dmOrientation, DMORIENT_LANDSCAPE);

  // B goes away: the saved choice is dropped and the dialog opens on the
  // default, with no message on the way.
  printers.Remove("B");
  std::u16string shown;
  ui.OnModal(plat::test::FromTemplate(IDD_PRINT_SETUP, GetModuleHandleW(u"user32.dll")),
             [&](UiSession& s, HWND d) {
               WCHAR text[64] = {};
               GetDlgItemTextW(d, IDC_PD_PRINTER, text, 64);
               shown = text;
               plat::test::PressButton(IDOK)(s, d);
             });
  CountingDialog dialog;
  EXPECT_EQ(app.DoPrintDialog(&dialog), IDOK);
  EXPECT_EQ(dialog.errors, (std::vector<DWORD>{PDERR_PRINTERNOTFOUND, 0}));
  EXPECT_EQ(shown, u"A");
  EXPECT_EQ(app.GetPrinterName(), u"A");
  EXPECT_EQ(NewBoxes(), 0u);
}

TEST_F(FwPrintTest, AHandBuiltSelectionIsWhereTheNextDialogStarts) {
  PrintApp app;
  // As a print dialog of the program hands its choice over: a zero-filled
  // movable DEVNAMES with the driver at offset 4, wDefault 0, and a copy of
  // the printer's DEVMODE.
  const std::u16string driver = u"Fake Printer", device = u"C", port = u"file:///dev/null";
  std::vector<char16_t> chars(4);
  chars.insert(chars.end(), driver.begin(), driver.end());
  chars.push_back(0);
  const WORD device_at = static_cast<WORD>(chars.size());
  chars.insert(chars.end(), device.begin(), device.end());
  chars.push_back(0);
  const WORD port_at = static_cast<WORD>(chars.size());
  chars.insert(chars.end(), port.begin(), port.end());
  chars.push_back(0);
  const DEVNAMES header{4, device_at, port_at, 0};
  std::memcpy(chars.data(), &header, sizeof header);
  WCHAR name[] = u"C";
  const LONG size = DocumentPropertiesW(nullptr, nullptr, name, nullptr, nullptr, 0);
  std::vector<uint8_t> mode(static_cast<size_t>(size));
  DocumentPropertiesW(nullptr, nullptr, name, reinterpret_cast<DEVMODEW*>(mode.data()), nullptr,
                      DM_OUT_BUFFER);
  reinterpret_cast<DEVMODEW*>(mode.data())->dmPaperSize = DMPAPER_LETTER;

  // Selecting twice frees the first pair.
  HGLOBAL first_names = Movable(chars.data(), chars.size() * 2);
  HGLOBAL first_mode = Movable(mode.data(), mode.size());
  app.SelectPrinter(first_names, first_mode);
  app.SelectPrinter(Movable(chars.data(), chars.size() * 2), Movable(mode.data(), mode.size()));
  EXPECT_EQ(GlobalSize(first_names), 0u);
  EXPECT_EQ(GlobalSize(first_mode), 0u);
  // The same blocks again are kept.
  app.SelectPrinter(app.m_hDevNames, app.m_hDevMode);
  EXPECT_NE(GlobalSize(app.m_hDevNames), 0u);

  std::u16string printer, paper;
  ui.OnModal(plat::test::FromTemplate(IDD_PRINT_SETUP, GetModuleHandleW(u"user32.dll")),
             [&](UiSession& s, HWND d) {
               WCHAR text[64] = {};
               GetDlgItemTextW(d, IDC_PD_PRINTER, text, 64);
               printer = text;
               GetDlgItemTextW(d, IDC_PD_PAPER, text, 64);
               paper = text;
               plat::test::PressButton(IDCANCEL)(s, d);
             });
  EXPECT_TRUE(app.OnCmdMsg(ID_FILE_PRINT_SETUP, 0, nullptr, nullptr));
  EXPECT_EQ(printer, u"C");
  EXPECT_EQ(paper, u"Letter");
  EXPECT_EQ(app.GetPrinterName(), u"C");  // Cancel keeps the selection
}

TEST_F(FwPrintTest, DeviceDefaultsComeFromTheDefaultPrinterWhenNothingWasChosen) {
  {
    PrintApp app;
    PRINTDLGW pd{};
    ASSERT_TRUE(app.GetPrinterDeviceDefaults(&pd));
    EXPECT_EQ(pd.hDevNames, app.m_hDevNames);
    EXPECT_EQ(app.GetPrinterName(), u"A");
    FwDC dc;
    ASSERT_TRUE(app.CreatePrinterDC(dc));
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
  }
  printers.SetDefault("");
  PrintApp app;
  PRINTDLGW pd{};
  EXPECT_FALSE(app.GetPrinterDeviceDefaults(&pd));
  EXPECT_EQ(app.m_hDevNames, nullptr);
}

// ---------------------------------------------------------------------------
// The print loop.

struct Seen {
  std::vector<bool> printing_in_print, printing_in_draw;
  std::vector<bool> frame_enabled, dialog_shown;
  int end_printing = 0;
  bool refuse = false;
};
Seen g_seen;

// Three pages, each drawing its number.
class PageView : public FwView {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  BOOL OnPreparePrinting(FwPrintInfo* info) override {
    if (g_seen.refuse) return FALSE;
    info->SetMaxPage(3);
    return DoPreparePrinting(info);
  }
  void OnPrint(FwDC* dc, FwPrintInfo* info) override {
    g_seen.printing_in_print.push_back(dc->IsPrinting());
    HWND root = GetAncestor(m_hWnd, GA_ROOT);
    g_seen.frame_enabled.push_back(::IsWindowEnabled(root));
    g_seen.dialog_shown.push_back(FindWindowW(u"#32770", u"Printing") != nullptr);
    DrawNumber(*dc, info->m_nCurPage);
  }
  void OnDraw(FwDC* dc) override { g_seen.printing_in_draw.push_back(dc->IsPrinting()); }
  void OnEndPrinting(FwDC*, FwPrintInfo*) override { ++g_seen.end_printing; }

  static void DrawNumber(HDC dc, UINT page) {
    LOGFONTW lf{};
    lf.lfHeight = -400;
    std::memcpy(lf.lfFaceName, u"Arial", 12);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    const char16_t text[2] = {static_cast<char16_t>(u'0' + page), 0};
    TextOutW(dc, 100, 100, text, 1);
    SelectObject(dc, old);
    DeleteObject(font);
  }
};
const FwRuntimeClass PageView::kClass = FwRuntimeClassOf<PageView, FwView>("PageView");

// The pixels DrawNumber makes on a white raster of the page's size.
std::vector<uint32_t> Expected(int width, int height, UINT page) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  PageView::DrawNumber(dc, page);
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  const auto* px = static_cast<const uint32_t*>(bits);
  for (size_t k = 0; k < out.size(); ++k) out[k] = px[k] & 0xFFFFFF;
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return out;
}

class FwPrintLoopTest : public FwPrintTest {
 protected:
  void SetUp() override {
    fwdoc::EnsurePack();
    g_seen = Seen{};
    auto* t = new fwdoc::DocTemplate(fwdoc::kDocId, &fwdoc::TextDoc::kClass,
                                     &fwdoc::PlainFrame::kClass, &PageView::kClass);
    app.AddDocTemplate(t);
    doc = t->OpenDocumentFile(nullptr);
    ASSERT_NE(doc, nullptr);
    KL_POSITION pos = doc->GetFirstViewPosition();
    view = doc->GetNextView(pos);
    ASSERT_NE(view, nullptr);
    app.m_pMainWnd = view->GetParentFrame();
    ui.RunUntilIdle();
  }
  void TearDown() override {
    app.CloseAllDocuments(FALSE);
    app.m_pMainWnd = nullptr;
    ui.RunUntilIdle();
  }
  void Command(UINT id) {
    SendMessageW(view->m_hWnd, WM_COMMAND, id, 0);
    ui.RunUntilIdle();
  }

  PrintApp app;
  FwDocument* doc = nullptr;
  FwView* view = nullptr;
};

TEST_F(FwPrintLoopTest, ThePrintCommandPrintsTheChosenPagesUnderTheDocumentsTitle) {
  plat::test::PrintDialogAnswer answer;
  answer.printer = u"B";
  answer.range = plat::test::PrintDialogAnswer::Range::kPages;
  answer.from = 2;
  answer.to = 3;
  plat::test::AnswerPrintDialog(ui, answer);
  Command(ID_FILE_PRINT);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "B");
  EXPECT_EQ(jobs[0].title, plat::Utf16ToUtf8(static_cast<const char16_t*>(doc->GetTitle())));
  EXPECT_EQ(jobs[0].state, 9);
  ASSERT_EQ(jobs[0].pages.size(), 2u);
  for (UINT k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const auto& page = jobs[0].pages[k];
    EXPECT_EQ(page.Pixels(), Expected(page.width, page.height, 2 + k));
  }
  EXPECT_NE(jobs[0].pages[0].Pixels(), jobs[0].pages[1].Pixels());
  EXPECT_EQ(g_seen.printing_in_print, (std::vector<bool>{true, true}));
  EXPECT_EQ(g_seen.frame_enabled, (std::vector<bool>{false, false}));
  EXPECT_EQ(g_seen.dialog_shown, (std::vector<bool>{true, true}));
  EXPECT_EQ(g_seen.end_printing, 1);
  EXPECT_TRUE(IsWindowEnabled(app.m_pMainWnd->m_hWnd));
  EXPECT_EQ(FindWindowW(u"#32770", u"Printing"), nullptr);

  // A paint draws on a DC that is not printing.
  InvalidateRect(view->m_hWnd, nullptr, TRUE);
  ui.RunUntilIdle();
  ASSERT_FALSE(g_seen.printing_in_draw.empty());
  EXPECT_FALSE(g_seen.printing_in_draw.back());
}

TEST_F(FwPrintLoopTest, DirectPrintingUsesTheDefaultPrinterWithoutADialog) {
  Command(ID_FILE_PRINT_DIRECT);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "A");
  ASSERT_EQ(jobs[0].pages.size(), 3u);
  EXPECT_EQ(jobs[0].pages[2].Pixels(),
            Expected(jobs[0].pages[2].width, jobs[0].pages[2].height, 3));

  // A view that refuses to prepare prints nothing.
  g_seen.refuse = true;
  Command(ID_FILE_PRINT_DIRECT);
  Command(ID_FILE_PRINT);
  EXPECT_EQ(printers.Jobs().size(), 1u);
}

TEST_F(FwPrintLoopTest, DirectPrintingWithoutAPrinterSaysSoAndPrintsNothing) {
  printers.SetDefault("");
  plat::test::AnswerMessageBox(ui, {}, IDOK);
  Command(ID_FILE_PRINT_DIRECT);
  EXPECT_TRUE(printers.Jobs().empty());
  ASSERT_EQ(NewBoxes(), 1u);
  EXPECT_EQ(plat::test::MessageBoxes(ui).back().text, u"No printers are installed.");
  EXPECT_EQ(g_seen.end_printing, 0);
}

TEST_F(FwPrintLoopTest, CancellingInThePrintingDialogAbortsTheJob) {
  plat::test::AnswerPrinting(ui, 1);
  Command(ID_FILE_PRINT_DIRECT);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages.size(), 1u);
  EXPECT_EQ(jobs[0].state, 7);  // cancelled: GetJobW says DELETED
  EXPECT_EQ(g_seen.end_printing, 1);
  EXPECT_TRUE(IsWindowEnabled(app.m_pMainWnd->m_hWnd));
  EXPECT_EQ(FindWindowW(u"#32770", u"Printing"), nullptr);
}

TEST_F(FwPrintLoopTest, PrintToFileAsksForTheFileAndWritesIt) {
  plat::test::PrintDialogAnswer answer;
  answer.to_file = true;
  plat::test::AnswerPrintDialog(ui, answer);
  const std::string path = ui.SessionFolder() + "/out.pdf";
  plat::test::AnswerPrintToFile(ui, std::u16string(path.begin(), path.end()));
  Command(ID_FILE_PRINT);
  const auto jobs = printers.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].output, path);
  EXPECT_EQ(jobs[0].state, 9);
  EXPECT_EQ(jobs[0].pages.size(), 3u);
  std::ifstream file(path, std::ios::binary);
  std::string head(5, '\0');
  file.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  EXPECT_EQ(g_seen.printing_in_print.size(), 3u);
}

TEST_F(FwPrintTest, TheFrameworksDialogTemplatesPassTheCheck) {
  EXPECT_EQ(plat::test::CheckDialogTemplates(FwFrameworkModule()), "");
}

TEST(FwPrintInfoTest, TheRangeIsTheChoiceElseTheDocument) {
  FwPrintInfo info;
  EXPECT_EQ(info.GetMaxPage(), FwPrintInfo::kUnknownPage);
  info.SetMinPage(1);
  info.SetMaxPage(7);
  EXPECT_EQ(info.GetFromPage(), 1u);
  EXPECT_EQ(info.GetToPage(), 7u);
  info.m_pPD->m_pd.Flags |= PD_PAGENUMS;
  info.m_pPD->m_pd.nFromPage = 3;
  info.m_pPD->m_pd.nToPage = 4;
  EXPECT_EQ(info.GetFromPage(), 3u);
  EXPECT_EQ(info.GetToPage(), 4u);
  EXPECT_TRUE(info.m_pPD->PrintRange());
  EXPECT_FALSE(info.m_pPD->PrintAll());
  EXPECT_EQ(info.m_pPD->GetCopies(), 1);
}

}  // namespace
}  // namespace fwprint
