// CPDF_InteractiveForm: a document's interactive form, the index of the
// terminal fields of "AcroForm" "Fields" (by full name, in a field name
// tree) and of their widgets (by dictionary), with change notification, the
// modified flag and the process-wide appearance-update switch.
#ifndef PDF_INTERACTIVE_CPDF_INTERACTIVEFORM_H_
#define PDF_INTERACTIVE_CPDF_INTERACTIVEFORM_H_

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_privatedata.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CFDF_Document;
class CPDF_DefaultAppearance;
class CPDF_Field;
class CPDF_Font;
class CPDF_FieldNameTree;
class CPDF_FormControl;
class IPDF_FormNotify;

class CPDF_InteractiveForm : public CKL_PrivateData {
 public:
  // Loading stops below this depth of "Kids".
  static constexpr int kMaxDepth = 32;

  CPDF_InteractiveForm(CPDF_Document* document, bool generate_ap);
  ~CPDF_InteractiveForm();
  CPDF_InteractiveForm(const CPDF_InteractiveForm&) = delete;
  CPDF_InteractiveForm& operator=(const CPDF_InteractiveForm&) = delete;

  // The process-wide switch (on at start).
  static bool IsUpdateAPEnabled();
  static void EnableUpdateAP(bool on);

  CPDF_Document* GetDocument() const { return document_; }
  CPDF_Dictionary* GetFormDict() const { return form_dict_; }
  bool IsGenerateAPEnabled() const { return generate_ap_; }
  void SetGenerateAP(bool on) { generate_ap_ = on; }

  // Forgets every field and control and loads "Fields" again.
  void ReloadForm();
  // Adds the terminal fields reachable from the dictionary through "Kids".
  void LoadField(CPDF_Dictionary* dict, int depth = 0);
  // Loads the page's "Annots" widgets that are no field or control yet.
  void FixPageFields(const CPDF_Dictionary* page);
  CPDF_Field* AddTerminalField(CPDF_Dictionary* dict);
  // The control already kept for the widget, or a new one appended to the
  // field. Null when there is no widget.
  CPDF_FormControl* AddControl(CPDF_Field* field, CPDF_Dictionary* widget);

  KL_INT32 CountFields(const CKL_WideString& full_name = CKL_WideString()) const;
  CPDF_Field* GetField(KL_INT32 index, const CKL_WideString& full_name = CKL_WideString()) const;
  KL_INT32 GetAllFieldNames(std::vector<CKL_WideString>& names) const;
  bool HasField(const CPDF_Field* field) const;
  CPDF_Field* GetFieldByDict(const CPDF_Dictionary* dict) const;

  KL_INT32 CountControls(const CKL_WideString& full_name = CKL_WideString()) const;
  CPDF_FormControl* GetControl(KL_INT32 index, const CKL_WideString& full_name) const;
  bool HasControl(const CPDF_FormControl* control) const;
  CPDF_FormControl* GetControlByDict(const CPDF_Dictionary* widget) const;
  KL_INT32 CountPageControls(const CPDF_Dictionary* page) const;
  CPDF_FormControl* GetPageControl(const CPDF_Dictionary* page, KL_INT32 index) const;
  // The last control in "Annots" order whose normalised rectangle holds the
  // point, borders included.
  CPDF_FormControl* GetControlAtPoint(const CPDF_Dictionary* page, KL_FLOAT x, KL_FLOAT y) const;
  // The next (or previous) page, wrapping, with a widget; -1 when only the
  // starting page has one or none does.
  KL_INT32 GetPageWithWidget(KL_INT32 page_index, bool next) const;

