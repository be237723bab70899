// A symbol's track loaded into the series globals as the main window loads it: the track
// mutex created, LoadTrack run with it held, and on destruction the track released and the
// mutex closed. One at a time, on the tool's only thread.
#pragma once

#include <string>

namespace quotara_track {

class LoadedTrack {
  public:
    LoadedTrack() = default;
    ~LoadedTrack();
    LoadedTrack(const LoadedTrack&) = delete;
    LoadedTrack& operator=(const LoadedTrack&) = delete;

    // Checks the symbol and loads SYMBOL.QTS with the moving average over period_days. False
    // when the symbol is refused, the lock cannot be made or the load fails (the loader's
    // boxes say why). The mutex is released again, so the charts take it as on the draw
    // thread.
    bool load(const std::string& symbol, int period_days);

  private:
    bool m_has_lock = false;
};

} // namespace quotara_track
