// The in-test runner of scripts: a thread with the engine started, the few
// built-in objects scripts of the tests need (Object, a small Array,
// Function and the error kinds), and a run of a text on a fresh global
// object whose native print writes the string forms of its arguments,
// separated by spaces, and a line feed. Output units outside printable
// ASCII are written as \uXXXX (upper-case hex), as kPrintPrelude does in
// node.
#ifndef JS_ENGINE_TESTS_JS_INTERP_RUNNER_H_
#define JS_ENGINE_TESTS_JS_INTERP_RUNNER_H_

#include <cstdint>
#include <string>

namespace js_interp_runner {

struct Outcome {
  std::string output;
  bool failed = false;  // a compile error or an uncaught exception
  std::string message;  // the error record's message
  int line = 0;
  int number = 0;  // the "number" of a thrown error object
  bool stopped = false;
  std::string result;  // the completion value's string form
};

// Starts the engine on the calling thread and sets up the built-ins; the
// destructor ends the engine.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
};

// Compiles and runs UTF-8 text. A non-zero budget limits the instructions
// (the stop checks count them).
// A non-zero milliseconds sets a deadline.
Outcome Run(const std::string& text, uint64_t budget = 0, uint32_t milliseconds = 0);
Outcome RunUnits(const std::u16string& text, uint64_t budget = 0, uint32_t milliseconds = 0);

std::u16string FromUtf8(const std::string& text);

// Runs text while another thread sets the run's stop flag after the given
// milliseconds, as a watchdog of the host would.
Outcome RunWithWatchdog(const std::string& text, uint32_t milliseconds);

// The same print for node, as script text to put before a program: it
// appends to the global __out.
extern const char kPrintPrelude[];

}  // namespace js_interp_runner

#endif  // JS_ENGINE_TESTS_JS_INTERP_RUNNER_H_
