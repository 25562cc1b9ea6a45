// The whole program signs in through its caption bar against the local
// recorder: the login dialog under the test skin, its picture, and the
// caption's logout button once signed in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/script_server.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"

namespace signin_run_test {
namespace {

namespace fs = std::filesystem;
using plat::test::ReadRecorderLog;

fs::path Source(const char* relative) { return fs::path(PAGORY_SOURCE_DIR) / relative; }

// Two PNG files of the same picture: the same size and every pixel the
// same (how the files are compressed may differ).
bool SamePicture(const fs::path& a, const fs::path& b) {
  plat::Image first, second;
  return plat::test::UiSession::LoadPng(a.string(), &first) &&
         plat::test::UiSession::LoadPng(b.string(), &second) && first.width == second.width &&
         first.height == second.height && first.pixels == second.pixels;
}

// "button ID hit=N shown=S rect=..." of the caption part of "bars".
std::string CaptionButton(const std::string& out, const std::string& id) {
  const size_t caption = out.find("caption id=");
  if (caption == std::string::npos) return "";
  const size_t at = out.find("  button " + id + " ", caption);
  if (at == std::string::npos) return "";
  return out.substr(at, out.find('\n', at) - at);
}

TEST(SignInRun, TheCaptionBarSignsInThroughTheLoginDialog) {
  if (!fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe"))
    GTEST_SKIP() << "uiprobe is not built";
  const fs::path dir = uiprobe_run::MakeTempDir("signin_run_");
  ASSERT_FALSE(dir.empty());
  const std::string log = (dir / "recorder.log").string();
  plat::test::ScriptServer recorder(
      "http_recorder.py", {"--log", log, "--replies", std::string(PAGORY_TEST_DATA) + "/replies"});
  ASSERT_TRUE(recorder.Start());
  {
    std::ofstream reg(dir / "store.reg");
    reg << "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
           "\"BookstoreApiURL\"=sz:\"http://127.0.0.1:"
        << recorder.port() << "/reply/login.json\"\n";
  }
  fs::copy(Source("app/chrome/tests/data/skins"), dir / "skins", fs::copy_options::recursive);
  // The program's data, settings and log stay in the run's folder.
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    const fs::path folder = dir / name;
    fs::create_directories(folder);
    setenv(name, folder.c_str(), 1);
  }
  const std::string start = "--screen 1280x1024 --machine-settings store.reg --skins '" +
                            (dir / "skins").string() + "' start -- skin 1 ";

  uiprobe_run::Result r = uiprobe_run::Run(dir, start + "bars");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string login = CaptionButton(r.out, "50296");
  ASSERT_NE(login.find("shown=1"), std::string::npos) << r.out;
  // The centre of the login button's rectangle, in the main window.
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(login.c_str() + login.find("rect="), "rect=%d %d %d %d", &left, &top,
                        &right, &bottom),
            4);
  const std::string click =
      " click " + std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2);

  r = uiprobe_run::Run(dir, start +
                                "dialog 1174 shot login.png text 1537 alice text 1560 secret "
                                "click 1579 end" +
                                click + " bars");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(CaptionButton(r.out, "50296").find("shown=0"), std::string::npos) << r.out;
  EXPECT_NE(CaptionButton(r.out, "50295").find("shown=1"), std::string::npos) << r.out;
  const auto requests = ReadRecorderLog(log);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].body.find("&userName=%61%6c%69%63%65&passWord=%73%65%63%72%65%74&"),
            std::string::npos)
      << requests[0].body;
  // The name is remembered, the password (remember-me off) is not; it
  // reached neither the output nor any file of the program.
  const std::string ini =
      uiprobe_run::Slurp(dir / "XDG_DATA_HOME" / "kelstreader" / "ebook" / "login.ini");
  EXPECT_EQ(ini.rfind("username:alice\npassword:\nautologin:0\n", 0), 0u) << ini;
  EXPECT_EQ(r.out.find("secret"), std::string::npos);
  EXPECT_EQ(r.err.find("secret"), std::string::npos);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
    for (const auto& entry : fs::recursive_directory_iterator(dir / name)) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(uiprobe_run::Slurp(entry.path()).find("secret"), std::string::npos) << entry.path();
    }

  // The dialog's picture under the test skin, against the reference kept
  // beside the skin (written on the first run, looked at once).
  const fs::path reference = Source("app/chrome/tests/data/store/login.png");
  ASSERT_TRUE(fs::exists(dir / "login.png"));
  if (!fs::exists(reference)) {
    fs::create_directories(reference.parent_path());
    fs::copy_file(dir / "login.png", reference);
  }
  EXPECT_TRUE(SamePicture(dir / "login.png", reference))
      << "the login dialog's picture differs from " << reference;
  recorder.Stop();
  fs::remove_all(dir);
}

