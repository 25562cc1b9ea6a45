// The kit window of one of the object model's toolbars and the wrapper that
// owns it.
#ifndef APP_CHROME_CREADER_TOOLBARHOST_H_
#define APP_CHROME_CREADER_TOOLBARHOST_H_

#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/kit/kit_toolbar.h"

// The program's toolbar window class.
class CPDFToolBar : public KitToolbar {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The window its button commands go to instead of its frame (null: the
  // frame).
  void SetOwnerWindow(HWND owner) { owner_ = owner; }
  HWND GetOwnerWindow() const { return owner_; }

  // Asks the frame the bar belongs to for the toolbars menu (not while a
  // kit popup menu is open or a button is held); see
  // toolbars/cpdftoolbar_contextmenu.cpp for which frame that is.
  void OnContextMenu(FwWnd* wnd, POINT screen) override;
  // That frame, or null.
  FwFrameWnd* FindMenuFrame() const;

 protected:
  void SendButtonCommand(KitToolbarButton& button) override;

 private:
  HWND owner_ = nullptr;
};

class CReader_ToolbarHost {
 public:
  CReader_ToolbarHost() = default;
  // drop_down: the window is a toolbar shown in a popup under a button of
  // another toolbar.
  explicit CReader_ToolbarHost(bool drop_down) : drop_down_(drop_down) {}
  CReader_ToolbarHost(const CReader_ToolbarHost&) = delete;
  CReader_ToolbarHost& operator=(const CReader_ToolbarHost&) = delete;
  // Destroys the kit window and its object.
  ~CReader_ToolbarHost();

  // The kit window in parent: control and window styles, title as window
  // text, locked button and image sizes, and the customize button with its
  // text. False when there is no parent or the window cannot be made.
  bool Create(FwWnd* parent, DWORD control_style, DWORD style, const CKL_WideString& title,
              SIZE button, SIZE image, const CKL_WideString& customize_text, UINT id);
  KitToolbar* GetWindow() const { return window_.get(); }
  void SetTitle(const CKL_WideString& title);
  // A clone of button at index (-1: the end); the kit's own copy, or null.
  KitToolbarButton* InsertButton(const KitToolbarButton& button, int index);
  KitToolbarButton* InsertSeparator(int index);
  bool RemoveButton(const KitToolbarButton* button);
  KitToolbarButton* FindButton(UINT command_id) const;
  void SetFrameManaged(bool managed) { frame_managed_ = managed; }
  bool IsFrameManaged() const { return frame_managed_; }

  bool IsDropDown() const { return drop_down_; }
  // Replaces the kit button of command_id by a clone of button; the new
  // kit button (the toolbar's own copy), or null when none had the id.
  KitToolbarButton* ReplaceButton(UINT command_id, const KitToolbarButton& button);
  // The same for one kit button of this toolbar: other buttons may carry
  // the same command id (a plug-in's button ids are not allocated).
  KitToolbarButton* ReplaceButton(const KitToolbarButton* old, const KitToolbarButton& button);
  // Sets the kit window's buttons from a toolbar resource's command ids (0:
  // separator), images in order. False without a window.
  bool SetButtons(const std::vector<UINT>& ids);
  // The kit window becomes a child of parent (its frame from now on).
  bool Reparent(FwWnd* parent);

 private:
  KitToolbarButton* ReplaceButtonAt(int index, const KitToolbarButton& button);

  std::unique_ptr<KitToolbar> window_;
  bool frame_managed_ = false;
  bool drop_down_ = false;
};

#endif  // APP_CHROME_CREADER_TOOLBARHOST_H_
