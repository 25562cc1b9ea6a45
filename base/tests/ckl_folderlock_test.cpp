#include "base/ckl_folderlock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Whether another open of the folder can take its lock now.
bool FreeForOthers(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return free;
}

TEST(FolderLock, HoldsTheFolderUntilItIsDestroyed) {
  char pattern[] = "/tmp/ckl_folderlock_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  {
    const CKL_FolderLock lock(folder);
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_FALSE(FreeForOthers(folder));
  }
  EXPECT_TRUE(FreeForOthers(folder));
  // A folder that is not there holds nothing and does not wait.
  const CKL_FolderLock missing(folder + "/missing");
  EXPECT_FALSE(missing.IsHeld());
  std::filesystem::remove_all(folder);
}

}  // namespace
