// Printers and their settings on fake printers: enumeration with Win32's
// buffer rules, printer handles and levels, the default printer and its
// profile text, capabilities, and DEVMODE merging through
// DocumentPropertiesW.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/print/print_api.h"
#include "platform/settings/profile_api.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/fake_printers.h"

namespace printers_test {

namespace {

using plat::test::FakePaper;
using plat::test::FakePrinterOptions;

std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : u"(null)"; }

class PrintersTest : public ::testing::Test {
 protected:
  PrintersTest() : printers(ui) {}

  // "Office" (local, PostScript-like, duplex, the default), "Photo" (local,
  // simplex, a custom and a photo paper) and "Remote" (a connection).
  void AddThree() {
    FakePrinterOptions office;
    office.make_and_model = "Generic PostScript Printer";
    office.port = "ipp://printhost/printers/office";
    office.info = "Office printer";
    office.location = "Room 2";
    office.duplex = true;
    office.trays = {"auto", "tray-1", "tray-2", "envelope"};
    office.is_default = true;
    printers.Add("Office", office);
    FakePrinterOptions photo;
    photo.papers = {{"iso_a4_210x297mm", 300, 300, 300, 300},
                    {"custom_100x150mm", 0, 0, 0, 0},
                    {"oe_photo-l_3.5x5in", 0, 0, 0, 0}};
    photo.duplex = false;
    photo.color = true;
    photo.resolutions = {150, 300, 1200};
    printers.Add("Photo", photo);
    FakePrinterOptions remote;
    remote.remote = true;
    remote.port = "ipps://elsewhere/printers/r";
    printers.Add("Remote", remote);
  }

  // The queue's record after DM_IN_BUFFER of `in` (or the defaults).
  std::vector<uint8_t> Properties(const char16_t* name, const DEVMODEW* in, LONG* result) {
    WCHAR device[64];
    std::u16string n = name;
    std::copy(n.begin(), n.end(), device);
    device[n.size()] = 0;
    const LONG size = DocumentPropertiesW(nullptr, nullptr, device, nullptr, nullptr, 0);
    std::vector<uint8_t> out(size > 0 ? static_cast<size_t>(size) : 0);
    *result =
        DocumentPropertiesW(nullptr, nullptr, device, reinterpret_cast<DEVMODEW*>(out.data()),
                            const_cast<DEVMODEW*>(in), DM_OUT_BUFFER | (in ? DM_IN_BUFFER : 0));
    return out;
  }

  plat::test::UiSession ui;
  plat::test::FakePrinters printers;
};

TEST_F(PrintersTest, EnumerationFollowsTheBufferRulesAtEveryLevel) {
  DWORD needed = 1, returned = 1;
  // No printers: success with nothing.
  EXPECT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 2, nullptr, 0,
                            &needed, &returned));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(returned, 0u);
  AddThree();
  struct Case {
    DWORD flags;
    DWORD level;
    std::vector<std::u16string> names;
  };
  const Case cases[] = {
      {PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 1, {u"Office", u"Photo", u"Remote"}},
      {PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 2, {u"Office", u"Photo", u"Remote"}},
      {PRINTER_ENUM_LOCAL, 4, {u"Office", u"Photo"}},
      {PRINTER_ENUM_CONNECTIONS, 2, {u"Remote"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " flags " << c.flags);
    needed = 0;
    SetLastError(0);
    EXPECT_FALSE(EnumPrintersW(c.flags, nullptr, c.level, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    ASSERT_GT(needed, 0u);
    std::vector<uint8_t> short_buffer(needed - 1);
    EXPECT_FALSE(EnumPrintersW(c.flags, nullptr, c.level, short_buffer.data(),
                               static_cast<DWORD>(short_buffer.size()), &needed, &returned));
    std::vector<uint8_t> buffer(needed + 16, 0xCC);
    ASSERT_TRUE(
        EnumPrintersW(c.flags, nullptr, c.level, buffer.data(), needed, &needed, &returned));
    ASSERT_EQ(returned, c.names.size());
    // Every string lies inside the caller's buffer.
    const auto inside = [&](const void* p) {
      return p >= buffer.data() && p < buffer.data() + needed;
    };
    EXPECT_EQ(buffer[needed], 0xCC);  // nothing written past what was needed
    for (DWORD k = 0; k < returned; ++k) {
      if (c.level == 1) {
        const auto* r = reinterpret_cast<const PRINTER_INFO_1W*>(buffer.data()) + k;
        EXPECT_EQ(Str(r->pName), c.names[k]);
        EXPECT_TRUE(inside(r->pName) && inside(r->pDescription) && inside(r->pComment));
      } else if (c.level == 2) {
        const auto* r = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data()) + k;
        EXPECT_EQ(Str(r->pPrinterName), c.names[k]);
        EXPECT_EQ(r->pServerName, nullptr);
        EXPECT_TRUE(inside(r->pPrinterName) && inside(r->pPortName) && inside(r->pDevMode));
        EXPECT_EQ(Str(r->pDatatype), u"RAW");
        ASSERT_NE(r->pDevMode, nullptr);
        EXPECT_EQ(Str(r->pDevMode->dmDeviceName), c.names[k]);
      } else {
        const auto* r = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data()) + k;
        EXPECT_EQ(Str(r->pPrinterName), c.names[k]);
        EXPECT_TRUE(r->Attributes & PRINTER_ATTRIBUTE_LOCAL);
      }
    }
  }
  // Level 2's facts of the default printer.
  DWORD n = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &n, &returned);
  std::vector<uint8_t> buffer(n);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), n, &n, &returned));
  const auto* office = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(Str(office->pPortName), u"ipp://printhost/printers/office");
  EXPECT_EQ(Str(office->pDriverName), u"Generic PostScript Printer");
  EXPECT_EQ(Str(office->pComment), u"Office printer");
  EXPECT_EQ(Str(office->pLocation), u"Room 2");
  EXPECT_EQ(office->Attributes,
            PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DEFAULT);
  EXPECT_EQ(office->Status, 0u);
  EXPECT_EQ(office->pDevMode->dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(office->pDevMode->dmPrintQuality, 300);

  // Wrong levels, and no scheduler.
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 3, nullptr, 0, &n, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  printers.SetReachable(false);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &n, &returned));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_NOT_ACTIVE));
}

