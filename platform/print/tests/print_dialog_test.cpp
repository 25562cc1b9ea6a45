// The print dialogs driven through the test session over fake printers:
// the print form's choices and results, the checks it makes, the setup
// form, the printer properties dialog, the errors PrintDlgW reports, and
// the dialogs' pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg/commdlg_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/print/print_api.h"
#include "platform/print/print_dialog_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/fake_printers.h"
#include "platform/testing/print_dialog_session.h"
#include "print_ids.h"

namespace {

using plat::test::FakePrinterOptions;
using plat::test::FromTemplate;
using plat::test::PressButton;
using plat::test::PrintDialogAnswer;
using plat::test::PrinterPropertiesAnswer;
using plat::test::UiSession;

HMODULE User32() { return GetModuleHandleW(u"user32.dll"); }

std::u16string ItemText(HWND dialog, int id) {
  WCHAR text[256] = {};
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

std::u16string ComboText(HWND dialog, int id) {
  const LRESULT at = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
  WCHAR text[256] = {};
  if (at >= 0) SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, at, reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::u16string> ComboItems(HWND dialog, int id) {
  std::vector<std::u16string> items;
  const LRESULT n = SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0);
  for (LRESULT k = 0; k < n; ++k) {
    WCHAR text[256] = {};
    SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, k, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// The DEVNAMES block's three names and its default flag.
struct Names {
  std::u16string driver, device, port;
  WORD driver_offset = 0, flags = 0;
};
Names ReadNames(HGLOBAL block) {
  Names n;
  const auto* dn = static_cast<const DEVNAMES*>(GlobalLock(block));
  if (!dn) return n;
  const auto* chars = reinterpret_cast<const char16_t*>(dn);
  n.driver = chars + dn->wDriverOffset;
  n.device = chars + dn->wDeviceOffset;
  n.port = chars + dn->wOutputOffset;
  n.driver_offset = dn->wDriverOffset;
  n.flags = dn->wDefault;
  GlobalUnlock(block);
  return n;
}

DEVMODEW ReadMode(HGLOBAL block) {
  DEVMODEW dm{};
  if (const void* p = GlobalLock(block)) {
    std::memcpy(&dm, p, sizeof dm);
    GlobalUnlock(block);
  }
  return dm;
}

// Movable blocks a test hands PrintDlgW, freed at the end.
HGLOBAL Block(const void* bytes, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), bytes, size);
  GlobalUnlock(h);
  return h;
}

HGLOBAL NamesBlock(const std::u16string& driver, const std::u16string& device,
                   const std::u16string& port) {
  // Built as a caller builds it by hand: offsets in characters after the
  // 4-character header, wDefault 0.
  std::u16string chars(4, u'\0');
  const WORD d = static_cast<WORD>(chars.size());
  chars += driver + u'\0';
  const WORD v = static_cast<WORD>(chars.size());
  chars += device + u'\0';
  const WORD o = static_cast<WORD>(chars.size());
  chars += port + u'\0';
  DEVNAMES header{d, v, o, 0};
  std::memcpy(chars.data(), &header, sizeof header);
  return Block(chars.data(), chars.size() * 2);
}

class PrintDialogTest : public ::testing::Test {
 protected:
  PrintDialogTest() : printers(ui) {
    // "Office": the default, collating, duplex and colour, two trays;
    // "Draft": no collation, duplex or colour; "Laser PS": PostScript.
    FakePrinterOptions office;
    office.make_and_model = "Generic PDF Printer";
    office.port = "ipp://printhost/printers/office";
    office.info = "Second floor";
    office.trays = {"auto", "tray-1"};
    office.duplex = true;
    office.is_default = true;
    printers.Add("Office", office);
    FakePrinterOptions draft;
    draft.make_and_model = "Draft Printer";
    draft.port = "usb://draft";
    draft.collate = false;
    draft.color = false;
    draft.duplex = false;
    draft.max_copies = 9;
    printers.Add("Draft", draft);
    FakePrinterOptions ps;
    ps.make_and_model = "Generic PostScript Printer";
    ps.port = "socket://laser:9100";
    ps.postscript_level = 3;
    ps.duplex = true;
    printers.Add("Laser PS", ps);
  }
  ~PrintDialogTest() override {
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    if (pd.hDC) DeleteDC(pd.hDC);
  }

  void Reset(DWORD flags) {
    pd.lStructSize = sizeof pd;
    pd.Flags = flags;
    pd.nMinPage = 1;
    pd.nMaxPage = 9;
    pd.nFromPage = 1;
    pd.nToPage = 9;
    pd.nCopies = 1;
  }

  UiSession ui;
  plat::test::FakePrinters printers;
  PRINTDLGW pd{};
};

TEST_F(PrintDialogTest, TheDefaultPrinterIsShownFirstWithItsStatusTypeAndPort) {
  printers.SetState("Laser PS", 5, {});
  Reset(PD_ALLPAGES);
  struct Seen {
    std::u16string printer, status, type, where, comment, other_status;
    std::vector<std::u16string> listed;
  } seen;
  ui.OnModal(FromTemplate(IDD_PRINT_DIALOG, User32()), [&](UiSession& s, HWND d) {
    seen.printer = ComboText(d, IDC_PD_PRINTER);
    seen.listed = ComboItems(d, IDC_PD_PRINTER);
    seen.status = ItemText(d, IDC_PD_STATUS);
    seen.type = ItemText(d, IDC_PD_TYPE);
    seen.where = ItemText(d, IDC_PD_WHERE);
    seen.comment = ItemText(d, IDC_PD_COMMENT);
    SendDlgItemMessageW(d, IDC_PD_PRINTER, CB_SETCURSEL, 2, 0);
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PD_PRINTER, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_PD_PRINTER)));
    seen.other_status = ItemText(d, IDC_PD_STATUS);
    PressButton(IDCANCEL)(s, d);
  });
  EXPECT_FALSE(PrintDlgW(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(seen.printer, u"Office");
  EXPECT_EQ(seen.listed, (std::vector<std::u16string>{u"Office", u"Draft", u"Laser PS"}));
  EXPECT_EQ(seen.status, u"Ready");
  EXPECT_EQ(seen.type, u"Generic PDF Printer");
  EXPECT_EQ(seen.where, u"ipp://printhost/printers/office");
  EXPECT_EQ(seen.comment, u"Second floor");
  EXPECT_EQ(seen.other_status, u"Paused");
  EXPECT_EQ(pd.hDevMode, nullptr);  // Cancel hands nothing out
  EXPECT_EQ(pd.hDevNames, nullptr);
}

TEST_F(PrintDialogTest, CopiesCollationAndRangeComeBackWhereTheFlagsSay) {
  struct Case {
    const char* name;
    const char16_t* printer;
    DWORD flags;
    WORD copies, from, to;
    DWORD flags_out;
    WORD ncopies_out;
    short dm_copies, dm_collate;
    WORD default_flag;
  };
  const Case cases[] = {
      {"application copies", u"Laser PS", 0, 3, 2, 5, PD_PAGENUMS | PD_COLLATE, 3, 1, 0, 0},
      {"printer copies", u"Laser PS", PD_USEDEVMODECOPIESANDCOLLATE, 3, 2, 5, PD_PAGENUMS, 1, 3, 1,
       0},
      {"default printer", u"Office", 0, 2, 1, 1, PD_PAGENUMS | PD_COLLATE, 2, 1, 0, DN_DEFAULTPRN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.flags);
    PrintDialogAnswer a;
    a.printer = c.printer;
    a.copies = c.copies;
    a.collate = true;
    a.range = PrintDialogAnswer::Range::kPages;
    a.from = c.from;
    a.to = c.to;
    plat::test::AnswerPrintDialog(ui, a);
    ASSERT_TRUE(PrintDlgW(&pd));
    EXPECT_EQ(pd.nFromPage, c.from);
    EXPECT_EQ(pd.nToPage, c.to);
    EXPECT_EQ(pd.Flags & (PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE), c.flags_out);
    EXPECT_EQ(pd.nCopies, c.ncopies_out);
    const DEVMODEW dm = ReadMode(pd.hDevMode);
    EXPECT_EQ(dm.dmCopies, c.dm_copies);
    EXPECT_EQ(dm.dmCollate, c.dm_collate);
    EXPECT_EQ(std::u16string(dm.dmDeviceName), c.printer);
    const Names n = ReadNames(pd.hDevNames);
    EXPECT_EQ(n.driver_offset, 4);
    EXPECT_EQ(n.device, c.printer);
    EXPECT_EQ(n.driver, std::u16string(c.printer) == u"Office" ? u"Generic PDF Printer"
                                                               : u"Generic PostScript Printer");
    EXPECT_EQ(n.port, std::u16string(c.printer) == u"Office" ? u"ipp://printhost/printers/office"
                                                             : u"socket://laser:9100");
    EXPECT_EQ(n.flags, c.default_flag);
  }
}

TEST_F(PrintDialogTest, ADcOfTheChosenPaperComesBackWithReturnDc) {
  Reset(PD_RETURNDC);
  PrintDialogAnswer a;
  a.printer = u"Laser PS";
  PrinterPropertiesAnswer props;
  props.paper = u"Letter";
  a.properties = props;
  plat::test::AnswerPrintDialog(ui, a);
  ASSERT_TRUE(PrintDlgW(&pd));
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_EQ(ReadMode(pd.hDevMode).dmPaperSize, DMPAPER_LETTER);
  const int dpi = GetDeviceCaps(pd.hDC, LOGPIXELSX);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALWIDTH), dpi * 85 / 10);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, PHYSICALHEIGHT), dpi * 11);
}

