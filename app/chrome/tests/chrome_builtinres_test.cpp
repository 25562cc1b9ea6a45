// The program's built-in picture set: the entries, ids, types and picture
// sizes the interface relies on, each picture a sound PNG.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/look/creader_pngimage.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/resources/resource_templates.h"

namespace chrome_builtinres_test {

struct Size {
  int width, height;
  bool alpha;
};

// The pictures after the four leading ones, by id.
std::map<uint32_t, Size> Expected() {
  std::map<uint32_t, Size> out;
  auto add = [&](std::initializer_list<uint32_t> ids, int w, int h, bool alpha) {
    for (uint32_t id : ids) out[id] = Size{w, h, alpha};
  };
  add({471, 472, 474,  475,  479,  484,  503,  504,  506,  507,  508,  511, 512, 552,
       555, 558, 655,  692,  697,  700,  704,  782,  783,  827,  888,  940, 941, 942,
       943, 944, 1001, 1013, 1040, 1042, 1049, 1108, 1115, 1122, 2407, 4079},
      16, 16, true);
  add({1051, 1114, 1116, 1118, 1119, 1123}, 20, 20, true);
  add({483,  486,  488,  489,  490,  491,  492,  493,  494,  496, 497, 501,
       502,  553,  554,  559,  625,  656,  689,  699,  781,  784, 976, 977,
       1037, 1041, 1048, 1064, 1065, 1066, 1107, 2408, 4077, 4080},
      24, 24, true);
  add({1076, 1077, 1078, 1079, 1080, 1081, 1082, 1084, 1085, 1086, 1087, 1088, 1089,
       1091, 1092, 1093, 1096, 1097, 1106, 1117, 1120, 1121, 2409, 4078, 4081},
      32, 32, true);
  add({1126}, 22, 110, true);
  add({1111}, 177, 21, true);
  add({2603}, 195, 37, true);
  add({2604}, 109, 26, true);
  add({2607}, 64, 21, true);
  add({2608}, 50, 25, true);
  add({1062, 1063}, 274, 168, true);
  add({2500}, 595, 85, true);
  add({2601, 2609, 2610}, 595, 85, false);
  add({1124, 1125}, 366, 198, false);
  add({1547}, 393, 198, false);
  add({1548}, 383, 198, false);
  add({2602}, 505, 338, false);
  return out;
}

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

TEST(ChromeBuiltinSet, EntriesIdsTypesAndPictureSizes) {
  CReader_BuiltinResData data;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&data));
  ASSERT_NE(pack, nullptr);
  ASSERT_EQ(pack->GetDirectoryLength(), 127u * 4);
  const uint32_t* directory = pack->GetDirectory();
  std::map<uint32_t, Size> expected = Expected();
  ASSERT_EQ(expected.size(), 122u);
  const bool check_png = chrome_test::HaveTool("pngcheck");
  const std::filesystem::path folder = chrome_test::TempFolder("builtin");
  for (uint32_t i = 0; i < 127; ++i) {
    const uint32_t id = directory[i * 4], type = directory[i * 4 + 1];
    SCOPED_TRACE("entry " + std::to_string(i + 1) + " id " + std::to_string(id));
    HRSRC handle = reinterpret_cast<HRSRC>(static_cast<uintptr_t>(i + 1));
    HGLOBAL loaded = pack->LoadResource(handle);
    const auto* bytes = static_cast<const KL_BYTE*>(pack->LockResource(loaded));
    const DWORD size = pack->SizeofResource(handle);
    ASSERT_NE(bytes, nullptr);
    if (i == 126) {
      EXPECT_EQ(id, 1u);
      EXPECT_EQ(type, 16u);
      plat::VersionBlock version;
      EXPECT_TRUE(plat::ParseVersionBlock(plat::ResourceBytes(bytes, size), &version));
      pack->FreeResource(loaded);
      continue;
    }
    EXPECT_EQ(type, 10u);
    Size want{};
    if (i < 4) {
      EXPECT_EQ(id, 3242032u);
      want = Size{i < 2 ? 16 : 24, i < 2 ? 16 : 24, true};
    } else {
      ASSERT_EQ(expected.count(id), 1u) << "an id not in the list, or listed twice";
      want = expected[id];
      expected.erase(id);
    }
    CReader_PngImage image;
    ASSERT_TRUE(image.LoadFromBuffer(bytes, size));
    EXPECT_EQ(image.GetDecodedBitmap()->GetWidth(), want.width);
    EXPECT_EQ(image.GetDecodedBitmap()->GetHeight(), want.height);
    EXPECT_EQ(image.GetDecodedBitmap()->GetFormat(), want.alpha ? 0x220 : 24);
    if (check_png) {
      const std::filesystem::path file = folder / (std::to_string(i) + ".png");
      chrome_test::WriteBytes(file, bytes, size);
      const chrome_test::CommandResult r =
          chrome_test::Run("pngcheck -q " + chrome_test::Quote(file) + " 2>&1");
      EXPECT_EQ(r.status, 0) << r.output;
    }
    pack->FreeResource(loaded);
  }
  EXPECT_TRUE(expected.empty());
  if (!check_png) GTEST_SKIP() << "pngcheck (package pngcheck) missing: pictures not checked";
}

