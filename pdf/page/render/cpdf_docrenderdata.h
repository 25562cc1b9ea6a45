// What rendering keeps per document: the glyph cache of the graphics engine,
// the Type 3 glyph caches and the transfer-function tables. Pages of one
// document render on several threads, so both maps are looked up under the
// data's lock.
#ifndef PDF_PAGE_RENDER_CPDF_DOCRENDERDATA_H_
#define PDF_PAGE_RENDER_CPDF_DOCRENDERDATA_H_

#include <map>
#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"
#include "pdf/page/render/cpdf_type3cache.h"

class CKL_FontCache;
class CPDF_TransferFunc;
class CPDF_Type3Font;

class CPDF_DocRenderData {
 public:
  // Borrowed: the document (null for the render module's own data) must
  // outlive the data.
  explicit CPDF_DocRenderData(CPDF_Document* document);
  ~CPDF_DocRenderData();
  CPDF_DocRenderData(const CPDF_DocRenderData&) = delete;
  CPDF_DocRenderData& operator=(const CPDF_DocRenderData&) = delete;

  // Borrowed: the font's Type 3 cache, made on first use; valid while the
  // data lives. Null for a null font or without memory.
  CPDF_Type3Cache* GetCachedType3(CPDF_Type3Font* font);
  // Borrowed: the table of a TR object (a function, or an array of at least
  // three functions for red, green and blue), built on first use and valid
  // while the data lives. Null for a null object, an array of fewer than
  // three elements or functions that do not load (nothing is cached then,
  // so the next call tries again).
  CPDF_TransferFunc* GetTransferFunc(const CPDF_Object* object);
  // Borrowed: the glyph cache of the graphics engine for this document;
  // null when it could not be made.
  CKL_FontCache* GetFontCache() const { return font_cache_.get(); }
  CKL_CriticalSection* GetLock() { return &lock_; }
  CPDF_Document* GetDocument() const { return document_; }

 private:
  CPDF_Document* document_;
  CKL_CriticalSection lock_;
  std::unique_ptr<CKL_FontCache> font_cache_;
  std::map<const CPDF_Type3Font*, std::unique_ptr<CPDF_Type3Cache>> type3_caches_;
  std::map<const CPDF_Object*, std::unique_ptr<CPDF_TransferFunc>> transfer_funcs_;
};

#endif  // PDF_PAGE_RENDER_CPDF_DOCRENDERDATA_H_
