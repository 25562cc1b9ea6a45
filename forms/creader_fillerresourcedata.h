// The form filler's built-in texts: the captions of its undo steps.
#ifndef FORMS_CREADER_FILLERRESOURCEDATA_H_
#define FORMS_CREADER_FILLERRESOURCEDATA_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class IReader_App;

// "Change '%s' Value", with the field's (shortened) name.
inline constexpr uint32_t kFillerTextChangeValue = 25502;
// "Input", a typing step of a focused edit.
inline constexpr uint32_t kFillerTextInput = 25503;

// The text through the application's string loader, which prefers the
// active language file; empty without application or text.
CKL_WideString Reader_LoadFillerString(IReader_App* app, uint32_t id);

#endif  // FORMS_CREADER_FILLERRESOURCEDATA_H_
