// Categories 43 to 47 through GetEntry: the type table, scripts as strings
// and streams, launch parameters, OCG state sequences, renditions, the Next
// chain, field lists, additional actions with the shared C key, and the
// document's scripts read afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hft/tests/hft_pdf_test_support.h"

namespace hft_actions_test {

using hft_test::Bytes;
using hft_test::Doc;
using hft_test::Wide;

using hft_test::O;
HFT_PDFDictionary D(HFT_PDFObject o) { return HFT_T(PDFObject, GetDict)(o); }
HFT_PDFAction Action(const char* text) {
  return HFT_T(PDFAction, New)(D(HFT_T(PDFObject, ParseFromString)(text)));
}
void Free(HFT_PDFAction action) {
  HFT_T(PDFObject, Release)(O(HFT_T(PDFAction, GetDict)(action)));
  HFT_T(PDFAction, Destroy)(action);
}
std::string TypeName(HFT_PDFAction action) {
  Bytes name;
  HFT_T(PDFAction, GetTypeName)(action, &name.h);
  return name.str();
}
// An object as PDF text through 61/8 of each element, for small checks.
std::string Show(HFT_PDFObject object) {
  const int32_t type = HFT_T(PDFObject, GetType)(object);
  Bytes text;
  if (type == 5) {
    HFT_PDFArray array = HFT_T(PDFObject, GetArray)(object);
    std::string out = "[";
    for (int32_t i = 0; i < HFT_T(PDFArray, GetCount)(array); ++i) {
      HFT_PDFObject element = HFT_T(PDFArray, GetElement)(array, i);
      if (HFT_T(PDFObject, GetType)(element) == 9) {
        out += (i ? " " : "") + std::to_string(HFT_T(PDFReference, GetObjNum)(element)) + "R";
        continue;
      }
      out += (i ? " " : "") + Show(element);
    }
    return out + "]";
  }
  HFT_T(PDFObject, GetString)(object, &text.h);
  return (type == 4 ? "/" : "") + text.str();
}

TEST(HFTAction, TypesByNameAndByNumber) {
  Doc doc({"<< /Type /Catalog >>"});
  for (int32_t type = 0; type < 19; ++type) {
    HFT_PDFAction made = HFT_T(PDFAction, NewOfType)(doc.get(), type);
    EXPECT_NE(HFT_T(PDFObject, GetObjNum)(O(HFT_T(PDFAction, GetDict)(made))), 0u);
    EXPECT_EQ(HFT_T(PDFAction, GetType)(made), type);
    HFT_T(PDFAction, Destroy)(made);
  }
  HFT_PDFAction custom = HFT_T(PDFAction, NewByName)(nullptr, "X-Plugin");
  EXPECT_EQ(HFT_T(PDFObject, GetObjNum)(O(HFT_T(PDFAction, GetDict)(custom))), 0u);
  EXPECT_EQ(HFT_T(PDFAction, GetType)(custom), 0);
  EXPECT_EQ(TypeName(custom), "X-Plugin");
  Free(custom);
  HFT_PDFAction uri = HFT_T(PDFAction, NewByName)(doc.get(), "URI");
  EXPECT_EQ(HFT_T(PDFAction, GetType)(uri), 6);
  HFT_T(PDFAction, Destroy)(uri);
  HFT_PDFAction empty = HFT_T(PDFAction, New)(nullptr);
  EXPECT_EQ(HFT_T(PDFAction, GetType)(empty), 0);
  EXPECT_EQ(TypeName(empty), "");
  HFT_T(PDFAction, SetURI)(empty, "x");
  HFT_T(PDFAction, SetJavaScriptBytes)(empty, doc.get(), "x");
  HFT_T(PDFAction, Destroy)(empty);
}

TEST(HFTAction, FlagsWithTheirDefaults) {
  // Each flag with its default and the value written over it; all are
  // written before any is read back, so that none overwrites another.
  const struct {
    const char* name;
    void (*set)(HFT_PDFAction, int32_t);
    int32_t (*get)(HFT_PDFAction);
    int32_t by_default, written;
  } flags[] = {
      {"hide", HFT_T(PDFAction, SetHideState), HFT_T(PDFAction, GetHideState), 1, 0},
      {"preserve", HFT_T(PDFAction, SetPreserveRB), HFT_T(PDFAction, IsPreserveRB), 1, 0},
      {"new window", HFT_T(PDFAction, SetNewWindow), HFT_T(PDFAction, GetNewWindow), 0, 1},
      {"mouse map", HFT_T(PDFAction, SetMouseMap), HFT_T(PDFAction, GetMouseMap), 0, 1},
      {"flags", HFT_T(PDFAction, SetFlags), HFT_T(PDFAction, GetFlags), 0, 4},
  };
  HFT_PDFAction a = Action("<< /S /Hide >>");
  for (const auto& flag : flags) EXPECT_EQ(flag.get(a), flag.by_default) << flag.name;
  EXPECT_EQ(HFT_T(PDFAction, IsSynchronous)(a), 0);
  EXPECT_EQ(HFT_T(PDFAction, IsRepeat)(a), 0);
  EXPECT_EQ(HFT_T(PDFAction, IsMixPlay)(a), 0);
  EXPECT_EQ(HFT_T(PDFAction, GetVolume)(a), 0.0f);
  for (const auto& flag : flags) flag.set(a, flag.written);
  for (const auto& flag : flags) EXPECT_EQ(flag.get(a), flag.written) << flag.name;
  Free(a);
  HFT_PDFAction sound =
      Action("<< /S /Sound /Volume 0.5 /Synchronous true /Repeat true /Mix true >>");
  EXPECT_EQ(HFT_T(PDFAction, GetVolume)(sound), 0.5f);
  EXPECT_EQ(HFT_T(PDFAction, IsSynchronous)(sound), 1);
  EXPECT_EQ(HFT_T(PDFAction, IsRepeat)(sound), 1);
  EXPECT_EQ(HFT_T(PDFAction, IsMixPlay)(sound), 1);
  EXPECT_EQ(HFT_T(PDFAction, GetSoundStream)(sound), nullptr);
  Free(sound);
}

TEST(HFTAction, ScriptsAsStringsAndStreams) {
  Doc doc({"<< /Type /Catalog >>"});
  struct Case {
    size_t length;
    bool with_document;
    int32_t kind;  // of JS afterwards: 3 string, 9 reference to a stream, 0 none
  } cases[] = {{10, true, 3}, {64, true, 3}, {65, true, 9}, {100, false, 3}, {0, true, 0}};
  for (const Case& c : cases) {
    HFT_PDFAction a = HFT_T(PDFAction, NewOfType)(doc.get(), 14);
    HFT_T(PDFAction, SetJavaScriptBytes)(a, doc.get(), "app.alert(1);");
    const std::string script(c.length, 'x');
    HFT_T(PDFAction, SetJavaScriptBytes)(a, c.with_document ? doc.get() : nullptr, script.c_str());
    HFT_PDFObject js = HFT_T(PDFDictionary, GetElement)(HFT_T(PDFAction, GetDict)(a), "JS");
    EXPECT_EQ(js ? HFT_T(PDFObject, GetType)(js) : 0, c.kind) << c.length;
    if (c.kind == 9) {
      EXPECT_EQ(HFT_T(PDFObject, GetDirectType)(js), 7);
    }
    Wide text;
    HFT_T(PDFAction, GetJavaScript)(a, &text.h);
    EXPECT_EQ(text.str(), std::u16string(script.begin(), script.end())) << c.length;
    HFT_T(PDFAction, Destroy)(a);
  }
  HFT_PDFAction wide = Action("<< /S /JavaScript >>");
  HFT_T(PDFAction, SetJavaScript)(wide, doc.get(), u"app.alert('\u00e9\u4e2d');");
  Wide text;
  HFT_T(PDFAction, GetJavaScript)(wide, &text.h);
  EXPECT_EQ(text.str(), u"app.alert('\u00e9\u4e2d');");
  HFT_T(PDFAction, SetJavaScript)(wide, doc.get(), u"");
  EXPECT_EQ(HFT_T(PDFDictionary, GetElement)(HFT_T(PDFAction, GetDict)(wide), "JS"), nullptr);
  Free(wide);
}

TEST(HFTAction, DestinationsFilesUrisAndLaunchParameters) {
  Doc doc(
      {"<< /Type /Catalog /URI << /Base (http://example.org/) >> /Names << /Dests 2 0 R >> "
       ">>",
       "<< /Names [(chap) [3 0 R /Fit]] >>", "<< /Type /Page >>"});
  HFT_PDFAction go = Action("<< /S /GoTo /D (chap) >>");
  HFT_PDFDest dest = HFT_T(PDFDest, New)(nullptr);
  HFT_T(PDFAction, GetDest)(go, doc.get(), &dest);
  EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(dest), 2);
  HFT_T(PDFAction, SetDest)(go, HFT_T(PDFObject, ParseFromString)("[0 /FitH 10]"));
  HFT_T(PDFAction, GetDest)(go, doc.get(), &dest);
  EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(dest), 3);
  HFT_PDFAction uri = Action("<< /S /URI /URI (page.html) >>");
  Bytes address;
  HFT_T(PDFAction, GetURI)(uri, doc.get(), &address.h);
  EXPECT_EQ(address.str(), "http://example.org/page.html");
  HFT_T(PDFAction, SetURI)(uri, "mailto:a@b");
  HFT_T(PDFAction, GetURI)(uri, doc.get(), &address.h);
  EXPECT_EQ(address.str(), "mailto:a@b");
  HFT_T(PDFAction, GetDest)(uri, doc.get(), &dest);
  EXPECT_EQ(HFT_T(PDFDest, GetZoomMode)(dest), 0);

  HFT_PDFAction launch = Action("<< /S /Launch /Win << /F (run.exe) /P (-q) >> >>");
  Wide path;
  HFT_T(PDFAction, GetFilePath)(launch, &path.h);
  EXPECT_EQ(path.str(), u"run.exe");
  HFT_PDFWinLaunchParams win = HFT_T(PDFWinLaunchParams, New)(nullptr);
  HFT_T(PDFAction, GetWinLaunchParams)(launch, &win);
  ASSERT_NE(HFT_T(PDFWinLaunchParams, GetDict)(win), nullptr);
  Bytes text;
  HFT_T(PDFWinLaunchParams, GetParameter)(win, &text.h);
  EXPECT_EQ(text.str(), "-q");
  HFT_T(PDFWinLaunchParams, SetDefaultDir)(win, "C:\\tmp");
  HFT_T(PDFWinLaunchParams, SetOperation)(win, "print");
  HFT_T(PDFWinLaunchParams, GetDefaultDir)(win, &text.h);
  EXPECT_EQ(text.str(), "C:\\tmp");
  HFT_T(PDFWinLaunchParams, GetOperation)(win, &text.h);
  EXPECT_EQ(text.str(), "print");
  HFT_T(PDFWinLaunchParams, GetFileName)(win, &text.h);
  EXPECT_EQ(text.str(), "run.exe");
  HFT_T(PDFAction, SetFilePath)(launch, u"/docs/read me.pdf", 0);
  HFT_T(PDFAction, GetFilePath)(launch, &path.h);
  EXPECT_EQ(path.str(), u"/docs/read me.pdf");
  // Parameters of a new dictionary move to a GoToR action: no Win there.
  HFT_PDFWinLaunchParams fresh = HFT_T(PDFWinLaunchParams, New)(HFT_T(PDFDictionary, New)());
  HFT_T(PDFWinLaunchParams, SetFileName)(fresh, "other.exe");
  HFT_T(PDFAction, SetWinLaunchParams)(launch, fresh);
  HFT_T(PDFAction, GetWinLaunchParams)(launch, &win);
  HFT_T(PDFWinLaunchParams, GetFileName)(win, &text.h);
  EXPECT_EQ(text.str(), "other.exe");
  HFT_T(PDFAction, GetWinLaunchParams)(go, &win);
  EXPECT_EQ(HFT_T(PDFWinLaunchParams, GetDict)(win), nullptr);
  HFT_T(PDFAction, SetWinLaunchParams)(launch, nullptr);
  HFT_PDFAction named = Action("<< /S /Named >>");
  HFT_T(PDFAction, SetNamedAction)(named, "NextPage");
  HFT_T(PDFAction, GetNamedAction)(named, &text.h);
  EXPECT_EQ(text.str(), "NextPage");
  // 45/18 fills the holder and changes no action.
  HFT_PDFDictionary go_dict = HFT_T(PDFAction, GetDict)(go);
  HFT_T(PDFAction, AssignHolder)(HFT_T(PDFAction, GetDict)(named), &go);
  EXPECT_EQ(TypeName(go), "Named");
  HFT_T(PDFAction, AssignHolder)(nullptr, nullptr);
  for (HFT_PDFAction a : {uri, launch, named}) Free(a);
  HFT_T(PDFObject, Release)(O(go_dict));
  HFT_T(PDFAction, Destroy)(go);
  HFT_T(PDFDest, Destroy)(dest);
  HFT_T(PDFWinLaunchParams, Destroy)(win);
  HFT_T(PDFWinLaunchParams, Destroy)(fresh);
}

