// Printer device contexts and their jobs: CreateDCW of a printer makes a
// DC over the queue's settings; StartPage gives it a white page raster of
// the printable area, EndPage hands the page to the job's PDF (a file or
// the queue), EndDoc finishes the job. The process keeps its jobs' facts
// for GetJobW.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/surface.h"
#include "platform/print/internal/answer.h"
#include "platform/print/internal/devmode.h"
#include "platform/print/internal/file_printer.h"
#include "platform/print/internal/pdf_writer.h"
#include "platform/print/internal/ps_writer.h"
#include "platform/print/internal/queues.h"
#include "platform/print/print_api.h"
#include "platform/resources/resource_api.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/system/win_time.h"
#include "platform/win/backend.h"
#include "platform/win/win.h"
#include "print_ids.h"

namespace plat::print {
namespace {

// The largest page raster (32-bit pixels) before the resolution is
// lowered: 256 MiB.
constexpr uint64_t kMaxPageBytes = uint64_t{1} << 28;

struct JobRecord {
  int id = 0;
  std::string printer;
  std::u16string document;
  std::u16string user;
  bool to_file = false;
  DWORD status = 0;
  int pages = 0;
  uint64_t size = 0;
  SYSTEMTIME submitted{};
};

struct PrinterDc {
  HDC dc = nullptr;
  Queue queue;
  JobSettings settings;
  DeviceInfo info;
  std::unique_ptr<Surface> page;
  // The last page's raster, kept for the next page of the same size: a
  // fresh one costs the page's every memory page faulted in again.
  std::unique_ptr<Surface> spare;
  bool in_doc = false, in_page = false, failed = false;
  int job = 0;             // the job's id (ours for files, the scheduler's otherwise)
  int backend_job = 0;     // the scheduler's id, 0 for a file
  bool file_told = false;  // the backend was told of this file job
  FILE* file = nullptr;
  std::string path;
  std::unique_ptr<PdfWriter> writer;  // a PDF job
  std::unique_ptr<PsWriter> ps;       // a PostScript job (the queue takes PostScript)
  ABORTPROC abort_proc = nullptr;
  DWORD thread = 0;          // the thread that made the DC, which shows the program's windows
  std::u16string title;      // the job's, from DOCINFO
  SYSTEMTIME started{};      // when StartDocW ran, UTC
  uint64_t unasked = 0;      // bytes written since the abort procedure last ran
  bool app_aborted = false;  // the abort procedure answered FALSE during a write
  // For a backend that keeps pages: the page's pass-through bytes, and on
  // a PostScript page its GDI drawing (the page raster is cleared at each
  // flush).
  bool keep_pages = false;
  std::string passthrough;
  std::vector<uint32_t> gdi;

