// The enabled tests and the execute actions of the forms commands.
#include <iterator>
#include <vector>

#include "annot/actions/creader_dialogservice.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "forms/creader_baseformmodule.h"
#include "forms/creader_calcorderundoitem.h"
#include "forms/creader_formcommands.h"
#include "forms/creader_formresourcedata.h"
#include "forms/creader_interform.h"
#include "forms/internal/formcommands_common.h"
#include "forms/reader_formattext.h"
#include "pdf/interactive/cpdf_field.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/framework/fw_wnd.h"
#include "platform/shell/shell_api.h"
#include "platform/win/win.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace formcommands_common {

CReader_Document* CurrentDocument(CReader_App* app) {
  return app ? dynamic_cast<CReader_Document*>(app->GetActiveDocument()) : nullptr;
}

CReader_InterForm* FormOf(CReader_Document* document) {
  return Reader_GetDocumentInterForm(document);
}

CPDF_InteractiveForm* CoreFormOf(CReader_Document* document) {
  CReader_InterForm* form = FormOf(document);
  return form ? form->GetCoreForm() : nullptr;
}

int32_t CountControls(CReader_Document* document) {
  CPDF_InteractiveForm* form = CoreFormOf(document);
  return form ? form->CountControls() : 0;
}

bool HasPermission(CReader_Document* document, uint32_t mask) {
  return document && (document->CheckPermission(mask) & mask) == mask;
}

int32_t XFAKind(CReader_Document* document) { return document ? document->GetXFAKind() : 0; }

bool IsXFA(CReader_Document* document) {
  const int32_t kind = XFAKind(document);
  return kind == 1 || kind == 2;
}

namespace {

struct IteratorRelease {
  void operator()(CXFA_WidgetIterator* iterator) const { iterator->Release(); }
};

// Calls visit for every widget of the document's XFA form until it answers
// false.
template <typename Visit>
void ForEachXFAWidget(CReader_Document* document, Visit visit) {
  auto* view = document ? static_cast<CXFA_DocView*>(document->GetXFADocView()) : nullptr;
  if (!view) return;
  std::unique_ptr<CXFA_WidgetIterator, IteratorRelease> widgets(view->CreateWidgetIterator());
  if (!widgets) return;
  while (CXFA_Widget* widget = widgets->MoveToNext()) {
    if (!visit(view, widget)) return;
  }
}

}  // namespace

bool HasXFAWidget(CReader_Document* document) {
  bool found = false;
  ForEachXFAWidget(document, [&](CXFA_DocView*, CXFA_Widget*) {
    found = true;
    return false;
  });
  return found;
}

HWND MainFrame(CReader_App* app) { return app ? app->GetFrameWindowHandle() : nullptr; }

CReader_DialogService* Dialogs(CReader_App* app) { return CReader_GlobalWnd::FromApp(app); }

int32_t ShowMessage(CReader_App* app, const CKL_WideString& text, uint32_t flags) {
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  return ui ? ui->MessageBox(text, flags, CKL_WideString(), nullptr, 0, nullptr) : 0;
}

void AfterWholeFormChange(CReader_Document* document) {
  document->SetChangeMark();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(document->GetApp())) undo->Clear(document);
}

}  // namespace formcommands_common

using namespace formcommands_common;

