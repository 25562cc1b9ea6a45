// The root of every widget-library object (widgets, notes, the application,
// the widget manager, the note driver, themes) and the message-handling base
// of widgets. Library objects are reference counted: users call Release,
// never delete; CKL_RefPtr holds references.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_OBJECT_H_
#define XFA_WIDGETS_LIBRARY_CYWL_OBJECT_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"

class CYWL_App;
class CYWL_Note;

class IYWL_Object {
 public:
  virtual ~IYWL_Object() = default;
  // Drops one reference; destroys the object at zero. Returns 0.
  virtual KL_INT32 Release() = 0;
  virtual IYWL_Object* AddRef() = 0;
  // Writes the class name into out; 0.
  virtual KL_INT32 GetClassName(CKL_WideString& out) const = 0;
  virtual KL_UINT32 GetClassID() const = 0;
  // Second-phase set-up and tear-down before destruction.
  virtual KL_INT32 Initialize() = 0;
  virtual KL_INT32 Finalize() = 0;
};

class CYWL_Object : public IYWL_Object {
 public:
  CYWL_Object();
  ~CYWL_Object() override;
  CYWL_Object(const CYWL_Object&) = delete;
  CYWL_Object& operator=(const CYWL_Object&) = delete;

  KL_INT32 Release() override;
  IYWL_Object* AddRef() override;
  // Writes nothing.
  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return 0; }
  KL_INT32 Initialize() override { return 0; }
  KL_INT32 Finalize() override { return 0; }

  KL_INT32 GetRefCount() const { return ref_count_; }
  // Live library objects in the process, for leak checks in tests.
  static KL_INT32 GetLiveCount();

 private:
  KL_INT32 ref_count_ = 1;
};

class CYWL_Target : public CYWL_Object {
 public:
  // 0: not handled.
  virtual KL_INT32 ProcessMessage(CYWL_Note* message);
  virtual KL_INT32 ProcessEvent(CYWL_Note* event);
  // Borrowed: the application the target was initialised under.
  virtual CYWL_App* GetOwnerApp() const { return app_; }

 protected:
  CYWL_App* app_ = nullptr;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_OBJECT_H_
