// The "Field" and "XFAField" script classes: objects bound to a document
// and a field name (optionally narrowed to one widget by an index), through
// which scripts read and change the form fields of that name. While a Field
// object is delayed, the setters of the queued properties put their changes
// into the Document implementation's queue instead of applying them.
#ifndef SCRIPTING_FIELDS_CJS_FIELD_H_
#define SCRIPTING_FIELDS_CJS_FIELD_H_

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "js/api/cjs_classdef.h"
#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_document.h"
#include "js/api/cjs_global.h"
#include "widgets/cpwl_color.h"

class CPDF_Field;
class CPDF_FormControl;
class CReader_Document;
class CReader_Widget;

// An owned list of wide strings.
class CJS_WideStringArray {
 public:
  CJS_WideStringArray() = default;
  CJS_WideStringArray(const CJS_WideStringArray& other) { *this = other; }
  CJS_WideStringArray& operator=(const CJS_WideStringArray& other);

  void Add(const CKL_WideString& text) { items_.push_back(std::make_unique<CKL_WideString>(text)); }
  int32_t GetSize() const { return static_cast<int32_t>(items_.size()); }
  // A copy; empty for an index outside the list.
  CKL_WideString GetAt(int32_t index) const;

 private:
  std::vector<std::unique_ptr<CKL_WideString>> items_;
};

// Identifiers of queued property changes.
enum JSApi_FieldPropertyId : int32_t {
  kFieldPropAlignment = 0,
  kFieldPropBorderStyle = 1,
  kFieldPropButtonAlignX = 2,
  kFieldPropButtonAlignY = 3,
  kFieldPropButtonFitBounds = 4,
  kFieldPropButtonPosition = 5,
  kFieldPropButtonScaleHow = 6,
  kFieldPropButtonScaleWhen = 7,
  kFieldPropCalcOrderIndex = 8,
  kFieldPropCharLimit = 9,
  kFieldPropComb = 10,
  kFieldPropCommitOnSelChange = 11,
  kFieldPropCurrentValueIndices = 12,
  kFieldPropDefaultValue = 13,
  kFieldPropDoNotScroll = 14,
  kFieldPropDisplay = 15,
  kFieldPropFillColor = 16,
  kFieldPropHidden = 17,
  kFieldPropHighlight = 18,
  kFieldPropLineWidth = 19,
  kFieldPropMultiline = 20,
  kFieldPropMultipleSelection = 21,
  kFieldPropPassword = 22,
  kFieldPropRect = 23,
  kFieldPropRichText = 24,
  kFieldPropUnused = 25,
  kFieldPropRotation = 26,
  kFieldPropStrokeColor = 27,
  kFieldPropStyle = 28,
  kFieldPropTextColor = 29,
  kFieldPropTextFont = 30,
  kFieldPropTextSize = 31,
  kFieldPropUserName = 32,
  kFieldPropValue = 33,
};

// One queued change: the queuing object's name and widget index, the
// property, and the value in the member of its kind.
class CJS_DelayData : public CJS_QueuedChange {
 public:
  CKL_WideString fieldName;
  int32_t widgetIndex = 0;
  int32_t propertyId = 0;
  int32_t intValue = 0;
  bool boolValue = false;
  CKL_ByteString byteStringValue;
  CKL_WideString wideStringValue;
  CKL_FloatRect rectValue;
  CPWL_Color colorValue;
  std::vector<int32_t> intList;
  CJS_WideStringArray stringList;
};

class CJS_FieldImpl;

class CJS_Field : public CJS_ScriptClass<CJS_Field, CJS_FieldImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
  static bool AttachObject(CJS_ObjectHolder* field, CJS_DocumentImpl* document,
                           const CKL_WideString& field_name);
};

class CJS_XFAFieldImpl;

class CJS_XFAField : public CJS_ScriptClass<CJS_XFAField, CJS_XFAFieldImpl> {
 public:
  using CJS_ScriptClass::CJS_ScriptClass;
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
  static bool AttachObject(CJS_ObjectHolder* field, CJS_DocumentImpl* document,
                           const CKL_WideString& field_name);
};

// Splits "Name.2" into "Name" and 2; -1 when the name carries no index.
void JSApi_ParseFieldName(const CKL_WideString& name, CKL_WideString& base_name,
                          int32_t& widget_index);

