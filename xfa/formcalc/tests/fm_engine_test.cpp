// Scripts through the engine's interface against a fake host class.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "xfa/formcalc/cformcalc_parser.h"
#include "xfa/formcalc/fm_engine.h"
#include "xfa/formcalc/fm_scriptrunner.h"
#include "xfa/formcalc/tests/fm_assembler.h"
#include "xfa/formcalc/tests/fm_stepping_clock.h"
#include "xfa/formcalc/tests/fm_test_host.h"

namespace {

class FormcalcEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    host_.world = host_.NewNode();
    field_ = host_.NewNode(u"10");
    host_.AddChild(host_.world, u"field", field_);
    for (int i = 0; i < 2; ++i) {
      items_[i] = host_.NewNode(i ? u"second" : u"first");
      host_.AddChild(field_, u"item", items_[i]);
    }
    FM_SetContextClass(&host_.key, host_.node_class);
  }

  // 0 or -1; *text the result text or the error text.
  int Run(const std::u16string& script, std::string* text, CFormcalc_Object* receiver = nullptr) {
    CFormcalc_Value result;
    CFormcalc_String error;
    int status = FM_RunScript(&host_.key, &host_, script, &result, &error, receiver);
    *text = U8(status == 0 ? result.ToStringValue().View() : error.View());
    return status;
  }

  std::string Result(const std::u16string& script) {
    std::string text;
    EXPECT_EQ(Run(script, &text), 0) << text;
    return text;
  }

  std::string Error(const std::u16string& script) {
    std::string text;
    EXPECT_EQ(Run(script, &text), -1) << text;
    return text;
  }

  FakeHost host_;
  CFormcalc_Object* field_ = nullptr;
  CFormcalc_Object* items_[2] = {};
};

TEST_F(FormcalcEngineTest, MembersAndMethodsOfHostObjects) {
  EXPECT_EQ(Result(u"field"), "10");
  EXPECT_EQ(Result(u"field + 1"), "11");
  EXPECT_EQ(Result(u"field.declared = \"x\" field.declared"), "x");
  EXPECT_EQ(host_.NodeOf(field_)->declared, u"x");
  EXPECT_EQ(Result(u"field.add(2, 3)"), "5");
  EXPECT_EQ(Result(u"field.none()"), "42");
  // Optional arguments: a method with a maximum is called with none.
  EXPECT_EQ(Result(u"field.add()"), "0");
  EXPECT_EQ(Result(u"field.add(4)"), "4");
  EXPECT_EQ(Error(u"field.none(1)"), "function 'none' has not 1 parameters");
  EXPECT_EQ(Error(u"field.add(1, 2, 3)"), "function 'add' has not 3 parameters");
  EXPECT_EQ(Error(u"field.fail(1, 2, 3, 4)"), "fail : refused");
  EXPECT_EQ(Result(u"field.item[1]"), "second");
  EXPECT_EQ(Result(u"field.item[*]"), "first");  // the first item of the array
  EXPECT_EQ(Error(u"field.item[2]"), "can not found container 'item[2]'");
  // Objects compare by their values: as numbers, or as texts next to a text.
  EXPECT_EQ(Result(u"field == 10"), "1");
  EXPECT_EQ(Result(u"field.item[0] == field.item[1]"), "1");
  EXPECT_EQ(Result(u"field.item[0] == \"second\""), "0");
}

TEST_F(FormcalcEngineTest, FailingSetterReportsTheHostText) {
  host_.NodeOf(field_)->setter_fails = true;
  EXPECT_EQ(Error(u"field.declared = 1"), "A : B");
}

TEST_F(FormcalcEngineTest, NestedRunKeepsEachRunsThisObject) {
  host_.nested_script = u"var x = 2 x";
  std::string text;
  EXPECT_EQ(Run(u"var x = 1 var inner = nested() x * 10 + inner", &text), 0) << text;
  EXPECT_EQ(text, "12");
  EXPECT_EQ(host_.nested_result, u"2");
  ASSERT_NE(host_.this_before_nested, nullptr);
  EXPECT_EQ(host_.this_after_nested, host_.this_before_nested);
}

