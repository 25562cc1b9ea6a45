// libFuzzer target over the bookmark panel: the input is a PDF file whose
// outline goes through the outline walker, a full and an incremental fill
// of a headless bookmark window, the page lookup, the expansion to a
// bookmark, moves of items the input's last bytes pick, a new item added
// under one and another taken out and put back as a deletion and its undo
// do, then the window's cut and paste and its delete and relink. Every step
// is bounded by the outline's size, whatever its links.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_outlinewalker.h"
#include "platform/controls/controls_api.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"
#include "tools/panels/bookmarks/reader_outlineedit.h"

int KL_OutlinePanelFuzzOne(const uint8_t* data, size_t size) {
  CPDF_Parser parser;
  if (parser.OpenMemory(data, static_cast<KL_UINT32>(size), false) != CPDF_Parser::kSuccess)
    return 0;
  CPDF_Document* document = parser.GetDocument();
  if (!document) return 0;
  const uint8_t pick = size ? data[size - 1] : 0;
  const uint8_t pick2 = size > 1 ? data[size - 2] : 0;

  plat::test::UiSession ui;
  // The program registers the control classes at start; without them the
  // parent window below is never made and no panel is filled.
  plat::RegisterSystemControls();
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
          // Neighbours as the window shows them: along the parent's First
          // and Next, as far as the window lists items. `at` ends on
          // `stop` when it is one of the children.
          auto before = [&list](CPDF_Dictionary* under, CPDF_Dictionary* stop,
                                CPDF_Dictionary** at) {
            CPDF_Dictionary* previous = nullptr;
            *at = under ? under->GetDict("First") : nullptr;
            for (size_t steps = 0; *at && *at != stop && steps <= list.size(); ++steps) {
              previous = *at;
              *at = (*at)->GetDict("Next");
            }
            return previous;
          };
          // Adding and removing recount the parents from what the file
          // stored, whatever Count it holds.
          CPDF_Dictionary* at = nullptr;
          CPDF_Dictionary* last = before(item, nullptr, &at);
          if (!at) {
            if (CPDF_Dictionary* added = Reader_MakeOutlineItem(document, u"added"))
              Reader_LinkOutlineItem(document, added, item, last, nullptr);
          }
          CPDF_Dictionary* owner = target->GetDict("Parent");
          CPDF_Dictionary* previous = before(owner, target, &at);
          CPDF_Dictionary* next = target->GetDict("Next");
          if (at == target && Reader_UnlinkOutlineItem(document, target, owner, previous, next)) {
            window->Reload(0);
            Reader_LinkOutlineItem(document, target, owner, previous, next);
          }
          window->Reload(0);
          // The window's own roads: a cut pasted under or after another
          // item (the children of a closed one read on the way), then a
          // delete through the tree and its undo's relink.
          const std::vector<CPDF_Dictionary*> shown = CPDF_OutlineWalker(document).ListAll();
          if (!shown.empty()) {
            HTREEITEM from = tree->FindItemByDict(shown[pick % shown.size()]);
            HTREEITEM onto = tree->FindItemByDict(shown[pick2 % shown.size()]);
            if (from && onto) {
              tree->SelectItem(from);
              window->CutItem();
              tree->SelectItem(onto);
              window->Paste(pick & 1);
            }
          }
          if (HTREEITEM gone = tree->FindItemByDict(target)) {
            HTREEITEM parent_item = tree->GetParentItem(gone);
            CPDF_Dictionary* parent_dict = parent_item ? tree->GetItemDict(parent_item) : nullptr;
            CPDF_Dictionary* before_dict = tree->GetItemDict(tree->GetPrevSiblingItem(gone));
            CPDF_Dictionary* after_dict = tree->GetItemDict(tree->GetNextSiblingItem(gone));
            if ((!parent_item || parent_dict) && window->DeleteItem(gone, nullptr))
              window->LinkItem(target, parent_dict, before_dict, after_dict);
          }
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
