// Font mapping, enumeration and font data against the peers: fc-match for
// every alias, fontTools' OS/2 fields for the enumerated character sets and
// signatures, fontTools' raw tables and collection offsets for
// GetFontData, and fontTools' own extraction of a collection member for the
// fonts folder's msyh.ttf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/font_mapper.h"
#include "platform/gdi/internal/font_face.h"
#include "platform/gdi/tests/gdi_font_fixture.h"
#include "platform/gdi/tests/gdi_test_util.h"

namespace gdi_font_peer_test {

namespace {

using gdi_test::Canvas;
using gdi_test::FontTest;
using gdi_test::RunCommand;
using plat::gdi::font_face_detail::Utf8;

std::vector<uint8_t> ReadAll(const std::string& path) { return gdi_test::ReadFileBytes(path); }

uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return static_cast<uint32_t>(d[at] << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3]);
}

std::vector<uint8_t> FontData(HDC dc, DWORD table) {
  const DWORD n = GetFontData(dc, table, 0, nullptr, 0);
  if (n == GDI_ERROR) return {};
  std::vector<uint8_t> out(n);
  if (n) {
    EXPECT_EQ(GetFontData(dc, table, 0, out.data(), n), n);
  }
  return out;
}

class FontPeers : public FontTest {
 protected:
  void SetUp() override {
    FontTest::SetUp();
    if (!IsSkipped() &&
        std::system("fc-match --version >/dev/null 2>&1 && " PAGORY_PYTHON " -c 'import fontTools' "
                    "2>/dev/null") != 0)
      GTEST_SKIP() << "fc-match or python3-fonttools is missing";
  }
};

// Every alias in each style realises the face fc-match picks for its
// family: the font data is that file's (or that collection member's).
TEST_F(FontPeers, AliasesRealiseTheFacesFcMatchPicks) {
  size_t count = 0;
  const plat::FontAlias* aliases = plat::FontMapper::Aliases(&count);
  ASSERT_GT(count, 20u);
  struct Style {
    int weight;
    bool italic;
    const char* fc;
  } styles[] = {{FW_NORMAL, false, "weight=80:slant=0"},
                {FW_BOLD, false, "weight=200:slant=0"},
                {FW_NORMAL, true, "weight=80:slant=100"},
                {FW_BOLD, true, "weight=200:slant=100"}};
  // Most aliases share a family: fc-match answers each pattern once.
  auto pattern = [](const plat::FontAlias& a, const Style& s) {
    return std::string(a.family) + ":" + s.fc + ":outline=true";
  };
  std::map<std::string, std::string> answer;
  std::vector<std::string> asked;
  std::string script;
  for (size_t i = 0; i < count; ++i)
    for (const Style& s : styles)
      if (answer.emplace(pattern(aliases[i], s), "").second) {
        asked.push_back(pattern(aliases[i], s));
        script += "fc-match -f '%{file}:%{index}\\n' '" + asked.back() + "'; ";
      }
  std::istringstream answers(RunCommand(script));
  for (const std::string& p : asked) ASSERT_TRUE(std::getline(answers, answer[p])) << p;
  Canvas cv(4, 4);
  std::map<std::string, std::vector<uint8_t>> files;
  for (size_t i = 0; i < count; ++i)
    for (const Style& s : styles) {
      const std::string& line = answer[pattern(aliases[i], s)];
      SCOPED_TRACE(Utf8(aliases[i].windows_name) + " " + s.fc + " -> " + line);
      const auto colon = line.rfind(':');
      const std::string path = line.substr(0, colon);
      const int index = std::stoi(line.substr(colon + 1));
      if (!files.count(path)) files[path] = ReadAll(path);
      const auto& file = files[path];
      ASSERT_GT(file.size(), 12u);
      size_t member = 0;
      if (Be32(file, 0) == 0x74746366) member = Be32(file, 12 + 4 * static_cast<size_t>(index));
      std::u16string name(aliases[i].windows_name);
      LOGFONTW lf = Record(name.c_str(), -12, s.weight);
      lf.lfItalic = s.italic;
      HFONT f = FontOf(lf);
      SelectObject(cv.dc, f);
      const DWORD size = GetFontData(cv.dc, 0, 0, nullptr, 0);
      ASSERT_EQ(size, file.size() - member);
      // The offset table and table directory identify the face.
      std::vector<uint8_t> head(std::min<size_t>(size, 1024));
      GetFontData(cv.dc, 0, 0, head.data(), static_cast<DWORD>(head.size()));
      EXPECT_EQ(std::memcmp(head.data(), file.data() + member, head.size()), 0);
      SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
      DeleteObject(f);
    }
}

