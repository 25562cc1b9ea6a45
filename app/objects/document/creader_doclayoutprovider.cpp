#include "app/objects/document/creader_doclayoutprovider.h"

#include "app/objects/document/creader_docsourceprovider.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_docowner.h"

bool CReader_ProviderSizeAdapter::GetPageSize(int32_t index, float& width, float& height) {
  CReader_DocSourceProvider* provider = document_->GetSourceProvider();
  return provider && provider->GetPageSize(document_, index, &width, &height) != 0;
}

bool CReader_ProviderRenderAdapter::RenderPage(int32_t index, CKL_Bitmap* bitmap, int32_t left,
                                               int32_t top, int32_t width, int32_t height) {
  CReader_DocSourceProvider* provider = document_->GetSourceProvider();
  return provider &&
         provider->Slot12(reinterpret_cast<intptr_t>(document_), index,
                          reinterpret_cast<intptr_t>(bitmap), left, top, width, height) != 0;
}

CPDF_Page* CReader_DocLayoutProvider::GetPDFPage(int32_t index) {
  // A dynamic XFA form's pages are its layout's, not the file's.
  if (IsDynamicXFA()) return nullptr;
  CReader_Page* page = document_->GetPage(index);
  return page ? page->GetCorePage() : nullptr;
}

void CReader_DocLayoutProvider::PreparePage(int32_t index) {
  if (CReader_Page* page = document_->GetPage(index)) page->ParseContent();
}

bool CReader_DocLayoutProvider::KeepsPage(int32_t index) {
  CReader_Page* page = document_->GetPage(index);
  return page && page->IsCacheLocked();
}

CXFA_PageView* CReader_DocLayoutProvider::GetXFAPage(int32_t index) {
  CReader_Page* page = document_->GetPage(index);
  return page ? page->GetXFAPage() : nullptr;
}

CXFA_DocView* CReader_DocLayoutProvider::GetXFADocView() {
  IReader_DocOwner* owner = document_->GetOwner();
  return owner ? owner->GetXFADocView() : nullptr;
}

CReader_CompactSizeProvider* CReader_DocLayoutProvider::GetSizeProvider() {
  return document_->GetSourceProvider() ? document_->GetProviderAdapter1() : nullptr;
}

CReader_CompactPageRenderer* CReader_DocLayoutProvider::GetPageRenderer() {
  return document_->GetSourceProvider() ? document_->GetProviderAdapter2() : nullptr;
}
