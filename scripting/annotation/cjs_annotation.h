// The "Annotation" script class: one annotation of a page of an open
// document, bound to the annotation object the viewer holds for it. Every
// property reads or writes the annotation's dictionary at the moment of the
// call; setters queue their change instead while the object's delay is on.
// Objects are made by the Document methods through JSApi_NewAnnotationObject.
#ifndef SCRIPTING_ANNOTATION_CJS_ANNOTATION_H_
#define SCRIPTING_ANNOTATION_CJS_ANNOTATION_H_

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "js/api/cjs_classsteps.h"
#include "js/api/cjs_global.h"
#include "js/api/cjs_objectholder.h"
#include "js/api/cjs_propertyvalue.h"
#include "scripting/annotation/cjs_annotpropertyrecord.h"

class CPDF_Dictionary;
class CReader_Annot;
class CJS_DocumentImpl;

class CJS_Annotation : public CJS_ObjectHolder {
 public:
  using CJS_ObjectHolder::CJS_ObjectHolder;
};

// Names of the subtypes the properties are bound to, by index; any other
// subtype (links, widgets, popups and the rest) has index -1.
inline constexpr const char* kJSAnnotSubtypeNames[] = {
    "Caret", "Circle",    "FileAttachment", "FreeText",  "Highlight", "Ink",
    "Line",  "Polygon",   "PolyLine",       "Sound",     "Square",    "Squiggly",
    "Stamp", "StrikeOut", "Text",           "Underline",
};

// Subtype sets of the properties: one bit per subtype index, kOther for
// index -1.
namespace jsannot_subtype {
inline constexpr uint32_t kCaret = 1u << 0, kCircle = 1u << 1, kFileAttachment = 1u << 2,
                          kFreeText = 1u << 3, kHighlight = 1u << 4, kInk = 1u << 5,
                          kLine = 1u << 6, kPolygon = 1u << 7, kPolyLine = 1u << 8,
                          kSound = 1u << 9, kSquare = 1u << 10, kSquiggly = 1u << 11,
                          kStamp = 1u << 12, kStrikeOut = 1u << 13, kText = 1u << 14,
                          kUnderline = 1u << 15, kOther = 1u << 16;
inline constexpr uint32_t kAll = 0x1FFFFu;
}  // namespace jsannot_subtype

