// CReader_DocLayoutSource: a document of the object model as a page layout
// engine reads it. Pages are parsed on first request and kept for the
// source's life.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_DOCLAYOUTSOURCE_H_
#define APP_OBJECTS_DOCUMENT_CREADER_DOCLAYOUTSOURCE_H_

#include <cstdint>
#include <map>
#include <memory>

#include "app/core/layout/creader_compactdocsource.h"

class CReader_Document;

class CReader_DocLayoutSource : public CReader_CompactDocSource {
 public:
  // Borrowed: the document, which must outlive the source.
  explicit CReader_DocLayoutSource(CReader_Document* document);
  ~CReader_DocLayoutSource() override;

  CPDF_Document* GetPDFDocument() override;
  // Borrowed: valid for the source's life; null outside the pages.
  CPDF_Page* GetPDFPage(int32_t index) override;
  void PreparePage(int32_t index) override;
  bool KeepsPage(int32_t /*index*/) override { return false; }
  bool IsDynamicXFA() override;
  CXFA_PageView* GetXFAPage(int32_t /*index*/) override { return nullptr; }
  CXFA_DocView* GetXFADocView() override { return nullptr; }
  CReader_CompactSizeProvider* GetSizeProvider() override { return nullptr; }
  CReader_CompactPageRenderer* GetPageRenderer() override { return nullptr; }

 private:
  struct Entry;
  CReader_Document* document_;
  std::map<int32_t, std::unique_ptr<Entry>> pages_;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_DOCLAYOUTSOURCE_H_
