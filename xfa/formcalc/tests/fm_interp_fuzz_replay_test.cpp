// The interpreter's fuzz target over assembled seeds and their mutations,
// run as an ordinary test: no crash, every run ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "xfa/formcalc/tests/fm_assembler.h"

int KL_FormcalcInterpFuzzOne(const uint8_t* data, size_t size);

namespace {

// Programs over the target's pools (names a b $ abs f sum x, strings "1"
// and "abc", object 0 the this object), each with the name of its seed
// file.
struct Seed {
  const char* name;
  const char* listing;
};
const Seed kSeeds[] = {
    {"arithmetic", "LOAD_NUMBER r1, 2\nLOAD_STRING r2, \"1\"\nADD r1, r2, r3\nSET_RESULT r3\nEND"},
    {"loop", "top:\nLOAD_NAME r1, a\nGET_MEMBER r1, b, r2\nJUMP top"},
    {"resolve",
     "LOAD_NAME_BASE r1, a\nLOAD_NUMBER r2, 1\nLOAD_NUMBER r3, 0\nLOAD_BOOLEAN r4, 1\n"
     "RESOLVE r1, b, r3, r2, r4, r5\nLOAD_STRING r6, \"abc\"\nSET_ACCESSOR r0, r6, b\n"
     "RESOLVE_HASH r1, a, r2, r3, r4, r5\nTAKE_ACCESSOR r0, r7, a\nSET_RESULT r7"},
    {"calls",
     "DECLARE x\nLOAD_OBJECT r1, 0\nSTORE_NAME r1, x\nCALL abs, 1, r2, r1\n"
     "CALL_METHOD r1, sum, 2, r3, r4, r5\nPUSH_SCOPE\nDECLARE abs\nPOP_SCOPE\nPOP_SCOPE"},
    {"members",
     "LOAD_NAME r1, a\nGET_ALL r1, r2\nSET_MEMBER r2, a, r1\nSET_ALL r1, b, r2\n"
     "NOT r2, r3\nNEGATE r3, r4\nEQ r1, r2, r5\nJUMP_IF_TRUE end, r5\nWORD 7\nend:\nEND"},
};

std::string Bytes(const std::string& assembly) {
  CFormcalc_CodeUnit unit = FM_AssembleOrDie(assembly);
  std::string bytes(1, static_cast<char>(unit.slot_count));
  for (uint32_t word : unit.words) {
    char raw[4];
    std::memcpy(raw, &word, sizeof(raw));
    bytes.append(raw, sizeof(raw));
  }
  return bytes;
}

void RunOne(const std::string& bytes) {
  KL_FormcalcInterpFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FormcalcInterpFuzzReplay, SeedsAndMutations) {
  std::mt19937 random(113);
  for (const Seed& seed : kSeeds) {
    std::string bytes = Bytes(seed.listing);
    RunOne(bytes);
    for (int round = 0; round < 300; ++round) {
      std::string mutated = bytes;
      int edits = 1 + random() % 4;
      for (int i = 0; i < edits && mutated.size() > 1; ++i) {
        size_t at = 1 + random() % (mutated.size() - 1);
        switch (random() % 3) {
          case 0:
            mutated[at] = static_cast<char>(random());
            break;
          case 1:
            mutated[at] ^= static_cast<char>(1 << (random() % 8));
            break;
          default:
            mutated.erase(at, 1 + random() % 4);
            break;
        }
      }
      RunOne(mutated);
    }
  }
  RunOne("");
  RunOne(std::string(1, '\0'));
}

// The committed seeds the fuzzer starts from are the listings above,
// assembled (PAGORY_UPDATE_GOLDENS=1 writes them again).
TEST(FormcalcInterpFuzzReplay, CommittedSeedsAreTheAssembledListings) {
  for (const Seed& seed : kSeeds) {
    const std::string path = std::string(PAGORY_TEST_DATA) + "/interp_seeds/" + seed.name + ".bin";
    if (std::getenv("PAGORY_UPDATE_GOLDENS"))
      std::ofstream(path, std::ios::binary) << Bytes(seed.listing);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, Bytes(seed.listing)) << seed.name;
  }
}

}  // namespace
