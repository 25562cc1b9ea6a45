#include "xfa/widgets/library/cywl_app.h"

#include "xfa/widgets/library/cywl_notedriver.h"
#include "xfa/widgets/library/cywl_widgetmgr.h"

namespace {
CYWL_App* g_ywl_app = nullptr;
}

CYWL_App* XFA_GetYWLApp() { return g_ywl_app; }
void XFA_SetYWLApp(CYWL_App* app) { g_ywl_app = app; }

KL_INT32 CYWL_WidgetMgrAdapter::CreateWidget(CYWL_Widget*, CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::DestroyWidget(CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::SetWidgetRect(CYWL_Widget*, const CKL_RectF&) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::SetWidgetPosition(CYWL_Widget*, KL_FLOAT, KL_FLOAT) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::SetParentWidget(CYWL_Widget*, CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::ShowWidget(CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::HideWidget(CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::Reserved7(CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::Reserved8(CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::Reserved9(CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::Reserved10(CYWL_Widget*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::RepaintWidget(CYWL_Widget*, const CKL_RectF&) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::Exec(void*) { return 0; }
KL_INT32 CYWL_WidgetMgrAdapter::Reserved13(CYWL_Widget*) { return 0; }

class CYWL_App::AppObject : public CYWL_Object {
 public:
  explicit AppObject(CYWL_App* app) : app_(app) {}
  KL_INT32 Initialize() override {
    app_->Create();
    return 0;
  }

 private:
  CYWL_App* app_;
};

CYWL_App::CYWL_App(IYWL_HostAdapter* host) : object_(new AppObject(this)), host_(host) {}

CYWL_App::~CYWL_App() {
  // The note driver goes first: the manager may still be asked to forget
  // widgets while targets unregister.
  if (note_driver_) note_driver_->Release();
  if (widget_mgr_) widget_mgr_->Release();
  object_->Release();
}

CYWL_Object* CYWL_App::GetObject() { return object_; }

void CYWL_App::Create() {
  if (!widget_mgr_) widget_mgr_ = new CYWL_WidgetMgr(host_);
  if (!note_driver_) note_driver_ = new CYWL_NoteDriver(this);
}

KL_INT32 CYWL_App::Exec(void* argument) {
  if (widget_mgr_ && widget_mgr_->GetAdapter()) widget_mgr_->GetAdapter()->Exec(argument);
  return 0;
}
