// The measuring window of the Distance, Perimeter and Area tools: a
// modeless top-level window showing the live values of the figure and
// holding the scale ratio, the two units, the markup option and the label.
// Its state lives per mode in a section of the settings store, read when
// it opens and written when it closes.
#ifndef MARKUP_DRAWING_MEASURE_CREADER_MEASUREDLG_H_
#define MARKUP_DRAWING_MEASURE_CREADER_MEASUREDLG_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "markup/drawing/measure/reader_measuredict.h"
#include "platform/framework/fw_dialog.h"

class IReader_App;

// A ratio field: takes digits, backspace and the decimal separator of the
// interface language ("," under French and German, else "."); drops every
// other character.
class CReader_MeasureNumberEdit : public FwWnd {
 public:
  // Borrowed: app outlives the control.
  void SetApp(IReader_App* app) { app_ = app; }
  static bool Accepts(IReader_App* app, UINT ch);

 protected:
  void OnChar(UINT ch, UINT repeat, UINT flags) override;

 private:
  IReader_App* app_ = nullptr;
};

class CReader_MeasureDlg : public FwDialog {
 public:
  enum : int {
    kModeDistance = 0,
    kModePerimeter = 1,
    kModeArea = 2,
  };
  enum : int {
    kIdDistanceRowLabel = 25003,
    kIdAngleLabel = 25004,
    kIdSecondRowLabel = 25006,
    kIdRatioB = 25011,
    kIdRatioA = 25010,
    kIdPageUnits = 25013,
    kIdRealUnits = 25014,
    kIdMarkup = 25015,
    kIdLabel = 25017,
    kIdDistance = 25018,
    kIdResult = 25019,
    kIdAngle = 25020,
    kIdExtentX = 25021,
    kIdExtentY = 25022,
  };
  static constexpr int32_t kNoPosition = static_cast<int32_t>(0x80000000u);

  // Borrowed: app outlives the window.
  CReader_MeasureDlg(IReader_App* app, int mode);
  ~CReader_MeasureDlg() override;

  // Makes the window, modeless and without an owner, from the measuring
  // package's template. False when the package, the template or the
  // window cannot be made.
  bool CreateFromPack();
  // Ends the object: at once, or after the window's own close handler has
  // returned when the window is being closed from inside it.
  void Release();

  // The scale of the ratio fields and the page unit, the real-world unit
  // label (empty for "custom") and the label; 1 and empty texts without a
  // window.
  void GetScale(float* a, float* b, float* factor, CKL_WideString* unit, CKL_WideString* label);
  CReader_MeasureScale GetScale();
  // The ratio row as the fields show it, for the measure dictionary.
  CReader_MeasureRatioTexts GetRatioTexts();
  // Empties the five value fields.
  void ClearValues();
  // Puts text into a value field.
  void SetValue(int id, const CKL_WideString& text);
  bool IsMarkupOn() const { return markup_ != 0; }
  // Saves the settings, destroys the window and, when a tool is current,
  // makes "Hand" current.
  void SaveAndClose();

  // The settings section of a mode: "Distance", "Area" (the Perimeter
  // window), "Permmeter" (the Area window), "Measuring" for any other.
  static const char16_t* SectionOf(int mode);
  // The unit index a fresh window starts with under the language: 3 "cm"
  // under Chinese-Simplified, French, German, Korean and Japanese, else 1.
  static int DefaultUnitIndex(int32_t language);

  int GetMode() const { return mode_; }
  int32_t GetSavedX() const { return x_; }
  int32_t GetSavedY() const { return y_; }

 protected:
  BOOL OnInitDialog() override;
  // Enter and Esc do nothing in this window.
  void OnOK() override {}
  void OnCancel() override {}
  void OnClose() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 private:
  void LoadSettings();
  void SaveSettings();
  void PlaceAtSavedPosition();
  void MatchFieldHeight(int field, int list);
  void FillList(int id, uint32_t string_id);
  void ArrangeRows();
  CKL_WideString ListText(int id);

  IReader_App* app_;
  int mode_;
  CReader_MeasureNumberEdit edit_b_;
  CReader_MeasureNumberEdit edit_a_;
  std::vector<uint8_t> template_;
  int32_t x_ = kNoPosition;
  int32_t y_ = kNoPosition;
  int32_t markup_ = 0;
  CKL_WideString label_;
  CKL_WideString ratio_a_ = u"1";
  int32_t page_unit_ = 1;
  CKL_WideString ratio_b_ = u"1";
  int32_t real_unit_ = 1;
  CKL_WideString page_unit_text_ = u"in";
  CKL_WideString real_unit_text_ = u"in";
  CKL_WideString custom_unit_;
  bool in_close_ = false;
  bool delete_when_destroyed_ = false;
  bool destroyed_ = false;
};

#endif  // MARKUP_DRAWING_MEASURE_CREADER_MEASUREDLG_H_
