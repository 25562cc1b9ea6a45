#include "tools/text/select/creader_selecttextmodule.h"

#include <new>

#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_profstore.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/reader_docservices.h"
#include "app/objects/tools/ireader_textselecttool.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "selecttext_ids.h"
#include "tools/text/model/creader_bookmarksearch.h"
#include "tools/text/select/creader_internetsearch.h"
#include "tools/text/select/creader_internetsearchpage.h"
#include "tools/text/select/creader_selecttextapptool.h"
#include "tools/text/select/creader_textselecttool.h"

namespace selecttextmodule {

enum : uint32_t {
  kTextToolTip = 10003,
  kTextButtonTooltip = 10004,
  kTextToolCaption = 10005,
  kTextAskTooltip = 10024,
  kTextAskCaption = 10025,
  kTextEmptySearch = 10026,
  kTextMenuCaption = 10027,
  kImageButton = 5075,
  kImageMenu = 5076,
  kImageTabbedButton = 5077,
  kImageAsk = 5078,
  kImageTabbedAsk = 5081,
};

constexpr char kBasicToolbar[] = "Basic";
constexpr char kFullSearch[] = "Full Search";
constexpr char kToolsMenu[] = "Tools";
constexpr char kHandItem[] = "HandMenuItem";
constexpr char kFindEdit[] = "Find Edit";
constexpr int32_t kInformationIcon = 64;

CReader_SelectTextModule* g_module = nullptr;

// The text searcher of a document: the search of its bookmark titles.
class TextSearcher : public CReader_DocService {
 public:
  explicit TextSearcher(CPDF_Document* core) : search_(Reader_CreateBookmarkSearch(core)) {}
  CReader_BookmarkSearch* GetSearch() const { return search_.get(); }

 private:
  std::unique_ptr<CReader_BookmarkSearch> search_;
};

CReader_DocService* MakeTextSelection(IReader_Document* document) {
  auto* owner = dynamic_cast<CReader_Document*>(document);
  return owner ? Reader_CreateTextSelectTool(owner, 1) : nullptr;
}

CReader_DocService* MakeTextSearcher(IReader_Document* document) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  return core ? new (std::nothrow) TextSearcher(core) : nullptr;
}

IReader_TextSelectTool* LookUpTextSelectTool(IReader_Document* document) {
  return Reader_GetDocTextSelectTool(document);
}

CKL_WideString TrimSpaces(const CKL_WideString& text) {
  int32_t start = 0;
  int32_t end = text.GetLength();
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (start < end && space(text[start])) ++start;
  while (end > start && space(text[end - 1])) --end;
  return text.Mid(start, end - start);
}

CReader_Menu* ToolsMenu(CReader_UIManager* ui) {
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* tools = bar ? bar->FindItem(kToolsMenu, false) : nullptr;
  return tools ? tools->GetSubMenu() : nullptr;
}

}  // namespace selecttextmodule

using namespace selecttextmodule;

void CReader_SelectTextCaptionListener::OnUILanguageChanged() { module_->ApplyTexts(); }
void CReader_SelectTextCaptionListener::OnBeforeShowMainWindow() { module_->ApplyTexts(); }
void CReader_SelectTextCaptionListener::OnResetToolbars() { module_->ApplyTexts(); }

CReader_SelectTextModule* Reader_GetSelectTextModule() { return g_module; }

CReader_Module* Reader_CreateSelectTextModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_SelectTextModule(instance, app);
}

