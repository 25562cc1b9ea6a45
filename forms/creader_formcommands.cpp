#include "forms/creader_formcommands.h"

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_profstore.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_formhighlight.h"
#include "forms/creader_formresourcedata.h"
#include "forms/creader_interform.h"
#include "forms/internal/formcommands_common.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/framework/fw_wnd.h"

namespace formcommands {

constexpr const char* kFormsName = "Forms";

// One command of the toolbar or the menu: its name, texts and actions.
struct CommandTexts {
  const char* name;
  uint32_t caption;
  uint32_t tooltip;
  Reader_MenuItemProc execute;
  Reader_MenuItemProc enabled;
};

// The menu's five items, in their order.
const CommandTexts kMenuItems[] = {
    {"FormOrder", 27013, 27014, &CReader_FormCommands::OnSetCalculationOrder,
     &CReader_FormCommands::CanSetCalculationOrder},
    {"ExportForm", 27015, 27028, &CReader_FormCommands::OnExportFormData,
     &CReader_FormCommands::CanExportFormData},
    {"ImportForm", 27020, 27021, &CReader_FormCommands::OnImportFormData,
     &CReader_FormCommands::CanImportFormData},
    {"EmailFDF", 27018, 27019, &CReader_FormCommands::OnEmailFormData,
     &CReader_FormCommands::CanEmailFormData},
    {"ResetForm", 27022, 27023, &CReader_FormCommands::OnResetForm,
     &CReader_FormCommands::CanResetForm},
};

// The toolbar's buttons: caption, description, the pictures of the tabbed
// and of the classic layout and the menu-size picture.
struct ButtonTexts {
  const char* name;
  uint32_t caption;
  uint32_t tooltip;  // 0: none
  uint32_t tabbed_image;
  uint32_t classic_image;
  uint32_t small_image;
};

const ButtonTexts kButtons[] = {
    {"FormOrder", 27031, 27014, 27005, 27010, 27011},
    {"ResetForm", 27032, 0, 27006, 27012, 27013},
    {"ExportAndImport", 27030, 0, 27007, 27008, 27009},
};

constexpr uint32_t kToolbarTitle = 27012;
constexpr uint32_t kToolbarCaption = 27033;
constexpr uint32_t kHideMessageBar = 27038;
constexpr uint32_t kShowMessageBar = 27039;
constexpr const char* kShowHighlightName = "ShowHighlight";

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const {
    if (pack) pack->Release();
  }
};

}  // namespace formcommands

using namespace formcommands;

CReader_FormCommands::CReader_FormCommands(CReader_App* app, CReader_FormHighlight* highlight)
    : app_(app), highlight_(highlight) {
  if (!app_) return;
  if (CReader_ProfStore* policy = app_->GetDeploymentStore()) {
    bool disabled = false;
    if (policy->GetBool(u"Menus\\Forms", u"DisableFormOrder", u"Menus\\Forms", u"FormOrder",
                        "Disable", &disabled))
      form_order_disabled_ = disabled;
  }
  MakeToolbar();
  MakeMenu();
  if (CReader_UIManager* ui = app_->GetUIManager())
    ui->RegisterNamedCallback(CKL_ByteString("Toolbar"), BuildMessageBarMenu, this);
  app_->RegisterAppEventHandler(this);
}

CReader_FormCommands::~CReader_FormCommands() {
  if (drop_downs_.toolbar && drop_downs_.toolbar->GetHandler() == &drop_downs_)
    drop_downs_.toolbar->SetHandler(nullptr);
  if (!app_) return;
  app_->UnregisterAppEventHandler(this);
  if (CReader_UIManager* ui = app_->GetUIManager())
    ui->UnregisterNamedCallback(CKL_ByteString("Toolbar"), BuildMessageBarMenu);
}

void CReader_FormCommands::MakeToolbar() {
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return;
  HWND frame = app_->GetFrameWindowHandle();
  CReader_Toolbar* toolbar =
      ui->FindToolbar(CKL_ByteString(kFormsName), frame ? FwWnd::FromHandle(frame) : nullptr);
  if (!toolbar)
    toolbar = ui->CreateToolbar(CKL_ByteString(kFormsName),
                                Reader_LoadFormString(app_, kToolbarTitle), nullptr, 1);
  if (!toolbar) return;
  if (!toolbar->GetHandler()) {
    drop_downs_.toolbar = toolbar;
    toolbar->SetHandler(&drop_downs_);
  }
  toolbar->SetTitle(Reader_LoadFormString(app_, kToolbarTitle));
  toolbar->SetDisplayTitle(Reader_LoadFormString(app_, kToolbarCaption));

  CReader_FormResourceData data;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&data));
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  for (const ButtonTexts& texts : kButtons) {
    const CKL_ByteString name(texts.name);
    if (name == "FormOrder" && form_order_disabled_) continue;
    if (toolbar->FindButtonByName(name)) continue;
    CReader_ToolButtonDesc desc;
    desc.name = name;
    if (pack) {
      images_.emplace_back(Reader_LoadPngPackageWhenUsed(
          pack.get(), tabbed ? texts.tabbed_image : texts.classic_image));
      desc.normal_icon = images_.back().get();
      images_.emplace_back(Reader_LoadPngPackageWhenUsed(pack.get(), texts.small_image));
      desc.small_icon = images_.back().get();
    }
    CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
    if (!button) continue;
    button->SetClientData(app_, nullptr);
    button->SetLabel(Reader_LoadFormString(app_, texts.caption));
    if (texts.tooltip) button->SetTooltip(Reader_LoadFormString(app_, texts.tooltip));
    if (name == "FormOrder") {
      button->SetExecuteProc(OnSetCalculationOrder);
      button->SetComputeEnabledProc(CanSetCalculationOrder);
    } else if (name == "ResetForm") {
      button->SetExecuteProc(OnResetForm);
      button->SetComputeEnabledProc(CanResetForm);
    } else {
      button->SetComputeEnabledProc(CanExportOrImport);
      button->SetDropDownProc(OnExportAndImportMenu);
      button->MakeMenuButton(1);
    }
  }
}

