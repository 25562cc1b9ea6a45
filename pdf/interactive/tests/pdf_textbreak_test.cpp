#include "pdf/interactive/pdf_textbreak.h"

#include <gtest/gtest.h>

namespace {

struct ClassCase {
  KL_UINT32 character;
  KL_UINT32 classes;
};

constexpr KL_UINT32 kOpenPunct = PDFVT_CLASS_OPEN_BRACKET | PDFVT_CLASS_PUNCTUATION;
constexpr KL_UINT32 kCurrency = PDFVT_CLASS_CURRENCY | PDFVT_CLASS_PREFIX;
constexpr KL_UINT32 kPunctConnector = PDFVT_CLASS_PUNCTUATION | PDFVT_CLASS_CONNECTOR;

const ClassCase kClassCases[] = {
    {u'A', PDFVT_CLASS_LATIN},
    {u'z', PDFVT_CLASS_LATIN},
    {u'0', PDFVT_CLASS_DIGIT},
    {u' ', PDFVT_CLASS_SPACE},
    {0x3000, PDFVT_CLASS_SPACE},
    {u'(', kOpenPunct},
    {u'[', kOpenPunct},
    {u'{', kOpenPunct},
    {0x01, kOpenPunct},
    {0x03, kOpenPunct},
    {0x02, PDFVT_CLASS_PUNCTUATION},
    {0x04, PDFVT_CLASS_PUNCTUATION},
    {0x05, 0},
    {0x06, PDFVT_CLASS_CONNECTOR},
    {u')', kPunctConnector & ~PDFVT_CLASS_CONNECTOR},
    {u'\'', kPunctConnector},
    {u',', kPunctConnector},
    {u'/', kPunctConnector},
    {u'!', PDFVT_CLASS_PUNCTUATION},
    {u'$', kCurrency},
    {u'#', 0},
    {0x7F, 0},
    {0x0080, PDFVT_CLASS_PUNCTUATION | kCurrency},
    {0x0095, 0},
    {0x00A3, kCurrency},
    {0x00C0, PDFVT_CLASS_LATIN},
    {0x024F, PDFVT_CLASS_LATIN},
    {0x0250, 0},
    {0x2116, PDFVT_CLASS_PREFIX},
    {0x20AC, kCurrency},
    {0x3005, PDFVT_CLASS_PUNCTUATION | PDFVT_CLASS_CJK},
    {0x300C, kOpenPunct},
    {0x300D, PDFVT_CLASS_PUNCTUATION},
    {0x3014, kOpenPunct},
    {0x3041, PDFVT_CLASS_CJK},
    {0x65E5, PDFVT_CLASS_CJK},
    {0x9FBF, PDFVT_CLASS_CJK},
    {0x9FC0, 0},
    {0xAC00, PDFVT_CLASS_CJK},
    {0xFF08, kOpenPunct},
    {0xFF21, PDFVT_CLASS_LATIN},
    {0xFF62, kOpenPunct},
    {0xFF66, PDFVT_CLASS_CJK},
    {0xFF9E, PDFVT_CLASS_PUNCTUATION},
    {0xFFE5, kCurrency},
    {0x20000, PDFVT_CLASS_CJK},
    {0x2FA1F, PDFVT_CLASS_CJK},
};

TEST(TextBreakTest, CharacterClasses) {
  for (const ClassCase& c : kClassCases)
    EXPECT_EQ(PDF_GetTextCharClasses(c.character), c.classes) << std::hex << c.character;
}

TEST(TextBreakTest, AsciiFlagWords) {
  EXPECT_EQ(PDF_GetAsciiCharFlags(u'a'), PDFVT_ASCII_LATIN);
  EXPECT_EQ(PDF_GetAsciiCharFlags(u'5'), PDFVT_ASCII_DIGIT);
  EXPECT_EQ(PDF_GetAsciiCharFlags(u'$'), PDFVT_ASCII_DOLLAR);
  EXPECT_EQ(PDF_GetAsciiCharFlags(u'('), PDFVT_ASCII_OPEN_BRACKET | PDFVT_ASCII_PUNCTUATION);
  EXPECT_EQ(PDF_GetAsciiCharFlags(u'.'), PDFVT_ASCII_PUNCTUATION | PDFVT_ASCII_CONNECTOR);
  EXPECT_EQ(PDF_GetAsciiCharFlags(0x06), PDFVT_ASCII_CONNECTOR);
  EXPECT_EQ(PDF_GetAsciiCharFlags(u' '), 0u);
  EXPECT_EQ(PDF_GetAsciiCharFlags(0x80), 0u);
}

struct BreakRuleCase {
  KL_UINT32 before;
  KL_UINT32 after;
  bool allowed;
};

const BreakRuleCase kBreakRuleCases[] = {
    // Letters and digits run together.
    {u'a', u'b', false},
    {u'c', u'1', false},
    {u'1', u'x', false},
    // Never before a space, punctuation or a connector, never after a
    // connector.
    {u'a', u' ', false},
    {u'a', u'!', false},
    {0x65E5, 0x3001, false},
    {u'a', u'(', false},
    {u',', u'b', false},
    {u'\'', u's', false},
    {0x06, u'a', false},
    {0x06, 0x65E5, false},
    // After a space or punctuation.
    {u' ', u'a', true},
    {u'!', u'a', true},
    {u')', u'a', true},
    {0x3000, u'a', true},
    {u' ', u'$', true},
    // Prefix symbols bind to what follows.
    {u'$', u'5', false},
    {0x2116, u'1', false},
    {0x20AC, 0x65E5, false},
    {u'5', u'$', true},
    {u'a', 0x2116, true},
    // CJK on either side.
    {u'a', 0x65E5, true},
    {0x65E5, u'a', true},
    {0x65E5, 0x672C, true},
    {0xAC00, u'#', true},
    // Anything else does not break.
    {u'#', u'%', false},
    {u'a', u'#', false},
};

TEST(TextBreakTest, BreakRule) {
  for (const BreakRuleCase& c : kBreakRuleCases) {
    EXPECT_EQ(PDF_IsTextBreakAllowed(c.before, c.after), c.allowed)
        << std::hex << c.before << " " << c.after;
  }
}

}  // namespace
