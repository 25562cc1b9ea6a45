// The document in a container's storage: the block it writes there (the
// path header and the PDF file) and the block it reads back.
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "app/core/config/creader_preferences.h"
#include "app/objects/document/creader_document.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "platform/com/oleauto_api.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_common_dialogs.h"
#include "platform/framework/fw_doc_template.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/fw_view.h"
#include "platform/kit/kit_global_data.h"
#include "platform/system/win_file.h"
#include "platform/win/win_input.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfsrvritem.h"
#include "shell/document/cpdfview.h"
#include "shell/document/creader_memfilewrite.h"
#include "shell/document/reader_olestream.h"
#include "shell/frame/cmainframe.h"
#include "shell/frame/cpdfinplaceframe.h"

void CPDFDoc::Serialize(FwArchive& archive) {
  if (archive.IsStoring()) {
    StoreEmbedding(archive);
    return;
  }
  if (!IsEmbedded()) return;
  std::vector<uint8_t> block;
  uint8_t chunk[4096];
  for (UINT got; (got = archive.Read(chunk, sizeof(chunk))) > 0;)
    block.insert(block.end(), chunk, chunk + got);
  ReadEmbeddingBlock(block.data(), block.size());
}

bool CPDFDoc::StoreEmbedding(FwArchive& archive) {
  CReader_Document* document = GetReaderDocument();
  CPDF_Document* core = GetPDFDocument();
  if (!document) return false;
  CommitForSave();
  SetModDate();

  std::vector<uint8_t> bytes;
  {
    CReader_MemFileWrite memory;
    CPDF_FileWriter* writer = operations_.GetFileWriter();
    std::unique_ptr<CPDF_FileWriter> own_writer;
    if (!writer && core) {
      own_writer = std::make_unique<CPDF_FileWriter>(core);
      writer = own_writer.get();
    }
    const KL_DWORD flags = document->IsIncrementalSave() ? PDF_WRITE_INCREMENTAL : 0;
    SetLastError(0);
    errno = 0;
    if (!writer || !writer->Begin(&memory, flags)) {
      if (GetLastError() == 0) SetLastError(ERROR_WRITE_FAULT);
      Reader_ShowLastError();
      return false;
    }
    bytes = memory.TakeBytes();
  }

  // A module that asked for the bytes gets them; the view then closes the
  // document, since the module now holds what the container stores.
  const bool delivered =
      document->DeliverContainerBytes(bytes.data(), static_cast<uint32_t>(bytes.size())) != 0;

  FwDocument* owner = archive.m_pDocument ? archive.m_pDocument : this;
  const std::vector<uint8_t> header = Reader_BuildOleHeader(owner->GetPathName());
  std::vector<uint8_t> block;
  block.reserve(header.size() + bytes.size());
  block.insert(block.end(), header.begin(), header.end());
  block.insert(block.end(), bytes.begin(), bytes.end());
  if (!block.empty()) archive.Write(block.data(), static_cast<UINT>(block.size()));

  ClearChangeState();
  if (core && operations_.GetXFAKind() != CReader_PDFDoc::kDynamicXFA)
    document->SetPageCount(core->PageCount());

  if (delivered) {
    FwView* view = Reader_GetActiveView();
    if (view && view->m_hWnd) ::PostMessageW(view->m_hWnd, kViewMsgCloseDocument, 0, 0);
  }
  return true;
}

bool CPDFDoc::ReadEmbeddingBlock(const uint8_t* data, size_t size) {
  const Reader_OleStreamParts parts = Reader_SplitOleStream(data, size);
  if (parts.has_header) operations_.SetFilePath(parts.path);
  const size_t length = size - parts.pdf_offset;
  if (length == 0 || length > UINT32_MAX) {
    operations_.SetMemorySource(nullptr, 0);
    return false;
  }
  auto copy = std::make_unique<uint8_t[]>(length);
  std::memcpy(copy.get(), data + parts.pdf_offset, length);
  operations_.SetMemorySource(std::move(copy), static_cast<uint32_t>(length));
  return true;
}

constexpr FwInterfaceEntry kCPDFDocInterfaces[] = {
    FwInterfaceOf<&CPDFDoc::m_xPersistMoniker>(IID_IPersistMoniker),
};
const FwInterfaceMap CPDFDoc::kInterfaceMap{&FwDocument::kInterfaceMap, kCPDFDocInterfaces};

HRESULT CPDFDoc::PersistMoniker::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  FwDocTemplate* doc_template = GetOwner()->GetDocTemplate();
  FwOleTemplateServer* factory = doc_template ? doc_template->m_pAttachedFactory : nullptr;
  if (!factory) {
    *clsid = CLSID_NULL;
    return E_FAIL;
  }
  *clsid = factory->GetClassID();
  return S_OK;
}

