// The printing code's texts and its way of telling the user: texts come
// from the printing resource package, translated through the application
// when the job belongs to a view (it has a print source), the package's
// own otherwise; messages are OK message boxes of the UI manager.
#ifndef PRINT_JOB_READER_PRINTSTRINGS_H_
#define PRINT_JOB_READER_PRINTSTRINGS_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// The string ids the printing code shows.
namespace print_ids {
inline constexpr uint32_t kStatusFirst = 18016;  // 25 status texts follow
inline constexpr uint32_t kStatusReady = 18041;
inline constexpr uint32_t kFileError = 18044;
inline constexpr uint32_t kFormatError = 18045;
inline constexpr uint32_t kInvalidPassword = 18046;
inline constexpr uint32_t kUnsupportedHandler = 18047;
inline constexpr uint32_t kNoPrinter = 18050;
inline constexpr uint32_t kNotPermitted = 18052;
inline constexpr uint32_t kDynamicXfaSilent = 18069;
inline constexpr uint32_t kInvalidPrinterName = 18077;
inline constexpr uint32_t kNoPrinterInfo = 18078;
inline constexpr uint32_t kPasswordDialog = 18115;
}  // namespace print_ids

// The package's text of the id; translated selects the application's
// lookup (the active language file first). Empty for an unknown id.
CKL_WideString Print_LoadString(uint32_t id, bool translated);

// Shows the text in an OK message box through the UI manager (or the hook
// below when one is installed) and answers the button pressed.
int32_t Print_ShowMessage(const CKL_WideString& text);

// Tests and harnesses see the messages through this; null restores the
// UI manager. Process-wide.
using Print_MessageHook = int32_t (*)(const CKL_WideString& text);
void Print_SetMessageHook(Print_MessageHook hook);

#endif  // PRINT_JOB_READER_PRINTSTRINGS_H_