  int Pages() const { return writer ? writer->pages() : ps ? ps->pages() : 0; }
  uint64_t Written() const { return writer ? writer->written() : ps ? ps->written() : 0; }
};

struct State {
  std::mutex mutex;
  std::map<HDC, std::shared_ptr<PrinterDc>> dcs;
  std::map<std::pair<std::string, int>, JobRecord> jobs;
  // File jobs get ids of their own, above any the scheduler hands out.
  int next_file_job = 1000000000;
};
State& S() {
  static auto* s = new State;
  return *s;
}

std::shared_ptr<PrinterDc> Lookup(HDC dc) {
  std::lock_guard<std::mutex> lock(S().mutex);
  auto it = S().dcs.find(dc);
  return it == S().dcs.end() ? nullptr : it->second;
}

void SetJobStatus(const PrinterDc& p, DWORD status) {
  std::lock_guard<std::mutex> lock(S().mutex);
  auto it = S().jobs.find({p.queue.name, p.job});
  if (it == S().jobs.end()) return;
  it->second.status = status;
  if (p.writer || p.ps) {
    it->second.pages = p.Pages();
    it->second.size = p.Written();
  }
}

// What GetDeviceCaps answers for the settings: the paper turned with the
// page, its margins, the printable area, at the resolution used.
DeviceInfo InfoFor(const Queue& q, const JobSettings& s) {
  int left = 0, top = 0, right = 0, bottom = 0;
  for (const QueuePaper& p : q.papers)
    if (p.media.pwg == s.media) {
      left = p.media.left;
      top = p.media.top;
      right = p.media.right;
      bottom = p.media.bottom;
    }
  int w = s.width, l = s.length;  // hundredths of a millimetre
  if (s.orientation == DMORIENT_LANDSCAPE) {
    // IPP's landscape turns the content +90 degrees: the page's left edge
    // lies on the sheet's bottom edge.
    std::swap(w, l);
    const int pl = left, pt = top, pr = right, pb = bottom;
    left = pb;
    top = pl;
    right = pt;
    bottom = pr;
  }
  int dx = s.x_dpi, dy = s.y_dpi;
  auto px = [](int hmm, int dpi) {
    return static_cast<int>(std::lround(hmm * double(dpi) / 2540));
  };
  while ((uint64_t)px(w, dx) * px(l, dy) * 4 > kMaxPageBytes && dx > 75) {
    dx = dx > 600 ? 600 : dx > 300 ? 300 : dx > 150 ? 150 : 75;
    dy = dx;
  }
  DeviceInfo info;
  info.technology = DT_RASPRINTER;
  info.dpi_x = dx;
  info.dpi_y = dy;
  info.bits_per_pixel = 24;
  info.physical_width = px(w, dx);
  info.physical_height = px(l, dy);
  info.offset_x = px(left, dx);
  info.offset_y = px(top, dy);
  info.width = std::max(1, info.physical_width - info.offset_x - px(right, dx));
  info.height = std::max(1, info.physical_height - info.offset_y - px(bottom, dy));
  info.width_mm = (w - left - right) / 100;
  info.height_mm = (l - top - bottom) / 100;
  return info;
}

// The job's IPP options. A PDF job's pages are already laid out for the
// paper, so the queue must not scale them; the resolution goes only when
// the caller chose one, the tray unless it is the automatic one.
PrinterOptions OptionsFor(const JobSettings& s, bool pdf) {
  PrinterOptions o;
  o.push_back({"media", s.media});
  o.push_back({"orientation-requested", s.orientation == DMORIENT_LANDSCAPE ? "4" : "3"});
  o.push_back({"copies", std::to_string(s.copies)});
  o.push_back({"multiple-document-handling", s.collate ? "separate-documents-collated-copies"
                                                       : "separate-documents-uncollated-copies"});
  o.push_back({"sides", s.duplex == DMDUP_VERTICAL     ? "two-sided-long-edge"
                        : s.duplex == DMDUP_HORIZONTAL ? "two-sided-short-edge"
                                                       : "one-sided"});
  o.push_back({"print-color-mode", s.color ? "color" : "monochrome"});
  if (s.resolution_asked)
    o.push_back({"printer-resolution",
                 std::to_string(s.x_dpi) +
                     (s.x_dpi == s.y_dpi ? "" : "x" + std::to_string(s.y_dpi)) + "dpi"});
  if (!s.source.empty() && s.source != "auto") o.push_back({"media-source", s.source});
  if (pdf) o.push_back({"print-scaling", "none"});
  return o;
}

// A PostScript job's setup: the sheet at StartDocW, copies and duplex.
PsJob PsJobFor(const JobSettings& s, const std::u16string& title, bool to_queue) {
  PsJob job;
  job.to_queue = to_queue;
  job.title = Utf16ToUtf8(title);
  job.copies = s.copies;
  job.collate = s.collate;
  job.duplex = s.duplex == DMDUP_VERTICAL || s.duplex == DMDUP_HORIZONTAL;
  job.tumble = s.duplex == DMDUP_HORIZONTAL;  // bound on the short edge
  job.paper_w = s.width * 72.0 / 2540;
  job.paper_h = s.length * 72.0 / 2540;
  return job;
}

// The queue's job was cancelled from outside. The scheduler takes the
// rest of a cancelled job's upload and reports its finish as a success,
// so only the job's state tells.
bool CancelledOutside(const PrinterDc& p) {
  JobFacts facts;
  return p.backend_job && Backend()->GetJob(p.queue.name, p.backend_job, &facts) &&
         (facts.state == 7 || facts.state == 8);
}

// Ends the job without printing: the file goes, the queue's job is
// cancelled.
void Abandon(PrinterDc& p) {
  if (p.page) {
    SetDCSurface(p.dc, nullptr);
    p.page.reset();
  }
  if (p.file) {
    std::fclose(p.file);
    p.file = nullptr;
    // Only a file the job wrote goes; a device or anything else stays.
    std::error_code ec;
    if (std::filesystem::symlink_status(p.path, ec).type() == std::filesystem::file_type::regular)
      std::filesystem::remove(p.path, ec);
  }
  if (p.backend_job) Backend()->CancelJob(p.backend_job);
  if (p.file_told) Backend()->OnFileJobEnd(p.job, false);
  p.file_told = false;
  SetJobStatus(p, JOB_STATUS_DELETED);
  p.writer.reset();
  p.ps.reset();
  p.spare.reset();
  p.in_doc = p.in_page = false;
  p.backend_job = 0;
}

HDC CreatePrinterDc(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* devmode) {
  (void)driver;
  (void)output;  // Win32 ignores it; only DOCINFO's output sends a job to a file
  if (!device || !*device) {
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return nullptr;
  }
  auto p = std::make_shared<PrinterDc>();
  p->thread = GetCurrentThreadId();
  if (!LoadQueue(Utf16ToUtf8(device), &p->queue)) return nullptr;
  p->settings = QueueDefaults(p->queue);
  if (devmode && !MergeDevmode(p->queue, static_cast<const DEVMODEW*>(devmode), &p->settings))
    return nullptr;
  p->info = InfoFor(p->queue, p->settings);
  // Outside a page the DC has no surface: drawing goes nowhere.
  Surface placeholder(1, 1);
  p->dc = CreateSurfaceDC(&placeholder, p->info);
  if (!p->dc) return nullptr;
  SetDCSurface(p->dc, nullptr);
  std::lock_guard<std::mutex> lock(S().mutex);
  S().dcs[p->dc] = p;
  return p->dc;
}

// Fails the job after a refused write: later calls answer <= 0.
int WriteFailed(PrinterDc& p);

// Hands the page that just ended to a backend that keeps pages.
void ReportPage(const PrinterDc& p) {
  PrintedPage page;
  const int width = p.page->width();
  page.width = width;
  page.height = p.page->height();
  if (p.ps) {
    page.pixels = p.gdi.data();
    page.stride = static_cast<ptrdiff_t>(width) * 4;
  } else {
    page.pixels = p.page->Row(0);
    page.stride = p.page->stride();
  }
  page.media = p.settings.media;
  page.landscape = p.settings.orientation == DMORIENT_LANDSCAPE;
  page.paper_width = page.landscape ? p.settings.length : p.settings.width;
  page.paper_length = page.landscape ? p.settings.width : p.settings.length;
  page.dpi_x = p.info.dpi_x;
  page.dpi_y = p.info.dpi_y;
  page.offset_x = p.info.offset_x;
  page.offset_y = p.info.offset_y;
  page.passthrough = p.passthrough;
  Backend()->OnPage(p.job, page);
}

// The GDI drawing since the last flush goes into the PostScript as an
// image that paints only what was drawn; its box is white again after.
bool FlushGdi(PrinterDc& p) {
  if (!p.ps || !p.page) return true;
  const RECT box = p.page->TakeDamage();
  if (box.right <= box.left || box.bottom <= box.top) return true;
  if (!p.ps->Image(*p.page, box)) return false;
  const int width = p.page->width();
  for (int y = std::max<int>(0, box.top); y < std::min<int>(p.page->height(), box.bottom); ++y) {
    uint32_t* row = p.page->Row(y);
    for (int x = std::max<int>(0, box.left); x < std::min<int>(width, box.right); ++x) {
      if (!p.gdi.empty() && (row[x] & 0xFFFFFF) != 0xFFFFFF)
        p.gdi[static_cast<size_t>(y) * width + x] = row[x];
      row[x] = 0xFFFFFFFFu;
    }
  }
  return true;
}

// On PostScript queues: the escapes a PostScript printer driver asks for.
// Other printers and DCs answer 0 to every escape.
int PrinterEscape(HDC dc, int escape, int in_size, LPCSTR in, int out_size, LPSTR out) {
  auto p = Lookup(dc);
  if (!p) return 0;
  const int level = p->queue.caps.postscript_level;
  if (!level) return 0;
  auto read_int = [&](int* v) {
    if (!in || in_size < static_cast<int>(sizeof(int))) return false;
    std::memcpy(v, in, sizeof(int));
    return true;
  };
  switch (escape) {
    case QUERYESCSUPPORT: {
      // The escape asked about comes as a 16-bit or a 32-bit number.
      int asked = 0;
      if (in && in_size == 2) {
        WORD word = 0;
        std::memcpy(&word, in, 2);
        asked = word;
      } else if (!read_int(&asked)) {
        return 0;
      }
      return asked == QUERYESCSUPPORT || asked == PASSTHROUGH || asked == POSTSCRIPT_DATA ||
                     asked == POSTSCRIPT_IDENTIFY || asked == GET_PS_FEATURESETTING
                 ? 1
                 : 0;
    }
    case GET_PS_FEATURESETTING: {
      int feature = 0;
      if (!read_int(&feature) || feature != FEATURESETTING_PSLEVEL || !out ||
          out_size < static_cast<int>(sizeof(int)))
        return 0;
      std::memcpy(out, &level, sizeof(int));
      return 1;
    }
    case POSTSCRIPT_IDENTIFY: {
      // The DC is always GDI-centric: asking for the PostScript-centric
      // frame is refused.
      int mode = -1;
      if (!read_int(&mode)) return 0;
      return mode == static_cast<int>(PSIDENT_GDICENTRIC) ? 1 : 0;
    }
    case PASSTHROUGH:
    case POSTSCRIPT_DATA: {
      WORD count = 0;
      if (!in || in_size < 2) return SP_ERROR;
      std::memcpy(&count, in, 2);
      if (count > in_size - 2 || !p->in_page || p->failed || !p->ps) return SP_ERROR;
      errno = 0;
      if (!FlushGdi(*p) || !p->ps->Raw(in + 2, count)) {
        WriteFailed(*p);
        return SP_ERROR;
      }
      if (p->keep_pages) p->passthrough.append(in + 2, count);
      return count;
    }
    default:
      return 0;
  }
}

void PrinterDcDeleted(HDC dc) {
  std::shared_ptr<PrinterDc> p;
  {
    std::lock_guard<std::mutex> lock(S().mutex);
    auto it = S().dcs.find(dc);
    if (it == S().dcs.end()) return;
    p = it->second;
    S().dcs.erase(it);
  }
  if (p->in_doc) Abandon(*p);
}

const PrinterDcProvider kProvider{CreatePrinterDc, PrinterEscape, PrinterDcDeleted};

// The name jobs of this process are submitted under.
std::u16string ProcessUser() {
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_name ? Utf8ToUtf16(pw->pw_name) : u"";
}

SYSTEMTIME NowUtc() {
  SYSTEMTIME t{};
  GetSystemTime(&t);
  return t;
}

int WriteFailed(PrinterDc& p) {
  const bool full = errno == ENOSPC;
  p.failed = true;
  SetJobStatus(p, JOB_STATUS_ERROR);
  SetLastError(full ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
  return full ? SP_OUTOFDISK : SP_ERROR;
}

INT_PTR FilePromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  auto* path = reinterpret_cast<std::u16string*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  if (LOWORD(wParam) != IDOK) return FALSE;
  WCHAR text[1024] = {};
  GetDlgItemTextW(dialog, IDC_PRINT_FILE_NAME, text, 1024);
  if (!text[0]) return TRUE;  // nothing typed: the prompt stays
  std::error_code ec;
  if (std::filesystem::exists(FileNameFromUtf16(text), ec)) {
    // Replacing a file is asked first.
    WCHAR format[256] = {};
    LoadStringW(GetModuleHandleW(u"user32.dll"), IDS_PRINT_FILE_EXISTS, format, 256);
    std::u16string question = format;
    const size_t at = question.find(u"%s");
    if (at != std::u16string::npos) question.replace(at, 2, DisplayFileName(text));
    if (MessageBoxW(dialog, question.c_str(), u"Print to File", MB_YESNO | MB_ICONWARNING) != IDYES)
      return TRUE;
  }
  *path = text;
  EndDialog(dialog, IDOK);
  return TRUE;
}

}  // namespace

// A job spooled on a worker thread asks for its file on the thread that
// made the DC, whose windows the user sees and which delivers sent work
// while its progress dialog runs; the worker waits for the answer.
bool AskForFileOn(DWORD thread, std::u16string* path) {
  HWND window = nullptr;
  if (thread && thread != GetCurrentThreadId()) {
    EnumThreadWindows(
        thread,
        [](HWND h, LPARAM found) -> BOOL {
          if (!IsWindowVisible(h)) return TRUE;
          *reinterpret_cast<HWND*>(found) = h;
          return !IsWindowEnabled(h);  // an enabled one (the dialog on top) is best
        },
        reinterpret_cast<LPARAM>(&window));
  }
  if (!window) return AskForFile(path);
  struct Answer {
    std::mutex mutex;
    std::condition_variable done;
    bool answered = false, chosen = false;
    DWORD error = 0;
    std::u16string path;
  };
  auto answer = std::make_shared<Answer>();
  const bool queued = RunOnWindowThread(window, [answer] {
    std::u16string chosen_path;
    const bool chosen = AskForFile(&chosen_path);
    const DWORD error = GetLastError();
    std::lock_guard<std::mutex> lock(answer->mutex);
    answer->chosen = chosen;
    answer->error = error;
    answer->path = std::move(chosen_path);
    answer->answered = true;
    answer->done.notify_all();
  });
  if (!queued) return AskForFile(path);
  std::unique_lock<std::mutex> lock(answer->mutex);
  answer->done.wait(lock, [&] { return answer->answered; });
  *path = answer->path;
  SetLastError(answer->error);
  return answer->chosen;
}

bool AskForFile(std::u16string* path) {
  path->clear();
  const INT_PTR answer =
      DialogBoxParamW(GetModuleHandleW(u"user32.dll"), MAKEINTRESOURCEW(IDD_PRINT_TO_FILE),
                      GetActiveWindow(), FilePromptProc, reinterpret_cast<LPARAM>(path));
  if (answer == IDOK && !path->empty()) return true;
  SetLastError(ERROR_CANCELLED);
  return false;
}

void InstallPrinterDcProvider() { SetPrinterDcProvider(&kProvider); }

}  // namespace plat::print

