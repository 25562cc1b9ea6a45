#include "annot/undo/creader_undomodule.h"

#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "undo_ids.h"

namespace undo_module_detail {

enum : uint32_t {
  kImageUndo24 = 28202,
  kImageRedo16 = 28203,
  kImageRedo24 = 28204,
  kImageUndo16 = 28205,
  kImageUndo32 = 28206,
  kImageRedo32 = 28207,
};

// A resource pack over the module's compiled resources; null when none
// can be made.
struct PackScope {
  PackScope() : data(undo_pack()), pack(CReader_ResourcePack::Create(&data)) {}
  ~PackScope() {
    if (pack) pack->Release();
  }
  CReader_CompiledResData data;
  CReader_ResourcePack* pack;
};

IReader_Document* ActiveDocument(void* app) {
  return app ? static_cast<IReader_App*>(app)->GetActiveDocument() : nullptr;
}

CReader_UndoManager* ManagerOf(void* app) {
  return app ? Reader_GetUndoManager(static_cast<IReader_App*>(app)) : nullptr;
}

}  // namespace undo_module_detail

using namespace undo_module_detail;

CReader_UndoModule::CReader_UndoModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), manager_(std::make_unique<CReader_UndoManager>(app)) {
  PackScope scope;
  // Texts load from the pack each time, so a language file loaded later
  // overrides them.
  manager_->SetTextSource([app](int32_t id) {
    PackScope texts;
    return texts.pack && app ? app->LoadStringFrom(texts.pack, id) : CKL_WideString();
  });
  if (!app_) return;
  AddToolbarButtons(scope.pack);
  CReader_UIManager* ui = app_->GetUIManager();
  if (ui) {
    CReader_MenuItem* undo = nullptr;
    CReader_MenuItem* redo = nullptr;
    if (app_->IsTabbedToolbarMode()) {
      if (CReader_Menu* start = ui->GetStartMenu()) {
        CReader_MenuItem* edit = start->FindItemByName("Edit");
        if (edit && edit->GetSubMenu()) AddMenuItems(edit->GetSubMenu(), &undo, &redo);
      }
    }
    if (CReader_MenuBar* bar = ui->GetMenuBar()) {
      CReader_MenuItem* edit = bar->FindItem("Edit", false);
      if (edit && edit->GetSubMenu()) AddMenuItems(edit->GetSubMenu(), &undo, &redo);
    }
    manager_->SetUndoMenuItem(undo);
    manager_->SetRedoMenuItem(redo);
  }
  app_->RegisterAppEventHandler(&app_events_);
  app_->RegisterDocEventHandler(&doc_events_);
  app_->RegisterDocChangeListener(&page_events_);
}

CReader_UndoModule::~CReader_UndoModule() {
  if (app_) {
    app_->UnregisterAppEventHandler(&app_events_);
    app_->UnregisterDocEventHandler(&doc_events_);
    app_->UnregisterDocChangeListener(&page_events_);
  }
}

void CReader_UndoModule::PageEvents::OnPageBoxesWillChange(IReader_Document* document, int32_t page,
                                                           const CKL_FloatRect*,
                                                           const CKL_FloatRect*) {
  if (document && page >= 0 && page < document->GetPageCount()) module_->DropHistory(document);
}

void CReader_UndoModule::AddToolbarButtons(CReader_ResourcePack* pack) {
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  auto load = [pack](uint32_t id) { return Reader_LoadPngPackageWhenUsed(pack, id); };
  images_[1] = load(kImageUndo16);
  if (tabbed)
    images_[2] = load(kImageUndo32);
  else
    images_[0] = load(kImageUndo24);
  images_[3] = load(kImageRedo24);
  images_[4] = load(kImageRedo16);
  images_[5] = load(kImageRedo32);
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar("Edit", nullptr) : nullptr;
  if (!toolbar) return;
  struct Button {
    const char* name;
    int first_image;
    Reader_ToolButtonProc execute;
    Reader_ToolButtonProc enabled;
    int32_t label;
    int32_t tooltip;
  };
  const Button buttons[] = {
      {"Undo", 0, OnUndoCommand, CanUndoCommand, kUndoTextUndoLabel, kUndoTextUndoButtonTip},
      {"Redo", 3, OnRedoCommand, CanRedoCommand, kUndoTextRedoLabel, kUndoTextRedoButtonTip},
  };
  for (const Button& b : buttons) {
    CReader_ToolButtonDesc desc;
    desc.name = b.name;
    desc.normal_icon = images_[b.first_image].get();
    desc.small_icon = images_[b.first_image + 1].get();
    desc.large_icon = images_[b.first_image + 2].get();
    CReader_ToolButton* button = toolbar->AddButton(&desc, -1);
    if (!button) continue;
    button->SetClientData(app_, nullptr);
    button->SetExecuteProc(b.execute);
    button->SetComputeEnabledProc(b.enabled);
    button->SetComputeMarkedProc(NeverMarked);
    button->SetLabel(Text(b.label));
    button->SetTooltip(Text(b.tooltip));
  }
}

