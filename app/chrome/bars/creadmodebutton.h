// The read-mode toggle the main frame places on its top dock area in
// classic-toolbar mode (and an in-place frame on its container's): a
// picture-only button over the bar's background that sends its command to
// its owner.
#ifndef APP_CHROME_BARS_CREADMODEBUTTON_H_
#define APP_CHROME_BARS_CREADMODEBUTTON_H_

#include <initializer_list>

#include "app/chrome/controls/creader_pressbutton.h"
#include "base/ckl_widestring.h"
#include "platform/kit/kit_button.h"

inline constexpr UINT kReadModeCommand = 33265;
// "View file in Read Mode" and "Exit Read Mode. Using Ctrl+tab will change
// through opened PDFs."
inline constexpr UINT kReadModeTooltipString = 63589;
inline constexpr UINT kReadModeExitTooltipString = 63698;
inline constexpr int kReadModeImage = 1123;
inline constexpr int kReadModeAlternateImage = 1116;

class CReadModeButton : public CReader_PressButton {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // A hidden child of parent with control id id (its command) and an
  // empty text, sized (image width + 2) x (image height + 2) to its normal
  // picture from the program's picture package (2 x 2 without it), with
  // the tooltip; both image ids are kept.
  BOOL CreateButton(FwWnd* parent, UINT id, const CKL_WideString& tooltip, int normal_image_id,
                    int alternate_image_id);
  // Shows another picture of the package and redraws at once; FALSE for
  // -1 or an image the package does not have (the picture stays).
  BOOL SetImageById(int image_id);
  int GetNormalImageId() const { return normal_image_id_; }
  int GetAlternateImageId() const { return alternate_image_id_; }
  // The image id shown last (-1 before any).
  int GetShownImageId() const { return shown_image_id_; }

 protected:
  // Toggles a check button, then sends the command to the owner (the
  // parent without one).
  bool OnClick(HWND self) override;
  void OnFillBackground(HDC dc, const RECT& client) override;
  void OnDrawBorder(HDC dc, RECT& client, UINT state) override;
  void OnDrawFocusRect(HDC dc, const RECT& client) override;

 private:
  int normal_image_id_ = -1;
  int alternate_image_id_ = -1;
  int shown_image_id_ = -1;
};

// A premultiplied 32-bit DIB section of the package image id, owned by the
// caller (DeleteObject); null without the package or the image.
HBITMAP Reader_LoadPackImageBitmap(int image_id);
// Has the picture worker decode the package images meanwhile, for buttons
// made soon (Reader_DecodePackPngsAhead); their loads then take the
// pictures made there. A -1 is left out.
void Reader_DecodePackImagesAhead(std::initializer_list<int> image_ids);

// Makes button a child push button of parent with control id id, in style
// (WS_CHILD and BS_PUSHBUTTON added), sized to the package picture
// normal_image_id plus 2 each way (square: its width plus 2; 2 x 2
// without the picture), showing that picture with the tooltip; FALSE when
// the window could not be made.
BOOL Reader_CreatePackImageButton(KitButton* button, FwWnd* parent, UINT id, DWORD style,
                                  bool square, const CKL_WideString& tooltip, int normal_image_id);
// Shows another package picture on button and redraws it at once; FALSE
// for -1, a button without window or a picture the package lacks (the
// picture shown stays).
BOOL Reader_ShowPackImage(KitButton* button, int image_id);

#endif  // APP_CHROME_BARS_CREADMODEBUTTON_H_
