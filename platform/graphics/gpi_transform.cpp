// The default view matrix: world to page, page = world * M with 16.16 scale and rotation
// elements and integer translation. Scale and translate build matrices in the caller's record.
#include "gpi_ps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace platform::host;

// Builds, combines and applies the default view matrix. GpiScale and GpiTranslate change only the
// caller's matrix; the space changes when GpiSetDefaultViewMatrix stores a result. Combining is
// done in doubles by apply and written back by to_matrix only if every element fits. GpiConvert
// maps points forward in integers with world_to_page and back with page_to_world. The matrix must
// have no padding because the set and query calls copy its first elements with memcpy.
static_assert(sizeof(MATRIXLF) == 9 * sizeof(LONG), "the matrix is nine elements, no padding");

namespace {

// The 3x3 matrix in doubles: [a b 0; c d 0; e f 1].
struct Affine {
    double a, b, c, d, e, f;
};

Affine to_affine(const MATRIXLF& m) {
    // Only the four scale and rotation elements are 16.16, so 98304 becomes 1.5, while the
    // translation is taken as whole units. The third column is not read.
    return {m.fxM11 / 65536.0, m.fxM12 / 65536.0,           m.fxM21 / 65536.0,
            m.fxM22 / 65536.0, static_cast<double>(m.lM31), static_cast<double>(m.lM32)};
}

bool fits(double v) {
    // Comparing the absolute value also keeps out NaN-free but oversized results, whose cast to a
    // 32-bit integer would be undefined; both extreme values are refused too.
    return std::isfinite(v) && std::fabs(v) < 2147483647.0;
}

bool to_matrix(const Affine& x, MATRIXLF* out) {
    const double fa = std::round(x.a * 65536.0), fb = std::round(x.b * 65536.0);
    const double fc = std::round(x.c * 65536.0), fd = std::round(x.d * 65536.0);
    const double e = std::round(x.e), f = std::round(x.f);
    // On failure the target is left untouched, so apply can use one matrix as both input and
    // output.
    if (!fits(fa) || !fits(fb) || !fits(fc) || !fits(fd) || !fits(e) || !fits(f))
        return false;
    *out = {static_cast<FIXED>(fa), static_cast<FIXED>(fb), 0,
            static_cast<FIXED>(fc), static_cast<FIXED>(fd), 0,
            static_cast<LONG>(e),   static_cast<LONG>(f),   1};
    return true;
}

// first then second (row vectors: p * first * second).
Affine compose(const Affine& p, const Affine& q) {
    return {p.a * q.a + p.b * q.c, p.a * q.b + p.b * q.d,       p.c * q.a + p.d * q.c,
            p.c * q.b + p.d * q.d, p.e * q.a + p.f * q.c + q.e, p.e * q.b + p.f * q.d + q.f};
}

bool apply(MATRIXLF* pmat, LONG options, const Affine& op) {
    switch (options) {
    case TRANSFORM_REPLACE:
        return to_matrix(op, pmat);
    // ADD applies the new step after the existing matrix, PREEMPT before it. With an existing
    // scale of 2 and a new translation of 10, ADD moves by 10 and PREEMPT by 20.
    case TRANSFORM_ADD:
        return to_matrix(compose(to_affine(*pmat), op), pmat);
    case TRANSFORM_PREEMPT:
        return to_matrix(compose(op, to_affine(*pmat)), pmat);
    default:
        return false;
    }
}

} // namespace

namespace platform::host {

MATRIXLF identity_matrix() {
    // 65536 is 1.0 in 16.16; the last element is a plain 1 because the third column is not fixed
    // point.
    return {65536, 0, 0, 0, 65536, 0, 0, 0, 1};
}

POINTL world_to_page(const MATRIXLF& m, POINTL w) {
    // Exact in 64 bits, one rounding at the end.
    const std::int64_t x = static_cast<std::int64_t>(w.x) * m.fxM11 +
                           static_cast<std::int64_t>(w.y) * m.fxM21 +
                           (static_cast<std::int64_t>(m.lM31) << 16);
    const std::int64_t y = static_cast<std::int64_t>(w.x) * m.fxM12 +
                           static_cast<std::int64_t>(w.y) * m.fxM22 +
                           (static_cast<std::int64_t>(m.lM32) << 16);
    auto round16 = [](std::int64_t v) {
        // Shifting a negative number rounds down, so the value is negated first to send halves
        // away from zero: -1.5 is -98304 and gives -2, as 1.5 gives 2.
        const std::int64_t r = v >= 0 ? (v + 0x8000) >> 16 : -((-v + 0x8000) >> 16);
        // Results beyond 32 bits stop at the limit instead of wrapping to the other side.
        return static_cast<LONG>(std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX));
    };
    return {round16(x), round16(y)};
}

