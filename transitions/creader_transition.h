// CReader_Transition: one page-transition effect of the twelve the module
// registers (R, Split, Blinds, Box, Wipe, Dissolve, Glitter, Fly, Push,
// Cover, Uncover, Fade). The effects differ only in the rows of one table:
// style name, texts, default dictionary entries, the entries behind each
// label, the keys Play reads and the animation it makes.
#ifndef TRANSITIONS_CREADER_TRANSITION_H_
#define TRANSITIONS_CREADER_TRANSITION_H_

#include <cstdint>
#include <vector>

#include "app/objects/application/creader_transitioneffect.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "transitions/creader_transitionrenderers.h"

class CReader_App;
class CReader_ResourcePack;
struct CReader_TransitionRow;

// Indices of the effects in registration order.
enum class CReader_TransitionStyle : int32_t {
  kReplace,
  kSplit,
  kBlinds,
  kBox,
  kWipe,
  kDissolve,
  kGlitter,
  kFly,
  kPush,
  kCover,
  kUncover,
  kFade,
};
inline constexpr int32_t kTransitionStyleCount = 12;

class CReader_Transition final : public CReader_TransitionEffect {
 public:
  explicit CReader_Transition(CReader_TransitionStyle style);

  void SetApp(CReader_App* app) { app_ = app; }
  // Loads the title and the labels through app and pack (the language
  // file's texts first); a Split label is two texts with one space between.
  void LoadTexts(CReader_ResourcePack* pack);

  // The landed interface.
  void GetName(CKL_WideString& name) override { name = title_; }
  int32_t HasDirections() override { return labels_.empty() ? 0 : 1; }
  int32_t CountDirections() override { return static_cast<int32_t>(labels_.size()); }
  void GetDirectionName(CKL_WideString& name, int32_t index) override;
  void GetStyleName(CKL_ByteString& name) override;
  void Play(CPDF_Dictionary* dictionary, HDC dc, const RECT& target, const CKL_Bitmap* image,
            int32_t seconds) override;
  void InitDictionary(CPDF_Dictionary* dictionary) override;
  void ApplyOption(const CKL_WideString& label, CPDF_Dictionary* dictionary) override;
  void Release() override { delete this; }

  // Slots without callers, answered as every effect does.
  int32_t IsSupported(int32_t) { return 1; }
  void ApplySecondOption(const CKL_WideString&, CPDF_Dictionary*) {}
  CKL_ByteString GetStyle(const CPDF_Dictionary* dictionary) const;
  int32_t HasSecondOptions() const;
  CKL_WideString GetOptionsTitle() const { return {}; }
  CKL_WideString GetOptionsDefault() const { return {}; }
  CKL_ByteString GetOptionValue(int32_t) const { return {}; }
  CKL_WideString GetSecondOptionsTitle() const { return {}; }
  CKL_WideString GetSecondOptionsDefault() const { return {}; }

  // What Play hands its animation, read from dictionary (absent keys take
  // the defaults). False for R, which plays nothing.
  bool ReadParams(const CPDF_Dictionary* dictionary, CReader_TransitionParams& params) const;
  CReader_TransitionStyle GetTransitionStyle() const { return style_; }

 private:
  ~CReader_Transition() override = default;

  CReader_TransitionStyle style_;
  const CReader_TransitionRow& row_;
  CReader_App* app_ = nullptr;
  CKL_WideString title_;
  std::vector<CKL_WideString> labels_;
};

#endif  // TRANSITIONS_CREADER_TRANSITION_H_
