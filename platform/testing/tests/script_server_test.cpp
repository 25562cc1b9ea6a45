// A script server never outlives the test program that started it: a test
// program that crashed would otherwise leave it holding the runner's output
// pipe, and the run would wait for it forever.
#include "platform/testing/script_server.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(ScriptServer, EndsWhenTheTestProgramAborts) {
  const std::string log =
      (std::filesystem::temp_directory_path() / ("script_server_" + std::to_string(getpid())))
          .string();
  // The child's stderr stands for the runner's pipe: the server inherits
  // it, so it reaches its end only once the server is gone too.
  int runner[2], report[2];
  ASSERT_EQ(pipe(runner), 0);
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(runner[1], STDERR_FILENO);
    close(runner[0]);
    close(runner[1]);
    close(report[0]);
    auto* server = new plat::test::ScriptServer("http_recorder.py", {"--log", log});
    const pid_t pid = server->Start() ? server->pid() : -1;
    (void)!write(report[1], &pid, sizeof pid);
    signal(SIGABRT, SIG_DFL);
    std::abort();
  }
  close(runner[1]);
  close(report[1]);
  pid_t server = -1;
  ASSERT_EQ(read(report[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
  close(report[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  ASSERT_GT(server, 0) << "the server did not start";
  // The pipe closes when the server ends; give it two seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    pollfd p{runner[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[256];
    closed = read(runner[0], buffer, sizeof buffer) <= 0;
  }
  close(runner[0]);
  EXPECT_TRUE(closed) << "the server outlived the program that started it";
  if (!closed) kill(server, SIGKILL);
  std::filesystem::remove(log);
}

}  // namespace