TEST(StoreRun, TheUpdateCheckAndTheSettingsPopup) {
  if (!fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "uiprobe"))
    GTEST_SKIP() << "uiprobe is not built";
  const fs::path dir = uiprobe_run::MakeTempDir("store_run_");
  ASSERT_FALSE(dir.empty());
  const std::string log = (dir / "recorder.log").string();
  plat::test::ScriptServer recorder(
      "http_recorder.py", {"--log", log, "--replies", std::string(PAGORY_TEST_DATA) + "/replies"});
  ASSERT_TRUE(recorder.Start());
  {
    std::ofstream reg(dir / "store.reg");
    reg << "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
           "\"BookstoreClientURL\"=sz:\"http://127.0.0.1:"
        << recorder.port() << "/reply/update_none.json\"\n";
  }
  fs::copy(Source("app/chrome/tests/data/skins"), dir / "skins", fs::copy_options::recursive);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"}) {
    const fs::path folder = dir / name;
    fs::create_directories(folder);
    setenv(name, folder.c_str(), 1);
  }
  const std::string start = "--screen 1280x1024 --skins '" + (dir / "skins").string() +
                            "' --machine-settings store.reg start -- skin 1 ";
  uiprobe_run::Result r = uiprobe_run::Run(dir, start + "bars");
  ASSERT_EQ(r.code, 0) << r.err;
  // Once per start, with the channel code.
  auto requests = ReadRecorderLog(log);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body.rfind("action=update&returnType=json&", 0), 0u);
  EXPECT_NE(requests[0].body.find("&channelCode="), std::string::npos);
  EXPECT_NE(requests[0].body.find("&type=1"), std::string::npos);

  const std::string settings = CaptionButton(r.out, "50297");
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(std::sscanf(settings.c_str() + settings.find("rect="), "rect=%d %d %d %d", &left, &top,
                        &right, &bottom),
            4)
      << r.out;
  const std::string click =
      " click " + std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2);
  r = uiprobe_run::Run(dir, start +
                                "dialog 1186 clickat 59 163 end dialog 1184 shot about.png "
                                "close 1566" +
                                click +
                                " dialog 1186 clickat 59 97 end dialog 1197 dump close 1581" +
                                click + " quit");
  ASSERT_EQ(r.code, 0) << r.err;
  // "不使用代理": the five fields and the test disabled.
  for (const char* id : {"1583", "1584", "1537", "1586", "1587", "1422"})
    EXPECT_NE(r.out.find(std::string("ctrl ") + id + " "), std::string::npos) << id;
  size_t disabled = 0;
  for (size_t at = r.out.find("enabled=0"); at != std::string::npos;
       at = r.out.find("enabled=0", at + 1))
    ++disabled;
  EXPECT_EQ(disabled, 6u) << r.out;
  const fs::path reference = Source("app/chrome/tests/data/store/about.png");
  ASSERT_TRUE(fs::exists(dir / "about.png"));
  if (!fs::exists(reference)) fs::copy_file(dir / "about.png", reference);
  EXPECT_TRUE(SamePicture(dir / "about.png", reference))
      << "the about box's picture differs from " << reference;
  // Without the setting the check sends nothing.
  fs::remove(dir / "store.reg");
  std::ofstream(dir / "store.reg") << "";
  requests = ReadRecorderLog(log);
  r = uiprobe_run::Run(dir, start + "quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadRecorderLog(log).size(), requests.size() + 0);
  recorder.Stop();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace signin_run_test