TEST(HFTAction, OCGStateSequences) {
  Doc doc({"<< /Type /Catalog >>", "<< /Type /OCG /Name (g1) >>", "<< /Type /OCG /Name (g2) >>",
           "<< /Type /OCG /Name (g3) >>", "<< /Type /OCG /Name (g4) >>"});
  HFT_PDFAction a = HFT_T(PDFAction, NewOfType)(doc.get(), 15);
  HFT_PtrArray groups = HFT_T(PtrArray, New)();
  EXPECT_FALSE(HFT_T(PDFAction, ReplaceOCGStates)(a, doc.get(), 0, groups));
  EXPECT_EQ(HFT_T(PDFAction, CountOCGStates)(a), 0);
  // State is made; a sequence past the end goes last, n adjusted.
  HFT_T(PtrArray, Add)(groups, doc.Dict(5));
  EXPECT_EQ(HFT_T(PDFAction, InsertOCGStates)(a, doc.get(), 7, 2, groups), 0);
  HFT_T(PtrArray, RemoveAll)(groups);
  HFT_T(PtrArray, Add)(groups, doc.Dict(3));
  EXPECT_EQ(HFT_T(PDFAction, InsertOCGStates)(a, doc.get(), 0, 1, groups), 0);
  HFT_T(PtrArray, RemoveAll)(groups);
  HFT_T(PtrArray, Add)(groups, doc.Dict(2));
  EXPECT_EQ(HFT_T(PDFAction, InsertOCGStates)(a, doc.get(), 0, 0, groups), 0);
  // A direct group is made indirect first.
  HFT_PDFObject direct = HFT_T(PDFObject, ParseFromString)("<< /Type /OCG /Name (g3) >>");
  HFT_T(PtrArray, RemoveAll)(groups);
  HFT_T(PtrArray, Add)(groups, doc.Dict(3));
  HFT_T(PtrArray, Add)(groups, D(direct));
  EXPECT_TRUE(HFT_T(PDFAction, ReplaceOCGStates)(a, doc.get(), 1, groups));
  EXPECT_NE(HFT_T(PDFObject, GetObjNum)(direct), 0u);
  const uint32_t g3 = HFT_T(PDFObject, GetObjNum)(direct);
  HFT_PDFObject state = HFT_T(PDFDictionary, GetElement)(HFT_T(PDFAction, GetDict)(a), "State");
  EXPECT_EQ(Show(state), "[/ON 2R /OFF 3R " + std::to_string(g3) + "R /Toggle 5R]");
  EXPECT_EQ(HFT_T(PDFAction, CountOCGStates)(a), 3);
  int32_t code = -1;
  HFT_PtrArray out = HFT_T(PtrArray, New)();
  EXPECT_TRUE(HFT_T(PDFAction, GetOCGStates)(a, 1, &code, &out));
  EXPECT_EQ(code, 1);
  ASSERT_EQ(HFT_T(PtrArray, GetSize)(out), 2);
  EXPECT_EQ(HFT_T(PtrArray, GetAt)(out, 0), doc.Dict(3));
  EXPECT_TRUE(HFT_T(PDFAction, GetOCGStates)(a, 2, &code, &out));
  EXPECT_EQ(code, 2);
  EXPECT_FALSE(HFT_T(PDFAction, GetOCGStates)(a, 3, &code, &out));
  HFT_T(PDFAction, RemoveOCGStates)(a, 0);
  EXPECT_EQ(Show(state), "[/OFF 3R " + std::to_string(g3) + "R /Toggle 5R]");
  HFT_T(PtrArray, Release)(groups);
  HFT_T(PtrArray, Release)(out);
  HFT_T(PDFAction, Destroy)(a);

  // A state name outside the three reads as OFF.
  HFT_PDFAction odd = Action("<< /S /SetOCGState /State [/Flip 2 0 R] >>");
  EXPECT_TRUE(HFT_T(PDFAction, GetOCGStates)(odd, 0, &code, nullptr));
  EXPECT_EQ(code, 1);
  Free(odd);
}

