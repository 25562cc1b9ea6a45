// The book pages panel: the "Pages" page of an EPUB book's navigation pane,
// made by its module for each book's pane, holding the thumbnail window.
#ifndef EPUB_PANELS_CEPUB_PAGESPANEL_H_
#define EPUB_PANELS_CEPUB_PAGESPANEL_H_

#include <memory>

#include "app/objects/application/creader_epubmodule.h"
#include "app/objects/application/creader_module.h"
#include "epub/module/iepub_moduleservice.h"

class CKL_Bitmap;
class CEPUB_QVThumbnailView;
class CReader_App;

class CEPUB_PagesPanel : public IEPUB_NavPanel {
 public:
  static constexpr char16_t kName[] = u"ShowHideEPUBThumbnails";

  CEPUB_PagesPanel(CReader_App* app, YDP_HDOC document, HWND frame);
  ~CEPUB_PagesPanel() override;
  CEPUB_PagesPanel(const CEPUB_PagesPanel&) = delete;
  CEPUB_PagesPanel& operator=(const CEPUB_PagesPanel&) = delete;

  // The thumbnail window in the pane's bar window, unless one is there or
  // the panel has no document or frame.
  void CreateView(HWND bar);

  void Release() override { delete this; }
  CKL_WideString GetName() override { return CKL_WideString(kName); }
  void Activate() override;
  void Resize(int32_t width, int32_t height) override;
  HWND GetFrameWindow() override { return frame_; }
  void Notify(int32_t rotation) override;
  void SetCurrentPage(int32_t page) override;

  CEPUB_QVThumbnailView* GetView() const { return view_.get(); }

 private:
  CReader_App* app_;
  std::unique_ptr<CEPUB_QVThumbnailView> view_;
  YDP_HDOC document_;
  bool activated_ = false;
  HWND frame_;
};

class CEPUB_PagesPanelModule : public CReader_Module, public IEPUB_PanelProvider {
 public:
  static constexpr char kName[] = "EPUB PagesPanel";

  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);
  explicit CEPUB_PagesPanelModule(CReader_App* app);
  ~CEPUB_PagesPanelModule() override;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString(kName); }
  int32_t CreatePanel(CReader_DockLayout* pane) override;

 private:
  CReader_App* app_;
  std::unique_ptr<CKL_Bitmap> image_;
  bool imageLoaded_ = false;
};

#endif  // EPUB_PANELS_CEPUB_PAGESPANEL_H_
