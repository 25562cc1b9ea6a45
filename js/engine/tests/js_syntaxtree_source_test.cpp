#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "js/engine/js_outbuffer.h"
#include "js/engine/js_parser.h"
#include "js/engine/js_ptrarray.h"
#include "js/engine/js_string.h"
#include "js/engine/js_syntaxtree.h"
#include "js/engine/tests/js_parse_dump.h"

namespace js_syntaxtree_source_test {

using js_parse_dump::Narrow;
using js_parse_dump::Widen;

// The source text of every statement of a program, with CR LF shown as
// "|" for readability.
std::string Source(const std::u16string& text) {
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  if (parser.ParseProgram(&statements, &error)) return "error: " + Narrow(error.message);
  JSOutBuffer buffer;
  for (size_t i = 0; i < statements.Count(); ++i)
    EXPECT_TRUE(static_cast<TopStatement*>(statements[i])->ToBuffer(&buffer));
  std::string out = Narrow(reinterpret_cast<const char16_t*>(buffer.Data()), buffer.Size() / 2);
  std::string shown;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 12, "\\u000d\\u000a") == 0) {
      shown += "|";
      i += 11;
    } else {
      shown += out[i];
    }
  }
  return shown;
}

std::string Source(const std::string& utf8) { return Source(Widen(utf8)); }

TEST(SourceText, EdgeCases) {
  struct Case {
    const char* source;
    const char* text;
  } cases[] = {
      {"x = 'a\"b'", "x = \"a\\\"b\";|"},
      {"x = [1, , 3]", "x = [1,,3];|"},
      {"x = {a: 1, b: 2}", "x = {a:1,b:2};|"},
      {"a.b[c](1, 2)", "a.b[c](1, 2);|"},
      {"new F(x)", "new F(x);|"},
      {"new F", "new F();|"},
      {"--x; x--", "--x;|x--;|"},
      {"a ? b : c", "a ? b : c;|"},
      {"a = b + c", "a = b + c;|"},
      {"var a = 1, b;", "var a = 1,b;|"},
      {"x = -a + +b", "x = TOK8 a + TOK9 b;|"},
      {"a <<= 1; a >>= 2; a >>>= 3", "a TOK28 1;|a TOK29 2;|a TOK31 3;|"},
      {"x = typeof a; delete a.b; void 0; !a; ~a", "x = typeof a;|delete a.b;|void 0;|! a;|~ a;|"},
      {"x = 1.5e300 + 0.1 + 100", "x = 1.5e+300 + 0.1 + 100;|"},
      {"x = (a, b)", "x = a , b;|"},
      {"x = /a\\/b/g", "x = /a\\/b/g;|"},
      {"x = 'a\\\\b'", "x = \"a\\b\";|"},
      {"x = '\\x01\\xff'", "x = \"\\x01\\xff\";|"},
      {";", ";|"},
      {"{ a; b }", "{|a;|b;|}|"},
      {"L: a", "L: a;|"},
      {"function f(a, b) { return a }", "function f(a,b)|{ |return a;|}|"},
      {"x = function () { throw 1 }", "x = function ()|{ |throw 1;|}|;|"},
      {"try { a } catch (e) { b } finally { c }", "try|{|a;|}|catch (e)|{|b;|}|finally|{|c;|}|"},
      {"if (a) b; else c", "if (a)|b;|else|c;|"},
      {"while (a) b", "while (a)|b;|"},
      {"do a; while (b)", "do|a;|while (b);|"},
      {"for (var i = 0; i < 3; i++) ;", "for (var i = 0; i < 3; i++)|;|"},
      {"for (;;) ;", "for (; ; )|;|"},
      {"for (k in o) ;", "for (k in o)|;|"},
      {"with (o) a", "with (o)|a;|"},
      {"switch (x) { case 1: break L; default: continue }",
       "switch (x)|{|case 1:|break L;|default:|continue;|}|"},
      {"goto L", "goto L;|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Source(std::string(c.source)), c.text) << c.source;
  // A unit of 256 or more is written as \u and four lower-case digits.
  EXPECT_EQ(Source(std::u16string(u"x = '\u263A'")), "x = \"\\u263a\";|");
}

TEST(SourceText, ExpressionTextForMessages) {
  std::u16string text = u"(a || b)(1)";
  JSParser parser("Anonymous", text.data(), text.size());
  JSPtrArray statements;
  JSErrorInfo error{};
  ASSERT_FALSE(parser.ParseProgram(&statements, &error));
  auto* call =
      static_cast<CallExpression*>(static_cast<ExpressionStatement*>(statements[0])->expression);
  EXPECT_EQ(Narrow(call->e1->SourceText()), "a || b");
  EXPECT_EQ(Narrow(call->SourceText()), "a || b(1)");
}

TEST(SourceText, DefinitionsAfterTheBodyIsGone) {
  // A function made by the Function constructor says "anonymous"; once its
  // body is released the text shows the header and an empty body.
  JSString* parameters = JSString::FromZ(u"a, b");
  JSString* body = JSString::FromZ(u"return a");
  FunctionDefinition* definition = nullptr;
  JSErrorInfo error{};
  ASSERT_FALSE(JSParser::ParseFunctionParts(&definition, parameters, body, &error));
  JSOutBuffer buffer;
  definition->body.Empty();
  ASSERT_TRUE(definition->ToBuffer(&buffer));
  EXPECT_EQ(Narrow(reinterpret_cast<const char16_t*>(buffer.Data()), buffer.Size() / 2),
            "function anonymous(a,b)\\u000d\\u000a{ \\u000d\\u000a}\\u000d\\u000a");
}

TEST(SourceText, FixtureProgramsReparse) {
  // Source text reads back, except the forms it writes on purpose in a way
  // the parser refuses (operators shown as "TOK" codes, strings with
  // backslashes, a function literal at the start of a statement).
  int reparsed = 0;
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"/parser_seeds", "/compiler_golden"})
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + folder))
      if (entry.path().extension() == ".js") files.push_back(entry.path());
  for (const std::filesystem::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::u16string text = Widen(bytes);
    JSParser parser("Anonymous", text.data(), text.size());
    JSPtrArray statements;
    JSErrorInfo error{};
    if (parser.ParseProgram(&statements, &error)) continue;
    JSOutBuffer buffer;
    for (size_t i = 0; i < statements.Count(); ++i)
      ASSERT_TRUE(static_cast<TopStatement*>(statements[i])->ToBuffer(&buffer));
    std::u16string written(reinterpret_cast<const char16_t*>(buffer.Data()), buffer.Size() / 2);
    if (written.find(u"TOK") != std::u16string::npos || written.find(u'\\') != std::u16string::npos)
      continue;
    js_parse_dump::ParseResult again = js_parse_dump::ParseUnits(written, false);
    EXPECT_FALSE(again.failed) << path << "\n"
                               << Narrow(written.data(), written.size()) << "\n"
                               << again.message;
    ++reparsed;
  }
  EXPECT_GT(reparsed, 12);
}

}  // namespace js_syntaxtree_source_test
