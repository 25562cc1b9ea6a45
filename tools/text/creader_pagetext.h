// CReader_PageText: the text model of one page that the page views ask for
// the character and the word under a point. It reads the page's characters
// once, when it is made, and keeps them for the page's life.
#ifndef TOOLS_TEXT_CREADER_PAGETEXT_H_
#define TOOLS_TEXT_CREADER_PAGETEXT_H_

#include <cstdint>
#include <memory>

#include "app/objects/document/creader_page.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Page;
class CPDF_PageChars;

class CReader_PageText : public CReader_PageTextModel {
 public:
  // Borrowed: the parsed page, which must outlive the model unchanged.
  explicit CReader_PageText(CPDF_Page* page);
  ~CReader_PageText() override;
  CReader_PageText(const CReader_PageText&) = delete;
  CReader_PageText& operator=(const CReader_PageText&) = delete;

  // The index of the character whose box holds the page point, or -1.
  int32_t GetCharIndexAtPoint(float x, float y) const;
  // Its box; 0 when no character is there.
  int32_t GetTextRectAtPoint(float x, float y, CKL_FloatRect* out) override;
  // The run of word characters (letters and digits below U+0100, "." and
  // "-") on the line around the character at the point; a character that
  // is no word character is a word by itself.
  CKL_WideString GetWordTextAtPoint(float x, float y) override;

 private:
  std::unique_ptr<CPDF_PageChars> chars_;
};

// Makes the model of a parsed page; the application pages use it once
// Reader_InstallPageText has run.
CReader_PageTextModel* Reader_CreatePageText(CPDF_Page* page);
// Makes the pages of every document take their text model from
// Reader_CreatePageText.
void Reader_InstallPageText();

#endif  // TOOLS_TEXT_CREADER_PAGETEXT_H_
