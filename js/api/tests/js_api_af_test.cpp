// The AF functions of form fields, run in-process through a context whose
// event carries the value, change, selection and commit flag of each row.
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/jsapi_af.h"
#include "js/api/tests/js_api_datezones.h"
#include "js/api/tests/js_api_test_host.h"

namespace js_api_test {
namespace js_api_af_test {
namespace {

struct Event {
  std::string value;
  std::string change;
  int start = 0;
  int end = 0;
  bool commit = false;
  bool hasValue = true;
};

struct Outcome {
  std::string value;
  std::string change;
  int rc = 1;
  std::string printed;  // what the script printed: the result or "ERR:" message
  std::vector<std::string> boxes;
};

CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

// Every table runs in each of the engine suite's zones with the clock fixed.
class AFFunctions : public ::testing::TestWithParam<int> {
 public:
  // Runs `call` as a keystroke event (a console event when !hasValue) and
  // prints its result, or its error message.
  Outcome Run(const std::string& call, const Event& in) {
    host_.boxes.clear();
    host_.console.clear();
    CKL_WideString value = Wide(in.value), change = Wide(in.change);
    int32_t rc = 1, start = in.start, end = in.end;
    CJS_ScriptContext* context = runtime_.NewContext();
    if (in.hasValue) {
      context->OnField_Keystroke(0, &change, CKL_WideString(), false, false, &end, &start, false,
                                 CKL_WideString(u"F"), &value, in.commit, false, &rc);
    } else {
      context->OnApp_Init();
    }
    const std::string script = "try { var r = " + call +
                               "; console.println(r === undefined ? 'undefined' : r === null ? "
                               "'null' : (typeof r) + ':' + r); } catch (e) { "
                               "console.println('ERR:' + e.message); }";
    CKL_WideString info;
    const bool ok = context->RunScript(Wide(script), info);
    runtime_.ReleaseContext(context);
    Outcome out;
    out.value = Narrow(value);
    out.change = Narrow(change);
    out.rc = rc;
    out.printed =
        ok ? (host_.console.empty() ? "" : host_.console.back()) : "FAILED " + Narrow(info);
    out.boxes = host_.boxes;
    return out;
  }

  void Check(const std::vector<struct Row>& rows);

