// The bookshelf's skinned push button: it paints itself from pictures and
// colours, keeps a hover look that ends within a timer tick when the mouse
// leaves, reports a click to its parent as WM_COMMAND (id, notification
// 0, its handle), carries its own tooltip, and can take its background
// from what its parent has just painted under it.
#ifndef PLUGINS_TANVIKSTORE_UI_CTOUCHBUTTON_H_
#define PLUGINS_TANVIKSTORE_UI_CTOUCHBUTTON_H_

#include <string>

#include "platform/framework/fw_controls.h"
#include "plugins/tanvikstore/entry/store_util.h"

class CStorePicture;

class CTouchButton : public FwButton, public IStore_BufferedChild {
 public:
  enum Slot { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = -1, kBackground = -2 };

  CTouchButton();
  ~CTouchButton() override;

  // Pictures are borrowed from the picture cache. Returns the picture the
  // slot held; any other slot stores nothing and returns null.
  CStorePicture* SetImage(CStorePicture* image, int slot);
  void SetImages(CStorePicture* normal, CStorePicture* hover);
  void SetTextColors(COLORREF text, COLORREF alternate);
  HFONT SetTextFont(int height, bool bold);
  void SetTextInsets(int x, int y);
  void SetSolidBackground(COLORREF colour);
  void SetToolTipText(const char16_t* text);
  // Copies the button's rectangle of the parent's freshly painted buffer,
  // unless the button has a background picture or a solid background.
  void CaptureParentBackground(HDC parent_memory_dc);
  void SetParentMemoryDC(HDC memory_dc) override { CaptureParentBackground(memory_dc); }

  bool IsHovered() const { return hover_; }
  bool IsPressed() const { return pressed_; }
  COLORREF TextColor() const { return text_colour_; }
  CStorePicture* Image(int slot) const;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnMouseMove(UINT flags, POINT point) override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;

 private:
  void FreeSnapshot();
  void SetHandCursor();
  void CreateTooltip();

  COLORREF solid_colour_ = 0;
  bool solid_ = false;
  bool hover_ = false;
  bool pressed_ = false;
  COLORREF text_colour_ = 0;
  int inset_x_ = 0;
  int inset_y_ = 0;
  HFONT font_ = nullptr;
  HDC snapshot_dc_ = nullptr;
  HBITMAP snapshot_bitmap_ = nullptr;
  HGDIOBJ snapshot_old_ = nullptr;
  SIZE snapshot_size_{};
  CStorePicture* hover_image_ = nullptr;
  CStorePicture* pressed_image_ = nullptr;
  CStorePicture* normal_image_ = nullptr;
  CStorePicture* disabled_image_ = nullptr;
  CStorePicture* background_image_ = nullptr;
  std::u16string tooltip_text_;
  std::u16string tool_text_;  // the tooltip's text, kept when the button was made
  bool tooltip_due_ = false;  // made, its tooltip not yet
  FwToolTipCtrl tooltip_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CTOUCHBUTTON_H_
