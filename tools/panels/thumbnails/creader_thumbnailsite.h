// What a thumbnail window tells others about its pages (the thumbnail paint
// listeners and the document view's stored link to the window).
#ifndef TOOLS_PANELS_THUMBNAILS_CREADER_THUMBNAILSITE_H_
#define TOOLS_PANELS_THUMBNAILS_CREADER_THUMBNAILSITE_H_

#include <cstdint>

#include "base/ckl_rect.h"

class CPDF_Page;

class CReader_ThumbnailSite {
 public:
  virtual ~CReader_ThumbnailSite() = default;
  // The engine's page count, 0 without an engine.
  virtual int32_t CountPages() = 0;
  virtual int32_t CountItemsInView() = 0;
  // Empty outside the pages.
  virtual KL_RECT GetItemCellRect(int32_t index) = 0;
  // The contiguous run of items in view; false when none is.
  virtual bool GetItemsInView(int32_t* first, int32_t* last) = 0;
  // The core page of a page index, from the active document view's page
  // view of it; null when it has none.
  virtual CPDF_Page* GetCorePage(int32_t index) = 0;
};

#endif  // TOOLS_PANELS_THUMBNAILS_CREADER_THUMBNAILSITE_H_
