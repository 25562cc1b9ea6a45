// The e-book engine from the command line, for whole-book checks:
//   lxprobe info BOOK            kind, title, sections with their page counts
//   lxprobe toc BOOK             the bookmark tree with each action
//   lxprobe text BOOK [PAGE]     each page's text, a block per page
//   lxprobe render BOOK PAGE OUT.png [--dpi N] [--rotation R]
//   lxprobe codepage FILE [CP]
// Options: --font FILE (default the fonts folder's msyh.ttf). Books ending
// in ".txt" are text (read in the code page the engine detects), others
// EPUB. Exit 0, or 1 with a message on stderr naming the engine's answer.
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/ebook/lectrix_api.h"
#include "platform/ebook/lx_render.h"
#include "platform/gdi/font_mapper.h"

namespace lxprobe {

struct File {
  YS_FileAccess record{};
  int fd = -1;
  uint32_t size = 0;

  static uint32_t Size(YS_FileAccess* r) { return static_cast<File*>(r->client)->size; }
  static int32_t Read(YS_FileAccess* r, void* buffer, uint32_t offset, uint32_t size) {
    const File* f = static_cast<File*>(r->client);
    return pread(f->fd, buffer, size, offset) == static_cast<ssize_t>(size) ? 0 : 6;
  }
  static void Release(YS_FileAccess*) {}

  bool Open(const std::string& path) {
    fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const off_t end = lseek(fd, 0, SEEK_END);
    size = end > 0 && end < 0x7FFFFFFF ? static_cast<uint32_t>(end) : 0;
    record = {sizeof(YS_FileAccess), this, &Size, &Read, &Release, this};
    return true;
  }
  ~File() {
    if (fd >= 0) close(fd);
  }
};

struct Book {
  File file;
  YDP_HFONT font = nullptr;
  YEPUB_HPACKAGE package = nullptr;
  YDP_HDOC doc = nullptr;
  bool txt = false;
  std::vector<YDP_HSECTION> sections;
  std::vector<int32_t> pages;

