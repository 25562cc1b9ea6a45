// The bookmark module ("Bookmark Panel"): the "ShowHideBookmarks" page of
// the navigation pane, which shows the document's outline as a tree and
// edits it in place; one panel shared by all frames, one panel view (and
// bookmark window) per document and pane page. The panel routes the
// bookmark commands to the active view of a document and moves outline
// items between parents.
#ifndef TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKPANEL_H_
#define TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKPANEL_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/objects/application/creader_module.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/document/reader_docservices.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_widestring.h"
#include "pdf/interactive/cpdf_bookmarktree.h"

class CBMTreeView;
class CReader_BookmarkAppearancePage;
class CReader_BookmarkPropertySource;
class CKL_Bitmap;
class CPDF_Dictionary;
class CReader_App;
class CReader_BookmarkPanel;
class CReader_BookmarkTreeCtrl;
class CReader_ResourcePack;
class IReader_ResourceData;

inline constexpr char kBookmarkPanelName[] = "ShowHideBookmarks";
inline constexpr char kBookmarkModuleName[] = "Bookmark Panel";
inline constexpr char kBookmarkHandlerName[] = "Bookmark";

enum : uint32_t {
  kBmSmallIcon = 137,
  kBmLargeIcon = 19912,
  kBmPressCursor = 19152,
  kBmTreeImages = 19100,
  kBmAppearanceDialog = 19201,
  kBmColorPickerDialog = 19203,
  kBmTextSetDestQuestion = 19800,
  kBmTextPropertiesTitle = 19801,
  kBmTextNoColor = 19802,
  kBmTextOtherColor = 19803,
  kBmTextPlain = 19806,
  kBmTextAppearance = 19810,
  kBmTextAdd = 19850,
  kBmTextGoTo = 19851,
  kBmTextSetDest = 19852,
  kBmTextDelete = 19853,
  kBmTextCut = 19854,
  kBmTextPasteUnder = 19855,
  kBmTextPasteAfter = 19856,
  kBmTextRename = 19857,
  kBmTextRenameDone = 19858,
  kBmTextUseAsDefault = 19859,
  kBmTextProperties = 19860,
  kBmTextPropertiesChanged = 19861,
  kBmTextUntitled = 19880,
  kBmTextTitle = 19882,
  kBmTextTooltip = 19884,
  kBmTextAddTooltip = 19886,
  kBmTextMenu = 19888,
  kBmTextAddMenu = 19889,
  kBmTextUndoMove = 19890,
  kBmTextUndoDelete = 19891,
  kBmTextUndoTitle = 19892,
  kBmTextUndoCreate = 19893,
  kBmTextUndoStyle = 19894,
  kBmTextUndoColor = 19895,
};

// Borrowed: the module's compiled resources.
IReader_ResourceData* Reader_BookmarkResData();
// The shortcut text of a menu item: "Ctrl", "Shift" and "Alt" joined by
// "+", then "+" and the key ("Ctrl+B"); the key alone without modifiers.
CKL_WideString Reader_BookmarkAcceleratorText(int32_t ctrl, int32_t shift, int32_t alt,
                                              int32_t key);
// A text of the module's pack, through the active language first.
CKL_WideString Reader_BookmarkString(CReader_App* app, uint32_t id);

class CReader_BookmarkPanelView : public CReader_NavPanelView {
 public:
  CReader_BookmarkPanelView(CReader_BookmarkPanel* panel, CPDF_Document* document);
  ~CReader_BookmarkPanelView() override;

  int32_t AddBookmark() override;
  int32_t SyncToPageRecord(CReader_SyncToPageRecord record) override;
  int32_t SyncToPage(int32_t page_index) override;
  HWND GetWindow() override;
  int32_t Refresh() override;

  bool Create(CPDF_Document* document, HWND page_window);
  void DestroyWindow();
  HWND GetParentWindow() const { return pageWindow_; }
  void Resize(int32_t width, int32_t height);
  // The whole tree again, then the current mark for the record's page.
  void SyncAfterReload(const CReader_SyncToPageRecord& record, bool by_page);
  void RefreshDict(CPDF_Dictionary* dict);
  void RefreshAll();
  int32_t DeleteSelected();
  CPDF_Dictionary* GetSelectedDict() const;
  bool IsDictShown(const CPDF_Dictionary* dict) const;
  int32_t OnCommand(int32_t command_id, intptr_t argument);

