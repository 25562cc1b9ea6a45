// The text of every page of a generated 200-page file (ps2pdf of pages of
// paragraphs, two columns and a table): extraction with layout, and a word
// searched on every page with the text page search and with the stream
// search.
//
// BM_ManyTextObjects: one generated page of 10,000, 50,000 or 160,000 text
// objects (rows of 1,600 objects of one letter each, as generators that
// place every glyph write them), opened and turned into text with layout or
// into a text page; "vs_pdftotext" compares with `pdftotext -layout` of the
// same file, its start-up (measured on a page of one object) taken off.
//
// Counters: "vs_pdftotext" is our processor time for the whole file divided
// by that of one `pdftotext -layout` run over it (process start, measured
// on a one-page file, taken off), measured in the same run; for the
// searches the reference is `pdftotext` followed by a search of its output.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_util.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pagechars.h"
#include "pdf/page/cpdf_pagecharsfind.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/cpdf_pagestreamsearch.h"

namespace {

constexpr int kPages = 200;
constexpr char kWord[] = "harbour";

std::string WorkDir() {
  static bench_util::WorkFolder folder("pagetext_bench");
  return folder.path();
}

// PostScript of `pages` pages; every page has the word kWord a few times.
std::string PostScript(int pages) {
  static const char* const kWords[] = {"the",   "quick", "brown",  "fox",  "jumps", "over",
                                       "lazy",  "dog",   "ships",  "sail", "into",  "a",
                                       "quiet", "bay",   "before", "dawn", "while", "gulls"};
  std::string ps = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
  unsigned seed = 1;
  auto word = [&seed]() {
    seed = seed * 1103515245 + 12345;
    return (seed >> 16) % 23 == 0 ? std::string(kWord) : std::string(kWords[(seed >> 16) % 18]);
  };
  for (int p = 0; p < pages; ++p) {
    ps += "/Times-Roman findfont 11 scalefont setfont\n";
    for (int line = 0; line < 40; ++line) {
      std::string text;
      for (int w = 0; w < 7; ++w) text += word() + " ";
      const int column = line < 20 ? 0 : 1;
      ps += std::to_string(72 + column * 250) + " " + std::to_string(720 - (line % 20) * 14) +
            " moveto (" + text + ") show\n";
    }
    ps += "/Helvetica findfont 10 scalefont setfont\n";
    for (int row = 0; row < 8; ++row) {
      ps += "100 " + std::to_string(380 - row * 14) + " moveto (Item " + std::to_string(row) +
            ") show 400 " + std::to_string(380 - row * 14) + " moveto (" +
            std::to_string(row * 137 + p) + ".50) dup stringwidth pop neg 0 rmoveto show\n";
    }
    ps += "showpage\n";
  }
  return ps;
}

// The generated file of a size, made once; empty when ps2pdf fails.
std::string GetFile(int pages) {
  static std::map<int, std::string> files;
  if (auto it = files.find(pages); it != files.end()) return it->second;
  const std::string base = WorkDir() + "/pages" + std::to_string(pages);
  std::ofstream(base + ".ps") << PostScript(pages);
  const std::string command = "ps2pdf " + base + ".ps " + base + ".pdf >/dev/null 2>&1";
  return files[pages] = std::system(command.c_str()) == 0 ? base + ".pdf" : "";
}

// A command's processor time over the file without its start-up cost
// (measured on the one-page file).
double CommandSeconds(const std::string& before_file, const std::string& after_file) {
  const std::string tiny = GetFile(1);
  const std::string path = GetFile(kPages);
  if (tiny.empty() || path.empty()) return -1;
  bench_util::BestRunSeconds(before_file + path + after_file, 1);  // warm the file cache
  const double startup = bench_util::BestRunSeconds(before_file + tiny + after_file, 5);
  const double total = bench_util::BestRunSeconds(before_file + path + after_file, 5);
  if (startup < 0 || total < 0) return -1;
  return std::max(total - startup, 1e-6);
}

class CoreSetup {
 public:
  CoreSetup() {
    if (!CPDF_ModuleRegistry::CreateInstance()) return;
    modules_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->SetCodecModules(modules_);
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->GetFontGlobals();
    started_engine_ = !KL_GetGraphicsModule() && KL_InitGraphicsEngine();
  }
  ~CoreSetup() {
    // Stock fonts hold faces of the engine: the module goes first.
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageModule);
    if (started_engine_) KL_DestroyGraphicsEngine();
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
  }

 private:
  CKL_CodecModules* modules_ = nullptr;
  bool started_engine_ = false;
};

enum Work { kExtract, kFindTextPage, kFindStream };

// Runs the work over every page once; returns the number of lines or
// matches (so that the work is not optimised away).
long RunOnce(CPDF_Document* document, Work work) {
  long result = 0;
  const CKL_WideString word(u"harbour");
  for (KL_INT32 i = 0; i < document->PageCount(); ++i) {
    CPDF_Dictionary* dict = document->PageDictAt(i);
    if (work == kExtract) {
      CKL_WideStringArray lines;
      PDF_ExtractPageText(lines, document, dict, 80, 1 | 2 | 4 | 8);
      result += lines.GetSize();
      continue;
    }
    CPDF_Page page;
    page.Bind(document, dict, false);
    if (work == kFindStream) {
      CPDF_PageStreamSearch search;
      for (KL_INT32 s = search.StartSearch(&page, word, 0, 0, nullptr);
           s != IPDF_PageStreamSearch::kNotFound; s = search.SearchNext()) {
        if (s == IPDF_PageStreamSearch::kToBeContinued) {
          s = search.Continue();
          if (s != IPDF_PageStreamSearch::kFound) break;
        }
        ++result;
      }
      continue;
    }
    page.ParseAll(nullptr);
    CPDF_PageChars chars(&page, 0);
    chars.Parse();
    auto find = CPDF_PageCharsFind::Create(&chars);
    if (find->FindFirst(word, 0, 0)) {
      while (find->FindNext()) ++result;
    }
  }
  return result;
}

