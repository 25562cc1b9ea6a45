// CReader_ImageSettingPage: the "Settings" tab of image Screen annotations
// (template 24700): a preview of the image, another image file, the
// opacity, the rotation and the placement in the rectangle. The file,
// opacity and rotation become the Image Tool's defaults.
#ifndef MEDIA_PAGES_CREADER_IMAGESETTINGPAGE_H_
#define MEDIA_PAGES_CREADER_IMAGESETTINGPAGE_H_

#include <cstdint>
#include <vector>

#include "media/pages/creader_focusslider.h"
#include "media/pages/creader_mediapage.h"
#include "media/pages/media_pagedialogs.h"

class CPDF_Stream;

class CReader_ImageSettingPage : public CReader_MediaPage {
 public:
  enum : uint32_t {
    kTemplateId = 24700,
    kPathEdit = 24502,
    kBrowseButton = 24504,
    kRotationList = 24505,
    kPercentEdit = 24509,
    kPreview = 24511,
    kAdvancedButton = 24513,
    kOpacitySlider = 24800,
  };

  explicit CReader_ImageSettingPage(CReader_App* app);

  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Image Setting"; }
  int32_t GetOrder() override { return 1; }
  // A non-empty selection (kind 0) of image screens only.
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;

  const Media_ImagePlacement& Placement() const { return placement_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnPaint() override;

 private:
  void OnBrowse();
  void OnRotate();
  void OnAdvanced();
  void ShowOpacity(bool empty);

  CReader_FocusSlider slider_;
  CKL_WideString path_;
  CPDF_Stream* preview_ = nullptr;  // borrowed from the document
  int32_t opacity_ = 100;
  Media_ImagePlacement placement_;
  std::vector<int32_t> snapshot_;
};

#endif  // MEDIA_PAGES_CREADER_IMAGESETTINGPAGE_H_
