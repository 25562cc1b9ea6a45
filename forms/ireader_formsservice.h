// IReader_FormsService: what the "BaseForm" module offers other modules and
// plug-ins. The form filler attaches itself here, plug-ins attach their
// override, design and signature handlers (all handed on to the widget
// annotation handler), and widgets and forms read the field-highlight
// settings through it. It lives inside the module and ends with it; nobody
// deletes it through this interface. Find it with Reader_GetBaseFormModule
// and test for null (no "BaseForm" module).
#ifndef FORMS_IREADER_FORMSSERVICE_H_
#define FORMS_IREADER_FORMSSERVICE_H_

#include <cstdint>

class CReader_AnnotHandler;
class CReader_App;
class CReader_FormResetListener;
class IReader_App;
class IReader_FormDesignHandler;
class IReader_FormFillerEvents;
class IReader_FormOverrideHandler;

class IReader_FormsService {
 public:
  // Slots in this order: plug-ins call them by position. Every handler
  // stays its caller's and must outlive the module; attached handlers are
  // never detached.
  virtual void SetOverrideHandler(IReader_FormOverrideHandler* handler) = 0;  // 1
  // Switch the override mode on and off; `value` goes to the override
  // handler's enter and leave operations.
  virtual void EnterOverrideMode(intptr_t value) = 0;                     // 2
  virtual void LeaveOverrideMode(intptr_t value) = 0;                     // 3
  virtual void SetFormFiller(IReader_FormFillerEvents* filler) = 0;       // 4
  virtual void SetDesignHandler(IReader_FormDesignHandler* handler) = 0;  // 5
  // Takes the widgets of "Signature" fields.
  virtual void SetSignatureHandler(CReader_AnnotHandler* handler) = 0;  // 6
  virtual int32_t IsHighlightOn() = 0;                                  // 7
  // Switches field highlighting, repaints every open document and sets the
  // "Highlight Fields" button of every message bar; answers the number of
  // bars.
  virtual int32_t SetHighlightOn(int32_t flag) = 0;  // 8
  // Colours are 0x00BBGGRR.
  virtual void SetHighlightColor(uint32_t color) = 0;  // 9
  virtual uint32_t GetHighlightColor() = 0;            // 10
  virtual uint32_t GetRequiredColor() = 0;             // 11
  // Borrowed: the application, valid while the module lives.
  virtual CReader_App* GetApp() = 0;  // 12
  // Borrowed; given to every interactive form made afterwards (forms made
  // before keep the listener they had).
  virtual void SetResetListener(CReader_FormResetListener* listener) = 0;  // 13

 protected:
  ~IReader_FormsService() = default;
};

// Borrowed: the "BaseForm" module's service; null without the module.
IReader_FormsService* Reader_GetBaseFormModule(IReader_App* app);

#endif  // FORMS_IREADER_FORMSSERVICE_H_
