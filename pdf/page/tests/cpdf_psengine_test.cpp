#include "pdf/page/functions/cpdf_psengine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using Floats = std::vector<KL_FLOAT>;

constexpr KL_FLOAT kInf = std::numeric_limits<KL_FLOAT>::infinity();

bool ParseText(CPDF_PSEngine& engine, const std::string& text) {
  return engine.Parse(reinterpret_cast<const KL_BYTE*>(text.data()),
                      static_cast<KL_UINT32>(text.size()));
}

// The stack from bottom to top.
Floats StackOf(CPDF_PSEngine& engine) {
  Floats values(engine.GetStackSize());
  for (size_t i = values.size(); i-- > 0;) values[i] = engine.Pop();
  return values;
}

// Equal sizes, and each value equal (infinities included) or within 1e-5
// relative.
::testing::AssertionResult SameStack(const Floats& actual, const Floats& expected) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) {
    const KL_FLOAT a = actual[i], e = expected[i];
    same = a == e || std::fabs(a - e) <= 1e-5f * std::fmax(1.0f, std::fabs(e));
  }
  if (same) return ::testing::AssertionSuccess();
  auto text = [](const Floats& v) {
    std::string out;
    for (KL_FLOAT f : v) out += std::to_string(f) + " ";
    return out;
  };
  return ::testing::AssertionFailure() << "stack " << text(actual) << "expected " << text(expected);
}

// Codes of every operator a program names, nested blocks included.
void CollectOperators(const CPDF_PSProgram& program, std::set<KL_INT32>& codes) {
  for (const CPDF_PSProgram::Item& item : program.GetItems()) {
    if (item.code == PSOP_PROC) {
      CollectOperators(*item.block, codes);
    } else if (item.code != PSOP_CONST) {
      codes.insert(item.code);
    }
  }
}

struct RunCase {
  const char* program;
  Floats expected;  // the stack afterwards, bottom first
  bool completes = true;
};