TEST(ChromeBuiltinSet, LookupsAndEnumerations) {
  CReader_BuiltinResData data;
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&data));
  auto name = [](uint32_t id) { return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(id)); };
  // An id past 16 bits is named in its text form; the picture helpers take
  // it as a number.
  EXPECT_EQ(pack->FindResource(u"#3242032", name(10)), reinterpret_cast<HRSRC>(1));
  EXPECT_EQ(pack->FindEntry(3242032, 10), reinterpret_cast<void*>(1));
  EXPECT_NE(Reader_LoadPngPackage(pack.get(), 3242032), nullptr);
  EXPECT_EQ(pack->FindResource(name(1), name(10)), nullptr);
  std::vector<uintptr_t> types, names;
  EXPECT_EQ(pack->EnumResourceTypes(
                [](LPWSTR type, LONG_PTR context) -> BOOL {
                  reinterpret_cast<std::vector<uintptr_t>*>(context)->push_back(
                      reinterpret_cast<uintptr_t>(type));
                  return TRUE;
                },
                reinterpret_cast<LONG_PTR>(&types)),
            FALSE);
  EXPECT_EQ(types, (std::vector<uintptr_t>{10, 16}));
  EXPECT_EQ(pack->EnumResourceNames(
                name(10),
                [](LPCWSTR, LPWSTR id, LONG_PTR context) -> BOOL {
                  reinterpret_cast<std::vector<uintptr_t>*>(context)->push_back(
                      reinterpret_cast<uintptr_t>(id));
                  return TRUE;
                },
                reinterpret_cast<LONG_PTR>(&names)),
            TRUE);
  ASSERT_EQ(names.size(), 126u);
  // Ids are carried in the 16 bits of a name: the shared id reads cut.
  EXPECT_EQ(names[0], 3242032u & 0xFFFF);
  EXPECT_EQ(names[3], names[0]);
  EXPECT_EQ(names[4], 471u);
}

// A data source naming the same arrays that is not the compiled data.
class PlainData : public IReader_ResourceData {
 public:
  explicit PlainData(IReader_ResourceData& from) : from_(from) {}
  const uint32_t* GetDirectory() override { return from_.GetDirectory(); }
  uint32_t GetDirectoryLength() override { return from_.GetDirectoryLength(); }
  const uint8_t* GetData() override { return from_.GetData(); }
  uint32_t GetDataSize() override { return from_.GetDataSize(); }

 private:
  IReader_ResourceData& from_;
};

TEST(ChromeBuiltinSet, ProvidersShareTheCompiledSetAndOutliveEachOther) {
  auto open = [] {
    CReader_BuiltinResData data;  // may go once the provider is open
    return std::unique_ptr<CReader_ResourcePack, PackRelease>(CReader_ResourcePack::Create(&data));
  };
  auto first = open();
  auto second = open();
  ASSERT_TRUE(first && second);
  void* entry = first->FindEntry(471, 10);
  ASSERT_NE(entry, nullptr);
  const KL_UINT32 size = first->GetEntrySize(entry);
  const void* bytes = first->LoadEntry(entry);
  ASSERT_NE(bytes, nullptr);
  // The second provider reads the payload the first unpacked.
  EXPECT_EQ(second->LoadEntry(second->FindEntry(471, 10)), bytes);
  first.reset();
  // Releasing one provider leaves the other's payloads in place.
  std::unique_ptr<CKL_Bitmap> picture =
      Reader_LoadPngMemory(static_cast<const KL_BYTE*>(bytes), size);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetWidth(), 16);
  EXPECT_NE(Reader_LoadPngPackage(second.get(), 483), nullptr);

  // Another source over the same arrays opens a pack of its own, with the
  // same contents.
  CReader_BuiltinResData data;
  PlainData plain(data);
  std::unique_ptr<CReader_ResourcePack, PackRelease> own(CReader_ResourcePack::Create(&plain));
  ASSERT_NE(own, nullptr);
  void* own_entry = own->FindEntry(471, 10);
  ASSERT_EQ(own->GetEntrySize(own_entry), size);
  const void* own_bytes = own->LoadEntry(own_entry);
  // (A picture's bytes may be the very same: stored payloads are read in
  // place from the arrays.)
  EXPECT_EQ(std::memcmp(own_bytes, bytes, size), 0);
}

}  // namespace chrome_builtinres_test
