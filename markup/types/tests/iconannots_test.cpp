// The note and file attachment objects: icon names and indexes, per-tool
// defaults, and the generated normal and down appearances (content lines,
// box, matrix, resources, new streams each time), saved and checked by
// qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "annot/annots/creader_annothandler.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "base/tests/containers_test_allocator.h"
#include "markup/base/tests/markup_write_file.h"
#include "markup/types/attachment/creader_fileattachmentannot.h"
#include "markup/types/icons/creader_apwriter.h"
#include "markup/types/icons/creader_iconappearance.h"
#include "markup/types/note/creader_textannot.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/fuzz/pdf_from_objects.h"
#include "pdf/page/cpdf_page.h"
#include "platform/testing/ppm_image.h"

namespace iconannots_test {
namespace {

// A one-page file holding the annotation dictionaries given (without their
// "Type" and "P"), objects 4 on, offsets computed here.
void WritePdf(const std::string& path, const std::vector<std::string>& annots) {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::string refs;
  for (size_t i = 0; i < annots.size(); ++i) refs += std::to_string(4 + i) + " 0 R ";
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + refs +
                    "] >>");
  for (const std::string& a : annots) objects.push_back("<< /Type /Annot " + a + " >>");
  ASSERT_TRUE(markup_test::WriteBytes(path, pdf_fuzz::PdfFromObjects(objects)));
}

struct IconSetup : app_test::AppFixture {
  explicit IconSetup(const std::vector<std::string>& annots) {
    WritePdf(path, annots);
    parser = pdftest::Open(path);
    EXPECT_TRUE(parser);
    if (!parser) return;
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    page = document->GetPage(0);
    page->GetCorePage();
  }
  CPDF_Dictionary* Dict(int index) {
    CPDF_Page* core_page = page ? page->GetCorePage() : nullptr;
    CPDF_Dictionary* page_dict = core_page ? core_page->GetPageDict() : nullptr;
    CPDF_Array* list = page_dict ? page_dict->GetArray("Annots") : nullptr;
    return list ? list->GetDict(index) : nullptr;
  }
  template <typename T>
  std::unique_ptr<T> Make(int index) {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, Dict(index));
    EXPECT_TRUE(core) << index;
    return core ? std::make_unique<T>(core, page) : nullptr;
  }
  // The note or file attachment the index's text (one of the constructor's
  // annots) describes.
  std::unique_ptr<CReader_MarkupAnnot> MakeIcon(int index, const std::string& text) {
    if (text.find("FileAttachment") != std::string::npos)
      return Make<CReader_FileAttachmentAnnot>(index);
    return Make<CReader_TextAnnot>(index);
  }

  pdftest::TempDir dir;
  std::string path = dir.Path("in.pdf");
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  CReader_Page* page = nullptr;
};

std::string Str(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), s.GetLength());
}

std::string Data(CPDF_Stream* stream) {
  if (!stream || !stream->GetRawData()) return "";
  return std::string(reinterpret_cast<const char*>(stream->GetRawData()), stream->GetRawSize());
}

CPDF_Stream* Appearance(CPDF_Dictionary* dict, const char* entry) {
  CPDF_Dictionary* ap = dict ? dict->GetDict("AP") : nullptr;
  return ap ? ap->GetStream(entry) : nullptr;
}

std::string Head(const std::string& text, int lines) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; lines-- > 0 && std::getline(in, line);) out += line + "\n";
  return out;
}

TEST(IconAppearance, ContentLinesFromColourAndOpacity) {
  struct Case {
    const char* keys;
    const char* normal;
    const char* down;
  };
  const Case cases[] = {
      {"/C [1 1 0]", "1.000 1.000 0.000 rg\n0.373 0.373 0.627 RG\n0.600 w\n",
       "0.882 0.882 0.000 rg\n1.000 1.000 0.000 RG\n0.600 w\n"},
      {"/C [1 0 0]", "1.000 0.000 0.000 rg\n0.373 0.627 0.627 RG\n0.600 w\n",
       "0.882 0.000 0.000 rg\n1.000 0.000 0.000 RG\n0.600 w\n"},
      {"", "1.000 1.000 0.000 rg\n0.000 0.000 0.000 RG\n0.600 w\n",
       "0.000 0.000 0.000 rg\n1.000 1.000 0.000 RG\n0.600 w\n"},
      {"/C [1 1 0] /CA 0.5", "1.000 1.000 0.000 rg\n0.373 0.373 0.627 RG\n0.600 w\n/KELST_RT gs\n",
       "0.882 0.882 0.000 rg\n1.000 1.000 0.000 RG\n0.600 w\n/KELST_RT gs\n"},
  };
  for (const Case& c : cases) {
    IconSetup setup(
        {std::string("/Subtype /Text /Rect [100 100 120 120] /Name /Comment ") + c.keys});
    auto note = setup.Make<CReader_TextAnnot>(0);
    ASSERT_TRUE(note);
    note->ResetAppearance();
    const int lines = std::string(c.normal).find("gs") != std::string::npos ? 4 : 3;
    std::string normal = Data(Appearance(setup.Dict(0), "N"));
    std::string down = Data(Appearance(setup.Dict(0), "D"));
    EXPECT_EQ(Head(normal, lines), c.normal) << c.keys;
    EXPECT_EQ(Head(down, lines), c.down) << c.keys;
    // The icon follows at once, from its stroke colour line.
    std::string icon_line = Head(normal, lines + 1).substr(std::string(c.normal).size());
    EXPECT_EQ(icon_line.substr(icon_line.size() - 4), " RG\n") << icon_line;
    EXPECT_EQ(normal.substr(normal.size() - 3), "B*\n");
  }
}

