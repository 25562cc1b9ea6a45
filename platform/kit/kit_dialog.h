// A dialog that can take the current look: its background and the
// colours of its controls, and, when asked, its non-client frame and
// caption, drawn through the visual manager. Without the look it is the
// framework's dialog.
#ifndef PLATFORM_KIT_KIT_DIALOG_H_
#define PLATFORM_KIT_KIT_DIALOG_H_

#include "platform/framework/fw_dialog.h"
#include "platform/kit/kit_dialog_look.h"

class KitDialog : public FwDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  KitDialog() = default;
  explicit KitDialog(UINT template_id, FwWnd* parent = nullptr) : FwDialog(template_id, parent) {}
  // A dialog of the template template_id of module's pack (a feature
  // module's dialogs live in its own pack, not the current resource
  // module's).
  KitDialog(UINT template_id, HMODULE module, FwWnd* parent = nullptr);

  // From the module's pack when one was given; -1 when it has no such
  // template.
  INT_PTR DoModal() override;

  // Background and control colours from the look (look), and the frame
  // and caption too (frame). Takes effect at once when the window exists.
  void EnableVisualManagerStyle(BOOL look = TRUE, BOOL frame = FALSE);
  BOOL IsVisualManagerStyle() const { return look_.IsVisualManagerStyle(); }
  BOOL IsVisualManagerNCArea() const { return look_.IsVisualManagerNCArea(); }

  // Reads the Close item of the window's menu again: the caption's close
  // button follows its enabled state. Call after changing that item.
  void UpdateCaptionButtons();
  BOOL IsCloseButtonEnabled() const { return look_.IsCloseButtonEnabled(); }

 protected:
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnNcPaint() override;

 private:
  // The window is set on each use (it is made after the dialog object).
  KitDialogLook& Look() {
    look_.SetWindow(m_hWnd);
    return look_;
  }

  KitDialogLook look_;
  HMODULE module_ = nullptr;
  UINT module_template_ = 0;
  FwWnd* module_parent_ = nullptr;
};

#endif  // PLATFORM_KIT_KIT_DIALOG_H_
