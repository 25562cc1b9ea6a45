// The "Attachments" panel of the navigation pane: one list per document of
// every attached file, the file attachment annotations of all pages and the
// document's EmbeddedFiles entries, under a strip of six buttons (Open,
// Save, Add, Delete, Edit Description, Settings). A document's list is
// filled the first time its view is shown; afterwards only
// CReader_AttachmentsNotify changes it.
#ifndef MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTSPANEL_H_
#define MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTSPANEL_H_

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/objects/application/creader_navpanel.h"
#include "base/ckl_widestring.h"
#include "markup/base/panels/creader_listpanelview.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CPDF_Dictionary;
class CReader_App;
class CReader_AttachmentDocListener;
class CReader_AttachmentsNotify;
class CReader_AttachmentsPanel;
class IReader_Document;

inline constexpr char kAttachmentsPanelCommand[] = "ShowHideFileAttachment";

// The panel's control ids and texts.
enum : uint32_t {
  kAttachButtonOpen = 23601,
  kAttachButtonSave = 23602,
  kAttachButtonAdd = 23603,
  kAttachButtonDelete = 23604,
  kAttachButtonDescribe = 23605,
  kAttachButtonSettings = 23606,
  kAttachStringTitle = 23510,
  kAttachStringFirstCaption = 23511,  // 23511-23516, one per button
  kAttachStringFirstColumn = 23517,   // 23517-23521, one per column
  kAttachStringUnknown = 23522,
  kAttachStringAttachmentsTab = 23523,
  kAttachStringPage = 23524,
  kAttachStringTooltip = 23705,
  kAttachStringProgress = 23716,
  kAttachStringMenu = 23719,
  kAttachImageFirstButton = 23504,  // 23504-23509, one per button
  kAttachImagePanel = 23503,
  kAttachImagePanelTabbed = 23713,
};

// Hung on each row of the list; freed by the list callback when the row
// goes.
struct CReader_AttachmentRowData {
  // Borrowed from the document: the annotation dictionary (annotation
  // rows) or the file specification dictionary (document rows).
  CPDF_Dictionary* object = nullptr;
  int32_t page_index = 0;
  int32_t is_annot = 0;
};

// Borrowed: the row's data, or null.
inline CReader_AttachmentRowData* Reader_AttachmentRowData(CReader_ListPanelRow* row) {
  return row ? static_cast<CReader_AttachmentRowData*>(row->GetData()) : nullptr;
}

class CReader_AttachmentRowFiller {
 public:
  // Borrowed: app may be null (the fixed texts are then English).
  explicit CReader_AttachmentRowFiller(CReader_App* app) : app_(app) {}
  // Writes the five cells and attaches new row data (freeing the row's
  // previous data). For an annotation object the file specification is its
  // "FS"; without one the row is left as it is. Never fails.
  void FillRow(CReader_ListPanelRow* row, CPDF_Dictionary* object, int32_t page_index,
               int32_t is_annot);

 private:
  CReader_App* app_;
};

// Fills one document's list once.
class CReader_AttachmentLoader : public CReader_ListPanelLoader {
 public:
  CReader_AttachmentLoader(CReader_App* app, CReader_AttachmentsPanel* panel,
                           CPDF_Document* document)
      : app_(app), panel_(panel), document_(document) {}
  void SetView(CReader_ListPanelView* view) { view_ = view; }
  CReader_ListPanelView* GetView() const { return view_; }
  void Load(CReader_ListPanelView* view) override;
  int32_t IsLoaded() const { return loaded_; }

 private:
  CReader_App* app_;
  CReader_AttachmentsPanel* panel_;
  CPDF_Document* document_;
  CReader_ListPanelView* view_ = nullptr;
  int32_t loaded_ = 0;
};

class CReader_AttachmentListCallback : public CReader_ListPanelCallbacks {
 public:
  explicit CReader_AttachmentListCallback(CReader_AttachmentsPanel* panel) : panel_(panel) {}
  void SelectionChanged(CReader_ListPanelRow* row) override;
  void RowActivated(CReader_ListPanelRow* row) override;
  void ItemChanged(CReader_ListPanelRow* /*row*/) override {}
  void RowRemoved(CReader_ListPanelRow* row) override;

 private:
  CReader_AttachmentsPanel* panel_;
};

class CReader_AttachmentsPanel : public CReader_NavPanel {
 public:
  // Borrowed: app outlives the panel.
  explicit CReader_AttachmentsPanel(CReader_App* app);
  ~CReader_AttachmentsPanel() override;
  CReader_AttachmentsPanel(const CReader_AttachmentsPanel&) = delete;
  CReader_AttachmentsPanel& operator=(const CReader_AttachmentsPanel&) = delete;