TEST(IconAppearance, UnknownNoteWritesOnlyTheStateLines) {
  IconSetup setup({"/Subtype /Text /Rect [0 0 20 20] /Name /Unknown /C [1 0 0]"});
  auto note = setup.Make<CReader_TextAnnot>(0);
  note->ResetAppearance();
  EXPECT_EQ(Data(Appearance(setup.Dict(0), "N")),
            "1.000 0.000 0.000 rg\n0.373 0.627 0.627 RG\n0.600 w\n");
}

TEST(IconAppearance, BoxAndMatrixFollowTheRotation) {
  struct Case {
    int rotate;
    CKL_FloatRect box;
    CKL_Matrix matrix;
  };
  const CKL_FloatRect rect(10, 30, 40, 70);  // 20 wide, 30 high
  const Case cases[] = {
      {0, {0, 20, 0, 30}, {1, 0, 0, 1, 0, 0}},       {90, {0, 30, 0, 20}, {0, 1, -1, 0, 20, 0}},
      {-90, {0, 30, 0, 20}, {0, 1, -1, 0, 20, 0}},   {450, {0, 30, 0, 20}, {0, 1, -1, 0, 20, 0}},
      {180, {0, 20, 0, 30}, {-1, 0, 0, -1, 20, 30}}, {270, {0, 30, 0, 20}, {0, -1, 1, 0, 0, 30}},
      {45, {0, 20, 0, 30}, {1, 0, 0, 1, 0, 0}},      {-180, {0, 20, 0, 30}, {-1, 0, 0, -1, 20, 30}},
  };
  for (const Case& c : cases) {
    CKL_FloatRect box = GetAppearanceBBox(rect, c.rotate);
    CKL_Matrix m = GetAppearanceMatrix(rect, c.rotate);
    EXPECT_EQ(box.right, c.box.right) << c.rotate;
    EXPECT_EQ(box.top, c.box.top) << c.rotate;
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.bottom, 0);
    const float got[6] = {m.a, m.b, m.c, m.d, m.e, m.f};
    const float want[6] = {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.e, c.matrix.f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << c.rotate << " " << i;
  }
  // The stored form carries them.
  IconSetup setup({"/Subtype /Text /Rect [10 40 30 70] /Rotate 90"});
  auto note = setup.Make<CReader_TextAnnot>(0);
  note->ResetAppearance();
  CPDF_Dictionary* form = Appearance(setup.Dict(0), "N")->GetDict();
  CKL_FloatRect bbox = form->GetRect("BBox");
  EXPECT_EQ(bbox.right, 30);
  EXPECT_EQ(bbox.top, 20);
  CKL_Matrix matrix = form->GetMatrix("Matrix");
  EXPECT_EQ(matrix.c, -1);
  EXPECT_EQ(matrix.e, 20);
}

