// An exclusive advisory lock on a folder, held for a read-change-replace of
// a file in it that several processes share (the reading-bookmark file the
// reader and the bookstore plug-in both rewrite). The lock is flock(2) on
// the folder itself, so no lock file appears beside the shared file.
#ifndef BASE_CKL_FOLDERLOCK_H_
#define BASE_CKL_FOLDERLOCK_H_

#include <string>

class CKL_FolderLock {
 public:
  // Waits until the folder's lock is free and takes it. A folder that
  // cannot be opened, or a file system without locks, holds nothing: the
  // caller goes on unlocked, as it would without the lock.
  explicit CKL_FolderLock(const std::string& folder);
  // Releases the lock.
  ~CKL_FolderLock();
  CKL_FolderLock(const CKL_FolderLock&) = delete;
  CKL_FolderLock& operator=(const CKL_FolderLock&) = delete;

  // Whether the lock is held.
  bool IsHeld() const { return held_; }

 private:
  int fd_;
  bool held_ = false;
};

#endif  // BASE_CKL_FOLDERLOCK_H_
