// Logical fonts, the character box and font metrics. Faces are looked up among the host's
// font families; a face the host lacks is replaced by a close substitute (FONT_DEFAULT).
#include "gpi_text_font.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

using namespace platform::host;

namespace platform::host {
namespace {

constexpr double default_point_size = 10.0;

// Asking for a named family first keeps text measurements alike across hosts that have it; the
// system font is the fallback.
QString default_family() {
    QString family;
    if (find_family(QStringLiteral("DejaVu Sans"), &family))
        return family;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// Matches parts of the name, fixed-width first, so "Courier" is caught by "cour" and a name with
// both "mono" and "serif" becomes monospaced. A substitute the host lacks falls through to the
// next test.
QString substitute_family(const QString& face) {
    const QString lower = face.toLower();
    QString family;
    if ((lower.contains(QLatin1String("cour")) || lower.contains(QLatin1String("mono"))) &&
        find_family(QStringLiteral("DejaVu Sans Mono"), &family))
        return family;
    if ((lower.contains(QLatin1String("tms")) || lower.contains(QLatin1String("times")) ||
         lower.contains(QLatin1String("roman")) || lower.contains(QLatin1String("serif"))) &&
        find_family(QStringLiteral("DejaVu Serif"), &family))
        return family;
    return default_family();
}

// Every font is built at the same pixel size; callers scale its metrics by em / reference_pixels.
QFont reference_font(const QString& family, USHORT selection) {
    QFont font(family);
    font.setPixelSize(reference_pixels);
    // Unhinted outlines scale linearly, so measurements agree at every size.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(selection & FATTR_SEL_BOLD);
    font.setItalic(selection & FATTR_SEL_ITALIC);
    font.setUnderline(selection & FATTR_SEL_UNDERSCORE);
    font.setStrikeOut(selection & FATTR_SEL_STRIKEOUT);
    return font;
}

// The square root of the area scale, in which 65536 stands for 1. With fxM11 and fxM22 at 131072
// and the others 0, the determinant is 4 and the scale 2. A singular matrix counts as 1, so that
// world_per_frame does not divide by zero.
double page_scale(const MATRIXLF& m) {
    const double det =
        (static_cast<double>(m.fxM11) * m.fxM22 - static_cast<double>(m.fxM12) * m.fxM21) /
        (65536.0 * 65536.0);
    return det == 0 ? 1.0 : std::sqrt(std::fabs(det));
}

// Clearing the array first guarantees the terminator, as at most FACESIZE - 1 bytes are copied;
// longer names are cut.
void copy_name(char (&to)[FACESIZE], const QString& from) {
    std::memset(to, 0, FACESIZE);
    const QByteArray bytes = from.toLatin1();
    std::memcpy(to, bytes.constData(), std::min<std::size_t>(bytes.size(), FACESIZE - 1));
}

LONG to_long(double v) {
    return static_cast<LONG>(std::lround(v));
}

} // namespace

// The font database needs a GUI application; the cast gives null when there is no application or
// just a console one.
bool has_font_host() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance());
}

bool find_family(const QString& name, QString* family) {
    static std::mutex mutex;
    static QStringList families;
    {
        std::lock_guard lock(mutex);
        // An empty list is retried on the next call, so asking before the application exists does
        // no lasting harm. Once filled it is kept, and families installed later are not seen.
        if (families.isEmpty() && has_font_host())
            families = QFontDatabase::families();
    }
    for (const QString& candidate : families) {
        // Returns the host's own spelling of the name. On failure *family is left alone, which
        // lets callers chain attempts.
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
            *family = candidate;
            return true;
        }
    }
    return false;
}

// Low metric units are 0.1 mm, 254 to the inch, so 10 points come to about 35.3. Otherwise a unit
// is taken as a pel: at 96 dpi the result is about 13.3.
double default_em_page(const PresentationSpace& ps) {
    if (ps.page_units == PU_LOMETRIC)
        return default_point_size / 72.0 * 254.0;
    long dpi_x = 0;
    long dpi_y = 0;
    screen_font_dpi(&dpi_x, &dpi_y);
    return default_point_size / 72.0 * static_cast<double>(dpi_y);
}

ActiveFont active_font(const PresentationSpace& ps) {
    ActiveFont font;
    // Id 0 means the default font, and an id with no font behind it is treated the same way.
    auto it = ps.lcid == 0 ? ps.fonts.end() : ps.fonts.find(ps.lcid);
    if (it == ps.fonts.end()) {
        font.reference = reference_font(default_family(), 0);
        font.facename = font.reference.family();
        font.em = default_em_page(ps);
        return font;
    }
    const LogicalFont& logical = it->second;
    font.reference = reference_font(logical.family, logical.selection);
    font.is_outline = logical.is_outline;
    font.facename = QString::fromLatin1(logical.facename);
    // When the host supplied another family, the face name reported is the one really used, not
    // the one asked for.
    font.is_exact = font.facename.compare(logical.family, Qt::CaseInsensitive) == 0;
    if (!font.is_exact)
        font.facename = logical.family;
    if (logical.is_outline) {
        // An outline font takes its size from the character box: a cy of 20 * 65536 is an em of 20
        // world units, and a cx half as large gives a stretch of 0.5. A zero side leaves the
        // stretch at its initial value.
        font.em = std::fabs(ps.char_box.cy / 65536.0);
        if (ps.char_box.cy != 0 && ps.char_box.cx != 0)
            font.x_stretch = std::fabs(static_cast<double>(ps.char_box.cx) / ps.char_box.cy);
    } else if (logical.max_baseline_ext > 0) {
        const QFontMetricsF metrics(font.reference);
        // The requested extent covers ascent and descent, which usually differs from the em. If
        // the reference size were 100 and its height 120, an extent of 24 would give an em of 20.
        font.em = logical.max_baseline_ext * reference_pixels / metrics.height();
    } else {
        font.em = default_em_page(ps);
    }
    return font;
}