TEST_F(PrintDialogTest, PagesOutsideTheRangeAreRefusedAndTheDialogStays) {
  Reset(PD_ALLPAGES);
  pd.nMaxPage = 6;
  pd.nToPage = 6;
  bool stayed = false;
  ui.OnModal(FromTemplate(IDD_PRINT_DIALOG, User32()), [&](UiSession& s, HWND d) {
    PressButton(IDC_PD_PAGES)(s, d);
    plat::test::SetItemText(IDC_PD_FROM, u"7")(s, d);
    plat::test::SetItemText(IDC_PD_TO, u"9")(s, d);
    plat::test::AnswerMessageBox(s, {}, IDOK);
    PressButton(IDOK)(s, d);
    stayed = IsWindow(d) && IsWindowVisible(d);
    PressButton(IDCANCEL)(s, d);
  });
  EXPECT_FALSE(PrintDlgW(&pd));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_TRUE(stayed);
  const auto boxes = plat::test::MessageBoxes(ui);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"This value is not within the page range.\nEnter a number between 1 and 6.");
}

TEST_F(PrintDialogTest, ControlsFollowThePrinterAndTheFlags) {
  Reset(PD_NOSELECTION | PD_DISABLEPRINTTOFILE | PD_PAGENUMS);
  pd.nFromPage = 3;
  pd.nToPage = 4;
  struct {
    bool collate_office = false, collate_draft = true, selection = true, to_file = true;
    bool pages_checked = false;
    std::u16string from, to;
  } seen;
  ui.OnModal(FromTemplate(IDD_PRINT_DIALOG, User32()), [&](UiSession& s, HWND d) {
    seen.collate_office = IsWindowEnabled(GetDlgItem(d, IDC_PD_COLLATE));
    seen.selection = IsWindowEnabled(GetDlgItem(d, IDC_PD_SELECTION));
    seen.to_file = IsWindowEnabled(GetDlgItem(d, IDC_PD_TO_FILE));
    seen.pages_checked = IsDlgButtonChecked(d, IDC_PD_PAGES) == BST_CHECKED;
    seen.from = ItemText(d, IDC_PD_FROM);
    seen.to = ItemText(d, IDC_PD_TO);
    SendDlgItemMessageW(d, IDC_PD_PRINTER, CB_SETCURSEL, 1, 0);
    SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_PD_PRINTER, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_PD_PRINTER)));
    seen.collate_draft = IsWindowEnabled(GetDlgItem(d, IDC_PD_COLLATE));
    PressButton(IDCANCEL)(s, d);
  });
  EXPECT_FALSE(PrintDlgW(&pd));
  EXPECT_TRUE(seen.collate_office);
  EXPECT_FALSE(seen.collate_draft);
  EXPECT_FALSE(seen.selection);
  EXPECT_FALSE(seen.to_file);
  EXPECT_TRUE(seen.pages_checked);
  EXPECT_EQ(seen.from, u"3");
  EXPECT_EQ(seen.to, u"4");

  // Hidden print to file.
  Reset(PD_HIDEPRINTTOFILE);
  bool visible = true;
  ui.OnModal(FromTemplate(IDD_PRINT_DIALOG, User32()), [&](UiSession& s, HWND d) {
    visible = IsWindowVisible(GetDlgItem(d, IDC_PD_TO_FILE));
    PressButton(IDCANCEL)(s, d);
  });
  EXPECT_FALSE(PrintDlgW(&pd));
  EXPECT_FALSE(visible);
}

