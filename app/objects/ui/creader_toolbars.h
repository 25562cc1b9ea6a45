// Toolbars and tool buttons that modules and plug-ins add to the main
// frame. The UI manager makes toolbars and lists every button; a button
// lives in at most one toolbar.
#ifndef APP_OBJECTS_UI_CREADER_TOOLBARS_H_
#define APP_OBJECTS_UI_CREADER_TOOLBARS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CKL_DIBSource;
class CReader_MenuItem;
class CReader_ResourceModule;
class CReader_Toolbar;
class CReader_ToolbarHost;
class FwCmdUI;
class FwWnd;
class KitToolbar;
class KitToolbarButton;
class KitToolbarImages;

// What a module fills for AddButton. The icons are borrowed.
struct CReader_ToolButtonDesc {
  CKL_ByteString name;
  int32_t separator = 0;
  CKL_DIBSource* normal_icon = nullptr;  // 24 x 24
  int32_t reserved1 = 0;
  CKL_DIBSource* small_icon = nullptr;  // 16 x 16
  int32_t reserved2 = 0;
  CKL_DIBSource* large_icon = nullptr;  // 32 x 32
};

// Supplied by whoever makes a toolbar, which never deletes it. The kit's
// drop-down buttons of the toolbar ask it through OnDropDown.
class CReader_ToolbarHandler {
 public:
  virtual ~CReader_ToolbarHandler() = default;
  virtual void Reserved0() {}
  virtual void OnAttach(CReader_Toolbar* /*toolbar*/) {}
  virtual int32_t OnClick(int32_t /*button_id*/) { return 0; }
  virtual void OnUpdate(int32_t /*button_id*/, FwCmdUI* /*state*/) {}
  virtual void OnDropDown(int32_t /*button_id*/, int32_t /*same_id*/, int32_t /*left*/,
                          int32_t /*top*/, int32_t /*right*/, int32_t /*bottom*/) {}
};

using Reader_ToolButtonProc = int (*)(void* client_data);
using Reader_ToolButtonReleaseProc = void (*)(void* client_data);
// (client data, the button's screen rectangle: left, top, right, bottom).
using Reader_ToolButtonDropDownProc = int (*)(void* client_data, int32_t left, int32_t top,
                                              int32_t right, int32_t bottom);
// (client data, the combo box's text now).
using Reader_ToolButtonTextChangedProc = void (*)(void* client_data, const char16_t* text);

class CReader_ToolButton {
 public:
  CReader_ToolButton();
  CReader_ToolButton(const CReader_ToolButton&) = delete;
  CReader_ToolButton& operator=(const CReader_ToolButton&) = delete;
  // Drops one reference to the shared client-data record; the last one
  // hands the client data to the release procedure.
  virtual ~CReader_ToolButton();

