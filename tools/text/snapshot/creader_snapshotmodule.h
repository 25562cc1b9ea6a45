// CReader_SnapshotModule: the built-in module "Snapshot". It makes the
// snapshot tool and its document selection "Snapshot", puts the tool on the
// "Basic" toolbar before "Full Search" and in the "Tools" menu after the
// Hand tool, and keeps their texts current.
#ifndef TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTMODULE_H_
#define TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTMODULE_H_

#include <cstdint>
#include <memory>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_ResourcePack;
class CReader_SnapshotModule;
class CReader_SnapshotSelection;
class CReader_SnapshotTool;

// Once menus and toolbars are built, gives the button its tooltip and its
// caption with the "&", and the menu item its caption and description.
class CReader_SnapshotCaptionListener : public CReader_AppEventHandler {
 public:
  explicit CReader_SnapshotCaptionListener(CReader_SnapshotModule* module) : module_(module) {}
  void OnBeforeShowMainWindow() override;

 private:
  CReader_SnapshotModule* module_;
};

class CReader_SnapshotModule : public CReader_Module {
 public:
  static constexpr const char* kName = "Snapshot";
  // The button record's and the menu item's names.
  static constexpr const char* kButtonName = "Snapshot";
  static constexpr const char* kItemName = "SnapShot";

  CReader_SnapshotModule(HINSTANCE instance, CReader_App* app);
  // Takes back the listener and the handler and ends the tool.
  ~CReader_SnapshotModule() override;
  CReader_SnapshotModule(const CReader_SnapshotModule&) = delete;
  CReader_SnapshotModule& operator=(const CReader_SnapshotModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kName; }

  CReader_SnapshotTool* GetTool() const { return tool_.get(); }
  CReader_SnapshotSelection* GetSelection() const { return selection_.get(); }
  CReader_ResourcePack* GetPack() const { return pack_; }
  CKL_WideString LoadText(uint32_t id) const;
  void ApplyTexts();

 private:
  void AddToolButton();
  void AddToolMenuItem();
  static int OnSelectTool(void* data);
  static int CanSelectTool(void* data);
  static int IsToolCurrent(void* data);

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  CReader_ResourcePack* pack_ = nullptr;
  std::unique_ptr<CReader_SnapshotTool> tool_;
  std::unique_ptr<CReader_SnapshotSelection> selection_;
  std::unique_ptr<CReader_SnapshotCaptionListener> captions_;
  std::unique_ptr<CKL_DIBSource> tool_image_;
  std::unique_ptr<CKL_DIBSource> menu_image_;
};

// The module-table factory.
CReader_Module* Reader_CreateSnapshotModule(HINSTANCE instance, CReader_App* app);

#endif  // TOOLS_TEXT_SNAPSHOT_CREADER_SNAPSHOTMODULE_H_
