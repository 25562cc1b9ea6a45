#include "tools/text/tests/text_peer_util.h"

#include <cstdio>
#include <cstdlib>

namespace text_peer {

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, got);
  const int result = pclose(pipe);
  if (status) *status = result;
  return out;
}

bool Have(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

bool HavePython(const std::string& module) {
  return std::system((PAGORY_PYTHON " -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

std::string Textprobe(const std::string& args) {
  return RunCommand(std::string(PAGORY_BIN_DIR) + "/textprobe " + args);
}

std::string Unescape(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[++i];
      out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
    } else if (line[i] != '\n') {
      out += line[i];
    }
  }
  return out;
}

std::string DataFile(const std::string& name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

}  // namespace text_peer
