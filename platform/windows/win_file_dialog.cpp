// The standard file dialog on the host toolkit's non-native file dialog, run in the modal loop
// of the calling thread's queue; the lists of chosen names it hands out.
#include "dialog_hook.h"
#include "file_dialog.h"
#include "file_dialog_place.h"
#include "standard_dialog_run.h"
#include "text_fit.h"
#include "win_core.h"
#include "window_views.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstring>

namespace platform::host {
namespace {

// The lists handed out, so that WinFreeFileDlgList releases only what it gave.
struct NameList {
    // The characters live here and the pointers below point into them, so these strings must not
    // be moved, resized or reallocated once the pointers are taken.
    std::vector<std::string> names;
    std::vector<PSZ> pointers;
};
// Guards the map that lists() returns. WinFreeFileDlgList makes no check of the calling thread, so
// every use of the map takes this lock first.
std::mutex g_lists_mutex;
std::map<const void*, std::unique_ptr<NameList>>& lists() {
    static std::map<const void*, std::unique_ptr<NameList>> all;
    return all;
}

// Takes the names over and returns the address of their pointer array, which is also the key that
// WinFreeFileDlgList looks up. The array has no closing null pointer: the program learns its
// length from ulFQFCount.
PAPSZ hand_out(std::vector<std::string> names) {
    auto list = std::make_unique<NameList>();
    list->names = std::move(names);
    // The pointers are taken only after the names have reached their final place. A short string
    // may keep its characters inside the string object, so moving it afterwards would leave its
    // pointer dangling.
    for (std::string& name : list->names)
        list->pointers.push_back(name.data());
    auto* array = reinterpret_cast<PAPSZ>(list->pointers.data());
    std::lock_guard lock(g_lists_mutex);
    // Only the owning pointer moves into the map. The NameList itself stays where it is on the
    // heap, so the array address taken above remains valid until the entry is erased.
    lists()[array] = std::move(list);
    return array;
}

void add_help_button(QFileDialog& view, HWND hwnd) {
    auto* box = view.findChild<QDialogButtonBox*>();
    if (box == nullptr)
        return;
    QPushButton* help = box->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    // Buttons in a Qt dialog are auto-default unless told otherwise, and with the focus on Help
    // the Enter key would then press it.
    help->setAutoDefault(false);
    QObject::connect(help, &QPushButton::clicked, [hwnd] {
        // Posted, not sent: the click handler returns to Qt before the program's procedure sees
        // the message.
        WinPostMsg(hwnd, WM_HELP, MPFROMSHORT(DID_HELP_PB), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    });
}

// The detail columns show their whole contents: size, type and date fit theirs, the name takes
// the rest, and the dialog widens, within the screen, until the names fit too.
void fit_columns(QFileDialog& view) {
    auto* tree = view.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr)
        return;
    QHeaderView* header = tree->header();
    // Otherwise the last column would also claim spare width, which is meant for the name column
    // alone.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    auto* model = view.findChild<QFileSystemModel*>();
    if (model == nullptr)
        return;
    // This runs later, from a zero timer, when the dialog may already be gone, so it holds a
    // guarded pointer. The tree belongs to the dialog, and checking the dialog covers both.
    auto widen = [view = QPointer<QFileDialog>(&view), tree] {
        if (!view)
            return;
        const QAbstractItemView* items = tree; // where sizeHintForColumn is public
        // With names needing 300 pels, a frame of 1 on each side and other columns of 80, 60 and
        // 120, needed is 562. A viewport of 500 then gives a grow of 62. A negative result is
        // ignored, so a folder with shorter names does not narrow the dialog again.
        int needed = items->sizeHintForColumn(0) + 2 * tree->frameWidth();
        for (int column = 1; column < tree->header()->count(); ++column)
            needed += tree->header()->sectionSize(column);
        const int grow = needed - tree->viewport()->width();
        if (grow > 0)
            view->resize(size_within_screen(QSize(view->width() + grow, view->height())));
    };
    // The rows are sorted after the folder is read.
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &view,
                     [&view, widen] { QTimer::singleShot(0, &view, widen); });
}

// Builds the dialog's view for the record; the layer window owns it.
QFileDialog* make_view(HWND hwnd, const FILEDLG& fild, const FileDialogPlace& place,
                       QWidget* owner) {
    auto* view = new QFileDialog(owner);
    // window_of_widget climbs from any control inside the dialog to this property, which is how a
    // focused control is traced back to the layer window.
    view->setProperty(kWindowProperty, static_cast<uint>(hwnd));
    // Set before the rest, because the searches for child widgets below depend on Qt's own dialog;
    // a native one has no such children.
    view->setOption(QFileDialog::DontUseNativeDialog);
    if (fild.fl & FDS_SAVEAS_DIALOG) {
        // Qt's save dialog asks before it lets an existing file be chosen.
        view->setAcceptMode(QFileDialog::AcceptSave);
        view->setFileMode(QFileDialog::AnyFile);
    } else {
        view->setAcceptMode(QFileDialog::AcceptOpen);
        // Multiple selection is looked at for open dialogs only; WinFileDlg has already turned
        // away its combination with save-as.
        view->setFileMode((fild.fl & FDS_MULTIPLESEL) ? QFileDialog::ExistingFiles
                                                      : QFileDialog::ExistingFile);
    }
    view->setWindowTitle(QString::fromLocal8Bit(fild.pszTitle != nullptr ? fild.pszTitle : ""));
    view->setLabelText(
        QFileDialog::Accept,
        QString::fromLocal8Bit(fild.pszOKButton != nullptr ? fild.pszOKButton : "OK"));
    // The original file system ignored case, and so do its masks.
    view->setFilter(view->filter() & ~QDir::CaseSensitive);
    if (!place.mask.empty())
        view->setNameFilter(QString::fromLocal8Bit(place.mask.c_str()));
    // Connected before setDirectory, so that the load which that call starts is recorded too.
    if (auto* model = view->findChild<QFileSystemModel*>())
        QObject::connect(model, &QFileSystemModel::directoryLoaded, view,
                         [view](const QString& path) { view->setProperty(kLoadedFolder, path); });
    // The folder is set before the file, because a name without a path is looked up in the
    // dialog's current folder.
    view->setDirectory(QString::fromLocal8Bit(place.folder.c_str()));
    if (!place.file.empty())
        view->selectFile(QString::fromLocal8Bit(place.file.c_str()));
    if (fild.fl & FDS_HELPBUTTON)
        add_help_button(*view, hwnd);
    fit_columns(*view);
    // F1 works whether or not FDS_HELPBUTTON asked for a button. The procedure can tell the two
    // apart by the source, CMDSRC_OTHER here and CMDSRC_PUSHBUTTON there.
    auto* help_key = new QShortcut(QKeySequence(Qt::Key_F1), view);
    help_key->setContext(Qt::WindowShortcut);
    QObject::connect(help_key, &QShortcut::activated, [hwnd] {
        WinPostMsg(hwnd, WM_HELP, MPFROMSHORT(DID_HELP_PB), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    });
    // With an owner only that window's hierarchy is blocked; without one there is nothing to
    // attach to, so the whole application is.
    view->setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    return view;
}

// Copies the chosen files into the record; false when one does not fit.
bool hand_over(FILEDLG& fild, const QStringList& chosen, char drive) {
    // All names are converted and measured before the record is touched, so a refusal leaves
    // szFullFile as the program filled it. A name of CCHMAXPATH - 1 bytes still fits, as its
    // closing zero takes the last place.
    std::vector<std::string> names;
    for (const QString& file : chosen) {
        names.push_back(program_path_of(file.toLocal8Bit().toStdString(), drive));
        if (names.back().size() >= CCHMAXPATH)
            return false;
    }
    if (names.empty())
        return false;
    // The first name and the count are taken before hand_out, because the move leaves names
    // without its contents.
    std::memcpy(fild.szFullFile, names.front().c_str(), names.front().size() + 1);
    fild.ulFQFCount = static_cast<ULONG>(names.size());
    // The program owns this list until it passes it to WinFreeFileDlgList. For a single selection
    // the pointer stays null, as WinFileDlg set it.
    if (fild.fl & FDS_MULTIPLESEL)
        fild.papszFQFilename = hand_out(std::move(names));
    else
        fild.ulFQFCount = 1;
    return true;
}

} // namespace
} // namespace platform::host

