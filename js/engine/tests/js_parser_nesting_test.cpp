// Deeply nested source gives the "nesting too deep" error instead of
// exhausting the machine stack, also on a small (1 MiB) thread stack.
#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <vector>

#include "js/engine/js_messages.h"
#include "js/engine/js_parser.h"
#include "js/engine/tests/js_parse_dump.h"

namespace js_parser_nesting_test {

struct Bomb {
  const char* name;
  const char* prefix;  // once
  const char* open;    // repeated
  const char* middle;  // once
  const char* close;   // repeated
};

const Bomb kBombs[] = {
    {"parentheses", "x = ", "(", "a", ")"},
    {"blocks", "", "{", "a", "}"},
    {"array literals after a=", "a=", "[", "1", "]"},
    {"object literals", "x = ", "{a:", "1", "}"},
    {"unary minus", "x = ", "- ", "a", ""},
    {"not", "x = ", "!", "a", ""},
    {"typeof", "x = ", "typeof ", "a", ""},
    {"new", "x = ", "new ", "F", ""},
    {"nested if", "", "if (1) ", "a", ""},
    {"else if chains", "if (0) a; ", "else if (0) a; ", "", ""},
    {"nested function literals", "", "function () {", "a", "}"},
    {"function expressions", "x = ", "function () { return ", "a", "}"},
    {"calls", "", "f(", "a", ")"},
    {"assignment chains", "", "a = ", "b", ""},
    {"conditional chains", "x = ", "a ? b : ", "c", ""},
    {"sums", "x = a", "+a", "", ""},
    {"comma chains", "x = (a", ", a", ")", ""},
    {"member chains", "x = a", ".b", "", ""},
    {"call chains", "x = f", "()", "", ""},
    {"index chains", "x = a", "[0]", "", ""},
    {"labels", "", "L: ", "a", ""},
    {"while", "", "while (1) ", "a", ""},
    {"with", "", "with (o) ", "a", ""},
    {"try", "", "try {", "a", "} finally {}"},
};

std::string Build(const Bomb& bomb, size_t depth) {
  std::string text = bomb.prefix;
  for (size_t i = 0; i < depth; ++i) text += bomb.open;
  text += bomb.middle;
  for (size_t i = 0; i < depth; ++i) text += bomb.close;
  return text;
}

struct Outcome {
  std::string name;
  size_t depth;
  bool failed;
  std::string message;
  int line;
  int column;
};

struct Work {
  std::vector<std::pair<const Bomb*, size_t>> jobs;
  std::vector<Outcome> outcomes;
};

void* RunJobs(void* argument) {
  auto* work = static_cast<Work*>(argument);
  for (auto& [bomb, depth] : work->jobs) {
    js_parse_dump::ParseResult result = js_parse_dump::Parse(Build(*bomb, depth), false);
    work->outcomes.push_back(
        {bomb->name, depth, result.failed, result.message, result.line, result.column});
  }
  return nullptr;
}

// Runs the parses on a thread with a 1 MiB stack.
std::vector<Outcome> RunOnSmallStack(Work* work) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1024 * 1024);
  pthread_t thread;
  EXPECT_EQ(pthread_create(&thread, &attributes, RunJobs, work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return work->outcomes;
}

const std::string kNestingMessage = "Anonymous(1) : Error: nesting too deep";

TEST(ParserNesting, MillionLevelBombsGiveTheNestingError) {
  Work work;
  for (const Bomb& bomb : kBombs) work.jobs.push_back({&bomb, 1000000});
  for (const Outcome& outcome : RunOnSmallStack(&work)) {
    EXPECT_TRUE(outcome.failed) << outcome.name;
    EXPECT_EQ(outcome.message, kNestingMessage) << outcome.name;
    EXPECT_EQ(outcome.line, 1) << outcome.name;
    EXPECT_GT(outcome.column, 0) << outcome.name;
  }
}

TEST(ParserNesting, DepthsAroundTheLimitParseOrFailCleanly) {
  // Every construct parses a few hundred levels deep, and every depth up to
  // past the limit either parses or gives the nesting error: the stack
  // holds out for the deepest source the parser accepts.
  Work work;
  for (const Bomb& bomb : kBombs) {
    work.jobs.push_back({&bomb, 200});
    for (size_t depth = kJSParserNestingLimit - 3; depth <= kJSParserNestingLimit + 1; ++depth)
      work.jobs.push_back({&bomb, depth});
  }
  for (const Outcome& outcome : RunOnSmallStack(&work)) {
    if (outcome.depth == 200) {
      EXPECT_FALSE(outcome.failed) << outcome.name << ": " << outcome.message;
    } else if (outcome.failed) {
      EXPECT_EQ(outcome.message, kNestingMessage) << outcome.name << " " << outcome.depth;
    }
  }
}

TEST(ParserNesting, MultiLineBombReportsTheLineOfTheLimit) {
  std::string text = "x =\n";
  for (int i = 0; i < 5000; ++i) text += "(\n";
  js_parse_dump::ParseResult result = js_parse_dump::Parse(text);
  EXPECT_TRUE(result.failed);
  EXPECT_EQ(result.message.substr(result.message.find(" : ")), " : Error: nesting too deep");
  EXPECT_GT(result.line, 500);
  EXPECT_LT(result.line, 1100);
  EXPECT_EQ(result.sourceLine, "(");
}

}  // namespace js_parser_nesting_test
