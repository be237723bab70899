// The recording presentation space: while a Recording lives, every primitive drawn on its
// presentation space is kept with its world coordinates (WinFillRect: page units), its colour
// and line type. Drawing is unchanged; primitives the stop mark suppressed are not kept.
// Construct and destroy on any thread; primitives may be drawn from any thread.
#pragma once

#include "pmgpi.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace testkit {

struct Primitive {
    enum class Kind { Move, Line, PolyLine, Box, BeginArea, EndArea, Text, Erase, FillRect };
    Kind kind;
    LONG color = 0;
    LONG line_type = 0;
    // Line and PolyLine: the start point, then the points given. Box: start and corner.
    // Move and Text: the point. FillRect: bottom-left and top-right.
    std::vector<POINTL> points;
    LONG h_round = 0;
    LONG v_round = 0;
    LONG control = 0;    // Box: DRO_*; BeginArea: BA_*
    std::string text;    // code page 850 bytes as given
    RECTL text_box = {}; // Text: the box the string fills (ascent to descent), world coordinates
};

class Recording {
  public:
    explicit Recording(HPS hps);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // False when the presentation space was unknown (then nothing is recorded).
    bool is_attached() const { return m_is_attached; }
    std::vector<Primitive> primitives() const;
    std::vector<Primitive> of_kind(Primitive::Kind kind) const;
    std::size_t count(Primitive::Kind kind) const;
    std::vector<std::string> texts() const;
    void clear();

  private:
    HPS m_hps;
    bool m_is_attached = false;
    mutable std::mutex m_mutex;
    std::vector<Primitive> m_primitives;
};

} // namespace testkit
