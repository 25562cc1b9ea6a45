// An object the application hands out and takes back through
// DestroyObject, which deletes it.
#ifndef APP_OBJECTS_APPLICATION_CREADER_OBJECT_H_
#define APP_OBJECTS_APPLICATION_CREADER_OBJECT_H_

class CReader_Object {
 public:
  virtual ~CReader_Object() = default;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_OBJECT_H_
