// libFuzzer target over the bookmark panel: the input is a PDF file whose
// outline goes through the outline walker, a full and an incremental fill
// of a headless bookmark window, the page lookup, the expansion to a
// bookmark and moves of items the input's last bytes pick. Every step is
// bounded by the outline's size, whatever its links.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_outlinewalker.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"

int KL_OutlinePanelFuzzOne(const uint8_t* data, size_t size) {
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return 0;
  const uint8_t pick = size ? data[size - 1] : 0;
  const uint8_t pick2 = size > 1 ? data[size - 2] : 0;

  plat::test::UiSession ui;
  HWND parent = ::CreateWindowExW(0, u"STATIC", u"", WS_OVERLAPPED, 0, 0, 200, 600, nullptr,
                                  nullptr, nullptr, nullptr);
  if (!parent) return 0;
  {
    CReader_BookmarkPanel panel(nullptr);
    auto* view = static_cast<CReader_BookmarkPanelView*>(panel.CreatePanelView(document, parent));
    if (view) {
      panel.ActivatePanelView(document, parent);
      CBMTreeView* window = view->GetView();
      CReader_BookmarkTreeCtrl* tree = window ? window->GetTree() : nullptr;
      if (tree) {
        window->Reload(1);
        tree->RefreshOrderedList();
        const std::vector<CPDF_Dictionary*> list = tree->GetOrderedList();
        tree->FindBookmarkForPage(document, pick % 16);
        if (!list.empty()) {
          CPDF_Dictionary* item = list[pick % list.size()];
          CPDF_Dictionary* target = list[pick2 % list.size()];
          tree->ExpandToBookmark(item, item);
          panel.MoveOutlineItem(document, item, target, nullptr, nullptr);
          panel.MoveOutlineItem(document, target, nullptr, item, nullptr);
          window->Reload(0);
          CPDF_OutlineWalker(document).ListAll();
        }
      }
    }
  }
  ::DestroyWindow(parent);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_OutlinePanelFuzzOne(data, size);
}
#endif
