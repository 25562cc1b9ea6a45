// Pages laid out when they are drawn: a loaded page keeps only where it
// starts, so a book whose every page is loaded to be measured holds no
// glyphs for them. The document keeps the content of the few pages drawn
// last and lays the others out again when they are drawn again.
#ifndef PLATFORM_EBOOK_LX_PAGE_H_
#define PLATFORM_EBOOK_LX_PAGE_H_

#include <cstddef>

#include "platform/ebook/lx_document.h"
#include "platform/ebook/lx_render.h"

namespace lx {

// Pages of one document that keep their content at once; more are kept
// only while they are being drawn.
inline constexpr size_t kKeptPages = 16;
// The decoded pictures they may hold besides the pages being drawn.
inline constexpr size_t kKeptPictureBytes = size_t{64} << 20;

// p, with its size, font, flow, layout values, start and index set, becomes
// a page of d that is laid out on demand. The page shares its section's
// flow, so closing the section or new layout values leave it as it was.
void AttachPage(YDP_Doc_* d, YDP_Page_* p);
// Before p is freed.
void DetachPage(YDP_Page_* p);
// Lays p out (and decodes its pictures) when it holds nothing; throws
// std::bad_alloc when the pool is exhausted.
void MakeContent(YDP_Page_* p);
// Before d closes: its open pages are laid out now (their pictures come
// from d's package) and keep their content for good.
void KeepPages(YDP_Doc_* d);

}  // namespace lx

#endif  // PLATFORM_EBOOK_LX_PAGE_H_