using namespace platform::host;

// Returns 0 when no dialog was run, with the reason in lSRC if there is a record. Otherwise the
// handle returned belongs to a window already destroyed, and the outcome is read from lReturn and
// lSRC.
HWND WinFileDlg(HWND /*hwndParent*/, HWND hwndOwner, FILEDLG* pfild) {
    if (pfild == nullptr)
        return 0;
    pfild->papszFQFilename = nullptr;
    pfild->ulFQFCount = 0;
    pfild->lReturn = 0;
    // Exactly one of the two flags must be set: comparing the two truth values with != rejects
    // both together as well as neither.
    const bool is_one_kind =
        ((pfild->fl & FDS_OPEN_DIALOG) != 0) != ((pfild->fl & FDS_SAVEAS_DIALOG) != 0);
    if (pfild->cbSize < sizeof(FILEDLG) || !is_one_kind ||
        ((pfild->fl & FDS_SAVEAS_DIALOG) && (pfild->fl & FDS_MULTIPLESEL))) {
        pfild->lSRC = FDS_ERR_INVALID_PARAMETER;
        return 0;
    }
    if (!has_gui() || !is_gui_thread() || !current_queue()) {
        pfild->lSRC = FDS_ERR_NO_GUI;
        return 0;
    }
    const FileDialogPlace place = initial_place(
        std::string_view(pfild->szFullFile, strnlen(pfild->szFullFile, CCHMAXPATH - 1)),
        pfild->pszIDrive);

    auto window = make_window(WindowKind::Dialog, "#filedialog", HWND_DESKTOP, hwndOwner, 0, 0);
    const HWND hwnd = window->handle;
    window->proc = pfild->pfnDlgProc != nullptr ? pfild->pfnDlgProc : WinDefFileDlgProc;
    window->text = pfild->pszTitle != nullptr ? pfild->pszTitle : "";
    QPointer<QFileDialog> view = make_view(hwnd, *pfild, place, owner_view(hwndOwner));
    window->widget = view.data();
    // The procedure is called only once the view is built and attached, so it finds a complete
    // window.
    window->proc.load()(hwnd, WM_INITDLG, nullptr, MPFROMP(pfild));

    QStringList chosen;
    StandardDialogRun run;
    run.owner = owner_view(hwndOwner);
    run.is_centred = (pfild->fl & FDS_CENTER) != 0;
    // The choice is copied into a local during the run, so hand_over no longer needs the view
    // afterwards.
    run.take_choice = [&] { chosen = view->selectedFiles(); };
    if (auto observer = file_dialog_observer())
        run.observe = [observer, view, hwnd] { observer(*view, hwnd); };
    const bool is_accepted = run_standard_dialog(*window, view.data(), run);
    // Cancel is assumed first; an accepted dialog then overwrites it with DID_OK, or with an error
    // when the names cannot be handed over.
    pfild->lSRC = FDS_SUCCESSFUL;
    pfild->lReturn = DID_CANCEL;
    if (is_accepted) {
        if (hand_over(*pfild, chosen, place.drive)) {
            pfild->lReturn = DID_OK;
        } else {
            pfild->lReturn = DID_ERROR;
            pfild->lSRC = FDS_ERR_PATH_TOO_LONG;
        }
    }
    // The window may have been destroyed while the loop ran, so the handle is checked before it is
    // used again.
    if (WinIsWindow(0, hwnd))
        WinDestroyWindow(hwnd);
    return hwnd;
}

// Erasing the entry frees the pointer array and all its strings together. The pointer is only
// compared, not followed, so a null, a foreign pointer or a list already released simply gives
// FALSE.
BOOL WinFreeFileDlgList(PAPSZ papszFQFilename) {
    std::lock_guard lock(g_lists_mutex);
    return lists().erase(papszFQFilename) != 0 ? TRUE : FALSE;
}

// Help, close and destroy stop here and do not reach WinDefWindowProc. A program's own procedure
// can pass on whatever it leaves unhandled.
MRESULT WinDefFileDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG:
        return MRFROMLONG(FALSE);
    case WM_HELP:
    case WM_CLOSE: // the dialog closes itself
    case WM_DESTROY:
        return nullptr;
    default:
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}
