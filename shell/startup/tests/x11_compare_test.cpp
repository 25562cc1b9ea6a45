// The reader on a real X server draws what the headless session draws:
// kelstreader under a private Xvfb against uiprobe's shot of the same start
// on a screen whose work area matches the server's (no taskbar under Xvfb).
// Skipped without Xvfb or the X and image tools it drives.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/ui_session.h"

namespace x11_compare_test {
namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts a private server, then the program with a private home, finds its
// window by WM_CLASS (30 s at most: a loaded machine can be slow to start
// it) and captures the root window until two captures in a row agree (10 s
// at most), then ends the program and the server. The server picks its own
// display number, one whose sockets it could open: a number chosen
// beforehand from the lock files in /tmp can name a socket of a server this
// test did not start. When no window comes, what the program printed
// follows the reason.
constexpr char kCaptureScript[] = R"sh(#!/bin/sh
dir=$1; reader=$2
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3> "$dir/display" 2> "$dir/xvfb.err" &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for i in $(seq 1 150); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "Xvfb failed to start:" >&2; cat "$dir/xvfb.err" >&2; exit 1; }
export DISPLAY=":$(cat "$dir/display")"
unset XAUTHORITY
export HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share"
export XDG_STATE_HOME="$dir/home/state"
mkdir -p "$HOME"
"$reader" > "$dir/reader.out" 2>&1 &
pid=$!
found=
for i in $(seq 1 150); do
  for w in $(xdotool search --class kelstreader 2>/dev/null); do
    xprop -id "$w" WM_CLASS | grep -q '"kelstreader"' && found=$w
  done
  [ -n "$found" ] && break
  sleep 0.2
done
if [ -z "$found" ]; then
  kill -0 $pid 2>/dev/null && state="still running" || state="ended"
  kill $pid 2>/dev/null
  echo "no kelstreader window on $DISPLAY (the program $state); it printed:" >&2
  cat "$dir/reader.out" >&2
  exit 3
fi
import -window root "$dir/prev.png"
ok=
for i in $(seq 1 20); do
  sleep 0.5
  import -window root "$dir/root.png"
  if [ "$(compare -metric AE "$dir/prev.png" "$dir/root.png" null: 2>&1)" = "0" ]; then ok=1; break; fi
  mv "$dir/root.png" "$dir/prev.png"
done
kill $pid
wait $pid 2>/dev/null
[ -n "$ok" ] || { echo "the screen did not settle" >&2; exit 4; }
)sh";

TEST(X11Compare, TheStartedReaderMatchesTheHeadlessShot) {
  for (const char* tool : {"Xvfb", "xdotool", "xprop", "import", "compare", "convert"})
    if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";
  // The session pins the fonts; both programs inherit its configuration.
  plat::test::UiSession ui;
  const fs::path dir = fs::temp_directory_path() / ("x11_compare_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  std::ofstream(dir / "capture.sh") << kCaptureScript;

  const int captured =
      Shell("timeout 90 sh '" + (dir / "capture.sh").string() + "' '" + dir.string() + "' '" +
            (bin / "kelstreader").string() + "' 2>'" + (dir / "capture.err").string() + "'");
  if (captured != 0 && !fs::exists(dir / "root.png")) {
    const std::string why = ReadFile(dir / "capture.err");
    fs::remove_all(dir);
    if (captured == 1 && why.find("Xvfb failed") != std::string::npos) GTEST_SKIP() << why;
    FAIL() << "capture failed (" << captured << "): " << why;
  }

  // The headless screen gets 40 rows of taskbar below its work area, so a
  // 1280 x 1064 screen gives the 1280 x 1024 work area of the X server; the
  // maximised window starts 3 rows above the screen on both. The program
  // loads the plug-ins beside it, the probe those it is given: the same.
  ASSERT_EQ(Shell("cd '" + dir.string() + "' && HOME='" + (dir / "home").string() +
                  "' XDG_DATA_HOME='" + (dir / "home/.local/share").string() + "' '" +
                  (bin / "uiprobe").string() + "' --plugins '" + (bin / "plugins").string() +
                  "' --screen 1280x1064 start -- shot shot.png quit >/dev/null 2>&1"),
            0);
  // Raw 8-bit RGB: ImageMagick's text form of two screens took some 20 s of
  // processor time to write.
  ASSERT_EQ(Shell("cd '" + dir.string() +
                  "' && convert shot.png -alpha off -crop 1280x1024+0+3 +repage -type TrueColor "
                  "-depth 8 rgb:headless.rgb && convert root.png -alpha off -type TrueColor "
                  "-depth 8 rgb:x11.rgb"),
            0);
  const std::string headless = ReadFile(dir / "headless.rgb"), x11 = ReadFile(dir / "x11.rgb");
  ASSERT_EQ(headless.size(), 1280u * 1024 * 3);
  ASSERT_EQ(x11.size(), headless.size());
  std::string differing;
  int count = 0;
  for (size_t i = 0; i < headless.size(); i += 3) {
    if (headless.compare(i, 3, x11, i, 3) == 0) continue;
    if (++count > 20) continue;
    auto rgb = [&](const std::string& p) {
      return "(" + std::to_string(static_cast<unsigned char>(p[i])) + "," +
             std::to_string(static_cast<unsigned char>(p[i + 1])) + "," +
             std::to_string(static_cast<unsigned char>(p[i + 2])) + ")";
    };
    differing += std::to_string(i / 3 % 1280) + "," + std::to_string(i / 3 / 1280) + ": headless " +
                 rgb(headless) + " x11 " + rgb(x11) + "\n";
  }
  EXPECT_EQ(count, 0) << differing;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace x11_compare_test
