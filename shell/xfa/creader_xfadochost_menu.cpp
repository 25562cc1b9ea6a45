// The edit context menu of an XFA text field: the items the widget handler
// allows, titled as the "Edit" menu titles them, carried out through the
// handler with the clipboard of the window system's services.
#include <algorithm>
#include <vector>

#include "annot/modules/creader_systemhandle.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "platform/win/win.h"
#include "platform/win/win_clipboard.h"
#include "shell/xfa/creader_xfadochost.h"
#include "xfa/model/cxfa_widgethandler.h"

namespace xfa_dochost_menu {

enum EditCommand : UINT {
  kCopy = 10000,
  kCut = 10001,
  kSelectAll = 10002,
  kUndo = 10003,
  kRedo = 10004,
  kPaste = 10005,
};

struct MenuEntry {
  UINT command;
  const char* name;
};

// The menu's order.
constexpr MenuEntry kEntries[] = {{kUndo, "Undo"}, {kRedo, "Redo"}, {kPaste, "Paste"},
                                  {kCopy, "Copy"}, {kCut, "Cut"},   {kSelectAll, "SelectAll"}};

bool Allows(CXFA_WidgetHandler* handler, CXFA_Widget* widget, UINT command) {
  switch (command) {
    case kUndo:
      return handler->CanUndo(widget) != 0;
    case kRedo:
      return handler->CanRedo(widget) != 0;
    case kPaste:
      return handler->CanPaste(widget) != 0 && (::IsClipboardFormatAvailable(CF_TEXT) ||
                                                ::IsClipboardFormatAvailable(CF_UNICODETEXT));
    case kCopy:
      return handler->CanCopy(widget) != 0;
    case kCut:
      return handler->CanCut(widget) != 0;
    case kSelectAll:
      return handler->CanSelectAll(widget) != 0;
    default:
      return false;
  }
}

// The item's title in the program's "Edit" menu; empty without one.
CKL_WideString TitleOf(CReader_App* app, const char* name) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_Menu* edit = bar ? bar->GetSubMenuByName("Edit", false) : nullptr;
  CReader_MenuItem* item = edit ? edit->FindItemByName(name) : nullptr;
  return item ? item->GetTitle() : CKL_WideString();
}

bool Carry(CXFA_WidgetHandler* handler, CXFA_Widget* widget, UINT command,
           CReader_SystemHandle* system, HWND window) {
  CKL_WideString text;
  switch (command) {
    case kCopy:
    case kCut: {
      const int32_t done =
          command == kCopy ? handler->Copy(widget, text) : handler->Cut(widget, text);
      if (system) system->SetClipboardText(window, text);
      return done != 0;
    }
    case kPaste:
      if (system) text = system->GetClipboardText(window);
      return handler->Paste(widget, text) != 0;
    case kSelectAll:
      return handler->SelectAll(widget) != 0;
    case kUndo:
      return handler->Undo(widget) != 0;
    case kRedo:
      return handler->Redo(widget) != 0;
    default:
      return false;
  }
}

}  // namespace xfa_dochost_menu

using namespace xfa_dochost_menu;

int32_t CReader_XFADocHost::PopupMenu(CXFA_Widget* widget, CKL_PointF point) {
  CReader_PageView* page_view = PageViewOf(widget);
  if (!page_view) return 0;
  return RunEditMenu(widget, page_view, point);
}

int32_t CReader_XFADocHost::RunEditMenu(CXFA_Widget* widget, CReader_PageView* page_view,
                                        CKL_PointF point) {
  CXFA_WidgetHandler* handler = WidgetHandler();
  CReader_App* app = Reader_GetApp();
  HWND window = page_view->GetWindowHandle();
  if (!handler || !app || !window) return 0;
  std::vector<UINT> commands;
  for (const MenuEntry& entry : kEntries) {
    if (Allows(handler, widget, entry.command)) commands.push_back(entry.command);
  }
  if (commands.empty()) return 0;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return 0;
  for (const MenuEntry& entry : kEntries) {
    if (std::find(commands.begin(), commands.end(), entry.command) == commands.end()) continue;
    ::AppendMenuW(menu, MF_STRING, entry.command, TitleOf(app, entry.name));
  }
  int32_t x = 0;
  int32_t y = 0;
  page_view->PageToDevice(point.x, point.y, &x, &y);
  POINT screen{x, y};
  ::ClientToScreen(window, &screen);
  const UINT chosen = app->TrackPopupMenu(menu, screen.x, screen.y, 1, window, 0);
  ::DestroyMenu(menu);
  if (chosen == 0) return 0;
  Carry(handler, widget, chosen, Reader_GetSystemHandle(app), window);
  return 1;
}