TEST_F(PrintersTest, StatesShowInLevelTwoStatus) {
  AddThree();
  printers.SetState("Photo", 5, {"offline-report", "media-empty-error"}, false);
  DWORD n = 0, returned = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &n, &returned);
  std::vector<uint8_t> buffer(n);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), n, &n, &returned));
  const auto* photo = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data()) + 1;
  EXPECT_EQ(photo->Status, PRINTER_STATUS_PAUSED | PRINTER_STATUS_OFFLINE |
                               PRINTER_STATUS_PAPER_OUT | PRINTER_STATUS_ERROR |
                               PRINTER_STATUS_NOT_AVAILABLE);
}

TEST_F(PrintersTest, TheDefaultPrinterAndItsProfileText) {
  WCHAR text[128];
  GetProfileStringW(u"windows", u"device", u",,,", text, 128);
  EXPECT_EQ(Str(text), u",,,");  // no default: the caller's text
  DWORD size = 64;
  WCHAR name[64];
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  AddThree();
  size = 3;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 7u);
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(Str(name), u"Office");
  GetProfileStringW(u"windows", u"device", u",,,", text, 128);
  EXPECT_EQ(Str(text), u"Office,winspool,ipp://printhost/printers/office");
  printers.SetDefault("Photo");
  size = 64;
  ASSERT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(Str(name), u"Photo");
}

TEST_F(PrintersTest, HandlesAnswerLevelsTwoFourEightAndNine) {
  AddThree();
  HANDLE h = nullptr;
  for (LPWSTR bad :
       {static_cast<LPWSTR>(nullptr), const_cast<LPWSTR>(u""), const_cast<LPWSTR>(u"Nowhere")}) {
    EXPECT_FALSE(OpenPrinterW(bad, &h, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
    EXPECT_EQ(h, nullptr);
  }
  WCHAR office[] = u"Office";
  ASSERT_TRUE(OpenPrinterW(office, &h, nullptr));
  auto get = [&](DWORD level, DWORD* needed) {
    *needed = 0;
    GetPrinterW(h, level, nullptr, 0, needed);
    std::vector<uint8_t> buffer(*needed);
    EXPECT_TRUE(GetPrinterW(h, level, buffer.data(), *needed, needed)) << level;
    return buffer;
  };
  DWORD needed;
  auto two = get(2, &needed);
  EXPECT_EQ(Str(reinterpret_cast<PRINTER_INFO_2W*>(two.data())->pPrinterName), u"Office");
  auto four = get(4, &needed);
  EXPECT_EQ(Str(reinterpret_cast<PRINTER_INFO_4W*>(four.data())->pPrinterName), u"Office");
  // Without settings of the user's own, level 9 is a null record of 8 bytes.
  auto nine = get(9, &needed);
  EXPECT_EQ(needed, 8u);
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_9W*>(nine.data())->pDevMode, nullptr);
  printers.SetUserOptions("Office",
                          {{"media", "na_letter_8.5x11in"}, {"sides", "two-sided-long-edge"}});
  nine = get(9, &needed);
  const DEVMODEW* user = reinterpret_cast<PRINTER_INFO_9W*>(nine.data())->pDevMode;
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->dmPaperSize, DMPAPER_LETTER);
  EXPECT_EQ(user->dmDuplex, DMDUP_VERTICAL);
  auto eight = get(8, &needed);
  const DEVMODEW* queue = reinterpret_cast<PRINTER_INFO_8W*>(eight.data())->pDevMode;
  EXPECT_EQ(queue->dmPaperSize, DMPAPER_A4);
  EXPECT_EQ(queue->dmDuplex, DMDUP_SIMPLEX);
  EXPECT_FALSE(GetPrinterW(h, 5, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_LEVEL));
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_FALSE(ClosePrinter(h));
  EXPECT_FALSE(GetPrinterW(h, 2, nullptr, 0, &needed));
}

