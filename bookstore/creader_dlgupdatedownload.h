// Dialog 1203: the download of a required update. It runs the installer
// download worker for itself, shows the display name, the bytes received
// and a progress bar, and enables "安装" once the download succeeded. OK
// only after "安装"; Cancel (also from the close button and Escape) stops
// a running worker, ending the network call it waits in, and waits for
// it. A failed download ends the dialog with Cancel and then shows the
// worker's message. Runs on the update check's thread, which owns its
// window.
#ifndef BOOKSTORE_CREADER_DLGUPDATEDOWNLOAD_H_
#define BOOKSTORE_CREADER_DLGUPDATEDOWNLOAD_H_

#include <memory>

#include "app/chrome/bars/reader_downloadinstaller.h"
#include "app/chrome/controls/creader_storedialog.h"

struct CReader_StatusDownloadState;
class FwThread;

class CReader_DlgUpdateDownload : public bookstore::CReader_StoreDialog,
                                  public CReader_DownloadListener {
 public:
  static constexpr UINT kTemplateId = 1203;
  static constexpr int kInstall = 1;
  static constexpr int kCancel = 2;
  static constexpr int kClose = 11421;
  static constexpr int kProgress = 1595;
  static constexpr RECT kTextRect{100, 130, 360, 155};
  static constexpr RECT kNameRect{100, 90, 360, 115};

  explicit CReader_DlgUpdateDownload(FwWnd* parent = nullptr);
  ~CReader_DlgUpdateDownload() override;

  BOOL OnInitDialog() override;

  // The job, stored before the worker starts; the reports post to the
  // window only while a worker is registered and the window exists.
  void SetDownloadInfo(const CKL_WideString& url, int32_t size,
                       const CKL_WideString& name) override;
  void OnProgress(int32_t bytes) override;
  void OnFinished(BOOL ok, const CKL_WideString& message) override;
  CKL_WideString GetUrl() override;
  int32_t GetSize() override;
  CKL_WideString GetName() override;

  int32_t GetReceived() const { return received_; }
  // received x 100 / expected, rounded, computed in 64 bits; 0 for an
  // expected size of 0.
  static int Percent(int64_t received, int64_t expected);
  // "正在下载 (%.2f MB/ %.2f MB)".
  static CKL_WideString ProgressText(int64_t received, int64_t expected);

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_update_bg.png"; }
  void DrawTexts(HDC dc, const RECT& client) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void StopWorker();
  void EndWith(int result);

  std::shared_ptr<CReader_StatusDownloadState> state_;
  std::unique_ptr<FwThread> worker_;
  int32_t received_ = 0;
  HFONT font_ = nullptr;
  bookstore::CReader_ImageButton install_;
  bookstore::CReader_ImageButton cancel_;
  bookstore::CReader_ImageButton close_;
};

#endif  // BOOKSTORE_CREADER_DLGUPDATEDOWNLOAD_H_
