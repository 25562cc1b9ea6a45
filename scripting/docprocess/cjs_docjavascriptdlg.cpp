#include "scripting/docprocess/cjs_docjavascriptdlg.h"

#include <string>

#include "annot/actions/creader_dialogservice.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_document.h"
#include "base/ckl_placeholder.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_docjsactions.h"
#include "platform/controls/controls_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "scripting/docprocess/docprocess_resources.h"

namespace docjs_dlg_detail {

constexpr FwCmdEntry kDocJSCommands[] = {
    FwOnCommand<&CJS_DocJavaScriptDlg::OnAdd>(kDocJSAdd),
    FwOnCommand<&CJS_DocJavaScriptDlg::OnEdit>(kDocJSEdit),
    FwOnCommand<&CJS_DocJavaScriptDlg::OnDelete>(kDocJSDelete),
    FwOnControl<&CJS_DocJavaScriptDlg::OnNameChanged>(EN_CHANGE, kDocJSName),
    FwOnControl<&CJS_DocJavaScriptDlg::OnSelChange>(LBN_SELCHANGE, kDocJSList),
};

int StoreInNameTree(CPDF_Document* document, const CKL_WideString& name, CPDF_Dictionary* action) {
  return CPDF_DocJSActions(document).SetJSAction(name, action);
}

CJS_DocJavaScriptDlg::StoreProc g_store = StoreInNameTree;

CKL_WideString TrimBlanks(CKL_WideString text) {
  text.TrimLeft(u' ');
  text.TrimRight(u' ');
  return text;
}

CKL_WideString TrimWhite(CKL_WideString text) {
  text.TrimLeft();
  text.TrimRight();
  return text;
}

CKL_WideString ScriptOf(CPDF_Dictionary* action) {
  return action ? CPDF_Action(action).GetJavaScript() : CKL_WideString();
}

// The script editor of the dialog service; cancelled without one.
bool EditScript(CReader_App* app, HWND parent, CKL_WideString& script) {
  CReader_DialogService* service = CReader_GlobalWnd::FromApp(app);
  return service && service->EditJavaScript(parent, &script) != 0;
}

void PushUndo(CReader_App* app, CReader_Document* document, CReader_UndoItem* item) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app);
  if (undo)
    undo->AddItem(document, item, 0);
  else
    item->Release();
}

}  // namespace docjs_dlg_detail

using namespace docjs_dlg_detail;

INT_PTR CJS_DocProcessDialog::DoModal() {
  if (!DocProcess_BindDialog(*this, template_id_, parent_.m_hWnd ? &parent_ : nullptr)) return -1;
  return FwDialog::DoModal();
}

bool DocProcess_BindDialog(FwDialog& dialog, uint32_t template_id, FwWnd* parent) {
  std::span<const uint8_t> bytes = Reader_DocProcessTemplate(template_id);
  if (bytes.empty()) return false;
  if (!dialog.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent))
    return false;
  dialog.SetTemplateSource(GetModuleHandleW(nullptr), template_id);
  return true;
}

// The undo item.

void CJS_DocJavaScriptUndoItem::Store() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (core && action_) g_store(core, name_, action_);
}

void CJS_DocJavaScriptUndoItem::Remove() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!core) return;
  CPDF_DocJSActions scripts(core);
  const int index = scripts.FindJSAction(name_);
  if (index >= 0) scripts.RemoveJSAction(index);
}

void CJS_DocJavaScriptUndoItem::Swap() {
  CPDF_Document* core = document_ ? document_->GetPDFDocument() : nullptr;
  if (!core) return;
  CPDF_Action action = CPDF_DocJSActions(core).GetJSAction(name_);
  if (!action.GetDict()) return;
  CKL_WideString current = action.GetJavaScript();
  action.SetJavaScript(core, script_);
  script_ = current;
}

void CJS_DocJavaScriptUndoItem::Undo() {
  if (!document_ || !document_->GetPDFDocument()) return;
  if (kind_ == kAdded)
    Remove();
  else if (kind_ == kEdited)
    Swap();
  else
    Store();
  document_->SetChangeMark();
}

void CJS_DocJavaScriptUndoItem::Redo() {
  if (!document_ || !document_->GetPDFDocument()) return;
  if (kind_ == kAdded)
    Store();
  else if (kind_ == kEdited)
    Swap();
  else
    Remove();
  document_->SetChangeMark();
}

// The dialog.

const FwCmdMap CJS_DocJavaScriptDlg::kCommandMap{&FwDialog::kCommandMap, kDocJSCommands};

void CJS_DocJavaScriptDlg::SetStoreProc(StoreProc proc) { g_store = proc ? proc : StoreInNameTree; }

CJS_DocJavaScriptDlg::CJS_DocJavaScriptDlg(CReader_App* app, CReader_Document* document,
                                           HWND parent)
    : CJS_DocProcessDialog(app, document, parent, kDocJSDialog) {}

