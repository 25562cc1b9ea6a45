#include "dialogs/creader_globalwnd.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "app/objects/application/creader_app.h"
#include "app/objects/document/ireader_document.h"
#include "dialogs/creader_dlgcalcorder.h"
#include "dialogs/creader_dlgcolorpicker.h"
#include "dialogs/creader_dlgdestination.h"
#include "dialogs/creader_dlgfieldcopies.h"
#include "dialogs/creader_dlgfileformat.h"
#include "dialogs/creader_dlglaunchfileselection.h"
#include "dialogs/creader_dlgmenuitem.h"
#include "dialogs/creader_dlgpermission.h"
#include "dialogs/creader_dlgresetform.h"
#include "dialogs/creader_dlgsecuritypage.h"
#include "dialogs/creader_dlgselecticon.h"
#include "dialogs/creader_dlgshowhidefield.h"
#include "dialogs/creader_dlgsubmitform.h"
#include "dialogs/creader_dlgurledit.h"
#include "dialogs/creader_formdatafiledialog.h"
#include "dialogs/creader_javascripteditdlg.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/framework/fw_dialog.h"
#include "platform/win/win.h"

namespace globalwnd {

FwWnd* ParentOf(HWND parent) { return parent ? FwWnd::FromHandle(parent) : nullptr; }

// Centres a window over its owner, or over the desktop without one.
void CentreOnOwner(HWND window, HWND owner) {
  RECT around{}, own{};
  if (!owner || !::GetWindowRect(owner, &around)) ::GetClientRect(::GetDesktopWindow(), &around);
  ::GetWindowRect(window, &own);
  const int width = own.right - own.left, height = own.bottom - own.top;
  ::SetWindowPos(window, nullptr, (around.left + around.right - width) / 2,
                 (around.top + around.bottom - height) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The document's form, made for one dialog; empty without a document.
std::unique_ptr<CPDF_InteractiveForm> FormOf(IReader_Document* document) {
  CPDF_Document* pdf = document ? document->GetPDFDocument() : nullptr;
  return std::unique_ptr<CPDF_InteractiveForm>(new (std::nothrow) CPDF_InteractiveForm(pdf, false));
}

// The form's fields of the dictionaries, unknown ones left out.
std::vector<CPDF_Field*> FieldsOf(const CPDF_InteractiveForm* form,
                                  const std::vector<CPDF_Dictionary*>& dicts) {
  std::vector<CPDF_Field*> fields;
  for (CPDF_Dictionary* dict : dicts)
    if (CPDF_Field* field = form && dict ? form->GetFieldByDict(dict) : nullptr)
      fields.push_back(field);
  return fields;
}

std::vector<CPDF_Dictionary*> DictsOf(const std::vector<CPDF_Field*>& fields) {
  std::vector<CPDF_Dictionary*> dicts;
  for (CPDF_Field* field : fields)
    if (field) dicts.push_back(field->GetFieldDict());
  return dicts;
}

}  // namespace globalwnd

int32_t CReader_GlobalWndModule::ChooseEmailFormat(HWND parent, const std::vector<int32_t>& formats,
                                                   int32_t* choice) {
  if (!choice) return 0;
  CReader_DlgFileFormat dialog(app_, globalwnd::ParentOf(parent), formats, *choice);
  if (dialog.DoModal() != IDOK || dialog.GetIndex() < 0) return 0;
  *choice = dialog.GetIndex();
  return 1;
}

int32_t CReader_GlobalWndModule::EditFilePath(HWND parent, CKL_WideString* path) {
  if (!path) return 0;
  CReader_DlgLaunchFileSelection dialog(app_, globalwnd::ParentOf(parent), *path);
  if (dialog.DoModal() != IDOK) return 0;
  *path = dialog.GetPath();
  return 1;
}

int32_t CReader_GlobalWndModule::EditWebLink(HWND parent, CKL_WideString* address) {
  if (!address) return 0;
  CReader_DlgURLEdit dialog(app_, globalwnd::ParentOf(parent), *address);
  if (dialog.DoModal() != IDOK) return 0;
  *address = dialog.GetAddress();
  return 1;
}

int32_t CReader_GlobalWndModule::EditCalculationOrder(HWND parent,
                                                      std::vector<CPDF_Field*>* fields) {
  if (!fields) return 0;
  CReader_DlgCalcOrder dialog(app_, globalwnd::ParentOf(parent), *fields);
  if (dialog.DoModal() != IDOK) return 0;
  *fields = dialog.GetFields();
  return 1;
}

int32_t CReader_GlobalWndModule::BrowseFormDataFile(HWND parent, int32_t open, CKL_WideString* path,
                                                    int32_t kind) {
  if (!path) return 0;
  CReader_FormDataFileDialog dialog(app_, globalwnd::ParentOf(parent), open, *path, kind);
  if (dialog.DoModal() != IDOK) return 0;
  *path = dialog.GetChosenPath();
  return 1;
}

int32_t CReader_GlobalWndModule::ChooseFormDataFile(HWND parent, int32_t mode, CKL_WideString* path,
                                                    int32_t filter_set) {
  return BrowseFormDataFile(parent, mode, path, filter_set);
}

int32_t CReader_GlobalWndModule::EditImportFile(HWND parent, int32_t mode, CKL_WideString* path,
                                                int32_t flags) {
  return BrowseFormDataFile(parent, mode, path, flags);
}

int32_t CReader_GlobalWndModule::ChooseColor(HWND parent, const RECT& anchor, uint32_t color,
                                             uint32_t* chosen) {
  if (!chosen) return 0;
  CReader_DlgColorPicker picker(app_, globalwnd::ParentOf(parent), anchor, 0);
  picker.SetColor(color);
  if (picker.DoModal() != IDOK) return 0;
  *chosen = picker.GetColor();
  return 1;
}

int32_t CReader_GlobalWndModule::ChooseColorOrNone(HWND parent, const RECT& anchor, int32_t none,
                                                   uint32_t color, int32_t* chosen_none,
                                                   uint32_t* chosen) {
  if (!chosen || !chosen_none) return 0;
  CReader_DlgColorPicker picker(app_, globalwnd::ParentOf(parent), anchor, 1);
  picker.SetColor(color);
  picker.SetNone(none);
  if (picker.DoModal() != IDOK) return 0;
  *chosen_none = picker.IsNone();
  *chosen = picker.GetColor();
  return 1;
}

int32_t CReader_GlobalWndModule::PickColor(HWND parent, const RECT& at, uint32_t current,
                                           uint32_t* chosen) {
  return ChooseColor(parent, at, current, chosen);
}

CReader_GlobalWndModule::~CReader_GlobalWndModule() {
  for (CReader_DlgDestination* picker : pickers_) delete picker;
  pickers_.clear();
}

int32_t CReader_GlobalWndModule::PickGoToView(HWND /*page_window*/, CReader_PageView* page_view,
                                              void* context, ContextRelease release,
                                              CReader_GoToViewListener* listener) {
  auto* picker =
      new (std::nothrow) CReader_DlgDestination(app_, page_view, context, release, listener);
  if (!picker) return 0;
  HWND frame = app_ ? app_->GetFrameWindowHandle() : nullptr;
  if (!picker->CreateModeless(frame ? FwWnd::FromHandle(frame) : nullptr)) {
    // Not started: neither the listener nor the release routine is called.
    picker->ForgetContext();
    delete picker;
    return 0;
  }
  globalwnd::CentreOnOwner(picker->m_hWnd, frame);
  ::ShowWindow(picker->m_hWnd, SW_SHOW);
  pickers_.push_back(picker);
  return 1;
}

void CReader_GlobalWndModule::OnViewDestroyed(CReader_DocView* view) {
  for (size_t i = pickers_.size(); i-- > 0;) {
    if (pickers_[i]->GetDocView() != view) continue;
    delete pickers_[i];
    pickers_.erase(pickers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void GlobalWnd_CollectSortedFields(const CPDF_InteractiveForm* form,
                                   std::vector<CPDF_Field*>* fields) {
  if (!form || !fields) return;
  std::vector<CPDF_Field*> found;
  const KL_INT32 count = form->CountFields();
  for (KL_INT32 i = 0; i < count; ++i) {
    if (CPDF_Field* field = form->GetField(i)) found.push_back(field);
  }
  std::sort(found.begin(), found.end(), [](CPDF_Field* a, CPDF_Field* b) {
    return a->GetFullName().CompareNoCase(b->GetFullName()) < 0;
  });
  fields->insert(fields->end(), found.begin(), found.end());
}

CReader_Module* Reader_CreateGlobalWndModule(HINSTANCE /*instance*/, CReader_App* app) {
  return new (std::nothrow) CReader_GlobalWndModule(app);
}

// The JavaScript editor of the document-processing dialogs.

int32_t CReader_GlobalWndModule::EditJavaScript(HWND parent, CKL_WideString* script) {
  return Reader_EditJavaScript(parent, script);
}

void CReader_GlobalWndModule::ChooseIconFile(CKL_WideString* path, HWND parent) {
  if (!path) return;
  CReader_DlgSelectIcon dialog(app_, globalwnd::ParentOf(parent));
  *path = dialog.DoModal() == IDOK ? dialog.GetPath() : CKL_WideString();
}

int32_t CReader_GlobalWndModule::EditPermissions(HWND parent, int32_t* permissions) {
  if (!permissions) return 0;
  CReader_DlgPermission dialog(app_, *permissions, globalwnd::ParentOf(parent));
  if (dialog.DoModal() != IDOK) return 0;
  *permissions = dialog.GetPermissions();
  return 1;
}

int32_t CReader_GlobalWndModule::CreateFieldCopies(
    HWND parent, CReader_FieldCopiesListener* listener,
    const std::vector<CReader_FieldCopyRecord>& fields, const CKL_FloatRect& page,
    int32_t same_name_allowed) {
  CReader_DlgFieldCopies dialog(app_, globalwnd::ParentOf(parent), listener, fields, page,
                                same_name_allowed);
  return dialog.DoModal() == IDOK ? 1 : 0;
}

int32_t CReader_GlobalWndModule::EditShowHideField(HWND parent, IReader_Document* document,
                                                   int32_t* show, CPDF_Dictionary** field) {
  if (!show || !field) return 0;
  const auto form = globalwnd::FormOf(document);
  CPDF_Field* given = form && *field ? form->GetFieldByDict(*field) : nullptr;
  CReader_DlgShowHideField dialog(app_, globalwnd::ParentOf(parent), form.get(), *show, given);
  if (dialog.DoModal() != IDOK || !dialog.GetField()) return 0;
  *show = dialog.GetShow();
  *field = dialog.GetField()->GetFieldDict();
  return 1;
}

int32_t CReader_GlobalWndModule::EditResetForm(HWND parent, IReader_Document* document,
                                               int32_t* all_fields,
                                               std::vector<CPDF_Dictionary*>* fields) {
  if (!all_fields || !fields) return 0;
  const auto form = globalwnd::FormOf(document);
  CReader_DlgResetForm dialog(app_, globalwnd::ParentOf(parent), form.get(), *all_fields,
                              globalwnd::FieldsOf(form.get(), *fields));
  if (dialog.DoModal() != IDOK) return 0;
  *all_fields = dialog.GetAllFields();
  *fields = globalwnd::DictsOf(dialog.GetFields());
  return 1;
}

int32_t CReader_GlobalWndModule::EditMenuItem(HWND parent, CKL_ByteString* name) {
  if (!name) return 0;
  CReader_DlgMenuItem dialog(app_, globalwnd::ParentOf(parent), *name, menu_bar_);
  if (dialog.DoModal() != IDOK) return 0;
  *name = dialog.GetName();
  return 1;
}

int32_t CReader_GlobalWndModule::EditSubmitForm(HWND parent, IReader_Document* document,
                                                CReader_SubmitFormValues* values) {
  if (!values) return 0;
  const auto form = globalwnd::FormOf(document);
  CReader_DlgSubmitForm dialog(app_, globalwnd::ParentOf(parent), this, form.get(), *values);
  if (dialog.DoModal() != IDOK) return 0;
  *values = dialog.GetValues();
  return 1;
}

FwWnd* CReader_GlobalWndModule::CreateSecurityPage(HWND parent, CReader_SecurityStateProc get_state,
                                                   CReader_SecurityApplyProc apply) {
  if (!parent) return nullptr;
  auto* page = new (std::nothrow) CReader_DlgSecurityPage(app_, get_state, apply);
  if (!page) return nullptr;
  if (!page->CreatePage(parent)) {
    delete page;
    return nullptr;
  }
  page->DeleteWithWindow();
  return page;
}
