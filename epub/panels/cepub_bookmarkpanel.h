// The book bookmark panel: the "Bookmarks" page of an EPUB book's
// navigation pane, the book's table of contents as a tree; a click on an
// entry moves the book to its target.
#ifndef EPUB_PANELS_CEPUB_BOOKMARKPANEL_H_
#define EPUB_PANELS_CEPUB_BOOKMARKPANEL_H_

#include <memory>
#include <unordered_map>

#include "app/objects/application/creader_epubmodule.h"
#include "app/objects/application/creader_module.h"
#include "epub/module/iepub_moduleservice.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_wnd.h"

class CKL_Bitmap;
class CEPUB_BookmarkPanel;
class CReader_App;

// Posted to the tree with an item: the book goes to that entry's target.
inline constexpr UINT kEpubBookmarkGoToMessage = WM_USER + 50;
inline constexpr int kEpubBookmarkViewId = 28703;
inline constexpr int kEpubBookmarkTreeId = 28704;
// Images of the strip: a bookmark and the current one.
inline constexpr int kEpubBookmarkImage = 2;
inline constexpr int kEpubCurrentBookmarkImage = 3;

struct EPUB_BookmarkItemData {
  YDP_HBOOKMARK bookmark = nullptr;
};

class CEPUB_BookmarkTree : public FwTreeCtrl {
 public:
  explicit CEPUB_BookmarkTree(CEPUB_BookmarkPanel* panel);
  ~CEPUB_BookmarkTree() override;

  HFONT GetTreeFont() const { return font_; }
  // Every item anew from the document's bookmarks, all branches collapsed.
  void Build(YDP_HDOC document);
  HTREEITEM GetCurrentItem() const { return current_; }
  // The engine bookmark of an item, or null.
  YDP_HBOOKMARK BookmarkOf(HTREEITEM item) const;

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnRButtonDown(UINT flags, POINT point) override;
  void OnRButtonUp(UINT flags, POINT point) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void AddChildren(YDP_HDOC document, YDP_HBOOKMARK parent, HTREEITEM under);
  void MakeCurrent(HTREEITEM item);
  void GoTo(HTREEITEM item);
  void ClickRelease(POINT point);

  CEPUB_BookmarkPanel* panel_;
  HFONT font_ = nullptr;
  std::unordered_map<HTREEITEM, EPUB_BookmarkItemData> items_;
  YDP_HDOC document_ = nullptr;
  HTREEITEM current_ = nullptr;
  HTREEITEM pressedItem_ = nullptr;
  RECT pressed_{};
  HCURSOR pressCursor_ = nullptr;
};

class CEPUB_BMTreeView : public FwWnd {
 public:
  explicit CEPUB_BMTreeView(CEPUB_BookmarkPanel* panel);
  ~CEPUB_BMTreeView() override;

  // The unnamed child at (0, 0, 300, 400) of parent.
  BOOL CreateIn(HWND parent);
  CEPUB_BookmarkTree* GetTree() const { return tree_.get(); }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

 private:
  CEPUB_BookmarkPanel* panel_;
  std::unique_ptr<CEPUB_BookmarkTree> tree_;
  HIMAGELIST images_ = nullptr;
};

class CEPUB_BookmarkPanel : public IEPUB_NavPanel {
 public:
  static constexpr char16_t kName[] = u"ShowHideEPUBBookmarks";

  CEPUB_BookmarkPanel(CReader_App* app, YDP_HDOC document, HWND frame);
  ~CEPUB_BookmarkPanel() override;
  CEPUB_BookmarkPanel(const CEPUB_BookmarkPanel&) = delete;
  CEPUB_BookmarkPanel& operator=(const CEPUB_BookmarkPanel&) = delete;

  void CreateView(HWND bar);

  void Release() override { delete this; }
  CKL_WideString GetName() override { return CKL_WideString(kName); }
  void Activate() override;
  void Resize(int32_t width, int32_t height) override;
  HWND GetFrameWindow() override { return frame_; }
  void Notify(int32_t) override {}
  void SetCurrentPage(int32_t) override {}

  CReader_App* GetApp() const { return app_; }
  YDP_HDOC GetDocument() const { return document_; }
  CEPUB_BMTreeView* GetView() const { return view_.get(); }

 private:
  CReader_App* app_;
  YDP_HDOC document_;
  HWND frame_;
  std::unique_ptr<CEPUB_BMTreeView> view_;
};

class CEPUB_BookmarkPanelModule : public CReader_Module, public IEPUB_PanelProvider {
 public:
  static constexpr char kName[] = "EPUB BookMark Panel";

  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);
  explicit CEPUB_BookmarkPanelModule(CReader_App* app);
  ~CEPUB_BookmarkPanelModule() override;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString(kName); }
  int32_t CreatePanel(CReader_DockLayout* pane) override;

 private:
  CReader_App* app_;
  YDP_HDOC document_ = nullptr;  // that of the panel made last
  std::unique_ptr<CKL_Bitmap> image_;
  bool imageLoaded_ = false;
};

#endif  // EPUB_PANELS_CEPUB_BOOKMARKPANEL_H_
