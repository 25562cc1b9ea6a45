// The frame floating tool boxes live in: the kit's multi-pane mini frame
// under the program's own class.
#ifndef APP_CHROME_CREADER_MULTIMINIFRAMEWND_H_
#define APP_CHROME_CREADER_MULTIMINIFRAMEWND_H_

#include "platform/kit/kit_mini_frame.h"

class CReader_MultiMiniFrameWnd : public KitMultiMiniFrame {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
};

#endif  // APP_CHROME_CREADER_MULTIMINIFRAMEWND_H_
