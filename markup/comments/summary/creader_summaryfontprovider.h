// The fonts a comment summary writes with: the ones the writer hands over
// and, for a character none of them shows, a standard or installed font of
// the character's charset added to the summary document and kept.
#ifndef MARKUP_COMMENTS_SUMMARY_CREADER_SUMMARYFONTPROVIDER_H_
#define MARKUP_COMMENTS_SUMMARY_CREADER_SUMMARYFONTPROVIDER_H_

#include <cstdint>
#include <vector>

#include "widgets/cpwl_fontprovider.h"

class CPDF_Document;
class CPWL_SystemHandle;

// The Windows charset of a UTF-16 code unit (first listed range wins; 0 for
// anything unlisted).
int32_t Reader_CharsetForUnicode(uint16_t character);

class CReader_SummaryFontProvider final : public CPWL_FontProvider {
 public:
  // Borrowed: the document owns the fonts and must outlive the provider;
  // null fonts are left out. system (may be null) names faces for charsets
  // without a native face.
  CReader_SummaryFontProvider(CPDF_Document* document, CPDF_Font* font1, CPDF_Font* font2,
                              CPDF_Font* font3, CPDF_Font* font4,
                              CPWL_SystemHandle* system = nullptr);
  ~CReader_SummaryFontProvider() = default;

  CPDF_Font* FontAt(KL_INT32 index) override;
  CKL_ByteString FontAliasAt(KL_INT32 index) override;
  KL_INT32 FontIndexForChar(KL_WORD character, KL_INT32 charset, KL_INT32 preferred_index) override;
  KL_INT32 CodeForChar(KL_INT32 font_index, KL_WORD character) override;
  KL_INT32 CharsetForChar(KL_WORD character, KL_INT32 current_charset) override;

  int32_t FontCount() const { return static_cast<int32_t>(fonts_.size()); }

 private:
  std::vector<CPDF_Font*> fonts_;
  CPDF_Document* document_ = nullptr;
  CPWL_SystemHandle* system_ = nullptr;
};

#endif  // MARKUP_COMMENTS_SUMMARY_CREADER_SUMMARYFONTPROVIDER_H_
