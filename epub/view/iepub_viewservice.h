// What the rest of the program asks the current book's page view: the
// book's engine document, its pages, the current and first visible page,
// the part of a page on screen, and bringing a page point to the middle.
// The base answers what a service without a book answers.
#ifndef EPUB_VIEW_IEPUB_VIEWSERVICE_H_
#define EPUB_VIEW_IEPUB_VIEWSERVICE_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "platform/ebook/lectrix_api.h"

class IEPUB_ViewService {
 public:
  virtual ~IEPUB_ViewService() = default;
  // Borrowed engine handles; null without a book.
  virtual YDP_HDOC GetDocument() { return nullptr; }
  virtual YDP_HPAGE GetCurrentPageHandle() { return nullptr; }
  virtual int32_t GetPageCount() { return 0; }
  virtual int32_t GetCurrentPage() { return -1; }
  virtual int32_t GetFirstVisiblePage() { return -1; }
  // In page points, y upwards; empty when none of the page shows.
  virtual CKL_FloatRect GetVisiblePageArea(int32_t /*page*/) { return {}; }
  virtual void CenterPagePoint(int32_t /*page*/, float /*x*/, float /*y*/) {}
};

#endif  // EPUB_VIEW_IEPUB_VIEWSERVICE_H_
