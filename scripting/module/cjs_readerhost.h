// The script host of the reader: every service the script object layer asks
// for, answered by the application object and the JavaScript module. Each
// runtime the module makes borrows the module's one host.
#ifndef SCRIPTING_MODULE_CJS_READERHOST_H_
#define SCRIPTING_MODULE_CJS_READERHOST_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "js/api/ijs_scripthost.h"

class CJS_Module;
class CJS_ModuleResData;
class CReader_App;
class CReader_ResourcePack;
class IReader_Document;

class CJS_ReaderHost : public IJS_ScriptHost {
 public:
  // Wall time a script run may take before the engine stops it.
  static constexpr uint32_t kRunBudgetMilliseconds = 30000;

  // Both borrowed: the module owns the host and outlives it.
  CJS_ReaderHost(CReader_App* app, CJS_Module* module);
  ~CJS_ReaderHost() override;
  CJS_ReaderHost(const CJS_ReaderHost&) = delete;
  CJS_ReaderHost& operator=(const CJS_ReaderHost&) = delete;

  // Document handles of the layer are the application's documents.
  static CReader_Document* Handle(IReader_Document* document);
  static IReader_Document* DocumentOf(CReader_Document* handle);

  // For harnesses that must not wait 30 seconds for a stuck script.
  void SetRunBudget(uint32_t milliseconds) { run_budget_ = milliseconds; }

  CKL_WideString LoadModuleString(uint32_t id) override;
  bool IsSecureReadingMode() override;
  int32_t MessageBox(HWND owner, const CKL_WideString& text, const CKL_WideString& caption,
                     uint32_t flags) override;
  HWND GetMainFrameWnd() override;

  int32_t GetDocumentCount() override;
  CReader_Document* GetDocument(int32_t index) override;
  CReader_Document* GetActiveDocument() override;
  int32_t GetFormKind(CReader_Document* document) override;
  CPDF_InteractiveForm* GetCoreForm(CReader_Document* document) override;
  void* GetPrivateData(CReader_Document* document, void* key) override;
  void SetPrivateData(CReader_Document* document, void* key, void* value) override;
  CReader_PageView* GetCurrentPageView(CReader_Document* document) override;
  HWND GetPageViewWindow(CReader_PageView* page_view) override;
  // The application's "MediaAnnot" module when it speaks the media player
  // seam; null until a multimedia module is installed.
  CReader_MediaAnnotModule* GetMediaAnnotModule() override;

  void ApplyDialogTexts(HWND dialog, uint32_t template_id) override;
  void ApplyTheme(HWND window) override;
  void BeginScriptDialog() override;
  void EndScriptDialog() override;
  uint32_t TrackPopupMenu(HMENU menu, int32_t x, int32_t y) override;
  void ExecuteMenuItem(const CKL_ByteString& name) override;
  void LaunchURL(const CKL_WideString& url) override;
  void SendMail(const CKL_WideString& to, const CKL_WideString& cc, const CKL_WideString& bcc,
                const CKL_WideString& subject, const CKL_WideString& message,
                int32_t show_ui) override;
  CReader_Document* NewDocument() override;
  CReader_Document* OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                     const CKL_WideString& title) override;
  CReader_Document* OpenDocument(const CKL_WideString& path, int32_t flags, int32_t show,
                                 const CKL_WideString& password) override;
  CKL_WideString GetDocumentFilePath(CReader_Document* document) override;

  void ShowConsole() override;
  void HideConsole() override;
  void ClearConsole() override;
  void ConsolePrintln(const CKL_WideString& text) override;

  uint32_t GetRunBudget() override { return run_budget_; }

  std::string GetUserDataFolder() override;
  // The deployment's key when it gives a valid one, else the shipped key.
  std::vector<uint8_t> GetGlobalStoreKey() override;
  CJS_GlobalStore* AddRefGlobalStore() override;
  void ReleaseGlobalStore() override;

  bool IsFullScreen() override;
  void SetFullScreen(bool on) override;
  int32_t GetPageCount(CReader_Document* document) override;
  int32_t GetCurrentPageIndex(CReader_Document* document) override;
  void GoToPage(CReader_Document* document, int32_t index) override;
  CKL_WideString GetLoginName() override;
  void SetCalculateEnabled(CReader_Document* document, bool enabled) override;
  bool GetPrinterNames(CReader_Document* document, std::vector<CKL_WideString>& names) override;

  // Borrowed: the module's pack as the language service reads it; null when
  // it could not be made.
  CReader_ResourcePack* GetPack();

 private:
  CReader_App* app_;
  CJS_Module* module_;
  uint32_t run_budget_ = kRunBudgetMilliseconds;
  std::unique_ptr<CJS_ModuleResData> pack_data_;
  CReader_ResourcePack* pack_ = nullptr;
};

#endif  // SCRIPTING_MODULE_CJS_READERHOST_H_
