// Fakes of the host side of the widget library: a host adapter with a
// recording widget-manager adapter, a timer manager driven by a manual
// clock, and an application set up and torn down per test.
#ifndef XFA_WIDGETS_TESTS_WIDGET_FAKES_H_
#define XFA_WIDGETS_TESTS_WIDGET_FAKES_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "xfa/widgets/library/cywl_app.h"
#include "xfa/widgets/library/cywl_notedriver.h"
#include "xfa/widgets/library/cywl_widget.h"
#include "xfa/widgets/library/cywl_widgetmgr.h"

class FakeMgrAdapter : public CYWL_WidgetMgrAdapter {
 public:
  KL_INT32 CreateWidget(CYWL_Widget* widget, CYWL_Widget*) override {
    calls.push_back("create");
    (void)widget;
    return 0;
  }
  KL_INT32 DestroyWidget(CYWL_Widget*) override {
    calls.push_back("destroy");
    return 0;
  }
  KL_INT32 ShowWidget(CYWL_Widget*) override {
    calls.push_back("show");
    return 0;
  }
  KL_INT32 HideWidget(CYWL_Widget*) override {
    calls.push_back("hide");
    return 0;
  }
  KL_INT32 RepaintWidget(CYWL_Widget* widget, const CKL_RectF& rect) override {
    repainted.push_back({widget, rect});
    return 0;
  }
  std::vector<std::string> calls;
  struct Repaint {
    CYWL_Widget* widget;
    CKL_RectF rect;
  };
  std::vector<Repaint> repainted;
};

// Timers fire when the test advances the clock.
class FakeTimerMgr : public IYWL_TimerMgr {
 public:
  KL_INT32 Start(IYWL_Timer* timer, KL_UINT32 interval_ms, void** handle) override {
    auto id = reinterpret_cast<void*>(static_cast<intptr_t>(++next_id_));
    timers_[id] = {timer, interval_ms, now_ + interval_ms};
    *handle = id;
    ++started;
    return 0;
  }
  KL_INT32 Stop(void* handle) override {
    ++stopped;
    return timers_.erase(handle) ? 0 : -1;
  }
  void Advance(KL_UINT32 ms) {
    KL_UINT32 end = now_ + ms;
    for (;;) {
      void* due = nullptr;
      KL_UINT32 when = end + 1;
      for (auto& [id, entry] : timers_) {
        if (entry.due <= end && entry.due < when) {
          when = entry.due;
          due = id;
        }
      }
      if (!due) break;
      now_ = when;
      Entry& entry = timers_[due];
      entry.due += entry.interval;
      entry.timer->Run(due);
    }
    now_ = end;
  }
  size_t Running() const { return timers_.size(); }
  KL_UINT32 Now() const { return now_; }
  int started = 0;
  int stopped = 0;

 private:
  struct Entry {
    IYWL_Timer* timer;
    KL_UINT32 interval;
    KL_UINT32 due;
  };
  std::map<void*, Entry> timers_;
  KL_UINT32 now_ = 0;
  int next_id_ = 0;
};

class FakeHost : public IYWL_HostAdapter {
 public:
  CYWL_WidgetMgrAdapter* GetWidgetMgrAdapter(CYWL_WidgetMgrDelegate* delegate) override {
    delegate->SetCapability(3);
    return &adapter;
  }
  IYWL_TimerMgr* GetTimerMgr() override { return with_timers ? &timers : nullptr; }
  FakeMgrAdapter adapter;
  FakeTimerMgr timers;
  bool with_timers = true;
};

// One application per test, published for the widgets.
class TestApp {
 public:
  TestApp() : app(&host) {
    app.GetObject()->Initialize();
    XFA_SetYWLApp(&app);
  }
  ~TestApp() {
    app.GetObject()->Finalize();
    XFA_SetYWLApp(nullptr);
  }
  CYWL_WidgetMgr* mgr() { return app.GetWidgetMgr(); }
  CYWL_WidgetMgrDelegate* delegate() { return app.GetWidgetMgr()->GetDelegate(); }
  FakeHost host;
  CYWL_App app;
};

#endif  // XFA_WIDGETS_TESTS_WIDGET_FAKES_H_
