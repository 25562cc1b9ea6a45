#include "transitions/creader_transition.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/objects/application/creader_app.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/system/win_time.h"
#include "transitions/transitions_resources.h"

// The table's vocabulary, named because the row type below is seen from
// the header.
namespace transition_table {

// One default entry of a transition dictionary.
enum class EntryType : uint8_t { kName, kStyle, kReal, kInteger, kFalse };
// The texts are held in the rows rather than pointed to, so that the table
// holds no addresses and the loader need not write it at start.
struct DictEntry {
  char key[5];
  EntryType type;
  char name[6];
  float number;
};

// How labels map to entries.
enum class OptionRule : uint8_t { kNone, kTable, kSplit };
struct OptionEntry {
  uint32_t id;
  char key[3];
  int32_t integer;  // Di values
  char name[2];     // Dm and M values; empty for Di
};

// The keys Play reads and how they become animation parameters.
enum class ParamRule : uint8_t {
  kNothing,       // R: plays nothing
  kDuration,      // Dissolve, Fade
  kDirection8,    // Wipe, Glitter, Cover, Uncover
  kDirectionFly,  // Fly: also the scale
  kDirectionPush,
  kMotion,     // Box
  kDimension,  // Blinds
  kSplit,      // dimension and motion
};

struct Label {
  uint32_t first;
  uint32_t second;  // 0: the label is one text
};

constexpr std::array<Label, 8> kEightDirections = {{{kTransTextDown, 0},
                                                    {kTransTextLeft, 0},
                                                    {kTransTextLeftDown, 0},
                                                    {kTransTextLeftUp, 0},
                                                    {kTransTextRightDown, 0},
                                                    {kTransTextRightUp, 0},
                                                    {kTransTextRight, 0},
                                                    {kTransTextUp, 0}}};
constexpr std::array<Label, 8> kFourDirections = {
    {{kTransTextDown, 0}, {kTransTextLeft, 0}, {kTransTextRight, 0}, {kTransTextUp, 0}}};

}  // namespace transition_table

using namespace transition_table;  // NOLINT: the table's own vocabulary

struct CReader_TransitionRow {
  char style[9];
  uint32_t title;
  std::array<Label, 8> labels;
  int32_t label_count;
  std::array<DictEntry, 8> entries;
  int32_t entry_count;
  OptionRule option_rule;
  std::array<OptionEntry, 8> options;
  int32_t option_count;
  ParamRule params;
  float default_duration;
  CReader_AnimationKind animation;
};

