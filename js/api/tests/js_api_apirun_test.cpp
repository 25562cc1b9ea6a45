// The apirun command, run as a program: its output, exit codes and the
// event options.
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "js/api/tests/apirun_command.h"

namespace js_api_test {
namespace {

using Result = ApirunResult;

// Runs apirun with the arguments (single-quoted for the shell).
Result Apirun(const std::string& arguments) {
  return RunApirunCommand(arguments, "", "apirun_test_err_");
}

TEST(Apirun, RunsScriptsAndReportsFailures) {
  struct Case {
    const char* arguments;
    int exit;
    const char* out;
    const char* err;  // a part of standard error
  } cases[] = {
      {"-e 'console.println(typeof display.hidden + \" \" + display.hidden + \" \" + typeof "
       "border.s)'",
       0, "number 1 string\n", ""},
      {"-e 'x = ;'", 1, "", "[ Line: 00000 { x = ; } ]"},
      {"--event Page.Open -e 'event.value'", 1, "", "event.value: "},
      {"-e 'console.println()'", 1, "", "console.println: "},
      {"--event 'Field.Mouse Up' -e 'console.println(event.type + event.name)' -e "
       "'console.println(2)'",
       0, "FieldMouse Up\n2\n", ""},
      {"-e 'var kept = 5' -e 'console.println(kept)'", 0, "5\n", ""},
      {"--secure -e 'console.println(1)'", 0, "1\n", ""},
      {"--event Nope.Nothing -e 1", 2, "", "unknown event"},
      {"--sel 1 -e 1", 2, "", "--sel"},
      {"--bogus", 2, "", "unknown option"},
      {"/nonexistent/file.js", 2, "", "cannot read"},
      {"", 2, "", "nothing to run"},
      {"--now 2021-03-04T05:06:07Z -e 'console.println(new Date().getTime())'", 0,
       "1614834367000\n", ""},
      {"--store-key abc -e 1", 2, "", "--store-key"},
      {"--data-dir '' -e 1", 2, "", "--data-dir"},
      {"-e 'console.println(app.viewerType + app.formsVersion + (app.fs == app.fs))'", 0,
       "Reader7false\n", ""},
      {"-e 'app.formsVersion = 8'", 1, "", "app.formsVersion: "},
      {"-e 'console.println(util.printf(\"%,0.2f\", 2.5))'", 0, "2.50\n", ""},
      {"--now 2024-01-05T12:00:00 -e 'console.println(util.printd(\"mmm d, yyyy\", "
       "util.scand(\"mm/dd/yyyy\", \"01/05/2024\")))'",
       0, "Jan 5, 2024\n", ""},
  };
  for (const Case& test : cases) {
    Result result = Apirun(test.arguments);
    EXPECT_EQ(result.exit, test.exit) << test.arguments << "\n" << result.err;
    EXPECT_EQ(result.out, test.out) << test.arguments;
    EXPECT_NE(result.err.find(test.err), std::string::npos) << test.arguments << "\n" << result.err;
  }
}

TEST(Apirun, EventValuesAndJson) {
  const std::string keystroke = "--event Field.Keystroke --value 12 --change 3 --sel 2,2 --json ";
  struct Case {
    std::string arguments;
    const char* out;
  } cases[] = {
      {keystroke + "-e 'event.change = \"9\"; event.selStart = 0; event.rc = false'",
       "{\"ok\":true,\"info\":\"It runs successfully.\",\"rc\":0,\"value\":\"12\","
       "\"change\":\"9\",\"selStart\":0,\"selEnd\":2}\n"},
      {keystroke + "-e 'event.change = 5'",
       "{\"ok\":true,\"info\":\"It runs successfully.\",\"rc\":0,\"value\":\"12\","
       "\"change\":\"3\",\"selStart\":2,\"selEnd\":2}\n"},
      {"--event Field.Validate --value 'a\"b' --rc 1 --json -e 'event.value += \"\\\\\"; "
       "event.rc = event.rc + 1'",
       "{\"ok\":true,\"info\":\"It runs successfully.\",\"rc\":2,\"value\":\"a\\\"b\\\\\","
       "\"change\":\"\",\"selStart\":0,\"selEnd\":0}\n"},
      {"--json -e 'nope()'",
       "{\"ok\":false,\"info\":\"[ Line: 00000 {  } ] : property nope is undefined and has no Call "
       "method\","
       "\"rc\":0,\"value\":null,\"change\":\"\",\"selStart\":0,\"selEnd\":0}\n"},
  };
  for (const Case& test : cases) {
    Result result = Apirun(test.arguments);
    EXPECT_EQ(result.out, test.out) << test.arguments << "\n" << result.err;
  }
}

TEST(Apirun, AnswersDialogsAndMenusAndPrintsHandOffs) {
  struct Case {
    const char* arguments;
    const char* out;
  } cases[] = {
      {"--alert-answer 4 -e 'console.println(app.alert(\"Go?\", 2, 2))'",
       "alert Kelst Alert: Go? [icon 2, buttons 2]\n4\n"},
      {"-e 'console.println(app.alert(\"x\"))'", "alert Kelst Alert: x [icon 0, buttons 0]\n1\n"},
      {"--menu-answer c -e 'console.println(app.popUpMenu(\"a\", [\"Sub\", \"b\", \"c\"]))'",
       "c\n"},
      {"-e 'console.println(app.popUpMenu(\"a\"))'", "undefined\n"},
      {"--menu-answer zz -e 'console.println(app.popUpMenuEx({cName: \"a\"}))'", "Undefine\n"},
      {"--response abc -e 'console.println(app.response(\"q\"))'",
       "response Kelst Orvane: q\nabc\n"},
      {"-e 'console.println(app.response(\"q\"))'", "response Kelst Orvane: q\nnull\n"},
      {"-e 'app.launchURL(\"http://e.x/\"); app.execMenuItem(\"Save\")'",
       "launchURL http://e.x/\nexecMenuItem Save\n"},
      {"--secure -e 'app.launchURL(\"http://e.x/\")'", ""},
  };
  for (const Case& test : cases) {
    Result result = Apirun(test.arguments);
    EXPECT_EQ(result.exit, 0) << test.arguments << "\n" << result.err;
    EXPECT_EQ(result.out, test.out) << test.arguments << "\n" << result.err;
  }
  EXPECT_EQ(Apirun("--alert-answer x -e 1").exit, 2);
}

TEST(Apirun, RunBudget) {
  Result stopped = Apirun("--timeout 1 -e 'for(;;){}'");
  EXPECT_EQ(stopped.exit, 1);
  EXPECT_NE(stopped.err.find("script run stopped by the host"), std::string::npos) << stopped.err;
}

// Runs of the program sharing a data folder: only persistent variables
// outlive the program, and deleting one removes it for the runs after.
TEST(Apirun, PersistentGlobalsOutliveTheProgram) {
  const std::string folder =
      ::testing::TempDir() + "apirun_global_store_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string data = "--data-dir '" + folder + "' ";
  struct Step {
    const char* script;
    const char* out;
  } steps[] = {
      {"global.x = 5; global.setPersistent(\"x\", true); global.s = \"t\";"
       "global.u = \"é€😀\"; global.setPersistent(\"u\", true)",
       ""},
      {"console.println(global.x + \" \" + typeof global.s + \" \" + global.u)",
       "5 undefined é€😀\n"},
      {"global.x = undefined", ""},
      {"console.println(typeof global.x + \" \" + global.u)", "undefined é€😀\n"},
  };
  for (const Step& step : steps) {
    Result result = Apirun(data + "-e '" + step.script + "'");
    EXPECT_EQ(result.exit, 0) << step.script << "\n" << result.err;
    EXPECT_EQ(result.out, step.out) << step.script;
  }
  // Another key reads nothing of that file.
  Result other = Apirun(data + "--store-key " + std::string(200, '7') +
                        " -e 'console.println(typeof global.u)'");
  EXPECT_EQ(other.out, "undefined\n");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace js_api_test

namespace js_api_test {
namespace {

// AFSimple_Calculate over the fields of af_form.pdf (made by
// data/make_af_form.py), shown as the calculated value of --json.
TEST(Apirun, CalculatesOverTheFormOfAFile) {
  const std::string form = std::string("--form ") + PAGORY_TEST_DATA + "/af_form.pdf";
  struct Case {
    const char* call;
    const char* value;
  } cases[] = {
      {"AFSimple_Calculate(\"SUM\", \"a, b\")", "0.3"},
      {"AFSimple_Calculate(\"AVG\", \"a, b\")", "0.15"},
      // The empty name takes every field: a, then all nine, then b.
      {"AFSimple_Calculate(\"SUM\", \"a,,b\")", "15.1"},
      {"AFSimple_Calculate(\"SUM\", \"s\")", "3"},
      {"AFSimple_Calculate(\"MIN\", [\"zz\", \"a\"])", "0"},
      {"AFSimple_Calculate(\"MAX\", [\"c\", \"a\"])", "1.5"},
      {"AFSimple_Calculate(\"SUM\", \"l\")", "0"},
      {"AFSimple_Calculate(\"SUM\", \"k1, k2\")", "3"},
      {"AFSimple_Calculate(\"SUM\", \"r\")", "7"},
      {"AFSimple_Calculate(\"prd\", \"a\")", "0"},
      {"AFSimple_Calculate(\"PRD\", \"k1, c\")", "4.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const Result result =
        Apirun(form + " --event Field.Calculate --value 9 --json -e '" + c.call + "'");
    EXPECT_EQ(result.exit, 0);
    EXPECT_NE(result.out.find(std::string("\"value\":\"") + c.value + "\""), std::string::npos)
        << result.out;
  }
  const Result bad =
      Apirun(form + " --event Field.Calculate --value 9 -e 'AFSimple_Calculate(\"SUM\", 5)'");
  EXPECT_EQ(bad.exit, 1);
  EXPECT_NE(bad.err.find("AFSimple_Calculate: The amount of parameters is not correct !"),
            std::string::npos);
  // An Array whose length a script set by hand: each of its billions of
  // holes read every field of the form, for hours.
  const Result holes = Apirun(form +
                              " --event Field.Calculate --value 9 -e 'var a = [\"a\"];"
                              " a.length = 4294967295; AFSimple_Calculate(\"SUM\", a)'");
  EXPECT_EQ(holes.exit, 1);
  EXPECT_NE(holes.err.find("AFSimple_Calculate: The amount of parameters is not correct !"),
            std::string::npos)
      << holes.err;
  const Result longest = Apirun(form +
                                " --event Field.Calculate --value 9 -e 'var a = [\"a\"];"
                                " a.length = 65536; AFSimple_Calculate(\"SUM\", a)'");
  EXPECT_EQ(longest.exit, 0) << longest.err;
  // Without a form the value stays as given.
  const Result none =
      Apirun("--event Field.Calculate --value 9 --json -e 'AFSimple_Calculate(\"SUM\", \"a\")'");
  EXPECT_NE(none.out.find("\"value\":\"9\""), std::string::npos) << none.out;
  EXPECT_EQ(Apirun("--form /nonexistent.pdf -e 1").exit, 2);
}

// The color object's colours, conversions and comparison, and the small
// constant and placeholder objects, as scripts see them. show() writes
// colour arrays the way JSON would.
TEST(Apirun, ColorCursorAndFdfObjects) {
  const std::string show =
      "function show(v) { if (!(v instanceof Array)) return typeof v == \"string\" ? "
      "\"\\\"\" + v + \"\\\"\" : String(v); var t = []; for (var i = 0; i < v.length; ++i) "
      "t.push(show(v[i])); return \"[\" + t.join(\",\") + \"]\"; }";
  struct Case {
    const char* script;
    int exit;
    const char* out;
    const char* err;  // a part of standard error
  } cases[] = {
      {"console.println(show([color.ltGray, color.cyan, color.transparent, color.black, "
       "color.white]))",
       0, "[[\"G\",0.75],[\"CMYK\",1,0,0,0],[\"T\"],[\"G\",0],[\"G\",1]]", ""},
      {"console.println(show([color.red, color.green, color.blue, color.magenta, color.yellow, "
       "color.dkGray, color.gray]))",
       0,
       "[[\"RGB\",1,0,0],[\"RGB\",0,1,0],[\"RGB\",0,0,1],[\"CMYK\",0,1,0,0],[\"CMYK\",0,0,1,0],"
       "[\"G\",0.25],[\"G\",0.5]]",
       ""},
      // Every read is a new Array: changing one leaves the colour.
      {"var a = color.red; a[1] = 0; console.println(show(color.red))", 0, "[\"RGB\",1,0,0]", ""},
      {"color.red = [\"G\", 0.5]; console.println(show(color.red))", 0, "[\"G\",0.5]", ""},
      {"color.red = \"x\"", 1, "", "color.red: "},
      {"color.red = [\"X\", 1]; color.red = []; console.println(show(color.red))", 0,
       "[\"RGB\",1,0,0]", ""},
      // Components are floats: 0.2 reads back as 0.20000000298023224.
      {"color.blue = [\"RGB\", 0.2]; var b = color.blue; console.println([b.length, b[0], "
       "b[1] == 0.20000000298023224, b[1] != 0.2, b[2], b[3]].join())",
       0, "4,RGB,true,true,0,0", ""},
      {"console.println(show([color.convert([\"RGB\", 1, 0, 0], \"CMYK\"), "
       "color.convert([\"CMYK\", 0, 0, 0, 1], \"RGB\"), color.convert([\"G\", 0.25], \"CMYK\")]))",
       0, "[[\"CMYK\",0,1,1,0],[\"RGB\",0,0,0],[\"CMYK\",0,0,0,0.75]]", ""},
      {"console.println(show([color.convert([\"RGB\", 1, 1, 1], \"rgb\"), "
       "color.convert([\"RGB\", 2, 0, 0], \"G\"), color.convert([\"T\"], \"RGB\")]))",
       0, "[[\"T\"],[\"G\",2],[\"RGB\",0,0,0]]", ""},
      {"console.println([color.equal([\"G\", 0], [\"T\"]), color.equal([\"T\"], [\"G\", 0]), "
       "color.equal([\"G\", 0.5], [\"T\"])].join())",
       0, "true,true,false", ""},
      {"console.println([color.equal([\"RGB\", 0, 0, 0], [\"G\", 0]), "
       "color.equal([\"G\", 0.5], [\"G\", 0.50009]), color.equal([\"G\", 0.5], [\"G\", "
       "0.5002])].join())",
       0, "true,true,false", ""},
      // Converting keeps the components the target space does not use, and
      // equal compares all four: the comparison is not symmetric.
      {"console.println([color.equal([\"G\", 1], [\"RGB\", 1, 1, 1]), "
       "color.equal([\"RGB\", 1, 1, 1], [\"G\", 1]), "
       "color.equal([\"CMYK\", 0, 0, 0, 1], [\"RGB\", 0, 0, 0]), "
       "color.equal([\"RGB\", 1, 1, 1], [\"CMYK\", 0, 0, 0, 0])].join())",
       0, "true,false,false,true", ""},
      {"color.equal([\"G\", 0])", 1, "", "color.equal: "},
      {"color.equal([\"G\", 0], \"G\")", 1, "", "color.equal: "},
      {"color.convert(\"RGB\", \"G\")", 1, "", "color.convert: "},
      {"console.println([cursor.visible, cursor.hidden, cursor.delay].join())", 0, "0,1,2", ""},
      {"cursor.hidden = 5", 1, "", "cursor.hidden: "},
      // FullScreen: cursor and backgroundColor read nothing; integers are stored.
      {"var f = app.fs; f.cursor = 1; f.backgroundColor = color.red; f.timeDelay = 3.7; "
       "f.usePageTiming = 2; console.println([typeof f.cursor, typeof f.backgroundColor, "
       "f.timeDelay, f.useTimer, f.usePageTiming, app.fs.timeDelay, f.isFullScreen].join())",
       0, "undefined,undefined,3,0,2,0,false", ""},
      {"app.fs.isFullScreen = false; var f = app.fs; f.useTimer = 1; console.println(f.useTimer)",
       0, "1", ""},
      {"app.fs.isFullScreen = true", 1, "", "FullScreen.isFullScreen: "},
      {"console.println([typeof FDF.save(\"x.fdf\"), typeof FDF.mail(), "
       "typeof FDF.addRequest(1, 2, 3, 4, 5), typeof FDF.addContact(), typeof FDF.close(), "
       "typeof FDF.close()].join())",
       0, "undefined,undefined,undefined,undefined,undefined,undefined", ""},
  };
  for (const Case& test : cases) {
    Result result = Apirun("-e '" + show + "' -e '" + test.script + "'");
    EXPECT_EQ(result.exit, test.exit) << test.script << "\n" << result.err;
    EXPECT_EQ(result.out, test.exit == 0 ? std::string(test.out) + "\n" : std::string())
        << test.script;
    EXPECT_NE(result.err.find(test.err), std::string::npos) << test.script << "\n" << result.err;
  }
}

// color.convert against an independent model of the conversions in
// data/color_oracle.py, every float bit of 500 random colours in every
// space.
TEST(Apirun, ConvertAgreesWithAnIndependentColourModel) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/python3";
  const std::string command = std::string(PAGORY_PYTHON " ") + PAGORY_TEST_DATA +
                              "/color_oracle.py " + PAGORY_BIN_DIR + "/apirun 500 270";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::array<char, 4096> buffer;
  size_t read;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), read);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("2000 conversions checked, 0 differ"), std::string::npos) << out;
}

// The global object's variables over two runs of the program sharing one
// data folder: what the first run sees, and what its store file hands the
// second. p() prints a line.
TEST(Apirun, GlobalVariablesAcrossTwoRuns) {
  const std::string print = "function p(v) { console.println(v); }";
  struct Row {
    const char* first;
    const char* second;
    const char* out;  // both runs' lines
  } rows[] = {
      {"global.x = 5; p(global.x + \" \" + typeof global.nothing)", "p(typeof global.x)",
       "5 undefined\nundefined\n"},
      {"try { global.setPersistent(\"x\", true) } catch (e) { p(e.message) } global.x = 1; "
       "p(typeof global.setPersistent(\"x\", true))",
       "p(global.x)", "global.setPersistent: \nundefined\n1\n"},
      {"global.x = 1; try { global.setPersistent(\"x\") } catch (e) { p(e.message) } "
       "try { global.setPersistent(\"x\", true, 1) } catch (e) { p(e.message) }",
       "p(typeof global.x)", "global.setPersistent: \nglobal.setPersistent: \nundefined\n"},
      // Objects the table cannot hold are refused and the old value stays;
      // a String object is stored as its text.
      {"global.x = 3; try { global.x = new Date() } catch (e) { p(e.message) } "
       "try { global.x = new Number(1) } catch (e) { p(e.message) } "
       "try { global.x = function() {} } catch (e) { p(e.message) } p(global.x); "
       "global.x = new String(\"s\"); global.setPersistent(\"x\", true); "
       "p(typeof global.x + \" \" + global.x)",
       "p(typeof global.x + \" \" + global.x)",
       "global.PutProperty: \nglobal.PutProperty: \nglobal.PutProperty: \n3\nstring s\nstring s\n"},
      // Deleted: reads undefined, setPersistent refused; set again it keeps
      // its persistent flag.
      {"global.x = 1; global.setPersistent(\"x\", true); global.x = undefined; "
       "p(typeof global.x); try { global.setPersistent(\"x\", false) } catch (e) { "
       "p(e.message) } global.x = 2",
       "p(global.x)", "undefined\nglobal.setPersistent: \n2\n"},
      {"global.x = 1; global.setPersistent(\"x\", true); global.y = 1; "
       "global.setPersistent(\"y\", true); global.x = undefined; p(delete global.y); "
       "p(typeof global.y)",
       "p(typeof global.x + \" \" + typeof global.y)", "true\nundefined\nundefined undefined\n"},
      {"global.x = 1; global.setPersistent(\"x\", true); global.x = \"s\"; p(typeof global.x)",
       "p(global.x)", "string\ns\n"},
      // Object variables pass only between runtimes of one run; null and
      // booleans reach the file.
      {"global.o = {a: 1, n: {d: 2}}; global.setPersistent(\"o\", true); global.z = null; "
       "global.setPersistent(\"z\", true); global.b = false; global.setPersistent(\"b\", true); "
       "p(global.o.n.d)",
       "p(typeof global.o + \" \" + (global.z === null) + \" \" + global.b)",
       "2\nundefined true false\n"},
      {"global.u = \"é€😀\"; global.setPersistent(\"u\", true)", "p(global.u)", "é€😀\n"},
      // Every name but setPersistent is a variable, inherited ones too.
      {"p(typeof global.toString + \" \" + typeof global.valueOf + \" \" + "
       "typeof global.setPersistent); global.setPersistent = 5; global.toString = 3; "
       "global.setPersistent(\"toString\", true); p(global.toString + \" \" + "
       "typeof global.setPersistent)",
       "p(global.toString + \" \" + typeof global.hasOwnProperty)",
       "undefined undefined function\n3 function\n3 undefined\n"},
  };
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.first);
    const std::string folder = ::testing::TempDir() + "apirun_global_table_" +
                               std::to_string(getpid()) + "_" + std::to_string(index++);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string data = "--data-dir '" + folder + "' -e '" + print + "' -e '";
    const Result first = Apirun(data + row.first + "'");
    const Result second = Apirun(data + row.second + "'");
    EXPECT_EQ(first.exit, 0) << first.err;
    EXPECT_EQ(second.exit, 0) << second.err;
    EXPECT_EQ(first.out + second.out, row.out);
    std::filesystem::remove_all(folder);
  }
}