  CPDF_Document* GetDocument() const { return document_; }
  CReader_BookmarkPanel* GetPanel() const { return panel_; }
  CBMTreeView* GetView() const;
  CReader_BookmarkTreeCtrl* GetTree() const;
  bool IsLoaded() const { return loaded_; }

 private:
  CReader_BookmarkPanel* panel_;
  CPDF_Document* document_;
  HWND pageWindow_ = nullptr;
  bool loaded_ = false;
  std::unique_ptr<CBMTreeView> window_;
};

// The "Bookmark" owner of a document's selection: delete, cut and paste of
// the selected bookmark.
class CReader_BookmarkEditHandler : public CReader_SelectionHandler {
 public:
  CReader_BookmarkEditHandler(CReader_App* app, CReader_BookmarkPanel* panel)
      : app_(app), panel_(panel) {}
  CKL_ByteString GetName() override { return kBookmarkHandlerName; }
  int32_t CanDelete(IReader_Document* doc, void* data) override;
  void DeleteSelection(IReader_Document* doc, void* data) override;
  int32_t CanCut(IReader_Document* doc, void* data) override;
  void Cut(IReader_Document* doc, void* data) override;
  int32_t CanPaste(IReader_Document* doc) override;
  void Paste(IReader_Document* doc) override;
  // A title being typed is kept, as Enter keeps it.
  int32_t EndPendingEdit(IReader_Document* doc, void* data) override;

 private:
  CReader_BookmarkPanelView* ViewOf(IReader_Document* doc) const;
  bool HasBoundCaret(IReader_Document* doc) const;
  CReader_App* app_;
  CReader_BookmarkPanel* panel_;
};

// One per application-model document: reaches the tree of the document's
// bookmark window while one is attached, and does nothing otherwise. The
// find commands select and clear through it.
class CReader_BookmarkLink : public CReader_DocService {
 public:
  virtual void SelectOrdered(int32_t index);
  int32_t GetFlag() const { return flag_; }
  int32_t SetFlag(int32_t value) {
    flag_ = value;
    return !value;
  }
  virtual void ClearSelectionIfHighlighted();
  void Attach(CReader_BookmarkTreeCtrl* tree) { treeCtrl_ = tree; }
  // Only when the link still points at this tree.
  void Detach(CReader_BookmarkTreeCtrl* tree) {
    if (treeCtrl_ == tree) treeCtrl_ = nullptr;
  }
  CReader_BookmarkTreeCtrl* GetTree() const { return treeCtrl_; }

 private:
  CReader_BookmarkTreeCtrl* treeCtrl_ = nullptr;
  int32_t flag_ = 0;
};

class CReader_BookmarkPanel : public CReader_NavPanel {
 public:
  explicit CReader_BookmarkPanel(CReader_App* app);
  ~CReader_BookmarkPanel() override;

  void Init(IReader_App* app) override;
  void Exit() override {}
  CKL_ByteString GetCommandName() override { return kBookmarkPanelName; }
  CKL_WideString GetTitle() override;
  CKL_WideString GetMenuText() override;
  CKL_WideString GetTooltip() override;
  CReader_NavPanelView* CreatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* FindPanelView(CPDF_Document* document, HWND page_window) override;
  void RemovePanelView(CPDF_Document* document, HWND page_window) override;
  void ActivatePanelView(CPDF_Document* document, HWND page_window) override;
  CReader_NavPanelView* LookupPanelView(CPDF_Document* document) override;
  bool MakesViewsOnDemand() override { return true; }
  UINT ViewControlId() const override;
  intptr_t GetCurrentObject() override;
  CKL_Bitmap* GetLargeIcon() override;
  CKL_Bitmap* GetSmallIcon() override;

