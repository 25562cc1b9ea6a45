// The shared vocabulary of every zoom box and page-number box: the zoom
// presets and standard magnifications, percent texts, typed zoom texts and
// page-of-count texts. Stateless; every operation is static.
#ifndef APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_
#define APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"

class CReader_ViewComboHelper {
 public:
  // The standard magnifications, smallest first; the first and the last are
  // the limits that the range message names.
  static constexpr int kZoomCount = 19;
  static const double kZoomTable[kZoomCount];

  // How ParseZoomText reads a text.
  enum ParseMode : int32_t {
    kParseNothing = 0,      // nothing is accepted
    kParseWhole = 1,        // whole percentages
    kParseReplace = 2,      // decimals; out-of-range values replaced
    kParseWithMessage = 3,  // decimals; the range message when nothing was usable
    kParseDialog = 4        // one decimal point; the range message when nothing was
                            // usable or the value was replaced
  };

  // Empties the combo box, then appends the four preset names (when
  // presets) and the percent text of every standard magnification.
  static void FillCombo(HWND combo, bool presets);
  // The factor rounded half up to four decimals, as a percentage: "8.33%".
  static CKL_WideString FormatPercent(double factor);
  // Six decimals with the trailing zeros (and a bare point) dropped. Always
  // written with a point, whatever the process locale.
  static CKL_WideString FormatNumber(double value);
  // Drops trailing "0"s, then a trailing "."; text without a point is
  // returned unchanged.
  static CKL_WideString TrimZeros(const CKL_WideString& text);
  // The percentage in a typed or chosen text ("150%" -> "150"), or empty
  // when the mode accepts nothing of it. The preset names are the callers'
  // to recognise; they give an empty text here. Mode 3 shows the range
  // message when nothing usable was typed; mode 4 also when it replaced an
  // out-of-range value.
  static CKL_WideString ParseZoomText(const CKL_WideString& text, int32_t mode);
  // The label of page index (0-based) of count pages: "index + 1 / count".
  static CKL_WideString FormatPageOfCount(int32_t index, int32_t count);
  // index + 1, " / ", then count_text.
  static CKL_WideString JoinPageText(int32_t index, const CKL_WideString& count_text);
};

#endif  // APP_CHROME_TOOLBARS_CREADER_VIEWCOMBOHELPER_H_
