// Pieces the print dialogs share: their texts, combo boxes and copies
// spinners, and the choice of a queue's paper and tray by list position.
#ifndef PLATFORM_PRINT_INTERNAL_DIALOG_PARTS_H_
#define PLATFORM_PRINT_INTERNAL_DIALOG_PARTS_H_

#include <string>
#include <vector>

#include "platform/print/internal/devmode.h"
#include "platform/system/win_types.h"

namespace plat::print {

// A string of the print pack (registered under "user32.dll").
std::u16string DialogText(UINT id);
// The first %s or %d/%u of a format replaced in turn by each argument.
std::u16string FormatText(std::u16string format, const std::vector<std::u16string>& args);

void FillCombo(HWND dialog, int id, const std::vector<std::u16string>& items, int selected);
// The selected position, or -1.
int ComboIndex(HWND dialog, int id);
// A copies edit with its up-down: range 1 to max, the value clamped.
void SetCopies(HWND dialog, int edit, int spin, int max, int value);
// The edit's number clamped to 1 ... max (1 when it holds none).
int GetCopies(HWND dialog, int edit, int max);

// Positions in the queue's paper and tray lists (-1 for none).
int PaperIndex(const Queue& q, const JobSettings& s);
void UsePaperAt(const Queue& q, int index, JobSettings* s);
int BinIndex(const Queue& q, const JobSettings& s);
void UseBinAt(const Queue& q, int index, JobSettings* s);
std::vector<std::u16string> PaperNames(const Queue& q);
std::vector<std::u16string> BinNames(const Queue& q);

}  // namespace plat::print

#endif  // PLATFORM_PRINT_INTERNAL_DIALOG_PARTS_H_
