// Name trees and attachments against peer readers: the keys pdfprobe lists
// against pikepdf's order, named destinations against pikepdf and Poppler,
// trees written by SetValue and saved against qpdf --check and pikepdf, and
// attachments listed, saved and added by pdfprobe against qpdf and
// pdfdetach.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_textstring.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_nametree.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace nametree_tools_test {
namespace {

using interactive_test::OpenedPdf;
using pdf_test::RunTool;
using pdf_test::TempDir;

const std::string kProbe = PAGORY_BIN_DIR "/pdfprobe";
const std::string kPeers = PAGORY_PYTHON " " PAGORY_TEST_DATA "/../nametree_peers.py";
const std::string kSeeds = PAGORY_TEST_DATA "/nametree_seeds/";

// Asked once per program: a Python start with these modules costs a
// good part of a second of CPU time.
bool HavePeers() {
  static const bool have = std::system(PAGORY_PYTHON " -c 'import pikepdf, gi' 2>/dev/null") == 0 &&
                           pdf_test::HaveQpdf() &&
                           std::system("command -v pdfdetach >/dev/null 2>&1") == 0;
  return have;
}

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return out + "'";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string RunOk(const std::string& command, int expected = 0) {
  int status = -1;
  std::string out = RunTool(command + " 2>/dev/null", &status);
  EXPECT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), expected) << command;
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CKL_WideString W(const std::string& utf8) {
  return CKL_WideString::FromUTF8(utf8.data(), static_cast<int>(utf8.size()));
}

// The keys of "name I: KEY = TYPE" lines.
std::vector<std::string> ProbeKeys(const std::string& file, const std::string& category) {
  std::vector<std::string> keys;
  for (const std::string& line : Lines(RunOk(kProbe + " names " + Quote(file) + " " + category))) {
    const size_t colon = line.find(": ");
    const size_t equals = line.rfind(" = ");
    keys.push_back(line.substr(colon + 2, equals - colon - 2));
  }
  return keys;
}

class NameTreeTools : public pdf_test::CodecRegistrySuite<NameTreeTools> {
 protected:
  void SetUp() override {
    if (!HavePeers()) GTEST_SKIP() << "pikepdf, Poppler's glib binding, qpdf or pdfdetach missing";
  }
  TempDir dir_{"pagory-nametree"};
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
};

TEST_F(NameTreeTools, KeysInPikepdfOrder) {
  const std::string big = Path("dests2000.pdf");
  RunOk(kPeers + " make-dests " + big + " 2000");
  for (const std::string& file :
       {kSeeds + "flat.pdf", kSeeds + "two_leaves.pdf", kSeeds + "utf16_keys.pdf", big}) {
    std::vector<std::string> probe = ProbeKeys(file, "Dests");
    EXPECT_EQ(probe, Lines(RunOk(kPeers + " keys " + file + " Dests"))) << file;
    EXPECT_FALSE(probe.empty()) << file;
  }
  EXPECT_EQ(ProbeKeys(big, "Dests").size(), 2000u);
}

TEST_F(NameTreeTools, NamedDestinationsResolveToPeerPages) {
  const std::string big = Path("dests.pdf");
  RunOk(kPeers + " make-dests " + big + " 2000");
  auto pdf = OpenedPdf::FromBytes(ReadFile(big));
  CPDF_Document* document = pdf->document();
  ASSERT_TRUE(document);
  CPDF_NameTree tree(document, "Dests");
  int checked = 0;
  int by_poppler = 0;
  for (const std::string& line : Lines(RunOk(kPeers + " dest-pages " + big))) {
    std::istringstream fields(line);
    std::string key, page, poppler;
    std::getline(fields, key, '\t');
    std::getline(fields, page, '\t');
    std::getline(fields, poppler, '\t');
    CKL_WideString wide = W(key);
    CKL_ByteString bytes;
    PDF_WideToTextString(bytes, static_cast<const char16_t*>(wide), wide.GetLength());
    CPDF_Array* dest = tree.LookupNamedDest(document, bytes);
    ASSERT_TRUE(dest) << key;
    const CPDF_Object* target = dest->GetRawValue(0);
    ASSERT_TRUE(target && target->IsReference()) << key;
    const int index = document->IndexOfPage(target->AsReference()->GetRefObjNum());
    EXPECT_EQ(std::to_string(index), page) << key;
    if (poppler != "-") {
      EXPECT_EQ(std::to_string(index), poppler) << key;
      ++by_poppler;
    }
    ++checked;
  }
  EXPECT_EQ(checked, 2000);
  EXPECT_EQ(by_poppler, 1000);
}

