// Category 20, indexes 77 to 90: the bookstore account, the plug-in's main
// window, the proxy settings, tab titles and reading progress, the log,
// book covers, the service query and open e-books.
#include <algorithm>

#include "app/chrome/controls/reader_path.h"
#include "app/core/log/reader_log.h"
#include "app/hft/hft_table_app.h"
#include "app/hft/internal/hft_objects.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_epubmodule.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/application/reader_servicequery.h"
#include "platform/win/win.h"
#include "shell/hft/internal/hft_app_support.h"

namespace hft_app_account {

using namespace hft_app_support;

// The log keeps entries of up to this many characters.
constexpr int kLogMessageLimit = 3000;

bool IsEbookPath(const CKL_WideString& extension) {
  return extension.CompareNoCase(u".txt") == 0 || extension.CompareNoCase(u".epub") == 0;
}

}  // namespace hft_app_account

using namespace hft_app_support;
using namespace hft_app_account;

KL_BOOL HFT_App_GetAccount(HFT_WideString* user_name, HFT_WideString* token) {
  CKL_WideString name, key;
  CReader_App* app = App();
  const int32_t signed_in = app ? app->GetLoginNames(name, key) : 0;
  if (user_name && *user_name)
    hft_objects::WideOut(user_name) = signed_in ? name : CKL_WideString();
  if (token && *token) hft_objects::WideOut(token) = signed_in ? key : CKL_WideString();
  return signed_in ? 1 : 0;
}

KL_BOOL HFT_App_LogIn(KL_BOOL relogin) {
  CReader_App* app = App();
  return app ? app->LogIn(relogin) : 0;
}

KL_BOOL HFT_App_SetPluginMainWnd(void* window) {
  CReader_App* app = App();
  if (!app || !Frame()) return 0;
  app->SetPluginMainWindow(reinterpret_cast<intptr_t>(window));
  return 1;
}

KL_BOOL HFT_App_GetProxySettings(HFT_ByteString* server, HFT_ByteString* user,
                                 HFT_ByteString* password) {
  HFT_ByteString* outs[] = {server, user, password};
  for (HFT_ByteString* out : outs)
    if (out && *out) hft_objects::BytesOut(out).Empty();
  CReader_App* app = App();
  CKL_WideString texts[3];
  if (!app || !app->GetProxySettings(texts[0], texts[1], texts[2])) return 0;
  for (int i = 0; i < 3; ++i)
    if (outs[i] && *outs[i]) hft_objects::BytesOut(outs[i]) = texts[i].UTF8Encode();
  return 1;
}

KL_BOOL HFT_App_SetTitleLookup(HFT_TitleLookup callback) {
  CReader_App* app = App();
  // The frame calls it with the buffer as its second and the capacity as
  // its third pointer-sized argument.
  return app ? app->SetTitleLookup(
                   reinterpret_cast<Reader_TitleLookupProc>(reinterpret_cast<void (*)()>(callback)))
             : 0;
}

void HFT_App_Log(const char16_t* message) {
  if (!message || !*message) return;
  CKL_WideString text(message);
  if (text.GetLength() > kLogMessageLimit) text = text.Left(kLogMessageLimit);
  // Taken literally: a "%" in the message is no format.
  Reader_Log(u"%s", static_cast<const char16_t*>(text));
}

KL_BOOL HFT_App_RenderBookCover(const char16_t* book_path, const char16_t* cover_path) {
  if (!book_path || !*book_path || !cover_path || !*cover_path) return 0;
  CReader_App* app = App();
  if (!app) return 0;
  const CKL_WideString extension = Reader_GetPathExtension(book_path);
  if (IsEbookPath(extension)) {
    CReader_EPUBModule* module = app->GetEPUBModule();
    return module && module->RenderCover(book_path, cover_path) ? 1 : 0;
  }
  if (extension.CompareNoCase(u".pdf") != 0 && extension.CompareNoCase(u".tvf") != 0) return 0;
  IReader_FrameHost* frame = Frame();
  HWND main = frame ? frame->GetMainFrameWindow() : nullptr;
  if (!main) return 0;
  Reader_CoverRequest request{0, book_path, cover_path};
  ::SendMessageW(main, kReaderCoverMessage, 1, reinterpret_cast<LPARAM>(&request));
  return request.result;
}

void HFT_App_BuildServiceQuery(HFT_WideString* out, const char16_t* action,
                               const char16_t* return_type) {
  if (!out || !*out) return;
  hft_objects::WideOut(out) =
      Reader_BuildServiceQuery(CKL_WideString(action ? action : u""),
                               CKL_WideString(return_type ? return_type : u""), CKL_WideString());
}

KL_BOOL HFT_App_IsEbookOpen(const char16_t* path) {
  CReader_App* app = App();
  if (!app || !path || !IsEbookPath(Reader_GetPathExtension(path))) return 0;
  CReader_EPUBModule* module = app->GetEPUBModule();
  return module && module->IsBookOpen(path) ? 1 : 0;
}
