// The lexer's tokens, the code the generator lays out, and the nesting bound.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "xfa/formcalc/cformcalc_lexer.h"
#include "xfa/formcalc/fm_compile.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/tests/fm_assembler.h"

namespace {

class NullKey : public CFormcalc_RuntimeKey {
 public:
  void* GetOwnerHandle() override { return nullptr; }
};

// Tokens as "kind" or "kind:text", blank separated, up to the end.
std::string Tokens(const std::u16string& source) {
  FM_InitTokenNames();
  CFormcalc_Lexer lexer(nullptr, source.c_str());
  std::string out;
  for (int i = 0; i < 50; ++i) {
    CFormcalc_Token* token = lexer.NextToken();
    if (!out.empty()) out += " ";
    out += std::to_string(token->kind);
    if (token->kind == FM_TOK_IDENTIFIER || token->kind == FM_TOK_STRING ||
        token->kind == FM_TOK_NUMBER) {
      out += ":" + U8(FM_TokenText(*token));
    }
    if (token->line != 1) out += "@" + std::to_string(token->line);
    if (token->kind == FM_TOK_EOF || token->kind == FM_TOK_NONE) break;
  }
  if (!lexer.ErrorText().empty()) out += " | " + U8(lexer.ErrorText());
  return out;
}

TEST(FormcalcLexerTest, Tokens) {
  struct Case {
    const char16_t* source;
    const char* tokens;
  };
  const Case cases[] = {
      {u"x = 1 ; note", "60:x 37 69:1.000000 70"},
      {u"x = 1 // note", "60:x 37 69:1.000000 70"},
      {u"IF (A) THEN B ENDIF", "0 50 60:A 51 1 60:B 4 70"},
      {u"$form.x", "60:$form 55 60:x 70"},
      {u"!data", "60:!data 70"},
      {u".5", "69:0.500000 70"},
      {u"a.5", "60:a 69:0.500000 70"},
      {u"1.5.2", "69:1.500000 69:0.200000 70"},
      {u"1e3 2E-1", "69:1000.000000 69:0.200000 70"},
      {u"a..b .# .* . ", "60:a 56 60:b 57 58 55 70"},
      {u"<= <> < >= > == = | & + - * / ( ) [ ] ,",
       "42 41 44 43 45 40 37 38 39 46 47 48 49 50 51 52 53 54 70"},
      {u"eq ne le ge lt gt and or not", "8 9 10 11 12 13 6 5 7 70"},
      {u"true false null nan infinity print", "67 68 15 16 17 72 70"},
      {u"a eof b", "60:a 70"},
      {u"a\nb ; c\nd", "60:a 60:b@2 60:d@3 70@3"},
      {u"\"say \"\"hi\"\"\"", "65:say \"hi\" 70"},
      {u"\"\\u0041\"", "65:A 70"},
      {u"\"\\u41\"", "65:\\u41 70"},
      {u"\"\\U0001F600\" x", "65:\xef\x98\x80 60:x 70"},
      {u"\"\\u00412\"", "65:A2 70"},
      {u"\"a\\\"b\"", "65:a\\\"b 70"},
      {u"\"a\nb\" c", "65:a\nb 60:c 70"},
      {u"\"open", "65:open 70"},
      {u"12abc", "71 | anonymous(1): Error 1001:bad suffix on number\n"},
      {u"#", "71 | anonymous(1): Error 1004:invalidate char '#'\n"},
      {u"\u00e9", "71 | anonymous(1): Error 1004:invalidate char '\xc3\xa9'\n"},
      {u"a \u0001", "60:a 71 | anonymous(1): Error 1000:unsupported char '\x01'\n"},
      {u"\"\u00e9\"", "65:\xc3\xa9 70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.source));
    EXPECT_EQ(Tokens(c.source), c.tokens);
  }
}

TEST(FormcalcLexerTest, UnsupportedUnitStaysPut) {
  FM_InitTokenNames();
  CFormcalc_Lexer lexer(nullptr, u"\u0002x");
  EXPECT_EQ(lexer.NextToken()->kind, FM_TOK_NONE);
  EXPECT_EQ(lexer.NextToken()->kind, FM_TOK_NONE);  // the same unit again
  EXPECT_EQ(lexer.ErrorCode(), 1000);
  EXPECT_EQ(U8(FM_TokenText(*lexer.CurrentToken())), "");
}

class FormcalcCompileTest : public testing::Test {
 protected:
  void SetUp() override { context_ = FM_CreateContext(&key_); }
  void TearDown() override { FM_DestroyContext(&key_); }

  std::string Listing(const std::u16string& source) {
    std::string listing;
    std::u16string errors;
    EXPECT_TRUE(FM_CompileScript(context_, source, &listing, &errors)) << U8(errors);
    return listing;
  }

  NullKey key_;
  CFormcalc_Context* context_ = nullptr;
};

TEST_F(FormcalcCompileTest, StatementListings) {
  EXPECT_EQ(Listing(u"1 + 2"),
            "0000 (1) LOAD_NUMBER r2, 1\n"
            "0004 (1) LOAD_NUMBER r3, 2\n"
            "0008 (1) ADD r2, r3, r1\n"
            "0012 (1) SET_RESULT r1\n"
            "0014 (1) NOP_END\n"
            "0015 (1) END\n");
  EXPECT_EQ(Listing(u"if (0) then 5 endif"),
            "0000 (1) LOAD_NUMBER r1, 0\n"
            "0004 (1) JUMP_IF_FALSE -> 0015, r1\n"
            "0007 (1) PUSH_SCOPE\n"
            "0008 (1) LOAD_NUMBER r2, 5\n"
            "0012 (1) SET_RESULT r2\n"
            "0014 (1) POP_SCOPE\n"
            "0015 (1) JUMP_IF_TRUE -> 0027, r1\n"
            "0018 (1) LOAD_NUMBER r4, 0\n"
            "0022 (1) MOVE r4, r3\n"
            "0025 (1) SET_RESULT r3\n"
            "0027 (1) NOP_END\n"
            "0028 (1) END\n");
  EXPECT_EQ(Listing(u"var x = 4"),
            "0000 (1) LOAD_NUMBER r1, 4\n"
            "0004 (1) DECLARE x\n"
            "0006 (1) STORE_NAME r1, x\n"
            "0009 (1) SET_RESULT r1\n"
            "0011 (1) NOP_END\n"
            "0012 (1) END\n");
  EXPECT_EQ(Listing(u"func f() do endfunc"),
            "0000 (1) NOP_END\n"
            "0001 (1) END\n"
            "func f\n"
            "0000 (1) NOP_END\n"
            "0001 (1) END\n");
  EXPECT_EQ(Listing(u"var i = 0 for i = 5 downto 1 step 2 do i endfor"),
            "0000 (1) DECLARE i\n"
            "0002 (1) LOAD_NUMBER r1, 0\n"
            "0006 (1) STORE_NAME r1, i\n"
            "0009 (1) LOAD_NUMBER r2, 5\n"
            "0013 (1) STORE_NAME r2, i\n"
            "0016 (1) LOAD_NAME r4, i\n"
            "0019 (1) LOAD_NUMBER r6, 1\n"
            "0023 (1) MOVE r6, r5\n"
            "0026 (1) GE r4, r5, r3\n"
            "0030 (1) JUMP_IF_FALSE -> 0056, r3\n"
            "0033 (1) PUSH_SCOPE\n"
            "0034 (1) LOAD_NAME r7, i\n"
            "0037 (1) SET_RESULT r7\n"
            "0039 (1) POP_SCOPE\n"
            "0040 (1) LOAD_NAME r4, i\n"
            "0043 (1) LOAD_NUMBER r8, 2\n"
            "0047 (1) SUB r4, r8, r9\n"
            "0051 (1) STORE_NAME r9, i\n"
            "0054 (1) JUMP -> 0016\n"
            "0056 (1) NOP_END\n"
            "0057 (1) END\n");
  EXPECT_EQ(Listing(u"while (1) do if (2) then break endif endwhile"),
            "0000 (1) LOAD_NUMBER r1, 1\n"
            "0004 (1) MOVE r1, r2\n"
            "0007 (1) JUMP_IF_FALSE -> 0048, r2\n"
            "0010 (1) PUSH_SCOPE\n"
            "0011 (1) LOAD_NUMBER r3, 2\n"
            "0015 (1) JUMP_IF_FALSE -> 0033, r3\n"
            "0018 (1) PUSH_SCOPE\n"
            "0019 (1) LOAD_NUMBER r5, 0\n"
            "0023 (1) MOVE r5, r4\n"
            "0026 (1) SET_RESULT r4\n"
            "0028 (1) POP_SCOPE\n"
            "0029 (1) POP_SCOPE\n"
            "0030 (1) JUMP -> 0048\n"
            "0032 (1) POP_SCOPE\n"
            "0033 (1) JUMP_IF_TRUE -> 0045, r3\n"
            "0036 (1) LOAD_NUMBER r7, 0\n"
            "0040 (1) MOVE r7, r6\n"
            "0043 (1) SET_RESULT r6\n"
            "0045 (1) POP_SCOPE\n"
            "0046 (1) JUMP -> 0000\n"
            "0048 (1) NOP_END\n"
            "0049 (1) END\n");
  EXPECT_EQ(Listing(u"foreach v in (1, 2) do v endfor"),
            "0000 (1) PUSH_SCOPE\n"
            "0001 (1) DECLARE v\n"
            "0003 (1) LOAD_NUMBER r2, 1\n"
            "0007 (1) LOAD_NUMBER r3, 2\n"
            "0011 (1) LOAD_OBJECT r4, object 0\n"
            "0014 (1) CALL_METHOD r4, count, 2, r5, r2, r3\n"
            "0021 (1) LOAD_NUMBER r1, 0\n"
            "0025 (1) LOAD_NUMBER r6, 1\n"
            "0029 (1) LT r1, r5, r7\n"
            "0033 (1) JUMP_IF_FALSE -> 0060, r7\n"
            "0036 (1) CALL_METHOD r4, item, 3, r8, r1, r2, r3\n"
            "0044 (1) STORE_NAME r8, v\n"
            "0047 (1) PUSH_SCOPE\n"
            "0048 (1) LOAD_NAME r9, v\n"
            "0051 (1) SET_RESULT r9\n"
            "0053 (1) POP_SCOPE\n"
            "0054 (1) ADD r1, r6, r1\n"
            "0058 (1) JUMP -> 0029\n"
            "0060 (1) POP_SCOPE\n"
            "0061 (1) NOP_END\n"
            "0062 (1) END\n");
}

TEST_F(FormcalcCompileTest, ExpressionListings) {
  EXPECT_EQ(Listing(u"x = 5"),
            "0000 (1) LOAD_NUMBER r1, 5\n"
            "0004 (1) STORE_NAME r1, x\n"
            "0007 (1) SET_RESULT r1\n"
            "0009 (1) NOP_END\n"
            "0010 (1) END\n");
  EXPECT_EQ(Listing(u"a.b.c = 1"),
            "0000 (1) LOAD_NUMBER r1, 1\n"
            "0004 (1) LOAD_NAME_BASE r3, a\n"
            "0007 (1) GET_MEMBER r3, b, r2\n"
            "0011 (1) SET_MEMBER r2, c, r1\n"
            "0015 (1) SET_RESULT r1\n"
            "0017 (1) NOP_END\n"
            "0018 (1) END\n");
  EXPECT_EQ(Listing(u"a[2] = 1"),
            "0000 (1) LOAD_NUMBER r1, 1\n"
            "0004 (1) LOAD_NUMBER r3, 2\n"
            "0008 (1) LOAD_NUMBER r4, 0\n"
            "0012 (1) LOAD_BOOLEAN r5, 0\n"
            "0016 (1) RESOLVE r2, a, r4, r3, r5, r6\n"
            "0023 (1) SET_ACCESSOR r6, r1, a\n"
            "0027 (1) SET_RESULT r1\n"
            "0029 (1) NOP_END\n"
            "0030 (1) END\n");
  EXPECT_EQ(Listing(u"a[*]"),
            "0000 (1) LOAD_NUMBER r3, 0\n"
            "0004 (1) LOAD_NUMBER r4, 1\n"
            "0008 (1) LOAD_BOOLEAN r5, 0\n"
            "0012 (1) RESOLVE r2, a, r4, r3, r5, r1\n"
            "0019 (1) SET_RESULT r1\n"
            "0021 (1) NOP_END\n"
            "0022 (1) END\n");
  EXPECT_EQ(Listing(u"a[-1]"),
            "0000 (1) LOAD_NUMBER r6, 1\n"
            "0004 (1) NEGATE r6, r3\n"
            "0007 (1) LOAD_NUMBER r4, 0\n"
            "0011 (1) LOAD_BOOLEAN r5, 1\n"
            "0015 (1) RESOLVE r2, a, r4, r3, r5, r1\n"
            "0022 (1) SET_RESULT r1\n"
            "0024 (1) NOP_END\n"
            "0025 (1) END\n");
  EXPECT_EQ(Listing(u"sum(1, 2)"),
            "0000 (1) LOAD_NUMBER r2, 1\n"
            "0004 (1) LOAD_NUMBER r3, 2\n"
            "0008 (1) CALL sum, 2, r1, r2, r3\n"
            "0014 (1) SET_RESULT r1\n"
            "0016 (1) NOP_END\n"
            "0017 (1) END\n");
  EXPECT_EQ(Listing(u"obj.m()"),
            "0000 (1) LOAD_NAME_BASE r2, obj\n"
            "0003 (1) CALL_METHOD r2, m, 0, r1\n"
            "0008 (1) SET_RESULT r1\n"
            "0010 (1) NOP_END\n"
            "0011 (1) END\n");
}

}  // namespace
