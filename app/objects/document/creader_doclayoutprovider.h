// What the page layout engine reads of a document: its pages, its dynamic
// XFA form, and, for a document whose bytes come from a source provider,
// the provider's page sizes and the pages it draws itself. The document
// owns one of each; they hold the document only and ask it for its
// provider at every call, so a provider replaced or dropped is never
// called through a stale pointer.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_DOCLAYOUTPROVIDER_H_
#define APP_OBJECTS_DOCUMENT_CREADER_DOCLAYOUTPROVIDER_H_

#include <cstdint>

#include "app/core/layout/creader_compactpagerenderer.h"
#include "app/core/layout/creader_compactsizeprovider.h"
#include "app/objects/document/creader_doclayoutsource.h"

class CReader_Document;

// Page sizes from the document's source provider (its GetPageSize).
class CReader_ProviderSizeAdapter : public CReader_CompactSizeProvider {
 public:
  // Borrowed: the document, which owns the adapter.
  explicit CReader_ProviderSizeAdapter(CReader_Document* document) : document_(document) {}
  // False without a provider or when it gives no size.
  bool GetPageSize(int32_t index, float& width, float& height) override;

 private:
  CReader_Document* document_;
};

// Pages the document's source provider draws: the operation that follows
// GetPageSize, given the document and (page, bitmap, left, top, width,
// height).
class CReader_ProviderRenderAdapter : public CReader_CompactPageRenderer {
 public:
  // Borrowed: the document, which owns the adapter.
  explicit CReader_ProviderRenderAdapter(CReader_Document* document) : document_(document) {}
  // False without a provider or when it did not draw the page.
  bool RenderPage(int32_t index, CKL_Bitmap* bitmap, int32_t left, int32_t top, int32_t width,
                  int32_t height) override;

 private:
  CReader_Document* document_;
};

// The document's layout provider: its pages are the page objects' core
// pages (so layouts share what pages load, and the cache lock), with the
// owner's XFA document view and the source provider's adapters while the
// document has a provider.
class CReader_DocLayoutProvider : public CReader_DocLayoutSource {
 public:
  // Borrowed: the document, which owns the provider.
  explicit CReader_DocLayoutProvider(CReader_Document* document)
      : CReader_DocLayoutSource(document), document_(document) {}
  // Borrowed: valid until the page object is remade by a page operation;
  // the page windows are told of those after the page object went.
  CPDF_Page* GetPDFPage(int32_t index) override;
  // Parses the page's content once.
  void PreparePage(int32_t index) override;
  // While the page's render cache is locked.
  bool KeepsPage(int32_t index) override;
  CXFA_PageView* GetXFAPage(int32_t index) override;
  CXFA_DocView* GetXFADocView() override;
  // Null without a source provider (the engine measures and draws the
  // pages itself).
  CReader_CompactSizeProvider* GetSizeProvider() override;
  CReader_CompactPageRenderer* GetPageRenderer() override;

 private:
  CReader_Document* document_;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_DOCLAYOUTPROVIDER_H_