TEST(IconAppearance, FormResourcesHoldTheOpacityState) {
  for (const char* opacity : {"", "/CA 0.5"}) {
    IconSetup setup({std::string("/Subtype /FileAttachment /Rect [0 0 20 20] ") + opacity});
    auto attachment = setup.Make<CReader_FileAttachmentAnnot>(0);
    attachment->ResetAppearance();
    for (const char* entry : {"N", "D"}) {
      CPDF_Dictionary* form = Appearance(setup.Dict(0), entry)->GetDict();
      EXPECT_EQ(form->GetString("Type"), "XObject");
      EXPECT_EQ(form->GetString("Subtype"), "Form");
      CPDF_Dictionary* resources = form->GetDict("Resources");
      ASSERT_TRUE(resources);
      CPDF_Array* proc_sets = resources->GetArray("ProcSet");
      ASSERT_TRUE(proc_sets);
      EXPECT_EQ(proc_sets->GetCount(), 1);
      CPDF_Dictionary* states = resources->GetDict("ExtGState");
      CPDF_Dictionary* state = states ? states->GetDict("KELST_RT") : nullptr;
      ASSERT_TRUE(state);
      const float want = *opacity ? 0.5f : 1.0f;
      EXPECT_FLOAT_EQ(state->GetNumber("CA"), want);
      EXPECT_FLOAT_EQ(state->GetNumber("ca"), want);
      EXPECT_EQ(state->GetString("Type"), "ExtGState");
      std::string data = Data(Appearance(setup.Dict(0), entry));
      EXPECT_EQ(data.find("/KELST_RT gs") != std::string::npos, *opacity != 0);
    }
    // The down form, made only when first read, has the normal one's
    // dictionary to the last entry.
    EXPECT_TRUE(Appearance(setup.Dict(0), "N")
                    ->GetDict()
                    ->Equals(Appearance(setup.Dict(0), "D")->GetDict()));
  }
}

// A reply and a hidden note get their normal appearance made only when it is
// first read; what is read, and the numbers the streams take, are those of
// a note the page shows.
TEST(IconAppearance, NotesNotShownGetTheStreamsOfAShownOne) {
  const std::vector<std::string> annots = {
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0]",
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0] /IRT 4 0 R",
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0] /F 2",
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0] /F 32",
      "/Subtype /FileAttachment /Rect [0 0 20 20] /IRT 4 0 R",
      "/Subtype /FileAttachment /Rect [0 0 20 20]",
  };
  IconSetup setup(annots);
  std::vector<uint32_t> first_numbers;
  for (size_t i = 0; i < annots.size(); ++i) {
    const int index = static_cast<int>(i);
    std::unique_ptr<CReader_MarkupAnnot> annot = setup.MakeIcon(index, annots[i]);
    ASSERT_TRUE(annot);
    annot->ResetAppearance();
  }
  for (size_t i = 0; i < annots.size(); ++i) {
    // Each pair of streams is numbered in the order they were written.
    CPDF_Stream* normal = Appearance(setup.Dict(static_cast<int>(i)), "N");
    CPDF_Stream* down = Appearance(setup.Dict(static_cast<int>(i)), "D");
    ASSERT_TRUE(normal && down) << annots[i];
    EXPECT_EQ(down->GetObjNum(), normal->GetObjNum() + 1) << annots[i];
    if (i > 0) EXPECT_EQ(normal->GetObjNum(), first_numbers.back() + 2) << annots[i];
    first_numbers.push_back(normal->GetObjNum());
    const size_t shown = annots[i].find("FileAttachment") != std::string::npos ? 5 : 0;
    for (const char* entry : {"N", "D"}) {
      CPDF_Stream* own = Appearance(setup.Dict(static_cast<int>(i)), entry);
      CPDF_Stream* twin = Appearance(setup.Dict(static_cast<int>(shown)), entry);
      EXPECT_TRUE(own->GetDict()->Equals(twin->GetDict())) << annots[i] << " " << entry;
      EXPECT_EQ(Data(own), Data(twin)) << annots[i] << " " << entry;
    }
  }
}

TEST(IconAppearance, EachResetWritesTwoNewStreamsAndKeepsRollover) {
  IconSetup setup({"/Subtype /Text /Rect [0 0 20 20] /AP << /R << /On 3 0 R >> >>"});
  auto note = setup.Make<CReader_TextAnnot>(0);
  note->ResetAppearance();
  uint32_t n1 = Appearance(setup.Dict(0), "N")->GetObjNum();
  uint32_t d1 = Appearance(setup.Dict(0), "D")->GetObjNum();
  note->ResetAppearance();
  uint32_t n2 = Appearance(setup.Dict(0), "N")->GetObjNum();
  uint32_t d2 = Appearance(setup.Dict(0), "D")->GetObjNum();
  EXPECT_NE(n1, 0u);
  EXPECT_NE(n1, d1);
  EXPECT_NE(n2, n1);
  EXPECT_NE(d2, d1);
  EXPECT_NE(n2, d2);
  EXPECT_TRUE(setup.Dict(0)->GetDict("AP")->GetDict("R"));
}