const char* const kTablesScript = R"PY(
import sys, os
from fontTools.ttLib import TTFont
from fontTools.ttLib.sfnt import readTTCHeader
path, number, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
with open(path, 'rb') as f:
    if f.read(4) == b'ttcf':
        f.seek(0)
        print('member', readTTCHeader(f).offsetTable[number])
    else:
        print('member', 0)
font = TTFont(path, fontNumber=number, lazy=True)
for tag in font.reader.keys():
    name = ''.join('%02x' % b for b in tag.encode('latin-1'))
    with open(os.path.join(out, name), 'wb') as t:
        t.write(font.reader[tag])
    print('table', name, len(font.reader[tag]))
)PY";

// Every table answers fontTools' raw bytes; table 0 is the member's slice
// at the offset fontTools reads from the collection header.
TEST_F(FontPeers, EveryTableIsFontToolsRawData) {
  struct Case {
    const char16_t* face;
    const char* file;
    int number;
  } cases[] = {
      {u"Liberation Sans", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", 0},
      {u"Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
      {u"Noto Sans CJK KR", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 1},
  };
  char tmpl[] = "/tmp/gdi_tables_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir(tmpl);
  std::ofstream(dir + "/t.py") << kTablesScript;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    std::istringstream in(RunCommand(PAGORY_PYTHON " " + dir + "/t.py " + k.file + " " +
                                     std::to_string(k.number) + " " + dir));
    Canvas cv(4, 4);
    HFONT f = Font(k.face, -12);
    SelectObject(cv.dc, f);
    const auto file = ReadAll(k.file);
    int tables = 0;
    for (std::string word; in >> word;) {
      if (word == "member") {
        size_t member;
        in >> member;
        EXPECT_EQ(FontData(cv.dc, 0).size(), file.size() - member);
        continue;
      }
      std::string hex;
      size_t length;
      in >> hex >> length;
      char tag[4];
      for (int i = 0; i < 4; ++i)
        tag[i] = static_cast<char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
      DWORD t;
      std::memcpy(&t, tag, 4);
      SCOPED_TRACE(std::string(tag, 4));
      const auto ours = FontData(cv.dc, t);
      ASSERT_EQ(ours.size(), length);
      EXPECT_TRUE(ours == ReadAll(dir + "/" + hex));
      // Past the end of the table: GDI_ERROR.
      uint8_t b;
      EXPECT_EQ(GetFontData(cv.dc, t, static_cast<DWORD>(length) + 1, &b, 1), GDI_ERROR);
      ++tables;
    }
    EXPECT_GT(tables, 8);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
  }
  std::system(("rm -rf " + dir).c_str());
}

const char* const kEnumScript = R"PY(
import subprocess
from fontTools.ttLib import TTFont
out = subprocess.run(['fc-list', '--format', '%{family[0]}\t%{file}\t%{index}\t%{fontformat}\n',
                      ':outline=true'], capture_output=True, text=True).stdout
first = {}
for line in out.splitlines():
    fam, path, index, fmt = line.split('\t')
    if fmt not in ('TrueType', 'CFF') or fam.startswith('@'):
        continue
    key = (path, int(index))
    if fam not in first or key < first[fam]:
        first[fam] = key
for fam, (path, index) in sorted(first.items()):
    os2 = TTFont(path, fontNumber=index, lazy=True)['OS/2']
    if os2.version < 1:
        continue
    print('%s\t%d %d %d %d %d %d' % (fam, os2.ulCodePageRange1, os2.ulCodePageRange2,
                                    os2.ulUnicodeRange1, os2.ulUnicodeRange2,
                                    os2.ulUnicodeRange3, os2.ulUnicodeRange4))
)PY";

struct EnumRecord {
  std::set<int> charsets;
  FONTSIGNATURE sig{};
};

int CollectFamilies(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM p) {
  auto* seen = reinterpret_cast<std::map<std::u16string, EnumRecord>*>(p);
  auto& r = (*seen)[lf->lfFaceName];
  r.charsets.insert(lf->lfCharSet);
  r.sig = reinterpret_cast<const NEWTEXTMETRICEXW*>(tm)->ntmFontSig;
  return 1;
}

