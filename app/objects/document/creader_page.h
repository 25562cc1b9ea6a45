// CReader_Page: the application-model page, made by the document on first
// request and owned by it: the page's index (kept current by the document's
// page operations), its core page dictionary, its change flags, its
// annotation objects in annotation order and its widgets in tab order.
// A widget's tab index is its order index.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_
#define APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_

#include <cstdint>
#include <vector>

#include "base/ckl_bytestring.h"

class CPDF_Dictionary;
class CReader_Annot;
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

  // Annotation objects, in annotation order (not owned here: the event
  // router makes and releases them).
  const std::vector<CReader_Annot*>& GetAnnotObjects() const { return annots_; }
  int32_t CountAnnots() const { return static_cast<int32_t>(annots_.size()); }
  // Null outside the array.
  CReader_Annot* GetAnnot(int32_t index) const;
  int32_t ContainsAnnot(CReader_Annot* annot) const;
  // Appends when `index` is negative or beyond the count, else inserts.
  void InsertAnnotObject(CReader_Annot* annot, int32_t index);

  // The page's focus annotation while the document's focus is that object.
  CReader_Annot* GetFocusAnnot() const;
  // Asks the document first and records the annotation whatever it answers.
  int32_t SetFocusAnnot(CReader_Annot* annot);

  // Finders walk in focus order (CReader_AnnotIterator); an empty subtype
  // matches every annotation.
  CReader_Annot* FindFirstAnnot(const CKL_ByteString& subtype);
  CReader_Annot* FindLastAnnot(const CKL_ByteString& subtype);
  CReader_Annot* FindNextAnnot(CReader_Annot* annot, const CKL_ByteString& subtype);
  CReader_Annot* FindPrevAnnot(CReader_Annot* annot, const CKL_ByteString& subtype);

  // Tab order of the widgets, ascending tab index.
  int32_t GetTabIndex(CReader_Annot* annot) const;
  int32_t SetTabIndex(CReader_Annot* widget, int32_t index);
  void RemoveFromTabOrder(CReader_Annot* widget);
  const std::vector<CReader_Annot*>& GetTabOrder() const { return tab_order_; }
  int32_t GetLowestTabIndex() const { return lowest_tab_index_; }
  int32_t GetHighestTabIndex() const { return highest_tab_index_; }

 private:
  CReader_Document* document_;
  int32_t index_;
  int32_t annots_changed_ = 0;
  int32_t widgets_changed_ = 0;

  CReader_Annot* FindAnnot(CReader_Annot* after, const CKL_ByteString& subtype, bool forward);
  void InsertInTabOrder(CReader_Annot* widget, int32_t index);
  void RecomputeTabRange();

  std::vector<CReader_Annot*> annots_;
  std::vector<CReader_Annot*> tab_order_;
  CReader_Annot* focus_annot_ = nullptr;
  int32_t highest_tab_index_ = 0;  // 0: none
  int32_t lowest_tab_index_ = 0;   // 0: none
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_PAGE_H_
