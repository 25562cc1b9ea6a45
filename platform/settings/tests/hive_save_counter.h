// Counts the saves of a settings file as they reach the folder: each save
// renames a new file over the hive, which inotify reports as one move into
// the folder under the hive's name. The moves out of the temporary names
// are watched too: inotify merges an event into an equal one still queued
// just before it, and they keep two saves' moves apart.
#ifndef PLATFORM_SETTINGS_TESTS_HIVE_SAVE_COUNTER_H_
#define PLATFORM_SETTINGS_TESTS_HIVE_SAVE_COUNTER_H_

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace settings_test {

class HiveSaveCounter {
 public:
  explicit HiveSaveCounter(const std::string& folder, std::string name = "user.reg")
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
  }
  ~HiveSaveCounter() {
    if (fd_ >= 0) close(fd_);
  }
  HiveSaveCounter(const HiveSaveCounter&) = delete;
  HiveSaveCounter& operator=(const HiveSaveCounter&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The saves seen since the counter was made (a rename is reported before
  // it returns, so every save that has returned is counted).
  int Count() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof(buffer));
      if (n <= 0) return count_;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if ((event->mask & IN_MOVED_TO) && event->len && name_ == event->name) ++count_;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  int fd_;
  std::string name_;
  int count_ = 0;
};

}  // namespace settings_test

#endif  // PLATFORM_SETTINGS_TESTS_HIVE_SAVE_COUNTER_H_