  // The kit button's rectangle in screen coordinates (empty without one).
  virtual RECT GetRect();
  // Sends the command to the main frame; its answer, 0 without one.
  virtual intptr_t Execute();
  virtual int32_t IsSeparator() { return separator_; }
  virtual int ComputeEnabled() { return compute_enabled_ ? compute_enabled_(client_data_) : 0; }
  virtual int ComputeMarked() { return compute_marked_ ? compute_marked_(client_data_) : 0; }
  virtual void SetDropDownProc(Reader_ToolButtonDropDownProc proc) { drop_down_ = proc; }
  bool HasDropDownProc() const { return drop_down_ != nullptr; }
  // Heard when the text of the button's combo box changes.
  void SetTextChangedProc(Reader_ToolButtonTextChangedProc proc) { text_changed_ = proc; }
  bool HasTextChangedProc() const { return text_changed_ != nullptr; }
  void RunTextChangedProc(const char16_t* text) {
    if (text_changed_) text_changed_(client_data_, text);
  }
  virtual void SetExecuteProc(Reader_ToolButtonProc proc) { execute_ = proc; }
  // For a button loaded with its resource id, the procedure also decides
  // the enable state of that built-in command.
  virtual void SetComputeEnabledProc(Reader_ToolButtonProc proc);
  virtual void SetComputeMarkedProc(Reader_ToolButtonProc proc) { compute_marked_ = proc; }
  // The kit button becomes one that opens toolbar (a drop-down toolbar)
  // under itself.
  virtual void SetDropDownToolbar(CReader_Toolbar* toolbar);
  virtual CReader_Toolbar* GetDropDownToolbar() { return drop_down_toolbar_; }
  // The kit button becomes a drop-down button (mode: see
  // CPDF_ToolBarMenuButton) whose drop-down asks the toolbar's handler.
  virtual void MakeMenuButton(int32_t mode);
  // The kit button becomes an edit box of that width.
  virtual void MakeEditBox(int32_t width);
  // The edit box's text; empty for other buttons.
  virtual CKL_WideString GetEditText();
  // The edit box's control, or the edit field of an editable combo box;
  // null otherwise.
  virtual HWND GetEditControl();
  // In tabbed-toolbar mode the toolbar's tab is made active first; then the
  // edit control takes the focus with its whole text selected.
  virtual void FocusEditControl();
  // The kit button becomes a combo box: kind 0 a drop-down list, 1 and 2
  // editable (2 also sets the combo's flag).
  virtual void MakeComboBox(int32_t width, int32_t kind, intptr_t value);
  virtual HWND GetComboControl();
  // Combo boxes only.
  virtual void SetEditText(const CKL_WideString& text);
  virtual void SetComboValues(intptr_t first, intptr_t second);
  // Redraws the kit button.
  virtual void Invalidate();
  virtual void* GetClientData() { return client_data_; }
  virtual void SetClientData(void* data, Reader_ToolButtonReleaseProc release);
  virtual CKL_WideString GetTooltip() { return tooltip_; }
  virtual void SetTooltip(const CKL_WideString& tooltip) { tooltip_ = tooltip; }
  virtual void SetName(const CKL_ByteString& name) { name_ = name; }
  virtual CKL_ByteString GetName() { return name_; }
  // The name test of the toolbars' look-ups, without a copy of the name.
  bool HasName(const CKL_ByteString& name) const { return name_ == name; }
  // Also the kit button's text.
  virtual void SetLabel(const CKL_WideString& label);
  virtual CKL_WideString GetLabel() { return label_; }
  // New images: the normal one must be 32 x 32 in large-icon mode, else
  // 24 x 24; the small one (made from the normal one when null) 16 x 16.
  // The normal image's index becomes the button's. False on a wrong size.
  virtual bool SetIcons(const CKL_DIBSource* normal, const CKL_DIBSource* small);
  // Same sizes; overwrites the images at the button's index.
  virtual bool ReplaceIcons(const CKL_DIBSource* normal, const CKL_DIBSource* small);
  virtual int32_t IsBuiltIn() { return built_in_; }
  virtual void SetBuiltIn(int32_t flag) { built_in_ = flag; }
  virtual void SetToolbar(CReader_Toolbar* toolbar) { toolbar_ = toolbar; }
  virtual void SetSeparator(int32_t flag) { separator_ = flag; }
  virtual void SetEditBoxFlag(int32_t flag) { edit_box_ = flag; }
  virtual void SetComboBoxFlag(int32_t flag) { combo_box_ = flag; }
  virtual int32_t IsEditBox() { return edit_box_; }
  int32_t IsComboBox() const { return combo_box_; }
  int32_t IsDropDownButton() const { return drop_down_button_; }
  int32_t GetDropDownMode() const { return drop_down_mode_; }
  intptr_t GetComboValue() const { return combo_value_; }
  // The face image of a button added before its toolbar's window existed,
  // kept (undecoded, when it waits for its first read) until the window's
  // own list takes it.
  void KeepPendingImage(std::shared_ptr<const CKL_DIBSource> image);
  std::shared_ptr<const CKL_DIBSource> TakePendingImage();
  // The picture the face image was made to be drawn from, while the image
  // is still the button's; null when the face was made some other way.
  // Borrowed: valid while the button keeps that image.
  const CKL_DIBSource* GetFacePicture() const;
  void SetFacePicture(std::shared_ptr<const CKL_DIBSource> picture, int32_t image_index);
  // Source's face picture (when it has one) for image_index, an image
  // copied from source's face image.
  void ShareFacePicture(const CReader_ToolButton& source, int32_t image_index);
  // The drop-down procedure's answer for the rectangle, 0 without one.
  int RunDropDownProc(const RECT& screen);

