#include "js/engine/js_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "js/engine/js_messages.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/tests/js_parse_dump.h"

namespace js_parser_test {

using js_parse_dump::Parse;
using js_parse_dump::ParseResult;

struct TreeCase {
  const char* source;
  const char* tree;
};

void ExpectTrees(const TreeCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    ParseResult result = Parse(cases[i].source);
    EXPECT_FALSE(result.failed) << cases[i].source << ": " << result.message;
    EXPECT_EQ(result.tree, cases[i].tree) << cases[i].source;
  }
}

TEST(ParserTrees, Statements) {
  const TreeCase cases[] = {
      // A line break before "++" ends the statement; the operator starts the next.
      {"a\n++b", "(expr a) (expr (++x b))"},
      {"a++\nb", "(expr (x++ a)) (expr b)"},
      // return followed by a line break returns nothing.
      {"function f() { return\n1 }", "(function f () (return -) (expr 1))"},
      {"function f() { return 1 }", "(function f () (return 1))"},
      {"for (x in obj) ;", "(forin (expr x) obj (empty))"},
      // The var initializer keeps "in" as an operator: a three-part for.
      {"for (var i = a in b; i; ) ;", "(for (var (i (in a b))) i - (empty))"},
      {"for (var k in o) f(k)", "(forin (var (k)) o (expr (Call f [k])))"},
      {"for (;;) {}", "(for - - - (block))"},
      {"for (i = 0, j = 1; i < 3; i++) x",
       "(for (expr (, (= i 0) (= j 1))) (< i 3) (x++ i) (expr x))"},
      {"function a.b.c(x) { }", "(expr (= (. (. a b) c) (FunctionLiteral (function - (x)))))"},
      {"x = {a 1, 'b': 2,}", "(expr (= x (Object (a 1) (b 2))))"},
      {"x = [1,]", "(expr (= x (Array [1 -])))"},
      {"x = [,]", "(expr (= x (Array [- -])))"},
      {"x = [1,,2]", "(expr (= x (Array [1 - 2])))"},
      {"x = []", "(expr (= x (Array [])))"},
      {"x = a / b / c", "(expr (= x (/ (/ a b) c)))"},
      {"x = /ab+c/gi", "(expr (= x (RegExp /ab+c/gi)))"},
      {"const x = 1", "(var (x 1))"},
      {"var a = 1, b", "(var (a 1) (b))"},
      // A block followed by ";" is one statement.
      {"{ a; };", "(block (expr a))"},
      {"{}\n;", "(block)"},
      {";", "(empty)"},
      {"L: while (1) { break L; continue L }",
       "(label L (while 1 (block (break L) (continue L))))"},
      {"while (1) { break\nL }", "(while 1 (block (break) (expr L)))"},
      {"goto L;", "(goto L)"},
      {"if (a) b; else c", "(if a (expr b) (expr c))"},
      {"if (a) if (b) c; else d", "(if a (if b (expr c) (expr d)))"},
      {"do x++; while (x < 3)", "(do (expr (x++ x)) (< x 3))"},
      {"switch (x) { case 1: a(); default: b() }",
       "(switch x (block (case 1) (expr (Call a [])) (default) (expr (Call b []))))"},
      {"with (o) p = 1", "(with o (expr (= p 1)))"},
      {"try { a } catch (e) { b } finally { c }",
       "(try (block (expr a)) e (block (expr b)) (block (expr c)))"},
      {"try {} finally {}", "(try (block) - - (block))"},
      {"throw new Error('x')", "(throw (New Error [\"x\"]))"},
      {"throw;", "(throw -)"},
      {"function f(a, b) { var c = a + b; return c }",
       "(function f (a b) (var (c (+ a b))) (return c))"},
      {"function () {}", "(function - ())"},
      {"\"use\" + 1", "(expr (+ \"use\" 1))"},
  };
  ExpectTrees(cases, std::size(cases));
}

