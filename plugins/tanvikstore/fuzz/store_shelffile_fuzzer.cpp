// Shelf-file bytes through the shelf's start (load and rewrite) and a book
// update, in a data folder of the fuzzer's own. Replayed by the tests
// through Store_ShelfFileFuzzOne.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"

int Store_ShelfFileFuzzOne(const uint8_t* data, size_t size) {
  static const std::filesystem::path home = [] {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("store_shelffile_fuzz_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "kelstreader/ebook/LocalAccount");
    return folder;
  }();
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::filesystem::path shelf = home / "kelstreader/ebook/LocalAccount/defaultUsrShelf.xml";
  std::filesystem::remove(shelf.string() + ".bad");
  std::ofstream(shelf, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CLocalBookShelf* model = CLocalBookShelf::Instance();
  for (const auto& [name, books] : model->GetCategories()) {
    if (books.empty()) continue;
    books.front()->SetReadingProgress(u"12.5");
    model->UpdateBook(*books.front());
    break;
  }
  model->GetAllBooks();
  CLocalBookShelf::ReleaseInstance();
  CLocalBookInfo::ReleaseDefaults();
  Store_ReleaseCaches();
  if (previous)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Store_ShelfFileFuzzOne(data, size);
}
#endif