  // Images into the kit's shared lists: 16 x 16 (small), 32 x 32 (large)
  // or 24 x 24, alpha premultiplied, scaled to the list's size. The index
  // becomes the button's; -1 when the bitmap cannot be added.
  int32_t AddImage(const CKL_DIBSource* bitmap, bool small, bool large);
  // The same into the toolbar window's own lists (a small image into its
  // normal list, the only one it has); -1 without toolbar window or own
  // lists.
  int32_t AddImageForToolbar(const CKL_DIBSource* bitmap, bool small, bool large);
  // A 24 x 24 image into that toolbar window's own list.
  void AddToolbarImage(const CKL_DIBSource* bitmap, CReader_Toolbar* toolbar);
  // Overwrites the image at the button's index in the shared list of that
  // size.
  void ReplaceImage(const CKL_DIBSource* bitmap, bool small, bool large);

  // Takes the other's command id as command and button id and shares its
  // client-data record; not the toolbar, resource-id or built-in flags,
  // nor the kit button, which belongs to the other's toolbar window (the
  // copy gets its own when it is inserted).
  void CopyFrom(const CReader_ToolButton& other);
  CReader_ToolbarHandler* GetToolbarHandler() const;
  // Borrowed: the menu item the button was made from
  // (CReader_Toolbar::InsertItem), valid while the button lives; null for
  // other buttons and once other client data took the item's place.
  CReader_MenuItem* GetMenuItem() const {
    return client_data_ == menu_item_ ? menu_item_ : nullptr;
  }
  void SetMenuItem(CReader_MenuItem* item) { menu_item_ = item; }
  CReader_Toolbar* GetToolbar() const { return toolbar_; }
  int32_t GetCommandId() const { return command_id_; }
  void SetCommandId(int32_t id) { command_id_ = id; }
  int32_t GetButtonId() const { return button_id_; }
  void SetButtonId(int32_t id) { button_id_ = id; }
  int32_t GetImageIndex() const { return image_index_; }
  void SetImageIndex(int32_t index) { image_index_ = index; }
  // The 16 x 16 image of the button in the shared small list (menus and
  // lists show it); -1 when it has none.
  int32_t GetSmallImageIndex() const { return small_image_index_; }
  void SetSmallImageIndex(int32_t index) { small_image_index_ = index; }
  int32_t IsResourceId() const { return resource_id_; }
  void SetResourceId(int32_t flag) { resource_id_ = flag; }
  // The identifier this button took from the allocator, released with it.
  void SetOwnCommandId(int32_t id) { own_command_id_ = id; }
  void SetOwnedByToolbar(int32_t flag) { owned_by_toolbar_ = flag; }
  int32_t IsOwnedByToolbar() const { return owned_by_toolbar_; }
  bool HasComputeEnabledProc() const { return compute_enabled_ != nullptr; }
  bool HasComputeMarkedProc() const { return compute_marked_ != nullptr; }
  // The execute procedure's answer, 0 without one.
  int RunExecuteProc() { return execute_ ? execute_(client_data_) : 0; }
  // The kit button that shows this one (the kit's own copy), or null.
  KitToolbarButton* GetKitButton() const { return kit_button_; }
  void SetKitButton(KitToolbarButton* button) { kit_button_ = button; }
  // Shown and enabled state, mirrored into the kit button when there is
  // one.
  int32_t IsButtonVisible() const { return visible_; }
  void SetButtonVisible(int32_t flag);
  int32_t IsButtonEnabled() const { return enabled_; }
  void SetButtonEnabled(int32_t flag);
  // Writes the shown state under prefix + "Toolbars\ToolBarButtons\" + the
  // toolbar's name, as a 32-bit value named after the button; an empty
  // prefix means the kit's "Windows" section. False while the kit keeps
  // off the registry or the button has no toolbar.
  bool SaveVisibility(const CKL_WideString& prefix);

