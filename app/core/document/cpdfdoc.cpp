#include "app/core/document/cpdfdoc.h"

#include "pdf/document/cpdf_document.h"

const FwRuntimeClass CPDFDoc::kClass = FwRuntimeClassOf<CPDFDoc, KitOleServerDoc>("CPDFDoc");

CPDFDoc::CPDFDoc() { EnableCompoundFile(); }

CPDFDoc::~CPDFDoc() = default;

BOOL CPDFDoc::OnNewDocument() { return KitOleServerDoc::OnNewDocument(); }

BOOL CPDFDoc::OnOpenDocument(LPCWSTR path) {
  (void)path;
  return FALSE;
}

CKL_WideString CPDFDoc::GetFDFTargetPath(const CKL_WideString& fdf_path) {
  (void)fdf_path;
  return {};
}

BOOL CPDFDoc::NewUntitled() { return FALSE; }

BOOL CPDFDoc::AttachNewDocument(std::unique_ptr<CPDF_Document> core, const CKL_WideString& path) {
  (void)core;
  (void)path;
  return FALSE;
}

void CPDFDoc::SetTitle(LPCWSTR title) { KitOleServerDoc::SetTitle(title); }

void CPDFDoc::OnCloseDocument() { KitOleServerDoc::OnCloseDocument(); }

void CPDFDoc::OnFinalRelease() {
  final_release_ = true;
  OnCloseDocument();
}

CKL_WideString& CPDFDoc::GetDocPath(CKL_WideString& out, int32_t flag) {
  (void)flag;
  out = GetPathName();
  return out;
}

void CPDFDoc::SetDocHandler(CReader_DocSourceProvider* handler) {
  operations_.SetProviderOnly(handler);
}

void CPDFDoc::ImportFormDataInViews() {}

const std::vector<uint8_t>* CPDFDoc::GetXFAPacket(uint32_t key) const {
  auto found = xfa_packets_.find(key);
  return found == xfa_packets_.end() ? nullptr : &found->second;
}

void CPDFDoc::SetXFAPacket(uint32_t key, std::vector<uint8_t> bytes) {
  xfa_packets_[key] = std::move(bytes);
}

CKL_WideString& CPDFDoc::Operations::GetPath(CKL_WideString& out, int32_t flag) {
  return doc_->GetDocPath(out, flag);
}

CKL_WideString CPDFDoc::Operations::GetPath(int32_t flag) {
  CKL_WideString out;
  return doc_->GetDocPath(out, flag);
}

void CPDFDoc::Operations::SetSourceProvider(CReader_DocSourceProvider* provider) {
  doc_->SetDocHandler(provider);
}

int32_t CPDFDoc::Operations::IsEmbedded() { return doc_->IsEmbedded() ? 1 : 0; }

void CPDFDoc::Operations::SetModifiedFlag() { doc_->SetModifiedFlag(TRUE); }

void CPDFDoc::Operations::UpdateContainerItems() { doc_->UpdateAllItems(nullptr); }

void CPDFDoc::Operations::RefreshFrameTitles() { doc_->UpdateFrameCounts(); }

void CPDFDoc::ReplaceReaderDocument() {}
void CPDFDoc::OfferToDocHandlers(const CKL_WideString& path) { (void)path; }
void CPDFDoc::ShowNotFound(const CKL_WideString& path, uint32_t icon) {
  (void)path;
  (void)icon;
}
BOOL CPDFDoc::CheckReadable(const CKL_WideString& path) {
  (void)path;
  return FALSE;
}
void CPDFDoc::FinishOpen() {}
