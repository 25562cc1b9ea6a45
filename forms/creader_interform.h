// CReader_InterForm: the interactive form of one open document. It owns the
// document's core form and is that form's notify: every value, selection and
// check-state change, every reset and every data import made through the
// core form passes here, runs the fields' keystroke, validate, calculate and
// format scripts, regenerates the widgets' appearances and repaints them. It
// keeps the map from each form control to its widget object and from each
// XFA node to its XFA widget. The document holds it through
// IReader_InterForm and releases it when it ends.
//
// UI thread only; the busy count is a plain counter, not a lock.
#ifndef FORMS_CREADER_INTERFORM_H_
#define FORMS_CREADER_INTERFORM_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "app/objects/document/ireader_interform.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_widestring.h"
#include "forms/creader_appearancerefs.h"
#include "pdf/interactive/ipdf_formnotify.h"

class CPDF_Action;
class CPDF_Dictionary;
class CPDF_Field;
class CPDF_FormControl;
class CPDF_Stream;
class CReader_Document;
class CReader_FieldEventData;
class CReader_Page;
class CReader_InterForm;
class CReader_Widget;
class CReader_XFAWidget;
class IReader_FormsService;

// Told before and after each reset of the whole form.
class CReader_FormResetListener {
 public:
  virtual void OnBeforeReset(CReader_InterForm* form) = 0;
  virtual void OnAfterReset(CReader_InterForm* form) = 0;

 protected:
  ~CReader_FormResetListener() = default;
};

// The form's modified state: every change that passes the form notify marks
// it; the document reads it for its modified test and clears it on save.
class CReader_InterFormState : public CReader_FormState {
 public:
  int32_t IsFormModified() override { return modified_ ? 1 : 0; }
  void ClearModified() override { modified_ = false; }
  void SetModified() { modified_ = true; }

 private:
  bool modified_ = false;
};

class CReader_InterForm : public IPDF_FormNotify, public IReader_InterForm {
 public:
  // The document, the service and the listener are borrowed (any may be
  // null but the document) and must outlive the form. Makes the core form
  // over the document's PDF document and becomes its notify.
  CReader_InterForm(CReader_Document* document, IReader_FormsService* service,
                    CReader_FormResetListener* listener);
  // Ends the core form; widgets belong to their pages and are not released.
  ~CReader_InterForm() override;
  CReader_InterForm(const CReader_InterForm&) = delete;
  CReader_InterForm& operator=(const CReader_InterForm&) = delete;

  // IReader_InterForm.
  void Release() override;
  CPDF_InteractiveForm* GetCoreForm() override { return core_form_.get(); }
  // Which appearance streams the form's controls share.
  CReader_AppearanceRefs& GetAppearanceRefs() { return appearance_refs_; }
  int32_t SendTextToInputTarget(const CKL_WideString& text) override;
  void EnableCalculation(int32_t flag) override { calculation_enabled_ = flag; }
  int32_t IsCalculationEnabled() override { return calculation_enabled_; }
  int32_t IsHighlightOn() override;
  uint32_t GetHighlightColor() override;
  void LoadPageFields(CPDF_Dictionary* page) override;
  void AddXFATypingUndo(CXFA_Node* node) override;
  void OnXFANodeEvent(void* source, CXFA_Node* node, int32_t code, intptr_t detail) override;
  CXFA_Widget* GetAdjacentXFAWidget(CReader_PageView* page_view, CXFA_Widget* current,
                                    int32_t forward) override;
  CReader_FormState* GetFormState() override { return &state_; }

  // IPDF_FormNotify.
  KL_INT32 BeforeValueChange(CPDF_Field* field, CKL_WideString& value) override;
  KL_INT32 AfterValueChange(CPDF_Field* field) override;
  KL_INT32 BeforeSelectionChange(CPDF_Field* field, CKL_WideString& value) override;
  KL_INT32 AfterSelectionChange(CPDF_Field* field) override;
  KL_INT32 AfterCheckedStatusChange(CPDF_Field* field,
                                    const std::vector<KL_BYTE>& previous) override;
  KL_INT32 BeforeFormReset(CPDF_InteractiveForm* form) override;
  KL_INT32 AfterFormReset(CPDF_InteractiveForm* form) override;
  KL_INT32 BeforeFormImportData(CPDF_InteractiveForm* form) override;
  KL_INT32 AfterFormImportData(CPDF_InteractiveForm* form) override;

  CReader_Document* GetDocument() const { return document_; }
  IReader_FormsService* GetFormsService() const { return forms_service_; }
  CReader_FormResetListener* GetResetListener() const { return reset_listener_; }
  // Above 0 while a reset, an import or a calculation pass runs.
  int32_t GetBusyCount() const { return busy_count_; }

