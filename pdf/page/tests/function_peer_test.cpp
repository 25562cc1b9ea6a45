// The functions against independent implementations: calculator programs
// against Ghostscript's PostScript interpreter, and every function type as
// the tint transform of Separation colours rendered by pdftoppm and mutool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/functions/cpdf_function.h"
#include "pdf/page/functions/cpdf_psengine.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace function_peer_test {

namespace {

using function_test::DictObject;
using function_test::ObjectSet;
using function_test::PackSamples;
using function_test::StreamObject;

bool HaveTool(const char* probe) { return system(probe) == 0; }

// ---------------------------------------------------------------------------
// Calculator programs against Ghostscript.

// How a random input is drawn: an integer in [lo, hi], or a real with three
// decimals in [lo, hi] that is never a half (PostScript rounds halves up).
struct InputKind {
  bool integer;
  int lo;
  int hi;
};

constexpr InputKind kReal{false, -10, 10};
constexpr InputKind kUnit{false, 0, 1};
constexpr InputKind kPositive{false, 1, 10};
constexpr InputKind kInt{true, -100, 100};
constexpr InputKind kDivisor{true, 1, 17};
constexpr InputKind kSmallInt{true, 0, 3};
constexpr InputKind kShift{true, -8, 8};
constexpr InputKind kNatural{true, 0, 1000};

struct GsCase {
  const char* body;  // the program without its braces
  std::vector<InputKind> inputs;
};

const GsCase kGsCases[] = {
    {"add", {kReal, kReal}},
    {"sub", {kReal, kReal}},
    {"mul", {kReal, kReal}},
    {"div", {kReal, kPositive}},
    {"idiv", {kInt, kDivisor}},
    {"neg idiv", {kInt, kDivisor}},
    {"mod", {kInt, kDivisor}},
    {"neg mod", {kInt, kDivisor}},
    {"neg abs", {kReal}},
    {"ceiling", {kReal}},
    {"floor", {kReal}},
    {"round", {kReal}},
    {"truncate", {kReal}},
    {"abs sqrt", {kReal}},
    {"sin", {kReal}},
    {"100 mul cos", {kReal}},
    {"atan", {kReal, kReal}},
    {"exch abs 0.5 add exch exp", {kReal, kReal}},
    {"abs 0.1 add ln", {kReal}},
    {"abs 0.1 add log", {kReal}},
    {"cvi", {kReal}},
    {"cvr", {kReal}},
    {"eq", {kSmallInt, kSmallInt}},
    {"ne", {kSmallInt, kSmallInt}},
    {"gt", {kReal, kReal}},
    {"ge", {kSmallInt, kSmallInt}},
    {"lt", {kReal, kReal}},
    {"le", {kSmallInt, kSmallInt}},
    {"and", {kInt, kInt}},
    {"or", {kInt, kInt}},
    {"xor", {kInt, kInt}},
    {"lt not", {kReal, kReal}},
    {"gt true and false or", {kReal, kReal}},
    {"bitshift", {kNatural, kShift}},
    {"pop", {kReal, kReal}},
    {"exch", {kReal, kReal}},
    {"dup mul", {kReal}},
    {"2 copy add", {kReal, kReal, kReal}},
    {"2 index", {kReal, kReal, kReal}},
    {"3 1 roll", {kReal, kReal, kReal}},
    {"3 -1 roll", {kReal, kReal, kReal}},
    {"4 7 roll", {kReal, kReal, kReal, kReal}},
    {"dup 0 gt { 2 mul } if", {kReal}},
    {"dup 0.5 lt { pop 0 } { 1 exch sub } ifelse", {kUnit}},
    {"dup 0.3 mul exch dup 0.59 mul exch 0.11 mul 3 copy add add 4 1 roll pop", {kUnit}},
    {"2 copy gt { exch } if pop dup 0 lt { neg } { 1 add sqrt } ifelse", {kReal, kReal}},
};

std::string InputText(const InputKind& kind, std::mt19937& random) {
  if (kind.integer)
    return std::to_string(std::uniform_int_distribution<int>(kind.lo, kind.hi)(random));
  int thousandths;
  do {
    thousandths = std::uniform_int_distribution<int>(kind.lo * 1000, kind.hi * 1000)(random);
  } while (thousandths % 500 == 0);
  char text[32];
  snprintf(text, sizeof(text), "%.3f", thousandths / 1000.0);
  return text;
}

// Runs the program on the inputs through CPDF_PSEngine: the stack, bottom
// first.
std::vector<double> RunEngine(const std::string& body, const std::vector<std::string>& inputs) {
  const std::string program = "{ " + body + " }";
  CPDF_PSEngine engine;
  EXPECT_TRUE(engine.Parse(reinterpret_cast<const KL_BYTE*>(program.data()),
                           static_cast<KL_UINT32>(program.size())));
  for (const std::string& input : inputs) engine.Push(std::strtof(input.c_str(), nullptr));
  engine.Execute();
  std::vector<double> stack(engine.GetStackSize());
  for (size_t i = stack.size(); i-- > 0;) stack[i] = engine.Pop();
  return stack;
}

TEST(CalculatorPeerTest, AgreesWithGhostscript) {
  if (!HaveTool("gs --version >/dev/null 2>&1")) GTEST_SKIP() << "gs is not installed";
  constexpr int kRunsPerProgram = 24;
  std::mt19937 random(20261217);
  struct Run {
    const char* body;
    std::vector<std::string> inputs;
  };
  std::vector<Run> runs;
  std::string script;
  for (const GsCase& c : kGsCases) {
    for (int n = 0; n < kRunsPerProgram; ++n) {
      Run run{c.body, {}};
      for (const InputKind& kind : c.inputs) run.inputs.push_back(InputText(kind, random));
      script += "clear {";
      for (const std::string& input : run.inputs) script += " " + input;
      script += std::string(" { ") + c.body +
                " } exec count array astore { == } forall } stopped { (ERROR) = } if (--) =\n";
      runs.push_back(std::move(run));
    }
  }
  pdf_test::TempDir dir("pagory-gs");
  const std::string path = (dir.path() / "programs.ps").string();
  std::ofstream(path) << script;
  int status = 0;
  const std::string output =
      pdf_test::RunTool("gs -q -dNODISPLAY -dBATCH -dNOPAUSE " + path, &status);
  ASSERT_EQ(status, 0) << output.substr(0, 500);

  std::istringstream lines(output);
  std::string line;
  size_t compared = 0;
  for (const Run& run : runs) {
    std::vector<double> expected;
    std::string inputs;
    for (const std::string& input : run.inputs) inputs += input + " ";
    while (std::getline(lines, line) && line != "--") {
      ASSERT_NE(line, "ERROR") << run.body << " on " << inputs;
      expected.push_back(line == "true"    ? 1
                         : line == "false" ? 0
                                           : std::strtod(line.c_str(), nullptr));
    }
    const std::vector<double> actual = RunEngine(run.body, run.inputs);
    ASSERT_EQ(actual.size(), expected.size()) << run.body << " on " << inputs;
    for (size_t i = 0; i < actual.size(); ++i) {
      EXPECT_NEAR(actual[i], expected[i], 1e-5 * std::fmax(1.0, std::fabs(expected[i])))
          << run.body << " on " << inputs << "value " << i;
    }
    ++compared;
  }
  EXPECT_EQ(compared, runs.size());
}

// ---------------------------------------------------------------------------
// Every function type as a Separation tint transform, rendered by peers.

// One function under test: its objects, the function itself as object 0
// and the functions it refers to as 1, 2 ...
struct PeerFunction {
  std::string what;
  std::vector<std::string> objects;
};

constexpr KL_FLOAT kTints[] = {0.0f, 0.13f, 0.37f, 0.5f, 0.71f, 0.94f, 1.0f};

std::vector<PeerFunction> PeerFunctions() {
  std::vector<PeerFunction> functions;
  std::mt19937 random(7);
  // Sampled, one input and three outputs, at each width, plain and with
  // Encode and Decode.
  const int widths[] = {1, 2, 4, 8, 12, 16, 32};
  for (int bits : widths) {
    for (int variant = 0; variant < 2; ++variant) {
      const unsigned long long max = (1ull << bits) - 1;
      std::vector<unsigned long long> samples;
      const int size = 5;
      for (int i = 0; i < size * 3; ++i) {
        samples.push_back(std::uniform_int_distribution<unsigned long long>(0, max)(random));
      }
      std::string dict = " /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [" +
                         std::to_string(size) + "] /BitsPerSample " + std::to_string(bits);
      if (variant == 1) dict += " /Encode [4 0.5] /Decode [0.2 0.9 1 0 0 1.4]";
      functions.push_back(
          {"sampled, " + std::to_string(bits) + " bits" + (variant ? ", Encode and Decode" : ""),
           {StreamObject(0, dict, PackSamples(samples, bits))}});
    }
  }
  // A single sample along the input: the sample itself.
  functions.push_back(
      {"sampled, Size 1",
       {StreamObject(0,
                     " /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [1] "
                     "/BitsPerSample 8",
                     function_test::PackSamples({200, 40, 120}, 8))}});
  const char* exponents[] = {"0.5", "1", "2.2"};
  for (const char* n : exponents) {
    functions.push_back(
        {std::string("exponential, N ") + n,
         {DictObject(0, std::string(" /FunctionType 2 /Domain [0 1] /C0 [0.1 0.9 0.2] "
                                    "/C1 [0.8 0.1 1] /N ") +
                            n)}});
  }
  functions.push_back(
      {"stitching",
       {DictObject(0,
                   " /FunctionType 3 /Domain [0 1] /Functions [1 0 R 2 0 R 3 0 R] "
                   "/Bounds [0.3 0.6] /Encode [0 1 1 0 0 1]"),
        DictObject(1, " /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0] /N 1"),
        DictObject(2, " /FunctionType 2 /Domain [0 1] /C0 [0 1 0] /C1 [0.2 0.2 1] /N 2"),
        DictObject(3, " /FunctionType 2 /Domain [0 1] /C0 [1 0 1] /C1 [0 1 0.5] /N 0.5")}});
  functions.push_back(
      {"calculator",
       {StreamObject(0, " /FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1]",
                     "{ dup 0.5 lt { 2 mul dup 1 exch sub 0.25 } { dup dup mul exch sqrt 0.75 } "
                     "ifelse }")}});
  return functions;
}

// Renumbers "n 0 obj" and "n 0 R" of a function's objects: object 0 becomes
// base, object i becomes base + i.
std::string Renumber(const std::string& text, int base) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t digit = text.find_first_of("0123456789", pos);
    if (digit == std::string::npos) break;
    size_t end = text.find_first_not_of("0123456789", digit);
    if (end == std::string::npos) end = text.size();
    const bool starts_word =
        digit == 0 || text[digit - 1] == ' ' || text[digit - 1] == '[' || text[digit - 1] == '\n';
    out.append(text, pos, digit - pos);
    const std::string rest = text.substr(end, 6);
    if (starts_word && (rest.rfind(" 0 obj", 0) == 0 || rest.rfind(" 0 R", 0) == 0)) {
      out += std::to_string(base + std::stoi(text.substr(digit, end - digit)));
    } else {
      out.append(text, digit, end - digit);
    }
    pos = end;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

// Reads a binary PPM (P6, maxval 255).
bool ReadPpm(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> width >> height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || width <= 0 || height <= 0) return false;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  return static_cast<size_t>(in.gcount()) == rgb.size();
}