namespace {

constexpr DictEntry kType = {"Type", EntryType::kName, "Trans", 0};
constexpr DictEntry kS = {"S", EntryType::kStyle, "", 0};
constexpr DictEntry kD = {"D", EntryType::kReal, "", 1.0f};
constexpr DictEntry kDmH = {"Dm", EntryType::kName, "H", 0};
constexpr DictEntry kMI = {"M", EntryType::kName, "I", 0};
constexpr DictEntry kDi = {"Di", EntryType::kInteger, "", 0};
constexpr DictEntry kSS = {"SS", EntryType::kReal, "", 1.0f};
constexpr DictEntry kB = {"B", EntryType::kFalse, "", 0};

constexpr std::array<OptionEntry, 8> kDiEight = {{{kTransTextDown, "Di", 270, ""},
                                                  {kTransTextLeft, "Di", 180, ""},
                                                  {kTransTextLeftDown, "Di", 225, ""},
                                                  {kTransTextLeftUp, "Di", 135, ""},
                                                  {kTransTextRight, "Di", 0, ""},
                                                  {kTransTextRightDown, "Di", 315, ""},
                                                  {kTransTextRightUp, "Di", 45, ""},
                                                  {kTransTextUp, "Di", 90, ""}}};
constexpr std::array<OptionEntry, 8> kDiFly = {{{kTransTextDown, "Di", 270, ""},
                                                {kTransTextLeft, "Di", 180, ""},
                                                {kTransTextRight, "Di", 0, ""},
                                                {kTransTextUp, "Di", 90, ""}}};
// Push writes angles of its own, which its Play reads back.
constexpr std::array<OptionEntry, 8> kDiPush = {{{kTransTextDown, "Di", 135, ""},
                                                 {kTransTextLeft, "Di", 90, ""},
                                                 {kTransTextRight, "Di", 0, ""},
                                                 {kTransTextUp, "Di", 45, ""}}};
constexpr std::array<OptionEntry, 8> kBoxMotion = {
    {{kTransTextInward, "M", 0, "I"}, {kTransTextOutward, "M", 0, "O"}}};
constexpr std::array<OptionEntry, 8> kBlindsDimension = {
    {{kTransTextHorizontal, "Dm", 0, "H"}, {kTransTextVertical, "Dm", 0, "V"}}};
constexpr std::array<OptionEntry, 8> kSplitParts = {{{kTransTextHorizontal, "Dm", 0, "H"},
                                                     {kTransTextVertical, "Dm", 0, "V"},
                                                     {kTransTextInward, "M", 0, "I"},
                                                     {kTransTextOutward, "M", 0, "O"}}};

using K = CReader_AnimationKind;

// The rows name CReader_ReplaceTransition, CReader_SplitTransition, ... in
// list order.
const std::array<CReader_TransitionRow, kTransitionStyleCount> kRows = {{
    {"R",
     kTransTextNoTransition,
     {},
     0,
     {{kType, kS}},
     2,
     OptionRule::kNone,
     {},
     0,
     ParamRule::kNothing,
     1.0f,
     K::kFade},
    {"Split",
     kTransTextSplit,
     {{{kTransTextVertical, kTransTextInward},
       {kTransTextHorizontal, kTransTextInward},
       {kTransTextHorizontal, kTransTextOutward},
       {kTransTextVertical, kTransTextOutward}}},
     4,
     {{kType, kS, kD, kDmH, kMI}},
     5,
     OptionRule::kSplit,
     kSplitParts,
     4,
     ParamRule::kSplit,
     1.0f,
     K::kSplit},
    {"Blinds",
     kTransTextBlinds,
     {{{kTransTextHorizontal, 0}, {kTransTextVertical, 0}}},
     2,
     {{kType, kS, kD, kDmH}},
     4,
     OptionRule::kTable,
     kBlindsDimension,
     2,
     ParamRule::kDimension,
     1.0f,
     K::kBlinds},
    {"Box",
     kTransTextBox,
     {{{kTransTextInward, 0}, {kTransTextOutward, 0}}},
     2,
     {{kType, kS, kD, kMI}},
     4,
     OptionRule::kTable,
     kBoxMotion,
     2,
     ParamRule::kMotion,
     1.0f,
     K::kBox},
    {"Wipe",
     kTransTextWipe,
     kEightDirections,
     8,
     {{kType, kS, kD, kDi}},
     4,
     OptionRule::kTable,
     kDiEight,
     8,
     ParamRule::kDirection8,
     1.0f,
     K::kWipe},
    {"Dissolve",
     kTransTextDissolve,
     {},
     0,
     {{kType, kS, kD, kDmH, kMI, kDi, kSS, kB}},
     8,
     OptionRule::kNone,
     {},
     0,
     ParamRule::kDuration,
     1.0f,
     K::kDissolve},
    {"Glitter",
     kTransTextGlitter,
     kEightDirections,
     8,
     {{kType, kS, kD, kDi}},
     4,
     OptionRule::kTable,
     kDiEight,
     8,
     ParamRule::kDirection8,
     1.0f,
     K::kGlitter},
    {"Fly",
     kTransTextFly,
     kFourDirections,
     4,
     {{kType, kS, kD, kMI, kDi, kSS, kB}},
     7,
     OptionRule::kTable,
     kDiFly,
     4,
     ParamRule::kDirectionFly,
     1.0f,
     K::kFly},
    {"Push",
     kTransTextPush,
     kFourDirections,
     4,
     {{kType, kS, kD, kDi}},
     4,
     OptionRule::kTable,
     kDiPush,
     4,
     ParamRule::kDirectionPush,
     1.0f,
     K::kPush},
    {"Cover",
     kTransTextCover,
     kEightDirections,
     8,
     {{kType, kS, kD, kDi}},
     4,
     OptionRule::kTable,
     kDiEight,
     8,
     ParamRule::kDirection8,
     1.0f,
     K::kCover},
    {"Uncover",
     kTransTextUncover,
     kEightDirections,
     8,
     {{kType, kS, kD, kDi}},
     4,
     OptionRule::kTable,
     kDiEight,
     8,
     ParamRule::kDirection8,
     1.0f,
     K::kUncover},
    {"Fade",
     kTransTextFade,
     {},
     0,
     {{kType, kS, kD, kDmH, kMI, kDi, kSS, kB}},
     8,
     OptionRule::kNone,
     {},
     0,
     ParamRule::kDuration,
     1.5f,
     K::kFade},
}};

// The program's own scale of the full-screen default is 20; beyond 100 the
// flying page only grows off screen.
constexpr float kMaxFlyScale = 100.0f;

float ReadNumber(const CPDF_Dictionary* dictionary, const char* key, float default_value) {
  const CPDF_Object* value = dictionary ? dictionary->GetValue(key) : nullptr;
  return value ? value->GetNumber() : default_value;
}

// Di as an integer: a real is truncated, anything but a number reads 0.
bool ReadDi(const CPDF_Dictionary* dictionary, int32_t& di) {
  const CPDF_Object* value = dictionary ? dictionary->GetValue("Di") : nullptr;
  if (!value) return false;
  const CPDF_Number* number = value->AsNumber();
  di = number ? number->GetInteger() : 0;
  return true;
}

bool TextIs(const CPDF_Dictionary* dictionary, const char* key, const char* text) {
  if (!dictionary || !dictionary->GetValue(key)) return false;
  return dictionary->GetString(key).EqualNoCase(text);
}

int32_t DirectionCode(ParamRule rule, int32_t di) {
  switch (rule) {
    case ParamRule::kDirectionFly:
      return di == 180 ? 2 : di == 270 ? 3 : di == 90 ? 4 : 1;
    case ParamRule::kDirectionPush:
      return di == 90 ? 2 : di == 135 ? 3 : di == 45 ? 4 : 1;
    default:
      switch (di) {
        case 180:
          return 2;
        case 270:
          return 3;
        case 90:
          return 4;
        case 315:
          return 5;
        case 135:
          return 6;
        case 225:
          return 7;
        case 45:
          return 8;
        default:
          return 1;
      }
  }
}

uint32_t CounterSeed() {
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  return static_cast<uint32_t>(now.QuadPart ^ (now.QuadPart >> 32));
}

}  // namespace

