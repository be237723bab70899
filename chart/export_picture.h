// Pictures saved as files: the picture the drawing inputs select drawn on a page of the size
// asked for, measured as the sizing pass measures it, fitted by the fit transform and drawn by
// DoDraw, so the file shows what a window of that size shows. File, "Export chart..." saves
// the picture on show with it, quotara-track chart a track's chart. Any thread with an anchor
// block; it reads nothing but its arguments (and the loaded track, under its lock).
#pragma once

#include "draw_inputs.h"
#include "pmtypes.h"

constexpr ULONG EXPORT_DONE = 0;
constexpr ULONG EXPORT_NOTWRITTEN = 1; // the file could not be made or written
constexpr ULONG EXPORT_NOTDRAWN = 2;   // the picture could not be drawn (or its data stayed busy)

// Draws into pszFile (.png, .svg or .pdf, any case: the kind of file) of cx by cy pels and
// writes it whole, replacing an older file only when the new one is complete. Returns one of
// the codes above; for EXPORT_NOTWRITTEN pszReason (cbReason bytes) says why.
ULONG ExportPicture(HAB hab, PCSZ pszFile, LONG cx, LONG cy, const DRAWINPUTS* pdi, PSZ pszReason,
                    ULONG cbReason);