  // Widgets of controls. Borrowed: widgets belong to their page's list.
  // Made on demand: found on the control's page ("P", else by scanning
  // the pages), or made there; null when the control has no page.
  CReader_Widget* GetWidget(CPDF_FormControl* control);
  // The first page whose "Annots" holds the very dictionary; -1 when none.
  int32_t FindPageIndexOfAnnot(const CPDF_Dictionary* annot);
  // Appends the widgets of every field of that name (of one field), in the
  // core form's order, skipping controls without widget.
  void GetWidgetsOfField(const CKL_WideString& full_name, std::vector<CReader_Widget*>& widgets);
  void AppendWidgetsOfField(CPDF_Field* field, std::vector<CReader_Widget*>& widgets);
  void SetWidget(CPDF_FormControl* control, CReader_Widget* widget);
  bool RemoveWidget(CPDF_FormControl* control);
  // Moves the control to the field of the new name; the widget map follows
  // a control the core form replaced. Answers the core form's result.
  int32_t RenameControlField(CPDF_FormControl*& control, const CKL_WideString& new_name);

  // The XFA widget map (borrowed widgets).
  void SetXFAWidget(CXFA_Node* node, CXFA_Widget* widget);
  void RemoveXFAWidget(CXFA_Node* node);
  CXFA_Widget* GetXFAWidget(CXFA_Node* node) const;
  // The XFA widget handler's annotation objects by their engine widget
  // (borrowed; the pages own them).
  void SetXFAAnnot(CXFA_Widget* widget, CReader_XFAWidget* annot);
  void RemoveXFAAnnot(CXFA_Widget* widget);
  CReader_XFAWidget* GetXFAAnnot(CXFA_Widget* widget) const;

  // A form XObject showing the bitmap file, added to the document's object
  // table; null when the file is no bitmap. Borrowed from the document.
  CPDF_Stream* ImportButtonIcon(const CKL_WideString& path);

  // One calculation pass in calculation order ("CO"); `source` (may be
  // null) is the field whose change started it. Nothing while busy.
  void RunCalculations(CPDF_Field* source);
  // The field's display text: its value (a combo box's selected label),
  // then its Format script's result, which sets `formatted`.
  CKL_WideString GetFormattedValue(CPDF_Field* field, int32_t commit_key, bool& formatted);
  // Regenerates the appearance of every control of the field with the text
  // (null: the field's value).
  void ResetFieldAppearances(CPDF_Field* field, const CKL_WideString* text, bool value_changed);
  // Each widget of the field has its page repaint it.
  void UpdateFieldViews(CPDF_Field* field);
  // Each widget of the field pushes the value to its bound XFA field,
  // unless the field is being synchronised from XFA.
  void MarkFieldWidgetsChanged(CPDF_Field* field, int32_t flag);
  // After an XML or XDP data import: every widget takes its XFA value.
  void ResyncXFAFieldWidgets();

 private:
  // The field's "K" or "V" script with the proposed value; the record's
  // value and rc are what the script leaves.
  void RunFieldAction(CPDF_Field* field, int32_t trigger, CReader_FieldEventData& record);
  // Before a value or selection change: K, then V. -1 refuses.
  KL_INT32 CheckValueChange(CPDF_Field* field, CKL_WideString& value, bool take_rewrite);
  // Every widget of every field refreshes itself from its XFA field.
  void RefreshXFAFieldWidgets();
  // The loop of OnXFANodeEvent and ResyncXFAFieldWidgets: each control of
  // each field synchronised from the node by `kind` (0 values, 1 options,
  // 2 the widget's own XFA field).
  void SyncFieldsFromXFA(CXFA_Node* node, int32_t kind);
  bool IsSuppressed(CPDF_Field* field) const;
  // Whether the page's "Annots" holds the very dictionary.
  static bool PageListsAnnot(CReader_Page* page, const CPDF_Dictionary* annot);
  // The node the XFA widget map files the widget under; null when none.
  CXFA_Node* FindXFANode(CXFA_Widget* widget) const;

  CReader_Document* document_;
  IReader_FormsService* forms_service_;
  std::unique_ptr<CPDF_InteractiveForm> core_form_;
  CKL_MapPtrToPtr widget_map_{10};
  CKL_MapPtrToPtr xfa_widget_map_{10};
  CKL_MapPtrToPtr xfa_annot_map_{10};
  CKL_MapPtrToPtr suppressed_{10};
  int32_t calculation_enabled_ = 1;
  int32_t busy_count_ = 0;
  CReader_FormResetListener* reset_listener_;
  CReader_InterFormState state_;
  CReader_AppearanceRefs appearance_refs_;

