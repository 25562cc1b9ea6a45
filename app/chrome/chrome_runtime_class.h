// The run-time class record of one of the program's window or helper
// classes, named by the class itself: the record's name is what creation
// by name, kind tests and the window tree see, and it is always the
// class's own spelling.
//
//   READER_RUNTIME_CLASS(CTaskPane, CKL_DockingControlBar);
//
// stands for
//
//   const FwRuntimeClass CTaskPane::kClass =
//       FwRuntimeClassOf<CTaskPane, CKL_DockingControlBar>("CTaskPane");
#ifndef APP_CHROME_CHROME_RUNTIME_CLASS_H_
#define APP_CHROME_CHROME_RUNTIME_CLASS_H_

#include "platform/framework/fw_object.h"

#define READER_RUNTIME_CLASS(Class, Base) \
  const FwRuntimeClass Class::kClass = FwRuntimeClassOf<Class, Base>(#Class)

#endif  // APP_CHROME_CHROME_RUNTIME_CLASS_H_
