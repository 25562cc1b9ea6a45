// The document an engine shows, as its owner supplies it. Slot order
// matters: the object model's documents implement it.
//
// GetPDFDocument is the only operation a measuring worker thread calls.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTDOCSOURCE_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTDOCSOURCE_H_

#include <cstdint>
#include <memory>

class CPDF_Document;
class CPDF_Page;
class CReader_CompactPageRenderer;
class CReader_CompactSizeProvider;
class CXFA_DocView;
class CXFA_PageView;

class CReader_CompactDocSource {
 public:
  virtual ~CReader_CompactDocSource() = default;
  // Borrowed handles, valid while the owner keeps the document open.
  virtual CPDF_Document* GetPDFDocument() = 0;
  virtual CPDF_Page* GetPDFPage(int32_t index) = 0;
  virtual void PreparePage(int32_t index) = 0;
  virtual bool KeepsPage(int32_t index) = 0;
  virtual bool IsDynamicXFA() = 0;
  virtual CXFA_PageView* GetXFAPage(int32_t index) = 0;
  virtual CXFA_DocView* GetXFADocView() = 0;
  virtual CReader_CompactSizeProvider* GetSizeProvider() = 0;
  virtual CReader_CompactPageRenderer* GetPageRenderer() = 0;
  // Offers the page at the index a page object already bound to its
  // dictionary and parsed (on another thread, which has ended), for the page
  // to keep instead of binding and parsing its own. True when it took it
  // (it owns it then); false, with the page still the caller's, when it
  // keeps pages of its own or has one bound already.
  virtual bool AdoptParsedPage(int32_t /*index*/, std::unique_ptr<CPDF_Page>& /*page*/) {
    return false;
  }
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTDOCSOURCE_H_