 private:
  struct ClientRecord {
    int32_t references;
    Reader_ToolButtonReleaseProc release;
  };
  void DropClientRecord();
  // Puts kit (a clone) in place of the kit button on the toolbar window;
  // false without one.
  bool ReplaceKitButton(const KitToolbarButton& kit);

  CReader_Toolbar* toolbar_ = nullptr;
  CReader_Toolbar* drop_down_toolbar_ = nullptr;
  CReader_MenuItem* menu_item_ = nullptr;
  KitToolbarButton* kit_button_ = nullptr;
  int32_t button_id_ = 0;
  int32_t command_id_ = 0;
  int32_t separator_ = 0;
  int32_t image_index_ = -1;
  int32_t small_image_index_ = -1;
  int32_t edit_box_ = 0;
  int32_t combo_box_ = 0;
  int32_t drop_down_button_ = 0;
  int32_t drop_down_mode_ = 0;
  int32_t owned_by_toolbar_ = 1;
  Reader_ToolButtonDropDownProc drop_down_ = nullptr;
  Reader_ToolButtonTextChangedProc text_changed_ = nullptr;
  Reader_ToolButtonProc execute_ = nullptr;
  Reader_ToolButtonProc compute_enabled_ = nullptr;
  Reader_ToolButtonProc compute_marked_ = nullptr;
  intptr_t combo_value_ = 0;
  CKL_ByteString name_;
  CKL_WideString label_;
  CKL_WideString tooltip_;
  void* client_data_ = nullptr;
  ClientRecord* client_record_ = nullptr;
  std::shared_ptr<const CKL_DIBSource> pending_image_;
  // The face picture and the image index it went to.
  std::shared_ptr<const CKL_DIBSource> face_picture_;
  int32_t face_image_index_ = -1;
  int32_t resource_id_ = 0;
  int32_t own_command_id_ = 0;
  int32_t built_in_ = 1;
  int32_t visible_ = 1;
  int32_t enabled_ = 1;
};

// The toolbar whose buttons may repeat names found on other toolbars.
inline constexpr char kReaderFavoriteToolbar[] = "Favorite";
// The kit control style of toolbars made by Create and of those FindToolbar
// makes.
inline constexpr uint32_t kReaderToolbarKitStyle = 0x800;
inline constexpr uint32_t kReaderFoundToolbarKitStyle = 0x2000;
// Toolbars are shown and hidden by commands from here on.
inline constexpr int32_t kReaderFirstToolbarCommand = 45051;

class CReader_Toolbar {
 public:
  CReader_Toolbar();
  CReader_Toolbar(const CReader_Toolbar&) = delete;
  CReader_Toolbar& operator=(const CReader_Toolbar&) = delete;
  // Deletes the buttons it owns and its kit window.
  virtual ~CReader_Toolbar();

