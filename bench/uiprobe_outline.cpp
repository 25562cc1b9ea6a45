#include "bench/uiprobe_outline.h"

#include <cstdio>
#include <cstdlib>

#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_window.h"
#include "tools/panels/bookmarks/cbmtreeview.h"
#include "tools/panels/bookmarks/creader_bookmarkpanel.h"
#include "tools/panels/bookmarks/creader_bookmarktreectrl.h"

namespace uiprobe_outline {

constexpr int kUsage = 2;
constexpr int kMissing = 4;

CBMTreeView* ActiveWindow(CReader_App* app) {
  auto* panel =
      static_cast<CReader_BookmarkPanel*>(app ? app->FindToolByName(kBookmarkPanelName) : nullptr);
  CReader_BookmarkPanelView* view = panel ? panel->ActiveViewOfCurrentDocument() : nullptr;
  return view ? view->GetView() : nullptr;
}

int PrintOutline(CReader_App* app, HWND main) {
  CBMTreeView* window = ActiveWindow(app);
  CReader_BookmarkTreeCtrl* tree = window ? window->GetTree() : nullptr;
  if (!tree) return kMissing;
  RECT frame{};
  ::GetWindowRect(main, &frame);
  // Tree order: depth first through the items that exist.
  struct At {
    HTREEITEM item;
    int depth;
  };
  std::vector<At> stack;
  std::vector<HTREEITEM> top;
  for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item))
    top.push_back(item);
  for (auto it = top.rbegin(); it != top.rend(); ++it) stack.push_back({*it, 1});
  while (!stack.empty()) {
    const At at = stack.back();
    stack.pop_back();
    const CKL_ByteString title = tree->GetItemText(at.item).UTF8Encode();
    const UINT state = tree->GetItemState(at.item, TVIS_EXPANDED | TVIS_CUT);
    const char* open = !tree->ItemHasChildren(at.item) ? "leaf"
                       : (state & TVIS_EXPANDED) != 0  ? "open"
                                                       : "closed";
    std::printf("item %d \"%s\" %s", at.depth, static_cast<const char*>(title), open);
    if (at.item == tree->GetCurrentItem()) std::printf(" current");
    if (at.item == tree->GetSelectedItem()) std::printf(" selected");
    if (state & TVIS_CUT) std::printf(" cut");
    if (tree->IsItemBold(at.item)) std::printf(" bold");
    LOGFONTW font{};
    if (tree->GetItemFont(at.item, &font) && font.lfItalic) std::printf(" italic");
    const int32_t colour = tree->GetItemColor(at.item);
    if (colour != -1)
      std::printf(" colour %02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    RECT text{};
    if (tree->GetItemRect(at.item, &text, TRUE)) {
      POINT corners[2] = {{text.left, text.top}, {text.right, text.bottom}};
      for (POINT& corner : corners) {
        ::ClientToScreen(tree->m_hWnd, &corner);
        corner.x -= frame.left;
        corner.y -= frame.top;
      }
      std::printf(" %ld %ld %ld %ld", static_cast<long>(corners[0].x),
                  static_cast<long>(corners[0].y), static_cast<long>(corners[1].x),
                  static_cast<long>(corners[1].y));
    }
    std::printf("\n");
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = tree->GetChildItem(at.item); child;
         child = tree->GetNextSiblingItem(child))
      children.push_back(child);
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack.push_back({*it, at.depth + 1});
  }
  return 0;
}

}  // namespace uiprobe_outline

namespace upo = uiprobe_outline;

bool UiProbe_IsOutlineCommand(const std::string& word) {
  return word == "outline" || word == "bmcommand" || word == "modified" || word == "bmlink" ||
         word == "docundo" || word == "docredo" || word == "canundo" || word == "undotext";
}

bool UiProbe_OutlineCommand(const std::string& cmd, const std::vector<std::string>& words,
                            size_t& i, plat::test::UiSession& ui, CReader_App* app, HWND main,
                            int* rc) {
  if (cmd == "outline") {
    *rc = upo::PrintOutline(app, main);
  } else if (cmd == "modified") {
    IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
    if (!document) return *rc = upo::kMissing, true;
    std::printf("modified %d\n", document->IsModified() ? 1 : 0);
  } else if (cmd == "undotext") {
    IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
    CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr;
    if (!document || !undo) return *rc = upo::kMissing, true;
    std::printf("undo: %s\n",
                static_cast<const char*>(undo->GetUndoMenuText(document).UTF8Encode()));
  } else if (cmd == "docundo" || cmd == "docredo" || cmd == "canundo") {
    IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
    CReader_UndoManager* undo = app ? Reader_GetUndoManager(app) : nullptr;
    if (!document || !undo) return *rc = upo::kMissing, true;
    if (cmd == "canundo")
      std::printf("canundo %d canredo %d\n", undo->CanUndo(document) ? 1 : 0,
                  undo->CanRedo(document) ? 1 : 0);
    else if (cmd == "docundo")
      undo->Undo(document);
    else
      undo->Redo(document);
    ui.Settle();
  } else if (cmd == "bmlink") {
    if (i >= words.size()) return *rc = upo::kUsage, true;
    const int32_t index = static_cast<int32_t>(std::strtol(words[i++].c_str(), nullptr, 10));
    IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
    auto* link = document ? dynamic_cast<CReader_BookmarkLink*>(
                                static_cast<CReader_DocService*>(document->GetBookmarkState()))
                          : nullptr;
    if (!link) return *rc = upo::kMissing, true;
    std::printf("link %s\n", link->GetTree() ? "attached" : "detached");
    link->SelectOrdered(index);
    ui.Settle();
  } else if (cmd == "bmcommand") {
    if (i >= words.size()) return *rc = upo::kUsage, true;
    const WPARAM id = static_cast<WPARAM>(std::strtoul(words[i++].c_str(), nullptr, 10));
    CBMTreeView* window = upo::ActiveWindow(app);
    if (!window) return *rc = upo::kMissing, true;
    ::SendMessageW(window->m_hWnd, WM_COMMAND, id, 0);
    ui.Settle();
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}
