#include <benchmark/benchmark.h>

#include <string>

#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"
#include "base/kl_memory.h"

static void BM_AllocFree(benchmark::State& state) {
  for (auto _ : state) {
    void* p = KL_Alloc(static_cast<size_t>(state.range(0)));
    benchmark::DoNotOptimize(p);
    KL_Free(p);
  }
}
BENCHMARK(BM_AllocFree)->Arg(16)->Arg(4096);

// Copies of an unlocked string cost one count update.
static void BM_ByteStringCopy(benchmark::State& state) {
  const CKL_ByteString source("/Type /Page /MediaBox [0 0 612 792]");
  for (auto _ : state) {
    CKL_ByteString copy = source;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_ByteStringCopy);

// Appending piece by piece: the buffer grows by half again when full.
static void BM_ByteStringAppend(benchmark::State& state) {
  for (auto _ : state) {
    CKL_ByteString s;
    for (int i = 0; i < state.range(0); ++i) s += "12 0 R ";
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ByteStringAppend)->Arg(16)->Arg(256);

// A million single-character appends, as a long title or field value is
// decoded: linear in the length.
static void BM_StringAppendCharacters(benchmark::State& state) {
  for (auto _ : state) {
    CKL_ByteString bytes;
    CKL_WideString wide;
    for (int i = 0; i < 1000000; ++i) {
      bytes += static_cast<char>('a' + i % 26);
      wide += static_cast<char16_t>(u'a' + i % 26);
    }
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(wide);
  }
}
BENCHMARK(BM_StringAppendCharacters)->Unit(benchmark::kMillisecond);

static void BM_ByteStringConcat(benchmark::State& state) {
  const CKL_ByteString name("FontName");
  for (auto _ : state) {
    CKL_ByteString s = "/" + name + " " + CKL_ByteStringView("12 0 R");
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ByteStringConcat);

static void BM_ByteStringReplace(benchmark::State& state) {
  const CKL_ByteString source("a\\(b\\)c\\(d\\)e\\(f\\)g\\(h\\)");
  for (auto _ : state) {
    CKL_ByteString s = source;
    s.Replace(CKL_ByteStringView("\\("), CKL_ByteStringView("("));
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ByteStringReplace);

static void BM_FormatFloat(benchmark::State& state) {
  float value = 0.0f;
  for (auto _ : state) {
    CKL_ByteString s = CKL_ByteString::FormatFloat(value);
    benchmark::DoNotOptimize(s);
    value += 1.37f;
  }
}
BENCHMARK(BM_FormatFloat);

static void BM_FormatInteger(benchmark::State& state) {
  int value = 0;
  for (auto _ : state) {
    CKL_ByteString s = CKL_ByteString::FormatInteger(value++, 1);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_FormatInteger);

// The object header a PDF writer prints for every object.
static void BM_ByteFormat(benchmark::State& state) {
  int number = 1;
  for (auto _ : state) {
    CKL_ByteString s;
    s.Format("%d %d obj\r\n%s", number++, 0, "<</Type/XObject>>");
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ByteFormat);

static void BM_WideFormat(benchmark::State& state) {
  int page = 1;
  for (auto _ : state) {
    CKL_WideString s;
    s.Format(u"Page %d of %d (%.1f%%)", page++, 1200, 37.5);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_WideFormat);

// One element with N attributes, a tenth of them repeated, as a hostile
// policy file or XMP packet has them: linear in N.
static void BM_XmlManyAttributes(benchmark::State& state) {
  std::string xml = "<a";
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) xml += " n" + std::to_string(i % (count - count / 10)) + "='v'";
  xml += "/>";
  for (auto _ : state) {
    CKL_XMLElement* root = CKL_XMLElement::Parse(xml.data(), xml.size());
    benchmark::DoNotOptimize(root);
    delete root;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_XmlManyAttributes)
    ->RangeMultiplier(2)
    ->Range(5000, 40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
