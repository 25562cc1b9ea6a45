// Token kinds of the script lexer, the token record and the texts that
// messages show for tokens. The kind numbers are shared with the syntax tree,
// where they serve as operator codes; kinds the scan never produces (8, 9,
// 12-15, 17, 57) exist only as such codes.
#ifndef JS_ENGINE_JS_TOKEN_H_
#define JS_ENGINE_JS_TOKEN_H_

#include <cstddef>
#include <cstdint>

struct JSString;

enum JSTokenKind : int {
  kTokReserved = 0,
  kTokLParen = 1,
  kTokRParen = 2,
  kTokLBracket = 3,
  kTokRBracket = 4,
  kTokLBrace = 5,
  kTokRBrace = 6,
  kTokColon = 7,
  kTokUnaryMinus = 8,  // operator code of unary minus
  kTokUnaryPlus = 9,   // operator code of unary plus
  kTokSemicolon = 10,
  kTokEOF = 11,
  kTokIndex = 12,          // operator code of an index expression
  kTokCall = 13,           // "CALL": operator code of a call
  kTokArrayLiteral = 14,   // operator code of an array literal
  kTokObjectLiteral = 15,  // operator code of object and function literals
  kTokComma = 16,
  kTokUnused17 = 17,
  kTokLess = 18,
  kTokGreater = 19,
  kTokLessEqual = 20,
  kTokGreaterEqual = 21,
  kTokEqual = 22,
  kTokNotEqual = 23,
  kTokIdentical = 24,
  kTokNotIdentical = 25,
  kTokShl = 26,
  kTokShr = 27,
  kTokShlAssign = 28,
  kTokShrAssign = 29,
  kTokUshr = 30,
  kTokUshrAssign = 31,
  kTokPlus = 32,
  kTokMinus = 33,
  kTokPlusAssign = 34,
  kTokMinusAssign = 35,
  kTokStar = 36,
  kTokSlash = 37,
  kTokPercent = 38,
  kTokStarAssign = 39,
  kTokSlashAssign = 40,
  kTokPercentAssign = 41,
  kTokAnd = 42,
  kTokOr = 43,
  kTokXor = 44,
  kTokAndAssign = 45,
  kTokOrAssign = 46,
  kTokXorAssign = 47,
  kTokAssign = 48,
  kTokNot = 49,
  kTokTilde = 50,
  kTokPlusPlus = 51,
  kTokMinusMinus = 52,
  kTokDot = 53,
  kTokQuestion = 54,
  kTokAndAnd = 55,
  kTokOrOr = 56,
  kTokInt64 = 57,
  kTokIdentifier = 58,
  kTokString = 59,
  kTokRegExp = 60,
  kTokNumber = 61,
  // Keywords, in table order.
  kTokBreak = 62,
  kTokCase,
  kTokContinue,
  kTokDefault,
  kTokDelete,
  kTokDo,
  kTokElse,
  kTokExport,
  kTokFalse,
  kTokFor,
  kTokFunction,
  kTokIf,
  kTokImport,
  kTokIn,
  kTokNew,
  kTokNull,
  kTokReturn,
  kTokSwitch,
  kTokThis,
  kTokTrue,
  kTokTypeof,
  kTokVar,
  kTokVoid,
  kTokWhile,
  kTokWith,
  kTokCatch,
  kTokClass,
  kTokConst,
  kTokDebugger,
  kTokEnum,
  kTokExtends,
  kTokFinally,
  kTokSuper,
  kTokThrow,
  kTokTry,
  kTokAbstract,
  kTokBoolean,
  kTokByte,
  kTokChar,
  kTokDouble,
  kTokFinal,
  kTokFloat,
  kTokGoto,
  kTokImplements,
  kTokInstanceof,
  kTokInt,
  kTokInterface,
  kTokLong,
  kTokNative,
  kTokPackage,
  kTokPrivate,
  kTokProtected,
  kTokPublic,
  kTokShort,
  kTokStatic,
  kTokSynchronized,
  kTokThrows,
  kTokTransient = 119,
  kTokKindCount = 120
};

constexpr int kJSKeywordCount = 58;

// A scanned token. Records live on the collected heap and are recycled
// through the parser's free list.
struct JSToken {
  JSToken* next;                   // the look-ahead after this token, or null
  const char16_t* position;        // first code unit in the text
  const char16_t* lineTerminator;  // last line terminator before it, or null
  int32_t line;                    // the lexer's line when the token began
  int kind;
  union {
    JSString* string;  // identifiers, strings, regular expressions
    double number;     // numeric literals
  } value;
};

// The keyword of this text, or 0. Case-sensitive.
int JSToken_Keyword(const char16_t* text, size_t length);

// The text of the token-name table for a kind, or null for a kind without
// text. Static storage.
const char16_t* JSToken_KindText(int kind);

// The name that messages show for a kind: its table text, or "TOK" and the
// number for a kind without one. Every call gets its own text: static
// storage or a new block of the collected heap. Never null.
const char16_t* TokenKindName(int kind);

// The text that messages show for a token: an identifier's name, a string
// or regular expression between double quotes (not escaped), a number as
// "%ld" when it is a 32-bit integer and "%g" otherwise, any other token its
// kind name. Every call gets its own text (collected heap or static); never
// null.
const char16_t* TokenText(const JSToken* token);

#endif  // JS_ENGINE_JS_TOKEN_H_
