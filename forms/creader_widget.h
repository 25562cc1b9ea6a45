// CReader_Widget: the page-view object of one widget annotation, that is
// one control of one form field of an open document. It offers a typed,
// field-aware facade over the core field and control (type, flags, value,
// options, selection, check state, the control's MK and DA settings, the
// field's trigger actions), regenerates the widget's appearance, draws the
// form highlight and the tooltip, and in documents whose XFA form kind is 2
// keeps the widget in step with the XFA field it stands for.
#ifndef FORMS_CREADER_WIDGET_H_
#define FORMS_CREADER_WIDGET_H_

#include <cstdint>
#include <map>
#include <vector>

#include "annot/annots/creader_baseannot.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "pdf/interactive/cpdf_action.h"
#include "platform/system/win_fwd.h"
#include "widgets/cpwl_color.h"

class CPDF_Dictionary;
class CPDF_Field;
class CPDF_FormControl;
class CPDF_InteractiveForm;
class CPDF_Stream;
class CPWL_SystemHandle;
class CReader_AnnotTooltip;
class CReader_Document;
class CReader_FieldEventData;
class CReader_InterForm;
class CReader_PageView;
class CXFA_FormDocument;
class CXFA_Node;
class CXFA_WidgetData;
class CXFA_WidgetHandler;
class IReader_FormsService;
struct POINT;

// Public field types of GetFieldType.
enum : int32_t {
  kWidgetTypeUnknown = 0,
  kWidgetTypePushButton = 1,
  kWidgetTypeCheckBox = 2,
  kWidgetTypeRadioButton = 3,
  kWidgetTypeComboBox = 4,
  kWidgetTypeListBox = 5,
  kWidgetTypeTextField = 6,
  kWidgetTypeSignature = 7,
};

// Events the form filler raises on widgets besides the triggers.
enum : int32_t {
  kWidgetEventClick = 0,
  kWidgetEventFull = 1,
  kWidgetEventPreOpen = 2,
  kWidgetEventPostOpen = 3,
};

// The XFA event code that stands for no event.
inline constexpr int32_t kXFAEventNone = 30;

// The XFA event code of a widget event; kXFAEventNone for any other value.
int32_t Reader_MapWidgetEventToXFAEvent(int32_t widget_event);
// The XFA event code of a trigger; a committing keystroke has none.
int32_t Reader_MapTriggerToXFAEvent(int32_t trigger, bool commit);

// Borrowed: the first dictionary of dict and its "Parent" chain that has
// the key, null when none has (the walk ends on a cycle).
CPDF_Dictionary* Reader_FindFieldDictionary(CPDF_Dictionary* dict, const char* key);
// Borrowed: the control the core form keeps for the widget dictionary;
// when it has none, the form loads the field found through the "FT" chain
// and is asked again. Null when it still has none.
CPDF_FormControl* Reader_FindFormControl(CPDF_InteractiveForm* form, CPDF_Dictionary* widget);

class CReader_Widget : public CReader_BaseAnnot {
 public:
  // All borrowed; the document is the owner page's.
  CReader_Widget(CPDF_Annotation* core_annot, CReader_Page* owner, CReader_InterForm* form,
                 IReader_FormsService* forms_service);
  ~CReader_Widget() override;

  // The annotation object's slots this object fills.
  CKL_ByteString GetToolName() override { return GetTypeName(); }
  int32_t GetKind() override { return kReaderAnnotKindWidget; }
  void EnsureName() override {}
  CPDF_Action GetTriggerAction(int32_t trigger) override { return GetAAction(trigger); }
  int32_t HasAppearance() override;
  int32_t DrawAppearance(CKL_RenderDevice* device, const CKL_Matrix& matrix, int32_t mode,
                         const CPDF_RenderSettings* settings) override;
  int32_t IsSharedStream(uint32_t objnum) override { return IsAppearanceShared(objnum) ? 1 : 0; }
  void ResetAppearance() override { ResetAppearance(nullptr, false); }

  CReader_InterForm* GetInterForm() const { return form_; }
  IReader_FormsService* GetFormsService() const { return forms_service_; }
  CReader_Document* GetDocument() const { return document_; }

