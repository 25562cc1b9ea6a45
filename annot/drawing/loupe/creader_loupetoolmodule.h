// CReader_LoupeToolModule, the module "LoupeToolModule": it owns the loupe
// tool, puts its button on the "View" toolbar and its item into the zoom
// tools' submenu of "Tools", and keeps the loupe's window consistent with
// documents and views coming and going.
#ifndef ANNOT_DRAWING_LOUPE_CREADER_LOUPETOOLMODULE_H_
#define ANNOT_DRAWING_LOUPE_CREADER_LOUPETOOLMODULE_H_

#include <cstdint>
#include <memory>

#include "annot/drawing/loupe/creader_loupetool.h"
#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CReader_App;
class CReader_LoupeToolModule;
class CReader_ResourcePack;

inline constexpr char kLoupeToolModuleName[] = "LoupeToolModule";

class CReader_LoupeDocListener : public CReader_DocEventHandler {
 public:
  explicit CReader_LoupeDocListener(CReader_LoupeToolModule* module) : module_(module) {}
  void OnDocumentClosed(IReader_Document* document) override;
  void OnDocumentActivated(IReader_Document* document) override;
  void OnDocumentDeactivated(IReader_Document* document) override;
  void OnViewDestroyed(CReader_DocView* view) override;

 private:
  CReader_LoupeToolModule* module_;
};

class CReader_LoupeAppListener : public CReader_AppEventHandler {
 public:
  explicit CReader_LoupeAppListener(CReader_LoupeToolModule* module) : module_(module) {}
  // The menus and toolbars were made again in the interface language.
  void OnUILanguageChanged() override;

 private:
  CReader_LoupeToolModule* module_;
};

class CReader_LoupeToolModule : public CReader_Module {
 public:
  static constexpr char kButtonName[] = "Loupe Tool";
  static constexpr char kViewToolbar[] = "View";
  static constexpr int32_t kButtonPosition = 4;
  enum : uint32_t {
    kImageMenu = 32951,
    kImageClassic = 32952,
    kImageTabbed = 32975,
    kTextTooltip = 32968,
    kTextLabel = 32970,
    kTextItem = 32972,
  };

  // Borrowed: the application outlives the module.
  CReader_LoupeToolModule(HINSTANCE instance, CReader_App* app);
  // Unregisters the listeners; the tool the application forgets at
  // shutdown before the modules go.
  ~CReader_LoupeToolModule() override;
  CReader_LoupeToolModule(const CReader_LoupeToolModule&) = delete;
  CReader_LoupeToolModule& operator=(const CReader_LoupeToolModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kLoupeToolModuleName; }

  CReader_LoupeTool* GetLoupeTool() const { return loupe_.get(); }
  CReader_App* GetApp() const { return app_; }
  // Sets the button's and the menu item's texts again from the pack.
  void ApplyTexts();
  // Whether the loupe is the current tool.
  bool LoupeIsCurrent() const;

  // The button's and item's callbacks; data is the module.
  static int OnSelectTool(void* data);
  static int CanSelectTool(void* data);
  static int IsToolCurrent(void* data);

 private:
  void AddButton();
  void AddMenuItem();
  CKL_WideString LoadText(uint32_t id) const;

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  CReader_ResourcePack* pack_ = nullptr;
  std::unique_ptr<CReader_LoupeTool> loupe_;
  std::unique_ptr<CReader_LoupeDocListener> doc_listener_;
  std::unique_ptr<CReader_LoupeAppListener> app_listener_;
  std::unique_ptr<CKL_Bitmap> tool_image_;
  std::unique_ptr<CKL_Bitmap> menu_image_;
};

// The factory table's entry. Null when memory runs out.
CReader_Module* Reader_CreateLoupeToolModule(HINSTANCE instance, CReader_App* app);

#endif  // ANNOT_DRAWING_LOUPE_CREADER_LOUPETOOLMODULE_H_
