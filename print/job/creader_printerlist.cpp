#include "print/job/creader_printerlist.h"

#include <cstring>

#include "app/objects/ui/creader_printsource.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/settings/profile_api.h"
#include "platform/system/win_kernel.h"
#include "print/job/reader_printstrings.h"

namespace printerlist_impl {

// Status bits in the order their texts are joined; text i is string
// kStatusFirst + i.
constexpr DWORD kStatusBits[] = {0x200,   0x400000, 0x2,      0x8000,    0x100,   0x20,   0x40000,
                                 0x1000,  0x80,     0x200000, 0x800,     0x80000, 0x8,    0x10,
                                 0x40,    0x1,      0x4,      0x1000000, 0x400,   0x4000, 0x800000,
                                 0x20000, 0x100000, 0x2000,   0x10000};
static_assert(sizeof(kStatusBits) / sizeof(kStatusBits[0]) == 25);

constexpr DWORD kEnumFlags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;

// GetPrinterW of level 9 or 8 into a buffer; the settings it carries, or
// null.
const DEVMODEW* AskLevel(HANDLE printer, DWORD level, std::vector<uint8_t>& buffer) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  if (needed < 9) return nullptr;
  buffer.assign(needed, 0);
  if (!GetPrinterW(printer, level, buffer.data(), needed, &needed)) return nullptr;
  return reinterpret_cast<PRINTER_INFO_9W*>(buffer.data())->pDevMode;
}

size_t BlockSize(const DEVMODEW* mode) {
  return static_cast<size_t>(mode->dmSize) + mode->dmDriverExtra;
}

}  // namespace printerlist_impl

CReader_PrinterList::CReader_PrinterList() { records_.reserve(kGrowStep); }

CReader_PrinterList::~CReader_PrinterList() {
  if (m_hDC) DeleteDC();
}

size_t CReader_PrinterList::Bucket(const CKL_WideString& name) {
  uint32_t hash = 0;
  for (int i = 0; i < name.GetLength(); ++i) hash = hash * 31 + name.GetAt(i);
  return hash % kBuckets;
}

void CReader_PrinterList::ClearRecords() {
  for (auto& bucket : index_) bucket.clear();
  records_.clear();
}

CReader_PrinterList::Record* CReader_PrinterList::AddRecord(const CKL_WideString& name) {
  if (records_.size() == records_.capacity()) records_.reserve(records_.size() + kGrowStep);
  records_.push_back(std::make_unique<Record>());
  Record* record = records_.back().get();
  record->name = name;
  index_[Bucket(name)].push_back(static_cast<int32_t>(records_.size() - 1));
  return record;
}

CReader_PrinterList::Record* CReader_PrinterList::FindPrinter(const CKL_WideString& name) const {
  for (int32_t i : index_[Bucket(name)])
    if (records_[static_cast<size_t>(i)]->name == name)
      return records_[static_cast<size_t>(i)].get();
  return nullptr;
}

