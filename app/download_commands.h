// The main window's download commands that open a dialog or change the picture: the schedule
// listing (275), adding a schedule entry (273), deleting one (274), a download with a chosen key
// file (276), the test download (294), the Prodigy path (293) and the hardware speed (295). The
// download sequence itself is download/dl_sequence.h. Main thread.
#pragma once

#include "pmtypes.h"

void ShowSchedule(HWND hwnd);
void AddDownload(HWND hwnd);
void DeleteDownload(HWND hwnd);
void SelectAndDownload(HWND hwnd);
void TestDownload(HWND hwnd);
void SetProdigyPath(HWND hwnd);
void OtherHardware(HWND hwnd);