  // Form data files, submission and form actions
 public:
  // The formats of submissions and mailed data; each writes a temporary
  // file of its extension.
  enum ExportFormat : int32_t {
    kExportFDF = 0,        // ".fdf"
    kExportXML = 1,        // ".xml"
    kExportText = 2,       // ".txt"
    kExportXFDF = 3,       // ".xfdf"
    kExportXDP = 4,        // ".xdp"
    kExportMultipart = 5,  // ".tmp", an HTML form's parts
    kExportPDF = 6,        // ".pdf", the document saved
  };

  // Results are 1 for done and 0 for not done. Writers answer 0 when the
  // file cannot be created or not all of it was written. for_submission
  // writes password fields' values (the data goes to the form's server);
  // without it they are written empty.
  //
  // The document's name with the extension, in the private temporary folder;
  // empty when there is no temporary folder.
  CKL_WideString MakeTempFileName(const CKL_WideString& extension);
  int32_t ExportFieldsToFDF(const CKL_WideString& path, const std::vector<CPDF_Field*>& fields,
                            bool include, bool for_submission = false);
  int32_t ExportFormToFDF(const CKL_WideString& path, bool for_submission = false);
  // Tried as given, then against the document's folder.
  int32_t ImportFromFDF(const CKL_WideString& path, bool notify);
  int32_t ImportFDF(const CKL_WideString& path) override { return ImportFromFDF(path, true); }
  int32_t ExportFieldsToText(const CKL_WideString& path, const std::vector<CPDF_Field*>& fields,
                             bool include, bool for_submission = false);
  int32_t ExportFormToText(const CKL_WideString& path, bool for_submission = false);
  int32_t ImportFromText(const CKL_WideString& path);
  // XFA kinds 1 and 2 export and import their XFA data instead.
  int32_t ExportFieldsToXML(const CKL_WideString& path, const std::vector<CPDF_Field*>& fields,
                            bool include, bool for_submission = false);
  int32_t ExportFormToXML(const CKL_WideString& path, bool for_submission = false);
  int32_t ImportFromXML(const CKL_WideString& path);
  int32_t ExportToXDP(const CKL_WideString& path);
  int32_t ImportFromXDP(const CKL_WideString& path);
  int32_t ExportFieldsToXFDF(const CKL_WideString& path, const std::vector<CPDF_Field*>& fields,
                             bool include, bool for_submission = false);
  int32_t ExportFormToXFDF(const CKL_WideString& path, bool for_submission = false);
  int32_t ImportFromXFDF(const CKL_WideString& path);
  int32_t ExportFieldsToMultipart(const CKL_WideString& path,
                                  const std::vector<CPDF_Field*>& fields, bool include,
                                  bool for_submission = false);
  int32_t ExportFormToMultipart(const CKL_WideString& path, bool for_submission = false);
  // The FDF file's fields as URL-encoded text in the text file.
  static int32_t ConvertFDFToURLEncoded(const CKL_WideString& fdf_path,
                                        const CKL_WideString& text_path);

  // Submission through the application (which asks the user about the
  // site); text non-zero sends the URL-encoded form of the data.
  int32_t SubmitFields(int32_t format, const CKL_WideString& url,
                       const std::vector<CPDF_Field*>& fields, bool include, int32_t text);
  int32_t SubmitForm(int32_t format, const CKL_WideString& url, int32_t text);
  // A server's FDF reply: its "Before" script runs only while the reply
  // answers a submission of this form the user confirmed (see
  // creader_interform_submit.cpp); otherwise the reply is dropped.
  void ProcessSubmitResponse(const CKL_ByteString& reply);
  // The whole form in the format, handed to the mail client.
  int32_t MailFormData(int32_t format);

  // The form actions of a document.
  bool DoHideAction(const CPDF_Action& action);
  int32_t DoSubmitFormAction(const CPDF_Action& action);
  int32_t DoResetFormAction(const CPDF_Action& action);
  int32_t DoImportDataAction(const CPDF_Action& action);
  // The fields the action names ("T" of Hide, "Fields" of the others).
  void ResolveActionFields(const CPDF_Action& action, std::vector<CPDF_Field*>& fields);

 private:
  // The format's writer (formats 0-5) into the path.
  int32_t WriteExportFile(int32_t format, const CKL_WideString& path,
                          const std::vector<CPDF_Field*>* fields, bool include,
                          bool for_submission);
  // SubmitFields with a list, SubmitForm without (null).
  int32_t SubmitData(int32_t format, const CKL_WideString& url,
                     const std::vector<CPDF_Field*>* fields, bool include, int32_t text);
  // Sends the file through the application; a reply goes to
  // ProcessSubmitResponse as trusted.
  int32_t SendFile(const CKL_WideString& file, const CKL_WideString& url);
  CKL_WideString GetDocumentPath() const;
  // Set while the reply of a confirmed submission is handed on.
  bool submit_reply_trusted_ = false;
};

#endif  // FORMS_CREADER_INTERFORM_H_
