#include "bench/uiprobe_book.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_statushost.h"
#include "app/objects/ui/creader_uimanager.h"
#include "epub/cepub_document.h"
#include "epub/layout/cepub_layoutengine.h"
#include "epub/module/cepub_docmanager.h"
#include "epub/module/cepub_module.h"
#include "epub/module/cepub_moduleservice.h"
#include "epub/panels/cepub_bookmarkpanel.h"
#include "epub/panels/cepub_pagespanel.h"
#include "epub/panels/cepub_qvthumbnailview.h"
#include "epub/view/cepub_view.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace {

std::string Narrow(const CKL_WideString& text) {
  return std::string(static_cast<const char*>(text.UTF8Encode()));
}

int PrintBook(CReader_App* app) {
  auto* service = dynamic_cast<CEPUB_ModuleService*>(EPUB_GetModuleService(app));
  if (!service) return 4;
  CEPUB_View* view = service->CurrentView();
  CEPUB_LayoutEngine* engine = view ? view->GetEngine() : nullptr;
  if (!engine) return 4;
  CEPUB_Document* book = view->GetDocument();
  std::printf(
      "book \"%s\" kind %d pages %d current %d first %d zoom %.4g zoomkind %d mode %d rotation %d "
      "cover %d reversed %d fullscreen %d scroll %d %d\n",
      Narrow(book->GetPath()).c_str(), book->GetKind(), engine->GetPageCount(),
      engine->GetCurrentPage(), view->GetFirstVisiblePage(), engine->GetZoom(),
      engine->GetZoomKind(), engine->GetPageMode(), engine->GetRotation(),
      engine->GetCover() ? 1 : 0, engine->GetReverseOrder() ? 1 : 0, view->IsFullScreen() ? 1 : 0,
      engine->GetScrollX(), engine->GetScrollY());
  return 0;
}

// A panel of the active book frame, or null.
IEPUB_NavPanel* ActivePanel(CReader_App* app, const char16_t* name) {
  IEPUB_ModuleService* service = EPUB_GetModuleService(app);
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  HWND frame = ui ? ui->GetActiveChildFrameWindow() : nullptr;
  return service && frame ? service->FindPanel(frame, CKL_WideString(name)) : nullptr;
}

POINT ToMain(HWND window, HWND main, POINT point) {
  ::ClientToScreen(window, &point);
  RECT frame{};
  ::GetWindowRect(main, &frame);
  return POINT{point.x - frame.left, point.y - frame.top};
}

CEPUB_QVThumbnailView* ActiveThumbnails(CReader_App* app) {
  auto* panel = dynamic_cast<CEPUB_PagesPanel*>(ActivePanel(app, CEPUB_PagesPanel::kName));
  CEPUB_QVThumbnailView* view = panel ? panel->GetView() : nullptr;
  return view && view->m_hWnd ? view : nullptr;
}

int PrintThumbs(CReader_App* app) {
  CEPUB_QVThumbnailView* view = ActiveThumbnails(app);
  HWND main = app ? app->GetFrameWindowHandle() : nullptr;
  if (!view || !view->GetEngine() || !main) return 4;
  std::string selection;
  for (int32_t index : view->GetSelection())
    selection += (selection.empty() ? "" : ",") + std::to_string(index);
  std::printf("bookthumbs zoom %.4f focus %d current %d selection %s\n",
              view->GetEngine()->GetZoom(), view->GetFocus(), view->GetCurrentPage(),
              selection.c_str());
  for (int32_t index = 0; index < view->GetPageCount(); ++index) {
    EPUB_ThumbnailItem* item = view->GetItem(index);
    if (!item || !item->visible) continue;
    const KL_RECT r = view->GetImageRect(index);
    const POINT tl = ToMain(view->m_hWnd, main, POINT{r.left, r.top});
    const POINT br = ToMain(view->m_hWnd, main, POINT{r.right, r.bottom});
    const auto& sel = view->GetSelection();
    const bool selected = std::find(sel.begin(), sel.end(), index) != sel.end();
    std::printf("thumb %d: %ld %ld %ld %ld \"%s\" %d\n", index, static_cast<long>(tl.x),
                static_cast<long>(tl.y), static_cast<long>(br.x), static_cast<long>(br.y),
                Narrow(item->label).c_str(), selected ? (index == view->GetFocus() ? 2 : 1) : 0);
  }
  const KL_RECT box = view->GetViewRect();
  if (box.IsEmpty()) {
    std::printf("box: none\n");
  } else {
    const POINT tl = ToMain(view->m_hWnd, main, POINT{box.left, box.top});
    const POINT br = ToMain(view->m_hWnd, main, POINT{box.right, box.bottom});
    std::printf("box: %ld %ld %ld %ld\n", static_cast<long>(tl.x), static_cast<long>(tl.y),
                static_cast<long>(br.x), static_cast<long>(br.y));
  }
  return 0;
}

