// The base of the bookstore's skinned dialogs: a borderless window of a
// fixed size painted from the active skin's pictures, with texts it draws
// itself in "微软雅黑", image buttons and a 14 x 14 close button 15 px from
// the top right corner. Each dialog names its background picture and
// draws its own pictures and texts; the base keeps the order (parent
// background on erase, old-system snapshot, background picture, the
// dialog's pictures, then its texts with font, mode and colour restored).
// The texts are built in and never translated. UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_STOREDIALOG_H_
#define APP_CHROME_CONTROLS_CREADER_STOREDIALOG_H_

#include <vector>

#include "app/chrome/controls/creader_storeimagebutton.h"
#include "platform/framework/fw_dialog.h"

class CReaderStyle;

namespace bookstore {

// The id every store dialog gives its close button.
inline constexpr int kStoreCloseButton = 1513;
inline constexpr COLORREF kStoreTextColor = 0x666666;

// Copies, on the first call for a surface pair, the pixels of owner's
// client area under dialog into a bitmap of the dialog's client size kept
// in snapshot_dc / snapshot_bitmap (made then), and on every call draws
// that bitmap at 0,0 of dc. Used on systems older than major version 6,
// whose dialogs cannot show through to their owner.
void Reader_PaintParentSnapshot(HWND dialog, HWND owner, HDC dc, HDC* snapshot_dc,
                                HBITMAP* snapshot_bitmap);

class CReader_StoreDialog : public FwDialog {
 public:
  explicit CReader_StoreDialog(UINT template_id, FwWnd* parent = nullptr);
  ~CReader_StoreDialog() override;
  CReader_StoreDialog(const CReader_StoreDialog&) = delete;
  CReader_StoreDialog& operator=(const CReader_StoreDialog&) = delete;

  // "微软雅黑" of that height and weight, made once and owned by the
  // dialog.
  HFONT MakeFont(int height, int weight);

  // Draws text in rect with the font (null: the surface's), transparent,
  // in colour, with DrawTextW's flags; font, mode and colour restored.
  static void DrawStoreText(HDC dc, HFONT font, COLORREF colour, const CKL_WideString& text,
                            RECT rect, UINT flags);

 protected:
  // The size of the window, its position kept.
  void ResizeWithoutMoving(int width, int height);
  // Moves a control to x, y at width x height (client pixels).
  bool PlaceControl(int id, int x, int y, int width, int height);
  // Subclasses button id with the images and places it.
  bool AttachButton(CReader_ImageButton& button, int id, int x, int y, int width, int height,
                    const CKL_WideString& normal, const CKL_WideString& hot,
                    const CKL_WideString& disabled = CKL_WideString());
  // The 14 x 14 close button 15 px from the top and the right edge.
  bool AttachCloseButton(CReader_ImageButton& button, int id = kStoreCloseButton);

  // The background picture drawn over the whole client area.
  virtual const char16_t* BackgroundImage() const { return nullptr; }
  // The dialog's further pictures, only under the skinned look.
  virtual void DrawImages(HDC dc, CReaderStyle& style, const RECT& client) {
    (void)dc, (void)style, (void)client;
  }
  // The dialog's texts, under every look.
  virtual void DrawTexts(HDC dc, const RECT& client) { (void)dc, (void)client; }

  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;
  // Paints the client area into dc (the body of OnPaint).
  void PaintTo(HDC dc);

 private:
  std::vector<HFONT> fonts_;
  HDC snapshot_dc_ = nullptr;
  HBITMAP snapshot_bitmap_ = nullptr;
};

}  // namespace bookstore

#endif  // APP_CHROME_CONTROLS_CREADER_STOREDIALOG_H_