  // Identity. Control and field are found anew on every call; null when
  // the dictionary is no field's widget.
  CPDF_FormControl* GetFormControl() const;
  CPDF_Field* GetFormField() const;
  int32_t GetFieldType() const;
  CKL_ByteString GetTypeName() const;
  int32_t GetFieldFlags() const;
  CKL_WideString GetFullName() const;
  CKL_WideString GetAlternateName() const;
  void SetAlternateName(const CKL_WideString& text);
  // Renames the field unless a signature field already has the name.
  void SetFieldName(const CKL_WideString& full_name);
  bool IsSameRadioGroup(CReader_Annot* other) const;

  // Values (text and choice fields).
  CKL_WideString GetValue(bool display) const;
  void SetValue(const CKL_WideString& text, bool notify);
  CKL_WideString GetDefaultValue() const;
  void SetDefaultValue(const CKL_WideString& text);
  int32_t GetMaxLen() const;
  void SetMaxLen(int32_t max_len);

  // Options and selection (choice fields).
  int32_t CountOptions() const;
  CKL_WideString GetOptionLabel(int32_t index) const;
  CKL_WideString GetOptionValue(int32_t index) const;
  int32_t InsertOption(const CKL_WideString& label, int32_t index, bool notify);
  bool SetOptionLabel(int32_t index, const CKL_WideString& text, bool notify);
  bool DeleteOption(int32_t index, bool notify);
  bool ClearOptions(bool notify);
  int32_t CountSelectedItems() const;
  int32_t GetSelectedIndex(int32_t n) const;
  bool IsOptionSelected(int32_t index) const;
  // IsOptionSelected(i) for every option i below CountOptions(), worked out
  // in one pass over the options.
  std::vector<bool> GetOptionSelections() const;
  bool IsOptionDefaultSelected(int32_t index) const;
  void SetOptionSelection(int32_t index, bool selected, bool notify);
  // SetOptionSelection(i, true, false) for each index in turn (ascending,
  // no repeats) after the selection was cleared; in one pass over the
  // options unless the widget has an XFA counterpart, which is told of
  // every step.
  void SetOptionSelectionsInTurn(const std::vector<int32_t>& ascending);
  void SetOptionDefaultSelection(int32_t index, bool selected);
  void ClearSelection(bool notify);
  int32_t GetTopVisibleIndex() const;
  void SetTopVisibleIndex(int32_t index);

  // Check boxes and radio buttons.
  bool IsChecked() const;
  bool IsDefaultChecked() const;
  CKL_WideString GetExportValue() const;
  void SetExportValue(const CKL_WideString& value);
  void SetCheck(bool on, bool notify);
  void SetDefaultCheck(bool on);

  // Field flags ("Ff").
  bool IsReadOnly() const;
  void SetReadOnly(bool on);
  bool IsRequired() const;
  void SetRequired(bool on);
  bool IsMultiLine() const;
  void SetMultiLine(bool on);
  bool IsPassword() const;
  void SetPassword(bool on);
  bool IsEditable() const;
  void SetEditable(bool on);
  bool IsSorted() const;
  void SetSorted(bool on);
  bool IsFileSelect() const;
  void SetFileSelect(bool on);
  bool IsMultiSelect() const;
  void SetMultiSelect(bool on);
  bool IsDoNotSpellCheck() const;
  void SetDoNotSpellCheck(bool on);
  bool IsDoNotScroll() const;
  void SetDoNotScroll(bool on);
  bool IsComb() const;
  void SetComb(bool on);
  bool IsRichText() const;
  void SetRichText(bool on);
  bool IsRadiosInUnison() const;
  void SetRadiosInUnison(bool on);
  bool IsCommitOnSelChange() const;
  void SetCommitOnSelChange(bool on);

