// plat::test::ScriptServer: a local server written in python3 (the HTTP
// recorder and the FTP receiver of this folder), started for one test and
// stopped with it. The script prints "PORT <n>" once it listens.
#ifndef PLATFORM_TESTING_SCRIPT_SERVER_H_
#define PLATFORM_TESTING_SCRIPT_SERVER_H_

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace plat::test {

class ScriptServer {
 public:
  // script: a file name of this folder ("http_recorder.py") or the path of
  // a script elsewhere (any name with a "/"); args follow it.
  ScriptServer(const std::string& script, std::vector<std::string> args);
  ~ScriptServer();
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  // Starts the script and waits (up to 20 s) for its port. False when it
  // did not start or never printed one. The script is sent SIGTERM when
  // the calling thread ends (the test's main thread: when the program
  // ends, even by a crash), so it never outlives the test program.
  [[nodiscard]] bool Start();
  void Stop();
  uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }

  // The folder of the scripts.
  static std::string ScriptFolder();
  // True when python3 can import module (for a test that skips without it).
  static bool HasPythonModule(const std::string& module);

 private:
  std::string script_;
  std::vector<std::string> args_;
  pid_t pid_ = -1;
  uint16_t port_ = 0;
};

// The requests an http_recorder.py log holds, oldest first.
struct RecordedRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The first header of that name (case ignored); empty when absent.
  std::string Header(const std::string& name) const;
};
std::vector<RecordedRequest> ReadRecorderLog(const std::string& log_path);

}  // namespace plat::test

#endif  // PLATFORM_TESTING_SCRIPT_SERVER_H_
