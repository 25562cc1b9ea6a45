// The JavaScript module's own resource data: exactly the entries the module
// reads, each one there and sound when opened as a pack.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "app/chrome/creader_resourcepack.h"
#include "js/api/jsmodule_resources.h"
#include "scripting/module/cjs_moduleresdata.h"

namespace js_api_module_resdata_test {

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

TEST(JavaScriptModuleData, HoldsItsNineEntriesAndEachOpens) {
  CJS_ModuleResData data;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&data));
  ASSERT_NE(pack, nullptr);
  ASSERT_EQ(data.GetDirectoryLength(), 36u);
  const std::set<std::pair<uint32_t, uint32_t>> expected = {{25613, 10}, {25614, 10}, {25600, 5},
                                                            {25601, 5},  {25636, 5},  {1601, 6},
                                                            {1602, 6},   {1603, 6},   {1, 16}};
  std::set<std::pair<uint32_t, uint32_t>> found;
  const uint32_t* directory = data.GetDirectory();
  for (uint32_t i = 0; i < 9; ++i) {
    const uint32_t id = directory[i * 4], type = directory[i * 4 + 1];
    const uint32_t offset = directory[i * 4 + 2], size = directory[i * 4 + 3];
    SCOPED_TRACE("id " + std::to_string(id) + " type " + std::to_string(type));
    found.insert({id, type});
    // Every payload lies inside the data block and unpacks.
    EXPECT_GT(size, 0u);
    EXPECT_LE(uint64_t{offset} + size, data.GetDataSize());
    HRSRC entry = pack->FindResource(MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    ASSERT_NE(entry, nullptr);
    HGLOBAL loaded = pack->LoadResource(entry);
    EXPECT_NE(pack->LockResource(loaded), nullptr);
    EXPECT_GT(pack->SizeofResource(entry), 0u);
    pack->FreeResource(loaded);
  }
  EXPECT_EQ(found, expected);
  // Each string table answers its own block: the first and last messages.
  CKL_WideString text;
  EXPECT_EQ(pack->LoadString(text, kJSMsgAlertTitle), CKL_WideString(u"Kelst Alert"));
  EXPECT_EQ(pack->LoadString(text, kJSMsgInputError), CKL_WideString(u"Input error !"));
  EXPECT_EQ(pack->LoadString(text, kJSMsgConsoleTitle), CKL_WideString(u"JavaScript Console"));
}

}  // namespace js_api_module_resdata_test
