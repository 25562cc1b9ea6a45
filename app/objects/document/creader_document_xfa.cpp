// XFA form data of the document: imported into the live form, exported as
// the data packet, every packet of the XFA array, or an XDP naming the file.
#include "app/objects/document/creader_document.h"

#include <string>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "base/kl_encoding.h"
#include "base/kl_file.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"

namespace document_xfa_detail {

CXFA_App* XFAEngine() {
  CReader_App* app = Reader_GetApp();
  return app ? static_cast<CXFA_App*>(app->GetXFAApp()) : nullptr;
}

bool WriteText(IKL_FileWrite* stream, const CKL_ByteStringView& text) {
  return text.GetLength() == 0 ||
         stream->WriteBlock(text.GetPtr(), static_cast<size_t>(text.GetLength()));
}

// The path as an attribute value: the markup characters escaped, so that
// any file name gives well-formed XML.
CKL_ByteString XmlAttribute(const CKL_ByteString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = static_cast<const char*>(text)[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return CKL_ByteString(out.c_str(), static_cast<int>(out.size()));
}

// The file as the pdf element's href, a URI reference: a name's bytes that
// are not UTF-8 (carried in its wide form) and '%' itself are
// percent-encoded, so that the file stays UTF-8 and the href names the
// file's own bytes.
CKL_ByteString HrefOfFile(const CKL_WideString& path) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(path, &bytes)) bytes = path.UTF8Encode();
  const CKL_WideString name = KL_WideFileName(bytes);
  std::u16string href;
  for (int i = 0; i < name.GetLength(); ++i) {
    const char16_t unit = name[i];
    const bool carried = unit >= 0xDC80 && unit <= 0xDCFF &&
                         (i == 0 || name[i - 1] < 0xD800 || name[i - 1] > 0xDBFF);
    if (!carried && unit != u'%') {
      href += unit;
      continue;
    }
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    const unsigned byte = carried ? unit - 0xDC00u : static_cast<unsigned>(unit);
    href += u'%';
    href += kHex[byte >> 4];
    href += kHex[byte & 0xF];
  }
  return KL_UTF8Encode(href.data(), static_cast<int>(href.size()));
}

}  // namespace document_xfa_detail

using namespace document_xfa_detail;

int32_t CReader_Document::ImportXFAData(const CKL_WideString& path, int32_t flag) {
  const int32_t kind = GetXFAKind();
  CXFA_DocView* view = owner_ ? owner_->GetXFADocView() : nullptr;
  if ((kind != 1 && kind != 2) || !XFAEngine() || !view) return 0;
  IKL_FileRead* stream = KL_CreateFileRead(path);
  if (!stream) return 0;
  view->ImportData(stream, flag);
  stream->Release();
  xfa_ready_ = 0;
  view->StopLayout();
  view->ResetLayout();
  view->ReloadLayout();
  xfa_ready_ = 1;
  // The pages are taken out of the model without editing the page tree.
  const int32_t count = GetPageCount();
  BeforeDeletePages(0, count);
  if (count == 0) return 0;
  SetChangeMark();
  for (IReader_PageWindow* window : PageWindows()) window->RemovePagesFromLayout(0, count);
  NotifyTextSelection();
  for (CReader_Page* page : pages_) delete page;
  pages_.clear();
  if (kind == 1) SetPageCount(view->CountPages());
  BeforeInsertPages(0, GetPageCount());
  AfterInsertPages(0, GetPageCount(), 0);
  for (IReader_PageWindow* window : PageWindows()) RepaintWindow(window);
  return 1;
}

int32_t CReader_Document::ExportXFAData(const CKL_WideString& path, int32_t format) {
  const int32_t kind = GetXFAKind();
  CXFA_App* engine = XFAEngine();
  CXFA_DocHandler* handler = engine ? engine->GetDocHandler() : nullptr;
  CXFA_FormDoc* xfa = owner_ ? static_cast<CXFA_FormDoc*>(owner_->GetXFADocument()) : nullptr;
  if ((kind != 1 && kind != 2) || !handler || !xfa) return 0;
  CPDF_Array* packets = nullptr;
  if (format == 1) {
    // Checked before the file is opened, which empties it.
    CPDF_Dictionary* root = core_ ? core_->GetRoot() : nullptr;
    CPDF_Dictionary* form = root ? root->GetDict("AcroForm") : nullptr;
    packets = form ? form->GetArray("XFA") : nullptr;
    if (!packets) return 0;
  }
  IKL_FileStream* stream = KL_CreateFileStream(path, KL_FILEMODE_TRUNCATE);
  if (!stream) return 0;
  bool ok = true;
  if (format == 1) {
    for (int32_t i = 0; ok && i + 1 < packets->GetCount(); i += 2) {
      const CKL_ByteString name = packets->GetString(i);
      if (name == "form" || name == "datasets") {
        ok = handler->ExportPacket(xfa, name, stream, 1, 0, 0) != 0;
        continue;
      }
      CPDF_Stream* packet = packets->GetStream(i + 1);
      if (!packet) continue;
      CPDF_StreamAccessor data;
      if (!data.Load(packet)) continue;
      ok = WriteText(stream, CKL_ByteStringView(reinterpret_cast<const char*>(data.GetData()),
                                                static_cast<int>(data.GetSize())));
    }
  } else {
    ok = WriteText(stream, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") &&
         handler->ExportPacket(xfa, "data", stream, 1, 0, 0) != 0;
    if (ok && format == 2) {
      CKL_WideString file;
      GetFilePath(file, 1);
      CKL_ByteString element("\n<pdf href=\"");
      element += XmlAttribute(HrefOfFile(file));
      element += "\" xmlns=\"http://ns.adobe.com/xdp/pdf/\"/>";
      ok = WriteText(stream, element);
    }
  }
  stream->Flush();
  stream->Release();
  return ok ? 1 : 0;
}
