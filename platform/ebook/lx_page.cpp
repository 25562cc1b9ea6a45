#include "platform/ebook/lx_page.h"

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <string_view>

namespace lx {

namespace {

void LayOutPage(YDP_Doc_* d, YDP_Page_* p) {
  PageContent content;
  Vector<Pixels> pictures;
  if (p->flow) {
    {
      std::unique_ptr<Paginator, Deleter> layout(New<Paginator>(p->flow.get(), p->font, p->params));
      layout->Page(p->start, p->index, p->breaks.get(), &content);
    }
    pictures.resize(content.pictures.size());
    // A picture the page shows again is read and decoded once.
    std::map<std::string_view, size_t> first_of;
    for (size_t k = 0; k < content.pictures.size() && d->package; ++k) {
      const Picture& pic = p->flow->pictures[size_t(content.pictures[k].picture)];
      const auto [first, added] = first_of.emplace(std::string_view(pic.path), k);
      if (!added) {
        pictures[k] = pictures[first->second];
        continue;
      }
      Vector<uint8_t> bytes;
      if (d->package->package->archive().Read(pic.path, &bytes) != LX_OK) continue;
      if (!DecodePicture(bytes.data(), bytes.size(), pic.format, &pictures[k]))
        pictures[k] = Pixels();
    }
  }
  p->content = std::move(content);
  p->pictures = std::move(pictures);
}

void DropContent(YDP_Page_* p) {
  p->content = PageContent();
  p->pictures = Vector<Pixels>();
  p->ready = false;
}

void UnlinkPage(YDP_Page_* p) {
  YDP_Doc_* d = p->doc;
  if (p->prev)
    p->prev->next = p->next;
  else
    d->live_pages = p->next;
  if (p->next) p->next->prev = p->prev;
  auto kept = std::find(d->kept_pages.begin(), d->kept_pages.end(), p);
  if (kept != d->kept_pages.end()) d->kept_pages.erase(kept);
  p->doc = nullptr;
  p->prev = p->next = nullptr;
}

}  // namespace

void AttachPage(YDP_Doc_* d, YDP_Page_* p) {
  p->doc = d;
  p->ready = false;
  p->prev = nullptr;
  p->next = d->live_pages;
  if (p->next) p->next->prev = p;
  d->live_pages = p;
}

void DetachPage(YDP_Page_* p) {
  if (p->doc) UnlinkPage(p);
}

namespace {

size_t PictureBytes(const YDP_Page_* p) {
  size_t bytes = 0;
  for (const Pixels& pixels : p->pictures) bytes += pixels.rgb.size();
  return bytes;
}

// Drops the content of the kept page drawn longest ago that no renderer
// holds; false when there is none.
bool DropOldest(Vector<YDP_Page_*>& kept) {
  auto oldest = kept.end();
  for (auto it = kept.begin(); it != kept.end(); ++it)
    if ((*it)->renderers == 0 && (oldest == kept.end() || (*it)->used < (*oldest)->used))
      oldest = it;
  if (oldest == kept.end()) return false;
  DropContent(*oldest);
  kept.erase(oldest);
  return true;
}

}  // namespace

void MakeContent(YDP_Page_* p) {
  YDP_Doc_* d = p->doc;
  if (!d) return;  // the content is the page's own
  p->used = ++d->page_clock;
  if (p->ready) return;
  Vector<YDP_Page_*>& kept = d->kept_pages;
  // One page's pictures may take 192 MB: the pages kept besides the one
  // being made hold a bounded share.
  const auto held = [&](size_t bytes) {
    for (const YDP_Page_* k : kept) bytes += PictureBytes(k);
    return bytes;
  };
  while ((kept.size() >= kKeptPages || held(0) > kKeptPictureBytes) && DropOldest(kept)) {
  }
  kept.reserve(kept.size() + 1);
  LayOutPage(d, p);
  p->ready = true;
  while (held(PictureBytes(p)) > kKeptPictureBytes && DropOldest(kept)) {
  }
  kept.push_back(p);
}

void KeepPages(YDP_Doc_* d) {
  for (YDP_Page_* p = d->live_pages; p;) {
    YDP_Page_* next = p->next;
    if (!p->ready) {
      try {
        LayOutPage(d, p);
      } catch (const std::bad_alloc&) {
        // The page stays valid and draws nothing.
        DropContent(p);
      }
    }
    p->flow.reset();
    p->breaks.reset();
    UnlinkPage(p);
    p->ready = true;
    p = next;
  }
}

}  // namespace lx
