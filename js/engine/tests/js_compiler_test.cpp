#include "js/engine/js_compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "js/engine/js_ircode.h"
#include "js/engine/js_outbuffer.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/tests/js_code_listing.h"
#include "js/engine/tests/js_parse_dump.h"

namespace js_compiler_test {

using js_parse_dump::Narrow;
using js_parse_dump::Widen;

struct Compiled {
  FunctionDefinition* program = nullptr;
  std::string error;
  int line = 0;
  int code = 0;
  std::string sourceLine;
};

Compiled Compile(const std::string& utf8) {
  Compiled result;
  std::u16string text = Widen(utf8);
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  if (parser.ParseProgram(&statements, &error)) {
    result.error = "parse: " + Narrow(error.message);
    return result;
  }
  result.program = JSCompile_Program(&statements, text.data(), text.size(), &error);
  if (!result.program) {
    result.error = Narrow(error.message);
    result.line = error.line;
    result.code = error.code;
    result.sourceLine = Narrow(error.sourceLine);
  }
  return result;
}

using js_code_listing::CodeListing;

std::string ProgramCode(const std::string& source) {
  Compiled c = Compile(source);
  if (!c.program) return "error: " + c.error;
  return CodeListing(c.program);
}

TEST(Compiler, EmptyProgramAndFunction) {
  Compiled c = Compile("function f() {}");
  ASSERT_NE(c.program, nullptr) << c.error;
  EXPECT_EQ(CodeListing(c.program), "IRret; IRend");
  ASSERT_EQ(c.program->nestedFunctions.Count(), 1u);
  auto* f = static_cast<FunctionDefinition*>(c.program->nestedFunctions[0]);
  EXPECT_EQ(CodeListing(f), "IRret; IRend");
  EXPECT_EQ(f->localCount, 1u);
  EXPECT_NE(f->function, nullptr);
  // The body is gone; the text shows the header and an empty body.
  JSOutBuffer text;
  ASSERT_TRUE(f->ToBuffer(&text));
  EXPECT_EQ(Narrow(reinterpret_cast<const char16_t*>(text.Data()), text.Size() / 2),
            "function f()\\u000d\\u000a{ \\u000d\\u000a}\\u000d\\u000a");
}

TEST(Compiler, InstructionSequences) {
  struct Case {
    const char* source;
    const char* code;
  } cases[] = {
      {"x", "IRgetscope 1, 'x', hash=120; IRimpret 1; IRret; IRend"},
      {"x + x;", "IRgetscope 2, 'x', hash=120; IRadd 1, 2, 2; IRimpret 1; IRret; IRend"},
      {"x + y;",
       "IRgetscope 2, 'x', hash=120; IRgetscope 3, 'y', hash=121; IRadd 1, 2, 3; IRimpret 1; "
       "IRret; IRend"},
      // Every += adds through IRaddass*, also when the result is unused.
      {"x += 1; 0",
       "IRnumber 1, 1; IRaddassscope 1, 'x', hash=120; IRnumber 2, 0; IRimpret 2; "
       "IRret; IRend"},
      {"var a = 1, b;", "IRnumber 1, 1; IRputthis 'a', 1; IRret; IRend"},
      // The value goes into the last of the argument registers.
      {"f() = 3; 0",
       "IRnumber 1, 3; IRputcallscope 0,'f', argc=1, argv=1; IRnumber 2, 0; IRimpret 2; IRret; "
       "IRend"},
      {"0, [5]; 0",
       "IRgetscope 1, 'Array', hash=1873308812; IRnumber 2, 1; IRnew 0,1, argc=1, argv=2; "
       "IRnumber 3, 5; IRputs 3, 0, '0'; IRnumber 4, 0; IRimpret 4; IRret; IRend"},
      {"for (var i = 0; i < 10; i++) ;",
       "IRnumber 1, 0; IRputthis 'i', 1; IRgetscope 2, 'i', hash=105; IRjltc 22, 2, 10; "
       "IRpreincscope 0, 'i', hash=105; IRjmp 7; IRret; IRend"},
      {"for (var k in o) ;",
       "IRgetscope 1, 'o', hash=111; IRiter 2, 1; IRnextscope 13, 'k', 2; IRjmp 7; IRret; IRend"},
      {"while (1) { with (o) { break } }",
       "IRnumber 1, 1; IRjf 19, 1; IRgetscope 2, 'o', hash=111; IRpush 2; IRpop; IRjmp 19; IRpop; "
       "IRjmp 0; IRret; IRend"},
      {"switch (x) { case 1: a(); case 2: b(); break; default: c(); }",
       "IRgetscope 1, 'x', hash=120; IRnumber 3, 1; IRcid 3, 1, 3; IRjt 28, 3; IRnumber 4, 2; "
       "IRcid 4, 1, 4; IRjt 33, 4; IRjmp 40; IRcallscope 0,'a', argc=0, argv=0; IRcallscope "
       "0,'b', argc=0, argv=0; IRjmp 45; IRcallscope 0,'c', argc=0, argv=0; IRret; IRend"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramCode(c.source), c.code) << c.source;
}

TEST(Compiler, ReturnsThroughScopes) {
  Compiled c = Compile("function f(o) { with (o) with (o) return 1 }");
  ASSERT_NE(c.program, nullptr) << c.error;
  auto* f = static_cast<FunctionDefinition*>(c.program->nestedFunctions[0]);
  EXPECT_EQ(CodeListing(f),
            "IRgetscope 1, 'o', hash=111; IRpush 1; IRgetscope 2, 'o', hash=111; IRpush 2; "
            "IRnumber 3, 1; IRimpret 3; IRpop; IRpop; IRret; IRpop; IRpop; IRret; IRend");
  Compiled t = Compile("while (1) { try { break } catch (e) {} finally {} }");
  ASSERT_NE(t.program, nullptr) << t.error;
  // The break leaves the catch and the finally marker: two pops.
  EXPECT_NE(CodeListing(t.program).find("IRtrycatch 20, 'e'; IRpop; IRpop; IRjmp 27"),
            std::string::npos)
      << CodeListing(t.program);
}

struct ErrorCase {
  const char* source;
  const char* message;
  int line;
  int code;
};

TEST(Compiler, SemanticErrors) {
  const ErrorCase cases[] = {
      {"a;\nbreak;", "(2) : Error: can only break from within loop or switch", 2, 1019},
      {"continue;", "(1) : Error: continue is not in a loop", 1, 1020},
      {"L: { continue L; }", "(1) : Error: continue is not in a loop", 1, 1020},
      {"while (1) break M;", "(1) : Error: Statement label 'M' is undefined", 1, 0},
      {"case 1 + 2: ;", "(1) : Error: case 1 + 2: is not in a switch statement", 1, 0},
      {"switch (x) { default: default: }", "(1) : Error: redundant default in switch statement", 1,
       0},
      {"default: ;", "(1) : Error: default is not in a switch statement", 1, 0},
      {"return 1", "(1) : Error: can only return from within function", 1, 0},
      {"throw;", "(1) : Error: no expression for throw", 1, 0},
      {"5 = 1", "(1) : Error: cannot assign to 5", 1, 0},
      {"(a || b)()", "(1) : Error: cannot assign to a || b", 1, 0},
      {"delete 5", "(1) : Error: cannot assign to 5", 1, 0},
      {"goto L;", "(1) : Error: undefined label 'L' in function ''", 1, 0},
      {"function g() {\n goto M }", "g(2) : Error: undefined label 'M' in function 'g'", 2, 0},
      {"function h() {\n\n x = 1; 5++ }", "h(3) : Error: cannot assign to 5", 3, 0},
      {"goto L; with (o) { L: ; }", "(1) : Error: cannot goto into with statement", 1, 0},
      {"with (o) { L: ; } while (1) break L;", "(1) : Error: cannot goto into with statement", 1,
       0},
      {"function k() {\n goto L; with (o) { L: ; } }",
       "k(2) : Error: cannot goto into with statement", 2, 0},
      // Only the first of two errors.
      {"break; continue;", "(1) : Error: can only break from within loop or switch", 1, 1019},
  };
  for (const ErrorCase& c : cases) {
    Compiled result = Compile(c.source);
    EXPECT_EQ(result.program, nullptr) << c.source;
    EXPECT_EQ(result.error, c.message) << c.source;
    EXPECT_EQ(result.line, c.line) << c.source;
    EXPECT_EQ(result.code, c.code) << c.source;
  }
  Compiled quoted = Compile("x = 1;\n  y = (1)++;");
  EXPECT_EQ(quoted.sourceLine, "  y = (1)++;");
}

TEST(Compiler, AcceptedForms) {
  const char* sources[] = {
      "(function () { return 1; })()",
      "f()()",
      "(0, f)()",
      "(0, x) = 1",
      "L: while (1) { continue L; }",
      "goto L; L: ;",
      "function f() { L: goto L; }",
      "assert(x); assert(x, y)",
      "x = /a\\/b/g",
      "a in b",
      "try { } finally { }",
  };
  for (const char* source : sources) {
    Compiled c = Compile(source);
    EXPECT_NE(c.program, nullptr) << source << ": " << c.error;
  }
  std::string regexp = ProgramCode("x = /a\\/b/g; 0");
  EXPECT_NE(regexp.find("IRstring 3, 'a\\/b'; IRstring 4, 'g'; IRnew 1,2, argc=2, argv=3"),
            std::string::npos)
      << regexp;
  EXPECT_NE(ProgramCode("assert(x); 0").find("IRjt 9, 1; IRassert 1"), std::string::npos);
}

TEST(Compiler, DeepTreesAreErrorsNotCrashes) {
  auto repeat = [](const std::string& prefix, const std::string& open, const std::string& middle,
                   const std::string& close, int n) {
    std::string text = prefix;
    for (int i = 0; i < n; ++i) text += open;
    text += middle;
    for (int i = 0; i < n; ++i) text += close;
    return text;
  };
  const std::string sources[] = {
      repeat("x = a", "+a", "", "", 100000),
      repeat("x = ", "(", "a", ")", 100000),
      repeat("", "{", "a", "}", 10000),
      repeat("x = ", "function () { return ", "1", "}", 10000),
  };
  for (const std::string& source : sources) {
    Compiled c = Compile(source);
    EXPECT_EQ(c.program, nullptr);
    EXPECT_NE(c.error.find("nesting too deep"), std::string::npos) << c.error;
  }
  // The deepest trees the parser accepts compile.
  Compiled deep = Compile(repeat("x = ", "[", "1", "]", kJSParserNestingLimit - 10));
  EXPECT_NE(deep.program, nullptr) << deep.error;
}

std::string FullListing(const FunctionDefinition* f) {
  JSOutBuffer out;
  EXPECT_TRUE(JSCodeBlock_List(static_cast<const JSCodeBlock*>(f->code), &out));
  std::string text(reinterpret_cast<const char*>(out.Data()), out.Size());
  for (size_t i = 0; i < f->nestedFunctions.Count(); ++i) {
    auto* nested = static_cast<const FunctionDefinition*>(f->nestedFunctions[i]);
    text += "function " + (nested->name ? Narrow(nested->name) : std::string("-")) + "\n";
    text += FullListing(nested);
  }
  return text;
}

TEST(Compiler, CodeGenerationTakesTheTreeApart) {
  std::u16string text = u"if (a) { b(1, 2); } L: while (1) continue L;";
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  ASSERT_FALSE(parser.ParseProgram(&statements, &error));
  auto* branch = static_cast<IfStatement*>(statements[0]);
  auto* block = static_cast<BlockStatement*>(branch->thenStatement);
  auto* call = static_cast<CallExpression*>(
      static_cast<ExpressionStatement*>(block->statements[0])->expression);
  auto* label = static_cast<LabelStatement*>(statements[1]);
  ASSERT_NE(JSCompile_Program(&statements, text.data(), text.size(), &error), nullptr);
  EXPECT_EQ(branch->condition, nullptr);
  EXPECT_EQ(branch->thenStatement, nullptr);
  EXPECT_EQ(block->statements.Count(), 0u);
  EXPECT_EQ(call->arguments->Count(), 0u);
  // A label keeps its statement: the continue was resolved through it.
  EXPECT_NE(label->statement, nullptr);
}

TEST(Compiler, GoldenListings) {
  // Each NAME.js compiles to the listing in NAME.ir (the program, then each
  // nested function after a "function NAME" line). The listings were
  // written from the instruction tables, not taken from the compiler.
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(PAGORY_TEST_DATA "/compiler_golden")) {
    if (entry.path().extension() != ".js") continue;
    std::ifstream source(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    std::filesystem::path golden_path = entry.path();
    golden_path.replace_extension(".ir");
    std::ifstream golden_file(golden_path, std::ios::binary);
    std::string golden((std::istreambuf_iterator<char>(golden_file)),
                       std::istreambuf_iterator<char>());
    Compiled c = Compile(text);
    ASSERT_NE(c.program, nullptr) << entry.path() << ": " << c.error;
    EXPECT_EQ(FullListing(c.program), golden) << entry.path();
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

}  // namespace js_compiler_test
