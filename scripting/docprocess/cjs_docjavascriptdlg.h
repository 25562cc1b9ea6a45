// The document-level scripts of a document: the names of its JavaScript name
// tree in a sorted list, the chosen script shown read-only, and Add, Edit
// and Delete, which write at once, mark the document changed and push one
// undo item each. A new script is also run once, so its functions exist
// without reopening the document.
#ifndef SCRIPTING_DOCPROCESS_CJS_DOCJAVASCRIPTDLG_H_
#define SCRIPTING_DOCPROCESS_CJS_DOCJAVASCRIPTDLG_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"

class CPDF_Dictionary;
class CPDF_Document;
class CReader_App;
class CReader_Document;

enum DocJavaScriptDialogId : uint32_t {
  kDocJSDialog = 20500,
  kDocJSName = 20501,
  kDocJSList = 20502,
  kDocJSScript = 20503,
  kDocJSAdd = 20504,
  kDocJSEdit = 20505,
  kDocJSDelete = 20506,
};

// A borrowed window as a dialog's parent for one run.
class DocProcess_Owner : public FwWnd {
 public:
  explicit DocProcess_Owner(HWND owner) { m_hWnd = owner; }
  ~DocProcess_Owner() override { m_hWnd = nullptr; }
};

// Binds the template of the module's pack to the dialog for DoModal,
// tagged with its id as the dialog's source; false without the template.
bool DocProcess_BindDialog(FwDialog& dialog, uint32_t template_id, FwWnd* parent);

// A modal dialog of the module over one document, made from a template of
// the module's pack. The application and the document are borrowed and
// outlive the dialog; the parent window may be null.
class CJS_DocProcessDialog : public FwDialog {
 public:
  CJS_DocProcessDialog(const CJS_DocProcessDialog&) = delete;
  CJS_DocProcessDialog& operator=(const CJS_DocProcessDialog&) = delete;

  // Runs over the dialog's template; -1 without it.
  INT_PTR DoModal() override;

 protected:
  CJS_DocProcessDialog(CReader_App* app, CReader_Document* document, HWND parent,
                       uint32_t template_id)
      : app_(app), document_(document), parent_(parent), template_id_(template_id) {}

  CReader_App* app_;
  CReader_Document* document_;

 private:
  DocProcess_Owner parent_;
  uint32_t template_id_;
};

class CJS_DocJavaScriptUndoItem : public CReader_CaptionedUndoItem {
 public:
  enum Kind : int32_t { kAdded = 0, kEdited = 1, kDeleted = 2 };

  // The action is borrowed: an indirect object of the document's table.
  CJS_DocJavaScriptUndoItem(CReader_Document* document, const CKL_WideString& script,
                            const CKL_WideString& name, int32_t kind, CPDF_Dictionary* action,
                            const CKL_WideString& caption)
      : document_(document), script_(script), name_(name), kind_(kind), action_(action) {
    this->caption = caption;
  }

  void Undo() override;
  void Redo() override;

 private:
  void Store();
  void Remove();
  void Swap();

  CReader_Document* document_;
  CKL_WideString script_;
  CKL_WideString name_;
  int32_t kind_;
  CPDF_Dictionary* action_;
};

class CJS_DocJavaScriptDlg : public CJS_DocProcessDialog {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // Stores the action under the name in the document's JavaScript name
  // tree; the position, or -1 when it could not be stored.
  using StoreProc = int (*)(CPDF_Document* document, const CKL_WideString& name,
                            CPDF_Dictionary* action);
  // Tests replace the store to see a refusing name tree; null restores
  // the name tree's own.
  static void SetStoreProc(StoreProc proc);

  // Borrowed: the application and the document outlive the dialog.
  CJS_DocJavaScriptDlg(CReader_App* app, CReader_Document* document, HWND parent);
  ~CJS_DocJavaScriptDlg() override;

  void OnAdd();
  void OnEdit();
  void OnDelete();
  void OnNameChanged();
  void OnSelChange();

  // Text a filled with text b for its "%s".
  CKL_WideString FormatUndoCaption(uint32_t a, uint32_t b) const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}

 private:
  CKL_WideString GetText(int id) const;
  CKL_WideString GetSelectedName() const;
  void Enable(int id, bool enable);
  // The active document's core document, or null.
  CPDF_Document* ActiveCore() const;
};

#endif  // SCRIPTING_DOCPROCESS_CJS_DOCJAVASCRIPTDLG_H_
