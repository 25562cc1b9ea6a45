// The Format bar's three number dialogs: character spacing (0 to 32
// points, two decimals), horizontal scale (0 to 999 percent, whole
// numbers) and line leading (0 to 999 points, no range message).
#ifndef MARKUP_BASE_TOOLBAR_CREADER_FORMATDIALOGS_H_
#define MARKUP_BASE_TOOLBAR_CREADER_FORMATDIALOGS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "markup/base/toolbar/creader_rangeedit.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_PreviewFontProvider;
class CReader_PreviewSample;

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
  // The preview: made once the field holds its first value, told every
  // new value, drawn into the preview box.
  virtual void BuildPreview(CReader_PreviewFontProvider* /*fonts*/, float /*value*/) {}
  virtual void UpdatePreview(float /*value*/) {}
  virtual void DrawPreview(HWND /*box*/, const CReader_PreviewFontProvider& /*fonts*/) {}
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
  ~CReader_CharSpacingDialog() override;
  void SetValue(float spacing) { value_ = spacing; }
  float GetValue() const { return value_; }

 protected:
  float InitialValue() const override { return value_; }
  void TakeValue(float value) override { value_ = value; }
  void BuildPreview(CReader_PreviewFontProvider* fonts, float value) override;
  void UpdatePreview(float value) override;
  void DrawPreview(HWND box, const CReader_PreviewFontProvider& fonts) override;

 private:
  float value_ = 0.0f;
  std::unique_ptr<CReader_PreviewSample> sample_;
  // The same sample, measured at zero spacing first.
  std::unique_ptr<CReader_PreviewSample> anchor_;
  float zero_spacing_width_ = 0.0f;
};

class CReader_HorzScaleDialog : public CReader_FormatValueDialog {
 public:
  CReader_HorzScaleDialog(CReader_App* app, FwWnd* parent);
  ~CReader_HorzScaleDialog() override;
  void SetValue(int32_t percent) { value_ = percent; }
  int32_t GetValue() const { return value_; }

 protected:
  float InitialValue() const override { return static_cast<float>(value_); }
  // Truncated toward zero.
  void TakeValue(float value) override { value_ = static_cast<int32_t>(value); }
  void BuildPreview(CReader_PreviewFontProvider* fonts, float value) override;
  void UpdatePreview(float value) override;
  void DrawPreview(HWND box, const CReader_PreviewFontProvider& fonts) override;

 private:
  int32_t value_ = 100;
  std::unique_ptr<CReader_PreviewSample> sample_;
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

#endif  // MARKUP_BASE_TOOLBAR_CREADER_FORMATDIALOGS_H_
