// Opening web addresses and submitting files to them. A document's address
// is completed ("www." gets its scheme, a relative one the document's base
// or folder); the user then confirms the site, and safe reading mode
// refuses it with a notice.
#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/reader_mailto.h"
#include "app/objects/application/reader_submitfile.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_placeholder.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace app_url_detail {

constexpr UINT kConnectQuestionString = 2146;
constexpr UINT kConnectCaptionString = 2147;

bool IsURL(const CKL_WideString& text) {
  return !text.IsEmpty() && PathIsURLW(static_cast<const char16_t*>(text));
}

int LastSeparator(const CKL_WideString& path, bool slash, bool backslash) {
  for (int i = path.GetLength() - 1; i >= 0; --i)
    if ((slash && path[i] == u'/') || (backslash && path[i] == u'\\')) return i;
  return -1;
}

// The base of the document's URI dictionary, or empty.
CKL_WideString DocumentBaseURL(IReader_Document* document) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  const CPDF_Dictionary* root = core ? core->GetRoot() : nullptr;
  const CPDF_Dictionary* uri = root ? root->GetDict("URI") : nullptr;
  if (!uri) return {};
  const CKL_ByteString base = uri->GetString("Base");
  return CKL_WideString::FromUTF8(static_cast<const char*>(base), base.GetLength());
}

// The folder as a "file:" URL through the path library the system has;
// empty when it has none or the conversion fails.
CKL_WideString FolderURL(const CKL_WideString& folder) {
  using UrlCreateFromPathProc = HRESULT (*)(LPCWSTR, LPWSTR, LPDWORD, DWORD);
  HMODULE library = LoadLibraryW(u"Shlwapi.dll");
  if (!library) return {};
  CKL_WideString url;
  if (auto convert =
          reinterpret_cast<UrlCreateFromPathProc>(GetProcAddress(library, "UrlCreateFromPathW"))) {
    char16_t buffer[260] = {};
    DWORD size = 260;
    if (SUCCEEDED(convert(static_cast<const char16_t*>(folder), buffer, &size, 0)))
      url = CKL_WideString(buffer);
  }
  FreeLibrary(library);
  return url;
}

// The address a document meant: "www." gets "http://"; a relative one is
// joined to the active document's base URL, else to its file's folder.
CKL_WideString ResolveAddress(const CKL_WideString& address, IReader_Document* active) {
  if (!IsURL(address) && Reader_StartsWithNoCase(address, u"www."))
    return CKL_WideString(u"http://") + address;
  if (!active || IsURL(address)) return address;
  const CKL_WideString base = DocumentBaseURL(active);
  if (!base.IsEmpty()) {
    // A base that is only a host ("http://host") is its own folder.
    const int host = base.Find(u"://");
    const int slash = LastSeparator(base, true, false);
    CKL_WideString folder = host >= 0 && slash <= host + 2 ? base : base.Left(slash + 1);
    if (folder.IsEmpty() || folder[folder.GetLength() - 1] != u'/') folder += u"/";
    return folder + address;
  }
  CKL_WideString path;
  active->GetFilePath(path, 0);
  if (path.IsEmpty() || IsURL(path)) return address;
  const int cut = LastSeparator(path, true, true);
  if (cut < 0) return address;
  const CKL_WideString folder_url = FolderURL(path.Left(cut + 1));
  return folder_url.IsEmpty() ? address : folder_url + address;
}

// Asks whether to connect to the site: true on Yes.
bool AskToConnect(CReader_UIManager* ui, const CKL_WideString& address) {
  if (!ui) return false;
  CKL_WideString question, caption;
  Reader_LoadString(question, kConnectQuestionString);
  Reader_LoadString(caption, kConnectCaptionString);
  // The address goes in as text, never as part of the format.
  question = KL_FillPlaceholder(question, address);
  // The extended box keeps the question's own caption.
  return ui->MessageBox(question, MB_YESNO | MB_ICONWARNING, caption, nullptr, 1, nullptr) == IDYES;
}

}  // namespace app_url_detail

int32_t CReader_App::OpenURL(const CKL_WideString& address) {
  using namespace app_url_detail;
  const CKL_WideString target = ResolveAddress(address, GetActiveDocument());
  if (IsSafeReadingMode()) {
    if (app_host_) app_host_->ShowSafeReadingNotice(target);
    return 0;
  }
  if (!AskToConnect(ui_manager_, target)) return 0;
  HINSTANCE result =
      ShellExecuteW(GetFrameWindowHandle(), u"open", static_cast<const char16_t*>(target), nullptr,
                    nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(result) > 32 ? 1 : 0;
}

int32_t CReader_App::SubmitToURL(const CKL_WideString& file, const CKL_WideString& url,
                                 CKL_ByteString* reply) {
  if (IsSafeReadingMode()) {
    if (app_host_) app_host_->ShowSafeReadingNotice(url);
    return 0;
  }
  if (!app_url_detail::AskToConnect(ui_manager_, url)) return 0;
  return Reader_SubmitFileToURL(file, url, reply);
}