TEST_F(FormcalcEngineTest, VariablesGoToTheReceiver) {
  CFormcalc_Object* receiver = host_.NewNode();
  std::string text;
  EXPECT_EQ(Run(u"var a = 5 var b = field a", &text, receiver), 0);
  EXPECT_EQ(receiver->Table().Find(u"a")->Number(), 5);
  EXPECT_EQ(receiver->Table().Find(u"b")->Object(), field_);
}

TEST_F(FormcalcEngineTest, TopLevelFunctionsStayInTheContext) {
  EXPECT_EQ(Result(u"func twice(x) do x * 2 endfunc twice(2)"), "4");
  EXPECT_EQ(Result(u"twice(21)"), "42");
}

// The declaration of a top-level function, stored in the context's global
// scope, of the value that replaced it.
std::weak_ptr<CFormcalc_FunctionDecl> DeclOf(CFormcalc_Object* global, std::u16string_view name) {
  CFormcalc_Value* value = global->Table().Find(name);
  auto* function = value && value->Type() == FM_VT_OBJECT
                       ? dynamic_cast<CFormcalc_FunctionObject*>(value->Object())
                       : nullptr;
  return function ? function->SharedDecl() : nullptr;
}

// Every run of a script that declares a top-level function replaces the one
// the last run left: a document's scripts run for as long as it is open, so
// the replaced ones must not pile up, nor go while a run can still use them.
TEST_F(FormcalcEngineTest, ReplacedTopLevelFunctionsGoOnceNoRunIsLeft) {
  CFormcalc_Object* global = host_.context->GetGlobalScope();
  const struct {
    const char16_t* script;
    const char* result;
  } kRedefinitions[] = {
      {u"func f() do 1 endfunc f()", "1"},
      {u"func f() do 2 endfunc f = 3 f", "3"},
      {u"func f() do 4 endfunc f = f f()", "4"},
  };
  for (const auto& row : kRedefinitions) {
    SCOPED_TRACE(U8(row.script));
    ASSERT_EQ(Result(u"func f() do 0 endfunc f()"), "0");
    std::weak_ptr<CFormcalc_FunctionDecl> before = DeclOf(global, u"f");
    ASSERT_FALSE(before.expired());
    for (int run = 0; run < 3; ++run) EXPECT_EQ(Result(row.script), row.result);
    EXPECT_TRUE(before.expired());
  }

  // A copy keeps working for the rest of the run that replaced the
  // function, and in the runs it is nested in; later it reads as null.
  ASSERT_EQ(Result(u"func f() do 1 endfunc func h() do 0 endfunc h = f h()"), "1");
  EXPECT_EQ(Result(u"func f() do 2 endfunc h() * 10 + f()"), "12");
  EXPECT_EQ(Result(u"h"), "");
  host_.nested_script = u"func f() do 3 endfunc f()";
  EXPECT_EQ(Result(u"func f() do 1 endfunc var g = f var inner = nested() g() * 10 + inner"), "13");
  EXPECT_EQ(host_.nested_result, u"3");
}

TEST_F(FormcalcEngineTest, BreakInsideIfInAFunctionRunTwice) {
  const char16_t* script =
      u"func f(n) do var i = 0 while (1) do i = i + 1 if (i > 3) then break endif endwhile i "
      u"endfunc f(1) + f(1)";
  EXPECT_EQ(Result(script), "8");
  EXPECT_EQ(Result(script), "8");
  EXPECT_EQ(Result(u"f(2)"), "4");
}

