// The winspool calls about printers and their settings: enumeration, printer
// handles, the default printer, capabilities and DocumentPropertiesW.
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/print/internal/answer.h"
#include "platform/print/internal/cups_backend.h"
#include "platform/print/internal/devmode.h"
#include "platform/print/internal/file_printer.h"
#include "platform/print/internal/print_tables.h"
#include "platform/print/internal/queues.h"
#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"
#include "platform/resources/resource_api.h"
#include "platform/settings/profile_api.h"
#include "platform/system/handle_table.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "print_ids.h"

namespace plat {
namespace print {
namespace {

// The backend of a build without a scheduler library: no scheduler.
class NoScheduler : public PrinterBackend {
 public:
  bool ListPrinters(std::vector<PrinterFacts>*) override { return false; }
  bool Capabilities(const std::string&, PrinterCaps*) override { return false; }
  bool Defaults(const std::string&, bool, PrinterOptions*) override { return false; }
};

struct BackendSlot {
  std::mutex mutex;
  std::shared_ptr<PrinterBackend> backend;
};
BackendSlot& Slot() {
  static auto* slot = new BackendSlot;
  return *slot;
}

DWORD Attributes(const PrinterFacts& f) {
  DWORD a = PRINTER_ATTRIBUTE_QUEUED;
  a |= f.remote ? PRINTER_ATTRIBUTE_NETWORK : PRINTER_ATTRIBUTE_LOCAL;
  if (f.shared) a |= PRINTER_ATTRIBUTE_SHARED;
  if (f.is_default) a |= PRINTER_ATTRIBUTE_DEFAULT;
  return a;
}

void Info1(Answer& a, size_t at, const PrinterFacts& f) {
  a.Put(at + offsetof(PRINTER_INFO_1W, Flags), PRINTER_ENUM_ICON8);
  a.String(at + offsetof(PRINTER_INFO_1W, pDescription),
           Utf16(f.name + "," + f.make_and_model + "," + f.location));
  a.String(at + offsetof(PRINTER_INFO_1W, pName), Utf16(f.name));
  a.String(at + offsetof(PRINTER_INFO_1W, pComment), Utf16(f.info));
}

void Info4(Answer& a, size_t at, const PrinterFacts& f) {
  a.String(at + offsetof(PRINTER_INFO_4W, pPrinterName), Utf16(f.name));
  a.Put(at + offsetof(PRINTER_INFO_4W, Attributes), Attributes(f));
}

bool Info2(Answer& a, size_t at, const PrinterFacts& f) {
  Queue q;
  if (!LoadQueue(f.name, &q)) return false;
  a.String(at + offsetof(PRINTER_INFO_2W, pPrinterName), Utf16(f.name));
  a.String(at + offsetof(PRINTER_INFO_2W, pShareName), u"");
  a.String(at + offsetof(PRINTER_INFO_2W, pPortName), Utf16(f.device_uri));
  a.String(at + offsetof(PRINTER_INFO_2W, pDriverName), Utf16(f.make_and_model));
  a.String(at + offsetof(PRINTER_INFO_2W, pComment), Utf16(f.info));
  a.String(at + offsetof(PRINTER_INFO_2W, pLocation), Utf16(f.location));
  a.Devmode(at + offsetof(PRINTER_INFO_2W, pDevMode), q, QueueDefaults(q));
  a.String(at + offsetof(PRINTER_INFO_2W, pSepFile), u"");
  a.String(at + offsetof(PRINTER_INFO_2W, pPrintProcessor), u"winprint");
  a.String(at + offsetof(PRINTER_INFO_2W, pDatatype), u"RAW");
  a.String(at + offsetof(PRINTER_INFO_2W, pParameters), u"");
  a.Put(at + offsetof(PRINTER_INFO_2W, Attributes), Attributes(f));
  a.Put(at + offsetof(PRINTER_INFO_2W, Priority), DWORD{1});
  a.Put(at + offsetof(PRINTER_INFO_2W, DefaultPriority), DWORD{1});
  a.Put(at + offsetof(PRINTER_INFO_2W, Status), PrinterStatusBits(f.state, f.reasons, f.accepting));
  a.Put(at + offsetof(PRINTER_INFO_2W, cJobs), static_cast<DWORD>(f.active_jobs));
  return true;
}

size_t RecordSize(DWORD level) {
  switch (level) {
    case 1:
      return sizeof(PRINTER_INFO_1W);
    case 2:
      return sizeof(PRINTER_INFO_2W);
    case 4:
      return sizeof(PRINTER_INFO_4W);
    default:
      return 0;
  }
}

class PrinterHandle : public HandleObject {
 public:
  std::string name;
  bool has_devmode = false;
  std::vector<uint8_t> devmode;  // the defaults' record, dmSize + dmDriverExtra bytes
};

std::shared_ptr<PrinterHandle> LookupPrinter(HANDLE h) {
  return LookupHandleAs<PrinterHandle>(HandleValue(h), HandleKind::kPrinter);
}

// The settings a handle starts from: the queue's defaults with the
// DEVMODE given to OpenPrinterW over them.
JobSettings HandleSettings(const Queue& q, const PrinterHandle* handle) {
  JobSettings s = QueueDefaults(q);
  if (handle && handle->has_devmode)
    MergeDevmode(q, reinterpret_cast<const DEVMODEW*>(handle->devmode.data()), &s);
  return s;
}

std::u16string DeviceProfileText() {
  std::vector<PrinterFacts> all;
  if (!Backend()->ListPrinters(&all)) return {};
  for (const PrinterFacts& f : all)
    if (f.is_default) return Utf16(f.name + ",winspool," + f.device_uri);
  return {};
}

}  // namespace

std::shared_ptr<PrinterBackend> Backend() {
  InitPrinting();
  return CurrentPrinterBackend();
}

bool List(std::vector<PrinterFacts>* out) {
  if (Backend()->ListPrinters(out)) return true;
  SetLastError(ERROR_SERVICE_NOT_ACTIVE);
  return false;
}

bool Find(const std::string& name, PrinterFacts* facts) {
  std::vector<PrinterFacts> all;
  if (!List(&all)) return false;
  for (PrinterFacts& f : all)
    if (f.name == name) {
      *facts = std::move(f);
      return true;
    }
  SetLastError(ERROR_INVALID_PRINTER_NAME);
  return false;
}

bool LoadQueue(const std::string& name, Queue* q) {
  PrinterCaps caps;
  if (!Backend()->Capabilities(name, &caps)) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return false;
  }
  *q = MakeQueue(name, std::move(caps));
  return true;
}

JobSettings QueueDefaults(const Queue& q) {
  PrinterOptions options;
  Backend()->Defaults(q.name, false, &options);
  return DefaultSettings(q, options);
}

JobSettings StartSettings(const Queue& q) {
  PrinterOptions options, user;
  if (!Backend()->Defaults(q.name, true, &user)) return QueueDefaults(q);
  Backend()->Defaults(q.name, false, &options);
  options.insert(options.end(), user.begin(), user.end());
  return DefaultSettings(q, options);
}

bool PrinterNameOf(HANDLE printer, std::u16string* name) {
  auto handle = LookupPrinter(printer);
  if (!handle) return false;
  *name = Utf16(handle->name);
  return true;
}

}  // namespace print

