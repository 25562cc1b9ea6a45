// The comments module "MarkupAnnot": what every comment type shares at
// application level. It answers the comment services and the comments
// host that the markup annotations, their handlers and the tools reach
// through Reader_GetMarkupAnnotModule and Reader_GetCommentsHost, owns the
// comment hook (the router's group provider) and the comment visibility
// manager, and builds the top-level "Comments" menu.
#ifndef MARKUP_COMMENTS_MODULE_CREADER_MARKUPANNOTMODULE_H_
#define MARKUP_COMMENTS_MODULE_CREADER_MARKUPANNOTMODULE_H_

#include <memory>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_module.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_commentshost.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "platform/system/win_types.h"

class CReader_App;
class CReader_CommentFdf;
class CReader_CommentHook;
class CReader_CommentPanelHook;
class CReader_CommentPropPage;
class CReader_CommentPrefsDialog;
class CReader_CommentPrefsPage;
class CReader_CommentVisibilityMgr;
class CReader_PopupPageListener;
class CReader_PopupWndList;

class CReader_MarkupAnnotModule : public CReader_Module,
                                  public CReader_CommentServices,
                                  public IReader_CommentsHost,
                                  public IReader_MarkupAnnotModule {
 public:
  CReader_MarkupAnnotModule(HINSTANCE instance, CReader_App* app);
  // Takes its group provider back from the handler manager; the other
  // registrations stay (the application ends them at shutdown).
  ~CReader_MarkupAnnotModule() override;
  CReader_MarkupAnnotModule(const CReader_MarkupAnnotModule&) = delete;
  CReader_MarkupAnnotModule& operator=(const CReader_MarkupAnnotModule&) = delete;

  // CReader_Module.
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kMarkupAnnotModuleName; }

  // CReader_CommentServices, in its order.
  CReader_Toolbar* GetToolbar(const CKL_ByteString& name) override;
  CReader_Toolbar* CreateToolbar(const CKL_ByteString& name, int32_t position) override;
  bool IsCommentShown(CReader_Annot* annot) override;
  void ExemptFromHideAll(CReader_Annot* annot) override;
  CKL_WideString GetDefaultAuthor(CKL_WideString& out) override;
  void EnableHoverTooltips(int32_t enable) override;
  void ShowHoverTooltip() override;
  void HideHoverTooltip() override;
  void RefreshPropertyBox() override;
  void PopupRectToDevice(CReader_PageView* page_view, const CKL_FloatRect& rect, KL_RECT* out,
                         float scale) override;
  CReader_MarkupAnnot* GetHoveredAnnot() override { return hovered_; }

  // IReader_CommentsHost.
  void SetHoverAnnot(CReader_MarkupAnnot* annot) override;
  bool IsViewHidingPopups(CReader_DocView* view) override;
  CReader_PopupWndController* CreateController(CReader_PageView* page_view,
                                               CPWL_FontResolver* font_resolver,
                                               CPWL_NoteNotify* notify) override;
  void DestroyController(CReader_PopupWndController* controller) override;
  CPWL_NoteNotify* CreateNotify(CReader_MarkupAnnot* annot, CReader_PageView* page_view) override;
  void DestroyNotify(CPWL_NoteNotify* notify) override;
  CReader_UndoItem* MakeCreateDeleteUndo(CReader_MarkupAnnot* annot, int32_t mode) override;
  CReader_UndoItem* MakeGroupDeleteUndo(CReader_MarkupAnnot* head,
                                        const std::vector<CReader_MarkupAnnot*>& members,
                                        int32_t mode) override;
  CReader_UndoItem* MakeRectChangeUndo(CReader_MarkupAnnot* annot, const CKL_FloatRect& old_rect,
                                       const CKL_FloatRect& new_rect, const CKL_DateTime& old_date,
                                       const CKL_DateTime& new_date) override;
  CReader_UndoItem* MakeReplyCreateUndo(CReader_MarkupAnnot* reply,
                                        CReader_PageView* page_view) override;
  void RegisterNewAnnot(CReader_Annot* annot) override;
  IReader_MenuItem* GetCommentsMenu() override;
  CReader_CommentListenerList* GetListenerList() override;
  void ReplaceReplyItems(CReader_MarkupAnnot* annot) override;

  // IReader_MarkupAnnotModule.
  CReader_CommentServices* GetCommentServices() override { return this; }
  IReader_CommentsHost* GetCommentsHost() override { return this; }

  // Borrowed: null only when it could not be made.
  CReader_CommentHook* GetHook() const { return hook_.get(); }
  CReader_CommentVisibilityMgr* GetVisibilityMgr() const { return visibility_.get(); }
  CReader_PopupWndList* GetPopupWndList() const { return popup_list_.get(); }
  CReader_CommentPrefsDialog* GetPrefsDialog() const { return prefs_dialog_.get(); }
  CReader_CommentPrefsPage* GetPrefsPage() const { return prefs_page_.get(); }
  // The property box pages in the order they were made (Appearance,
  // General, Review History); borrowed, live as long as the module.
  const std::vector<std::unique_ptr<CReader_CommentPropPage>>& GetPropertyPages() const {
    return property_pages_;
  }
  // Translates the pages' dialogs again (after a language change).
  void RetranslatePropertyPages();
  // The texts of the Comments menus, the comment toolbars and the pages
  // taken again from the module's strings (after a language change).
  void RetitleMenus();
  // Borrowed: the import/export commander of the Comments menu, made with
  // the menu; null before.
  CReader_CommentFdf* GetCommentFdf() const { return fdf_.get(); }
  CReader_CommentPanelHook* GetPanelHook() const { return panel_hook_.get(); }
  int32_t GetHoverTooltipsEnabled() const { return hover_tooltips_; }
  // The "no colour" swatch: normal (0) and disabled (1); null when the pack
  // had none.
  HBITMAP GetNoColorBitmap(int32_t disabled) const { return no_color_[disabled ? 1 : 0]; }
  // The module's resource data (the pack of its texts, menus and images).
  IReader_ResourceData* GetResData() { return &res_data_; }

 private:
  // The top-level "Comments" item (mode 0) and, in mode 1, the tabbed
  // menu's "CommentsManagement" item; each found or made.
  void BuildCommentsMenu(int32_t mode);
  // Makes the property box pages and gives them to the box.
  void AddPropertyPages();

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  HBITMAP no_color_[2] = {nullptr, nullptr};
  CReader_MarkupAnnot* hovered_ = nullptr;
  std::unique_ptr<CReader_PopupWndList> popup_list_;
  std::unique_ptr<CReader_CommentHook> hook_;
  std::unique_ptr<CReader_CommentVisibilityMgr> visibility_;
  std::unique_ptr<CReader_CommentFdf> fdf_;
  std::unique_ptr<CReader_CommentPanelHook> panel_hook_;
  std::unique_ptr<CReader_PopupPageListener> page_listener_;
  std::unique_ptr<CReader_CommentPrefsDialog> prefs_dialog_;
  std::unique_ptr<CReader_CommentPrefsPage> prefs_page_;
  std::vector<std::unique_ptr<CReader_CommentPropPage>> property_pages_;
  int32_t hover_tooltips_ = 1;
};

// The module's factory (entry 22 "MarkupAnnot" of the module table); null
// when it cannot be made.
CReader_Module* Reader_CreateMarkupAnnotModule(HINSTANCE instance, CReader_App* app);

#endif  // MARKUP_COMMENTS_MODULE_CREADER_MARKUPANNOTMODULE_H_
