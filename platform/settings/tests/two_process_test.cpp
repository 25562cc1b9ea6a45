#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "platform/settings/profile_api.h"
#include "platform/settings/settings_store.h"

namespace two_process_test {

namespace {

// On a memory file system when there is one: every save syncs its file.
std::string TempFolder() {
  char shm[] = "/dev/shm/plat-two-XXXXXX";
  if (char* made = mkdtemp(shm)) return made;
  char templ[] = "/tmp/plat-two-XXXXXX";
  return mkdtemp(templ);
}

std::string Helper() { return std::string(PAGORY_BIN_DIR) + "/plat_settings_helper"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(TwoProcesses, BothWritersValuesSurviveInOneHive) {
  const std::string folder = TempFolder();
  const std::string run = "XDG_CONFIG_HOME=" + folder + " " + Helper();
  FILE* a = popen((run + " values first").c_str(), "r");
  FILE* b = popen((run + " values second").c_str(), "r");
  EXPECT_EQ(pclose(a), 0);
  EXPECT_EQ(pclose(b), 0);
  auto store = plat::SettingsStore::CreateInFolder(folder + "/kelstreader", "");
  plat::SettingsHive& hive = store->Hive(plat::SettingsRoot::kCurrentUser);
  std::lock_guard<std::recursive_mutex> lock(hive.mutex());
  const plat::RegKeyNode* key = hive.Find({u"Software", u"Tanvik", u"Pagory", u"Shared"});
  ASSERT_NE(key, nullptr);
  int first = 0, second = 0, shared = 0;
  for (const plat::RegValue& v : key->values) {
    first += v.name.rfind(u"first", 0) == 0;
    second += v.name.rfind(u"second", 0) == 0;
    if (v.name.rfind(u"shared", 0) == 0) {
      ++shared;
      const std::u16string text(reinterpret_cast<const char16_t*>(v.data.data()));
      const std::string number(v.name.begin() + 6, v.name.end());
      const std::string digits = std::to_string(std::stoi(number) * 10);
      const std::u16string index(digits.begin(), digits.end());
      EXPECT_TRUE(text == u"first" + index || text == u"second" + index)
          << std::string(text.begin(), text.end());
    }
  }
  EXPECT_EQ(first, 2000);
  EXPECT_EQ(second, 2000);
  EXPECT_EQ(shared, 200);
  std::system(("rm -rf " + folder).c_str());
}

TEST(TwoProcesses, BothWritersKeysSurviveInOneIniFile) {
  const std::string folder = TempFolder();
  const std::string file = folder + "/shared.ini";
  FILE* a = popen((Helper() + " ini first " + file).c_str(), "r");
  FILE* b = popen((Helper() + " ini second " + file).c_str(), "r");
  EXPECT_EQ(pclose(a), 0);
  EXPECT_EQ(pclose(b), 0);
  std::vector<WCHAR> buffer(200000);
  const std::u16string wide(file.begin(), file.end());
  GetPrivateProfileStringW(u"Shared", nullptr, nullptr, buffer.data(),
                           static_cast<DWORD>(buffer.size()), wide.c_str());
  int keys = 0;
  for (const WCHAR* p = buffer.data(); *p; p += std::char_traits<char16_t>::length(p) + 1) ++keys;
  EXPECT_EQ(keys, 4200);
  std::system(("rm -rf " + folder).c_str());
}

TEST(TwoProcesses, AKilledSaverLeavesTheLastOrPreviousState) {
  const std::string folder = TempFolder();
  const std::string hive = folder + "/kelstreader/user.reg";
  std::mt19937 random(500);
  for (int round = 0; round < 500; ++round) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(out[1], 1);
      close(out[0]);
      setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
      execl(Helper().c_str(), Helper().c_str(), "saveloop", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    usleep(200 + random() % 5000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string printed;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof(buf))) > 0) printed.append(buf, static_cast<size_t>(n));
    close(out[0]);
    unsigned last = 0;
    std::istringstream lines(printed);
    for (unsigned v; lines >> v;) last = v;
    const std::string text = ReadFile(hive);
    if (text.empty()) {
      EXPECT_EQ(last, 0u) << round;
      continue;
    }
    plat::SettingsHive probe("", false);
    int bad = 0;
    probe.Parse(text, &bad);
    ASSERT_EQ(bad, 0) << round << "\n" << text;
    std::lock_guard<std::recursive_mutex> lock(probe.mutex());
    const plat::RegKeyNode* key = probe.Find({u"Software", u"Loop"});
    ASSERT_NE(key, nullptr) << round;
    ASSERT_EQ(key->values.size(), 1u);
    const unsigned saved =
        key->values[0].data[0] | key->values[0].data[1] << 8 | key->values[0].data[2] << 16;
    // The last save the child reported, or the one after it that finished
    // before the report.
    EXPECT_TRUE(saved == last || saved == last + 1) << round << ": " << saved << " vs " << last;
    std::remove(hive.c_str());
  }
  // A later save cleans up what the killed savers left.
  auto store = plat::SettingsStore::CreateInFolder(folder + "/kelstreader", "");
  plat::SettingsHive& h = store->Hive(plat::SettingsRoot::kCurrentUser);
  {
    std::lock_guard<std::recursive_mutex> lock(h.mutex());
    h.Apply({plat::SettingsHive::ChangeKind::kCreateKey, {u"Done"}, {}, false});
  }
  ASSERT_TRUE(store->Flush());
  FILE* ls = popen(("ls " + folder + "/kelstreader").c_str(), "r");
  char line[256];
  int temporaries = 0;
  while (fgets(line, sizeof(line), ls))
    temporaries += std::string(line).find(".tmp-") != std::string::npos;
  pclose(ls);
  EXPECT_EQ(temporaries, 0);
  std::system(("rm -rf " + folder).c_str());
}

// A program whose saves all fail (the disk full: here a file size limit)
// says at exit that its settings were not saved, and the file keeps what
// it held before.
TEST(TwoProcesses, AnExitWhoseSaveFailsSaysSo) {
  const std::string folder = TempFolder();
  const std::string run = "XDG_CONFIG_HOME=" + folder + " " + Helper();
  ASSERT_EQ(std::system((run + " value Before 1").c_str()), 0);
  const std::string hive = folder + "/kelstreader/user.reg";
  const std::string saved = ReadFile(hive);
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], 2);
    close(err[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    execl(Helper().c_str(), Helper().c_str(), "value", "After", "2", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  std::string warnings;
  char buf[4096];
  ssize_t n;
  while ((n = read(err[0], buf, sizeof(buf))) > 0) warnings.append(buf, static_cast<size_t>(n));
  close(err[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_NE(warnings.find(hive), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("not saved"), std::string::npos) << warnings;
  EXPECT_EQ(ReadFile(hive), saved);
  std::system(("rm -rf " + folder).c_str());
}

}  // namespace

}  // namespace two_process_test
