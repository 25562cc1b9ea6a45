// The opacity popup of the Property bar: a vertical slider (100 % at the
// top) and a number field, opened and closed by the opacity button. Each
// change goes at once to the bar's handler, which passes it to the comment
// property state and its sink. While open it runs its own message loop,
// which closes it on presses outside it.
#ifndef MARKUP_BASE_TOOLBAR_CREADER_OPACITYPOPUP_H_
#define MARKUP_BASE_TOOLBAR_CREADER_OPACITYPOPUP_H_

#include <cstdint>
#include <vector>

#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_PropertyBarHandler;

inline constexpr UINT kOpacityEditBegin = 0x401;
inline constexpr UINT kOpacityEditEnd = 0x402;

// Tells its parent 0x401 (focus gained) and 0x402 (focus lost), with the
// active document as first parameter, while a document is active.
class CPRO_OpacitySlider : public FwSliderCtrl {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  void SetApp(CReader_App* app) { app_ = app; }

 protected:
  void OnSetFocus(FwWnd* old) override;
  void OnKillFocus(FwWnd* next) override;

 private:
  void Tell(UINT message);
  CReader_App* app_ = nullptr;
};

// Whether a popup loop runs (one at a time).
bool Reader_IsOpacityLoopRunning();

class CReader_OpacityPopup : public FwDialog {
 public:
  // app is borrowed; (left, top) is where the popup opens.
  CReader_OpacityPopup(CReader_App* app, int32_t left, int32_t top, int32_t opacity);
  ~CReader_OpacityPopup() override;

  // Borrowed: the handler owns the popup.
  void SetOwner(CReader_PropertyBarHandler* owner) { owner_ = owner; }
  using FwDialog::Create;
  // The modeless window from template 26068; FALSE without the pack.
  BOOL Create();
  void Show(int command);
  void SetButtonRect(const RECT& rect) { button_ = rect; }
  // Keeps the size; the window stays on the desktop.
  void MoveTo(int32_t left, int32_t top);
  void SetValue(int32_t percent);
  int32_t GetValue() const { return value_; }
  int32_t IsDismissedByButton() const { return dismissed_; }
  void SetDismissed(int32_t flag) { dismissed_ = flag; }
  // 0 for the popup and its controls; otherwise closes the popup (the
  // dismissed flag from the held left button over the opacity button) and
  // answers 1.
  int32_t ClickCheck(HWND window);
  // The popup's message loop, until a press outside it, WM_QUIT (posted
  // again for the outer loop) or the window's end.
  void RunLoop();
  CPRO_OpacitySlider& GetSlider() { return slider_; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override {}
  void OnCancel() override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;

 private:
  void OnEditChanged();
  void SetEditText(int32_t value);
  // Messages of the popup's loop; true when taken.
  bool FilterLoopMessage(MSG* msg);

  CReader_App* app_;
  CReader_PropertyBarHandler* owner_ = nullptr;
  CPRO_OpacitySlider slider_;
  int32_t value_;
  int32_t last_typed_ = 0;
  int32_t updating_ = 0;
  int32_t dismissed_ = 1;
  RECT button_{};
  RECT window_{};
  std::vector<uint8_t> template_;
  long idle_count_ = 0;
  bool loop_ended_ = false;
};

#endif  // MARKUP_BASE_TOOLBAR_CREADER_OPACITYPOPUP_H_
