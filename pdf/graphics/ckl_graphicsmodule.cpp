#include "pdf/graphics/ckl_graphicsmodule.h"

#include "pdf/graphics/ckl_fontcache.h"
#include "pdf/graphics/ckl_fontmgr.h"
#include "pdf/graphics/ckl_gdifontinfo.h"

namespace graphicsmodule_detail {

CKL_GraphicsModule* g_module = nullptr;

void DestroyFontMgr(CKL_FontMgr* mgr) { delete mgr; }

}  // namespace graphicsmodule_detail

void CKL_GraphicsModule::FontCacheDeleter::operator()(CKL_FontCache* cache) const { delete cache; }

CKL_GraphicsModule::CKL_GraphicsModule() = default;

CKL_GraphicsModule::~CKL_GraphicsModule() {
  font_cache_.reset();
  font_mgr_.reset();
  KL_DeleteCriticalSection(&freetype_lock_);
  DestroyPlatform();
}

CKL_FontCache* CKL_GraphicsModule::GetFontCache() {
  // Printing and text extraction run on workers and may be the first users.
  std::call_once(font_cache_once_, [this] { font_cache_.reset(new CKL_FontCache(true)); });
  return font_cache_.get();
}

void CKL_GraphicsModule::SetFontMgr(CKL_FontMgr* mgr, void (*destroy)(CKL_FontMgr*)) {
  font_mgr_ = std::unique_ptr<CKL_FontMgr, void (*)(CKL_FontMgr*)>(mgr, destroy);
}

void CKL_GraphicsModule::InitPlatform() {
  std::unique_ptr<CKL_WinPlatform> platform(new CKL_WinPlatform);
  if (!platform) return;
  platform_ = std::move(platform);
  if (font_mgr_) font_mgr_->SetSystemFontInfo(KL_CreateGdiFontInfo());
}

void CKL_GraphicsModule::DestroyPlatform() { platform_.reset(); }

bool KL_InitGraphicsEngine() {
  using graphicsmodule_detail::g_module;
  if (g_module) return false;
  std::unique_ptr<CKL_GraphicsModule> module(new CKL_GraphicsModule);
  if (!module) return false;
  CKL_FontMgr* font_mgr = new CKL_FontMgr;
  if (!font_mgr) return false;
  module->SetFontMgr(font_mgr, graphicsmodule_detail::DestroyFontMgr);
  module->InitPlatform();
  if (!module->GetPlatform()) return false;
  g_module = module.release();
  return true;
}

CKL_GraphicsModule* KL_GetGraphicsModule() { return graphicsmodule_detail::g_module; }

void KL_DestroyGraphicsEngine() {
  using graphicsmodule_detail::g_module;
  delete g_module;
  g_module = nullptr;
}