TEST_F(PrintDialogTest, FailuresReportTheirCodes) {
  // A DEVMODE of "Draft" and names of a printer that is gone.
  HANDLE h = nullptr;
  WCHAR draft[] = u"Draft";
  ASSERT_TRUE(OpenPrinterW(draft, &h, nullptr));
  std::vector<uint8_t> draft_mode(
      static_cast<size_t>(DocumentPropertiesW(nullptr, h, nullptr, nullptr, nullptr, 0)));
  DocumentPropertiesW(nullptr, h, nullptr, reinterpret_cast<DEVMODEW*>(draft_mode.data()), nullptr,
                      DM_OUT_BUFFER);
  ClosePrinter(h);
  struct Case {
    const char* name;
    DWORD size, flags;
    const char16_t* names_device;  // a DEVNAMES block naming it, or none
    bool devmode;                  // the Draft record
    DWORD error;
  };
  const size_t boxes_before = plat::test::MessageBoxes(ui).size();
  const Case cases[] = {
      {"wrong size", sizeof(PRINTDLGW) - 8, 0, nullptr, false, CDERR_STRUCTSIZE},
      {"hook", sizeof(PRINTDLGW), PD_ENABLEPRINTHOOK, nullptr, false, CDERR_DIALOGFAILURE},
      {"template", sizeof(PRINTDLGW), PD_PRINTSETUP | PD_ENABLESETUPTEMPLATE, nullptr, false,
       CDERR_DIALOGFAILURE},
      {"default with handles", sizeof(PRINTDLGW), PD_RETURNDEFAULT, u"Office", false,
       PDERR_RETDEFFAILURE},
      {"removed printer", sizeof(PRINTDLGW), 0, u"Gone", false, PDERR_PRINTERNOTFOUND},
      {"mode of another printer", sizeof(PRINTDLGW), 0, u"Office", true, PDERR_DNDMMISMATCH},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PRINTDLGW p{};
    p.lStructSize = c.size;
    p.Flags = c.flags;
    if (c.names_device) p.hDevNames = NamesBlock(u"Driver", c.names_device, u"port");
    if (c.devmode) p.hDevMode = Block(draft_mode.data(), draft_mode.size());
    EXPECT_FALSE(PrintDlgW(&p));
    EXPECT_EQ(CommDlgExtendedError(), c.error);
    if (p.hDevNames) GlobalFree(p.hDevNames);
    if (p.hDevMode) GlobalFree(p.hDevMode);
  }
  EXPECT_EQ(plat::test::MessageBoxes(ui).size(), boxes_before);
}

