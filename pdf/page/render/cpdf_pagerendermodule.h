// The full render module the application installs in the module registry:
// it makes every document's render data and every page's image cache and
// holds the renderer's tuning.
#ifndef PDF_PAGE_RENDER_CPDF_PAGERENDERMODULE_H_
#define PDF_PAGE_RENDER_CPDF_PAGERENDERMODULE_H_

#include <memory>

#include "pdf/document/cpdf_rendermodule.h"
#include "pdf/page/render/cpdf_rendersettings.h"

class CPDF_PageRenderModule final : public CPDF_RenderModule {
 public:
  CPDF_PageRenderModule();
  ~CPDF_PageRenderModule() override;

  CPDF_DocRenderData* CreateDocData(CPDF_Document* document) override;
  void DestroyDocData(CPDF_DocRenderData* data) override;
  CPDF_DocRenderData* GetOwnRenderData() override { return own_data_.get(); }
  CPDF_PageRenderCache* CreatePageCache(CPDF_Page* page) override;
  void DestroyPageCache(CPDF_PageRenderCache* cache) override;
  CPDF_RenderConfig* GetConfig() override { return &config_; }

 private:
  std::unique_ptr<CPDF_DocRenderData> own_data_;
  CPDF_RenderConfig config_;
};

// The drawn objects between two pause checks: the installed module's
// config, else 100.
KL_INT32 PDF_GetRenderStepLimit();

#endif  // PDF_PAGE_RENDER_CPDF_PAGERENDERMODULE_H_
