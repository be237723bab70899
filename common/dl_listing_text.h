// The texts of a schedule entry's row as the schedule listing shows it, for the listing the draw
// thread draws and for the dialog that lists the entries. Pure; any thread.
#pragma once

#include "pmtypes.h"

#include <cstddef>

constexpr std::size_t CCHDLLISTINGKEY = 160; // a key column's text and its zero

// The key column: the key file, and for a repeating entry its rule after it in parentheses
// ("keys.txt (Every day)").
void DLListingKeyText(PCSZ pszKeyFile, UCHAR uchRepeat, CHAR* pszText, std::size_t cb);
// A whole row: the moment as asctime gives it, two blanks, the key column.
void DLListingRowText(LONGLONG lTime, PCSZ pszKeyFile, UCHAR uchRepeat, CHAR* pszText,
                      std::size_t cb);