// Notes and attachments alike and unlike (icon, size, rotation, colour,
// opacity), more kinds than the writer keeps contents for, reset in an
// order that comes back to each: every stream holds what its own
// annotation's content is, built afresh here.
TEST(IconAppearance, AlikeAnnotationsGetTheContentOfTheirOwnKeys) {
  const std::vector<std::string> annots = {
      "/Subtype /Text /Rect [0 0 20 20]",
      "/Subtype /Text /Rect [40 0 60 20]",
      "/Subtype /Text /Rect [0 0 20 20] /Name /Key",
      "/Subtype /Text /Rect [0 0 20 30]",
      "/Subtype /Text /Rect [0 0 20 30] /Rotate 90",
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0]",
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0] /CA 0.5",
      "/Subtype /Text /Rect [0 0 20 20] /CA 0.5",
      "/Subtype /Text /Rect [0 0 20 20] /Name /Unknown",
      "/Subtype /FileAttachment /Rect [0 0 20 20]",
      "/Subtype /FileAttachment /Rect [0 0 20 20] /Name /Paperclip /C [0 0 1]",
      "/Subtype /Text /Rect [5 5 25 25] /Name /Help",
  };
  IconSetup setup(annots);
  std::vector<std::unique_ptr<CReader_MarkupAnnot>> objects;
  for (size_t i = 0; i < annots.size(); ++i) {
    const int index = static_cast<int>(i);
    objects.push_back(setup.MakeIcon(index, annots[i]));
    ASSERT_TRUE(objects.back());
  }
  auto expect_own = [&](size_t i) {
    CPDF_Dictionary* dict = setup.Dict(static_cast<int>(i));
    const bool note = annots[i].find("FileAttachment") == std::string::npos;
    const CKL_FloatRect rect = dict->GetRect("Rect");
    uint32_t color = 0;
    const bool has_color = objects[i]->GetColor(color);
    int32_t percent = 100;
    CReader_IconAppearanceParams params;
    params.box = GetAppearanceBBox(rect, dict->GetInteger("Rotate"));
    params.opacity = objects[i]->GetOpacity(percent) ? static_cast<float>(percent) * 0.01f : 1.0f;
    params.gs_name = "KELST_RT";
    params.icon_name = dict->GetString("Name");
    params.fill_color = has_color ? color : 0x0000FFFFu;
    params.stroke_color = has_color ? color ^ 0x00A0A0A0u : 0;
    EXPECT_EQ(Data(Appearance(dict, "N")), Str(BuildAppearanceContent(params, note))) << annots[i];
    params.stroke_color = has_color ? color : 0x0000FFFFu;
    uint32_t darker = 0;
    for (int shift = 0; has_color && shift <= 16; shift += 8)
      darker |= static_cast<uint32_t>(std::max(0, static_cast<int>((color >> shift) & 0xFF) - 30))
                << shift;
    params.fill_color = darker;
    EXPECT_EQ(Data(Appearance(dict, "D")), Str(BuildAppearanceContent(params, note))) << annots[i];
  };
  std::vector<size_t> order;
  for (size_t i = 0; i < annots.size(); ++i) order.push_back(i);
  for (size_t i = annots.size(); i-- > 0;) order.push_back(i);
  for (size_t i = 0; i < annots.size(); i += 2) order.insert(order.end(), {i, 0, i, 1});
  for (size_t i : order) {
    objects[i]->ResetAppearance();
    expect_own(i);
  }
}