TEST(ParserTrees, Expressions) {
  const TreeCase cases[] = {
      {"a = b = c", "(expr (= a (= b c)))"},
      {"a += b -= c", "(expr (+= a (-= b c)))"},
      {"a <<= 1; a >>= 1; a >>>= 1", "(expr (TOK28 a 1)) (expr (TOK29 a 1)) (expr (TOK31 a 1))"},
      {"a ? b : c ? d : e", "(expr (? a b (? c d e)))"},
      {"a || b && c | d ^ e & f == g < h << i + j * k",
       "(expr (|| a (&& b (| c (^ d (& e (== f (< g (<< h (+ i (* j k)))))))))))"},
      {"a - b - c", "(expr (- (- a b) c))"},
      {"a in b instanceof c", "(expr (instanceof (in a b) c))"},
      {"a === b !== c != d", "(expr (!= (!== (=== a b) c) d))"},
      {"a >>> b >> c", "(expr (>> (>>> a b) c))"},
      {"-a + +b", "(expr (+ (neg a) (pos b)))"},
      {"!~a", "(expr (! (~ a)))"},
      {"typeof void a", "(expr (typeof (void a)))"},
      {"delete a.b", "(expr (delete (. a b)))"},
      {"++a; --a; a--", "(expr (++x a)) (expr (--x a)) (expr (x-- a))"},
      {"a.b[c](1, 2)", "(expr (Call ([] (. a b) c) [1 2]))"},
      {"f(,)", "(expr (Call f [null]))"},
      {"f(a,,b,)", "(expr (Call f [a null b]))"},
      {"new F", "(expr (New F -))"},
      {"new F(x).y", "(expr (. (New F [x]) y))"},
      {"new a.b(1)(2)", "(expr (Call (New (. a b) [1]) [2]))"},
      {"new new F()()", "(expr (New (New F []) []))"},
      {"x = function (a) { return a }",
       "(expr (= x (FunctionLiteral (function - (a) (return a)))))"},
      {"x = function g() {}", "(expr (= x (FunctionLiteral (function g ()))))"},
      {"(a, b)", "(expr (, a b))"},
      {"this.x = null", "(expr (= (. this x) null))"},
      {"x = true != false", "(expr (= x (!= true false)))"},
      {"x = 'a\\'b'", "(expr (= x \"a'b\"))"},
      {"a\n(b)", "(expr (Call a [b]))"},
  };
  ExpectTrees(cases, std::size(cases));
}

TEST(ParserTrees, LinesOfNodes) {
  const std::u16string text = u"\n\nx =\n 1;\nfunction f() {\n}";
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  ASSERT_FALSE(parser.ParseProgram(&statements, &error));
  ASSERT_EQ(statements.Count(), 2u);
  auto* statement = static_cast<ExpressionStatement*>(statements[0]);
  EXPECT_EQ(statement->line, 3);
  auto* assign = static_cast<AssignExpression*>(statement->expression);
  EXPECT_EQ(assign->line, 3);
  EXPECT_EQ(assign->e2->line, 4);
  auto* function = static_cast<FunctionDefinition*>(statements[1]);
  EXPECT_EQ(function->line, 5);
  EXPECT_EQ(function->statementKind, kJSStatementFunction);
  EXPECT_EQ(parser.LastFunction(), function);
  EXPECT_EQ(statement->statementKind, kJSStatementExpression);
}