// A colour set in one run is that runtime's own: the next run reads the
// initial colour again.
TEST(Apirun, ColoursBelongToOneRuntime) {
  EXPECT_EQ(Apirun("-e 'color.red = [\"G\", 0.5]'").exit, 0);
  EXPECT_EQ(Apirun("-e 'console.println(color.red.join())'").out, "RGB,1,0,0\n");
}

// identity and Collab name the process user; reading loginName makes it
// the name, reading Collab.user changes nothing.
TEST(Apirun, IdentityAndCollabNameTheProcessUser) {
  std::string user;
  if (FILE* pipe = popen("id -un", "r")) {
    std::array<char, 256> buffer{};
    if (fgets(buffer.data(), buffer.size(), pipe)) user = buffer.data();
    pclose(pipe);
  }
  if (user.empty()) GTEST_SKIP() << "id -un gives no user name";
  Result result = Apirun(
      "-e 'console.println(Collab.user); console.println(\"[\" + identity.name + \"]\"); "
      "identity.name = \"Ann\"; Collab.user = \"x\"; console.println(identity.name + Collab.user); "
      "identity.loginName = \"y\"; console.println(identity.loginName); "
      "console.println(identity.name); identity.email = \"a@b\"; identity.corporation = 7; "
      "console.println(identity.email + \" \" + identity.corporation)'");
  EXPECT_EQ(result.exit, 0) << result.err;
  const std::string name = user.substr(0, user.find('\n'));
  EXPECT_EQ(result.out, name + "\n[]\nAnn" + name + "\n" + name + "\n" + name + "\na@b 7\n");
}

}  // namespace
}  // namespace js_api_test
