// Reading-bookmark file bytes through the removal of a book's entry, in a
// data folder of the fuzzer's own: the file must afterwards be the input
// unchanged or a document that reads again. Replayed by the tests through
// Store_BookmarkEditFuzzOne.
#include <tinyxml.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/entry/store_xml.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "bookmark edit fuzz: %s\n", what);
  std::abort();
}

}  // namespace

int Store_BookmarkEditFuzzOne(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path home =
      fs::temp_directory_path() / ("store_bookmark_fuzz_" + std::to_string(getpid()));
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const fs::path file = home / "kelstreader/ebook/LocalAccount/bookmark.xml";
  fs::create_directories(file.parent_path());
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(size));
  {
    // The removal reads and writes files only; it needs no window.
    CMyBookShelfShow_View view;
    view.RemoveReadingBookmarks(u"/books/MyBook.pdf");
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (bytes.str() != input) {
    TiXmlDocument document;
    Check(Store_LoadXmlFile(document, Store_Utf8ToWide(file.string()), TIXML_ENCODING_UTF8) &&
              document.RootElement(),
          "the changed file does not read");
  }
  if (previous)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Store_BookmarkEditFuzzOne(data, size);
}
#endif
