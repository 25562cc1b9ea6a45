#include "bench/uiprobe_panels.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/chrome/creader_docklayout.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uiprobe_answer.h"
#include "markup/base/panels/creader_annotlistmodel.h"
#include "markup/base/panels/creader_listpanelbar.h"
#include "markup/base/panels/creader_listpanelview.h"
#include "markup/base/panels/creader_markuppanelmodule.h"
#include "pdf/document/cpdf_document.h"
#include "platform/controls/controls_api.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfchildframe.h"
#include "shell/document/cpdfdoc.h"
#include "shell/document/cpdfview.h"
#include "shell/frame/cmainframe.h"
#include "tools/panels/thumbnails/cqv_thumbnailview.h"
#include "tools/panels/thumbnails/creader_thumbnailpanel.h"

namespace uiprobe_panels {

constexpr int kUsage = 2, kMissing = 4;

std::string Narrow(const std::u16string& text) {
  return static_cast<const char*>(
      CKL_WideString(text.c_str(), static_cast<int>(text.size())).UTF8Encode());
}

std::string Narrow(const CKL_WideString& text) {
  return static_cast<const char*>(text.UTF8Encode());
}

std::u16string Wide(const std::string& text) {
  const CKL_WideString wide = CKL_WideString::FromUTF8(text.c_str());
  return std::u16string(static_cast<const char16_t*>(wide), static_cast<size_t>(wide.GetLength()));
}

CPDFChildFrame* ActiveFrame() {
  CPDFView* view = FwDynamicDowncast<CPDFView>(Reader_GetActiveView());
  return view ? view->GetChildFrame() : nullptr;
}

// A window point as a main-window point (as "shot" saves the window).
POINT ToMain(HWND window, HWND main, POINT point) {
  ::ClientToScreen(window, &point);
  RECT frame{};
  ::GetWindowRect(main, &frame);
  return POINT{point.x - frame.left, point.y - frame.top};
}

int PrintPanels(CReader_App* app) {
  for (int32_t i = 0; i < app->GetToolCommandCount(); ++i) {
    CReader_NavPanel* panel = app->GetToolByCommandIndex(i);
    if (!panel) continue;
    std::printf("panel %d %s \"%s\" \"%s\"\n", app->GetToolCommandIdAt(i),
                static_cast<const char*>(panel->GetCommandName()),
                Narrow(panel->GetTitle()).c_str(), Narrow(panel->GetMenuText()).c_str());
  }
  CPDFChildFrame* frame = ActiveFrame();
  if (!frame) return 0;
  for (const CPDFChildFrame::NavPanelPage& page : frame->GetNavPanelPages()) {
    CReader_NavPanel* panel = page.Panel();
    if (!panel) continue;
    const bool shown = ::IsWindowVisible(page.page_window);
    std::printf("page %s %s\n", static_cast<const char*>(panel->GetCommandName()),
                shown ? "shown" : "hidden");
  }
  return 0;
}

CQV_ThumbnailView* ActiveThumbnails(CReader_App* app) {
  CPDFChildFrame* frame = ActiveFrame();
  CPDFDoc* doc = frame ? frame->GetPDFDoc() : nullptr;
  CPDF_Document* core = doc ? doc->GetPDFDocument() : nullptr;
  if (!core) return nullptr;
  for (const CPDFChildFrame::NavPanelPage& page : frame->GetNavPanelPages()) {
    auto* panel = dynamic_cast<CReader_ThumbnailPanel*>(page.Panel());
    auto* view =
        panel
            ? static_cast<CReader_ThumbnailPanelView*>(panel->FindPanelView(core, page.page_window))
            : nullptr;
    if (view && view->GetView() && view->GetView()->m_hWnd) return view->GetView();
  }
  (void)app;
  return nullptr;
}

int PrintThumbs(CReader_App* app, HWND main) {
  CQV_ThumbnailView* window = ActiveThumbnails(app);
  if (!window) {
    std::fprintf(stderr, "uiprobe: no thumbnail window in the active frame\n");
    return kMissing;
  }
  std::string selection;
  for (int32_t i = 0; i < window->GetSelection().GetSize(); ++i)
    selection += (selection.empty() ? "" : ",") + std::to_string(window->GetSelection()[i]);
  std::printf("thumbs zoom %.4f focus %d current %d selection %s\n", window->GetZoom(),
              window->GetFocusPage(), window->GetCurrentPage(), selection.c_str());
  for (int32_t index = 0; index < window->CountItems(); ++index) {
    CReader_ThumbnailItem* item = window->GetItem(index);
    if (!item || !item->inView) continue;
    const KL_RECT rect = item->GetPageRect(false);
    const POINT tl = ToMain(window->m_hWnd, main, POINT{rect.left, rect.top});
    const POINT br = ToMain(window->m_hWnd, main, POINT{rect.right, rect.bottom});
    bool selected = false;
    for (int32_t i = 0; i < window->GetSelection().GetSize(); ++i)
      selected |= static_cast<int32_t>(window->GetSelection()[i]) == index;
    const int state = selected ? (index == window->GetFocusPage() ? 2 : 1) : 0;
    std::printf("thumb %d: %ld %ld %ld %ld \"%s\" %d\n", index, static_cast<long>(tl.x),
                static_cast<long>(tl.y), static_cast<long>(br.x), static_cast<long>(br.y),
                Narrow(window->GetItemLabel(index)).c_str(), state);
  }
  const KL_RECT box = window->GetViewBox();
  const POINT tl = ToMain(window->m_hWnd, main, POINT{box.left, box.top});
  const POINT br = ToMain(window->m_hWnd, main, POINT{box.right, box.bottom});
  if (box.IsEmpty())
    std::printf("box: none\n");
  else
    std::printf("box: %ld %ld %ld %ld\n", static_cast<long>(tl.x), static_cast<long>(tl.y),
                static_cast<long>(br.x), static_cast<long>(br.y));
  return 0;
}

// Renders every thumbnail to completion as a reader scrolling down the
// panel would: the first page not yet wholly shown is brought into view and
// the clock advances by `step` ms until the window's render steps stop.
int RenderAllThumbs(CReader_App* app, plat::test::UiSession& ui, uint64_t step) {
  CQV_ThumbnailView* window = ActiveThumbnails(app);
  if (!window || step == 0) {
    std::fprintf(stderr, "uiprobe: no thumbnail window in the active frame\n");
    return kMissing;
  }
  const int32_t count = window->CountItems();
  std::vector<bool> shown(static_cast<size_t>(count), false);
  uint64_t advances = 0;
  // A bound far beyond any document's need: a window that never finishes
  // ends the command instead of hanging it.
  constexpr uint64_t kMostAdvances = 1000000;
  int32_t next = 0;
  while (next < count && advances < kMostAdvances) {
    window->BringIntoView(next);
    ui.Settle();
    while (window->IsRenderTimerRunning() && advances < kMostAdvances) {
      ui.Advance(step);
      ++advances;
    }
    RECT client{};
    ::GetClientRect(window->m_hWnd, &client);
    for (int32_t index = 0; index < count; ++index) {
      CReader_ThumbnailItem* item = window->GetItem(index);
      if (!item || !item->inView) continue;
      const KL_RECT cell = item->GetCellRect();
      if (cell.top >= 0 && cell.bottom <= client.bottom) shown[static_cast<size_t>(index)] = true;
    }
    const int32_t before = next;
    while (next < count && shown[static_cast<size_t>(next)]) ++next;
    // A page taller than the window is never wholly shown: it counts once
    // its top has been rendered.
    if (next == before) shown[static_cast<size_t>(next++)] = true;
  }
  int32_t rendered = 0;
  for (bool one : shown) rendered += one ? 1 : 0;
  std::printf("thumbsrender pages %d rendered %d advances %llu\n", count, rendered,
              static_cast<unsigned long long>(advances));
  return rendered == count ? 0 : kMissing;
}

// --- control ------------------------------------------------------------------

struct FindTop {
  std::string match;
  HWND found = nullptr;
};

BOOL FindTopProc(HWND window, LPARAM param) {
  auto* find = reinterpret_cast<FindTop*>(param);
  if (!::IsWindowVisible(window)) return TRUE;
  if (UiProbe_AnswerMatches(find->match, window)) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

// The first descendant of parent with that control id, depth first.
HWND FindControl(HWND parent, int id) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) == id) return child;
    if (HWND deeper = FindControl(child, id)) return deeper;
  }
  return nullptr;
}

