// CMA_MediaSettingsPage: "Media Settings" of the rendition settings sheet
// (template 24618): the rendition's name and script access, its clip's
// location, content type and embedding, its alternate text and when the
// clip may go to a temporary file.
#ifndef MEDIA_PAGES_CMA_MEDIASETTINGSPAGE_H_
#define MEDIA_PAGES_CMA_MEDIASETTINGSPAGE_H_

#include "media/pages/cma_renditionpage.h"

class CMA_MediaSettingsPage : public CMA_RenditionPage {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  enum : uint32_t {
    kTemplateId = 24618,
    kNameEdit = 24638,
    kBrowseButton = 24640,
    kContentTypeList = 24644,
    kEmbedBox = 24646,
    kAltTextEdit = 24647,
    kTempFileList = 24648,
    kScriptBox = 24723,
    kLocationEdit = 24731,
  };

  CMA_MediaSettingsPage(CReader_App* app, CPDF_Dictionary* rendition);

  // The fields the sheet reads after OK.
  CKL_WideString name;
  bool javascript = false;
  CKL_WideString location;
  CKL_WideString content_type;
  bool embed = false;
  CKL_WideString alt_text;
  int32_t permission = 0;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void LoadControls() override;
  bool SaveControls() override;

 private:
  void FillContentTypes();
  void OnBrowse();
};

#endif  // MEDIA_PAGES_CMA_MEDIASETTINGSPAGE_H_