CReader_SelectTextModule::CReader_SelectTextModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(selecttext_pack()) {
  g_module = this;
  pack_ = CReader_ResourcePack::Create(&res_data_);
  Reader_SetTextSelectionFactory(MakeTextSelection);
  Reader_SetTextSelectToolLookup(LookUpTextSelectTool);
  Reader_SetTextSearcherFactory(MakeTextSearcher);
  if (!app_) return;
  if (CReader_ProfStore* store = app_->GetDeploymentStore()) {
    bool disabled = false;
    if (store->GetBool(u"Preferences", u"DisableInternetSearch", u"Preferences", u"InternetSearch",
                       "Disable", &disabled))
      search_disabled_ = disabled;
  }
  search_ = std::make_unique<CReader_InternetSearch>(app_, &prefs_, pack_);
  app_->SetTransientWindow(static_cast<IReader_SelectionPopup*>(search_.get()));
  page_ = std::make_unique<CReader_InternetSearchPage>(this);
  provider_ = std::make_unique<CReader_InternetSearchPageProvider>(page_.get());
  app_->RegisterPreferencePage(provider_.get());
  prefs_.Load(app_->GetSettingsStore(), HasAskButton());
  if (pack_) {
    tool_image_ = Reader_LoadPngPackageWhenUsed(
        pack_, app_->IsTabbedToolbarMode() ? kImageTabbedButton : kImageButton);
    menu_image_ = Reader_LoadPngPackageWhenUsed(pack_, kImageMenu);
    ask_image_ = Reader_LoadPngPackageWhenUsed(
        pack_, app_->IsTabbedToolbarMode() ? kImageTabbedAsk : kImageAsk);
  }
  AddAskButton();
  tool_ = std::make_unique<CReader_SelectTextAppTool>();
  AddToolButton();
  AddToolMenuItem();
  app_->RegisterTool(tool_.get());
  captions_ = std::make_unique<CReader_SelectTextCaptionListener>(this);
  app_->RegisterAppEventHandler(captions_.get());
}

CReader_SelectTextModule::~CReader_SelectTextModule() {
  if (app_) {
    SavePrefs();
    app_->UnregisterAppEventHandler(captions_.get());
    // The application has no way to forget a tool: shutdown empties its
    // list before the modules go; the current-tool pointer may remain.
    if (Reader_GetCurrentToolPointer() == tool_.get()) Reader_SetCurrentToolPointer(nullptr);
    app_->UnregisterPreferencePage(provider_.get());
    if (search_ && app_->GetTransientWindow() ==
                       static_cast<void*>(static_cast<IReader_SelectionPopup*>(search_.get())))
      app_->SetTransientWindow(nullptr);
  }
  Reader_SetTextSearcherFactory(nullptr);
  Reader_SetTextSelectToolLookup(nullptr);
  Reader_SetTextSelectionFactory(nullptr);
  tool_.reset();
  page_.reset();
  provider_.reset();
  search_.reset();
  captions_.reset();
  tool_image_.reset();
  menu_image_.reset();
  ask_image_.reset();
  if (pack_) pack_->Release();
  if (g_module == this) g_module = nullptr;
}

bool CReader_SelectTextModule::IsChineseSimplified() const {
  return app_ && app_->IsChineseSimplifiedUI();
}

CKL_WideString CReader_SelectTextModule::LoadText(uint32_t id) const {
  return app_ && pack_ ? app_->LoadStringFrom(pack_, id) : CKL_WideString();
}

void CReader_SelectTextModule::SavePrefs() {
  if (app_) prefs_.Save(app_->GetSettingsStore(), HasAskButton());
}

void CReader_SelectTextModule::AddAskButton() {
  if (!HasAskButton()) return;
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(kFindToolbar, nullptr) : nullptr;
  if (!toolbar) return;
  CReader_ToolButtonDesc desc;
  desc.name = kAskButton;
  if (app_->IsTabbedToolbarMode())
    desc.large_icon = ask_image_.get();
  else
    desc.normal_icon = ask_image_.get();
  CReader_ToolButton* button = toolbar->AddButton(&desc, toolbar->IndexOfButtonByName(kFindEdit));
  if (!button) return;
  button->SetClientData(this, nullptr);
  button->SetExecuteProc(OnAskTool);
  button->SetComputeEnabledProc(AlwaysOne);
  button->SetComputeMarkedProc(AlwaysZero);
  button->SetLabel(LoadText(kTextAskCaption));
  button->SetTooltip(LoadText(kTextAskTooltip));
  UpdateAskButton();
}

void CReader_SelectTextModule::UpdateAskButton() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(kFindToolbar, nullptr) : nullptr;
  if (!toolbar || !toolbar->FindButtonByName(kAskButton)) return;
  toolbar->HideButtonByName(kAskButton, prefs_.hide_ask_button == 1 ? 1 : 0);
}

