// CReader_SelectTextModule: the built-in module "Select Text". It installs
// the documents' text selection (CReader_TextSelectTool) and text
// searcher, puts the "Select Text" tool on the "Basic" toolbar and in the
// "Tools" menu, keeps the Internet search as the application's selection
// popup and text drag target, adds the find toolbar's search button and
// the "Internet Search" preference page.
#ifndef TOOLS_TEXT_SELECT_CREADER_SELECTTEXTMODULE_H_
#define TOOLS_TEXT_SELECT_CREADER_SELECTTEXTMODULE_H_

#include <cstdint>
#include <memory>

#include "app/chrome/creader_builtinresdata.h"
#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_module.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"
#include "tools/text/select/creader_internetsearchprefs.h"

class CKL_DIBSource;
class CReader_App;
class CReader_InternetSearch;
class CReader_InternetSearchPage;
class CReader_InternetSearchPageProvider;
class CReader_ResourcePack;
class CReader_SelectTextAppTool;
class CReader_SelectTextModule;

// Re-applies the module's texts to its button, menu item and search button
// once menus and toolbars exist and when the interface language changes.
class CReader_SelectTextCaptionListener : public CReader_AppEventHandler {
 public:
  explicit CReader_SelectTextCaptionListener(CReader_SelectTextModule* module) : module_(module) {}
  void OnUILanguageChanged() override;
  void OnBeforeShowMainWindow() override;
  void OnResetToolbars() override;

 private:
  CReader_SelectTextModule* module_;
};

class CReader_SelectTextModule : public CReader_Module {
 public:
  static constexpr const char* kName = "Select Text";
  static constexpr const char* kAskButton = "ASK Tool";
  static constexpr const char* kFindToolbar = "ShowHideToolBarFind";

  CReader_SelectTextModule(HINSTANCE instance, CReader_App* app);
  // Saves the preferences, takes back from the application what the module
  // gave it (hooks, listeners, handlers, the search service) and ends it.
  ~CReader_SelectTextModule() override;
  CReader_SelectTextModule(const CReader_SelectTextModule&) = delete;
  CReader_SelectTextModule& operator=(const CReader_SelectTextModule&) = delete;

  void Release() override { delete this; }
  CKL_ByteString GetName() override { return kName; }

  CReader_App* GetApp() const { return app_; }
  CReader_ResourcePack* GetPack() const { return pack_; }
  CReader_InternetSearchPrefs& GetPrefs() { return prefs_; }
  CReader_InternetSearch* GetSearch() const { return search_.get(); }
  CReader_SelectTextAppTool* GetTool() const { return tool_.get(); }
  CReader_InternetSearchPage* GetPage() const { return page_.get(); }
  // The deployment switch "DisableInternetSearch", read at creation.
  bool IsSearchDisabled() const { return search_disabled_; }
  // Whether the interface is Chinese (Simplified).
  bool IsChineseSimplified() const;
  // Whether the find toolbar has the search button.
  bool HasAskButton() const { return !search_disabled_ && !IsChineseSimplified(); }
  CKL_WideString LoadText(uint32_t id) const;
  // The button, menu item and search button take the module's texts.
  void ApplyTexts();
  // The find toolbar's search button follows "bHideAskBtn".
  void UpdateAskButton();
  void SavePrefs();

 private:
  void AddAskButton();
  void AddToolButton();
  void AddToolMenuItem();
  static int OnSelectTool(void* data);
  static int CanSelectTool(void* data);
  static int IsToolCurrent(void* data);
  static int OnAskTool(void* data);
  static int AlwaysOne(void*) { return 1; }
  static int AlwaysZero(void*) { return 0; }

  HINSTANCE instance_;
  CReader_App* app_;
  CReader_CompiledResData res_data_;
  CReader_ResourcePack* pack_ = nullptr;
  bool search_disabled_ = false;
  CReader_InternetSearchPrefs prefs_;
  std::unique_ptr<CReader_InternetSearch> search_;
  std::unique_ptr<CReader_InternetSearchPage> page_;
  std::unique_ptr<CReader_InternetSearchPageProvider> provider_;
  std::unique_ptr<CReader_SelectTextAppTool> tool_;
  std::unique_ptr<CReader_SelectTextCaptionListener> captions_;
  std::unique_ptr<CKL_DIBSource> tool_image_;
  std::unique_ptr<CKL_DIBSource> menu_image_;
  std::unique_ptr<CKL_DIBSource> ask_image_;
};

// The module-table factory.
CReader_Module* Reader_CreateSelectTextModule(HINSTANCE instance, CReader_App* app);
// Borrowed: the running module, or null.
CReader_SelectTextModule* Reader_GetSelectTextModule();

#endif  // TOOLS_TEXT_SELECT_CREADER_SELECTTEXTMODULE_H_
