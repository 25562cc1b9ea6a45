// An edit box among the elements of a ribbon bar (the status bar, or a
// panel that shows copies of its elements): a field of a given width whose
// text the user types.
//
// The field is a real "Edit" child of the host window laid over the
// element's rectangle, made at the first layout that gives the element a
// place on a host window and hidden while the element has no rectangle, so
// focus, caret, selection, the clipboard and the input method are the
// control's own. Keys the element takes from the field:
//   Enter   commits: the element sends its command (WM_COMMAND with its id,
//           lParam 0) to the command target; the target reads the text.
//   Escape  puts back the text the field had before the user began to
//           change it (nothing to do when the user has changed nothing).
// Text that the program sets (SetText, or WM_SETTEXT to the control) is
// not the user's: it becomes the text Escape returns to.
#ifndef PLATFORM_KIT_KIT_RIBBON_EDIT_H_
#define PLATFORM_KIT_KIT_RIBBON_EDIT_H_

#include <memory>
#include <string>

#include "platform/framework/fw_controls.h"
#include "platform/kit/kit_ribbon_element.h"

class KitRibbonEdit;

// The field of a KitRibbonEdit: a control the element made, or one it
// subclassed (the edit of a combo box). It reports to the element that
// owns it and takes its notifications to the host, so the host's frame
// sees no edit codes under the element's id.
class KitRibbonEditCtrl : public FwEdit {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // element: borrowed, owns this control and outlives it.
  explicit KitRibbonEditCtrl(KitRibbonEdit& element) : element_(element) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  KitRibbonEdit& element_;
};

class KitRibbonEdit : public KitRibbonElement {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static constexpr int kDefaultWidth = 100;
  static constexpr LONG kHeight = 20;

  KitRibbonEdit() = default;
  // width: the field's width in pixels (kDefaultWidth when not above 0).
  explicit KitRibbonEdit(UINT id, int width = kDefaultWidth, const char16_t* text = nullptr);
  ~KitRibbonEdit() override;

  // Copies the width and the text (the control's when it has one); the
  // copy makes its own control on its own host.
  void CopyFrom(const KitRibbonElement& other) override;

  // The program's text: shown in the field at once, not committed, and
  // what Escape returns to.
  void SetText(const char16_t* text) override;
  int GetWidth() const { return m_nWidth; }
  void SetWidth(int width);

  // The window the program talks to (the edit here, the combo box in
  // KitRibbonComboBox); null until the element has been laid out on a host
  // window. Borrowed: valid while the element keeps its host.
  virtual HWND GetHwnd() const;
  // The field itself, or null as above.
  HWND GetEditHwnd() const;
  // Whether the field has the keyboard focus.
  BOOL HasFocus() const;
  // Whether the user has changed the text since the program last set it or
  // the user last committed it.
  BOOL IsModified() const { return modified_; }

  // Enter in the field: the text is committed and the command sent.
  virtual void OnEnter();
  // Escape in the field: the text before the user's change comes back,
  // selected whole.
  virtual void OnEscape();
  // The user changed the text (GetText is the new text).
  virtual void OnEditChange() {}

  SIZE GetRegularSize(HDC dc) override;
  // Makes the control on the host when it has none yet, then moves it over
  // the new rectangle (hides it for an empty one).
  void OnAfterChangeRect(HDC dc) override;
  // The look's frame around the field; the control paints the rest.
  void OnDraw(HDC dc) override;
  // The command's enable state from the frame's update handlers; a text
  // the handler sets reaches the field only while the user is not typing
  // in it.
  void OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) override;
  // A new host drops the controls made on the old one.
  void SetParentWnd(FwWnd* host) override;

 protected:
  friend class KitRibbonEditCtrl;

  // Makes the control under host over rect; FALSE when it cannot be made.
  virtual BOOL CreateControl(FwWnd* host, const RECT& rect);
  virtual void DestroyControl();
  // Places the control over rect and shows it, or hides it.
  virtual void MoveControl(const RECT& rect, bool shown);
  // The place of the control inside the element's frame.
  RECT ControlRect() const;
  // Shows text in the field as the program's text.
  void ShowProgramText(const std::u16string& text);
  // Called by the field after a message.
  void OnControlText(const std::u16string& before, const std::u16string& now, bool by_program);

  int m_nWidth = kDefaultWidth;
  std::unique_ptr<KitRibbonEditCtrl> edit_;
  std::u16string committed_;  // the text Escape returns to
  bool modified_ = false;
};

#endif  // PLATFORM_KIT_KIT_RIBBON_EDIT_H_