// Regenerate the appearances of a field's widgets (or one control's),
// redraw them in the page views and mark the document changed, each as its
// flag asks.
void JSApi_UpdateFormField(CReader_Document* document, CPDF_Field* field, bool change_mark,
                           bool reset_appearance, bool refresh, bool value_changed);
void JSApi_UpdateFormControl(CReader_Document* document, CPDF_FormControl* control,
                             bool change_mark, bool reset_appearance, bool refresh);
// Applies one queued change.
void JSApi_DoDelay(CReader_Document* document, const CJS_DelayData& record);

// Makes a field of the type (1 push button .. 6 text) named `name` with one
// widget at `rect` (left, right, bottom, top in the page space the script
// sees on screen) on the page; a missing page, a refused name or a form
// that makes no control leave the document unchanged. Never reports.
void JSApi_AddFieldWidget(CReader_Document* document, int32_t page_index, int32_t type,
                          const CKL_WideString& name, const CKL_FloatRect& rect);

// Installs the Field, XFAField, Document and Icon classes into their steps.
void JSApi_InstallFieldClasses();
// JSApi_DropDocumentBindings (js/api/cjs_documentbinding.h) reaches every
// Field, XFAField and Document object of a closing document.

// What a Field or XFAField object is bound to: the Document implementation
// it came from (whose script object it keeps alive), that document, and the
// field name without its widget index. A closing document drops the
// binding; the name stays.
class CJS_FieldBinding : public CJS_EmbedObj, public CJS_DocumentBinding {
 public:
  explicit CJS_FieldBinding(CJS_ObjectHolder* holder) : CJS_EmbedObj(holder) {}
  ~CJS_FieldBinding() override;

  CReader_Document* GetBoundDocument() const override { return document_; }
  void DropDocumentBinding() override { DropBinding(); }
  virtual void DropBinding();

  CJS_DocumentImpl* GetDocumentImpl() const { return documentImpl_; }
  CReader_Document* GetReaderDocument() const { return document_; }
  const CKL_WideString& GetFieldName() const { return fieldName_; }

 protected:
  // Binds to the document and takes the name: whole (widget index -1) when
  // it names fields, else split at its index suffix ("Name.2"); false when
  // it is neither.
  bool Bind(CJS_DocumentImpl* document, const CKL_WideString& field_name, int32_t& widget_index);

  CJS_DocumentImpl* documentImpl_ = nullptr;
  // Keeps the Document object behind documentImpl_ alive as long as this
  // object may reach it.
  CJS_RootedObject documentObject_;
  CReader_Document* document_ = nullptr;
  CKL_WideString fieldName_;
};

class CJS_FieldImpl : public CJS_FieldBinding {
 public:
  static constexpr char16_t kClassName[] = u"Field";
  explicit CJS_FieldImpl(CJS_ObjectHolder* holder);
  ~CJS_FieldImpl() override;

  bool AttachField(CJS_DocumentImpl* document, const CKL_WideString& field_name);
  void DropBinding() override;

  static void GetFieldList(CReader_Document* document, const CKL_WideString& name,
                           std::vector<CPDF_Field*>& fields);
  void GetFieldList(const CKL_WideString& name, std::vector<CPDF_Field*>& fields) const;
  CPDF_FormControl* GetSelectedControl(CPDF_Field* field) const;
  static CReader_Widget* GetWidget(CReader_Document* document, CPDF_FormControl* control);

  void AddDelayData(int32_t id, int32_t value);
  void AddDelayData(int32_t id, bool value);
  void AddDelayData(int32_t id, const CKL_ByteString& value);
  void AddDelayData(int32_t id, const CKL_WideString& value);
  void AddDelayData(int32_t id, const CKL_FloatRect& value);
  void AddDelayData(int32_t id, const CPWL_Color& value);
  void AddDelayData(int32_t id, const std::vector<int32_t>& value);
  void AddDelayData(int32_t id, const CJS_WideStringArray& value);
  void SetDelay(bool delay);