TEST_F(PrintDialogTest, TheDefaultPrintersSettingsComeWithoutADialog) {
  printers.SetUserOptions("Office", {{"media", "na_letter_8.5x11in"}});
  Reset(PD_RETURNDEFAULT | PD_RETURNDC);
  ASSERT_TRUE(PrintDlgW(&pd));
  EXPECT_EQ(ReadMode(pd.hDevMode).dmPaperSize, DMPAPER_LETTER);  // the user's own settings
  const Names n = ReadNames(pd.hDevNames);
  EXPECT_EQ(n.device, u"Office");
  EXPECT_EQ(n.flags, DN_DEFAULTPRN);
  EXPECT_NE(pd.hDC, nullptr);

  printers.SetDefault("");
  PRINTDLGW none{};
  none.lStructSize = sizeof none;
  none.Flags = PD_RETURNDEFAULT;
  EXPECT_FALSE(PrintDlgW(&none));
  EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
}

TEST(PrintDialogNoPrinters, TheUserIsToldUnlessNoWarningIsAsked) {
  UiSession ui;
  plat::test::FakePrinters printers(ui);
  for (DWORD flags : {DWORD{0}, PD_NOWARNING, PD_PRINTSETUP}) {
    SCOPED_TRACE(flags);
    const size_t before = plat::test::MessageBoxes(ui).size();
    if (!(flags & PD_NOWARNING)) plat::test::AnswerMessageBox(ui, {}, IDOK);
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = flags;
    EXPECT_FALSE(PrintDlgW(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
    const auto boxes = plat::test::MessageBoxes(ui);
    ASSERT_EQ(boxes.size(), before + (flags & PD_NOWARNING ? 0 : 1));
    if (!(flags & PD_NOWARNING)) {
      EXPECT_EQ(boxes.back().text, u"No printers are installed.");
    }
  }
}

TEST_F(PrintDialogTest, TheSetupFormChoosesPaperTrayAndOrientation) {
  Reset(0x0014000C | PD_PRINTSETUP);
  struct {
    bool range = true, copies = true, to_file = true;
    std::vector<std::u16string> papers, trays;
    plat::Image portrait, landscape;
  } seen;
  ui.OnModal(FromTemplate(IDD_PRINT_SETUP, User32()), [&](UiSession& s, HWND d) {
    // The orientation buttons share the range buttons' ids.
    seen.range = GetDlgItem(d, IDC_PD_PAGES) || GetDlgItem(d, IDC_PD_FROM);
    seen.copies = GetDlgItem(d, IDC_PD_COPIES) || GetDlgItem(d, IDC_PD_COLLATE);
    seen.to_file = GetDlgItem(d, IDC_PD_TO_FILE) != nullptr;
    seen.papers = ComboItems(d, IDC_PD_PAPER);
    seen.trays = ComboItems(d, IDC_PD_SOURCE);
    seen.portrait = s.Capture(GetDlgItem(d, IDC_PD_PICTURE));
    PressButton(IDC_PD_LANDSCAPE)(s, d);
    seen.landscape = s.Capture(GetDlgItem(d, IDC_PD_PICTURE));
    PressButton(IDC_PD_PORTRAIT)(s, d);
    s.ExpectImageNear(s.Capture(d, UiSession::kWindow),
                      std::string(PAGORY_TEST_DATA) + "/print_setup.png", 0);
    PressButton(IDCANCEL)(s, d);
  });
  EXPECT_FALSE(PrintDlgW(&pd));
  EXPECT_FALSE(seen.range);
  EXPECT_FALSE(seen.copies);
  EXPECT_FALSE(seen.to_file);
  EXPECT_EQ(seen.papers, (std::vector<std::u16string>{u"A4", u"Letter"}));
  EXPECT_EQ(seen.trays, (std::vector<std::u16string>{u"auto", u"tray-1"}));
  // The sheet's white box is taller than wide, then wider than tall.
  auto white_box = [](const plat::Image& img) {
    int left = img.width, right = -1, top = img.height, bottom = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if ((img.pixels[static_cast<size_t>(y) * img.width + x] & 0xFFFFFF) == 0xFFFFFF) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return std::pair<int, int>{right - left, bottom - top};
  };
  const auto p = white_box(seen.portrait), l = white_box(seen.landscape);
  EXPECT_LT(p.first, p.second);
  EXPECT_GT(l.first, l.second);

  plat::test::AnswerPrintSetup(ui, {u"Laser PS", u"Letter", u"", DMORIENT_LANDSCAPE});
  ASSERT_TRUE(PrintDlgW(&pd));
  const DEVMODEW dm = ReadMode(pd.hDevMode);
  EXPECT_EQ(dm.dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(dm.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(ReadNames(pd.hDevNames).device, u"Laser PS");
  EXPECT_EQ(pd.Flags, DWORD{0x0014000C | PD_PRINTSETUP});  // nothing of a range or copies
}

TEST_F(PrintDialogTest, ThePropertiesDialogEditsAPrintersRecord) {
  // As a print dialog of the program asks: the size, then mode 14 with the
  // record it holds (2 copies on A4) as input.
  WCHAR name[] = u"Office";
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(name, &h, nullptr));
  const LONG size = DocumentPropertiesW(nullptr, h, name, nullptr, nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<uint8_t> in(static_cast<size_t>(size)), out(static_cast<size_t>(size), 0xAB);
  ASSERT_EQ(DocumentPropertiesW(nullptr, h, name, reinterpret_cast<DEVMODEW*>(in.data()), nullptr,
                                DM_OUT_BUFFER),
            IDOK);
  auto* in_mode = reinterpret_cast<DEVMODEW*>(in.data());
  in_mode->dmCopies = 2;
  in_mode->dmPaperSize = DMPAPER_A4;
  in_mode->dmFields |= DM_COPIES | DM_PAPERSIZE;
  const HWND owner = ui.CreateTopLevel(u"Owner", DefWindowProcW, {0, 0, 400, 300});
  const std::vector<uint8_t> untouched = out;

  // Cancel leaves the output alone.
  PrinterPropertiesAnswer cancel;
  cancel.cancel = true;
  plat::test::AnswerPrinterProperties(ui, cancel);
  EXPECT_EQ(DocumentPropertiesW(owner, h, name, reinterpret_cast<DEVMODEW*>(out.data()), in_mode,
                                DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
            IDCANCEL);
  EXPECT_EQ(out, untouched);

  struct {
    std::u16string title, paper, copies;
    bool duplex = false, color = false;
  } seen;
  ui.OnModal(FromTemplate(IDD_PRINTER_PROPERTIES, User32()), [&](UiSession& s, HWND d) {
    WCHAR title[64] = {};
    GetWindowTextW(d, title, 64);
    seen.title = title;
    seen.paper = ComboText(d, IDC_PP_PAPER);
    seen.copies = ItemText(d, IDC_PP_COPIES);
    seen.duplex = IsWindowEnabled(GetDlgItem(d, IDC_PP_DUPLEX));
    seen.color = IsWindowEnabled(GetDlgItem(d, IDC_PP_COLOR));
    s.ExpectImageNear(s.Capture(d, UiSession::kWindow),
                      std::string(PAGORY_TEST_DATA) + "/printer_properties.png", 0);
    PrinterPropertiesAnswer a;
    a.paper = u"Letter";
    a.duplex = DMDUP_VERTICAL;
    plat::test::PrinterPropertiesAction(a)(s, d);
  });
  ASSERT_EQ(DocumentPropertiesW(owner, h, name, reinterpret_cast<DEVMODEW*>(out.data()), in_mode,
                                DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(seen.title, u"Office Properties");
  EXPECT_EQ(seen.paper, u"A4");
  EXPECT_EQ(seen.copies, u"2");
  EXPECT_TRUE(seen.duplex);
  EXPECT_TRUE(seen.color);
  const auto* result = reinterpret_cast<const DEVMODEW*>(out.data());
  EXPECT_EQ(result->dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(result->dmDuplex, DMDUP_VERTICAL);
  EXPECT_EQ(result->dmCopies, 2);
  ClosePrinter(h);

  // A printer without both sides or colour offers neither.
  WCHAR draft[] = u"Draft";
  ui.OnModal(FromTemplate(IDD_PRINTER_PROPERTIES, User32()), [&](UiSession& s, HWND d) {
    seen.duplex = IsWindowEnabled(GetDlgItem(d, IDC_PP_DUPLEX));
    seen.color = IsWindowEnabled(GetDlgItem(d, IDC_PP_COLOR)) ||
                 IsWindowEnabled(GetDlgItem(d, IDC_PP_MONOCHROME));
    PressButton(IDCANCEL)(s, d);
  });
  EXPECT_EQ(DocumentPropertiesW(owner, nullptr, draft, reinterpret_cast<DEVMODEW*>(out.data()),
                                nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            IDCANCEL);
  EXPECT_FALSE(seen.duplex);
  EXPECT_FALSE(seen.color);
  DestroyWindow(owner);
}

TEST_F(PrintDialogTest, ThePrintFormLooksAsReviewed) {
  Reset(PD_NOSELECTION);
  ui.OnModal(FromTemplate(IDD_PRINT_DIALOG, User32()), [&](UiSession& s, HWND d) {
    s.ExpectImageNear(s.Capture(d, UiSession::kWindow),
                      std::string(PAGORY_TEST_DATA) + "/print_dialog.png", 0);
    PressButton(IDCANCEL)(s, d);
  });
  EXPECT_FALSE(PrintDlgW(&pd));
  EXPECT_EQ(plat::test::CheckDialogTemplates(User32()), "");
}

}  // namespace