// Each program starts on an empty stack.
const RunCase kRunCases[] = {
    {"{ 2 3 add }", {5}},
    {"{ 2 3 sub }", {-1}},
    {"{ 2.5 4 mul }", {10}},
    {"{ 1 4 div }", {0.25f}},
    {"{ 1 0 div }", {kInf}},
    {"{ -1 0 div }", {-kInf}},
    {"{ 7 2 idiv -7 2 idiv 7.9 2.9 idiv }", {3, -3, 3}},
    {"{ 7 0 idiv 7 0.5 idiv }", {0, 0}},
    {"{ -2147483648 -1 idiv }", {2147483648.0f}},
    {"{ 7 3 mod -7 3 mod 7 -3 mod 7 0 mod -2147483648 -1 mod }", {1, -1, 1, 0, 0}},
    {"{ 3 neg -3 neg }", {-3, 3}},
    {"{ -2.5 abs 2.5 abs }", {2.5f, 2.5f}},
    {"{ 1.2 ceiling -1.2 ceiling 1.2 floor -1.2 floor }", {2, -1, 1, -2}},
    {"{ -2.5 round 2.5 round 2.4 round -2.4 round 1000000000 round }", {-3, 3, 2, -2, 1e9f}},
    {"{ 2.7 truncate -2.7 truncate 3.9 cvi -3.9 cvi }", {2, -2, 3, -3}},
    {"{ 100000000000 cvi -100000000000 cvi }", {2147483648.0f, -2147483648.0f}},
    {"{ 16 sqrt }", {4}},
    {"{ 90 sin 0 cos 180 cos }", {1, 1, -1}},
    {"{ 1 0 atan 0 -1 atan -1 0 atan 0 1 atan 1 1 atan }", {90, 180, 270, 0, 45}},
    {"{ 2 10 exp 4 0.5 exp }", {1024, 2}},
    {"{ 1 ln 100 log }", {0, 2}},
    {"{ 2.5 cvr }", {2.5f}},
    {"{ 1 1 eq 1 2 eq 1 2 ne 1 1 ne }", {1, 0, 1, 0}},
    {"{ 2 1 gt 1 1 gt 1 1 ge 0 1 ge }", {1, 0, 1, 0}},
    {"{ 1 2 lt 1 1 lt 1 1 le 2 1 le }", {1, 0, 1, 0}},
    {"{ 12 10 and 12 10 or 12 10 xor }", {8, 14, 6}},
    {"{ 5 not 0 not 1 not }", {0, 1, 0}},
    {"{ 1 4 bitshift 16 -2 bitshift -16 -2 bitshift 1 33 bitshift 5 0 bitshift }",
     {16, 4, -4, 2, 5}},
    {"{ true false }", {1, 0}},
    {"{ 1 2 pop }", {1}},
    {"{ 1 2 exch }", {2, 1}},
    {"{ 7 dup }", {7, 7}},
    {"{ 1 2 3 2 copy }", {1, 2, 3, 2, 3}},
    {"{ 1 2 3 0 copy }", {1, 2, 3}},
    {"{ 1 2 -1 copy }", {1, 2}},
    {"{ 1 2 3 copy }", {1, 2}},
    {"{ 1 2 3 2 index }", {1, 2, 3, 1}},
    {"{ 1 2 3 3 index }", {1, 2, 3}},
    {"{ 1 2 3 -1 index }", {1, 2, 3}},
    {"{ 1 2 3 3 1 roll }", {3, 1, 2}},
    {"{ 1 2 3 3 -1 roll }", {2, 3, 1}},
    {"{ 1 2 3 3 0 roll }", {1, 2, 3}},
    {"{ 1 2 3 0 5 roll }", {1, 2, 3}},
    {"{ 1 2 3 4 1 roll }", {1, 2, 3}},
    {"{ 1 2 3 2 2147483647 roll }", {1, 3, 2}},
    {"{ 1 2 3 3 -2147483648 roll }", {3, 1, 2}},
    // Blocks and conditionals.
    {"{ 0.6 { 9 } if }", {}},
    {"{ 1 { 9 } if }", {9}},
    {"{ 1 { 8 } { 9 } ifelse }", {8}},
    {"{ 0 { 8 } { 9 } ifelse }", {9}},
    {"{ 1 { 1 { 7 } if 6 } if }", {7, 6}},
    {"{ 1 5 if 6 }", {1, 5}, false},
    {"{ 1 { 8 } 2 ifelse 6 }", {1, 2}, false},
    {"{ 0 { 1 5 if 6 } { 2 } ifelse 3 }", {2, 3}},
    {"{ 1 { 4 1 5 if 6 } { 2 } ifelse 3 }", {4, 1, 5, 3}},
    {"{ if }", {}, false},
    {"{ ifelse }", {}, false},
    {"{ { 1 } }", {}},
    {"{ 0 { 1 } { 2 } { 3 } ifelse }", {3}},
    {"{ 1 { 0 { 5 } if 1 { 1 { 6 } { 7 } ifelse } { 8 } ifelse } { 9 } ifelse 4 }", {6, 4}},
    {"{ 1 { 2 ifelse 3 } { 8 } ifelse 4 }", {2, 4}},
    {"{ 1 { 0 { 2 if 3 } { 5 } ifelse 6 } if 4 }", {5, 6, 4}},
    {"{ 1 { 1 { 2 if 3 } if 6 } if 4 }", {2, 6, 4}},
    // Stack limits and operands missing.
    {"{ add }", {0}},
    {"{ 5 sub }", {-5}},
    {"{ pop exch dup }", {0, 0, 0}},
    // Words that are not operators are read as numbers.
    {"{ ad 2 }", {0, 2}},
    {"{ 3.5x -.5 +4 }", {3.5f, -0.5f, 4}},
    {"{1{2}if}", {2}},
    {"{ 1 % comment }\n 2 }", {1, 2}},
};

TEST(PSEngineTest, RunsPrograms) {
  std::set<KL_INT32> covered;
  for (const RunCase& c : kRunCases) {
    CPDF_PSEngine engine;
    ASSERT_TRUE(ParseText(engine, c.program)) << c.program;
    CollectOperators(engine.GetMainProgram(), covered);
    EXPECT_EQ(engine.Execute(), c.completes) << c.program;
    EXPECT_TRUE(SameStack(StackOf(engine), c.expected)) << c.program;
  }
  // Every operator appears in the table.
  EXPECT_EQ(covered.size(), static_cast<size_t>(kPSOperatorCount));
}