CJS_DocJavaScriptDlg::~CJS_DocJavaScriptDlg() = default;

void CJS_DocJavaScriptDlg::Enable(int id, bool enable) {
  ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

CKL_WideString CJS_DocJavaScriptDlg::GetText(int id) const {
  CKL_WideString text;
  GetDlgItemText(id, text);
  return text;
}

CKL_WideString CJS_DocJavaScriptDlg::GetSelectedName() const {
  const LRESULT selection = ::SendDlgItemMessageW(m_hWnd, kDocJSList, LB_GETCURSEL, 0, 0);
  if (selection == LB_ERR) return CKL_WideString();
  const LRESULT length =
      ::SendDlgItemMessageW(m_hWnd, kDocJSList, LB_GETTEXTLEN, static_cast<WPARAM>(selection), 0);
  if (length <= 0) return CKL_WideString();
  std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
  ::SendDlgItemMessageW(m_hWnd, kDocJSList, LB_GETTEXT, static_cast<WPARAM>(selection),
                        reinterpret_cast<LPARAM>(buffer.data()));
  return CKL_WideString(buffer.c_str());
}

CPDF_Document* CJS_DocJavaScriptDlg::ActiveCore() const {
  IReader_Document* active = app_ ? app_->GetActiveDocument() : nullptr;
  return active ? active->GetPDFDocument() : nullptr;
}

CKL_WideString CJS_DocJavaScriptDlg::FormatUndoCaption(uint32_t a, uint32_t b) const {
  return KL_FillPlaceholder(Reader_LoadDocProcessString(app_, a),
                            Reader_LoadDocProcessString(app_, b));
}

BOOL CJS_DocJavaScriptDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_ApplyDocProcessDialogTexts(app_, m_hWnd, kDocJSDialog);
  CPDF_Document* core = ActiveCore();
  if (!core) return TRUE;
  CPDF_DocJSActions scripts(core);
  const int count = scripts.CountJSActions();
  if (count == 0) {
    Enable(kDocJSEdit, false);
    Enable(kDocJSDelete, false);
  }
  for (int i = 0; i < count; ++i) {
    CKL_WideString name;
    CPDF_Action action = scripts.GetJSAction(i, name);
    SendDlgItemMessage(kDocJSList, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
    if (i == 0 && action.GetDict()) {
      SetDlgItemText(kDocJSScript, static_cast<const char16_t*>(action.GetJavaScript()));
      SendDlgItemMessage(kDocJSList, LB_SETCURSEL, 0, 0);
    }
  }
  Enable(kDocJSAdd, !GetText(kDocJSName).IsEmpty());
  Reader_ApplyDocProcessTheme(app_, m_hWnd);
  return TRUE;
}

void CJS_DocJavaScriptDlg::OnNameChanged() {
  CPDF_Document* core = ActiveCore();
  if (!core) return;
  const CKL_WideString name = TrimWhite(GetText(kDocJSName));
  if (name.IsEmpty()) {
    Enable(kDocJSAdd, false);
    return;
  }
  SetDlgItemText(kDocJSScript, u"");
  CPDF_DocJSActions scripts(core);
  const bool found = scripts.FindJSAction(name) >= 0;
  if (found)
    SetDlgItemText(kDocJSScript,
                   static_cast<const char16_t*>(scripts.GetJSAction(name).GetJavaScript()));
  Enable(kDocJSAdd, !found);
  Enable(kDocJSEdit, found);
  Enable(kDocJSDelete, found);
}

void CJS_DocJavaScriptDlg::OnSelChange() {
  CPDF_Document* core = ActiveCore();
  if (!core) return;
  SetDlgItemText(kDocJSScript, u"");
  SetDlgItemText(kDocJSName, u"");
  Enable(kDocJSAdd, false);
  const CKL_WideString name = GetSelectedName();
  CPDF_DocJSActions scripts(core);
  const bool found = !name.IsEmpty() && scripts.FindJSAction(name) >= 0;
  if (found) {
    SetDlgItemText(kDocJSScript,
                   static_cast<const char16_t*>(scripts.GetJSAction(name).GetJavaScript()));
    SetDlgItemText(kDocJSName, static_cast<const char16_t*>(name));
    // Putting the name in asks the name box's handler, which enables Add
    // for no name it knows; the name is known.
    Enable(kDocJSAdd, false);
  }
  Enable(kDocJSEdit, found);
  Enable(kDocJSDelete, found);
}

void CJS_DocJavaScriptDlg::OnAdd() {
  auto* document = dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core) return;
  const CKL_WideString name = TrimBlanks(GetText(kDocJSName));
  CKL_WideString script = u"function ";
  script += name;
  script += u"()\r\n{\r\n}";
  if (!EditScript(app_, m_hWnd, script)) return;
  CPDF_Dictionary* action = CPDF_Action::Create(core, CPDF_Action::kJavaScript);
  if (!action) return;
  CPDF_Action(action).SetJavaScript(core, script);
  if (g_store(core, name, action) < 0) {
    // A script that is in no name tree is not added: nothing is marked,
    // run or recorded, and the new object leaves the document again.
    const KL_UINT32 objnum = action->GetObjNum();
    core->GetObjectTable()->FreeObject(objnum);
    core->GetObjectTable()->DeleteObject(objnum);
    return;
  }
  const LRESULT line = SendDlgItemMessage(
      kDocJSList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const char16_t*>(name)));
  SendDlgItemMessage(kDocJSList, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
  ::SetFocus(::GetDlgItem(m_hWnd, kDocJSList));
  SetDlgItemText(kDocJSName, static_cast<const char16_t*>(name));
  SetDlgItemText(kDocJSScript, static_cast<const char16_t*>(script));
  document->SetChangeMark();
  SetDlgItemText(kDocJSName, u"");
  if (IReader_ActionHandler* runner = app_->GetActionHandler())
    runner->DoAction(CPDF_Action(action), document, document->GetCurrentView(), 0);
  PushUndo(app_, document,
           new CJS_DocJavaScriptUndoItem(
               document, script, name, CJS_DocJavaScriptUndoItem::kAdded, action,
               FormatUndoCaption(kDocTextCreateCaption, kDocTextJavaScriptName)));
}

