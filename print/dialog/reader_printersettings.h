// What the print dialog takes from and gives back to a printer's settings
// record (DEVMODEW): copies, collation, colour, paper and orientation.
// Every function accepts a null record (a printer without settings).
#ifndef PRINT_DIALOG_READER_PRINTERSETTINGS_H_
#define PRINT_DIALOG_READER_PRINTERSETTINGS_H_

#include <cstdint>

struct DEVMODEW;

// dmCopies when the record lists copies, else 1.
int32_t Print_CopiesFromSettings(const DEVMODEW* settings);

// The "C&ollate" box for a printer: enabled and supported only when the
// record lists collation, checked when it asks for it.
struct CReader_PrintCollateState {
  bool enabled = false;
  bool checked = false;
  bool supported = false;
};
CReader_PrintCollateState Print_CollateFromSettings(const DEVMODEW* settings);

// 1 when the record asks for monochrome (dmColor 1), 0 for colour or when
// it does not say.
int32_t Print_MonochromeFromSettings(const DEVMODEW* settings);

// Before the driver's properties dialog: the dialog's copies, collation
// and paper into the record, and the orientation in tile mode.
void Print_SettingsBeforeProperties(DEVMODEW* settings, int32_t copies, bool collate,
                                    int32_t paper_size, int32_t scaling_kind, int32_t orientation);

// At OK: copies, collation and colour (1 monochrome, 2 colour).
void Print_SettingsAtOK(DEVMODEW* settings, int32_t copies, bool collate, bool monochrome);

// The orientation of the options record for a record's dmOrientation:
// 1 portrait, 2 anything else.
int32_t Print_OrientationFromSettings(const DEVMODEW* settings);

#endif  // PRINT_DIALOG_READER_PRINTERSETTINGS_H_
