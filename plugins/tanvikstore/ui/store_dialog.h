// The shared look of the bookshelf's dialogs: a caption-less 460 x 300
// window whose face is PNG 1111, image push buttons with white text, a
// close button in the top-right corner, and labels drawn transparently
// over the face.
#ifndef PLUGINS_TANVIKSTORE_UI_STORE_DIALOG_H_
#define PLUGINS_TANVIKSTORE_UI_STORE_DIALOG_H_

#include <memory>
#include <vector>

#include "platform/framework/fw_dialog.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

// Switches the window's visual theme and the desktop composition of its
// frame off, each through its library when it can be loaded. Answers TRUE:
// the background counts as erased.
BOOL Store_DisableWindowTheme(HWND window);
// Below major version 6 only: draws the parent's pixels under the dialog
// (copied once into *snapshot) onto dc.
void Store_PaintParentBackground(HWND dialog, HDC dc, HBITMAP* snapshot);

class CStoreSkinDialog : public FwDialog {
 public:
  CStoreSkinDialog(UINT template_id, FwWnd* parent);
  ~CStoreSkinDialog() override;

 protected:
  // Sizes the dialog (position kept).
  void SizeToFace();
  // A push button of the shared look: PNG 1120/1121, white text size 21,
  // 117 x 38 at (x, 212).
  CTouchButton* AddPushButton(UINT id, const char16_t* caption, int x, DWORD style);
  // The close button: PNG 1116/1117 at (431, 15), 14 x 14.
  CTouchButton* AddCloseButton(UINT id);
  // Paints the face; the message box adds its text afterwards.
  virtual void PaintFace(HDC dc);

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;

 private:
  std::vector<std::unique_ptr<CTouchButton>> buttons_;
  HBITMAP parent_snapshot_ = nullptr;
};

#endif  // PLUGINS_TANVIKSTORE_UI_STORE_DIALOG_H_
