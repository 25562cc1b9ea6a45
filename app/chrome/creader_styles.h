// The program's two looks over the kit's visual manager: CDefaultStyle
// (plain) and CReaderStyle (skinned). Start-up makes one of them the kit's
// default manager by class name.
#ifndef APP_CHROME_CREADER_STYLES_H_
#define APP_CHROME_CREADER_STYLES_H_

#include "platform/kit/kit_visual_manager.h"

// A style colour that means "none".
inline constexpr COLORREF kReaderNoColor = static_cast<COLORREF>(-1);

class CDefaultStyle : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The page window's client-area colour.
  virtual COLORREF GetClientAreaColor() const { return RGB(192, 192, 192); }
};

class CReaderStyle : public CDefaultStyle {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // Without a skin the skinned look has no colour of its own.
  COLORREF GetClientAreaColor() const override { return kReaderNoColor; }
  int GetFrameEdgeWidth() const { return 0; }
};

// Makes both classes known by name to the program's module (once).
void Reader_RegisterStyleClasses();
// Makes the look of that class name ("CDefaultStyle", "CReaderStyle") the
// kit's default manager; false for another name.
bool Reader_SetDefaultStyle(const char* class_name);
// The current look's page-window colour: kReaderNoColor when the kit's
// manager is not one of the program's.
COLORREF Reader_GetStyleClientAreaColor();

#endif  // APP_CHROME_CREADER_STYLES_H_
