// Linked into every test program.
//
// A reader that a test starts in its own process installs the crash report,
// which on a fault runs "the running program" again with
// "-crashreport REPORT MODULE" to show its dialog. For a test program that
// second run would be every test again, and a fault there a third run: one
// crash would become a chain that ends only at the test's time-out. Here that
// run writes the crashed process's report to the error stream instead, with
// the stack words that point into a loaded file resolved to functions (the
// crashed process waits for this run, so its mappings can still be read),
// and ends before any test runs; the crashed test program then ends and the
// test fails at once. It is a static initialiser, so that it holds whichever
// main the program has.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace test_crash_run {

// The report file is little-endian UTF-16 and keeps every earlier report:
// the last one is the crash of the waiting process.
std::string LastReport(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned unit = static_cast<unsigned char>(bytes[i]) |
                          static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (unit == 0xFEFF || unit == '\r') continue;
    text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  const size_t start = text.rfind("=========== [Start of");
  return start == std::string::npos ? text : text.substr(start);
}

struct Mapping {
  uint64_t start = 0;
  uint64_t end = 0;
  uint64_t base = 0;  // where the file's offset 0 lies
  std::string path;
};

std::vector<Mapping> ExecutableMappings(pid_t pid) {
  std::vector<Mapping> found;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, path;
    fields >> range >> perms >> offset >> device >> inode >> path;
    if (perms.size() < 3 || perms[2] != 'x' || path.empty() || path[0] != '/') continue;
    Mapping m;
    m.start = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
    m.end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
    m.base = m.start - std::stoull(offset, nullptr, 16);
    m.path = path;
    found.push_back(m);
  }
  return found;
}

// The words of the report's "Stack:" dump (lines "0xADDR: w0 w1 w2 w3 ...",
// two 32-bit halves a word) and the instruction pointer.
std::vector<uint64_t> CodeCandidates(const std::string& report) {
  std::vector<uint64_t> words;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (const size_t rip = line.find("RIP:"); rip != std::string::npos)
      words.push_back(std::stoull(line.substr(rip + 4), nullptr, 16));
    if (line.rfind("0x", 0) != 0 || line.find(':') == std::string::npos) continue;
    std::istringstream fields(line.substr(line.find(':') + 1));
    std::string low, high;
    for (int i = 0; i < 2 && (fields >> low >> high); ++i)
      words.push_back(std::stoull(high, nullptr, 16) << 32 | std::stoull(low, nullptr, 16));
  }
  return words;
}

std::string Resolve(const Mapping& m, uint64_t address) {
  // A return address points after its call: look up the byte before it.
  char command[1024];
  std::snprintf(command, sizeof command, "addr2line -f -C -e '%s' 0x%llx 2>/dev/null",
                m.path.c_str(), static_cast<unsigned long long>(address - m.base - 1));
  std::string answer;
  if (FILE* pipe = popen(command, "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) answer += buffer;
    pclose(pipe);
  }
  for (char& c : answer)
    if (c == '\n') c = ' ';
  return answer;
}

int PrintCrashReport(const char* report_path) {
  const std::string report = LastReport(report_path);
  // The head of the report (fault, place, registers); the raw stack follows
  // below as the functions its words point into.
  const size_t stack = report.find("\nStack:");
  std::fprintf(stderr, "\n*** the reader crashed inside this test program; its report:\n%s\n",
               report.substr(0, stack).c_str());
  const std::vector<Mapping> maps = ExecutableMappings(getppid());
  std::fprintf(stderr, "*** stack words inside loaded code (innermost first):\n");
  int shown = 0;
  for (const uint64_t word : CodeCandidates(report)) {
    for (const Mapping& m : maps) {
      if (word < m.start || word >= m.end) continue;
      const char* name = std::strrchr(m.path.c_str(), '/');
      std::fprintf(stderr, "  0x%llx %s %s\n", static_cast<unsigned long long>(word),
                   name ? name + 1 : m.path.c_str(), Resolve(m, word).c_str());
      ++shown;
      break;
    }
    if (shown >= 60) break;
  }
  return 1;
}

// The arguments from /proc, as no main has run yet.
std::vector<std::string> CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  std::string argument;
  while (std::getline(in, argument, '\0')) arguments.push_back(argument);
  return arguments;
}

const bool kCrashRunHandled = [] {
  const std::vector<std::string> arguments = CommandLine();
  if (arguments.size() >= 3 && arguments[1] == "-crashreport")
    _exit(PrintCrashReport(arguments[2].c_str()));
  return true;
}();

}  // namespace test_crash_run