TEST(FunctionPeerTest, SeparationStripsMatchRenderers) {
  const bool have_poppler = HaveTool("pdftoppm -v >/dev/null 2>&1");
  const bool have_mupdf = HaveTool("mutool -v >/dev/null 2>&1");
  if (!have_poppler && !have_mupdf) GTEST_SKIP() << "neither pdftoppm nor mutool is installed";

  constexpr int kStripWidth = 12;
  constexpr int kHeight = 12;
  // Each function's objects numbered from 100 + 10 x its index.
  std::vector<PeerFunction> functions = PeerFunctions();
  for (size_t f = 0; f < functions.size(); ++f) {
    for (std::string& object : functions[f].objects) {
      object = Renumber(object, 100 + 10 * static_cast<int>(f));
    }
  }
  struct Strip {
    size_t function;
    KL_FLOAT tint;
  };
  std::vector<Strip> strips;
  std::string body;  // the objects after the fixed ones
  std::string colour_spaces;
  std::string content;
  for (size_t f = 0; f < functions.size(); ++f) {
    const int base = 100 + 10 * static_cast<int>(f);
    for (const std::string& object : functions[f].objects) body += object;
    colour_spaces += " /F" + std::to_string(f) + " [/Separation /T" + std::to_string(f) +
                     " /DeviceRGB " + std::to_string(base) + " 0 R]";
    for (KL_FLOAT tint : kTints) {
      char op[160];
      snprintf(op, sizeof(op), "/F%zu cs %.2f scn %d 0 %d %d re f\n", f, tint,
               static_cast<int>(strips.size()) * kStripWidth, kStripWidth, kHeight);
      content += op;
      strips.push_back({f, tint});
    }
  }
  const int width = static_cast<int>(strips.size()) * kStripWidth;

  // The file: catalog, pages, page, content, then the functions, with a
  // cross-reference table over them.
  std::vector<std::pair<int, std::string>> pieces = {
      {1, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"},
      {2, "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"},
      {3, "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
              std::to_string(kHeight) + "] /Contents 4 0 R /Resources << /ColorSpace <<" +
              colour_spaces + " >> >> >>\nendobj\n"},
      {4, StreamObject(4, "", content)},
  };
  // The function objects, each found by its "n 0 obj" header.
  size_t start = 0;
  while (start < body.size()) {
    const size_t end = body.find("endobj\n", start) + 7;
    pieces.push_back({std::stoi(body.substr(start)), body.substr(start, end - start)});
    start = end;
  }
  const std::string file = page_test::PdfWithXref(std::move(pieces));

  pdf_test::TempDir dir("pagory-functions");
  const std::string pdf = (dir.path() / "strips.pdf").string();
  std::ofstream(pdf, std::ios::binary) << file;

  // What the functions give for each strip, through the same object text.
  std::vector<std::array<int, 3>> expected;
  for (const Strip& strip : strips) {
    ObjectSet set;
    std::unique_ptr<CPDF_Function> function = set.Load(functions[strip.function].objects);
    ASSERT_NE(function, nullptr) << functions[strip.function].what << " " << strip.function;
    KL_FLOAT input = strip.tint, results[3];
    KL_INT32 count = 0;
    ASSERT_TRUE(function->Call(&input, 1, results, count));
    ASSERT_EQ(count, 3);
    std::array<int, 3> rgb;
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<int>(std::lround(results[c] * 255));
    expected.push_back(rgb);
  }

  struct Renderer {
    bool present;
    const char* name;
    std::string command;
    std::string output;
  };
  const std::string poppler_out = (dir.path() / "poppler").string();
  // mutool's default overprint simulation blends a spot colour's full tint
  // with white instead of evaluating the tint transform; -O 0 turns it off.
  const std::string mupdf_out = (dir.path() / "mupdf.ppm").string();
  const Renderer renderers[] = {
      {have_poppler, "pdftoppm",
       "pdftoppm -r 72 " + pdf + " " + poppler_out + " && mv " + poppler_out + "-1.ppm " +
           poppler_out + ".ppm",
       poppler_out + ".ppm"},
      {have_mupdf, "mutool", "mutool draw -q -O 0 -r 72 -o " + mupdf_out + " " + pdf, mupdf_out},
  };
  for (const Renderer& renderer : renderers) {
    if (!renderer.present) continue;
    int status = 0;
    const std::string log = pdf_test::RunTool(renderer.command, &status);
    ASSERT_EQ(status, 0) << renderer.name << ": " << log;
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(ReadPpm(renderer.output, w, h, pixels)) << renderer.name;
    ASSERT_EQ(w, width) << renderer.name;
    for (size_t s = 0; s < strips.size(); ++s) {
      const size_t x = s * kStripWidth + kStripWidth / 2;
      const size_t y = kHeight / 2;
      const unsigned char* pixel = &pixels[(y * w + x) * 3];
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(pixel[c], expected[s][c], 2)
            << renderer.name << ": " << functions[strips[s].function].what << " (function "
            << strips[s].function << ") at tint " << strips[s].tint << ", channel " << c;
      }
    }
  }
}

}  // namespace

}  // namespace function_peer_test
