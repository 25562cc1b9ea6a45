// The messages of the form-data operations and form actions: their ids in
// the forms string table, and the checked way translated patterns take their argument.
#ifndef FORMS_INTERNAL_FORMDATA_TEXTS_H_
#define FORMS_INTERNAL_FORMDATA_TEXTS_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class IReader_App;

namespace formdata {

inline constexpr uint32_t kTextFieldHasNoValue = 27007;
inline constexpr uint32_t kTextCannotOpenDataFile = 27008;
inline constexpr uint32_t kTextMailSubject = 27034;
inline constexpr uint32_t kTextMailBody = 27035;
inline constexpr uint32_t kTextSubmitDone = 27036;
inline constexpr uint32_t kTextSubmitFailed = 27037;

// The text of the forms string table (translations first); empty without
// application.
CKL_WideString LoadText(IReader_App* app, uint32_t id);

}  // namespace formdata

#endif  // FORMS_INTERNAL_FORMDATA_TEXTS_H_
