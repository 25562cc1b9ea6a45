// The "GlobalWnd" module: the program's dialog service, over its own
// resource pack. The dialogs not built yet answer as cancelled.
#ifndef DIALOGS_CREADER_GLOBALWND_H_
#define DIALOGS_CREADER_GLOBALWND_H_

#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/application/creader_module.h"
#include "platform/system/win_types.h"

class CPDF_InteractiveForm;
class CReader_App;
class CReader_DlgDestination;
class CReader_MenuBar;

class CReader_GlobalWndModule final : public CReader_Module, public CReader_DialogService {
 public:
  explicit CReader_GlobalWndModule(CReader_App* app) : app_(app) {}
  // Closes the destination pickers still open.
  ~CReader_GlobalWndModule() override;

  // CReader_Module.
  void Release() override { delete this; }
  CKL_ByteString GetName() override { return CKL_ByteString("GlobalWnd"); }

  // CReader_DialogService.
  // The modeless "Go to a page" picker, owned by the main frame window.
  int32_t PickGoToView(HWND page_window, CReader_PageView* page_view, void* context,
                       ContextRelease release, CReader_GoToViewListener* listener) override;
  // Closes the pickers started from the view, last first.
  void OnViewDestroyed(CReader_DocView* view) override;
  size_t GetPickerCount() const { return pickers_.size(); }
  // Borrowed: a listed picker, valid until its view goes or the module ends.
  CReader_DlgDestination* GetPicker(size_t index) const { return pickers_[index]; }
  // The menu bar the menu-item dialog walks instead of the UI manager's
  // (borrowed; null for the UI manager's).
  void SetMenuBarForTesting(CReader_MenuBar* bar) { menu_bar_ = bar; }
  int32_t ChooseEmailFormat(HWND parent, const std::vector<int32_t>& formats,
                            int32_t* choice) override;
  int32_t EditCalculationOrder(HWND parent, std::vector<CPDF_Field*>* fields) override;
  int32_t ChooseFormDataFile(HWND parent, int32_t mode, CKL_WideString* path,
                             int32_t filter_set) override;
  int32_t BrowseFormDataFile(HWND parent, int32_t open, CKL_WideString* path,
                             int32_t kind) override;
  int32_t EditImportFile(HWND parent, int32_t mode, CKL_WideString* path, int32_t flags) override;
  int32_t EditFilePath(HWND parent, CKL_WideString* path) override;
  int32_t EditWebLink(HWND parent, CKL_WideString* address) override;
  int32_t ChooseColor(HWND parent, const RECT& anchor, uint32_t color, uint32_t* chosen) override;
  int32_t ChooseColorOrNone(HWND parent, const RECT& anchor, int32_t none, uint32_t color,
                            int32_t* chosen_none, uint32_t* chosen) override;
  // The forms module's name of ChooseColor.
  int32_t PickColor(HWND parent, const RECT& at, uint32_t current, uint32_t* chosen) override;
  // The program's JavaScript editor (CReader_JavaScriptEditDlg), for the
  // document-processing dialogs.
  int32_t EditJavaScript(HWND parent, CKL_WideString* script) override;
  void ChooseIconFile(CKL_WideString* path, HWND parent) override;
  int32_t EditPermissions(HWND parent, int32_t* permissions) override;
  int32_t EditMenuItem(HWND parent, CKL_ByteString* name) override;
  FwWnd* CreateSecurityPage(HWND parent, CReader_SecurityStateProc get_state,
                            CReader_SecurityApplyProc apply) override;
  int32_t EditSubmitForm(HWND parent, IReader_Document* document,
                         CReader_SubmitFormValues* values) override;
  int32_t EditShowHideField(HWND parent, IReader_Document* document, int32_t* show,
                            CPDF_Dictionary** field) override;
  int32_t EditResetForm(HWND parent, IReader_Document* document, int32_t* all_fields,
                        std::vector<CPDF_Dictionary*>* fields) override;
  int32_t CreateFieldCopies(HWND parent, CReader_FieldCopiesListener* listener,
                            const std::vector<CReader_FieldCopyRecord>& fields,
                            const CKL_FloatRect& page, int32_t same_name_allowed) override;

 private:
  CReader_App* app_;
  // Owned; a picker stays listed after its window closed itself, until
  // its view goes or the module ends.
  std::vector<CReader_DlgDestination*> pickers_;
  CReader_MenuBar* menu_bar_ = nullptr;
};

// Appends every field of the form to *fields, sorted by full name without
// regard to case (equal names in no fixed order). The fields are borrowed
// from the form.
void GlobalWnd_CollectSortedFields(const CPDF_InteractiveForm* form,
                                   std::vector<CPDF_Field*>* fields);

// The factory of the module table; null when out of memory.
CReader_Module* Reader_CreateGlobalWndModule(HINSTANCE instance, CReader_App* app);

#endif  // DIALOGS_CREADER_GLOBALWND_H_
