// CReader_RichMediaAnnot: the application object of one RichMedia
// annotation. Besides the base object's operations it reads the rich-media
// dictionaries: whether there is content to activate, how it is presented,
// when it starts and stops, and the variables handed to its player.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIAANNOT_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIAANNOT_H_

#include <cstdint>

#include "annot/annots/creader_baseannot.h"
#include "base/ckl_bytestring.h"

class CPDF_Dictionary;

// Activation and deactivation condition codes.
enum : int32_t {
  kRichMediaUnknownCondition = -1,  // a name outside the table; no rule acts on it
  kRichMediaByUser = 0,             // "XA", or no condition
  kRichMediaPageOpened = 1,         // "PO"
  kRichMediaPageVisible = 2,        // "PV"
  kRichMediaDeactivateByUser = 3,   // "XD"
  kRichMediaPageClosed = 4,         // "PC"
  kRichMediaPageInvisible = 5,      // "PI"
};

// The condition code of a condition name; names are compared exactly.
int32_t RichMedia_ConditionCode(const CKL_ByteString& name);

class CReader_RichMediaAnnot : public CReader_BaseAnnot {
 public:
  using CReader_BaseAnnot::CReader_BaseAnnot;
  ~CReader_RichMediaAnnot() override = default;

  // Whether the activation configuration, or failing that the first
  // content configuration, has a non-empty "Instances" array.
  bool CanActivate() const;
  // Whether the activation presents the content in a window of its own.
  bool IsWindowed() const;
  // The "Window" defaults, direct or by reference; absent values leave
  // the outputs. False without settings, activation or presentation.
  bool GetWindowSize(int32_t& width, int32_t& height) const;
  int32_t GetActivationCondition() const;
  int32_t GetDeactivationCondition() const;
  // The raw "FlashVars" bytes; the content configuration's win over a
  // Video activation configuration's. Empty when there is none.
  CKL_ByteString GetFlashVars() const;

  // Borrowed: "RichMediaSettings"/"Activation", or null.
  CPDF_Dictionary* GetActivation() const;
  // Borrowed: the first element of "RichMediaContent"/"Configurations"
  // when it is a dictionary, or null.
  CPDF_Dictionary* GetFirstContentConfiguration() const;
};

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIAANNOT_H_
