// The per-document view of the Comments panel: the panel's windows (a
// container holding a 30-pixel tool strip of buttons above the list
// window), the document's tree of group headers, items and replies, the
// group mode, the selection and the scroll position.
#ifndef MARKUP_BASE_PANELS_CREADER_ANNOTLISTVIEW_H_
#define MARKUP_BASE_PANELS_CREADER_ANNOTLISTVIEW_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/objects/application/creader_navpanel.h"
#include "markup/base/panels/creader_annotlistnode.h"
#include "platform/system/win_types.h"

class CPDF_Document;
class CReader_AnnotListBitmaps;
class CReader_AnnotListButton;
class CReader_AnnotListItemDrawer;
class CReader_AnnotListContainer;
class CReader_AnnotListLoader;
class CReader_AnnotListWnd;
class CReader_App;

// Window ids, names and styles of the panel's windows.
inline constexpr UINT kAnnotListContainerId = 21302;
inline constexpr UINT kAnnotListWndId = 21305;
inline constexpr UINT kAnnotListToolStripId = 21308;
inline constexpr DWORD kAnnotListContainerStyle = 0x50018000;
inline constexpr DWORD kAnnotListButtonStyle = 0x5800000B;
inline constexpr int32_t kAnnotListMinWidth = 140;

// Group modes: the "Sort By" menu's command ids.
enum : int32_t {
  kAnnotGroupPage = 21708,
  kAnnotGroupType = 21709,
  kAnnotGroupAuthor = 21710,
  kAnnotGroupDate = 21711,
  kAnnotGroupStatus = 40007,
};

class CReader_AnnotListView : public CReader_NavPanelView {
 public:
  // app borrowed, outlives the view.
  CReader_AnnotListView(CReader_App* app, CPDF_Document* document);
  ~CReader_AnnotListView() override;
  CReader_AnnotListView(const CReader_AnnotListView&) = delete;
  CReader_AnnotListView& operator=(const CReader_AnnotListView&) = delete;

  // CReader_NavPanelView: the container; the panel was shown (the loader
  // builds the list once).
  HWND GetWindow() override;
  int32_t Refresh() override;

  // 0 without a document, when the windows exist or cannot be made.
  int32_t Create(HWND parent);
  CPDF_Document* GetDocumentKey() const { return document_; }
  HWND GetParentWindow() const { return parent_; }
  void SetToolStripRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  RECT GetToolStripRect() const { return strip_rect_; }
  // Borrowed, set by the navigation panel.
  void SetItemDrawer(CReader_AnnotListItemDrawer* drawer) { drawer_ = drawer; }
  CReader_AnnotListItemDrawer* GetItemDrawer() const { return drawer_; }
  // Borrowed, set by the navigation panel: where the list takes the
  // bitmap it lays itself out in (null: it makes its own).
  void SetBitmaps(CReader_AnnotListBitmaps* bitmaps) { bitmaps_ = bitmaps; }
  CReader_AnnotListBitmaps* GetBitmaps() const { return bitmaps_; }
  void SetLoader(CReader_AnnotListLoader* loader) { loader_ = loader; }
  CReader_AnnotListLoader* GetLoader() const { return loader_; }
  CReader_App* GetApp() const { return app_; }

  int32_t GetButtonCount() const { return static_cast<int32_t>(buttons_.size()); }
  // Borrowed: a disabled button on the tool strip; null before Create.
  CReader_AnnotListButton* AddButton(UINT command_id);
  CReader_AnnotListButton* GetButton(UINT command_id) const;
  CReader_AnnotListButton* GetButtonAt(int32_t index) const;
  void RemoveButtonAt(int32_t index);
  void EnableButton(UINT command_id, int32_t enable);

  int32_t GetGroupCount() const { return static_cast<int32_t>(groups_.size()); }
  // Borrowed: valid while the group is listed.
  CReader_AnnotListNode* AppendGroup();
  CReader_AnnotListNode* InsertGroupAt(int32_t index);
  CReader_AnnotListNode* GetGroupAt(int32_t index) const { return groups_[index].get(); }
  int32_t IndexOfGroup(const CReader_AnnotListNode* group) const;
  void RemoveGroupAt(int32_t index);
  // Returns the owned group, detached.
  std::unique_ptr<CReader_AnnotListNode> DetachGroupAt(int32_t index);
  // Every group at once, in order (the view keeps none).
  std::vector<std::unique_ptr<CReader_AnnotListNode>> DetachGroups();
  void RemoveAllGroups() { groups_.clear(); }

  // Lays out and repaints the list window (nothing without it).
  void Relayout();
  int32_t GetMode() const { return mode_; }
  void SetMode(int32_t mode) { mode_ = mode; }
  CReader_AnnotListNode* GetSelected() const { return selected_; }
  void SetSelected(CReader_AnnotListNode* node) { selected_ = node; }
  int32_t GetTotalHeight() const { return total_height_; }
  void SetTotalHeight(int32_t height) { total_height_ = height; }
  int32_t GetScrollPos() const { return scroll_pos_; }
  void SetScrollPos(int32_t pos) { scroll_pos_ = pos; }
  // True for an empty list.
  bool AllItemsHidden() const;
  bool AllItemsVisible() const;
  void EnsureSelectionVisible();
  // The list window's client height (0 without it).
  int32_t GetListHeight() const;
  // Borrowed: null before Create.
  CReader_AnnotListWnd* GetListWnd() const;
  CReader_AnnotListContainer* GetContainer() const { return container_.get(); }

  // While the layout or the loader lets messages through, changes to the
  // tree wait here and run when the walk ends.
  void BeginWalk() { ++walking_; }
  void EndWalk();
  bool IsWalking() const { return walking_ > 0; }
  // Walking, or running the changes that waited: the view must not be
  // freed now.
  bool IsInUse() const { return walking_ > 0 || draining_; }
  void Defer(std::function<void()> change) { deferred_.push_back(std::move(change)); }
  // The panel is going away: a running walk stops.
  void SetClosing() { closing_ = true; }
  bool IsClosing() const { return closing_; }

 private:
  CReader_App* app_;
  CPDF_Document* document_;
  HWND parent_ = nullptr;
  RECT strip_rect_{};
  std::unique_ptr<CReader_AnnotListContainer> container_;
  CReader_AnnotListItemDrawer* drawer_ = nullptr;
  CReader_AnnotListBitmaps* bitmaps_ = nullptr;
  CReader_AnnotListLoader* loader_ = nullptr;
  int32_t mode_ = kAnnotGroupPage;
  CReader_AnnotListNode* selected_ = nullptr;
  int32_t total_height_ = 0;
  int32_t scroll_pos_ = 0;
  std::vector<std::unique_ptr<CReader_AnnotListButton>> buttons_;
  std::vector<std::unique_ptr<CReader_AnnotListNode>> groups_;
  int32_t walking_ = 0;
  bool closing_ = false;
  bool draining_ = false;
  std::vector<std::function<void()>> deferred_;
};

#endif  // MARKUP_BASE_PANELS_CREADER_ANNOTLISTVIEW_H_
