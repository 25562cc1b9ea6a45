#include "app/objects/document/creader_pdfopener.h"

#include <vector>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_apphost.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/document/cpdf_document.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"

namespace reader_opener_detail {

constexpr uint32_t kErrorIcon = 0x10;
constexpr uint32_t kInformationIcon = 0x40;

void ShowMessage(uint32_t string_id, uint32_t style, HWND parent) {
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return;
  Reader_RegisterObjectResources();
  CKL_WideString text;
  Reader_LoadString(text, string_id);
  ui->MessageBox(text, style, CKL_WideString(), nullptr, 0, parent);
}

HWND MessageParent() {
  CReader_App* app = Reader_GetApp();
  if (!app) return nullptr;
  IReader_FrameHost* frame = app->GetFrameHost();
  if (app->IsBrowserModeActive() && frame)
    if (HWND host = frame->GetBrowserHostWindow()) return host;
  return app->GetFrameWindowHandle2();
}

// The system code page's bytes of a password; characters the code page
// lacks are replaced, as every other program on the system would.
CKL_ByteString ToSystemBytes(const CKL_WideString& text) {
  if (text.IsEmpty()) return CKL_ByteString();
  const int units = text.GetLength();
  const int needed = WideCharToMultiByte(CP_ACP, 0, static_cast<const char16_t*>(text), units,
                                         nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return CKL_ByteString();
  std::vector<char> bytes(static_cast<size_t>(needed));
  const int written = WideCharToMultiByte(CP_ACP, 0, static_cast<const char16_t*>(text), units,
                                          bytes.data(), needed, nullptr, nullptr);
  CKL_ByteString result(bytes.data(), written > 0 ? written : 0);
  for (char& byte : bytes) byte = 0;
  return result;
}

// Lists the parser in the application's opening-file map for the time of
// one open, for plug-in security handlers that ask which file is opened.
class OpeningFileEntry {
 public:
  explicit OpeningFileEntry(CPDF_Parser* parser) : parser_(parser) {
    if (CReader_App* app = Reader_GetApp()) app->GetOpeningFileMap().SetAt(parser_, &path_);
  }
  ~OpeningFileEntry() {
    if (CReader_App* app = Reader_GetApp()) app->GetOpeningFileMap().RemoveKey(parser_);
  }
  OpeningFileEntry(const OpeningFileEntry&) = delete;
  OpeningFileEntry& operator=(const OpeningFileEntry&) = delete;

 private:
  CPDF_Parser* parser_;
  CKL_WideString path_;  // a reader has no path
};

}  // namespace reader_opener_detail

CReader_PDFOpener::~CReader_PDFOpener() {
  if (parser_.GetDocument()) parser_.Close(false);
}

template <typename Parse>
int32_t CReader_PDFOpener::RunPasswordLoop(Parse parse, const CKL_WideString& password,
                                           int32_t quiet, bool ask_provider) {
  int32_t first = 1;
  int32_t result = parse();
  while (result != CPDF_Parser::kSuccess) {
    if (ask_provider && provider_ && provider_->StopPasswordRetries()) return 0;
    if (HandleOpenError(password, result, &first, quiet) != 1) return 0;
    result = parse();
  }
  document_ = parser_.GetDocument();
  return document_ ? 1 : 0;
}

int32_t CReader_PDFOpener::OpenReader(IKL_FileRead* reader, const CKL_WideString& password,
                                      int32_t streams_in_file, int32_t quiet) {
  if (!reader) return 0;
  parser_.GetObjectParser()->SetFileStreams(streams_in_file != 0);
  reader_opener_detail::OpeningFileEntry entry(&parser_);
  if (!RunPasswordLoop([&] { return parser_.Open(reader, false, true); }, password, quiet, true))
    return 0;
  permissions_ = provider_ ? provider_->GetPermissions(document_object_, permissions_)
                           : document_->PermissionBits();
  return 1;
}

int32_t CReader_PDFOpener::OpenMemory(const uint8_t* data, uint32_t size,
                                      const CKL_WideString& password, int32_t streams_in_file,
                                      int32_t quiet) {
  if (!data || size == 0) return 0;
  parser_.GetObjectParser()->SetFileStreams(streams_in_file != 0);
  if (!RunPasswordLoop([&] { return parser_.OpenMemory(data, size, false); }, password, quiet,
                       false))
    return 0;
  permissions_ = document_->PermissionBits();
  return 1;
}

int32_t CReader_PDFOpener::HandleOpenError(const CKL_WideString& password, int32_t result,
                                           int32_t* first, int32_t quiet) {
  using reader_opener_detail::kErrorIcon;
  using reader_opener_detail::kInformationIcon;
  using reader_opener_detail::ShowMessage;
  HWND parent = reader_opener_detail::MessageParent();
  switch (result) {
    case CPDF_Parser::kFileError:
      ShowMessage(kFileErrorString, kErrorIcon, parent);
      return 0;
    case CPDF_Parser::kFormatError:
      ShowMessage(kFormatErrorString, kErrorIcon, parent);
      return 0;
    case CPDF_Parser::kCertificateError:
      ShowMessage(kNoAccessString, kErrorIcon, parent);
      return 0;
    case CPDF_Parser::kHandlerError: {
      CReader_App* app = Reader_GetApp();
      void* reported = nullptr;
      if (app && app->GetFailureReportedMap().Lookup(&parser_, reported) && reported) return 0;
      ShowMessage(kUnsupportedHandlerString, kErrorIcon, parent);
      return 0;
    }
    case CPDF_Parser::kPasswordError:
      break;
    default:
      return 0;
  }
  if (quiet) return 0;
  if (!password.IsEmpty() && *first) {
    parser_.SetPassword(reader_opener_detail::ToSystemBytes(password));
    *first = 0;
    return 1;
  }
  if (!*first) ShowMessage(kInvalidPasswordString, kInformationIcon, parent);
  CKL_WideString typed;
  CReader_App* app = Reader_GetApp();
  IReader_AppHost* host = app ? app->GetAppHost() : nullptr;
  const int32_t answer =
      host ? host->AskPassword(parent, typed) : Reader_ShowPasswordDialog(parent, typed);
  if (answer != 1) return 0;
  parser_.SetPassword(reader_opener_detail::ToSystemBytes(typed));
  *first = 0;
  return 1;
}

uint32_t CReader_PDFOpener::CheckPermission(uint32_t mask) {
  if (provider_) return mask & provider_->GetPermissions(document_object_, permissions_);
  return mask & permissions_;
}
