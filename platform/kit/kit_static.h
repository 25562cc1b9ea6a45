// A static text control whose face and text the current look paints (the
// program's hint labels derive from it).
#ifndef PLATFORM_KIT_KIT_STATIC_H_
#define PLATFORM_KIT_KIT_STATIC_H_

#include "platform/framework/fw_controls.h"

class KitStatic : public FwStatic {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override { return TRUE; }
};

#endif  // PLATFORM_KIT_KIT_STATIC_H_
