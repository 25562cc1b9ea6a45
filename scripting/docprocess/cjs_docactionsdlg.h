// The document's trigger scripts: will close, will save, did save, will
// print and did print (the catalog's additional actions WC, WS, DS, WP and
// DP). Edits are kept by the dialog and written when it is confirmed, as
// one undo step.
#ifndef SCRIPTING_DOCPROCESS_CJS_DOCACTIONSDLG_H_
#define SCRIPTING_DOCPROCESS_CJS_DOCACTIONSDLG_H_

#include <cstdint>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/framework/fw_dialog.h"
#include "scripting/docprocess/cjs_docjavascriptdlg.h"

class CPDF_Dictionary;
class CReader_App;
class CReader_Document;

enum DocActionsDialogId : uint32_t {
  kDocActionsDialog = 20739,
  kDocActionsScript = 20740,
  kDocActionsList = 20741,
  kDocActionsEdit = 20743,
};

struct CJS_DocActionEntry {
  int32_t code = -1;
  CKL_WideString script;
};

class CJS_DocActionUndoItem : public CReader_CaptionedUndoItem {
 public:
  enum Mode : int32_t { kAdded = 0, kEdited = 1 };

  CJS_DocActionUndoItem(int32_t mode, const CKL_WideString& before, const CKL_WideString& after,
                        const CKL_ByteString& key, CReader_Document* document,
                        const CKL_WideString& caption)
      : mode_(mode),
        created_(mode == kAdded ? 1 : 0),
        before_(before),
        after_(after),
        key_(key),
        document_(document) {
    this->caption = caption;
  }

  void Undo() override;
  void Redo() override;

 private:
  void SetScript(const CKL_WideString& script);

  int32_t mode_;
  int32_t created_;
  CKL_WideString before_;
  CKL_WideString after_;
  CKL_ByteString key_;
  CReader_Document* document_;
};

class CJS_DocActionsDlg : public CJS_DocProcessDialog {
 public:
  static const FwCmdMap kCommandMap;
  const FwCmdMap* GetCommandMap() const override { return &kCommandMap; }

  // The trigger keys by code, the code being the list line's index.
  static constexpr const char* kKeys[5] = {"WC", "WS", "DS", "WP", "DP"};

  // Borrowed: both outlive the dialog; the parent is the main frame.
  CJS_DocActionsDlg(CReader_App* app, CReader_Document* document);
  ~CJS_DocActionsDlg() override;

  void OnSelChange();
  void OnEdit();

  // The script kept for the code; empty when none is.
  CKL_WideString FindScript(int32_t code) const;
  void SetScript(int32_t code, const CKL_WideString& script);
  const std::vector<CJS_DocActionEntry>& GetEntries() const { return entries_; }

  // The document's trigger scripts, in the order DP, DS, WC, WP, WS.
  static void ReadDocumentActions(CReader_Document* document,
                                  std::vector<CJS_DocActionEntry>& entries);
  // Every kept entry, inside one kept undo group.
  void WriteDocumentActions(CReader_Document* document,
                            const std::vector<CJS_DocActionEntry>& entries);
  // One trigger: the script edited in place, or a new indirect action.
  void WriteDocumentAction(CReader_Document* document, CPDF_Dictionary* aa,
                           const CKL_ByteString& key, const CKL_WideString& script);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int32_t SelectedCode() const;

  std::vector<CJS_DocActionEntry> entries_;
};

// Runs the catalog's trigger script of the key as an external event; false
// without the action or without a runtime.
bool Reader_RunDocumentTrigger(CReader_Document* document, const CKL_ByteString& key);
bool Reader_RunWillCloseScript(CReader_Document* document);
bool Reader_RunWillSaveScript(CReader_Document* document);
bool Reader_RunDidSaveScript(CReader_Document* document);
bool Reader_RunWillPrintScript(CReader_Document* document);
bool Reader_RunDidPrintScript(CReader_Document* document);

#endif  // SCRIPTING_DOCPROCESS_CJS_DOCACTIONSDLG_H_
