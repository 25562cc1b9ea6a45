// The resource package provider over a pack of every resource type, checked
// against rescomp's dump of the same script and against peer decoders of
// the packed payloads; damaged payloads read as absent.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/tests/chrome_test_util.h"
#include "chrometest_ids.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_control_bar.h"
#include "platform/framework/fw_dialog.h"
#include "platform/framework/fw_dialog_bar.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/resources/resource_pack.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_constants.h"
#include "platform/testing/controls_session.h"
#include "platform/testing/framework_session.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_menu.h"

namespace chrome_resourcepack_test {

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};
using PackPtr = std::unique_ptr<CReader_ResourcePack, PackRelease>;

PackPtr OpenTestPack() {
  CReader_CompiledResData data(chrometest_pack());
  return PackPtr(CReader_ResourcePack::Create(&data));
}

LPCWSTR Name(uint32_t id) { return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(id)); }

HRSRC Handle(uint32_t index) { return reinterpret_cast<HRSRC>(static_cast<uintptr_t>(index)); }

std::vector<uint8_t> Loaded(CReader_ResourcePack* pack, HRSRC handle) {
  HGLOBAL data = pack->LoadResource(handle);
  const auto* bytes = static_cast<const uint8_t*>(pack->LockResource(data));
  std::vector<uint8_t> copy;
  if (bytes) copy.assign(bytes, bytes + pack->SizeofResource(handle));
  pack->UnlockResource(data);
  pack->FreeResource(data);
  return copy;
}

// A string the way the dump writes it: ASCII kept, other units as \xHHHH.
std::string DumpText(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%04X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

struct DumpEntry {
  uint32_t id = 0, type = 0, size = 0;
  std::vector<std::string> lines;  // the entry's detail lines
};

// rescomp --dump of the test script: the entries in directory order.
std::vector<DumpEntry> Dump() {
  const chrome_test::CommandResult r =
      chrome_test::Run(std::string(RESCOMP_TOOL) + " --dump " +
                       chrome_test::DataPath("chrometest.rcs") + " --include " + CONFIG_SEEDS);
  std::vector<DumpEntry> entries;
  std::istringstream in(r.output);
  std::string line;
  const std::regex dir(R"re(^  (\d+): id (\d+) type (\d+) offset \d+ size (\d+)$)re");
  const std::regex head(R"re(^entry (\d+) id \d+ type \d+$)re");
  int current = -1;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, dir)) {
      entries.push_back({static_cast<uint32_t>(std::stoul(m[2])),
                         static_cast<uint32_t>(std::stoul(m[3])),
                         static_cast<uint32_t>(std::stoul(m[4])),
                         {}});
    } else if (std::regex_match(line, m, head)) {
      current = std::stoi(m[1]) - 1;
    } else if (current >= 0 && current < static_cast<int>(entries.size())) {
      entries[current].lines.push_back(line.substr(line.find_first_not_of(' ')));
    }
  }
  return entries;
}

class ChromeResourcePack : public ::testing::Test {
 protected:
  plat::test::UiSession ui;
  PackPtr pack = OpenTestPack();
};