// Also a child dialog of a visible top-level window (a property page).
struct FindChildDialog {
  std::string match;
  HWND found = nullptr;
};

BOOL FindDialogChildProc(HWND window, LPARAM param);

void SearchChildren(HWND parent, FindChildDialog* find) {
  for (HWND child = ::GetWindow(parent, GW_CHILD); child && !find->found;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::IsWindowVisible(child) && UiProbe_AnswerMatches(find->match, child)) {
      find->found = child;
      return;
    }
    SearchChildren(child, find);
  }
}

BOOL FindDialogChildProc(HWND window, LPARAM param) {
  auto* find = reinterpret_cast<FindChildDialog*>(param);
  if (!::IsWindowVisible(window)) return TRUE;
  SearchChildren(window, find);
  return find->found ? FALSE : TRUE;
}

std::string TextOf(HWND window) {
  char16_t buffer[1024] = {};
  ::GetWindowTextW(window, reinterpret_cast<LPWSTR>(buffer), 1024);
  return Narrow(std::u16string(buffer));
}

int Control(const std::vector<std::string>& words, size_t& i, plat::test::UiSession& ui) {
  if (i + 3 > words.size()) return kUsage;
  const std::string match = words[i++];
  const int id = std::atoi(words[i++].c_str());
  const std::string action = words[i++];
  std::string arg;
  if (action == "select" || action == "text") {
    if (i >= words.size()) return kUsage;
    arg = words[i++];
  }
  FindTop top{match};
  ::EnumWindows(FindTopProc, reinterpret_cast<LPARAM>(&top));
  HWND host = top.found;
  if (!host) {
    FindChildDialog child{match};
    ::EnumWindows(FindDialogChildProc, reinterpret_cast<LPARAM>(&child));
    host = child.found;
  }
  HWND control = host ? FindControl(host, id) : nullptr;
  if (!control) {
    std::fprintf(stderr, "uiprobe: no control %d in a window matching %s\n", id, match.c_str());
    return kMissing;
  }
  RECT client{};
  ::GetClientRect(control, &client);
  const POINT centre{client.right / 2, client.bottom / 2};
  if (action == "click" || action == "check") {
    ui.Click(control, centre);
  } else if (action == "text") {
    ui.Click(control, centre);
    ::SendMessageW(control, EM_SETSEL, 0, -1);
    ui.Type(Wide(arg));
  } else if (action == "select") {
    const std::u16string wide = Wide(arg);
    const LRESULT found = ::SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(wide.c_str()));
    if (found < 0) return kMissing;
    ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    ::SendMessageW(::GetParent(control), WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(id), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(control));
  } else if (action == "read") {
    const bool checked = ::SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    std::printf("ctrl %d: %s%s\n", id, TextOf(control).c_str(), checked ? " checked" : "");
    return 0;
  } else {
    return kUsage;
  }
  ui.Settle();
  return 0;
}