// Each appearance is left unmade with a twin key, so that the page draws
// one stream for all those of a key: annotations whose keys are equal must
// get equal streams (dictionary and bytes) when theirs are made. Notes
// alike but for their place share a key.
TEST(IconAppearance, EqualTwinKeysMakeEqualStreams) {
  const std::vector<std::string> annots = {
      "/Subtype /Text /Rect [0 0 20 20]",
      "/Subtype /Text /Rect [40 0 60 20]",
      "/Subtype /Text /Rect [0 0 20 20] /Name /Key",
      "/Subtype /Text /Rect [0 0 20 30]",
      "/Subtype /Text /Rect [0 0 20 30] /Rotate 90",
      "/Subtype /Text /Rect [0 0 20 30] /Rotate 270",
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0]",
      "/Subtype /Text /Rect [0 0 20 20] /C [1 0 0] /CA 0.5",
      "/Subtype /Text /Rect [0 0 20 20] /CA 0.5",
      "/Subtype /FileAttachment /Rect [0 0 20 20]",
      "/Subtype /FileAttachment /Rect [0 0 20 20] /Name /Paperclip",
      "/Subtype /Text /Rect [100 100 120 120]",
  };
  IconSetup setup(annots);
  CPDF_IndirectObjectTable* table = setup.parser->GetDocument()->GetObjectTable();
  struct Written {
    std::string key;
    CPDF_Stream* stream;
  };
  std::vector<Written> written;
  for (size_t i = 0; i < annots.size(); ++i) {
    const int index = static_cast<int>(i);
    std::unique_ptr<CReader_MarkupAnnot> annot = setup.MakeIcon(index, annots[i]);
    ASSERT_TRUE(annot);
    annot->ResetAppearance();
    for (const char* entry : {"N", "D"}) {
      const CPDF_Object* link = setup.Dict(index)->GetDict("AP")->GetRawValue(entry);
      ASSERT_TRUE(link && link->IsReference()) << annots[i];
      CKL_ByteString key;
      ASSERT_TRUE(table->GetDeferredTwinKey(link->AsReference()->GetRefObjNum(), key))
          << annots[i] << " " << entry;
      written.push_back({entry + Str(key), nullptr});
    }
  }
  for (size_t i = 0; i < written.size(); ++i) {
    written[i].stream = Appearance(setup.Dict(static_cast<int>(i / 2)), i % 2 ? "D" : "N");
    ASSERT_TRUE(written[i].stream);
  }
  for (size_t i = 0; i < written.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (written[i].key != written[j].key) continue;
      SCOPED_TRACE(annots[i / 2] + " and " + annots[j / 2]);
      EXPECT_TRUE(written[i].stream->GetDict()->Equals(written[j].stream->GetDict()));
      EXPECT_EQ(Data(written[i].stream), Data(written[j].stream));
    }
  }
  EXPECT_EQ(written[0].key, written[2].key);
  EXPECT_EQ(written[0].key, written[22].key);
  EXPECT_NE(written[0].key, written[4].key);
  EXPECT_NE(written[0].key, written[1].key);
}

TEST(IconIndex, NoteNamesRoundTrip) {
  IconSetup setup({"/Subtype /Text /Rect [0 0 20 20]"});
  auto note = setup.Make<CReader_TextAnnot>(0);
  for (int i = 0; i < 15; ++i) {
    note->SetIconIndex(i);
    EXPECT_EQ(note->GetIconIndex(), i);
  }
  note->SetIconIndex(0);
  EXPECT_EQ(note->GetIconName(), "Check");
  note->SetIconIndex(15);
  EXPECT_EQ(note->GetIconName(), "Unknown");
  EXPECT_EQ(note->GetIconIndex(), -1);
  note->SetIconName("Checkmark");
  EXPECT_EQ(note->GetIconIndex(), 0);
  note->SetIconName("note");
  EXPECT_EQ(note->GetIconIndex(), -1);
  EXPECT_EQ(note->GetSubtype(), "Text");
  EXPECT_EQ(note->GetPropertyMask(), 2176);
  EXPECT_EQ(note->GetPropertyMask2(), 67);
}

TEST(IconIndex, AttachmentNamesRoundTrip) {
  IconSetup setup({"/Subtype /FileAttachment /Rect [0 0 20 20]"});
  auto attachment = setup.Make<CReader_FileAttachmentAnnot>(0);
  EXPECT_EQ(attachment->GetIconIndex(), 17);
  for (int i : {15, 16, 17, 18}) {
    attachment->SetIconIndex(i);
    EXPECT_EQ(attachment->GetIconIndex(), i);
  }
  attachment->SetIconIndex(3);
  EXPECT_EQ(attachment->GetIconName(), "PushPin");
  attachment->SetIconName("paperclip");
  EXPECT_EQ(attachment->GetIconIndex(), 17);
  EXPECT_EQ(attachment->GetSubtype(), "FileAttachment");
  EXPECT_EQ(attachment->GetPropertyMask(), 2176);
  EXPECT_EQ(attachment->GetPropertyMask2(), 99);
}

// Records what is written, section and key.
class RecordingStore : public CReader_SettingsStore {
 public:
  bool WriteInt(const char16_t* section, const char16_t* name, uint32_t value) override {
    keys.push_back(Key(section, name));
    ints[Key(section, name)] = value;
    return true;
  }
  bool WriteString(const char16_t* section, const char16_t* name, const char16_t* text) override {
    keys.push_back(Key(section, name));
    strings[Key(section, name)] = Str(CKL_ByteString::FromUnicode(CKL_WideString(text)));
    return true;
  }
  uint32_t ReadInt(const char16_t* section, const char16_t* name, uint32_t fallback) override {
    auto it = ints.find(Key(section, name));
    return it == ints.end() ? fallback : it->second;
  }
  CKL_WideString ReadString(const char16_t* section, const char16_t* name,
                            const char16_t* fallback) override {
    auto it = strings.find(Key(section, name));
    return it == strings.end() ? CKL_WideString(fallback)
                               : CKL_ByteString(it->second.c_str()).UTF8Decode();
  }
  static std::string Key(const char16_t* section, const char16_t* name) {
    return Str(CKL_ByteString::FromUnicode(CKL_WideString(section))) + "/" +
           Str(CKL_ByteString::FromUnicode(CKL_WideString(name)));
  }
  std::vector<std::string> keys;
  std::map<std::string, uint32_t> ints;
  std::map<std::string, std::string> strings;
};