TEST_F(ChromeResourcePack, EveryGetterAnswersWhatTheDumpLists) {
  ASSERT_NE(pack, nullptr);
  const std::vector<DumpEntry> dump = Dump();
  ASSERT_EQ(dump.size(), 22u);
  EXPECT_EQ(pack->GetDirectoryLength(), 22u * 4);
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> first;
  for (uint32_t i = 0; i < dump.size(); ++i)
    first.emplace(std::pair{dump[i].id, dump[i].type}, i + 1);

  std::smatch m;
  for (uint32_t i = 0; i < dump.size(); ++i) {
    const DumpEntry& e = dump[i];
    SCOPED_TRACE("entry " + std::to_string(i + 1) + " id " + std::to_string(e.id) + " type " +
                 std::to_string(e.type));
    ASSERT_FALSE(e.lines.empty());
    const std::string& detail = e.lines[0];
    EXPECT_EQ(pack->FindResource(Name(e.id), Name(e.type)), Handle(first[{e.id, e.type}]));
    EXPECT_EQ(pack->FindResourceEx(Name(e.id), Name(e.type), 0x409), Handle(first[{e.id, e.type}]));
    EXPECT_GT(pack->SizeofResource(Handle(i + 1)), 0u);
    switch (e.type) {
      case 6:  // string blocks
        for (const std::string& line : e.lines) {
          ASSERT_TRUE(std::regex_match(line, m, std::regex(R"re(^string (\d+) "(.*)"$)re")));
          CKL_WideString text;
          const CKL_WideString answer = pack->LoadString(text, std::stoul(m[1]));
          EXPECT_EQ(DumpText(text), m[2].str());
          EXPECT_EQ(DumpText(answer), m[2].str());
          pack->LoadString(text, Name(std::stoul(m[1])));
          EXPECT_EQ(DumpText(text), m[2].str());
        }
        break;
      case 241: {  // toolbar
        ASSERT_TRUE(std::regex_match(
            detail, m, std::regex(R"re(^toolbar (\d+) x (\d+) version \d+: (.*)$)re")));
        KitToolbar bar;
        ASSERT_TRUE(pack->LoadToolBar(&bar, Name(e.id)));
        std::string ids;
        for (int b = 0; b < bar.GetCount(); ++b)
          ids += (b ? " " : "") + std::to_string(bar.GetButton(b)->m_nID);
        EXPECT_EQ(ids, m[3].str());
        EXPECT_EQ(bar.GetButtonSize().cx, std::stoi(m[1]) + 7);
        EXPECT_EQ(bar.GetButtonSize().cy, std::stoi(m[2]) + 7);
        EXPECT_EQ(bar.GetImageSize().cx, std::stoi(m[1]));
        EXPECT_EQ(bar.GetImageSize().cy, std::stoi(m[2]));
        ASSERT_NE(bar.GetImages(), nullptr);
        EXPECT_EQ(bar.GetImages()->GetCount(), 2);
        break;
      }
      case 9: {  // accelerators
        HACCEL table = pack->LoadAccelerators(Name(e.id));
        ASSERT_NE(table, nullptr);
        ACCEL entries[8] = {};
        const int count = CopyAcceleratorTableW(table, entries, 8);
        ASSERT_EQ(count, static_cast<int>(e.lines.size()));
        for (int a = 0; a < count; ++a) {
          char text[64];
          std::snprintf(text, sizeof(text), "key 0x%X id %u flags 0x%X", entries[a].key,
                        entries[a].cmd, entries[a].fVirt & 0x7F);
          EXPECT_EQ(text, e.lines[a]);
        }
        DestroyAcceleratorTable(table);
        break;
      }
      case 2: {  // bitmap
        ASSERT_TRUE(std::regex_match(detail, m, std::regex(R"re(^DIB (\d+) x (\d+) .*$)re")));
        HBITMAP bitmap = pack->LoadBitmap(Name(e.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        ASSERT_TRUE(GetObjectW(bitmap, sizeof(info), &info));
        EXPECT_EQ(info.bmWidth, std::stoi(m[1]));
        EXPECT_EQ(info.bmHeight, std::stoi(m[2]));
        DeleteObject(bitmap);
        break;
      }
      case 14: {  // icon group: the display's 32-pixel image is chosen
        EXPECT_EQ(detail.rfind("image ", 0), 0u);
        HICON icon = pack->LoadIcon(Name(e.id));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour{};
        GetObjectW(info.hbmColor, sizeof(colour), &colour);
        EXPECT_TRUE(info.fIcon);
        EXPECT_EQ(colour.bmWidth, 32);
        EXPECT_EQ(e.lines.back().rfind("image 742 32 x 32", 0), 0u);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
        break;
      }
      case 12: {  // cursor group: the cursor keeps its hot spot
        ASSERT_TRUE(std::regex_match(dump[i - 1].lines[0], m,
                                     std::regex(R"re(^hotspot (\d+), (\d+) .*$)re")));
        HCURSOR cursor = pack->LoadCursor(Name(e.id));
        ASSERT_NE(cursor, nullptr);
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(cursor, &info));
        EXPECT_FALSE(info.fIcon);
        EXPECT_EQ(info.xHotspot, std::stoul(m[1]));
        EXPECT_EQ(info.yHotspot, std::stoul(m[2]));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyCursor(cursor);
        break;
      }
      case 4: {  // menu
        HMENU menu = pack->LoadMenu(Name(e.id));
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> items;
        HMENU popup = GetSubMenu(menu, 0);
        ASSERT_NE(popup, nullptr);
        char16_t title[64] = {};
        GetMenuStringW(menu, 0, title, 64, MF_BYPOSITION);
        items.push_back("POPUP \"" + DumpText(CKL_WideString(title)) + "\"");
        for (int k = 0; k < GetMenuItemCount(popup); ++k) {
          char16_t text[64] = {};
          GetMenuStringW(popup, k, text, 64, MF_BYPOSITION);
          items.push_back("MENUITEM \"" + DumpText(CKL_WideString(text)) + "\"");
          items.back() += " id " + std::to_string(GetMenuItemID(popup, k));
        }
        ASSERT_EQ(items.size() + 1, e.lines.size());
        for (size_t k = 0; k < items.size(); ++k) {
          const std::string& want = e.lines[k + 1];
          EXPECT_EQ(want.rfind(items[k].substr(0, items[k].find(" id ")), 0), 0u) << want;
          if (k) {
            EXPECT_EQ(want.substr(want.rfind(" id ")), items[k].substr(items[k].rfind(" id ")));
          }
        }
        DestroyMenu(menu);
        break;
      }
      case 5: {  // dialog templates
        ASSERT_TRUE(
            std::regex_match(detail, m, std::regex(R"re(^DIALOGEX \d+, \d+, (\d+), (\d+) .*$)re")));
        const std::vector<uint8_t> bytes = Loaded(pack.get(), Handle(i + 1));
        plat::DialogTemplate parsed;
        ASSERT_TRUE(plat::ParseDialogTemplate(bytes, &parsed));
        EXPECT_EQ(parsed.cx, std::stoi(m[1]));
        EXPECT_EQ(parsed.cy, std::stoi(m[2]));
        EXPECT_EQ(parsed.items.size() + 3, e.lines.size());
        break;
      }
      case 10:
      case 3:
      case 0xF001:
      case 0xF003: {  // raw bytes, icon images, the configuration block
        ASSERT_TRUE(std::regex_match(detail, m, std::regex(R"re(^(\d+) bytes$)re")));
        EXPECT_EQ(pack->SizeofResource(Handle(i + 1)), std::stoul(m[1]));
        break;
      }
      case 1: {  // cursor image: the hot spot words, then the image
        ASSERT_TRUE(
            std::regex_match(detail, m, std::regex(R"re(^hotspot .* image (\d+) bytes$)re")));
        EXPECT_EQ(pack->SizeofResource(Handle(i + 1)), std::stoul(m[1]) + 4);
        break;
      }
      case 16:
        EXPECT_EQ(detail.rfind("file ", 0), 0u);
        break;
      default:
        ADD_FAILURE() << "type not covered";
    }
  }
}

// The zlib payloads against zlib-flate, the RunLength bitmap against qpdf's
// RunLengthDecode of a one-page PDF carrying the same bytes.
TEST_F(ChromeResourcePack, PayloadsUnpackAsPeerDecodersDo) {
  if (!chrome_test::HaveTool("zlib-flate") || !chrome_test::HaveTool("qpdf"))
    GTEST_SKIP() << "zlib-flate or qpdf (package qpdf) missing";
  const plat::ResourcePack& compiled = chrometest_pack();
  const std::filesystem::path folder = chrome_test::TempFolder("payloads");
  for (uint32_t i = 0; i < compiled.EntryCount(); ++i) {
    plat::ResourcePack::Entry entry;
    ASSERT_TRUE(compiled.ReadEntry(i, &entry));
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    const std::span<const uint8_t> packed = compiled.PackedBytes(i);
    std::vector<uint8_t> expected;
    if (entry.type == 2) {
      std::string stream(packed.begin(), packed.end());
      std::string pdf = "%PDF-1.4\n";
      std::vector<size_t> offsets;
      const std::string objects[] = {
          "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R >>",
          "<< /Length " + std::to_string(stream.size()) + " /Filter /RunLengthDecode >>\nstream\n" +
              stream + "\nendstream"};
      for (size_t o = 0; o < 4; ++o) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(o + 1) + " 0 obj\n" + objects[o] + "\nendobj\n";
      }
      const size_t xref = pdf.size();
      pdf += "xref\n0 5\n0000000000 65535 f \n";
      for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof(line), "%010zu 00000 n \n", offset);
        pdf += line;
      }
      pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
      chrome_test::WriteBytes(folder / "bitmap.pdf", pdf.data(), pdf.size());
      ASSERT_EQ(chrome_test::Run("qpdf --stream-data=uncompress --decode-level=specialized " +
                                 chrome_test::Quote(folder / "bitmap.pdf") + " " +
                                 chrome_test::Quote(folder / "plain.pdf"))
                    .status,
                0);
      const chrome_test::CommandResult shown = chrome_test::Run(
          "qpdf --show-object=4 --raw-stream-data " + chrome_test::Quote(folder / "plain.pdf"));
      expected.assign(shown.output.begin(), shown.output.end());
    } else {
      chrome_test::WriteBytes(folder / "packed.bin", packed.data(), packed.size());
      const chrome_test::CommandResult r =
          chrome_test::Run("zlib-flate -uncompress < " + chrome_test::Quote(folder / "packed.bin"));
      ASSERT_EQ(r.status, 0);
      expected.assign(r.output.begin(), r.output.end());
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(Loaded(pack.get(), Handle(i + 1)), expected);
  }
}

