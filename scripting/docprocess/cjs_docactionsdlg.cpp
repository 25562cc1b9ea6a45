#include "scripting/docprocess/cjs_docactionsdlg.h"

#include "annot/actions/creader_dialogservice.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/pdf_textstring.h"
#include "platform/controls/controls_api.h"
#include "platform/win/win.h"
#include "scripting/docprocess/docprocess_resources.h"

namespace docactions_dlg_detail {

constexpr FwCmdEntry kDocActionsCommands[] = {
    FwOnCommand<&CJS_DocActionsDlg::OnEdit>(kDocActionsEdit),
    FwOnControl<&CJS_DocActionsDlg::OnSelChange>(LBN_SELCHANGE, kDocActionsList),
};

// The list lines by code.
constexpr uint32_t kLineTexts[5] = {kDocTextWillClose, kDocTextWillSave, kDocTextDidSave,
                                    kDocTextWillPrint, kDocTextDidPrint};
// The order in which the document's actions are read.
constexpr int32_t kReadOrder[5] = {4, 2, 0, 3, 1};

CKL_ByteString TextString(const CKL_WideString& text) {
  CKL_ByteString out;
  PDF_WideToTextString(out, static_cast<const char16_t*>(text), text.GetLength());
  return out;
}

CPDF_Dictionary* RootOf(CReader_Document* document) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  return core ? core->GetRoot() : nullptr;
}

// A new {S /JavaScript, JS script} made indirect and referenced from AA
// under the key; false when it could not be made.
bool AddTriggerAction(CPDF_Document* core, CPDF_Dictionary* aa, const CKL_ByteString& key,
                      const CKL_WideString& script) {
  CPDF_Dictionary* action = CPDF_Dictionary::Create();
  if (!action) return false;
  action->PutName("S", "JavaScript");
  action->PutString("JS", TextString(script));
  const KL_UINT32 objnum = core->GetObjectTable()->AddObject(action);
  if (!objnum) {
    action->Release();
    return false;
  }
  aa->PutReference(key, core->GetObjectTable(), objnum);
  return true;
}

}  // namespace docactions_dlg_detail

using namespace docactions_dlg_detail;

// The undo item.

void CJS_DocActionUndoItem::SetScript(const CKL_WideString& script) {
  CPDF_Dictionary* root = RootOf(document_);
  CPDF_Dictionary* aa = root ? root->GetDict("AA") : nullptr;
  CPDF_Dictionary* action = aa ? aa->GetDict(key_) : nullptr;
  if (action) action->PutString("JS", TextString(script));
}

void CJS_DocActionUndoItem::Undo() {
  CPDF_Dictionary* root = RootOf(document_);
  if (!root) return;
  if (mode_ == kEdited) {
    SetScript(before_);
  } else if (CPDF_Dictionary* aa = root->GetDict("AA")) {
    CPDF_Document* core = document_->GetPDFDocument();
    if (CPDF_Dictionary* action = aa->GetDict(key_)) {
      const KL_UINT32 objnum = action->GetObjNum();
      if (objnum) {
        core->GetObjectTable()->FreeObject(objnum);
        core->GetObjectTable()->DeleteObject(objnum);
      }
    }
    if (aa->GetCount() == 1)
      root->Remove("AA");
    else
      aa->Remove(key_);
  }
  document_->SetChangeMark();
}

void CJS_DocActionUndoItem::Redo() {
  CPDF_Dictionary* root = RootOf(document_);
  if (!root) return;
  if (mode_ == kEdited) {
    SetScript(after_);
  } else {
    CPDF_Dictionary* aa = root->GetDict("AA");
    if (!aa) {
      aa = CPDF_Dictionary::Create();
      if (aa) root->Put("AA", aa);
      aa = root->GetDict("AA");
    }
    if (aa) AddTriggerAction(document_->GetPDFDocument(), aa, key_, after_);
  }
  document_->SetChangeMark();
}

// The dialog.

const FwCmdMap CJS_DocActionsDlg::kCommandMap{&FwDialog::kCommandMap, kDocActionsCommands};

CJS_DocActionsDlg::CJS_DocActionsDlg(CReader_App* app, CReader_Document* document)
    : CJS_DocProcessDialog(app, document, app ? app->GetFrameWindowHandle() : nullptr,
                           kDocActionsDialog) {}

CJS_DocActionsDlg::~CJS_DocActionsDlg() = default;

CKL_WideString CJS_DocActionsDlg::FindScript(int32_t code) const {
  for (const CJS_DocActionEntry& entry : entries_)
    if (entry.code == code) return entry.script;
  return CKL_WideString();
}

void CJS_DocActionsDlg::SetScript(int32_t code, const CKL_WideString& script) {
  for (CJS_DocActionEntry& entry : entries_) {
    if (entry.code == code) {
      entry.script = script;
      return;
    }
  }
  entries_.push_back({code, script});
}

void CJS_DocActionsDlg::ReadDocumentActions(CReader_Document* document,
                                            std::vector<CJS_DocActionEntry>& entries) {
  CPDF_Dictionary* root = RootOf(document);
  CPDF_Dictionary* aa = root ? root->GetDict("AA") : nullptr;
  if (!aa) return;
  for (int32_t code : kReadOrder) {
    CPDF_Dictionary* action = aa->GetDict(kKeys[code]);
    if (action) entries.push_back({code, action->GetWideText("JS")});
  }
}

int32_t CJS_DocActionsDlg::SelectedCode() const {
  const LRESULT selection = ::SendDlgItemMessageW(m_hWnd, kDocActionsList, LB_GETCURSEL, 0, 0);
  return selection == LB_ERR ? -1 : static_cast<int32_t>(selection);
}

