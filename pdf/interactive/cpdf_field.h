// CPDF_Field: one terminal field of an interactive form: its type and flags
// derived from the inherited "FT" and "Ff", its attributes read through the
// "Parent" chain and written to its own dictionary, its value and default
// value with change notification, and its widgets (controls).
#ifndef PDF_INTERACTIVE_CPDF_FIELD_H_
#define PDF_INTERACTIVE_CPDF_FIELD_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "pdf/document/fwd.h"

class CPDF_Font;
class CPDF_FormControl;
class CPDF_InteractiveForm;

// The value under the key in the dictionary or its nearest ancestor through
// "Parent" (references resolved); examines the dictionary and at most
// kMaxLevel - level ancestors. Null when none has it.
CPDF_Object* PDF_GetFieldAttr(const CPDF_Dictionary* dict, const char* key, int level = 0);
// The non-empty "T" texts up the "Parent" chain, root first, joined by ".".
// The walk reads the dictionary and at most 32 ancestors, so a cycle ends.
CKL_WideString PDF_GetFullFieldName(const CPDF_Dictionary* dict);
// Whether some "."-separated part of the name needs UTF-16 as a text string.
bool PDF_FieldNameHasUnicodePart(const CKL_WideString& full_name);
// Whether the dictionary's "T", or that of a dictionary below it through
// "Kids" (to level 32, each dictionary once), starts with FE FF.
bool PDF_FieldTreeHasUnicodeName(const CPDF_Dictionary* dict, int level = 0);
// FE FF, then each code unit high byte first.
CKL_ByteString PDF_WideToUTF16BE(const CKL_WideString& text);
// Rewrites every "T" at and below the dictionary (to level 32, each
// dictionary once) as FE FF UTF-16BE.
void PDF_ConvertFieldTreeNamesToUnicode(CPDF_Dictionary* dict, int level = 0);

class CPDF_Field {
 public:
  // Internal type codes.
  enum Type : KL_INT32 {
    kUnknown = 0,
    kPushButton = 1,
    kRadioButton = 2,
    kCheckBox = 3,
    kText = 4,
    kRichText = 5,
    kFile = 6,
    kListBox = 7,
    kComboBox = 8,
    kSign = 9
  };
  // Public type codes (GetFieldType).
  enum PublicType : KL_INT32 {
    kTypeUnknown = 0,
    kTypePushButton = 1,
    kTypeCheckBox = 2,
    kTypeRadioButton = 3,
    kTypeComboBox = 4,
    kTypeListBox = 5,
    kTypeText = 6,
    kTypeSignature = 7
  };
  // Flags word bits.
  enum : KL_DWORD {
    kFlagReadOnly = 0x1,
    kFlagRequired = 0x2,
    kFlagNoExport = 0x4,
    kFlagRadioNoToggleToOff = 0x100,
    kFlagRadioUnison = 0x200,
    kFlagTextMultiline = 0x100,
    kFlagTextPassword = 0x200,
    kFlagTextNoScroll = 0x400,
    kFlagComboEdit = 0x100,
    kFlagListMultiSelect = 0x100
  };
  // A rich-text value longer than this goes into a stream.
  static constexpr int kMaxInlineRichText = 64;

  CPDF_Field(CPDF_InteractiveForm* form, CPDF_Dictionary* dict);
  ~CPDF_Field() = default;
  CPDF_Field(const CPDF_Field&) = delete;
  CPDF_Field& operator=(const CPDF_Field&) = delete;

  CPDF_InteractiveForm* GetForm() const { return form_; }
  CPDF_Dictionary* GetFieldDict() const { return dict_; }
  // The field's dictionary after structure editing gave it a new one.
  void SetFieldDict(CPDF_Dictionary* dict) { dict_ = dict; }
  KL_INT32 GetType() const { return type_; }
  KL_DWORD GetFlags() const { return flags_; }
  KL_FLOAT GetFontSize() const { return font_size_; }
  CPDF_Font* GetFont() const { return font_; }

  void SyncFieldFlags();
  KL_INT32 GetFieldType() const;
  CKL_WideString GetFullName() const;

