#include <algorithm>
#include <vector>

#include "js/api/cjs_app.h"
#include "js/api/cjs_framework.h"
#include "js/api/cjs_timer.h"
#include "js/api/ijs_scripthost.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"

namespace cjs_fullscreen {

constexpr CJS_PropertySpec kProperties[] = {
    JSAPI_PROPERTY(CJS_FullScreenImpl, backgroundColor),
    JSAPI_PROPERTY(CJS_FullScreenImpl, cursor),
    JSAPI_PROPERTY(CJS_FullScreenImpl, isFullScreen),
    JSAPI_PROPERTY(CJS_FullScreenImpl, timeDelay),
    JSAPI_PROPERTY(CJS_FullScreenImpl, useTimer),
    JSAPI_PROPERTY(CJS_FullScreenImpl, usePageTiming),
};

// Reads the stored integer, or stores the script's value as one.
bool IntegerField(CJS_PropertyValue& value, int32_t& field) {
  if (value.IsSetting())
    value.GetInteger(field);
  else
    value.PutInt(field);
  return true;
}

// The objects holding a hidden cursor, for the end of full-screen mode.
// Scripts and the application's events run on the UI thread.
std::vector<CJS_FullScreenImpl*>& CursorHiders() {
  static std::vector<CJS_FullScreenImpl*> hiders;
  return hiders;
}

}  // namespace cjs_fullscreen

std::span<const CJS_PropertySpec> CJS_FullScreen::GetPropertyTable() {
  return cjs_fullscreen::kProperties;
}

int CJS_FullScreen::DefineClass(JSRuntimeKey* key, int object_type) {
  return JSApi_DefineClass(key, CJS_FullScreenImpl::kClassName, object_type,
                           JSApi_ConstructObject<CJS_FullScreen, CJS_FullScreenImpl>,
                           JSApi_DestructObject, {}, GetPropertyTable(), {});
}

CJS_FullScreenImpl::~CJS_FullScreenImpl() {
  if (timer_) EndTimer(timer_);
  RestoreCursor();
}

uint32_t CJS_FullScreenImpl::TimerPeriod(int32_t time_delay) {
  if (time_delay <= 0) return 0;
  // In 64 bits: a large delay must not wrap into a tiny or negative period.
  const int64_t period = static_cast<int64_t>(time_delay) * 1000;
  return static_cast<uint32_t>(std::min<int64_t>(period, USER_TIMER_MAXIMUM));
}

void CJS_FullScreenImpl::RestoreCursor() {
  if (!cursorHidden_) return;
  cursorHidden_ = false;
  auto& hiders = cjs_fullscreen::CursorHiders();
  hiders.erase(std::remove(hiders.begin(), hiders.end(), this), hiders.end());
  ShowCursor(TRUE);
}

void CJS_FullScreenImpl::OnFullScreenModeEnded() {
  // RestoreCursor takes each object off the list.
  const std::vector<CJS_FullScreenImpl*> hiders = cjs_fullscreen::CursorHiders();
  for (CJS_FullScreenImpl* hider : hiders) hider->RestoreCursor();
}

bool CJS_FullScreenImpl::backgroundColor(CJS_ContextKey*, CJS_PropertyValue&, CKL_WideString&) {
  return true;
}

// Stored for the next entry into full-screen mode; scripts read nothing.
bool CJS_FullScreenImpl::cursor(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (value.IsSetting()) value.GetInteger(cursor_);
  return true;
}

bool CJS_FullScreenImpl::isFullScreen(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!value.IsSetting()) {
    value.PutBool(app_ && app_->IsFullScreen());
    return true;
  }
  // Leaving full-screen mode is the user's decision, not a script's.
  bool on = false;
  value.GetBool(on);
  if (!on) return true;
  if (!app_) return false;
  if (app_->IsFullScreen()) return true;
  if (!app_->GetActiveDocument()) return false;
  app_->SetFullScreen(true);
  if (!app_->IsFullScreen()) return false;
  if (cursor_ == 0) {
    ShowCursor(TRUE);
  } else if ((cursor_ == 1 || cursor_ == 2) && !cursorHidden_) {
    ShowCursor(FALSE);
    cursorHidden_ = true;
    cjs_fullscreen::CursorHiders().push_back(this);
  }
  return true;
}

bool CJS_FullScreenImpl::timeDelay(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_fullscreen::IntegerField(value, timeDelay_);
}

bool CJS_FullScreenImpl::useTimer(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  if (!value.IsSetting()) {
    value.PutInt(useTimer_);
    return true;
  }
  value.GetInteger(useTimer_);
  const uint32_t period = TimerPeriod(timeDelay_);
  if (useTimer_ != 0 && period != 0) {
    // A running timer keeps its interval, also after timeDelay changed.
    if (timerRunning_) return true;
    if (timer_) EndTimer(timer_);
    timer_ = BeginTimer(period);
    timerRunning_ = timer_ != nullptr;
  } else if (timerRunning_) {
    EndTimer(timer_);
    timer_ = nullptr;
    timerRunning_ = false;
  }
  return true;
}

bool CJS_FullScreenImpl::usePageTiming(CJS_ContextKey*, CJS_PropertyValue& value, CKL_WideString&) {
  return cjs_fullscreen::IntegerField(value, usePageTiming_);
}

void CJS_FullScreenImpl::OnTimer(CJS_Timer*) {
  if (!app_) return;
  if (!app_->IsFullScreen()) {
    // Full-screen mode ended: the pointer this object hid comes back.
    RestoreCursor();
    return;
  }
  CReader_Document* document = app_->GetActiveDocument();
  if (!document) return;
  const int32_t count = app_->GetPageCount(document);
  const int32_t index = app_->GetCurrentPageIndex(document);
  if (index < 0) return;
  // On the last page this asks for page `count`, which is none: the view
  // stays where it is.
  app_->GoToPage(document, static_cast<int32_t>((static_cast<int64_t>(index) + 1) %
                                                (static_cast<int64_t>(count) + 1)));
}