  // Makes the kit window in frame (false without one); owned tells whether
  // the UI manager deletes the toolbar.
  virtual bool Create(FwWnd* frame, int32_t owned);
  // The kit window made in the main frame (the in-place frame while the
  // program runs embedded) from toolbar resource id of the pack or module;
  // every button gets a fresh dynamic id. The window argument is not used.
  virtual bool LoadFromPackage(CReader_ResourceModule* pack, FwWnd* unused, uint32_t id);
  virtual bool LoadFromModule(HMODULE module, FwWnd* unused, uint32_t id);
  // Button images for the kit window's list: the strip's images go, in
  // order, to the buttons whose button ids are ids[0..count) (0: no
  // button). False without window or when the strip does not fit the list.
  virtual bool SetImagesFromBitmap(HBITMAP strip, const uint32_t* ids, int32_t count);
  // count bitmap resources of module (the large ones in large-icon mode
  // when given), each one image or a strip; their images go, in order, to
  // the command buttons. False when one is missing or does not fit.
  virtual bool SetImagesFromModule(HMODULE module, const uint32_t* normal_ids,
                                   const uint32_t* large_ids, int32_t count);
  // The gripper, tooltip and fly-by bar styles.
  virtual void AdjustStyle();
  // The kit control style the window is made with.
  virtual void SetKitStyle(uint32_t style) { kit_style_ = style; }
  // The window the kit toolbar's button commands go to from now on (null:
  // its frame again). Drop-down toolbars send to the frame they open for.
  virtual void SetOwnerWindow(HWND owner);
  virtual int32_t IsDropDown();
  virtual int32_t IsVisible();
  virtual CReader_ToolButton* FindButtonById(int32_t button_id);
  // Shows or hides the kit bar; in full screen a floating bar first goes to
  // 30 pixels right of and 100 below the frame's top-left corner.
  virtual void Show(int32_t show, int32_t delay);
  virtual void SetMarked() { marked_ = 1; }
  // False without such a button; nothing changes when the state matches.
  virtual bool EnableButtonByName(const CKL_ByteString& name, int32_t enable);
  virtual bool EnableButtonById(int32_t button_id, int32_t enable);
  virtual bool HideButtonByName(const CKL_ByteString& name, int32_t hide);
  virtual bool HideButtonById(int32_t button_id, int32_t hide);
  // After visibility changes: no separator next to a hidden group (the
  // separator objects follow their kit buttons), then a new layout.
  // Nothing without a kit window.
  void UpdateSeparators();
  virtual CKL_ByteString GetName() { return name_; }
  virtual CKL_WideString GetTitle() { return title_; }
  virtual void SetTitle(const CKL_WideString& title);
  virtual void SetDisplayTitle(const CKL_WideString& title) { display_title_ = title; }
  virtual int32_t GetButtonCount() { return static_cast<int32_t>(buttons_.size()); }
  virtual CReader_ToolButton* GetButton(int32_t index);
  virtual CReader_ToolButton* FindButtonByName(const CKL_ByteString& name);
  virtual int32_t IndexOfButtonByName(const CKL_ByteString& name);
  // Refuses a name any toolbar already has, except on "Favorite"; then a
  // fresh dynamic id, the icons the mode needs, and registration.
  virtual CReader_ToolButton* AddButton(const CReader_ToolButtonDesc* desc, int32_t index);
  virtual void SetFrameManaged();
  // A button made from item at position (-1 or past the end: the end),
  // under AddButton's name rule (not for separators): its name, title as
  // label, tooltip and picture (16 x 16; without one the title is the
  // face), and the item's callbacks, which get the item as client data. An item with a sub-menu
  // makes a drop-down button that shows it and runs the chosen entry when it is enabled; the face
  // of one that runs something itself keeps that and only its arrow drops down. A separator item
  // makes a separator. With owned the button ends the item (and its sub-menu) when it goes.
  // Borrowed: the button; null when refused, and then the item stays the caller's.
  CReader_ToolButton* InsertItem(CReader_MenuItem* item, int32_t position, int32_t owned);

