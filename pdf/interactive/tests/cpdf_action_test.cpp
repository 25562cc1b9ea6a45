// Actions: the type table, creation, destinations, files, URIs, scripts,
// renditions, operations, optional-content states, the "Next" chain and
// the field lists, over dictionaries written as PDF text.
#include "pdf/interactive/cpdf_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/interactive/cpdf_launchwin.h"
#include "pdf/interactive/cpdf_winparam.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace action_test {
namespace {

using interactive_test::OpenedPdf;

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Str(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

CPDF_Dictionary* Object(CPDF_Document* document, KL_UINT32 objnum) {
  CPDF_Object* object = document->GetObjectTable()->GetObject(objnum);
  return object ? object->AsDictionary() : nullptr;
}

CPDF_ObjectPtr<CPDF_Dictionary> Dict(const std::string& text) {
  CPDF_Object* object = PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), text.size()));
  EXPECT_TRUE(object && object->IsDictionary()) << text;
  return CPDF_ObjectPtr<CPDF_Dictionary>(object ? object->AsDictionary() : nullptr);
}

TEST(ActionType, TableAndCreation) {
  struct Case {
    const char* dict;
    int type;
  } cases[] = {{"<< /S /Trans >>", 17},
               {"<< /S /GoTo >>", 1},
               {"<< /S /GoTo3DView >>", 18},
               {"<< /S /Nope >>", 0},
               {"<< >>", 0},
               {"<< /S (GoTo) >>", 0},
               {"<< /S /goto >>", 0},
               {"<< /S /Unknown >>", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CPDF_Action(Dict(c.dict).get()).GetType(), c.type) << c.dict;
  EXPECT_EQ(CPDF_Action().GetType(), 0);

  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  for (int type = 0; type < CPDF_Action::kTypeCount; ++type) {
    CPDF_Dictionary* dict = CPDF_Action::Create(document.get(), type);
    ASSERT_TRUE(dict);
    EXPECT_TRUE(dict->IsIndirect());
    EXPECT_EQ(Str(dict->GetString("Type")), "Action");
    EXPECT_EQ(CPDF_Action(dict).GetType(), type);
  }
  const KL_UINT32 last = document->GetObjectTable()->GetLastObjNum();
  EXPECT_FALSE(CPDF_Action::Create(document.get(), -1));
  EXPECT_FALSE(CPDF_Action::Create(document.get(), 19));
  EXPECT_EQ(document->GetObjectTable()->GetLastObjNum(), last);
  CPDF_ObjectPtr<CPDF_Dictionary> direct(CPDF_Action::Create(nullptr, "Custom"));
  ASSERT_TRUE(direct);
  EXPECT_FALSE(direct->IsIndirect());
  EXPECT_EQ(Str(direct->GetString("S")), "Custom");
}

TEST(ActionDest, GoToAndGoToROnly) {
  OpenedPdf pdf(
      {"<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(n) [3 0 R /Fit]] >> >> "
       "/Dests << /old [3 0 R /FitH 7] >> >>",
       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>",
       "<< /S /GoTo /D [3 0 R /XYZ 1 2 3] >>", "<< /S /GoToR /D (n) >>", "<< /S /GoTo /D /old >>",
       "<< /S /Launch /D [3 0 R /Fit] >>", "<< /S /GoTo /D 5 >>", "<< /S /GoTo /D (missing) >>"});
  CPDF_Document* document = pdf.document();
  ASSERT_TRUE(document);
  struct Case {
    KL_UINT32 objnum;
    const char* mode;  // null: no destination
  } cases[] = {{4, "XYZ"}, {5, "Fit"}, {6, "FitH"}, {7, nullptr}, {8, nullptr}, {9, nullptr}};
  for (const Case& c : cases) {
    CPDF_Array* dest = CPDF_Action(Object(document, c.objnum)).GetDest(document);
    if (!c.mode) {
      EXPECT_FALSE(dest) << c.objnum;
      continue;
    }
    ASSERT_TRUE(dest) << c.objnum;
    EXPECT_EQ(Str(dest->GetString(1)), c.mode) << c.objnum;
  }
}

TEST(ActionFile, PathsByType) {
  struct Case {
    const char* dict;
    const char* path;
  } cases[] = {
      {"<< /S /GoToR /F (..\\\\docs\\\\a.pdf) >>", "../docs/a.pdf"},
      {"<< /S /Launch /F (f.exe) /Win << /F (w.exe) >> >>", "f.exe"},
      {"<< /S /Launch /Win << /F (w.exe) >> >>", "w.exe"},
      {"<< /S /SubmitForm /F << /FS /URL /F (http://x/y) >> >>", "http://x/y"},
      {"<< /S /ImportData /F << /UF (d.fdf) >> >>", "d.fdf"},
      {"<< /S /GoToR /Win << /F (w.exe) >> >>", ""},
      {"<< /S /URI /F (a.pdf) >>", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(U8(CPDF_Action(Dict(c.dict).get()).GetFilePath()), c.path) << c.dict;

  auto action = Dict("<< /S /GoToR >>");
  CPDF_Action(action.get()).SetFilePath(u"D:\\x\\y.pdf", false);
  EXPECT_EQ(Str(action->GetDict("F")->GetString("F")), "/D/x/y.pdf");
  EXPECT_EQ(Str(action->GetDict("F")->GetString("Type")), "Filespec");
  CPDF_Action(action.get()).SetFilePath(u"http://a/b", true);
  EXPECT_EQ(Str(action->GetDict("F")->GetString("FS")), "URL");
  EXPECT_EQ(U8(CPDF_Action(action.get()).GetFilePath()), "http://a/b");

  auto launch = Dict("<< /S /Launch >>");
  CPDF_Action handle(launch.get());
  EXPECT_FALSE(handle.GetWinParam());
  handle.SetWinParam(nullptr);
  handle.SetWinParam(CPDF_Dictionary::Create());
  EXPECT_TRUE(handle.GetWinParam());
  EXPECT_FALSE(CPDF_Action(Dict("<< /S /GoTo /Win << >> >>").get()).GetWinParam());
}

TEST(ActionURI, CatalogBase) {
  OpenedPdf with_base({"<< /Type /Catalog /URI << /Base (http://b/) >> >>"});
  OpenedPdf without({"<< /Type /Catalog >>"});
  struct Case {
    const char* uri;
    const char* with_base;
  } cases[] = {{"a.html", "http://b/a.html"},
               {":x", "http://b/:x"},
               {"a:x", "a:x"},
               {"http://c/", "http://c/"},
               {"", "http://b/"}};
  for (const Case& c : cases) {
    auto action = Dict(std::string("<< /S /URI /URI (") + c.uri + ") >>");
    EXPECT_EQ(Str(CPDF_Action(action.get()).GetURI(with_base.document())), c.with_base) << c.uri;
    EXPECT_EQ(Str(CPDF_Action(action.get()).GetURI(without.document())), c.uri) << c.uri;
  }
  EXPECT_EQ(Str(CPDF_Action(Dict("<< /S /Launch /URI (a) >>").get()).GetURI(nullptr)), "");
}

TEST(ActionNamedAndURI, WritersReadBackOnTheirOwnTypesOnly) {
  auto named = Dict("<< /S /Named >>");
  CPDF_Action handle(named.get());
  EXPECT_EQ(Str(handle.GetNamedAction()), "");
  handle.SetNamedAction("LastPage");
  ASSERT_TRUE(named->GetValue("N"));
  EXPECT_TRUE(named->GetValue("N")->IsName());
  EXPECT_EQ(Str(handle.GetNamedAction()), "LastPage");
  // Names keep their case and bytes; a string "N" is read as well.
  handle.SetNamedAction("nextpage#1");
  EXPECT_EQ(Str(handle.GetNamedAction()), "nextpage#1");
  EXPECT_EQ(Str(CPDF_Action(Dict("<< /S /Named /N (Print) >>").get()).GetNamedAction()), "Print");

  auto uri = Dict("<< /S /URI >>");
  CPDF_Action(uri.get()).SetURI("http://example.org/\xC3\xA9");
  ASSERT_TRUE(uri->GetValue("URI"));
  EXPECT_TRUE(uri->GetValue("URI")->IsString());
  EXPECT_EQ(Str(CPDF_Action(uri.get()).GetURI(nullptr)), "http://example.org/\xC3\xA9");

  // Other types are neither read nor written.
  auto go_to = Dict("<< /S /GoTo /N /NextPage >>");
  CPDF_Action other(go_to.get());
  EXPECT_EQ(Str(other.GetNamedAction()), "");
  other.SetNamedAction("FirstPage");
  other.SetURI("http://x/");
  EXPECT_EQ(Str(go_to->GetString("N")), "NextPage");
  EXPECT_FALSE(go_to->HasKey("URI"));
}

TEST(ActionType, CreateByNameTakesAnyNameAndTheDocumentsTable) {
  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  const KL_UINT32 last = document->GetObjectTable()->GetLastObjNum();
  CPDF_Dictionary* named = CPDF_Action::CreateByName(document.get(), "GoTo");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->GetObjNum(), last + 1);
  EXPECT_EQ(Object(document.get(), last + 1), named);
  EXPECT_EQ(Str(named->GetString("Type")), "Action");
  EXPECT_EQ(CPDF_Action(named).GetType(), CPDF_Action::kGoTo);
  CPDF_ObjectPtr<CPDF_Dictionary> own(CPDF_Action::CreateByName(nullptr, "X-Plugin"));
  ASSERT_TRUE(own);
  EXPECT_FALSE(own->IsIndirect());
  EXPECT_EQ(Str(own->GetString("S")), "X-Plugin");
  EXPECT_EQ(CPDF_Action(own.get()).GetType(), CPDF_Action::kUnknown);
}

TEST(ActionWinParam, WritesEachEntryAsAStringAndReadsItBack) {
  auto launch = Dict("<< /S /Launch /Win << /F <414243> /O /print >> >>");
  CPDF_WinParam win(CPDF_Action(launch.get()).GetWinParam());
  // A name read back as its bytes, a hexadecimal string as its bytes.
  EXPECT_EQ(Str(win.GetFileName()), "ABC");
  EXPECT_EQ(Str(win.GetOperation()), "print");
  win.SetFileName("C:\\tools\\run.exe");
  win.SetDefaultDir("C:\\tmp");
  win.SetOperation("open");
  win.SetParameter("a b");
  for (const char* key : {"F", "D", "O", "P"}) {
    const CPDF_Object* value = win.GetDict()->GetValue(key);
    ASSERT_TRUE(value && value->IsString()) << key;
    EXPECT_FALSE(value->AsString()->IsHex()) << key;
  }
  EXPECT_EQ(Str(win.GetFileName()), "C:\\tools\\run.exe");
  EXPECT_EQ(Str(win.GetDefaultDir()), "C:\\tmp");
  EXPECT_EQ(Str(win.GetOperation()), "open");
  EXPECT_EQ(Str(win.GetParameter()), "a b");
  // The read-only view sees the same entries.
  EXPECT_EQ(Str(CPDF_LaunchWin(win.GetDict()).GetParameters()), "a b");

  CPDF_WinParam none(nullptr);
  none.SetFileName("x");
  EXPECT_EQ(Str(none.GetFileName()), "");
  EXPECT_EQ(Str(none.GetParameter()), "");
}

TEST(ActionLaunchWin, EntriesAsBytesEmptyWhenAbsent) {
  auto launch = Dict(
      "<< /S /Launch /Win << /F (C:\\\\tools\\\\notepad.exe) /D (C:\\\\tmp) /O (print) "
      "/P (x.txt) >> >>");
  const CPDF_LaunchWin win(CPDF_Action(launch.get()).GetWinParam());
  EXPECT_EQ(Str(win.GetFileName()), "C:\\tools\\notepad.exe");
  EXPECT_EQ(Str(win.GetDefaultDir()), "C:\\tmp");
  EXPECT_EQ(Str(win.GetOperation()), "print");
  EXPECT_EQ(Str(win.GetParameters()), "x.txt");

  auto partial = Dict("<< /S /Launch /Win << /F (a.exe) >> >>");
  const CPDF_LaunchWin only_file(CPDF_Action(partial.get()).GetWinParam());
  EXPECT_EQ(Str(only_file.GetFileName()), "a.exe");
  EXPECT_EQ(Str(only_file.GetDefaultDir()), "");
  EXPECT_EQ(Str(only_file.GetOperation()), "");
  EXPECT_EQ(Str(only_file.GetParameters()), "");

  const CPDF_LaunchWin none(nullptr);
  EXPECT_EQ(Str(none.GetFileName()), "");
  EXPECT_EQ(Str(none.GetParameters()), "");
}

TEST(ActionScript, StringUpTo64BytesThenStream) {
  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  auto action = Dict("<< /S /JavaScript >>");
  CPDF_Action handle(action.get());
  struct Case {
    size_t length;
    bool with_document;
    bool stream;
  } cases[] = {{64, true, false}, {65, true, true}, {65, false, false}, {1000, false, false}};
  for (const Case& c : cases) {
    const std::string script(c.length, 'x');
    handle.SetJavaScript(c.with_document ? document.get() : nullptr,
                         CKL_ByteString(script.data(), static_cast<int>(script.size())));
    CPDF_Object* raw = action->GetRawValue("JS");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->IsReference(), c.stream) << c.length;
    EXPECT_EQ(action->GetValue("JS")->IsStream(), c.stream) << c.length;
    EXPECT_EQ(U8(handle.GetJavaScript()), script) << c.length;
  }
  handle.SetJavaScript(document.get(), CKL_WideString(u"app.alert(\"\u00e9\u4e2d\")"));
  EXPECT_EQ(U8(handle.GetJavaScript()), "app.alert(\"\xc3\xa9\xe4\xb8\xad\")");
  handle.SetJavaScript(document.get(), CKL_ByteString());
  EXPECT_FALSE(action->HasKey("JS"));
  EXPECT_EQ(U8(handle.GetJavaScript()), "");
}

TEST(ActionRendition, NestedSelectorsCountDepthFirst) {
  OpenedPdf pdf({"<< /Type /Catalog >>", "<< /S /Rendition /R << /S /SR /R [3 0 R 4 0 R] >> >>",
                 "<< /S /MR /N (first) >>", "<< /S /SR /R [5 0 R << /N (third) >>] >>",
                 "<< /S /MR /N (second) >>"});
  CPDF_Action action(Object(pdf.document(), 2));
  ASSERT_EQ(action.CountRenditions(), 3);
  const char* names[] = {"first", "second", "third"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Str(action.GetRendition(i)->GetString("N")), names[i]);
  EXPECT_FALSE(action.GetRendition(3));
  EXPECT_FALSE(action.GetRendition(-1));
}

TEST(ActionRendition, SelfContainingAndDoublyListedSelectorsEnd) {
  OpenedPdf self({"<< /Type /Catalog >>", "<< /S /Rendition /R 3 0 R >>",
                  "<< /S /SR /R [3 0 R << /S /MR >> 3 0 R] >>"});
  CPDF_Action self_action(Object(self.document(), 2));
  EXPECT_EQ(self_action.CountRenditions(), 1);
  EXPECT_TRUE(self_action.GetRendition(0));

  std::vector<std::string> chain = {"<< /Type /Catalog >>", "<< /S /Rendition /R 3 0 R >>"};
  for (int i = 0; i < 40; ++i) {
    const std::string next = std::to_string(chain.size() + 2) + " 0 R";
    chain.push_back("<< /S /SR /R [" + next + " << /S /MR >> " + next + "] >>");
  }
  chain.push_back("<< /S /MR >>");
  OpenedPdf doubled(chain);
  CPDF_Action doubled_action(Object(doubled.document(), 2));
  // 32 selectors are entered, each with its own media rendition.
  EXPECT_EQ(doubled_action.CountRenditions(), CPDF_Action::kMaxRenditionDepth);
  EXPECT_TRUE(doubled_action.GetRendition(31));
  EXPECT_FALSE(doubled_action.GetRendition(32));
}

TEST(ActionRendition, InsertAndRemove) {
  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  CPDF_Dictionary* dict = CPDF_Action::Create(document.get(), CPDF_Action::kRendition);
  CPDF_Action action(dict);
  auto media = [] { return CPDF_ObjectPtr<CPDF_Dictionary>(CPDF_Dictionary::Create()).release(); };
  CPDF_Dictionary* first = media();
  EXPECT_EQ(action.InsertRendition(document.get(), first, 5), 0);
  EXPECT_TRUE(first->IsIndirect());
  EXPECT_TRUE(dict->GetRawValue("R")->IsReference());
  // A media "R" becomes a selector holding the old one.
  CPDF_Dictionary* second = media();
  EXPECT_EQ(action.InsertRendition(document.get(), second, 0), 0);
  EXPECT_EQ(Str(dict->GetDict("R")->GetString("S")), "SR");
  EXPECT_EQ(action.GetRendition(0), second);
  EXPECT_EQ(action.GetRendition(1), first);
  // Index 7 of a list of two appends at 2.
  CPDF_Dictionary* third = media();
  EXPECT_EQ(action.InsertRendition(document.get(), third, 7), 2);
  EXPECT_EQ(action.GetRendition(2), third);
  EXPECT_EQ(action.CountRenditions(), 3);
  action.RemoveRendition(first);
  EXPECT_EQ(action.CountRenditions(), 2);
  EXPECT_EQ(action.GetRendition(1), third);

  // A direct media "R" is copied into the selector's list as an indirect
  // object.
  auto direct = Dict("<< /S /Rendition /R << /S /MR /N (old) >> >>");
  CPDF_Action direct_action(direct.get());
  EXPECT_EQ(direct_action.InsertRendition(document.get(), media(), -1), 1);
  EXPECT_EQ(Str(direct_action.GetRendition(0)->GetString("N")), "old");
  EXPECT_TRUE(direct_action.GetRendition(0)->IsIndirect());
  auto single = Dict("<< /S /Rendition /R << /S /MR >> >>");
  CPDF_Action single_action(single.get());
  single_action.RemoveRendition(single->GetDict("R"));
  EXPECT_FALSE(single->HasKey("R"));
}

TEST(ActionOperation, MovieAndRendition) {
  struct Case {
    const char* dict;
    int operation;
  } cases[] = {{"<< /S /Movie /Operation /Play >>", 0},
               {"<< /S /Movie >>", 0},
               {"<< /S /Movie /Operation /Rewind >>", 0},
               {"<< /S /Movie /Operation /Stop >>", 1},
               {"<< /S /Movie /Operation /Pause >>", 2},
               {"<< /S /Movie /Operation /Resume >>", 3},
               {"<< /S /Rendition /OP 4 >>", 4},
               {"<< /S /Rendition >>", 0},
               {"<< /S /URI /OP 4 >>", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CPDF_Action(Dict(c.dict).get()).GetOperationType(), c.operation) << c.dict;
  auto movie = Dict("<< /S /Movie >>");
  CPDF_Action handle(movie.get());
  handle.SetOperationType(2);
  EXPECT_EQ(Str(movie->GetString("Operation")), "Pause");
  handle.SetOperationType(4);
  handle.SetOperationType(-1);
  EXPECT_EQ(Str(movie->GetString("Operation")), "Pause");

  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document->InitEmpty());
  auto rendition = Dict("<< /S /Rendition >>");
  CPDF_Action rendition_action(rendition.get());
  CPDF_Dictionary* annot = CPDF_Dictionary::Create();
  rendition_action.SetAnnot(document.get(), annot);
  EXPECT_TRUE(annot->IsIndirect());
  EXPECT_EQ(rendition_action.GetAnnot(), annot);
  rendition_action.SetAnnot(document.get(), nullptr);
  EXPECT_FALSE(rendition->HasKey("AN"));
  EXPECT_FALSE(CPDF_Action(Dict("<< /S /GoTo /AN << >> >>").get()).GetAnnot());
}

std::string StatesText(const CPDF_Action& action) {
  std::string text;
  for (int i = 0; i < action.CountOCGStates(); ++i) {
    int kind = -1;
    CKL_ArrayTemplate<CPDF_Dictionary*> groups;
    EXPECT_TRUE(action.GetOCGStates(i, kind, groups));
    text += std::to_string(kind) + ":";
    for (KL_INT32 g = 0; g < groups.GetSize(); ++g) text += Str(groups[g]->GetString("Name"));
    text += " ";
  }
  return text;
}

TEST(ActionOCGStates, EditInEachStartingShape) {
  OpenedPdf pdf({"<< /Type /Catalog >>", "<< /Name (a) >>", "<< /Name (b) >>",
                 "<< /S /SetOCGState /State [/ON 2 0 R 3 0 R 5 /Toggle 3 0 R /Other] >>",
                 "<< /S /SetOCGState >>", "<< /S /SetOCGState /State [] >>"});
  CPDF_Document* document = pdf.document();
  CPDF_Action states(Object(document, 4));
  EXPECT_EQ(StatesText(states), "0:ab 2:b 2: ");
  int kind = 0;
  CKL_ArrayTemplate<CPDF_Dictionary*> groups;
  EXPECT_FALSE(states.GetOCGStates(3, kind, groups));
  EXPECT_FALSE(states.GetOCGStates(-1, kind, groups));

  CKL_ArrayTemplate<CPDF_Dictionary*> new_groups;
  CPDF_Dictionary* c = CPDF_Dictionary::Create();
  c->PutString("Name", "c");
  new_groups.Add(c);
  new_groups.Add(Object(document, 2));
  EXPECT_EQ(states.InsertOCGStates(document, 1, 1, new_groups), 1);
  EXPECT_TRUE(c->IsIndirect());
  EXPECT_EQ(StatesText(states), "0:ab 1:ca 2:b 2: ");
  EXPECT_EQ(states.InsertOCGStates(document, 9, 0, new_groups), 4);
  EXPECT_EQ(StatesText(states), "0:ab 1:ca 2:b 2: 0:ca ");
  EXPECT_EQ(states.InsertOCGStates(document, 0, 3, new_groups), -1);
  EXPECT_EQ(states.InsertOCGStates(document, 0, -1, new_groups), -1);
  CKL_ArrayTemplate<CPDF_Dictionary*> only_b;
  only_b.Add(Object(document, 3));
  EXPECT_TRUE(states.ReplaceOCGStates(document, 0, only_b));
  EXPECT_FALSE(states.ReplaceOCGStates(document, 7, only_b));
  EXPECT_EQ(StatesText(states), "0:b 1:ca 2:b 2: 0:ca ");
  states.RemoveOCGStates(1);
  states.RemoveOCGStates(9);
  EXPECT_EQ(StatesText(states), "0:b 2:b 2: 0:ca ");

  for (KL_UINT32 objnum : {5u, 6u}) {
    CPDF_Action empty(Object(document, objnum));
    EXPECT_EQ(empty.CountOCGStates(), 0);
    EXPECT_EQ(empty.InsertOCGStates(document, 3, 2, only_b), 0);
    EXPECT_EQ(StatesText(empty), "2:b ");
    empty.RemoveOCGStates(0);
    EXPECT_EQ(empty.CountOCGStates(), 0);
  }
}

TEST(ActionNext, EditInEachStartingShape) {
  OpenedPdf pdf({"<< /Type /Catalog >>", "<< /S /GoTo /Next 3 0 R >>", "<< /S /URI >>",
                 "<< /S /GoTo /Next << /S /Named >> >>",
                 "<< /S /GoTo /Next [3 0 R << /S /Hide >>] >>", "<< /S /GoTo >>",
                 "<< /S /GoTo /Next 7 >>"});
  CPDF_Document* document = pdf.document();
  CPDF_Dictionary* referred = Object(document, 2);
  CPDF_Action by_reference(referred);
  EXPECT_EQ(by_reference.CountSubActions(), 1);
  EXPECT_EQ(by_reference.GetSubAction(0).GetType(), CPDF_Action::kURI);
  EXPECT_FALSE(by_reference.GetSubAction(1).GetDict());
  // A referred "Next" stays a reference when the chain becomes an array.
  by_reference.InsertSubAction(0, document, CPDF_Action::Create(nullptr, CPDF_Action::kHide));
  ASSERT_TRUE(referred->GetArray("Next"));
  EXPECT_TRUE(referred->GetArray("Next")->GetRawValue(1)->IsReference());
  EXPECT_TRUE(referred->GetArray("Next")->GetRawValue(0)->IsReference());
  EXPECT_EQ(by_reference.GetSubAction(0).GetType(), CPDF_Action::kHide);
  EXPECT_EQ(by_reference.GetSubAction(1).GetDict(), Object(document, 3));

  CPDF_Action direct(Object(document, 4));
  direct.InsertSubAction(1, nullptr, CPDF_Action::Create(nullptr, CPDF_Action::kTrans));
  EXPECT_EQ(direct.CountSubActions(), 2);
  EXPECT_EQ(direct.GetSubAction(0).GetType(), CPDF_Action::kNamed);
  EXPECT_EQ(direct.GetSubAction(1).GetType(), CPDF_Action::kTrans);

  CPDF_Action array(Object(document, 5));
  array.InsertSubAction(1, document, CPDF_Action::Create(nullptr, CPDF_Action::kSound));
  array.InsertSubAction(9, document, CPDF_Action::Create(nullptr, CPDF_Action::kSound));
  EXPECT_EQ(array.CountSubActions(), 3);
  EXPECT_EQ(array.GetSubAction(1).GetType(), CPDF_Action::kSound);
  array.RemoveSubAction(0);
  EXPECT_EQ(array.GetSubAction(0).GetType(), CPDF_Action::kSound);

  CPDF_Action none(Object(document, 6));
  EXPECT_EQ(none.CountSubActions(), 0);
  none.InsertSubAction(0, nullptr, CPDF_Action::Create(nullptr, CPDF_Action::kURI));
  EXPECT_EQ(none.CountSubActions(), 1);
  none.RemoveSubAction(0);
  EXPECT_FALSE(Object(document, 6)->HasKey("Next"));

  CPDF_Action number(Object(document, 7));
  EXPECT_EQ(number.CountSubActions(), 0);
  EXPECT_FALSE(number.GetSubAction(0).GetDict());
}

TEST(ActionFields, HideTAndFields) {
  auto hide = Dict("<< /S /Hide /T (name) >>");
  CPDF_Action hide_action(hide.get());
  CPDF_ActionFields hide_fields(&hide_action);
  EXPECT_EQ(hide_fields.GetFieldsCount(), 1);
  EXPECT_EQ(Str(hide_fields.GetField(0)->GetString()), "name");
  hide_fields.InsertField(-1, CPDF_String::Create("other"));
  ASSERT_TRUE(hide->GetArray("T"));
  EXPECT_EQ(hide_fields.GetFieldsCount(), 2);
  EXPECT_EQ(Str(hide_fields.GetField(1)->GetString()), "other");
  hide_fields.InsertField(0, CPDF_String::Create("zero"));
  CKL_ArrayTemplate<CPDF_Object*> all;
  hide_fields.GetAllFields(all);
  ASSERT_EQ(all.GetSize(), 3);
  EXPECT_EQ(Str(all[0]->GetString()), "zero");
  hide_fields.RemoveField(0);
  hide_fields.RemoveField(0);
  hide_fields.RemoveField(0);
  EXPECT_FALSE(hide->HasKey("T"));
  hide_fields.InsertField(0, CPDF_String::Create("alone"));
  EXPECT_TRUE(hide->GetValue("T")->IsString());

  auto reset = Dict("<< /S /ResetForm /Fields (single) /T (ignored) >>");
  CPDF_Action reset_action(reset.get());
  CPDF_ActionFields reset_fields(&reset_action);
  EXPECT_EQ(reset_fields.GetFieldsCount(), 0);  // "Fields" counts only as an array
  reset_fields.InsertField(-1, CPDF_String::Create("a"));
  ASSERT_TRUE(reset->GetArray("Fields"));
  EXPECT_EQ(reset_fields.GetFieldsCount(), 1);
  reset_fields.InsertField(5, CPDF_String::Create("b"));  // outside the list: nothing
  EXPECT_EQ(reset_fields.GetFieldsCount(), 1);
  reset_fields.RemoveAllFields();
  EXPECT_FALSE(reset->HasKey("Fields"));
  EXPECT_TRUE(reset->HasKey("T"));
}

TEST(ActionNull, EmptyAnswersAndNoWrites) {
  CPDF_Action none;
  EXPECT_EQ(none.GetType(), 0);
  EXPECT_FALSE(none.GetDest(nullptr));
  EXPECT_EQ(none.GetFilePath().GetLength(), 0);
  EXPECT_EQ(none.GetURI(nullptr).GetLength(), 0);
  EXPECT_EQ(none.GetJavaScript().GetLength(), 0);
  EXPECT_EQ(none.CountRenditions(), 0);
  EXPECT_EQ(none.CountOCGStates(), 0);
  EXPECT_EQ(none.CountSubActions(), 0);
  none.SetJavaScript(nullptr, CKL_ByteString("x"));
  none.SetFilePath(u"x", false);
  none.SetOperationType(1);
  none.RemoveSubAction(0);
  CPDF_ActionFields fields(&none);
  EXPECT_EQ(fields.GetFieldsCount(), 0);
  CPDF_ObjectPtr<CPDF_Dictionary> action(CPDF_Action::Create(nullptr, CPDF_Action::kURI));
  none.InsertSubAction(0, nullptr, action.get());  // refused: not taken over
}

}  // namespace
}  // namespace action_test
