#include "annot/annots/creader_clipboard.h"

#include <cstring>

#include "annot/modules/reader_modulelookup.h"
#include "app/objects/application/creader_app.h"
#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"
#include "pdf/codecs/kl_md5.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_clipboard.h"

CReader_ClipboardData::~CReader_ClipboardData() { delete document_; }

int32_t CReader_ClipboardData::Open(int32_t write) {
  HWND window = app_ ? app_->GetFrameWindowHandle() : nullptr;
  if (!OpenClipboard(window)) return 0;
  open_ = true;
  write_ = write;
  format_ = 0;
  WCHAR name[64];
  for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
    const int length = GetClipboardFormatNameW(format, name, 64);
    if (length > 0 && CKL_WideString(name, length) == CKL_WideString(kReaderClipboardFormat)) {
      format_ = format;
      break;
    }
  }
  if (write) {
    if (!format_) format_ = RegisterClipboardFormatW(kReaderClipboardFormat);
    if (format_ && EmptyClipboard()) return 1;
  } else if (format_) {
    delete document_;
    document_ = nullptr;
    if (HANDLE data = GetClipboardData(format_)) {
      const SIZE_T size = GlobalSize(data);
      if (const void* bytes = GlobalLock(data)) {
        // The text ends at its zero byte; anything after it is not XML.
        const void* end = memchr(bytes, 0, size);
        const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) -
                                                        static_cast<const char*>(bytes))
                                  : size;
        document_ = CKL_XMLElement::Parse(bytes, length);
        GlobalUnlock(data);
      }
    }
    return 1;
  }
  format_ = 0;
  open_ = false;
  CloseClipboard();
  return 0;
}

int32_t CReader_ClipboardData::Close() {
  if (!open_) {
    delete document_;
    document_ = nullptr;
    format_ = 0;
    return 0;
  }
  if (format_ && document_) {
    document_->SetTag("Orvane");
    const CKL_ByteString text = document_->OutputStream();
    if (!text.IsEmpty()) {
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.GetLength() + 1);
      if (void* bytes = block ? GlobalLock(block) : nullptr) {
        memcpy(bytes, static_cast<const char*>(text), text.GetLength());
        GlobalUnlock(block);
        if (!SetClipboardData(format_, block)) GlobalFree(block);
      } else if (block) {
        GlobalFree(block);
      }
    }
  }
  delete document_;
  document_ = nullptr;
  format_ = 0;
  open_ = false;
  return CloseClipboard() ? 1 : 0;
}

int32_t CReader_ClipboardData::GetCount() {
  if (!document_) return 0;
  int32_t count = 0;
  for (KL_INT32 i = 0; i < document_->CountChildren(); ++i)
    if (document_->GetElement(i)) ++count;
  return count;
}

CKL_XMLElement* CReader_ClipboardData::GetItem(int32_t index) {
  if (!document_ || index < 0 || index >= document_->CountChildren()) return nullptr;
  return document_->GetElement(index);
}

void CReader_ClipboardData::AddItem(CKL_XMLElement* element) {
  if (!element) return;
  if (!document_) document_ = new CKL_XMLElement("Orvane");
  document_->AddChildElement(element);
}

int32_t CReader_ClipboardData::RemoveItem(CKL_XMLElement* element) {
  if (!document_ || !element) return 0;
  const KL_INT32 index = document_->FindElement(element);
  if (index < 0) return 0;
  document_->RemoveChild(index);
  return 1;
}

CKL_ByteString CReader_ClipboardData::GetDigest() {
  if (!document_) return {};
  const CKL_ByteString text = document_->OutputStream();
  if (text.IsEmpty()) return {};
  KL_BYTE digest[16];
  PDF_MD5Digest(static_cast<const char*>(text), text.GetLength(), digest);
  return CKL_ByteString(digest, 16);
}

CReader_Module* Reader_CreateClipboardModule(HINSTANCE instance, CReader_App* app) {
  return new CReader_ClipboardModule(instance, app);
}

CReader_Clipboard* Reader_GetClipboard(IReader_App* app) {
  auto* module = Reader_FindModuleAs<CReader_ClipboardModule>(app, "Clipboard");
  return module ? module->GetClipboard() : nullptr;
}