using plat::print::PrinterDc;

extern "C" {

int StartDocW(HDC dc, const DOCINFOW* doc) {
  plat::InitPrinting();
  auto p = plat::print::Lookup(dc);
  if (!p || !doc || doc->cbSize < DOCINFOW_V1_SIZE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  if (p->in_doc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  const std::u16string title = doc->lpszDocName ? doc->lpszDocName : u"";
  const std::u16string output = doc->lpszOutput ? doc->lpszOutput : u"";
  p->failed = false;
  p->title = title;
  p->started = plat::print::NowUtc();
  p->app_aborted = false;
  p->unasked = 0;
  p->keep_pages = false;
  p->file = nullptr;
  p->backend_job = 0;
  p->file_told = false;
  // The file printer has no queue: its every job goes to a file it asks for.
  const bool file_printer = plat::print::IsFilePrinter(p->queue.name);
  std::u16string file = output.empty() && file_printer ? u"FILE:" : output;
  if (file == u"FILE:" && !plat::print::AskForFileOn(p->thread, &file)) return SP_ERROR;
  if (file_printer)
    p->queue.caps.postscript_level = plat::print::IsPostScriptFileName(file) ? 3 : 0;
  if (!file.empty()) {
    p->path = plat::FileNameFromUtf16(file);
    p->file = std::fopen(p->path.c_str(), "wb");
    if (!p->file) {
      SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
      return SP_ERROR;
    }
    {
      std::lock_guard<std::mutex> lock(plat::print::S().mutex);
      p->job = plat::print::S().next_file_job++;
    }
    p->keep_pages = plat::print::Backend()->KeepsPages();
    if (p->keep_pages) {
      plat::print::Backend()->OnFileJob(
          p->job, p->queue.name, plat::Utf16ToUtf8(title), p->path,
          p->queue.caps.postscript_level > 0 ? "application/postscript" : "application/pdf");
      p->file_told = true;
    }
  } else {
    plat::PrinterFacts facts;
    if (!plat::print::Find(p->queue.name, &facts)) return SP_ERROR;
    if (facts.accepting)
      p->backend_job = plat::print::Backend()->StartJob(
          p->queue.name, plat::Utf16ToUtf8(title),
          plat::print::OptionsFor(p->settings, p->queue.caps.postscript_level == 0),
          p->queue.caps.postscript_level > 0 ? "application/postscript" : "application/pdf");
    if (!p->backend_job) {
      SetLastError(ERROR_INVALID_PRINTER_STATE);
      return SP_ERROR;
    }
    p->job = p->backend_job;
    p->keep_pages = plat::print::Backend()->KeepsPages();
  }
  PrinterDc* raw = p.get();
  auto sink = [raw](const void* data, size_t size) {
    constexpr size_t kAskEvery = 64 * 1024;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
      // A long page going out asks the abort procedure now and then.
      if (raw->abort_proc && raw->unasked >= kAskEvery) {
        raw->unasked = 0;
        if (!raw->abort_proc(raw->dc, 0)) {
          raw->app_aborted = true;
          return false;
        }
      }
      const size_t piece = std::min(size, kAskEvery);
      const bool written = raw->file
                               ? std::fwrite(bytes, 1, piece, raw->file) == piece
                               : plat::print::Backend()->WriteJob(raw->backend_job, bytes, piece);
      if (!written) return false;
      raw->unasked += piece;
      bytes += piece;
      size -= piece;
    }
    return true;
  };
  if (p->queue.caps.postscript_level > 0)
    p->ps = std::make_unique<plat::print::PsWriter>(p->queue.caps.postscript_level, sink);
  else
    p->writer = std::make_unique<plat::print::PdfWriter>(sink);
  {
    plat::print::JobRecord record;
    record.id = p->job;
    record.printer = p->queue.name;
    record.document = title;
    record.to_file = p->file != nullptr;
    record.status = JOB_STATUS_SPOOLING;
    record.submitted = p->started;
    record.user = plat::print::ProcessUser();
    std::lock_guard<std::mutex> lock(plat::print::S().mutex);
    plat::print::S().jobs[{p->queue.name, p->job}] = record;
  }
  p->in_doc = true;
  const bool begun =
      p->ps ? p->ps->Begin(plat::print::PsJobFor(p->settings, title, p->backend_job != 0))
            : p->writer->Begin();
  if (!begun) return plat::print::WriteFailed(*p);
  return p->job;
}

int StartPage(HDC dc) {
  auto p = plat::print::Lookup(dc);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  if (!p->in_doc) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return SP_ERROR;
  }
  if (p->in_page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  if (p->failed) return SP_ERROR;
  if (p->abort_proc && !p->abort_proc(dc, 0)) {
    plat::print::Abandon(*p);
    SetLastError(ERROR_PRINT_CANCELLED);
    return SP_APPABORT;
  }
  if (p->spare && p->spare->width() == p->info.width && p->spare->height() == p->info.height)
    p->page = std::move(p->spare);
  else
    p->page = std::make_unique<plat::Surface>(p->info.width, p->info.height);
  p->spare.reset();
  if (!p->page->valid()) {
    p->page.reset();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return SP_OUTOFMEMORY;
  }
  // The paper is made white only when something first reaches the page's
  // pixels: a PostScript page drawn with vector operators alone never does,
  // and clearing a raster of the whole sheet at the printer's resolution
  // for every page was most of the cost of printing a long document.
  p->page->SetDeferredFill([](plat::Surface& surface) {
    for (int y = 0; y < surface.height(); ++y)
      std::fill_n(surface.Row(y), surface.width(), 0xFFFFFFFFu);
  });
  p->page->TakeDamage();
  p->passthrough.clear();
  p->gdi.clear();
  if (p->keep_pages && p->ps)
    p->gdi.assign(static_cast<size_t>(p->info.width) * p->info.height, 0xFFFFFFFFu);
  if (p->ps) {
    const plat::DeviceInfo& i = p->info;
    plat::print::PsPage page;
    page.paper_w = p->settings.width * 72.0 / 2540;
    page.paper_h = p->settings.length * 72.0 / 2540;
    page.landscape = p->settings.orientation == DMORIENT_LANDSCAPE;
    const double page_h = page.landscape ? page.paper_w : page.paper_h;
    page.origin_x = i.offset_x * 72.0 / i.dpi_x;
    page.origin_y = page_h - i.offset_y * 72.0 / i.dpi_y;
    page.dpi_x = i.dpi_x;
    page.dpi_y = i.dpi_y;
    errno = 0;
    if (!p->ps->BeginPage(page)) {
      p->page.reset();
      return plat::print::WriteFailed(*p);
    }
  }
  plat::SetDCSurface(dc, p->page.get());
  p->in_page = true;
  return 1;
}

int EndPage(HDC dc) {
  auto p = plat::print::Lookup(dc);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  if (!p->in_doc) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return SP_ERROR;
  }
  if (!p->in_page && !p->failed) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  if (p->failed || !p->in_page) return SP_ERROR;
  if (p->abort_proc && !p->abort_proc(dc, 0)) {
    plat::print::Abandon(*p);
    SetLastError(ERROR_PRINT_CANCELLED);
    return SP_APPABORT;
  }
  plat::SetDCSurface(dc, nullptr);
  const plat::DeviceInfo& i = p->info;
  // The paper in points, the printable area placed at its offsets.
  const bool turned = p->settings.orientation == DMORIENT_LANDSCAPE;
  const double paper_w = (turned ? p->settings.length : p->settings.width) * 72.0 / 2540;
  const double paper_h = (turned ? p->settings.width : p->settings.length) * 72.0 / 2540;
  const double x = i.offset_x * 72.0 / i.dpi_x;
  const double w = i.width * 72.0 / i.dpi_x, h = i.height * 72.0 / i.dpi_y;
  // The raster's top edge lies exactly the top offset below the paper's
  // top edge as the file writes it, so renderers at the device resolution
  // keep its pixels whole.
  const double y = plat::print::PdfWriter::Rounded(paper_h) - i.offset_y * 72.0 / i.dpi_y - h;
  errno = 0;
  bool ok = p->ps ? plat::print::FlushGdi(*p) && p->ps->EndPage()
                  : p->writer->AddPage(paper_w, paper_h, *p->page, x, y, w, h, !p->settings.color);
  if (ok && p->file) ok = std::fflush(p->file) == 0;
  if (!ok && p->app_aborted) {
    plat::print::Abandon(*p);
    SetLastError(ERROR_PRINT_CANCELLED);
    return SP_APPABORT;
  }
  if (ok && p->keep_pages) plat::print::ReportPage(*p);
  p->spare = std::move(p->page);
  p->in_page = false;
  if (plat::print::CancelledOutside(*p)) {
    // Ends our side of the upload too (its connection goes).
    plat::print::Backend()->CancelJob(p->backend_job);
    p->failed = true;
    p->backend_job = 0;
    plat::print::SetJobStatus(*p, JOB_STATUS_DELETED);
    SetLastError(ERROR_PRINT_CANCELLED);
    return SP_USERABORT;
  }
  if (!ok) return plat::print::WriteFailed(*p);
  plat::print::SetJobStatus(*p, JOB_STATUS_SPOOLING);
  return 1;
}

int EndDoc(HDC dc) {
  auto p = plat::print::Lookup(dc);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  if (!p->in_doc) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return SP_ERROR;
  }
  if (p->in_page && EndPage(dc) <= 0) {
    plat::print::Abandon(*p);
    return SP_ERROR;
  }
  if (p->failed) {
    plat::print::Abandon(*p);
    plat::print::SetJobStatus(*p, JOB_STATUS_ERROR | JOB_STATUS_DELETED);
    return SP_ERROR;
  }
  if (p->Pages() == 0) {
    // Nothing was printed: the queue's job goes, a file is left empty.
    if (p->file) {
      std::fclose(p->file);
      p->file = nullptr;
      std::error_code ec;
      if (std::filesystem::is_regular_file(p->path, ec))
        std::filesystem::resize_file(p->path, 0, ec);
      plat::print::SetJobStatus(*p, JOB_STATUS_PRINTED);
      if (p->file_told) plat::print::Backend()->OnFileJobEnd(p->job, true);
      p->file_told = false;
    } else {
      plat::print::Backend()->CancelJob(p->backend_job);
      plat::print::SetJobStatus(*p, JOB_STATUS_DELETED);
    }
    p->in_doc = false;
    p->backend_job = 0;
    p->writer.reset();
    p->ps.reset();
    p->spare.reset();
    return 1;
  }
  errno = 0;
  bool ok = p->ps ? p->ps->End()
                  : p->writer->End(p->settings.copies, p->settings.duplex, p->title, p->started);
  if (!ok && p->app_aborted) {
    plat::print::Abandon(*p);
    SetLastError(ERROR_PRINT_CANCELLED);
    return SP_APPABORT;
  }
  if (p->file) {
    ok = std::fflush(p->file) == 0 && ok;
    ok = std::fclose(p->file) == 0 && ok;
    p->file = nullptr;
  } else {
    // Asked before the finish, which a cancelled job's scheduler reports
    // as a success (a queue that refuses the rest of the upload is asked
    // too).
    if (plat::print::CancelledOutside(*p)) {
      plat::print::Abandon(*p);
      SetLastError(ERROR_PRINT_CANCELLED);
      return SP_USERABORT;
    }
    ok = ok && plat::print::Backend()->FinishJob(p->backend_job);
  }
  if (!ok) {
    const int answer = plat::print::WriteFailed(*p);
    plat::print::Abandon(*p);
    plat::print::SetJobStatus(*p, JOB_STATUS_ERROR | JOB_STATUS_DELETED);
    return answer;
  }
  plat::print::SetJobStatus(*p, p->backend_job ? JOB_STATUS_SPOOLING : JOB_STATUS_PRINTED);
  if (p->file_told) plat::print::Backend()->OnFileJobEnd(p->job, true);
  p->file_told = false;
  p->in_doc = false;
  p->backend_job = 0;
  p->writer.reset();
  p->ps.reset();
  p->spare.reset();
  return 1;
}

