// The e-book engine over a generated 300-chapter book: load, lay out and
// render every page at 96 dpi, against mutool drawing the same file at
// 96 dpi (its start-up included, as one run of the command).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ebook/lectrix_api.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace lectrix_bench {

using namespace ebook_test;

const std::string& BookPath() {
  static const std::string path = [] {
    BookSpec spec;
    for (int i = 0; i < 300; ++i) {
      Chapter c{"ch" + std::to_string(i), "Chapter " + std::to_string(i + 1), {}, {}, false};
      const auto words = Prose(i, 1200);
      for (int k = 0; k < 12; ++k) c.paragraphs.push_back(Join(words, k * 100, 100));
      spec.chapters.push_back(c);
    }
    const std::string p = "/tmp/lectrix_bench_book.epub";
    WriteFile(p, MakeEpub(spec));
    return p;
  }();
  return path;
}

void BM_LectrixEveryPage(benchmark::State& state) {
  const std::string bytes = ReadFile(BookPath());
  std::unique_ptr<char[]> block(new char[size_t{256} << 20]);
  YS_Memory_InitFixed(block.get(), 256u << 20, nullptr);
  int pages = 0;
  for (auto _ : state) {
    Book book;
    if (book.OpenEpub(bytes) != 0) {
      state.SkipWithError("the book did not load");
      break;
    }
    pages = book.PageCount();
    for (int n = 0; n < pages; ++n) {
      int w, h, stride;
      benchmark::DoNotOptimize(book.Render(n, 96, 0, &w, &h, &stride, false));
    }
  }
  state.counters["pages"] = pages;
  YS_Memory_Destroy();
}
BENCHMARK(BM_LectrixEveryPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MutoolEveryPage(benchmark::State& state) {
  const std::string command = "mutool draw -q -r 96 -o /dev/null -F pnm " + BookPath();
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("mutool failed");
      break;
    }
}
BENCHMARK(BM_MutoolEveryPage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Hostile books whose layout once took seconds to minutes for their size.
std::string HostileBook(int kind) {
  const std::string container =
      "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
      "<rootfile full-path=\"p.opf\" media-type=\"application/oebps-package+xml\"/>"
      "</rootfiles></container>";
  std::string head, body, manifest, spine = "<itemref idref=\"c\"/>", nav;
  std::vector<ZipEntry> entries = {{"mimetype", "application/epub+zip", true},
                                   {"META-INF/container.xml", container}};
  switch (kind) {
    case 0:  // 100,000 rules that each of 100,000 elements matches
      head = "<style>" + std::string(100000 * 19, ' ') + "</style>";
      for (int i = 0; i < 100000; ++i) head.replace(7 + i * 19, 19, "q{font-weight:bold}");
      for (int i = 0; i < 100000; ++i) body += "<p><q>x</q></p>";
      break;
    case 1:  // 100,000 ids
      for (int i = 0; i < 100000; ++i) body += "<p id=\"a" + std::to_string(i) + "\">x</p>";
      break;
    case 2:  // one picture of 1 MB shown 20,000 times
      entries.push_back({"i.jpg", MakeJpeg(16, 16) + std::string(1 << 20, 'x'), true});
      for (int i = 0; i < 20000; ++i) body += "<img src=\"i.jpg\"/>";
      break;
    case 3:  // 100,000 entries of contents over 10,000 spine items
      for (int i = 0; i < 9990; ++i) {
        manifest += "<item id=\"s" + std::to_string(i) + "\" href=\"s" + std::to_string(i) +
                    ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"s" + std::to_string(i) + "\"/>";
      }
      for (int i = 0; i < 100000; ++i)
        nav += "<li><a href=\"z" + std::to_string(i % 50) + ".xhtml\">t" + std::to_string(i) +
               "</a></li>";
      manifest +=
          "<item id=\"n\" href=\"n.xhtml\" media-type=\"application/xhtml+xml\" "
          "properties=\"nav\"/>";
      entries.push_back({"n.xhtml",
                         "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                         "xmlns:epub=\"http://www.idpf.org/2007/ops\"><body><nav "
                         "epub:type=\"toc\"><ol>" +
                             nav + "</ol></nav></body></html>",
                         true});
      break;
    case 5:  // 100,000 ids, then 200,000 paragraphs that show nothing
      for (int i = 0; i < 100000; ++i) body += "<p id=\"a" + std::to_string(i) + "\">x</p>";
      for (int i = 0; i < 200000; ++i) body += "<pre> </pre>";
      break;
    case 6:  // 2,000,000 rules
      for (int i = 0; i < 2000000; ++i) body += "<hr/>";
      break;
    default:  // 100,000 missing sheets in a book of 10,000 entries
      for (int i = 0; i < 100000; ++i)
        head += "<link rel=\"stylesheet\" href=\"m" + std::to_string(i) + ".css\"/>";
      for (int i = 0; i < 9990; ++i) entries.push_back({"f" + std::to_string(i), ""});
      body = "<p>x</p>";
      break;
  }
  // Stored: the chapters inflate too far for the engine to take them deflated.
  entries.push_back({"c.xhtml",
                     "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head>" + head +
                         "</head><body>" + body + "</body></html>",
                     true});
  entries.push_back({"p.opf",
                     "<package xmlns=\"http://www.idpf.org/2007/opf\"><manifest><item id=\"c\" "
                     "href=\"c.xhtml\" media-type=\"application/xhtml+xml\"/>" +
                         manifest + "</manifest><spine>" + spine + "</spine></package>"});
  return MakeZip(entries);
}

void BM_LectrixHostileBook(benchmark::State& state) {
  const std::string bytes = HostileBook(static_cast<int>(state.range(0)));
  std::unique_ptr<char[]> block(new char[size_t{256} << 20]);
  YS_Memory_InitFixed(block.get(), 256u << 20, nullptr);
  for (auto _ : state) {
    Book book;
    if (book.OpenEpub(bytes) != 0) {
      state.SkipWithError("the book did not load");
      break;
    }
  }
  YS_Memory_Destroy();
}
// 0 cascade, 1 ids, 2 pictures, 3 contents, 4 missing sheets, 5 ids before
// empty paragraphs, 6 rules.
BENCHMARK(BM_LectrixHostileBook)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

// A page of a book of one paragraph of state.range(0) words (some six
// characters each), loaded and drawn at 96 dpi after the book is laid out:
// each page is loaded afresh, as a page turn or a jump to a bookmark loads
// it, pages taken from all over the paragraph.
void BM_LectrixPageOfALongParagraph(benchmark::State& state) {
  const int words = static_cast<int>(state.range(0));
  BookSpec spec;
  spec.chapters.push_back({"c", "One paragraph", {Join(Prose(1, words), 0, words)}, {}, false});
  const std::string bytes = MakeEpub(spec);
  std::unique_ptr<char[]> block(new char[size_t{256} << 20]);
  YS_Memory_InitFixed(block.get(), 256u << 20, nullptr);
  {
    Book book;
    if (book.OpenEpub(bytes) != 0) {
      state.SkipWithError("the book did not load");
    } else {
      const int pages = book.PageCount();
      int n = 0;
      for (auto _ : state) {
        int w, h, stride;
        n = (n + 7919) % pages;
        benchmark::DoNotOptimize(book.Render(n, 96, 0, &w, &h, &stride, false));
      }
      state.counters["pages"] = pages;
    }
  }
  YS_Memory_Destroy();
}
BENCHMARK(BM_LectrixPageOfALongParagraph)
    ->Arg(10000)
    ->Arg(200000)
    ->Arg(1300000)
    ->Unit(benchmark::kMillisecond);

}  // namespace lectrix_bench

BENCHMARK_MAIN();