// The list panel view of the panel with that command name in the active
// frame: its column titles, then one line per row, "*" after the selected.
int PrintRows(const std::string& name) {
  CPDFChildFrame* frame = ActiveFrame();
  CPDFDoc* doc = frame ? frame->GetPDFDoc() : nullptr;
  CPDF_Document* core = doc ? doc->GetPDFDocument() : nullptr;
  if (!core) return kMissing;
  for (const CPDFChildFrame::NavPanelPage& page : frame->GetNavPanelPages()) {
    CReader_NavPanel* panel = page.Panel();
    if (!panel || name != static_cast<const char*>(panel->GetCommandName())) continue;
    auto* view = dynamic_cast<CReader_ListPanelView*>(panel->FindPanelView(core, page.page_window));
    if (!view || !view->GetBar()) continue;
    FwListCtrl& list = view->GetBar()->List();
    std::string titles;
    for (int32_t c = 0; c < view->GetColumnCount(); ++c) {
      char16_t text[256] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT;
      column.pszText = text;
      column.cchTextMax = 255;
      ::SendMessageW(list.m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
      titles += (c ? "\t" : "") + Narrow(CKL_WideString(text));
    }
    std::printf("%s\n", titles.c_str());
    CReader_ListPanelRow* selected = view->GetSelectedRow();
    for (int32_t r = 0; r < view->GetRowCount(); ++r) {
      CReader_ListPanelRow* row = view->GetRow(r);
      std::string line;
      for (int cell = 0; cell < kListPanelCells; ++cell)
        line += (cell ? "\t" : "") + Narrow(row->GetCell(cell));
      std::printf("%s%s\n", line.c_str(), row == selected ? "\t*" : "");
    }
    return 0;
  }
  std::fprintf(stderr, "uiprobe: no list panel %s in the active frame\n", name.c_str());
  return kMissing;
}

// The active document's Comments tree, depth first with collapsed nodes.
int PrintCommentList(CReader_App* app) {
  IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
  CReader_MarkupPanelModule* module = Reader_GetMarkupPanelModule(app);
  CReader_AnnotListView* view =
      document && module ? module->GetModel()->FindView(document->GetPDFDocument()) : nullptr;
  if (!view) {
    std::fprintf(stderr, "uiprobe: the active document has no Comments panel\n");
    return kMissing;
  }
  std::vector<std::pair<CReader_AnnotListNode*, int>> stack;
  for (int32_t g = view->GetGroupCount() - 1; g >= 0; --g)
    stack.push_back({view->GetGroupAt(g), 0});
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    CReader_AnnotListRecord* r = node->GetRecord();
    const std::string first = Narrow(r ? r->author : node->caption);
    const CKL_WideString contents = r ? r->contents.Left(40) : CKL_WideString();
    std::printf("%d\t%s\t%s\t%s\t%s\texpanded=%d visible=%d selected=%d marked=%d state=%d\n",
                depth, first.c_str(), r ? Narrow(r->subject).c_str() : "",
                r ? Narrow(r->date_text).c_str() : "", Narrow(contents).c_str(), node->expanded,
                node->visible, view->GetSelected() == node ? 1 : 0, r ? r->marked : 0,
                r ? r->review_state : 0);
    for (int32_t i = node->GetChildCount() - 1; i >= 0; --i)
      stack.push_back({node->GetChild(i), depth + 1});
  }
  return 0;
}

