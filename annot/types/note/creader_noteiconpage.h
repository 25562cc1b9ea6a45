// The "Note Type" page of the property box, shown when only notes are
// selected, and the window that hosts its windowless list of the fifteen
// note icons beside a scroll bar of its own. Picking an icon changes every
// selected note in one undo step.
#ifndef ANNOT_TYPES_NOTE_CREADER_NOTEICONPAGE_H_
#define ANNOT_TYPES_NOTE_CREADER_NOTEICONPAGE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "annot/framework/modules/creader_propertybox.h"
#include "platform/framework/fw_dialog.h"
#include "widgets/cpwl_iconlist.h"
#include "widgets/cpwl_wnd.h"

class CPWL_FontResolver;
class CReader_App;

// The host of a CPWL_IconList: widget coordinates have y upwards (the
// matrix [1 0 0 -1 0 h], h the client height); the vertical scroll bar
// (id 23038) runs along the right edge and follows the widget's scroll
// position.
class CReader_IconListWnd : public FwWnd, public CPWL_Provider {
 public:
  static constexpr KL_DWORD kListStyle = 0x24000000;
  static constexpr KL_FLOAT kFontSize = 15.0f;
  static constexpr LRESULT kDialogCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS;

  // Borrowed: app outlives the window.
  CReader_IconListWnd(CReader_App* app, int32_t count);
  ~CReader_IconListWnd() override;
  // Borrowed: told when the user picks an item; set before subclassing.
  void SetNotifyTarget(IPWL_IconListNotify* target) { target_ = target; }

  // Borrowed: null before subclassing and after the window goes.
  CPWL_IconList* GetList() const { return list_.get(); }
  HWND GetScrollBar() const { return scroll_bar_; }
  // Moves the bar's thumb to the widget's scroll position.
  void SyncScrollBar();
  // The range, page and position of the bar from the list.
  void ResetScrollBar();

  // CPWL_Provider.
  CKL_Matrix GetRootToDeviceMatrix(void* attached_data) override;
  CKL_WideString LoadMenuItemText(CPWL_Wnd*, KL_INT32) override { return {}; }
  bool CanUndo(CPWL_EditEngine*) override { return false; }
  bool CanRedo(CPWL_EditEngine*) override { return false; }
  bool Undo(CPWL_EditEngine*) override { return false; }
  bool Redo(CPWL_EditEngine*) override { return false; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CKL_PointF ToWidget(LPARAM lParam) const;
  int32_t ClientHeight() const;
  void Paint();
  void OnVScroll(int32_t code, int32_t thumb);
  void DestroyList();

  CReader_App* app_;
  int32_t count_;
  IPWL_IconListNotify* target_ = nullptr;
  HWND scroll_bar_ = nullptr;
  std::unique_ptr<CPWL_FontResolver> fonts_;
  std::unique_ptr<CPWL_IconList> list_;
};

class CReader_NoteIconPage : public FwDialog,
                             public CReader_PropertyPage,
                             public IPWL_IconListNotify {
 public:
  static constexpr int32_t kItems = 15;

  // Borrowed: app outlives the page.
  explicit CReader_NoteIconPage(CReader_App* app);
  ~CReader_NoteIconPage() override;

  // CReader_PropertyPage, in table order.
  void SetHost(CReader_PropertyBox*) override {}
  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Note Type"; }
  int32_t GetOrder() override { return 20; }
  // Only for a selection whose one kind is "Text", and never with the
  // flag set.
  int32_t AppliesTo(int32_t flag, CReader_PropertySource* source) override;
  void Update() override;
  HWND GetWindow() override { return m_hWnd; }
  int32_t CreateWindow(HWND parent) override;
  int32_t CanLeave() override { return 1; }

  // The list's pick.
  void OnSelectChanged(KL_INT32 index) override { ApplyIcon(index); }
  // Sets the icon on every selected note of the active document in one
  // undo step; an item only for the notes whose icon changes.
  void ApplyIcon(int32_t index);

  // The icon index of the selected notes: -1 as soon as one differs, when
  // nothing is selected or no document is active.
  int32_t GetCommonIconType();
  // Their shared colour (0x00BBGGRR); 0 when they differ, a later one has
  // none or nothing is selected; white without a document.
  uint32_t GetCommonColor();

  CReader_IconListWnd& ListWnd() { return list_wnd_; }

 protected:
  BOOL OnInitDialog() override;
  // Enter and Escape do not close the page.
  void OnOK() override {}
  void OnCancel() override {}

 private:
  CReader_App* app_;
  std::vector<uint8_t> template_;
  CReader_IconListWnd list_wnd_;
};

#endif  // ANNOT_TYPES_NOTE_CREADER_NOTEICONPAGE_H_
