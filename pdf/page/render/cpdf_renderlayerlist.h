// The render context: what gets drawn. A document, its page resources and
// page render cache, and a list of layers, each an object list (a page, a
// form, objects parsed from a content string) with its object-to-device
// matrix. The context does not own the lists.
#ifndef PDF_PAGE_RENDER_CPDF_RENDERLAYERLIST_H_
#define PDF_PAGE_RENDER_CPDF_RENDERLAYERLIST_H_

#include <vector>

#include "base/ckl_matrix.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CKL_Bitmap;
class CKL_RenderDevice;
class CPDF_Page;
class CPDF_PageObject;
class CPDF_PageObjectList;
class CPDF_PageRenderCache;
class CPDF_RenderBudget;
class CPDF_RenderSettings;
class CPDF_RenderStatus;

// Draws what lies under a page (a paper colour, a backdrop) onto a device.
class IPDF_BackgroundDrawer {
 public:
  virtual void OnDrawBackground(CKL_RenderDevice* device, const CKL_Matrix* matrix) = 0;

 protected:
  ~IPDF_BackgroundDrawer() = default;
};

class CPDF_RenderLayerList {
 public:
  struct Layer {
    CPDF_PageObjectList* list = nullptr;
    CKL_Matrix matrix;
  };

  CPDF_RenderLayerList();
  // Frees the layer array, not the lists.
  ~CPDF_RenderLayerList();
  CPDF_RenderLayerList(const CPDF_RenderLayerList&) = delete;
  CPDF_RenderLayerList& operator=(const CPDF_RenderLayerList&) = delete;

  // Borrowed: everything given must outlive the context. The flag is kept
  // for the caller (GetBindFlag) and not read here.
  void BindDocument(CPDF_Document* document, CPDF_PageRenderCache* cache,
                    CPDF_Dictionary* page_resources, KL_INT32 flag);
  void BindPage(CPDF_Page* page, KL_INT32 flag);
  // Borrowed: the list must outlive the context. matrix null is the
  // identity.
  void AddLayer(CPDF_PageObjectList* list, const CKL_Matrix* matrix);
  // Every layer; options and matrix may be null.
  void Draw(CKL_RenderDevice* device, const CPDF_RenderSettings* options, const CKL_Matrix* matrix);
  // Adds one layer, then Draw without matrix.
  void DrawLayer(CKL_RenderDevice* device, CPDF_PageObjectList* list, const CKL_Matrix* matrix,
                 const CPDF_RenderSettings* options);
  // Parses text (length -1: up to its terminating zero) over the context's
  // document and resources and draws it as a layer of its own, which is
  // removed again.
  void DrawContentString(CKL_RenderDevice* device, const char* text, KL_INT32 length,
                         const CKL_Matrix* matrix);
  // Fills bitmap with the background (the drawer's, else opaque white) and
  // draws every layer up to the stop object into it with the options of
  // status (null: defaults) and the matrix.
  void GetBackground(CKL_Bitmap* bitmap, const CPDF_PageObject* stop_object,
                     const CPDF_RenderStatus* status, const CKL_Matrix* matrix);
  // Every layer in one pass with the default options, never pausing.
  void RenderQuick(CKL_RenderDevice* device);
  // Fills bitmap with the background (the drawer's, else opaque white) and
  // draws the one object into it through matrix (null: identity) with
  // options (null: defaults). Nothing for a null bitmap or object.
  void RenderObjectToBitmap(CKL_Bitmap* bitmap, CPDF_PageObject* object,
                            const CPDF_RenderSettings* options, const CKL_Matrix* matrix);
  // Draws the layers in order, each under a status of its own, ending at
  // the stop object. budget (may be null: one of its own) bounds the
  // objects drawn.
  void DrawLayers(CKL_RenderDevice* device, const CPDF_PageObject* stop_object,
                  const CPDF_RenderSettings* options, const CKL_Matrix* matrix,
                  CPDF_RenderBudget* budget = nullptr);

  // Borrowed: null for none; must outlive its use.
  void SetBackgroundDrawer(IPDF_BackgroundDrawer* drawer) { background_drawer_ = drawer; }
  CPDF_Document* GetDocument() const { return document_; }
  CPDF_Dictionary* GetPageResources() const { return page_resources_; }
  CPDF_PageRenderCache* GetPageCache() const { return page_cache_; }
  KL_INT32 CountLayers() const { return static_cast<KL_INT32>(layers_.size()); }
  const Layer& GetLayer(KL_INT32 index) const { return layers_[index]; }
  KL_INT32 GetBindFlag() const { return flag_; }

 private:
  CPDF_Document* document_ = nullptr;
  CPDF_Dictionary* page_resources_ = nullptr;
  CPDF_PageRenderCache* page_cache_ = nullptr;
  std::vector<Layer> layers_;
  IPDF_BackgroundDrawer* background_drawer_ = nullptr;
  KL_INT32 flag_ = 0;
};

#endif  // PDF_PAGE_RENDER_CPDF_RENDERLAYERLIST_H_
