// The twelve effects as the preferences page and the page window meet them:
// their names, titles and labels, the dictionaries they write, the entries
// behind each label, how Play reads a dictionary, and their lifetime in the
// application's list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_transitioneffect.h"
#include "app/objects/tests/app_test_fakes.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "platform/testing/ui_session.h"
#include "transitions/creader_transition.h"
#include "transitions/creader_transitionmodule.h"

namespace transition_effects_test {
namespace {

using app_test::AppFixture;

std::string Narrow(const CKL_WideString& text) {
  std::string out;
  for (int i = 0; i < text.GetLength(); ++i)
    out += static_cast<char>(static_cast<CKL_WideStringView>(text).GetPtr()[i]);
  return out;
}

// "Key value Key value ...": the dictionary's entries in order, names with
// a slash, booleans and numbers as written.
std::string Entries(const CPDF_Dictionary* dictionary) {
  std::string out;
  KL_POSITION position = dictionary->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = dictionary->NextEntry(position, key);
    if (!out.empty()) out += " ";
    out += static_cast<const char*>(key);
    out += " ";
    if (value->IsName()) out += "/";
    if (value->IsNumber() && !value->AsNumber()->IsInteger()) out += "r";
    out += static_cast<const char*>(value->GetString());
  }
  return out;
}

struct DictPtr {
  DictPtr() : dict(CPDF_Dictionary::Create()) {}
  ~DictPtr() { dict->Release(); }
  CPDF_Dictionary* operator->() const { return dict; }
  CPDF_Dictionary* dict;
};

class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    languages_.Activate(0);
    module_ = CReader_TransitionModule::Create(nullptr, &f_.app);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    f_.app.ReleaseModulesAndPlugins();
    module_->Release();
  }
  CReader_Transition* Effect(int32_t index) {
    return static_cast<CReader_Transition*>(f_.app.GetTransition(index));
  }
  CReader_Transition* ByName(const char* name) {
    return static_cast<CReader_Transition*>(f_.app.GetTransitionByName(CKL_ByteString(name)));
  }

  plat::test::UiSession ui_;
  AppFixture f_;
  app_test::LanguageDir languages_;
  CReader_Module* module_ = nullptr;
};

TEST_F(Effects, TwelveEffectsInListOrderWithNamesTitlesAndLabels) {
  EXPECT_EQ(std::string(static_cast<const char*>(module_->GetName())), "Transition Moudle");
  struct Row {
    const char* style;
    const char* title;
    std::vector<std::string> labels;
  };
  const std::vector<std::string> eight = {"Down",       "Left",     "Left Down", "Left Up",
                                          "Right Down", "Right Up", "Right",     "Up"};
  const std::vector<std::string> four = {"Down", "Left", "Right", "Up"};
  const Row rows[] = {
      {"R", "No Transition", {}},
      {"Split",
       "Split",
       {"Vertical Inward", "Horizontal Inward", "Horizontal Outward", "Vertical Outward"}},
      {"Blinds", "Blinds", {"Horizontal", "Vertical"}},
      {"Box", "Box", {"Inward", "Outward"}},
      {"Wipe", "Wipe", eight},
      {"Dissolve", "Dissolve", {}},
      {"Glitter", "Glitter", eight},
      {"Fly", "Fly", four},
      {"Push", "Push", four},
      {"Cover", "Cover", eight},
      {"Uncover", "Uncover", eight},
      {"Fade", "Fade", {}},
  };
  ASSERT_EQ(f_.app.GetTransitionCount(), 12);
  for (int32_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(rows[i].style);
    CReader_TransitionEffect* effect = f_.app.GetTransition(i);
    CKL_ByteString style;
    effect->GetStyleName(style);
    EXPECT_EQ(std::string(static_cast<const char*>(style)), rows[i].style);
    CKL_WideString text;
    effect->GetName(text);
    EXPECT_EQ(Narrow(text), rows[i].title);
    EXPECT_EQ(effect->HasDirections(), rows[i].labels.empty() ? 0 : 1);
    ASSERT_EQ(effect->CountDirections(), static_cast<int32_t>(rows[i].labels.size()));
    for (size_t j = 0; j < rows[i].labels.size(); ++j) {
      effect->GetDirectionName(text, static_cast<int32_t>(j));
      EXPECT_EQ(Narrow(text), rows[i].labels[j]);
    }
    effect->GetDirectionName(text, effect->CountDirections());
    EXPECT_TRUE(text.IsEmpty());
    // The slots no caller uses.
    auto* t = static_cast<CReader_Transition*>(effect);
    EXPECT_EQ(t->IsSupported(0), 1);
    EXPECT_EQ(t->HasSecondOptions(), i == 2 ? 1 : 0);
    EXPECT_TRUE(t->GetOptionsTitle().IsEmpty());
    EXPECT_TRUE(t->GetOptionValue(0).IsEmpty());
  }
}