TEST(HFTAction, RenditionsBecomeASelector) {
  Doc doc({"<< /Type /Catalog >>", "<< /Type /Annot /Subtype /Screen >>"});
  HFT_PDFAction a = HFT_T(PDFAction, NewOfType)(doc.get(), 16);
  HFT_PDFRendition r1 = HFT_T(PDFRendition, New)();
  HFT_PDFRendition r2 = HFT_T(PDFRendition, New)();
  HFT_PDFDictionary d1 = *reinterpret_cast<HFT_PDFDictionary*>(r1);
  HFT_PDFDictionary d2 = *reinterpret_cast<HFT_PDFDictionary*>(r2);
  EXPECT_EQ(HFT_T(PDFAction, InsertRendition)(a, doc.get(), d1, 5), 0);
  EXPECT_EQ(HFT_T(PDFAction, CountRenditions)(a), 1);
  EXPECT_EQ(HFT_T(PDFAction, InsertRendition)(a, doc.get(), d2, 0), 0);
  HFT_PDFDictionary selector = HFT_T(PDFDictionary, GetDict)(HFT_T(PDFAction, GetDict)(a), "R");
  Bytes s;
  HFT_T(PDFDictionary, GetString)(selector, "S", &s.h);
  EXPECT_EQ(s.str(), "SR");
  EXPECT_EQ(HFT_T(PDFAction, CountRenditions)(a), 2);
  HFT_PDFRendition got = HFT_T(PDFRendition, New)();
  HFT_PDFDictionary made = *reinterpret_cast<HFT_PDFDictionary*>(got);
  HFT_T(PDFAction, GetRendition)(a, 0, &got);
  EXPECT_EQ(*reinterpret_cast<HFT_PDFDictionary*>(got), d2);
  HFT_T(PDFAction, RemoveRendition)(a, d2);
  EXPECT_EQ(HFT_T(PDFAction, CountRenditions)(a), 1);
  HFT_T(PDFAction, SetAnnot)(a, doc.get(), doc.Dict(2));
  EXPECT_EQ(HFT_T(PDFAction, GetAnnot)(a), doc.Dict(2));
  HFT_T(PDFAction, SetOperationType)(a, 3);
  EXPECT_EQ(HFT_T(PDFAction, GetOperationType)(a), 3);
  HFT_T(PDFAction, SetAnnot)(a, doc.get(), nullptr);
  EXPECT_EQ(HFT_T(PDFAction, GetAnnot)(a), nullptr);
  HFT_T(PDFObject, Release)(O(made));
  for (HFT_PDFRendition r : {r1, r2, got}) HFT_T(PDFRendition, Destroy)(r);
  HFT_T(PDFAction, Destroy)(a);
}

