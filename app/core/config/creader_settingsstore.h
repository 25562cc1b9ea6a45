// The store of the program's persistent settings in the registry, under
// HKEY_CURRENT_USER\Software\<registry key>\<profile>. Callers name a
// section (a sub-key path below that base key, such as
// "Preferences\Documents" or "Accelerator") and a value; each section
// operation opens the section, does one registry operation and closes it.
//
// The operations are virtual and keep their order: modules and plug-ins
// call them by position. None of them throws or shows anything: readers
// answer their defaults, writers false, counters 0.
//
// Readers do not check the stored type: an integer read takes the first
// four bytes of any value of at most four bytes, a text read takes the
// stored bytes as UTF-16.
#ifndef APP_CORE_CONFIG_CREADER_SETTINGSSTORE_H_
#define APP_CORE_CONFIG_CREADER_SETTINGSSTORE_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_SettingsStore {
 public:
  // Empty: the names come from the application on first need.
  CReader_SettingsStore();
  CReader_SettingsStore(const CReader_SettingsStore&) = delete;
  CReader_SettingsStore& operator=(const CReader_SettingsStore&) = delete;
  // Closes the base key.
  virtual ~CReader_SettingsStore();

  // REG_DWORD. False for a null key or a failed write.
  virtual bool WriteKeyDWord(HKEY key, const char16_t* name, uint32_t value);
  virtual bool WriteInt(const char16_t* section, const char16_t* name, uint32_t value);
  // REG_BINARY.
  virtual bool WriteKeyBinary(HKEY key, const char16_t* name, const uint8_t* data, uint32_t size);
  virtual bool WriteBinary(const char16_t* section, const char16_t* name, const uint8_t* data,
                           uint32_t size);
  // REG_SZ with its terminator; a null text deletes the value (true when
  // it was deleted).
  virtual bool WriteKeyString(HKEY key, const char16_t* name, const char16_t* text);
  virtual bool WriteString(const char16_t* section, const char16_t* name, const char16_t* text);
  // The default for a null key, a missing value or one longer than four
  // bytes.
  virtual uint32_t ReadKeyDWord(HKEY key, const char16_t* name, uint32_t default_value);
  virtual uint32_t ReadInt(const char16_t* section, const char16_t* name, uint32_t default_value);
  // True with *data an owned copy of the bytes (release with delete[]) and
  // *size its count; false with null and 0.
  virtual bool ReadKeyBinary(HKEY key, const char16_t* name, uint8_t** data, uint32_t* size);
  virtual bool ReadBinary(const char16_t* section, const char16_t* name, uint8_t** data,
                          uint32_t* size);
  virtual CKL_WideString ReadKeyString(HKEY key, const char16_t* name,
                                       const char16_t* default_text);
  virtual CKL_WideString ReadString(const char16_t* section, const char16_t* name,
                                    const char16_t* default_text);
  // 0 when the section does not exist (it is not created).
  virtual int CountValues(const char16_t* section);
  // The name at index in enumeration order; at or past the count the last
  // name that exists (empty for no values). Callers loop below the count.
  virtual CKL_WideString ValueNameAtKey(HKEY key, int index);
  virtual CKL_WideString ValueNameAt(const char16_t* section, int index);
  // The section with all its sub-keys and values.
  virtual bool DeleteSection(const char16_t* section);
  // The system error code (0 on success); 0 when the section is missing.
  virtual LONG DeleteValue(const char16_t* section, const char16_t* name);
  virtual int CountSubsections(const char16_t* section);
  // As ValueNameAt, for the direct sub-keys.
  virtual CKL_WideString SubsectionNameAt(const char16_t* section, int index);
  // "HKEY_CURRENT_USER\Software\<registry key>\<profile>", or empty while
  // the names are not known.
  virtual CKL_WideString GetLocation();
  // Returns an owned key of the section, created when missing, with full
  // access; release with CloseKey. Null on failure.
  virtual HKEY OpenSection(const char16_t* section);
  virtual void CloseKey(HKEY key);

 private:
  bool KnowNames();
  HKEY BaseKey();
  // Owned key of the section (close with RegCloseKey), or null.
  HKEY SectionKey(const char16_t* section, bool create);

  HKEY root_;
  HKEY base_ = nullptr;
  CKL_WideString registry_key_;
  CKL_WideString profile_;
};

#endif  // APP_CORE_CONFIG_CREADER_SETTINGSSTORE_H_
