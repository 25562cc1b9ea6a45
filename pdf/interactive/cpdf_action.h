// CPDF_Action: a handle over an action dictionary (ISO 32000-1, 12.6): its
// type, destination, file, URI, script, renditions, annotation and
// operation, optional-content states and the chain of further actions
// under "Next". It interprets nothing; callers decide what to do.
//
// The handle holds one pointer and owns nothing. Over a null dictionary
// every reader answers 0, null or empty and every writer does nothing.
// Readers of entries that belong to particular types check "S" first (byte
// for byte) and answer the empty value for other types.
#ifndef PDF_INTERACTIVE_CPDF_ACTION_H_
#define PDF_INTERACTIVE_CPDF_ACTION_H_

#include "base/ckl_basicarray.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_stringview.h"
#include "base/ckl_widestring.h"
#include "pdf/document/fwd.h"

class CPDF_Action {
 public:
  // Type indices ("S" names in kTypeNames order).
  enum Type {
    kUnknown = 0,
    kGoTo,
    kGoToR,
    kGoToE,
    kLaunch,
    kThread,
    kURI,
    kSound,
    kMovie,
    kHide,
    kNamed,
    kSubmitForm,
    kResetForm,
    kImportData,
    kJavaScript,
    kSetOCGState,
    kRendition,
    kTrans,
    kGoTo3DView,
  };
  static constexpr int kTypeCount = 19;
  static const char* const kTypeNames[kTypeCount];
  // Optional-content state kinds: "ON", "OFF", "Toggle".
  static constexpr int kStateCount = 3;
  static const char* const kStateNames[kStateCount];
  // Movie operations: "Play", "Stop", "Pause", "Resume".
  static constexpr int kMovieOperationCount = 4;
  static const char* const kMovieOperationNames[kMovieOperationCount];
  // Selector renditions nested deeper than this are not entered.
  static constexpr int kMaxRenditionDepth = 32;

  CPDF_Action() : dict_(nullptr) {}
  explicit CPDF_Action(CPDF_Dictionary* dict) : dict_(dict) {}

  // Borrowed: the action dictionary, may be null.
  CPDF_Dictionary* GetDict() const { return dict_; }

  // The index of "S" in kTypeNames; 0 when missing or unknown.
  int GetType() const;
  // A new dictionary with Type Action and S the type's name. With a
  // document it is an indirect object of the document (borrowed, owned by
  // its table); without one it is owned by the caller (release with
  // Release() or store it). Null for a type outside 0..18 or when memory
  // runs out.
  static CPDF_Dictionary* Create(CPDF_Document* document, int type);
  static CPDF_Dictionary* Create(CPDF_Document* document, const CKL_ByteStringView& type_name);
  // As Create with any "S" name, known or not (plug-ins name their own
  // types). Same ownership as Create; null when memory runs out.
  static CPDF_Dictionary* CreateByName(CPDF_Document* document,
                                       const CKL_ByteStringView& type_name);

  // Borrowed: the destination array of a GoTo or GoToR action ("D"; a
  // string or name through the document's named destinations); else null.
  CPDF_Array* GetDest(CPDF_Document* document) const;

  // GoToR, Launch, SubmitForm and ImportData: the name of the "F" file
  // specification; for Launch without "F" the "Win" "F" bytes in the system
  // code page. Else empty.
  CKL_WideString GetFilePath() const;
  // Stores a new file specification with the name under "F".
  void SetFilePath(const CKL_WideString& path, bool url);
  // URI actions: "URI", after the catalog's "URI" "Base" when the catalog
  // has a "URI" dictionary and the text has no ":" after its first
  // character. Else empty.
  CKL_ByteString GetURI(CPDF_Document* document) const;
  // Borrowed: the "Win" dictionary of a Launch action, else null.
  CPDF_Dictionary* GetWinParam() const;
  // Stores the dictionary under "Win", taking it over (nothing for null).
  void SetWinParam(CPDF_Dictionary* win);
  // URI actions: stores the address under "URI" as a string.
  void SetURI(const CKL_ByteString& uri);

  // Named actions: the bytes of "N" (a name, or a string some writers
  // store); else empty.
  CKL_ByteString GetNamedAction() const;
  // Named actions: stores the name under "N" as a name object.
  void SetNamedAction(const CKL_ByteString& name);