void BM_PageText(benchmark::State& state) {
  const Work work = static_cast<Work>(state.range(0));
  const std::string path = GetFile(kPages);
  if (path.empty()) {
    state.SkipWithError("the file could not be made (ps2pdf not installed?)");
    return;
  }
  CoreSetup core;
  CPDF_Parser parser;
  if (parser.OpenFile(path.c_str(), false) != CPDF_Parser::kSuccess) {
    state.SkipWithError("open failed");
    return;
  }
  CPDF_Document* document = parser.GetDocument();
  long result = 0;
  const double start = bench_util::ThreadUserSeconds();
  for (auto _ : state) result = RunOnce(document, work);
  const double ours =
      (bench_util::ThreadUserSeconds() - start) / static_cast<double>(state.iterations());
  state.counters[work == kExtract ? "lines" : "matches"] = static_cast<double>(result);
  state.counters["ours_ms"] = ours * 1e3;
  const double reference =
      work == kExtract ? CommandSeconds("pdftotext -layout ", " - >/dev/null 2>&1")
                       : CommandSeconds("pdftotext ", " - 2>/dev/null | grep -c -i " +
                                                          std::string(kWord) + " >/dev/null");
  if (reference > 0) {
    state.counters["pdftotext_ms"] = reference * 1e3;
    state.counters["vs_pdftotext"] = ours / reference;
  }
}

// A page of `objects` text objects in rows of 1,600 one-letter objects.
std::string GlyphRowsPage(int objects) {
  constexpr int kPerRow = 1600;
  const int rows = (objects + kPerRow - 1) / kPerRow;
  const int width = kPerRow * 6 + 100;
  const int height = rows * 10 + 100;
  std::string content;
  for (int i = 0; i < objects; ++i) {
    const int row = i / kPerRow;
    const int column = i % kPerRow;
    content += "BT /F1 8 Tf " + std::to_string(50 + column * 6) + " " +
               std::to_string(height - 50 - row * 10) + " Td (" +
               static_cast<char>('a' + (row + column) % 10) + ") Tj ET\n";
  }
  bench_util::GeneratedPdf pdf;
  pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
          std::to_string(height) + "] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>");
  pdf.Add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
          "\nendstream");
  pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return pdf.Finish();
}

// The file of a page of that many objects, written once.
std::string GlyphRowsFile(int objects) {
  static std::map<int, std::string> files;
  if (auto it = files.find(objects); it != files.end()) return it->second;
  const std::string path = WorkDir() + "/rows" + std::to_string(objects) + ".pdf";
  std::ofstream(path, std::ios::binary) << GlyphRowsPage(objects);
  return files[objects] = path;
}

void BM_ManyTextObjects(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const Work work = static_cast<Work>(state.range(1));
  const std::string path = GlyphRowsFile(objects);
  CoreSetup core;
  long result = 0;
  const double start = bench_util::ThreadUserSeconds();
  for (auto _ : state) {
    CPDF_Parser parser;
    if (parser.OpenFile(path.c_str(), false) != CPDF_Parser::kSuccess) {
      state.SkipWithError("open failed");
      return;
    }
    CPDF_Document* document = parser.GetDocument();
    CPDF_Dictionary* dict = document->PageDictAt(0);
    if (work == kExtract) {
      CKL_WideStringArray lines;
      PDF_ExtractPageText(lines, document, dict, 80, 1 | 2 | 4 | 8);
      result = lines.GetSize();
    } else {
      CPDF_Page page;
      page.Bind(document, dict, false);
      page.ParseAll(nullptr);
      CPDF_PageChars chars(&page, 0);
      chars.Parse();
      result = chars.GetCharCount();
    }
  }
  const double ours =
      (bench_util::ThreadUserSeconds() - start) / static_cast<double>(state.iterations());
  state.counters[work == kExtract ? "lines" : "chars"] = static_cast<double>(result);
  state.counters["ours_ms"] = ours * 1e3;
  const std::string command = "pdftotext -layout ";
  const double startup =
      bench_util::BestRunSeconds(command + GlyphRowsFile(1) + " - >/dev/null", 3);
  const double total = bench_util::BestRunSeconds(command + path + " - >/dev/null", 3);
  if (startup >= 0 && total > 0) {
    const double reference = std::max(total - startup, 1e-6);
    state.counters["pdftotext_ms"] = reference * 1e3;
    state.counters["vs_pdftotext"] = ours / reference;
  }
}

BENCHMARK(BM_ManyTextObjects)
    ->ArgNames({"objects", "extract0_textpage1"})
    ->ArgsProduct({{10000, 50000, 160000}, {kExtract, kFindTextPage}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PageText)
    ->ArgName("extract0_find1_stream2")
    ->Arg(kExtract)
    ->Arg(kFindTextPage)
    ->Arg(kFindStream)
    ->Unit(benchmark::kMillisecond);

}  // namespace
