#include "pdf/page/functions/cpdf_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/page/functions/cpdf_calculatorfunction.h"
#include "pdf/page/functions/cpdf_sampledfunction.h"
#include "pdf/page/functions/cpdf_stitchingfunction.h"
#include "pdf/page/tests/function_test_util.h"

namespace cpdf_function_test {

namespace {

using function_test::DictObject;
using function_test::ObjectSet;
using function_test::PackSamples;
using function_test::StreamObject;
using Floats = std::vector<KL_FLOAT>;

constexpr KL_FLOAT kNaN = std::numeric_limits<KL_FLOAT>::quiet_NaN();
constexpr KL_FLOAT kInf = std::numeric_limits<KL_FLOAT>::infinity();

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Calls the function; the results, or an empty list when the call fails.
Floats Evaluate(const CPDF_Function& function, Floats inputs) {
  Floats results(function.CountOutputs() + 1, -99.0f);
  KL_INT32 count = -1;
  if (!function.Call(inputs.data(), static_cast<KL_INT32>(inputs.size()), results.data(), count)) {
    return {};
  }
  EXPECT_EQ(count, function.CountOutputs());
  results.resize(count);
  return results;
}

::testing::AssertionResult Near(const Floats& actual, const Floats& expected) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) {
    same = std::fabs(actual[i] - expected[i]) <= 1e-5f * std::fmax(1.0f, std::fabs(expected[i]));
  }
  if (same) return ::testing::AssertionSuccess();
  std::string text = "got";
  for (KL_FLOAT f : actual) text += " " + std::to_string(f);
  text += ", expected";
  for (KL_FLOAT f : expected) text += " " + std::to_string(f);
  return ::testing::AssertionFailure() << text;
}

struct EvalCase {
  const char* what;
  std::vector<std::string> objects;  // the first is the function
  Floats inputs;
  Floats expected;  // empty: the call fails
};

void RunEvalCases(const std::vector<EvalCase>& cases) {
  for (const EvalCase& c : cases) {
    ObjectSet set;
    std::unique_ptr<CPDF_Function> function = set.Load(c.objects);
    ASSERT_NE(function, nullptr) << c.what;
    EXPECT_TRUE(Near(Evaluate(*function, c.inputs), c.expected)) << c.what;
  }
}

const std::string kRamp = " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8";