TEST(ParserTrees, InterningFollowsTheConstruction) {
  // From text the names are the thread's interned strings; from an engine
  // string they are new strings.
  const char16_t text[] = u"abc; abc";
  JSPtrArray a;
  JSErrorInfo error{};
  JSParser interned("Anonymous", text, 8);
  ASSERT_FALSE(interned.ParseProgram(&a, &error));
  auto* e1 = static_cast<ExpressionStatement*>(a[0])->expression;
  auto* e2 = static_cast<ExpressionStatement*>(a[1])->expression;
  EXPECT_EQ(static_cast<IdentifierExpression*>(e1)->name,
            static_cast<IdentifierExpression*>(e2)->name);

  JSString* string = JSString::FromText(text, 8);
  JSParser copied("eval", string);
  JSPtrArray b;
  ASSERT_FALSE(copied.ParseProgram(&b, &error));
  auto* f1 = static_cast<ExpressionStatement*>(b[0])->expression;
  auto* f2 = static_cast<ExpressionStatement*>(b[1])->expression;
  EXPECT_NE(static_cast<IdentifierExpression*>(f1)->name,
            static_cast<IdentifierExpression*>(f2)->name);
}

struct ErrorCase {
  const char* source;
  const char* message;
  int line;
  int column;
  int code;
  const char* sourceLine;
};

void ExpectErrors(const ErrorCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ErrorCase& c = cases[i];
    ParseResult result = Parse(c.source);
    EXPECT_TRUE(result.failed) << c.source << " gave " << result.tree;
    EXPECT_EQ(result.message, c.message) << c.source;
    EXPECT_EQ(result.line, c.line) << c.source;
    EXPECT_EQ(result.column, c.column) << c.source;
    EXPECT_EQ(result.code, c.code) << c.source;
    EXPECT_EQ(result.sourceLine, c.sourceLine) << c.source;
  }
}

TEST(ParserErrors, EveryMessage) {
  const ErrorCase cases[] = {
      {"function f(a,) {}", "Anonymous(1) : Error: identifier expected", 1, 14, 0,
       "function f(a,) {}"},
      {"x = {1: 2}", "Anonymous(1) : Error: identifier expected", 1, 6, 0, "x = {1: 2}"},
      {"x = {if: 2}", "Anonymous(1) : Error: identifier expected", 1, 7, 0, "x = {if: 2}"},
      {"f(a b)", "Anonymous(1) : Error: found 'b' when expecting ','", 1, 5, 1002, "f(a b)"},
      {"x = (1", "Anonymous(1) : Error: found 'EOF' when expecting ')'", 1, 6, 1002, "x = (1"},
      {"}", "Anonymous(1) : Error: found '}' when expecting 'EOF'", 1, 1, 1002, "}"},
      // Two token texts in one message each keep their own text.
      {"try {} catch (<<=) {}", "Anonymous(1) : Error: found 'TOK28' when expecting 'TOK58'", 1, 17,
       1002, "try {} catch (<<=) {}"},
      {"var 1", "Anonymous(1) : Error: identifier expected instead of '1'", 1, 5, 1010, "var 1"},
      {"var if", "Anonymous(1) : Error: identifier expected instead of 'if'", 1, 6, 1010, "var if"},
      {"a.if", "Anonymous(1) : Error: identifier expected following '.', not 'if'", 1, 4, 0,
       "a.if"},
      {"function a.(x) {}", "Anonymous(1) : Error: identifier expected following '.', not '('", 1,
       12, 0, "function a.(x) {}"},
      {"for (var a, b in c) ;",
       "Anonymous(1) : Error: only one variable can be declared for 'in', not 2", 1, 16, 0,
       "for (var a, b in c) ;"},
      {"for (a) ;", "Anonymous(1) : Error: ';' or 'in' expected, not ')'", 1, 7, 0, "for (a) ;"},
      {"for ( in x) ;", "Anonymous(1) : Error: expression expected, not 'in'", 1, 8, 0,
       "for ( in x) ;"},
      {"goto 1", "Anonymous(1) : Error: label expected after goto, not '1'", 1, 6, 0, "goto 1"},
      {"try {} x", "Anonymous(1) : Error: catch or finally expected following try", 1, 8, 0,
       "try {} x"},
      {"[1]", "Anonymous(1) : Error: found '[' instead of statement", 1, 1, 0, "[1]"},
      {"/a/.test(x)", "Anonymous(1) : Error: found '\"/a/\"' instead of statement", 1, 3, 0,
       "/a/.test(x)"},
      {"x = ;", "Anonymous(1) : Error: expression expected, not ';'", 1, 5, 0, "x = ;"},
      {"x = a +\n\n  *", "Anonymous(3) : Error: expression expected, not '*'", 3, 3, 0, "  *"},
      {"x = 'abc", "Anonymous(1) : Error: end of file before end of string", 1, 8, 0, "x = 'abc"},
      {"a\nb c", "Anonymous(2) : Error: found 'c' when expecting ';'", 2, 3, 1002, "b c"},
      {"do ; while (0) x", "Anonymous(1) : Error: found 'x' when expecting ';'", 1, 16, 1002,
       "do ; while (0) x"},
      {"x = 1.5 2", "Anonymous(1) : Error: found '2' when expecting ';'", 1, 9, 1002, "x = 1.5 2"},
      {"x = 1e10 1e10", "Anonymous(1) : Error: found '1e+10' when expecting ';'", 1, 13, 1002,
       "x = 1e10 1e10"},
  };
  ExpectErrors(cases, std::size(cases));
}