void CReader_UndoModule::AddMenuItems(CReader_Menu* menu, CReader_MenuItem** undo,
                                      CReader_MenuItem** redo) {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_CommandDesc separator;
  separator.separator = 1;
  if (CReader_MenuItem* item = ui->NewMenuItem(separator, nullptr, 1)) {
    if (!menu->AddItem(item, 0, 1)) delete item;
  }
  struct Entry {
    const char* name;
    int32_t caption;
    int32_t tooltip;
    Reader_MenuItemProc execute;
    Reader_MenuItemProc enabled;
    int32_t shift;
    CReader_MenuItem** out;
  };
  const Entry entries[] = {
      {"Redo", kUndoTextRedoMenu, kUndoTextRedoTip, OnRedoCommand, CanRedoCommand, 1, redo},
      {"Undo", kUndoTextUndoMenu, kUndoTextUndoTip, OnUndoCommand, CanUndoCommand, 0, undo},
  };
  for (const Entry& e : entries) {
    CReader_CommandDesc desc;
    desc.name = e.name;
    desc.caption = Text(e.caption);
    desc.tooltip = Text(e.tooltip);
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    item->SetExecuteProc(e.execute);
    item->SetComputeEnabledProc(e.enabled);
    item->SetAccelerator(1, e.shift, 0, 'Z');
    item->SetClientData(app_, nullptr);
    if (!menu->AddItem(item, 0, 1)) {
      delete item;
      continue;
    }
    *e.out = item;
  }
}

void CReader_UndoModule::ResetTexts() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  auto retitle = [this](CReader_Menu* menu) {
    if (!menu) return;
    if (CReader_MenuItem* undo = menu->FindItemByName("Undo")) {
      undo->SetTitle(Text(kUndoTextUndoMenu));
      undo->SetTooltip(Text(kUndoTextUndoTip));
    }
    if (CReader_MenuItem* redo = menu->FindItemByName("Redo")) {
      redo->SetTitle(Text(kUndoTextRedoMenu));
      redo->SetTooltip(Text(kUndoTextRedoTip));
    }
  };
  if (CReader_MenuBar* bar = ui->GetMenuBar()) {
    CReader_MenuItem* edit = bar->FindItem("Edit", false);
    retitle(edit ? edit->GetSubMenu() : nullptr);
  }
  if (CReader_Menu* start = ui->GetStartMenu()) {
    CReader_MenuItem* edit = start->FindItemByName("Edit");
    retitle(edit ? edit->GetSubMenu() : nullptr);
  }
  if (CReader_Toolbar* toolbar = ui->FindToolbar("Edit", nullptr)) {
    if (CReader_ToolButton* undo = toolbar->FindButtonByName("Undo")) {
      undo->SetLabel(Text(kUndoTextUndoLabel));
      undo->SetTooltip(Text(kUndoTextUndoButtonTip));
    }
    if (CReader_ToolButton* redo = toolbar->FindButtonByName("Redo")) {
      redo->SetLabel(Text(kUndoTextRedoLabel));
      redo->SetTooltip(Text(kUndoTextRedoButtonTip));
    }
  }
}

int CReader_UndoModule::OnUndoCommand(void* app) {
  IReader_Document* document = ActiveDocument(app);
  CReader_UndoManager* manager = ManagerOf(app);
  if (document && manager) manager->Undo(document);
  return 0;
}

int CReader_UndoModule::CanUndoCommand(void* app) {
  IReader_Document* document = ActiveDocument(app);
  CReader_UndoManager* manager = ManagerOf(app);
  return document && manager ? manager->CanUndo(document) : 0;
}

int CReader_UndoModule::OnRedoCommand(void* app) {
  IReader_Document* document = ActiveDocument(app);
  CReader_UndoManager* manager = ManagerOf(app);
  if (document && manager) manager->Redo(document);
  return 0;
}

int CReader_UndoModule::CanRedoCommand(void* app) {
  IReader_Document* document = ActiveDocument(app);
  CReader_UndoManager* manager = ManagerOf(app);
  return document && manager ? manager->CanRedo(document) : 0;
}

int CReader_UndoModule::NeverMarked(void* /*app*/) { return 0; }

CReader_Module* Reader_CreateUndoModule(HINSTANCE instance, CReader_App* app) {
  return new CReader_UndoModule(instance, app);
}

CReader_UndoManager* Reader_GetUndoManager(IReader_App* app) {
  auto* module = Reader_FindModuleAs<CReader_UndoModule>(app, "Undo");
  return module ? module->GetManager() : nullptr;
}