BOOL CJS_DocActionsDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_ApplyDocProcessDialogTexts(app_, m_hWnd, kDocActionsDialog);
  SendDlgItemMessage(kDocActionsList, LB_RESETCONTENT);
  for (int code = 0; code < 5; ++code) {
    const CKL_WideString line = Reader_LoadDocProcessString(app_, kLineTexts[code]);
    SendDlgItemMessage(kDocActionsList, LB_INSERTSTRING, static_cast<WPARAM>(code),
                       reinterpret_cast<LPARAM>(static_cast<const char16_t*>(line)));
  }
  RECT rect{};
  ::GetWindowRect(::GetDlgItem(m_hWnd, kDocActionsList), &rect);
  const int height = (rect.bottom - rect.top) / 5 - 1;
  SendDlgItemMessage(kDocActionsList, LB_SETITEMHEIGHT, 0, height);
  ReadDocumentActions(document_, entries_);
  Reader_ApplyDocProcessTheme(app_, m_hWnd);
  return TRUE;
}

void CJS_DocActionsDlg::OnSelChange() {
  SetDlgItemText(kDocActionsScript, static_cast<const char16_t*>(FindScript(SelectedCode())));
}

void CJS_DocActionsDlg::OnEdit() {
  const int32_t code = SelectedCode();
  if (!app_ || !app_->GetActiveDocument()) return;
  CKL_WideString script = FindScript(code);
  CReader_DialogService* service = CReader_GlobalWnd::FromApp(app_);
  if (!service || !service->EditJavaScript(m_hWnd, &script)) return;
  SetScript(code, script);
  SetDlgItemText(kDocActionsScript, static_cast<const char16_t*>(script));
}

void CJS_DocActionsDlg::OnOK() {
  WriteDocumentActions(document_, entries_);
  if (document_) document_->SetChangeMark();
  EndDialog(IDOK);
}

void CJS_DocActionsDlg::WriteDocumentActions(CReader_Document* document,
                                             const std::vector<CJS_DocActionEntry>& entries) {
  CPDF_Dictionary* root = RootOf(document);
  if (!root) return;
  CPDF_Dictionary* aa = root->GetDict("AA");
  if (!aa) {
    if (CPDF_Dictionary* made = CPDF_Dictionary::Create()) root->Put("AA", made);
    aa = root->GetDict("AA");
    if (!aa) return;
  }
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  // The group is named for what its members do.
  if (undo) undo->BeginGroup(document, Reader_LoadDocProcessString(app_, kDocTextEditAction), 1);
  for (const CJS_DocActionEntry& entry : entries)
    if (entry.code >= 0 && entry.code < 5)
      WriteDocumentAction(document, aa, kKeys[entry.code], entry.script);
  if (undo) undo->EndGroup(document);
}

void CJS_DocActionsDlg::WriteDocumentAction(CReader_Document* document, CPDF_Dictionary* aa,
                                            const CKL_ByteString& key,
                                            const CKL_WideString& script) {
  CPDF_Document* core = document ? document->GetPDFDocument() : nullptr;
  if (!core || !aa) return;
  CReader_UndoManager* undo = Reader_GetUndoManager(app_);
  CReader_UndoItem* item = nullptr;
  if (CPDF_Dictionary* action = aa->GetDict(key)) {
    const CKL_WideString old = action->GetWideText("JS");
    if (script == old) return;
    action->PutString("JS", TextString(script));
    item = new CJS_DocActionUndoItem(CJS_DocActionUndoItem::kEdited, old, script, key, document,
                                     Reader_LoadDocProcessString(app_, kDocTextEditAction));
  } else {
    if (!AddTriggerAction(core, aa, key, script)) return;
    item =
        new CJS_DocActionUndoItem(CJS_DocActionUndoItem::kAdded, CKL_WideString(), script, key,
                                  document, Reader_LoadDocProcessString(app_, kDocTextAddAction));
  }
  if (undo)
    undo->AddItem(document, item, 0);
  else
    item->Release();
}

// Trigger runners.

bool Reader_RunDocumentTrigger(CReader_Document* document, const CKL_ByteString& key) {
  CPDF_Dictionary* root = RootOf(document);
  CPDF_Dictionary* aa = root ? root->GetDict("AA") : nullptr;
  CPDF_Dictionary* action = aa ? aa->GetDict(key) : nullptr;
  if (!action) return false;
  const CKL_WideString script = action->GetWideText("JS");
  CJS_ScriptRuntime* runtime = document->GetScriptRuntime();
  if (!runtime) return false;
  runtime->SetCurrentDocument(document);
  if (CJS_ScriptContext* context = runtime->NewContext()) {
    context->OnExternal_Exec();
    CKL_WideString info;
    context->RunScript(script, info);
    runtime->ReleaseContext(context);
  }
  return true;
}

bool Reader_RunWillCloseScript(CReader_Document* document) {
  return Reader_RunDocumentTrigger(document, "WC");
}
bool Reader_RunWillSaveScript(CReader_Document* document) {
  return Reader_RunDocumentTrigger(document, "WS");
}
bool Reader_RunDidSaveScript(CReader_Document* document) {
  return Reader_RunDocumentTrigger(document, "DS");
}
bool Reader_RunWillPrintScript(CReader_Document* document) {
  return Reader_RunDocumentTrigger(document, "WP");
}
bool Reader_RunDidPrintScript(CReader_Document* document) {
  return Reader_RunDocumentTrigger(document, "DP");
}
