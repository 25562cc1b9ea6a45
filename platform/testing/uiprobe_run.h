// Runs the uiprobe harness that is built beside the test program, in a
// folder of the test's choice, and keeps what it printed.
#ifndef SHELL_FRAME_TESTS_UIPROBE_RUN_H_
#define SHELL_FRAME_TESTS_UIPROBE_RUN_H_

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace uiprobe_run {

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

inline std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh folder under the temporary folder; a process id alone can repeat
// across runs that share it. Empty on failure.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string name = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  if (!mkdtemp(name.data())) return {};
  return name;
}

// args are shell words; the run's output goes through out.txt and err.txt
// in dir. With kill_after_seconds the run is killed then (code 137), for a
// test of a run that would otherwise wait for ever.
inline Result Run(const std::filesystem::path& dir, const std::string& args,
                  int kill_after_seconds = 0) {
  const std::filesystem::path probe =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "uiprobe";
  const std::string bound =
      kill_after_seconds > 0 ? "timeout -s KILL " + std::to_string(kill_after_seconds) + " " : "";
  const std::string cmd = "cd '" + dir.string() + "' && " + bound + "'" + probe.string() + "' " +
                          args + " >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir / "out.txt"),
          Slurp(dir / "err.txt")};
}

// The standard output of a shell command, its standard error dropped;
// status, when given, gets the command's exit status.
inline std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  const int result = pclose(pipe);
  if (status) *status = result;
  return out;
}

// "PREFIX NAME REST" lines into NAME -> REST (later lines win).
inline std::map<std::string, std::string> Lines(const std::string& text,
                                                const std::string& prefix) {
  std::map<std::string, std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string rest = line.substr(prefix.size());
    const size_t blank = rest.find(' ');
    out[rest.substr(0, blank)] = blank == std::string::npos ? "" : rest.substr(blank + 1);
  }
  return out;
}

// The answers of a run's "pagepoint" commands ("point 1: REST" lines), in
// the order asked, REST of each; count of them, empty where a run printed
// fewer.
inline std::vector<std::string> PagePoints(const std::string& text, size_t count) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  for (std::string line; out.size() < count && std::getline(lines, line);)
    if (line.rfind("point 1: ", 0) == 0) out.push_back(line.substr(9));
  out.resize(count);
  return out;
}

}  // namespace uiprobe_run

#endif  // SHELL_FRAME_TESTS_UIPROBE_RUN_H_
