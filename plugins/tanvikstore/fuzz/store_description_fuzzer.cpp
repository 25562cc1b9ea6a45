// Description bytes (a purchase's ".json") through a finished download
// taken onto the shelf and deleted again, in a data folder of the fuzzer's
// own: the entry's file must lie in the purchased folder, and no file
// outside it may be deleted. Replayed by the tests through
// Store_DescriptionFuzzOne.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_thread.h"
#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_files.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_book.h"
#include "plugins/tanvikstore/shelf/store_shelf.h"
#include "plugins/tanvikstore/ui/cmybookshelfshow_view.h"

namespace {

namespace fs = std::filesystem;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "description fuzz: %s\n", what);
  std::abort();
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int Store_DescriptionFuzzOne(const uint8_t* data, size_t size) {
  static const fs::path home = [] {
    fs::path folder =
        fs::temp_directory_path() / ("store_description_fuzz_" + std::to_string(getpid()));
    return folder;
  }();
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const fs::path ebook = home / "kelstreader/ebook";
  const fs::path purchased = ebook / "purchased";
  fs::remove_all(home);
  fs::create_directories(purchased);
  fs::create_directories(ebook / "LocalAccount");
  // What a description could reach by a path: the data folder's files, a
  // file beside the data home, the shelf file's companions.
  const fs::path sentinels[] = {home / "x.tvf",
                                home / "x",
                                ebook / "x.tvf",
                                ebook / "x.xml",
                                ebook / "LocalAccount/defaultUsrShelf.tvf",
                                ebook / "LocalAccount/defaultUsrShelf.fdf"};
  for (const fs::path& path : sentinels) Write(path, "keep");
  for (const char* name : {"42", "42.tvf", "42.epub", "42.xml", "42_cut.jpg"})
    Write(purchased / name, "b");
  Write(purchased / "42.json", std::string(reinterpret_cast<const char*>(data), size));
  {
    plat::test::UiSession ui;
    FwThread thread;
    FwWnd parent;
    parent.CreateEx(0, nullptr, u"fuzz", WS_POPUP, RECT{0, 0, 400, 300}, nullptr, 0);
    CMyBookShelfShow_View view;
    view.CreateChild(parent.m_hWnd, 4027, RECT{0, 0, 400, 300});
    SendMessageW(view.m_hWnd, 4027, 4081, 42);
    const std::u16string folder = Store_GetPurchasedFolder();
    CLocalBookShelf* shelf = CLocalBookShelf::Instance();
    for (const CLocalBookInfo* book : shelf->GetAllBooks())
      Check(Store_IsBelowFolder(folder, book->GetFilePath()), "book file outside the folder");
    if (!shelf->GetAllBooks().empty()) {
      const CKL_WideString id(shelf->GetAllBooks()[0]->GetBookId().c_str());
      SendMessageW(view.m_hWnd, 4027, 4036, reinterpret_cast<LPARAM>(&id));
    }
    ui.Advance(100);
    view.DestroyWindow();
    parent.DestroyWindow();
    CLocalBookShelf::ReleaseInstance();
    CLocalBookInfo::ReleaseDefaults();
    Store_ReleaseCaches();
  }
  for (const fs::path& path : sentinels) Check(fs::exists(path), "a file outside was deleted");
  fs::remove_all(home);
  if (previous)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Store_DescriptionFuzzOne(data, size);
}
#endif
