// The "Appearance" tab of the property box for comments: border thickness
// and style, colour and fill colour, line endings, opacity and the
// show-text-in-line box of the selected comments. Only the rows every
// selected comment supports are shown, packed from the top; each change
// is one undo step, and a drag of the opacity slider is recorded as one
// step when the slider loses the focus.
#ifndef MARKUP_COMMENTS_PAGES_CREADER_APPEARANCEPROPPAGE_H_
#define MARKUP_COMMENTS_PAGES_CREADER_APPEARANCEPROPPAGE_H_

#include <cstdint>
#include <map>

#include "app/chrome/controls/creader_customslider.h"
#include "markup/base/creader_dashpattern.h"
#include "markup/comments/pages/creader_commentproppage.h"
#include "markup/comments/set/creader_statehistory.h"
#include "platform/framework/fw_controls.h"

// The border style list: solid, six dash patterns and two cloud
// intensities, each item drawn as a preview line 20 pixels high.
class CReader_BorderStyleCombo : public FwComboBox {
 public:
  static constexpr int kItemHeight = 20;
  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;
};

// The opacity slider, drawn over the page's background: tells its page (the parent) when it takes
// the focus (WM_USER + 1) and loses it (WM_USER + 2), with the active document as wParam.
class CReader_OpacitySlider : public CReader_CustomSlider {
 public:
  static constexpr UINT kGotFocus = WM_USER + 1;
  static constexpr UINT kLostFocus = WM_USER + 2;
  CReader_App* app = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CReader_AppearancePropPage : public CReader_CommentPropPage {
 public:
  enum : int {
    kDialogId = 22540,
    kThicknessLabel = 22541,
    kThicknessEdit = 22542,
    kThicknessSpin = 22543,
    kBorderLabel = 22544,
    kColorLabel = 22545,
    kColorButton = 22546,
    kFillLabel = 22547,
    kFillButton = 22548,
    kStartLabel = 22549,
    kStartCombo = 22550,
    kEndLabel = 22551,
    kEndCombo = 22552,
    kOpacityLabel = 22553,
    kOpacityEdit = 22554,
    kPercentLabel = 22555,
    kSlider = 22556,
    kShowTextBox = 22557,
    kBorderCombo = 22999,
  };
  static constexpr int32_t kAllRows = 0x3FFF;
  static constexpr int32_t kMinThickness = 1;
  static constexpr int32_t kMaxThickness = 12;
  static constexpr int32_t kLineEndCount = 10;

  CReader_AppearancePropPage(CReader_App* app, IReader_ResourceData* res_data);
  ~CReader_AppearancePropPage() override;

  void Update() override;
  int32_t GetPreferredSize(int32_t* width, int32_t* height) override;
  void Retranslate() override;

  // The line end code of a list index and back (other values give 0).
  static int32_t LineEndCodeOf(int32_t index);
  static int32_t LineEndIndexOf(int32_t code);
  // The pattern of border style item 1 to 6.
  const CReader_DashPattern& DashPatternOf(int32_t item) const { return dashes_[item - 1]; }

  // Shows the rows of mask, packs them and stores the size the page
  // reports. Public so the packing can be checked for any mask.
  void LayoutRows(int32_t mask);
  int32_t GetAppearanceMask() const { return mask_; }
  bool IsInitialised() const { return initialised_ != 0; }
  CReader_BorderStyleCombo& BorderCombo() { return border_; }
  CReader_OpacitySlider& Slider() { return slider_; }

  // The controls' handlers (public for the page's callers).
  void OnThicknessChanged();
  // FALSE allows the spin's change.
  BOOL OnThicknessDelta(int32_t position, int32_t delta);
  void OnBorderStyleChosen();
  void OnLineEndChosen(bool start);
  void OnShowTextClicked();
  void OnOpacityChanged();
  void OnColorClicked(bool fill);
  void OnSliderFocus(IReader_Document* document);
  void OnSliderDrag();
  void OnSliderFocusLost(IReader_Document* document);

  // The colour picker's answer for the next click: a test seam; the
  // answer returns IDOK or IDCANCEL and writes the chosen colour and the
  // no-colour state.
  using PickerAnswer =
      std::function<INT_PTR(const RECT& button, bool allow_none, uint32_t* color, int32_t* none)>;
  void SetPickerAnswer(PickerAnswer answer) { picker_answer_ = std::move(answer); }

 protected:
  void SetUpControls() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DrawColorButton(DRAWITEMSTRUCT* item);
  void SelectBorderItem(CReader_StateHistory& set);
  void SetEditNumber(int id, int32_t value);
  int32_t EditNumber(int id, bool* empty) const;
  void RememberTemplateRects();

  CReader_OpacitySlider slider_;
  CReader_BorderStyleCombo border_;
  CReader_DashPattern dashes_[6];
  CKL_WideString last_thickness_;
  CKL_WideString last_opacity_;
  CReader_OpacityMap remembered_;
  int32_t mask_ = 0;
  int32_t initialised_ = 0;
  int32_t suppress_ = 0;
  bool has_color_ = false;
  uint32_t color_ = 0;
  bool has_fill_ = false;
  uint32_t fill_color_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::map<int, RECT> template_rects_;
  PickerAnswer picker_answer_;
};

#endif  // MARKUP_COMMENTS_PAGES_CREADER_APPEARANCEPROPPAGE_H_