CReader_Transition::CReader_Transition(CReader_TransitionStyle style)
    : style_(style), row_(kRows[static_cast<size_t>(style)]) {}

void CReader_Transition::LoadTexts(CReader_ResourcePack* pack) {
  title_ = Transitions_LoadString(app_, pack, row_.title);
  labels_.clear();
  for (int32_t i = 0; i < row_.label_count; ++i) {
    const Label& label = row_.labels[static_cast<size_t>(i)];
    CKL_WideString text = Transitions_LoadString(app_, pack, label.first);
    if (label.second) {
      text += u" ";
      text += Transitions_LoadString(app_, pack, label.second);
    }
    labels_.push_back(text);
  }
}

void CReader_Transition::GetDirectionName(CKL_WideString& name, int32_t index) {
  if (index < 0 || index >= CountDirections()) {
    name = CKL_WideString();
    return;
  }
  name = labels_[static_cast<size_t>(index)];
}

void CReader_Transition::GetStyleName(CKL_ByteString& name) { name = CKL_ByteString(row_.style); }

CKL_ByteString CReader_Transition::GetStyle(const CPDF_Dictionary* dictionary) const {
  return dictionary ? dictionary->GetString("S") : CKL_ByteString();
}

int32_t CReader_Transition::HasSecondOptions() const {
  return style_ == CReader_TransitionStyle::kBlinds ? 1 : 0;
}

void CReader_Transition::InitDictionary(CPDF_Dictionary* dictionary) {
  if (!dictionary) return;
  for (int32_t i = 0; i < row_.entry_count; ++i) {
    const DictEntry& entry = row_.entries[static_cast<size_t>(i)];
    switch (entry.type) {
      case EntryType::kName:
        dictionary->PutName(entry.key, CKL_ByteString(entry.name));
        break;
      case EntryType::kStyle:
        dictionary->PutName(entry.key, CKL_ByteString(row_.style));
        break;
      case EntryType::kReal:
        dictionary->PutNumber(entry.key, entry.number);
        break;
      case EntryType::kInteger:
        dictionary->PutInteger(entry.key, 0);
        break;
      case EntryType::kFalse:
        dictionary->PutBoolean(entry.key, false);
        break;
    }
  }
}

