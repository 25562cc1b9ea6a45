// libFuzzer target over the CJK data package reader and its code maps.
//
// The input is a package file. It is opened through an in-memory file;
// every entry its directory names (at most 64) is read, and loaded as a code
// map whose records are then visited.
// The seed corpus is pdf/page/fonttables/tests/data/package_seeds (written
// by make_fontdata_seeds.py); the test suite replays it on every build
// through PDF_CJKPackageFuzzOne.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/kl_memory.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/fonttables/cpdf_cjkdatapackage.h"
#include "pdf/page/fonttables/cpdf_codemap.h"

namespace cjkpackage_fuzzer_detail {

void EnsureCodecs() {
  if (!CPDF_ModuleRegistry::CreateInstance()) return;
  if (!CPDF_ModuleRegistry::Instance()->GetCodecModules()) {
    CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
  }
}

void Exercise(CPDF_CJKDataPackage* package, const std::string& name) {
  KL_BYTE* data = nullptr;
  KL_UINT32 size = 0;
  if (package->ReadEntry(name.c_str(), &data, &size)) {
    if (!data || size == 0) __builtin_trap();
    volatile KL_BYTE sum = 0;
    for (KL_UINT32 i = 0; i < size; ++i) sum = sum + data[i];
    KL_Free(data);
  }
  CPDF_CodeMap map;
  if (!map.Load(package, name.c_str())) return;
  const KL_UINT32 first = map.FirstCode();
  for (KL_UINT32 step = 0; step < 4096; ++step) {
    const KL_UINT32 code = first + step;
    if (code < first || code > map.LastCode()) break;
    const KL_BYTE* record = map.Record(code);
    if (!record) __builtin_trap();
    volatile KL_BYTE value = record[0] ^ record[map.RecordSize() - 1];
    (void)value;
  }
  if (map.LastCode() != 0xFFFFFFFF && map.Record(map.LastCode() + 1)) __builtin_trap();
}

}  // namespace cjkpackage_fuzzer_detail

int PDF_CJKPackageFuzzOne(const uint8_t* data, size_t size) {
  using namespace cjkpackage_fuzzer_detail;
  if (size > 0x100000) return 0;
  EnsureCodecs();
  const int fd = memfd_create("cjk-package", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  std::unique_ptr<CPDF_CJKDataPackage, CPDF_CJKDataPackageCloser> package(
      CPDF_CJKDataPackage::Open(path.c_str()));
  close(fd);
  if (!package) return 0;
  // The names the directory holds, read straight from the input.
  auto le32 = [data](size_t at) {
    return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
           uint32_t(data[at + 3]) << 24;
  };
  const uint32_t count = le32(8), entry_size = le32(12), directory = le32(16);
  for (uint32_t i = 0; i < count && i < 64; ++i) {
    const size_t entry = directory + size_t(i) * entry_size;
    if (entry + 64 > size) break;
    const char* name = reinterpret_cast<const char*>(data + entry);
    Exercise(package.get(), std::string(name, strnlen(name, 64)));
  }
  Exercise(package.get(), "CIDInfo_GB1");
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return PDF_CJKPackageFuzzOne(data, size);
}
#endif