  // The "JS" string or stream as text; empty when absent.
  CKL_WideString GetJavaScript() const;
  // The script as a PDF text string, then as the byte form below.
  void SetJavaScript(CPDF_Document* document, const CKL_WideString& script);
  // Empty bytes remove "JS". Above 64 bytes with a document: a new indirect
  // stream referred to from "JS"; otherwise a string.
  void SetJavaScript(CPDF_Document* document, const CKL_ByteString& script);

  // Rendition actions: the media renditions reached from "R", numbered
  // depth first through selector renditions. Each selector is entered once
  // per walk and at most kMaxRenditionDepth deep.
  int CountRenditions() const;
  // Borrowed: the media rendition with that number, or null.
  CPDF_Dictionary* GetRendition(int index) const;
  // Adds a reference to the rendition (made indirect in the document when
  // direct) at the index of the selector's list (appended when the index
  // is outside it); returns its position. -1 without dictionary, document
  // or rendition.
  int InsertRendition(CPDF_Document* document, CPDF_Dictionary* rendition, int index);
  // Removes the rendition from "R" or from the top selector's list.
  void RemoveRendition(const CPDF_Dictionary* rendition);
  // Borrowed: "AN" of a Rendition or "Annotation" of a Movie action.
  CPDF_Dictionary* GetAnnot() const;
  // Rendition and Movie actions: stores the annotation (made indirect in
  // the document when direct) as a reference; null removes the key.
  void SetAnnot(CPDF_Document* document, CPDF_Dictionary* annot);
  // Rendition: "OP"; Movie: 0 Play, 1 Stop, 2 Pause, 3 Resume; else 0.
  int GetOperationType() const;
  void SetOperationType(int operation);

  // SetOCGState "State": the number of state names.
  int CountOCGStates() const;
  // The index-th state: its kind (0 ON, 1 OFF, 2 any other name) and the
  // group dictionaries after it (borrowed). False when there is none.
  bool GetOCGStates(int index, int& kind, CKL_ArrayTemplate<CPDF_Dictionary*>& groups) const;
  // Inserts a state of the kind before the index-th one (appends when
  // there is none) followed by references to the groups (each made
  // indirect in the document when direct). Returns the new state's index;
  // -1 for a kind outside 0..2, without dictionary or document.
  int InsertOCGStates(CPDF_Document* document, int index, int kind,
                      const CKL_ArrayTemplate<CPDF_Dictionary*>& groups);
  // Replaces the groups of the index-th state. False when there is none.
  bool ReplaceOCGStates(CPDF_Document* document, int index,
                        const CKL_ArrayTemplate<CPDF_Dictionary*>& groups);
  // Removes the index-th state with its groups.
  void RemoveOCGStates(int index);

  // "Next": 1 for a dictionary, the length of an array, else 0.
  int CountSubActions() const;
  CPDF_Action GetSubAction(int index) const;
  // Inserts the action at the index of "Next". With a document a direct
  // action becomes indirect and is stored as a reference; without one a
  // direct action is stored itself (taken over) and an indirect one is
  // refused. A dictionary "Next" becomes an array of its copy and the new
  // entry.
  void InsertSubAction(int index, CPDF_Document* document, CPDF_Dictionary* action);
  void RemoveSubAction(int index);

 private:
  bool IsType(const char* name) const;

  CPDF_Dictionary* dict_;
};

// The form fields an action names: "T" of a Hide action, "Fields" (an
// array) of any other. Entries are full field names (text strings) or
// field dictionaries.
class CPDF_ActionFields {
 public:
  // Borrowed: the action must outlive this handle.
  explicit CPDF_ActionFields(const CPDF_Action* action) : action_(action) {}

  int GetFieldsCount() const;
  // Borrowed: every entry (resolved, nulls left out).
  void GetAllFields(CKL_ArrayTemplate<CPDF_Object*>& fields) const;
  // Borrowed: the entry at the index (resolved), or null.
  CPDF_Object* GetField(int index) const;
  // Inserts the field at the index (-1 appends), taking it over (an
  // indirect field dictionary is stored as a reference through table).
  void InsertField(int index, CPDF_Object* field, CPDF_IndirectObjectTable* table = nullptr);
  void RemoveField(int index);
  void RemoveAllFields();

 private:
  const char* ListKey() const;
  // Borrowed: the list object (resolved), or null when there is none.
  CPDF_Object* List() const;

  const CPDF_Action* action_;
};

#endif  // PDF_INTERACTIVE_CPDF_ACTION_H_
