// Helpers of the page-layer tests: a registry with the full page-data
// module and a codec module set, and documents built from object text.
#ifndef PDF_PAGE_TESTS_PAGE_TEST_UTIL_H_
#define PDF_PAGE_TESTS_PAGE_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_pagedatamodule.h"

namespace page_test {

// For the whole suite, the process-wide registry (created if there is none)
// gets the full page-data module and a codec module set of its own; both
// are taken back afterwards.
class PageDataSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    modules_ = CKL_CodecModules::New();
    previous_modules_ = registry->GetCodecModules();
    registry->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->SetCodecModules(previous_modules_);
    registry->InitPageModule(new CPDF_PageModule);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }

  static inline bool created_registry_ = false;
  static inline CKL_CodecModules* modules_ = nullptr;
  static inline CKL_CodecModules* previous_modules_ = nullptr;
};

// A document in memory (made while the page-data module is installed, so
// it has page data) with objects read from "n 0 obj ... endobj" text.
class TestDocument {
 public:
  TestDocument() : document_(CPDF_Document::ConstructNew()) {}
  // Reads each piece into the object table; returns the first object read.
  CPDF_Object* Add(const std::vector<std::string>& pieces) {
    CPDF_Object* first = nullptr;
    for (const std::string& piece : pieces) {
      CPDF_Object* object = document_->GetObjectTable()->ParseObjectFromBuffer(
          reinterpret_cast<const KL_BYTE*>(piece.data()), static_cast<KL_UINT32>(piece.size()));
      EXPECT_NE(object, nullptr) << piece.substr(0, 80);
      if (!first) first = object;
    }
    return first;
  }
  CPDF_Object* Object(KL_UINT32 objnum) { return document_->GetObjectTable()->GetObject(objnum); }
  CPDF_Document* get() { return document_.get(); }
  CPDF_Document* operator->() { return document_.get(); }

 private:
  std::unique_ptr<CPDF_Document> document_;
};

// A PDF file of "n 0 obj ... endobj" pieces, each given with its number,
// put in number order behind a cross-reference table over them; numbers
// with no piece are listed free. The trailer's root is object 1.
inline std::string PdfWithXref(std::vector<std::pair<int, std::string>> pieces) {
  std::sort(pieces.begin(), pieces.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string file = "%PDF-1.4\n";
  std::vector<std::pair<int, size_t>> offsets;
  for (const auto& piece : pieces) {
    offsets.push_back({piece.first, file.size()});
    file += piece.second;
  }
  const int size = pieces.back().first + 1;
  const size_t xref = file.size();
  file += "xref\n0 " + std::to_string(size) + "\n";
  size_t next = 0;
  for (int n = 0; n < size; ++n) {
    char entry[24];
    if (next < offsets.size() && offsets[next].first == n) {
      snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offsets[next++].second);
    } else {
      snprintf(entry, sizeof(entry), "0000000000 65535 f \n");
    }
    file += entry;
  }
  file += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n";
  return file;
}

// A one-page PDF file: the page's MediaBox is width x height, its
// Resources the given dictionary text, its content the given operators, and
// objects holds further "n 0 obj ... endobj" pieces (numbered from 5; 1 to 4
// are the catalog, the pages, the page and its content).
inline std::string OnePagePdf(int width, int height, const std::string& resources,
                              const std::string& content, const std::vector<std::string>& objects) {
  std::vector<std::pair<int, std::string>> pieces = {
      {1, "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"},
      {2, "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"},
      {3, "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
              std::to_string(height) + "] /Contents 4 0 R /Resources " + resources +
              " >>\nendobj\n"},
      {4, "4 0 obj\n<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
              "\nendstream\nendobj\n"},
  };
  for (const std::string& object : objects) pieces.push_back({std::stoi(object), object});
  return PdfWithXref(std::move(pieces));
}

// An RGB raster read from a binary PPM (P6, maxval 255).
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};

inline bool ReadPpm(const std::string& path, Raster& raster) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> raster.width >> raster.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || raster.width <= 0 || raster.height <= 0) return false;
  raster.rgb.resize(static_cast<size_t>(raster.width) * raster.height * 3);
  in.read(reinterpret_cast<char*>(raster.rgb.data()),
          static_cast<std::streamsize>(raster.rgb.size()));
  return static_cast<size_t>(in.gcount()) == raster.rgb.size();
}

}  // namespace page_test

#endif  // PDF_PAGE_TESTS_PAGE_TEST_UTIL_H_
