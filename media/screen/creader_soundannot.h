// CReader_SoundAnnot: the object of one Sound annotation while a page shows
// it: its icon appearance (an ear, a microphone or a loudspeaker in the
// annotation's colour), its opacity and read access to its sound stream. It
// keeps nothing of its own; two objects over one annotation agree.
#ifndef MEDIA_SCREEN_CREADER_SOUNDANNOT_H_
#define MEDIA_SCREEN_CREADER_SOUNDANNOT_H_

#include <cstdint>

#include "annot/annots/creader_baseannot.h"

class CPDF_Stream;

// The icons of a Sound annotation, also Media_SoundIconContent's numbers.
enum : int32_t {
  kSoundIconEar = 0,
  kSoundIconMic = 1,
  kSoundIconSpeaker = 2,
};

class CReader_SoundAnnot : public CReader_BaseAnnot {
 public:
  using CReader_BaseAnnot::CReader_BaseAnnot;

  // The icon of "Name" (without case: "Ear", "Mic", anything else the
  // speaker) in the colour of "C", as the normal appearance.
  void ResetAppearance() override;
  using CReader_BaseAnnot::WriteAppearance;
  // Writes the appearance stream of the type ("N", "R" or "D"; another
  // writes nothing), under the state inside it when the state is not
  // empty: the base's stream with Matrix and BBox, the indirect graphics
  // state "SoundOpacity" with the opacity of "CA" (1 without it), and the
  // data "/SoundOpacity gs\n" followed by the content.
  void WriteAppearance(const CKL_ByteString& type, const CKL_FloatRect& bbox,
                       const CKL_Matrix& matrix, const CKL_ByteString& content,
                       const CKL_ByteString& state);
  // "Name" Ear, Mic or Sound for the icon; another icon writes nothing.
  // The appearance is not rebuilt.
  void SetIconName(int32_t icon);
  // "CA" = percent (clamped to 0..100) / 100; not rebuilt.
  void SetOpacity(int32_t percent);
  // 100 without "CA"; else "CA" clamped to 0..1 as a rounded percent.
  int32_t GetOpacity() const;
  // Borrowed: the "Sound" stream, or null.
  CPDF_Stream* GetSoundStream() const;
  // Without a sound stream 0 (-1 for the encoding); otherwise "B" (8 when
  // absent), "C" (1), "R" (0) and "E" as 0 Raw, 1 Signed, 2 muLaw, 3 ALaw
  // without case (0 for anything else).
  int32_t GetBitsPerSample() const;
  int32_t GetChannels() const;
  float GetSamplingRate() const;
  int32_t GetEncoding() const;
};

// The object behind an annotation of a page, or null when it is none.
CReader_SoundAnnot* Media_AsSoundAnnot(CReader_Annot* annot);

#endif  // MEDIA_SCREEN_CREADER_SOUNDANNOT_H_
