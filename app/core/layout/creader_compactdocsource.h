// The document an engine shows, as its owner supplies it. Slot order
// matters: the object model's documents implement it.
//
// GetPDFDocument is the only operation a measuring worker thread calls.
#ifndef APP_CORE_LAYOUT_CREADER_COMPACTDOCSOURCE_H_
#define APP_CORE_LAYOUT_CREADER_COMPACTDOCSOURCE_H_

#include <cstdint>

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
};

#endif  // APP_CORE_LAYOUT_CREADER_COMPACTDOCSOURCE_H_