// Counts what is asked of it; its loads are blocks of its own.
class CountingProvider : public IReader_ResourceProvider {
 public:
  HGLOBAL LoadResource(HRSRC) override {
    ++loads;
    return answer_loads ? reinterpret_cast<HGLOBAL>(block) : nullptr;
  }
  LPVOID LockResource(HGLOBAL data) override {
    ++locks;
    return data;
  }
  void UnlockResource(HGLOBAL) override { ++unlocks; }
  BOOL FreeResource(HGLOBAL data) override {
    freed += data == reinterpret_cast<HGLOBAL>(block) ? 1 : 100;
    return TRUE;
  }
  DWORD SizeofResource(HRSRC) override { return sizeof block; }

  bool answer_loads = true;
  int loads = 0, locks = 0, unlocks = 0, freed = 0;
  uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

// A loaded entry is unlocked and freed once when it goes, what was never
// loaded is never freed, and over the pack it reads the entry's bytes.
TEST_F(ChromeResourcePack, ALoadedEntryIsFreedWhenItGoes) {
  struct Case {
    bool handle, answers;
    int loads, freed;
  };
  for (const Case& c : {Case{true, true, 1, 1}, Case{false, true, 0, 0}, Case{true, false, 1, 0}}) {
    CountingProvider provider;
    provider.answer_loads = c.answers;
    {
      const CReader_LoadedResource loaded(&provider, c.handle ? Handle(3) : nullptr);
      EXPECT_EQ(loaded.GetData() != nullptr, c.freed == 1);
      EXPECT_EQ(loaded.GetSize(), c.freed == 1 ? 8u : 0u);
      EXPECT_EQ(provider.freed, 0) << "freed while still held";
    }
    EXPECT_EQ(provider.loads, c.loads);
    EXPECT_EQ(provider.freed, c.freed);
    EXPECT_EQ(provider.unlocks, provider.locks);
  }
  ASSERT_NE(pack, nullptr);
  const CReader_LoadedResource loaded(pack.get(), Handle(12));
  const auto* bytes = static_cast<const uint8_t*>(loaded.GetData());
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + loaded.GetSize()), Loaded(pack.get(), Handle(12)));
  const CReader_LoadedResource absent(pack.get(), Handle(99));
  EXPECT_EQ(absent.GetData(), nullptr);
}

