#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "annot/annots/creader_annotserializer.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/annots/creader_clipboard.h"
#include "annot/annots/reader_base64.h"
#include "annot/tests/clipboard_holder.h"
#include "app/objects/tests/pdf_test_util.h"
#include "base/ckl_widestring.h"
#include "base/ckl_xmlelement.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win_clipboard.h"

namespace clipboard_test {

namespace {

std::string Data(const std::string& name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

std::string Str(const CKL_ByteString& bytes) { return std::string(bytes, bytes.GetLength()); }
std::string Utf8(const CKL_WideString& text) { return Str(text.UTF8Encode()); }

std::string Attr(const CKL_XMLElement* element, const char* name) {
  return element ? Utf8(element->GetAttrString(name)) : std::string("<none>");
}

CKL_XMLElement* Child(const CKL_XMLElement* element, const std::string& tag) {
  for (KL_INT32 i = 0; element && i < element->CountChildren(); ++i) {
    CKL_XMLElement* child = element->GetElement(i);
    if (child && Str(child->GetTagName()) == tag) return child;
  }
  return nullptr;
}

std::vector<std::string> Tags(const CKL_XMLElement* element) {
  std::vector<std::string> tags;
  for (KL_INT32 i = 0; element && i < element->CountChildren(); ++i)
    if (CKL_XMLElement* child = element->GetElement(i)) tags.push_back(Str(child->GetTagName()));
  return tags;
}

std::string RawData(const CPDF_Stream* stream) {
  CPDF_StreamAccessor accessor;
  if (!stream || !accessor.Load(stream, true)) return "<none>";
  return std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize());
}

std::string Patterned(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

// clip.pdf with the two large streams added under "Small" and "Big".
struct ClipFile {
  ClipFile() : parser(pdftest::Open(Data("clip.pdf"))) {
    EXPECT_TRUE(parser);
    CPDF_Document* document = parser->GetDocument();
    CPDF_Array* annots = document->PageDictAt(0)->GetArray("Annots");
    square = annots->GetDict(0);
    text = annots->GetDict(1);
    widget = annots->GetDict(2);
    AddStream("Small", Patterned(kClipInlineStreamLimit), true);
    AddStream("Big", std::string(kClipInlineStreamLimit + 1, 'B'), false);
  }
  void AddStream(const char* key, const std::string& bytes, bool filtered) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    if (filtered) dict->PutName("Filter", "FlateDecode");
    CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, nullptr);
    stream->ResetWithData(reinterpret_cast<const KL_BYTE*>(bytes.data()), bytes.size(), dict);
    CPDF_IndirectObjectTable* table = parser->GetDocument()->GetObjectTable();
    square->PutReference(key, table, table->AddObject(stream));
  }
  ~ClipFile() {
    for (const std::string& path : files) unlink(path.c_str());
  }
  std::unique_ptr<CKL_XMLElement> Export(CPDF_Dictionary* dict) {
    auto element = std::make_unique<CKL_XMLElement>("Annot");
    CReader_AnnotSerializer serializer(parser->GetDocument());
    EXPECT_TRUE(serializer.ExportAnnotDict(dict, element.get()));
    NoteFiles(element.get());
    return element;
  }
  // The stream files an export made, removed with the fixture.
  void NoteFiles(const CKL_XMLElement* element) {
    if (Str(element->GetTagName()) == "Stream" && Attr(element, "Type") == "99")
      files.push_back(Attr(element, "Value"));
    for (KL_INT32 i = 0; i < element->CountChildren(); ++i)
      if (const CKL_XMLElement* child = element->GetElement(i)) NoteFiles(child);
  }
  std::vector<std::string> files;