double world_per_frame(const PresentationSpace& ps, const ActiveFont& font) {
    // An outline em is already in world units. Other fonts are sized on the page, so at a view
    // scale of 2 their world size is halved and the text does not grow with the view.
    return font.is_outline ? 1.0 : 1.0 / page_scale(ps.matrix);
}

TextExtent text_extent(const PresentationSpace& ps, const QString& text) {
    const ActiveFont font = active_font(ps);
    const QFontMetricsF metrics(font.reference);
    // One factor takes reference pixels to world units; the stretch is applied to widths alone.
    const double k = font.em / reference_pixels * world_per_frame(ps, font);
    return {metrics.ascent() * k, metrics.descent() * k,
            metrics.horizontalAdvance(text) * k * font.x_stretch};
}

} // namespace platform::host

LONG GpiCreateLogFont(HPS hps, const char*, LONG lcid, const FATTRS* pfat) {
    PsCall call(hps);
    // Id 0 is refused because it selects the default font.
    if (!call || !pfat || lcid < 1 || lcid > 254 || !has_font_host())
        return GPI_ERROR;
    LogicalFont font;
    // The bounded length copes with a face name that fills its array without a terminator.
    const std::size_t length = strnlen(pfat->szFacename, FACESIZE - 1);
    std::memcpy(font.facename, pfat->szFacename, length);
    const QString face = QString::fromLatin1(font.facename, static_cast<qsizetype>(length));
    const bool is_match = !face.isEmpty() && find_family(face, &font.family);
    if (!is_match)
        font.family = substitute_family(face);
    font.is_outline = pfat->fsFontUse & FATTR_FONTUSE_OUTLINE;
    font.max_baseline_ext = pfat->lMaxBaselineExt;
    font.selection = pfat->fsSelection;
    // A second creation under the same id replaces the font, selected or not.
    call->fonts[lcid] = font;
    return is_match ? FONT_MATCH : FONT_DEFAULT;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid) {
    PsCall call(hps);
    if (!call || (lcid != 0 && !call->fonts.contains(lcid)))
        return FALSE;
    call->lcid = lcid;
    return TRUE;
}

BOOL GpiDeleteSetId(HPS hps, LONG lcid) {
    PsCall call(hps);
    if (!call || call->fonts.erase(lcid) == 0)
        return FALSE;
    // Deleting the selected font goes back to the default one, so lcid does not name a font that
    // is gone.
    if (call->lcid == lcid)
        call->lcid = 0;
    return TRUE;
}

BOOL GpiSetCharBox(HPS hps, const SIZEF* psizfxBox) {
    PsCall call(hps);
    if (!call || !psizfxBox)
        return FALSE;
    // Stored for any font, but active_font reads it just for outline fonts.
    call->char_box = *psizfxBox;
    return TRUE;
}

BOOL GpiQueryCharBox(HPS hps, SIZEF* psizfxBox) {
    PsCall call(hps);
    if (!call || !psizfxBox)
        return FALSE;
    *psizfxBox = call->char_box;
    return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG cb, FONTMETRICS* pfm) {
    PsCall call(hps);
    if (!call || !pfm || cb <= 0 || !has_font_host())
        return FALSE;
    const PresentationSpace& ps = call.ps();
    const ActiveFont font = active_font(ps);
    const QFontMetricsF metrics(font.reference);
    const double wpf = world_per_frame(ps, font);
    const double k = font.em / reference_pixels * wpf;
    FONTMETRICS fm{};
    copy_name(fm.szFamilyname, font.reference.family());
    copy_name(fm.szFacename, font.facename);
    fm.lEmHeight = to_long(font.em * wpf);
    fm.lXHeight = to_long(metrics.xHeight() * k);
    fm.lMaxAscender = to_long(metrics.ascent() * k);
    fm.lMaxDescender = to_long(metrics.descent() * k);
    // The part of the line height that exceeds the em.
    fm.lInternalLeading = to_long((metrics.height() - reference_pixels) * k);
    fm.lExternalLeading = to_long(std::max(0.0, metrics.leading()) * k);
    fm.lAveCharWidth = to_long(metrics.averageCharWidth() * k * font.x_stretch);
    fm.lMaxCharInc = to_long(metrics.maxWidth() * k * font.x_stretch);
    fm.lMaxBaselineExt = to_long(metrics.height() * k);
    fm.fsDefn = font.is_outline ? FM_DEFN_OUTLINE : 0;
    // The nominal size in decipoints, from the em height on the page.
    const double em_page = font.is_outline ? font.em * page_scale(ps.matrix) : font.em;
    const double units_per_point = default_em_page(ps) / 10.0;
    // In low metric units a point is about 3.53 units, so an em of 42.3 is 12 points and is
    // reported as 120.
    fm.sNominalPointSize = static_cast<USHORT>(std::lround(em_page / units_per_point * 10.0));
    // Copies no more than the caller's cb bytes, so a shorter structure gets just the leading
    // fields.
    std::memcpy(pfm, &fm, std::min<std::size_t>(static_cast<std::size_t>(cb), sizeof fm));
    return TRUE;
}
