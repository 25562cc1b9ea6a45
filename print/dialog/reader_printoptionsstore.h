// The print choices kept between runs in the settings section "printer":
// written when the user presses OK, read while the dialog starts. The
// command-line print switches read some of the same keys.
#ifndef PRINT_DIALOG_READER_PRINTOPTIONSSTORE_H_
#define PRINT_DIALOG_READER_PRINTOPTIONSSTORE_H_

#include <cstdint>
#include <string>
#include <vector>

class CReader_SettingsStore;
struct CReader_PrintOptions;

// The values of the dialog's controls that the section keeps; the dialog
// fills it from its controls (data exchange in) and shows it afterwards.
struct CReader_PrintDialogControls {
  // The scaling list's items (their modes) and the selected position, -1
  // for none.
  std::vector<int32_t> scalingModes;
  int32_t scalingPosition = -1;
  int32_t pageOrderPosition = 0;
  int32_t pagesPerSheetPosition = 0;
  int32_t pagesAcross = 2;
  int32_t pagesDown = 2;
  int32_t printBorderBox = 0;
  int32_t autoCenterBox = 1;
  int32_t autoRotateBox = 1;
  int32_t printWhatPosition = 1;
  std::u16string printerName;
  int32_t collateBox = 0;
  int32_t grayBox = 0;
  int32_t paperByPageBox = 0;
  int32_t reverseBox = 0;
  // The page zoom box's value (a percentage) and the dialog's custom scale.
  double pageZoomValue = 100;
  double customScalePercent = 100;
};

// The section's name.
inline constexpr char16_t kPrintSettingsSection[] = u"printer";

// Writes the keys in their fixed order. Never fails (a failed write is the
// store's).
void Print_SaveOptions(CReader_SettingsStore& store, const CReader_PrintOptions& options,
                       const CReader_PrintDialogControls& controls);

// Reads the section into options and controls, applying the saved scaling
// choice as if the user had picked it (keep_remembered is the runner's
// flag, see Print_ApplyScalingMode). An absent or empty key keeps what the
// dialog had, except "ZoomMode" (fit), "CustomScale" (100) and
// "PaperSizeByPage" (0).
void Print_LoadOptions(CReader_SettingsStore& store, CReader_PrintOptions& options,
                       CReader_PrintDialogControls& controls, int32_t* keep_remembered);

// The integer at the start of a stored text (sign allowed, saturating);
// 0 without digits.
int32_t Print_ReadStoredInt(const std::u16string& text);

#endif  // PRINT_DIALOG_READER_PRINTOPTIONSSTORE_H_
