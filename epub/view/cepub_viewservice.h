// The view service over whatever book is current in the EPUB module: it
// finds the module by name at every call, so it answers sensibly before the
// module has its book list, without a current book and without a view.
#ifndef EPUB_VIEW_CEPUB_VIEWSERVICE_H_
#define EPUB_VIEW_CEPUB_VIEWSERVICE_H_

#include "epub/view/iepub_viewservice.h"

class CEPUB_DocManager;
class CEPUB_View;
class CReader_App;
struct EPUB_BookRecord;

class CEPUB_ViewService : public IEPUB_ViewService {
 public:
  // app is borrowed and may be null.
  explicit CEPUB_ViewService(CReader_App* app) : app_(app) {}

  YDP_HDOC GetDocument() override;
  YDP_HPAGE GetCurrentPageHandle() override;
  int32_t GetPageCount() override;
  int32_t GetCurrentPage() override;
  int32_t GetFirstVisiblePage() override;
  CKL_FloatRect GetVisiblePageArea(int32_t page) override;
  void CenterPagePoint(int32_t page, float x, float y) override;

 private:
  // The module's book list, or null.
  CEPUB_DocManager* Books() const;

  CReader_App* app_;
};

#endif  // EPUB_VIEW_CEPUB_VIEWSERVICE_H_
