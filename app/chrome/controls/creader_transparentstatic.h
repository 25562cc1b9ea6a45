// A static-text control whose text is drawn over whatever lies behind it
// (the about box puts its labels on a picture).
#ifndef APP_CHROME_CONTROLS_CREADER_TRANSPARENTSTATIC_H_
#define APP_CHROME_CONTROLS_CREADER_TRANSPARENTSTATIC_H_

#include "platform/framework/fw_controls.h"

class CReader_TransparentStatic : public FwStatic {
 protected:
  // Transparent background mode and the null brush, so nothing is filled.
  HBRUSH CtlColor(HDC dc, UINT ctl_type) override;
};

#endif  // APP_CHROME_CONTROLS_CREADER_TRANSPARENTSTATIC_H_