TEST(HFTAction, NextChain) {
  Doc doc({"<< /Type /Catalog >>"});
  HFT_PDFAction a = Action("<< /S /GoTo /D [0 /Fit] /Next << /S /Named /N /FirstPage >> >>");
  EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 1);
  HFT_PDFAction sub = HFT_T(PDFAction, NewOfType)(doc.get(), 6);
  HFT_T(PDFAction, InsertSubAction)(a, 1, doc.get(), &sub);
  HFT_PDFObject next = HFT_T(PDFDictionary, GetElement)(HFT_T(PDFAction, GetDict)(a), "Next");
  EXPECT_EQ(HFT_T(PDFObject, GetType)(next), 5);
  EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 2);
  HFT_PDFAction third = HFT_T(PDFAction, NewByName)(nullptr, "ResetForm");
  HFT_T(PDFAction, InsertSubAction)(a, 0, nullptr, &third);
  EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 3);
  HFT_PDFAction got = HFT_T(PDFAction, New)(nullptr);
  const char* order[] = {"ResetForm", "Named", "URI"};
  for (int32_t i = 0; i < 3; ++i) {
    HFT_T(PDFAction, GetSubAction)(a, i, &got);
    EXPECT_EQ(TypeName(got), order[i]) << i;
  }
  // An empty holder or action is refused.
  HFT_PDFAction empty = HFT_T(PDFAction, New)(nullptr);
  HFT_T(PDFAction, InsertSubAction)(a, 0, doc.get(), &empty);
  HFT_T(PDFAction, InsertSubAction)(empty, 0, doc.get(), &sub);
  EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 3);
  HFT_T(PDFAction, RemoveSubAction)(a, 1);
  EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 2);
  HFT_T(PDFAction, RemoveAllSubActions)(a);
  EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 0);
  HFT_T(PDFAction, InsertSubAction)(a, 0, doc.get(), &sub);
  EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 1);
  for (HFT_PDFAction h : {sub, third, got, empty}) HFT_T(PDFAction, Destroy)(h);
  Free(a);
}

