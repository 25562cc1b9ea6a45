// CReader_LoupeToolModule, the module "LoupeToolModule": it owns the loupe
// and magnifier tools, puts their buttons on the "View" toolbar and their
// items into the zoom tools' submenu of "Tools", and keeps the loupe's
// window and the magnifier's lens consistent with documents, views and
// annotations changing.
#ifndef MARKUP_DRAWING_LOUPE_CREADER_LOUPETOOLMODULE_H_
#define MARKUP_DRAWING_LOUPE_CREADER_LOUPETOOLMODULE_H_

#include <cstdint>
#include <memory>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_widestring.h"
#include "markup/drawing/loupe/creader_loupetool.h"
#include "markup/drawing/loupe/creader_magnifiertool.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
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
  // The magnifier's lens is drawn after the view under it has painted.
  void OnAfterPagePaint(CReader_DocView* view, HDC dc) override;
  bool DrawsOnPagePaint(CReader_DocView* view) override;
  void OnFrameDestroyed(IReader_Document* document, HWND frame) override;

 private:
  CReader_LoupeToolModule* module_;
};

// Annotations changing in a document: no annotation event interface
// exists, so the document's change notification (sent whenever its change
// mark is set, which every annotation edit does) stands for it.
class CReader_LoupeAnnotListener : public CReader_DocEventHandler {
 public:
  explicit CReader_LoupeAnnotListener(CReader_LoupeToolModule* module) : module_(module) {}
  void OnDocChanged(IReader_Document* document) override;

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
  static constexpr char kMagnifierButtonName[] = "Magnifier Tool";
  static constexpr int32_t kMagnifierButtonPosition = 5;
  enum : uint32_t {
    kImageMenu = 32951,
    kImageClassic = 32952,
    kImageTabbed = 32975,
    kTextTooltip = 32968,
    kTextLabel = 32970,
    kTextItem = 32972,
    kMagnifierImageMenu = 32953,
    kMagnifierImageClassic = 32954,
    kMagnifierImageTabbed = 32974,
    kMagnifierTextTooltip = 32969,
    kMagnifierTextLabel = 32971,
    kMagnifierTextItem = 32973,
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
  CReader_MagnifierTool* GetMagnifierTool() const { return magnifier_.get(); }
  CReader_App* GetApp() const { return app_; }
  // Sets the button's and the menu item's texts again from the pack.
  void ApplyTexts();
  // Whether the loupe is the current tool.
  bool LoupeIsCurrent() const;
  bool MagnifierIsCurrent() const;
  // Annotations of the document changed: the loupe and the magnifier give
  // way to "Hand"; the loupe's window and the lens's renderer go.
  void OnAnnotsChanged(IReader_Document* document);

  // The button's and item's callbacks; data is the module.
  static int OnSelectTool(void* data);
  static int CanSelectTool(void* data);
  static int IsToolCurrent(void* data);
  static int OnSelectMagnifier(void* data);
  static int IsMagnifierCurrent(void* data);

 private:
  // One tool's button on "View" at a position and its item in the zoom
  // tools' submenu.
  struct ToolEntry {
    const char* name;
    int32_t position;
    uint32_t tooltip, label, item;
    CKL_DIBSource* tool_image;
    CKL_DIBSource* menu_image;
    int (*execute)(void*);
    int (*marked)(void*);
  };
  void AddButton(const ToolEntry& entry);
  void AddMenuItem(const ToolEntry& entry);
  void ApplyTexts(const ToolEntry& entry);
  ToolEntry LoupeEntry() const;
  ToolEntry MagnifierEntry() const;
  CKL_WideString LoadText(uint32_t id) const;

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  CReader_ResourcePack* pack_ = nullptr;
  std::unique_ptr<CReader_LoupeTool> loupe_;
  std::unique_ptr<CReader_MagnifierTool> magnifier_;
  std::unique_ptr<CReader_LoupeDocListener> doc_listener_;
  std::unique_ptr<CReader_LoupeAnnotListener> annot_listener_;
  std::unique_ptr<CReader_LoupeAppListener> app_listener_;
  std::unique_ptr<CKL_DIBSource> tool_image_;
  std::unique_ptr<CKL_DIBSource> menu_image_;
  std::unique_ptr<CKL_DIBSource> magnifier_tool_image_;
  std::unique_ptr<CKL_DIBSource> magnifier_menu_image_;
};

// The factory table's entry. Null when memory runs out.
CReader_Module* Reader_CreateLoupeToolModule(HINSTANCE instance, CReader_App* app);

#endif  // MARKUP_DRAWING_LOUPE_CREADER_LOUPETOOLMODULE_H_