TEST(SampledFunctionTest, Evaluates) {
  const std::string two_by_two =
      " /FunctionType 0 /Domain [0 1 0 1] /Range [0 255] /Size [2 2] /BitsPerSample 8";
  const std::string grid = Bytes({0, 100, 200, 50});
  RunEvalCases({
      {"ramp at 0.5", {StreamObject(1, kRamp, Bytes({0, 255}))}, {0.5f}, {0.5f}},
      {"ramp at 1", {StreamObject(1, kRamp, Bytes({0, 255}))}, {1}, {1}},
      {"ramp at 0", {StreamObject(1, kRamp, Bytes({0, 255}))}, {0}, {0}},
      {"above the domain", {StreamObject(1, kRamp, Bytes({0, 255}))}, {7}, {1}},
      {"below the domain", {StreamObject(1, kRamp, Bytes({0, 255}))}, {-7}, {0}},
      {"not a number", {StreamObject(1, kRamp, Bytes({51, 255}))}, {kNaN}, {0}},
      {"one sample stands as it is",
       {StreamObject(1, " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [1] /BitsPerSample 8",
                     Bytes({51}))},
       {0.5f},
       {0.2f}},
      {"one sample along one of two inputs",
       {StreamObject(1,
                     " /FunctionType 0 /Domain [0 1 0 1] /Range [0 255] /Size [1 2] "
                     "/BitsPerSample 8",
                     Bytes({10, 30}))},
       {0.3f, 0.5f},
       {20}},
      {"Encode reversed",
       {StreamObject(1, kRamp + " /Encode [1 0]", Bytes({0, 255}))},
       {0.25f},
       {0.75f}},
      {"Decode", {StreamObject(1, kRamp + " /Decode [0.5 1]", Bytes({0, 255}))}, {0.5f}, {0.75f}},
      {"Decode beyond the range is clipped",
       {StreamObject(1, kRamp + " /Decode [0 2]", Bytes({0, 255}))},
       {0.75f},
       {1}},
      {"three outputs",
       {StreamObject(1,
                     " /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [2] "
                     "/BitsPerSample 8",
                     Bytes({0, 255, 51, 255, 0, 102}))},
       {0.5f},
       {0.5f, 0.5f, 0.3f}},
      {"zero-width domain gives the first encode value",
       {StreamObject(1,
                     " /FunctionType 0 /Domain [0.5 0.5] /Range [0 1] /Size [2] /BitsPerSample 8",
                     Bytes({51, 255}))},
       {0.5f},
       {0.2f}},
      // A multilinear blend of the cell's four corners: a sum of one step
      // per input would give 0 + 0.5 (100 - 0) + 0.5 (200 - 0) = 150.
      {"two inputs between grid points",
       {StreamObject(1, two_by_two, grid)},
       {0.5f, 0.5f},
       {87.5f}},
      {"two inputs off the middle",
       {StreamObject(1, two_by_two, grid)},
       {0.75f, 0.5f},
       {0.125f * 0 + 0.375f * 100 + 0.125f * 200 + 0.375f * 50}},
      {"three inputs between grid points",
       {StreamObject(1,
                     " /FunctionType 0 /Domain [0 1 0 1 0 1] /Range [0 255] /Size [2 2 2] "
                     "/BitsPerSample 8",
                     Bytes({0, 0, 0, 0, 0, 0, 0, 200}))},
       {0.5f, 0.5f, 0.5f},
       {25}},
      {"two inputs at the far corner", {StreamObject(1, two_by_two, grid)}, {1, 1}, {50}},
      {"two inputs at the last index of one", {StreamObject(1, two_by_two, grid)}, {1, 0.5f}, {75}},
      {"two inputs, only the second moves", {StreamObject(1, two_by_two, grid)}, {0, 0.25f}, {50}},
      {"wrong input count", {StreamObject(1, kRamp, Bytes({0, 255}))}, {0.5f, 0.5f}, {}},
  });
}

TEST(SampledFunctionTest, SampleWidths) {
  // Two samples per width: 0 and the largest, so the input 0.25 gives 0.25
  // whatever the width; and a middle value read back exactly at the end.
  const struct {
    int bits;
    unsigned long long mid;
  } cases[] = {{1, 1},     {2, 2},      {4, 5},         {8, 77},
               {12, 2049}, {16, 40000}, {24, 0x123456}, {32, 0x89ABCDEFull}};
  for (const auto& c : cases) {
    const unsigned long long max = (1ull << c.bits) - 1;
    const std::string dict =
        " /FunctionType 0 /Domain [0 2] /Range [0 1] /Size [3] /BitsPerSample " +
        std::to_string(c.bits);
    ObjectSet set;
    std::unique_ptr<CPDF_Function> function =
        set.Load({StreamObject(1, dict, PackSamples({0, max, c.mid}, c.bits))});
    ASSERT_NE(function, nullptr) << c.bits;
    EXPECT_TRUE(Near(Evaluate(*function, {0.5f}), {0.5f})) << c.bits;
    EXPECT_TRUE(Near(Evaluate(*function, {2}), {static_cast<KL_FLOAT>(c.mid) / max})) << c.bits;
    const auto* sampled = static_cast<const CPDF_SampledFunction*>(function.get());
    EXPECT_EQ(sampled->GetMaxSample(), static_cast<KL_UINT32>(max)) << c.bits;
  }
}

