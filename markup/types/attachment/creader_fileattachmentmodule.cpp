#include "markup/types/attachment/creader_fileattachmentmodule.h"

#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/reader_modulelookup.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_pdfdoc.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/kl_file.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/types/attachment/creader_attachfiletool.h"
#include "markup/types/attachment/creader_attachmentdoclistener.h"
#include "markup/types/attachment/creader_attachmenticonpage.h"
#include "markup/types/attachment/creader_attachmentspanel.h"
#include "markup/types/attachment/creader_fileattachmenthandler.h"
#include "markup/types/attachment/creader_fileattachmenttool.h"
#include "markup/types/attachment/reader_attachmentstrings.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/shell/shell_api.h"

namespace attachment_module_detail {

namespace fs = std::filesystem;

constexpr char kCommentsItemName[] = "File Attachment";
constexpr char kEditItemName[] = "AddFileAttachment";
constexpr char kCommentsTab[] = "Comments";
constexpr char kEditTab[] = "Edit";

enum : uint32_t {
  kImageEditItem = 23501,
  kImageCommentsItem = 23502,
  kImageEditButton = 23711,
  kImageCommentsButton = 23712,
  kImageCommentsItemTabbed = 23719,
  kImageEditItemTabbed = 23720,
};

// The tabbed tabs' places: a separator, then the button after it.
constexpr int32_t kCommentsTabSeparator = 0;
constexpr int32_t kEditTabSeparator = 14;

// The nesting a removal walks at most; the folder's own copies are two
// levels deep.
constexpr int kMaxFolderDepth = 64;

// The client data of an item or button. The handler is set for the
// Comments entries, whose enable test is the handler's document test.
struct ItemCommand {
  CReader_App* app;
  CReader_Tool* tool;
  CReader_FileAttachmentHandler* handler;
};

void FreeItemCommand(void* data) { delete static_cast<ItemCommand*>(data); }

// The command's tool while the module still has it.
CReader_Tool* LiveTool(const ItemCommand* command) {
  if (!command || !command->app || !command->tool) return nullptr;
  CReader_FileAttachmentModule* module = Reader_FindFileAttachmentModule(command->app);
  if (!module) return nullptr;
  if (command->tool == module->GetTool() || command->tool == module->GetAttachFileTool())
    return command->tool;
  return nullptr;
}

CReader_Menu* CommentsMenu(CReader_App* app) {
  IReader_CommentsHost* host = Reader_GetCommentsHost(app);
  IReader_MenuItem* item = host ? host->GetCommentsMenu() : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

CReader_Menu* EditMenu(CReader_App* app) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  CReader_MenuItem* item = bar ? bar->FindItem(kEditTab, false) : nullptr;
  return item ? item->GetSubMenu() : nullptr;
}

// The tab of the tabbed toolbar: the toolbar of that name while the
// program shows the tabbed layout, else none.
CReader_Toolbar* Tab(CReader_App* app, const char* name) {
  if (!app || !app->IsTabbedToolbarMode()) return nullptr;
  CReader_UIManager* ui = app->GetUIManager();
  return ui ? ui->FindToolbar(name, nullptr) : nullptr;
}

// Empty for a path that names no file; carried bytes go back as they were.
fs::path PathOf(const CKL_WideString& text) {
  CKL_ByteString bytes;
  if (!KL_SystemFileName(text, &bytes)) return {};
  std::string path(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
  for (char& c : path)
    if (c == '\\') c = '/';
  // Without its trailing separator, so that paths compare by their names.
  fs::path out = fs::path(path).lexically_normal();
  if (!out.has_filename() && out.has_parent_path()) out = out.parent_path();
  return out;
}

// Deletes what lies in folder, then folder; a link is removed as a link.
void RemoveTree(const fs::path& folder, int depth) {
  std::error_code ignored;
  const fs::file_status status = fs::symlink_status(folder, ignored);
  if (fs::is_symlink(status) || !fs::is_directory(status) || depth > kMaxFolderDepth) {
    if (fs::exists(status) || fs::is_symlink(status)) fs::remove(folder, ignored);
    return;
  }
  // A folder without the owner's rights keeps its entries: they are given
  // back first, as the entry's attributes are set to normal.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add | fs::perm_options::nofollow,
                  ignored);
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(folder, ignored), end; !ignored && it != end;
       it.increment(ignored))
    entries.push_back(it->path());
  for (const fs::path& entry : entries) {
    std::error_code error;
    const fs::file_status entry_status = fs::symlink_status(entry, error);
    if (error) continue;
    if (fs::is_directory(entry_status))
      RemoveTree(entry, depth + 1);
    else
      fs::remove(entry, error);
  }
  std::error_code error;
  fs::remove(folder, error);
}

}  // namespace attachment_module_detail