TEST_F(PrintersTest, CapabilitiesCountAndFill) {
  AddThree();
  EXPECT_EQ(DeviceCapabilitiesW(u"Nowhere", nullptr, DC_PAPERS, nullptr, nullptr), -1);
  EXPECT_EQ(DeviceCapabilitiesW(u"Photo", nullptr, 999, nullptr, nullptr), -1);
  ASSERT_EQ(DeviceCapabilitiesW(u"Photo", nullptr, DC_PAPERS, nullptr, nullptr), 3);
  WORD papers[3];
  DeviceCapabilitiesW(u"Photo", nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(papers), nullptr);
  EXPECT_EQ(papers[0], DMPAPER_A4);
  EXPECT_EQ(papers[1], 257);
  EXPECT_EQ(papers[2], 258);
  POINT sizes[3];
  DeviceCapabilitiesW(u"Photo", nullptr, DC_PAPERSIZE, reinterpret_cast<LPWSTR>(sizes), nullptr);
  EXPECT_EQ(sizes[0].x, 2100);
  EXPECT_EQ(sizes[0].y, 2970);
  EXPECT_EQ(sizes[1].x, 1000);
  EXPECT_EQ(sizes[2].y, 1270);
  WCHAR names[3 * 64];
  EXPECT_EQ(DeviceCapabilitiesW(u"Photo", nullptr, DC_PAPERNAMES, names, nullptr), 3);
  EXPECT_EQ(Str(names), u"A4");
  EXPECT_EQ(Str(names + 64), u"custom_100x150mm");
  ASSERT_EQ(DeviceCapabilitiesW(u"Office", nullptr, DC_BINS, nullptr, nullptr), 4);
  WORD bins[4];
  DeviceCapabilitiesW(u"Office", nullptr, DC_BINS, reinterpret_cast<LPWSTR>(bins), nullptr);
  EXPECT_EQ(bins[0], DMBIN_AUTO);
  EXPECT_EQ(bins[1], DMBIN_UPPER);
  EXPECT_EQ(bins[2], DMBIN_LOWER);
  EXPECT_EQ(bins[3], 256);
  WCHAR bin_names[4 * 24];
  DeviceCapabilitiesW(u"Office", nullptr, DC_BINNAMES, bin_names, nullptr);
  EXPECT_EQ(Str(bin_names + 3 * 24), u"envelope");
  LONG resolutions[6];
  ASSERT_EQ(DeviceCapabilitiesW(u"Photo", nullptr, DC_ENUMRESOLUTIONS,
                                reinterpret_cast<LPWSTR>(resolutions), nullptr),
            3);
  EXPECT_EQ(resolutions[4], 1200);
  struct Value {
    const char16_t* printer;
    WORD index;
    int want;
  };
  const Value values[] = {
      {u"Office", DC_DUPLEX, 1},
      {u"Photo", DC_DUPLEX, 0},
      {u"Office", DC_COLLATE, 1},
      {u"Office", DC_COLORDEVICE, 1},
      {u"Office", DC_COPIES, 999},
      {u"Office", DC_ORIENTATION, 90},
      {u"Office", DC_SIZE, 220},
      {u"Office", DC_VERSION, DM_SPECVERSION},
      {u"Photo", DC_MINEXTENT, static_cast<int>(MAKELONG(889, 1270))},
      {u"Photo", DC_MAXEXTENT, static_cast<int>(MAKELONG(2100, 2970))},
  };
  for (const Value& v : values)
    EXPECT_EQ(DeviceCapabilitiesW(v.printer, nullptr, v.index, nullptr, nullptr), v.want)
        << v.index;
  const int fields = DeviceCapabilitiesW(u"Photo", nullptr, DC_FIELDS, nullptr, nullptr);
  EXPECT_TRUE(fields & DM_COPIES);
  EXPECT_TRUE(fields & DM_COLLATE);
  EXPECT_TRUE(fields & DM_COLOR);
  EXPECT_FALSE(fields & DM_DUPLEX);  // a simplex queue
}

