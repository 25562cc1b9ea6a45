// The main window's private messages that name objects of the process: a
// peer process may post ordinary messages to it, but message 0x420 (select
// a tool) is refused, so a peer cannot make the frame use an address.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace frame_peer_test {
namespace {

const std::string kReader = std::string(PAGORY_BIN_DIR) + "/kelstreader";
const std::string kHelper = std::string(PAGORY_BIN_DIR) + "/plat_instance_helper";

pid_t Spawn(const std::string& program, const std::vector<std::string>& args,
            const std::string& folder) {
  std::vector<std::string> vars{"XDG_RUNTIME_DIR=" + folder, "HOME=" + folder,
                                "XDG_DATA_HOME=" + folder + "/data",
                                "XDG_CONFIG_HOME=" + folder + "/config", "KELST_BACKEND=headless"};
  for (char** e = environ; *e; ++e) {
    const std::string var = *e;
    if (var.rfind("XDG_", 0) != 0 && var.rfind("HOME=", 0) != 0 &&
        var.rfind("KELST_BACKEND=", 0) != 0 && var.rfind("DISPLAY=", 0) != 0)
      vars.push_back(var);
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    return -1;
  return pid;
}

int Reap(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FramePeer, APeersPostOfTheToolMessageIsRefused) {
  char dir[] = "/tmp/kl_framepeerXXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(dir));
  const std::string folder = dir;
  const pid_t reader = Spawn(kReader, {}, folder);
  ASSERT_GT(reader, 0);
  // An ordinary private message reaches the window once it exists.
  bool up = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!up && std::chrono::steady_clock::now() < end) {
    up = Reap(Spawn(kHelper, {"post", "classKelstReader", "1025"}, folder)) == 0;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(up);
  EXPECT_NE(Reap(Spawn(kHelper, {"post", "classKelstReader", "1056"}, folder)), 0);
  ::kill(reader, SIGTERM);
  Reap(reader);
  std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
}  // namespace frame_peer_test
