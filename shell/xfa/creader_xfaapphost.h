// The program's answers to the XFA engine: the script object "host" (type,
// language, platform, variation, version), the beep, message boxes, the
// response dialog, the open documents as a batch, downloads, string
// resources, the file dialog and timers (the XFA host object, also known as
// CReader_XFAHost). The application class makes one for the run and points
// it at the application object during start-up.
#ifndef SHELL_XFA_CREADER_XFAAPPHOST_H_
#define SHELL_XFA_CREADER_XFAAPPHOST_H_

#include <memory>

#include "xfa/model/ixfa_appprovider.h"

class CReader_App;
class CReader_XFATimerHost;

class CReader_XFAAppHost : public IXFA_AppProvider {
 public:
  CReader_XFAAppHost();
  ~CReader_XFAAppHost() override;
  CReader_XFAAppHost(const CReader_XFAAppHost&) = delete;
  CReader_XFAAppHost& operator=(const CReader_XFAAppHost&) = delete;

  // Borrowed: the application object, set at start-up (null before).
  void SetApp(CReader_App* app) { app_ = app; }
  CReader_App* GetApp() const { return app_; }

  // "Exchange" until set.
  void GetAppType(CKL_WideString& type) override;
  void SetAppType(const CKL_WideString& type) override;
  void GetLanguage(CKL_WideString& language) override;
  void GetPlatform(CKL_WideString& platform) override;
  // What scripts read as the host's variation and version (also known as
  // CReader_XFAHost::GetVariation and GetVersion): "Full" and "9", replacing
  // whatever the text held.
  void GetVariation(CKL_WideString& variation) override;
  void GetVersion(CKL_WideString& version) override;
  void Beep(uint32_t type) override;
  // Through the UI manager's box with the modal count raised; -1 before
  // start-up.
  int32_t MessageBox(const CKL_WideString& message, const CKL_WideString& title, uint32_t icon,
                     uint32_t buttons) override;
  void Response(CKL_WideString& answer, const CKL_WideString& question, const CKL_WideString& title,
                const CKL_WideString& default_answer, int32_t password) override;
  int32_t GetDocumentCountInBatch() override;
  int32_t GetCurrentDocumentInBatch() override;
  // Only "http://" addresses; the copy is a "KLR" file in the temporary
  // folder, which stays there. With safe reading on, the security notice
  // shows the address and nothing is downloaded.
  IKL_FileRead* DownloadURL(const CKL_WideString& url) override;
  void LoadString(int32_t id, CKL_WideString& text) override;
  int32_t ShowFileDialog(const CKL_WideString& title, const CKL_WideString& filter,
                         CKL_ObjectArray<CKL_WideString>& paths) override;
  // Made on first request.
  IYWL_TimerMgr* GetTimerHost() override;

 private:
  std::unique_ptr<CReader_XFATimerHost> timers_;
  CReader_App* app_ = nullptr;
  CKL_WideString app_type_;
};

#endif  // SHELL_XFA_CREADER_XFAAPPHOST_H_
