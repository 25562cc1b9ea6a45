// libFuzzer target over the reading-bookmark file: the input is the bytes of
// bookmark.xml, read by a store, changed by an add and a remove and saved
// back in a fresh temporary folder. Every book a parsable input holds must
// come back in the saved file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/ireader_document.h"
#include "base/ckl_xmlelement.h"
#include "tools/panels/readingbookmarks/creader_readingbookmarkstore.h"

namespace reading_bookmark_fuzz {

class FuzzDocument : public IReader_Document {
 public:
  CKL_WideString& GetFilePath(CKL_WideString& out, int32_t) override {
    out = u"/books/Report.pdf";
    return out;
  }
};

class FuzzApp : public IReader_App {
 public:
  IReader_Document* FindDocumentByCoreDocument(CPDF_Document* doc) override {
    return doc == Core() ? &document_ : nullptr;
  }
  CPDF_Document* Core() { return reinterpret_cast<CPDF_Document*>(&tag_); }

 private:
  FuzzDocument document_;
  int tag_ = 0;
};

// The productIds of the root's books; false when the bytes do not parse.
bool Books(const std::string& bytes, std::multiset<std::u16string>& ids) {
  CKL_XMLElement* root = CKL_XMLElement::Parse(bytes.data(), bytes.size());
  if (!root) return false;
  const int count = root->CountElements("", "Book");
  for (int i = 0; i < count; ++i) {
    const CKL_WideString id = root->GetElement("", "Book", i)->GetAttrString("productId");
    ids.insert(std::u16string(static_cast<const char16_t*>(id), id.GetLength()));
  }
  delete root;
  return true;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace reading_bookmark_fuzz

int KL_ReadingBookmarkFuzzOne(const uint8_t* data, size_t size) {
  namespace rbf = reading_bookmark_fuzz;
  std::string temp = (std::filesystem::temp_directory_path() / "rbmfuzz.XXXXXX").string();
  if (!mkdtemp(temp.data())) return 0;
  const char* saved = getenv("XDG_DATA_HOME");
  const std::string saved_value = saved ? saved : "";
  setenv("XDG_DATA_HOME", temp.c_str(), 1);
  const std::filesystem::path folder =
      std::filesystem::path(temp) / "kelstreader" / "ebook" / "LocalAccount";
  std::filesystem::create_directories(folder);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(folder / "bookmark.xml", std::ios::binary) << input;

  std::multiset<std::u16string> before;
  const bool parsed = rbf::Books(input, before);
  {
    rbf::FuzzApp app;
    CReader_ReadingBookmarkStore store(&app, app.Core());
    store.Load();
    store.AddBookmark(u"fuzz", 3);
    if (CReader_ReadingBookmark* first = store.GetShown().empty() ? nullptr : store.GetShown()[0])
      store.RemoveBookmark(first);
    store.Save();
  }
  std::multiset<std::u16string> after;
  if (!rbf::Books(rbf::ReadFile(folder / "bookmark.xml"), after)) __builtin_trap();
  if (parsed) {
    for (const std::u16string& id : before) {
      if (after.count(id) < before.count(id)) __builtin_trap();
    }
  }
  std::filesystem::remove_all(temp);
  if (saved)
    setenv("XDG_DATA_HOME", saved_value.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_ReadingBookmarkFuzzOne(data, size);
}
#endif
