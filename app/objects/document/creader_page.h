// CReader_Page: the application-model page, made by the document on first
// request and owned by it. This is the part the document relies on: the
// page's index (kept current by the document's page operations), its core
// page dictionary and its change flags.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_

#include <cstdint>

class CPDF_Dictionary;
class CReader_Document;

class CReader_Page {
 public:
  // Borrowed: the document, which owns the page.
  CReader_Page(CReader_Document* document, int32_t index) : document_(document), index_(index) {}
  virtual ~CReader_Page() = default;
  CReader_Page(const CReader_Page&) = delete;
  CReader_Page& operator=(const CReader_Page&) = delete;

  CReader_Document* GetDocument() const { return document_; }
  int32_t GetIndex() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }
  // Borrowed: the page's dictionary in the core document, or null.
  CPDF_Dictionary* GetPageDict() const;

  int32_t AnnotsChanged() const { return annots_changed_; }
  int32_t WidgetsChanged() const { return widgets_changed_; }
  void SetAnnotsChanged(int32_t changed) { annots_changed_ = changed ? 1 : 0; }
  void SetWidgetsChanged(int32_t changed) { widgets_changed_ = changed ? 1 : 0; }
  void ClearChanges() { annots_changed_ = widgets_changed_ = 0; }

 private:
  CReader_Document* document_;
  int32_t index_;
  int32_t annots_changed_ = 0;
  int32_t widgets_changed_ = 0;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_
