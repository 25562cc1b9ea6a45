// Golden instruction sequences for small programs, grouped by construct.
// Each expected listing was worked out by hand from the instruction sizes
// and the code each node emits (registers numbered from 1, never reused;
// jump operands shown as absolute targets), not taken from the compiler.
#include <gtest/gtest.h>

#include <string>

#include "js/engine/js_compiler.h"
#include "js/engine/js_ircode.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/tests/js_code_listing.h"
#include "js/engine/tests/js_parse_dump.h"

namespace js_compiler_golden_test {

using js_code_listing::CodeListing;

// The source text of a parsed snippet reads back, except the forms written
// on purpose in a way the parser refuses ("TOK" operators, backslashes, a
// called function literal written without its parentheses at the start of a
// statement).
void ExpectSourceTextReparses(const std::string& utf8, const JSPtrArray& statements) {
  JSOutBuffer buffer;
  for (size_t i = 0; i < statements.Count(); ++i)
    ASSERT_TRUE(static_cast<TopStatement*>(statements[i])->ToBuffer(&buffer)) << utf8;
  std::u16string written(reinterpret_cast<const char16_t*>(buffer.Data()), buffer.Size() / 2);
  if (written.find(u"TOK") != std::u16string::npos || written.find(u'\\') != std::u16string::npos ||
      written.rfind(u"function (", 0) == 0)
    return;
  js_parse_dump::ParseResult again = js_parse_dump::ParseUnits(written, false);
  EXPECT_FALSE(again.failed) << utf8 << "\n"
                             << js_parse_dump::Narrow(written.data(), written.size()) << "\n"
                             << again.message;
}

// The program's code (nested < 0) or the code of its first nested function.
std::string GoldenListing(const std::string& utf8, bool nested) {
  std::u16string text = js_parse_dump::Widen(utf8);
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  if (parser.ParseProgram(&statements, &error))
    return "parse error: " + js_parse_dump::Narrow(error.message);
  ExpectSourceTextReparses(utf8, statements);
  FunctionDefinition* program = JSCompile_Program(&statements, text.data(), text.size(), &error);
  if (!program) return "compile error: " + js_parse_dump::Narrow(error.message);
  if (!nested) return CodeListing(program);
  if (program->nestedFunctions.Count() == 0) return "no nested function";
  return CodeListing(static_cast<const FunctionDefinition*>(program->nestedFunctions[0]));
}

struct GoldenCase {
  const char* source;
  const char* code;
};

void CheckCases(const GoldenCase* cases, size_t count, bool nested) {
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(GoldenListing(cases[i].source, nested), cases[i].code) << cases[i].source;
}

TEST(CompilerGolden, Literals) {
  const GoldenCase cases[] = {
      {"1.5", "IRnumber 1, 1.5; IRimpret 1; IRret; IRend"},
      {"0.1", "IRnumber 1, 0.1; IRimpret 1; IRret; IRend"},
      {"123456789", "IRnumber 1, 1.23457e+08; IRimpret 1; IRret; IRend"},
      {"1e21", "IRnumber 1, 1e+21; IRimpret 1; IRret; IRend"},
      {"0x10", "IRnumber 1, 16; IRimpret 1; IRret; IRend"},
      {"'s'", "IRstring 1, 's'; IRimpret 1; IRret; IRend"},
      {"\"a'b\"", "IRstring 1, 'a'b'; IRimpret 1; IRret; IRend"},
      {"''", "IRstring 1, ''; IRimpret 1; IRret; IRend"},
      {"true", "IRboolean 1, 1; IRimpret 1; IRret; IRend"},
      {"false", "IRboolean 1, 0; IRimpret 1; IRret; IRend"},
      {"this", "IRthis 1; IRimpret 1; IRret; IRend"},
      {"null", "IRnull 1; IRimpret 1; IRret; IRend"},
      {"x", "IRgetscope 1, 'x', hash=120; IRimpret 1; IRret; IRend"},
      // Values that nobody reads emit nothing and take no register.
      {"1; 'a'; true; this; null; x; 2", "IRnumber 1, 2; IRimpret 1; IRret; IRend"},
      {"", "IRret; IRend"},
      {";", "IRret; IRend"},
      {"1; ;", "IRret; IRend"},
      {"f = function () {}", "IRobject 1, <object>; IRputscope 1, 'f'; IRimpret 1; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, ArrayAndObjectLiterals) {
  const GoldenCase cases[] = {
      {"0, []",
       "IRgetscope 2, 'Array', hash=1873308812; IRnew 1,2, argc=0, argv=0; IRimpret 1; "
       "IRret; IRend"},
      {"0, [5, 6]",
       "IRgetscope 2, 'Array', hash=1873308812; IRnumber 3, 5; IRnumber 4, 6; "
       "IRnew 1,2, argc=2, argv=3; IRimpret 1; IRret; IRend"},
      {"0, [x]",
       "IRgetscope 2, 'Array', hash=1873308812; IRnumber 3, 1; IRnew 1,2, argc=1, argv=3; "
       "IRgetscope 4, 'x', hash=120; IRputs 4, 1, '0'; IRimpret 1; IRret; IRend"},
      // The parser reads a lone comma as two holes.
      {"0, [,]",
       "IRgetscope 2, 'Array', hash=1873308812; IRundefined 3; IRundefined 4; "
       "IRnew 1,2, argc=2, argv=3; IRimpret 1; IRret; IRend"},
      {"0, [a, , b]",
       "IRgetscope 2, 'Array', hash=1873308812; IRgetscope 3, 'a', hash=97; IRundefined 4; "
       "IRgetscope 5, 'b', hash=98; IRnew 1,2, argc=3, argv=3; IRimpret 1; IRret; IRend"},
      // A literal is built even when its value is not used.
      {"0, []; 0",
       "IRgetscope 1, 'Array', hash=1873308812; IRnew 0,1, argc=0, argv=0; IRnumber 2, 0; "
       "IRimpret 2; IRret; IRend"},
      {"o = {}",
       "IRgetscope 2, 'Object', hash=455128620; IRnew 1,2, argc=0, argv=0; IRputscope 1, 'o'; "
       "IRimpret 1; IRret; IRend"},
      {"o = {a: 1}",
       "IRgetscope 2, 'Object', hash=455128620; IRnew 1,2, argc=0, argv=0; IRnumber 3, 1; "
       "IRputs 3, 1, 'a'; IRputscope 1, 'o'; IRimpret 1; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, UnaryOperators) {
  const GoldenCase cases[] = {
      {"-x", "IRgetscope 1, 'x', hash=120; IRneg 1; IRimpret 1; IRret; IRend"},
      {"+x", "IRgetscope 1, 'x', hash=120; IRpos 1; IRimpret 1; IRret; IRend"},
      {"~x", "IRgetscope 1, 'x', hash=120; IRcom 1; IRimpret 1; IRret; IRend"},
      {"!x", "IRgetscope 1, 'x', hash=120; IRnot 1; IRimpret 1; IRret; IRend"},
      {"typeof x", "IRgetscope 1, 'x', hash=120; IRtypeof 1; IRimpret 1; IRret; IRend"},
      {"void x", "IRgetscope 1, 'x', hash=120; IRundefined 1; IRimpret 1; IRret; IRend"},
      {"-x; 0", "IRnumber 1, 0; IRimpret 1; IRret; IRend"},
      {"!f(); 0", "IRcallscope 0,'f', argc=0, argv=0; IRnumber 1, 0; IRimpret 1; IRret; IRend"},
      {"delete x", "IRdelscope 1, 'x'; IRimpret 1; IRret; IRend"},
      {"delete o.p", "IRgetscope 2, 'o', hash=111; IRdels 1, 2, 'p'; IRimpret 1; IRret; IRend"},
      {"delete a[0]",
       "IRgetscope 2, 'a', hash=97; IRnumber 3, 0; IRdel 1, 2, 3; IRimpret 1; IRret; IRend"},
      {"delete x; 0", "IRdelscope 0, 'x'; IRnumber 1, 0; IRimpret 1; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, BinaryOperators) {
  const struct {
    const char* op;
    const char* instruction;
  } operators[] = {
      {"+", "IRadd"},  {"-", "IRsub"},   {"*", "IRmul"},    {"/", "IRdiv"},
      {"%", "IRmod"},  {"<<", "IRshl"},  {">>", "IRshr"},   {">>>", "IRushr"},
      {"&", "IRand"},  {"|", "IRor"},    {"^", "IRxor"},    {"<", "IRclt"},
      {"<=", "IRcle"}, {">", "IRcgt"},   {">=", "IRcge"},   {"==", "IRceq"},
      {"!=", "IRcne"}, {"===", "IRcid"}, {"!==", "IRcnid"}, {"instanceof", "IRinstance"},
  };
  for (const auto& o : operators) {
    std::string op = o.op, ins = o.instruction;
    EXPECT_EQ(GoldenListing("a " + op + " b", false),
              "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'b', hash=98; " + ins +
                  " 1, 2, 3; IRimpret 1; IRret; IRend")
        << op;
    // The same identifier on both sides is read once.
    EXPECT_EQ(GoldenListing("a " + op + " a", false),
              "IRgetscope 2, 'a', hash=97; " + ins + " 1, 2, 2; IRimpret 1; IRret; IRend")
        << op;
    // An unused result evaluates neither identifier.
    EXPECT_EQ(GoldenListing("a " + op + " b; 0", false), "IRnumber 1, 0; IRimpret 1; IRret; IRend")
        << op;
  }
  const GoldenCase cases[] = {
      {"1 + 2", "IRnumber 2, 1; IRnumber 3, 2; IRadd 1, 2, 3; IRimpret 1; IRret; IRend"},
      // Only identifiers match: o.p is read twice.
      {"o.p + o.p",
       "IRgetscope 3, 'o', hash=111; IRgets 2, 3, 'p'; IRgetscope 5, 'o', hash=111; "
       "IRgets 4, 5, 'p'; IRadd 1, 2, 4; IRimpret 1; IRret; IRend"},
      {"a + b * c",
       "IRgetscope 2, 'a', hash=97; IRgetscope 4, 'b', hash=98; IRgetscope 5, 'c', hash=99; "
       "IRmul 3, 4, 5; IRadd 1, 2, 3; IRimpret 1; IRret; IRend"},
      {"f() + g(); 0",
       "IRcallscope 0,'f', argc=0, argv=0; IRcallscope 0,'g', argc=0, argv=0; IRnumber 1, 0; "
       "IRimpret 1; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, LogicalConditionalAndComma) {
  const GoldenCase cases[] = {
      {"a || b",
       "IRgetscope 1, 'a', hash=97; IRjt 11, 1; IRgetscope 1, 'b', hash=98; IRimpret 1; IRret; "
       "IRend"},
      {"a && b",
       "IRgetscope 1, 'a', hash=97; IRjf 11, 1; IRgetscope 1, 'b', hash=98; IRimpret 1; IRret; "
       "IRend"},
      // Unused: the left value still needs a register for the test.
      {"a || b; 0",
       "IRgetscope 1, 'a', hash=97; IRjt 7, 1; IRnumber 2, 0; IRimpret 2; IRret; IRend"},
      {"c ? a : b",
       "IRgetscope 1, 'c', hash=99; IRjf 13, 1; IRgetscope 1, 'a', hash=97; IRjmp 17; "
       "IRgetscope 1, 'b', hash=98; IRimpret 1; IRret; IRend"},
      {"c ? f() : g(); 0",
       "IRgetscope 1, 'c', hash=99; IRjf 14, 1; IRcallscope 0,'f', argc=0, argv=0; IRjmp 19; "
       "IRcallscope 0,'g', argc=0, argv=0; IRnumber 2, 0; IRimpret 2; IRret; IRend"},
      {"a, b", "IRgetscope 1, 'b', hash=98; IRimpret 1; IRret; IRend"},
      {"f(), b",
       "IRcallscope 0,'f', argc=0, argv=0; IRgetscope 1, 'b', hash=98; IRimpret 1; IRret; IRend"},
      {"assert(x)", "IRgetscope 1, 'x', hash=120; IRjt 9, 1; IRassert 1; IRimpret 1; IRret; IRend"},
      {"\n\nassert(x); 0",
       "IRgetscope 1, 'x', hash=120; IRjt 9, 1; IRassert 3; IRnumber 2, 0; IRimpret 2; IRret; "
       "IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, PropertiesCallsAndNew) {
  const GoldenCase cases[] = {
      {"o.p", "IRgetscope 2, 'o', hash=111; IRgets 1, 2, 'p'; IRimpret 1; IRret; IRend"},
      {"o.p.q",
       "IRgetscope 3, 'o', hash=111; IRgets 2, 3, 'p'; IRgets 1, 2, 'q'; IRimpret 1; IRret; "
       "IRend"},
      {"a[b]",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'b', hash=98; IRget 1, 2, 3; IRimpret 1; "
       "IRret; IRend"},
      {"a[0]",
       "IRgetscope 2, 'a', hash=97; IRnumber 3, 0; IRget 1, 2, 3; IRimpret 1; IRret; "
       "IRend"},
      {"o.p; 0", "IRnumber 1, 0; IRimpret 1; IRret; IRend"},
      {"f().p; 0", "IRcallscope 0,'f', argc=0, argv=0; IRnumber 1, 0; IRimpret 1; IRret; IRend"},
      {"f()", "IRcallscope 1,'f', argc=0, argv=0; IRimpret 1; IRret; IRend"},
      {"f(a, 1)",
       "IRgetscope 2, 'a', hash=97; IRnumber 3, 1; IRcallscope 1,'f', argc=2, argv=2; "
       "IRimpret 1; IRret; IRend"},
      {"f(); 0", "IRcallscope 0,'f', argc=0, argv=0; IRnumber 1, 0; IRimpret 1; IRret; IRend"},
      {"o.m(1)",
       "IRgetscope 2, 'o', hash=111; IRnumber 3, 1; IRcalls 1,2,'m', argc=1, argv=3; "
       "IRimpret 1; IRret; IRend"},
      {"o[k]()",
       "IRgetscope 2, 'o', hash=111; IRgetscope 3, 'k', hash=107; IRcall 1,2,3, argc=0, "
       "argv=0; IRimpret 1; IRret; IRend"},
      {"f()()",
       "IRcallscope 2,'f', argc=0, argv=0; IRcallv 1, 2(argc=0, argv=0); IRimpret 1; IRret; "
       "IRend"},
      {"(function () {})()",
       "IRobject 2, <object>; IRcallv 1, 2(argc=0, argv=0); IRimpret 1; IRret; IRend"},
      {"f(g(x))",
       "IRgetscope 3, 'x', hash=120; IRcallscope 2,'g', argc=1, argv=3; "
       "IRcallscope 1,'f', argc=1, argv=2; IRimpret 1; IRret; IRend"},
      {"assert(x, y)",
       "IRgetscope 2, 'x', hash=120; IRgetscope 3, 'y', hash=121; "
       "IRcallscope 1,'assert', argc=2, argv=2; IRimpret 1; IRret; IRend"},
      // "in" calls the engine's helper with the key, then the object.
      {"a in b",
       "IRgetscope 3, 'a', hash=97; IRgetscope 4, 'b', hash=98; IRobject 2, <object>; "
       "IRcallv 1, 2(argc=2, argv=3); IRimpret 1; IRret; IRend"},
      {"new F", "IRgetscope 2, 'F', hash=70; IRnew 1,2, argc=0, argv=0; IRimpret 1; IRret; IRend"},
      {"new F(a)",
       "IRgetscope 2, 'F', hash=70; IRgetscope 3, 'a', hash=97; IRnew 1,2, argc=1, argv=3; "
       "IRimpret 1; IRret; IRend"},
      {"new F; 0",
       "IRgetscope 1, 'F', hash=70; IRnew 0,1, argc=0, argv=0; IRnumber 2, 0; IRimpret 2; "
       "IRret; IRend"},
      {"new o.F()",
       "IRgetscope 3, 'o', hash=111; IRgets 2, 3, 'F'; IRnew 1,2, argc=0, argv=0; IRimpret 1; "
       "IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, Assignments) {
  const GoldenCase cases[] = {
      {"x = 1", "IRnumber 1, 1; IRputscope 1, 'x'; IRimpret 1; IRret; IRend"},
      {"x = 1; 0", "IRnumber 1, 1; IRputscope 1, 'x'; IRnumber 2, 0; IRimpret 2; IRret; IRend"},
      {"o.p = 1",
       "IRnumber 1, 1; IRgetscope 2, 'o', hash=111; IRputs 1, 2, 'p'; IRimpret 1; IRret; IRend"},
      // The right side first, then the target's parts.
      {"a[i++] = i",
       "IRgetscope 1, 'i', hash=105; IRgetscope 2, 'a', hash=97; IRpostincscope 3, i; "
       "IRput 1, 2, 3; IRimpret 1; IRret; IRend"},
      {"x = y = 2",
       "IRnumber 1, 2; IRputscope 1, 'y'; IRputscope 1, 'x'; IRimpret 1; IRret; IRend"},
      {"o.m(a) = 1; 0",
       "IRnumber 2, 1; IRgetscope 3, 'o', hash=111; IRgetscope 1, 'a', hash=97; "
       "IRputcalls 0,3,'m', argc=2, argv=1; IRnumber 4, 0; IRimpret 4; IRret; IRend"},
      {"x += y",
       "IRgetscope 1, 'y', hash=121; IRaddassscope 1, 'x', hash=120; IRimpret 1; IRret; "
       "IRend"},
      {"o.p += 1; 0",
       "IRgetscope 1, 'o', hash=111; IRnumber 2, 1; IRaddasss 2, 1, 'p'; IRnumber 3, 0; "
       "IRimpret 3; IRret; IRend"},
      {"a[k] += 1",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'k', hash=107; IRnumber 1, 1; "
       "IRaddass 1, 2, 3; IRimpret 1; IRret; IRend"},
      {"o.p *= 2",
       "IRgetscope 2, 'o', hash=111; IRgets 3, 2, 'p'; IRnumber 4, 2; IRmul 1, 3, 4; "
       "IRputs 1, 2, 'p'; IRimpret 1; IRret; IRend"},
      {"a[k] |= 1",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'k', hash=107; IRget 4, 2, 3; IRnumber 5, 1; "
       "IRor 1, 4, 5; IRput 1, 2, 3; IRimpret 1; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
  const struct {
    const char* op;
    const char* instruction;
  } compound[] = {
      {"-=", "IRsub"},  {"*=", "IRmul"},    {"/=", "IRdiv"}, {"%=", "IRmod"}, {"<<=", "IRshl"},
      {">>=", "IRshr"}, {">>>=", "IRushr"}, {"&=", "IRand"}, {"|=", "IRor"},  {"^=", "IRxor"},
  };
  for (const auto& o : compound) {
    std::string op = o.op, ins = o.instruction;
    EXPECT_EQ(GoldenListing("x " + op + " y", false),
              "IRgetscope 2, 'x', hash=120; IRgetscope 3, 'y', hash=121; " + ins +
                  " 1, 2, 3; IRputscope 1, 'x'; IRimpret 1; IRret; IRend")
        << op;
    // An unused result still needs its own register for the store.
    EXPECT_EQ(GoldenListing("x " + op + " y; 0", false),
              "IRgetscope 1, 'x', hash=120; IRgetscope 2, 'y', hash=121; " + ins +
                  " 3, 1, 2; IRputscope 3, 'x'; IRnumber 4, 0; IRimpret 4; IRret; IRend")
        << op;
  }
}

TEST(CompilerGolden, IncrementAndDecrement) {
  const GoldenCase cases[] = {
      {"++x", "IRpreincscope 1, 'x', hash=120; IRimpret 1; IRret; IRend"},
      {"--x", "IRpredecscope 1, 'x', hash=120; IRimpret 1; IRret; IRend"},
      {"x++", "IRpostincscope 1, x; IRimpret 1; IRret; IRend"},
      {"x--", "IRpostdecscope 1, x; IRimpret 1; IRret; IRend"},
      {"--o.p", "IRgetscope 2, 'o', hash=111; IRpredecs 1, 2, p; IRimpret 1; IRret; IRend"},
      {"++o.p", "IRgetscope 2, 'o', hash=111; IRpreincs 1, 2, p; IRimpret 1; IRret; IRend"},
      {"o.p++", "IRgetscope 2, 'o', hash=111; IRpostincs 1, 2, p; IRimpret 1; IRret; IRend"},
      {"o.p--", "IRgetscope 2, 'o', hash=111; IRpostdecs 1, 2, p; IRimpret 1; IRret; IRend"},
      {"a[i]--",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'i', hash=105; IRpostdec 1, 2, 3; IRimpret 1; "
       "IRret; IRend"},
      {"++a[i]",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'i', hash=105; IRpreinc 1, 2, 3; IRimpret 1; "
       "IRret; IRend"},
      // Unused post forms become the pre forms with result register 0.
      {"x++; 0", "IRpreincscope 0, 'x', hash=120; IRnumber 1, 0; IRimpret 1; IRret; IRend"},
      {"x--; 0", "IRpredecscope 0, 'x', hash=120; IRnumber 1, 0; IRimpret 1; IRret; IRend"},
      {"a[i]++; 0",
       "IRgetscope 1, 'a', hash=97; IRgetscope 2, 'i', hash=105; IRpreinc 0, 1, 2; "
       "IRnumber 3, 0; IRimpret 3; IRret; IRend"},
      {"o.p--; 0",
       "IRgetscope 1, 'o', hash=111; IRpredecs 0, 1, p; IRnumber 2, 0; IRimpret 2; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, VarIfAndWith) {
  const GoldenCase cases[] = {
      {"var a;", "IRret; IRend"},
      {"var a = b, c = 'x';",
       "IRgetscope 1, 'b', hash=98; IRputthis 'a', 1; IRstring 1, 'x'; IRputthis 'c', 1; "
       "IRret; IRend"},
      {"var a, b = 2;", "IRnumber 1, 2; IRputthis 'b', 1; IRret; IRend"},
      {"if (a) b();",
       "IRgetscope 1, 'a', hash=97; IRjf 14, 1; IRcallscope 2,'b', argc=0, argv=0; IRimpret 2; "
       "IRret; IRend"},
      {"if (a < b) c = 1; else c = 2;",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'b', hash=98; IRclt 1, 2, 3; IRjfb 26, 1; "
       "IRnumber 4, 1; IRputscope 4, 'c'; IRimpret 4; IRjmp 35; IRnumber 5, 2; "
       "IRputscope 5, 'c'; IRimpret 5; IRret; IRend"},
      {"if (!a) ;", "IRgetscope 1, 'a', hash=97; IRnot 1; IRjfb 9, 1; IRret; IRend"},
      {"if (true) ;", "IRboolean 1, 1; IRjfb 6, 1; IRret; IRend"},
      {"if (a instanceof b) ;",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'b', hash=98; IRinstance 1, 2, 3; "
       "IRjf 15, 1; IRret; IRend"},
      {"if (a) { f(); } 0",
       "IRgetscope 1, 'a', hash=97; IRjf 12, 1; IRcallscope 0,'f', argc=0, argv=0; "
       "IRnumber 2, 0; IRimpret 2; IRret; IRend"},
      {"with (o) x",
       "IRgetscope 1, 'o', hash=111; IRpush 1; IRgetscope 2, 'x', hash=120; IRimpret 2; IRpop; "
       "IRret; IRend"},
      {"throw e", "IRgetscope 1, 'e', hash=101; IRthrow 1; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, Loops) {
  const GoldenCase cases[] = {
      {"while (a) f();",
       "IRgetscope 1, 'a', hash=97; IRjf 16, 1; IRcallscope 2,'f', argc=0, argv=0; IRimpret 2; "
       "IRjmp 0; IRret; IRend"},
      {"while (a != b) ;",
       "IRgetscope 2, 'a', hash=97; IRgetscope 3, 'b', hash=98; IRcne 1, 2, 3; IRjfb 17, 1; "
       "IRjmp 0; IRret; IRend"},
      {"do f(); while (a)",
       "IRcallscope 1,'f', argc=0, argv=0; IRimpret 1; IRgetscope 2, 'a', hash=97; IRjt 0, 2; "
       "IRret; IRend"},
      {"do ; while (a == 1)",
       "IRgetscope 2, 'a', hash=97; IRnumber 3, 1; IRceq 1, 2, 3; IRjtb 0, 1; IRret; IRend"},
      {"for (;;) ;", "IRjmp 0; IRret; IRend"},
      {"for (; i < n; ) ;",
       "IRgetscope 1, 'i', hash=105; IRgetscope 2, 'n', hash=110; IRjlt 14, 1, 2; IRjmp 0; "
       "IRret; IRend"},
      {"for (; i <= n; ) ;",
       "IRgetscope 1, 'i', hash=105; IRgetscope 2, 'n', hash=110; IRjle 14, 1, 2; IRjmp 0; "
       "IRret; IRend"},
      {"for (; i <= 5; i--) ;",
       "IRgetscope 1, 'i', hash=105; IRjlec 15, 1, 5; IRpredecscope 0, 'i', hash=105; IRjmp 0; "
       "IRret; IRend"},
      {"for (; i < 0.5; ) ;",
       "IRgetscope 1, 'i', hash=105; IRjltc 11, 1, 0.5; IRjmp 0; IRret; IRend"},
      {"for (; i > 0; ) ;",
       "IRgetscope 2, 'i', hash=105; IRnumber 3, 0; IRcgt 1, 2, 3; IRjfb 17, 1; IRjmp 0; "
       "IRret; IRend"},
      {"for (; a; ) ;", "IRgetscope 1, 'a', hash=97; IRjf 9, 1; IRjmp 0; IRret; IRend"},
      {"for (i = 0; i < 3; ++i) f();",
       "IRnumber 1, 0; IRputscope 1, 'i'; IRgetscope 2, 'i', hash=105; IRjltc 29, 2, 3; "
       "IRcallscope 3,'f', argc=0, argv=0; IRimpret 3; IRpreincscope 0, 'i', hash=105; "
       "IRjmp 7; IRret; IRend"},
      {"for (o.p in q) ;",
       "IRgetscope 1, 'q', hash=113; IRiter 2, 1; IRgetscope 3, 'o', hash=111; "
       "IRnexts 18, 3, 'p', 2; IRjmp 11; IRret; IRend"},
      {"for (a[k] in q) ;",
       "IRgetscope 1, 'q', hash=113; IRiter 2, 1; IRgetscope 3, 'a', hash=97; "
       "IRgetscope 4, 'k', hash=107; IRnext 22, 3, 4, 2; IRjmp 15; IRret; IRend"},
      {"for (k in o) f();",
       "IRgetscope 1, 'o', hash=111; IRiter 2, 1; IRnextscope 20, 'k', 2; "
       "IRcallscope 3,'f', argc=0, argv=0; IRimpret 3; IRjmp 7; IRret; IRend"},
      {"for (var k in o) k;",
       "IRgetscope 1, 'o', hash=111; IRiter 2, 1; IRnextscope 19, 'k', 2; "
       "IRgetscope 3, 'k', hash=107; IRimpret 3; IRjmp 7; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, SwitchBreakContinueGoto) {
  const GoldenCase cases[] = {
      {"switch (x) { }", "IRgetscope 1, 'x', hash=120; IRjmp 6; IRret; IRend"},
      {"switch (x) { case 1: break; }",
       "IRgetscope 1, 'x', hash=120; IRnumber 3, 1; IRcid 3, 1, 3; IRjt 17, 3; IRjmp 19; "
       "IRjmp 19; IRret; IRend"},
      {"switch (x) { default: f(); case 'a': }",
       "IRgetscope 1, 'x', hash=120; IRstring 3, 'a'; IRcid 3, 1, 3; IRjt 21, 3; IRjmp 16; "
       "IRcallscope 0,'f', argc=0, argv=0; IRret; IRend"},
      {"while (a) { if (b) continue; break; }",
       "IRgetscope 1, 'a', hash=97; IRjf 20, 1; IRgetscope 2, 'b', hash=98; IRjf 16, 2; "
       "IRjmp 0; IRjmp 20; IRjmp 0; IRret; IRend"},
      {"L: for (;;) { for (;;) { continue L; } }", "IRjmp 4; IRjmp 0; IRjmp 0; IRret; IRend"},
      {"L: for (;;) { for (;;) { break L; } }", "IRjmp 6; IRjmp 0; IRjmp 0; IRret; IRend"},
      {"L: { break L; f(); }",
       "IRjmp 9; IRcallscope 1,'f', argc=0, argv=0; IRimpret 1; IRret; IRend"},
      {"goto L; f(); L: g();",
       "IRjmp 7; IRcallscope 0,'f', argc=0, argv=0; IRcallscope 1,'g', argc=0, argv=0; "
       "IRimpret 1; IRret; IRend"},
      {"L: f(); goto L;", "IRcallscope 0,'f', argc=0, argv=0; IRjmp 0; IRret; IRend"},
      {"with (o) { goto L; } L: ;",
       "IRgetscope 1, 'o', hash=111; IRpush 1; IRpop; IRjmp 10; IRpop; IRret; IRend"},
      {"for (;;) { try { break; } finally { f(); } }",
       "IRtryfinally 8; IRpop; IRjmp 16; IRpop; IRjmp 14; IRcallscope 0,'f', argc=0, argv=0; "
       "IRfinallyret; IRjmp 0; IRret; IRend"},
      {"for (;;) { try { continue; } catch (e) { } finally { } }",
       "IRtryfinally 17; IRtrycatch 13, 'e'; IRpop; IRpop; IRjmp 18; IRpop; IRpop; IRjmp 18; "
       "IRpop; IRpop; IRjmp 18; IRfinallyret; IRjmp 0; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, TryStatements) {
  const GoldenCase cases[] = {
      {"try { f(); } catch (e) { g(); } finally { h(); }",
       "IRtryfinally 23; IRtrycatch 14, 'e'; IRcallscope 0,'f', argc=0, argv=0; IRpop; IRpop; "
       "IRjmp 29; IRcallscope 0,'g', argc=0, argv=0; IRpop; IRpop; IRjmp 29; "
       "IRcallscope 0,'h', argc=0, argv=0; IRfinallyret; IRret; IRend"},
      {"try { } finally { }", "IRtryfinally 5; IRpop; IRjmp 6; IRfinallyret; IRret; IRend"},
      {"try { } catch (e) { }", "IRtrycatch 6, 'e'; IRpop; IRjmp 7; IRpop; IRret; IRend"},
      {"try { throw 1; } catch (e) { }",
       "IRtrycatch 12, 'e'; IRnumber 1, 1; IRthrow 1; IRpop; IRjmp 13; IRpop; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), false);
}

TEST(CompilerGolden, FunctionBodies) {
  const GoldenCase cases[] = {
      {"function f() { }", "IRret; IRend"},
      {"function f() { return; }", "IRret; IRret; IRend"},
      {"function f() { return 1; }", "IRnumber 1, 1; IRretexp 1; IRret; IRend"},
      {"function f(a) { a; }", "IRgetscope 1, 'a', hash=97; IRimpret 1; IRret; IRend"},
      {"function f(a) { var b = a; return b; }",
       "IRgetscope 1, 'a', hash=97; IRputthis 'b', 1; IRgetscope 2, 'b', hash=98; IRretexp 2; "
       "IRret; IRend"},
      {"function f(a) { if (a) return 1; return 2; }",
       "IRgetscope 1, 'a', hash=97; IRjf 13, 1; IRnumber 2, 1; IRretexp 2; IRnumber 3, 2; "
       "IRretexp 3; IRret; IRend"},
      {"function f(o) { with (o) return; }",
       "IRgetscope 1, 'o', hash=111; IRpush 1; IRpop; IRret; IRpop; IRret; IRend"},
      {"function f() { try { return 1; } finally { } }",
       "IRtryfinally 13; IRnumber 1, 1; IRimpret 1; IRpop; IRret; IRpop; IRjmp 14; "
       "IRfinallyret; IRret; IRend"},
      {"function f() { try { return; } catch (e) { } finally { } }",
       "IRtryfinally 16; IRtrycatch 12, 'e'; IRpop; IRpop; IRret; IRpop; IRpop; IRjmp 17; "
       "IRpop; IRpop; IRjmp 17; IRfinallyret; IRret; IRend"},
      {"function f() { try { } catch (e) { return e; } }",
       "IRtrycatch 6, 'e'; IRpop; IRjmp 15; IRgetscope 1, 'e', hash=101; IRimpret 1; IRpop; "
       "IRret; IRpop; IRret; IRend"},
      {"function f() { return function () {}; }", "IRobject 1, <object>; IRretexp 1; IRret; IRend"},
      {"function f() { this.x = 1; }",
       "IRnumber 1, 1; IRthis 2; IRputs 1, 2, 'x'; IRimpret 1; IRret; IRend"},
  };
  CheckCases(cases, std::size(cases), true);
}

TEST(CompilerGolden, ErrorRecordsOfBothPasses) {
  // The lexer stores the column of a syntax error; the later passes know
  // only lines, and leave the column 0.
  const struct {
    const char* source;
    int line;
    int column;
  } cases[] = {
      {"x = 1;\n  y = (1)++;", 2, 0},
      {"a;\n break;", 2, 0},
      {"goto L; with (o) { L: ; }", 1, 0},
  };
  for (const auto& c : cases) {
    std::u16string text = js_parse_dump::Widen(c.source);
    JSParser parser("Anonymous", text.data(), text.size());
    JSPtrArray statements;
    JSErrorInfo error{};
    ASSERT_FALSE(parser.ParseProgram(&statements, &error)) << c.source;
    error.column = -1;
    EXPECT_EQ(JSCompile_Program(&statements, text.data(), text.size(), &error), nullptr);
    EXPECT_EQ(error.line, c.line) << c.source;
    EXPECT_EQ(error.column, c.column) << c.source;
  }
}

TEST(CompilerGolden, FunctionConstructorErrorsSayAnonymous) {
  const struct {
    const char16_t* body;
    const char* message;
    int line;
    int code;
  } cases[] = {
      {u"break;", "anonymous(1) : Error: can only break from within loop or switch", 1, 1019},
      {u"x;\ncontinue;", "anonymous(2) : Error: continue is not in a loop", 2, 1020},
      {u"goto L;", "anonymous(1) : Error: undefined label 'L' in function 'anonymous'", 1, 0},
      {u"L: { continue L; }", "anonymous(1) : Error: continue is not in a loop", 1, 1020},
  };
  for (const auto& c : cases) {
    JSString* parameters = JSString::FromZ(u"a");
    JSString* body = JSString::FromZ(c.body);
    FunctionDefinition* definition = nullptr;
    JSErrorInfo error{};
    ASSERT_FALSE(JSParser::ParseFunctionParts(&definition, parameters, body, &error));
    std::u16string text(c.body);
    ASSERT_TRUE(JSCompile_Definition(definition, text.data(), text.size(), &error));
    EXPECT_EQ(js_parse_dump::Narrow(error.message), c.message);
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.code, c.code);
  }
}

TEST(CompilerGolden, ForInTreesTheParserRefusesAreCompileErrors) {
  // for (; in o) and for (var a, b in o) never come from the parser; built by
  // hand they are compile errors, not internal failures.
  auto object = [] { return new (nullptr) IdentifierExpression(1, JSString::FromZ(u"o")); };
  auto two_names = [] {
    auto* var = new (nullptr) VarStatement(1);
    EXPECT_TRUE(
        var->declarations.Append(new (nullptr) VarDeclaration(1, JSString::FromZ(u"a"), nullptr)));
    EXPECT_TRUE(
        var->declarations.Append(new (nullptr) VarDeclaration(1, JSString::FromZ(u"b"), nullptr)));
    return var;
  };
  const struct {
    TopStatement* init;
    const char* message;
  } cases[] = {
      {new (nullptr) EmptyStatement(1), "(1) : Error: init statement must be expression or var"},
      {two_names(), "(1) : Error: only one variable can be declared for 'in', not 2"},
  };
  for (const auto& c : cases) {
    JSPtrArray statements;
    ASSERT_TRUE(statements.Append(
        new (nullptr) ForInStatement(1, c.init, object(), new (nullptr) EmptyStatement(1))));
    JSErrorInfo error{};
    std::u16string text = u"for (;;) ;";
    EXPECT_EQ(JSCompile_Program(&statements, text.data(), text.size(), &error), nullptr);
    EXPECT_EQ(js_parse_dump::Narrow(error.message), c.message);
    EXPECT_EQ(error.line, 1);
  }
}

}  // namespace js_compiler_golden_test
