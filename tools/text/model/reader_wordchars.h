// Which UTF-16 units make up words in page text.
#ifndef TOOLS_TEXT_MODEL_READER_WORDCHARS_H_
#define TOOLS_TEXT_MODEL_READER_WORDCHARS_H_

// A letter (general categories L*) or decimal digit (Nd) below U+0100.
// Units from U+0100 up are never alphanumeric here.
bool Reader_IsAlphaNumeric(char16_t unit);
// An alphanumeric unit, "." or "-".
bool Reader_IsWordChar(char16_t unit);

#endif  // TOOLS_TEXT_MODEL_READER_WORDCHARS_H_
