// What every zoom box and page-number box speaks: the preset names and the
// standard magnifications of a zoom list, factors as percent texts, typed
// zoom texts read back, and the page-number box's text.
#ifndef APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_
#define APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_ViewComboHelper {
 public:
  // The standard magnifications, smallest first.
  static constexpr int kZoomCount = 19;
  static constexpr double kZoomTable[kZoomCount] = {0.0833, 0.125, 0.25, 0.3333, 0.5, 0.6667, 0.75,
                                                    1.0,    1.25,  1.5,  2.0,    3.0, 4.0,    6.0,
                                                    8.0,    12.0,  16.0, 32.0,   64.0};
  // String ids of the preset names, in list order.
  static constexpr UINT kPresetNames[4] = {2054, 2055, 2056, 63695};

  // Empties the combo box, then adds the preset names (when asked) and the
  // percent texts of the zoom table.
  static void FillCombo(HWND combo, int32_t presets);
  // The factor rounded half up to four decimals, as a percentage without
  // trailing zeros, followed by "%": 0.0833 -> "8.33%", 1.25 -> "125%".
  static CKL_WideString FormatPercent(double factor);
  static CKL_WideString FormatNumber(double value);
  // Trailing zeros, then a trailing point, of a number text with a point.
  static CKL_WideString TrimZeros(const CKL_WideString& text);
  // The percent number in a typed text. Mode 0 accepts nothing; mode 1
  // reads the leading digits (a point ends them); modes 2 and 3 also read
  // decimals, mode 2 replacing values at or below 0 with "8.3" and above
  // 6400 with "6400". The names "Actual Size", "Fit Page" and "Fit Width"
  // give an empty text (callers recognise presets themselves). The range
  // message of mode 3 is the caller's to show when the result is empty.
  static CKL_WideString ParseZoomText(const CKL_WideString& text, int32_t mode);

  // The label of page index (0-based) of count pages: "index + 1 / count".
  static CKL_WideString FormatPageOfCount(int32_t index, int32_t count);
};

#endif  // APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_