TEST(IconDefaults, EachTypeWritesItsOwnSection) {
  IconSetup setup({"/Subtype /Text /Rect [0 0 20 20] /Name /Star /C [1 0 0] /T (Ann) /Subj (S)",
                   "/Subtype /FileAttachment /Rect [0 0 20 20] /Name /Tag /T (Ann)"});
  RecordingStore store;
  auto note = setup.Make<CReader_TextAnnot>(0);
  note->SaveDefaults(&store, u"Annotation\\Other");
  ASSERT_FALSE(store.keys.empty());
  EXPECT_EQ(store.keys.front(), "Annotation\\Text/TextType");
  for (const char* key : {"TextType", "Color", "Opacity", "Author", "Subject"}) {
    bool found = false;
    for (const std::string& k : store.keys) found |= k == std::string("Annotation\\Text/") + key;
    EXPECT_TRUE(found) << key;
  }
  for (const std::string& k : store.keys) EXPECT_EQ(k.rfind("Annotation\\Text/", 0), 0u) << k;
  EXPECT_EQ(Reader_GetDefaultNoteIconType(&store, u"Annotation\\Text", -1), 12);

  store.keys.clear();
  auto attachment = setup.Make<CReader_FileAttachmentAnnot>(1);
  attachment->SaveDefaults(&store, u"Annotation\\Text");
  ASSERT_FALSE(store.keys.empty());
  EXPECT_EQ(store.keys.back(), "Annotation\\FileAttachment/Name");
  for (const std::string& k : store.keys)
    EXPECT_EQ(k.rfind("Annotation\\FileAttachment/", 0), 0u) << k;
  EXPECT_EQ(
      Str(CKL_ByteString::FromUnicode(Reader_GetDefaultAttachmentIconName(&store, u"PushPin"))),
      "Tag");
  RecordingStore empty;
  EXPECT_EQ(
      Str(CKL_ByteString::FromUnicode(Reader_GetDefaultAttachmentIconName(&empty, u"PushPin"))),
      "PushPin");
}

// Regression: a stream that could not be made released its dictionary, and
// the writer released it again.
TEST(APWriter, AnyOneAllocationFailingWritesOrRefusesCleanly) {
  IconSetup setup({"/Subtype /Text /Rect [0 0 20 20]"});
  CPDF_Dictionary* dict = setup.Dict(0);
  CPDF_Document* document = setup.parser->GetDocument();
  CReader_FormXObjectParams params;
  params.gs_name = "GS";
  params.proc_sets.push_back("PDF");
  params.box = CKL_FloatRect(0, 20, 0, 20);
  int requests = 0;
  {
    ScopedTestAllocator alloc;
    CReader_APWriter writer(dict, document);
    ASSERT_EQ(writer.WriteFormXObject("q", 1, params, CReader_APWriter::kNormal, ""), 1);
    requests = alloc.requests();
  }
  ASSERT_GT(requests, 20);
  for (int n = 0; n < requests; ++n) {
    const CKL_ByteString content(n % 2 ? "a" : "bb");
    CPDF_Stream* written = nullptr;
    {
      ScopedTestAllocator alloc;
      alloc.FailOnly(n);
      {
        CReader_APWriter writer(dict, document);
        if (writer.WriteFormXObject(content, content.GetLength(), params, CReader_APWriter::kNormal,
                                    ""))
          written = writer.FindStream(CReader_APWriter::kNormal, "");
      }
      // Whatever was made is kept or freed once: never more frees than
      // allocations.
      EXPECT_GE(alloc.live(), 0) << n;
    }
    if (written) EXPECT_EQ(Data(written), Str(content)) << n;
  }
}