// The active document frame's panes in layout order, the shared sizes and
// the main frame's task pane.
int PrintPanes(CReader_App* app, HWND main) {
  CPDFChildFrame* frame = ActiveFrame();
  CReader_DockLayout* layout = frame ? frame->GetDockLayout() : nullptr;
  // A plug-in tab's pane is the layout the UI manager keeps for its frame.
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!frame && ui) layout = ui->GetFrameLayout(ui->GetActiveChildFrameWindow());
  if (!layout) return kMissing;
  for (int i = 0; i < layout->GetBarCount(); ++i) {
    KitDockingPane* pane = layout->GetBarAt(i);
    if (!pane || !pane->m_hWnd) continue;
    KitTabbedPane* group = pane->GetParentTabbedPane();
    int index = 0;
    if (group) {
      const std::vector<KitDockingPane*> tabs = group->GetPanes();
      for (size_t t = 0; t < tabs.size(); ++t)
        if (tabs[t] == pane) index = static_cast<int>(t) + 1;
    }
    const bool floating = pane->IsFloating() || (group && group->IsFloating());
    RECT r{};
    ::GetWindowRect(pane->m_hWnd, &r);
    RECT m{};
    ::GetWindowRect(main, &m);
    std::printf(
        "pane %s id=%d group=%d index=%d shown=%d floating=%d collapsed=%d rect=%ld %ld %ld %ld\n",
        layout->GetNameAt(i).c_str(), pane->GetDlgCtrlID(),
        group && group->m_hWnd ? group->GetDlgCtrlID() : 0, index, pane->IsWindowVisible() ? 1 : 0,
        floating ? 1 : 0, group && group->IsCollapsed() ? 1 : 0, static_cast<long>(r.left - m.left),
        static_cast<long>(r.top - m.top), static_cast<long>(r.right - m.left),
        static_cast<long>(r.bottom - m.top));
  }
  const CReader_PanelAreaSizes& sizes = CReader_DockLayout::SharedSizes();
  std::printf("left-width=%d bottom-height=%d\n", sizes.leftWidth, sizes.bottomHeight);
  auto* main_frame = FwDynamicDowncast<CMainFrame>(FwWnd::FromHandlePermanent(main));
  if (main_frame && main_frame->GetTaskPane().m_hWnd) {
    CTaskPane& task = main_frame->GetTaskPane();
    std::printf("taskpane shown=%d page=%s\n", task.IsWindowVisible() ? 1 : 0,
                static_cast<const char*>(task.GetActivePageName()));
  }
  return 0;
}

}  // namespace uiprobe_panels