TEST_F(ChromeResourcePack, LookupsAndEnumerationsKeepThePackageRules) {
  // An id that exists under another type, and handle 0.
  EXPECT_EQ(pack->FindResource(Name(760), Name(2)), nullptr);
  EXPECT_EQ(pack->FindResource(Name(760), nullptr), nullptr);
  EXPECT_EQ(pack->SizeofResource(nullptr), 0u);
  EXPECT_EQ(pack->LoadResource(nullptr), nullptr);
  EXPECT_EQ(pack->LockResource(nullptr), nullptr);
  EXPECT_EQ(pack->FreeResource(nullptr), FALSE);
  pack->UnlockResource(nullptr);
  // Two entries with one id and type: the first wins.
  EXPECT_EQ(pack->FindResource(Name(761), Name(10)), Handle(13));
  // Named types.
  EXPECT_EQ(pack->FindResource(Name(954), u"CONFIGRES"), Handle(15));
  // Every load is a new buffer of the caller's.
  HGLOBAL a = pack->LoadResource(Handle(12)), b = pack->LoadResource(Handle(12));
  EXPECT_NE(a, b);
  EXPECT_EQ(pack->LockResource(a), a);
  EXPECT_EQ(pack->FreeResource(a), TRUE);
  EXPECT_EQ(pack->FreeResource(b), TRUE);

  // Strings: id 35 is block 3 index 3; a string of length 0 and a block
  // that is absent read as empty.
  CKL_WideString text;
  EXPECT_EQ(DumpText(pack->LoadString(text, 35u)), "Thirty-five");
  EXPECT_TRUE(pack->LoadString(text, 36u).IsEmpty());
  EXPECT_TRUE(pack->LoadString(text, 34u).IsEmpty());
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_TRUE(pack->LoadString(text, 200u).IsEmpty());

  struct Seen {
    std::vector<uint32_t> values;
  } seen;
  EXPECT_EQ(pack->EnumResourceTypes(
                [](LPWSTR type, LONG_PTR context) -> BOOL {
                  reinterpret_cast<Seen*>(context)->values.push_back(
                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(type)));
                  return FALSE;  // ignored: every type is reported
                },
                reinterpret_cast<LONG_PTR>(&seen)),
            FALSE);
  EXPECT_EQ(seen.values,
            (std::vector<uint32_t>{5, 4, 9, 241, 2, 3, 14, 1, 12, 10, 0xF003, 0xF001, 16, 6}));
  seen.values.clear();
  EXPECT_EQ(pack->EnumResourceNames(
                Name(10),
                [](LPCWSTR, LPWSTR name, LONG_PTR context) -> BOOL {
                  reinterpret_cast<Seen*>(context)->values.push_back(
                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)));
                  return FALSE;
                },
                reinterpret_cast<LONG_PTR>(&seen)),
            TRUE);
  EXPECT_EQ(seen.values, (std::vector<uint32_t>{760, 761, 761}));
  EXPECT_EQ(pack->EnumResourceLanguages(
                Name(10), Name(760),
                [](LPCWSTR, LPCWSTR, WORD, LONG_PTR) -> BOOL {
                  ADD_FAILURE() << "no languages";
                  return TRUE;
                },
                0),
            FALSE);

  // The base provider answers nothing.
  struct Base : IReader_ResourceProvider {};
  IReader_ResourceProvider* base = new Base;
  EXPECT_EQ(base->FindResource(Name(760), Name(10)), nullptr);
  EXPECT_TRUE(base->LoadString(text, 35u).IsEmpty());
  EXPECT_EQ(base->LoadBitmap(730u), nullptr);
  base->Release();
}

