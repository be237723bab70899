/*
 * Fills the global symbol, period and series for a tool that has no main window. A load checks the
 * symbol before it touches any global, then sets symbol and period ahead of LoadTrack, which runs
 * with the track mutex held. The mutex is made on the first load, kept for later ones and closed
 * by the destructor.
 */
#include "loaded_track.h"

#include "doscalls.h"
#include "track_data.h"
#include "track_file.h"
#include "track_load_symbol.h"

#include <cstdio>

namespace quotara_track {

bool LoadedTrack::load(const std::string& symbol, int period_days) {
    if (!CheckSymbol(HWND_DESKTOP, symbol.c_str()))
        return false;
    std::snprintf(szSymbolSelected, sizeof szSymbolSelected, "%s", symbol.c_str());
    period = period_days;
    if (!m_has_lock) {
        if (DosCreateMutexSem(nullptr, &hmtxsemTrackData, 0, FALSE) != NO_ERROR) {
            std::fprintf(stderr, "quotara-track: cannot create the track lock\n");
            return false;
        }
        m_has_lock = true;
    }
    DosRequestMutexSem(hmtxsemTrackData, SEM_INDEFINITE_WAIT);
    const bool is_loaded = LoadTrack(HWND_DESKTOP, symbol.c_str()) != 0;
    DosReleaseMutexSem(hmtxsemTrackData);
    return is_loaded;
}

// Without the mutex no load got as far as LoadTrack, so there is nothing to release. After a
// failed LoadTrack the flag is set and the release still runs.
LoadedTrack::~LoadedTrack() {
    if (!m_has_lock)
        return;
    DosRequestMutexSem(hmtxsemTrackData, SEM_INDEFINITE_WAIT);
    ReleaseTrack();
    DosReleaseMutexSem(hmtxsemTrackData);
    DosCloseMutexSem(hmtxsemTrackData);
    hmtxsemTrackData = 0;
}

} // namespace quotara_track