void CReader_SelectTextModule::AddToolButton() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Toolbar* toolbar = ui ? ui->FindToolbar(kBasicToolbar, nullptr) : nullptr;
  if (!toolbar) return;
  CReader_ToolButtonDesc desc;
  desc.name = kName;
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  if (tabbed)
    desc.large_icon = tool_image_.get();
  else
    desc.normal_icon = tool_image_.get();
  desc.small_icon = menu_image_.get();
  int32_t index = toolbar->IndexOfButtonByName(kFullSearch);
  if (tabbed && index >= 0) index -= 1;
  CReader_ToolButton* button = toolbar->AddButton(&desc, index);
  if (!button) return;
  button->SetClientData(this, nullptr);
  button->SetExecuteProc(OnSelectTool);
  button->SetComputeEnabledProc(CanSelectTool);
  button->SetComputeMarkedProc(IsToolCurrent);
  button->SetTooltip(LoadText(kTextToolTip));
  button->SetLabel(LoadText(kTextToolCaption));
}

void CReader_SelectTextModule::AddToolMenuItem() {
  CReader_UIManager* ui = app_->GetUIManager();
  CReader_Menu* tools = ToolsMenu(ui);
  const int32_t hand = tools ? tools->IndexOfItemByName(kHandItem) : -1;
  if (hand < 0) return;
  CReader_CommandDesc desc;
  desc.name = kName;
  desc.caption = LoadText(kTextMenuCaption);
  desc.tooltip = LoadText(kTextToolTip);
  desc.bitmap = menu_image_.get();
  CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
  if (!item) return;
  item->SetClientData(this, nullptr);
  item->SetExecuteProc(OnSelectTool);
  item->SetComputeEnabledProc(CanSelectTool);
  item->SetComputeMarkedProc(IsToolCurrent);
  if (!tools->AddItem(item, hand + 1, 1)) delete item;
}

void CReader_SelectTextModule::ApplyTexts() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  if (!ui) return;
  if (CReader_Toolbar* toolbar = ui->FindToolbar(kBasicToolbar, nullptr)) {
    if (CReader_ToolButton* button = toolbar->FindButtonByName(kName)) {
      button->SetTooltip(LoadText(kTextButtonTooltip));
      button->SetLabel(LoadText(kTextToolCaption));
    }
  }
  if (CReader_Menu* tools = ToolsMenu(ui)) {
    if (CReader_MenuItem* item = tools->FindItemByName(kName)) {
      item->SetTitle(LoadText(kTextMenuCaption));
      item->SetTooltip(LoadText(kTextToolTip));
    }
  }
  if (CReader_Toolbar* find = ui->FindToolbar(kFindToolbar, nullptr)) {
    if (CReader_ToolButton* button = find->FindButtonByName(kAskButton)) {
      button->SetLabel(LoadText(kTextAskCaption));
      button->SetTooltip(LoadText(kTextAskTooltip));
    }
  }
}

int CReader_SelectTextModule::OnSelectTool(void* data) {
  auto* self = static_cast<CReader_SelectTextModule*>(data);
  if (self && self->app_ && self->tool_) self->app_->SetCurrentTool(self->tool_.get(), 0, 1);
  return 0;
}

int CReader_SelectTextModule::CanSelectTool(void* data) {
  auto* self = static_cast<CReader_SelectTextModule*>(data);
  return self ? CReader_SelectTextAppTool::IsAvailable(self->app_) : 0;
}

int CReader_SelectTextModule::IsToolCurrent(void* data) {
  auto* self = static_cast<CReader_SelectTextModule*>(data);
  return self && self->app_ && self->tool_ && self->app_->GetCurrentTool() == self->tool_.get() ? 1
                                                                                                : 0;
}

int CReader_SelectTextModule::OnAskTool(void* data) {
  auto* self = static_cast<CReader_SelectTextModule*>(data);
  CReader_UIManager* ui = self && self->app_ ? self->app_->GetUIManager() : nullptr;
  CReader_Toolbar* find = ui ? ui->FindToolbar(kFindToolbar, nullptr) : nullptr;
  CReader_ToolButton* edit = find ? find->FindButtonByName(kFindEdit) : nullptr;
  const CKL_WideString text = edit ? TrimSpaces(edit->GetEditText()) : CKL_WideString();
  if (text.IsEmpty()) {
    if (ui)
      ui->MessageBox(self->LoadText(kTextEmptySearch), kInformationIcon, CKL_WideString(), nullptr,
                     0, nullptr);
    return 0;
  }
  if (CReader_TextDragTarget* target = Reader_GetTextDragTarget(self->app_))
    target->AcceptText(text);
  return 0;
}
