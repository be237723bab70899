// Line and area primitives: the current position, lines, polylines, boxes, areas, and the
// window side's rectangle fill. Points go world -> page (the view matrix, rounded to whole
// page units) -> device. Drawing is aliased so that pels land exactly where the page says.
#include "gpi_ps.h"
#include "pmwin.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

using namespace platform::host;

namespace {

using Kind = GpiRecord::Kind;

// A page point as a device point: the pel of page (x, y) is image pixel (x, h - 1 - y).
QPointF to_device(const QTransform& page_to_device, POINTL page) {
    // The transform maps page y to h - y, one row too low for a pel. With h = 100, page y 0 maps
    // to 100 and the offset makes it 99, the bottom row.
    return page_to_device.map(QPointF(page.x, page.y)) + QPointF(0, -1);
}

// The margin leaves room for the pen and keeps the rectangle of a flat line from being empty: a
// height of 0 becomes 4.
QRect touched(const QPolygonF& polygon) {
    return polygon.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
}

// Falls back to black, since color_rgb does not write rgb for a colour it rejects.
QColor qcolor(const PresentationSpace& ps, LONG color) {
    unsigned int rgb = 0xFF000000u;
    color_rgb(ps, color, &rgb);
    return QColor::fromRgb(rgb);
}

QPen line_pen(const PresentationSpace& ps) {
    QPen pen(qcolor(ps, ps.color));
    // Points reach the painter in device pels, so a width is in device pels too; the dash
    // patterns below are in widths and grow with it.
    const double min_width = ps.device ? ps.device->min_line_width() : 0.0;
    // A device that asks for a minimum width gets a real pen width; otherwise a cosmetic pen of
    // width 0 draws one pel whatever the painter's scale.
    if (min_width > 0) {
        pen.setWidthF(min_width);
    } else {
        pen.setWidth(0);
        pen.setCosmetic(true);
    }
    // Patterns alternate dash and gap lengths, counted in pen widths. At a width of 3, the long
    // dash {9, 3} draws 27 pels and skips 9.
    switch (ps.line_type) {
    case LINETYPE_DOT:
        pen.setDashPattern({1, 2});
        break;
    case LINETYPE_SHORTDASH:
        pen.setDashPattern({4, 2});
        break;
    case LINETYPE_DASHDOT:
        pen.setDashPattern({6, 2, 1, 2});
        break;
    case LINETYPE_DOUBLEDOT:
        pen.setDashPattern({1, 2, 1, 5});
        break;
    case LINETYPE_LONGDASH:
        pen.setDashPattern({9, 3});
        break;
    case LINETYPE_DASHDOUBLEDOT:
        pen.setDashPattern({6, 2, 1, 2, 1, 2});
        break;
    case LINETYPE_INVISIBLE:
        pen.setStyle(Qt::NoPen);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    return pen;
}

// Fills take a pen of their own colour so that their edge pels are inside, as with boxes.
QPen fill_edge_pen(const PresentationSpace& ps, const QColor& color) {
    // The line type is left out on purpose of the fill: this pen stays solid even when lines are
    // dashed or invisible.
    QPen pen(color);
    const double min_width = ps.device ? ps.device->min_line_width() : 0.0;
    if (min_width > 0) {
        pen.setWidthF(min_width);
    } else {
        pen.setWidth(0);
        pen.setCosmetic(true);
    }
    return pen;
}

void begin_aliased(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
}

// Takes the colour and line type as they are now, so call it before changing either. Rounding and
// control start at 0, and callers that need them set them afterwards. Points are passed in world
// units.
GpiRecord make_record(const PresentationSpace& ps, Kind kind, std::vector<POINTL> points) {
    GpiRecord record{kind, ps.color, ps.line_type, std::move(points), 0, 0, 0, {}};
    return record;
}

// Lines from the current position through the points: drawn, or gathered into an open area.
LONG line_through(PsCall& call, LONG count, const POINTL* points, Kind kind) {
    // A null array is accepted when count is 0, since nothing is read from it.
    if (!call.may_draw() || count < 0 || (count > 0 && !points))
        return GPI_ERROR;
    PresentationSpace& ps = call.ps();
    // Starting with the current position means the list is never empty, so front() and back()
    // below hold even for a count of 0.
    std::vector<POINTL> world{ps.position};
    world.insert(world.end(), points, points + count);
    for (const POINTL& p : world)
        call.add_bounds(p);

    std::vector<POINTL> page;
    page.reserve(world.size());
    for (const POINTL& p : world)
        page.push_back(world_to_page(ps.matrix, p));

    if (ps.is_in_area) {
        // No GpiMove has started a figure since the area was opened, so the first one begins at
        // the current position.
        if (ps.area_figures.empty())
            ps.area_figures.push_back({page.front()});
        auto& figure = ps.area_figures.back();
        // The first page point is skipped because the figure already has its starting point;
        // adding it again would only double a vertex.
        figure.insert(figure.end(), page.begin() + 1, page.end());
    } else if (ps.line_type != LINETYPE_INVISIBLE && count > 0) {
        const QPen pen = line_pen(ps);
        call.paint([&](QPainter& painter, const QTransform& t) {
            begin_aliased(painter);
            QPolygonF polygon;
            for (const POINTL& p : page)
                polygon << to_device(t, p);
            painter.setPen(pen);
            // Two different world points can round to the same pel. Such a line is drawn as a
            // point so that it still leaves a mark.
            if (polygon.size() == 2 && polygon[0] == polygon[1])
                painter.drawPoint(polygon[0]);
            else
                painter.drawPolyline(polygon);
            return touched(polygon);
        });
    }
    // Must come before the record, which moves world away. With a count of 0 this puts back the
    // position it started from.
    ps.position = world.back();
    call.record(make_record(ps, kind, std::move(world)));
    return GPI_OK;
}

} // namespace

LONG GpiPolyLineDisjoint(HPS hps, LONG count, const POINTL* pptl) {
    PsCall call(hps);
    // Points are taken in pairs, so an odd count is refused before anything is drawn or gathered.
    if (!call.may_draw() || count < 0 || count % 2 != 0 || (count > 0 && !pptl))
        return GPI_ERROR;
    // Returning here protects the read of pptl[count - 1] further down.
    if (count == 0)
        return GPI_OK;
    PresentationSpace& ps = call.ps();
    if (ps.is_in_area) {
        // An area gathers figures point by point; each line starts a figure of its own.
        for (LONG i = 0; i < count; i += 2) {
            // Both ends go into a new figure, so consecutive pairs are not joined: four points
            // make two figures of two points each.
            ps.area_figures.push_back({world_to_page(ps.matrix, pptl[i])});
            ps.area_figures.back().push_back(world_to_page(ps.matrix, pptl[i + 1]));
            call.add_bounds(pptl[i]);
            call.add_bounds(pptl[i + 1]);
        }
    } else {
        for (LONG i = 0; i < count; ++i)
            call.add_bounds(pptl[i]);
        if (ps.line_type != LINETYPE_INVISIBLE && ps.device) {
            const QPen pen = line_pen(ps);
            call.paint([&](QPainter& painter, const QTransform& t) {
                begin_aliased(painter);
                // A line whose ends meet in one pel is that pel, as with GpiLine.
                std::vector<QLineF> lines;
                std::vector<QPointF> dots;
                lines.reserve(static_cast<std::size_t>(count / 2));
                QRectF touched_area;
                for (LONG i = 0; i < count; i += 2) {
                    const QPointF from = to_device(t, world_to_page(ps.matrix, pptl[i]));
                    const QPointF to = to_device(t, world_to_page(ps.matrix, pptl[i + 1]));
                    if (from == to)
                        dots.push_back(from);
                    else
                        lines.emplace_back(from, to);
                    // Lines may run left or down, hence normalized(). The extra pel matters for
                    // dots: a rectangle with no width and no height is null, and uniting with it
                    // would drop the dot from the touched area.
                    touched_area |= QRectF(from, to).normalized().adjusted(0, 0, 1, 1);
                }
                painter.setPen(pen);
                if (!lines.empty())
                    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
                if (!dots.empty())
                    painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
                return touched_area.toAlignedRect().adjusted(-2, -2, 2, 2);
            });
        }
    }
    // The position ends at the last line's end, just as if each pair had been a move followed by a
    // line.
    ps.position = pptl[count - 1];
    // Each pair is recorded as a Move and a Line, so points a, b, c, d give Move a, Line a-b, Move
    // c, Line c-d. The hook is tested first to avoid building point lists nobody receives.
    if (ps.record_hook)
        for (LONG i = 0; i < count; i += 2) {
            call.record(make_record(ps, Kind::Move, {pptl[i]}));
            call.record(make_record(ps, Kind::Line, {pptl[i], pptl[i + 1]}));
        }
    return GPI_OK;
}

BOOL GpiMove(HPS hps, const POINTL* pptl) {
    PsCall call(hps);
    if (!call.may_draw() || !pptl)
        return FALSE;
    PresentationSpace& ps = call.ps();
    ps.position = *pptl;
    // Inside an area a move starts a new figure. If no line follows, the figure keeps a single
    // point and GpiEndArea skips it.
    if (ps.is_in_area)
        ps.area_figures.push_back({world_to_page(ps.matrix, *pptl)});
    call.record(make_record(ps, Kind::Move, {*pptl}));
    return TRUE;
}

BOOL GpiQueryCurrentPosition(HPS hps, POINTL* pptl) {
    // Asks for a valid space but not for may_draw(), so the position can be read when drawing is
    // not possible. It is in world units.
    PsCall call(hps);
    if (!call || !pptl)
        return FALSE;
    *pptl = call->position;
    return TRUE;
}

LONG GpiLine(HPS hps, const POINTL* pptl) {
    PsCall call(hps);
    if (!pptl)
        return GPI_ERROR;
    return line_through(call, 1, pptl, Kind::Line);
}

LONG GpiPolyLine(HPS hps, LONG count, const POINTL* pptl) {
    PsCall call(hps);
    // A count of 0 succeeds without drawing, but still records the current position as a one-point
    // polyline.
    return line_through(call, count, pptl, Kind::PolyLine);
}

LONG GpiBox(HPS hps, LONG control, const POINTL* pptlCorner, LONG hRound, LONG vRound) {
    PsCall call(hps);
    // The range accepts fill, outline or both; a control with neither bit is an error.
    if (!call.may_draw() || !pptlCorner || control < static_cast<LONG>(DRO_FILL) ||
        control > static_cast<LONG>(DRO_OUTLINEFILL) || hRound < 0 || vRound < 0)
        return GPI_ERROR;
    PresentationSpace& ps = call.ps();
    // The current position is one corner and is not moved by the call, so boxes drawn in a row
    // share it.
    const POINTL start = ps.position;
    call.add_bounds(start);
    call.add_bounds(*pptlCorner);
    const POINTL p0 = world_to_page(ps.matrix, start);
    const POINTL p1 = world_to_page(ps.matrix, *pptlCorner);
    // The rounding is in world units; the box stays upright, so scale each axis on its own.
    const double scale_x = std::hypot(ps.matrix.fxM11, ps.matrix.fxM12) / 65536.0;
    const double scale_y = std::hypot(ps.matrix.fxM21, ps.matrix.fxM22) / 65536.0;
    // hRound is the full width of the corner ellipse, so half of it is the radius. With fxM11 =
    // 131072 and fxM12 = 0 the scale is 2, and an hRound of 10 gives a radius of 10 page units.
    const double round_x = hRound * scale_x / 2.0;
    const double round_y = vRound * scale_y / 2.0;

    const bool has_fill = control & DRO_FILL;
    const bool has_outline = (control & DRO_OUTLINE) && ps.line_type != LINETYPE_INVISIBLE;
    const QColor color = qcolor(ps, ps.color);
    const QPen outline = line_pen(ps);
    if (has_fill || has_outline) {
        call.paint([&](QPainter& painter, const QTransform& t) {
            begin_aliased(painter);
            const QRectF box = QRectF(to_device(t, p0), to_device(t, p1)).normalized();
            // Radii go from page units to pels and are capped at half the box, where opposite
            // corners meet. fabs is needed because an axis may be flipped, as y is here.
            const double rx = std::min(round_x * std::fabs(t.m11()), box.width() / 2.0);
            const double ry = std::min(round_y * std::fabs(t.m22()), box.height() / 2.0);
            auto draw = [&] {
                // Rounding needs both radii; if either is 0 the corners are square.
                if (rx > 0 && ry > 0)
                    painter.drawRoundedRect(box, rx, ry, Qt::AbsoluteSize);
                else
                    painter.drawRect(box);
            };
            // The fill comes first, because its edge pen covers the same pels the outline is then
            // drawn on.
            if (has_fill) {
                painter.setBrush(color);
                painter.setPen(fill_edge_pen(ps, color));
                draw();
            }
            if (has_outline) {
                painter.setBrush(Qt::NoBrush);
                painter.setPen(outline);
                draw();
            }
            return box.toAlignedRect().adjusted(-2, -2, 2, 2);
        });
    }
    // Recorded even if nothing was painted, as with an invisible outline. The corners and rounding
    // are the caller's world values, not the scaled ones.
    GpiRecord record = make_record(ps, Kind::Box, {start, *pptlCorner});
    record.h_round = hRound;
    record.v_round = vRound;
    record.control = control;
    call.record(std::move(record));
    return GPI_OK;
}

BOOL GpiBeginArea(HPS hps, ULONG options) {
    PsCall call(hps);
    // Areas do not nest, and unknown option bits are refused rather than ignored.
    if (!call.may_draw() || call->is_in_area || (options & ~(BA_BOUNDARY | BA_WINDING)))
        return FALSE;
    PresentationSpace& ps = call.ps();
    ps.is_in_area = true;
    ps.area_options = options;
    // An empty list tells line_through to start the first figure at the current position.
    ps.area_figures.clear();
    GpiRecord record = make_record(ps, Kind::BeginArea, {});
    record.control = static_cast<LONG>(options);
    call.record(std::move(record));
    return TRUE;
}

LONG GpiEndArea(HPS hps) {
    PsCall call(hps);
    if (!call || !call->is_in_area)
        return GPI_ERROR;
    PresentationSpace& ps = call.ps();
    // The figures are taken and the area is closed before the may_draw() test, so a call that
    // fails there does not leave later lines being gathered.
    auto figures = std::move(ps.area_figures);
    ps.area_figures.clear();
    ps.is_in_area = false;
    if (!call.may_draw())
        return GPI_ERROR;

    // Colour and line type are those in force now, at the end of the area, not those set when it
    // began.
    const QColor color = qcolor(ps, ps.color);
    const QPen boundary = line_pen(ps);
    const bool has_boundary = (ps.area_options & BA_BOUNDARY) && ps.line_type != LINETYPE_INVISIBLE;
    // The rule decides on overlaps: for two nested squares drawn in the same direction, odd-even
    // leaves the inner one as a hole while winding fills it.
    const Qt::FillRule rule = (ps.area_options & BA_WINDING) ? Qt::WindingFill : Qt::OddEvenFill;
    call.paint([&](QPainter& painter, const QTransform& t) {
        begin_aliased(painter);
        QPainterPath path;
        path.setFillRule(rule);
        for (const auto& figure : figures) {
            // A lone point comes from a move with no line after it.
            if (figure.size() < 2)
                continue;
            QPolygonF polygon;
            for (const POINTL& p : figure)
                polygon << to_device(t, p);
            // All figures share one path so that the fill rule works across them. addPolygon
            // leaves a figure open, and closeSubpath adds the edge back to its start.
            path.addPolygon(polygon);
            path.closeSubpath();
        }
        if (path.isEmpty())
            return QRect();
        painter.setBrush(color);
        painter.setPen(fill_edge_pen(ps, color));
        painter.drawPath(path);
        if (has_boundary) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(boundary);
            painter.drawPath(path);
        }
        return path.boundingRect().toAlignedRect().adjusted(-2, -2, 2, 2);
    });
    call.record(make_record(ps, Kind::EndArea, {}));
    return GPI_OK;
}

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG color) {
    PsCall call(hps);
    if (!call.may_draw() || !prcl || !is_valid_color(color))
        return FALSE;
    PresentationSpace& ps = call.ps();
    const RECTL r = *prcl;
    // An empty or inverted rectangle paints nothing, yet the call is recorded and succeeds.
    if (r.xRight > r.xLeft && r.yTop > r.yBottom) {
        const QColor fill = qcolor(ps, color);
        // The corners go straight through the page-to-device transform; the view matrix is not
        // applied. They are edges rather than pels, so to_device and its one-row offset are not
        // used: with h = 100, y from 0 to 10 covers rows 90 to 99.
        call.paint([&](QPainter& painter, const QTransform& t) {
            begin_aliased(painter);
            // Exclusive right and top edges, as window rectangles are.
            const QRectF area =
                QRectF(t.map(QPointF(r.xLeft, r.yBottom)), t.map(QPointF(r.xRight, r.yTop)))
                    .normalized();
            painter.fillRect(area, fill);
            // No margin is added, since fillRect draws without a pen.
            return area.toAlignedRect();
        });
    }
    // Built by hand because make_record would store the current colour instead of the one passed
    // in.
    GpiRecord record{Kind::FillRect,
                     color,
                     ps.line_type,
                     {{r.xLeft, r.yBottom}, {r.xRight, r.yTop}},
                     0,
                     0,
                     0,
                     {}};
    call.record(std::move(record));
    return TRUE;
}