TEST_F(FormcalcEngineTest, ContinueLeavesTheScopeStackAsItFoundIt) {
  EXPECT_EQ(Result(u"var before = depth() var i = 0 "
                   u"while (i < 5) do i = i + 1 do if (1) then continue endif end endwhile "
                   u"foreach v in (1, 2, 3) do do if (v) then continue endif end endfor "
                   u"depth() - before"),
            "0");
}

int Raising(CFormcalc_ExecContext*, CFormcalc_Object*, CFormcalc_Object*, CFormcalc_Value*, int,
            CFormcalc_Value*) {
  throw CFormcalc_Error(u"rate must be positive");
}

TEST_F(FormcalcEngineTest, RaisedErrorEndsTheRunAndTheNextRunWorks) {
  host_.context->GetGlobalScope()->Table().InsertOwned(
      u"raise", std::make_unique<CFormcalc_BuiltinObject>(u"raise", Raising, 0, 0), 0);
  EXPECT_EQ(Error(u"var x = field do raise() end"), "rate must be positive");
  EXPECT_EQ(Result(u"1 + 1"), "2");
}

TEST_F(FormcalcEngineTest, CompileAndRunTimeErrorTexts) {
  EXPECT_EQ(Error(u"var a = 1\nvar b = 2\nvar = 3"),
            "anonymous(3): Error 1002:expected identifier instead of '='\n");
  EXPECT_EQ(Error(u"var a = 1\n\n\n\n\n\nnosuch"), "undefined identifier 'nosuch'");
}

TEST_F(FormcalcEngineTest, RefusedCalls) {
  FakeKey unknown;
  CFormcalc_Value result;
  CFormcalc_String error;
  EXPECT_EQ(FM_RunScript(&unknown, &host_, u"1", &result, &error, nullptr), -1);
  EXPECT_EQ(FM_CreateObject(&unknown, &host_, 0, 0), nullptr);
  EXPECT_EQ(FM_CreateObject(&host_.key, &host_, host_.node_class, 0), nullptr);  // no run
  EXPECT_EQ(FM_DefineMethod(&host_.key, 99, u"m", nullptr, 0), 1);
  FM_SetContextClass(&unknown, 0);
  FM_StopRun(&unknown);
}

TEST_F(FormcalcEngineTest, NestingLimitGivesACompileError) {
  struct Case {
    std::u16string prefix;
    std::u16string suffix;
  };
  const Case cases[] = {{u"(", u"1"}, {u"-", u"1"}, {u"if (1) then ", u"1"}, {u"1+", u"1"}};
  for (const Case& c : cases) {
    std::u16string deep;
    deep.reserve(c.prefix.size() * 1000000 + 8);
    for (int i = 0; i < 1000000; ++i) deep += c.prefix;
    deep = u"var x = " + deep + c.suffix;
    std::string text = Error(deep);
    EXPECT_NE(text.find("Error 1014:unexpected expression"), std::string::npos)
        << text.substr(0, 200);
  }
}

