// Character classes and the line-break rule of variable text.
#ifndef PDF_INTERACTIVE_PDF_TEXTBREAK_H_
#define PDF_INTERACTIVE_PDF_TEXTBREAK_H_

#include "base/kl_types.h"

// Class bits answered by PDF_GetTextCharClasses. A character may be in
// several classes (an opening bracket is also punctuation).
constexpr KL_UINT32 PDFVT_CLASS_LATIN = 1u << 0;
constexpr KL_UINT32 PDFVT_CLASS_DIGIT = 1u << 1;
constexpr KL_UINT32 PDFVT_CLASS_SPACE = 1u << 2;
constexpr KL_UINT32 PDFVT_CLASS_OPEN_BRACKET = 1u << 3;
constexpr KL_UINT32 PDFVT_CLASS_PUNCTUATION = 1u << 4;
constexpr KL_UINT32 PDFVT_CLASS_CONNECTOR = 1u << 5;
constexpr KL_UINT32 PDFVT_CLASS_CURRENCY = 1u << 6;
constexpr KL_UINT32 PDFVT_CLASS_PREFIX = 1u << 7;
constexpr KL_UINT32 PDFVT_CLASS_CJK = 1u << 8;

// The flag words of the ASCII table (codes below 128).
constexpr KL_UINT32 PDFVT_ASCII_LATIN = 1;
constexpr KL_UINT32 PDFVT_ASCII_DIGIT = 2;
constexpr KL_UINT32 PDFVT_ASCII_OPEN_BRACKET = 4;
constexpr KL_UINT32 PDFVT_ASCII_PUNCTUATION = 8;
constexpr KL_UINT32 PDFVT_ASCII_DOLLAR = 16;
constexpr KL_UINT32 PDFVT_ASCII_CONNECTOR = 32;

// The ASCII flag word of a code below 128; 0 for any other code.
KL_UINT32 PDF_GetAsciiCharFlags(KL_UINT32 character);

// Every class the character belongs to, as PDFVT_CLASS_* bits. Never fails.
KL_UINT32 PDF_GetTextCharClasses(KL_UINT32 character);

// Whether a line may break between before and after.
bool PDF_IsTextBreakAllowed(KL_UINT32 before, KL_UINT32 after);
// The same rule on the classes of the two characters, for callers that
// walk text and classify each character once.
bool PDF_IsTextBreakAllowedByClasses(KL_UINT32 before_classes, KL_UINT32 after_classes);

#endif  // PDF_INTERACTIVE_PDF_TEXTBREAK_H_