TEST(HFTActionFields, HideTargetsAndFieldLists) {
  struct Case {
    const char* action;
    int32_t count;
  } cases[] = {{"<< /S /Hide /T (name) >>", 1},
               {"<< /S /Hide /T << /T (f) >> >>", 1},
               {"<< /S /Hide /T [(a) (b)] /Fields [(c)] >>", 2},
               {"<< /S /SubmitForm /Fields [(a) (b) (c)] /T (x) >>", 3},
               {"<< /S /ResetForm >>", 0}};
  for (const Case& c : cases) {
    HFT_PDFAction a = Action(c.action);
    HFT_PDFActionFields fields = HFT_T(PDFActionFields, New)(a);
    EXPECT_EQ(HFT_T(PDFActionFields, GetAction)(fields), a);
    EXPECT_EQ(HFT_T(PDFActionFields, GetFieldsCount)(fields), c.count) << c.action;
    HFT_PtrArray all = HFT_T(PtrArray, New)();
    HFT_T(PDFActionFields, GetAllFields)(fields, &all);
    EXPECT_EQ(HFT_T(PtrArray, GetSize)(all), c.count) << c.action;
    HFT_T(PtrArray, Release)(all);
    HFT_T(PDFActionFields, Destroy)(fields);
    Free(a);
  }
  HFT_PDFAction hide = Action("<< /S /Hide /T (first) >>");
  HFT_PDFActionFields fields = HFT_T(PDFActionFields, New)(hide);
  HFT_T(PDFActionFields, InsertField)(fields, 1, HFT_T(PDFString, New)("second", 0));
  HFT_T(PDFActionFields, InsertField)(fields, 0, nullptr);
  EXPECT_EQ(HFT_T(PDFActionFields, GetFieldsCount)(fields), 2);
  Bytes name;
  HFT_T(PDFObject, GetString)(HFT_T(PDFActionFields, GetField)(fields, 1), &name.h);
  EXPECT_EQ(name.str(), "second");
  EXPECT_EQ(HFT_T(PDFActionFields, GetField)(fields, 2), nullptr);
  HFT_T(PDFActionFields, RemoveField)(fields, 0);
  HFT_T(PDFObject, GetString)(HFT_T(PDFActionFields, GetField)(fields, 0), &name.h);
  EXPECT_EQ(name.str(), "second");
  HFT_T(PDFActionFields, Destroy)(fields);
  Free(hide);
}