TEST(PSEngineTest, NotANumberResults) {
  const char* programs[] = {"{ -1 sqrt }", "{ -1 ln }", "{ -1 log }", "{ -8 0.5 exp }",
                            "{ 0 0 div }"};
  for (const char* program : programs) {
    CPDF_PSEngine engine;
    ASSERT_TRUE(ParseText(engine, program));
    engine.Execute();
    ASSERT_EQ(engine.GetStackSize(), 1u);
    EXPECT_TRUE(std::isnan(engine.Pop())) << program;
  }
  // Not-a-number operands convert to the integer 0.
  CPDF_PSEngine engine;
  ASSERT_TRUE(ParseText(engine, "{ -1 sqrt cvi 0 0 div not 0 0 div 3 bitshift }"));
  engine.Execute();
  EXPECT_EQ(StackOf(engine), Floats({0, 1, 0}));
}

TEST(PSEngineTest, StackHoldsOneHundredValues) {
  std::string program = "{";
  for (int i = 1; i <= 101; ++i) program += " " + std::to_string(i);
  program += " }";
  CPDF_PSEngine engine;
  ASSERT_TRUE(ParseText(engine, program));
  EXPECT_TRUE(engine.Execute());
  Floats stack = StackOf(engine);
  ASSERT_EQ(stack.size(), 100u);
  EXPECT_EQ(stack.front(), 1);
  EXPECT_EQ(stack.back(), 100);

  // copy and dup cannot go past the top either; a value pushed onto a full
  // stack is lost before the operator sees it.
  const struct {
    int values;  // 1..values pushed first
    const char* tail;
    KL_UINT32 size;
    KL_FLOAT top;
  } full_cases[] = {
      {98, " 3 copy", 98, 98}, {98, " 2 copy", 100, 98},  {100, " dup", 100, 100},
      {99, " dup", 100, 99},   {100, " 0 index", 99, 99},
  };
  for (const auto& c : full_cases) {
    std::string text = "{";
    for (int i = 1; i <= c.values; ++i) text += " " + std::to_string(i);
    text += c.tail;
    text += " }";
    CPDF_PSEngine full;
    ASSERT_TRUE(ParseText(full, text));
    full.Execute();
    EXPECT_EQ(full.GetStackSize(), c.size) << c.values << c.tail;
    EXPECT_EQ(full.Pop(), c.top) << c.values << c.tail;
  }
}

TEST(PSEngineTest, PushPopAndReset) {
  CPDF_PSEngine engine;
  EXPECT_EQ(engine.Pop(), 0);
  engine.Push(3);
  engine.Push(4);
  EXPECT_EQ(engine.GetStackSize(), 2u);
  engine.Reset();
  EXPECT_EQ(engine.GetStackSize(), 0u);
  EXPECT_EQ(engine.Pop(), 0);
}

TEST(PSEngineTest, ParseFailures) {
  const struct {
    std::string text;
    bool parses;
  } cases[] = {
      {"{ 1 2 add }", true},
      {"{ }", true},
      {"{ 1 } trailing words { are not read", true},
      {"", false},
      {"1 2 add }", false},
      {"add", false},
      {"{ 1 2 add", false},
      {"{ 1 { 2 }", false},
      {std::string(100, '{') + std::string(100, '}'), true},
      {std::string(101, '{') + std::string(101, '}'), false},
      {std::string(200000, '{'), false},
  };
  for (const auto& c : cases) {
    CPDF_PSEngine engine;
    EXPECT_EQ(ParseText(engine, c.text), c.parses) << c.text.substr(0, 40);
    if (!c.parses) {
      EXPECT_TRUE(engine.GetMainProgram().IsEmpty());
    }
  }
}

TEST(PSEngineTest, OperatorNames) {
  EXPECT_STREQ(PDF_PSOperatorName(PSOP_ADD), "add");
  EXPECT_STREQ(PDF_PSOperatorName(PSOP_ROLL), "roll");
  EXPECT_STREQ(PDF_PSOperatorName(PSOP_IFELSE), "ifelse");
  EXPECT_EQ(PDF_PSOperatorName(PSOP_PROC), nullptr);
  EXPECT_EQ(PDF_PSOperatorName(-1), nullptr);
}

}  // namespace
