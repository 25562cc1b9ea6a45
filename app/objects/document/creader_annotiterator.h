// CReader_AnnotIterator: the annotation objects of one page in the order
// focus moves between them (Tab, Shift+Tab, lookups by dictionary). It takes
// a snapshot of the page's annotations and orders it: screens, links,
// widgets (lowest order index first), the rest last; the page's focused
// annotation moves to the front unless the caller keeps it in place.
// A position is an index into the snapshot held by the caller; -1 is none.
#ifndef APP_OBJECTS_DOCUMENT_CREADER_ANNOTITERATOR_H_
#define APP_OBJECTS_DOCUMENT_CREADER_ANNOTITERATOR_H_

#include <cstdint>
#include <vector>

class CReader_Annot;
class CReader_Page;

class CReader_AnnotIterator {
 public:
  // `list` null means the page's own annotation objects.
  CReader_AnnotIterator(CReader_Page* page, int32_t reverse, int32_t keep_focus_position,
                        int32_t wrap, const std::vector<CReader_Annot*>* list = nullptr);
  virtual ~CReader_AnnotIterator() = default;

  virtual CReader_Annot* GetNext(int32_t* position);
  virtual CReader_Annot* GetNextAfter(CReader_Annot* annot);
  virtual CReader_Annot* GetPrev(int32_t* position);
  virtual CReader_Annot* GetPrevBefore(CReader_Annot* annot);
  virtual int32_t GetCount();
  // Answers 0 when there is no list (no page and no list given).
  virtual int32_t Rebuild(CReader_Page* page, const std::vector<CReader_Annot*>* list);

 private:
  CReader_Annot* Forward(int32_t* position);
  CReader_Annot* Backward(int32_t* position);
  int32_t IndexOf(CReader_Annot* annot) const;

  std::vector<CReader_Annot*> snapshot_;  // not owned
  int32_t reverse_;
  int32_t keep_focus_position_;
  int32_t wrap_;
};

#endif  // APP_OBJECTS_DOCUMENT_CREADER_ANNOTITERATOR_H_