  KL_INT32 CountControls() const { return static_cast<KL_INT32>(controls_.size()); }
  CPDF_FormControl* GetControl(KL_INT32 index) const;
  KL_INT32 GetControlIndex(const CPDF_FormControl* control) const;
  // Appends a control (the form's AddControl does this).
  void AddControl(CPDF_FormControl* control) { controls_.push_back(control); }
  // Takes the control out of the field's list, its "Opt" entry and "Kids";
  // the form destroys the control.
  void DeleteControl(CPDF_FormControl* control);

  KL_INT32 GetFieldFlags() const;
  void SetFieldFlags(KL_INT32 flags);
  CPDF_Dictionary* GetAdditionalAction() const;
  void SetAdditionalAction(CPDF_Dictionary* actions);
  CKL_WideString GetAlternateName() const;
  void SetAlternateName(const CKL_ByteString& name);
  void SetAlternateName(const CKL_WideString& name);
  CKL_WideString GetMappingName() const;
  void SetMappingName(const CKL_ByteString& name);
  void SetMappingName(const CKL_WideString& name);
  CKL_ByteString GetDefaultStyle() const;
  void SetDefaultStyle(const CKL_ByteString& style);
  CKL_WideString GetRichTextValue() const;
  void SetRichTextValue(const CKL_ByteString& value);
  void SetRichTextValue(const CKL_WideString& value);
  KL_INT32 GetMaxLen() const;
  void SetMaxLen(KL_INT32 max_len);

  CKL_WideString GetValue() const { return GetValueInternal(false); }
  CKL_WideString GetDefaultValue() const { return GetValueInternal(true); }
  CKL_WideString GetValueInternal(bool is_default) const;
  bool SetValue(const CKL_WideString& value, bool notify = false) {
    return SetValueInternal(value, false, notify);
  }
  bool SetDefaultValue(const CKL_WideString& value) { return SetValueInternal(value, true, false); }
  bool SetValueInternal(const CKL_WideString& value, bool is_default, bool notify);
  bool ResetField(bool notify = false);
  void UpdateAppearance();
  void LoadDA();

  // Options of list and combo boxes ("Opt"): which 0 is the export value,
  // 1 the display label.
  KL_INT32 CountOptions() const;
  CKL_WideString GetOptionText(KL_INT32 index, int which) const;
  CKL_WideString GetOptionValue(KL_INT32 index) const { return GetOptionText(index, 0); }
  CKL_WideString GetOptionLabel(KL_INT32 index) const { return GetOptionText(index, 1); }
  KL_INT32 FindOption(const CKL_WideString& value) const { return FindOptionValue(value, 0); }
  KL_INT32 FindOptionValue(const CKL_WideString& value, KL_INT32 start) const;
  // The new option's index; -1 for an empty text or a refusal. Indices in
  // "I" at or above it move up by one.
  KL_INT32 InsertOption(const CKL_WideString& text, KL_INT32 index = -1, bool notify = false);
  bool SetOptionText(KL_INT32 index, int which, const CKL_WideString& text);
  bool SetOptionLabel(KL_INT32 index, const CKL_WideString& text, bool notify = false);
  bool ReplaceOptionText(KL_INT32 index, const CKL_WideString& text, bool notify = false);
  // The export value of an option (a single-text option becomes a value and
  // label pair), with the choice notifications; false for an empty value, an
  // index outside the options or a refused change.
  bool SetOptionValue(KL_INT32 index, const CKL_WideString& value, bool notify = false);
  // Indices in "I" above the removed option move down by one.
  bool DeleteOption(KL_INT32 index, bool notify = false);
  bool ClearOptions(bool notify = false);

