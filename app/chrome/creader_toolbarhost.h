// The kit window of one of the object model's toolbars and the wrapper that
// owns it.
#ifndef APP_CHROME_CREADER_TOOLBARHOST_H_
#define APP_CHROME_CREADER_TOOLBARHOST_H_

#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/kit/kit_toolbar.h"

class CReader_ToolButton;
class IReader_ImagePackage;
class IReader_ResourceProvider;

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

// The first toolbar's control id is one below this, each further one lower.
inline constexpr UINT kReaderToolbarControlIdBase = 59597;
// The window styles of a visible and of a hidden toolbar, and the bar
// styles (gripper, fly-by, tool tips, dynamic size) the manager adds.
inline constexpr DWORD kReaderToolbarVisibleStyle = 0x50402800;
inline constexpr DWORD kReaderToolbarHiddenStyle = 0x40402800;
inline constexpr DWORD kReaderToolbarBarStyles = 0x400034;

class CReader_ToolbarHost {
 public:
  // The kit window object is made at once (a drop-down toolbar for
  // drop_down: a toolbar shown in a popup under a button of another
  // toolbar); the image-offset counter restarts at the size of the shared
  // toolbar list.
  CReader_ToolbarHost() : CReader_ToolbarHost(false) {}
  explicit CReader_ToolbarHost(bool drop_down);
  CReader_ToolbarHost(const CReader_ToolbarHost&) = delete;
  CReader_ToolbarHost& operator=(const CReader_ToolbarHost&) = delete;
  // Destroys the kit window and its object.
  ~CReader_ToolbarHost();

  // The kit window in parent: control and window styles, title as window
  // text, locked button and image sizes, and the customize button with its
  // text. False when there is no parent or the window cannot be made.
  bool Create(FwWnd* parent, DWORD control_style, DWORD style, const CKL_WideString& title,
              SIZE button, SIZE image, const CKL_WideString& customize_text, UINT id);
  // The kit window in parent with control id (0: 59597 minus the toolbars
  // of the model minus the message-bar buttons), flat, shown when visible,
  // with a 1-pixel border. False for a null parent or when the window
  // cannot be made.
  bool Create(FwWnd* parent, UINT id, bool visible);
  // A toolbar layout (type 241: version, width, height, count, ids; 0 a
  // separator) from the package or from module's resources set as the
  // window's buttons, with the sizes, the image offset and the customise
  // button. False, changing nothing, when it is missing or damaged.
  bool LoadLayoutFromPack(IReader_ResourceProvider* pack, UINT id, bool locked);
  bool LoadLayoutFromResource(HMODULE module, UINT id, bool locked);
  // Pictures ids[0..count) of the package (null: the program's picture
  // package) for the layout's buttons in order, and the menu pictures
  // (null: each main picture made 16 x 16). A missing picture leaves its
  // button without one.
  void LoadImagesFromPack(IReader_ImagePackage* package, const UINT* ids, const UINT* menu_ids,
                          int count);
  // Bitmaps of module: the 24-pixel ones when given, else the 16-pixel
  // ones.
  void LoadBitmapsFromResource(HMODULE module, const UINT* ids24, const UINT* ids16, int count);
  // A kit button (or separator for command 0) at index (-1: the end) for
  // the model's button object, which takes the kit button; null without a
  // window.
  KitToolbarButton* InsertButton(CReader_ToolButton* button, UINT command, int index);
  bool RemoveButton(int index);
  // The kit button of command becomes a "DropDown" button that opens
  // drop_down under it; the new kit button, or null.
  KitToolbarButton* AttachDropDown(UINT command, KitToolbar* drop_down);
  void AddBarStyles();
  UINT GetControlId() const { return control_id_; }
  // The index the next toolbar's first image gets in the shared list.
  static int GetImageOffsetCounter();

  // Borrowed: the kit window once Create made it, else null.
  KitToolbar* GetWindow() const { return created_ ? window_.get() : nullptr; }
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
  bool LoadLayout(const void* bytes, DWORD size, bool locked, bool customize);
  // Adds an image (and its menu image) for the button at position; -1
  // when it cannot be added.
  int AddPicture(HBITMAP image, bool large);

  std::unique_ptr<KitToolbar> window_;
  UINT control_id_ = 0;
  bool created_ = false;
  bool frame_managed_ = false;
  bool drop_down_ = false;
};

#endif  // APP_CHROME_CREADER_TOOLBARHOST_H_
