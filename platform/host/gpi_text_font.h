// Fonts as presentation spaces use them: the logical font in effect turned into a host font
// with metrics in world units, and code page 850 text turned into host text. Reference fonts
// are measured at a large pixel size and scaled, so a measurement is the same with or without
// a device and whatever the device's resolution. Needs the host's GUI application object.
#pragma once

#include "gpi_ps.h"

#include <QFont>
#include <QString>
#include <string_view>

namespace platform::host {

QString from_cp850(std::string_view bytes);

// The font in effect on a presentation space.
struct ActiveFont {
    QFont reference;         // at reference_pixels
    bool is_outline = false; // scaled with the view matrix; else fixed in page units
    bool is_exact = false;
    double em = 0;        // em height: world units (outline) or page units (others)
    double x_stretch = 1; // character box width over height
    QString facename;
};
constexpr int reference_pixels = 256;

bool has_font_host();
ActiveFont active_font(const PresentationSpace& ps);
// World units per unit of the font's own frame (world for outline fonts, page for others).
double world_per_frame(const PresentationSpace& ps, const ActiveFont& font);
// The default font's em height in page units of the presentation space.
double default_em_page(const PresentationSpace& ps);
// Whether a family of this name exists on the host (case-insensitive); gives its spelling.
bool find_family(const QString& name, QString* family);

struct TextExtent {
    double ascent, descent, width; // world units
};
TextExtent text_extent(const PresentationSpace& ps, const QString& text);

} // namespace platform::host
