// The built-in module "FileAttachmentAnnot": the handler of file
// attachment annotations, the tool that pins a file to a page and the tool
// that attaches one to the document, their items in the "Comments" and
// "Edit" menus (and buttons on the tabbed toolbar's tabs), the Icon
// Setting page, the "Attachments" panel with its notification object and
// listeners, and the private folder opened attachments are copied into,
// removed with the module.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTMODULE_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTMODULE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_widestring.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/types/attachment/creader_attachmentsnotify.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_AttachFileTool;
class CReader_AttachmentAnnotListener;
class CReader_AttachmentDocListener;
class CReader_AttachmentIconPage;
class CReader_AttachmentsPanel;
class CReader_FileAttachmentHandler;
class CReader_FileAttachmentModule;
class CReader_FileAttachmentTool;
class CReader_ResourcePack;

// The module's texts of its menu items and buttons.
enum : uint32_t {
  kAttachTextCommentsItem = 23701,
  kAttachTextCommentsHelp = 23702,
  kAttachTextEditItem = 23703,
  kAttachTextEditHelp = 23704,
  kAttachTextAttachFile = 23718,
};

// Re-texts the module's items and the panel once the menus are built.
class CReader_AttachmentAppListener : public CReader_AppEventHandler {
 public:
  explicit CReader_AttachmentAppListener(CReader_FileAttachmentModule* module) : module_(module) {}
  void OnUILanguageChanged() override;
  // Modules still all exist here, not when they are released.
  void OnAppShutdown() override;

 private:
  CReader_FileAttachmentModule* module_;
};

class CReader_FileAttachmentModule : public CReader_Module, public IReader_FileAttachmentModule {
 public:
  // Builds and registers everything; without the module's resource pack
  // only the comments listener is made. Borrowed: app outlives the module
  // (may be null: nothing is made).
  CReader_FileAttachmentModule(HINSTANCE instance, CReader_App* app);
  // Also removes the folder of opened attachments.
  ~CReader_FileAttachmentModule() override;
  CReader_FileAttachmentModule(const CReader_FileAttachmentModule&) = delete;
  CReader_FileAttachmentModule& operator=(const CReader_FileAttachmentModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kFileAttachmentModuleName; }

  // Borrowed: valid while the module lives; null when not made.
  CReader_AttachmentsPanel* GetAttachmentsPanel() override;
  CReader_AttachmentsNotify* GetAttachmentsNotify() override;
  CReader_AttachmentDocListener* GetDocListener() const { return doc_listener_.get(); }
  // The holder whose address each attachment annotation keeps; it points
  // at the notification object.
  CReader_AttachmentsNotify* const* GetHolder() const { return holder_.get(); }
  CReader_FileAttachmentHandler* GetHandler() const { return handler_.get(); }
  CReader_FileAttachmentTool* GetTool() const { return tool_.get(); }
  CReader_AttachFileTool* GetAttachFileTool() const { return attach_tool_.get(); }
  CReader_AttachmentIconPage* GetIconPage() const { return icon_page_.get(); }

  // The texts of the items and buttons from the current language, then
  // the panel's.
  void RefreshTexts();
  // Takes the module's listener back from the comments module while that
  // module is certain to exist.
  void LeaveCommentsModule();

  // The folder of opened attachments: the private temporary folder's
  // "$yrd_/"; empty when there is none.
  static CKL_WideString GetOpenedFolder();
  // Removes folder and everything in it when it is, or lies inside, the
  // folder of opened attachments (other paths are left alone). Symbolic
  // links are deleted as links and never followed; entries that cannot be
  // deleted are left.
  static void RemoveFolderTree(const CKL_WideString& folder);
  // A folder this run made for an opened attachment's copy. The module's
  // release removes these, and the folder of opened attachments once it is
  // empty: another reader of the same user keeps its own copies there.
  void NoteOpenedCopyFolder(const CKL_WideString& folder) {
    opened_copy_folders_.push_back(folder);
  }

  // The items' and buttons' procedures (data: their command record).
  static int OnItemCommand(void* data);
  static int CanUseItem(void* data);
  static int IsItemCurrent(void* data);

 private:
  class CommentListener;

  void AddMenuItemsAndButtons(CReader_ResourcePack* pack);
  CKL_WideString LoadText(uint32_t id) const;

  HINSTANCE instance_;
  CReader_App* app_;
  std::unique_ptr<CReader_AttachmentIconPage> icon_page_;
  std::unique_ptr<CReader_FileAttachmentTool> tool_;
  std::unique_ptr<CReader_FileAttachmentHandler> handler_;
  std::unique_ptr<CKL_DIBSource> comments_image_;
  std::unique_ptr<CReader_AttachFileTool> attach_tool_;
  std::unique_ptr<CKL_DIBSource> edit_image_;
  std::unique_ptr<CKL_DIBSource> comments_button_image_;
  std::unique_ptr<CKL_DIBSource> edit_button_image_;
  std::unique_ptr<CommentListener> comment_listener_;
  std::unique_ptr<CReader_AttachmentAppListener> app_listener_;
  std::unique_ptr<CReader_AttachmentsNotify> notify_;
  std::unique_ptr<CReader_AttachmentsPanel> panel_;
  std::unique_ptr<CReader_AttachmentDocListener> doc_listener_;
  std::unique_ptr<CReader_AttachmentAnnotListener> annot_listener_;
  std::unique_ptr<CReader_AttachmentsNotify*> holder_;
  std::vector<CKL_WideString> opened_copy_folders_;
};

// The factory entry of the module table. Returns an owned module (the
// application releases it), null when out of memory.
CReader_Module* Reader_CreateFileAttachmentModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the registered module, or null.
CReader_FileAttachmentModule* Reader_FindFileAttachmentModule(IReader_App* app);

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_FILEATTACHMENTMODULE_H_
