// The policy module: the items the deployment's menu policies act on, which
// the program's own menus leave out. A "Help" menu with the default-reader,
// command-line help, free offers, ticket support and home-page items, the
// File menu's e-mail item and the "Basic" toolbar's "Email" button.
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "bench/uimodules/uimodules.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace policy_module {

struct ItemText {
  const char* name;
  const char16_t* caption;
};
constexpr ItemText kHelpItems[] = {
    {"SetDefaultPDFReader", u"Set to &Default PDF Reader"},
    {"CommandlineHelp", u"&Command Line Help"},
    {"FreeOffers", u"&Free Offers"},
    {"TicketSupport", u"&Ticket Support"},
    {"HomePage", u"&Home Page"},
};

CReader_MenuItem* NewItem(CReader_UIManager* ui, const char* name, const char16_t* caption,
                          CReader_Menu* sub_menu) {
  CReader_CommandDesc desc;
  desc.name = CKL_ByteString(name);
  desc.caption = CKL_WideString(caption);
  return ui->NewMenuItem(desc, sub_menu, 1);
}

class PolicyModule : public CReader_Module {
 public:
  explicit PolicyModule(CReader_App* app) {
    CReader_UIManager* ui = app->GetUIManager();
    CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
    if (!bar) return;
    CReader_Menu* help = ui->NewMenu();
    for (const ItemText& text : kHelpItems)
      help->AddItem(NewItem(ui, text.name, text.caption, nullptr), -1, 1);
    bar->AddItem(NewItem(ui, "Help", u"&Help", help), -1, 1);
    if (CReader_Menu* file = bar->GetSubMenuByName(CKL_ByteString("File"), false))
      file->AddItem(NewItem(ui, "AcroSendMail:SendMail", u"&Email...", nullptr), -1, 1);
    CReader_Toolbar* basic = ui->FindToolbar(CKL_ByteString("Basic"), nullptr);
    if (basic && icon_.Create(24, 24, KL_DIB_Argb)) {
      CReader_ToolButtonDesc button;
      button.name = CKL_ByteString("Email");
      button.normal_icon = &icon_;
      basic->AddButton(&button, -1);
    }
  }
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("PolicyProbe"); }

 private:
  // The button's face, blank; the toolbar copies it.
  CKL_Bitmap icon_;
};

CReader_Module* MakePolicyModule(HINSTANCE, CReader_App* app) { return new PolicyModule(app); }

}  // namespace policy_module

void UiModules_InstallPolicyItems() {
  Reader_AddTestModuleFactory(policy_module::MakePolicyModule);
}