TEST(SampledFunctionTest, LoadFailures) {
  const struct {
    const char* what;
    std::string object;
  } cases[] = {
      {"a dictionary", DictObject(1, kRamp)},
      {"no Size", StreamObject(1, " /FunctionType 0 /Domain [0 1] /Range [0 1] /BitsPerSample 8",
                               Bytes({0, 255}))},
      {"Size 0",
       StreamObject(1, " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [0] /BitsPerSample 8",
                    Bytes({0, 255}))},
      {"Size negative",
       StreamObject(1, " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [-2] /BitsPerSample 8",
                    Bytes({0, 255}))},
      {"Size short of the inputs",
       StreamObject(1, " /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2] /BitsPerSample 8",
                    Bytes({0, 255, 0, 255}))},
      {"BitsPerSample 0",
       StreamObject(1, " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2]", Bytes({0, 255}))},
      {"BitsPerSample 33",
       StreamObject(1, " /FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 33",
                    std::string(16, 'x'))},
      {"data too short", StreamObject(1, kRamp, Bytes({0}))},
      // 65536^2 x 8 bits wraps to 0 in 32-bit arithmetic.
      {"grid size wrapping 32 bits",
       StreamObject(1,
                    " /FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [65536 65536] "
                    "/BitsPerSample 8",
                    Bytes({1}))},
      {"grid size overflowing 64 bits",
       StreamObject(1,
                    " /FunctionType 0 /Domain [0 1 0 1 0 1 0 1 0 1] /Range [0 1 0 1] "
                    "/Size [65536 65536 65536 65536 65536] /BitsPerSample 32",
                    Bytes({1}))},
  };
  for (const auto& c : cases) {
    ObjectSet set;
    EXPECT_EQ(set.Load({c.object}), nullptr) << c.what;
  }
}

TEST(SampledFunctionTest, ManyInputs) {
  // 20 inputs, two samples along the first and one along the others: the
  // working values leave the fixed buffers.
  std::string domain, size;
  for (int i = 0; i < 20; ++i) {
    domain += " 0 1";
    size += i == 0 ? " 2" : " 1";
  }
  ObjectSet set;
  std::unique_ptr<CPDF_Function> function =
      set.Load({StreamObject(1,
                             " /FunctionType 0 /Domain [" + domain + "] /Range [0 1] /Size [" +
                                 size + "] /BitsPerSample 8",
                             Bytes({0, 255}))});
  ASSERT_NE(function, nullptr);
  Floats inputs(20, 0.5f);
  EXPECT_TRUE(Near(Evaluate(*function, inputs), {0.5f}));
}

TEST(ExponentialFunctionTest, Evaluates) {
  RunEvalCases({
      {"x squared", {DictObject(1, " /FunctionType 2 /Domain [0 1] /N 2")}, {0.5f}, {0.25f}},
      {"three outputs",
       {DictObject(1, " /FunctionType 2 /Domain [0 1] /C0 [0 1 0.5] /C1 [1 0 0.5] /N 1")},
       {0.25f},
       {0.25f, 0.75f, 0.5f}},
      {"Range decides the output count",
       {DictObject(1, " /FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /C0 [0 0 0] /N 1")},
       {0.5f},
       {0.5f, 0.5f}},
      {"short C1 gives 0",
       {DictObject(1, " /FunctionType 2 /Domain [0 1] /C0 [0.5 0.5] /C1 [1] /N 1")},
       {1},
       {1, 0}},
      {"N 0.5 of a negative input is 0, then clipped",
       {DictObject(1, " /FunctionType 2 /Domain [-1 1] /Range [0.2 1] /N 0.5")},
       {-1},
       {0.2f}},
      {"N 0.5 of a negative input without Range",
       {DictObject(1, " /FunctionType 2 /Domain [-1 1] /N 0.5")},
       {-0.25f},
       {0}},
      {"input clipped first", {DictObject(1, " /FunctionType 2 /Domain [0 1] /N 1")}, {4}, {1}},
  });
  ObjectSet set;
  EXPECT_EQ(set.Load({DictObject(1, " /FunctionType 2 /Domain [0 1 0 1] /N 1")}), nullptr)
      << "two inputs";
}

// A stitching dictionary over the given sub-function references.
std::string Stitching(int objnum, const std::string& functions, const std::string& bounds,
                      const std::string& encode, const std::string& domain = "0 1") {
  return DictObject(objnum, " /FunctionType 3 /Domain [" + domain + "] /Functions [" + functions +
                                "] /Bounds [" + bounds + "] /Encode [" + encode + "]");
}

