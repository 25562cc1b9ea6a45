// The window part shared by the property pages that host a windowless
// CPWL_IconList: widget coordinates with y upwards (the matrix
// [1 0 0 -1 0 h], h the client height), double-buffered painting over
// what the dialog drew, and a provider without menus or undo.
#ifndef MARKUP_TYPES_READER_ICONLISTHOST_H_
#define MARKUP_TYPES_READER_ICONLISTHOST_H_

#include <cstdint>
#include <memory>

#include "platform/framework/fw_wnd.h"
#include "widgets/cpwl_iconlist.h"
#include "widgets/cpwl_wnd.h"

class CPWL_FontResolver;
class CReader_App;

class CReader_IconListHost : public FwWnd, public CPWL_Provider {
 public:
  static constexpr LRESULT kDialogCode = DLGC_WANTALLKEYS | DLGC_WANTCHARS;

  // Borrowed: app outlives the window. With focus_list_on_press the widget
  // takes the focus before it sees a press, even when the window had it.
  explicit CReader_IconListHost(CReader_App* app, bool focus_list_on_press = false);
  ~CReader_IconListHost() override;
  // Borrowed: told when the user picks an item; set before subclassing.
  void SetNotifyTarget(IPWL_IconListNotify* target) { target_ = target; }
  // Borrowed: null before subclassing and after the window goes.
  CPWL_IconList* GetList() const { return list_.get(); }

  // CPWL_Provider.
  CKL_Matrix GetRootToDeviceMatrix(void* attached_data) override;
  CKL_WideString LoadMenuItemText(CPWL_Wnd*, KL_INT32) override { return {}; }
  bool CanUndo(CPWL_EditEngine*) override { return false; }
  bool CanRedo(CPWL_EditEngine*) override { return false; }
  bool Undo(CPWL_EditEngine*) override { return false; }
  bool Redo(CPWL_EditEngine*) override { return false; }

 protected:
  // Paints, hands the mouse, the keys, focus and enabling to the widget,
  // and frees it with the window.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The creation values every host shares, over rect (widget coordinates);
  // makes the font resolver, which the caller may set up before CreateList.
  CPWL_CreateParam ListParam(KL_DWORD style, const CKL_FloatRect& rect);
  void CreateList(int32_t count, const CPWL_CreateParam& param);
  void DestroyList();

  int32_t ClientHeight() const;
  CKL_PointF ToWidget(LPARAM lParam) const;
  // The wheel's point comes in screen coordinates.
  CKL_PointF WheelPointToWidget(LPARAM lParam) const;
  void Paint();

  CReader_App* app_;
  bool focus_list_on_press_;
  IPWL_IconListNotify* target_ = nullptr;
  std::unique_ptr<CPWL_FontResolver> fonts_;
  std::unique_ptr<CPWL_IconList> list_;
};

#endif  // MARKUP_TYPES_READER_ICONLISTHOST_H_