void SetPrinterBackend(std::shared_ptr<PrinterBackend> backend) {
  auto& slot = print::Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  slot.backend = std::move(backend);
}

std::shared_ptr<PrinterBackend> CurrentPrinterBackend() {
  auto& slot = print::Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  if (!slot.backend) {
    std::shared_ptr<PrinterBackend> scheduler = print::MakeCupsBackend();
    if (!scheduler) scheduler = std::make_shared<print::NoScheduler>();
    slot.backend = print::WithFilePrinter(std::move(scheduler));
  }
  return slot.backend;
}

void InitPrinting() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterModuleResources(GetModuleHandleW(u"user32.dll"), print_pack());
    print::InstallPrinterDcProvider();
    SetProfileProvider(u"windows", u"device", [] { return print::DeviceProfileText(); });
  });
}

}  // namespace plat

using plat::print::Answer;
using plat::print::Utf16;
using plat::print::Utf8;

extern "C" {

BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                   LPDWORD returned) {
  (void)name;
  if (returned) *returned = 0;
  const size_t record = plat::print::RecordSize(level);
  if (!record) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  std::vector<plat::PrinterFacts> all;
  if (!plat::print::List(&all)) return FALSE;
  std::vector<const plat::PrinterFacts*> chosen;
  for (const plat::PrinterFacts& f : all) {
    const bool wanted = ((flags & PRINTER_ENUM_LOCAL) && !f.remote) ||
                        ((flags & PRINTER_ENUM_CONNECTIONS) && f.remote) ||
                        ((flags & PRINTER_ENUM_DEFAULT) && f.is_default);
    if (wanted) chosen.push_back(&f);
  }
  Answer a;
  const size_t first = a.Reserve(record * chosen.size());
  for (size_t k = 0; k < chosen.size(); ++k) {
    const size_t at = first + k * record;
    if (level == 1) plat::print::Info1(a, at, *chosen[k]);
    if (level == 4) plat::print::Info4(a, at, *chosen[k]);
    if (level == 2 && !plat::print::Info2(a, at, *chosen[k])) return FALSE;
  }
  if (!a.Deliver(buffer, size, needed)) return FALSE;
  if (returned) *returned = static_cast<DWORD>(chosen.size());
  return TRUE;
}

