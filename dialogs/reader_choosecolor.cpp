#include "dialogs/reader_choosecolor.h"

#include "dialogs/creader_colorbutton.h"
#include "platform/commdlg/commdlg_api.h"

bool Reader_ChooseButtonColor(HWND owner, CReader_ColorButton& button) {
  static COLORREF custom_colors[16] = {};
  CHOOSECOLORW choose{};
  choose.lStructSize = sizeof(choose);
  choose.hwndOwner = owner;
  choose.rgbResult = button.GetColor();
  choose.lpCustColors = custom_colors;
  choose.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (!ChooseColorW(&choose)) return false;
  button.SetColor(choose.rgbResult, true);
  return true;
}
