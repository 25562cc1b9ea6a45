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

class CKL_DIBSource;
class CReader_Toolbar;
class CReader_ToolbarHost;
class FwCmdUI;
class FwWnd;
class KitToolbarButton;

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

// Supplied by whoever makes a toolbar, which never deletes it.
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

class CReader_ToolButton {
 public:
  CReader_ToolButton() = default;
  CReader_ToolButton(const CReader_ToolButton&) = delete;
  CReader_ToolButton& operator=(const CReader_ToolButton&) = delete;
  // Drops one reference to the shared client-data record; the last one
  // hands the client data to the release procedure.
  virtual ~CReader_ToolButton();

  virtual int32_t IsSeparator() { return separator_; }
  virtual int ComputeEnabled() { return compute_enabled_ ? compute_enabled_(client_data_) : 0; }
  virtual int ComputeMarked() { return compute_marked_ ? compute_marked_(client_data_) : 0; }
  virtual void SetExecuteProc(Reader_ToolButtonProc proc) { execute_ = proc; }
  // For a button loaded with its resource id, the procedure also decides
  // the enable state of that built-in command.
  virtual void SetComputeEnabledProc(Reader_ToolButtonProc proc);
  virtual void SetComputeMarkedProc(Reader_ToolButtonProc proc) { compute_marked_ = proc; }
  virtual void* GetClientData() { return client_data_; }
  virtual void SetClientData(void* data, Reader_ToolButtonReleaseProc release);
  virtual CKL_WideString GetTooltip() { return tooltip_; }
  virtual void SetTooltip(const CKL_WideString& tooltip) { tooltip_ = tooltip; }
  virtual void SetName(const CKL_ByteString& name) { name_ = name; }
  virtual CKL_ByteString GetName() { return name_; }
  // Also the kit button's text.
  virtual void SetLabel(const CKL_WideString& label);
  virtual CKL_WideString GetLabel() { return label_; }
  virtual int32_t IsBuiltIn() { return built_in_; }
  virtual void SetBuiltIn(int32_t flag) { built_in_ = flag; }
  virtual void SetToolbar(CReader_Toolbar* toolbar) { toolbar_ = toolbar; }
  virtual void SetSeparator(int32_t flag) { separator_ = flag; }

  // Takes the other's command id as command and button id and shares its
  // client-data record; not the toolbar, resource-id or built-in flags.
  void CopyFrom(const CReader_ToolButton& other);
  CReader_ToolbarHandler* GetToolbarHandler() const;
  CReader_Toolbar* GetToolbar() const { return toolbar_; }
  int32_t GetCommandId() const { return command_id_; }
  void SetCommandId(int32_t id) { command_id_ = id; }
  int32_t GetButtonId() const { return button_id_; }
  void SetButtonId(int32_t id) { button_id_ = id; }
  int32_t GetImageIndex() const { return image_index_; }
  void SetImageIndex(int32_t index) { image_index_ = index; }
  int32_t IsResourceId() const { return resource_id_; }
  void SetResourceId(int32_t flag) { resource_id_ = flag; }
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

  CReader_Toolbar* toolbar_ = nullptr;
  KitToolbarButton* kit_button_ = nullptr;
  int32_t button_id_ = 0;
  int32_t command_id_ = 0;
  int32_t separator_ = 0;
  int32_t image_index_ = -1;
  int32_t owned_by_toolbar_ = 1;
  Reader_ToolButtonProc execute_ = nullptr;
  Reader_ToolButtonProc compute_enabled_ = nullptr;
  Reader_ToolButtonProc compute_marked_ = nullptr;
  CKL_ByteString name_;
  CKL_WideString label_;
  CKL_WideString tooltip_;
  void* client_data_ = nullptr;
  ClientRecord* client_record_ = nullptr;
  int32_t resource_id_ = 0;
  int32_t built_in_ = 1;
  int32_t visible_ = 1;
  int32_t enabled_ = 1;
};

// The toolbar whose buttons may repeat names found on other toolbars.
inline constexpr char kReaderFavoriteToolbar[] = "Favorite";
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
  virtual CReader_ToolButton* FindButtonById(int32_t button_id);
  // False without such a button; nothing changes when the state matches.
  virtual bool EnableButtonByName(const CKL_ByteString& name, int32_t enable);
  virtual bool EnableButtonById(int32_t button_id, int32_t enable);
  virtual bool HideButtonByName(const CKL_ByteString& name, int32_t hide);
  virtual bool HideButtonById(int32_t button_id, int32_t hide);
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
  virtual void SetFrameManaged() { frame_managed_ = 1; }

  CReader_ToolButton* AddButtonFromDescriptor(const CReader_ToolButtonDesc* desc, int32_t index);
  void InsertButton(CReader_ToolButton* button, int32_t index);
  bool AddButtonInstance(CReader_ToolButton* button, int32_t index);
  void RemoveButton(CReader_ToolButton* button);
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
  CReader_ToolbarHost* GetHost() const { return host_.get(); }

 private:
  int32_t command_id_ = 0;
  std::vector<CReader_ToolButton*> buttons_;
  CReader_ToolbarHandler* handler_ = nullptr;
  std::unique_ptr<CReader_ToolbarHost> host_;
  CKL_ByteString name_;
  CKL_WideString title_{u" "};
  CKL_WideString display_title_;
  int32_t frame_managed_ = 0;
  int32_t owned_by_manager_ = 1;
};

#endif  // APP_OBJECTS_UI_CREADER_TOOLBARS_H_
