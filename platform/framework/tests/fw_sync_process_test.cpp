// Named mutexes and events shared with a second process (the helper
// program plat_fw_sync_helper).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/framework/fw_sync.h"

namespace fwsyncproc {
namespace {

// A private runtime folder, so the names meet only the helper's.
class RuntimeFolder {
 public:
  RuntimeFolder() {
    char templ[] = "/tmp/fw-sync-XXXXXX";
    root_ = mkdtemp(templ);
    chmod(root_.c_str(), 0700);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  }
  ~RuntimeFolder() {
    if (had_)
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::system(("rm -rf " + root_).c_str());
  }

 private:
  std::string root_, old_;
  bool had_ = false;
};

class Helper {
 public:
  explicit Helper(const char* mode) {
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      const std::string path = std::string(PAGORY_BIN_DIR) + "/plat_fw_sync_helper";
      execl(path.c_str(), path.c_str(), mode, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Helper() {
    close(to_);
    close(from_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // The next line, or "" after 10 s.
  std::string Line() {
    std::string line;
    char c;
    while (true) {
      pollfd p{from_, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0 || read(from_, &c, 1) != 1) return line;
      if (c == '\n') return line;
      line.push_back(c);
    }
  }
  void Cue() { [[maybe_unused]] ssize_t n = write(to_, "go\n", 3); }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

TEST(FwSyncProcesses, NamedMutexIsHeldAcrossProcesses) {
  RuntimeFolder folder;
  Helper helper("mutex");
  EXPECT_EQ(helper.Line(), "locked 1");
  FwMutex mine(FALSE, u"pagory-fw-sync-mutex");
  EXPECT_FALSE(mine.Lock(0)) << "held by the helper";
  helper.Cue();
  EXPECT_EQ(helper.Line(), "unlocked 1");
  EXPECT_TRUE(mine.Lock(5000));
  EXPECT_TRUE(mine.Unlock());
  helper.Cue();
}

TEST(FwSyncProcesses, NamedEventWakesTheOtherProcess) {
  RuntimeFolder folder;
  FwEvent mine(FALSE, TRUE, u"pagory-fw-sync-event");
  Helper helper("event");
  EXPECT_EQ(helper.Line(), "opened 1");
  EXPECT_TRUE(mine.SetEvent());
  EXPECT_EQ(helper.Line(), "signalled 1");
}

}  // namespace
}  // namespace fwsyncproc
