// Tokens of a resource script (.rcs, UTF-8, no preprocessor): names,
// numbers (decimal or 0x hex), strings with \n \t \" \\ \xNNNN escapes, and
// the punctuation , | { } = ; "//" starts a comment to the end of the line.
#ifndef PLATFORM_RESOURCES_RESCOMP_RCS_LEXER_H_
#define PLATFORM_RESOURCES_RESCOMP_RCS_LEXER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

enum class TokenKind { kName, kNumber, kString, kPunct, kEnd };

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;       // names and punctuation as written
  int64_t number = 0;     // kNumber
  std::u16string string;  // kString, escapes resolved
  int line = 0;
  int column = 0;
};

// Splits the script into tokens. On an error fills *error with
// "line:column: message" and answers false.
bool Tokenize(const std::string& text, std::vector<Token>* tokens, std::string* error);

}  // namespace rescomp

#endif  // PLATFORM_RESOURCES_RESCOMP_RCS_LEXER_H_
