#include "platform/testing/script_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string_view>

namespace plat::test {

ScriptServer::ScriptServer(const std::string& script, std::vector<std::string> args)
    : script_(script), args_(std::move(args)) {}

ScriptServer::~ScriptServer() { Stop(); }

namespace {

// The system's interpreter, which sees the Debian packages the tests
// install, ahead of any other python3 on the PATH.
std::string Python() {
  return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

}  // namespace

std::string ScriptServer::ScriptFolder() { return PAGORY_TESTING_SCRIPT_DIR; }

bool ScriptServer::HasPythonModule(const std::string& module) {
  const std::string command = Python() + " -c 'import " + module + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool ScriptServer::Start() {
  int out[2];
  if (pipe(out) != 0) return false;
  const std::string python = Python();
  // A script of another folder comes with its whole path.
  const std::string script =
      script_.find('/') == std::string::npos ? ScriptFolder() + "/" + script_ : script_;
  std::vector<std::string> argv = {python, script};
  argv.insert(argv.end(), args_.begin(), args_.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The server ends with the test program, even one that aborts or is
    // killed: left behind it would keep the test runner's output pipe
    // open and the run would never end. A parent that died before the
    // request leaves the child to end itself.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execvp(python.c_str(), raw.data());
    _exit(127);
  }
  close(out[1]);
  if (pid_ < 0) {
    pid_ = -1;
    close(out[0]);
    return false;
  }
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    char buffer[64];
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  if (line.rfind("PORT ", 0) != 0) {
    Stop();
    return false;
  }
  port_ = static_cast<uint16_t>(std::atoi(line.c_str() + 5));
  return port_ != 0;
}

void ScriptServer::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
}

namespace {

// The value of "key" in one line of the log, which json.dumps wrote with
// ASCII escapes only.
std::string Unquote(std::string_view text, size_t* pos) {
  std::string out;
  size_t i = *pos + 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      ++i;
      switch (text[i]) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u':
          out += static_cast<char>(
              std::strtol(std::string(text.substr(i + 1, 4)).c_str(), nullptr, 16));
          i += 4;
          break;
        default:
          out += text[i];
      }
    } else {
      out += text[i];
    }
  }
  *pos = i + 1;
  return out;
}

std::string Field(std::string_view line, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\": ";
  size_t at = line.find(quoted);
  if (at == std::string_view::npos) return {};
  at += quoted.size();
  return Unquote(line, &at);
}

std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  return out;
}

}  // namespace

std::string RecordedRequest::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (key.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < key.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(key[i])) ==
             std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return value;
  }
  return {};
}

std::vector<RecordedRequest> ReadRecorderLog(const std::string& log_path) {
  std::vector<RecordedRequest> requests;
  std::ifstream in(log_path);
  for (std::string line; std::getline(in, line);) {
    RecordedRequest r;
    r.method = Field(line, "method");
    r.path = Field(line, "path");
    r.body = FromHex(Field(line, "body"));
    size_t at = line.find("\"headers\": [");
    if (at != std::string::npos) {
      at += 12;
      while (at < line.size() && line[at] == '[') {
        size_t pos = line.find('"', at);
        std::string key = Unquote(line, &pos);
        pos = line.find('"', pos);
        std::string value = Unquote(line, &pos);
        r.headers.emplace_back(std::move(key), std::move(value));
        at = line.find(']', pos) + 1;
        while (at < line.size() && (line[at] == ',' || line[at] == ' ')) ++at;
      }
    }
    requests.push_back(std::move(r));
  }
  return requests;
}

}  // namespace plat::test