TEST(ParserErrors, OnlyTheFirstErrorIsKept) {
  ParseResult result = Parse("x = ;\ny = ;");
  EXPECT_EQ(result.message, "Anonymous(1) : Error: expression expected, not ';'");
  EXPECT_EQ(result.line, 1);
}

TEST(ParserErrors, CarriageReturnsMarkLinesWithoutCountingThem) {
  // A lone CR separates statements but lines count only line feeds.
  ParseResult ok = Parse("a\rb");
  EXPECT_FALSE(ok.failed);
  EXPECT_EQ(ok.tree, "(expr a) (expr b)");
  ParseResult bad = Parse("a\r\nb\r\n)");
  EXPECT_EQ(bad.line, 3);
  EXPECT_EQ(bad.sourceLine, ")");
}

struct FunctionPartsCase {
  const char16_t* parameters;
  const char16_t* body;
  const char* tree;     // null: an error
  const char* message;  // the error
};

TEST(ParserFunctionParts, ParametersAndBody) {
  const FunctionPartsCase cases[] = {
      {u"a, b", u"return a + b", "(function - (a b) (return (+ a b)))", nullptr},
      {u"", u"", "(function - ())", nullptr},
      {u"a,", u"return a", "(function - (a) (return a))", nullptr},
      {u"a b", u"", nullptr, "anonymous(1) : Error: comma expected in FormalParameterList, not b"},
      {u"1", u"", nullptr,
       "anonymous(1) : Error: Identifier expected in FormalParameterList, not 1"},
      {u"a", u"}", nullptr, "anonymous(1) : Error: found '}' instead of statement"},
      {u"a", u"x = ;", nullptr, "anonymous(1) : Error: expression expected, not ';'"},
  };
  for (const FunctionPartsCase& c : cases) {
    std::u16string parameters = c.parameters;
    std::u16string body = c.body;
    JSString* p = JSString::FromText(parameters.data(), parameters.size());
    JSString* b = JSString::FromText(body.data(), body.size());
    FunctionDefinition* definition = nullptr;
    JSErrorInfo error{};
    bool failed = JSParser::ParseFunctionParts(&definition, p, b, &error);
    if (c.tree) {
      ASSERT_FALSE(failed) << js_parse_dump::Narrow(error.message);
      ASSERT_NE(definition, nullptr);
      EXPECT_TRUE(definition->isAnonymous);
      EXPECT_FALSE(definition->isGlobal);
      EXPECT_EQ(js_parse_dump::Dump(definition), c.tree);
    } else {
      EXPECT_TRUE(failed);
      EXPECT_EQ(definition, nullptr);
      EXPECT_EQ(js_parse_dump::Narrow(error.message), c.message);
    }
  }
}

}  // namespace js_parser_test