// The deepest nesting the parser accepts compiles, runs and is freed on a
// 1 MiB stack.
TEST_F(FormcalcEngineTest, DeepestAcceptedNestingFitsASmallStack) {
  std::vector<std::u16string> scripts;
  std::u16string parens;
  for (int i = 0; i < FM_MAX_NESTING - 2; ++i) parens += u"(";
  parens += u"1";
  for (int i = 0; i < FM_MAX_NESTING - 2; ++i) parens += u")";
  scripts.push_back(u"var x = " + parens);
  std::u16string minus;
  for (int i = 0; i < FM_MAX_NESTING - 2; ++i) minus += u"- ";
  scripts.push_back(u"var x = " + minus + u"1");
  std::u16string chain = u"var x = 1";
  for (int i = 0; i < FM_MAX_TREE_HEIGHT - 2; ++i) chain += u"+1";
  scripts.push_back(chain);
  std::u16string ifs;
  for (int i = 0; i < FM_MAX_NESTING / 2 - 2; ++i) ifs += u"if (1) then ";
  ifs += u"7";
  for (int i = 0; i < FM_MAX_NESTING / 2 - 2; ++i) ifs += u" endif";
  scripts.push_back(ifs);
  std::u16string index = u"var a = 0 var x = a";
  for (int i = 0; i < FM_MAX_NESTING - 2; ++i) index += u"[a";
  for (int i = 0; i < FM_MAX_NESTING - 2; ++i) index += u"]";
  scripts.push_back(index + u" 5");
  std::u16string calls = u"func f(v) do v endfunc var x = ";
  for (int i = 0; i < FM_MAX_NESTING / 2 - 2; ++i) calls += u"f(";
  calls += u"3";
  for (int i = 0; i < FM_MAX_NESTING / 2 - 2; ++i) calls += u")";
  scripts.push_back(calls);

  struct Job {
    FormcalcEngineTest* test;
    std::vector<std::u16string>* scripts;
    std::vector<std::string> results;
  } job{this, &scripts, {}};
  auto body = [](void* data) -> void* {
    auto* job = static_cast<Job*>(data);
    for (const auto& script : *job->scripts) {
      // The worker thread has an engine state of its own.
      FM_ScriptOutcome outcome = FM_RunStandalone(script, 0);
      job->results.push_back(U8(outcome.status ? outcome.error : outcome.result));
    }
    return nullptr;
  };
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 1 << 20);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, body, &job), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  ASSERT_EQ(job.results.size(), 6u);
  EXPECT_EQ(job.results[0], "1");
  EXPECT_EQ(job.results[1], "1");
  EXPECT_EQ(job.results[2], std::to_string(FM_MAX_TREE_HEIGHT - 1));
  EXPECT_EQ(job.results[3], "7");
  EXPECT_EQ(job.results[4], "can not found container 'a[0]'");  // resolved at run time
  EXPECT_EQ(job.results[5], "3");
}

TEST_F(FormcalcEngineTest, StopRunFromAnotherThread) {
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    while (!done) {
      FM_StopRun(&host_.key);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  EXPECT_EQ(Error(u"while (1) do endwhile"), "the script was stopped");
  done = true;
  watchdog.join();
  EXPECT_EQ(Result(u"2 + 2"), "4");  // a later run is not stopped
}

// Compiling was outside the run budget: a script of straight-line var
// lines (no loop, no call, so the interpreter never looks at the clock)
// compiled for as long as it liked. The compiler now gives up at the
// deadline with the run's stop error.
TEST(FormcalcRunBudgetTest, CompilingCountsAgainstTheBudget) {
  std::u16string script;
  for (int i = 0; i < 3000; ++i) script += u"var v" + FM_Utf8ToUtf16(std::to_string(i)) + u" = 1\n";
  script += u"v2999";
  FM_ScriptOutcome limited, unlimited;
  {
    // A second on every read: whatever reads it twice sees a spent budget.
    FM_SteppingClock clock(1000);
    limited = FM_RunStandalone(script, 500);
    unlimited = FM_RunStandalone(script, 0);
  }
  EXPECT_EQ(limited.status, FM_ScriptOutcome::kRunError);
  EXPECT_EQ(FM_Utf16ToUtf8(limited.error), "the script was stopped");
  EXPECT_EQ(unlimited.status, FM_ScriptOutcome::kDone) << FM_Utf16ToUtf8(unlimited.error);
  EXPECT_EQ(FM_Utf16ToUtf8(unlimited.result), "1");
}

TEST(FormcalcEngineThreadsTest, The65thThreadGetsNoSlot) {
  FM_InitEngine(nullptr);
  std::mutex mutex;
  std::condition_variable wake;
  bool release = false;
  std::atomic<int> claimed{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 63; ++i) {
    threads.emplace_back([&] {
      if (FM_GetThreadState()) ++claimed;
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [&] { return release; });
    });
  }
  while (claimed.load() < 63) std::this_thread::yield();
  bool refused = false;
  std::thread last([&] {
    FakeKey key;
    refused = !FM_GetThreadState() && !FM_CreateContext(&key);
    CFormcalc_Value result;
    CFormcalc_String error;
    refused = refused && FM_RunScript(&key, nullptr, u"1", &result, &error, nullptr) == -1;
  });
  last.join();
  {
    std::lock_guard<std::mutex> lock(mutex);
    release = true;
  }
  wake.notify_all();
  for (auto& thread : threads) thread.join();
  EXPECT_TRUE(refused);
  FM_TerminateEngine();
  FM_InitEngine(nullptr);
}

