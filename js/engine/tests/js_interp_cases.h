// Tables of scripts and the lines they print, for the tests that run
// scripts through the interpreter runner.
#ifndef JS_ENGINE_TESTS_JS_INTERP_CASES_H_
#define JS_ENGINE_TESTS_JS_INTERP_CASES_H_

#include <gtest/gtest.h>

#include <cstddef>

#include "js/engine/tests/js_interp_runner.h"

namespace js_interp_cases {

struct Case {
  const char* source;
  const char* output;
};

// Each source runs without failing and prints its output.
inline void ExpectOutputs(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    js_interp_runner::Outcome outcome = js_interp_runner::Run(cases[i].source);
    EXPECT_FALSE(outcome.failed) << cases[i].source << "\n" << outcome.message;
    EXPECT_EQ(outcome.output, cases[i].output) << cases[i].source;
  }
}

struct ErrorCase {
  const char* source;
  const char* message;
  int line;
};

// Each source fails with the message on the line.
inline void ExpectErrors(const ErrorCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    js_interp_runner::Outcome outcome = js_interp_runner::Run(cases[i].source);
    EXPECT_TRUE(outcome.failed) << cases[i].source;
    EXPECT_EQ(outcome.message, cases[i].message) << cases[i].source;
    EXPECT_EQ(outcome.line, cases[i].line) << cases[i].source;
  }
}

}  // namespace js_interp_cases

#endif  // JS_ENGINE_TESTS_JS_INTERP_CASES_H_
