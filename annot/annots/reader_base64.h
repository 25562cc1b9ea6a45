// Base64 of the annotation clipboard: the standard alphabet with "="
// fill characters and no line breaks.
#ifndef ANNOT_ANNOTS_READER_BASE64_H_
#define ANNOT_ANNOTS_READER_BASE64_H_

#include <string>
#include <string_view>

std::string Base64Encode(std::string_view bytes);
// Decodes groups of four characters. Decoding stops, keeping what it
// decoded before, at a group holding a character that is neither in the
// alphabet nor "="; a short last group, a "=" followed by another
// character, or three or more "=" in a group give no data at all.
std::string Base64Decode(std::string_view text);

#endif  // ANNOT_ANNOTS_READER_BASE64_H_
