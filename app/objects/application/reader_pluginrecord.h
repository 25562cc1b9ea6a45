// The copy the application keeps of a plug-in's callback record: at most
// the record's own size (its first 32-bit field, a byte count) and never part of a field.
// Every field after the size is pointer-sized and pointer-aligned, so a
// size that ends inside a field leaves that whole field zero, as it leaves
// every field after it: a record of an older plug-in has null callbacks
// from its end on.
#ifndef APP_OBJECTS_APPLICATION_READER_PLUGINRECORD_H_
#define APP_OBJECTS_APPLICATION_READER_PLUGINRECORD_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <typename Record>
Record Reader_CopyPluginRecord(const Record* from) {
  static_assert(sizeof(Record) % alignof(void*) == 0, "pointer-sized fields after the size");
  Record record;
  std::memset(static_cast<void*>(&record), 0, sizeof(record));
  if (!from) return record;
  // The size field itself is always copied; it is read as signed, so a
  // negative size (a damaged record) copies no field.
  int32_t size = 0;
  std::memcpy(&size, from, sizeof(size));
  size_t keep = std::min<size_t>(static_cast<size_t>(std::max(size, 0)), sizeof(Record));
  keep = std::max(keep / alignof(void*) * alignof(void*), sizeof(size));
  std::memcpy(static_cast<void*>(&record), from, keep);
  return record;
}

#endif  // APP_OBJECTS_APPLICATION_READER_PLUGINRECORD_H_
