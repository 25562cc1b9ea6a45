// Mail through the simple mail interface, loaded by name as any program
// finds it, so a system without one answers 0 and the caller says so.
#include "app/objects/application/reader_mail.h"

#include <memory>
#include <string>
#include <vector>

#include "app/core/config/reader_language.h"
#include "app/objects/application/reader_mailto.h"
#include "base/kl_file.h"
#include "platform/framework/fw_app.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_wnd.h"
#include "platform/shell/mapi_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win_input.h"

namespace reader_mail {

using SendMailProc = ULONG (*)(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG);

struct LibraryFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};

// The text in the system (ANSI) code page, as the mail interface reads it.
std::string Ansi(const CKL_WideString& text) {
  if (text.IsEmpty()) return {};
  const auto* units = static_cast<const char16_t*>(text);
  const int needed =
      WideCharToMultiByte(CP_ACP, 0, units, text.GetLength(), nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string bytes(static_cast<size_t>(needed), '\0');
  const int written = WideCharToMultiByte(CP_ACP, 0, units, text.GetLength(), bytes.data(), needed,
                                          nullptr, nullptr);
  bytes.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return bytes;
}

// A file's name as the mail interface reads it: in the UTF-8 code page the
// name's own bytes (those that are not UTF-8 given back as they were), in
// another page its text there.
std::string AnsiFileName(const CKL_WideString& path) {
  CKL_ByteString bytes;
  if (GetACP() == CP_UTF8 && KL_SystemFileName(path, &bytes))
    return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
  return Ansi(path);
}

std::vector<std::string> SplitList(const CKL_WideString& list) {
  std::vector<std::string> entries;
  const std::string text = Ansi(list);
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

std::string FileNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

HWND MainWindow() {
  FwApp* app = FwGetApp();
  FwWnd* main = app ? app->GetMainWnd() : nullptr;
  return main ? main->GetSafeHwnd() : nullptr;
}

// One recipient: the address as its name, and "SMTP:" and the address as
// its address, which every simple mail client accepts.
struct Recipient {
  ULONG recipient_class;
  std::string name;
  std::string address;
};

}  // namespace reader_mail

int32_t ParseMailtoURL(const CKL_WideString& url, Reader_MailtoFields* fields) {
  CKL_WideString default_body;
  Reader_LoadString(default_body, kReaderMailtoDefaultBodyString);
  return ParseMailtoURL(url, fields, default_body);
}

int32_t Reader_SendMailMAPI(const CKL_WideString& file, const CKL_WideString& to,
                            const CKL_WideString& cc, const CKL_WideString& bcc,
                            const CKL_WideString& subject, const CKL_WideString& body,
                            int32_t show_dialog, const CKL_WideString& attachment_name) {
  using namespace reader_mail;
  if (to.IsEmpty() && !show_dialog) show_dialog = 1;
  std::string path = AnsiFileName(file);
  std::string shown_name = attachment_name.IsEmpty() ? FileNamePart(path) : Ansi(attachment_name);

  std::vector<Recipient> recipients;
  const std::pair<ULONG, const CKL_WideString*> lists[] = {
      {MAPI_TO, &to}, {MAPI_CC, &cc}, {MAPI_BCC, &bcc}};
  for (const auto& [recipient_class, list] : lists)
    for (std::string& entry : SplitList(*list))
      recipients.push_back({recipient_class, entry, "SMTP:" + entry});

  std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryFreer> library(
      LoadLibraryW(u"MAPI32.DLL"));
  if (!library) return 0;
  auto send = reinterpret_cast<SendMailProc>(GetProcAddress(library.get(), "MAPISendMail"));
  if (!send) return 0;

  std::vector<MapiRecipDesc> records;
  records.reserve(recipients.size());
  for (Recipient& r : recipients)
    records.push_back({0, r.recipient_class, r.name.data(), r.address.data(), 0, nullptr});
  MapiFileDesc attachment{0, 0, static_cast<ULONG>(-1), path.data(), shown_name.data(), nullptr};
  std::string subject_text = Ansi(subject);
  std::string note_text = Ansi(body);
  MapiMessage message{};
  message.lpszSubject = subject_text.data();
  message.lpszNoteText = note_text.data();
  message.flFlags = 4;  // MAPI_SENT
  message.nRecipCount = static_cast<ULONG>(records.size());
  message.lpRecips = records.empty() ? nullptr : records.data();
  message.nFileCount = 1;
  message.lpFiles = &attachment;

  const HWND main = MainWindow();
  const FLAGS flags = show_dialog ? MAPI_LOGON_UI | MAPI_DIALOG : MAPI_LOGON_UI;
  const ULONG result = send(0, reinterpret_cast<ULONG_PTR>(main), &message, flags, 0);
  if (result == MAPI_USER_ABORT && main) SetActiveWindow(main);
  return result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT || result == MAPI_E_LOGIN_FAILURE
             ? 1
             : 0;
}
