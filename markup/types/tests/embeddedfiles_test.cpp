// The EmbeddedFiles tree editor and the file specification wrapper, on
// documents built in memory and on trees that qpdf and pikepdf wrote,
// with the saved results read back by qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "markup/types/attachment/creader_embeddedfile.h"
#include "markup/types/attachment/creader_nametree.h"
#include "markup/types/tests/attachment_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_nametree.h"

namespace embeddedfiles_test {
namespace {

using attachtest::HavePeers;
using attachtest::ListAttachments;
using attachtest::MakeTree;

std::unique_ptr<CPDF_Document> NewDocument() {
  auto document = CPDF_Document::ConstructNew();
  EXPECT_TRUE(document && document->InitEmpty());
  return document;
}

// A new file specification in the document; its dictionary.
CPDF_Dictionary* NewSpec(CPDF_Document* document) {
  CReader_EmbeddedFileSpec spec;
  EXPECT_NE(spec.Create(document), 0u);
  return spec.GetDict();
}

std::string Utf8(const CKL_WideString& text) { return std::string(text.UTF8Encode()); }

std::vector<std::string> Names(CPDF_Dictionary* root) {
  CKL_WideStringArray names;
  CReader_NameTree(root).Enumerate(names, nullptr);
  std::vector<std::string> out;
  for (KL_INT32 i = 0; i < names.GetSize(); ++i) out.push_back(Utf8(names[i]));
  return out;
}

TEST(ReaderNameTree, KeysAreTheTextStringWidenedBehindAMark) {
  struct Case {
    std::u16string name;
    std::string key;
  } cases[] = {
      {u"", std::string("\xFE\xFF", 2)},
      {u"ab", std::string("\xFE\xFF\0a\0b", 6)},
      // A character outside PDFDocEncoding makes the text string UTF-16,
      // whose bytes (the mark included) are each widened again.
      {u"\u4E2D", std::string("\xFE\xFF\0\xFE\0\xFF\0\x4E\0\x2D", 10)},
  };
  for (const Case& c : cases) {
    CKL_ByteString key = CReader_NameTree::EncodeKey(CKL_WideString(c.name.c_str()));
    EXPECT_EQ(std::string(key, key.GetLength()), c.key);
  }
}

TEST(ReaderEmbeddedFileSpec, ANewSpecificationReadsBackEmpty) {
  auto document = NewDocument();
  CReader_EmbeddedFileSpec spec;
  KL_UINT32 objnum = spec.Create(document.get());
  ASSERT_NE(objnum, 0u);
  EXPECT_TRUE(spec.IsIndirect(document.get()));
  EXPECT_EQ(spec.GetDict()->GetObjNum(), objnum);
  EXPECT_TRUE(spec.GetFileName().IsEmpty());
  EXPECT_TRUE(spec.GetDescription().IsEmpty());
  ASSERT_NE(spec.GetSubtype(), nullptr);
  EXPECT_EQ(std::string(spec.GetSubtype()->GetString()), "text/plain");
  ASSERT_NE(spec.GetStream(), nullptr);
  EXPECT_NE(spec.GetStream()->GetObjNum(), 0u);
  EXPECT_FALSE(spec.GetDict()->HasKey("F"));
  EXPECT_FALSE(spec.GetDict()->HasKey("UF"));
  CReader_EmbeddedFileParams params;
  spec.GetParams(params);
  EXPECT_EQ(params.size, -1);

  CReader_EmbeddedFileSpec unbound;
  EXPECT_FALSE(unbound.IsIndirect(document.get()));
  EXPECT_EQ(unbound.GetStream(), nullptr);
  unbound.SetSubtype("x/y");  // nothing to write to
  EXPECT_FALSE(spec.IsIndirect(nullptr));
}

TEST(ReaderEmbeddedFileSpec, NamesDescriptionAndParamsRoundTrip) {
  auto document = NewDocument();
  CReader_EmbeddedFileSpec spec;
  ASSERT_NE(spec.Create(document.get()), 0u);
  spec.SetFileName("only-f.txt");
  EXPECT_EQ(Utf8(spec.GetFileName()), "only-f.txt");
  spec.SetUnicodeFileName(CKL_WideString(u"r\u00e9sum\u00e9 \u4E2D.txt"));
  EXPECT_EQ(Utf8(spec.GetFileName()), "r\xC3\xA9sum\xC3\xA9 \xE4\xB8\xAD.txt");
  spec.SetDescription(CKL_WideString(u"Quarterly \u00e9"));
  EXPECT_EQ(Utf8(spec.GetDescription()), "Quarterly \xC3\xA9");

  SYSTEMTIME created{2021, 3, 0, 4, 5, 6, 7, 0};
  SYSTEMTIME modified{2024, 12, 0, 31, 23, 59, 58, 0};
  CKL_ByteString sum;
  sum.Load(reinterpret_cast<const uint8_t*>("0123456789abcdef"), 16);
  spec.SetParams(1000, created, modified, sum);
  CPDF_Dictionary* params_dict = spec.GetStream()->GetDict()->GetDict("Params");
  ASSERT_NE(params_dict, nullptr);
  EXPECT_EQ(params_dict->GetObjNum(), 0u);  // direct
  EXPECT_EQ(std::string(params_dict->GetString("ModDate")).substr(0, 16), "D:20241231235958");

  CReader_EmbeddedFileParams params;
  spec.GetParams(params);
  EXPECT_EQ(params.size, 1000);
  EXPECT_EQ(params.creation_time.wYear, 2021);
  EXPECT_EQ(params.creation_time.wSecond, 7);
  EXPECT_EQ(params.modification_time.wMonth, 12);
  EXPECT_EQ(params.modification_time.wDay, 31);
  EXPECT_EQ(params.checksum.GetLength(), 16);

  // Missing keys read as the defaults.
  params_dict->Remove("Size");
  params_dict->Remove("ModDate");
  spec.GetParams(params);
  EXPECT_EQ(params.size, 0);
  EXPECT_NE(params.modification_time.wYear, 2024);
}

TEST(ReaderEmbeddedFiles, TheFirstAttachmentCreatesTheTree) {
  auto document = NewDocument();
  CReader_EmbeddedFiles files(document.get());
  EXPECT_EQ(files.GetRoot(false), nullptr);
  CKL_ArrayTemplate<CPDF_Object*> values;
  EXPECT_FALSE(files.ListValues(values));
  CPDF_Dictionary* spec = NewSpec(document.get());
  EXPECT_FALSE(files.Remove(spec));

  ASSERT_TRUE(files.Add(spec));
  CPDF_Dictionary* catalog = document->GetRoot();
  ASSERT_NE(catalog->GetRawValue("Names"), nullptr);
  EXPECT_EQ(catalog->GetRawValue("Names")->GetType(), CPDF_Object::kReference);
  CPDF_Dictionary* root = files.GetRoot(false);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetObjNum(), 0u);
  EXPECT_EQ(Names(root), std::vector<std::string>{"Untitled Object 1"});
  // Stored as a reference that resolves at once.
  CPDF_Object* stored = CReader_NameTree(root).Lookup(CKL_WideString(u"Untitled Object 1"));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetType(), CPDF_Object::kReference);
  EXPECT_EQ(stored->Resolve(), spec);

