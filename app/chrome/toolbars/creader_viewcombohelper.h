// The page-number box of the main frame's status bar.
#ifndef APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_
#define APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_ViewComboHelper {
 public:
  // The label of page index (0-based) of count pages: "index + 1 / count".
  static CKL_WideString FormatPageOfCount(int32_t index, int32_t count);
};

#endif  // APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_
