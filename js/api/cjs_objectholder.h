// The host side of one script object: the holder bound to the engine object
// and the implementation object it owns. Every script class subclasses both
// (CJS_<Class> and CJS_<Class>Impl).
#ifndef JS_API_CJS_OBJECTHOLDER_H_
#define JS_API_CJS_OBJECTHOLDER_H_

#include <cstdint>
#include <memory>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "base/kl_memory.h"
#include "platform/system/win_fwd.h"

class CJS_ContextKey;
class CJS_EmbedObj;
class CJS_Timer;
class CReader_PageView;
class Dobject;

class CJS_ObjectHolder : public CKL_Object {
 public:
  explicit CJS_ObjectHolder(Dobject* script_object) : scriptObject_(script_object) {}
  // Deletes the implementation object.
  virtual ~CJS_ObjectHolder();
  CJS_ObjectHolder(const CJS_ObjectHolder&) = delete;
  CJS_ObjectHolder& operator=(const CJS_ObjectHolder&) = delete;

  virtual int32_t Reserved() { return 1; }
  virtual CKL_ByteString GetName() { return CKL_ByteString(); }
  // Called by the constructor callback once the object is bound.
  virtual int32_t InitInstance(CJS_ContextKey* context_key) { return 1; }
  // Called by the destructor callback before the holder is deleted.
  virtual int32_t ExitInstance() { return 1; }

  // Takes ownership.
  void SetEmbedObject(CJS_EmbedObj* embed);
  // Borrowed: lives as long as the holder.
  CJS_EmbedObj* GetEmbedObject() const { return embed_.get(); }
  Dobject* GetScriptObject() const { return scriptObject_; }

 private:
  std::unique_ptr<CJS_EmbedObj> embed_;
  Dobject* scriptObject_ = nullptr;
};

class CJS_EmbedObj : public CKL_Object {
 public:
  explicit CJS_EmbedObj(CJS_ObjectHolder* holder) : holder_(holder) {}
  virtual ~CJS_EmbedObj() { holder_ = nullptr; }
  CJS_EmbedObj(const CJS_EmbedObj&) = delete;
  CJS_EmbedObj& operator=(const CJS_EmbedObj&) = delete;

  // A tick of a timer this object started with BeginTimer.
  virtual void OnTimer(CJS_Timer* timer) {}

  // A timer of `period` ms owned by the caller, ticking into OnTimer; null
  // when the system gives no timer. EndTimer stops and deletes it.
  CJS_Timer* BeginTimer(uint32_t period);
  void EndTimer(CJS_Timer* timer);

  CJS_ObjectHolder* GetHolder() const { return holder_; }
  // The window of the context's current page view, or null.
  HWND GetViewWindow(CJS_ContextKey* context_key) const;
  // The alert dialog of the context's host.
  int32_t ShowAlertDialog(CJS_ContextKey* context_key, CReader_PageView* page_view,
                          const CKL_WideString& message, const CKL_WideString& title,
                          int32_t button_set, int32_t icon) const;

 private:
  CJS_ObjectHolder* holder_;
};

#endif  // JS_API_CJS_OBJECTHOLDER_H_