namespace formcommands_data {

constexpr uint32_t kPermissionModify = 8;
constexpr uint32_t kPermissionAnnotate = 32;
constexpr uint32_t kPermissionExtract = 16;
constexpr uint32_t kPermissionFill = 256;
constexpr uint32_t kPermissionAssemble = 1024;
constexpr uint32_t kMessageInformation = 64;
constexpr uint32_t kMessageWarning = 48;
constexpr uint32_t kMessageYesNoQuestion = 36;
constexpr int32_t kAnswerYes = 6;
// The widget handler's events before and after an export.
constexpr int32_t kXFAEventPreExport = 24;
constexpr int32_t kXFAEventPostExport = 18;

CReader_App* AppOf(void* data) { return static_cast<CReader_App*>(data); }

bool MayFill(CReader_Document* document) {
  return HasPermission(document, kPermissionAnnotate) || HasPermission(document, kPermissionFill);
}

// The extension of path after its last dot, lower-cased in ASCII; empty
// when the file name has none.
CKL_WideString LowerExtension(const CKL_WideString& path) {
  std::u16string text(static_cast<const char16_t*>(path), path.GetLength());
  const size_t slash = text.find_last_of(u"/\\");
  const size_t dot = text.rfind(u'.');
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::u16string extension = text.substr(dot);
  for (char16_t& c : extension) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return CKL_WideString(extension.c_str());
}

// The operation still open is the text being typed into the focused field:
// until it is committed the form holds the value from before the typing, so
// an export would miss the text and a later commit would write it over the
// imported or reset values. `flag` 1 lets the field's handler refuse
// (the field keeps the focus and the command takes the form as it is).
void FinishToolOperation(CReader_Document* document, int32_t flag) {
  if (!document) return;
  if (flag)
    document->KillFocus();
  else
    document->KillFocusAnnot(0);
}

// What the export, import and e-mail commands work on: the current
// document's form and the dialogs that ask for the file or format.
struct DataCommand {
  CReader_App* app = nullptr;
  CReader_Document* document = nullptr;
  CReader_InterForm* form = nullptr;
  CReader_DialogService* dialogs = nullptr;
};

// Fills command for the current document and ends the tool's operation;
// false (nothing ended) when there is no form or no dialogs.
bool StartDataCommand(void* app_data, DataCommand* command) {
  command->app = AppOf(app_data);
  command->document = CurrentDocument(command->app);
  command->form = FormOf(command->document);
  command->dialogs = Dialogs(command->app);
  if (!command->form || !command->dialogs) return false;
  FinishToolOperation(command->document, 1);
  return true;
}

// Asks for the data file to write (mode 0) or read (mode 1); an XFA form's
// data may also be XML.
bool ChooseDataFile(const DataCommand& command, int32_t mode, CKL_WideString* path) {
  return command.dialogs->ChooseFormDataFile(MainFrame(command.app), mode, path,
                                             IsXFA(command.document) ? 2 : 1) != 0;
}

// Tells that the data went to or came from the file at path.
void ShowDataFileDone(const DataCommand& command, uint32_t text, const CKL_WideString& path) {
  ShowMessage(command.app, Reader_FormatText(Reader_LoadFormString(command.app, text), path),
              kMessageInformation);
}

// The form data files, chosen by the lower-cased extension of the file's
// name; the last row, FDF, writes and reads a file of any other extension.
struct DataFileKind {
  const char16_t* extension;
  int32_t (*write)(CReader_InterForm* form, const CKL_WideString& path);
  int32_t (*read)(CReader_InterForm* form, const CKL_WideString& path);
};

constexpr DataFileKind kDataFileKinds[] = {
    {u".xml", [](CReader_InterForm* f, const CKL_WideString& p) { return f->ExportFormToXML(p); },
     [](CReader_InterForm* f, const CKL_WideString& p) { return f->ImportFromXML(p); }},
    {u".txt", [](CReader_InterForm* f, const CKL_WideString& p) { return f->ExportFormToText(p); },
     [](CReader_InterForm* f, const CKL_WideString& p) { return f->ImportFromText(p); }},
    {u".xfdf", [](CReader_InterForm* f, const CKL_WideString& p) { return f->ExportFormToXFDF(p); },
     [](CReader_InterForm* f, const CKL_WideString& p) { return f->ImportFromXFDF(p); }},
    {u".xdp", [](CReader_InterForm* f, const CKL_WideString& p) { return f->ExportToXDP(p); },
     [](CReader_InterForm* f, const CKL_WideString& p) { return f->ImportFromXDP(p); }},
    {nullptr, [](CReader_InterForm* f, const CKL_WideString& p) { return f->ExportFormToFDF(p); },
     [](CReader_InterForm* f, const CKL_WideString& p) { return f->ImportFromFDF(p, true); }},
};

const DataFileKind& DataFileKindOf(const CKL_WideString& path) {
  // Only the extension is compared without case: file names are
  // case-sensitive here, so the path is opened as the user chose it.
  const CKL_WideString extension = LowerExtension(path);
  for (const DataFileKind& kind : kDataFileKinds) {
    if (!kind.extension || extension == kind.extension) return kind;
  }
  return kDataFileKinds[std::size(kDataFileKinds) - 1];
}

}  // namespace formcommands_data

using namespace formcommands_data;

