// CReader_FileVersionInfo: the version resource of a module (the program
// by default): its fixed file information and first translation.
#ifndef APP_OBJECTS_APPLICATION_CREADER_FILEVERSIONINFO_H_
#define APP_OBJECTS_APPLICATION_CREADER_FILEVERSIONINFO_H_

#include <cstdint>
#include <vector>

#include "platform/resources/resource_api.h"

class CReader_FileVersionInfo {
 public:
  static constexpr DWORD kSignature = 0xFEEF04BD;
  static constexpr WORD kDefaultCodePage = 1252;

  // module: a module's file name or path, null for the program. Returns 1
  // when a version resource with a valid signature was read; otherwise the
  // fixed information stays zeroed (code page 1252, language 0), and a
  // named module that cannot be loaded answers 0 at once.
  int32_t Load(const char16_t* module = nullptr);

  const VS_FIXEDFILEINFO& GetFixedInfo() const { return fixed_; }
  WORD GetLanguage() const { return language_; }
  WORD GetCodePage() const { return code_page_; }
  // The whole version block as read (empty before a Load).
  const std::vector<uint8_t>& GetData() const { return data_; }

 private:
  VS_FIXEDFILEINFO fixed_{};
  WORD language_ = 0;
  WORD code_page_ = kDefaultCodePage;
  std::vector<uint8_t> data_;
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_FILEVERSIONINFO_H_
