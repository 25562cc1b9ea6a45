// Applying a translatable text that names one value: the texts come from
// language files the user may replace, so their "%" sequences are never
// handed to a printf-style formatter.
#ifndef FORMS_READER_FORMATTEXT_H_
#define FORMS_READER_FORMATTEXT_H_

#include "base/ckl_widestring.h"

// The pattern with its first "%s" replaced by the value. Every other "%"
// sequence, a second "%s" and "%%" included (whose second "%" starts
// nothing), is written as it stands, so a translation can neither read
// arguments that are not there nor lose text. Never fails.
CKL_WideString Reader_FormatText(const CKL_WideString& pattern, const CKL_WideString& value);

#endif  // FORMS_READER_FORMATTEXT_H_
