// Opening a large PDF file and counting its pages: the file parser reads the
// header, the cross-reference and the catalog, then every page dictionary
// is looked up (so that every page object is loaded, as qpdf does to count
// them). The file has 20000 pages under a two-level page tree, each page
// with a content stream; one copy has a classic table, qpdf's rewrite keeps
// the objects in object streams with a cross-reference stream.
//
// The counter "vs_qpdf" is our processor time (user and system) per open
// divided by that of `qpdf --show-npages` on the same file, measured in the
// same run (qpdf's process start, measured on a one-page file, taken off).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"

namespace {

constexpr int kPages = 20000;
constexpr int kKidsPerNode = 100;

std::string WorkDir() {
  static bench_util::WorkFolder folder("open_bench");
  return folder.path();
}

// Writes a file of `pages` pages with a classic cross-reference table.
// Objects: 1 catalog, 2 root Pages, 3 font, then per intermediate node one
// Pages object, and per page a page and its content stream.
bool WriteFile(const std::string& path, int pages) {
  std::string data = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
  std::vector<size_t> offsets;
  auto add = [&](int objnum, const std::string& body) {
    if (static_cast<int>(offsets.size()) <= objnum) offsets.resize(objnum + 1);
    offsets[objnum] = data.size();
    data += std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
  };
  const int nodes = (pages + kKidsPerNode - 1) / kKidsPerNode;
  const int first_node = 4;
  const int first_page = first_node + nodes;
  add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int n = 0; n < nodes; ++n) kids += std::to_string(first_node + n) + " 0 R ";
  add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int n = 0; n < nodes; ++n) {
    std::string node_kids;
    const int count = std::min(kKidsPerNode, pages - n * kKidsPerNode);
    for (int k = 0; k < count; ++k)
      node_kids += std::to_string(first_page + 2 * (n * kKidsPerNode + k)) + " 0 R ";
    add(first_node + n, "<< /Type /Pages /Parent 2 0 R /Kids [" + node_kids + "] /Count " +
                            std::to_string(count) + " >>");
  }
  for (int p = 0; p < pages; ++p) {
    const int page = first_page + 2 * p;
    const std::string content = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(p + 1) + ") Tj ET";
    add(page, "<< /Type /Page /Parent " + std::to_string(first_node + p / kKidsPerNode) +
                  " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                  "/Contents " +
                  std::to_string(page + 1) + " 0 R >>");
    add(page + 1,
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
  }
  bench_util::AppendClassicXref(data, offsets);
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

// The file of a kind (0 classic table, 1 object streams), made once; empty
// when it cannot be made.
std::string GetFile(int kind) {
  static std::map<int, std::string> files;
  if (auto it = files.find(kind); it != files.end()) return it->second;
  const std::string classic = WorkDir() + "/classic.pdf";
  if (!std::filesystem::exists(classic) && !WriteFile(classic, kPages)) return files[kind] = "";
  if (kind == 0) return files[kind] = classic;
  const std::string streams = WorkDir() + "/objstm.pdf";
  const std::string command =
      "qpdf --object-streams=generate " + classic + " " + streams + " >/dev/null 2>&1";
  return files[kind] = std::system(command.c_str()) == 0 ? streams : "";
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; }

// Processor time (user and system) of this thread so far, in seconds.
double ThreadSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// Least processor time a command took over a few runs, in seconds;
// negative when it fails.
double BestRunSeconds(const std::string& command, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    if (std::system(command.c_str()) != 0) return -1;
    getrusage(RUSAGE_CHILDREN, &after);
    const double seconds = Seconds(after.ru_utime) + Seconds(after.ru_stime) -
                           Seconds(before.ru_utime) - Seconds(before.ru_stime);
    if (best < 0 || seconds < best) best = seconds;
  }
  return best;
}

// qpdf's time for the file, without the cost of starting the process.
double QpdfSeconds(const std::string& path) {
  static std::map<std::string, double> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  const std::string tiny = WorkDir() + "/tiny.pdf";
  if (!std::filesystem::exists(tiny) && !WriteFile(tiny, 1)) return cache[path] = -1;
  const std::string command = "qpdf --show-npages ";
  BestRunSeconds(command + path + " >/dev/null", 1);  // warm the file cache
  const double startup = BestRunSeconds(command + tiny + " >/dev/null", 7);
  const double total = BestRunSeconds(command + path + " >/dev/null", 7);
  if (startup < 0 || total < 0) return cache[path] = -1;
  return cache[path] = std::max(total - startup, 1e-6);
}

// The registry with the codec modules the object streams need.
class CoreSetup {
 public:
  CoreSetup() {
    if (!CPDF_ModuleRegistry::CreateInstance()) return;
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  }
  ~CoreSetup() {
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }

 private:
  CKL_CodecModules* modules_ = nullptr;
};

void BM_OpenAndCountPages(benchmark::State& state) {
  const std::string path = GetFile(static_cast<int>(state.range(0)));
  if (path.empty()) {
    state.SkipWithError("the file could not be made (qpdf not installed?)");
    return;
  }
  CoreSetup core;
  const double start = ThreadSeconds();
  for (auto _ : state) {
    CPDF_Parser parser;
    if (parser.OpenFile(path.c_str(), false) != CPDF_Parser::kSuccess) {
      state.SkipWithError("open failed");
      return;
    }
    CPDF_Document* doc = parser.GetDocument();
    for (KL_INT32 i = 0; i < doc->PageCount(); ++i) benchmark::DoNotOptimize(doc->PageDictAt(i));
    if (doc->PageCount() != kPages) {
      state.SkipWithError("wrong page count");
      return;
    }
  }
  const double ours = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
  state.counters["pages"] = kPages;
  const double qpdf = QpdfSeconds(path);
  if (qpdf > 0) {
    state.counters["qpdf_ms"] = qpdf * 1e3;
    state.counters["vs_qpdf"] = ours / qpdf;
  }
}

BENCHMARK(BM_OpenAndCountPages)
    ->ArgName("object_streams")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
