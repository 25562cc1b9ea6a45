// An XFA form's submit element carried out: the form's events around it,
// the data written into the program's temporary folder, then mailed or
// handed to the web submission, and the files removed again.
#include <memory>

#include "app/core/config/reader_language.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/reader_mailto.h"
#include "app/objects/application/reader_passworddialog.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_xfahostexport.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_file.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_submitdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace xfasubmit_detail {

constexpr UINT kSubmitCancelledString = 63570;
constexpr UINT kSubmitSubjectString = 63581;
constexpr uint32_t kInformationIcon = 0x40;
constexpr DWORD kTempPathCapacity = 260;
constexpr char16_t kTempFolderName[] = u"KelstReader.tmp.dir";

struct IteratorRelease {
  void operator()(CXFA_WidgetIterator* iterator) const { iterator->Release(); }
};

// The program's folder in the system's temporary folder; empty when the
// system has none.
CKL_WideString SubmitFolder() {
  char16_t buffer[kTempPathCapacity + 1] = {};
  const DWORD length = GetTempPathW(kTempPathCapacity, reinterpret_cast<LPWSTR>(buffer));
  if (length == 0 || length > kTempPathCapacity) return CKL_WideString();
  CKL_WideString folder(buffer, static_cast<int>(length));
  if (folder[folder.GetLength() - 1] != u'/' && folder[folder.GetLength() - 1] != u'\\')
    folder += u'/';
  folder += kTempFolderName;
  return folder;
}

// The file name of a path, with and without its extension.
struct FileName {
  CKL_WideString name;
  CKL_WideString title;
};
FileName SplitPath(const CKL_WideString& path) {
  int start = 0;
  int dot = -1;
  for (int i = 0; i < path.GetLength(); ++i) {
    if (path[i] == u'/' || path[i] == u'\\' || path[i] == u':') {
      start = i + 1;
      dot = -1;
    } else if (path[i] == u'.') {
      dot = i;
    }
  }
  FileName parts;
  parts.name = path.Mid(start);
  parts.title = dot >= 0 ? path.Mid(start, dot - start) : parts.name;
  return parts;
}

void ShowCancelled(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return;
  Reader_RegisterObjectResources();
  CKL_WideString text;
  Reader_LoadString(text, kSubmitCancelledString);
  ui->MessageBox(text, kInformationIcon, CKL_WideString(), nullptr, 0, nullptr);
}

// Mail for "mailto:" targets, otherwise the web submission (which asks the
// user); the server's reply is not used.
void SendFile(CReader_App* app, const CKL_WideString& file, const CKL_WideString& target,
              const CKL_WideString& document_name) {
  if (Reader_StartsWithNoCase(target, u"mailto:")) {
    Reader_MailtoFields fields;
    ParseMailtoURL(target, &fields);
    if (fields.subject.IsEmpty()) {
      Reader_RegisterObjectResources();
      Reader_LoadString(fields.subject, kSubmitSubjectString);
      fields.subject.Replace(u"%s", document_name);
    }
    app->MailDocument(file, fields.to, fields.cc, fields.bcc, fields.subject, fields.body, 1);
    return;
  }
  CKL_WideString url = target;
  if (Reader_StartsWithNoCase(url, u"www.")) url = CKL_WideString(u"http:\\\\") + url;
  CKL_ByteString reply;
  app->SubmitToURL(file, url, &reply);
}

int32_t SubmitForm(CReader_Document* document, CXFA_SubmitData* submit) {
  CReader_App* app = Reader_GetApp();
  const CKL_WideString target = submit->GetTarget();
  if (target.IsEmpty()) {
    ShowCancelled(app);
    return 0;
  }
  if (!app) return 0;
  const CKL_WideString folder = SubmitFolder();
  if (folder.IsEmpty()) return 0;
  CreateDirectoryW(reinterpret_cast<LPCWSTR>(static_cast<const char16_t*>(folder)), nullptr);
  CKL_WideString document_path;
  document->GetFilePath(document_path, 1);
  const FileName document_name = SplitPath(document_path);
  CKL_WideString file;
  bool written = false;
  bool exported = true;
  switch (submit->GetFormat()) {
    case CXFA_SubmitData::kFormatXdp: {
      file = folder + u"/" + document_name.title + u".xdp";
      CKL_WideString list = submit->GetXDPContent();
      list.TrimLeft();
      list.TrimRight();
      uint32_t mask = 0;
      CReader_XFAHostExport::ParseXDPPacketList(CKL_WideString(u" ") + list + u" ", &mask);
      if (submit->IsEmbedPDF()) mask |= kReaderXDPEmbedPDF;
      written = true;
      exported = CReader_XFAHostExport::ExportSubmitData(
                     document, file, CReader_XFAHostExport::kExportXDP, mask) != 0;
      break;
    }
    case CXFA_SubmitData::kFormatXml:
    case CXFA_SubmitData::kFormatUrlEncoded:
      file = folder + u"/" + document_name.title + u".xml";
      written = true;
      exported = CReader_XFAHostExport::ExportSubmitData(
                     document, file, CReader_XFAHostExport::kExportXML, kReaderXDPAllPackets) != 0;
      break;
    case CXFA_SubmitData::kFormatPdf:
      file = document_path;
      break;
    default:
      break;
  }
  // A file that could not be written whole is not sent.
  const bool send = !file.IsEmpty() && exported;
  if (send) SendFile(app, file, target, document_name.name);
  if (written) DeleteFileW(reinterpret_cast<LPCWSTR>(static_cast<const char16_t*>(file)));
  RemoveDirectoryW(reinterpret_cast<LPCWSTR>(static_cast<const char16_t*>(folder)));
  return send ? 1 : 0;
}

}  // namespace xfasubmit_detail

using namespace xfasubmit_detail;

void CReader_XFAHostExport::FireSubmitEvent(CReader_Document* document, int32_t pre) {
  const int32_t kind = document ? document->GetXFAKind() : 0;
  if (kind != 1 && kind != 2) return;
  auto* view = static_cast<CXFA_DocView*>(document->GetXFADocView());
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  if (!handler) return;
  std::unique_ptr<CXFA_WidgetIterator, IteratorRelease> widgets(view->CreateWidgetIterator());
  if (!widgets) return;
  CXFA_EventParam param;
  param.type = pre ? XFA_EVENT_PRESUBMIT : XFA_EVENT_POSTSUBMIT;
  while (CXFA_Widget* widget = widgets->MoveToNext()) handler->ProcessEvent(widget, &param);
}

int32_t CReader_XFAHostExport::Submit(CReader_Document* document, CXFA_SubmitData* submit) {
  if (!document || !submit) return 0;
  FireSubmitEvent(document, 1);
  auto* view = static_cast<CXFA_DocView*>(document->GetXFADocView());
  if (!view) return 0;
  view->UpdateDocView();
  const int32_t result = SubmitForm(document, submit);
  FireSubmitEvent(document, 0);
  return result;
}
