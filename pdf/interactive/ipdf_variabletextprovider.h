// The font metrics a variable text engine lays out with. The owner of an
// engine installs one; the engine borrows it and knows no fonts itself.
#ifndef PDF_INTERACTIVE_IPDF_VARIABLETEXTPROVIDER_H_
#define PDF_INTERACTIVE_IPDF_VARIABLETEXTPROVIDER_H_

#include "base/kl_types.h"

// Font indices are small integers only the provider understands. Metrics are
// in thousandths of the font size. The virtual operations keep this order.
class IPDF_VariableTextProvider {
 public:
  // Advance of the character in the font; 0 when the font has no code for
  // it.
  virtual KL_INT32 GetCharWidth(KL_INT32 font_index, KL_WORD character, KL_INT32 style) = 0;
  // Ascent of the font, positive.
  virtual KL_INT32 GetTypeAscent(KL_INT32 font_index) = 0;
  // Descent of the font, usually negative.
  virtual KL_INT32 GetTypeDescent(KL_INT32 font_index) = 0;
  // A font index that can show the character, preferring preferred_index;
  // -1 when none can.
  virtual KL_INT32 GetCharFontIndex(KL_WORD character, KL_INT32 charset,
                                    KL_INT32 preferred_index) = 0;
  // Part of the interface for the owners' use; the engine never asks it.
  virtual KL_BOOL IsLatinChar(KL_WORD character) = 0;
  virtual KL_INT32 GetDefaultFontIndex() = 0;
  // Used by the owner, never by the engine.
  virtual ~IPDF_VariableTextProvider() = default;
};

#endif  // PDF_INTERACTIVE_IPDF_VARIABLETEXTPROVIDER_H_