  ASSERT_TRUE(files.Remove(spec));
  EXPECT_EQ(root->GetArray("Names")->GetCount(), 0);
  EXPECT_FALSE(files.Remove(spec));
}

TEST(ReaderEmbeddedFiles, GeneratedNamesTakeTheLowestFreeNumberInKeyOrder) {
  auto document = NewDocument();
  CReader_EmbeddedFiles files(document.get());
  CReader_NameTree tree(files.GetRoot(true));
  CPDF_Dictionary* first = NewSpec(document.get());
  CPDF_Dictionary* third = NewSpec(document.get());
  ASSERT_TRUE(tree.Set(CKL_WideString(u"Untitled Object 3"), third, document.get()));
  ASSERT_TRUE(tree.Set(CKL_WideString(u"Untitled Object 1"), first, document.get()));
  ASSERT_TRUE(files.Add(NewSpec(document.get())));
  EXPECT_EQ(
      Names(files.GetRoot(false)),
      (std::vector<std::string>{"Untitled Object 1", "Untitled Object 2", "Untitled Object 3"}));
  // Replacing keeps the place; a direct value is refused.
  ASSERT_TRUE(tree.Set(CKL_WideString(u"Untitled Object 3"), first, document.get()));
  EXPECT_EQ(tree.Lookup(CKL_WideString(u"Untitled Object 3"))->Resolve(), first);
  CPDF_Dictionary* direct = CPDF_Dictionary::Create();
  EXPECT_FALSE(tree.Set(CKL_WideString(u"x"), direct, document.get()));
  direct->Release();
  EXPECT_FALSE(tree.Set(CKL_WideString(u"absent"), nullptr, document.get()));
}

