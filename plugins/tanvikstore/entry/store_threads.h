// The plug-in's running worker threads, so that unloading can wait for
// them before the library goes away.
#ifndef PLUGINS_TANVIKSTORE_ENTRY_STORE_THREADS_H_
#define PLUGINS_TANVIKSTORE_ENTRY_STORE_THREADS_H_

#include "platform/system/win_types.h"

class Store_ThreadRegistry {
 public:
  // Takes over a handle of the thread (closed once the thread is joined).
  // Any thread may add one.
  static void Add(HANDLE thread);
  // Waits for every registered thread to end, those registered meanwhile
  // too, delivering messages the threads send to the UI thread, and
  // forgets them. Call on the UI thread.
  static void JoinAll();
  // Threads registered and not yet joined (those seen to have ended are
  // dropped as others are added).
  static int Count();
};

#endif  // PLUGINS_TANVIKSTORE_ENTRY_STORE_THREADS_H_