  CReader_App* GetApp() const { return app_; }
  bool UsesExtendedItems() const { return true; }
  void DestroyAllViews();
  bool IsBookmarkShown(const CPDF_Dictionary* dict);
  int32_t OnCommand(CPDF_Document* document, int32_t command_id, intptr_t argument);
  int32_t CommandIdForText(const CKL_WideString& text) const;
  void RegisterCommandText(const CKL_WideString& text, int32_t command_id);
  CKL_WideString TextForCommandId(int32_t command_id) const;

  // Moves an outline item with its subtree (see Reader_MoveOutlineItem);
  // the other views rebuild their trees. False when the outline refuses.
  bool MoveOutlineItem(CPDF_Document* document, CPDF_Dictionary* item, CPDF_Dictionary* new_parent,
                       CPDF_Dictionary* new_previous, CReader_BookmarkPanelView* origin);
  bool HasPanelView(const CReader_BookmarkPanelView* view) const;
  // An edit of the document's outline made through `origin` reaches the
  // document's other views: `dict` alone when given (an item there now),
  // else the whole tree again.
  void RefreshOtherViews(CPDF_Document* document, CReader_BookmarkPanelView* origin,
                         CPDF_Dictionary* dict);
  void MarkDocumentModified(CPDF_Document* document, int32_t value);
  int32_t IsDocumentModified(CPDF_Document* document) const;
  CPDF_Dictionary* GetOutlinesRoot(CPDF_Document* document) const;
  CPDF_Dictionary* FirstChild(CPDF_Document* document, CPDF_Dictionary* item) const;
  CPDF_Dictionary* NextSibling(CPDF_Document* document, CPDF_Dictionary* item) const;
  // The active view of the application's current document, or null.
  CReader_BookmarkPanelView* ActiveViewOfCurrentDocument();
  int32_t CountPanelViews() const { return static_cast<int32_t>(panelViews_.size()); }
  CReader_BookmarkPanelView* GetPanelView(int32_t index) const {
    return panelViews_[static_cast<size_t>(index)].get();
  }
  // Null without the "PropertyBox" module.
  CReader_BookmarkAppearancePage* GetAppearancePage() const { return appearancePage_.get(); }
  CReader_BookmarkPropertySource* GetPropertySource() const { return propertySource_; }
  int32_t GetDefaultStyle() const { return defaultStyle_; }
  uint32_t GetDefaultColor() const { return defaultColor_; }
  void SetDefaultAppearance(int32_t style, uint32_t color) {
    defaultStyle_ = style;
    defaultColor_ = color;
  }

 private:
  CReader_App* app_;
  std::unordered_map<CPDF_Document*, std::unique_ptr<CPDF_BookmarkTree>> bookmarkTrees_;
  std::map<std::u16string, int32_t> commandIds_;
  std::unordered_map<CPDF_Document*, int32_t> modifiedDocs_;
  std::vector<std::unique_ptr<CReader_BookmarkPanelView>> panelViews_;
  std::unordered_map<CPDF_Document*, CReader_BookmarkPanelView*> activeViews_;
  std::unique_ptr<CReader_BookmarkEditHandler> editHandler_;
  // Owned by the property box.
  CReader_BookmarkPropertySource* propertySource_ = nullptr;
  std::unique_ptr<CReader_BookmarkAppearancePage> appearancePage_;
  std::unique_ptr<CKL_Bitmap> largeIcon_;
  std::unique_ptr<CKL_Bitmap> smallIcon_;
  int32_t defaultStyle_ = 0;
  uint32_t defaultColor_ = 0;
};

class CReader_BookmarkModule : public CReader_Module {
 public:
  explicit CReader_BookmarkModule(CReader_App* app);
  ~CReader_BookmarkModule() override;
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kBookmarkModuleName; }
  CReader_BookmarkPanel* GetPanel() const { return panel_.get(); }

 private:
  // A separator and "Add Bookmark" (Ctrl+B) at the end of the Edit menu.
  void AddEditMenuItem();

  CReader_App* app_;
  std::unique_ptr<CReader_BookmarkPanel> panel_;
};

// The module factory (position 11 of the module table).
CReader_Module* Reader_CreateBookmarkModule(HINSTANCE instance, CReader_App* app);

#endif  // TOOLS_PANELS_BOOKMARKS_CREADER_BOOKMARKPANEL_H_
