// Another opener of the clipboard (a thread standing in for another
// program) holds it open for as long as the object lives.
#ifndef ANNOT_TESTS_CLIPBOARD_HOLDER_H_
#define ANNOT_TESTS_CLIPBOARD_HOLDER_H_

#include <atomic>
#include <thread>

#include "platform/win/win_clipboard.h"

class ClipboardHeldElsewhere {
 public:
  ClipboardHeldElsewhere()
      : holder_([this] {
          stage_ = OpenClipboard(nullptr) ? kHeld : kRefused;
          while (stage_ == kHeld) std::this_thread::yield();
          CloseClipboard();
        }) {
    while (stage_ == kStarting) std::this_thread::yield();
  }
  ~ClipboardHeldElsewhere() {
    if (stage_ == kHeld) stage_ = kReleased;
    holder_.join();
  }
  ClipboardHeldElsewhere(const ClipboardHeldElsewhere&) = delete;
  ClipboardHeldElsewhere& operator=(const ClipboardHeldElsewhere&) = delete;

  // Whether the other opener got the clipboard.
  bool Held() const { return stage_ == kHeld; }

 private:
  enum Stage { kStarting, kHeld, kRefused, kReleased };
  std::atomic<int> stage_{kStarting};
  std::thread holder_;
};

#endif  // ANNOT_TESTS_CLIPBOARD_HOLDER_H_
