// The spelling kit: sessions that check words and suggest corrections
// against the system's en_US Hunspell dictionary plus the user word lists
// of a lexicon folder. Text crosses this interface in the process's ANSI
// code page (GetACP). Results are 16-bit: negative values are errors.
#ifndef PLATFORM_SPELL_SSCE_API_H_
#define PLATFORM_SPELL_SSCE_API_H_

#include <cstdint>

#include "platform/system/win_fwd.h"

using SSCE_S16 = int16_t;

// Error results.
inline constexpr SSCE_S16 SSCE_ERR_BAD_ARG = -1;
inline constexpr SSCE_S16 SSCE_ERR_NO_SESSION = -2;
inline constexpr SSCE_S16 SSCE_ERR_NO_LEXICON = -3;
inline constexpr SSCE_S16 SSCE_ERR_TOO_MANY = -4;
// A positive SSCE_CheckText result: a word of the text is misspelled.
inline constexpr SSCE_S16 SSCE_MISSPELLED = 1;

extern "C" {

// The folder of the user word lists of sessions opened from now on.
SSCE_S16 SSCE_SetMainLexPath(const char* path);
// Comma-separated file names inside the main lexicon folder; each one that
// exists is a UTF-8 word list (one word a line) accepted by the sessions
// opened from now on. Names that do not exist are skipped.
SSCE_S16 SSCE_SetUserLexFiles(const char* files);
// A new session id (0 or more), or an error when the dictionary cannot be
// loaded.
SSCE_S16 SSCE_OpenSession();
// 0 when every word of the text is spelled correctly, SSCE_MISSPELLED when
// one is not, an error for a bad session or text. Words are runs of
// letters, digits, apostrophes and inner hyphens.
SSCE_S16 SSCE_CheckText(SSCE_S16 session, const char* text);
// Writes the suggestions for a word into buffer, best first, each followed
// by a zero byte; the rest of the buffer is zero. A suggestion that does
// not fit ends the list. scores[i] ranks suggestion i (higher is better);
// at most score_count suggestions are written. depth is accepted for
// callers that tune the search; the dictionary's own search is used.
// Answers the number of suggestions written, or an error.
SSCE_S16 SSCE_Suggest(SSCE_S16 session, const char* word, int32_t depth, char* buffer,
                      int32_t buffer_size, int16_t* scores, int32_t score_count);
SSCE_S16 SSCE_CloseSession(SSCE_S16 session);
// Ends the process's use of the kit: every session still open is closed.
SSCE_S16 SSCE_Terminate();
// Checks the text of an edit control from the start of its selection to
// its end (to the end of the text when nothing is selected): 0 when all of
// it is correct, SSCE_MISSPELLED when a word is not, an error for a null
// window. options and max_suggestions are accepted for interface
// compatibility.
SSCE_S16 SSCE_CheckCtrl(HWND control, int16_t options, int16_t max_suggestions);

}  // extern "C"

#endif  // PLATFORM_SPELL_SSCE_API_H_