  ~Book() {
    for (YDP_HSECTION s : sections) YDP_Section_Close(doc, s);
    if (doc) txt ? YTXT_Doc_Close(doc) : YEPUB_Doc_Close(doc);
    if (package) {
      YEPUB_Package_UnloadEpub(package);
      YEPUB_Package_Release(package);
    }
    if (font) YDP_Font_Close(font);
  }
};

int Fail(const char* what, int32_t r) {
  std::fprintf(stderr, "lxprobe: %s answered %d\n", what, r);
  return 1;
}

int Open(const std::string& path, const std::string& font_path, Book* book) {
  File font_file;
  if (!font_file.Open(font_path)) return Fail(("font " + font_path).c_str(), -1);
  int32_t r = YDP_Font_OpenFile(&font_file.record, &book->font);
  if (r) return Fail("YDP_Font_OpenFile", r);
  if (!book->file.Open(path)) return Fail(("open " + path).c_str(), -1);
  book->txt = path.size() > 4 && strcasecmp(path.c_str() + path.size() - 4, ".txt") == 0;
  if (book->txt) {
    const int32_t cp = YTXT_File_CheckCodepage(&book->file.record, 65001);
    if ((r = YTXT_Doc_Load(&book->file.record, 0x80000, cp, &book->doc)))
      return Fail("YTXT_Doc_Load", r);
    r = YTXT_Doc_SetLayoutParams(book->doc, book->font, 12.0f, 398.25f, 499.5f, 16, 1, 0xFF000000,
                                 0);
  } else {
    if ((r = YEPUB_Package_CreateStd(&book->package))) return Fail("YEPUB_Package_CreateStd", r);
    if ((r = YEPUB_Package_LoadEpub(book->package, &book->file.record)))
      return Fail("YEPUB_Package_LoadEpub", r);
    r = YEPUB_Doc_StartLoad(book->package, &book->doc);
    while (r == 8) r = YEPUB_Doc_ContinueLoad(book->doc, nullptr);
    if (r) return Fail("YEPUB_Doc_StartLoad", r);
    r = YEPUB_Doc_SetLayoutParams(book->doc, book->font, 12.0f, 398.25f, 499.5f, 16, 1, 0);
  }
  if (r) return Fail("SetLayoutParams", r);
  int32_t count = 0;
  if ((r = YDP_Doc_GetSectionCount(book->doc, &count))) return Fail("YDP_Doc_GetSectionCount", r);
  for (int32_t i = 0; i < count; ++i) {
    YDP_HSECTION s = nullptr;
    if ((r = YDP_Section_Get(book->doc, i, &s))) return Fail("YDP_Section_Get", r);
    book->sections.push_back(s);
    r = YDP_Section_StartLoad(book->doc, s, 0);
    while (r == 8) r = YDP_Section_ContinueLoad(book->doc, s, nullptr);
    if (r) return Fail("YDP_Section_StartLoad", r);
    int32_t n = 0;
    if ((r = YDP_Section_GetPageCount(book->doc, s, &n)))
      return Fail("YDP_Section_GetPageCount", r);
    book->pages.push_back(n);
  }
  return 0;
}

// The section and the page in it of a running page number; false past the end.
bool Locate(const Book& book, int page, size_t* section, int* in_section) {
  for (size_t s = 0; s < book.pages.size(); ++s) {
    if (page < book.pages[s]) {
      *section = s;
      *in_section = page;
      return true;
    }
    page -= book.pages[s];
  }
  return false;
}

std::string Utf8(const char16_t* s, size_t n) {
  const CKL_ByteString bytes = CKL_WideString(s, static_cast<int>(n)).UTF8Encode();
  return std::string(bytes, bytes.GetLength());
}

int Info(Book& book) {
  std::printf("kind %s\n", book.txt ? "txt" : "epub");
  if (!book.txt) {
    char16_t buffer[260] = {};
    YS_WStr text{260, buffer};
    if (YEPUB_DocInfo_GetString(book.doc, "Title", &text) == 0) {
      size_t n = 0;
      while (n < 260 && buffer[n]) ++n;
      std::printf("title %s\n", Utf8(buffer, n).c_str());
    }
  }
  int total = 0;
  for (size_t s = 0; s < book.pages.size(); ++s) {
    std::printf("section %zu pages %d\n", s, book.pages[s]);
    total += book.pages[s];
  }
  std::printf("pages %d\n", total);
  return 0;
}

void TocLevel(Book& book, YDP_HBOOKMARK parent, int depth) {
  int32_t n = 0;
  if (YDP_Bookmark_CountChildren(book.doc, parent, &n)) return;
  for (int32_t i = 0; i < n; ++i) {
    YDP_HBOOKMARK bm = nullptr;
    if (YDP_Bookmark_GetChild(book.doc, parent, i, &bm)) continue;
    YS_WStr title;
    YS_WStr_Init(&title);
    YDP_Bookmark_GetTitle(book.doc, bm, &title);
    const uint32_t len = title.length;
    std::string text;
    if (len && YS_WStr_SetSize(&title, len) == 0 &&
        YDP_Bookmark_GetTitle(book.doc, bm, &title) == 0)
      text = Utf8(title.data, len);
    YS_WStr_Release(&title);
    YDP_HACTION act = nullptr;
    int32_t type = 0, page = -1;
    float x = 0, y = 0;
    int32_t section = -1;
    if (YDP_Bookmark_GetAction(book.doc, bm, &act) == 0 &&
        YDP_Action_GetType(book.doc, act, &type) == 0 && type == 2) {
      YDP_HSECTION sec = nullptr;
      if (YDP_Action_GetSection(book.doc, act, &sec) == 0) {
        YDP_Section_GetIndex(book.doc, sec, &section);
        YDP_Action_GetPageIndex(book.doc, act, sec, &page);
        YDP_Action_GetPosition(book.doc, act, nullptr, &x, &y);
      }
    }
    std::printf("%*s%s | type %d section %d page %d position %.2f %.2f\n", depth * 2, "",
                text.c_str(), type, section, page, x, y);
    TocLevel(book, bm, depth + 1);
  }
}

int Text(Book& book, int only) {
  int running = 0;
  for (size_t s = 0; s < book.sections.size(); ++s) {
    for (int p = 0; p < book.pages[s]; ++p, ++running) {
      if (only >= 0 && running != only) continue;
      YDP_HPAGE page = nullptr;
      if (const int32_t r = YDP_Page_Load(book.doc, book.sections[s], p, &page))
        return Fail("YDP_Page_Load", r);
      std::printf("--- page %d\n%s", running,
                  lx::PageText(reinterpret_cast<YDP_Page_*>(page)).c_str());
      YDP_Page_Close(page);
    }
  }
  return 0;
}

bool WritePng(const char* path, const uint8_t* bgr, int w, int h, int stride) {
  std::vector<uint8_t> rgb(size_t(w) * 3 * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        rgb[(size_t(y) * w + x) * 3 + c] = bgr[size_t(y) * stride + x * 3 + 2 - c];
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGB;
  // Read back at once by the tests: libpng's quick mode writes ten times as fast.
  image.flags |= PNG_IMAGE_FLAG_FAST;
  return png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
}

int Render(Book& book, int page_number, const char* out, int dpi, int rotation) {
  size_t s;
  int p;
  if (!Locate(book, page_number, &s, &p)) return Fail("page number", 2);
  YDP_HPAGE page = nullptr;
  int32_t r = YDP_Page_Load(book.doc, book.sections[s], p, &page);
  if (r) return Fail("YDP_Page_Load", r);
  float w = 0, h = 0;
  YDP_Page_GetSize(page, &w, &h);
  int pw = static_cast<int>(w * dpi / 72.0f + 0.5f), ph = static_cast<int>(h * dpi / 72.0f + 0.5f);
  if (rotation & 1) std::swap(pw, ph);
  const YS_Rect rect{0, 0, pw, ph};
  YS_Matrix m;
  YDP_Page_GetMatrix(page, &rect, rotation, &m);
  YS_HBITMAP bmp = nullptr;
  if ((r = YS_Bitmap_Create(pw, ph, 1, nullptr, 0, &bmp))) return Fail("YS_Bitmap_Create", r);
  YDP_HRENDERER renderer = nullptr;
  r = YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &renderer);
  while (r == 8) r = YDP_Page_ContinueRender(renderer, nullptr);
  if (renderer) YDP_Page_StopRender(renderer);
  const bool ok = r == 0 && WritePng(out, static_cast<uint8_t*>(YS_Bitmap_GetBuffer(bmp)), pw, ph,
                                     (pw * 3 + 3) & ~3);
  YS_Bitmap_Destroy(bmp);
  YDP_Page_Close(page);
  return ok ? 0 : Fail("render", r);
}

int32_t MoreMemory(void*, size_t size, void** block, size_t* got) {
  *block = std::malloc(size);
  *got = *block ? size : 0;
  return *block ? 1 : 0;
}
void FreeMemory(void*, void* block) { std::free(block); }
void ReleaseMemory(void*) {}

int Main(int argc, char** argv) {
  std::vector<std::string> args;
  std::string font;
  int dpi = 96, rotation = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--font" && i + 1 < argc)
      font = argv[++i];
    else if (a == "--dpi" && i + 1 < argc)
      dpi = std::atoi(argv[++i]);
    else if (a == "--rotation" && i + 1 < argc)
      rotation = std::atoi(argv[++i]);
    else
      args.push_back(a);
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: lxprobe info|toc|text|render|codepage BOOK ...\n");
    return 2;
  }
  if (font.empty()) {
    const std::u16string folder = plat::FontsFolder();
    font = std::string(folder.begin(), folder.end()) + "/msyh.ttf";
  }
  const size_t pool_size = size_t{256} << 20;
  std::unique_ptr<char[]> pool(new char[pool_size]);
  // Beyond the pool from the system, as the reader does: a book that holds
  // every section laid out (a 20 MB text) needs more than the pool.
  YS_MemoryExtension more{0, 0, &MoreMemory, &FreeMemory, &ReleaseMemory};
  YS_Memory_InitFixed(pool.get(), static_cast<uint32_t>(pool_size), &more);
  int result = 0;
  if (args[0] == "codepage") {
    File file;
    if (!file.Open(args[1])) return Fail("open", -1);
    std::printf("%d\n", YTXT_File_CheckCodepage(
                            &file.record, args.size() > 2 ? std::atoi(args[2].c_str()) : 65001));
  } else {
    auto book = std::make_unique<Book>();
    result = Open(args[1], font, book.get());
    if (result == 0) {
      if (args[0] == "info")
        result = Info(*book);
      else if (args[0] == "toc")
        TocLevel(*book, nullptr, 0);
      else if (args[0] == "text")
        result = Text(*book, args.size() > 2 ? std::atoi(args[2].c_str()) : -1);
      else if (args[0] == "render" && args.size() > 3)
        result = Render(*book, std::atoi(args[2].c_str()), args[3].c_str(), dpi, rotation);
      else
        result = Fail("command", 2);
    }
  }
  YS_Memory_Destroy();
  return result;
}

}  // namespace lxprobe

int main(int argc, char** argv) { return lxprobe::Main(argc, argv); }
