// The date texts comments show (popup windows, the attachments panel): a
// local time written in the order of the user-interface language.
#ifndef MARKUP_BASE_READER_DATETIMETEXT_H_
#define MARKUP_BASE_READER_DATETIMETEXT_H_

#include "base/ckl_widestring.h"
#include "base/kl_systemtime.h"

class CKL_DateTime;
class CReader_MarkupAnnot;
class IReader_App;

// Without an active translation month/day/year; Chinese-Simplified, Korean,
// Japanese and Hong Kong year/month/day with a 12-hour clock and "am"/"pm";
// French and German day/month/year; other languages month/day/two-digit
// year. A null app writes the untranslated form. Never fails.
CKL_WideString Reader_FormatSystemTime(IReader_App* app, const SYSTEMTIME& time);
// The date-time in local time through Reader_FormatSystemTime; with_offset
// appends " +HH:MM" or " -HH:MM" of its zone.
CKL_WideString Reader_FormatDateTime(IReader_App* app, const CKL_DateTime& date, bool with_offset);

// The instant of the date-time (its zone applied) in local calendar fields;
// false, with out unchanged, when it cannot be represented.
bool Reader_DateTimeToLocal(const CKL_DateTime& date, SYSTEMTIME& out);

// The local date a comment's note item shows: its "M", else its
// "CreationDate" (the date the Comments list shows too), else the current
// time. Never fails.
SYSTEMTIME Reader_CommentShownDate(CReader_MarkupAnnot* annot);

#endif  // MARKUP_BASE_READER_DATETIMETEXT_H_
