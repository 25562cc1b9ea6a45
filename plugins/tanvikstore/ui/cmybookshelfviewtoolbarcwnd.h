// The bar on top of the shelf page: edit, delete, select all and leave
// edit on the left; the four sort orders and the two display forms on the
// right. It keeps the edit mode and the select-all state and tells its
// owner, the shelf page, what the user chose (5010 with a code).
#ifndef PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFVIEWTOOLBARCWND_H_
#define PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFVIEWTOOLBARCWND_H_

#include <array>

#include "plugins/tanvikstore/ui/cstoreview.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

class CMyBookShelf_View;

class CMyBookShelfViewToolBarCwnd : public CStoreWnd {
 public:
  enum Button {
    kEdit,
    kDelete,
    kSelectAll,
    kLeaveEdit,
    kDefaultOrder,
    kReadingProgress,
    kRecentlyRead,
    kTimeAdded,
    kIconDisplay,
    kListDisplay,
    kButtonCount
  };
  static constexpr UINT kIds[kButtonCount] = {4008, 4009, 4010, 4011, 4014,
                                              4015, 4017, 4016, 4012, 4013};

  CMyBookShelfViewToolBarCwnd();
  ~CMyBookShelfViewToolBarCwnd() override;

  void SetOwner(CMyBookShelf_View* owner) { owner_ = owner; }
  // Shows the shelf model's display form and tells the owner (4012/4013).
  void SyncDisplayForm();
  void LeaveEditMode();
  // The process-wide edit flag.
  static bool IsEditing();
  // The first toolbar that entered edit mode (null once it is destroyed).
  static CMyBookShelfViewToolBarCwnd* EditModeToolbar();
  // Forgets both (the plug-in's unload).
  static void ResetEditState();

  bool IsSelectAll() const { return select_all_; }
  bool IsSelected(int slot) const { return selected_[static_cast<size_t>(slot)]; }
  CTouchButton& ButtonAt(Button button) { return buttons_[button]; }

  enum Slot {
    kSlotSelectAll,
    kSlotDefault,
    kSlotRecent,
    kSlotProgress,
    kSlotAdded,
    kSlotIcon,
    kSlotList,
    kSlotCount
  };

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  void OnDestroy() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void Select(int slot, bool selected);
  void Notify(WPARAM code, LPARAM value);
  void ShowEditButtons(bool editing);
  void SelectSort(int slot);
  void Layout();

  CMyBookShelf_View* owner_ = nullptr;
  std::array<CTouchButton, kButtonCount> buttons_;
  struct SlotPictures {
    Button button;
    CStorePicture* normal;
    CStorePicture* hover;
    CStorePicture* selected;
  };
  std::array<SlotPictures, kSlotCount> slots_{};
  std::array<bool, kSlotCount> selected_{};
  bool editing_ = false;
  bool select_all_ = false;
  bool created_ = false;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CMYBOOKSHELFVIEWTOOLBARCWND_H_