TEST(HFTAdditionalAction, TriggersSharedCAndFirstUse) {
  Doc doc({"<< /Type /Catalog >>"});
  HFT_PDFAdditionalAction aa = HFT_T(PDFAdditionalAction, New)(nullptr);
  EXPECT_EQ(HFT_T(PDFAdditionalAction, GetStartPosition)(aa), nullptr);
  HFT_PDFAction close = HFT_T(PDFAction, NewOfType)(doc.get(), 14);
  HFT_T(PDFAdditionalAction, SetAction)(aa, doc.get(), 11, close);
  HFT_PDFDictionary dict = *reinterpret_cast<HFT_PDFDictionary*>(aa);
  ASSERT_NE(dict, nullptr);
  EXPECT_NE(HFT_T(PDFObject, GetObjNum)(O(dict)), 0u);
  EXPECT_TRUE(HFT_T(PDFAdditionalAction, ActionExist)(aa, 15));
  EXPECT_TRUE(HFT_T(PDFDictionary, HasKey)(dict, "C"));
  HFT_PDFAction got = HFT_T(PDFAction, New)(nullptr);
  HFT_T(PDFAdditionalAction, GetAction)(aa, 15, &got);
  EXPECT_EQ(HFT_T(PDFAction, GetDict)(got), HFT_T(PDFAction, GetDict)(close));
  HFT_PDFAction enter = HFT_T(PDFAction, NewOfType)(doc.get(), 6);
  HFT_T(PDFAdditionalAction, SetAction)(aa, doc.get(), 0, enter);
  HFT_T(PDFAdditionalAction, SetAction)(aa, doc.get(), 21, enter);
  int32_t seen = 0;
  HFT_Position at = HFT_T(PDFAdditionalAction, GetStartPosition)(aa);
  while (at && seen < 5) {
    int32_t trigger = -1;
    HFT_T(PDFAdditionalAction, GetNextAction)(aa, &at, &trigger, &got);
    EXPECT_TRUE(trigger == 0 || trigger == 11) << trigger;
    EXPECT_EQ(HFT_T(PDFAction, GetDict)(got),
              HFT_T(PDFAction, GetDict)(trigger == 0 ? enter : close));
    ++seen;
  }
  EXPECT_EQ(seen, 2);
  HFT_T(PDFAdditionalAction, RemoveAction)(aa, 15);
  EXPECT_FALSE(HFT_T(PDFAdditionalAction, ActionExist)(aa, 11));
  HFT_T(PDFAdditionalAction, GetAction)(aa, 11, &got);
  EXPECT_EQ(HFT_T(PDFAction, GetDict)(got), nullptr);
  EXPECT_FALSE(HFT_T(PDFAdditionalAction, ActionExist)(aa, -1));
  for (HFT_PDFAction h : {close, got, enter}) HFT_T(PDFAction, Destroy)(h);
  HFT_T(PDFAdditionalAction, Destroy)(aa);
}