// Stores 500 keys in random order, saves, and checks the file with qpdf and
// the tree with pikepdf: every key with its value, in sorted order.
void InsertAndCheck(CPDF_Document* document, const std::string& out, const std::string& peers,
                    int existing) {
  std::vector<int> numbers(500);
  for (int i = 0; i < 500; ++i) numbers[i] = i;
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(58));
  CPDF_NameTree tree(document, "Dests");
  for (int n : numbers) {
    char key[16];
    std::snprintf(key, sizeof(key), n % 3 ? "n%04d" : "\xc3\xa9%04d", n);
    ASSERT_GE(tree.SetValue(document, "Dests", W(key), CPDF_Number::Create(n)), 0) << key;
  }
  EXPECT_EQ(CPDF_NameTree(document, "Dests").GetCount(), existing + 500);
  {
    CPDF_FileWriter writer(document);
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(out.data(), out.size()), 0));
  }
  int status = -1;
  RunTool("qpdf --check " + out + " >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 0);
  std::map<std::string, int> added;
  std::vector<std::string> keys;
  for (const std::string& line : Lines(RunOk(peers + " keys " + out + " Dests")))
    keys.push_back(line);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(keys.size(), static_cast<size_t>(existing + 500));
  std::vector<std::string> values = Lines(RunOk(peers + " values " + out + " Dests"));
  int found = 0;
  for (const std::string& line : values) {
    const size_t tab = line.find('\t');
    const std::string key = line.substr(0, tab);
    if (key[0] == 'n' || key.compare(0, 2, "\xc3\xa9") == 0) {
      const int n = std::stoi(line.substr(tab + 1));
      char expected[16];
      std::snprintf(expected, sizeof(expected), n % 3 ? "n%04d" : "\xc3\xa9%04d", n);
      EXPECT_EQ(key, expected);
      ++found;
    }
  }
  EXPECT_EQ(found, 500);
}

TEST_F(NameTreeTools, SetValueTreesReadByPeers) {
  auto empty = CPDF_Document::ConstructNew();
  ASSERT_TRUE(empty && empty->InitEmpty());
  InsertAndCheck(empty.get(), Path("empty500.pdf"), kPeers, 0);

  const std::string base = Path("pikepdf.pdf");
  RunOk(kPeers + " make-dests " + base + " 2000");
  auto pdf = OpenedPdf::FromBytes(ReadFile(base));
  ASSERT_TRUE(pdf->document());
  InsertAndCheck(pdf->document(), Path("pikepdf500.pdf"), kPeers, 2000);
}