TEST(APWriter, ReusesItsOwnStreamsAndRefusesBadLinks) {
  IconSetup setup({"/Subtype /Text /Rect [0 0 20 20]"});
  CPDF_Dictionary* dict = setup.Dict(0);
  CPDF_Document* document = setup.parser->GetDocument();
  CReader_APWriter writer(dict, document);
  CReader_FormXObjectParams params;
  params.gs_name = "GS";
  params.proc_sets.push_back("PDF");
  params.box = CKL_FloatRect(5, 25, 10, 40);
  params.use_matrix = 0;
  ASSERT_EQ(writer.WriteFormXObject("a", 1, params, CReader_APWriter::kNormal, ""), 1);
  CPDF_Stream* first = Appearance(dict, "N");
  ASSERT_TRUE(first);
  EXPECT_EQ(writer.FindStream(CReader_APWriter::kNormal, ""), first);
  // Without the matrix flag the form is moved to the box origin.
  CKL_Matrix matrix = first->GetDict()->GetMatrix("Matrix");
  EXPECT_EQ(matrix.e, -5);
  EXPECT_EQ(matrix.f, -10);
  // The same writer writes into the stream it made.
  ASSERT_EQ(writer.WriteFormXObject("bb", 2, params, CReader_APWriter::kNormal, ""), 1);
  EXPECT_EQ(Appearance(dict, "N"), first);
  EXPECT_EQ(Data(first), "bb");

  // States: a dictionary of states under the entry, one stream per state.
  ASSERT_EQ(writer.WriteFormXObject("on", 2, params, CReader_APWriter::kRollover, "On"), 1);
  ASSERT_EQ(writer.WriteFormXObject("off", 3, params, CReader_APWriter::kRollover, "Off"), 1);
  CPDF_Dictionary* states = dict->GetDict("AP")->GetDict("R");
  ASSERT_TRUE(states);
  EXPECT_EQ(Data(states->GetStream("On")), "on");
  EXPECT_EQ(Data(states->GetStream("Off")), "off");
  EXPECT_EQ(writer.SetEntry(first->GetObjNum(), CReader_APWriter::kRollover, ""), 0);
  EXPECT_EQ(Data(states->GetStream("On")), "on");

  // Object 1 is the catalog, not a stream; bad entries are refused.
  EXPECT_EQ(writer.SetEntry(1, CReader_APWriter::kDown, ""), 0);
  EXPECT_EQ(writer.SetEntry(0, CReader_APWriter::kDown, ""), 0);
  EXPECT_EQ(writer.SetEntry(first->GetObjNum(), 3, ""), 0);
  EXPECT_EQ(writer.WriteFormXObject("x", 1, params, -1, ""), 0);
  EXPECT_FALSE(dict->GetDict("AP")->GetStream("D"));

  // A new writer does not read what "AP" holds: it makes a new stream.
  CReader_APWriter next(dict, document);
  ASSERT_EQ(next.WriteFormXObject("c", 1, params, CReader_APWriter::kNormal, ""), 1);
  EXPECT_NE(Appearance(dict, "N")->GetObjNum(), first->GetObjNum());
}

bool HaveTool(const std::string& tool) {
  int status = -1;
  pdftest::Shell("command -v " + tool + " >/dev/null 2>&1", &status);
  return status == 0;
}

