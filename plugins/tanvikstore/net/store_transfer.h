// The requests of the transfers the plug-in's workers run, so that a
// pause, a cancel, a closing page or the unload ends a transfer at once,
// even one waiting on a slow server: the stopping thread closes the
// request, and the call blocked on it returns.
#ifndef PLUGINS_TANVIKSTORE_NET_STORE_TRANSFER_H_
#define PLUGINS_TANVIKSTORE_NET_STORE_TRANSFER_H_

#include <cstdint>

#include "platform/system/win_types.h"

class Store_Transfer {
 public:
  // product: the book a download writes, 0 for other requests (which only
  // the stop of every transfer ends).
  explicit Store_Transfer(int32_t product) : product_(product) {}
  // Closes the request unless a stop has closed it.
  ~Store_Transfer();
  Store_Transfer(const Store_Transfer&) = delete;
  Store_Transfer& operator=(const Store_Transfer&) = delete;

  // Takes over request (a WinHTTP request handle) until the end. When the
  // stop flags already say so (stop-all, or this book cancelled), it is
  // closed at once.
  void Start(HINTERNET request);
  // True once a stop has closed the request: the calls on it fail, and
  // there is nothing to report. Any thread.
  bool Stopped() const;

 private:
  friend void Store_StopTransfers(int32_t product);
  // Under the registry's lock.
  void CloseForStop();

  const int32_t product_;
  HINTERNET request_ = nullptr;
  bool stopped_ = false;
};

// Closes the requests of the running transfers: of every one for -1, of
// the download of that book otherwise. Set the stop flag that says so
// first (Store_Downloads()), so a transfer starting meanwhile closes
// itself. Any thread; returns without waiting for the workers.
void Store_StopTransfers(int32_t product);

#endif  // PLUGINS_TANVIKSTORE_NET_STORE_TRANSFER_H_