QTransform to_qtransform(const MATRIXLF& m) {
    const Affine x = to_affine(m);
    // QTransform also uses row vectors, so the elements go in unchanged and in the same order.
    return QTransform(x.a, x.b, x.c, x.d, x.e, x.f);
}

} // namespace platform::host

BOOL GpiScale(HPS hps, MATRIXLF* pmat, LONG options, const FIXED* pfxScale,
              const POINTL* pptlCenter) {
    // The handle is only checked; no lock is taken because the space itself is neither read nor
    // changed.
    if (!find_presentation_space(hps) || !pmat || !pfxScale || !pptlCenter)
        return FALSE;
    const double sx = pfxScale[0] / 65536.0;
    const double sy = pfxScale[1] / 65536.0;
    // The centre must map to itself: a factor of 2 about x = 10 gives a translation of 10 - 20 =
    // -10, so 10 stays at 10 and 15 goes to 20.
    const double cx = pptlCenter->x;
    const double cy = pptlCenter->y;
    // Scale about the centre: translate it to the origin, scale, translate back.
    return apply(pmat, options, {sx, 0, 0, sy, cx - sx * cx, cy - sy * cy});
}

BOOL GpiTranslate(HPS hps, MATRIXLF* pmat, LONG options, const POINTL* pptl) {
    if (!find_presentation_space(hps) || !pmat || !pptl)
        return FALSE;
    return apply(pmat, options,
                 {1, 0, 0, 1, static_cast<double>(pptl->x), static_cast<double>(pptl->y)});
}

BOOL GpiSetDefaultViewMatrix(HPS hps, LONG count, const MATRIXLF* pmat, LONG options) {
    PsCall call(hps);
    if (!call || !pmat || count < 0 || count > 9)
        return FALSE;
    // Elements beyond count keep the identity's values.
    MATRIXLF given = identity_matrix();
    // Elements are filled in declaration order, so a count of 0 gives the identity and a count of
    // 4 stops after fxM21.
    std::memcpy(&given, pmat, static_cast<std::size_t>(count) * sizeof(LONG));
    MATRIXLF result = call->matrix;
    // Replacing keeps the given elements as they are, third column included, whereas the combining
    // options write that column as 0, 0, 1.
    if (options == TRANSFORM_REPLACE)
        result = given;
    else if (!apply(&result, options, to_affine(given)))
        return FALSE;
    call->matrix = result;
    return TRUE;
}

BOOL GpiQueryDefaultViewMatrix(HPS hps, LONG count, MATRIXLF* pmat) {
    PsCall call(hps);
    if (!call || !pmat || count < 0 || count > 9)
        return FALSE;
    std::memcpy(pmat, &call->matrix, static_cast<std::size_t>(count) * sizeof(LONG));
    return TRUE;
}

namespace {

// The inverse of the matrix, page to world, rounded the way world_to_page rounds.
bool page_to_world(const MATRIXLF& m, POINTL* pptl) {
    const Affine x = to_affine(m);
    const double det = x.a * x.d - x.b * x.c;
    // A matrix that flattens the plane, such as a zero scale factor, has no inverse.
    if (det == 0.0 || !std::isfinite(det))
        return false;
    const double px = pptl->x - x.e;
    const double py = pptl->y - x.f;
    // The translation is taken off first, then the inverse of the 2x2 part is applied. With scale
    // 2 and translation -10, page 20 gives 30 * 2 / 4 = 15.
    const double wx = (px * x.d - py * x.c) / det;
    const double wy = (py * x.a - px * x.b) / det;
    if (!fits(std::round(wx)) || !fits(std::round(wy)))
        return false;
    *pptl = {static_cast<LONG>(std::round(wx)), static_cast<LONG>(std::round(wy))};
    return true;
}

} // namespace

BOOL GpiConvert(HPS hps, LONG lSrc, LONG lTarg, LONG lCount, POINTL* aptl) {
    PsCall call(hps);
    const bool is_known =
        (lSrc == CVTC_WORLD || lSrc == CVTC_PAGE) && (lTarg == CVTC_WORLD || lTarg == CVTC_PAGE);
    if (!call || !is_known || lCount < 0 || (lCount > 0 && !aptl))
        return FALSE;
    if (lSrc == lTarg)
        return TRUE;
    // Works on a copy so that a failure part way leaves the caller's points unchanged.
    std::vector<POINTL> converted(aptl, aptl + lCount);
    for (POINTL& p : converted) {
        if (lSrc == CVTC_WORLD)
            p = world_to_page(call->matrix, p);
        else if (!page_to_world(call->matrix, &p))
            return FALSE;
    }
    std::copy(converted.begin(), converted.end(), aptl);
    return TRUE;
}