TEST(EffectTexts, ALanguageFileReplacesATitleLoadedAtStartUp) {
  plat::test::UiSession ui;
  AppFixture f;
  app_test::LanguageDir languages;
  languages.Activate(49014, "<Item id=\"33016\" text=\"Wischen\"/>");
  CReader_Module* module = CReader_TransitionModule::Create(nullptr, &f.app);
  ASSERT_NE(module, nullptr);
  CKL_WideString title;
  f.app.GetTransition(4)->GetName(title);
  EXPECT_EQ(Narrow(title), "Wischen");
  f.app.GetTransition(6)->GetName(title);
  EXPECT_EQ(Narrow(title), "Glitter");  // not in the file: the built-in text
  EXPECT_NE(f.app.GetTransitionByTitle(CKL_WideString(u"Wischen")), nullptr);
  EXPECT_EQ(f.app.GetTransitionByTitle(CKL_WideString(u"Wipe")), nullptr);
  f.app.ReleaseModulesAndPlugins();
  module->Release();
}

TEST_F(Effects, InitDictionaryWritesEachEffectsEntriesInOrder) {
  const char* expected[] = {
      "Type /Trans S /R",
      "Type /Trans S /Split D r1 Dm /H M /I",
      "Type /Trans S /Blinds D r1 Dm /H",
      "Type /Trans S /Box D r1 M /I",
      "Type /Trans S /Wipe D r1 Di 0",
      "Type /Trans S /Dissolve D r1 Dm /H M /I Di 0 SS r1 B false",
      "Type /Trans S /Glitter D r1 Di 0",
      "Type /Trans S /Fly D r1 M /I Di 0 SS r1 B false",
      "Type /Trans S /Push D r1 Di 0",
      "Type /Trans S /Cover D r1 Di 0",
      "Type /Trans S /Uncover D r1 Di 0",
      "Type /Trans S /Fade D r1 Dm /H M /I Di 0 SS r1 B false",
  };
  for (int32_t i = 0; i < 12; ++i) {
    DictPtr dict;
    Effect(i)->InitDictionary(dict.dict);
    EXPECT_EQ(Entries(dict.dict), expected[i]);
    EXPECT_EQ(std::string(static_cast<const char*>(Effect(i)->GetStyle(dict.dict))),
              std::string(expected[i]).substr(15, std::string(expected[i]).find(" ", 15) - 15));
  }
}

