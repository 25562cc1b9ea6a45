// What a running script knows about the event it handles: which of the 37
// events it is, its target, and the values the host passed. The host passes
// its changeable values (field value, change text, selection, rc) by
// reference, so what the script assigns reaches the host's own variables
// directly; the references are read only while the host's run call lasts.
#ifndef JS_API_CJS_EVENTDATA_H_
#define JS_API_CJS_EVENTDATA_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CJS_DocumentImpl;
class CJS_EmbedObj;
class CJS_ObjectHolder;
class CJS_ScriptContext;
class CReader_Bookmark;
class CReader_Document;
class CReader_ScreenAnnot;
class Dobject;

enum JSApi_EventCode : int32_t {
  kJSEventNone = 0,
  kJSEventAppInit = 1,
  kJSEventDocOpen,
  kJSEventDocWillPrint,
  kJSEventDocDidPrint,
  kJSEventDocWillSave,
  kJSEventDocDidSave,
  kJSEventDocWillClose,
  kJSEventPageOpen,
  kJSEventPageClose,
  kJSEventPageInView,
  kJSEventPageOutView,
  kJSEventFieldMouseDown,
  kJSEventFieldMouseUp,
  kJSEventFieldMouseEnter,
  kJSEventFieldMouseExit,
  kJSEventFieldFocus,
  kJSEventFieldBlur,
  kJSEventFieldKeystroke,
  kJSEventFieldValidate,
  kJSEventFieldCalculate,
  kJSEventFieldFormat,
  kJSEventScreenFocus,
  kJSEventScreenBlur,
  kJSEventScreenOpen,
  kJSEventScreenClose,
  kJSEventScreenMouseDown,
  kJSEventScreenMouseUp,
  kJSEventScreenMouseEnter,
  kJSEventScreenMouseExit,
  kJSEventScreenInView,
  kJSEventScreenOutView,
  kJSEventBatchExec,
  kJSEventMenuExec,
  kJSEventConsoleExec,
  kJSEventExternalExec,
  kJSEventBookmarkMouseUp,
  kJSEventLinkMouseUp,
  kJSEventCount = kJSEventLinkMouseUp,
};

// The type and name texts of an event code ("" outside 1 .. 37).
const char16_t* JSApi_EventTypeText(int32_t code);
const char16_t* JSApi_EventNameText(int32_t code);

class CJS_EventData {
 public:
  explicit CJS_EventData(CJS_ScriptContext* owner);
  CJS_EventData(const CJS_EventData&) = delete;
  CJS_EventData& operator=(const CJS_EventData&) = delete;

  // Starts an event: every field cleared (commit key -1), the active flag set.
  void Reset(int32_t code);
  void EndEvent() { active_ = false; }
  bool IsActive() const { return active_; }

  void OnApp_Init();
  void OnDoc_Open(CReader_Document* document, const CKL_WideString& target_name);
  void OnDoc_WillPrint(CReader_Document* document);
  void OnDoc_DidPrint(CReader_Document* document);
  void OnDoc_WillSave(CReader_Document* document);
  void OnDoc_DidSave(CReader_Document* document);
  void OnDoc_WillClose(CReader_Document* document);
  void OnPage_Open(CReader_Document* document);
  void OnPage_Close(CReader_Document* document);
  void OnPage_InView(CReader_Document* document);
  void OnPage_OutView(CReader_Document* document);
  void OnField_MouseDown(bool modifier, bool shift, const CKL_WideString& target_name);
  void OnField_MouseUp(bool modifier, bool shift, const CKL_WideString& target_name);
  void OnField_MouseEnter(bool modifier, bool shift, const CKL_WideString& target_name);
  void OnField_MouseExit(bool modifier, bool shift, const CKL_WideString& target_name);
  void OnField_Focus(bool modifier, bool shift, const CKL_WideString& target_name,
                     CKL_WideString* value);
  void OnField_Blur(bool modifier, bool shift, const CKL_WideString& target_name,
                    CKL_WideString* value);
  void OnField_Keystroke(int32_t commit_key, CKL_WideString* change,
                         const CKL_WideString& change_ex, bool key_down, bool modifier,
                         int32_t* sel_end, int32_t* sel_start, bool shift,
                         const CKL_WideString& target_name, CKL_WideString* value, bool will_commit,
                         bool field_full, int32_t* rc);
  void OnField_Validate(CKL_WideString* change, const CKL_WideString& change_ex, bool key_down,
                        bool modifier, bool shift, const CKL_WideString& target_name,
                        CKL_WideString* value, int32_t* rc);
  void OnField_Calculate(const CKL_WideString& source_name, const CKL_WideString& target_name,
                         CKL_WideString* value, int32_t* rc);
  void OnField_Format(int32_t commit_key, const CKL_WideString& target_name, CKL_WideString* value,
                      bool will_commit);
  // The screen events (codes 22 .. 31).
  void OnScreen(int32_t code, bool modifier, bool shift, CReader_ScreenAnnot* screen);
  void OnBatch_Exec(CReader_Document* document);
  void OnMenu_Exec(CReader_Document* document, const CKL_WideString& target_name);
  void OnConsole_Exec();
  void OnExternal_Exec();
  void OnBookmark_MouseUp(CReader_Bookmark* bookmark);
  void OnLink_MouseUp(CReader_Document* document);

