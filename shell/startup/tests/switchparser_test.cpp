#include "shell/startup/creader_switchparser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Switches = std::map<std::u16string, std::vector<std::u16string>>;

struct ParseCase {
  const char* name;
  std::vector<std::u16string> args;  // after the program
  int result;
  Switches switches;
};

TEST(SwitchParserTest, ParsesTheCommandLineIntoSwitchesAndValues) {
  const ParseCase cases[] = {
      {"no arguments", {}, 0, {}},
      {"leading files", {u"a.pdf", u"b.pdf"}, 1, {{u"file", {u"a.pdf", u"b.pdf"}}}},
      {"password takes the rest",
       {u"a.pdf", u"/pwd", u"PW", u"b.pdf"},
       2,
       {{u"file", {u"a.pdf"}}, {u"pwd", {u"PW", u"b.pdf"}}}},
      {"open parameters, then a file",
       {u"/A", u"page=3", u"zoom=50", u"a.pdf"},
       2,
       {{u"A", {u"page=3", u"zoom=50"}}, {u"file", {u"a.pdf"}}}},
      {"print to a printer", {u"/t", u"a.pdf", u"HP1"}, 1, {{u"t", {u"a.pdf", u"HP1"}}}},
      {"a negative number is a value", {u"/x", u"-5"}, 1, {{u"x", {u"-5"}}}},
      {"switch without a value", {u"/p"}, 1, {{u"p", {}}}},
      {"every prefix character goes", {u"--x-y", u"v"}, 1, {{u"xy", {u"v"}}}},
      {"slash switch keeps its dashes", {u"/a-b"}, 1, {{u"a-b", {}}}},
      {"names are case-sensitive",
       {u"/Embedding", u"/embedding"},
       2,
       {{u"Embedding", {}}, {u"embedding", {}}}},
      {"repeated switch keeps its first entry, later plain values append",
       {u"/pwd", u"one", u"/pwd", u"two", u"three"},
       1,
       {{u"pwd", {u"one", u"three"}}}},
      {"empty value leaves the list empty", {u"/pwd", u""}, 1, {{u"pwd", {}}}},
      {"empty leading argument", {u""}, 1, {{u"file", {}}}},
      {"file after another switch is dropped unless the switch takes it",
       {u"/register", u"a.pdf", u"b.pdf"},
       1,
       {{u"register", {u"a.pdf", u"b.pdf"}}}},
      {"A then a switch",
       {u"/A", u"page=2", u"/p", u"x.pdf"},
       2,
       {{u"A", {u"page=2"}}, {u"p", {u"x.pdf"}}}},
      {"two dashes end parsing", {u"a.pdf", u"--", u"b.pdf"}, -1, {{u"file", {u"a.pdf"}}}},
      {"two slashes end parsing", {u"//"}, -1, {}},
      {"a lone dash is a file", {u"-"}, 1, {{u"file", {u"-"}}}},
      {"absolute paths are files, not switches",
       {u"/home/u/a.pdf", u"/b.pdf", u"/pwd", u"PW"},
       2,
       {{u"file", {u"/home/u/a.pdf", u"/b.pdf"}}, {u"pwd", {u"PW"}}}},
      {"an absolute path after open parameters",
       {u"/A", u"page=3", u"/home/u/a.pdf"},
       2,
       {{u"A", {u"page=3"}}, {u"file", {u"/home/u/a.pdf"}}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const char16_t*> argv{u"/opt/kelstreader"};
    for (const std::u16string& a : c.args) argv.push_back(a.c_str());
    CReader_SwitchParser parser;
    EXPECT_EQ(c.result, parser.Parse(static_cast<int>(argv.size()), argv.data()));
    EXPECT_EQ(c.switches, parser.Switches());
  }
}

TEST(SwitchParserTest, ValueQueriesAnswerFailureAndDefaults) {
  const char16_t* argv[] = {u"prog", u"/t", u"a.pdf", u"HP1", u"/p"};
  CReader_SwitchParser parser;
  ASSERT_EQ(2, parser.Parse(5, argv));
  CKL_WideString value;
  EXPECT_TRUE(parser.GetValueAt(u"t", 1, value));
  EXPECT_EQ(CKL_WideString(u"HP1"), value);
  EXPECT_FALSE(parser.GetValueAt(u"t", 2, value));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_FALSE(parser.GetValueAt(u"t", -1, value));
  EXPECT_FALSE(parser.GetValueAt(u"T", 0, value));
  EXPECT_EQ(CKL_WideString(u"dflt"), parser.GetValue(u"p", 0, u"dflt"));
  EXPECT_EQ(CKL_WideString(u"a.pdf"), parser.GetValue(u"t", 0, u"dflt"));
  EXPECT_EQ(2, parser.GetValueCount(u"t"));
  EXPECT_EQ(0, parser.GetValueCount(u"p"));
  EXPECT_EQ(-1, parser.GetValueCount(u"x"));
  EXPECT_TRUE(parser.HasSwitch(u"p"));
  EXPECT_FALSE(parser.HasSwitch(u"P"));

  // The base answers of an empty source.
  IReader_SwitchSource empty;
  EXPECT_FALSE(empty.HasSwitch(u"p"));
  EXPECT_EQ(CKL_WideString(u"d"), empty.GetValue(u"p", 0, u"d"));
  EXPECT_FALSE(empty.GetValueAt(u"p", 0, value));
  EXPECT_EQ(0, empty.GetValueCount(u"p"));
}

TEST(SwitchParserTest, ParsingAgainStartsFromAnEmptyMap) {
  CReader_SwitchParser parser;
  const char16_t* first[] = {u"prog", u"/p", u"a.pdf"};
  const char16_t* second[] = {u"prog", u"b.pdf"};
  parser.Parse(3, first);
  EXPECT_EQ(1, parser.Parse(2, second));
  EXPECT_FALSE(parser.HasSwitch(u"p"));
  EXPECT_EQ(0, parser.Parse(1, second));
  EXPECT_FALSE(parser.HasSwitch(u"file"));
}

}  // namespace