void CReader_FormCommands::DropDowns::OnDropDown(int32_t button_id, int32_t /*same_id*/,
                                                 int32_t left, int32_t top, int32_t right,
                                                 int32_t bottom) {
  CReader_ToolButton* button = toolbar ? toolbar->FindButtonById(button_id) : nullptr;
  if (button) button->RunDropDownProc(RECT{left, top, right, bottom});
}

CReader_Menu* CReader_FormCommands::FindFormsMenu() const {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(CKL_ByteString(kFormsName), false) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

void CReader_FormCommands::MakeMenu() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  if (!bar) return;
  CReader_Menu* menu = FindFormsMenu();
  if (!menu) {
    CReader_Menu* made = ui->NewMenu();
    if (!made) return;
    CReader_CommandDesc desc;
    desc.name = kFormsName;
    desc.caption = Reader_LoadFormString(app_, kToolbarCaption);
    CReader_MenuItem* top = ui->NewMenuItem(desc, made, 1);
    if (!top || !bar->AddItem(top, 4, 1)) {
      delete top;
      return;
    }
    menu = made;
  }
  auto add_separator = [&](bool visible) {
    CReader_CommandDesc desc;
    desc.separator = 1;
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) return;
    if (!menu->AddItem(item, -1, 1)) {
      delete item;
      return;
    }
    item->SetVisible(visible ? 1 : 0);
  };
  for (const CommandTexts& texts : kMenuItems) {
    const CKL_ByteString name(texts.name);
    CReader_CommandDesc desc;
    desc.name = name;
    desc.caption = Reader_LoadFormString(app_, texts.caption);
    desc.tooltip = Reader_LoadFormString(app_, texts.tooltip);
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    item->SetClientData(app_, nullptr);
    item->SetExecuteProc(texts.execute);
    item->SetComputeEnabledProc(texts.enabled);
    if (!menu->AddItem(item, -1, 1)) {
      delete item;
      continue;
    }
    if (name == "FormOrder") {
      if (form_order_disabled_) item->SetVisible(0);
      add_separator(true);
    }
  }
  add_separator(false);
}

void CReader_FormCommands::SetTexts() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(CKL_ByteString(kFormsName), nullptr)) {
    toolbar->SetTitle(Reader_LoadFormString(app_, kToolbarTitle));
    toolbar->SetDisplayTitle(Reader_LoadFormString(app_, kToolbarCaption));
    for (const ButtonTexts& texts : kButtons) {
      CReader_ToolButton* button = toolbar->FindButtonByName(CKL_ByteString(texts.name));
      if (!button) continue;
      button->SetLabel(Reader_LoadFormString(app_, texts.caption));
      if (texts.tooltip) button->SetTooltip(Reader_LoadFormString(app_, texts.tooltip));
    }
  }
  if (CReader_Menu* menu = FindFormsMenu()) {
    for (const CommandTexts& texts : kMenuItems) {
      CReader_MenuItem* item = menu->FindItemByName(CKL_ByteString(texts.name));
      if (!item) continue;
      item->SetTitle(Reader_LoadFormString(app_, texts.caption));
      item->SetTooltip(Reader_LoadFormString(app_, texts.tooltip));
    }
  }
}

void CReader_FormCommands::OnUILanguageChanged() { SetTexts(); }

void CReader_FormCommands::OnEnterFullScreen() {
  if (!highlight_) return;
  saved_message_bar_ = highlight_->GetShowMessageBar();
  highlight_->SetShowMessageBar(false);
}

void CReader_FormCommands::OnExitFullScreen() {
  if (highlight_) highlight_->SetShowMessageBar(saved_message_bar_);
}

void CReader_FormCommands::BuildMessageBarMenu(void* commands, void* menu_argument) {
  auto* self = static_cast<CReader_FormCommands*>(commands);
  auto* menu = static_cast<CReader_Menu*>(menu_argument);
  CReader_App* app = self ? self->app_ : nullptr;
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_Document* document = formcommands_common::CurrentDocument(app);
  if (!ui || !menu || !self->highlight_ || formcommands_common::CountControls(document) <= 0)
    return;
  CReader_CommandDesc separator;
  separator.separator = 1;
  CReader_MenuItem* line = ui->NewMenuItem(separator, nullptr, 1);
  if (line && !menu->AddItem(line, -1, 1)) delete line;
  CReader_CommandDesc desc;
  desc.name = kShowHighlightName;
  desc.caption = Reader_LoadFormString(
      app, self->highlight_->IsMessageBarVisible(document) ? kHideMessageBar : kShowMessageBar);
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(app, nullptr);
  item->SetExecuteProc(OnToggleMessageBar);
  if (!menu->AddItem(item, -1, 1)) delete item;
}

int CReader_FormCommands::OnToggleMessageBar(void* app_data) {
  auto* app = static_cast<CReader_App*>(app_data);
  CReader_Document* document = formcommands_common::CurrentDocument(app);
  auto* module = dynamic_cast<CReader_BaseFormModule*>(Reader_GetBaseFormModule(app));
  CReader_FormHighlight* highlight = module ? module->GetHighlight() : nullptr;
  if (!document || !highlight) return 0;
  highlight->ShowMessageBar(document, !highlight->IsMessageBarVisible(document));
  return 1;
}
