// The render module: the process-wide factory of every document's render
// data and of the per-page image caches, holding the renderer's tuning.
#ifndef PDF_DOCUMENT_CPDF_RENDERMODULE_H_
#define PDF_DOCUMENT_CPDF_RENDERMODULE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_DocRenderData;
class CPDF_Document;
class CPDF_Page;
class CPDF_PageRenderCache;
class CPDF_RenderConfig;

// This class is also the module the registry starts with: every operation
// makes nothing, answers null and does nothing, until the application
// installs the full module (CPDF_ModuleRegistry::InitRenderModule). The full
// module derives from it and overrides each operation.
class CPDF_RenderModule : public CKL_Object {
 public:
  CPDF_RenderModule() = default;
  virtual ~CPDF_RenderModule() = default;
  CPDF_RenderModule(const CPDF_RenderModule&) = delete;
  CPDF_RenderModule& operator=(const CPDF_RenderModule&) = delete;

  // Returns the owned render data of a new document; release with
  // DestroyDocData. Null when none is made.
  virtual CPDF_DocRenderData* CreateDocData(CPDF_Document* document) { return nullptr; }
  // Destroys render data made by CreateDocData. Null is ignored.
  virtual void DestroyDocData(CPDF_DocRenderData* data) {}
  // Borrowed: the render data the module holds for itself, valid while the
  // module lives; null when there is none.
  virtual CPDF_DocRenderData* GetOwnRenderData() { return nullptr; }
  // Returns the owned image cache of a page; release with DestroyPageCache.
  // Null when none is made.
  virtual CPDF_PageRenderCache* CreatePageCache(CPDF_Page* page) { return nullptr; }
  // Destroys a cache made by CreatePageCache. Null is ignored.
  virtual void DestroyPageCache(CPDF_PageRenderCache* cache) {}
  // Told when the image decoder add-on ("JPEG2000 and JBIG2 Image Decoders")
  // became available. The decoders are built in, so there is nothing to do.
  virtual void OnDecoderAddOnAvailable() {}
  // Borrowed: the renderer's tuning, valid while the module lives; null when
  // there is none.
  virtual CPDF_RenderConfig* GetConfig() { return nullptr; }
};

#endif  // PDF_DOCUMENT_CPDF_RENDERMODULE_H_