// Every icon, and an unknown name of each type, on one page: generated,
// saved with the file writer, checked by qpdf and drawn by Poppler and
// MuPDF with ink only inside the annotations' rectangles.
TEST(IconAppearancePeers, EveryIconSavedCheckedAndDrawn) {
  for (const char* tool : {"qpdf", "pdftoppm", "mutool", "python3"})
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const char* notes[] = {"Check", "Circle",    "Comment",     "Cross",
                         "Help",  "Insert",    "Key",         "NewParagraph",
                         "Note",  "Paragraph", "RightArrow",  "RightPointer",
                         "Star",  "UpArrow",   "UpLeftArrow", "Comments"};
  const char* attachments[] = {"Graph", "Paperclip", "PushPin", "Tag", "paperclip"};
  std::vector<std::string> annots;
  std::vector<CKL_FloatRect> rects;
  int slot = 0;
  auto place = [&](const std::string& keys) {
    float x = 40.0f + 60.0f * static_cast<float>(slot % 8);
    float y = 600.0f - 60.0f * static_cast<float>(slot / 8);
    rects.push_back(CKL_FloatRect(x, x + 20, y, y + 30));
    annots.push_back(keys + " /Rect [" + std::to_string(static_cast<int>(x)) + " " +
                     std::to_string(static_cast<int>(y)) + " " +
                     std::to_string(static_cast<int>(x + 20)) + " " +
                     std::to_string(static_cast<int>(y + 30)) + "]");
    ++slot;
  };
  for (const char* name : notes) place(std::string("/Subtype /Text /C [1 1 0] /Name /") + name);
  for (const char* name : attachments)
    place(std::string("/Subtype /FileAttachment /FS << /Type /Filespec /F (a.txt) >> /C [0 0 1] "
                      "/CA 0.5 /Name /") +
          name);
  IconSetup setup(annots);
  ASSERT_TRUE(setup.page);
  for (size_t i = 0; i < annots.size(); ++i) {
    if (i < std::size(notes))
      setup.Make<CReader_TextAnnot>(static_cast<int>(i))->ResetAppearance();
    else
      setup.Make<CReader_FileAttachmentAnnot>(static_cast<int>(i))->ResetAppearance();
  }
  const std::string out = setup.dir.Path("icons.pdf");
  ASSERT_TRUE(pdftest::Save(setup.parser->GetDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));

  // Per annotation: the forms' subtype, box, matrix, procedure sets and
  // opacity as qpdf reads them.
  const std::string script =
      "import json,sys\n"
      "d=json.load(sys.stdin)['qpdf'][1]\n"
      "def o(r): return d['obj:'+r]['value'] if 'value' in d['obj:'+r] else "
      "d['obj:'+r]['stream']['dict']\n"
      "for k,v in sorted(d.items(), key=lambda kv: int(kv[0].split(' ')[0].split(':')[1]) if "
      "kv[0].startswith('obj:') else 0):\n"
      "  val=v.get('value')\n"
      "  if not isinstance(val,dict) or val.get('/Type')!='/Annot': continue\n"
      "  for e in ('/N','/D'):\n"
      "    f=o(val['/AP'][e]); r=f['/Resources']; g=r['/ExtGState']['/KELST_RT']\n"
      "    "
      "print(f['/Subtype'],f['/BBox'],f['/Matrix'],r['/ProcSet'],g['/CA'],g['/ca'],g['/AIS'])\n";
  std::string listing = pdftest::Shell("qpdf --json --json-output " + pdftest::Quote(out) +
                                       " | python3 -c " + pdftest::Quote(script));
  std::istringstream in(listing);
  int lines = 0;
  for (std::string line; std::getline(in, line); ++lines) {
    EXPECT_EQ(line.rfind("/Form [0, 0, 30, 20] [0, 1, -1, 0, 20, 0] ['/PDF'] ", 0),
              std::string::npos)
        << "unrotated icons keep the unrotated box: " << line;
    EXPECT_EQ(line.rfind("/Form [0, 0, 20, 30] [1, 0, 0, 1, 0, 0] ['/PDF'] ", 0), 0u) << line;
    const bool half = lines / 2 >= static_cast<int>(std::size(notes));
    EXPECT_NE(line.find(half ? "0.5 0.5 False" : "1 1 False"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, static_cast<int>(2 * annots.size())) << listing;

  int status = -1;
  std::string warnings =
      pdftest::Shell("mutool draw -o " + pdftest::Quote(setup.dir.Path("m.png")) + " " +
                         pdftest::Quote(out) + " 2>&1",
                     &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(warnings, "");

  pdftest::Shell("pdftoppm -r 144 " + pdftest::Quote(out) + " " +
                 pdftest::Quote(setup.dir.Path("page")));
  plat::test::PpmImage image = plat::test::ReadPpm(setup.dir.Path("page-1.ppm"));
  ASSERT_EQ(image.width, 1224);
  std::vector<int> ink(rects.size(), 0);
  int stray = 0, yellow = 0;
  for (int py = 0; py < image.height; ++py) {
    for (int px = 0; px < image.width; ++px) {
      uint32_t c = image.At(px, py);
      if (c == 0xFFFFFF) continue;
      const float x = (px + 0.5f) / 2, y = 792 - (py + 0.5f) / 2;
      bool inside = false;
      for (size_t i = 0; i < rects.size(); ++i) {
        const CKL_FloatRect& r = rects[i];
        if (x >= r.left - 0.5f && x <= r.right + 0.5f && y >= r.bottom - 0.5f &&
            y <= r.top + 0.5f) {
          inside = true;
          ++ink[i];
          if (i < std::size(notes) && (c >> 16) > 0xE0 && ((c >> 8) & 0xFF) > 0xE0 &&
              (c & 0xFF) < 0x40)
            ++yellow;
        }
      }
      stray += !inside;
    }
  }
  EXPECT_EQ(stray, 0);
  for (size_t i = 0; i < rects.size(); ++i) EXPECT_GT(ink[i], 20) << i;
  EXPECT_GT(yellow, 100);
}

}  // namespace
}  // namespace iconannots_test