TEST(HFTDocJSActions, ReadAfreshOnEveryCall) {
  Doc doc({"<< /Type /Catalog >>"});
  HFT_PDFDocJSActions scripts = HFT_T(PDFDocJSActions, New)(doc.get());
  EXPECT_EQ(HFT_T(PDFDocJSActions, GetDocument)(scripts), doc.get());
  EXPECT_EQ(HFT_T(PDFDocJSActions, CountJSActions)(scripts), 0);
  for (const char16_t* name : {u"m", u"b", u"x"}) {
    HFT_PDFAction a = HFT_T(PDFAction, NewOfType)(nullptr, 14);
    HFT_T(PDFAction, SetJavaScript)(a, nullptr, name);
    EXPECT_GE(HFT_T(PDFDocJSActions, SetJSAction)(scripts, name, a), 0);
    HFT_T(PDFAction, Destroy)(a);
  }
  // Another handle on the same tree sees the same entries.
  HFT_PDFNameTree tree = HFT_T(PDFNameTree, NewFromDocument)(doc.get(), "JavaScript");
  EXPECT_EQ(HFT_T(PDFNameTree, GetCount)(tree), 3);
  EXPECT_EQ(HFT_T(PDFDocJSActions, FindJSAction)(scripts, u"m"), 1);
  HFT_PDFAction got = HFT_T(PDFAction, New)(nullptr);
  Wide name;
  HFT_T(PDFDocJSActions, GetJSAction)(scripts, 2, &name.h, &got);
  EXPECT_EQ(name.str(), u"x");
  Wide script;
  HFT_T(PDFAction, GetJavaScript)(got, &script.h);
  EXPECT_EQ(script.str(), u"x");
  HFT_T(PDFDocJSActions, GetJSAction)(scripts, 3, nullptr, &got);
  EXPECT_EQ(HFT_T(PDFAction, GetDict)(got), nullptr);
  HFT_T(PDFDocJSActions, GetJSActionByName)(scripts, u"b", &got);
  HFT_T(PDFAction, GetJavaScript)(got, &script.h);
  EXPECT_EQ(script.str(), u"b");
  HFT_T(PDFNameTree, Remove)(tree, 0, u"b");
  EXPECT_EQ(HFT_T(PDFDocJSActions, CountJSActions)(scripts), 2);
  HFT_T(PDFDocJSActions, GetJSActionByName)(scripts, u"b", &got);
  EXPECT_EQ(HFT_T(PDFAction, GetDict)(got), nullptr);
  EXPECT_TRUE(HFT_T(PDFDocJSActions, RemoveJSAction)(scripts, 0));
  EXPECT_FALSE(HFT_T(PDFDocJSActions, RemoveJSAction)(scripts, 5));
  EXPECT_EQ(HFT_T(PDFDocJSActions, FindJSAction)(scripts, u"x"), 0);
  HFT_T(PDFAction, Destroy)(got);
  HFT_T(PDFNameTree, Destroy)(tree);
  HFT_T(PDFDocJSActions, Destroy)(scripts);
}

