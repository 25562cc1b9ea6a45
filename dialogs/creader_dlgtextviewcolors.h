// Dialog 165 "Text Viewer Colors": the text viewer's text and background
// colours, each as red, green and blue sliders with their edits and
// swatches, and a sample of the two together.
#ifndef DIALOGS_CREADER_DLGTEXTVIEWCOLORS_H_
#define DIALOGS_CREADER_DLGTEXTVIEWCOLORS_H_

#include <cstdint>

#include "platform/framework/fw_dialog.h"

class CReader_DlgTextViewColors : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 165;
  static constexpr UINT kRangeMessage = 61973;
  static constexpr int32_t kMaxChannel = 255;
  static constexpr int kSample = 1042;
  // Channels in order: foreground red, green, blue, background red, green,
  // blue.
  static constexpr int kEdits[6] = {1023, 1025, 1027, 1029, 1031, 1033};
  static constexpr int kSliders[6] = {1202, 1206, 1204, 1210, 1212, 1214};
  static constexpr int kSwatches[6] = {1036, 1037, 1038, 1039, 1040, 1041};
  // The order OK checks the edits in.
  static constexpr int kCheckOrder[6] = {1033, 1029, 1031, 1025, 1027, 1023};

  explicit CReader_DlgTextViewColors(FwWnd* parent = nullptr);
  ~CReader_DlgTextViewColors() override;

  BOOL OnInitDialog() override;
  // An edit outside 0 ... 255 shows message 61973 and keeps the dialog;
  // else the viewer's two colours take the edits' values.
  void OnOK() override;

  // The channel values the dialog holds now.
  int32_t Value(int channel) const { return values_[channel]; }
  COLORREF TextColour() const;
  COLORREF BackgroundColour() const;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnPaint() override;
  void OnDestroy() override;

 private:
  void SliderMoved(int group);
  void EditChanged(int channel);
  void ValuesToEdits(int group);
  void RepaintGroup(int group);
  void ShowRangeMessage();
  RECT ItemRect(int id) const;

  HFONT sample_font_ = nullptr;  // owned
  bool marked_[6] = {};
  int32_t values_[6] = {};
  bool updating_ = false;
};

#endif  // DIALOGS_CREADER_DLGTEXTVIEWCOLORS_H_