class PeerTrees : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePeers()) GTEST_SKIP() << "qpdf or pikepdf missing";
  }
  pdftest::TempDir dir_;
};

TEST_F(PeerTrees, QpdfAttachmentsListInOrderAndAreRemovedByTheirStoredKeys) {
  std::string src = dir_.Path("src.pdf");
  ASSERT_TRUE(attachtest::MakeQpdfAttachments(dir_, src, {"zeta.txt", "alpha.txt", "mid.txt"}));
  auto parser = pdftest::Open(src);
  ASSERT_TRUE(parser);
  CPDF_Document* document = parser->GetDocument();
  CReader_EmbeddedFiles files(document);
  CKL_ArrayTemplate<CPDF_Object*> values;
  ASSERT_TRUE(files.ListValues(values));
  std::vector<std::string> listed = ListAttachments(src);
  ASSERT_EQ(static_cast<size_t>(values.GetSize()), listed.size());
  for (KL_INT32 i = 0; i < values.GetSize(); ++i) {
    CReader_EmbeddedFileSpec spec(values[i]->Resolve()->AsDictionary());
    EXPECT_EQ(Utf8(spec.GetFileName()), listed[i]);
  }
  // qpdf stores plain PDFDocEncoding keys: the tree is looked up in them.
  EXPECT_EQ(CReader_NameTree(files.GetRoot(false)).Lookup(CKL_WideString(u"mid.txt")), values[1]);

  CPDF_Dictionary* mid = values[1]->Resolve()->AsDictionary();
  ASSERT_TRUE(files.Remove(mid));
  EXPECT_FALSE(files.Remove(NewSpec(document)));
  std::string out = dir_.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(document, out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  std::vector<std::string> expected = listed;
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(ListAttachments(out), expected);
}

TEST_F(PeerTrees, AThreeLevelTreeIsDescendedAndItsLimitsWiden) {
  std::string src = dir_.Path("deep3.pdf");
  ASSERT_TRUE(MakeTree("deep3", src));
  auto parser = pdftest::Open(src);
  ASSERT_TRUE(parser);
  CPDF_Document* document = parser->GetDocument();
  CReader_EmbeddedFiles files(document);
  EXPECT_EQ(Names(files.GetRoot(false)),
            (std::vector<std::string>{"a1", "a2", "a3", "a4", "a5", "a6"}));
  CPDF_Dictionary* spec = NewSpec(document);
  ASSERT_TRUE(files.Add(spec));
  CReader_NameTree tree(files.GetRoot(false));
  EXPECT_EQ(tree.Lookup(CKL_WideString(u"Untitled Object 1"))->Resolve(), spec);
  // The key is plain like the tree's and sorts before "a1": the first leaf
  // and its parent lower their limits, the right half keeps its own.
  CPDF_Array* kids = files.GetRoot(false)->GetArray("Kids");
  CPDF_Dictionary* left = kids->GetDict(0);
  EXPECT_EQ(std::string(left->GetArray("Limits")->GetString(0)), "Untitled Object 1");
  EXPECT_EQ(std::string(left->GetArray("Kids")->GetDict(0)->GetArray("Limits")->GetString(0)),
            "Untitled Object 1");
  EXPECT_EQ(std::string(left->GetArray("Limits")->GetString(1)), "a3");
  CPDF_Dictionary* right = kids->GetDict(1);
  EXPECT_EQ(std::string(right->GetArray("Limits")->GetString(0)), "a4");
  EXPECT_EQ(std::string(right->GetArray("Limits")->GetString(1)), "a6");

  std::string out = dir_.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(document, out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  std::vector<std::string> listed = ListAttachments(out);
  EXPECT_EQ(listed.size(), 7u);
}

// Another producer's keys are plain PDFDocEncoding. A generated name that
// one of them decodes to made a second key of the same name, and the peers
// then listed only one of the two attachments.
TEST_F(PeerTrees, AGeneratedNameIsNoNameAPeerKeyAlreadyHas) {
  // The helper leaves its blank page behind as blank.pdf.
  ASSERT_TRUE(attachtest::MakeQpdfAttachments(dir_, dir_.Path("none.pdf"), {}));
  const std::string blank = dir_.Path("blank.pdf");
  std::ofstream(dir_.Path("one.txt")) << "one";
  std::ofstream(dir_.Path("three.txt")) << "three";
  std::string src = dir_.Path("src.pdf");
  int status = -1;
  pdftest::Shell("cd " + pdftest::Quote(dir_.Path("")) + " && qpdf " + pdftest::Quote(blank) +
                     " --add-attachment one.txt '--key=Untitled Object 1' --"
                     " --add-attachment three.txt '--key=Untitled Object 3' -- " +
                     pdftest::Quote(src),
                 &status);
  ASSERT_EQ(status, 0);
  auto parser = pdftest::Open(src);
  ASSERT_TRUE(parser);
  CPDF_Document* document = parser->GetDocument();
  CReader_EmbeddedFiles files(document);
  CPDF_Dictionary* spec = NewSpec(document);
  ASSERT_TRUE(files.Add(spec));
  ASSERT_TRUE(files.Add(NewSpec(document)));
  EXPECT_EQ(CReader_NameTree(files.GetRoot(false))
                .Lookup(CKL_WideString(u"Untitled Object 2"))
                ->Resolve(),
            spec);
  std::string out = dir_.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(document, out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  EXPECT_EQ(ListAttachments(out),
            (std::vector<std::string>{"Untitled Object 1", "Untitled Object 2", "Untitled Object 3",
                                      "Untitled Object 4"}));
}

// Peers write plain PDFDocEncoding keys and keep them in text order. A key
// added in the marked form sorts after all of them by bytes, which is not
// where text order puts it, and the peers' searches then missed the older
// attachments by name.
TEST_F(PeerTrees, AfterAnAddPeersStillFindEveryAttachmentByName) {
  struct Case {
    const char* source;
    std::vector<std::string> files;  // attached by qpdf, else a pikepdf tree
  } cases[] = {
      {"qpdf", {"report.txt", "zeta.txt", "alpha.txt", "Mid.txt"}},
      {"deep3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    std::string src = dir_.Path(std::string(c.source) + ".pdf");
    if (c.files.empty()) {
      ASSERT_TRUE(MakeTree(c.source, src));
    } else {
      ASSERT_TRUE(attachtest::MakeQpdfAttachments(dir_, src, c.files));
    }
    auto parser = pdftest::Open(src);
    ASSERT_TRUE(parser);
    CPDF_Document* document = parser->GetDocument();
    CReader_EmbeddedFiles files(document);
    for (int i = 0; i < 2; ++i) {
      CPDF_Dictionary* spec = NewSpec(document);
      KL_BYTE data[] = {'n', 'e', 'w'};
      ASSERT_TRUE(CReader_EmbeddedFileSpec(spec).GetStream()->ReplaceData(data, 3, false, false));
      ASSERT_TRUE(files.Add(spec));
    }
    std::vector<std::string> names = Names(files.GetRoot(false));
    ASSERT_EQ(names.size(), ListAttachments(src).size() + 2);
    CReader_NameTree tree(files.GetRoot(false));
    for (const std::string& name : names) {
      EXPECT_NE(tree.Lookup(CKL_WideString::FromUTF8(name.c_str())), nullptr) << name;
    }
    std::string out = dir_.Path(std::string(c.source) + "-out.pdf");
    ASSERT_TRUE(pdftest::Save(document, out));
    EXPECT_TRUE(pdftest::QpdfCheck(out));
    std::vector<std::string> listed = ListAttachments(out);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(listed, sorted);
    for (const std::string& name : names) {
      int status = -1;
      pdftest::Shell("qpdf " + pdftest::Quote("--show-attachment=" + name) + " " +
                         pdftest::Quote(out) + " >/dev/null 2>&1",
                     &status);
      EXPECT_EQ(status, 0) << "qpdf misses " << name;
    }
    std::string found = pdftest::Shell(PAGORY_PYTHON
                                       " -c 'import pikepdf, sys; pdf = pikepdf.open(sys.argv[1]); "
                                       "print(sum(k in pdf.attachments for k in sys.argv[2:]))' " +
                                       pdftest::Quote(out) + [&] {
                                         std::string args;
                                         for (const std::string& name : names)
                                           args += " " + pdftest::Quote(name);
                                         return args;
                                       }());
    EXPECT_EQ(found, std::to_string(names.size()) + "\n");
    std::string detached = pdftest::Shell("pdfdetach -list " + pdftest::Quote(out));
    EXPECT_EQ(detached.rfind(std::to_string(names.size()) + " embedded files", 0), 0u) << detached;
  }
}

// Trees that lead back to themselves, go too deep or hold junk: every walk
// ends, and nothing it cannot reach soundly is changed.
TEST_F(PeerTrees, HostileTreesEndAndChangeNothingUnreachable) {
  struct Case {
    const char* kind;
    std::vector<std::string> names;
    bool add;  // whether Add can find a leaf for the new name
  } cases[] = {
      {"cycle", {"m"}, false},    {"rootkid", {"b"}, false}, {"deep40", {}, false},
      {"onelimit", {"c"}, false}, {"nondict", {"d"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string src = dir_.Path(std::string(c.kind) + ".pdf");
    ASSERT_TRUE(MakeTree(c.kind, src));
    auto parser = pdftest::Open(src);
    ASSERT_TRUE(parser);
    CPDF_Document* document = parser->GetDocument();
    CReader_EmbeddedFiles files(document);
    CPDF_Dictionary* root = files.GetRoot(false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Names(root), c.names);
    CKL_ArrayTemplate<CPDF_Object*> values;
    EXPECT_TRUE(files.ListValues(values));
    CPDF_Dictionary* spec = NewSpec(document);
    EXPECT_EQ(files.Add(spec), c.add);
    EXPECT_EQ(files.Remove(spec), c.add);
    EXPECT_EQ(Names(root), c.names);
    EXPECT_EQ(CReader_NameTree(root).Lookup(CKL_WideString(u"zz")), nullptr);
    CKL_ArrayTemplate<CPDF_Dictionary*> path;
    CReader_NameTree(root).FindPath(CKL_WideString(u"a"), path);
    EXPECT_LE(path.GetSize(), kPDF_NameTreeMaxDepth + 1);
  }
}

}  // namespace
}  // namespace embeddedfiles_test