namespace d_fam = attachment_module_detail;

// -- The comments module's listener -------------------------------------------

class CReader_FileAttachmentModule::CommentListener : public CReader_CommentListener {
 public:
  explicit CommentListener(CReader_FileAttachmentModule* module) : module_(module) {}
  void OnAttachmentCreated(CReader_Annot* annot) override {
    if (CReader_AttachmentsNotify* notify = module_->GetAttachmentsNotify())
      notify->AddAnnotRow(annot);
  }

 private:
  CReader_FileAttachmentModule* module_;
};

void CReader_AttachmentAppListener::OnUILanguageChanged() { module_->RefreshTexts(); }

void CReader_AttachmentAppListener::OnAppShutdown() { module_->LeaveCommentsModule(); }

// -- The module ------------------------------------------------------------------

CReader_FileAttachmentModule::CReader_FileAttachmentModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app) {
  if (!app_) return;
  comment_listener_ = std::make_unique<CommentListener>(this);
  if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_))
    if (CReader_CommentListenerList* list = host->GetListenerList())
      list->AddListener(comment_listener_.get());
  // Registered first so that its shutdown notice, which takes the comments
  // listener back, comes whatever else is made.
  app_listener_ = std::make_unique<CReader_AttachmentAppListener>(this);
  app_->RegisterAppEventHandler(app_listener_.get());

  CReader_AttachmentPackScope scope;
  CReader_ResourcePack* pack = scope.pack();
  if (!pack) return;

  handler_ = std::make_unique<CReader_FileAttachmentHandler>(app_);
  if (CReader_AnnotHandlerMgr* handlers = Reader_GetAnnotHandlerMgr(app_))
    handlers->RegisterHandler(handler_.get());

  icon_page_ = std::make_unique<CReader_AttachmentIconPage>(app_, nullptr);
  if (CReader_PropertyBox* box = Reader_GetPropertyBox(app_)) box->AddPage(icon_page_.get());

  tool_ = std::make_unique<CReader_FileAttachmentTool>(app_);
  app_->RegisterTool(tool_.get());
  attach_tool_ = std::make_unique<CReader_AttachFileTool>(app_);
  app_->RegisterTool(attach_tool_.get());

  AddMenuItemsAndButtons(pack);

  panel_ = std::make_unique<CReader_AttachmentsPanel>(app_);
  app_->RegisterToolWithCommand(panel_.get());

  notify_ = std::make_unique<CReader_AttachmentsNotify>(app_, panel_.get());
  handler_->SetNotify(notify_.get());
  panel_->SetNotify(notify_.get());

  doc_listener_ = std::make_unique<CReader_AttachmentDocListener>(app_, notify_.get());
  app_->RegisterDocEventHandler(doc_listener_.get());
  panel_->SetDocListener(doc_listener_.get());
  annot_listener_ = std::make_unique<CReader_AttachmentAnnotListener>(notify_.get());
  app_->RegisterDocChangeListener(annot_listener_.get());

  holder_ = std::make_unique<CReader_AttachmentsNotify*>(notify_.get());
  handler_->SetHolder(holder_.get());
}

CReader_FileAttachmentModule::~CReader_FileAttachmentModule() {
  if (app_) {
    // While the application releases its modules, others may be gone
    // already: the shutdown notice before took the listener back, so this
    // finds nothing left to do then.
    LeaveCommentsModule();
    if (doc_listener_) app_->UnregisterDocEventHandler(doc_listener_.get());
    if (app_listener_) app_->UnregisterAppEventHandler(app_listener_.get());
    if (annot_listener_) app_->UnregisterDocChangeListener(annot_listener_.get());
    // The application cannot forget a tool: what must not stay behind is
    // the current-tool pointer.
    for (CReader_Tool* tool :
         {static_cast<CReader_Tool*>(tool_.get()), static_cast<CReader_Tool*>(attach_tool_.get())})
      if (tool && Reader_GetCurrentToolPointer() == tool) Reader_SetCurrentToolPointer(nullptr);
  }
  comment_listener_.reset();
  comments_image_.reset();
  edit_image_.reset();
  comments_button_image_.reset();
  edit_button_image_.reset();
  handler_.reset();
  tool_.reset();
  attach_tool_.reset();
  panel_.reset();
  notify_.reset();
  doc_listener_.reset();
  app_listener_.reset();
  annot_listener_.reset();
  holder_.reset();
  if (icon_page_ && icon_page_->m_hWnd && ::IsWindow(icon_page_->m_hWnd))
    icon_page_->DestroyWindow();
  icon_page_.reset();
  if (app_) {
    for (const CKL_WideString& folder : opened_copy_folders_) RemoveFolderTree(folder);
    const CKL_WideString opened = GetOpenedFolder();
    if (!opened.IsEmpty()) RemoveDirectoryW(opened);  // only when empty
  }
  opened_copy_folders_.clear();
}

