// The EPUB and TXT module ("EPUB Document"): it registers the file handler
// that shows books in tabs, the module service the rest of the program
// reaches books through, and the application events of the last session
// and full screen.
#ifndef EPUB_MODULE_CEPUB_MODULE_H_
#define EPUB_MODULE_CEPUB_MODULE_H_

#include <array>
#include <memory>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"

class CKL_DIBSource;
class CEPUB_BookOpener;
class CEPUB_CommandFilter;
class CEPUB_DocManager;
class CEPUB_PaneCallback;
class CEPUB_PaneManager;
class CEPUB_StatusBarHandler;
class CReader_Menu;
class CReader_MenuItem;
class CEPUB_FileHandler;
class CEPUB_Module;
class CEPUB_ModuleService;
class CEPUB_Preferences;

// The application's events the module takes part in.
class CEPUB_AppEventHandler : public CReader_AppEventHandler {
 public:
  explicit CEPUB_AppEventHandler(CEPUB_Module* module) : module_(module) {}
  int32_t QueryReopenFile(void* entry) override;
  int32_t QuerySessionEntry(IReader_Document* view, void* entry) override;
  void OnEnterFullScreen() override;
  void OnExitFullScreen() override;

 private:
  CEPUB_Module* module_;
};

class CEPUB_Module : public CReader_Module {
 public:
  static constexpr char kName[] = "EPUB Document";

  // The module-table entry: null without an application.
  static CReader_Module* Create(HINSTANCE instance, CReader_App* app);

  explicit CEPUB_Module(CReader_App* app);
  ~CEPUB_Module() override;
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString(kName); }

  CReader_App* GetApp() const { return app_; }
  CEPUB_DocManager* GetBooks() const { return books_.get(); }
  CEPUB_ModuleService* GetService() const { return service_.get(); }
  CEPUB_BookOpener* GetOpener() const { return opener_.get(); }
  CEPUB_Preferences* GetPreferences() const { return preferences_.get(); }
  CEPUB_PaneManager* GetPanes() const { return panes_.get(); }
  CEPUB_StatusBarHandler* GetStatusBarHandler() const { return statusBar_.get(); }
  CEPUB_CommandFilter* GetCommandFilter() const { return filter_.get(); }
  // Borrowed: the "EPUB Navigation Panels" submenu, or null.
  CReader_Menu* GetPanelsMenu() const { return panelsMenu_; }
  // Borrowed: the pack's picture of that id, or null (missing or not one of
  // the module's fourteen).
  CKL_DIBSource* GetIcon(uint32_t id) const;

  // The module's pictures, in the order the module keeps them.
  static const std::array<uint32_t, 14> kIconIds;

 private:
  CReader_App* app_;
  std::array<std::unique_ptr<CKL_DIBSource>, 14> icons_;
  std::unique_ptr<CEPUB_AppEventHandler> listener_;
  std::unique_ptr<CEPUB_DocManager> books_;
  std::unique_ptr<CEPUB_ModuleService> service_;
  std::unique_ptr<CEPUB_Preferences> preferences_;
  std::unique_ptr<CEPUB_BookOpener> opener_;
  std::unique_ptr<CEPUB_FileHandler> fileHandler_;
  std::unique_ptr<CEPUB_StatusBarHandler> statusBar_;
  std::unique_ptr<CEPUB_CommandFilter> filter_;
  std::unique_ptr<CEPUB_PaneCallback> paneCallback_;
  std::unique_ptr<CEPUB_PaneManager> panes_;
  CReader_Menu* panelsMenu_ = nullptr;
  // The top item when no View menu took it (deleted with the module).
  CReader_MenuItem* unplacedTop_ = nullptr;
};

#endif  // EPUB_MODULE_CEPUB_MODULE_H_
