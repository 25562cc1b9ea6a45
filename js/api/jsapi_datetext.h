// Reading a typed date: against the field's date format first, then loosely
// as a handful of numbers, last with the engine's own date parser; and
// reading back the text the engine's Date objects produce. Time values are
// the engine's local time values (milliseconds), taken apart with the
// engine's *FromTime functions.
#ifndef JS_API_JSAPI_DATETEXT_H_
#define JS_API_JSAPI_DATETEXT_H_

#include <cstdint>

#include "base/ckl_widestring.h"

// The month names of date formats and texts, in English whatever the user's
// language: [0] January.
extern const char16_t* const kJSApiShortMonthNames[12];
extern const char16_t* const kJSApiLongMonthNames[12];

// The three passes; `failed` (the caller sets it to 0) says whether neither
// the format nor the loose pass read a date. An empty value or format gives
// the current local time and leaves `failed` alone. NaN only when the
// engine's parser rejects the text too.
double JSApi_ParseDate(const CKL_WideString& value, const CKL_WideString& format, int32_t& failed);
// The value against the format's tokens (m d y H h M s t, the run length
// choosing the form) and literals; 0 with `failed` set when it does not fit.
double JSApi_ParseDateWithFormat(const CKL_WideString& value, const CKL_WideString& format,
                                 int32_t& failed);
// Up to six numbers of at most four digits; what they do not give comes
// from the current date and time.
double JSApi_ParseDateLoose(const CKL_WideString& value, int32_t& failed);
// The first `count` numbers as a date (month and day, or with a year);
// outputs change only on success.
bool JSApi_DateFromNumbers(int count, int x1, int x2, int x3, int& year, int& month, int& day);
// The numbers as hour and minute (count 2) or hour, minute and second (3);
// outputs change only on success.
bool JSApi_TimeFromNumbers(int count, int a, int b, int c, int& hour, int& minute, int& second);
// The run of ASCII letters from `start` (none at or past the end).
CKL_WideString JSApi_ParseLetters(const CKL_WideString& text, int start, int& count);
// "Tue Jan 02 10:00:00 GMT+0800 2024" as local time (the weekday and zone
// are ignored); 0 for a text of another shape, the engine's parser when the
// month is not an English short name.
double JSApi_ParseEngineDateText(const CKL_WideString& text);

#endif  // JS_API_JSAPI_DATETEXT_H_
