// The Bookmarks panel over a generated outline of n top-level items: a
// full fill of the tree, and the incremental fill that follows an item put
// back at the top level (the undo of a delete, the redo of an add), which
// finds each item of the tree by its dictionary.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/tests/graphics_test_util.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"

namespace outline_panel_bench {

// Objects: 1 the catalog, 2 the pages, 3 the page, 4 the outline root,
// 5 on the items.
std::string FlatOutline(int count) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
                                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
                                      "<< /Type /Outlines /First 5 0 R /Last " +
                                          std::to_string(4 + count) + " 0 R /Count " +
                                          std::to_string(count) + " >>"};
  for (int i = 0; i < count; ++i) {
    const int num = 5 + i;
    std::string item =
        "<< /Title (item " + std::to_string(i) + ") /Parent 4 0 R /Dest [3 0 R /Fit]";
    if (i > 0) item += " /Prev " + std::to_string(num - 1) + " 0 R";
    if (i + 1 < count) item += " /Next " + std::to_string(num + 1) + " 0 R";
    objects.push_back(item + " >>");
  }
  return graphics_test::PdfOfObjects(objects);
}

void BM_Fill(benchmark::State& state, bool incremental) {
  const std::string file = FlatOutline(static_cast<int>(state.range(0)));
  CPDF_Parser parser;
  if (parser.OpenMemory(reinterpret_cast<const uint8_t*>(file.data()),
                        static_cast<KL_UINT32>(file.size()), false) != CPDF_Parser::kSuccess) {
    state.SkipWithError("the generated file does not open");
    return;
  }
  CPDF_Document* document = parser.GetDocument();
  plat::test::UiSession ui;
  plat::RegisterSystemControls();
  HWND parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED, 0, 0, 200, 600, nullptr,
                                  nullptr, nullptr, nullptr);
  {
    CReader_BookmarkPanel panel(nullptr);
    auto* view = static_cast<CReader_BookmarkPanelView*>(panel.CreatePanelView(document, parent));
    CBMTreeView* window = view ? view->GetView() : nullptr;
    if (!window) {
      state.SkipWithError("no bookmark window");
    } else {
      window->Reload(0);
      for (auto _ : state) window->Reload(incremental ? 1 : 0);
    }
  }
  ::DestroyWindow(parent);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FullFill(benchmark::State& state) { BM_Fill(state, false); }
void BM_IncrementalFill(benchmark::State& state) { BM_Fill(state, true); }

BENCHMARK(BM_FullFill)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncrementalFill)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace outline_panel_bench

BENCHMARK_MAIN();