// Null handles and holders of null: zero answers, nothing written, no
// crash.
TEST(HFTActionEmpty, HoldersOfNothingAnswerZero) {
  Doc doc({"<< /Type /Catalog >>"});
  HFT_PtrArray groups = HFT_T(PtrArray, New)();
  for (HFT_PDFAction a : {static_cast<HFT_PDFAction>(nullptr), HFT_T(PDFAction, New)(nullptr)}) {
    EXPECT_EQ(HFT_T(PDFAction, GetType)(a), 0);
    EXPECT_EQ(HFT_T(PDFAction, GetHideState)(a), 1);
    EXPECT_EQ(HFT_T(PDFAction, GetFlags)(a), 0);
    EXPECT_EQ(HFT_T(PDFAction, CountRenditions)(a), 0);
    EXPECT_EQ(HFT_T(PDFAction, InsertRendition)(a, doc.get(), nullptr, 0), -1);
    EXPECT_EQ(HFT_T(PDFAction, CountOCGStates)(a), 0);
    EXPECT_EQ(HFT_T(PDFAction, InsertOCGStates)(a, doc.get(), 0, 0, groups), -1);
    EXPECT_FALSE(HFT_T(PDFAction, ReplaceOCGStates)(a, doc.get(), -1, groups));
    EXPECT_FALSE(HFT_T(PDFAction, GetOCGStates)(a, -1, nullptr, nullptr));
    EXPECT_EQ(HFT_T(PDFAction, CountSubActions)(a), 0);
    EXPECT_EQ(HFT_T(PDFAction, GetAnnot)(a), nullptr);
    EXPECT_EQ(HFT_T(PDFAction, GetSoundStream)(a), nullptr);
    Wide text(u"kept");
    HFT_T(PDFAction, GetJavaScript)(a, &text.h);
    EXPECT_EQ(text.str(), u"");
    HFT_T(PDFAction, SetJavaScript)(a, doc.get(), u"x");
    HFT_T(PDFAction, SetJavaScriptBytes)(a, doc.get(), nullptr);
    HFT_T(PDFAction, SetFilePath)(a, nullptr, 0);
    HFT_T(PDFAction, SetDest)(a, nullptr);
    HFT_T(PDFAction, SetFlags)(a, 1);
    HFT_T(PDFAction, RemoveOCGStates)(a, -3);
    HFT_T(PDFAction, RemoveSubAction)(a, -1);
    HFT_T(PDFAction, RemoveAllSubActions)(a);
    HFT_T(PDFAction, GetSubAction)(a, 0, nullptr);
    HFT_T(PDFAction, GetDest)(a, doc.get(), nullptr);
    HFT_PDFActionFields fields = HFT_T(PDFActionFields, New)(a);
    EXPECT_EQ(HFT_T(PDFActionFields, GetFieldsCount)(fields), 0);
    EXPECT_EQ(HFT_T(PDFActionFields, GetField)(fields, -1), nullptr);
    HFT_T(PDFActionFields, RemoveField)(fields, 0);
    HFT_T(PDFActionFields, GetAllFields)(fields, nullptr);
    HFT_T(PDFActionFields, Destroy)(fields);
    HFT_T(PDFAction, Destroy)(a);
  }
  HFT_PDFWinLaunchParams win = HFT_T(PDFWinLaunchParams, New)(nullptr);
  Bytes bytes(std::string("kept"));
  HFT_T(PDFWinLaunchParams, SetOperation)(win, "open");
  HFT_T(PDFWinLaunchParams, GetOperation)(win, &bytes.h);
  EXPECT_EQ(bytes.str(), "");
  HFT_T(PDFWinLaunchParams, GetFileName)(nullptr, nullptr);
  HFT_T(PDFWinLaunchParams, Destroy)(win);
  HFT_PDFAdditionalAction aa = HFT_T(PDFAdditionalAction, New)(nullptr);
  EXPECT_FALSE(HFT_T(PDFAdditionalAction, ActionExist)(aa, 0));
  HFT_T(PDFAdditionalAction, SetAction)(aa, doc.get(), 0, nullptr);
  HFT_T(PDFAdditionalAction, RemoveAction)(nullptr, 0);
  HFT_Position none = nullptr;
  HFT_T(PDFAdditionalAction, GetNextAction)(aa, &none, nullptr, nullptr);
  HFT_T(PDFAdditionalAction, GetNextAction)(aa, nullptr, nullptr, nullptr);
  EXPECT_EQ(HFT_T(PDFAdditionalAction, GetStartPosition)(nullptr), nullptr);
  HFT_T(PDFAdditionalAction, Destroy)(aa);
  HFT_PDFDocJSActions scripts = HFT_T(PDFDocJSActions, New)(nullptr);
  EXPECT_EQ(HFT_T(PDFDocJSActions, CountJSActions)(scripts), 0);
  EXPECT_EQ(HFT_T(PDFDocJSActions, FindJSAction)(scripts, nullptr), -1);
  EXPECT_EQ(HFT_T(PDFDocJSActions, SetJSAction)(scripts, u"a", nullptr), -1);
  EXPECT_FALSE(HFT_T(PDFDocJSActions, RemoveJSAction)(scripts, -1));
  HFT_T(PDFDocJSActions, GetJSAction)(scripts, -1, nullptr, nullptr);
  HFT_T(PDFDocJSActions, GetJSActionByName)(nullptr, nullptr, nullptr);
  HFT_T(PDFDocJSActions, Destroy)(scripts);
  HFT_T(PtrArray, Release)(groups);
}

}  // namespace hft_actions_test