BOOL OpenPrinterW(LPWSTR name, HANDLE* printer, PRINTER_DEFAULTSW* defaults) {
  if (printer) *printer = nullptr;
  if (!printer || !name || !*name) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return FALSE;
  }
  plat::PrinterFacts facts;
  if (!plat::print::Find(Utf8(name), &facts)) return FALSE;
  auto handle = std::make_shared<plat::print::PrinterHandle>();
  handle->name = facts.name;
  if (defaults && defaults->pDevMode) {
    const DEVMODEW* dm = defaults->pDevMode;
    if (dm->dmSize < DEVMODEW_MIN_SIZE || dm->dmSize > sizeof(DEVMODEW)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(dm);
    handle->devmode.assign(bytes, bytes + dm->dmSize + dm->dmDriverExtra);
    handle->has_devmode = true;
  }
  const uintptr_t v = plat::AllocateHandle(plat::HandleKind::kPrinter, handle);
  if (!v) return FALSE;
  *printer = plat::HandleFromTableValue<HANDLE>(v);
  return TRUE;
}

BOOL ClosePrinter(HANDLE printer) {
  return plat::ReleaseHandle(plat::HandleValue(printer), plat::HandleKind::kPrinter) ? TRUE : FALSE;
}

BOOL GetPrinterW(HANDLE printer, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  auto handle = plat::print::LookupPrinter(printer);
  if (!handle) return FALSE;
  plat::PrinterFacts facts;
  if (!plat::print::Find(handle->name, &facts)) return FALSE;
  Answer a;
  switch (level) {
    case 2:
      if (!plat::print::Info2(a, a.Reserve(sizeof(PRINTER_INFO_2W)), facts)) return FALSE;
      break;
    case 4:
      plat::print::Info4(a, a.Reserve(sizeof(PRINTER_INFO_4W)), facts);
      break;
    case 8:
    case 9: {
      plat::print::Queue q;
      if (!plat::print::LoadQueue(facts.name, &q)) return FALSE;
      const size_t at = a.Reserve(sizeof(PRINTER_INFO_8W));
      if (level == 8) {
        a.Devmode(at, q, plat::print::QueueDefaults(q));
      } else {
        // The user's own settings over the queue's; none: a null record.
        plat::PrinterOptions user;
        if (plat::CurrentPrinterBackend()->Defaults(q.name, true, &user))
          a.Devmode(at, q, plat::print::StartSettings(q));
      }
      break;
    }
    default:
      SetLastError(ERROR_INVALID_LEVEL);
      return FALSE;
  }
  return a.Deliver(buffer, size, needed);
}

