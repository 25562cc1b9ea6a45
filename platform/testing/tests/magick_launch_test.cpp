// The tests' ImageMagick launcher (test-bin/convert and its links) gives what
// Debian's programs give, and runs nothing but ImageMagick's programs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
  std::string out;
  int status = -1;
};

Ran RunCommand(const std::string& command) {
  Ran ran;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) ran.out.append(buffer, n);
  ran.status = pclose(pipe);
  return ran;
}

fs::path TestBin() { return fs::path(PAGORY_PYTHON).parent_path(); }

TEST(MagickLaunch, ToolsGiveWhatDebiansProgramsGive) {
  if (!fs::exists(TestBin() / "convert")) GTEST_SKIP() << "no launcher (ImageMagick missing)";
  // Images ImageMagick makes itself, so that no file is needed; the output,
  // messages and status of each program must be Debian's own.
  const struct {
    std::string tool, args;
  } cases[] = {
      {"convert", "-size 13x9 gradient:yellow-blue -depth 8 ppm:-"},
      {"identify", "-format '%w %h %m' 'pattern:checkerboard'"},
      {"compare", "-metric AE pattern:gray50 pattern:gray50 null:"},
      {"mogrify", "-format png no-such-file.gif"},
      {"convert", "no-such-file.png out.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool + " " + c.args);
    const Ran launched = RunCommand((TestBin() / c.tool).string() + " " + c.args);
    const Ran plain = RunCommand("/usr/bin/" + c.tool + " " + c.args);
    EXPECT_EQ(launched.status, plain.status);
    EXPECT_EQ(launched.out, plain.out);
  }
}

TEST(MagickLaunch, AnotherNameRunsNothing) {
  if (!fs::exists(TestBin() / "convert")) GTEST_SKIP() << "no launcher (ImageMagick missing)";
  const fs::path other = fs::path(testing::TempDir()) / "magick_launch_ls";
  fs::remove(other);
  fs::create_symlink(TestBin() / "convert", other);
  const Ran ran = RunCommand(other.string() + " /");
  EXPECT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 127) << ran.status;
  EXPECT_EQ(ran.out, "magick_launch: magick_launch_ls is no ImageMagick program\n");
  fs::remove(other);
}

}  // namespace
