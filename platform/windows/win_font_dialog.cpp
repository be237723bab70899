// The standard font dialog on the host toolkit's non-native font dialog, run in the modal loop
// of the calling thread's queue; the choice written back as a font attributes record.
#include "dialog_hook.h"
#include "font_dialog.h"
#include "gpi_ps.h"
#include "gpi_text_font.h"
#include "standard_dialog_run.h"
#include "win_core.h"
#include "window_views.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::host {
namespace {

// The cap bounds the read, so a field filled to its last byte without a closing zero is not read
// past its end. A null text gives an empty string.
QString text_of(const char* text, std::size_t cap) {
    return text == nullptr ? QString()
                           : QString::fromLatin1(text, static_cast<qsizetype>(strnlen(text, cap)));
}

// Starts from the application's font and replaces only what the record specifies. A face that
// find_family does not know leaves the family alone, while bold, italic and size still apply.
QFont initial_font(const FONTDLG& fntd) {
    QFont font = QApplication::font();
    QString face;
    if (fntd.fl & FNTS_INITFROMFATTRS) {
        face = text_of(fntd.fAttrs.szFacename, FACESIZE - 1);
        font.setBold(fntd.fAttrs.fsSelection & FATTR_SEL_BOLD);
        font.setItalic(fntd.fAttrs.fsSelection & FATTR_SEL_ITALIC);
    }
    // The family buffer is consulted only when the attributes gave no face. The length is tested
    // first because 0 - 1u would wrap to a huge cap.
    if (face.isEmpty() && fntd.usFamilyBufLen > 0)
        face = text_of(fntd.pszFamilyname, fntd.usFamilyBufLen - 1u);
    QString family;
    if (!face.isEmpty() && find_family(face, &family))
        font.setFamily(family);
    // Sizes are fixed point with 16 fraction bits: 786432 / 65536 is 12 points. Zero or less keeps
    // the application's size, as Qt accepts only positive ones.
    if (fntd.fxPointSize > 0)
        font.setPointSizeF(fntd.fxPointSize / 65536.0);
    return font;
}

// The sample text in the program's colours.
void colour_sample(QFontDialog& view, const FONTDLG& fntd) {
    const PresentationSpace screen;
    unsigned int fore = 0;
    unsigned int back = 0;
    // Both colours must resolve before either is applied, so the sample does not end up with one
    // program colour on a default one.
    if (!color_rgb(screen, fntd.clrFore, &fore) || !color_rgb(screen, fntd.clrBack, &back))
        return;
    for (QLineEdit* edit : view.findChildren<QLineEdit*>()) {
        // The dialog has several line edits; the object name singles out the one with the sample
        // text.
        if (edit->objectName() != QLatin1String("qt_fontDialog_sampleEdit"))
            continue;
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, QColor::fromRgba(fore));
        palette.setColor(QPalette::Base, QColor::fromRgba(back));
        edit->setPalette(palette);
    }
}

// Checks the name first and leaves the record untouched when it returns false.
bool write_choice(FONTDLG& fntd, const QFont& font) {
    const QByteArray face = font.family().toLatin1();
    // Latin-1 conversion replaces characters it lacks, so converting back and comparing detects a
    // family the record cannot name. FACESIZE - 1 bytes is the longest that leaves room for the
    // closing zero.
    if (face.isEmpty() || face.size() > FACESIZE - 1 || QString::fromLatin1(face) != font.family())
        return false;
    // Zeroed at the start, which supplies the closing zero that the copy of the face name leaves
    // out and clears the flags that are only ORed in below.
    FATTRS fat{};
    fat.usRecordLength = sizeof(FATTRS);
    fat.usCodePage = 850; // the code page of the program's texts
    std::memcpy(fat.szFacename, face.constData(), static_cast<std::size_t>(face.size()));
    if (font.bold())
        fat.fsSelection |= FATTR_SEL_BOLD;
    if (font.italic())
        fat.fsSelection |= FATTR_SEL_ITALIC;
    if (font.underline())
        fat.fsSelection |= FATTR_SEL_UNDERSCORE;
    if (font.strikeOut())
        fat.fsSelection |= FATTR_SEL_STRIKEOUT;
    if (QFontDatabase::isSmoothlyScalable(font.family(), QFontDatabase::styleString(font)))
        fat.fsFontUse = FATTR_FONTUSE_OUTLINE;
    const QFontMetrics metrics(font);
    fat.lMaxBaselineExt = metrics.height();
    fat.lAveCharWidth = metrics.averageCharWidth();
    fntd.fAttrs = fat;
    // The reverse of the conversion in initial_font, rounded to the nearest unit: 10.5 points
    // become 688128.
    fntd.fxPointSize = static_cast<FIXED>(std::lround(font.pointSizeF() * 65536.0));
    if (fntd.pszFamilyname != nullptr && fntd.usFamilyBufLen > 0) {
        // A short family buffer gets a cut name: with 8 bytes, "Helvetica" becomes "Helveti" and a
        // zero. The attributes still hold the whole name.
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(face.size()), fntd.usFamilyBufLen - 1u);
        std::memcpy(fntd.pszFamilyname, face.constData(), n);
        fntd.pszFamilyname[n] = '\0';
    }
    return true;
}

} // namespace
} // namespace platform::host

