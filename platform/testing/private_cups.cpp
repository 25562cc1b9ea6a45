#include "platform/testing/private_cups.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/kl_librarysymbol.h"
#include "platform/print/print_api.h"
#include "platform/print/printer_backend.h"

extern char** environ;

namespace plat::test {
namespace {

constexpr char kPostScriptModel[] = "drv:///sample.drv/generic.ppd";
constexpr char kPdfPpd[] = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

bool Exists(const char* path) { return access(path, F_OK) == 0; }

// The scheduler's client library, opened by the first scheduler made: a
// harness that links these tests' helpers but prints nothing should not
// load it and the libraries it needs (TLS, Kerberos, D-Bus ...) at every
// start. The printing library opens the same one, so a server set here is
// the one it talks to.
struct Cups {
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsSetServer) cupsSetServer = nullptr;
  decltype(&::ippNewRequest) ippNewRequest = nullptr;
  decltype(&::ippDelete) ippDelete = nullptr;
};

// Null when the library or one of its entries is missing.
const Cups* CupsLibrary() {
  static const Cups* const library = []() -> const Cups* {
    static Cups c;
    void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    const bool complete = KL_ResolveSymbol(handle, "httpConnect2", &c.httpConnect2) &&
                          KL_ResolveSymbol(handle, "httpClose", &c.httpClose) &&
                          KL_ResolveSymbol(handle, "cupsDoRequest", &c.cupsDoRequest) &&
                          KL_ResolveSymbol(handle, "cupsLastError", &c.cupsLastError) &&
                          KL_ResolveSymbol(handle, "cupsSetServer", &c.cupsSetServer) &&
                          KL_ResolveSymbol(handle, "ippNewRequest", &c.ippNewRequest) &&
                          KL_ResolveSymbol(handle, "ippDelete", &c.ippDelete);
    return complete ? &c : nullptr;
  }();
  return library;
}

// True once the scheduler on `socket` answers an IPP request at all (a
// fresh scheduler has no printers, so "not found" counts as an answer).
bool SchedulerAnswers(const Cups& cups, const std::string& socket) {
  http_t* http = cups.httpConnect2(socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                   1000, nullptr);
  if (!http) return false;
  ipp_t* response = cups.cupsDoRequest(http, cups.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
  const ipp_status_t status = cups.cupsLastError();
  cups.ippDelete(response);
  cups.httpClose(http);
  return response &&
         (status <= IPP_STATUS_OK_EVENTS_COMPLETE || status == IPP_STATUS_ERROR_NOT_FOUND);
}

}  // namespace

PrivateCups::PrivateCups() {
  for (const char* program : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat"})
    if (!Exists(program)) {
      skip_ = std::string(program) + " is missing (install cups)";
      return;
    }
  if (!Exists("/usr/share/cups/drv/sample.drv")) {
    skip_ = "the generic PostScript PPD (sample.drv) is missing";
    return;
  }
  if (!Exists(kPdfPpd)) {
    skip_ = std::string(kPdfPpd) + " is missing (install cups-filters)";
    return;
  }
  const Cups* cups = CupsLibrary();
  if (!cups) {
    skip_ = "libcups.so.2 cannot be opened (install libcups2)";
    return;
  }
  char pattern[] = "/tmp/pagory-cups.XXXXXX";
  if (!mkdtemp(pattern)) {
    skip_ = "no folder for the scheduler";
    return;
  }
  folder_ = pattern;
  chmod(folder_.c_str(), 0755);
  for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "home"})
    std::filesystem::create_directories(folder_ + "/" + sub);
  // A scheduler run as root runs its filters as lp.
  chmod((folder_ + "/tmp").c_str(), 01777);
  chmod((folder_ + "/out").c_str(), 01777);
  std::ofstream(folder_ + "/cupsd.conf")
      << "Listen " << folder_ << "/cups.sock\n"
      << "Browsing Off\nWebInterface No\nLogLevel warn\n"
      << "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
      << "    Allow all\n  </Limit>\n</Policy>\n"
      << "<Location />\n  Order allow,deny\n  Allow all\n"
      << "</Location>\n";
  std::ofstream(folder_ + "/cups-files.conf")
      << "ServerRoot " << folder_ << "\nRequestRoot " << folder_ << "/spool\nCacheDir " << folder_
      << "/cache\nStateDir " << folder_ << "/state\nTempDir " << folder_ << "/tmp\nAccessLog "
      << folder_ << "/log/access_log\nErrorLog " << folder_ << "/log/error_log\nPageLog " << folder_
      << "/log/page_log\nServerBin /usr/lib/cups\nFileDevice Yes\n";
  const std::string conf = folder_ + "/cupsd.conf", files = folder_ + "/cups-files.conf";
  const char* argv[] = {"/usr/sbin/cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(), nullptr};
  if (posix_spawn(&pid_, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    pid_ = -1;
    skip_ = "cupsd did not start";
    return;
  }
  const std::string socket = folder_ + "/cups.sock";
  setenv("CUPS_SERVER", socket.c_str(), 1);
  if (const char* home = getenv("HOME")) {
    had_home_ = true;
    old_home_ = home;
  }
  setenv("HOME", (folder_ + "/home").c_str(), 1);
  // libcups keeps the server per thread: this thread takes the new one.
  cups->cupsSetServer(socket.c_str());
  // `lpstat -r` exits 0 even when it prints "scheduler is not running", so
  // readiness is an answered request on the socket itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < deadline) {
    answered = SchedulerAnswers(*cups, socket);
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!answered) {
    skip_ = "the private scheduler did not answer within 10 s";
    return;
  }
  // As the program does at start-up, so CreateDCW of a printer works first.
  InitPrinting();
  SetPrinterBackend(nullptr);
}

PrivateCups::~PrivateCups() {
  SetPrinterBackend(nullptr);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  unsetenv("CUPS_SERVER");
  // Opened by the constructor whenever a scheduler was started.
  if (const Cups* cups = pid_ > 0 ? CupsLibrary() : nullptr) cups->cupsSetServer(nullptr);
  if (had_home_) setenv("HOME", old_home_.c_str(), 1);
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

std::string PrivateCups::Run(const std::string& command, int* status) const {
  std::string out;
  const std::string full =
      "CUPS_SERVER='" + folder_ + "/cups.sock' HOME='" + folder_ + "/home' " + command + " 2>&1";
  FILE* p = popen(full.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  const int rc = pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::string PrivateCups::AddQueue(const std::string& name, const std::string& model_option) {
  const std::string device = folder_ + "/out/" + name + ".out";
  int status = -1;
  const std::string out =
      Run("lpadmin -p '" + name + "' -E -v 'file://" + device + "' " + model_option, &status);
  if (status == 0) return device;
  std::fprintf(stderr, "lpadmin for %s failed (%d): %s\n", name.c_str(), status, out.c_str());
  return {};
}

// The generic PostScript PPD, as the first scheduler of the program stored
// it for its first queue made from the driver file: each later queue is made
// from these bytes, which the scheduler stores alike, so that the driver
// program (some 0.6 s of processor time each) runs once per program.
namespace {
struct GeneratedPpd {
  ~GeneratedPpd() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  std::string path;
};
}  // namespace

std::string PrivateCups::AddPostScriptQueue(const std::string& name) {
  static GeneratedPpd generated;
  if (!generated.path.empty()) return AddQueue(name, "-P '" + generated.path + "'");
  const std::string device = AddQueue(name, std::string("-m ") + kPostScriptModel);
  if (device.empty()) return device;
  std::string keep = (std::filesystem::temp_directory_path() / "generic_ppd_XXXXXX").string();
  if (!mkdtemp(keep.data())) return device;
  generated.folder = keep;
  std::error_code ec;
  const std::string copy = keep + "/generic.ppd";
  if (std::filesystem::copy_file(folder_ + "/ppd/" + name + ".ppd", copy, ec))
    generated.path = copy;
  return device;
}

std::string PrivateCups::AddPdfQueue(const std::string& name) {
  return AddQueue(name, std::string("-P ") + kPdfPpd);
}

std::string PrivateCups::PdfOfDeviceFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t start = bytes.find("%PDF-");
  const size_t end = bytes.rfind("%%EOF");
  if (start == std::string::npos || end == std::string::npos || end < start) return {};
  return bytes.substr(start, end + 5 - start);
}

}  // namespace plat::test
