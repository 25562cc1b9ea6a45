// Huge sizes never end the process: a table of scripts runs in a child
// process whose address space is limited to 2 GiB, each script ending in an
// error it catches, and the next script on the same thread still runs.
// Skipped under AddressSanitizer, whose shadow memory needs more address
// space than the limit.
#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "js/engine/js_engine_runtime.h"
#include "js/engine/js_object_builtin.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_interp_runner.h"

#if defined(__SANITIZE_ADDRESS__)
#define JS_HUGE_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JS_HUGE_TEST_UNDER_ASAN 1
#endif
#endif

namespace js_builtins_huge_test {

struct Case {
  const char* script;
  const char* expected;  // printed by the script's catch
};

const Case kCases[] = {
    {"try { new Array(4294967295).join(); } catch (e) { print(e.name); }", "RangeError"},
    {"var a = []; a.length = 4294967295; try { a.push(1); } catch (e) { print(e.name); }",
     "TypeError"},
    {"var a = [1]; a.length = 4294967295; try { a.unshift(0); } catch (e) { print(e.name); }",
     "TypeError"},
    {"var a = [1]; a.length = 4294967295; try { a.splice(1, 0, 2); } catch (e) { print(e.name); }",
     "TypeError"},
    {"var a = new Array(4294967295); try { a.concat([1]); } catch (e) { print(e.name); }",
     "TypeError"},
    {"var s = 'abcdefgh'; try { while (true) s += s; } catch (e) { print(e.name); }", "RangeError"},
    {"var s = 'abcdefgh'; try { while (true) s = s.concat(s, s); } catch (e) { print(e.name); }",
     "RangeError"},
    {"var s = 'abcdefgh'; try { while (true) s = s.replace(/.*/, '$&$&$&'); } catch (e) {"
     " print(e.name); }",
     "RangeError"},
    // A text too long to join within the limit is refused where it is made,
    // not where it is first read.
    {"var s = 'abc'; try { for (var i = 0; i < 28; i++) s += s; print(s.charAt(5)); }"
     " catch (e) { print(e.name); }",
     "RangeError"},
    {"try { (1).toFixed(1e9); } catch (e) { print(e.name); }", "RangeError"},
    {"try { (1).toPrecision(1e9); } catch (e) { print(e.name); }", "RangeError"},
    {"try { (1).toExponential(-1e9); } catch (e) { print(e.name); }", "RangeError"},
    {"try { new Array(4294967296); } catch (e) { print(e.name); }", "RangeError"},
    {"print(new Array(4294967295).length);", "4294967295"},
    {"var a = new Array(4294967295); a[4294967294] = 1; print(a.pop(), a.length);", "1 4294967294"},
};

TEST(BuiltinsHugeSizes, EveryScriptEndsInACaughtErrorWithinTwoGiB) {
#ifdef JS_HUGE_TEST_UNDER_ASAN
  GTEST_SKIP() << "address space limits do not apply under AddressSanitizer";
#else
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    rlimit limit{2ull << 30, 2ull << 30};
    setrlimit(RLIMIT_AS, &limit);
    if (!JSEngine_Initialize() || !SetUpBuiltins(JSThreadContext_Find())) _exit(2);
    std::string report;
    for (const Case& c : kCases) {
      js_interp_runner::Outcome outcome = js_interp_runner::Run(c.script);
      std::string line = outcome.output;
      if (outcome.failed) line += "UNCAUGHT " + outcome.message + "\n";
      report += line.empty() ? "(nothing)\n" : line;
    }
    ssize_t written = write(fds[1], report.data(), report.size());
    (void)written;
    close(fds[1]);
    _exit(0);
  }
  close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;) report.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  size_t at = 0;
  for (const Case& c : kCases) {
    size_t end = report.find('\n', at);
    ASSERT_NE(end, std::string::npos) << c.script;
    EXPECT_EQ(report.substr(at, end - at), c.expected) << c.script;
    at = end + 1;
  }
#endif
}

}  // namespace js_builtins_huge_test