void CJS_DocJavaScriptDlg::OnEdit() {
  auto* document = dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core) return;
  CKL_WideString name = TrimBlanks(GetText(kDocJSName));
  if (name.IsEmpty()) name = GetSelectedName();
  CPDF_DocJSActions scripts(core);
  const int count = scripts.CountJSActions();
  for (int i = 0; i < count; ++i) {
    CKL_WideString entry;
    CPDF_Action action = scripts.GetJSAction(i, entry);
    if (entry != name || !action.GetDict()) continue;
    const CKL_WideString before = action.GetJavaScript();
    CKL_WideString edited = before;
    if (!EditScript(app_, m_hWnd, edited) || edited == before) return;
    SetDlgItemText(kDocJSName, static_cast<const char16_t*>(name));
    SetDlgItemText(kDocJSScript, static_cast<const char16_t*>(edited));
    action.SetJavaScript(core, edited);
    document->SetChangeMark();
    PushUndo(app_, document,
             new CJS_DocJavaScriptUndoItem(
                 document, before, name, CJS_DocJavaScriptUndoItem::kEdited, action.GetDict(),
                 FormatUndoCaption(kDocTextEditCaption, kDocTextJavaScriptName)));
    return;
  }
}

void CJS_DocJavaScriptDlg::OnDelete() {
  auto* document = dynamic_cast<CReader_Document*>(app_ ? app_->GetActiveDocument() : nullptr);
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core) return;
  const LRESULT selection = SendDlgItemMessage(kDocJSList, LB_GETCURSEL);
  if (selection == LB_ERR) return;
  const CKL_WideString name = GetSelectedName();
  CPDF_DocJSActions scripts(core);
  const int index = scripts.FindJSAction(name);
  int shown = index;
  if (index >= 0) {
    const CKL_WideString text = GetText(kDocJSScript);
    CKL_WideString ignored;
    CPDF_Dictionary* action = scripts.GetJSAction(index, ignored).GetDict();
    scripts.RemoveJSAction(index);
    SendDlgItemMessage(kDocJSList, LB_DELETESTRING, static_cast<WPARAM>(selection), 0);
    document->SetChangeMark();
    PushUndo(app_, document,
             new CJS_DocJavaScriptUndoItem(
                 document, text, name, CJS_DocJavaScriptUndoItem::kDeleted, action,
                 FormatUndoCaption(kDocTextDeleteCaption, kDocTextJavaScriptName)));
  }
  const int count = scripts.CountJSActions();
  if (count > 0) {
    if (shown < 0 || shown >= count) shown = 0;
    CKL_WideString entry;
    CPDF_Action action = scripts.GetJSAction(shown, entry);
    // The list sorts as the name tree does, so the line at that position
    // shows the entry.
    SendDlgItemMessage(kDocJSList, LB_SETCURSEL, static_cast<WPARAM>(shown), 0);
    SetDlgItemText(kDocJSName, static_cast<const char16_t*>(entry));
    SetDlgItemText(kDocJSScript, static_cast<const char16_t*>(action.GetJavaScript()));
  } else {
    SetDlgItemText(kDocJSName, u"");
    SetDlgItemText(kDocJSScript, u"");
  }
  Enable(kDocJSEdit, count > 0);
  Enable(kDocJSDelete, count > 0);
}
