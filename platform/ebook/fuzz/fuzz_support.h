// What the engine's fuzz targets share: a pool when none is running, a file
// record over the input, and the font they lay out with.
#ifndef PLATFORM_EBOOK_FUZZ_FUZZ_SUPPORT_H_
#define PLATFORM_EBOOK_FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/ebook/lectrix_api.h"
#include "platform/ebook/lx_document.h"
#include "platform/ebook/lx_memory.h"

namespace lx_fuzz {

inline void EnsurePool() {
  if (lx::MemoryReady()) return;
  static char* block = new char[size_t{256} << 20];
  YS_MemoryExtension* none = nullptr;
  YS_Memory_InitFixed(block, 256u << 20, none);
}

struct Bytes {
  YS_FileAccess record{};
  std::string data;
  explicit Bytes(std::string d) : data(std::move(d)) {
    record = {sizeof(YS_FileAccess), this, &Size, &Read, &Release, this};
  }
  static uint32_t Size(YS_FileAccess* r) {
    return static_cast<uint32_t>(static_cast<Bytes*>(r->client)->data.size());
  }
  static int32_t Read(YS_FileAccess* r, void* buffer, uint32_t offset, uint32_t size) {
    const std::string& d = static_cast<Bytes*>(r->client)->data;
    if (size_t(offset) + size > d.size()) return 6;
    std::memcpy(buffer, d.data() + offset, size);
    return 0;
  }
  static void Release(YS_FileAccess*) {}
};

// The font a target lays out with, open for one run of the target (the
// file's bytes are read once).
struct FontHolder {
  YDP_HFONT font = nullptr;
  FontHolder() {
    static const std::string bytes = [] {
      std::string b;
      if (FILE* in = std::fopen("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "rb")) {
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) b.append(buffer, n);
        std::fclose(in);
      }
      return b;
    }();
    Bytes file(bytes);
    YDP_Font_OpenFile(&file.record, &font);
  }
  ~FontHolder() {
    if (font) YDP_Font_Close(font);
  }
  FontHolder(const FontHolder&) = delete;
  FontHolder& operator=(const FontHolder&) = delete;
};

// Lays out every section of a document and loads and draws its first page.
inline void ShowDocument(YDP_HDOC doc) {
  int32_t count = 0;
  if (YDP_Doc_GetSectionCount(doc, &count)) return;
  bool drawn = false;
  for (int32_t i = 0; i < count && i < 16; ++i) {
    YDP_HSECTION s = nullptr;
    if (YDP_Section_Get(doc, i, &s)) continue;
    int32_t r = YDP_Section_StartLoad(doc, s, 0);
    while (r == 8) r = YDP_Section_ContinueLoad(doc, s, nullptr);
    int32_t pages = 0;
    if (r || YDP_Section_GetPageCount(doc, s, &pages) || pages == 0 || drawn) continue;
    YDP_HPAGE page = nullptr;
    if (YDP_Page_Load(doc, s, pages - 1, &page)) continue;
    YS_HBITMAP bmp = nullptr;
    if (YS_Bitmap_Create(80, 100, 1, nullptr, 0, &bmp) == 0) {
      const YS_Rect rect{0, 0, 80, 100};
      YS_Matrix m;
      YDP_Page_GetMatrix(page, &rect, i % 4, &m);
      YDP_HRENDERER renderer = nullptr;
      r = YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &renderer);
      while (r == 8) r = YDP_Page_ContinueRender(renderer, nullptr);
      if (renderer) YDP_Page_StopRender(renderer);
      YS_Bitmap_Destroy(bmp);
    }
    YDP_Page_Close(page);
    drawn = true;
  }
  for (int32_t i = 0; i < count; ++i) {
    YDP_HSECTION s = nullptr;
    if (YDP_Section_Get(doc, i, &s) == 0) YDP_Section_Close(doc, s);
  }
}

// Loads an EPUB package from bytes and shows it, bookmarks and all.
inline void ShowEpub(const std::string& bytes) {
  FontHolder font;
  Bytes file(bytes);
  YEPUB_HPACKAGE package = nullptr;
  if (YEPUB_Package_CreateStd(&package)) return;
  if (YEPUB_Package_LoadEpub(package, &file.record) == 0) {
    YDP_HDOC doc = nullptr;
    int32_t r = YEPUB_Doc_StartLoad(package, &doc);
    while (r == 8) r = YEPUB_Doc_ContinueLoad(doc, nullptr);
    if (doc) {
      if (YEPUB_Doc_SetLayoutParams(doc, font.font, 12, 200, 250, 10, 1, 0) == 0) ShowDocument(doc);
      int32_t n = 0;
      YDP_Bookmark_CountChildren(doc, nullptr, &n);
      for (int32_t i = 0; i < n && i < 8; ++i) {
        YDP_HBOOKMARK bm = nullptr;
        YDP_HACTION act = nullptr;
        int32_t page = 0;
        YDP_HSECTION sec = nullptr;
        if (YDP_Bookmark_GetChild(doc, nullptr, i, &bm) == 0 &&
            YDP_Bookmark_GetAction(doc, bm, &act) == 0 &&
            YDP_Action_GetSection(doc, act, &sec) == 0)
          YDP_Action_GetPageIndex(doc, act, sec, &page);
        char16_t buffer[16];
        YS_WStr title{16, buffer};
        YDP_Bookmark_GetTitle(doc, bm, &title);
      }
      char16_t buffer[260];
      YS_WStr text{260, buffer};
      YEPUB_DocInfo_GetString(doc, "Title", &text);
      YEPUB_Doc_Close(doc);
    }
    YEPUB_Package_UnloadEpub(package);
  }
  YEPUB_Package_Release(package);
}

}  // namespace lx_fuzz

#endif  // PLATFORM_EBOOK_FUZZ_FUZZ_SUPPORT_H_