// A pack over hand-made arrays: a directory and payloads of our choosing.
class HandMadeData : public IReader_ResourceData {
 public:
  // Adds an entry; its payload is packed with zlib unless raw is set.
  void Add(uint32_t id, uint32_t type, const std::vector<uint8_t>& payload, bool raw = false) {
    std::vector<uint8_t> packed = payload;
    if (!raw && !payload.empty()) {
      uLongf size = compressBound(payload.size());
      packed.resize(size);
      compress(packed.data(), &size, payload.data(), payload.size());
      packed.resize(size);
    }
    directory_.insert(directory_.end(), {id, type, static_cast<uint32_t>(data_.size()),
                                         static_cast<uint32_t>(packed.size())});
    data_.insert(data_.end(), packed.begin(), packed.end());
  }
  const uint32_t* GetDirectory() override { return directory_.data(); }
  uint32_t GetDirectoryLength() override { return static_cast<uint32_t>(directory_.size()); }
  const uint8_t* GetData() override { return data_.empty() ? &pad_ : data_.data(); }
  uint32_t GetDataSize() override { return static_cast<uint32_t>(data_.size()); }

 private:
  std::vector<uint32_t> directory_;
  std::vector<uint8_t> data_;
  uint8_t pad_ = 0;
};

std::vector<uint8_t> Words(std::initializer_list<uint16_t> words) {
  std::vector<uint8_t> out;
  for (uint16_t w : words)
    out.insert(out.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
  return out;
}

TEST_F(ChromeResourcePack, AnEntryOfSizeZeroEndsTheLookup) {
  HandMadeData data;
  data.Add(5, 10, {});
  data.Add(5, 10, {1, 2, 3});
  PackPtr made(CReader_ResourcePack::Create(&data));
  HRSRC found = made->FindResource(Name(5), Name(10));
  EXPECT_EQ(found, Handle(1));
  EXPECT_EQ(made->LoadResource(found), nullptr);
  EXPECT_EQ(made->SizeofResource(found), 0u);
  EXPECT_EQ(Loaded(made.get(), Handle(2)), (std::vector<uint8_t>{1, 2, 3}));
}

// Payloads that announce more than they hold read as absent.
TEST_F(ChromeResourcePack, DamagedPayloadsReadAsAbsent) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = 4;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 4;
  auto dib = [&](const BITMAPINFOHEADER& h, size_t colors, size_t pixel_bytes) {
    std::vector<uint8_t> out(reinterpret_cast<const uint8_t*>(&h),
                             reinterpret_cast<const uint8_t*>(&h) + sizeof(h));
    out.resize(out.size() + colors * 4 + pixel_bytes, 0x11);
    // RunLength: literal runs of at most 128 bytes, then the end mark.
    std::vector<uint8_t> rle;
    for (size_t at = 0; at < out.size(); at += 128) {
      const size_t n = std::min<size_t>(128, out.size() - at);
      rle.push_back(static_cast<uint8_t>(n - 1));
      rle.insert(rle.end(), out.begin() + at, out.begin() + at + n);
    }
    rle.push_back(128);
    return rle;
  };
  BITMAPINFOHEADER many_colors = header;
  many_colors.biClrUsed = 200;
  BITMAPINFOHEADER tall = header;
  tall.biHeight = 4000;

  HandMadeData data;
  data.Add(1, 6, Words({3, 'a', 'b', 'c', 40, 'x'}));          // string 0 fine, string 1 cut
  data.Add(2, 6, Words({}));                                   // an empty block
  data.Add(10, 2, dib(header, 16, 8), true);                   // a sound bitmap
  data.Add(11, 2, dib(many_colors, 16, 8), true);              // more colours than present
  data.Add(12, 2, dib(tall, 16, 8), true);                     // more rows than present
  data.Add(13, 2, std::vector<uint8_t>{10, 1, 2, 128}, true);  // a cut header
  data.Add(20, 241, Words({1, 16, 15, 9, 32901}));             // nine items announced, one there
  data.Add(21, 241, Words({1, 16}));                           // a cut header
  data.Add(30, 14, Words({0, 1, 5, 0x1010}));                  // five images announced, none
  data.Add(31, 12, Words({0, 2, 1}));
  data.Add(40, 4, Words({0, 0, 0x10, 'F'}));  // a menu cut inside its popup
  data.Add(41, 5, Words({1, 0xFFFF}));        // a dialog cut inside its header
  data.Add(42, 9, {});
  PackPtr made(CReader_ResourcePack::Create(&data));
  ASSERT_NE(made, nullptr);

  CKL_WideString text;
  EXPECT_EQ(DumpText(made->LoadString(text, 0u)), "abc");
  EXPECT_TRUE(made->LoadString(text, 1u).IsEmpty());
  EXPECT_TRUE(made->LoadString(text, 15u).IsEmpty());
  EXPECT_TRUE(made->LoadString(text, 16u).IsEmpty());

  HBITMAP sound = made->LoadBitmap(10u);
  EXPECT_NE(sound, nullptr);
  DeleteObject(sound);
  for (UINT id : {11u, 12u, 13u}) EXPECT_EQ(made->LoadBitmap(id), nullptr) << id;

  KitToolbar bar;
  EXPECT_FALSE(made->LoadToolBar(&bar, 20u));
  EXPECT_EQ(bar.GetCount(), 0);
  EXPECT_FALSE(made->LoadToolBar(&bar, 21u));
  EXPECT_FALSE(made->LoadToolBar(nullptr, 20u));
  EXPECT_EQ(made->LoadIcon(30u), nullptr);
  EXPECT_EQ(made->LoadCursor(31u), nullptr);
  EXPECT_EQ(made->LoadMenu(40u), nullptr);
  FwDialog dialog;
  EXPECT_EQ(made->InitModalDialog(&dialog, 41u, nullptr), nullptr);
  EXPECT_FALSE(made->CreateDialogIndirect(&dialog, 41u, nullptr));
  EXPECT_EQ(made->LoadAccelerators(42u), nullptr);
}