namespace upp = uiprobe_panels;

bool UiProbe_IsPanelCommand(const std::string& word) {
  return word == "panel" || word == "panels" || word == "panes" || word == "thumbs" ||
         word == "control" || word == "menuitems" || word == "rows" || word == "thumbsrender" ||
         word == "commentlist";
}

bool UiProbe_PanelCommand(const std::string& cmd, const std::vector<std::string>& words, size_t& i,
                          plat::test::UiSession& ui, CReader_App* app, HWND main, int* rc) {
  if (cmd == "panels") {
    *rc = upp::PrintPanels(app);
  } else if (cmd == "panes") {
    *rc = upp::PrintPanes(app, main);
  } else if (cmd == "thumbs") {
    *rc = upp::PrintThumbs(app, main);
  } else if (cmd == "thumbsrender") {
    if (i >= words.size()) return *rc = upp::kUsage, true;
    *rc = upp::RenderAllThumbs(app, ui, std::strtoull(words[i++].c_str(), nullptr, 10));
  } else if (cmd == "panel") {
    if (i >= words.size()) return *rc = upp::kUsage, true;
    const int32_t id = app->GetToolCommandId(CKL_ByteString(words[i++].c_str()));
    if (!id || !upp::ActiveFrame()) return *rc = upp::kMissing, true;
    ::PostMessageW(main, WM_COMMAND, static_cast<WPARAM>(id), 0);
    ui.Settle();
  } else if (cmd == "control") {
    *rc = upp::Control(words, i, ui);
  } else if (cmd == "commentlist") {
    *rc = upp::PrintCommentList(app);
  } else if (cmd == "rows") {
    if (i >= words.size()) return *rc = upp::kUsage, true;
    *rc = upp::PrintRows(words[i++]);
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}

void UiProbe_ArmMenuItems(plat::test::UiSession& ui) {
  plat::test::WindowMatch menu_window;
  menu_window.class_name = plat::kMenuClassName;
  ui.OnModal(menu_window, [](plat::test::UiSession&, HWND) {
    plat::MenuPresenter* menus = plat::ActiveMenuPresenter();
    if (!menus) return;
    const std::vector<plat::PresentedMenu> open = menus->OpenMenus();
    if (!open.empty()) {
      for (const plat::PresentedItem& item : open.back().items) {
        if (item.type & MFT_SEPARATOR) {
          std::printf("---\n");
          continue;
        }
        std::printf("item %u \"%s\"%s%s\n", item.popup ? 0u : item.id,
                    upp::Narrow(item.text).c_str(), (item.state & MFS_DISABLED) ? " disabled" : "",
                    (item.state & MFS_CHECKED) ? " checked" : "");
      }
    }
    std::fflush(stdout);
    for (int i = 0; i < 64 && plat::ActiveMenuPresenter() == menus; ++i) {
      const size_t before = menus->OpenMenus().size();
      menus->CancelOne();
      if (before <= 1) break;
    }
  });
}
