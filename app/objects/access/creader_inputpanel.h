// The input panel of one page window: the tablet pen panel, when the system
// has one, and the input method's composition window, font and result text,
// handed to the focused edit's IME handler.
#ifndef APP_OBJECTS_ACCESS_CREADER_INPUTPANEL_H_
#define APP_OBJECTS_ACCESS_CREADER_INPUTPANEL_H_

#include "app/objects/access/ireader_inputpanel.h"
#include "platform/win/win_input.h"

struct IPenInputPanel;

class CReader_InputPanel : public IReader_InputPanel {
 public:
  // The page window passes its own window and no handler. Without a pen
  // panel component every pen step is skipped.
  CReader_InputPanel(HWND window, CReader_IMEHandler* handler);
  ~CReader_InputPanel() override;
  CReader_InputPanel(const CReader_InputPanel&) = delete;
  CReader_InputPanel& operator=(const CReader_InputPanel&) = delete;

  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void SetIMEHandler(CReader_IMEHandler* handler) override { handler_ = handler; }
  void ClearIMEHandler() override { handler_ = nullptr; }
  void Show() override;
  void Hide() override;

  bool HasPenPanel() const { return pen_ != nullptr; }

  // The input code page shared by all panels: the ANSI code page until the
  // first input language change, then that language's.
  static UINT GetInputCodePage();

 private:
  // The keyboard layout and its IME property, always read as Unicode.
  void ReadLayout(HKL layout);

  HWND window_;
  HKL layout_ = nullptr;
  DWORD ime_property_ = 0;
  CHARSETINFO charset_{};
  POINT composition_pos_{};
  LOGFONTW composition_font_{};
  CReader_IMEHandler* handler_;
  IPenInputPanel* pen_ = nullptr;
};

#endif  // APP_OBJECTS_ACCESS_CREADER_INPUTPANEL_H_
