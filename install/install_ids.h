// The installer's resource ids: the frame's resources, the menu commands, the installation
// dialog and its controls, the timer.
#pragma once

#include "pmtypes.h"

constexpr ULONG ID_INSTALLRES = 256; // menu and accelerator table of the frame
constexpr USHORT IDM_INSTALLOPTIONS = 266;
constexpr USHORT IDM_INSTALL = 267;
constexpr USHORT IDM_INSTALLEXIT = 261;

constexpr ULONG IDD_INSTALL = 100;
constexpr USHORT IDE_SOURCEDIR = 102;
constexpr USHORT IDE_DESTINATIONDIR = 103;

constexpr ULONG ID_COPYTIMER = 1;