 protected:
  ZoneClock clock_{kDateZones[GetParam()]};
  TestHost host_;
  CJS_ScriptRuntime runtime_{&host_, false, nullptr};
};

struct Row {
  std::string call;
  Event in;
  std::string value;  // event.value afterwards
  int rc;
  std::string printed;
  std::string box;  // "" for no box
};

void AFFunctions::Check(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.call + " on [" + row.in.value + "] change [" + row.in.change + "]");
    const Outcome out = Run(row.call, row.in);
    EXPECT_EQ(out.value, row.value);
    EXPECT_EQ(out.rc, row.rc);
    EXPECT_EQ(out.printed, row.printed);
    EXPECT_EQ(out.boxes.empty() ? "" : out.boxes[0], row.box);
  }
}

const Event kNone{"", "", 0, 0, false, false};
Event Commit(const std::string& value) { return {value, "", 0, 0, true, true}; }
Event Type(const std::string& value, const std::string& change, int start, int end) {
  return {value, change, start, end, false, true};
}
Event Format(const std::string& value) { return {value, "", 0, 0, false, true}; }

const char kCount[] = "The amount of parameters is not correct !";
const char kInvalid[] = "The input value is invalid.";
const char kTooLong[] = "The value you are trying to input is too long.";
const char kBadDate[] = "The input string can't be parsed to a valid Date and time.";

TEST_P(AFFunctions, ConstantsAndSharedFailures) {
  Check({
      {"RE_ZIP_ENTRY.length + ':' + RE_ZIP_ENTRY[0]", Format("v"), "v", 1, "string:1:\\d{0,5}", ""},
      {"RE_PHONE_ENTRY.length + RE_PHONE_ENTRY[5]", Format("v"), "v", 1,
       "string:6011(\\.|[- \\d])*", ""},
      {"typeof RE_SSN_COMMIT[0]", Format("v"), "v", 1, "string:string", ""},
      {"IDS_GT_AND_LT", Format("v"), "v", 1,
       "string:Invalid value: must be greater than or equal to %s and less than or equal to %s.",
       ""},
      {"IDS_STARTUP_CONSOLE_MSG + IDS_AM + IDS_PM", Format("v"), "v", 1, "string:** ^_^ **ampm",
       ""},
      {"AFSimple(1, 2)", Format("v"), "v", 1, std::string("ERR:AFSimple: ") + kCount, ""},
      {"AFNumber_Keystroke(1)", Format("v"), "v", 1, "ERR:AFNumber_Keystroke: ", ""},
      {"AFPercent_Keystroke()", Format("v"), "v", 1, "ERR:AFPercent_Keystroke: ", ""},
      {"AFTime_KeystrokeEx()", Format("v"), "v", 1,
       "ERR:AFTime_KeystrokeEx: AFDate_KeystrokeEx's parameters' size r not correct", ""},
      {"AFNumber_Format(2, 0, 0, 0, '', false)", kNone, "", 1, "ERR:AFNumber_Format: ", ""},
      {"AFSpecial_Keystroke(0)", kNone, "", 1, "ERR:AFSpecial_Keystroke: ", ""},
      {"AFRange_Validate(true, 0, true, 1)", kNone, "", 1, "ERR:AFRange_Validate: ", ""},
      {"AFDate_Format()", Format("1/2/24"), "1/2/24", 1,
       std::string("ERR:AFDate_Format: ") + kCount, ""},
  });
}

TEST_P(AFFunctions, NumberAndPercentFormats) {
  Check({
      {"AFNumber_Format(2, 0, 0, 0, '$', true)", Format("1234.5"), "$1,234.50", 1, "undefined", ""},
      {"AFNumber_Format(2, 0, 0, 0, '$', true)", Format("-1234.5"), "-$1,234.50", 1, "undefined",
       ""},
      {"AFNumber_Format(2, 0, 2, 0, '$', true)", Format("-1234.5"), "($1,234.50)", 1, "undefined",
       ""},
      {"AFNumber_Format(2, 0, 3, 0, '$', true)", Format("-1234.5"), "($1,234.50)", 1, "undefined",
       ""},
      {"AFNumber_Format(2, 0, 1, 0, '', false)", Format("-3"), "3.00", 1, "undefined", ""},
      {"AFNumber_Format(2, 2, 0, 0, ' EUR', false)", Format("1234,5"), "1.234,50 EUR", 1,
       "undefined", ""},
      {"AFNumber_Format(2, 3, 0, 0, '', false)", Format("1234567.891"), "1234567,89", 1,
       "undefined", ""},
      {"AFNumber_Format(2, 1, 0, 0, '', false)", Format("1234567.891"), "1234567.89", 1,
       "undefined", ""},
      {"AFNumber_Format(0, 1, 0, 0, '', false)", Format("2.5"), "3", 1, "undefined", ""},
      {"AFNumber_Format(0, 1, 0, 0, '', false)", Format("0.4"), "0", 1, "undefined", ""},
      {"AFNumber_Format(0, 1, 0, 0, '', false)", Format("-0.4"), "0", 1, "undefined", ""},
      {"AFNumber_Format(2, 1, 0, 0, '', false)", Format("abc"), "0.00", 1, "undefined", ""},
      {"AFNumber_Format(2, 1, 0, 0, '', false)", Format("1.005"), "1.01", 1, "undefined", ""},
      {"AFNumber_Format(-2, 0, 0, 0, '', false)", Format("0.005"), "0.01", 1, "undefined", ""},
      {"AFNumber_Format(2, 7, 9, 0, '', false)", Format("-1234"), "-1,234.00", 1, "undefined", ""},
      {"AFNumber_Format(2, 0, 0, 0, '', false)", Format("   "), "   ", 1, "undefined", ""},
      {"AFNumber_Format(0, 0, 0, 0, '', false)", Format("999999.5"), "1,000,000", 1, "undefined",
       ""},
      {"AFPercent_Format(1, 0)", Format("0.1234"), "12.3%", 1, "undefined", ""},
      {"AFPercent_Format(1, 0)", Format("-0.5"), "-50.0%", 1, "undefined", ""},
      {"AFPercent_Format(2, 0)", Format("1,5"), "100.00%", 1, "undefined", ""},
      {"AFPercent_Format(2)", Format("1"), "1", 1, std::string("ERR:AFPercent_Format: ") + kCount,
       ""},
  });
}

// Decimals beyond what any field shows are clamped, so a format script
// cannot ask for gigabytes of zeros.
TEST_P(AFFunctions, DecimalsAreBounded) {
  // The added 1e-15 shows with its exact binary digits, then zeros.
  const Outcome big = Run("AFNumber_Format(2147483647, 1, 0, 0, '', false)", Format("1"));
  EXPECT_EQ(big.value.size(), 342u);
  EXPECT_EQ(big.value.substr(0, 40), "1.00000000000000111022302462515654042363");
  EXPECT_EQ(big.value.substr(100), std::string(242, '0'));
  const Outcome low = Run("AFNumber_Format(-2147483648, 1, 0, 0, '', false)", Format("0"));
  EXPECT_EQ(low.value.size(), 342u);
  EXPECT_EQ(low.value.substr(0, 20), "0.000000000000001000");
  const Outcome percent = Run("AFPercent_Format(2147483647, 1)", Format("-1"));
  EXPECT_EQ(percent.value.size(), 346u);
  EXPECT_EQ(percent.value.substr(0, 6), "-100.0");  // 1e-15 is below its last place
  EXPECT_EQ(percent.value.back(), '%');
}

// A number word reads as nothing, as the C library's atof reads it: the
// field shows zero and the range check sees zero, not a NaN that passes it.
TEST_P(AFFunctions, NumberWordsReadAsZero) {
  Check({
      {"AFNumber_Format(2, 0, 0, 0, '', false)", Format("inf"), "0.00", 1, "undefined", ""},
      {"AFNumber_Format(2, 0, 0, 0, '', false)", Format("-Infinity"), "0.00", 1, "undefined", ""},
      {"AFNumber_Format(2, 0, 0, 0, '', false)", Format(" nan"), "0.00", 1, "undefined", ""},
      {"AFNumber_Format(2, 0, 0, 0, '', false)", Format("+.5"), "0.50", 1, "undefined", ""},
      {"AFNumber_Format(2, 0, 0, 0, '', false)", Format("-.5x"), "-0.50", 1, "undefined", ""},
      {"AFPercent_Format(1, 0)", Format("NaN"), "0.0%", 1, "undefined", ""},
      {"AFRange_Validate(true, 1, true, 100)", Format("nan"), "nan", 0, "undefined",
       "Invalid value: must be greater or equal to 1 and less than or equal to 100."},
      {"AFRange_Validate(false, 0, true, 100)", Format("inf"), "inf", 1, "undefined", ""},
  });
}

// 20,000 values against texts python's decimal computed on the exact binary
// values (data/number_oracle.py): halves, values either side of halves,
// negatives, zeros and random values over thirty magnitudes.
TEST_P(AFFunctions, NumberTextsMatchAnIndependentOracle) {
  std::ifstream in(std::filesystem::path(PAGORY_TEST_DATA) / "number_oracle.txt");
  ASSERT_TRUE(in);
  // One script checks a batch of rows: a context per row would be slow.
  auto check = [this](const std::string& rows) {
    const Outcome out =
        Run("(function () { var rows = [" + rows +
                "], bad = [];"
                " for (var i = 0; i < rows.length; ++i) { var r = rows[i]; event.value = r[0];"
                " AFNumber_Format(r[1], r[2], 0, 0, '', false);"
                " if (event.value !== r[3]) bad.push(r.join(' ') + ' gave ' + event.value); }"
                " return bad.length ? bad.slice(0, 10).join(' | ') : 'ok'; })()",
            Format(""));
    EXPECT_EQ(out.printed, "string:ok");
  };
  int rows = 0;
  std::string batch;
  for (std::string line; std::getline(in, line); ++rows) {
    std::istringstream fields(line);
    std::string value, n, style, expected;
    std::getline(fields, value, '\t');
    std::getline(fields, n, '\t');
    std::getline(fields, style, '\t');
    std::getline(fields, expected, '\t');
    batch +=
        (batch.empty() ? "['" : ",['") + value + "'," + n + "," + style + ",'" + expected + "']";
    if (rows % 1000 == 999) {
      check(batch);
      batch.clear();
    }
  }
  if (!batch.empty()) check(batch);
  EXPECT_EQ(rows, 20000);
}

// The clamped decimals keep memory bounded: run in a child limited to
// 256 MiB of address space (left out under ASan, whose shadow needs more).
TEST_P(AFFunctions, HugeDecimalsRunInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not fit ASan's shadow memory";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto child = [this] {
    const rlimit limit{size_t{256} << 20, size_t{256} << 20};
    setrlimit(RLIMIT_AS, &limit);
    const Outcome high = Run("AFNumber_Format(2147483647, 0, 0, 0, '', false)", Format("7"));
    const Outcome low = Run("AFNumber_Format(-2147483648, 0, 0, 0, '', false)", Format("7"));
    std::_Exit(high.value.size() == 342 && low.value.size() == 342 ? 0 : 3);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST_P(AFFunctions, NumberKeystrokes) {
  const std::string k = "AFNumber_Keystroke(2, 0, 0, 0, '', false)";
  const std::string comma = "AFNumber_Keystroke(2, 2, 0, 0, '', false)";
  Check({
      // A typing session: each row the value, selection and change before.
      {k, Type("", "1", 0, 0), "1", 1, "undefined", ""},
      {k, Type("1", "2", 1, 1), "12", 1, "undefined", ""},
      {k, Type("12", "-", 0, 0), "-12", 1, "undefined", ""},
      {k, Type("-12", "5", 0, 0), "-12", 0, "undefined", ""},
      {k, Type("-12", ".", 3, 3), "-12.", 1, "undefined", ""},
      {k, Type("-12.", ".", 4, 4), "-12.", 0, "undefined", ""},
      {k, Type("-12.", "5", 4, 4), "-12.5", 1, "undefined", ""},
      {k, Type("-12.5", "", 4, 5), "-12.", 1, "undefined", ""},
      {k, Type("-12.", "9", 0, 1), "912.", 1, "undefined", ""},
      {k, Type("1.5", ".", 0, 3), "1.5", 0, "undefined", ""},
      {k, Type("15", ",", 1, 1), "15", 0, "undefined", ""},
      {k, Type("15", "1-", 0, 0), "15", 0, "undefined", ""},
      {k, Type("15", "-", 1, 1), "15", 0, "undefined", ""},
      {k, Type("15", "x", 1, 1), "15", 0, "undefined", ""},
      {comma, Type("15", ",", 1, 1), "1,5", 1, "undefined", ""},
      {comma, Type("1,5", ".", 1, 1), "1,5", 0, "undefined", ""},
      // Selections a script wrote outside the value read nothing.
      {k, Type("15", "1", 3, 3), "15", 1, "ERR:AFNumber_Keystroke: ", ""},
      {k, Type("15", "1", -1, 1), "15", 1, "ERR:AFNumber_Keystroke: ", ""},
      {k, Type("15", "1", 2, 1), "15", 1, "ERR:AFNumber_Keystroke: ", ""},
      // Commit.
      {k, Commit("1,5"), "1,5", 1, "undefined", ""},
      {k, Commit(" 12 "), " 12 ", 1, "undefined", ""},
      {k, Commit("1e5"), "1e5", 0, "undefined", kInvalid},
      {k, Commit("1e+5"), "1e+5", 1, "undefined", ""},
      {k, Commit("e+"), "e+", 1, "undefined", ""},
      {k, Commit("-"), "-", 1, "undefined", ""},
      {k, Commit("."), ".", 1, "undefined", ""},
      {k, Commit(""), "", 1, "undefined", ""},
      {k, Commit("1.2.3"), "1.2.3", 0, "undefined", kInvalid},
      {k, Commit("1-"), "1-", 0, "undefined", kInvalid},
      {"AFPercent_Keystroke(2, 0)", Commit("12a"), "12a", 0, "undefined", kInvalid},
  });
}

TEST_P(AFFunctions, DateAndTimeFormats) {
  Check({
      {"AFDate_FormatEx('mmm d, yyyy')", Format("1/2/2024"), "Jan 2, 2024", 1, "undefined", ""},
      // Neither pass reads a two-digit year against another format: the
      // field shows the current date (the fixed clock).
      {"AFDate_FormatEx('mmm d, yyyy')", Format("1/2/24"), "Jul 15, 2023", 1, "undefined", ""},
      {"AFDate_Format(2)", Format("1/2/24"), "01/02/24", 1, "undefined", ""},
      {"AFDate_Format(20)", Format("1/2/24"), "1/2", 1, "undefined", ""},
      {"AFDate_Format(-1)", Format("1/2/24"), "1/2", 1, "undefined", ""},
      {"AFDate_Format(11)", Format("1/2/2024"), "January 2, 2024", 1, "undefined", ""},
      {"AFTime_Format(1)", Format("15:05"), "3:05 pm", 1, "undefined", ""},
      {"AFTime_Format(1)", Format("12:30"), "12:30 pm", 1, "undefined", ""},
      {"AFTime_Format(1)", Format("0:15"), "0:15 am", 1, "undefined", ""},
      {"AFTime_Format(2)", Format("9:05:07"), "09:05:07", 1, "undefined", ""},
      {"AFTime_FormatEx('h:MM t')", Format("12:30"), "12:30 a", 1, "undefined", ""},
      {"AFTime_FormatEx('hh:MM')", Format("9:05"), "09:05", 1, "undefined", ""},
      {"AFDate_FormatEx('yyyyy')", Format("1/2/2024"), "y2024", 1, "undefined", ""},
      {"AFDate_FormatEx('mm/dd/yy')", Format("Tue Jan 02 10:00:00 GMT+0800 2024"), "01/02/24", 1,
       "undefined", ""},
      {"AFDate_FormatEx('m/d/yy')", Format("GMT"), "1/1/70", 1, "undefined", ""},
      // A text that is no date shows the current date (the fixed clock).
      {"AFDate_FormatEx('m/d/yy')", Format("hello"), "7/15/23", 1, "undefined", ""},
      {"AFDate_FormatEx('m/d/yy')", Format(""), "", 1, "undefined", ""},
      {"AFDate_KeystrokeEx('m/d/yy')", Type("he", "x", 2, 2), "he", 1, "undefined", ""},
      {"AFDate_KeystrokeEx('m/d/yy')", Commit("hello"), "hello", 0, "undefined", kBadDate},
      {"AFDate_KeystrokeEx('m/d/yy')", Commit(""), "", 1, "undefined", ""},
      {"AFDate_KeystrokeEx('m/d/yy')", Commit("1/2/24"), "1/2/24", 1, "undefined", ""},
      {"AFDate_Keystroke(1)", Commit("hello"), "hello", 0, "undefined", kBadDate},
      {"AFTime_Keystroke(0)", Commit("10:30"), "10:30", 1, "undefined", ""},
      {"AFDate_KeystrokeEx('m/d/yy')", kNone, "", 1, "undefined", ""},
      {"AFDate_FormatEx('m/d/yy')", kNone, "", 1, "ERR:AFDate_FormatEx: ", ""},
      {"AFDate_Format(2, 3)", Format("1/2/24"), "1/2/24", 1,
       std::string("ERR:AFDate_Format: ") + kCount, ""},
      {"AFParseDateEx('2024-03-05', 'yyyy-mm-dd') == new Date(2024, 2, 5).getTime()", Format("v"),
       "v", 1, "boolean:true", ""},
      {"typeof AFParseDateEx('2024-03-05', 'yyyy-mm-dd')", Format("v"), "v", 1, "string:number",
       ""},
      {"AFParseDateEx('', '') == new Date().getTime()", Format("v"), "v", 1, "boolean:true", ""},
  });
}

TEST_P(AFFunctions, SpecialFormatsAndMasks) {
  const std::string ssn = "AFSpecial_KeystrokeEx('999-99-9999')";
  Check({
      {"AFSpecial_Format(2)", Format("5551234567"), "(555) 123-4567", 1, "undefined", ""},
      {"AFSpecial_Format(2)", Format("5551234"), "555-1234", 1, "undefined", ""},
      {"AFSpecial_Format(3)", Format("123456789"), "123-45-6789", 1, "undefined", ""},
      {"AFSpecial_Format(1)", Format("123456789"), "12345-6789", 1, "undefined", ""},
      {"AFSpecial_Format(0)", Format("12345"), "12345", 1, "undefined", ""},
      {"AFSpecial_Format(7)", Format("12345"), "", 1, "undefined", ""},
      {"AFSpecial_Keystroke(0)", Type("1234", "1", 4, 4), "1234", 1, "undefined", ""},
      {"AFSpecial_Keystroke(0)", Type("1234", "a", 4, 4), "1234", 0, "undefined", ""},
      {"AFSpecial_Keystroke(0)", Type("12345", "1", 5, 5), "12345", 0, "undefined", kTooLong},
      {"AFSpecial_Keystroke(0)", Type("12345", "9", 0, 1), "12345", 1, "undefined", ""},
      {"AFSpecial_Keystroke(0)", Type("12345", "", 0, 5), "12345", 1, "undefined", ""},
      {"AFSpecial_Keystroke(0)", Commit("1234"), "1234", 0, "undefined", kInvalid},
      {"AFSpecial_Keystroke(0)", Commit("12345"), "12345", 1, "undefined", ""},
      {"AFSpecial_Keystroke(0)", Commit(""), "", 1, "undefined", ""},
      {"AFSpecial_Keystroke(1)", Type("123", "-", 3, 3), "123", 0, "undefined", ""},
      {"AFSpecial_Keystroke(2)", Type("5551234", "5", 7, 7), "5551234", 1, "undefined", ""},
      {"AFSpecial_Keystroke(2)", Commit("5551234"), "5551234", 1, "undefined", ""},
      {"AFSpecial_Keystroke(2)", Commit("555123"), "555123", 0, "undefined", kInvalid},
      {"AFSpecial_Keystroke(9)", Type("x", "y", 1, 1), "x", 1, "undefined", ""},
      {"AFSpecial_KeystrokeEx('AAA')", Commit("AB1"), "AB1", 0, "undefined", kInvalid},
      {"AFSpecial_KeystrokeEx('AAA')", Type("", "1", 0, 0), "", 0, "undefined", ""},
      {"AFSpecial_KeystrokeEx('OOX')", Commit("a1?"), "a1?", 1, "undefined", ""},
      {"AFSpecial_KeystrokeEx('AAA', 'ignored')", Type("", "ab", 0, 0), "", 1, "undefined", ""},
      {ssn, Type("12", "4", 5, 5), "12", 1, "ERR:AFSpecial_KeystrokeEx: ", ""},
      {ssn, Type("12", "4", -3, 0), "12", 1, "ERR:AFSpecial_KeystrokeEx: ", ""},
      {"AFSpecial_Keystroke(0)", Type("12", "4", 1, 0), "12", 1, "ERR:AFSpecial_Keystroke: ", ""},
      {"AFSpecial_KeystrokeEx()", Type("", "1", 0, 0), "", 1,
       std::string("ERR:AFSpecial_KeystrokeEx: ") + kCount, ""},
  });
  // The typed change becomes the mask's literal where one stands.
  const Outcome dash = Run(ssn, Type("", "1234", 0, 0));
  EXPECT_EQ(dash.change, "123-");
  EXPECT_EQ(dash.rc, 1);
  const Outcome next = Run(ssn, Type("123-", "45", 4, 4));
  EXPECT_EQ(next.change, "45");
  EXPECT_EQ(Run(ssn, Type("123-45", "x", 6, 6)).change, "-");
}

TEST_P(AFFunctions, SimpleRangeMergeAndExtract) {
  Check({
      {"AFSimple('MAX', 3, 7)", Format("v"), "v", 1, "number:7", ""},
      {"AFSimple('prd', 2, 4)", Format("v"), "v", 1, "number:8", ""},
      {"AFSimple('AVG', 2, 4)", Format("v"), "v", 1, "number:6", ""},
      {"AFSimple('min', 2, 4)", Format("v"), "v", 1, "number:2", ""},
      {"AFSimple('XYZ', 2, 4)", Format("v"), "v", 1, "number:2", ""},
      {"AFMakeNumber('1,5')", Format("v"), "v", 1, "number:1.5", ""},
      {"AFMakeNumber('abc')", Format("v"), "v", 1, "number:0", ""},
      {"AFRange_Validate(true, 0, true, 100)", Format("150"), "150", 0, "undefined",
       "Invalid value: must be greater or equal to 0 and less than or equal to 100."},
      {"AFRange_Validate(true, 0, true, 100)", Format("100"), "100", 1, "undefined", ""},
      {"AFRange_Validate(true, 0, true, 100)", Format(""), "", 1, "undefined", ""},
      {"AFRange_Validate(true, 1.5, false, 0)", Format("1,234"), "1,234", 0, "undefined",
       "Invalid value: must be greater or equal to 1.5."},
      {"AFRange_Validate(false, 0, true, 10)", Format("11"), "11", 0, "undefined",
       "Invalid value: must be less than or equal to 10."},
      {"AFRange_Validate(false, 0, false, 10)", Format("11"), "11", 1, "undefined", ""},
      {"AFMergeChange(event)", Type("abcd", "x", 1, 3), "abcd", 1, "string:axd", ""},
      {"AFMergeChange(event)", Commit("abcd"), "abcd", 1, "string:abcd", ""},
      {"AFMergeChange(event)", Type("abcd", "x", -1, 9), "abcd", 1, "string:x", ""},
      {"AFMergeChange(event)", Type("abcd", "x", 9, 2), "abcd", 1, "string:abcdxcd", ""},
      {"AFMergeChange(event)", kNone, "", 1, "string:", ""},
      {"AFMergeChange()", Format("v"), "v", 1, std::string("ERR:AFMergeChange: ") + kCount, ""},
      {"AFExtractNums('123-456.78').join('|')", Format("v"), "v", 1, "string:123|456|78", ""},
      {"AFExtractNums('.5').join('|')", Format("v"), "v", 1, "string:0|5", ""},
      {"typeof AFExtractNums('a7')[0]", Format("v"), "v", 1, "string:string", ""},
      {"AFExtractNums('abc')", Format("v"), "v", 1, "null", ""},
      {"AFSimple_Calculate('SUM', 5)", Format("v"), "v", 1,
       std::string("ERR:AFSimple_Calculate: ") + kCount, ""},
      {"AFSimple_Calculate('SUM', 'a, b')", Format("7"), "7", 1, "undefined", ""},
  });
}

INSTANTIATE_TEST_SUITE_P(Zones, AFFunctions, ::testing::Range(0, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kDateZones[info.param].name);
                         });

}  // namespace
}  // namespace js_api_af_test
}  // namespace js_api_test
