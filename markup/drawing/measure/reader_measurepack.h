// The measuring module's built-in resources (pictures, cursor, context
// menu, the measuring window and texts) and its translated texts: each
// call makes a package over the compiled data and releases it, so a
// language file loaded later still wins.
#ifndef MARKUP_DRAWING_MEASURE_READER_MEASUREPACK_H_
#define MARKUP_DRAWING_MEASURE_READER_MEASUREPACK_H_

#include <cstdint>

#include "app/chrome/creader_builtinresdata.h"
#include "base/ckl_widestring.h"

class CReader_ResourcePack;
class IReader_App;

// The measuring package's compiled-in data: a directory of 16 entries.
class CReader_MeasurePackSource : public CReader_CompiledResData {
 public:
  CReader_MeasurePackSource();
};

// Ids of the package.
enum : uint32_t {
  kReaderMeasureDialogId = 25005,
  kReaderMeasureMenuId = 25030,
  kReaderMeasureCompleteCmd = 25025,
  kReaderMeasureCancelCmd = 25026,
  kReaderMeasureNoEntryCursor = 25034,
  kReaderMeasureStrDistanceTip = 25027,
  kReaderMeasureStrPerimeterTip = 25028,
  kReaderMeasureStrAreaTip = 25029,
  kReaderMeasureStrDistanceLabel = 25030,
  kReaderMeasureStrPerimeterLabel = 25031,
  kReaderMeasureStrAreaLabel = 25032,
  kReaderMeasureStrDistanceHead = 25033,
  kReaderMeasureStrSquare = 25034,
  kReaderMeasureStrAreaHead = 25035,
  kReaderMeasureStrDistanceSubject = 25036,
  kReaderMeasureStrPerimeterSubject = 25037,
  kReaderMeasureStrAreaSubject = 25038,
  kReaderMeasureStrPerimeterHead = 25039,
  kReaderMeasureStrCreate = 25040,
  kReaderMeasureStrPerimeterRow = 25041,
  kReaderMeasureStrAreaRow = 25042,
  kReaderMeasureStrMenu = 25043,
  kReaderMeasureStrDistanceItem = 25045,
  kReaderMeasureStrPerimeterItem = 25046,
  kReaderMeasureStrAreaItem = 25047,
  kReaderMeasureStrRealUnits = 25048,
  kReaderMeasureStrPageUnits = 25049,
};

// Makes the measuring package for one task. Returns an owned package (end
// it with Release), or null when it cannot be made.
CReader_ResourcePack* Reader_CreateMeasurePack();
// Tests only: maker replaces the package's creation (null restores it).
using Reader_MeasurePackMaker = CReader_ResourcePack* (*)();
void Reader_SetMeasurePackMaker(Reader_MeasurePackMaker maker);

// The text of id through app's language service; empty without app or
// package.
CKL_WideString Reader_LoadMeasureString(IReader_App* app, uint32_t id);
// "Create '%s'" with the text of argument_id, both translated: the undo
// caption of a created measurement.
CKL_WideString Reader_FormatMeasureCaption(IReader_App* app, uint32_t format_id,
                                           uint32_t argument_id);

#endif  // MARKUP_DRAWING_MEASURE_READER_MEASUREPACK_H_
