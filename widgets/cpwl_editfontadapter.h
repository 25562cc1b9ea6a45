// CPWL_EditFontAdapter: the layout provider the edit engine builds over a
// widget font provider, answering the variable text's metric questions.
#ifndef WIDGETS_CPWL_EDITFONTADAPTER_H_
#define WIDGETS_CPWL_EDITFONTADAPTER_H_

#include "base/kl_types.h"
#include "pdf/interactive/ipdf_variabletextprovider.h"

class CPWL_FontProvider;

class CPWL_EditFontAdapter : public IPDF_VariableTextProvider {
 public:
  // Borrowed; may be null (every metric is then 0).
  explicit CPWL_EditFontAdapter(CPWL_FontProvider* provider) : provider_(provider) {}

  // The advance of the character's code in the font of the index; 0 when
  // the index has no font or the font no code. The style is not used.
  KL_INT32 GetCharWidth(KL_INT32 font_index, KL_WORD character, KL_INT32 style) override;
  KL_INT32 GetTypeAscent(KL_INT32 font_index) override;
  KL_INT32 GetTypeDescent(KL_INT32 font_index) override;
  KL_INT32 GetCharFontIndex(KL_WORD character, KL_INT32 charset, KL_INT32 preferred_index) override;
  // Letters of word-wise moves: the apostrophe, the hyphen, A-Z, a-z and
  // U+00C0-U+02AF.
  KL_BOOL IsLatinChar(KL_WORD character) override;
  KL_INT32 GetDefaultFontIndex() override { return 0; }

  CPWL_FontProvider* GetFontProvider() const { return provider_; }

 private:
  CPWL_FontProvider* provider_;
};

#endif  // WIDGETS_CPWL_EDITFONTADAPTER_H_