  int32_t GetWidgetIndex() const { return widgetIndex_; }
  bool CanModify() const { return canModify_; }
  bool IsDelayed() const { return delay_; }

#define JSAPI_FIELD_PROPERTY(name) bool name(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&);
  JSAPI_FIELD_PROPERTY(alignment)
  JSAPI_FIELD_PROPERTY(borderStyle)
  JSAPI_FIELD_PROPERTY(buttonAlignX)
  JSAPI_FIELD_PROPERTY(buttonAlignY)
  JSAPI_FIELD_PROPERTY(buttonFitBounds)
  JSAPI_FIELD_PROPERTY(buttonPosition)
  JSAPI_FIELD_PROPERTY(buttonScaleHow)
  JSAPI_FIELD_PROPERTY(buttonScaleWhen)
  JSAPI_FIELD_PROPERTY(calcOrderIndex)
  JSAPI_FIELD_PROPERTY(charLimit)
  JSAPI_FIELD_PROPERTY(comb)
  JSAPI_FIELD_PROPERTY(commitOnSelChange)
  JSAPI_FIELD_PROPERTY(currentValueIndices)
  JSAPI_FIELD_PROPERTY(defaultStyle)
  JSAPI_FIELD_PROPERTY(defaultValue)
  JSAPI_FIELD_PROPERTY(doNotScroll)
  JSAPI_FIELD_PROPERTY(doNotSpellCheck)
  JSAPI_FIELD_PROPERTY(delay)
  JSAPI_FIELD_PROPERTY(display)
  JSAPI_FIELD_PROPERTY(doc)
  JSAPI_FIELD_PROPERTY(editable)
  JSAPI_FIELD_PROPERTY(exportValues)
  JSAPI_FIELD_PROPERTY(hidden)
  JSAPI_FIELD_PROPERTY(fileSelect)
  JSAPI_FIELD_PROPERTY(fillColor)
  JSAPI_FIELD_PROPERTY(lineWidth)
  JSAPI_FIELD_PROPERTY(highlight)
  JSAPI_FIELD_PROPERTY(multiline)
  JSAPI_FIELD_PROPERTY(multipleSelection)
  JSAPI_FIELD_PROPERTY(name)
  JSAPI_FIELD_PROPERTY(numItems)
  JSAPI_FIELD_PROPERTY(page)
  JSAPI_FIELD_PROPERTY(password)
  JSAPI_FIELD_PROPERTY(print)
  JSAPI_FIELD_PROPERTY(radiosInUnison)
  JSAPI_FIELD_PROPERTY(readonly)
  JSAPI_FIELD_PROPERTY(rect)
  JSAPI_FIELD_PROPERTY(required)
  JSAPI_FIELD_PROPERTY(richText)
  JSAPI_FIELD_PROPERTY(richValue)
  JSAPI_FIELD_PROPERTY(rotation)
  JSAPI_FIELD_PROPERTY(strokeColor)
  JSAPI_FIELD_PROPERTY(style)
  JSAPI_FIELD_PROPERTY(submitName)
  JSAPI_FIELD_PROPERTY(textColor)
  JSAPI_FIELD_PROPERTY(textFont)
  JSAPI_FIELD_PROPERTY(textSize)
  JSAPI_FIELD_PROPERTY(type)
  JSAPI_FIELD_PROPERTY(userName)
  JSAPI_FIELD_PROPERTY(value)
  JSAPI_FIELD_PROPERTY(valueAsString)
  JSAPI_FIELD_PROPERTY(source)
#undef JSAPI_FIELD_PROPERTY

