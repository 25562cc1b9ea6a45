// Helpers of the font tests: the page-data suite with the graphics engine
// running (its font manager finds the substitute faces), font dictionaries
// loaded through a document, and font programs read from installed fonts.
#ifndef PDF_PAGE_TESTS_FONT_TEST_UTIL_H_
#define PDF_PAGE_TESTS_FONT_TEST_UTIL_H_

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/tests/page_test_util.h"

namespace font_test {

class FontSuite : public page_test::PageDataSuite {
 protected:
  static void SetUpTestSuite() {
    PageDataSuite::SetUpTestSuite();
    // The application's start-up registers the built-in GB1 data.
    CPDF_ModuleRegistry::Instance()->GetFontGlobals();
    started_engine_ = !KL_GetGraphicsModule();
    if (started_engine_) {
      ASSERT_TRUE(KL_InitGraphicsEngine());
    }
  }
  static void TearDownTestSuite() {
    // Stock fonts hold faces of the engine's font manager: they go first.
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    if (started_engine_) KL_DestroyGraphicsEngine();
    PageDataSuite::TearDownTestSuite();
  }
  static inline bool started_engine_ = false;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::string Obj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}

inline std::string Stream(int objnum, const std::string& dict, const std::string& data) {
  return std::to_string(objnum) + " 0 obj\n<<" + dict + " /Length " + std::to_string(data.size()) +
         ">>\nstream\n" + data + "\nendstream\nendobj\n";
}

// A wide string's UTF-16 units, for comparing with u"" literals.
inline std::u16string Text(const CKL_WideString& text) {
  std::u16string out;
  for (int i = 0; i < text.GetLength(); ++i) out += text[i];
  return out;
}

inline void PutLE32(std::vector<KL_BYTE>& bytes, size_t at, KL_UINT32 value) {
  if (bytes.size() < at + 4) bytes.resize(at + 4);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<KL_BYTE>(value >> (8 * i));
}

// A CJK data package of plain entries.
inline std::vector<KL_BYTE> MakePackage(
    const std::vector<std::pair<std::string, std::vector<KL_BYTE>>>& entries) {
  constexpr size_t kEntry = 80;
  std::vector<KL_BYTE> file(20);
  memcpy(file.data(), "KLFC", 4);
  PutLE32(file, 8, static_cast<KL_UINT32>(entries.size()));
  PutLE32(file, 12, kEntry);
  PutLE32(file, 16, 20);
  file.resize(20 + entries.size() * kEntry);
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t entry = 20 + i * kEntry;
    memcpy(&file[entry], entries[i].first.data(), entries[i].first.size());
    PutLE32(file, entry + 64, static_cast<KL_UINT32>(file.size()));
    PutLE32(file, entry + 68, static_cast<KL_UINT32>(entries[i].second.size()));
    file.insert(file.end(), entries[i].second.begin(), entries[i].second.end());
  }
  return file;
}

constexpr const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace font_test

#endif  // PDF_PAGE_TESTS_FONT_TEST_UTIL_H_
