// The road by which a display stops the installer download's worker at
// once. The worker waits inside the network calls (for the answer, or for
// the next bytes of a server that has fallen silent), where its stop
// message is not seen; it therefore leaves its session, request or file in
// this object's care, and a stop from the display's thread closes them,
// which ends the call the worker is blocked in.
#ifndef APP_CHROME_BARS_READER_DOWNLOADSTOP_H_
#define APP_CHROME_BARS_READER_DOWNLOADSTOP_H_

#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/wininet_api.h"

class FwHttpFile;

class CReader_DownloadStop {
 public:
  CReader_DownloadStop();
  // Closes what is still held.
  ~CReader_DownloadStop();
  CReader_DownloadStop(const CReader_DownloadStop&) = delete;
  CReader_DownloadStop& operator=(const CReader_DownloadStop&) = delete;

  // Any thread: marks the download stopped, closes the held handles and
  // aborts the held file, so the worker's blocked call ends within a tenth
  // of a second. Never fails.
  void Stop();
  // Any thread.
  bool IsStopped() const;

  // The worker's: hands a session or request handle (null: nothing) to
  // this object, which closes it on Stop or Finish, whichever comes first;
  // requests are closed before their session. Returns handle, borrowed
  // until then; null, the handle closed at once, when the stop came first.
  HINTERNET Hold(HINTERNET handle);
  // The same for the proxied road's request, which Stop aborts and Finish
  // destroys. Borrowed: valid until Finish.
  FwHttpFile* Hold(std::unique_ptr<FwHttpFile> file);
  // The worker's, before it ends: closes and destroys what is held.
  void Finish();

 private:
  mutable std::mutex lock_;
  bool stopped_ = false;
  std::vector<HINTERNET> handles_;  // in the order they were opened
  std::unique_ptr<FwHttpFile> file_;
};

#endif  // APP_CHROME_BARS_READER_DOWNLOADSTOP_H_
