// The Sound object: its icon by "Name", the appearance data and its one
// opacity state, opacity reading and writing, the sound stream's entries,
// and appearance states kept apart.
#include <gtest/gtest.h>

#include <string>

#include "media/core/media_icons.h"
#include "media/screen/creader_soundannot.h"
#include "media/screen/tests/screen_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"

namespace sound_test {
namespace {

using screentest::ScreenSetup;
using screentest::WithAnnots;

std::string Sound(const std::string& extra) {
  return "<< /Type /Annot /Subtype /Sound /Rect [10 10 30 30] " + extra + " >>";
}

std::string Data(CPDF_Stream* stream) {
  CPDF_StreamAccessor data;
  if (!stream || !data.Load(stream)) return "";
  return std::string(reinterpret_cast<const char*>(data.GetData()), data.GetSize());
}

TEST(SoundAnnotTest, IconByNameWithItsBoxAndContent) {
  struct Case {
    const char* name;  // "Name" entry, or empty for none
    int32_t icon;
    float width, height;
  };
  const Case cases[] = {{"/Name /ear", kSoundIconEar, 20, 20},
                        {"/Name /EAR", kSoundIconEar, 20, 20},
                        {"/Name /Mic", kSoundIconMic, 13, 18},
                        {"/Name /Speaker", kSoundIconSpeaker, 20, 15},
                        {"", kSoundIconSpeaker, 20, 15}};
  std::vector<std::string> annots;
  for (const Case& c : cases) annots.push_back(Sound(std::string(c.name) + " /C [0 0 1]"));
  ScreenSetup setup(WithAnnots(annots));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    CReader_SoundAnnot* sound = Media_AsSoundAnnot(setup.Page(0)->GetAnnot(static_cast<int>(i)));
    ASSERT_TRUE(sound);
    sound->ResetAppearance();
    CPDF_Stream* ap = sound->GetAnnotDict()->GetDict("AP")->GetStream("N");
    ASSERT_TRUE(ap);
    const CKL_FloatRect box = ap->GetDict()->GetRect("BBox");
    EXPECT_FLOAT_EQ(box.right, c.width);
    EXPECT_FLOAT_EQ(box.top, c.height);
    EXPECT_EQ(ap->GetDict()->GetString("Subtype"), "Form");
    const CKL_ByteString icon = Media_SoundIconContent(0xFF0000, c.icon);
    EXPECT_EQ(Data(ap),
              "/SoundOpacity gs\n" + std::string(static_cast<const char*>(icon), icon.GetLength()));
  }
  setup.Save("icons.pdf");
}

TEST(SoundAnnotTest, RebuildsKeepOneOpacityStateThatFollowsCA) {
  ScreenSetup setup(WithAnnots({Sound("")}));
  CReader_SoundAnnot* sound = setup.Sound();
  ASSERT_TRUE(sound);
  sound->ResetAppearance();
  CPDF_Dictionary* states = sound->GetAnnotDict()
                                ->GetDict("AP")
                                ->GetStream("N")
                                ->GetDict()
                                ->GetDict("Resources")
                                ->GetDict("ExtGState");
  CPDF_Dictionary* state = states->GetDict("SoundOpacity");
  ASSERT_TRUE(state);
  EXPECT_NE(state->GetObjNum(), 0u);
  EXPECT_FLOAT_EQ(state->GetNumber("CA"), 1.0f) << "no CA";
  EXPECT_EQ(sound->GetOpacity(), 100);
  sound->SetOpacity(40);
  sound->ResetAppearance();
  EXPECT_EQ(states->GetDict("SoundOpacity"), state);
  EXPECT_EQ(states->GetCount(), 1);
  EXPECT_FLOAT_EQ(state->GetNumber("CA"), 0.4f);
  EXPECT_FLOAT_EQ(state->GetNumber("ca"), 0.4f);
  EXPECT_EQ(state->GetString("Type"), "ExtGState");
  EXPECT_FALSE(state->GetBoolean("AIS", 1));
}

TEST(SoundAnnotTest, OpacityAndIconNameWriting) {
  ScreenSetup setup(WithAnnots({Sound("")}));
  CReader_SoundAnnot* sound = setup.Sound();
  ASSERT_TRUE(sound);
  CPDF_Dictionary* dict = sound->GetAnnotDict();
  struct Case {
    float ca;
    int32_t percent;
  };
  for (const Case& c : {Case{1.4f, 100}, Case{-0.3f, 0}, Case{0.25f, 25}}) {
    dict->PutNumber("CA", c.ca);
    EXPECT_EQ(sound->GetOpacity(), c.percent) << c.ca;
  }
  sound->SetOpacity(150);
  EXPECT_FLOAT_EQ(dict->GetNumber("CA"), 1.0f);
  sound->SetOpacity(-5);
  EXPECT_FLOAT_EQ(dict->GetNumber("CA"), 0.0f);
  const char* names[] = {"Ear", "Mic", "Sound"};
  for (int32_t icon = 0; icon < 3; ++icon) {
    sound->SetIconName(icon);
    EXPECT_EQ(dict->GetString("Name"), names[icon]);
  }
  sound->SetIconName(3);
  EXPECT_EQ(dict->GetString("Name"), "Sound") << "another icon writes nothing";
  EXPECT_FALSE(dict->HasKey("AP")) << "no rebuild";
}

TEST(SoundAnnotTest, SoundStreamEntries) {
  // Objects: 3 page, 4-6 annotations, 7-8 sound streams.
  ScreenSetup setup(
      WithAnnots({Sound("/Sound 7 0 R"), Sound("/Sound 8 0 R"), Sound("")},
                 {"<< /R 22050 /Length 0 >>\nstream\n\nendstream",
                  "<< /R 8000 /B 16 /C 2 /E /SIGNED /Length 0 >>\nstream\n\nendstream"}));
  struct Case {
    int32_t bits, channels;
    float rate;
    int32_t encoding;
    bool stream;
  };
  const Case cases[] = {{8, 1, 22050, 0, true}, {16, 2, 8000, 1, true}, {0, 0, 0, -1, false}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    CReader_SoundAnnot* sound = Media_AsSoundAnnot(setup.Page(0)->GetAnnot(i));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetSoundStream() != nullptr, cases[i].stream);
    EXPECT_EQ(sound->GetBitsPerSample(), cases[i].bits);
    EXPECT_EQ(sound->GetChannels(), cases[i].channels);
    EXPECT_FLOAT_EQ(sound->GetSamplingRate(), cases[i].rate);
    EXPECT_EQ(sound->GetEncoding(), cases[i].encoding);
  }
}

