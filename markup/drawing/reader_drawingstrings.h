// The drawing module's built-in resources (texts, dialogs, menus) and its
// translated texts: each call makes a provider over the compiled data and
// releases it, so a language file loaded later still wins.
#ifndef MARKUP_DRAWING_READER_DRAWINGSTRINGS_H_
#define MARKUP_DRAWING_READER_DRAWINGSTRINGS_H_

#include <cstdint>

#include "app/chrome/creader_builtinresdata.h"
#include "base/ckl_widestring.h"

class CReader_ResourcePack;
class IReader_App;

// The drawing module's compiled-in resource data.
class CReader_DrawingResData : public CReader_CompiledResData {
 public:
  CReader_DrawingResData();
};

// Makes the drawing package's provider for one task. Returns an owned
// provider (end it with Release), or null when it cannot be made.
CReader_ResourcePack* Reader_CreateDrawingPack();
// Tests only: maker replaces the provider's creation (null restores it).
using Reader_DrawingPackMaker = CReader_ResourcePack* (*)();
void Reader_SetDrawingPackMaker(Reader_DrawingPackMaker maker);

// The text of id through app's language service; empty without app or pack.
CKL_WideString Reader_LoadPackString(IReader_App* app, uint32_t id);
// The text of format_id with the text of argument_id in place of its one
// "%s" (flags, width and precision honoured); every other "%" sequence is
// written as it stands, and a format without "%s" gets the argument after a
// blank.
CKL_WideString Reader_FormatPackString(IReader_App* app, uint32_t format_id, uint32_t argument_id);
CKL_WideString Reader_FormatPackStringText(IReader_App* app, uint32_t format_id,
                                           const CKL_WideString& text);
// The substitution itself, for a given format.
CKL_WideString Reader_SubstitutePackArgument(const CKL_WideString& format,
                                             const CKL_WideString& argument);

#endif  // MARKUP_DRAWING_READER_DRAWINGSTRINGS_H_
