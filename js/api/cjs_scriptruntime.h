// One JavaScript world of the viewer: an engine runtime with every script
// class defined in it, its script contexts, the document scripts act on and
// the events that are running. The runtime is its own engine key: the
// engine files it under that key, and every definition and engine call
// passes it. Each run gets a fresh this object (a Document with a current
// document, app without) in front of the one global object that keeps the
// scripts' variables.
//
// UI thread only: the runtime is used on the thread that made it, after the
// engine was started there (JSEngine_Initialize).
#ifndef JS_API_CJS_SCRIPTRUNTIME_H_
#define JS_API_CJS_SCRIPTRUNTIME_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "js/engine/js_runtime.h"

class CJS_RuntimeAdapter;
class CJS_ScriptContext;
class CReader_Document;
class IJS_ScriptHost;

class CJS_ScriptRuntime : public JSRuntimeKey {
 public:
  // `owner` is borrowed and must outlive the runtime (null: a host with the
  // base answers). Defines every class; a failed class step is logged and
  // the runtime is still usable without the later classes.
  CJS_ScriptRuntime(IJS_ScriptHost* owner, bool database_off, void* reserved);
  virtual ~CJS_ScriptRuntime();
  CJS_ScriptRuntime(const CJS_ScriptRuntime&) = delete;
  CJS_ScriptRuntime& operator=(const CJS_ScriptRuntime&) = delete;

  // The main interface.
  // Borrowed: lives until ReleaseContext or the runtime's end.
  virtual CJS_ScriptContext* NewContext();
  // Deletes a context of this runtime; another pointer is left alone.
  virtual void ReleaseContext(CJS_ScriptContext* context);
  // Makes the document current and gives the next run its this class
  // (Document, or app without a document); each run takes one class back.
  virtual void SetCurrentDocument(CReader_Document* document);
  // Makes the document current without giving a run a class: for lookups
  // that run nothing, such as the console's completion list.
  void SelectDocument(CReader_Document* document);
  virtual CReader_Document* GetCurrentDocument();
  // Empties the list and appends the 44 predefined object names.
  virtual void ListPredefinedObjectNames(std::vector<CKL_WideString>& names);
  // Append the member names of the object's class to the list (not emptied)
  // and answer their count; 0 for a name not recognised.
  virtual int32_t GetConstantNames(const CKL_WideString& object,
                                   std::vector<CKL_WideString>& names);
  virtual int32_t GetPropertyNames(const CKL_WideString& object,
                                   std::vector<CKL_WideString>& names);
  virtual int32_t GetMethodNames(const CKL_WideString& object, std::vector<CKL_WideString>& names);
  virtual bool IsBusy();
  // Borrowed: made on first use, lives with the runtime.
  virtual CJS_RuntimeAdapter* GetAdapter();

  // The key interface.
  uintptr_t GetHostValue() override { return reinterpret_cast<uintptr_t>(hostValue_); }
  // Every run gets a fresh this object in front of the kept global object.
  bool KeepsGlobalObject() override { return false; }

  bool IsDatabaseEnabled() const { return !databaseOff_; }
  void SetHostValue(void* value) { hostValue_ = value; }
  // Set around modal interfaces (alerts, mail and URL hand-offs); timer
  // scripts are skipped meanwhile.
  void SetBusy(bool busy) { busy_ = busy; }
  // Never null.
  IJS_ScriptHost* GetOwner() const { return owner_; }
  // False when the definition stopped at a failed class step.
  bool ClassesDefined() const { return classesDefined_; }

  // Pending events: false when the same event already runs for the same
  // target (an empty target is always allowed and not recorded).
  bool BeginEvent(const CKL_WideString& target, int32_t event_code);
  // Drops the matching event and every event that began after it.
  void EndEvent(const CKL_WideString& target, int32_t event_code);

 private:
  struct PendingEvent {
    CKL_WideString target;
    int32_t code;
  };
  enum class MemberKind { kConstants, kProperties, kMethods };
  int32_t AppendMemberNames(const CKL_WideString& object, MemberKind kind,
                            std::vector<CKL_WideString>& names);

  IJS_ScriptHost* owner_;
  std::vector<std::unique_ptr<CJS_ScriptContext>> contexts_;
  CReader_Document* currentDocument_ = nullptr;
  bool busy_ = false;
  std::vector<PendingEvent> pendingEvents_;
  std::unique_ptr<CJS_RuntimeAdapter> adapter_;
  void* hostValue_ = nullptr;
  bool databaseOff_;
  bool classesDefined_ = false;
};

// An object name as listed: "_" replaced by ".".
CKL_WideString JSApi_DottedObjectName(const char16_t* name);

#endif  // JS_API_CJS_SCRIPTRUNTIME_H_