  // Every method row until the methods are built: a refusal.
  bool PendingMethod(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return false;
  }

#define JSAPI_FIELD_METHOD_DECL(name) \
  bool name(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&);
  JSAPI_FIELD_METHOD_DECL(browseForFileToSubmit)
  JSAPI_FIELD_METHOD_DECL(buttonGetCaption)
  JSAPI_FIELD_METHOD_DECL(buttonGetIcon)
  JSAPI_FIELD_METHOD_DECL(buttonImportIcon)
  JSAPI_FIELD_METHOD_DECL(buttonSetCaption)
  JSAPI_FIELD_METHOD_DECL(buttonSetIcon)
  JSAPI_FIELD_METHOD_DECL(checkThisBox)
  JSAPI_FIELD_METHOD_DECL(clearItems)
  JSAPI_FIELD_METHOD_DECL(defaultIsChecked)
  JSAPI_FIELD_METHOD_DECL(deleteItemAt)
  JSAPI_FIELD_METHOD_DECL(getArray)
  JSAPI_FIELD_METHOD_DECL(getItemAt)
  JSAPI_FIELD_METHOD_DECL(getLock)
  JSAPI_FIELD_METHOD_DECL(insertItemAt)
  JSAPI_FIELD_METHOD_DECL(isBoxChecked)
  JSAPI_FIELD_METHOD_DECL(isDefaultChecked)
  JSAPI_FIELD_METHOD_DECL(setAction)
  JSAPI_FIELD_METHOD_DECL(setFocus)
  JSAPI_FIELD_METHOD_DECL(setItems)
  // setLock and the signature methods: success, nothing done.
  JSAPI_FIELD_METHOD_DECL(NoEffect)
#undef JSAPI_FIELD_METHOD_DECL

  // Static setters: the change of a queued property for every field of the
  // name (and the widget index, for widget properties). Each takes the
  // document, the field name, the widget index and the value; a new queued
  // property declares one more.
  template <typename T>
  using FieldSetter = void(CReader_Document* document, const CKL_WideString& name,
                           int32_t widget_index, T value);
  static FieldSetter<int32_t> SetCalcOrderIndex;
  static FieldSetter<int32_t> SetCharLimit;
  static FieldSetter<bool> SetComb;
  static FieldSetter<bool> SetCommitOnSelChange;
  static FieldSetter<const std::vector<int32_t>&> SetCurrentValueIndices;
  static FieldSetter<const CKL_WideString&> SetDefaultValue;
  static FieldSetter<bool> SetDoNotScroll;
  static FieldSetter<bool> SetMultiline;
  static FieldSetter<bool> SetMultipleSelection;
  static FieldSetter<bool> SetPassword;
  static FieldSetter<bool> SetRichText;
  static FieldSetter<const CKL_WideString&> SetUserName;
  static FieldSetter<const CJS_WideStringArray&> SetValue;

  // Static setters of the widget appearance, placement and button
  // properties, the replay of their queued changes, and the number
  // format's text colour hook.
  static FieldSetter<const CKL_ByteString&> SetAlignment;
  static FieldSetter<const CKL_ByteString&> SetBorderStyle;
  static FieldSetter<int32_t> SetButtonAlignX;
  static FieldSetter<int32_t> SetButtonAlignY;
  static FieldSetter<bool> SetButtonFitBounds;
  static FieldSetter<int32_t> SetButtonPosition;
  static FieldSetter<int32_t> SetButtonScaleHow;
  static FieldSetter<int32_t> SetButtonScaleWhen;
  static FieldSetter<int32_t> SetDisplay;
  static FieldSetter<const CPWL_Color&> SetFillColor;
  static FieldSetter<bool> SetHidden;
  static FieldSetter<const CKL_ByteString&> SetHighlight;
  static FieldSetter<int32_t> SetLineWidth;
  static FieldSetter<const CKL_FloatRect&> SetRect;
  static FieldSetter<int32_t> SetRotation;
  static FieldSetter<const CPWL_Color&> SetStrokeColor;
  static FieldSetter<const CKL_ByteString&> SetStyle;
  static FieldSetter<const CPWL_Color&> SetTextColor;
  static FieldSetter<const CKL_ByteString&> SetTextFont;
  static FieldSetter<int32_t> SetTextSize;
  // Applies a queued change of these properties; false for another one.
  static bool DoWidgetDelay(CReader_Document* document, const CJS_DelayData& record);
  static void InstallTextColorHook();

