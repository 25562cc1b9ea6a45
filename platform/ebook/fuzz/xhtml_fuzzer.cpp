// libFuzzer target over content documents: the input (XHTML, then after a
// line "@@" a style sheet put in its head) to a flow, laid out, with its
// last page loaded and drawn. Every page laid out from the breaks kept by
// the pagination must be the page laid out from its blocks' starts.
#include <cstdlib>

#include "platform/ebook/fuzz/fuzz_support.h"
#include "platform/ebook/lx_flow.h"
#include "platform/ebook/lx_layout.h"
#include "platform/ebook/lx_render.h"

int LectrixXhtmlFuzzOne(const uint8_t* data, size_t size) {
  lx_fuzz::EnsurePool();
  std::string doc(reinterpret_cast<const char*>(data), size);
  const size_t split = doc.find("\n@@\n");
  if (split != std::string::npos) {
    const std::string css = doc.substr(split + 4);
    doc = "<html><head><style>" + css + "</style></head>" + doc.substr(0, split) + "</html>";
  }
  lx_fuzz::FontHolder holder;
  YDP_HFONT font = holder.font;
  if (!font) return 0;
  try {
    lx::Flow flow;
    const lx::FlowContext context{nullptr, nullptr, "a.xhtml", 12, 200};
    if (lx::BuildFlow(reinterpret_cast<const uint8_t*>(doc.data()), doc.size(), context, &flow))
      return 0;
    lx::LayoutParams params;
    params.width = 200;
    params.height = 250;
    lx::Paginator paginator(&flow, &reinterpret_cast<YDP_Font_*>(font)->font, params);
    lx::Vector<lx::PageStart> pages;
    lx::Vector<lx::AnchorPlace> anchors;
    lx::KeptBreaks breaks;
    while (!paginator.Run(32, &pages, &anchors, &breaks)) {
    }
    if (pages.empty()) return 0;
    YDP_Page_ page;
    page.font = &reinterpret_cast<YDP_Font_*>(font)->font;
    page.width = 200;
    page.height = 250;
    for (size_t k = 0; k < pages.size(); ++k) {
      lx::PageContent kept, whole;
      lx::Paginator(&flow, page.font, params).Page(pages[k], int32_t(k), &breaks, &kept);
      lx::Paginator(&flow, page.font, params).Page(pages[k], int32_t(k), nullptr, &whole);
      if (!(kept == whole)) std::abort();
      if (k + 1 == pages.size()) page.content = std::move(kept);
    }
    page.pictures.resize(page.content.pictures.size());
    YS_HBITMAP bmp = nullptr;
    if (YS_Bitmap_Create(100, 125, 1, nullptr, 0, &bmp) == 0) {
      const YS_Rect rect{0, 0, 100, 125};
      YS_Matrix m;
      YDP_Page_GetMatrix(reinterpret_cast<YDP_HPAGE>(&page), &rect, 0, &m);
      YDP_HRENDERER r = nullptr;
      int32_t result =
          YDP_Page_StartRenderEx(bmp, reinterpret_cast<YDP_HPAGE>(&page), &m, 0, 0, nullptr, &r);
      while (result == 8) result = YDP_Page_ContinueRender(r, nullptr);
      if (r) YDP_Page_StopRender(r);
      YS_Bitmap_Destroy(bmp);
    }
    lx::PageText(&page);
  } catch (const std::bad_alloc&) {
  }
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return LectrixXhtmlFuzzOne(data, size);
}
#endif
