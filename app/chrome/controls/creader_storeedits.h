// The edit boxes of the bookstore dialogs, attached to a dialog's controls
// by id. CReader_TextEdit colours its text and background, shows a hint
// while empty and unfocused, keeps to a length limit while typing or
// pasting, and shows its vertical bar only while its text has more lines
// than the box shows; it also colours static texts. CReader_HintEdit has
// one colour for the hint and one for typed text, and reads the typed text
// without the hint. CReader_ColorEdit is a plain box with a background
// colour and grey text. The brushes start from the text viewer's
// background colour of the run. UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_STOREEDITS_H_
#define APP_CHROME_CONTROLS_CREADER_STOREEDITS_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CReader_TextEdit : public FwEdit {
 public:
  CReader_TextEdit();
  ~CReader_TextEdit() override;
  CReader_TextEdit(const CReader_TextEdit&) = delete;
  CReader_TextEdit& operator=(const CReader_TextEdit&) = delete;

  void SetTextColor(COLORREF colour) { text_colour_ = colour; }
  COLORREF GetTextColor() const { return text_colour_; }
  // The hint, made the window text too.
  void SetHint(const CKL_WideString& hint);
  const CKL_WideString& GetHint() const { return hint_; }
  HBRUSH GetBackgroundBrush() const { return brush_; }

  // Above this many lines the vertical bar shows (from 2 up; -1: never).
  int32_t m_nMaxLines = -1;
  // Characters allowed (above 0; -1: any).
  int32_t m_nMaxLength = -1;

 protected:
  BOOL OnEraseBkgnd(HDC dc) override;
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
  void OnSetFocus(FwWnd* old) override;
  void OnKillFocus(FwWnd* next) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTextChanged();
  CKL_WideString WindowText() const;

  HBRUSH brush_ = nullptr;
  COLORREF text_colour_ = 0;
  CKL_WideString hint_;
};

class CReader_HintEdit : public CReader_TextEdit {
 public:
  // The text colour becomes typed when typed_now is set, else hint.
  void SetColors(COLORREF typed, COLORREF hint, int typed_now);
  // The window text trimmed at both ends; empty while it is the hint.
  CKL_WideString GetText() const;
  COLORREF GetHintColor() const { return hint_colour_; }
  COLORREF GetTypedColor() const { return typed_colour_; }

 protected:
  void OnSetFocus(FwWnd* old) override;
  void OnKillFocus(FwWnd* next) override;

 private:
  COLORREF hint_colour_ = 0;
  COLORREF typed_colour_ = 0;
};

class CReader_ColorEdit : public FwEdit {
 public:
  CReader_ColorEdit();
  ~CReader_ColorEdit() override;
  CReader_ColorEdit(const CReader_ColorEdit&) = delete;
  CReader_ColorEdit& operator=(const CReader_ColorEdit&) = delete;

  // Takes brush (owned from now on); the old one is deleted.
  void SetBrush(HBRUSH brush);
  HBRUSH GetBackgroundBrush() const { return brush_; }
  void SetBackgroundColor(COLORREF colour) { background_ = colour; }
  COLORREF GetBackgroundColor() const { return background_; }

 protected:
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;

 private:
  HBRUSH brush_ = nullptr;
  COLORREF background_ = 0;
};

#endif  // APP_CHROME_CONTROLS_CREADER_STOREEDITS_H_
