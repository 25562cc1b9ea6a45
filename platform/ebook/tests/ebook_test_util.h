// Shared pieces of the engine's tests: the pool, file records over bytes,
// zip archives and EPUB packages built in the test, a book loaded through
// the entry points, and the words of its pages.
#ifndef PLATFORM_EBOOK_TESTS_EBOOK_TEST_UTIL_H_
#define PLATFORM_EBOOK_TESTS_EBOOK_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ebook/lectrix_api.h"

namespace ebook_test {

inline constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
std::string TempPath(const std::string& name);
// Runs a shell command; its exit status.
int Run(const std::string& command);
bool HaveTool(const char* name);

// A file record over bytes; reads fail once fail_from is reached.
struct MemFile {
  explicit MemFile(std::string b = {});
  YS_FileAccess record{};
  std::string bytes;
  size_t fail_from = static_cast<size_t>(-1);
  int reads = 0;
};

// The engine's pool for one test; the destructor checks nothing is left
// allocated and ends the pool.
class Pool {
 public:
  explicit Pool(size_t size = size_t{128} << 20, YS_MemoryExtension* ext = nullptr);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

 private:
  char* block_;
};

struct ZipEntry {
  std::string name;
  std::string data;
  bool stored = false;
};
// A zip archive of the entries, in order (libzip, deflated unless stored).
std::string MakeZip(const std::vector<ZipEntry>& entries);

struct Chapter {
  std::string id;     // also the file name stem
  std::string title;  // the h1 and the TOC entry
  std::vector<std::string> paragraphs;
  std::vector<Chapter> sub;  // nested TOC entries: sections inside this chapter, by id
  bool picture = false;      // a JPEG after the first paragraph
};

struct BookSpec {
  std::string title = "A Generated Book";
  std::string creator = "Test Writer";
  std::string language = "en";
  int version = 3;  // 2: NCX only; 3: nav and NCX
  std::vector<Chapter> chapters;
  std::string css = "p { text-indent: 1em } h1 { text-align: center }";
};

std::string MakeEpub(const BookSpec& spec);
// A small JPEG (w x h, a colour gradient).
std::string MakeJpeg(int w, int h);
// Words of generated prose, deterministic.
std::vector<std::string> Prose(int seed, int words);
std::string Join(const std::vector<std::string>& words, int from, int count);
// Every word of a spec's chapters in order (titles, paragraphs, sub-sections).
std::vector<std::string> BookWords(const BookSpec& spec);
std::vector<std::string> Words(const std::string& text);

// A book opened through the entry points, every section laid out.
struct Book {
  Book() = default;
  ~Book();
  Book(const Book&) = delete;
  Book& operator=(const Book&) = delete;

  // 0, or the first failing answer.
  int32_t OpenEpub(const std::string& bytes, const char* font = kLatinFont);
  int32_t OpenText(const std::string& bytes, int32_t cp, const char* font = kLatinFont);
  int32_t LayOut();
  void Close();

  int PageCount() const;
  // The text of page n (running number).
  std::string PageText(int n);
  std::string AllText();
  // Renders page n at dpi with rotation; BGR rows, stride in *stride.
  std::vector<uint8_t> Render(int n, int dpi, int rotation, int* w, int* h, int* stride,
                              bool resumed = true);

  MemFile file;
  MemFile font_file;
  YDP_HFONT font = nullptr;
  YEPUB_HPACKAGE package = nullptr;
  YDP_HDOC doc = nullptr;
  bool txt = false;
  std::vector<YDP_HSECTION> sections;
  std::vector<int32_t> pages;
};

}  // namespace ebook_test

#endif  // PLATFORM_EBOOK_TESTS_EBOOK_TEST_UTIL_H_
