// Session folders: what a later process removes of those left behind.
#include "platform/testing/session_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A process id that has ended (its child waited for).
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

TEST(SessionFolders, OnlyOldFoldersOfEndedProcessesAreRemoved) {
  const fs::path root = fs::path(testing::TempDir()) / "session_folders";
  fs::remove_all(root);
  fs::create_directories(root);
  const std::string ended = std::to_string(EndedProcess());
  const std::string live = std::to_string(getpid());
  struct Case {
    std::string name;
    bool old, folder, removed;
  } cases[] = {
      {"plat-session-" + ended + "-a1B2c3", true, true, true},
      {"plat-session-x9Y8z7", true, true, true},                  // the older form names no process
      {"plat-session-" + ended + "-d4E5f6", false, true, false},  // young: kept
      {"plat-session-" + live + "-g7H8i9", true, true, false},    // its process runs
      {"plat-session-" + ended + "-j1K2l3", true, false, false},  // a file
      {"plat-session-fc-cache", true, true, false},               // the fonts' cache
      {"plat-session-" + ended + "-toolong", true, true, false},
      {"plat-session-" + ended + "x-m4N5o6", true, true, false},
      {"other-" + ended + "-p7Q8r9", true, true, false},
  };
  const timespec two_hours_ago{time(nullptr) - 7200, 0};
  for (const Case& c : cases) {
    const fs::path path = root / c.name;
    if (c.folder) {
      fs::create_directories(path / "kelstreader");
      std::ofstream(path / "fonts.conf") << "<fontconfig/>";
    } else {
      std::ofstream(path) << "not a folder";
    }
    if (c.old) {
      const timespec times[2] = {two_hours_ago, two_hours_ago};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.name;
    }
  }
  EXPECT_EQ(plat::test::RemoveStaleSessionFolders(root.string()), 2);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(root / c.name), !c.removed) << c.name;
  // An hour is the default age; a shorter one takes the young folder too.
  EXPECT_EQ(plat::test::RemoveStaleSessionFolders(root.string(), std::chrono::seconds(-60)), 1);
  EXPECT_FALSE(fs::exists(root / cases[2].name));
  fs::remove_all(root);
}

// An old folder of an ended process: what a sweep removes.
fs::path MakeStaleFolder(const fs::path& root, const std::string& suffix) {
  const fs::path path = root / ("plat-session-" + std::to_string(EndedProcess()) + "-" + suffix);
  fs::create_directories(path);
  const timespec two_hours_ago[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
  utimensat(AT_FDCWD, path.c_str(), two_hours_ago, AT_SYMLINK_NOFOLLOW);
  return path;
}

TEST(SessionFolders, OneSweepAnIntervalServesEveryProcess) {
  const fs::path root = fs::path(testing::TempDir()) / "session_sweeps";
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path stamp = root / ("plat-session-swept-" + std::to_string(getuid()));
  const fs::path first = MakeStaleFolder(root, "a1B2c3");
  EXPECT_EQ(plat::test::SweepStaleSessionFolders(root.string()), 1);
  EXPECT_FALSE(fs::exists(first));
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(stamp)));
  // Within the interval the next process leaves the sweep to the last one,
  // and the stamp is no session folder of its own.
  const fs::path second = MakeStaleFolder(root, "d4E5f6");
  EXPECT_EQ(plat::test::SweepStaleSessionFolders(root.string()), -1);
  EXPECT_TRUE(fs::exists(second));
  EXPECT_EQ(plat::test::RemoveStaleSessionFolders(root.string(), std::chrono::seconds(-60)), 1);
  EXPECT_TRUE(fs::exists(stamp));
  // Once the interval has passed (or the stamp's time lies ahead), the next
  // call sweeps again.
  const fs::path third = MakeStaleFolder(root, "g7H8i9");
  const timespec ten_minutes_ago[2] = {{time(nullptr) - 600, 0}, {time(nullptr) - 600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, stamp.c_str(), ten_minutes_ago, 0), 0);
  EXPECT_EQ(plat::test::SweepStaleSessionFolders(root.string()), 1);
  EXPECT_FALSE(fs::exists(third));
  const timespec tomorrow[2] = {{time(nullptr) + 86400, 0}, {time(nullptr) + 86400, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, stamp.c_str(), tomorrow, 0), 0);
  const fs::path fourth = MakeStaleFolder(root, "j1K2l3");
  EXPECT_EQ(plat::test::SweepStaleSessionFolders(root.string()), 1);
  EXPECT_FALSE(fs::exists(fourth));
  fs::remove_all(root);
}

TEST(SessionFolders, AStampThatIsNoFileOfOursIsNeverFollowedAndEveryCallSweeps) {
  const fs::path root = fs::path(testing::TempDir()) / "session_sweep_link";
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path target = root / "elsewhere";
  std::ofstream(target) << "someone's file";
  const timespec long_ago[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, target.c_str(), long_ago, 0), 0);
  const fs::path stamp = root / ("plat-session-swept-" + std::to_string(getuid()));
  fs::create_symlink(target, stamp);
  for (const char* suffix : {"a1B2c3", "d4E5f6"}) {
    const fs::path stale = MakeStaleFolder(root, suffix);
    EXPECT_EQ(plat::test::SweepStaleSessionFolders(root.string()), 1) << suffix;
    EXPECT_FALSE(fs::exists(stale)) << suffix;
  }
  EXPECT_TRUE(fs::is_symlink(stamp));
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1);
  EXPECT_EQ(st.st_size, 14);
  fs::remove_all(root);
}

TEST(SessionFolders, ANewFolderIsPrivateAndNamesItsProcess) {
  const std::string folder = plat::test::MakeSessionFolder();
  ASSERT_FALSE(folder.empty());
  const std::string prefix = "/tmp/plat-session-" + std::to_string(getpid()) + "-";
  EXPECT_EQ(folder.compare(0, prefix.size(), prefix), 0) << folder;
  EXPECT_EQ(folder.size(), prefix.size() + 6);
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The folder is its own process's: a sweep keeps it, however old.
  const timespec long_ago[2] = {{1, 0}, {1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder.c_str(), long_ago, 0), 0);
  plat::test::RemoveStaleSessionFolders("/tmp");
  EXPECT_TRUE(fs::exists(folder));
  fs::remove_all(folder);
}

}  // namespace