  // Selections ("V", "I").
  KL_INT32 CountSelectedItems() const;
  KL_INT32 GetSelectedIndex(KL_INT32 n) const;
  // GetSelectedIndex(n) for every n below CountSelectedItems(), with the
  // options' values decoded once for all of them. Never fails.
  std::vector<KL_INT32> GetSelectedIndices() const;
  bool IsItemSelected(KL_INT32 index) const;
  // IsItemSelected(i) for every option i, in one pass over the options and
  // the selection instead of one pass over the selection per option. Empty
  // when memory runs out.
  std::vector<bool> GetItemSelections() const;
  bool SetItemSelection(KL_INT32 index, bool selected, bool notify = false);
  // A list box's selection becomes the first option of each value that an
  // option has (only the first such value for a list of one selection), in
  // one step with one Before and one After notification (the Before one
  // given the first value found); false for another field, when no value
  // names an option, or when the change is refused.
  bool SetSelectedValues(const std::vector<CKL_WideString>& values, bool notify);
  // The selection that SetItemSelection(i, true) without notification for
  // each index in turn leaves on a multiple-selection list box whose own
  // selection was cleared, worked out in one pass over the options. The
  // indices ascend without repeats; those outside the options are passed
  // over. False for another field or when memory runs out (then nothing
  // changed).
  bool SelectItemsInTurn(const std::vector<KL_INT32>& ascending);
  bool ClearSelection(bool notify = false);
  KL_INT32 CountSelectedOptions() const;
  KL_INT32 GetSelectedOptionIndex(KL_INT32 position) const;
  bool IsOptionSelected(KL_INT32 index) const;
  bool SelectOption(KL_INT32 index, bool selected, bool notify = false);
  bool ClearSelectedOptions(bool notify = false);
  KL_INT32 GetDefaultSelectedItem() const;
  bool IsItemDefaultSelected(KL_INT32 index) const;
  void SetItemDefaultSelection(KL_INT32 index, bool selected);
  KL_INT32 GetTopVisibleIndex() const;
  void SetTopVisibleIndex(KL_INT32 index);

  // Check boxes and radio buttons.
  bool ChecksInUnison() const;
  void SaveCheckedFieldStatus(std::vector<KL_BYTE>& states) const;
  bool CheckControl(KL_INT32 index, bool checked, bool notify = false);
  bool DefaultCheckControl(KL_INT32 index, bool checked);
  CKL_WideString GetCheckValue(bool is_default) const;
  bool SetCheckValue(const CKL_WideString& value, bool is_default, bool notify);
  // Recomputes every on-state name, "Opt", "V" and "DV" after control
  // index's export value becomes value (null or empty: no change).
  void UpdateCheckExportValues(KL_INT32 index, const CKL_WideString* value, bool notify);
  void RefreshCheckExportValues(bool notify);

 private:
  // The first option of each value, built on first use (cpdf_field_choice.cpp).
  class OptionValueIndex;
  KL_INT32 SelectedIndexAt(KL_INT32 n, OptionValueIndex* index) const;
  // An entry of GetItemSelections(), asked of IsItemSelected when that
  // came back empty.
  bool IsSelectedIn(const std::vector<bool>& selections, KL_INT32 index) const;
  // The options a reset selects: the default value's option, or for a list
  // box whose default is an array, the first option of each of its values
  // (only the first one found for a list of one selection), in option order.
  std::vector<KL_INT32> DefaultSelections() const;
  // Borrowed: the inherited "DV" when it is a string or a stream with text,
  // else null.
  const CPDF_Object* DefaultText() const;
  // Selects exactly these options of a list box, given in option order ("V"
  // and "I" at once), without notification.
  void SelectItems(const std::vector<KL_INT32>& indices);
  // Choice-field notifications: Before (false when refused) and After.
  bool NotifyBeforeChoice(CKL_WideString& text, bool notify);
  void NotifyAfterChoice(bool notify);
  void SetModified();
  void PutTextString(const char* key, const CKL_WideString& value);

  KL_INT32 type_ = kUnknown;
  KL_DWORD flags_ = 0;
  CPDF_InteractiveForm* form_;
  CPDF_Dictionary* dict_;
  std::vector<CPDF_FormControl*> controls_;  // owned by the form
  KL_FLOAT font_size_ = 0;
  CPDF_Font* font_ = nullptr;  // the document's
};

#endif  // PDF_INTERACTIVE_CPDF_FIELD_H_