  // One button per kit button with a command or a separator; unless keep,
  // each command button gets a fresh dynamic id (the resource's id stays
  // its button id).
  void BuildButtonsFromKit(bool keep);
  CReader_ToolButton* AddButtonFromDescriptor(const CReader_ToolButtonDesc* desc, int32_t index);
  void InsertButton(CReader_ToolButton* button, int32_t index);
  bool AddButtonInstance(CReader_ToolButton* button, int32_t index);
  void RemoveButton(CReader_ToolButton* button);
  void RemoveButtonAt(int32_t index);
  void RemoveAllButtons();
  // Only takes the button off the list.
  void DetachButtonAt(int32_t index);
  // Every kit button takes value as its state and is redrawn.
  void SetButtonsState(uint32_t value);
  // The kit window moves into frame.
  bool ReparentTo(FwWnd* frame);
  // host takes the place of the current one (deleted when owned); owns
  // tells whether the toolbar deletes host.
  void ReplaceHost(CReader_ToolbarHost* host, int32_t owns);
  // A kit separator with no button object (-1: at the end).
  void InsertKitSeparator(int32_t index);
  // Button i with a command takes names[i] as its name.
  void SetButtonNames(const std::vector<CKL_ByteString>& names);
  // Each button loaded with its resource id, in order, takes the text of
  // the next string id as its label.
  void SetButtonLabels(const std::vector<uint32_t>& string_ids);
  KitToolbar* GetBarWnd() const;
  HWND GetBarHandle() const;
  int32_t IsMarked() const { return marked_; }
  // A floating kit bar moves to 30 pixels right of and 100 below frame's
  // top-left corner, keeping its size; a docked one stays.
  void MoveFloatingBarNear(HWND frame);
  // As HideButtonById without a new layout.
  bool SetButtonHiddenById(int32_t button_id, int32_t hide);
  CKL_WideString GetDisplayTitle() const;
  // Only hidden buttons with a command and a name are written; at start-up
  // any value under the toolbar's key hides the button of that name,
  // whatever it holds.
  void SaveHiddenButtons();
  void ApplyHiddenButtons();
  CReader_ToolButton* FindButtonByCommand(int32_t command_id);
  // Searches every toolbar of the UI manager.
  static bool HasButtonNamed(const CKL_ByteString& name);

  void SetName(const CKL_ByteString& name) { name_ = name; }
  void SetHandler(CReader_ToolbarHandler* handler) { handler_ = handler; }
  CReader_ToolbarHandler* GetHandler() const { return handler_; }
  int32_t GetCommandId() const { return command_id_; }
  void SetCommandId(int32_t id) { command_id_ = id; }
  int32_t IsOwnedByManager() const { return owned_by_manager_; }
  void SetOwnedByManager(int32_t flag) { owned_by_manager_ = flag; }
  int32_t IsFrameManaged() const { return frame_managed_; }
  // Shown only in certain states (the comment format and property bars):
  // its tab comes last on the tabbed toolbar, is drawn apart, and becomes
  // active again when the toolbar comes back.
  int32_t IsContextual() const { return contextual_; }
  void SetContextual(int32_t flag) { contextual_ = flag; }
  CReader_ToolbarHost* GetHost() const { return host_; }
  // A toolbar made for CreateDropDownToolbar holds a drop-down window.
  void MakeDropDown();
  // The kit window in frame with the kit style, the title, locked sizes
  // and the customize button; its control id counts down from 59597 by
  // the toolbars made so far. Unless mirror is false, buttons added before
  // get their kit buttons. False without frame or window.
  bool MakeWindow(FwWnd* frame, SIZE button, SIZE image, bool mirror = true);

 private:
  // A command button with a fresh dynamic id, not yet on the toolbar.
  static CReader_ToolButton* NewCommandButton();
  // A kit button for button at kit index at (-1: the end), in its shown
  // and enabled state.
  void MirrorButton(CReader_ToolButton* button, int32_t at);
  // The kit window's buttons placed again after one was shown or hidden.
  void RelayoutWindow();
  // The kit window from a toolbar resource's bytes.
  bool LoadFromBytes(const void* bytes, uint32_t size);

  int32_t command_id_ = 0;
  int32_t resource_ids_ = 0;
  int32_t marked_ = 0;
  uint32_t kit_style_ = kReaderToolbarKitStyle;
  std::vector<CReader_ToolButton*> buttons_;
  CReader_ToolbarHandler* handler_ = nullptr;
  CReader_ToolbarHost* host_;
  CKL_ByteString name_;
  CKL_WideString title_{u" "};
  CKL_WideString display_title_;
  int32_t owns_host_ = 1;
  int32_t frame_managed_ = 0;
  int32_t owned_by_manager_ = 1;
  int32_t contextual_ = 0;
};

#endif  // APP_OBJECTS_UI_CREADER_TOOLBARS_H_
