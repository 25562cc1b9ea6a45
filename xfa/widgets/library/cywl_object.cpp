#include "xfa/widgets/library/cywl_object.h"

namespace {
KL_INT32 g_live_objects = 0;
}

CYWL_Object::CYWL_Object() { ++g_live_objects; }

CYWL_Object::~CYWL_Object() { --g_live_objects; }

KL_INT32 CYWL_Object::GetLiveCount() { return g_live_objects; }

KL_INT32 CYWL_Object::Release() {
  if (--ref_count_ == 0) delete this;
  return 0;
}

IYWL_Object* CYWL_Object::AddRef() {
  ++ref_count_;
  return this;
}

KL_INT32 CYWL_Object::GetClassName(CKL_WideString&) const { return 0; }

KL_INT32 CYWL_Target::ProcessMessage(CYWL_Note*) { return 0; }

KL_INT32 CYWL_Target::ProcessEvent(CYWL_Note*) { return 0; }
