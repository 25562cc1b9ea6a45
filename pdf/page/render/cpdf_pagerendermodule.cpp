#include "pdf/page/render/cpdf_pagerendermodule.h"

#include <new>

#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/render/cpdf_docrenderdata.h"
#include "pdf/page/render/cpdf_pagerendercache.h"

CPDF_PageRenderModule::CPDF_PageRenderModule()
    : own_data_(new (std::nothrow) CPDF_DocRenderData(nullptr)) {}

CPDF_PageRenderModule::~CPDF_PageRenderModule() = default;

CPDF_DocRenderData* CPDF_PageRenderModule::CreateDocData(CPDF_Document* document) {
  return new (std::nothrow) CPDF_DocRenderData(document);
}

void CPDF_PageRenderModule::DestroyDocData(CPDF_DocRenderData* data) { delete data; }

CPDF_PageRenderCache* CPDF_PageRenderModule::CreatePageCache(CPDF_Page* page) {
  return new (std::nothrow) CPDF_PageRenderCache(page);
}

void CPDF_PageRenderModule::DestroyPageCache(CPDF_PageRenderCache* cache) { delete cache; }

KL_INT32 PDF_GetRenderStepLimit() {
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CPDF_RenderModule* module = registry ? registry->GetRenderModule() : nullptr;
  CPDF_RenderConfig* config = module ? module->GetConfig() : nullptr;
  return config && config->render_step_limit_ > 0 ? config->render_step_limit_ : 100;
}
