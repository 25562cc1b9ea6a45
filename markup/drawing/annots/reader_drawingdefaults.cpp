#include "markup/drawing/annots/reader_drawingdefaults.h"

#include "markup/base/creader_markupannot.h"

CKL_WideString Reader_ChooseDefaultsSection(CReader_MarkupAnnot* annot,
                                            const CKL_WideString& section, const char16_t* plain,
                                            const Reader_IntentSection* intents, int count) {
  CKL_WideString chosen = section.IsEmpty() ? CKL_WideString(plain) : section;
  if (!annot || !annot->GetCoreAnnot()) return chosen;
  const CKL_ByteString intent = annot->GetIntent();
  for (int i = 0; i < count; ++i) {
    if (intent == intents[i].intent) return CKL_WideString(intents[i].section);
  }
  return chosen;
}
