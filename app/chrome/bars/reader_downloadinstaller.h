// The background download of a program installer: the listener the
// worker reports to (the status bar and the update dialog implement it),
// the worker itself, and the texts around it.
//
// The worker writes "<name>.exe.temp" in the per-user update folder in
// blocks of 4096 bytes, renames it to "<name>.exe" when the size matches
// the listener's, and stops without reporting when the thread message
// kReaderDownloadStopMessage waits between two blocks, or at once when the
// listener's stop object (GetStop) is stopped. A downloaded file is never
// started by the program.
#ifndef APP_CHROME_BARS_READER_DOWNLOADINSTALLER_H_
#define APP_CHROME_BARS_READER_DOWNLOADINSTALLER_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

// The thread message that asks the worker to stop (WM_USER + 100).
inline constexpr UINT kReaderDownloadStopMessage = 0x464;
inline constexpr DWORD kReaderDownloadBlock = 4096;

// What the worker calls, from its own thread. GetUrl, GetSize and GetName
// read values stored before the worker started; OnProgress and
// OnFinished may only post to the interface thread.
class CReader_DownloadStop;

class CReader_DownloadListener {
 public:
  virtual void SetDownloadInfo(const CKL_WideString& url, int32_t size,
                               const CKL_WideString& name) = 0;
  virtual void OnProgress(int32_t bytes) = 0;
  // ok 1 with an empty message, or 0 with the text of the failure.
  virtual void OnFinished(BOOL ok, const CKL_WideString& message) = 0;
  virtual CKL_WideString GetUrl() = 0;
  virtual int32_t GetSize() = 0;
  virtual CKL_WideString GetName() = 0;
  // Read once by the worker as it starts: the object through which the
  // display ends the transfer at once (shared with the worker until it
  // returns). Null: the stop message alone, seen between blocks.
  virtual std::shared_ptr<CReader_DownloadStop> GetStop() { return nullptr; }

 protected:
  virtual ~CReader_DownloadListener() = default;
};

// Where the worker finds the proxy of its downloads: true with the
// address ("host" or "host:port"), the proxy user ("domain\user" or
// "user") and its password while a proxy is set. The bookstore client
// installs its proxy settings here; without a source, or while it answers
// false, downloads go the environment's way. Any thread.
using Reader_InstallerProxySource = bool (*)(CKL_WideString* address, CKL_WideString* user,
                                             CKL_WideString* password);
void Reader_SetInstallerProxySource(Reader_InstallerProxySource source);

// The worker's procedure; param is a borrowed CReader_DownloadListener
// that must stay valid until the procedure returns. Always 0.
UINT Reader_DownloadInstallerThread(LPVOID param);

// The folder downloads go to, ending in "/": "ebook/update/" under the
// user's data folder ($XDG_DATA_HOME/kelstreader, else
// ~/.local/share/kelstreader). make: create the missing folders with
// mode 0700; empty when that failed.
CKL_WideString Reader_GetUpdateFolder(bool make);
// Whether name may become a file name in the update folder: not empty,
// no "/", "\", ":", ".." or control character. The name comes from the
// store's reply, so anything else could name a file elsewhere.
bool Reader_IsSafeInstallerName(const CKL_WideString& name);
// A text for a shell-execute result code (the status bar's download and
// the bookstore's links share it): the known codes have their own texts,
// every other code gives "错误(% d)发生。" with the code.
CKL_WideString Reader_GetShellErrorText(intptr_t code);

#endif  // APP_CHROME_BARS_READER_DOWNLOADINSTALLER_H_
