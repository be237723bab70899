/*
 * Works a Qt file dialog through its child widgets, found by button role or object name, and reads
 * back what they show. Reading the lists, typing names and clicking names each wait until the
 * folder's listing has loaded, because the rows and the name field change when it arrives. Both
 * ways of opening files end in the same press of the accept button. After a button press, settle()
 * lets the dialog act on the click for as long as it stays visible.
 */
#include "file_dialog_hands.h"

#include "dialog_hook.h"
#include "widget_hands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <algorithm>

namespace testkit {
namespace {

QString quoted_list(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return QString::fromLocal8Bit(names.front().c_str());
    QStringList parts;
    for (const std::string& name : names)
        parts << QLatin1Char('"') + QString::fromLocal8Bit(name.c_str()) + QLatin1Char('"');
    return parts.join(QLatin1Char(' '));
}

// Looks only at the direct children of the list's root, which is the folder on show, and compares
// the whole name, case included. The index returned is invalid when no row matches or the list has
// no model.
QModelIndex row_named(const QListView& list, const QString& name) {
    const QAbstractItemModel* model = list.model();
    const QModelIndex root = list.rootIndex();
    for (int row = 0; model != nullptr && row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (index.data().toString() == name)
            return index;
    }
    return {};
}

} // namespace

SeenFileDialog FileDialogHands::see() const {
    SeenFileDialog seen;
    seen.hwnd = m_hwnd;
    seen.title = m_dialog.windowTitle().toStdString();
    // Each widget that is not found leaves its field at the default, so see() can be called on a
    // dialog that lacks some of them.
    if (QPushButton* ok = button_with_role(m_dialog, QDialogButtonBox::AcceptRole))
        seen.ok_text = ok->text().toStdString();
    seen.folder = QDir::cleanPath(m_dialog.directory().absolutePath()).toStdString();
    // The mask is filled only for exactly one filter other than "*"; with several filters, or with
    // "*" alone, it stays empty.
    if (m_dialog.nameFilters().size() == 1 && m_dialog.nameFilters().front() != QLatin1String("*"))
        seen.mask = m_dialog.nameFilters().front().toStdString();
    if (auto* edit = m_dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        seen.file = edit->text().toStdString();
    seen.is_multiple = m_dialog.fileMode() == QFileDialog::ExistingFiles;
    seen.has_help = button_with_role(m_dialog, QDialogButtonBox::HelpRole) != nullptr;
    see_geometry(m_dialog, seen);
    return seen;
}

void FileDialogHands::wait_for_listing() const {
    const QString folder = QDir::cleanPath(m_dialog.directory().absolutePath());
    // Both paths are cleaned, so a trailing slash cannot keep them apart. The loop sleeps between
    // events and has no time limit of its own: it ends when the loaded folder recorded on the
    // dialog equals the folder it showed on entry, so the listing must be one that will arrive.
    while (QDir::cleanPath(m_dialog.property(platform::host::kLoadedFolder).toString()) != folder)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(); // the rows the listing brought
}

std::vector<std::string> FileDialogHands::columns_cut_off() const {
    wait_for_listing();
    QCoreApplication::processEvents(); // the columns are fitted once the rows are sorted
    std::vector<std::string> found;
    const auto* tree = m_dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    // A missing view is reported as a finding, so that an empty result means the columns really
    // were measured.
    if (tree == nullptr) {
        found.push_back("no detail view");
        return found;
    }
    const QAbstractItemView* items = tree; // where sizeHintForColumn is public
    const QHeaderView* header = tree->header();
    for (int column = 0; column < header->count(); ++column) {
        // A column must hold the wider of its cells and its heading. With cells of 120 pels and a
        // heading of 80, needed is 120, and a section 100 wide is reported.
        const int needed =
            std::max(items->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (header->sectionSize(column) < needed)
            found.push_back(
                "column \"" +
                tree->model()->headerData(column, Qt::Horizontal).toString().toStdString() +
                "\" needs " + std::to_string(needed) + " pels, has " +
                std::to_string(header->sectionSize(column)));
    }
    return found;
}

std::vector<std::string> FileDialogHands::listed() const {
    wait_for_listing();
    std::vector<std::string> names;
    auto* list = m_dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* model = m_dialog.findChild<QFileSystemModel*>();
    if (list == nullptr || model == nullptr)
        return names;
    // The list's root index is used directly on the file system model, which holds only while the
    // list shows that model without a proxy in between.
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (!model->isDir(index))
            names.push_back(index.data().toString().toStdString());
    }
    // Sorting here makes the result independent of the order the dialog shows; it goes by
    // character code, so "B.txt" comes before "a.txt".
    std::sort(names.begin(), names.end());
    return names;
}

// True means that the accept button was clicked, not that the dialog took the names; is_open()
// tells whether it has closed.
bool FileDialogHands::type_and_open(const std::vector<std::string>& names) {
    auto* edit = m_dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr || names.empty())
        return false;
    wait_for_listing(); // the listing, once loaded, puts the selected file into the field
    if (names.size() == 1) {
        type_over(*edit, quoted_list(names));
    } else {
        // Pasted as one text: typing the opening quote alone makes the dialog select its
        // folder's first file and show that name instead.
        type_over(*edit, {});
        edit->insert(quoted_list(names));
    }
    // The completion list the typing opened would take the click meant for the button; the
    // user closes it first, as Esc would.
    QCoreApplication::processEvents();
    if (QCompleter* completer = edit->completer(); completer && completer->popup()->isVisible())
        completer->popup()->hide();
    return press_ok();
}

// The first click replaces the selection and the later Ctrl clicks add to it. Ctrl toggles a row,
// so the names must be distinct: the same name twice would deselect it again. An unknown name
// stops the work before OK is pressed, with the earlier rows left selected.
bool FileDialogHands::select_and_open(const std::vector<std::string>& names) {
    wait_for_listing();
    auto* list = m_dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (list == nullptr || names.empty())
        return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const QModelIndex index = row_named(*list, QString::fromLocal8Bit(names[i].c_str()));
        if (!index.isValid())
            return false;
        // The row has to be scrolled into view first, since visualRect() gives viewport
        // coordinates and a row outside the viewport could not be hit.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton,
                          i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          list->visualRect(index).center());
    }
    return press_ok();
}

bool FileDialogHands::press_ok() {
    if (!click_button_with_role(m_dialog, QDialogButtonBox::AcceptRole))
        return false;
    settle();
    return true;
}

bool FileDialogHands::press_help() {
    if (!click_button_with_role(m_dialog, QDialogButtonBox::HelpRole))
        return false;
    settle();
    return true;
}

// The button is found by its role, so its label and language do not matter.
bool FileDialogHands::cancel() {
    if (!click_button_with_role(m_dialog, QDialogButtonBox::RejectRole))
        return false;
    settle();
    return true;
}

bool FileDialogHands::is_open() const {
    return m_dialog.isVisible();
}

// The test is handed over as a callable so that it can be asked afresh once the dialog has closed.
void FileDialogHands::settle() {
    settle_while([this] { return is_open(); });
}

} // namespace testkit