  // Control entries. Colours are 0x00BBGGRR; the getters answer false,
  // colour 0, when the entry is absent.
  bool GetBackgroundColor(uint32_t& color) const;
  bool GetBorderColor(uint32_t& color) const;
  void SetBackgroundColor(uint32_t color);
  void SetBorderColor(uint32_t color);
  void RemoveBackgroundColor();
  void RemoveBorderColor();
  bool HasBackgroundColor() const;
  bool HasBorderColor() const;
  CKL_WideString GetNormalCaption() const;
  void SetNormalCaption(const CKL_WideString& text);
  CKL_WideString GetRolloverCaption() const;
  void SetRolloverCaption(const CKL_WideString& text);
  CKL_WideString GetDownCaption() const;
  void SetDownCaption(const CKL_WideString& text);
  // Borrowed streams; null when absent.
  CPDF_Stream* GetNormalIcon() const;
  void SetNormalIcon(CPDF_Stream* icon);
  CPDF_Stream* GetRolloverIcon() const;
  void SetRolloverIcon(CPDF_Stream* icon);
  CPDF_Stream* GetDownIcon() const;
  void SetDownIcon(CPDF_Stream* icon);
  // Scale methods 0 always, 1 bigger, 2 smaller, 3 never.
  void GetIconFit(bool& proportional, bool& fit_bounds, int32_t& scale_method, float& x,
                  float& y) const;
  void SetIconFit(bool proportional, bool fit_bounds, int32_t scale_method, float x, float y);
  int32_t GetTextPosition() const;
  void SetTextPosition(int32_t position);
  // "R" modulo 360 (so -90 stays -90).
  int32_t GetRotate() const;
  void SetRotate(int32_t degrees);
  // 0 none, 1 invert, 2 outline, 3 push, 4 toggle.
  int32_t GetHighlightMode() const;
  void SetHighlightMode(int32_t mode);
  int32_t GetAlignment() const;
  void SetAlignment(int32_t alignment);

  // Default appearance.
  bool GetTextColor(uint32_t& color) const;
  void SetTextColor(uint32_t color);
  CKL_ByteString GetFontResourceName() const;
  CKL_ByteString GetFontName() const;
  // 0 is automatic size.
  float GetFontSize() const;
  void SetFontName(const CKL_ByteString& name);
  void SetFontSize(float size);

  // Trigger actions: 0-11 the widget's own, 12 "K", 13 "F", 14 "V" and 15
  // "C" of the field.
  CPDF_Action GetAAction(int32_t trigger);
  bool HasAActionEntry(int32_t trigger);
  CKL_WideString GetAActionScript(int32_t trigger);
  void SetAActionScript(int32_t trigger, const CKL_WideString& script);
  void RemoveAAction(int32_t trigger);
  bool HasTriggerAction(int32_t trigger);
  // The XFA event first, then the PDF action; 1 when one handled it.
  int32_t OnTrigger(int32_t trigger, CReader_FieldEventData* data, CReader_PageView* page_view);

  // Appearance. display_value (borrowed, may be null) replaces the value
  // shown; from_value marks a regeneration after a value change.
  void ResetAppearance(const CKL_WideString* display_value, bool from_value);
  void ResetAppearanceFromValue();
  // The per-type generators ResetAppearance dispatches to; they belong to
  // the appearance generation.
  void ResetPushButtonAppearance();
  void ResetCheckBoxAppearance();
  void ResetRadioButtonAppearance();
  void ResetComboBoxAppearance(const CKL_WideString* display_value, bool from_value);
  void ResetListBoxAppearance();
  // Per option (count of them), whether it is selected.
  std::vector<bool> SelectedOptionMarks(int32_t count) const;
  void ResetTextFieldAppearance(const CKL_WideString* display_value, bool from_value);
  void ResetSignatureAppearance();
  // Mode 0 "N", 1 "R", 2 "D".
  bool IsAppearanceValid(int32_t mode);
  bool IsAppearanceShared(uint32_t objnum);
  void ResetFieldAppearance(bool from_value);
  void UpdateField();
  // The field's formatted display value; changed tells whether a Format
  // script changed it.
  void FormatValue(CKL_WideString& value, bool from_value, bool& changed);
  int32_t GetAppearanceAge() const { return appearance_age_; }
  int32_t GetValueAge() const { return value_age_; }