void Reader_NotifyXFAWidgets(IReader_Document* document, int32_t before) {
  auto* reader_document = dynamic_cast<CReader_Document*>(document);
  if (!IsXFA(reader_document)) return;
  CXFA_EventParam event;
  event.type = before ? kXFAEventPreExport : kXFAEventPostExport;
  ForEachXFAWidget(reader_document, [&](CXFA_DocView* view, CXFA_Widget* widget) {
    if (CXFA_WidgetHandler* handler = view->GetWidgetHandler())
      handler->ProcessEvent(widget, &event);
    return true;
  });
}

int CReader_FormCommands::CanSetCalculationOrder(void* app) {
  CReader_Document* document = CurrentDocument(AppOf(app));
  if (!document || XFAKind(document) == 1 || !MayFill(document)) return 0;
  CPDF_InteractiveForm* form = CoreFormOf(document);
  return form && form->CountFieldsInCalculationOrder() > 0;
}

int CReader_FormCommands::CanImportFormData(void* app) {
  CReader_Document* document = CurrentDocument(AppOf(app));
  if (!document) return 0;
  if (IsXFA(document)) return HasXFAWidget(document);
  return MayFill(document) && CountControls(document) > 0;
}

int CReader_FormCommands::CanResetForm(void* app) { return CanImportFormData(app); }

int CReader_FormCommands::CanExportFormData(void* app) {
  CReader_Document* document = CurrentDocument(AppOf(app));
  if (!document) return 0;
  if (IsXFA(document)) return HasXFAWidget(document);
  const bool allowed = HasPermission(document, kPermissionModify | kPermissionAnnotate |
                                                   kPermissionFill | kPermissionAssemble) ||
                       HasPermission(document, kPermissionExtract);
  return allowed && CountControls(document) > 0;
}

int CReader_FormCommands::CanEmailFormData(void* app) { return CanExportFormData(app); }

int CReader_FormCommands::CanExportOrImport(void* app) {
  return CanImportFormData(app) || CanExportFormData(app);
}

int CReader_FormCommands::OnSetCalculationOrder(void* app_data) {
  CReader_App* app = AppOf(app_data);
  CReader_Document* document = CurrentDocument(app);
  CPDF_InteractiveForm* form = CoreFormOf(document);
  CReader_DialogService* dialogs = Dialogs(app);
  if (!form || !dialogs) return 0;
  std::vector<CPDF_Field*> fields;
  std::vector<CPDF_Dictionary*> old_order;
  for (KL_INT32 i = 0; i < form->CountFieldsInCalculationOrder(); ++i) {
    CPDF_Field* field = form->GetFieldInCalculationOrder(i);
    if (!field) continue;
    fields.push_back(field);
    old_order.push_back(field->GetFieldDict());
  }
  if (!dialogs->EditCalculationOrder(MainFrame(app), &fields)) return 0;
  std::vector<CPDF_Dictionary*> new_order;
  for (CPDF_Field* field : fields) {
    if (field) new_order.push_back(field->GetFieldDict());
  }
  CReader_CalcOrderUndoItem::ApplyOrder(document, new_order);
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app))
    undo->AddItem(document, new CReader_CalcOrderUndoItem(document, old_order, new_order), 0);
  document->SetChangeMark();
  return 1;
}

CKL_WideString CReader_FormCommands::DefaultExportPath(CReader_Document* document) {
  if (!document) return {};
  CKL_WideString path;
  document->GetFilePath(path, 1);
  return DefaultExportPath(path, IsXFA(document));
}

CKL_WideString CReader_FormCommands::DefaultExportPath(const CKL_WideString& document_path,
                                                       bool xml) {
  CKL_WideString path = document_path;
  if (::PathIsURLW(path)) {
    char16_t folder[MAX_PATH] = {};
    ::SHGetSpecialFolderPathW(nullptr, folder, CSIDL_PERSONAL, FALSE);
    std::u16string text(static_cast<const char16_t*>(path), path.GetLength());
    const size_t cut = text.find_first_of(u"?#");
    if (cut != std::u16string::npos) text.resize(cut);
    const size_t slash = text.find_last_of(u"/\\");
    const std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
    path = CKL_WideString(folder) + u"/" + CKL_WideString(name.c_str());
  }
  if (!(LowerExtension(path) == u".pdf")) path += xml ? u".xml" : u".fdf";
  return path.Left(path.GetLength() - 3) + (xml ? u"xml" : u"fdf");
}

