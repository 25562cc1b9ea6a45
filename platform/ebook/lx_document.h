// The engine's objects behind the handles: packages, fonts and documents
// with their sections, bookmarks and actions. Section, bookmark and action
// handles are the document's: index + 1.
#ifndef PLATFORM_EBOOK_LX_DOCUMENT_H_
#define PLATFORM_EBOOK_LX_DOCUMENT_H_

#include <memory>
#include <vector>

#include "platform/ebook/lectrix_api.h"
#include "platform/ebook/lx_flow.h"
#include "platform/ebook/lx_font.h"
#include "platform/ebook/lx_layout.h"
#include "platform/ebook/lx_package.h"

namespace lx {
inline constexpr uint32_t kPackageMagic = 0x4C58504B;
inline constexpr uint32_t kDocMagic = 0x4C58444F;
inline constexpr uint32_t kFontMagic = 0x4C58464E;
inline constexpr uint32_t kSpineStep = 64;
inline constexpr uint32_t kBlockStep = 32;

struct Section {
  int32_t index = 0;
  // EPUB: the content document; TXT: the byte range.
  std::string path;
  uint32_t begin = 0, end = 0;
  // Layout, kept while the section is loaded; the flow and the breaks also
  // while pages loaded from it are open.
  std::shared_ptr<const Flow> flow;
  std::shared_ptr<KeptBreaks> breaks;
  std::unique_ptr<Paginator, Deleter> paginator;
  Vector<PageStart> pages;
  Vector<AnchorPlace> anchors;
  bool laid_out = false;
};

struct Action {
  int32_t type = YDP_ACTION_NONE;
  int32_t section = -1;
  std::string fragment;
};

}  // namespace lx

struct YEPUB_Package_ {
  uint32_t magic = lx::kPackageMagic;
  std::unique_ptr<lx::Package, lx::Deleter> package;
  int documents = 0;
  ~YEPUB_Package_() { magic = 0; }
};

struct YDP_Font_ {
  uint32_t magic = lx::kFontMagic;
  lx::Font font;
  ~YDP_Font_() { magic = 0; }
};

struct YDP_Doc_ {
  uint32_t magic = lx::kDocMagic;
  bool txt = false;
  YEPUB_Package_* package = nullptr;  // EPUB: the package it came from
  YDP_Font_* font = nullptr;
  lx::LayoutParams params;
  std::vector<lx::Section> sections;
  std::vector<lx::TocEntry> toc;
  std::vector<lx::Action> actions;  // one per TOC entry
  std::vector<int> top;             // top-level TOC entries
  lx::SheetCache sheets;
  bool loaded = false;
  uint32_t next_spine = 0;
  // TXT.
  lx::Vector<uint8_t> bytes;
  int32_t code_page = 0;
  // Loaded pages laid out on demand, and those of them holding content
  // (lx_page.h).
  YDP_Page_* live_pages = nullptr;
  lx::Vector<YDP_Page_*> kept_pages;
  uint64_t page_clock = 0;
  ~YDP_Doc_() { magic = 0; }
};

namespace lx {

// The next step of making the EPUB document's sections and TOC: 8 while
// there is more.
int32_t ContinueEpubLoad(YDP_Doc_* doc);
// The next step of laying a section out: 8 while there is more.
int32_t ContinueSection(YDP_Doc_* doc, Section* section);
// Drops a section's layout.
void ReleaseSection(Section* section);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_DOCUMENT_H_