  // The highlight over the widget, after the handler drew it.
  void DrawHighlight(CReader_PageView* page_view, HDC dc);
  // One 0x00RRGGBB device pixel under the highlight colour (0x00BBGGRR).
  static uint32_t HighlightPixel(uint32_t pixel, uint32_t color);
  void ShowTooltip(HWND owner, const POINT& point, const CKL_WideString& text);
  void HideTooltip();
  // Borrowed: the tooltip shown, null while none is.
  CReader_AnnotTooltip* GetTooltip() const { return tooltip_; }
  // Borrowed (the widget keeps one reference): the field's accessible
  // object (an IAccessible) for the page view, made on first request;
  // null for no page view.
  void* GetAccessibleObject(CReader_PageView* page_view);

  // The binding to the XFA form (documents of XFA kind 2 only).
  CXFA_Node* GetXFANode();
  CXFA_Node* GetXFAGroupNode();
  CXFA_WidgetHandler* GetXFAWidgetHandler();
  bool HasXFAEvent(int32_t widget_event);
  int32_t OnXFAEvent(int32_t widget_event, CReader_FieldEventData* data,
                     CReader_PageView* page_view);
  void SyncToXFA(bool notify);
  void SyncFromXFA();
  void SyncDefaultsFromXFA();
  void SyncOptionsFromXFA();

 private:
  CXFA_FormDocument* GetXFAFormDocument() const;
  // The bound field's accessors, null without a binding.
  CXFA_WidgetData* GetXFAWidgetData() const;
  bool GetFlag(uint32_t bit) const;
  void SetFlag(uint32_t bit, bool on);

  IReader_FormsService* forms_service_;
  CReader_InterForm* form_;
  CReader_Document* document_;
  int32_t appearance_age_ = 0;
  int32_t value_age_ = 0;
  CReader_AnnotTooltip* tooltip_ = nullptr;
  std::map<CReader_PageView*, void*> accessible_objects_;
  CXFA_Node* xfa_node_ = nullptr;
  CXFA_WidgetHandler* xfa_handler_ = nullptr;

  // Appearance generation
 public:
  // Geometry in the appearance's space: the rectangle of the widget
  // turned by its rotation, the matrix that turns it back onto the
  // annotation, and the rectangle inside the border.
  CKL_FloatRect GetRotatedRect() const;
  CKL_Matrix GetAppearanceMatrix() const;
  CKL_FloatRect GetClientRect() const;
  // MK "BG" and "BC" (transparent when absent) and the DA fill colour
  // (black when the DA sets none).
  CPWL_Color GetBackgroundPWLColor() const;
  CPWL_Color GetBorderPWLColor() const;
  CPWL_Color GetTextPWLColor() const;
  // Content text of the background fill and of the border; empty when
  // there is nothing to draw.
  CKL_ByteString GetBackgroundAppStream() const;
  CKL_ByteString GetBorderAppStream() const;
  // Lists the icon alone in the XObject resources of the "N", "R" or "D"
  // stream (kAppearanceNormal ...); the icon is borrowed.
  void AddIconToAppearance(int32_t type, CPDF_Stream* icon);
  void RemoveAppearance(int32_t type);

 private:
  // MK "R" reduced into 0..359.
  int32_t GetAppearanceRotation() const;
  // The border width, doubled for beveled and inset borders.
  KL_FLOAT GetAppearanceBorderWidth() const;
  bool GetDATextColor(CPWL_Color& color) const;
  CKL_ByteString GetDAFontAlias() const;
  // The DA size with sizes below 0.01 as 0 (automatic).
  KL_FLOAT GetAppearanceFontSize() const;
  void GetBorderColors(int32_t style, bool down, CPWL_Color& left_top,
                       CPWL_Color& right_bottom) const;
  CKL_ByteString GetBorderAppStreamWith(bool down) const;
  CPWL_Color GetDownBackgroundPWLColor() const;
  // Background fill and border, normal or pressed.
  CKL_ByteString GetRectBody(bool down) const;
  void WriteCheckStates(const CKL_ByteString& normal_body, const CKL_ByteString& down_body,
                        const CKL_ByteString& glyph);
  // Borrowed: the application's system handle, null without one.
  CPWL_SystemHandle* GetAppearanceSystemHandle() const;
};

#endif  // FORMS_CREADER_WIDGET_H_
