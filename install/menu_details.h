// What the desktop's menu shows of Quotara besides its name: the entry the installer writes
// carries these, and so does the package's entry, which the build writes from them. Constant
// data; any thread.
#pragma once

#include "pmshell.h"

constexpr OBJECTDETAILS odQuotaraMenu = {
    "Stock Quote Charts",                        // generic name
    "Collect daily stock quotes and chart them", // comment
    "Office;Finance;",                           // categories
    "stock;quote;chart;finance;shares;prodigy;", // keywords
    "quotara",                                   // the class of the program's windows
};