TEST(StitchingFunctionTest, Evaluates) {
  const std::string line = DictObject(10, " /FunctionType 2 /Domain [0 1] /N 1");
  const std::string flat =
      DictObject(11, " /FunctionType 2 /Domain [0 1] /C0 [0.2 0.3 0.4] /C1 [0.2 0.3 0.4] /N 1");
  RunEvalCases({
      {"first sub-domain",
       {Stitching(1, "10 0 R 10 0 R", "0.5", "0 1 0 1"), line},
       {0.25f},
       {0.5f}},
      {"a bound belongs to the next sub-domain",
       {Stitching(1, "10 0 R 10 0 R", "0.5", "0 1 1 0"), line},
       {0.5f},
       {1}},
      {"reversed encode", {Stitching(1, "10 0 R 10 0 R", "0.5", "0 1 1 0"), line}, {0.75f}, {0.5f}},
      {"three-way",
       {Stitching(1, "10 0 R 10 0 R 10 0 R", "0.25 0.5", "0 1 1 0 0 0.5"), line},
       {0.75f},
       {0.25f}},
      {"equal bounds skip the empty sub-domain",
       {Stitching(1, "10 0 R 10 0 R 10 0 R", "0.5 0.5", "0 1 0 1 1 0"), line},
       {0.5f},
       {1}},
      {"zero-width domain", {Stitching(1, "10 0 R", "", "0.3 1", "1 1"), line}, {1}, {0.3f}},
      {"outputs the chosen function lacks are 0",
       {Stitching(1, "10 0 R 11 0 R", "0.5", "0 1 0 1"), line, flat},
       {0.25f},
       {0.5f, 0, 0}},
      {"widest sub-function",
       {Stitching(1, "10 0 R 11 0 R", "0.5", "0 1 0 1"), line, flat},
       {0.75f},
       {0.2f, 0.3f, 0.4f}},
      {"direct sub-function",
       {DictObject(1,
                   " /FunctionType 3 /Domain [0 1] /Functions [<< /FunctionType 2 /Domain [0 1] "
                   "/N 2 >>] /Bounds [] /Encode [0 1]")},
       {0.5f},
       {0.25f}},
  });
}

TEST(StitchingFunctionTest, LoadFailures) {
  const std::string line = DictObject(10, " /FunctionType 2 /Domain [0 1] /N 1");
  const struct {
    const char* what;
    std::vector<std::string> objects;
  } cases[] = {
      {"itself among its functions", {Stitching(1, "1 0 R", "", "0 1")}},
      {"a cycle through another",
       {Stitching(1, "2 0 R", "", "0 1"), Stitching(2, "1 0 R", "", "0 1")}},
      {"no Functions", {DictObject(1, " /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1]")}},
      {"empty Functions", {Stitching(1, "", "", "0 1")}},
      {"no Bounds",
       {DictObject(1, " /FunctionType 3 /Domain [0 1] /Functions [10 0 R] /Encode [0 1]"), line}},
      {"no Encode",
       {DictObject(1, " /FunctionType 3 /Domain [0 1] /Functions [10 0 R] /Bounds []"), line}},
      {"a sub-function that does not load",
       {Stitching(1, "10 0 R 12 0 R", "0.5", "0 1 0 1"), line}},
      {"two inputs", {Stitching(1, "10 0 R", "", "0 1", "0 1 0 1"), line}},
  };
  for (const auto& c : cases) {
    ObjectSet set;
    EXPECT_EQ(set.Load(c.objects), nullptr) << c.what;
  }
}

TEST(StitchingFunctionTest, NestingDepth) {
  // A chain of n stitching functions, objects 1..n, ending in a line.
  auto chain = [](int n) {
    std::vector<std::string> objects;
    for (int i = 1; i <= n; ++i) {
      objects.push_back(Stitching(i, std::to_string(i + 1) + " 0 R", "", "0 1"));
    }
    objects.push_back(DictObject(n + 1, " /FunctionType 2 /Domain [0 1] /N 1"));
    return objects;
  };
  {
    ObjectSet set;
    std::unique_ptr<CPDF_Function> function = set.Load(chain(CPDF_Function::kMaxLoadDepth));
    ASSERT_NE(function, nullptr);
    EXPECT_TRUE(Near(Evaluate(*function, {0.5f}), {0.5f}));
  }
  ObjectSet set;
  EXPECT_EQ(set.Load(chain(CPDF_Function::kMaxLoadDepth + 1)), nullptr);
}