  int32_t GetEventCode() const { return code_; }
  const char16_t* GetType() const { return JSApi_EventTypeText(code_); }
  const char16_t* GetName() const { return JSApi_EventNameText(code_); }
  CKL_WideString GetTargetName() const { return targetName_; }
  CKL_WideString GetSourceName() const { return sourceName_; }
  // The host's change text when one was passed, else the data's own.
  CKL_WideString& GetChange() { return change_ ? *change_ : ownChange_; }
  CKL_WideString GetChangeEx() const { return changeEx_; }
  int32_t GetCommitKey() const { return commitKey_; }
  bool GetKeyDown() const { return keyDown_; }
  bool GetModifier() const { return modifier_; }
  bool GetShift() const { return shift_; }
  bool GetWillCommit() const { return willCommit_; }
  bool GetFieldFull() const { return fieldFull_; }
  // The host's value variable; null when none was passed.
  CKL_WideString* GetValueText() const { return value_; }
  int32_t& GetRcRef() { return rc_ ? *rc_ : ownRc_; }
  int32_t& GetSelStartRef() { return selStart_ ? *selStart_ : ownSelStart_; }
  int32_t& GetSelEndRef() { return selEnd_ ? *selEnd_ : ownSelEnd_; }
  CReader_Document* GetDocument() const { return document_; }
  CReader_Bookmark* GetBookmark() const { return bookmark_; }
  CReader_ScreenAnnot* GetScreenAnnot() const { return screen_; }

  // The script objects of event.target and event.source: the target is a
  // Field (XFAField) object for field events and the Document object
  // otherwise; the source is always a field object. Null when the heap is
  // exhausted.
  Dobject* MakeTargetScriptObject();
  Dobject* MakeSourceScriptObject();
  // Their holders; null for an object of a class without one.
  CJS_ObjectHolder* MakeTargetObject();
  CJS_ObjectHolder* MakeSourceObject();
  // The implementation of the field object of a field event; null when
  // there is none (other events, or no Field class installed).
  CJS_EmbedObj* GetFieldImpl();

 private:
  // The shapes the On... setters share: an event of a document, and one
  // of a field or screen with its modifier keys, target name and value.
  void StartDocumentEvent(int32_t code, CReader_Document* document);
  void StartFieldEvent(int32_t code, bool modifier, bool shift, const CKL_WideString& target_name,
                       CKL_WideString* value);

  // A new Document object pointed at the event's document (or the
  // runtime's current document), and its implementation.
  Dobject* MakeDocumentObject(CJS_DocumentImpl** document_impl);
  Dobject* MakeFieldObject(bool xfa, CJS_DocumentImpl* document_impl,
                           const CKL_WideString& field_name);
  bool IsXFAForm();

  CJS_ScriptContext* owner_;
  int32_t code_ = kJSEventNone;
  bool active_ = false;
  CKL_WideString targetName_;
  CKL_WideString sourceName_;
  CKL_WideString* change_ = nullptr;
  CKL_WideString ownChange_;
  CKL_WideString changeEx_;
  int32_t commitKey_ = -1;
  bool keyDown_ = false;
  bool modifier_ = false;
  bool shift_ = false;
  int32_t* selEnd_ = nullptr;
  int32_t ownSelEnd_ = 0;
  int32_t* selStart_ = nullptr;
  int32_t ownSelStart_ = 0;
  bool willCommit_ = false;
  CKL_WideString* value_ = nullptr;
  bool fieldFull_ = false;
  int32_t* rc_ = nullptr;
  int32_t ownRc_ = 0;
  CReader_Bookmark* bookmark_ = nullptr;
  CReader_Document* document_ = nullptr;
  CReader_ScreenAnnot* screen_ = nullptr;
};

#endif  // JS_API_CJS_EVENTDATA_H_