void CReader_FileAttachmentModule::LeaveCommentsModule() {
  if (!comment_listener_ || !app_) return;
  if (IReader_CommentsHost* host = Reader_GetCommentsHost(app_))
    if (CReader_CommentListenerList* list = host->GetListenerList())
      list->RemoveListener(comment_listener_.get());
  comment_listener_.reset();
}

CReader_AttachmentsPanel* CReader_FileAttachmentModule::GetAttachmentsPanel() {
  return panel_.get();
}

CReader_AttachmentsNotify* CReader_FileAttachmentModule::GetAttachmentsNotify() {
  return notify_.get();
}

CKL_WideString CReader_FileAttachmentModule::LoadText(uint32_t id) const {
  return Reader_LoadAttachmentString(app_, id);
}

void CReader_FileAttachmentModule::AddMenuItemsAndButtons(CReader_ResourcePack* pack) {
  namespace d = attachment_module_detail;
  CReader_UIManager* ui = app_->GetUIManager();
  if (!ui) return;
  const bool tabbed = app_->IsTabbedToolbarMode() != 0;
  auto load = [pack](uint32_t id) { return Reader_LoadPngPackageWhenUsed(pack, id); };
  comments_image_ = load(tabbed ? d::kImageCommentsItemTabbed : d::kImageCommentsItem);
  edit_image_ = load(tabbed ? d::kImageEditItemTabbed : d::kImageEditItem);

  struct Entry {
    CReader_Menu* menu;
    const char* name;
    CKL_DIBSource* bitmap;
    uint32_t help;
    CReader_Tool* tool;
    CReader_FileAttachmentHandler* handler;
  };
  const Entry entries[] = {
      {d::CommentsMenu(app_), d::kCommentsItemName, comments_image_.get(), kAttachTextCommentsHelp,
       tool_.get(), handler_.get()},
      {d::EditMenu(app_), d::kEditItemName, edit_image_.get(), kAttachTextEditHelp,
       attach_tool_.get(), nullptr},
  };
  for (const Entry& entry : entries) {
    if (!entry.menu) continue;
    CReader_CommandDesc desc;
    desc.name = entry.name;
    desc.caption = LoadText(kAttachTextAttachFile);
    desc.tooltip = LoadText(entry.help);
    desc.bitmap = entry.bitmap;
    CReader_MenuItem* item = ui->NewMenuItem(desc, nullptr, 1);
    if (!item) continue;
    item->SetClientData(new d::ItemCommand{app_, entry.tool, entry.handler}, d::FreeItemCommand);
    item->SetExecuteProc(OnItemCommand);
    item->SetComputeEnabledProc(CanUseItem);
    item->SetComputeMarkedProc(IsItemCurrent);
    if (!entry.menu->AddItem(item, -1, 1)) delete item;
  }

  struct Button {
    const char* tab;
    int32_t separator;
    const char* name;
    uint32_t image;
    uint32_t help;
    CReader_Tool* tool;
    CReader_FileAttachmentHandler* handler;
    std::unique_ptr<CKL_DIBSource>* keep;
  };
  const Button buttons[] = {
      {d::kCommentsTab, d::kCommentsTabSeparator, d::kCommentsItemName, d::kImageCommentsButton,
       kAttachTextCommentsHelp, tool_.get(), handler_.get(), &comments_button_image_},
      {d::kEditTab, d::kEditTabSeparator, d::kEditItemName, d::kImageEditButton,
       kAttachTextEditHelp, attach_tool_.get(), nullptr, &edit_button_image_},
  };
  for (const Button& entry : buttons) {
    CReader_Toolbar* tab = d::Tab(app_, entry.tab);
    if (!tab) continue;
    CReader_ToolButtonDesc separator;
    separator.name = CKL_ByteString(entry.name) + " Separator";
    separator.separator = 1;
    tab->AddButton(&separator, entry.separator);
    *entry.keep = load(entry.image);
    CReader_ToolButtonDesc desc;
    desc.name = entry.name;
    // The 16-pixel picture is the button's only one: the tab scales it.
    desc.normal_icon = entry.keep->get();
    desc.small_icon = entry.keep->get();
    CReader_ToolButton* button = tab->AddButton(&desc, entry.separator + 1);
    if (!button) continue;
    button->SetLabel(LoadText(kAttachTextEditItem));
    button->SetTooltip(LoadText(entry.help));
    button->SetClientData(new d::ItemCommand{app_, entry.tool, entry.handler}, d::FreeItemCommand);
    button->SetExecuteProc(OnItemCommand);
    button->SetComputeEnabledProc(CanUseItem);
    button->SetComputeMarkedProc(IsItemCurrent);
  }
}

