// The "Note Type" page of the property box, shown when only notes are
// selected, and the window that hosts its windowless list of the fifteen
// note icons beside a scroll bar of its own. Picking an icon changes every
// selected note in one undo step.
#ifndef MARKUP_TYPES_NOTE_CREADER_NOTEICONPAGE_H_
#define MARKUP_TYPES_NOTE_CREADER_NOTEICONPAGE_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "annot/modules/creader_propertybox.h"
#include "markup/types/reader_iconlisthost.h"
#include "platform/framework/fw_dialog.h"
#include "widgets/cpwl_iconlist.h"
#include "widgets/cpwl_wnd.h"

class CReader_App;

// The note icons' list host, whose own vertical scroll bar (id 23038) runs
// along the right edge and follows the widget's scroll position.
class CReader_IconListWnd : public CReader_IconListHost {
 public:
  static constexpr KL_DWORD kListStyle = 0x24000000;
  static constexpr KL_FLOAT kFontSize = 15.0f;

  // Borrowed: app outlives the window.
  CReader_IconListWnd(CReader_App* app, int32_t count);

  HWND GetScrollBar() const { return scroll_bar_; }
  // Moves the bar's thumb to the widget's scroll position.
  void SyncScrollBar();
  // The range, page and position of the bar from the list.
  void ResetScrollBar();

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnVScroll(int32_t code, int32_t thumb);

  int32_t count_;
  HWND scroll_bar_ = nullptr;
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

#endif  // MARKUP_TYPES_NOTE_CREADER_NOTEICONPAGE_H_
