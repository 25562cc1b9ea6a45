// CMA_RenditionPage: what the three pages of the rendition settings sheet
// share. A page shows one media rendition, keeps the user's choices in its
// fields and leaves writing them back to the Screen setting page; its
// controls are refreshed from the fields on every activation but the
// first.
#ifndef MEDIA_PAGES_CMA_RENDITIONPAGE_H_
#define MEDIA_PAGES_CMA_RENDITIONPAGE_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_property_page.h"

class CPDF_Dictionary;
class CReader_App;

class CMA_RenditionPage : public FwPropertyPage {
 public:
  // Borrowed: app and rendition outlive the page.
  CMA_RenditionPage(CReader_App* app, CPDF_Dictionary* rendition, uint32_t template_id);
  ~CMA_RenditionPage() override;

  // Makes the page window as a child of the sheet; false when it cannot.
  bool CreatePageWindow(FwWnd* sheet);
  // Whether the page was shown during this edit.
  bool WasShown() const { return shown_; }

  BOOL OnSetActive() override;
  // Reads the fields back from the controls (with the page's corrections);
  // false keeps the page current.
  BOOL OnKillActive() override;

 protected:
  BOOL OnInitDialog() override;
  // Fields to controls and back.
  virtual void LoadControls() = 0;
  virtual bool SaveControls() = 0;

  CKL_WideString ItemText(int id) const;
  void SetItemText(int id, const CKL_WideString& text);
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);
  void Enable(int id, bool enable);
  // Fills a combo box with the lines of the pack's text.
  void FillCombo(int id, uint32_t string_id);
  int32_t ComboIndex(int id) const;
  void SetComboIndex(int id, int32_t index);

  CReader_App* app_;
  CPDF_Dictionary* rendition_;

 private:
  uint32_t template_id_;
  std::vector<uint8_t> template_;
  bool shown_ = false;
  bool activated_ = false;
};

#endif  // MEDIA_PAGES_CMA_RENDITIONPAGE_H_