class CJS_AnnotationImpl : public CJS_EmbedObj,
                           public CJS_ImplClassSteps<CJS_Annotation, CJS_AnnotationImpl> {
 public:
  static constexpr char16_t kClassName[] = u"Annotation";
  explicit CJS_AnnotationImpl(CJS_ObjectHolder* holder) : CJS_EmbedObj(holder) {}
  ~CJS_AnnotationImpl() override = default;

  // Binds the object to the Document implementation that made it (whose
  // script object it keeps alive) and the annotation. The right to change
  // annotations is read from the document here, once.
  void Attach(CJS_DocumentImpl* document, CReader_Annot* annot);
  // The index in kJSAnnotSubtypeNames, or -1.
  int32_t GetSubtypeIndex();
  // Stores the flag; switching it off applies the changes queued under the
  // annotation's "NM" text and refreshes the annotation.
  void SetDelay(bool delay);
  bool IsModifiable() const { return modifiable_; }
  bool IsDelayed() const { return delay_; }
  // Borrowed: the annotation while it is still one of its open document's,
  // else null (the members then refuse).
  CReader_Annot* GetLiveAnnot() const;

  bool alignment(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool AP(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool arrowBegin(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool arrowEnd(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool attachIcon(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool author(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool borderEffectIntensity(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool borderEffectStyle(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool callout(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool caretSymbol(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool contents(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool creationDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool dash(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool delay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool doc(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool doCaption(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool fillColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool gestures(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool hidden(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool inReplyTo(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool intent(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool leaderExtend(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool leaderLength(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool lineEnding(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool lock(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool modDate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool name(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool noteIcon(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool noView(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool opacity(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool page(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool point(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool points(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool popupOpen(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool popupRect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool print(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool quads(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool readOnly(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool rect(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool refType(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool richContents(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool richDefaults(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool rotate(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool seqNum(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool soundIcon(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool state(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool stateModel(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool strokeColor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool style(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool subject(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool textFont(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool textSize(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool toggleNoView(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool type(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool vertices(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);
  bool width(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString& error);

  bool destroy(CJS_ContextKey*, const CJS_ArgumentList& arguments, CJS_TypedValue& result,
               CKL_WideString& error);

  static std::span<const CJS_PropertySpec> GetPropertyTable();
  static std::span<const CJS_MethodSpec> GetMethodTable();

 private:
  // Whether the subtype is in the set (jsannot_subtype).
  bool Applies(uint32_t subtypes);
  // Borrowed: the live annotation's dictionary, or null.
  CPDF_Dictionary* LiveDict() const;
  // A record for the change code, named after the annotation's "NM" now.
  CJS_AnnotPropertyRecord NewRecord(int32_t code) const;
  // Queues the change while delayed, else writes it and, when asked,
  // refreshes the annotation. True.
  bool Commit(CJS_AnnotPropertyRecord& record, bool refresh);

  // The setting half most properties share: refused when the object may
  // not change the annotation; else the script's value read into the
  // record's member for the change code and committed. A new property of
  // one value is a member of CJS_AnnotPropertyRecord, its code, and an
  // accessor whose setting half is this.
  template <typename T>
  bool SetField(CJS_PropertyValue& value, int32_t code, T CJS_AnnotPropertyRecord::*field,
                bool refresh) {
    if (!modifiable_) return false;
    CJS_AnnotPropertyRecord record = NewRecord(code);
    ReadInput(value, record.*field);
    return Commit(record, refresh);
  }
  static void ReadInput(CJS_PropertyValue& value, int32_t& input) { value.GetInteger(input); }
  static void ReadInput(CJS_PropertyValue& value, bool& input) { value.GetBool(input); }
  static void ReadInput(CJS_PropertyValue& value, CKL_WideString& input) {
    value.GetWideString(input);
  }

  // The shapes most properties share.
  bool TextProperty(CJS_PropertyValue& value, const char* key, int32_t code,
                    CKL_WideString CJS_AnnotPropertyRecord::*field, bool refresh);
  bool FlagProperty(CJS_PropertyValue& value, int32_t bit, int32_t code,
                    bool CJS_AnnotPropertyRecord::*field);
  bool NoEffect(CJS_PropertyValue& value, uint32_t subtypes);
  bool DateProperty(CJS_PropertyValue& value, const char* key);
  bool ColorProperty(CJS_PropertyValue& value, const char* key, int32_t code,
                     uint32_t CJS_AnnotPropertyRecord::*field);
  bool PointListProperty(CJS_PropertyValue& value, int32_t code,
                         std::optional<std::vector<float>> CJS_AnnotPropertyRecord::*field,
                         bool at_least_one);
  bool IntegerProperty(CJS_PropertyValue& value, uint32_t subtypes, const char* key, int32_t code,
                       int32_t CJS_AnnotPropertyRecord::*field, bool refresh);
  bool NumberListProperty(CJS_PropertyValue& value, uint32_t subtypes, const char* key,
                          int32_t code,
                          std::optional<std::vector<float>> CJS_AnnotPropertyRecord::*field);
  bool ArrowProperty(CJS_PropertyValue& value, int32_t index, int32_t code,
                     CKL_WideString CJS_AnnotPropertyRecord::*field);
  bool IconProperty(CJS_PropertyValue& value, uint32_t subtypes, const char* key,
                    const char16_t* fallback, int32_t code,
                    CKL_WideString CJS_AnnotPropertyRecord::*field, bool refresh);
  // The annotation this one replies to, on its page; null when it has none.
  CReader_Annot* RepliedTo() const;

  CJS_DocumentImpl* document_ = nullptr;
  // Keeps the Document object behind document_ alive as long as this
  // object may reach it.
  CJS_RootedObject documentObject_;
  CReader_Annot* annot_ = nullptr;
  uint64_t annot_serial_ = 0;
  bool modifiable_ = true;
  bool delay_ = false;
};

// The refresh after a change: the appearance is rebuilt, every view of the
// page repaints the annotation and the document is marked changed.
void JSApi_RefreshAnnot(CReader_Annot* annot);

// Makes an Annotation object of the context's runtime bound to the document
// implementation and the annotation, and puts it into result; false when no
// object can be made.
bool JSApi_NewAnnotationObject(CJS_ContextKey* context_key, CJS_DocumentImpl* document,
                               CReader_Annot* annot, CJS_TypedValue& result);

// Installs the Annotation, Link and OCG classes into their steps and the
// applier of delayed annotation changes; call after
// JSApi_InstallDocumentClasses.
void JSApi_InstallAnnotationClasses();

#endif  // SCRIPTING_ANNOTATION_CJS_ANNOTATION_H_
