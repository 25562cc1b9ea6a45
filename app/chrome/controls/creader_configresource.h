// The configuration data block the program carries among its own resources
// (954 of type "CONFIGRES"), found once and handed to a configuration-data
// reader that the wrapper owns.
#ifndef APP_CHROME_CONTROLS_CREADER_CONFIGRESOURCE_H_
#define APP_CHROME_CONTROLS_CREADER_CONFIGRESOURCE_H_

#include <memory>

#include "app/core/config/creader_configdata.h"
#include "platform/system/win_types.h"

class CKL_ByteString;

class CReader_ConfigResource {
 public:
  // Reads resource `name` of `type` from the program's module; without one
  // the reader stays empty and every lookup answers false.
  CReader_ConfigResource(LPCWSTR name, LPCWSTR type);
  // The program's configuration block, 954 of type "CONFIGRES".
  CReader_ConfigResource();
  virtual ~CReader_ConfigResource();
  CReader_ConfigResource(const CReader_ConfigResource&) = delete;
  CReader_ConfigResource& operator=(const CReader_ConfigResource&) = delete;

  // 1 when the resource was found and read into the reader, 0 when the
  // program has no such resource (the reader keeps what it had).
  int Load(LPCWSTR name, LPCWSTR type);
  // The byte-string entry `id`; false with an empty text when the block has
  // no such entry or it holds another type.
  bool GetBytes(KL_UINT32 id, CKL_ByteString& text) const;

  // Borrowed: the reader, valid for the wrapper's life.
  CReader_ConfigData* GetReader() const { return reader_.get(); }

 private:
  std::unique_ptr<CReader_ConfigData> reader_;
};

#endif  // APP_CHROME_CONTROLS_CREADER_CONFIGRESOURCE_H_