  // A name not yet used in the dictionary's category sub-dictionary: the
  // prefix (or the category's default: "GS", "CS", "ZiTi", "Res") padded
  // with digits or cut to the minimum length, then grown by every second
  // remaining prefix character and then by digits while it is taken.
  static CKL_ByteString GenerateResourceName(const CPDF_Dictionary* resources,
                                             const CKL_ByteString& category, KL_INT32 min_length,
                                             const CKL_ByteString& prefix);
  // Form fonts of "DR" (pdf_formfonts.h) over this form's AcroForm. The
  // operations that add, remove or set fonts set the modified flag
  // (AddNativeFormFont and RemoveFormFont even when nothing changes).
  void InitFormDict();
  KL_INT32 CountFormFonts() const;
  CPDF_Font* GetFormFont(KL_INT32 index, CKL_ByteString& name) const;
  CPDF_Font* GetFormFont(const CKL_ByteString& name) const;
  CPDF_Font* GetFormFontByName(const CKL_ByteString& base_name, CKL_ByteString& name) const;
  CPDF_Font* GetNativeFormFont(KL_INT32 charset, CKL_ByteString& name) const;
  CPDF_Font* GetNativeFormFont(CKL_ByteString& name) const;
  bool FindFormFont(const CPDF_Font* font, CKL_ByteString& name) const;
  bool FindFormFont(const CKL_ByteString& base_name, CPDF_Font*& font, CKL_ByteString& name) const;
  void AddFormFont(const CPDF_Font* font, CKL_ByteString& name);
  CPDF_Font* AddNativeFormFont(KL_INT32 charset, CKL_ByteString& name);
  CPDF_Font* AddNativeFormFont(CKL_ByteString& name);
  void RemoveFormFont(const CPDF_Font* font);
  void RemoveFormFont(const CKL_ByteString& name);
  CPDF_Font* GetDefaultFormFont() const;
  void SetDefaultFormFont(const CPDF_Font* font);
  // The AcroForm "DA" (empty without one).
  CPDF_DefaultAppearance GetDefaultAppearance() const;
  // Stores the text as "DA" (an empty text removes it), creating the
  // AcroForm when needed.
  void SetDefaultAppearance(const CPDF_DefaultAppearance& appearance);
  // The AcroForm "Q" (0 without one).
  KL_INT32 GetFormAlignment() const;
  void SetFormAlignment(KL_INT32 alignment);

  // Resets the listed fields (include true) or every other field; the
  // notify interface may refuse first. ResetForm resets every field.
  bool ResetFields(const std::vector<CPDF_Field*>& fields, bool include, bool notify);
  bool ResetForm(bool notify);
  // The first required field in tree order (push buttons, check boxes, list
  // boxes and no-export fields passed over) among the listed (include) or
  // unlisted ones whose own "V" is empty; null when none. A null list
  // counts every field as listed.
  CPDF_Field* CheckRequiredFields(const std::vector<CPDF_Field*>* fields, bool include) const;
  bool NeedAppearances() const;
  // Creates the AcroForm when needed and sets the generate-appearance flag
  // too; the modified flag stays.
  void SetNeedAppearances(bool need);
  // The calculation order ("CO").
  KL_INT32 CountFieldsInCalculationOrder() const;
  CPDF_Field* GetFieldInCalculationOrder(KL_INT32 index) const;
  KL_INT32 FindFieldInCalculationOrder(const CPDF_Field* field) const;
  KL_INT32 InsertFieldInCalculationOrder(const CPDF_Field* field, KL_INT32 index);
  // The index is a position before the move; the answer the final index.
  KL_INT32 MoveFieldInCalculationOrder(const CPDF_Field* field, KL_INT32 index);
  void RemoveFieldFromCalculationOrder(const CPDF_Field* field);

  // FDF export of every field, or of the listed (include) or unlisted
  // ones; owned by the caller. A file-select field's file is embedded only
  // when its value is the path the user picked for it in this session
  // (ApproveFileSelectPath).
  std::unique_ptr<CFDF_Document> ExportToFDF(const CKL_WideString& pdf_path, bool simple) const;
  std::unique_ptr<CFDF_Document> ExportToFDF(const CKL_WideString& pdf_path,
                                             const std::vector<CPDF_Field*>& fields, bool include,
                                             bool simple) const;
  // Records that the user picked the path for the file-select field.
  void ApproveFileSelectPath(const CPDF_Field* field, const CKL_WideString& path);
  // Imports the values of the FDF's fields by full name; false without
  // "FDF" "Fields" or when the notify interface refuses the start.
  bool ImportFromFDF(const CFDF_Document* fdf, bool notify);
  // One FDF field and its "Kids" (to depth 32, each dictionary once per
  // import).
  void ImportFieldFromFDF(const CPDF_Dictionary* fdf_field, const CKL_WideString& parent_name,
                          bool notify, int depth);