  std::unique_ptr<CPDF_Parser> parser;
  CPDF_Dictionary* square = nullptr;
  CPDF_Dictionary* text = nullptr;
  CPDF_Dictionary* widget = nullptr;
};

TEST(AnnotSerializerTest, KeyNamesTravelAsTags) {
  CReader_AnnotSerializer serializer(nullptr);
  const struct {
    const char* key;
    const char* tag;
  } cases[] = {
      {"Contents", "Contents"},    {"A_1", "A_1"},
      {"3D", "HEX_Quvaro.._3344"}, {"caf\xe9", "HEX_Quvaro.._636166e9"},
      {"_x", "HEX_Quvaro.._5f78"}, {"a-b", "HEX_Quvaro.._612d62"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(serializer.EncodeKeyName(c.key)), c.tag) << c.key;
    EXPECT_EQ(Str(serializer.DecodeKeyName(c.tag)), c.key) << c.tag;
  }
  for (const char* tag : {"HEX_Quvaro.._", "HEX_Quvaro.._334", "HEX_Quvaro.._zz", "HEX_x"})
    EXPECT_EQ(Str(serializer.DecodeKeyName(tag)), tag);
}

TEST(AnnotSerializerTest, Base64) {
  EXPECT_EQ(Base64Encode(""), "");
  EXPECT_EQ(Base64Encode("f"), "Zg==");
  EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {
      {"Zm9vYmFy", "foobar"}, {"Zg==", "f"},   {"Zm9vYg==", "foob"}, {"Zm9v!mFy", "foo"},
      {"Zm9vY!Fy", "foo"},    {"Zm9vYmF", ""}, {"Zm9vZg=a", ""},     {"Zm9vZ===", ""},
      {"Zm9v====", ""},       {"", ""},        {"Zg==Zm9v", "f"},
  };
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
}

TEST(AnnotSerializerTest, ExportWritesTheVocabulary) {
  ClipFile file;
  auto element = file.Export(file.square);
  EXPECT_EQ(Attr(element.get(), "ObjNum"), std::to_string(file.square->GetObjNum()));
  EXPECT_EQ(Attr(element.get(), "RT"), "R");
  EXPECT_EQ(Attr(element.get(), "IRT"), std::to_string(file.text->GetObjNum()));

  const std::vector<std::string> tags = Tags(element.get());
  for (const char* dropped : {"P", "M", "AP", "CreationDate", "NM", "Popup", "Reply"})
    EXPECT_EQ(std::count(tags.begin(), tags.end(), dropped), 0) << dropped;
  EXPECT_EQ(Tags(Child(element.get(), "Sub")), (std::vector<std::string>{"Keep"}));

  CKL_XMLElement* contents = Child(element.get(), "Contents");
  EXPECT_EQ(Attr(contents, "Type"), "3");
  EXPECT_EQ(Attr(contents, "Value"), "copy me");
  EXPECT_EQ(Attr(Child(element.get(), "HEX_Quvaro.._3344"), "Value"), "5.000000");
  EXPECT_EQ(Attr(Child(element.get(), "HEX_Quvaro.._636166e9"), "Value"), "Yes");

  CKL_XMLElement* border = Child(element.get(), "Border");
  EXPECT_EQ(Attr(border, "Type"), "5");
  ASSERT_EQ(Tags(border), (std::vector<std::string>{"Item", "Item", "Item"}));
  std::string values;
  for (KL_INT32 i = 0; i < 3; ++i)
    values +=
        Attr(border->GetElement(i), "Type") + ":" + Attr(border->GetElement(i), "Value") + " ";
  EXPECT_EQ(values, "2:0.000000 2:0.000000 2:1.000000 ");

  CKL_XMLElement* mk = Child(element.get(), "MK");
  EXPECT_EQ(Attr(mk, "Type"), "9");
  EXPECT_EQ(Attr(Child(mk, "MK"), "Type"), "6");
  EXPECT_EQ(Attr(Child(Child(mk, "MK"), "CA"), "Value"), "mk");

  // The reply target travels inside, without its own relations.
  EXPECT_EQ(Attr(Child(Child(Child(element.get(), "IRT"), "IRT"), "Contents"), "Value"), "parent");
}

TEST(AnnotSerializerTest, AFieldLeadingBackToItsWidgetEnds) {
  ClipFile file;
  auto element = file.Export(file.widget);
  CKL_XMLElement* field = Child(Child(element.get(), "Parent"), "Parent");
  ASSERT_TRUE(field);
  EXPECT_EQ(Attr(Child(field, "T"), "Value"), "f");
  // The "Kids" array keeps no item for the widget being exported.
  EXPECT_EQ(Tags(Child(field, "Kids")), std::vector<std::string>{});
}

size_t CountElements(const CKL_XMLElement* element) {
  size_t count = 1;
  for (KL_INT32 i = 0; i < element->CountChildren(); ++i)
    if (const CKL_XMLElement* child = element->GetElement(i)) count += CountElements(child);
  return count;
}

// Each of the levels is an array holding two references to the next one:
// a few dozen objects that, written out along every path, are billions.
TEST(AnnotSerializerTest, ObjectsSharedAlongManyPathsAreWrittenBoundedTimes) {
  ClipFile file;
  CPDF_IndirectObjectTable* table = file.parser->GetDocument()->GetObjectTable();
  CPDF_Dictionary* leaf = CPDF_Dictionary::Create();
  leaf->PutName("Leaf", "Yes");
  KL_UINT32 next = table->AddObject(leaf);
  constexpr int kLevels = 20;
  for (int i = 0; i < kLevels; ++i) {
    CPDF_Array* level = CPDF_Array::Create();
    level->AppendReference(table, next);
    level->AppendReference(table, next);
    next = table->AddObject(level);
  }
  file.square->PutReference("Lattice", table, next);
  // A font or form shared by a few entries of one annotation travels with
  // each of them.
  CPDF_Dictionary* shared = CPDF_Dictionary::Create();
  shared->PutName("Shared", "Yes");
  const KL_UINT32 shared_number = table->AddObject(shared);
  CPDF_Dictionary* states = CPDF_Dictionary::Create();
  for (const char* key : {"On", "Off", "Down"}) states->PutReference(key, table, shared_number);
  file.square->Put("States", states);

  auto element = file.Export(file.square);
  EXPECT_LT(CountElements(element.get()), 20000u);
  CKL_XMLElement* lattice = Child(Child(element.get(), "Lattice"), "Lattice");
  ASSERT_TRUE(lattice);
  EXPECT_EQ(Tags(lattice), (std::vector<std::string>{"Item", "Item"}));
  for (const char* key : {"On", "Off", "Down"})
    EXPECT_EQ(
        Attr(Child(Child(Child(Child(element.get(), "States"), key), key), "Shared"), "Value"),
        "Yes")
        << key;
}

// A destination names its page, and the page leads to the page tree and
// through it to every page with its contents and annotations.
TEST(AnnotSerializerTest, ADestinationCarriesNoPageOfTheSourceDocument) {
  ClipFile file;
  CPDF_Document* document = file.parser->GetDocument();
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  const KL_UINT32 page = document->PageDictAt(0)->GetObjNum();
  const KL_UINT32 catalog = document->GetRoot()->GetObjNum();
  for (const auto& [key, target] : {std::pair{"Dest", page}, std::pair{"Back", catalog}}) {
    CPDF_Array* dest = CPDF_Array::Create();
    dest->AppendReference(table, target);
    dest->AppendName("Fit");
    file.square->Put(key, dest);
  }
  CPDF_Dictionary* action = CPDF_Dictionary::Create();
  action->PutName("S", "GoTo");
  action->PutReference("D", table, page);
  file.square->Put("A", action);

  auto element = file.Export(file.square);
  for (const char* key : {"Dest", "Back"}) {
    CKL_XMLElement* dest = Child(element.get(), key);
    ASSERT_EQ(Tags(dest), std::vector<std::string>{"Item"}) << key;
    EXPECT_EQ(Attr(dest->GetElement(0), "Value"), "Fit") << key;
  }
  EXPECT_EQ(Tags(Child(element.get(), "A")), std::vector<std::string>{"S"});
  EXPECT_LT(CountElements(element.get()), 60u);
}

// A chain of dictionaries, each reached through a reference from the one
// before: every step nests two elements, the entry and its target.
TEST(AnnotSerializerTest, ADeepChainOfReferencesStillReadsBack) {
  ClipFile file;
  CPDF_IndirectObjectTable* table = file.parser->GetDocument()->GetObjectTable();
  KL_UINT32 next = 0;
  for (int i = 0; i < 150; ++i) {
    CPDF_Dictionary* step = CPDF_Dictionary::Create();
    if (next)
      step->PutReference("Next", table, next);
    else
      step->PutName("S", "Last");
    next = table->AddObject(step);
  }
  file.square->PutReference("Chain", table, next);

  CKL_XMLElement root("Orvane");
  root.AddChildElement(file.Export(file.square).release());
  const CKL_ByteString xml = root.OutputStream();
  std::unique_ptr<CKL_XMLElement> read(CKL_XMLElement::Parse(xml, xml.GetLength()));
  ASSERT_TRUE(read);
  // The rest of the annotation travels; the chain is cut where the nesting
  // would pass what a reader takes.
  CKL_XMLElement* annot = read->GetElement(0);
  EXPECT_EQ(Attr(Child(annot, "Contents"), "Value"), "copy me");
  ASSERT_TRUE(Child(Child(annot, "Chain"), "Chain"));
}

TEST(AnnotSerializerTest, StreamsTravelInlineUpToTheLimitAndThroughAFileAbove) {
  ClipFile file;
  auto element = file.Export(file.square);
  CKL_XMLElement* small = Child(Child(element.get(), "Small"), "Small");
  ASSERT_TRUE(small);
  EXPECT_EQ(Attr(small, "Type"), "7");
  EXPECT_EQ(Attr(Child(Child(small, "Small"), "Filter"), "Value"), "FlateDecode");
  CKL_XMLElement* inline_data = Child(small, "Stream");
  EXPECT_EQ(Attr(inline_data, "Type"), "7");
  const std::string text = Attr(inline_data, "Value");
  EXPECT_EQ(Attr(inline_data, "Size"), std::to_string(text.size()));
  EXPECT_EQ(Base64Decode(text), Patterned(kClipInlineStreamLimit));

  CKL_XMLElement* big = Child(Child(Child(element.get(), "Big"), "Big"), "Stream");
  EXPECT_EQ(Attr(big, "Type"), "99");
  EXPECT_EQ(Attr(big, "Size"), std::to_string(kClipInlineStreamLimit + 1));
  const std::string path = Attr(big, "Value");
  EXPECT_EQ(path.rfind(CReader_AnnotSerializer::GetStreamFolder() + "/", 0), 0u) << path;
  std::ifstream in(path, std::ios::binary);
  std::stringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(stored.str(), std::string(kClipInlineStreamLimit + 1, 'B'));

  // Peers agree: the XML is well-formed and the inline data are the
  // stream's raw bytes as qpdf reads them from the saved file.
  pdftest::TempDir dir;
  CKL_XMLElement root("Orvane");
  root.AddChildElement(file.Export(file.square).release());
  const CKL_ByteString xml = root.OutputStream();
  std::ofstream(dir.Path("clip.xml"), std::ios::binary).write(xml, xml.GetLength());
  std::ofstream(dir.Path("small.b64")) << text;
  ASSERT_TRUE(pdftest::Save(file.parser->GetDocument(), dir.Path("clip.pdf")));
  int status = -1;
  pdftest::Shell("xmllint --noout " + pdftest::Quote(dir.Path("clip.xml")), &status);
  EXPECT_EQ(status, 0);
  const CPDF_Stream* stream = file.square->GetStream("Small");
  const std::string compare =
      "base64 -d " + pdftest::Quote(dir.Path("small.b64")) +
      " | cmp - <(qpdf --show-object=" + std::to_string(stream->GetObjNum()) +
      " --raw-stream-data " + pdftest::Quote(dir.Path("clip.pdf")) + ") && echo same";
  EXPECT_EQ(pdftest::Shell("bash -c " + pdftest::Quote(compare)), "same\n");
}

// A large stream named by several entries of one annotation (appearance
// states sharing an image) goes to one file, not one file per entry.
TEST(AnnotSerializerTest, ALargeStreamNamedTwiceIsWrittenToOneFile) {
  ClipFile file;
  CPDF_IndirectObjectTable* table = file.parser->GetDocument()->GetObjectTable();
  const KL_UINT32 big = file.square->GetStream("Big")->GetObjNum();
  CPDF_Array* again = CPDF_Array::Create();
  again->AppendReference(table, big);
  again->AppendReference(table, big);
  file.square->Put("Again", again);

  auto element = file.Export(file.square);
  std::vector<std::string> paths = {
      Attr(Child(Child(Child(element.get(), "Big"), "Big"), "Stream"), "Value")};
  CKL_XMLElement* items = Child(element.get(), "Again");
  ASSERT_EQ(Tags(items), (std::vector<std::string>{"Item", "Item"}));
  for (KL_INT32 i = 0; i < 2; ++i)
    paths.push_back(Attr(Child(Child(items->GetElement(i), "Again"), "Stream"), "Value"));
  EXPECT_EQ(paths[1], paths[0]);
  EXPECT_EQ(paths[2], paths[0]);
  EXPECT_EQ(std::set<std::string>(file.files.begin(), file.files.end()).size(), 1u);
  // The file holds the data for each of them.
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  CReader_AnnotSerializer serializer(file.parser->GetDocument());
  ASSERT_TRUE(serializer.ImportAnnotDict(element.get(), dict));
  EXPECT_EQ(RawData(dict->GetArray("Again")->GetStream(1)),
            std::string(kClipInlineStreamLimit + 1, 'B'));
  dict->Release();
}

TEST(AnnotSerializerTest, ImportRebuildsTheDictionary) {
  ClipFile source;
  auto element = source.Export(source.square);
  auto target = pdftest::Open(Data("square.pdf"));
  ASSERT_TRUE(target);
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  CReader_AnnotSerializer serializer(target->GetDocument());
  // Relations on the element name the source's objects: never imported.
  CKL_XMLElement* rt = new CKL_XMLElement("RT");
  rt->SetAttrValue("Type", 4);
  rt->SetAttrValue("Value", CKL_WideString(u"Group"));
  element->AddChildElement(rt);
  ASSERT_TRUE(serializer.ImportAnnotDict(element.get(), dict));

  EXPECT_EQ(Utf8(dict->GetWideText("Contents")), "copy me");
  EXPECT_EQ(dict->GetNumber("3D"), 5.0f);
  EXPECT_EQ(Str(dict->GetString("caf\xe9")), "Yes");
  EXPECT_FALSE(dict->HasKey("RT"));
  EXPECT_FALSE(dict->HasKey("IRT"));
  EXPECT_EQ(dict->GetArray("Border")->GetCount(), 3);
  EXPECT_EQ(dict->GetArray("Border")->GetNumber(2), 1.0f);
  ASSERT_TRUE(dict->GetRawValue("MK")->IsReference());
  EXPECT_TRUE(dict->GetDict("MK")->IsIndirect());
  EXPECT_EQ(Str(dict->GetDict("MK")->GetString("CA")), "mk");
  CPDF_Stream* small = dict->GetStream("Small");
  ASSERT_TRUE(small);
  EXPECT_TRUE(small->IsIndirect());
  EXPECT_EQ(Str(small->GetDict()->GetString("Filter")), "FlateDecode");
  EXPECT_EQ(RawData(small), Patterned(kClipInlineStreamLimit));
  EXPECT_EQ(RawData(dict->GetStream("Big")), std::string(kClipInlineStreamLimit + 1, 'B'));
  dict->Release();
}

// Any program can put the format on the clipboard. The pasted annotation
// refers to its page and may refer to objects it shares with others: the
// element must not write through those references.
TEST(AnnotSerializerTest, ImportNeverWritesIntoObjectsTheAnnotationRefersTo) {
  auto target = pdftest::Open(Data("square.pdf"));
  ASSERT_TRUE(target);
  CPDF_Document* document = target->GetDocument();
  CPDF_IndirectObjectTable* table = document->GetObjectTable();
  CPDF_Dictionary* page = document->PageDictAt(0);
  CPDF_Dictionary* annot = page->GetArray("Annots")->GetDict(0);
  CPDF_Dictionary* shared_dict = CPDF_Dictionary::Create();
  shared_dict->PutString("CA", "shared");
  annot->PutReference("MK", table, table->AddObject(shared_dict));
  CPDF_Array* shared_array = CPDF_Array::Create();
  shared_array->AppendInteger(7);
  annot->PutReference("Border", table, table->AddObject(shared_array));
  const char xml[] =
      "<Annot><P Type=\"6\"><Annots Type=\"5\"/><Hostile Type=\"4\" Value=\"Yes\"/></P>"
      "<MK Type=\"6\"><CA Type=\"3\" Value=\"pasted\"/></MK>"
      "<Border Type=\"5\"><Item Type=\"2\" Value=\"3\"/></Border></Annot>";
  std::unique_ptr<CKL_XMLElement> element(CKL_XMLElement::Parse(xml, strlen(xml)));
  ASSERT_TRUE(element);
  CReader_AnnotSerializer serializer(document);
  ASSERT_TRUE(serializer.ImportAnnotDict(element.get(), annot));

  EXPECT_EQ(annot->GetDict("P"), page);
  EXPECT_EQ(page->GetArray("Annots")->GetCount(), 1);
  EXPECT_FALSE(page->HasKey("Hostile"));
  EXPECT_EQ(Str(shared_dict->GetString("CA")), "shared");
  EXPECT_EQ(shared_array->GetCount(), 1);
  EXPECT_EQ(shared_array->GetInteger(0), 7);
  // The annotation itself takes the values.
  EXPECT_EQ(Str(annot->GetDict("MK")->GetString("CA")), "pasted");
  ASSERT_TRUE(annot->GetArray("Border"));
  EXPECT_EQ(annot->GetArray("Border")->GetNumber(0), 3.0f);
}

// A "Stream" of type 99 naming path, imported as the stream "S".
std::string ImportFileStream(const std::string& path, long long size) {
  auto target = pdftest::Open(Data("square.pdf"));
  std::unique_ptr<CKL_XMLElement> element(new CKL_XMLElement("Annot"));
  auto* entry = new CKL_XMLElement("S");
  entry->SetAttrValue("Type", 9);
  auto* value = new CKL_XMLElement("S");
  value->SetAttrValue("Type", 7);
  auto* dict = new CKL_XMLElement("S");
  dict->SetAttrValue("Type", 6);
  auto* data = new CKL_XMLElement("Stream");
  data->SetAttrValue("Type", 99);
  data->SetAttrValue("Size", static_cast<KL_INT64>(size));
  data->SetAttrValue("Value", CKL_WideString::FromUTF8(path.c_str()));
  value->AddChildElement(dict);
  value->AddChildElement(data);
  entry->AddChildElement(value);
  element->AddChildElement(entry);
  CPDF_Dictionary* annot = CPDF_Dictionary::Create();
  CReader_AnnotSerializer serializer(target->GetDocument());
  serializer.ImportAnnotDict(element.get(), annot);
  const std::string bytes = RawData(annot->GetStream("S"));
  annot->Release();
  return bytes;
}

TEST(AnnotSerializerTest, FileStreamsAreReadOnlyFromTheOwnFolder) {
  const std::string folder = CReader_AnnotSerializer::GetStreamFolder();
  ASSERT_FALSE(folder.empty());
  pdftest::TempDir dir;
  const std::string secret = dir.Path("secret.txt");
  std::ofstream(secret) << "private key";
  const std::string own = folder + "/klotest-" + std::to_string(getpid()) + ".tmp";
  std::ofstream(own) << "0123456789";
  const std::string link = folder + "/klolink-" + std::to_string(getpid()) + ".tmp";
  unlink(link.c_str());
  ASSERT_EQ(symlink(secret.c_str(), link.c_str()), 0);
  const std::string sneaky = folder + "/../" + secret.substr(secret.rfind('/') + 1);

  const struct {
    std::string path;
    long long size;
    const char* bytes;
  } cases[] = {
      {own, 10, "0123456789"}, {own, 4, "0123"}, {own, 1000, "0123456789"},
      {own, -5, ""},           {secret, 11, ""}, {link, 11, ""},
      {sneaky, 11, ""},        {folder, 11, ""}, {folder + "/missing.tmp", 11, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ImportFileStream(c.path, c.size), c.bytes) << c.path << " " << c.size;
  unlink(own.c_str());
  unlink(link.c_str());
}

TEST(AnnotSerializerTest, EntryPointsReadTheElement) {
  const char xml[] =
      "<Orvane><Annot><Subtype Type=\"4\" Value=\"Widget\"/><FT Type=\"4\" Value=\"Sig\"/>"
      "<IT Type=\"4\" Value=\"FreeTextCallout\"/><Rect Type=\"5\"><Item Type=\"2\" "
      "Value=\"10.000000\"/><Item Type=\"2\" Value=\"20\"/><Item Type=\"2\" Value=\"110\"/>"
      "<Item Type=\"2\" Value=\"70\"/></Rect></Annot><Annot><Subtype Type=\"4\" "
      "Value=\"FreeText\"/><IT Type=\"4\" Value=\"FreeTextCallout\"/><Rect Type=\"5\"><Item "
      "Type=\"2\" Value=\"5\"/></Rect></Annot></Orvane>";
  std::unique_ptr<CKL_XMLElement> root(CKL_XMLElement::Parse(xml, strlen(xml)));
  ASSERT_TRUE(root);
  CKL_XMLElement* widget = root->GetElement(0);
  CKL_XMLElement* text = root->GetElement(1);
  EXPECT_EQ(Str(CReader_AnnotSerializer::GetSubtype(widget)), "Widget");
  EXPECT_EQ(Str(CReader_AnnotSerializer::GetTypeName(widget)), "Signature");
  EXPECT_EQ(Str(CReader_AnnotSerializer::GetTypeName(text)), "FreeTextCallout");
  const CKL_FloatRect rect = CReader_AnnotSerializer::GetRect(widget);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.bottom, 20);
  EXPECT_EQ(rect.right, 110);
  EXPECT_EQ(rect.top, 70);
  const CKL_FloatRect partial = CReader_AnnotSerializer::GetRect(text);
  EXPECT_EQ(partial.left, 5);
  EXPECT_EQ(partial.top, 0);
}

// A private session folder keeps the clipboard mirror of each test its
// own.
class ClipboardTest : public ::testing::Test {
 protected:
  plat::test::UiSession session_;

