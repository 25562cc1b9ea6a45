// The decoded image bitmaps of one page, kept between renderings. Made for
// a page at binding when asked for and destroyed through the render module
// by the page. The image drawing fills and reads its entries.
#ifndef PDF_PAGE_RENDER_CPDF_PAGERENDERCACHE_H_
#define PDF_PAGE_RENDER_CPDF_PAGERENDERCACHE_H_

#include "base/kl_types.h"

class CPDF_Page;

class CPDF_PageRenderCache {
 public:
  // Borrowed: the page owns the cache.
  explicit CPDF_PageRenderCache(CPDF_Page* page) : page_(page) {}
  virtual ~CPDF_PageRenderCache() = default;
  CPDF_PageRenderCache(const CPDF_PageRenderCache&) = delete;
  CPDF_PageRenderCache& operator=(const CPDF_PageRenderCache&) = delete;

  CPDF_Page* GetPage() const { return page_; }

 private:
  CPDF_Page* page_;
};

#endif  // PDF_PAGE_RENDER_CPDF_PAGERENDERCACHE_H_
