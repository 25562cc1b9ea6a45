#include "app/objects/document/creader_doclayoutsource.h"

#include "app/objects/document/creader_document.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_page.h"

struct CReader_DocLayoutSource::Entry {
  CPDF_Page page;
  bool parsed = false;
};

CReader_DocLayoutSource::CReader_DocLayoutSource(CReader_Document* document)
    : document_(document) {}

CReader_DocLayoutSource::~CReader_DocLayoutSource() = default;

CPDF_Document* CReader_DocLayoutSource::GetPDFDocument() {
  return document_ ? document_->GetPDFDocument() : nullptr;
}

CPDF_Page* CReader_DocLayoutSource::GetPDFPage(int32_t index) {
  auto found = pages_.find(index);
  if (found != pages_.end()) return &found->second->page;
  CPDF_Document* core = GetPDFDocument();
  CPDF_Dictionary* dict =
      core && index >= 0 && index < core->PageCount() ? core->PageDictAt(index) : nullptr;
  if (!dict) return nullptr;
  auto entry = std::make_unique<Entry>();
  entry->page.Bind(core, dict, true);
  CPDF_Page* page = &entry->page;
  pages_.emplace(index, std::move(entry));
  return page;
}

void CReader_DocLayoutSource::PreparePage(int32_t index) {
  if (!GetPDFPage(index)) return;
  Entry& entry = *pages_[index];
  if (entry.parsed) return;
  entry.page.ParseAll(nullptr);
  entry.parsed = true;
}

bool CReader_DocLayoutSource::IsDynamicXFA() { return document_ && document_->GetXFAKind() == 1; }
