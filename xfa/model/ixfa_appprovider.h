// IXFA_AppProvider: what the XFA engine asks of the program that hosts it:
// the answers behind the script object "host", message boxes, the beep, the
// response dialog, batch counts, downloads, string resources, the file
// dialog and timers. The application core implements it; the XFA
// application is made with it. The operations keep this order (the
// destructor is the last slot).
#ifndef XFA_MODEL_IXFA_APPPROVIDER_H_
#define XFA_MODEL_IXFA_APPPROVIDER_H_

#include <cstdint>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"

class IKL_FileRead;
class IYWL_TimerMgr;

// The icon and button kinds of MessageBox.
enum XFA_MessageIcon : uint32_t {
  XFA_MBICON_Error = 0,
  XFA_MBICON_Warning = 1,
  XFA_MBICON_Question = 2,
  XFA_MBICON_Status = 3,
};
enum XFA_MessageButton : uint32_t {
  XFA_MB_OK = 0,
  XFA_MB_OKCancel = 1,
  XFA_MB_YesNo = 2,
  XFA_MB_YesNoCancel = 3,
};
// MessageBox's answers; -1 for anything else.
enum XFA_MessageAnswer : int32_t {
  XFA_IDOK = 1,
  XFA_IDCancel = 2,
  XFA_IDNo = 3,
  XFA_IDYes = 4,
};

class IXFA_AppProvider {
 public:
  virtual void GetAppType(CKL_WideString& type) = 0;
  virtual void SetAppType(const CKL_WideString& type) = 0;
  virtual void GetLanguage(CKL_WideString& language) = 0;
  virtual void GetPlatform(CKL_WideString& platform) = 0;
  virtual void GetVariation(CKL_WideString& variation) = 0;
  virtual void GetVersion(CKL_WideString& version) = 0;
  // type: an XFA_MBICON_ kind; others give the plain beep.
  virtual void Beep(uint32_t type) = 0;
  // An XFA_MessageAnswer, -1 when the box could not be shown.
  virtual int32_t MessageBox(const CKL_WideString& message, const CKL_WideString& title,
                             uint32_t icon, uint32_t buttons) = 0;
  // Asks for one line of text; answer is written only when the user
  // confirms, and is left as it was otherwise.
  virtual void Response(CKL_WideString& answer, const CKL_WideString& question,
                        const CKL_WideString& title, const CKL_WideString& default_answer,
                        int32_t password) = 0;
  virtual int32_t GetDocumentCountInBatch() = 0;
  // -1 when there is no current document.
  virtual int32_t GetCurrentDocumentInBatch() = 0;
  // Returns an owned stream over a downloaded copy; release with Release().
  // Null when nothing was downloaded.
  virtual IKL_FileRead* DownloadURL(const CKL_WideString& url) = 0;
  virtual void LoadString(int32_t id, CKL_WideString& text) = 0;
  // 1 with the chosen paths in paths, 0 on Cancel (paths unchanged).
  virtual int32_t ShowFileDialog(const CKL_WideString& title, const CKL_WideString& filter,
                                 CKL_ObjectArray<CKL_WideString>& paths) = 0;
  // Borrowed: valid as long as the provider.
  virtual IYWL_TimerMgr* GetTimerHost() = 0;
  virtual ~IXFA_AppProvider() = default;
};

#endif  // XFA_MODEL_IXFA_APPPROVIDER_H_
