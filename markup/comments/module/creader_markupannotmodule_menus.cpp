// The module's "Comments" menu (and the tabbed toolbar's
// "CommentsManagement" menu): import, export, summary, Hide All and Show
// All, with their enabled rules, and the texts taken again after a
// language change.
#include <memory>
#include <new>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/summary/reader_summarizecomments.h"
#include "markup/comments/visibility/creader_commentvisibilitymgr.h"

namespace markupannot_menus {

enum : uint32_t {
  kMenuTextCommentsMenu = 22580,
  kMenuTextCommentsManagement = 22722,
  kMenuTextImport = 22581,
  kMenuTipImport = 22715,
  kMenuTextExport = 22582,
  kMenuTextExportFdf = 22583,
  kMenuTipExportFdf = 22713,
  kMenuTextExportMail = 22711,
  kMenuTipExportMail = 22714,
  kMenuTextSummarize = 22619,
  kMenuTipSummarize = 22716,
  kMenuTextHideAll = 22717,
  kMenuTipHideAll = 22718,
  kMenuTextShowAll = 22719,
  kMenuTipShowAll = 22720,
};
constexpr char kMenuCommentsMenuName[] = "Comments";
constexpr char kMenuCommentsManagementName[] = "CommentsManagement";
constexpr int32_t kMenuCommentsMenuPosition = 4;
constexpr int32_t kMenuCommentsManagementPosition = 8;
constexpr char kMenuExportName[] = "Export Comments";

// Permission bits of the document.
constexpr uint32_t kMenuPermModifyAnnots = 0x20;
constexpr uint32_t kMenuPermFillForms = 0x10;

struct EntryText {
  const char* name;
  uint32_t caption;
  uint32_t tooltip;  // 0: none
};
constexpr EntryText kMenuEntryTexts[] = {
    {"Import Comments", kMenuTextImport, kMenuTipImport},
    {kMenuExportName, kMenuTextExport, 0},
    {"Export To FDF", kMenuTextExportFdf, kMenuTipExportFdf},
    {"Export To Email", kMenuTextExportMail, kMenuTipExportMail},
    {"Summarize Comments", kMenuTextSummarize, kMenuTipSummarize},
    {"Hide All Comments", kMenuTextHideAll, kMenuTipHideAll},
    {"Show All Comments", kMenuTextShowAll, kMenuTipShowAll},
};

struct ToolbarText {
  const char* name;
  uint32_t title;
  uint32_t menu_text;
};
constexpr ToolbarText kMenuToolbarTexts[] = {
    {"Typewriter && Comment", 22604, 22604},
    {"Drawing Markup && Measure", 22712, 22712},
    {"Comments", 22604, 22723},
};

// The client data of one command item, freed with the item.
struct CReader_CommentCommandData {
  CReader_CommentFdf* commander = nullptr;
  CReader_CommentVisibilityMgr* manager = nullptr;
  uint32_t command = 0;
  IReader_App* app = nullptr;
};

void FreeCommandData(void* data) { delete static_cast<CReader_CommentCommandData*>(data); }

CReader_CommentCommandData* MenuDataOf(void* data) {
  return static_cast<CReader_CommentCommandData*>(data);
}

// The current document when the commands may work on it: none for a
// dynamic XFA form.
IReader_Document* CommandDocument(CReader_CommentCommandData* data) {
  IReader_Document* document = data && data->app ? data->app->GetActiveDocument() : nullptr;
  return document && document->GetXFAKind() != 1 ? document : nullptr;
}

int RunCommanderItem(void* raw) {
  CReader_CommentCommandData* data = MenuDataOf(raw);
  if (!data || !data->commander || !data->app || !data->app->GetActiveDocument()) return 0;
  return data->commander->RunCommand(data->command);
}

int CanImportComments(void* raw) {
  IReader_Document* document = CommandDocument(MenuDataOf(raw));
  return document && document->CheckPermission(kMenuPermModifyAnnots) ? 1 : 0;
}

int CanExportComments(void* raw) {
  IReader_Document* document = CommandDocument(MenuDataOf(raw));
  return document && (document->CheckPermission(kMenuPermModifyAnnots) ||
                      document->CheckPermission(kMenuPermFillForms))
             ? 1
             : 0;
}

int RunSummarizeItem(void* raw) {
  CReader_CommentCommandData* data = MenuDataOf(raw);
  if (!data || !data->app || !data->app->GetActiveDocument()) return 0;
  Reader_SummarizeComments(data->app);
  return 1;
}

// A summary may be made when the document lets its content be copied or
// grants every permission beyond the two lowest bits.
int CanSummarizeItem(void* raw) {
  IReader_Document* document = CommandDocument(MenuDataOf(raw));
  if (!document) return 0;
  const uint32_t permissions = document->GetPermissions();
  return (permissions & 2u) || (permissions | 3u) == 0xFFFFFFFFu ? 1 : 0;
}

int RunShowAllItem(void* raw) {
  CReader_CommentCommandData* data = MenuDataOf(raw);
  IReader_Document* document = data && data->app ? data->app->GetActiveDocument() : nullptr;
  if (!document || !data->manager) return 0;
  data->manager->SetShowAll(document, data->command == kMenuTextShowAll ? 1 : 0);
  return 1;
}

// Hide All while comments are shown (a document without a record counts
// as hidden); Show All while they are hidden.
int CanShowAllItem(void* raw) {
  CReader_CommentCommandData* data = MenuDataOf(raw);
  IReader_Document* document = CommandDocument(data);
  if (!document || !data->manager) return 0;
  const bool shown = data->manager->GetShowFlag(document) != 0;
  return (data->command == kMenuTextShowAll ? !shown : shown) ? 1 : 0;
}

CReader_MenuItem* MenuNewEntry(CReader_UIManager* ui, IReader_App* app, const char* name,
                               uint32_t caption, uint32_t tooltip, CReader_Menu* sub_menu) {
  CReader_CommandDesc desc;
  desc.name = name;
  desc.caption = Reader_LoadCommentString(app, caption);
  if (tooltip) desc.tooltip = Reader_LoadCommentString(app, tooltip);
  return ui->NewMenuItem(desc, sub_menu, 1);
}

// Appends the item to the menu, which then owns it; false (and the item
// gone) when the menu refuses it.
bool MenuAppend(CReader_Menu* menu, CReader_MenuItem* item) {
  if (!item) return false;
  if (menu->AddItem(item, -1, 1)) return true;
  delete item;
  return false;
}

void AppendCommand(CReader_UIManager* ui, IReader_App* app, CReader_Menu* menu, const char* name,
                   uint32_t caption, uint32_t tooltip, const CReader_CommentCommandData& data,
                   Reader_MenuItemProc execute, Reader_MenuItemProc enabled, bool shifted) {
  if (menu->FindItemByName(name)) return;
  CReader_MenuItem* item = MenuNewEntry(ui, app, name, caption, tooltip, nullptr);
  if (!item) return;
  auto* owned = new (std::nothrow) CReader_CommentCommandData(data);
  if (owned) item->SetClientData(owned, FreeCommandData);
  item->SetExecuteProc(execute);
  item->SetComputeEnabledProc(enabled);
  if (data.command == kMenuTextHideAll || data.command == kMenuTextShowAll)
    item->SetAccelerator(1, shifted ? 1 : 0, 0, '8');
  MenuAppend(menu, item);
}

// A new item with an empty sub-menu, owned by the item.
CReader_MenuItem* NewParentItem(CReader_UIManager* ui, IReader_App* app, const char* name,
                                uint32_t caption) {
  CReader_Menu* sub_menu = ui->NewMenu();
  if (!sub_menu) return nullptr;
  CReader_MenuItem* item = MenuNewEntry(ui, app, name, caption, 0, sub_menu);
  if (!item) ui->DeleteMenu(sub_menu);
  return item;
}

void RetitleEntries(IReader_App* app, CReader_MenuItem* parent, uint32_t caption) {
  CReader_Menu* menu = parent ? parent->GetSubMenu() : nullptr;
  if (!menu) return;
  parent->SetTitle(Reader_LoadCommentString(app, caption));
  for (const EntryText& entry : kMenuEntryTexts) {
    CReader_MenuItem* item = menu->FindItemByName(entry.name, true);
    if (!item) continue;
    item->SetTitle(Reader_LoadCommentString(app, entry.caption));
    if (entry.tooltip) item->SetTooltip(Reader_LoadCommentString(app, entry.tooltip));
  }
}

}  // namespace markupannot_menus

