// A page source over a parsed PDF document for the layout engine's fuzz
// targets and tests: pages are bound on demand and kept by index; there is
// no XFA, size provider or page renderer. A source that prepares or keeps
// pages derives and overrides those two steps.
#ifndef APP_CORE_LAYOUT_FUZZ_LAYOUT_PAGE_SOURCE_H_
#define APP_CORE_LAYOUT_FUZZ_LAYOUT_PAGE_SOURCE_H_

#include <cstdint>
#include <map>
#include <memory>

#include "app/core/layout/creader_compactdocsource.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_page.h"

namespace layout_fuzz {

class PageSource : public CReader_CompactDocSource {
 public:
  // render_cache is what each page is bound with.
  explicit PageSource(CPDF_Document* document, bool render_cache = false)
      : document_(document), render_cache_(render_cache) {}
  CPDF_Document* GetPDFDocument() override { return document_; }
  CPDF_Page* GetPDFPage(int32_t index) override {
    CPDF_Dictionary* dict = document_->PageDictAt(index);
    if (!dict) return nullptr;
    auto& page = pages_[index];
    if (!page) {
      page = std::make_unique<CPDF_Page>();
      page->Bind(document_, dict, render_cache_);
    }
    return page.get();
  }
  void PreparePage(int32_t) override {}
  bool KeepsPage(int32_t) override { return false; }
  bool IsDynamicXFA() override { return false; }
  CXFA_PageView* GetXFAPage(int32_t) override { return nullptr; }
  CXFA_DocView* GetXFADocView() override { return nullptr; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }

 protected:
  // Binds the page if need be and parses its content.
  void ParsePage(int32_t index) {
    if (CPDF_Page* page = GetPDFPage(index)) page->BeginParse(nullptr);
  }

 private:
  CPDF_Document* document_;
  bool render_cache_;
  std::map<int32_t, std::unique_ptr<CPDF_Page>> pages_;
};

}  // namespace layout_fuzz

#endif  // APP_CORE_LAYOUT_FUZZ_LAYOUT_PAGE_SOURCE_H_
