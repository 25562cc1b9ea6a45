// The one runner of PDF actions, installed in the application by the
// action framework, which completes this class. The application only ends
// it.
#ifndef APP_OBJECTS_APPLICATION_CREADER_ACTIONHANDLER_H_
#define APP_OBJECTS_APPLICATION_CREADER_ACTIONHANDLER_H_

class CReader_ActionHandler {
 public:
  // Ends the handler; the application calls it from its destructor.
  virtual void Release() = 0;

 protected:
  ~CReader_ActionHandler() = default;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_ACTIONHANDLER_H_