void CReader_FileAttachmentModule::RefreshTexts() {
  namespace d = attachment_module_detail;
  if (!app_) return;
  struct Text {
    CReader_Menu* menu;
    const char* tab;
    const char* name;
    uint32_t title;
    uint32_t help;
  };
  const Text texts[] = {
      {d::CommentsMenu(app_), d::kCommentsTab, d::kCommentsItemName, kAttachTextCommentsItem,
       kAttachTextCommentsHelp},
      {d::EditMenu(app_), d::kEditTab, d::kEditItemName, kAttachTextEditItem, kAttachTextEditHelp},
  };
  for (const Text& text : texts) {
    if (CReader_Toolbar* tab = d::Tab(app_, text.tab)) {
      if (CReader_ToolButton* button = tab->FindButtonByName(text.name)) {
        button->SetLabel(LoadText(text.title));
        button->SetTooltip(LoadText(text.help));
      }
    }
    if (CReader_MenuItem* item = text.menu ? text.menu->FindItemByName(text.name) : nullptr) {
      item->SetTitle(LoadText(text.title));
      item->SetTooltip(LoadText(text.help));
    }
  }
  if (panel_) panel_->Retext();
}

int CReader_FileAttachmentModule::OnItemCommand(void* data) {
  auto* command = static_cast<d_fam::ItemCommand*>(data);
  if (CReader_Tool* tool = d_fam::LiveTool(command)) command->app->SetCurrentTool(tool, 1, 0);
  return 0;
}

int CReader_FileAttachmentModule::CanUseItem(void* data) {
  auto* command = static_cast<d_fam::ItemCommand*>(data);
  CReader_Tool* tool = d_fam::LiveTool(command);
  IReader_Document* document = tool ? command->app->GetActiveDocument() : nullptr;
  if (!document || document->GetXFAKind() == CReader_PDFDoc::kDynamicXFA) return 0;
  if (command->handler) return command->handler->CanEdit(document, CKL_ByteString());
  auto* attach = dynamic_cast<CReader_AttachFileTool*>(tool);
  return attach ? attach->IsEnabled() : 0;
}

int CReader_FileAttachmentModule::IsItemCurrent(void* data) {
  auto* command = static_cast<d_fam::ItemCommand*>(data);
  CReader_Tool* tool = d_fam::LiveTool(command);
  return tool && command->app->GetCurrentTool() == tool ? 1 : 0;
}

CKL_WideString CReader_FileAttachmentModule::GetOpenedFolder() {
  std::vector<char16_t> temp(MAX_PATH + 1, 0);
  const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
  if (length == 0 || length >= temp.size()) return CKL_WideString();
  CKL_WideString folder(temp.data());
  folder += u"$yrd_/";
  return folder;
}

void CReader_FileAttachmentModule::RemoveFolderTree(const CKL_WideString& folder) {
  namespace d = attachment_module_detail;
  const CKL_WideString opened = GetOpenedFolder();
  if (opened.IsEmpty() || folder.IsEmpty()) return;
  const d::fs::path base = d::PathOf(opened);
  const d::fs::path target = d::PathOf(folder);
  // Only the folder of opened attachments and what lies in it: a relative
  // path from it that climbs out (or a path elsewhere) is refused.
  const d::fs::path inside = target.lexically_relative(base);
  if (inside.empty() || *inside.begin() == "..") return;
  d::RemoveTree(target, 0);
}

CReader_FileAttachmentModule* Reader_FindFileAttachmentModule(IReader_App* app) {
  return Reader_FindModuleAs<CReader_FileAttachmentModule>(app, kFileAttachmentModuleName);
}

CReader_Module* Reader_CreateFileAttachmentModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_FileAttachmentModule(instance, app);
}