TEST_F(Effects, ApplyOptionWritesTheEntriesBehindALabel) {
  struct Case {
    const char* effect;
    const char16_t* label;
    const char* entries;  // after InitDictionary and ApplyOption
  };
  const Case cases[] = {
      {"Uncover", u"Left Up", "Type /Trans S /Uncover D r1 Di 135"},
      {"Fly", u"Left Up", "Type /Trans S /Fly D r1 M /I Di 0 SS r1 B false"},
      {"Push", u"Down", "Type /Trans S /Push D r1 Di 135"},
      {"Push", u"Left", "Type /Trans S /Push D r1 Di 90"},
      {"Push", u"Up", "Type /Trans S /Push D r1 Di 45"},
      {"Fly", u"Down", "Type /Trans S /Fly D r1 M /I Di 270 SS r1 B false"},
      {"Wipe", u"Right Down", "Type /Trans S /Wipe D r1 Di 315"},
      {"Glitter", u"Right Up", "Type /Trans S /Glitter D r1 Di 45"},
      {"Cover", u"Up", "Type /Trans S /Cover D r1 Di 90"},
      {"Cover", u"up", "Type /Trans S /Cover D r1 Di 0"},  // exact texts only
      {"Split", u"Horizontal Outward", "Type /Trans S /Split D r1 Dm /H M /O"},
      {"Split", u"Vertical Inward", "Type /Trans S /Split D r1 Dm /V M /I"},
      {"Box", u"Outward", "Type /Trans S /Box D r1 M /O"},
      {"Blinds", u"Vertical", "Type /Trans S /Blinds D r1 Dm /V"},
      {"Fade", u"Down", "Type /Trans S /Fade D r1 Dm /H M /I Di 0 SS r1 B false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + " " + Narrow(CKL_WideString(c.label)));
    DictPtr dict;
    ByName(c.effect)->InitDictionary(dict.dict);
    ByName(c.effect)->ApplyOption(CKL_WideString(c.label), dict.dict);
    EXPECT_EQ(Entries(dict.dict), c.entries);
  }
  // On an empty dictionary Split writes only the parts its label names.
  DictPtr dict;
  ByName("Split")->ApplyOption(CKL_WideString(u"Inward"), dict.dict);
  EXPECT_EQ(Entries(dict.dict), "M /I");
}

TEST_F(Effects, PlayReadsTheDictionaryIntoAnimationParameters) {
  struct Case {
    const char* effect;
    std::function<void(CPDF_Dictionary*)> fill;
    float duration;
    int32_t direction, dimension, motion;
    float scale;
  };
  auto real = [](const char* key, float v) {
    return [=](CPDF_Dictionary* d) { d->PutNumber(key, v); };
  };
  auto integer = [](const char* key, int32_t v) {
    return [=](CPDF_Dictionary* d) { d->PutInteger(key, v); };
  };
  auto name = [](const char* key, const char* v) {
    return [=](CPDF_Dictionary* d) { d->PutName(key, CKL_ByteString(v)); };
  };
  auto string = [](const char* key, const char* v) {
    return [=](CPDF_Dictionary* d) { d->PutString(key, CKL_ByteString(v)); };
  };
  auto none = [](CPDF_Dictionary*) {};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"Fade", none, 1.5f, 1, 1, 1, 1},
      {"Dissolve", none, 1.0f, 1, 1, 1, 1},
      {"Wipe", integer("D", 3), 3.0f, 1, 1, 1, 1},
      {"Wipe", name("D", "Fast"), 0.0f, 1, 1, 1, 1},  // not a number: fails the duration test
      {"Wipe", integer("Di", 90), 1, 4, 1, 1, 1},
      {"Wipe", real("Di", 315.7f), 1, 5, 1, 1, 1},  // a real is truncated
      {"Wipe", name("Di", "None"), 1, 1, 1, 1, 1},
      {"Uncover", integer("Di", 225), 1, 7, 1, 1, 1},
      {"Glitter", integer("Di", 45), 1, 8, 1, 1, 1},
      {"Cover", integer("Di", 135), 1, 6, 1, 1, 1},
      {"Cover", integer("Di", 30), 1, 1, 1, 1, 1},
      {"Fly", integer("Di", 270), 1, 3, 1, 1, 1},
      {"Fly", integer("Di", 315), 1, 1, 1, 1, 1},
      {"Push", integer("Di", 135), 1, 3, 1, 1, 1},
      {"Push", integer("Di", 270), 1, 1, 1, 1, 1},  // Push's own angles
      {"Push", integer("Di", 180), 1, 1, 1, 1, 1},
      {"Blinds", name("Dm", "v"), 1, 1, 2, 1, 1},
      {"Blinds", string("Dm", "V"), 1, 1, 2, 1, 1},
      {"Box", name("M", "O"), 1, 1, 1, 2, 1},
      {"Box", name("M", "I"), 1, 1, 1, 1, 1},
      {"Split",
       [](CPDF_Dictionary* d) {
         d->PutName("Dm", CKL_ByteString("V")), d->PutString("M", CKL_ByteString("o"));
       },
       1, 1, 2, 2, 1},
      {"Fly", integer("SS", 3), 1, 1, 1, 1, 3},
      {"Fly", real("SS", 20.0f), 1, 1, 1, 1, 20},
      // Scales that would mirror, divide by zero or overflow play at full size
      // or are held at 100.
      {"Fly", integer("SS", -3), 1, 1, 1, 1, 1},
      {"Fly", real("SS", 0.0f), 1, 1, 1, 1, 1},
      {"Fly", real("SS", 1e30f), 1, 1, 1, 1, 100},
      {"Fly", real("SS", nan), 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    DictPtr dict;
    c.fill(dict.dict);
    SCOPED_TRACE(std::string(c.effect) + " " + Entries(dict.dict));
    CReader_TransitionParams params;
    ASSERT_TRUE(ByName(c.effect)->ReadParams(dict.dict, params));
    EXPECT_EQ(params.duration, c.duration);
    EXPECT_EQ(params.direction, c.direction);
    EXPECT_EQ(params.dimension, c.dimension);
    EXPECT_EQ(params.motion, c.motion);
    EXPECT_EQ(params.scale, c.scale);
  }
  CReader_TransitionParams params;
  DictPtr dict;
  EXPECT_FALSE(ByName("R")->ReadParams(dict.dict, params));
}

TEST_F(Effects, LookupsByStyleIgnoreCaseAndByTitleAreExact) {
  EXPECT_EQ(ByName("bLiNdS"), Effect(2));
  EXPECT_EQ(ByName("r"), Effect(0));
  EXPECT_EQ(ByName("Zoom"), nullptr);
  EXPECT_EQ(f_.app.GetTransitionByTitle(CKL_WideString(u"Blinds")), Effect(2));
  EXPECT_EQ(f_.app.GetTransitionByTitle(CKL_WideString(u"blinds")), nullptr);
  EXPECT_EQ(f_.app.GetTransitionByTitle(CKL_WideString(u"No Transition")), Effect(0));
}

// Records its release and deletes itself, as the module's effects do.
struct RecordingEffect : CReader_TransitionEffect {
  RecordingEffect(std::vector<int>* log, int id) : log(log), id(id) {}
  void GetName(CKL_WideString& name) override { name = u"x"; }
  int32_t HasDirections() override { return 0; }
  int32_t CountDirections() override { return 0; }
  void GetDirectionName(CKL_WideString& name, int32_t) override { name.Empty(); }
  void Release() override {
    log->push_back(id);
    delete this;
  }
  std::vector<int>* log;
  int id;
};

TEST(EffectLifetime, TheApplicationReleasesEveryEffectLastFirstAndEmptiesTheList) {
  plat::test::UiSession ui;
  AppFixture f;
  std::vector<int> log;
  for (int id = 0; id < 3; ++id) f.app.RegisterTransition(new RecordingEffect(&log, id));
  f.app.ReleaseModulesAndPlugins();
  EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(f.app.GetTransitionCount(), 0);
}

}  // namespace
}  // namespace transition_effects_test
