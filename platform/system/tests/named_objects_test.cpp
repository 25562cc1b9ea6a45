#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/system/win_kernel.h"

namespace {

// A fresh session folder for one test.
class SessionScope {
 public:
  SessionScope() {
    char templ[] = "/tmp/plat-session-XXXXXX";
    root_ = mkdtemp(templ);
    chmod(root_.c_str(), 0700);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
  }
  ~SessionScope() {
    if (had_) {
      setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    std::system(("rm -rf " + root_).c_str());
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_, old_;
  bool had_ = false;
};

// The helper program with its standard input and output on pipes.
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
      const std::string path = std::string(PAGORY_BIN_DIR) + "/plat_named_helper";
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
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
};

const std::string kAlready = std::to_string(ERROR_ALREADY_EXISTS);

TEST(NamedObjects, TheStartUpSequenceOfTwoInstances) {
  SessionScope session;
  Helper first("first");
  EXPECT_EQ(first.Line(), "startup 0");
  EXPECT_EQ(first.Line(), "instance 0");
  Helper second("second");
  EXPECT_EQ(second.Line(), "startup " + kAlready);
  EXPECT_EQ(second.Line(), "instance " + kAlready);
  usleep(100'000);  // the second is waiting for the start-up mutex
  first.Cue();
  EXPECT_EQ(first.Line(), "released 1");
  EXPECT_EQ(second.Line(), "waited 0");
  first.Cue();
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  // Both are gone: a new instance is the first again.
  SetLastError(0);
  HANDLE fresh = CreateMutexW(nullptr, FALSE, u"WriteRegiter");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  CloseHandle(fresh);
}

TEST(NamedObjects, AKilledOwnerLeavesTheMutexAbandoned) {
  SessionScope session;
  Helper holder("hold");
  EXPECT_EQ(holder.Line(), "held 1");
  Helper taker("take");
  EXPECT_EQ(taker.Line(), "opened 1");
  usleep(100'000);  // the taker is waiting
  holder.Kill();
  EXPECT_EQ(taker.Line(), "taken " + std::to_string(WAIT_ABANDONED));
}

TEST(NamedObjects, EventsBetweenProcessesAndNameRules) {
  SessionScope session;
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, u"Shared event");
  ASSERT_NE(event, nullptr);
  Helper setter("set");
  EXPECT_EQ(setter.Line(), "opened 1");
  EXPECT_EQ(setter.Line(), "set 1");
  EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);

  // Within the process one name is one object; kinds collide.
  HANDLE again = CreateEventW(nullptr, FALSE, FALSE, u"Local\\Shared event");
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0);
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Shared event"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, u"Nobody has this"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  const std::u16string long_name(MAX_PATH + 1, u'x');
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, long_name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
  HANDLE odd = CreateMutexW(nullptr, TRUE, u"../slashes/and\\back slashes*");
  ASSERT_NE(odd, nullptr);
  EXPECT_TRUE(ReleaseMutex(odd));
  CloseHandle(odd);
  CloseHandle(again);
  CloseHandle(event);
}

TEST(NamedObjects, ASessionFolderOpenToOthersIsRefused) {
  SessionScope session;
  const std::string folder = session.root() + "/kelstreader";
  mkdir(folder.c_str(), 0700);
  chmod(folder.c_str(), 0777);
  SetLastError(0);
  EXPECT_EQ(CreateMutexW(nullptr, FALSE, u"Refused"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  chmod(folder.c_str(), 0700);
  HANDLE ok = CreateMutexW(nullptr, FALSE, u"Refused");
  EXPECT_NE(ok, nullptr);
  CloseHandle(ok);
}

// The folder is looked at before it is made: one removed after its first
// use is made again, private; one that is not a private folder of ours is
// refused however it got there.
TEST(NamedObjects, TheSessionFolderIsMadeAgainAndCheckedEachTime) {
  SessionScope session;
  std::string folder;
  ASSERT_EQ(plat::SessionFolder(&folder), static_cast<DWORD>(ERROR_SUCCESS));
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  ASSERT_EQ(rmdir(folder.c_str()), 0);
  std::string again;
  ASSERT_EQ(plat::SessionFolder(&again), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(again, folder);
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  HANDLE mutex = CreateMutexW(nullptr, FALSE, u"After the folder came back");
  EXPECT_NE(mutex, nullptr);
  CloseHandle(mutex);

  const std::string elsewhere = session.root() + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  const struct {
    const char* what;
    std::function<void()> make;
  } refused[] = {
      {"a link to a private folder",
       [&] { ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0); }},
      {"a dangling link", [&] { ASSERT_EQ(symlink("/nowhere/at/all", folder.c_str()), 0); }},
      {"a file", [&] { close(open(folder.c_str(), O_CREAT | O_WRONLY, 0600)); }},
      {"a folder open to others",
       [&] {
         ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
         chmod(folder.c_str(), 0750);
       }},
  };
  for (const auto& c : refused) {
    std::system(("rm -rf " + folder).c_str());
    c.make();
    std::string path;
    EXPECT_EQ(plat::SessionFolder(&path), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.what;
  }
}

}  // namespace