TEST(CalculatorFunctionTest, Evaluates) {
  RunEvalCases({
      {"one output",
       {StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 2 div }")},
       {0.5f},
       {0.25f}},
      {"two inputs, three outputs",
       {StreamObject(1, " /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                     "{ 2 copy add 2 div }")},
       {0.2f, 0.6f},
       {0.2f, 0.6f, 0.4f}},
      {"more values than outputs: the top ones, deepest first",
       {StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 9 0 9]", "{ pop 1 2 3 }")},
       {0.5f},
       {2, 3}},
      {"too few values",
       {StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1 0 1]", "{ }")},
       {0.5f},
       {}},
      {"an infinite value is clipped to the range",
       {StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 0 div }")},
       {1},
       {1}},
      {"not a number becomes 0 before the range clip",
       {StreamObject(1, " /FunctionType 4 /Domain [-1 1] /Range [0.5 1]", "{ sqrt }")},
       {-1},
       {0.5f}},
      {"a misplaced if ends the program with the stack as it is",
       {StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 9 0 9]", "{ 3 if 4 }")},
       {0.5f},
       {0.5f, 3}},
      {"nested blocks",
       {StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1]",
                     "{ dup 0.5 gt { pop 1 } { 0.25 lt { 0 } { 0.5 } ifelse } ifelse }")},
       {0.3f},
       {0.5f}},
  });
  const struct {
    const char* what;
    std::string object;
  } failures[] = {
      {"a dictionary", DictObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1]")},
      {"no opening brace", StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1]", "2 mul")},
      {"unclosed", StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 2 mul")},
      {"nested too deep", StreamObject(1, " /FunctionType 4 /Domain [0 1] /Range [0 1]",
                                       std::string(5000, '{') + std::string(5000, '}'))},
  };
  for (const auto& c : failures) {
    ObjectSet set;
    EXPECT_EQ(set.Load({c.object}), nullptr) << c.what;
  }
}

TEST(FunctionTest, LoadChecksCommonEntries) {
  const struct {
    const char* what;
    std::string object;
    bool loads;
  } cases[] = {
      {"exponential", DictObject(1, " /FunctionType 2 /Domain [0 1] /N 1"), true},
      {"no Domain", DictObject(1, " /FunctionType 2 /N 1"), false},
      {"short Domain", DictObject(1, " /FunctionType 2 /Domain [0] /N 1"), false},
      {"Domain not an array", DictObject(1, " /FunctionType 2 /Domain 1 /N 1"), false},
      {"FunctionType 1", DictObject(1, " /FunctionType 1 /Domain [0 1]"), false},
      {"FunctionType 5", DictObject(1, " /FunctionType 5 /Domain [0 1]"), false},
      {"no FunctionType is a sampled dictionary", DictObject(1, " /Domain [0 1]"), false},
      {"a number", "1 0 obj 5 endobj", false},
  };
  for (const auto& c : cases) {
    ObjectSet set;
    EXPECT_EQ(set.Load({c.object}) != nullptr, c.loads) << c.what;
  }
  EXPECT_EQ(CPDF_Function::Load(nullptr), nullptr);
}

TEST(FunctionTest, LoadFollowsReferences) {
  ObjectSet set;
  set.Add(
      {DictObject(4, " /FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /C0 [1 0] /C1 [0 1] /N 1")});
  CPDF_ObjectPtr<CPDF_Object> reference(CPDF_Reference::Create(set.table(), 4));
  std::unique_ptr<CPDF_Function> function = CPDF_Function::Load(reference.get());
  ASSERT_NE(function, nullptr);
  EXPECT_EQ(function->GetType(), CPDF_Function::kExponential);
  EXPECT_EQ(function->CountInputs(), 1);
  EXPECT_EQ(function->CountOutputs(), 2);
  EXPECT_TRUE(Near(Evaluate(*function, {0.25f}), {0.75f, 0.25f}));
}

TEST(FunctionTest, CallClipsInputsInPlace) {
  ObjectSet set;
  std::unique_ptr<CPDF_Function> function =
      set.Load({DictObject(1, " /FunctionType 2 /Domain [0.25 0.75] /N 1")});
  ASSERT_NE(function, nullptr);
  const struct {
    KL_FLOAT input;
    KL_FLOAT clipped;
  } cases[] = {{0.5f, 0.5f}, {0.1f, 0.25f}, {0.9f, 0.75f}, {-kInf, 0.25f}, {kInf, 0.75f}};
  for (const auto& c : cases) {
    KL_FLOAT input = c.input, result = -1;
    KL_INT32 count = 0;
    ASSERT_TRUE(function->Call(&input, 1, &result, count));
    EXPECT_EQ(input, c.clipped);
    EXPECT_EQ(result, c.clipped);
    EXPECT_EQ(count, 1);
  }
  KL_FLOAT inputs[2] = {0.5f, 0.5f}, results[2];
  KL_INT32 count = 0;
  EXPECT_FALSE(function->Call(inputs, 2, results, count));
  EXPECT_FALSE(function->Call(inputs, 0, results, count));
}

TEST(FunctionTest, CallManyClipsInputsAndResultsAtEveryPoint) {
  const struct {
    const char* what;
    std::string object;
    Floats inputs;    // points one after another
    Floats expected;  // their outputs one after another
  } cases[] = {
      {"one input, one output",
       StreamObject(1, " /FunctionType 4 /Domain [0.25 0.75] /Range [0 0.5]", "{ }"),
       {0.1f, 0.9f, 0.3f, -kInf},
       {0.25f, 0.5f, 0.3f, 0.25f}},
      {"two inputs, three outputs; a NaN input reaches the program and its results become 0",
       StreamObject(1, " /FunctionType 4 /Domain [0 1 0.5 1] /Range [0 1 0.25 0.75 0 1.5]",
                    "{ 2 copy add }"),
       {0.5f, 0.6f, -1, 2, kNaN, 0.7f, 0.25f, 0.9f, 1, 1},
       {0.5f, 0.6f, 1.1f, 0, 0.75f, 1, 0, 0.7f, 0, 0.25f, 0.75f, 1.15f, 1, 0.75f, 1.5f}},
      {"three inputs, nine outputs",
       StreamObject(1,
                    " /FunctionType 4 /Domain [0 1 0 1 0 1]"
                    " /Range [0.1 0.9 0.1 0.9 0.1 0.9 0.1 0.9 0.1 0.9 0.1 0.9 0.1 0.9 0.1 0.9 0 1]",
                    "{ 3 copy 3 copy }"),
       {2, -1, 0.5f, 0.2f, 0.3f, 0.95f},
       {0.9f, 0.1f, 0.5f, 0.9f, 0.1f, 0.5f, 0.9f, 0.1f, 0.5f,  //
        0.2f, 0.3f, 0.9f, 0.2f, 0.3f, 0.9f, 0.2f, 0.3f, 0.95f}},
      {"no Range: results are not clipped",
       DictObject(1, " /FunctionType 2 /Domain [0 1] /C0 [0 0] /C1 [3 -3] /N 1"),
       {1, 0.25f, 7},
       {3, -3, 0.75f, -0.75f, 3, -3}},
  };
  for (const auto& c : cases) {
    ObjectSet set;
    std::unique_ptr<CPDF_Function> function = set.Load({c.object});
    ASSERT_NE(function, nullptr) << c.what;
    Floats inputs = c.inputs;
    const KL_INT32 points = static_cast<KL_INT32>(inputs.size()) / function->CountInputs();
    Floats results(static_cast<size_t>(points) * function->CountOutputs(), -99.0f);
    ASSERT_TRUE(function->CallMany(inputs.data(), points, results.data())) << c.what;
    EXPECT_TRUE(Near(results, c.expected)) << c.what;
    // Each point alone gives the same.
    for (KL_INT32 p = 0; p < points; ++p) {
      const KL_INT32 n = function->CountInputs(), m = function->CountOutputs();
      const Floats point(c.inputs.begin() + p * n, c.inputs.begin() + (p + 1) * n);
      const Floats alone(results.begin() + p * m, results.begin() + (p + 1) * m);
      EXPECT_TRUE(Near(Evaluate(*function, point), alone)) << c.what << ", point " << p;
    }
  }
}

TEST(FunctionTest, Interpolate) {
  EXPECT_EQ(CPDF_Function::Interpolate(0.5f, 0, 1, 10, 20), 15);
  EXPECT_EQ(CPDF_Function::Interpolate(2, 1, 1, 10, 20), 10);
  EXPECT_EQ(CPDF_Function::Interpolate(3, 2, 4, 1, 0), 0.5f);
}

}  // namespace

}  // namespace cpdf_function_test