HRESULT CPDFDoc::PersistMoniker::Load(BOOL, IMoniker* moniker, IBindCtx*, DWORD) {
  LPOLESTR name = nullptr;
  if (moniker && SUCCEEDED(moniker->GetDisplayName(nullptr, nullptr, &name)) && name)
    GetOwner()->SetMonikerName(CKL_WideString(name));
  CoTaskMemFree(name);
  return E_NOTIMPL;
}

namespace cpdfdoc_ole {

// The integer a host's command carries; false for a value of another kind.
bool IntegerOf(const VARIANT* value, long long* out) {
  if (!value) return false;
  switch (value->vt) {
    case VT_I4:
      *out = value->lVal;
      return true;
    case VT_UI4:
      *out = value->ulVal;
      return true;
    case VT_INT:
      *out = value->intVal;
      return true;
    case VT_UINT:
      *out = value->uintVal;
      return true;
    case VT_I8:
      *out = value->llVal;
      return true;
    case VT_UI8:
      *out = static_cast<long long>(value->ullVal);
      return true;
    case VT_BOOL:
      *out = value->boolVal ? 1 : 0;
      return true;
    default:
      return false;
  }
}

}  // namespace cpdfdoc_ole

HRESULT CPDFDoc::OnExecOleCmd(const GUID*, DWORD command, DWORD, VARIANT* in, VARIANT*) {
  long long number = 0;
  if (command == kHostCmdSetText && in && in->vt == VT_BSTR) {
    SetHostText(in->bstrVal ? CKL_WideString(in->bstrVal) : CKL_WideString());
  } else if (command == kHostCmdSetHostWindow && cpdfdoc_ole::IntegerOf(in, &number)) {
    if (auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame()))
      main->SetBrowserHostWindow(reinterpret_cast<HWND>(static_cast<intptr_t>(number)));
  } else if (command == kHostCmdToolbarHost && cpdfdoc_ole::IntegerOf(in, &number)) {
    // Only a view active in place has a host whose toolbars it could use.
    FwFrameWnd* in_place = Reader_GetActiveInPlaceFrame();
    auto* view = in_place ? FwDynamicDowncast<CPDFView>(Reader_FindPDFViewIn(in_place)) : nullptr;
    if (view) {
      if (number == 0) KitGlobalData::Get().UpdateSysColors();
      view->SetToolbarHostOn(number != 0);
      // The host shows its own bars: the borrowed side panel goes.
      if (number == 0)
        if (auto* frame = FwDynamicDowncast<CPDFInPlaceFrame>(in_place)) frame->HideSidePanel();
    }
  }
  return E_NOTIMPL;
}

BOOL CPDFDoc::OnNewEmbedding(IStream* storage) {
  const BOOL user_control = FwOleGetUserCtrl();
  if (!KitOleServerDoc::OnNewEmbedding(storage)) {
    FwOleSetUserCtrl(user_control);
    return FALSE;
  }
  // The user picks the files, so the user has control while the dialog runs.
  FwOleSetUserCtrl(TRUE);
  if (auto* main = FwDynamicDowncast<CMainFrame>(Reader_GetMainFrame())) {
    HWND foreground = ::GetForegroundWindow();
    FwFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
                        foreground ? FwWnd::FromHandle(foreground) : nullptr);
    if (main->PromptOpenFileName(dialog, u"", 1, 1, 1) == IDOK) {
      std::vector<CKL_WideString> paths;
      for (KL_POSITION pos = dialog.GetStartPosition(); pos;)
        paths.push_back(dialog.GetNextPathName(pos));
      for (const CKL_WideString& path : paths)
        if (!path.IsEmpty()) OnOpenDocument(path);
    }
  }
  if (CReader_Document* document = GetReaderDocument()) document->SetChangeMark();
  FwOleSetUserCtrl(user_control);
  SetModifiedFlag(TRUE);
  UpdateAllItems(nullptr);
  return TRUE;
}

FwOleServerItem* CPDFDoc::OnGetEmbeddedItem() { return new CPDFSrvrItem(this); }

void* CPDFDoc::GetDocObjectServer(void* site) { return KitOleServerDoc::GetDocObjectServer(site); }

void CPDFDoc::OnShowDocument(BOOL show) {
  KitOleServerDoc::OnShowDocument(show);
  if (!show) return;
  KL_POSITION pos = GetFirstViewPosition();
  FwView* view = pos ? GetNextView(pos) : nullptr;
  if (FwFrameWnd* frame = view ? view->GetParentFrame() : nullptr) frame->OnUpdateFrameTitle(TRUE);
}

BOOL CPDFDoc::OnUpdateDocument() {
  CReader_Document* document = GetReaderDocument();
  if (!document || !document->IsModified()) return TRUE;
  try {
    SaveEmbedding();
  } catch (FwException* e) {
    e->Delete();
  }
  return TRUE;
}
