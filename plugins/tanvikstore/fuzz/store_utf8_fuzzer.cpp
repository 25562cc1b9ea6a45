// Bytes through the UTF-8 decoding of the plug-in: a whole buffer, and a
// string member of a JSON value, also when the bytes are a JSON reply
// themselves. Replayed by the tests through Store_Utf8FuzzOne.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "plugins/tanvikstore/entry/store_util.h"

int Store_Utf8FuzzOne(const uint8_t* data, size_t size) {
  std::u16string text;
  Store_AppendUtf8(text, data, size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Json::Value object(Json::objectValue);
  object["title"] = bytes;
  Store_ReadJsonString(object, "title", text);
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value reply;
  std::string errors;
  // jsoncpp reports damage by its answer; a reply that parses is read as
  // the plug-in reads the service's.
  if (reader->parse(bytes.data(), bytes.data() + bytes.size(), &reply, &errors) && reply.isObject())
    for (const std::string& name : reply.getMemberNames())
      Store_ReadJsonString(reply, name.c_str(), text);
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return Store_Utf8FuzzOne(data, size);
}
#endif
