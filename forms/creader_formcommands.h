// The "Forms" toolbar and menu of the forms module: the calculation order,
// form data export, import, e-mail and reset commands with their enabled
// tests, the drop-down of the export-and-import button, the message-bar
// item of the toolbar context menu, and the switch of the form message bars
// around full screen. Every command works on the application's current
// document and does nothing without one.
#ifndef FORMS_CREADER_FORMCOMMANDS_H_
#define FORMS_CREADER_FORMCOMMANDS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/ui/creader_toolbars.h"
#include "base/ckl_widestring.h"

class CKL_DIBSource;
class CReader_App;
class CReader_Document;
class CReader_FormHighlight;
class CReader_Menu;
class CReader_MenuItem;
class CReader_Toolbar;
class IReader_Document;

// Texts of the forms string table the commands use.
inline constexpr uint32_t kFormTextCannotOpenData = 27008;
inline constexpr uint32_t kFormTextExported = 27009;
inline constexpr uint32_t kFormTextImported = 27010;
inline constexpr uint32_t kFormTextResetQuestion = 27011;
inline constexpr uint32_t kFormTextCalcOrderUndo = 27041;
// Item ids of the data drop-down menu.
inline constexpr int32_t kFormMenuImport = 27003;
inline constexpr int32_t kFormMenuEmail = 27005;
inline constexpr int32_t kFormMenuExport = 27006;

class CReader_FormCommands final : public CReader_AppEventHandler {
 public:
  // Makes the toolbar, the menu and the context-menu builder. highlight is
  // the module's highlight settings (borrowed, outlives this object).
  CReader_FormCommands(CReader_App* app, CReader_FormHighlight* highlight);
  // Takes the context-menu builder and the event handler back.
  ~CReader_FormCommands() override;
  CReader_FormCommands(const CReader_FormCommands&) = delete;
  CReader_FormCommands& operator=(const CReader_FormCommands&) = delete;

  // Borrowed: the handler of the toolbar's drop-downs (tests).
  CReader_ToolbarHandler* GetDropDownHandler() { return &drop_downs_; }
  // Whether the deployment disabled FormOrder.
  bool IsFormOrderDisabled() const { return form_order_disabled_; }

  // CReader_AppEventHandler: the menus-rebuilt notification (the
  // language changed) and the full-screen pair.
  void OnUILanguageChanged() override;
  void OnEnterFullScreen() override;
  void OnExitFullScreen() override;

  // Enabled tests and execute actions; the client data is the application.
  static int CanSetCalculationOrder(void* app);
  static int CanImportFormData(void* app);
  static int CanResetForm(void* app);
  static int CanExportFormData(void* app);
  static int CanEmailFormData(void* app);
  static int CanExportOrImport(void* app);
  static int OnSetCalculationOrder(void* app);
  static int OnExportFormData(void* app);
  static int OnImportFormData(void* app);
  static int OnEmailFormData(void* app);
  static int OnResetForm(void* app);
  static int OnToggleMessageBar(void* app);
  // The drop-down of the ExportAndImport button, shown below the button's
  // screen rectangle.
  static int OnExportAndImportMenu(void* app, int32_t left, int32_t top, int32_t right,
                                   int32_t bottom);
  // The toolbar context menu's builder (client data: this object;
  // argument: the CReader_Menu being built).
  static void BuildMessageBarMenu(void* commands, void* menu);

  // The default name the export proposes for the document, and for a
  // document path (xml: the document has an XFA form): the path with its
  // last three characters replaced by "fdf" ("xml"), ".fdf" (".xml")
  // appended first when it does not end with ".pdf". A document from a URL
  // is proposed in the user's documents folder.
  static CKL_WideString DefaultExportPath(CReader_Document* document);
  static CKL_WideString DefaultExportPath(const CKL_WideString& document_path, bool xml);

 private:
  // The toolbar's drop-downs run their buttons' drop-down procedures
  // below the button.
  class DropDowns final : public CReader_ToolbarHandler {
   public:
    void OnDropDown(int32_t button_id, int32_t same_id, int32_t left, int32_t top, int32_t right,
                    int32_t bottom) override;
    CReader_Toolbar* toolbar = nullptr;
  };

  void MakeToolbar();
  void MakeMenu();
  void SetTexts();
  CReader_Menu* FindFormsMenu() const;

  CReader_App* app_;
  CReader_FormHighlight* highlight_;
  bool form_order_disabled_ = false;
  // The message-bar switch remembered while in full screen.
  bool saved_message_bar_ = true;
  std::vector<std::unique_ptr<CKL_DIBSource>> images_;
  DropDowns drop_downs_;
};

// Tells every widget of an XFA form the export is about to start (before
// 1) or has ended (0). Nothing for documents without XFA form.
void Reader_NotifyXFAWidgets(IReader_Document* document, int32_t before);

#endif  // FORMS_CREADER_FORMCOMMANDS_H_