int AbortDoc(HDC dc) {
  auto p = plat::print::Lookup(dc);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  if (!p->in_doc) {
    SetLastError(ERROR_SPL_NO_STARTDOC);
    return SP_ERROR;
  }
  plat::print::Abandon(*p);
  return 1;
}

int SetAbortProc(HDC dc, ABORTPROC proc) {
  auto p = plat::print::Lookup(dc);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  p->abort_proc = proc;
  return 1;
}

HDC ResetDCW(HDC dc, const DEVMODEW* devmode) {
  auto p = plat::print::Lookup(dc);
  if (!p || !devmode) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (p->in_page) {
    // Win32 refuses new settings between StartPage and EndPage.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  plat::print::JobSettings s = p->settings;
  if (!plat::print::MergeDevmode(p->queue, devmode, &s)) return nullptr;
  p->settings = s;
  p->info = plat::print::InfoFor(p->queue, s);
  plat::SetDCDeviceInfo(dc, p->info);
  return dc;
}

BOOL GetJobW(HANDLE printer, DWORD id, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  std::u16string printer_name;
  if (!plat::print::PrinterNameOf(printer, &printer_name)) return FALSE;
  if (level != 1 && level != 2) {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  const std::string name = plat::Utf16ToUtf8(printer_name);
  plat::print::JobRecord job;
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(plat::print::S().mutex);
    auto it = plat::print::S().jobs.find({name, static_cast<int>(id)});
    if (it != plat::print::S().jobs.end()) {
      job = it->second;
      found = true;
    }
  }
  plat::JobFacts facts;
  const bool scheduler = (!found || !job.to_file) &&
                         plat::print::Backend()->GetJob(name, static_cast<int>(id), &facts);
  if (scheduler) {
    // The scheduler's word on a job it holds; while our upload runs, ours.
    // A job our side ended (a failed write) stays failed while the
    // scheduler still waits for the rest of it.
    const DWORD bits = plat::print::JobStatusBits(facts.state, facts.reasons);
    const bool ended_here = found && (job.status & (JOB_STATUS_ERROR | JOB_STATUS_DELETED));
    if (ended_here)
      job.status |= facts.state >= 7 ? bits : 0;
    else if (!found || !(job.status & JOB_STATUS_SPOOLING) || facts.state >= 7)
      job.status = bits;
    job.id = facts.id;
    if (!facts.user.empty()) job.user = plat::Utf8ToUtf16(facts.user);
    if (!found) {
      job.printer = name;
      job.document = plat::Utf8ToUtf16(facts.title);
      job.size = static_cast<uint64_t>(facts.size);
    }
    found = true;
  }
  if (!found) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  plat::print::Answer a;
  if (level == 1) {
    const size_t at = a.Reserve(sizeof(JOB_INFO_1W));
    a.Put(at + offsetof(JOB_INFO_1W, JobId), static_cast<DWORD>(id));
    a.String(at + offsetof(JOB_INFO_1W, pPrinterName), printer_name);
    a.String(at + offsetof(JOB_INFO_1W, pDocument), job.document);
    a.String(at + offsetof(JOB_INFO_1W, pUserName), job.user);
    a.String(at + offsetof(JOB_INFO_1W, pDatatype), u"RAW");
    a.Put(at + offsetof(JOB_INFO_1W, Status), job.status);
    a.Put(at + offsetof(JOB_INFO_1W, Priority), DWORD{1});
    a.Put(at + offsetof(JOB_INFO_1W, TotalPages), static_cast<DWORD>(job.pages));
    a.Put(at + offsetof(JOB_INFO_1W, PagesPrinted),
          static_cast<DWORD>(job.status & JOB_STATUS_PRINTED ? job.pages : 0));
    a.Put(at + offsetof(JOB_INFO_1W, Submitted), job.submitted);
  } else {
    const size_t at = a.Reserve(sizeof(JOB_INFO_2W));
    a.Put(at + offsetof(JOB_INFO_2W, JobId), static_cast<DWORD>(id));
    a.String(at + offsetof(JOB_INFO_2W, pPrinterName), printer_name);
    a.String(at + offsetof(JOB_INFO_2W, pDocument), job.document);
    a.String(at + offsetof(JOB_INFO_2W, pUserName), job.user);
    a.String(at + offsetof(JOB_INFO_2W, pDatatype), u"RAW");
    a.Put(at + offsetof(JOB_INFO_2W, Status), job.status);
    a.Put(at + offsetof(JOB_INFO_2W, Priority), DWORD{1});
    a.Put(at + offsetof(JOB_INFO_2W, TotalPages), static_cast<DWORD>(job.pages));
    a.Put(at + offsetof(JOB_INFO_2W, Size),
          static_cast<DWORD>(std::min<uint64_t>(job.size, 0xFFFFFFFFu)));
    a.Put(at + offsetof(JOB_INFO_2W, Submitted), job.submitted);
    a.Put(at + offsetof(JOB_INFO_2W, PagesPrinted),
          static_cast<DWORD>(job.status & JOB_STATUS_PRINTED ? job.pages : 0));
  }
  return a.Deliver(buffer, size, needed);
}

}  // extern "C"