// As thumbsrender for the PDF panel: the first page not yet wholly shown
// is brought into view and the clock advances by step ms until the window
// stops rendering.
int RenderAllThumbs(CReader_App* app, plat::test::UiSession& ui, uint64_t step) {
  CEPUB_QVThumbnailView* view = ActiveThumbnails(app);
  if (!view || !view->GetEngine() || step == 0) return 4;
  const int32_t count = view->GetPageCount();
  std::vector<bool> shown(static_cast<size_t>(count), false);
  uint64_t advances = 0;
  constexpr uint64_t kMostAdvances = 1000000;  // ends a window that never finishes
  int32_t next = 0;
  while (next < count && advances < kMostAdvances) {
    view->BringIntoView(next);
    ui.Settle();
    while (view->IsRendering() && advances < kMostAdvances) {
      ui.Advance(step);
      ++advances;
    }
    RECT client{};
    ::GetClientRect(view->m_hWnd, &client);
    for (int32_t index = 0; index < count; ++index) {
      EPUB_ThumbnailItem* item = view->GetItem(index);
      if (!item || !item->visible) continue;
      const KL_RECT cell = view->GetCellRect(index);
      if (cell.top >= 0 && cell.bottom <= client.bottom) shown[static_cast<size_t>(index)] = true;
    }
    const int32_t before = next;
    while (next < count && shown[static_cast<size_t>(next)]) ++next;
    if (next == before) shown[static_cast<size_t>(next++)] = true;
  }
  int32_t rendered = 0;
  for (bool one : shown) rendered += one ? 1 : 0;
  std::printf("bookthumbs render pages %d rendered %d advances %llu\n", count, rendered,
              static_cast<unsigned long long>(advances));
  return rendered == count ? 0 : 4;
}

void PrintTocItems(CEPUB_BookmarkTree* tree, HTREEITEM item, int depth, HWND main) {
  for (; item; item = tree->GetNextSiblingItem(item)) {
    const bool children = tree->GetChildItem(item) != nullptr;
    const bool open = (tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    std::printf("item %d \"%s\" %s%s%s", depth, Narrow(tree->GetItemText(item)).c_str(),
                !children ? "leaf"
                : open    ? "open"
                          : "closed",
                item == tree->GetCurrentItem() ? " current" : "",
                item == tree->GetSelectedItem() ? " selected" : "");
    RECT r{};
    if (tree->GetItemRect(item, &r, TRUE)) {
      const POINT tl = ToMain(tree->m_hWnd, main, POINT{r.left, r.top});
      const POINT br = ToMain(tree->m_hWnd, main, POINT{r.right, r.bottom});
      std::printf(" %ld %ld %ld %ld", static_cast<long>(tl.x), static_cast<long>(tl.y),
                  static_cast<long>(br.x), static_cast<long>(br.y));
    }
    std::printf("\n");
    PrintTocItems(tree, tree->GetChildItem(item), depth + 1, main);
  }
}

int PrintToc(CReader_App* app) {
  auto* panel = dynamic_cast<CEPUB_BookmarkPanel*>(ActivePanel(app, CEPUB_BookmarkPanel::kName));
  CEPUB_BookmarkTree* tree = panel && panel->GetView() ? panel->GetView()->GetTree() : nullptr;
  HWND main = app ? app->GetFrameWindowHandle() : nullptr;
  if (!tree || !tree->m_hWnd || !main) return 4;
  PrintTocItems(tree, tree->GetRootItem(), 0, main);
  return 0;
}

}  // namespace

bool UiProbe_IsBookCommand(const std::string& word) {
  return word == "book" || word == "bookthumbs" || word == "booktoc";
}

bool UiProbe_BookCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                         CReader_App* app, plat::test::UiSession& ui, int* rc) {
  if (cmd == "bookthumbs" && i + 1 < words.size() && words[i] == "render") {
    const uint64_t step = std::strtoull(words[i + 1].c_str(), nullptr, 10);
    i += 2;
    if (const int result = RenderAllThumbs(app, ui, step)) *rc = result;
    return true;
  }
  if (cmd == "bookthumbs") {
    if (const int result = PrintThumbs(app)) *rc = result;
    return true;
  }
  if (cmd == "booktoc") {
    if (const int result = PrintToc(app)) *rc = result;
    return true;
  }
  if (cmd != "book") return false;
  if (i < words.size() && words[i] == "cover") {
    if (i + 2 >= words.size()) {
      *rc = 2;
      return true;
    }
    IEPUB_ModuleService* service = EPUB_GetModuleService(app);
    if (!service) {
      *rc = 4;
      i += 3;
      return true;
    }
    const CKL_WideString book = CKL_WideString::FromUTF8(words[i + 1].c_str());
    const CKL_WideString image = CKL_WideString::FromUTF8(words[i + 2].c_str());
    i += 3;
    std::printf("cover: %d\n", service->RenderCover(book, image) ? 1 : 0);
    return true;
  }
  if (i < words.size() && words[i] == "panels") {
    // The EPUB Navigation Panels items as the View menu computes them.
    ++i;
    auto* module =
        dynamic_cast<CEPUB_Module*>(app ? app->GetModuleByName(CEPUB_Module::kName) : nullptr);
    CReader_Menu* menu = module ? module->GetPanelsMenu() : nullptr;
    if (!menu) {
      *rc = 4;
      return true;
    }
    for (int32_t n = 0; n < menu->GetItemCount(); ++n) {
      CReader_MenuItem* item = menu->GetItem(n);
      if (!item || item->IsSeparator()) continue;
      std::printf("panel item %s enabled=%d marked=%d\n", static_cast<const char*>(item->GetName()),
                  item->ComputeEnabled() ? 1 : 0, item->ComputeMarked() ? 1 : 0);
    }
    return true;
  }
  if (i < words.size() && words[i] == "slider") {
    // The status bar's slider moved to N, and its command sent as the
    // slider sends it.
    if (i + 1 >= words.size()) {
      *rc = 2;
      return true;
    }
    const int position = std::atoi(words[i + 1].c_str());
    i += 2;
    CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
    CReader_StatusHost* status = ui ? ui->GetStatusHost() : nullptr;
    HWND frame = app ? app->GetFrameWindowHandle() : nullptr;
    if (!status || !frame) {
      *rc = 4;
      return true;
    }
    status->SetSliderPos(position);
    ::SendMessageW(frame, WM_COMMAND, kReaderZoomSliderId, 0);
    std::printf("slider: %d\n", status->GetSliderPos());
    return true;
  }
  const int result = PrintBook(app);
  if (result) *rc = result;
  return true;
}
