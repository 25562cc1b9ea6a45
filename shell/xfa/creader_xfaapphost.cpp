#include "shell/xfa/creader_xfaapphost.h"

#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "dialogs/creader_dlginputtext.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/win/win.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/xfa/creader_xfatimerhost.h"
#include "shell/xfa/reader_xfadownload.h"

namespace xfa_apphost {

constexpr UINT kIconStyles[] = {MB_ICONERROR, MB_ICONWARNING, MB_ICONQUESTION, MB_ICONINFORMATION};
constexpr UINT kButtonStyles[] = {MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL};
// The program's display name answers message id 5; other ids are offset
// into the engine's string block.
constexpr UINT kProgramNameString = 62021;
constexpr UINT kEngineStringBase = 3999;
constexpr DWORD kOpenFlags =
    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD kPathCapacity = 260;

template <size_t N>
UINT StyleOf(const UINT (&table)[N], uint32_t kind) {
  return kind < N ? table[kind] : 0;
}

int32_t AnswerOf(int result) {
  switch (result) {
    case IDOK:
      return XFA_IDOK;
    case IDCANCEL:
      return XFA_IDCancel;
    case IDNO:
      return XFA_IDNo;
    case IDYES:
      return XFA_IDYes;
    default:
      return -1;
  }
}

// While the program runs in place, dialogs belong to the in-place frame.
HWND DialogOwner(CReader_App* app) {
  if (app && app->IsEmbedded()) {
    if (FwFrameWnd* frame = Reader_GetActiveInPlaceFrame()) return frame->m_hWnd;
  }
  return ::GetActiveWindow();
}

}  // namespace xfa_apphost

using namespace xfa_apphost;

CReader_XFAAppHost::CReader_XFAAppHost() : app_type_(u"Exchange") {}

CReader_XFAAppHost::~CReader_XFAAppHost() = default;

void CReader_XFAAppHost::GetAppType(CKL_WideString& type) { type = app_type_; }
void CReader_XFAAppHost::SetAppType(const CKL_WideString& type) { app_type_ = type; }
void CReader_XFAAppHost::GetLanguage(CKL_WideString& language) { language = u"ENU"; }
void CReader_XFAAppHost::GetPlatform(CKL_WideString& platform) { platform = u"WIN"; }
void CReader_XFAAppHost::GetVariation(CKL_WideString& variation) { variation = u"Full"; }
void CReader_XFAAppHost::GetVersion(CKL_WideString& version) { version = u"9"; }

void CReader_XFAAppHost::Beep(uint32_t type) {
  ::MessageBeep(type < 4 ? kIconStyles[type] : 0xFFFFFFFF);
}

int32_t CReader_XFAAppHost::MessageBox(const CKL_WideString& message, const CKL_WideString& title,
                                       uint32_t icon, uint32_t buttons) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return -1;
  const UINT style = StyleOf(kIconStyles, icon) | StyleOf(kButtonStyles, buttons);
  app_->BeginModalState();
  const int result = ui->MessageBox(message, style, title, nullptr, 0, nullptr);
  app_->EndModalState();
  return AnswerOf(result);
}

void CReader_XFAAppHost::Response(CKL_WideString& answer, const CKL_WideString& question,
                                  const CKL_WideString& title, const CKL_WideString& default_answer,
                                  int32_t password) {
  CReader_DlgInputText dialog(FwWnd::FromHandle(DialogOwner(app_)));
  dialog.SetTitle(title);
  dialog.SetDefaultText(default_answer);
  dialog.SetLabel(CKL_WideString());
  dialog.SetQuestion(question);
  dialog.SetPassword(password != 0);
  if (dialog.DoModal() == IDOK) answer = dialog.GetResult();
}

int32_t CReader_XFAAppHost::GetDocumentCountInBatch() {
  return app_ ? app_->GetDocumentCount() : 0;
}

int32_t CReader_XFAAppHost::GetCurrentDocumentInBatch() {
  IReader_Document* current = app_ ? app_->GetActiveDocument() : nullptr;
  if (!current) return -1;
  const int32_t count = app_->GetDocumentCount();
  for (int32_t i = 0; i < count; ++i) {
    if (app_->GetDocument(i) == current) return i;
  }
  return -1;
}

IKL_FileRead* CReader_XFAAppHost::DownloadURL(const CKL_WideString& url) {
  if (Reader_GetPreferences().bSafeMode) {
    Reader_ShowSafeReadingNotice(url, DialogOwner(app_));
    return nullptr;
  }
  return Reader_DownloadToTempFile(url);
}

void CReader_XFAAppHost::LoadString(int32_t id, CKL_WideString& text) {
  Reader_LoadString(text, id == 5 ? kProgramNameString : kEngineStringBase + id);
}

int32_t CReader_XFAAppHost::ShowFileDialog(const CKL_WideString& /*title*/,
                                           const CKL_WideString& filter,
                                           CKL_ObjectArray<CKL_WideString>& paths) {
  // The filter's pairs are zero-separated and the list ends with two zeros;
  // the copy adds the final pair of zeros whatever the caller's text held.
  std::vector<char16_t> filter_text(static_cast<const char16_t*>(filter),
                                    static_cast<const char16_t*>(filter) + filter.GetLength());
  filter_text.insert(filter_text.end(), {u'\0', u'\0'});
  char16_t file[kPathCapacity] = {};
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = nullptr;
  ofn.lpstrFilter = reinterpret_cast<LPCWSTR>(filter_text.data());
  ofn.lpstrFile = reinterpret_cast<LPWSTR>(file);
  ofn.nMaxFile = kPathCapacity;
  ofn.Flags = kOpenFlags;
  if (!::GetOpenFileNameW(&ofn)) return 0;
  paths.RemoveAll();
  paths.Add(CKL_WideString(file));
  return 1;
}

IYWL_TimerMgr* CReader_XFAAppHost::GetTimerHost() {
  if (!timers_) timers_ = std::make_unique<CReader_XFATimerHost>();
  return timers_.get();
}
