// The place where one script runs: it belongs to a runtime, carries the data
// of the event the script handles, refuses re-entry, and runs or compiles
// script text through the engine. Hosts set the runtime's current document,
// take a context (NewContext), prepare its event with one On... operation,
// run the text and release the context.
//
// The context is its own key for the engine: the engine hands the key to
// every native callback, and members reach the context, its event data, its
// runtime and its host from it (JSApi_ObjectFromKey).
#ifndef JS_API_CJS_SCRIPTCONTEXT_H_
#define JS_API_CJS_SCRIPTCONTEXT_H_

#include <cstdint>
#include <memory>

#include "base/ckl_widestring.h"
#include "js/api/cjs_eventdata.h"

class CJS_ScriptRuntime;
class CPDF_Field;
class CReader_Bookmark;
class CReader_Document;
class CReader_ScreenAnnot;
class Dobject;
class IJS_ScriptHost;
struct JSValue;

class CJS_ContextKey {
 public:
  virtual int32_t GetKeyReserved() { return 0; }
  virtual void KeyNotify() {}

 protected:
  ~CJS_ContextKey() = default;
};

class CJS_ScriptContext : public CJS_ContextKey {
 public:
  explicit CJS_ScriptContext(CJS_ScriptRuntime* runtime);
  virtual ~CJS_ScriptContext();
  CJS_ScriptContext(const CJS_ScriptContext&) = delete;
  CJS_ScriptContext& operator=(const CJS_ScriptContext&) = delete;

  // Compile only, or run. True on success, with info "It runs
  // successfully."; on failure info holds the reason (a script error is
  // appended to what the caller put there as "[ Line: 00000 { source } ] :
  // message").
  virtual bool CompileScript(const CKL_WideString& script, CKL_WideString& info);
  virtual bool RunScript(const CKL_WideString& script, CKL_WideString& info);