// A zlib stream of one stored block: the pack reads such a payload in place.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& payload) {
  const auto n = static_cast<uint16_t>(payload.size());
  const auto complement = static_cast<uint16_t>(~n);
  std::vector<uint8_t> out = {0x78, 0x01, 0x01};
  for (uint16_t word : {n, complement})
    out.insert(out.end(), {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
  out.insert(out.end(), payload.begin(), payload.end());
  const uLong sum = adler32(adler32(0, nullptr, 0), payload.data(), n);
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(sum >> (24 - 8 * k)));
  return out;
}

// A menu template that ends with its header is an empty menu: what lies
// after its payload (here its checksum and the next payload, which read on
// as items) is not read as its own.
TEST_F(ChromeResourcePack, AMenuOfHeaderAloneIsEmpty) {
  struct Case {
    const char* name;
    std::vector<uint8_t> header;
    std::vector<uint8_t> next;
    DWORD help_id;
  };
  const Case cases[] = {
      // After each header, a payload that would read on as its items.
      {"standard", Words({0, 0}), Words({'X', 0, 0x80, 7, 'X', 0}), 0},
      {"extended", Words({1, 4, 0x4321, 0}), Words({0, 0, 7, 0, 0x80, 'X', 0}), 0x4321},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HandMadeData data;
    data.Add(50, 4, StoredZlib(c.header), true);
    data.Add(51, 10, c.next, true);
    PackPtr made(CReader_ResourcePack::Create(&data));
    ASSERT_NE(made, nullptr);
    HMENU menu = made->LoadMenu(50u);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(menu), 0);
    EXPECT_EQ(GetMenuContextHelpId(menu), c.help_id);
    DestroyMenu(menu);
  }
}