BOOL GetDefaultPrinterW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<plat::PrinterFacts> all;
  if (!plat::print::List(&all)) return FALSE;
  for (const plat::PrinterFacts& f : all) {
    if (!f.is_default) continue;
    const std::u16string name = Utf16(f.name);
    const DWORD need = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < need) {
      *size = need;
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return FALSE;
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *size = need;
    return TRUE;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

LONG DocumentPropertiesW(HWND hwnd, HANDLE printer, LPWSTR device, PDEVMODEW out, PDEVMODEW in,
                         DWORD mode) {
  std::shared_ptr<plat::print::PrinterHandle> handle;
  std::string name;
  if (printer) {
    handle = plat::print::LookupPrinter(printer);
    if (!handle) return -1;
    name = handle->name;
  } else if (device && *device) {
    name = Utf8(device);
  } else {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  plat::print::Queue q;
  if (!plat::print::LoadQueue(name, &q)) return -1;
  if (mode == 0) return static_cast<LONG>(plat::print::DevmodeTotalSize());
  plat::print::JobSettings s = plat::print::HandleSettings(q, handle.get());
  if ((mode & DM_IN_BUFFER) && in && !plat::print::MergeDevmode(q, in, &s)) return -1;
  if ((mode & DM_OUT_BUFFER) && !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // Cancel leaves the output untouched.
  if ((mode & DM_IN_PROMPT) && plat::print::RunPropertiesDialog(hwnd, q, &s) != IDOK)
    return IDCANCEL;
  if (mode & DM_OUT_BUFFER) {
    if (!out) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return -1;
    }
    plat::print::WriteDevmode(q, s, out);
  }
  return IDOK;
}

int DeviceCapabilitiesW(LPCWSTR device, LPCWSTR port, WORD capability, LPWSTR output,
                        const DEVMODEW* devmode) {
  (void)port;
  (void)devmode;
  if (!device || !*device) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return -1;
  }
  plat::print::Queue q;
  if (!plat::print::LoadQueue(Utf8(device), &q)) return -1;
  const auto& papers = q.papers;
  const auto& bins = q.bins;
  auto names = [&](size_t count, size_t width, auto text_of) {
    if (output)
      for (size_t k = 0; k < count; ++k) {
        const std::u16string t = text_of(k);
        WCHAR* slot = output + k * width;
        std::fill(slot, slot + width, 0);
        std::copy_n(t.begin(), std::min(t.size(), width - 1), slot);
      }
    return static_cast<int>(count);
  };
  switch (capability) {
    case DC_PAPERS:
      if (output)
        for (size_t k = 0; k < papers.size(); ++k)
          reinterpret_cast<WORD*>(output)[k] = static_cast<WORD>(papers[k].code);
      return static_cast<int>(papers.size());
    case DC_PAPERSIZE:
      if (output)
        for (size_t k = 0; k < papers.size(); ++k)
          reinterpret_cast<POINT*>(output)[k] =
              POINT{(papers[k].media.width + 5) / 10, (papers[k].media.length + 5) / 10};
      return static_cast<int>(papers.size());
    case DC_PAPERNAMES:
      return names(papers.size(), 64, [&](size_t k) { return papers[k].form; });
    case DC_BINS:
      if (output)
        for (size_t k = 0; k < bins.size(); ++k)
          reinterpret_cast<WORD*>(output)[k] = static_cast<WORD>(bins[k].code);
      return static_cast<int>(bins.size());
    case DC_BINNAMES:
      return names(bins.size(), 24, [&](size_t k) { return Utf16(bins[k].keyword); });
    case DC_ENUMRESOLUTIONS:
      if (output)
        for (size_t k = 0; k < q.caps.resolutions.size(); ++k) {
          reinterpret_cast<LONG*>(output)[2 * k] = q.caps.resolutions[k];
          reinterpret_cast<LONG*>(output)[2 * k + 1] = q.caps.resolutions[k];
        }
      return static_cast<int>(q.caps.resolutions.size());
    case DC_COPIES:
      return q.caps.max_copies;
    case DC_COLLATE:
      return q.caps.collate ? 1 : 0;
    case DC_DUPLEX:
      return q.caps.duplex ? 1 : 0;
    case DC_COLORDEVICE:
      return q.caps.color ? 1 : 0;
    case DC_ORIENTATION:
      return 90;
    case DC_MINEXTENT:
    case DC_MAXEXTENT: {
      const bool min = capability == DC_MINEXTENT;
      int w = 0, l = 0;
      if (q.caps.custom_max_width > 0) {
        w = min ? q.caps.custom_min_width : q.caps.custom_max_width;
        l = min ? q.caps.custom_min_length : q.caps.custom_max_length;
      } else {
        for (size_t k = 0; k < papers.size(); ++k) {
          const auto& m = papers[k].media;
          if (k == 0 || (min ? m.width < w : m.width > w)) w = m.width;
          if (k == 0 || (min ? m.length < l : m.length > l)) l = m.length;
        }
      }
      return static_cast<int>(MAKELONG((w + 5) / 10, (l + 5) / 10));
    }
    case DC_FIELDS:
      return static_cast<int>(plat::print::HandedOutFields(q));
    case DC_SIZE:
      return sizeof(DEVMODEW);
    case DC_EXTRA:
      return plat::print::DevmodePrivateSize();
    case DC_DRIVER:
      return 0x0100;
    case DC_VERSION:
      return DM_SPECVERSION;
    default:
      SetLastError(ERROR_NOT_SUPPORTED);
      return -1;
  }
}

}  // extern "C"