using namespace markupannot_menus;

void CReader_MarkupAnnotModule::BuildCommentsMenu(int32_t mode) {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (!fdf_) fdf_.reset(new (std::nothrow) CReader_CommentFdf(app_));
  if (visibility_) visibility_->SetCommentFdf(fdf_.get());
  CReader_MenuBar* bar = ui->GetMenuBar();
  CReader_MenuItem* parent = bar ? bar->FindItem(kMenuCommentsMenuName, false) : nullptr;
  if (bar && !parent) {
    parent = NewParentItem(ui, app_, kMenuCommentsMenuName, kMenuTextCommentsMenu);
    if (parent && !bar->AddItem(parent, kMenuCommentsMenuPosition, 1)) {
      delete parent;
      parent = nullptr;
    }
  }
  if (mode == 1) {
    CReader_Menu* tabbed = ui->GetStartMenu();
    parent = tabbed ? tabbed->FindItemByName(kMenuCommentsManagementName) : nullptr;
    if (tabbed && !parent) {
      parent = NewParentItem(ui, app_, kMenuCommentsManagementName, kMenuTextCommentsManagement);
      if (parent && !tabbed->AddItem(parent, kMenuCommentsManagementPosition, 1)) {
        delete parent;
        parent = nullptr;
      }
    }
  }
  CReader_Menu* menu = parent ? parent->GetSubMenu() : nullptr;
  if (!menu || menu->FindItemByName(kMenuExportName)) return;
  CReader_CommandDesc separator;
  separator.separator = 1;
  MenuAppend(menu, ui->NewMenuItem(separator, nullptr, 1));
  CReader_Menu* export_menu = ui->NewMenu();
  CReader_MenuItem* export_item =
      export_menu ? MenuNewEntry(ui, app_, kMenuExportName, kMenuTextExport, 0, export_menu)
                  : nullptr;
  if (export_menu && !export_item) ui->DeleteMenu(export_menu);
  if (!MenuAppend(menu, export_item)) export_menu = nullptr;

  CReader_CommentCommandData data;
  data.commander = fdf_.get();
  data.app = app_;
  data.command = kCommentCommandImport;
  AppendCommand(ui, app_, menu, "Import Comments", kMenuTextImport, kMenuTipImport, data,
                RunCommanderItem, CanImportComments, false);
  if (export_menu) {
    data.command = kCommentCommandExport;
    AppendCommand(ui, app_, export_menu, "Export To FDF", kMenuTextExportFdf, kMenuTipExportFdf,
                  data, RunCommanderItem, CanExportComments, false);
    data.command = kCommentCommandMail;
    AppendCommand(ui, app_, export_menu, "Export To Email", kMenuTextExportMail, kMenuTipExportMail,
                  data, RunCommanderItem, CanExportComments, false);
  }
  CReader_CommentCommandData app_only;
  app_only.app = app_;
  AppendCommand(ui, app_, menu, "Summarize Comments", kMenuTextSummarize, kMenuTipSummarize,
                app_only, RunSummarizeItem, CanSummarizeItem, false);
  CReader_CommentCommandData show;
  show.app = app_;
  show.manager = visibility_.get();
  show.command = kMenuTextHideAll;
  AppendCommand(ui, app_, menu, "Hide All Comments", kMenuTextHideAll, kMenuTipHideAll, show,
                RunShowAllItem, CanShowAllItem, true);
  show.command = kMenuTextShowAll;
  AppendCommand(ui, app_, menu, "Show All Comments", kMenuTextShowAll, kMenuTipShowAll, show,
                RunShowAllItem, CanShowAllItem, false);
}

void CReader_MarkupAnnotModule::RetitleMenus() {
  RetranslatePropertyPages();
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (app_->IsTabbedToolbarMode()) {
    CReader_Menu* tabbed = ui->GetStartMenu();
    RetitleEntries(app_, tabbed ? tabbed->FindItemByName(kMenuCommentsManagementName) : nullptr,
                   kMenuTextCommentsManagement);
  }
  CReader_MenuBar* bar = ui->GetMenuBar();
  RetitleEntries(app_, bar ? bar->FindItem(kMenuCommentsMenuName, false) : nullptr,
                 kMenuTextCommentsMenu);
  for (const ToolbarText& text : kMenuToolbarTexts) {
    CReader_Toolbar* toolbar = ui->FindToolbar(text.name, nullptr);
    if (!toolbar) continue;
    toolbar->SetTitle(Reader_LoadCommentString(app_, text.title));
    toolbar->SetDisplayTitle(Reader_LoadCommentString(app_, text.menu_text));
  }
}