 private:
  // The setting half every queued property shares: refused when the
  // object may not change the field; else the script's value is read as T
  // and queued under id while the object is delayed, or handed to the
  // static setter at once. A reader that refuses the value (a colour that
  // is no array) refuses the property. A new queued property is one call
  // of this with its id and setter.
  template <typename T, typename Setter>
  bool SetOrQueue(CJS_PropertyValue& value, int32_t id, Setter setter) {
    if (!canModify_) return false;
    T input{};
    if (!ReadInput(value, input)) return false;
    return QueueOrSet(id, input, setter);
  }
  // Its last step, for the properties that read their value themselves.
  template <typename T, typename Setter>
  bool QueueOrSet(int32_t id, const T& input, Setter setter) {
    if (delay_)
      AddDelayData(id, input);
    else
      setter(document_, fieldName_, widgetIndex_, input);
    return true;
  }
  static bool ReadInput(CJS_PropertyValue& value, int32_t& input) {
    value.GetInteger(input);
    return true;
  }
  static bool ReadInput(CJS_PropertyValue& value, bool& input) {
    value.GetBool(input);
    return true;
  }
  static bool ReadInput(CJS_PropertyValue& value, CKL_ByteString& input) {
    value.GetByteString(input);
    return true;
  }
  static bool ReadInput(CJS_PropertyValue& value, CKL_WideString& input) {
    value.GetWideString(input);
    return true;
  }
  // An array, read as a colour; false for anything else.
  static bool ReadInput(CJS_PropertyValue& value, CPWL_Color& input);

  // The icon-fit and caption-position properties of push buttons.
  template <typename T, typename Setter>
  bool PushButtonProperty(CJS_PropertyValue& value, int32_t id, Setter setter,
                          int32_t (*read)(const CPDF_FormControl*));
  // Shared steps of the flag properties.
  bool FlagProperty(CJS_PropertyValue& value, uint32_t bit, std::initializer_list<int32_t> types,
                    int32_t queue_id, FieldSetter<bool>* setter);
  bool ImmediateFlag(CJS_PropertyValue& value, uint32_t bit, int32_t read_not_type, bool any_type);
  bool IsXFAForm() const;
  CJS_DelayData* NewDelayData(int32_t id) const;
  // The first field of the object's name when it is a push button; null
  // otherwise.
  CPDF_Field* PushButtonField() const;
  // The first field of the object's name when it is a list or combo box;
  // null otherwise.
  CPDF_Field* ChoiceField() const;
  // The steps of the methods that change a list's items: refused on an XFA
  // form, without the right to change the document or without a list or
  // combo box; else `edit` changes the field's options and the field is
  // refreshed unless `edit` answers that it changed nothing.
  template <typename Edit>
  bool EditChoiceItems(Edit edit);
  // Gives each widget of the push button (or the object's one widget) to
  // set, when there is an entry to set, and refreshes what changed; false
  // when the object's widget is missing.
  template <typename Set>
  bool SetOnButtonWidgets(CPDF_Field* field, bool has_entry, Set set);

  int32_t widgetIndex_ = -1;
  bool canModify_ = false;
  bool delay_ = false;
};

class CJS_XFAFieldImpl : public CJS_FieldBinding {
 public:
  static constexpr char16_t kClassName[] = u"XFAField";
  explicit CJS_XFAFieldImpl(CJS_ObjectHolder* holder);
  ~CJS_XFAFieldImpl() override;

  bool AttachField(CJS_DocumentImpl* document, const CKL_WideString& field_name);

  bool rect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&);
  bool PendingMethod(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return false;
  }
  bool setFocus(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&);
  // setLock and the signature methods: success, nothing done.
  bool NoEffect(CJS_ContextKey*, const CJS_ArgumentList&, CJS_TypedValue&, CKL_WideString&) {
    return true;
  }
};

// The Document class's implementation with the members the field classes
// bring: getField and delay.
class CJS_FieldDocumentImpl : public CJS_DocumentImpl {
 public:
  static constexpr char16_t kClassName[] = u"Document";
  explicit CJS_FieldDocumentImpl(CJS_ObjectHolder* holder);
  ~CJS_FieldDocumentImpl() override;

  bool delay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool getField(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                CJS_TypedValue& result, CKL_WideString& error);
  bool addField(CJS_ContextKey* context_key, const CJS_ArgumentList& arguments,
                CJS_TypedValue& result, CKL_WideString& error);

  static int DefineClass(JSRuntimeKey* key, int object_type);
  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();
  static CJS_ClassDefinition Definition();

 private:
  // Answers the script a new Field object bound to this document and the
  // name; false when the object cannot be made.
  bool AnswerFieldObject(CJS_ContextKey* context_key, const CKL_WideString& name,
                         CJS_TypedValue& result);

  bool delay_ = false;
};

#endif  // SCRIPTING_FIELDS_CJS_FIELD_H_