TEST(SoundAnnotTest, AStateStreamLeavesTheOtherStates) {
  // Objects: 3 page, 4 annotation, 5 the "Off" state's stream.
  ScreenSetup setup(WithAnnots({Sound("/AP << /D << /Off 5 0 R >> >>")},
                               {"<< /Length 3 >>\nstream\nold\nendstream"}));
  CReader_SoundAnnot* sound = setup.Sound();
  ASSERT_TRUE(sound);
  CPDF_Dictionary* down = sound->GetAnnotDict()->GetDict("AP")->GetDict("D");
  CPDF_Stream* off = down->GetStream("Off");
  sound->WriteAppearance("D", CKL_FloatRect(0, 5, 0, 5), CKL_Matrix(1, 0, 0, 1, 0, 0), "x", "On");
  EXPECT_EQ(down->GetStream("Off"), off);
  EXPECT_EQ(Data(off), "old");
  EXPECT_EQ(Data(down->GetStream("On")), "/SoundOpacity gs\nx");
  sound->WriteAppearance("Q", CKL_FloatRect(0, 5, 0, 5), CKL_Matrix(1, 0, 0, 1, 0, 0), "x", "");
  EXPECT_FALSE(sound->GetAnnotDict()->GetDict("AP")->HasKey("Q"));
  setup.Save("states.pdf");
}

}  // namespace
}  // namespace sound_test