TEST_F(ChromeResourcePack, APackWithoutPayloadsFindsNothing) {
  struct NoData : IReader_ResourceData {
    uint32_t directory[4] = {1, 10, 0, 4};
    const uint32_t* GetDirectory() override { return directory; }
    uint32_t GetDirectoryLength() override { return 4; }
    const uint8_t* GetData() override { return nullptr; }
    uint32_t GetDataSize() override { return 4; }
  } data;
  PackPtr made(CReader_ResourcePack::Create(&data));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetDirectoryLength(), 4u);
  EXPECT_EQ(made->FindResource(Name(1), Name(10)), nullptr);
  EXPECT_EQ(CReader_ResourcePack::Create(nullptr), nullptr);
}

// The toolbar's light grey, black and white take the system's colours;
// other colours stay.
TEST_F(ChromeResourcePack, ToolbarBitmapsTakeTheSystemColours) {
  KitToolbar bar;
  ASSERT_TRUE(pack->LoadToolBar(&bar, static_cast<UINT>(IDR_CHROMETEST_TOOLBAR)));
  HWND window = ui.CreateTopLevel(u"Images", DefWindowProcW, {0, 0, 100, 60});
  HDC dc = GetDC(window);
  KitToolbarImages* images = bar.GetImages();
  ASSERT_NE(images, nullptr);
  EXPECT_TRUE(images->Draw(dc, 0, POINT{0, 0}));
  EXPECT_TRUE(images->Draw(dc, 1, POINT{20, 0}));
  ReleaseDC(window, dc);
  EXPECT_EQ(ui.Pixel(window, {2, 2}), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ui.Pixel(window, {2, 2}), RGB(240, 240, 240));
  EXPECT_EQ(ui.Pixel(window, {6, 6}), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(ui.Pixel(window, {5, 0}), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ui.Pixel(window, {20 + 5, 5}), RGB(255, 0, 0));  // red stays
  EXPECT_EQ(ui.Pixel(window, {20 + 5, 8}), GetSysColor(COLOR_BTNSHADOW));
  DestroyWindow(window);
  KitToolbarImages::ReleaseShared();
}

TEST_F(ChromeResourcePack, MonochromeToolbarBitmapsKeepOnlyBlack) {
  HRSRC found = pack->FindResource(Name(IDR_CHROMETEST_TOOLBAR), Name(2));
  const std::vector<uint8_t> payload = Loaded(pack.get(), found);
  HBITMAP bitmap =
      Reader_LoadSysColorBitmap(payload.data(), static_cast<DWORD>(payload.size()), true);
  ASSERT_NE(bitmap, nullptr);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  EXPECT_EQ(GetPixel(memory, 2, 2), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(memory, 6, 6), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(memory, 25, 8), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(memory, 25, 5), RGB(255, 0, 0));
  SelectObject(memory, old);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  EXPECT_EQ(Reader_LoadSysColorBitmap(payload.data(), 20, false), nullptr);
  EXPECT_EQ(Reader_LoadSysColorBitmap(nullptr, 0, false), nullptr);
}

TEST_F(ChromeResourcePack, DialogsRunModalModelessAndAsBars) {
  plat::test::TestApp app;
  HWND owner = ui.CreateTopLevel(u"Owner", DefWindowProcW, {0, 0, 400, 300});
  FwWnd* owner_wnd = FwWnd::FromHandle(owner);

  FwDialog modal;
  const DLGTEMPLATE* bound = pack->InitModalDialog(&modal, Name(IDD_CHROMETEST_DIALOG), owner_wnd);
  ASSERT_NE(bound, nullptr);
  std::u16string label;
  ui.OnModal(plat::test::FromTemplate(IDD_CHROMETEST_DIALOG),
             [&](plat::test::UiSession&, HWND dlg) {
               char16_t text[64] = {};
               GetDlgItemTextW(dlg, IDC_CHROMETEST_LABEL, text, 64);
               label = text;
               PostMessageW(dlg, WM_COMMAND, IDOK, 0);
             });
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_EQ(label, u"Label from the pack");
  EXPECT_TRUE(pack->FreeResource(const_cast<DLGTEMPLATE*>(bound)));

  FwDialog modeless;
  ASSERT_TRUE(
      pack->CreateDialogIndirect(&modeless, static_cast<UINT>(IDD_CHROMETEST_BAR), owner_wnd));
  EXPECT_EQ(GetParent(modeless.m_hWnd), owner);
  EXPECT_TRUE(GetWindowLongPtrW(modeless.m_hWnd, GWL_STYLE) & WS_CHILD);
  EXPECT_NE(GetDlgItem(modeless.m_hWnd, IDC_CHROMETEST_OK), nullptr);
  modeless.DestroyWindow();
  EXPECT_FALSE(pack->CreateDialogIndirect(&modeless, 999u, owner_wnd));

  auto* frame = new KitFrameWnd;
  ASSERT_TRUE(frame->Create(FwDefaultWindowClass(), u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            RECT{0, 0, 600, 400}));
  FwDialogBar bar;
  ASSERT_EQ(
      pack->CreateDialogBar(&bar, frame, Name(IDD_CHROMETEST_BAR), CBRS_TOP | WS_VISIBLE, 0xE805),
      TRUE);
  char16_t cls[32] = {};
  GetClassNameW(bar.m_hWnd, cls, 32);
  EXPECT_EQ(std::u16string(cls), u"FwControlBar");
  EXPECT_EQ(GetParent(bar.m_hWnd), frame->m_hWnd);
  EXPECT_EQ(GetDlgCtrlID(bar.m_hWnd), 0xE805);
  EXPECT_TRUE(GetWindowLongPtrW(bar.m_hWnd, GWL_STYLE) & WS_CLIPSIBLINGS);
  EXPECT_TRUE(IsWindowVisible(bar.m_hWnd));
  RECT units{0, 0, 120, 20};
  MapDialogRect(bar.m_hWnd, &units);
  EXPECT_EQ(bar.m_sizeDefault.cx, units.right);
  EXPECT_EQ(bar.m_sizeDefault.cy, units.bottom);
  EXPECT_NE(GetDlgItem(bar.m_hWnd, IDC_CHROMETEST_OK), nullptr);
  FwDialogBar missing;
  EXPECT_EQ(pack->CreateDialogBar(&missing, frame, 999u, CBRS_TOP, 0xE806), FALSE);
  bar.DestroyWindow();
  frame->DestroyWindow();
  DestroyWindow(owner);
  ui.RunUntilIdle();
  KitToolbarImages::ReleaseShared();
}

}  // namespace chrome_resourcepack_test
