// The hook through which the test kit's recording presentation space sees every primitive
// drawn on a presentation space, in world coordinates, after the stop mark let it through.
// The hook runs on the drawing thread with the presentation space locked; it must not call
// back into the presentation space. Recording never changes what is drawn.
#pragma once

#include "pmtypes.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::host {

struct GpiRecord {
    // Kept in step with testkit::Primitive::Kind, which converts by value.
    enum class Kind { Move, Line, PolyLine, Box, BeginArea, EndArea, Text, Erase, FillRect };
    Kind kind;
    LONG color = 0;
    LONG line_type = 0;
    std::vector<POINTL> points; // world coordinates (FillRect: page units)
    LONG h_round = 0;
    LONG v_round = 0;
    LONG control = 0;
    std::string text;
    RECTL text_box = {}; // Text: the box the string fills, in world coordinates
};

using GpiRecordHook = std::function<void(const GpiRecord&)>;

// Installs (or, with an empty hook, removes) the hook of hps; false when hps is unknown.
bool set_gpi_record_hook(HPS hps, GpiRecordHook hook);

} // namespace platform::host
