#include "platform/ebook/lx_document.h"

#include <string>
#include <unordered_map>

#include "platform/ebook/lx_txt.h"

namespace lx {

int32_t ContinueEpubLoad(YDP_Doc_* doc) {
  const std::vector<SpineItem>& spine = doc->package->package->spine();
  if (doc->sections.empty()) doc->sections.reserve(spine.size());
  for (uint32_t n = 0; n < kSpineStep && doc->next_spine < spine.size(); ++n, ++doc->next_spine) {
    Section s;
    s.index = static_cast<int32_t>(doc->next_spine);
    s.path = spine[doc->next_spine].path;
    doc->sections.push_back(std::move(s));
  }
  if (doc->next_spine < spine.size()) return LX_CONTINUE;
  doc->package->package->ReadToc(&doc->toc);
  doc->actions.resize(doc->toc.size());
  // Each entry's target is looked up: the first spine item of its path,
  // else the first of its path with ASCII case ignored.
  std::unordered_map<std::string, int32_t> exact, folded;
  for (size_t k = spine.size(); k-- > 0;) {
    exact[spine[k].path] = static_cast<int32_t>(k);
    folded[FoldCase(spine[k].path)] = static_cast<int32_t>(k);
  }
  for (size_t i = 0; i < doc->toc.size(); ++i) {
    const TocEntry& e = doc->toc[i];
    Action& a = doc->actions[i];
    if (e.parent < 0) doc->top.push_back(static_cast<int>(i));
    if (e.outside) {
      a.type = YDP_ACTION_URI;
      continue;
    }
    if (!e.path.empty()) {
      auto it = exact.find(e.path);
      if (it != exact.end())
        a.section = it->second;
      else if ((it = folded.find(FoldCase(e.path))) != folded.end())
        a.section = it->second;
    }
    if (a.section >= 0) {
      a.type = YDP_ACTION_GOTO;
      a.fragment = e.fragment;
    }
  }
  doc->loaded = true;
  return LX_OK;
}

int32_t ContinueSection(YDP_Doc_* doc, Section* s) {
  if (s->laid_out) return LX_OK;
  if (!doc->font) return LX_WRONG_STATE;
  if (!s->flow) {
    std::shared_ptr<Flow> flow = std::allocate_shared<Flow>(Allocator<Flow>());
    const LayoutParams p = Sanitize(doc->params);
    if (doc->txt) {
      if (!DecodeText(doc->bytes.data() + s->begin, s->end - s->begin, doc->code_page, p.font_size,
                      doc->params.text_color, flow.get()))
        return LX_BAD_ARGUMENT;
    } else if (!s->path.empty()) {
      Archive& archive = doc->package->package->archive();
      Vector<uint8_t> bytes;
      const int32_t r = archive.Read(String(s->path.c_str()), &bytes);
      if (r != LX_OK && r != LX_FAILED) return r;
      if (r == LX_OK) {
        const FlowContext context{&archive, &doc->sheets, s->path, p.font_size,
                                  p.width - 2 * p.margin};
        // A document neither parser reads shows nothing.
        if (BuildFlow(bytes.data(), bytes.size(), context, flow.get()) != LX_OK)
          flow->blocks.clear();
      }
    }
    s->paginator.reset(New<Paginator>(flow.get(), &doc->font->font, doc->params));
    s->flow = std::move(flow);
    s->breaks = std::allocate_shared<KeptBreaks>(Allocator<KeptBreaks>());
    s->pages.clear();
    s->anchors.clear();
  }
  if (!s->paginator->Run(kBlockStep, &s->pages, &s->anchors, s->breaks.get())) return LX_CONTINUE;
  s->paginator.reset();
  s->laid_out = true;
  return LX_OK;
}

void ReleaseSection(Section* s) {
  s->paginator.reset();
  s->flow.reset();
  s->breaks.reset();
  s->pages = Vector<PageStart>();
  s->anchors = Vector<AnchorPlace>();
  s->laid_out = false;
}

}  // namespace lx