TEST(FormcalcFcrunTest, Command) {
  struct Case {
    const char* script;
    const char* arguments;
    int exit_code;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"1 + 2", "", 0, "3\n", ""},
      {"if (1) then 5 endif", "", 0, "5\n", ""},
      {"\"a\" == \"b\"", "", 0, "0\n", ""},
      {"\xEF\xBB\xBF\"\xC3\xA9\"", "", 0, "\xC3\xA9\n", ""},
      {"x = 1 +", "", 1, "", "anonymous(1): Error 1014:unexpected expression 'eof'\n"},
      {"while (1) do endwhile", "--timeout=1", 1, "", "SCRIPT: the script was stopped\n"},
      {"func f(n) do f(n) endfunc f(1)", "", 1, "",
       "SCRIPT: function calls nested deeper than 200 levels\n"},
  };
  std::string dir = testing::TempDir();
  std::string script = dir + "fcrun_case.fc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    {
      std::ofstream out(script, std::ios::binary);
      out << c.script;
    }
    std::string command = std::string(PAGORY_BIN_DIR) + "/fcrun " + c.arguments + " " + script +
                          " > " + dir + "fcrun.out 2> " + dir + "fcrun.err";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    auto slurp = [](const std::string& path) {
      std::ifstream in(path, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(slurp(dir + "fcrun.out"), c.out);
    std::string err = slurp(dir + "fcrun.err");
    size_t at = err.find(script);
    if (at != std::string::npos) err.replace(at, script.size(), "SCRIPT");
    EXPECT_EQ(err, c.err);
  }
  std::string missing = std::string(PAGORY_BIN_DIR) + "/fcrun " + dir + "no-such.fc 2> /dev/null";
  int status = std::system(missing.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace

namespace {

// fcrun's date and time functions: the built-in locales and the script
// locale chosen by --locale.
TEST(FormcalcFcrunTest, DatesAndLocales) {
  struct Case {
    const char* script;
    const char* arguments;
    int exit_code;
    const char* out;
  };
  const Case cases[] = {
      {"num2gmtime(3600001, \"HH:MM:SS\")", "", 0, "01:00:00\n"},
      {"num2date(36584, \"YYYY-MM-DD\")", "", 0, "2000-02-29\n"},
      {"concat(datefmt(3), \"|\", localdatefmt(3))", "--locale de_DE", 0,
       "D. MMMM YYYY|t. MMMM jjjj\n"},
      {"concat(datefmt(3), \"|\", localdatefmt(3))", "", 0, "MMMM D, YYYY|MMMM d, yyyy\n"},
      {"num2date(1, \"MMMM\")", "--locale fr_CA", 0, "janvier\n"},
      {"1", "--locale xx", 2, ""},
  };
  std::string dir = testing::TempDir();
  std::string script = dir + "fcrun_dates.fc";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    {
      std::ofstream out(script, std::ios::binary);
      out << c.script;
    }
    std::string command = "TZ=UTC " + std::string(PAGORY_BIN_DIR) + "/fcrun " + c.arguments + " " +
                          script + " > " + dir + "fcrun_dates.out 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.exit_code);
    std::ifstream in(dir + "fcrun_dates.out", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              c.out);
  }
}

}  // namespace
