// Builds function objects for the function tests from PDF text: each piece
// is one "n 0 obj ... endobj" read into an object table, so references
// between pieces resolve.
#ifndef PDF_PAGE_TESTS_FUNCTION_TEST_UTIL_H_
#define PDF_PAGE_TESTS_FUNCTION_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/page/functions/cpdf_function.h"

namespace function_test {

// "n 0 obj <<dict /Length size>> stream\n<data>\nendstream endobj".
inline std::string StreamObject(int objnum, const std::string& dict, const std::string& data) {
  return std::to_string(objnum) + " 0 obj\n<<" + dict + " /Length " + std::to_string(data.size()) +
         ">>\nstream\n" + data + "\nendstream\nendobj\n";
}

inline std::string DictObject(int objnum, const std::string& dict) {
  return std::to_string(objnum) + " 0 obj\n<<" + dict + ">>\nendobj\n";
}

// The bytes of big-endian samples of the given width, packed most
// significant bit first.
inline std::string PackSamples(const std::vector<unsigned long long>& samples, int bits) {
  std::string out;
  unsigned long long acc = 0;
  int acc_bits = 0;
  for (unsigned long long s : samples) {
    for (int b = bits - 1; b >= 0; --b) {
      acc = (acc << 1) | ((s >> b) & 1);
      if (++acc_bits == 8) {
        out.push_back(static_cast<char>(acc));
        acc = 0;
        acc_bits = 0;
      }
    }
  }
  if (acc_bits) out.push_back(static_cast<char>(acc << (8 - acc_bits)));
  return out;
}

class ObjectSet {
 public:
  ObjectSet() : table_(std::make_unique<CPDF_IndirectObjectTable>(nullptr)) {}
  // Reads each piece; returns the first object read.
  const CPDF_Object* Add(const std::vector<std::string>& pieces) {
    const CPDF_Object* first = nullptr;
    for (const std::string& piece : pieces) {
      const CPDF_Object* object = table_->ParseObjectFromBuffer(
          reinterpret_cast<const KL_BYTE*>(piece.data()), static_cast<KL_UINT32>(piece.size()));
      if (!first) first = object;
    }
    return first;
  }
  std::unique_ptr<CPDF_Function> Load(const std::vector<std::string>& pieces) {
    const CPDF_Object* object = Add(pieces);
    return object ? CPDF_Function::Load(object) : nullptr;
  }
  CPDF_IndirectObjectTable* table() { return table_.get(); }

 private:
  std::unique_ptr<CPDF_IndirectObjectTable> table_;
};

}  // namespace function_test

#endif  // PDF_PAGE_TESTS_FUNCTION_TEST_UTIL_H_