  // Event preparation, forwarded to the event data. Pointer arguments are
  // the caller's variables, written by the script during the run.
  virtual void OnApp_Init();
  virtual void OnDoc_Open(CReader_Document* document, const CKL_WideString& target_name);
  virtual void OnDoc_WillPrint(CReader_Document* document);
  virtual void OnDoc_DidPrint(CReader_Document* document);
  virtual void OnDoc_WillSave(CReader_Document* document);
  virtual void OnDoc_DidSave(CReader_Document* document);
  virtual void OnDoc_WillClose(CReader_Document* document);
  virtual void OnPage_Open(CReader_Document* document);
  virtual void OnPage_Close(CReader_Document* document);
  virtual void OnPage_InView(CReader_Document* document);
  virtual void OnPage_OutView(CReader_Document* document);
  virtual void OnField_MouseDown(bool modifier, bool shift, const CKL_WideString& target_name);
  virtual void OnField_MouseDownByField(bool modifier, bool shift, CPDF_Field* field);
  virtual void OnField_MouseEnter(bool modifier, bool shift, const CKL_WideString& target_name);
  virtual void OnField_MouseEnterByField(bool modifier, bool shift, CPDF_Field* field);
  virtual void OnField_MouseExit(bool modifier, bool shift, const CKL_WideString& target_name);
  virtual void OnField_MouseExitByField(bool modifier, bool shift, CPDF_Field* field);
  virtual void OnField_MouseUp(bool modifier, bool shift, const CKL_WideString& target_name);
  virtual void OnField_MouseUpByField(bool modifier, bool shift, CPDF_Field* field);
  virtual void OnField_Focus(bool modifier, bool shift, const CKL_WideString& target_name,
                             CKL_WideString* value);
  virtual void OnField_FocusByField(bool modifier, bool shift, CPDF_Field* field,
                                    CKL_WideString* value);
  virtual void OnField_Blur(bool modifier, bool shift, const CKL_WideString& target_name,
                            CKL_WideString* value);
  virtual void OnField_BlurByField(bool modifier, bool shift, CPDF_Field* field,
                                   CKL_WideString* value);
  virtual void OnField_Calculate(const CKL_WideString& source_name,
                                 const CKL_WideString& target_name, CKL_WideString* value,
                                 int32_t* rc);
  // A null source field gives the source name "".
  virtual void OnField_CalculateByField(CPDF_Field* source, CPDF_Field* target,
                                        CKL_WideString* value, int32_t* rc);
  virtual void OnField_Format(int32_t commit_key, const CKL_WideString& target_name,
                              CKL_WideString* value, bool will_commit);
  virtual void OnField_FormatByField(int32_t commit_key, CPDF_Field* field, CKL_WideString* value,
                                     bool will_commit);
  virtual void OnField_Keystroke(int32_t commit_key, CKL_WideString* change,
                                 const CKL_WideString& change_ex, bool key_down, bool modifier,
                                 int32_t* sel_end, int32_t* sel_start, bool shift,
                                 const CKL_WideString& target_name, CKL_WideString* value,
                                 bool will_commit, bool field_full, int32_t* rc);
  virtual void OnField_KeystrokeByField(int32_t commit_key, CKL_WideString* change,
                                        const CKL_WideString& change_ex, bool key_down,
                                        bool modifier, int32_t* sel_end, int32_t* sel_start,
                                        bool shift, CPDF_Field* field, CKL_WideString* value,
                                        bool will_commit, bool field_full, int32_t* rc);
  virtual void OnField_Validate(CKL_WideString* change, const CKL_WideString& change_ex,
                                bool key_down, bool modifier, bool shift,
                                const CKL_WideString& target_name, CKL_WideString* value,
                                int32_t* rc);
  virtual void OnField_ValidateByField(CKL_WideString* change, const CKL_WideString& change_ex,
                                       bool key_down, bool modifier, bool shift, CPDF_Field* field,
                                       CKL_WideString* value, int32_t* rc);
  virtual void OnScreen_Focus(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_Blur(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_Open(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_Close(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_MouseDown(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_MouseUp(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_MouseEnter(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_MouseExit(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_InView(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnScreen_OutView(bool modifier, bool shift, CReader_ScreenAnnot* screen);
  virtual void OnBookmark_MouseUp(CReader_Bookmark* bookmark);
  virtual void OnLink_MouseUp(CReader_Document* document);
  virtual void OnMenu_Exec(CReader_Document* document, const CKL_WideString& target_name);
  virtual void OnBatch_Exec(CReader_Document* document);
  virtual void OnConsole_Exec();
  virtual void OnExternal_Exec();

  // The alert option: while off, context alerts show nothing.
  virtual void SetOptionA(bool alerts_on);
  virtual CJS_ScriptRuntime* GetRuntime();
  // Host data of the context's creator.
  virtual void SetOptionB(void* host_data);
  virtual void* GetOptionB();

  bool GetOptionA() const { return alertsOn_; }
  bool IsRunning() const { return running_; }
  // The runtime ended during this context's run (its script closed the
  // document): the context finishes the run without touching the runtime
  // and then deletes itself.
  void Orphan() { orphaned_ = true; }
  // Never null.
  IJS_ScriptHost* GetHost() const;
  CReader_Document* GetCurrentDocument() const;
  CJS_EventData* GetEventData() const { return eventData_.get(); }
  // A message of the JavaScript module, through the host's translation.
  CKL_WideString MessageText(uint32_t id) const;

  // The run itself: compile only or run, the engine's result slot (may be
  // null) and the run's variables object (may be null).
  bool RunScriptImpl(bool compile_only, const CKL_WideString& script, CKL_WideString& info,
                     JSValue** result, Dobject* variables);

 private:
  CJS_ScriptRuntime* runtime_;
  std::unique_ptr<CJS_EventData> eventData_;
  bool running_ = false;
  bool orphaned_ = false;
  bool alertsOn_ = true;
  void* hostData_ = nullptr;
};

#endif  // JS_API_CJS_SCRIPTCONTEXT_H_
