// The Format bar's three number dialogs: character spacing (0 to 32
// points, two decimals), horizontal scale (0 to 999 percent, whole
// numbers) and line leading (0 to 999 points, no range message).
#ifndef ANNOT_MARKUP_TOOLBAR_CREADER_FORMATDIALOGS_H_
#define ANNOT_MARKUP_TOOLBAR_CREADER_FORMATDIALOGS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "annot/markup/toolbar/creader_rangeedit.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_PreviewFontProvider;

// One number in one range edit. DoModal answers IDOK, IDCANCEL, or 0 when
// the template cannot be loaded (the value then stays as set).
class CReader_FormatValueDialog : public FwDialog {
 public:
  struct Layout {
    uint32_t template_id;
    uint32_t edit_id;
    uint32_t ok_id;
    uint32_t cancel_id;
    float minimum;
    float maximum;
    int32_t decimal;
    int32_t show_message;
    bool digits_only;
    uint32_t preview_id;  // 0: no preview
  };

  CReader_FormatValueDialog(CReader_App* app, FwWnd* parent, const Layout& layout);
  ~CReader_FormatValueDialog() override;

  INT_PTR DoModal() override;
  markup::CReader_RangeEdit& GetRangeEdit() { return edit_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint() override;
  // The preview's spacing and scale for the field's value.
  virtual float PreviewSpacing(float /*value*/) const { return 0; }
  virtual int32_t PreviewScale(float /*value*/) const { return 100; }
  virtual float InitialValue() const = 0;
  virtual void TakeValue(float value) = 0;

  CReader_App* app_;

 private:
  Layout layout_;
  std::vector<uint8_t> template_;
  markup::CReader_RangeEdit edit_;
  std::unique_ptr<CReader_PreviewFontProvider> fonts_;
};

class CReader_CharSpacingDialog : public CReader_FormatValueDialog {
 public:
  CReader_CharSpacingDialog(CReader_App* app, FwWnd* parent);
  void SetValue(float spacing) { value_ = spacing; }
  float GetValue() const { return value_; }

 protected:
  float InitialValue() const override { return value_; }
  void TakeValue(float value) override { value_ = value; }
  float PreviewSpacing(float value) const override { return value; }

 private:
  float value_ = 0.0f;
};

class CReader_HorzScaleDialog : public CReader_FormatValueDialog {
 public:
  CReader_HorzScaleDialog(CReader_App* app, FwWnd* parent);
  void SetValue(int32_t percent) { value_ = percent; }
  int32_t GetValue() const { return value_; }

 protected:
  float InitialValue() const override { return static_cast<float>(value_); }
  // Truncated toward zero.
  void TakeValue(float value) override { value_ = static_cast<int32_t>(value); }
  int32_t PreviewScale(float value) const override { return static_cast<int32_t>(value); }

 private:
  int32_t value_ = 100;
};

class CReader_LineLeadingDialog : public CReader_FormatValueDialog {
 public:
  CReader_LineLeadingDialog(CReader_App* app, FwWnd* parent);
  void SetValue(float leading) { value_ = leading; }
  float GetValue() const { return value_; }

 protected:
  float InitialValue() const override { return value_; }
  void TakeValue(float value) override { value_ = value; }

 private:
  float value_ = 0.0f;
};

#endif  // ANNOT_MARKUP_TOOLBAR_CREADER_FORMATDIALOGS_H_
