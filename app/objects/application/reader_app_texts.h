// The application object's own texts.
#ifndef APP_OBJECTS_APPLICATION_READER_APP_TEXTS_H_
#define APP_OBJECTS_APPLICATION_READER_APP_TEXTS_H_

// The bookstore edition's client name (UTF-8, "bookstore reading client"
// in Chinese); also part of the names of mailed temporary copies.
inline constexpr char kReaderClientName[] =
    "\xE4\xB9\xA6\xE5\xBA\x97\xE9\x98\x85\xE8\xAF\xBB\xE5\xAE\xA2\xE6\x88\xB7\xE7\xAB\xAF";

#endif  // APP_OBJECTS_APPLICATION_READER_APP_TEXTS_H_