using namespace platform::host;

// Returns 0 when no dialog was run. After a run it returns the handle of the window, which is
// destroyed by then, and the outcome is in lReturn and lSRC.
HWND WinFontDlg(HWND /*hwndParent*/, HWND hwndOwner, FONTDLG* pfntd) {
    if (pfntd == nullptr)
        return 0;
    if (pfntd->cbSize < sizeof(FONTDLG)) {
        pfntd->lSRC = FNTS_ERR_INVALID_PARAMETER;
        pfntd->lReturn = 0;
        return 0;
    }
    if (!has_gui() || !is_gui_thread() || !current_queue()) {
        pfntd->lSRC = FNTS_ERR_NO_GUI;
        pfntd->lReturn = 0;
        return 0;
    }
    auto window = make_window(WindowKind::Dialog, "#fontdialog", HWND_DESKTOP, hwndOwner, 0, 0);
    const HWND hwnd = window->handle;
    window->text = pfntd->pszTitle != nullptr ? pfntd->pszTitle : "";
    QWidget* owner = owner_view(hwndOwner);
    QPointer<QFontDialog> view = new QFontDialog(owner);
    window->widget = view.data();
    view->setProperty(kWindowProperty, static_cast<uint>(hwnd));
    view->setOption(QFontDialog::DontUseNativeDialog);
    // Restricts the list to scalable fonts; without the flag Qt's default selection is offered.
    if (pfntd->fl & FNTS_VECTORONLY)
        view->setOption(QFontDialog::ScalableFonts);
    view->setWindowTitle(QString::fromLocal8Bit(window->text.c_str()));
    // The record is read here as input, and write_choice later overwrites the same fields with the
    // result.
    view->setCurrentFont(initial_font(*pfntd));
    colour_sample(*view, *pfntd);
    view->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);

    QFont chosen;
    StandardDialogRun run;
    run.owner = owner;
    run.is_centred = (pfntd->fl & FNTS_CENTER) != 0;
    // Copies the font out during the run, so write_choice works without the view.
    run.take_choice = [&] { chosen = view->selectedFont(); };
    if (auto observer = font_dialog_observer())
        run.observe = [observer, view, hwnd] { observer(*view, hwnd); };
    const bool is_accepted = run_standard_dialog(*window, view.data(), run);
    // On cancel only these two fields change; the attributes and size keep the program's values.
    pfntd->lSRC = FNTS_SUCCESSFUL;
    pfntd->lReturn = DID_CANCEL;
    if (is_accepted) {
        if (write_choice(*pfntd, chosen)) {
            pfntd->lReturn = DID_OK;
        } else {
            pfntd->lReturn = DID_ERROR;
            pfntd->lSRC = FNTS_ERR_FACE_NAME;
        }
    }
    // The loop may have ended with the window already destroyed, so it is looked up before being
    // destroyed here.
    if (WinIsWindow(0, hwnd))
        WinDestroyWindow(hwnd);
    return hwnd;
}