int CReader_FormCommands::OnExportFormData(void* app_data) {
  DataCommand command;
  if (!StartDataCommand(app_data, &command)) return 0;
  CKL_WideString path = DefaultExportPath(command.document);
  if (!ChooseDataFile(command, 0, &path)) return 0;
  Reader_NotifyXFAWidgets(command.document, 1);
  const int32_t done = DataFileKindOf(path).write(command.form, path);
  Reader_NotifyXFAWidgets(command.document, 0);
  if (!done) return 0;
  ShowDataFileDone(command, kFormTextExported, path);
  return 1;
}

int CReader_FormCommands::OnImportFormData(void* app_data) {
  DataCommand command;
  if (!StartDataCommand(app_data, &command)) return 0;
  CKL_WideString path;
  if (!ChooseDataFile(command, 1, &path)) return 0;
  if (!DataFileKindOf(path).read(command.form, path)) {
    ShowMessage(command.app, Reader_LoadFormString(command.app, kFormTextCannotOpenData),
                kMessageWarning);
    return 0;
  }
  AfterWholeFormChange(command.document);
  ShowDataFileDone(command, kFormTextImported, path);
  return 1;
}

int CReader_FormCommands::OnEmailFormData(void* app_data) {
  DataCommand command;
  if (!StartDataCommand(app_data, &command)) return 0;
  CReader_App* app = command.app;
  CReader_Document* document = command.document;
  const std::vector<int32_t> formats =
      IsXFA(document)
          ? std::vector<int32_t>{CReader_InterForm::kExportXML, CReader_InterForm::kExportXDP}
          : std::vector<int32_t>{CReader_InterForm::kExportFDF, CReader_InterForm::kExportXML,
                                 CReader_InterForm::kExportText, CReader_InterForm::kExportXFDF};
  CReader_SettingsStore* settings = app->GetSettingsStore();
  int32_t choice = settings ? static_cast<int32_t>(settings->ReadInt(u"GlobalData\\Widget",
                                                                     u"EmailFormat", 0xFFFFFFFFu))
                            : -1;
  if (!command.dialogs->ChooseEmailFormat(MainFrame(app), formats, &choice)) return 0;
  if (settings)
    settings->WriteInt(u"GlobalData\\Widget", u"EmailFormat", static_cast<uint32_t>(choice));
  Reader_NotifyXFAWidgets(document, 1);
  command.form->MailFormData(choice);
  Reader_NotifyXFAWidgets(document, 0);
  return 1;
}

int CReader_FormCommands::OnResetForm(void* app_data) {
  CReader_App* app = AppOf(app_data);
  CReader_Document* document = CurrentDocument(app);
  CPDF_InteractiveForm* form = CoreFormOf(document);
  if (!form) return 0;
  if (ShowMessage(app, Reader_LoadFormString(app, kFormTextResetQuestion), kMessageYesNoQuestion) !=
      kAnswerYes)
    return 0;
  FinishToolOperation(document, 0);
  // An XFA form's own data has no reset in the XFA model yet; its AcroForm
  // side (kind 2) is reset like any form.
  form->ResetForm(true);
  AfterWholeFormChange(document);
  return 1;
}

int CReader_FormCommands::OnExportAndImportMenu(void* app_data, int32_t left, int32_t /*top*/,
                                                int32_t /*right*/, int32_t bottom) {
  CReader_App* app = AppOf(app_data);
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  if (!ui) return 0;
  CReader_FormResourceData data;
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  if (!pack) return 0;
  HMENU loaded = pack->LoadMenu(kFormDataMenu);
  pack->Release();
  if (!loaded) return 0;
  HMENU popup = ::GetSubMenu(loaded, 0);
  const struct {
    int32_t id;
    int (*enabled)(void*);
  } items[] = {{kFormMenuExport, CanExportFormData},
               {kFormMenuImport, CanImportFormData},
               {kFormMenuEmail, CanEmailFormData}};
  for (const auto& item : items) {
    ::EnableMenuItem(popup, static_cast<UINT>(item.id),
                     MF_BYCOMMAND | (item.enabled(app) ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  }
  HWND owner = MainFrame(app);
  const int chosen = static_cast<int>(
      ::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, left,
                       bottom, 0, owner, nullptr));
  ::DestroyMenu(loaded);
  switch (chosen) {
    case kFormMenuImport:
      return OnImportFormData(app);
    case kFormMenuEmail:
      return OnEmailFormData(app);
    case kFormMenuExport:
      return OnExportFormData(app);
    default:
      return 0;
  }
}