TEST_F(PrintersTest, DocumentPropertiesMergeARecordOverTheDefaults) {
  AddThree();
  LONG result = 0;
  const auto defaults_bytes = Properties(u"Office", nullptr, &result);
  ASSERT_EQ(result, IDOK);
  const auto& defaults = *reinterpret_cast<const DEVMODEW*>(defaults_bytes.data());
  EXPECT_EQ(
      DocumentPropertiesW(nullptr, nullptr, const_cast<LPWSTR>(u"Office"), nullptr, nullptr, 0),
      static_cast<LONG>(defaults.dmSize + defaults.dmDriverExtra));
  EXPECT_EQ(defaults.dmSize, 220);
  EXPECT_EQ(defaults.dmSpecVersion, DM_SPECVERSION);
  EXPECT_EQ(Str(defaults.dmFormName), u"A4");

  struct Case {
    const char* what;
    const char16_t* printer;
    WORD size;
    DWORD fields;
    short paper;
    const char16_t* form;
    short duplex;
    short copies;
    short quality;
    // Expected, or result -1.
    LONG result;
    short want_paper, want_duplex, want_copies, want_quality;
  };
  const Case cases[] = {
      {"no fields keep the defaults", u"Office", 220, 0, DMPAPER_LETTER, u"", 2, 5, 0, IDOK,
       DMPAPER_A4, DMDUP_SIMPLEX, 1, 300},
      {"paper size beats form name", u"Office", 220, DM_PAPERSIZE | DM_FORMNAME, DMPAPER_LETTER,
       u"A4", 0, 0, 0, IDOK, DMPAPER_LETTER, DMDUP_SIMPLEX, 1, 300},
      {"form name alone, any case", u"Office", 220, DM_FORMNAME, 0, u"letter", 0, 0, 0, IDOK,
       DMPAPER_LETTER, DMDUP_SIMPLEX, 1, 300},
      {"duplex on a duplex queue", u"Office", 220, DM_DUPLEX, 0, u"", DMDUP_VERTICAL, 0, 0, IDOK,
       DMPAPER_A4, DMDUP_VERTICAL, 1, 300},
      {"duplex on a simplex queue", u"Photo", 220, DM_DUPLEX, 0, u"", DMDUP_VERTICAL, 0, 0, IDOK,
       DMPAPER_A4, DMDUP_SIMPLEX, 1, 300},
      {"copies clamped", u"Office", 220, DM_COPIES, 0, u"", 0, 5000, 0, IDOK, DMPAPER_A4,
       DMDUP_SIMPLEX, 999, 300},
      {"high quality", u"Photo", 220, DM_PRINTQUALITY, 0, u"", 0, 0, DMRES_HIGH, IDOK, DMPAPER_A4,
       DMDUP_SIMPLEX, 1, 300},
      {"draft quality to the nearest", u"Photo", 220, DM_PRINTQUALITY, 0, u"", 0, 0, DMRES_DRAFT,
       IDOK, DMPAPER_A4, DMDUP_SIMPLEX, 1, 150},
      {"a dpi to the nearest", u"Photo", 220, DM_PRINTQUALITY, 0, u"", 0, 0, 1000, IDOK, DMPAPER_A4,
       DMDUP_SIMPLEX, 1, 1200},
      {"a paper the queue lacks to the nearest", u"Photo", 220, DM_PAPERSIZE, DMPAPER_A5, u"", 0, 0,
       0, IDOK, 257, DMDUP_SIMPLEX, 1, 300},
      {"older size 188", u"Office", 188, DM_PAPERSIZE, DMPAPER_LETTER, u"", 0, 0, 0, IDOK,
       DMPAPER_LETTER, DMDUP_SIMPLEX, 1, 300},
      {"older size 212", u"Office", 212, DM_PAPERSIZE, DMPAPER_LETTER, u"", 0, 0, 0, IDOK,
       DMPAPER_LETTER, DMDUP_SIMPLEX, 1, 300},
      {"form name past a short record is absent", u"Office", 102, DM_FORMNAME, 0, u"Letter", 0, 0,
       0, IDOK, DMPAPER_A4, DMDUP_SIMPLEX, 1, 300},
      {"size 50 refused", u"Office", 50, DM_PAPERSIZE, DMPAPER_LETTER, u"", 0, 0, 0, -1, 0, 0, 0,
       0},
      {"size 5000 refused", u"Office", 5000, DM_PAPERSIZE, DMPAPER_LETTER, u"", 0, 0, 0, -1, 0, 0,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes(6000, 0);
    auto* in = reinterpret_cast<DEVMODEW*>(bytes.data());
    in->dmSize = c.size;
    in->dmFields = c.fields;
    in->dmPaperSize = c.paper;
    std::u16string form = c.form;
    std::copy(form.begin(), form.end(), in->dmFormName);
    in->dmDuplex = c.duplex;
    in->dmCopies = c.copies;
    in->dmPrintQuality = c.quality;
    // A foreign private block is ignored.
    in->dmDriverExtra = 16;
    std::memcpy(bytes.data() + std::min<int>(c.size, 5000), "XXXXqueue=Photo\0", 16);
    const auto out_bytes = Properties(c.printer, in, &result);
    EXPECT_EQ(result, c.result);
    if (c.result != IDOK) continue;
    const auto& out = *reinterpret_cast<const DEVMODEW*>(out_bytes.data());
    EXPECT_EQ(out.dmPaperSize, c.want_paper);
    EXPECT_EQ(out.dmDuplex, c.want_duplex);
    EXPECT_EQ(out.dmCopies, c.want_copies);
    EXPECT_EQ(out.dmPrintQuality, c.want_quality);
  }
}

TEST_F(PrintersTest, HandedOutRecordsRoundTripTheQueuesOwnChoices) {
  AddThree();
  // Photo's third paper has no Win32 code; the record carries it.
  std::vector<uint8_t> bytes(1000, 0);
  auto* in = reinterpret_cast<DEVMODEW*>(bytes.data());
  in->dmSize = sizeof(DEVMODEW);
  in->dmFields = DM_PAPERSIZE;
  in->dmPaperSize = 258;
  LONG result = 0;
  auto first = Properties(u"Photo", in, &result);
  const auto& chosen = *reinterpret_cast<const DEVMODEW*>(first.data());
  EXPECT_EQ(chosen.dmPaperSize, 258);
  EXPECT_EQ(Str(chosen.dmFormName), u"oe_photo-l_3.5x5in");
  EXPECT_EQ(chosen.dmPaperWidth, 889);
  // Fed back, the private block names the paper, whatever the code says.
  std::vector<uint8_t> again = first;
  reinterpret_cast<DEVMODEW*>(again.data())->dmPaperSize = 300;
  auto second = Properties(u"Photo", reinterpret_cast<const DEVMODEW*>(again.data()), &result);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(second.data())->dmPaperSize, 258);
  // Another queue ignores the block; the device name argument decides.
  auto office = Properties(u"Office", reinterpret_cast<const DEVMODEW*>(first.data()), &result);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Str(reinterpret_cast<const DEVMODEW*>(office.data())->dmDeviceName), u"Office");
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(office.data())->dmPaperSize, DMPAPER_A4);

  // A printer that is not there answers -1 before any dialog shows; a
  // handle's defaults apply.
  WCHAR gone[] = u"Gone";
  EXPECT_EQ(DocumentPropertiesW(nullptr, nullptr, gone, reinterpret_cast<DEVMODEW*>(first.data()),
                                nullptr, DM_IN_PROMPT | DM_OUT_BUFFER),
            -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  WCHAR name[] = u"Photo";
  PRINTER_DEFAULTSW defaults{nullptr, reinterpret_cast<DEVMODEW*>(first.data()), 0};
  HANDLE h = nullptr;
  ASSERT_TRUE(OpenPrinterW(name, &h, &defaults));
  std::vector<uint8_t> out(first.size());
  EXPECT_EQ(DocumentPropertiesW(nullptr, h, nullptr, reinterpret_cast<DEVMODEW*>(out.data()),
                                nullptr, DM_OUT_BUFFER),
            IDOK);
  EXPECT_EQ(reinterpret_cast<const DEVMODEW*>(out.data())->dmPaperSize, 258);
  ClosePrinter(h);
}

}  // namespace

}  // namespace printers_test
