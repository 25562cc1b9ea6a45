// CYWL_App: the widget library's application. It ties the library to its
// host through the host adapter, owns the widget manager and the note
// driver, and is found by every widget through XFA_GetYWLApp.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_APP_H_
#define XFA_WIDGETS_LIBRARY_CYWL_APP_H_

#include "base/ckl_rect.h"
#include "xfa/widgets/library/cywl_object.h"

class CKL_Graphics;
class CKL_Matrix;
class CYWL_NoteDriver;
class CYWL_Widget;
class CYWL_WidgetMgr;
class CYWL_WidgetMgrDelegate;

// A timer of the host's timer manager: Run is called when the interval has
// passed.
class IYWL_Timer {
 public:
  virtual ~IYWL_Timer() = default;
  virtual KL_INT32 Run(void* handle) = 0;
};

// The host's timers. Start answers 0 and the handle of a running timer,
// which repeats until Stop.
class IYWL_TimerMgr {
 public:
  virtual ~IYWL_TimerMgr() = default;
  virtual KL_INT32 Start(IYWL_Timer* timer, KL_UINT32 interval_ms, void** handle) = 0;
  virtual KL_INT32 Stop(void* handle) = 0;
};

// What the host does for the widget manager. Every operation answers 0 in
// this base; hosts override what they need.
class CYWL_WidgetMgrAdapter {
 public:
  virtual ~CYWL_WidgetMgrAdapter() = default;
  virtual KL_INT32 CreateWidget(CYWL_Widget* widget, CYWL_Widget* parent);
  virtual KL_INT32 DestroyWidget(CYWL_Widget* widget);
  virtual KL_INT32 SetWidgetRect(CYWL_Widget* widget, const CKL_RectF& rect);
  virtual KL_INT32 SetWidgetPosition(CYWL_Widget* widget, KL_FLOAT x, KL_FLOAT y);
  virtual KL_INT32 SetParentWidget(CYWL_Widget* widget, CYWL_Widget* parent);
  virtual KL_INT32 ShowWidget(CYWL_Widget* widget);
  virtual KL_INT32 HideWidget(CYWL_Widget* widget);
  virtual KL_INT32 Reserved7(CYWL_Widget* widget);
  virtual KL_INT32 Reserved8(CYWL_Widget* widget);
  virtual KL_INT32 Reserved9(CYWL_Widget* widget);
  virtual KL_INT32 Reserved10(CYWL_Widget* widget);
  virtual KL_INT32 RepaintWidget(CYWL_Widget* widget, const CKL_RectF& rect);
  // Reached only through CYWL_App::Exec.
  virtual KL_INT32 Exec(void* argument);
  virtual KL_INT32 Reserved13(CYWL_Widget* widget);
};

// Supplied by the host (the XFA application object).
class IYWL_HostAdapter {
 public:
  virtual ~IYWL_HostAdapter() = default;
  // Borrowed: the host's adapter; the host may configure the manager
  // through the delegate (SetCapability) here.
  virtual CYWL_WidgetMgrAdapter* GetWidgetMgrAdapter(CYWL_WidgetMgrDelegate* delegate) = 0;
  virtual void* Reserved() { return nullptr; }
  // Borrowed; null when the host has no timers.
  virtual IYWL_TimerMgr* GetTimerMgr() = 0;
};

class CYWL_App {
 public:
  // host is borrowed and must outlive the application.
  explicit CYWL_App(IYWL_HostAdapter* host);
  virtual ~CYWL_App();
  CYWL_App(const CYWL_App&) = delete;
  CYWL_App& operator=(const CYWL_App&) = delete;

  // Nothing in the program runs a loop of its own; 0.
  virtual KL_INT32 Run() { return 0; }
  virtual CYWL_NoteDriver* GetNoteDriver() const { return note_driver_; }
  virtual IYWL_HostAdapter* GetHostAdapter() const { return host_; }
  virtual CYWL_WidgetMgr* GetWidgetMgr() const { return widget_mgr_; }
  virtual void* GetReserved() const { return nullptr; }
  // Forwards to the adapter's Exec; 0.
  virtual KL_INT32 Exec(void* argument);

  // The embedded object: its Initialize makes the manager and the note
  // driver; the owner calls Initialize, later Finalize and Release.
  CYWL_Object* GetObject();

 private:
  class AppObject;
  friend class AppObject;
  void Create();

  AppObject* object_;
  CYWL_NoteDriver* note_driver_ = nullptr;  // one reference
  IYWL_HostAdapter* host_;
  CYWL_WidgetMgr* widget_mgr_ = nullptr;  // one reference
};

// The process-wide application: null until the host sets it.
CYWL_App* XFA_GetYWLApp();
void XFA_SetYWLApp(CYWL_App* app);

#endif  // XFA_WIDGETS_LIBRARY_CYWL_APP_H_