void CReader_Transition::ApplyOption(const CKL_WideString& label, CPDF_Dictionary* dictionary) {
  if (!dictionary || row_.option_rule == OptionRule::kNone) return;
  CReader_TransitionPackScope scope;
  auto text = [&](uint32_t id) { return Transitions_LoadString(app_, scope.pack(), id); };
  auto put = [&](const OptionEntry& entry) {
    if (entry.name[0]) {
      dictionary->PutName(entry.key, CKL_ByteString(entry.name));
    } else {
      dictionary->PutInteger(entry.key, entry.integer);
    }
  };
  if (row_.option_rule == OptionRule::kSplit) {
    // The dimension and the motion are found independently in the label.
    auto contains = [&](uint32_t id) {
      const CKL_WideString part = text(id);
      const std::u16string terminated(static_cast<CKL_WideStringView>(part).GetPtr(),
                                      static_cast<size_t>(part.GetLength()));
      return label.Find(terminated.c_str()) >= 0;
    };
    for (size_t pair = 0; pair < 2; ++pair) {
      const OptionEntry& first = row_.options[2 * pair];
      const OptionEntry& second = row_.options[2 * pair + 1];
      if (contains(first.id))
        put(first);
      else if (contains(second.id))
        put(second);
    }
    return;
  }
  for (int32_t i = 0; i < row_.option_count; ++i) {
    const OptionEntry& entry = row_.options[static_cast<size_t>(i)];
    if (label.Equal(text(entry.id))) {
      put(entry);
      return;
    }
  }
}

bool CReader_Transition::ReadParams(const CPDF_Dictionary* dictionary,
                                    CReader_TransitionParams& params) const {
  if (row_.params == ParamRule::kNothing) return false;
  params = CReader_TransitionParams();
  params.duration = ReadNumber(dictionary, "D", row_.default_duration);
  switch (row_.params) {
    case ParamRule::kDirection8:
    case ParamRule::kDirectionFly:
    case ParamRule::kDirectionPush: {
      int32_t di = 0;
      params.direction = ReadDi(dictionary, di) ? DirectionCode(row_.params, di) : 1;
      break;
    }
    case ParamRule::kMotion:
      params.motion = TextIs(dictionary, "M", "O") ? 2 : 1;
      break;
    case ParamRule::kDimension:
      params.dimension = TextIs(dictionary, "Dm", "V") ? 2 : 1;
      break;
    case ParamRule::kSplit:
      params.dimension = TextIs(dictionary, "Dm", "V") ? 2 : 1;
      params.motion = TextIs(dictionary, "M", "O") ? 2 : 1;
      break;
    default:
      break;
  }
  if (row_.params == ParamRule::kDirectionFly) {
    // The scale sets the step count and the stretched size: a scale that is
    // not a positive finite number plays at full size, a huge one is held
    // where sizes stay far inside the integer range.
    float scale = ReadNumber(dictionary, "SS", 1.0f);
    if (!std::isfinite(scale) || !(scale > 0.0f)) scale = 1.0f;
    params.scale = scale > kMaxFlyScale ? kMaxFlyScale : scale;
  }
  return true;
}

void CReader_Transition::Play(CPDF_Dictionary* dictionary, HDC dc, const RECT& target,
                              const CKL_Bitmap* image, int32_t seconds) {
  (void)target, (void)seconds;  // the caller's business
  CReader_TransitionParams params;
  if (!ReadParams(dictionary, params) || !dc || !image || !image->GetBuffer()) return;
  params.seed = CounterSeed();
  auto device = std::make_unique<CKL_WindowsDevice>(dc, false);
  // The animations draw from a private copy; the caller's image stays.
  auto copy = std::make_unique<CKL_Bitmap>();
  if (!copy->Create(image->GetWidth(), image->GetHeight(), image->GetFormat())) return;
  const size_t row_bytes = static_cast<size_t>(std::min(copy->GetPitch(), image->GetPitch()));
  for (int32_t row = 0; row < image->GetHeight(); ++row) {
    std::memcpy(copy->GetBuffer() + static_cast<size_t>(row) * copy->GetPitch(),
                image->GetBuffer() + static_cast<size_t>(row) * image->GetPitch(), row_bytes);
  }
  std::unique_ptr<CReader_TransitionAnimation> animation =
      Transitions_MakeAnimation(row_.animation, device.get(), copy.get(), params);
  if (animation) {
    CReader_TransitionTimer timer;
    animation->Run(timer, params.duration, 0.0f, 1.0f);
  }
  animation.reset();
  copy.reset();
  device.reset();
}