bool CReader_PrinterList::HasPrinters() const {
  DWORD needed = 0, returned = 0;
  EnumPrintersW(printerlist_impl::kEnumFlags, nullptr, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  std::vector<uint8_t> buffer(needed);
  return EnumPrintersW(printerlist_impl::kEnumFlags, nullptr, 1, buffer.data(), needed, &needed,
                       &returned) &&
         returned > 0;
}

bool CReader_PrinterList::EnumeratePrinters() {
  ClearRecords();
  buffer_.clear();
  DWORD needed = 0, returned = 0;
  EnumPrintersW(printerlist_impl::kEnumFlags, nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  buffer_.assign(needed, 0);
  if (!EnumPrintersW(printerlist_impl::kEnumFlags, nullptr, 2, buffer_.data(), needed, &needed,
                     &returned) ||
      returned == 0) {
    buffer_.clear();
    return false;
  }
  auto* infos = reinterpret_cast<PRINTER_INFO_2W*>(buffer_.data());
  for (DWORD i = 0; i < returned; ++i) {
    if (!infos[i].pPrinterName || !infos[i].pPrinterName[0]) continue;
    AddRecord(CKL_WideString(infos[i].pPrinterName))->info = &infos[i];
  }
  return true;
}

void CReader_PrinterList::GetPrinterNames(std::vector<CKL_WideString>& names) const {
  for (const auto& record : records_) names.push_back(record->name);
}

PRINTER_INFO_2W* CReader_PrinterList::GetPrinterInfo(const CKL_WideString& name) const {
  Record* record = FindPrinter(name);
  return record ? record->info : nullptr;
}

CKL_WideString CReader_PrinterList::StatusText(DWORD status, bool translated) {
  CKL_WideString text;
  for (size_t i = 0; i < 25; ++i) {
    if (!(status & printerlist_impl::kStatusBits[i])) continue;
    if (!text.IsEmpty()) text += u",";
    text += Print_LoadString(print_ids::kStatusFirst + static_cast<uint32_t>(i), translated);
  }
  if (text.IsEmpty()) text = Print_LoadString(print_ids::kStatusReady, translated);
  if (!text.IsEmpty()) {
    const char16_t first = text.GetAt(0);
    if (first >= u'a' && first <= u'z') text.SetAt(0, static_cast<char16_t>(first - u'a' + u'A'));
  }
  return text;
}

CKL_WideString CReader_PrinterList::GetStatusText(const CKL_WideString& name) const {
  PRINTER_INFO_2W* info = GetPrinterInfo(name);
  if (!FindPrinter(name)) return CKL_WideString();
  return StatusText(info ? info->Status : 0, source_ != nullptr);
}

CKL_WideString CReader_PrinterList::GetDriverName(const CKL_WideString& name) const {
  PRINTER_INFO_2W* info = GetPrinterInfo(name);
  return info && info->pDriverName ? CKL_WideString(info->pDriverName) : CKL_WideString();
}

void CReader_PrinterList::PrepareDevMode(Record* record) const {
  if (!record || !record->devmode.empty()) return;
  DEVMODEW* app_mode = Reader_PrintLockDevMode();
  const DEVMODEW* start = nullptr;
  std::vector<uint8_t> asked;
  HANDLE printer = nullptr;
  if (app_mode && source_) {
    CKL_WideString current;
    source_->GetPrinterName(current);
    if (current == record->name) start = app_mode;
  }
  if (!start) {
    std::u16string name(static_cast<const char16_t*>(record->name));
    if (OpenPrinterW(name.data(), &printer, nullptr)) {
      start = printerlist_impl::AskLevel(printer, 9, asked);
      if (!start) start = printerlist_impl::AskLevel(printer, 8, asked);
    }
    if (!start && record->info) start = record->info->pDevMode;
  }
  if (start && start->dmSize >= DEVMODEW_MIN_SIZE) {
    const size_t size = printerlist_impl::BlockSize(start);
    record->devmode.assign(reinterpret_cast<const uint8_t*>(start),
                           reinterpret_cast<const uint8_t*>(start) + size);
    if (app_mode) {
      DEVMODEW* mode = record->GetDevMode();
      mode->dmOrientation = app_mode->dmOrientation;
      mode->dmDefaultSource = app_mode->dmDefaultSource;
      mode->dmPaperSize = app_mode->dmPaperSize;
      std::memcpy(mode->dmFormName, app_mode->dmFormName, sizeof(mode->dmFormName));
    }
  }
  if (printer) ClosePrinter(printer);
  if (app_mode) GlobalUnlock(GlobalHandle(app_mode));
}

CReader_PrinterList* CReader_PrinterList::CreatePrinterDC(const CKL_WideString& name, int32_t paper,
                                                          int32_t source) {
  if (m_hDC) DeleteDC();
  if (name.IsEmpty()) {
    if (source_) Print_ShowMessage(Print_LoadString(print_ids::kInvalidPrinterName, true));
    return nullptr;
  }
  Record* record = FindPrinter(name);
  if (!record) {
    if (source_) Print_ShowMessage(Print_LoadString(print_ids::kNoPrinterInfo, true));
    return nullptr;
  }
  PrepareDevMode(record);
  DEVMODEW* mode = record->GetDevMode();
  if (mode) {
    if (paper != -1) {
      mode->dmPaperSize = static_cast<short>(paper);
      mode->dmFields |= DM_PAPERSIZE;
    }
    if (source != DMBIN_AUTO) {
      mode->dmDefaultSource = static_cast<short>(source);
      mode->dmFields |= DM_DEFAULTSOURCE;
    }
  }
  const PRINTER_INFO_2W* info = record->info;
  HDC dc = CreateDCW(info && info->pDriverName ? info->pDriverName : u"winspool", record->name,
                     info ? info->pPortName : nullptr, mode);
  if (!dc) return nullptr;
  if (!Attach(dc)) {
    ::DeleteDC(dc);
    return nullptr;
  }
  return this;
}

bool CReader_PrinterList::AddPrinterSettings(const CKL_WideString& name, const DEVMODEW* settings) {
  if (name.IsEmpty()) return false;
  Record* record = FindPrinter(name);
  if (!record) record = AddRecord(name);
  record->devmode.clear();
  if (settings && settings->dmSize >= DEVMODEW_MIN_SIZE) {
    const size_t size = printerlist_impl::BlockSize(settings);
    record->devmode.assign(reinterpret_cast<const uint8_t*>(settings),
                           reinterpret_cast<const uint8_t*>(settings) + size);
  }
  return true;
}

CKL_WideString Reader_GetProfileDefaultPrinter() {
  char16_t buffer[512] = {};
  GetProfileStringW(u"windows", u"device", u",,,", buffer, 512);
  CKL_WideString text(buffer);
  const int comma = text.Find(u',');
  return comma >= 0 ? text.Left(comma) : text;
}