  // Borrowed, set by the panel's owner before the first view; either may
  // stay null (the commands then skip what needs them).
  void SetNotify(CReader_AttachmentsNotify* notify) { notify_ = notify; }
  CReader_AttachmentsNotify* GetNotify() const { return notify_; }
  void SetDocListener(CReader_AttachmentDocListener* listener) { doc_listener_ = listener; }
  CReader_AttachmentDocListener* GetDocListener() const { return doc_listener_; }
  CReader_App* GetApp() const { return app_; }

  // CReader_NavPanel.
  CKL_ByteString GetCommandName() override { return kAttachmentsPanelCommand; }
  CKL_WideString GetTitle() override { return title_; }
  CKL_WideString GetMenuText() override;
  CKL_WideString GetTooltip() override { return tooltip_; }
  // The list view, empty until shown; its buttons and columns are made
  // when it is first shown or handed out by any of the calls below (the
  // entry points, GetActiveView, GetView, Retext), so that every caller
  // gets it whole. Null when its window cannot be made.
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) override;
  // The list acts on neither a page nor a rotation: a view not built yet
  // stays so.
  CReader_NavPanelView* FindViewToSync(CPDF_Document* document, HWND page_window) override {
    return FindView(document, page_window);
  }
  void RemovePanelView(CPDF_Document* document, HWND page_window) override;
  void ActivatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* LookupPanelView(CPDF_Document* document) override;
  bool MakesViewsOnDemand() override { return true; }
  UINT ViewControlId() const override;
  CKL_Bitmap* GetLargeIcon() override;
  CKL_Bitmap* GetSmallIcon() override;

  // Borrowed: the document's active view, or null.
  CReader_ListPanelView* GetActiveView(CPDF_Document* document);
  CReader_AttachmentLoader* GetLoader(CPDF_Document* document);
  int32_t CountViews();
  CReader_ListPanelView* GetView(int32_t index) const;
  // The document last given to CreatePanelView or ActivatePanelView.
  CPDF_Document* GetCurrentDocument();
  // Borrowed: the application document of a core document, or null.
  IReader_Document* FindDocument(CPDF_Document* document) const;

  // Texts again after the menus are built: buttons, columns, title,
  // tooltip, then every row.
  void Retext();

  // The commands, on a row of the document's list.
  void OpenRow(IReader_Document* document, CReader_ListPanelRow* row);
  // Opens the file specification of document's attachment (object: the
  // annotation dictionary or spec itself): an opened copy already in the
  // viewer is activated; a PDF opened anew is recorded as opened from it.
  void OpenAttachment(IReader_Document* document, CPDF_Dictionary* spec, int32_t is_annot,
                      CPDF_Dictionary* object, int32_t page_index);
  void SaveRow(IReader_Document* document, CReader_ListPanelRow* row);
  void DeleteRow(IReader_Document* document, CReader_ListPanelRow* row);
  void DescribeRow(IReader_Document* document, CReader_ListPanelRow* row);
  void ShowSecuritySettings();
  // The button's command on the active document's selected row.
  void RunButton(uint32_t control_id);

 private:
  CReader_App* app_;
  CPDF_Document* current_ = nullptr;
  CReader_AttachmentsNotify* notify_ = nullptr;
  CReader_AttachmentDocListener* doc_listener_ = nullptr;
  std::unique_ptr<CReader_AttachmentListCallback> callback_;
  std::vector<std::unique_ptr<CReader_ListPanelView>> views_;
  std::map<CPDF_Document*, CReader_ListPanelView*> active_;
  std::map<CPDF_Document*, std::unique_ptr<CReader_AttachmentLoader>> loaders_;
  HFONT ButtonFont();
  // The buttons and columns of a view (its inside builder).
  void BuildInside(CReader_ListPanelView* view);
  // The view as made, whole or not.
  CReader_ListPanelView* FindView(CPDF_Document* document, HWND page_window) const;

  CKL_WideString title_;
  CKL_WideString tooltip_;
  HFONT font_ = nullptr;
  std::unique_ptr<CKL_Bitmap> icon_;
  std::unique_ptr<CKL_Bitmap> tabbed_icon_;
  std::vector<std::unique_ptr<CKL_DIBSource>> button_images_;
};

// Adds a file chosen in the open dialog to the panel's current document as
// a document attachment, with its row and undo step.
void Reader_AddDocumentAttachment(CReader_AttachmentsPanel* panel);
// The same for the document given (null: nothing happens).
void Reader_AddDocumentAttachmentTo(CReader_AttachmentsPanel* panel, IReader_Document* document);
// The open (open set) or save dialog over OPENFILENAMEW; the chosen path,
// or empty when cancelled.
CKL_WideString Reader_ChooseFile(bool open, HWND owner, const CKL_WideString& filter,
                                 const CKL_WideString& initial_name,
                                 const CKL_WideString& default_extension);
// From the last "." to the end, with the dot; empty without a dot.
CKL_WideString Reader_GetFileExtension(const CKL_WideString& name);

#endif  // MARKUP_TYPES_ATTACHMENT_CREADER_ATTACHMENTSPANEL_H_