  static std::string Held() {
    for (const plat::ClipboardItem& item : plat::ClipboardContents())
      if (item.name == u"YOVDATA") return std::string(item.data.begin(), item.data.end());
    return "<none>";
  }
};

TEST_F(ClipboardTest, CopyAndPasteThroughTheFormat) {
  ClipFile file;
  CReader_ClipboardData clipboard(nullptr);
  EXPECT_EQ(clipboard.Open(0), 0) << "nothing to read yet";
  ASSERT_EQ(clipboard.Open(1), 1);
  clipboard.AddItem(file.Export(file.square).release());
  clipboard.AddItem(file.Export(file.text).release());
  EXPECT_EQ(clipboard.GetCount(), 2);
  EXPECT_EQ(clipboard.Close(), 1);
  const std::string held = Held();
  ASSERT_GT(held.size(), 1u);
  EXPECT_EQ(held.back(), '\0');
  const std::string xml = held.substr(0, held.size() - 1);
  EXPECT_EQ(xml.rfind("<Orvane>", 0) == 0 || xml.find("<Orvane>") != std::string::npos, true);

  ASSERT_EQ(clipboard.Open(0), 1);
  EXPECT_EQ(clipboard.GetCount(), 2);
  EXPECT_EQ(Str(CReader_AnnotSerializer::GetSubtype(clipboard.GetItem(0))), "Square");
  EXPECT_EQ(clipboard.GetItem(2), nullptr);
  pdftest::TempDir dir;
  std::ofstream(dir.Path("held.xml"), std::ios::binary) << xml;
  const std::string md5 = pdftest::Shell("md5sum " + pdftest::Quote(dir.Path("held.xml")));
  std::string digest_hex;
  for (char byte : Str(clipboard.GetDigest())) {
    char pair[3];
    snprintf(pair, sizeof(pair), "%02x", static_cast<unsigned char>(byte));
    digest_hex += pair;
  }
  EXPECT_EQ(md5.substr(0, 32), digest_hex);
  CKL_XMLElement stranger("Annot");
  EXPECT_EQ(clipboard.RemoveItem(&stranger), 0);
  EXPECT_EQ(clipboard.RemoveItem(clipboard.GetItem(1)), 1);
  EXPECT_EQ(clipboard.GetCount(), 1);
  EXPECT_EQ(clipboard.Close(), 1);
  EXPECT_EQ(Str(CReader_AnnotSerializer::GetSubtype(nullptr)), "");
}

TEST_F(ClipboardTest, CopyingWhileAnotherHoldsTheClipboardChangesNothing) {
  CReader_ClipboardData clipboard(nullptr);
  ASSERT_EQ(clipboard.Open(1), 1);
  clipboard.AddItem(new CKL_XMLElement("Annot"));
  clipboard.Close();
  const std::string before = Held();

  // Another window (here: another thread's opener) holds it open.
  {
    const ClipboardHeldElsewhere holder;
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(clipboard.Open(1), 0);
    clipboard.AddItem(new CKL_XMLElement("Other"));
    EXPECT_EQ(clipboard.Close(), 0);
  }
  EXPECT_EQ(Held(), before);
}

TEST_F(ClipboardTest, UnparsableDataOpensWithNothingToPaste) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char garbage[] = "not XML at all";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(garbage));
  memcpy(GlobalLock(block), garbage, sizeof(garbage));
  GlobalUnlock(block);
  SetClipboardData(RegisterClipboardFormatW(u"YOVDATA"), block);
  CloseClipboard();

  CReader_ClipboardData clipboard(nullptr);
  ASSERT_EQ(clipboard.Open(0), 1);
  EXPECT_EQ(clipboard.GetCount(), 0);
  EXPECT_EQ(clipboard.GetDigest(), CKL_ByteString());
  clipboard.Close();
}

}  // namespace

