#include "epub/panels/cepub_pagespanel.h"

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_app.h"
#include "epub/panels/cepub_qvthumbnailview.h"
#include "epub/panels/epub_panelresources.h"
#include "epub/view/iepub_viewservice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace {

constexpr uint32_t kPagesImage = 28773;
constexpr uint32_t kPagesCaption = 28771;
constexpr uint32_t kPagesTooltip = 28773;

}  // namespace

CEPUB_PagesPanel::CEPUB_PagesPanel(CReader_App* app, YDP_HDOC document, HWND frame)
    : app_(app), document_(document), frame_(frame) {}

CEPUB_PagesPanel::~CEPUB_PagesPanel() {
  if (view_ && view_->m_hWnd && ::IsWindow(view_->m_hWnd)) view_->DestroyWindow();
}

void CEPUB_PagesPanel::CreateView(HWND bar) {
  if (view_ && view_->m_hWnd && ::IsWindow(view_->m_hWnd)) return;
  if (!document_ || !frame_ || !bar) return;
  view_ = std::make_unique<CEPUB_QVThumbnailView>(app_, document_, this);
  if (!view_->CreateIn(bar)) view_.reset();
}

void CEPUB_PagesPanel::Activate() {
  if (!view_ || !view_->m_hWnd) return;
  if (!activated_ || !view_->HasEngine()) {
    view_->SetUp();
    activated_ = true;
  }
  ::ShowWindow(view_->m_hWnd, SW_SHOW);
  ::InvalidateRect(view_->m_hWnd, nullptr, FALSE);
  ::UpdateWindow(view_->m_hWnd);
}

void CEPUB_PagesPanel::Resize(int32_t width, int32_t height) {
  if (view_ && view_->m_hWnd) ::MoveWindow(view_->m_hWnd, 0, 0, width, height, TRUE);
}

void CEPUB_PagesPanel::Notify(int32_t rotation) {
  if (view_ && view_->m_hWnd) view_->SetRotation(rotation);
}

void CEPUB_PagesPanel::SetCurrentPage(int32_t page) {
  if (view_ && view_->m_hWnd) view_->SetCurrentPage(page);
}

CReader_Module* CEPUB_PagesPanelModule::Create(HINSTANCE, CReader_App* app) {
  return app ? new CEPUB_PagesPanelModule(app) : nullptr;
}

CEPUB_PagesPanelModule::CEPUB_PagesPanelModule(CReader_App* app) : app_(app) {
  app_->SetEPUBPagesPanelProvider(this);
}

CEPUB_PagesPanelModule::~CEPUB_PagesPanelModule() {
  // No pane is made with a freed provider.
  if (app_->GetEPUBPagesPanelProvider() == this) app_->SetEPUBPagesPanelProvider(nullptr);
}

int32_t CEPUB_PagesPanelModule::CreatePanel(CReader_DockLayout* pane) {
  if (!pane) return 0;
  if (!imageLoaded_) {
    image_.reset(EPUB_PanelImage(app_, EPUB_PanelPack::kPages, kPagesImage));
    imageLoaded_ = true;
  }
  IEPUB_ModuleService* service = EPUB_GetModuleService(app_);
  IEPUB_ViewService* pages = service ? service->GetViewService() : nullptr;
  auto* panel =
      new CEPUB_PagesPanel(app_, pages ? pages->GetDocument() : nullptr, pane->GetFrameWindow());
  const CKL_WideString tooltip = EPUB_PanelString(app_, EPUB_PanelPack::kPages, kPagesTooltip);
  const CKL_WideString caption = EPUB_PanelString(app_, EPUB_PanelPack::kPages, kPagesCaption);
  HWND bar =
      pane->AddPanel(tooltip, caption, CKL_ByteString("ShowHideEPUBThumbnails"), image_.get());
  panel->CreateView(bar);
  panel->Activate();
  if (!service || !service->RegisterPanel(panel)) {
    panel->Release();
    return 0;
  }
  return 1;
}
