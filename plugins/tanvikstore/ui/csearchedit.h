// The search box's edit field: a grey placeholder that gives way on focus
// and comes back when the field is left empty, and Enter handed to an
// event handler instead of breaking the line.
#ifndef PLUGINS_TANVIKSTORE_UI_CSEARCHEDIT_H_
#define PLUGINS_TANVIKSTORE_UI_CSEARCHEDIT_H_

#include <string>

#include "platform/framework/fw_controls.h"

class CSearchWnd;

class CEditEventHandle {
 public:
  virtual ~CEditEventHandle() = default;
  // Non-zero when Enter was taken.
  virtual int OnEnter() { return 0; }
};

class CSearchEditEventHandle : public CEditEventHandle {
 public:
  explicit CSearchEditEventHandle(CSearchWnd* window) : window_(window) {}
  int OnEnter() override;

 private:
  CSearchWnd* window_;
};

class CSearchEdit : public FwEdit {
 public:
  static constexpr COLORREF kPlaceholderColour = 0xBFBEBE;
  static constexpr COLORREF kTextColour = 0x5B524C;

  ~CSearchEdit() override;
  // Borrowed.
  void SetEventHandle(CEditEventHandle* handler) { handler_ = handler; }
  void SetTextColor(COLORREF colour) { colour_ = colour; }
  COLORREF TextColor() const { return colour_; }
  void SetPlaceholderText(const std::u16string& text) { placeholder_ = text; }
  std::u16string Text() const;
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;

 private:
  CEditEventHandle* handler_ = nullptr;
  COLORREF colour_ = 0;
  std::u16string placeholder_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CSEARCHEDIT_H_