TEST_F(NameTreeTools, AttachmentsAgreeWithQpdfAndPdfdetach) {
  std::string random(100 * 1024, '\0');
  std::mt19937 generator(58);
  for (char& ch : random) ch = static_cast<char>(generator());
  struct Data {
    std::string key, file, bytes;
  } data[] = {{"empty", "empty.bin", ""},
              {"one", "one.bin", "x"},
              {"random", "random.bin", random},
              {"caf\xc3\xa9", "caf\xc3\xa9.txt", "non-ASCII name"}};
  std::string add;
  for (const Data& d : data) {
    std::ofstream(Path(d.file), std::ios::binary) << d.bytes;
    add += " --add-attachment " + Quote(Path(d.file)) + " --key=" + Quote(d.key) + " --";
  }
  for (int i = 0; i < 40; ++i) {
    const std::string file = "many" + std::to_string(i) + ".txt";
    std::ofstream(Path(file)) << "attachment " << i;
    add += " --add-attachment " + Path(file) + " --key=m" + std::to_string(100 + i) + " --";
  }
  const std::string compressed = Path("attached.pdf");
  const std::string plain = Path("attached-plain.pdf");
  RunOk("qpdf --empty" + add + " " + compressed);
  RunOk("qpdf --compress-streams=n --decode-level=generalized " + compressed + " " + plain);
  for (const std::string& file : {compressed, plain}) {
    SCOPED_TRACE(file);
    std::vector<std::string> qpdf_keys;
    for (const std::string& line : Lines(RunOk("qpdf --list-attachments " + file)))
      qpdf_keys.push_back(line.substr(0, line.find(" -> ")));
    std::vector<std::string> probe_keys;
    for (const std::string& line : Lines(RunOk(kProbe + " attachments " + file))) {
      const size_t colon = line.find(": ");
      probe_keys.push_back(line.substr(colon + 2, line.find(" name ") - colon - 2));
    }
    EXPECT_EQ(probe_keys, qpdf_keys);
    ASSERT_EQ(probe_keys.size(), 44u);

    const std::string saved = Path("saved");
    const std::string detached = Path("detached");
    std::filesystem::remove_all(saved);
    std::filesystem::remove_all(detached);
    std::filesystem::create_directory(saved);
    std::filesystem::create_directory(detached);
    RunOk(kProbe + " attachments --save " + saved + " " + file);
    RunOk("pdfdetach -saveall -o " + detached + " " + file);
    for (const Data& d : data) {
      const std::string bytes = ReadFile(saved + "/" + d.file);
      EXPECT_EQ(bytes, d.bytes) << d.key;
      EXPECT_EQ(bytes, RunOk("qpdf --show-attachment=" + Quote(d.key) + " " + file)) << d.key;
      EXPECT_EQ(bytes, ReadFile(detached + "/" + d.file)) << d.key;
    }
    EXPECT_EQ(ReadFile(saved + "/many7.txt"), "attachment 7");
  }
}

TEST_F(NameTreeTools, AttachMakesAnAttachmentPeersRead) {
  const std::string data = Path("report data.bin");
  std::ofstream(data, std::ios::binary) << std::string("\0\1\2 attached\n", 13);
  const std::string base = Path("base.pdf");
  RunOk("qpdf --empty " + base);
  const std::string out = Path("out.pdf");
  RunOk(kProbe + " attach " + base + " " + Quote(data) + " " + out);
  int status = -1;
  RunTool("qpdf --check " + out + " >/dev/null 2>&1", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunOk("qpdf --list-attachments " + out).substr(0, 18), "report data.bin ->");
  EXPECT_EQ(RunOk("qpdf --show-attachment='report data.bin' " + out), ReadFile(data));
  const std::string detached = Path("detached");
  std::filesystem::create_directory(detached);
  RunOk("pdfdetach -saveall -o " + detached + " " + out);
  EXPECT_EQ(ReadFile(detached + "/report data.bin"), ReadFile(data));

  RunOk(kProbe + " attach " + base + " " + Path("missing") + " " + out, 6);
  RunOk(kProbe + " attach " + base + " " + Quote(data) + " " + Path("no/such/dir/out.pdf"), 7);
}

TEST_F(NameTreeTools, SavedNamesStayInsideTheFolder) {
  const std::string saved = Path("inside");
  std::filesystem::create_directory(saved);
  RunOk(kProbe + " attachments --save " + saved + " " + kSeeds + "attachments.pdf");
  // "..\up\two.bin" is read as ../up/two.bin and saved as two.bin.
  EXPECT_EQ(ReadFile(saved + "/two.bin"), "ABCD");
  EXPECT_EQ(ReadFile(saved + "/one.txt"), "abc");
  EXPECT_EQ(ReadFile(saved + "/f"), "abc");
  EXPECT_FALSE(std::filesystem::exists(Path("up")));
  EXPECT_EQ(RunOk(kProbe + " attachments " + kSeeds + "attachments.pdf"),
            "attachment 0: one name one.txt size 3\n"
            "attachment 1: two name ../up/two.bin size 4\n"
            "attachment 2: url name http://x size -\n"
            "attachment 3: unix name /usr/f size 3\n");
  RunOk(kProbe + " attachments --save " + Path("no/such") + " " + kSeeds + "attachments.pdf", 7);
  EXPECT_EQ(RunOk(kProbe + " names " + kSeeds + "attachments.pdf EmbeddedFiles two"),
            "name 1: two = dictionary 7 0 R\n");
  RunOk(kProbe + " names " + kSeeds + "attachments.pdf EmbeddedFiles three", 6);
}

}  // namespace
}  // namespace nametree_tools_test