  // Structure editing. Names are full names; types are the public type
  // codes 1 to 7. Pointers passed by reference are replaced by what stands
  // for the same thing afterwards, or nulled when it is gone.
  //
  // 1 equal, 2 a is a beginning of b, 3 b of a, else 0 (same lengths
  // differing, or neither a beginning of the other).
  static KL_INT32 CompareFieldNames(const CKL_WideString& a, const CKL_WideString& b);
  // Normalises the name (leading, repeated and trailing dots and spaces
  // dropped) and checks it against the form's fields: a field of another
  // type under it, or a name that would be a parent or child of a terminal
  // field, is refused.
  bool ValidateFieldName(CKL_WideString& name, KL_INT32 type,
                         const CPDF_Field* excluded_field = nullptr,
                         const CPDF_FormControl* excluded_control = nullptr) const;
  bool ValidateFieldName(const CPDF_Field* field, CKL_WideString& name) const;
  bool ValidateFieldName(const CPDF_FormControl* control, CKL_WideString& name) const;
  CPDF_Field* NewField(CKL_WideString name, KL_INT32 type);
  // Links the indirect dictionary into "Fields"/"Kids" under the normalised
  // name. Null, with the document unchanged, when the last part of the
  // name already names a dictionary there.
  CPDF_Field* InstallField(CPDF_Dictionary* dict, const CKL_WideString& full_name);
  CPDF_FormControl* NewControl(CKL_WideString name, KL_INT32 type);
  CPDF_FormControl* AttachWidget(CPDF_Field* field, CPDF_Dictionary* widget);
  CPDF_FormControl* AddFieldWidget(CPDF_Dictionary* field_dict, CPDF_Dictionary* widget);
  // False, with nothing changed, when the new name is refused or cannot be
  // installed.
  bool RenameField(const CKL_WideString& old_name, CKL_WideString new_name);
  bool RenameField(CPDF_Field*& field, CKL_WideString new_name);
  bool RenameControl(CPDF_FormControl*& control, CKL_WideString new_name);
  // Gives the top field dictionary (one without "Parent") the "T" title,
  // a text string, keeping its fields and controls: they are filed under
  // their new full names. False, changing nothing, for a dictionary with a
  // "Parent", an empty title, a title the form already uses, or when a
  // field not below the dictionary has its present name.
  bool RetitleTopField(CPDF_Dictionary* top, const CKL_ByteString& title);
  void DeleteField(const CKL_WideString& full_name);
  void DeleteField(CPDF_Field*& field);
  void DeleteControl(CPDF_FormControl*& control);
  // The hierarchy itself under the name: the kids of the dictionary it
  // names (itself when it has none); "Fields" for an empty name.
  KL_INT32 CountInternalFields(const CKL_WideString& full_name) const;
  CPDF_Dictionary* GetInternalField(KL_INT32 index, const CKL_WideString& full_name) const;

  // Changes whenever a field or a control joins or leaves the form, so a
  // cache learned from its fields and controls knows when it is stale.
  uint64_t GetStructureGeneration() const;
  void SetFormNotify(IPDF_FormNotify* notify) { notify_ = notify; }
  IPDF_FormNotify* GetFormNotify() const { return notify_; }
  bool IsModified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  void SetModified() { modified_ = true; }
  const CKL_ByteString& GetFDFEncoding() const { return fdf_encoding_; }

 private:
  void ImportFieldOnce(const CPDF_Dictionary* fdf_field, const CKL_WideString& parent_name,
                       bool notify, int depth, CKL_MapPtrToPtr& visited);
  // Whether installing under the name would meet an existing dictionary
  // at its last part; the ignored dictionaries count as gone.
  bool InstallClashes(const CKL_WideString& full_name,
                      const std::vector<const CPDF_Dictionary*>& ignored = {}) const;
  // The dictionaries DeleteField (field) unlinks: its own and the
  // ancestors it leaves without kids.
  std::vector<const CPDF_Dictionary*> UnlinkedByDeleting(const CPDF_Field* field) const;
  // Forgets the control (map, list) and destroys it.
  void ForgetControl(CPDF_FormControl* control);
  void LoadFieldOnce(CPDF_Dictionary* dict, int depth, CKL_MapPtrToPtr& visited);
  // The fields GetField (index) enumerates, in its order; made again after
  // the tree changed, so that enumerating n fields costs O(n).
  const std::vector<CPDF_Field*>& FieldList() const;
  void LoadAll();
  void DeleteAll();

  CPDF_Document* document_;
  bool generate_ap_;
  CPDF_Dictionary* form_dict_ = nullptr;
  CKL_MapPtrToPtr control_map_{10};  // widget dictionary -> owned control
  std::unique_ptr<CPDF_FieldNameTree> field_tree_;
  mutable std::vector<CPDF_Field*> field_list_;
  mutable KL_UINT32 field_list_generation_ = 0;
  mutable bool field_list_valid_ = false;
  CKL_ByteString fdf_encoding_;
  // File-select paths the user picked, by field.
  std::map<const CPDF_Field*, CKL_WideString> approved_paths_;
  IPDF_FormNotify* notify_ = nullptr;
  bool modified_ = false;
  // Every field this form made, hidden in the tree or not; the form deletes
  // them all.
  std::vector<CPDF_Field*> fields_;
  // Controls in creation order, so that deletion and scans do not depend on
  // hash order.
  std::vector<CPDF_FormControl*> controls_;
  KL_UINT32 controls_generation_ = 0;
};

#endif  // PDF_INTERACTIVE_CPDF_INTERACTIVEFORM_H_