namespace {

// Run as the second process by PastedInAnotherProcess (with the first's
// session folder inherited): pastes every annotation on the clipboard onto
// page 1 of square.pdf and saves it where PAGORY_CLIP_PASTE_TO says.
TEST(ClipboardChildTest, PasteIntoSquare) {
  const char* out = getenv("PAGORY_CLIP_PASTE_TO");
  if (!out) GTEST_SKIP() << "only run as the second process";
  auto target = pdftest::Open(Data("square.pdf"));
  ASSERT_TRUE(target);
  CPDF_Document* document = target->GetDocument();
  CPDF_Array* annots = document->PageDictAt(0)->GetArray("Annots");
  ASSERT_TRUE(annots);
  CReader_ClipboardData clipboard(nullptr);
  ASSERT_EQ(clipboard.Open(0), 1);
  CReader_AnnotSerializer serializer(document);
  for (int32_t i = 0; i < clipboard.GetCount(); ++i) {
    CPDF_Dictionary* dict = CPDF_Dictionary::Create();
    ASSERT_TRUE(serializer.ImportAnnotDict(clipboard.GetItem(i), dict));
    const KL_UINT32 objnum = document->GetObjectTable()->AddObject(dict);
    ASSERT_NE(objnum, 0u);
    annots->AppendReference(document->GetObjectTable(), objnum);
  }
  clipboard.Close();
  ASSERT_TRUE(pdftest::Save(document, out));
}

// Subtype, rectangle and contents of each annotation of page 1, a line
// each, as qpdf reads them.
std::string AnnotSummary(const std::string& path) {
  return pdftest::Shell(
      "qpdf --json --json-key=qpdf " + pdftest::Quote(path) +
      " | " PAGORY_PYTHON
      " -c 'import json, sys\n"
      "objs = json.load(sys.stdin)[\"qpdf\"][1]\n"
      "page = [o[\"value\"] for o in objs.values() if isinstance(o.get(\"value\"), dict)"
      " and o[\"value\"].get(\"/Type\") == \"/Page\"][0]\n"
      "for ref in page.get(\"/Annots\", []):\n"
      "  a = objs[\"obj:\" + ref][\"value\"]\n"
      "  print(a[\"/Subtype\"], [round(v, 3) for v in a[\"/Rect\"]], a.get(\"/Contents\"))'");
}

TEST_F(ClipboardTest, PastedInAnotherProcess) {
  ClipFile file;
  CReader_ClipboardData clipboard(nullptr);
  ASSERT_EQ(clipboard.Open(1), 1);
  clipboard.AddItem(file.Export(file.square).release());
  clipboard.AddItem(file.Export(file.text).release());
  ASSERT_EQ(clipboard.Close(), 1);

  pdftest::TempDir dir;
  const std::string out = dir.Path("pasted.pdf");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("PAGORY_CLIP_PASTE_TO", out.c_str(), 1);
    execl("/proc/self/exe", "annot_tests", "--gtest_filter=ClipboardChildTest.*",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  const std::string pasted = AnnotSummary(out);
  const std::string source = AnnotSummary(Data("clip.pdf"));
  // square.pdf's own Square first, then the two pasted ones, as in the
  // source.
  const size_t first_line = pasted.find('\n');
  ASSERT_NE(first_line, std::string::npos);
  const size_t source_widget = source.rfind("/Widget");
  EXPECT_EQ(pasted.substr(first_line + 1), source.substr(0, source_widget)) << pasted;
}

}  // namespace

}  // namespace clipboard_test
