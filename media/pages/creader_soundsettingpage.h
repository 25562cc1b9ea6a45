// CReader_SoundSettingPage: the "Appearance" tab of Sound annotations
// (template 24718): the icon (ear, microphone or speaker, stored as
// "Name"), its colour and its opacity, for every selected Sound annotation.
#ifndef MEDIA_PAGES_CREADER_SOUNDSETTINGPAGE_H_
#define MEDIA_PAGES_CREADER_SOUNDSETTINGPAGE_H_

#include <cstdint>
#include <vector>

#include "dialogs/creader_numberedit.h"
#include "media/pages/cma_soundiconlistbox.h"
#include "media/pages/creader_focusslider.h"
#include "media/pages/creader_mediapage.h"

class CPDF_Dictionary;

class CReader_SoundSettingPage : public CReader_MediaPage {
 public:
  enum : uint32_t {
    kTemplateId = 24718,
    kIconList = 24706,
    kColorButton = 24709,
    kOpacityEdit = 24711,
    kOpacitySlider = 24712,
  };

  explicit CReader_SoundSettingPage(CReader_App* app);

  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Sound setting page"; }
  int32_t GetOrder() override { return 0; }
  // Annotations (kind 0) that are all Sound annotations.
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;

  // The list value of an annotation's "Name": 0 "Ear", 1 "Microphone" or
  // "Mic", 2 any other; -1 without a dictionary.
  static int32_t IconOfName(const CPDF_Dictionary* annot_dict);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

 private:
  void OnIconChanged();
  void OnColorClicked();
  void OnOpacityEdited();
  // Sets the page's opacity on every collected annotation that differs.
  void ApplyOpacity();
  // An undo step for each annotation whose opacity left its snapshot.
  void CommitOpacity();
  void ShowOpacity();

  CMA_SoundIconListBox icons_;
  CReader_NumberEdit opacity_edit_;
  CReader_FocusSlider slider_;
  uint32_t color_ = 0;
  int32_t opacity_ = 100;
  bool react_ = false;
  std::vector<int32_t> snapshot_;
};

#endif  // MEDIA_PAGES_CREADER_SOUNDSETTINGPAGE_H_