// The character sets of each family are Windows' table applied to the
// OS/2 code-page bits; the signature is the OS/2 range fields.
TEST_F(FontPeers, EnumeratedCharsetsAndSignaturesFollowOs2) {
  const std::string script = testing::TempDir() + "/gdi_enum.py";
  std::ofstream(script) << kEnumScript;
  std::istringstream in(RunCommand(PAGORY_PYTHON " " + script));
  std::map<std::u16string, EnumRecord> seen;
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &lf, CollectFamilies, reinterpret_cast<LPARAM>(&seen), 0);
  DeleteDC(dc);
  // Code-page bit -> character set.
  const std::pair<int, int> kBits[] = {
      {0, 0},   {1, 238},  {2, 204},  {3, 161},  {4, 162},  {5, 177},  {6, 178},  {7, 186},
      {8, 163}, {16, 222}, {17, 128}, {18, 134}, {19, 129}, {20, 136}, {21, 130}, {31, 2}};
  int families = 0;
  for (std::string line; std::getline(in, line);) {
    const auto tab = line.find('\t');
    const std::string fam = line.substr(0, tab);
    std::istringstream nums(line.substr(tab + 1));
    uint64_t cp1, cp2, u[4];
    nums >> cp1 >> cp2 >> u[0] >> u[1] >> u[2] >> u[3];
    std::u16string wide(fam.begin(), fam.end());
    SCOPED_TRACE(fam);
    ASSERT_TRUE(seen.count(wide));
    const EnumRecord& r = seen[wide];
    std::set<int> want;
    for (auto [bit, cs] : kBits)
      if (cp1 >> bit & 1) want.insert(cs);
    if (want.empty()) continue;  // charsets then come from language coverage
    EXPECT_EQ(r.charsets, want);
    EXPECT_EQ(r.sig.fsCsb[0], static_cast<DWORD>(cp1));
    EXPECT_EQ(r.sig.fsCsb[1], static_cast<DWORD>(cp2));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r.sig.fsUsb[i], static_cast<DWORD>(u[i]));
    ++families;
  }
  EXPECT_GT(families, 20);
}

const char* const kMemberScript = R"PY(
import sys
from fontTools.ttLib import TTCollection, TTFont
coll = TTCollection(sys.argv[1], lazy=True)
member = [f for f in coll.fonts if f['name'].getDebugName(1) == 'Noto Sans CJK SC'][0]
member.recalcTimestamp = False
member.save(sys.argv[2])
)PY";

// msyh.ttf: the Noto Sans CJK SC member alone, table for table as
// fontTools writes it (head's whole-file checksum aside).
TEST_F(FontPeers, YaheiTablesAreTheMemberAsFontToolsWritesIt) {
  const std::string home = testing::TempDir() + "/gdi-xdg-peer";
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  const std::u16string folder = plat::FontsFolder();
  unsetenv("XDG_DATA_HOME");
  ASSERT_FALSE(folder.empty());
  const std::string ours_path = std::string(folder.begin(), folder.end()) + "/msyh.ttf";
  const std::string script = testing::TempDir() + "/gdi_member.py";
  const std::string theirs_path = testing::TempDir() + "/member.ttf";
  std::ofstream(script) << kMemberScript;
  ASSERT_EQ(std::system((PAGORY_PYTHON " " + script +
                         " /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc " + theirs_path)
                            .c_str()),
            0);
  const auto ours = ReadAll(ours_path), theirs = ReadAll(theirs_path);
  auto tables = [](const std::vector<uint8_t>& d) {
    std::map<std::string, std::vector<uint8_t>> out;
    const size_t n = static_cast<size_t>(d[4] << 8 | d[5]);
    for (size_t i = 0; i < n; ++i) {
      const size_t rec = 12 + 16 * i;
      const std::string tag(reinterpret_cast<const char*>(&d[rec]), 4);
      const size_t off = Be32(d, rec + 8), len = Be32(d, rec + 12);
      out[tag].assign(d.begin() + static_cast<ptrdiff_t>(off),
                      d.begin() + static_cast<ptrdiff_t>(off + len));
    }
    return out;
  };
  auto a = tables(ours), b = tables(theirs);
  ASSERT_EQ(a.size(), b.size());
  for (auto* t : {&a, &b})
    if (t->count("head") && (*t)["head"].size() >= 12) std::memset((*t)["head"].data() + 8, 0, 4);
  for (const auto& [tag, data] : b) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(a.count(tag));
    EXPECT_TRUE(a[tag] == data);
  }
}

}  // namespace

}  // namespace gdi_font_peer_test
