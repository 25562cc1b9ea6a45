// Helpers shared by the tests of pdf/document and pdf/codecs.
#ifndef PDF_DOCUMENT_TESTS_PDF_TEST_UTIL_H_
#define PDF_DOCUMENT_TESTS_PDF_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_basicmodule.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/fuzz/pdf_from_objects.h"

namespace pdf_test {

// A test fixture base that, for the whole suite, gives the process-wide
// registry (created if there is none) a codec module set of its own, as the
// reader runs, and restores the registry's previous state afterwards.
// Fixture is the deriving fixture, so that each suite has its own state;
// Base is the gtest fixture to derive from.
template <typename Fixture, typename Base = ::testing::Test>
class CodecRegistrySuite : public Base {
 protected:
  static void SetUpTestSuite() {
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    modules_ = CKL_CodecModules::New();
    previous_modules_ = CPDF_ModuleRegistry::Instance()->GetCodecModules();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    CPDF_ModuleRegistry::Instance()->SetCodecModules(previous_modules_);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }

  static inline bool created_registry_ = false;
  // Borrowed by the tests: valid until the suite ends.
  static inline CKL_CodecModules* modules_ = nullptr;
  static inline CKL_CodecModules* previous_modules_ = nullptr;
};

// The data ASCII85- or run-length-encoded by the basic module; empty when
// the module fails.
inline std::vector<uint8_t> BasicModuleEncode(bool ascii85, const std::vector<uint8_t>& data) {
  CKL_BasicModule module;
  KL_BYTE* out = nullptr;
  KL_UINT32 size = 0;
  const KL_UINT32 in_size = static_cast<KL_UINT32>(data.size());
  if (!(ascii85 ? module.A85Encode(data.data(), in_size, &out, &size)
                : module.RunLengthEncode(data.data(), in_size, &out, &size))) {
    return {};
  }
  std::vector<uint8_t> result(out, out + size);
  KL_Free(out);
  return result;
}
inline std::vector<uint8_t> A85(const std::vector<uint8_t>& data) {
  return BasicModuleEncode(true, data);
}
inline std::vector<uint8_t> RL(const std::vector<uint8_t>& data) {
  return BasicModuleEncode(false, data);
}

// Whether qpdf can be run.
inline bool HaveQpdf() { return system("qpdf --version >/dev/null 2>&1") == 0; }

// Runs a shell command; returns its standard output and error, and its exit
// status in *status.
inline std::string RunTool(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
  *status = pclose(pipe);
  return output;
}

// A PDF file whose objects 1, 2, ... are the texts given; object 1 is the
// catalog named by the trailer.
inline std::string PdfFromObjects(const std::vector<std::string>& objects) {
  return pdf_fuzz::PdfFromObjects(objects, "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n");
}

// A temporary folder removed with everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(const char* prefix = "pagory-test") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pdf_test

#endif  // PDF_DOCUMENT_TESTS_PDF_TEST_UTIL_H_
