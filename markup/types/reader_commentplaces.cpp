#include "markup/types/reader_commentplaces.h"

#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"

namespace {
constexpr char kComments[] = "Comments";
}  // namespace

CReader_Toolbar* Reader_CommentsToolbar(CReader_App* app) {
  CReader_CommentServices* services = Reader_GetMarkupAnnotModule(app);
  return services ? services->GetToolbar(kComments) : nullptr;
}

CReader_Menu* Reader_CommentsMenu(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(kComments, false) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}
