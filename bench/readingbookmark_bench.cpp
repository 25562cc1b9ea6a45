// Loading a reading-bookmark file of n bookmarks in one book beside n other
// books, and adding one bookmark to it (a save: the file read, the book put
// in and the file written).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/ireader_document.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"

namespace {

namespace fs = std::filesystem;

class BenchDocument : public IReader_Document {
 public:
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t) override {
    out = u"/books/My Book.pdf";
    return out;
  }
};

class BenchApp : public IReader_App {
 public:
  IReader_Document* FindDocumentByCoreDocument(CPDF_Document* doc) override {
    return doc == Core() ? &document_ : nullptr;
  }
  CPDF_Document* Core() { return reinterpret_cast<CPDF_Document*>(&tag_); }

 private:
  BenchDocument document_;
  int tag_ = 0;
};

// A data home of its own holding the file; removed with it.
class BookmarkFile {
 public:
  explicit BookmarkFile(int count) {
    std::string pattern = (fs::temp_directory_path() / "rbmbench.XXXXXX").string();
    home_ = mkdtemp(pattern.data()) ? pattern : std::string();
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    const fs::path folder = fs::path(home_) / "kelstreader" / "ebook" / "LocalAccount";
    fs::create_directories(folder);
    path_ = folder / "bookmark.xml";
    std::ofstream out(path_);
    out << "<Books>";
    for (int i = 0; i < count; ++i) out << "<Book productId=\"book " << i << "\"/>";
    out << "<Book productId=\"My Book\">";
    for (int i = 0; i < count; ++i) {
      out << "<Bookmark LOCATION=\"" << i << "\" CONTENT=\"page " << i
          << "\" CREATE_TIME=\"2024/01/02 10:00:00.000\" IsEnable=\"1\"><Record Type=\"1\" "
             "Time=\"2024/01/02 10:00:00.000\"/></Bookmark>";
    }
    out << "</Book></Books>";
  }
  ~BookmarkFile() {
    std::error_code ignored;
    if (!home_.empty()) fs::remove_all(home_, ignored);
  }

 private:
  std::string home_;
  fs::path path_;
};

void BM_ReadingBookmarkLoad(benchmark::State& state) {
  const BookmarkFile file(static_cast<int>(state.range(0)));
  BenchApp app;
  for (auto _ : state) {
    CReader_ReadingBookmarkStore store(&app, app.Core());
    store.Load();
    benchmark::DoNotOptimize(store.GetShown().size());
  }
}
BENCHMARK(BM_ReadingBookmarkLoad)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_ReadingBookmarkAdd(benchmark::State& state) {
  const BookmarkFile file(static_cast<int>(state.range(0)));
  BenchApp app;
  CReader_ReadingBookmarkStore store(&app, app.Core());
  store.Load();
  int page = -1;
  for (auto _ : state) benchmark::DoNotOptimize(store.AddBookmark(u"added", page--));
}
BENCHMARK(BM_ReadingBookmarkAdd)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
