// SPDX-License-Identifier: GPL-3.0-or-later
// The resource library's pickers: file, folder, colour and date. Each is a
// modal Qt dialog owned by the caller's window.
#include "platform/pickers.h"

#include <QCalendarWidget>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QQueue>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "platform/color.h"
#include "platform/cp932.h"

namespace QRB4Res {
namespace {

// Each picker first offers its call to a queue of prepared answers; when that queue is empty it
// runs a real dialog and turns the outcome into its return value. The queue and the record of
// calls are statics shared by the whole program without a lock, and answers leave in the order
// they were queued, whichever picker asks. File and folder pickers report a cancel as an empty
// string. The colour and date pickers return 0 for it and write the chosen value only when they
// return 1, though edited custom colours are kept even on a cancel.
struct ColorAnswer {
    std::optional<uint32_t> chosen;
    std::function<void(CustomColorTable&)> editCustom;
};
using Answer = std::variant<QString, ColorAnswer, std::optional<QDate>>;

QQueue<Answer>& answers() {
    static QQueue<Answer> q;
    return q;
}

// The next queued answer when it is of kind T; a queued answer of another kind
// is used up and counts as a cancel.
template <class T>
std::optional<T> takeAnswer(const PickerCall& call, const T& cancelled) {
    // Empty here means that nothing was queued and the real dialog must run, which differs from a
    // cancel. For dates T is itself an optional, so the outer one says whether an answer was
    // queued and the inner one whether a date was chosen.
    if (answers().isEmpty()) return std::nullopt;
    PickerSeam::calls().append(call);
    const Answer a = answers().dequeue();
    // With a path queued and the colour picker asking, the path has already left the queue, get_if
    // gives null and the caller gets its own cancelled value.
    if (const T* v = std::get_if<T>(&a)) return *v;
    return cancelled;
}

QWidget* ownerWindow(QWidget* owner) { return owner ? owner->window() : nullptr; }

}  // namespace

void PickerSeam::answerPath(const QString& path) { answers().enqueue(path); }
void PickerSeam::answerColor(std::optional<uint32_t> chosen, std::function<void(CustomColorTable&)> editCustom) {
    answers().enqueue(ColorAnswer{chosen, std::move(editCustom)});
}
void PickerSeam::answerDate(std::optional<QDate> chosen) { answers().enqueue(chosen); }
bool PickerSeam::hasQueuedAnswers() { return !answers().isEmpty(); }
QList<PickerCall>& PickerSeam::calls() {
    static QList<PickerCall> list;
    return list;
}
void PickerSeam::reset() {
    answers().clear();
    calls().clear();
}

QString Qr3FileDlg(QWidget* owner, int32_t /*flags: callers pass 0*/, const QByteArray& filter,
                   const QString& initialName, const QString& title) {
    // Parsed before the queue is asked, so that a recorded call carries the file types too.
    const QList<FileType> types = parseFileFilter(filter);
    if (auto seen = takeAnswer<QString>({PickerKind::File, owner, title, types, 0}, QString())) return *seen;
    QFileDialog dialog(ownerWindow(owner), title);
    dialog.setObjectName(QStringLiteral("Qr3FileDlg"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!types.isEmpty()) dialog.setNameFilters(qtNameFilters(types));
    if (!initialName.isEmpty()) dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted) return QString();
    // value(0) gives an empty string for an empty list, so that case reads as a cancel.
    return dialog.selectedFiles().value(0);
}

QString Qr3FolderDlg(QWidget* owner, const QString& title) {
    if (auto seen = takeAnswer<QString>({PickerKind::Folder, owner, title, {}, 0}, QString())) return *seen;
    QFileDialog dialog(ownerWindow(owner), title);
    dialog.setObjectName(QStringLiteral("Qr3FolderDlg"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

int32_t Qr3ChooseColor(QWidget* owner, uint32_t& color, CustomColorTable& customColors) {
    const PickerCall call{PickerKind::Color, owner, QString(), {}, color};
    if (auto seen = takeAnswer<ColorAnswer>(call, ColorAnswer{})) {
        // Runs before the check for a chosen colour, so a queued cancel can still change the
        // custom colours, as the real dialog can.
        if (seen->editCustom) seen->editCustom(customColors);
        if (!seen->chosen) return 0;
        // Keeps the low 24 bits: 0x12345678 becomes 0x345678.
        color = *seen->chosen & 0xFFFFFFu;
        return 1;
    }
    // Qt's custom colours are one table for the whole program: load ours into
    // it for this showing and read back what the operator made of it.
    const int shown = std::min<int>(QColorDialog::customCount(), 16);
    for (int i = 0; i < shown; ++i) QColorDialog::setCustomColor(i, platform::fromBgr(customColors[i]));
    QColorDialog dialog(platform::fromBgr(color), ownerWindow(owner));
    dialog.setObjectName(QStringLiteral("Qr3ChooseColor"));
    dialog.setWindowModality(Qt::ApplicationModal);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    // An entry the operator left as it was keeps its value (a system colour included).
    for (int i = 0; i < shown; ++i)
        if (QColorDialog::customColor(i) != platform::fromBgr(customColors[i]))
            customColors[i] = platform::toBgr(QColorDialog::customColor(i));
    // The custom colours were read back above, so a cancel loses only the colour itself.
    if (!chosen) return 0;
    color = platform::toBgr(dialog.selectedColor());
    return 1;
}

int32_t Call_dlg111(QWidget* owner, Dlg111Date& date) {
    // An all-zero date is not a valid QDate, so the calendar then starts at today.
    const QDate passed(date.Year, date.Month, date.Day);
    const QDate start = passed.isValid() ? passed : QDate::currentDate();
    std::optional<QDate> chosen;
    if (auto seen = takeAnswer<std::optional<QDate>>({PickerKind::Date, owner, QString(), {}, 0}, std::nullopt)) {
        chosen = *seen;
    } else {
        QDialog dialog(ownerWindow(owner),
                       Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        dialog.setObjectName(QStringLiteral("dlg111"));
        dialog.setWindowTitle(QStringLiteral("日付選択"));
        dialog.setWindowModality(Qt::ApplicationModal);
        // The dialog owns the calendar and goes at the end of this block, so the selected date is
        // read before that.
        auto* calendar = new QCalendarWidget(&dialog);
        calendar->setObjectName(QStringLiteral("calendar"));
        calendar->setSelectedDate(start);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(calendar);
        layout->addWidget(buttons);
        if (dialog.exec() == QDialog::Accepted) chosen = calendar->selectedDate();
    }
    // A queued date that is invalid counts as a cancel too, and the caller's date stays untouched.
    if (!chosen || !chosen->isValid()) return 0;
    date = Dlg111Date{};
    date.Year = int16_t(chosen->year());
    date.Month = int16_t(chosen->month());
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves Monday to
    // Saturday as 1 to 6.
    date.DayOfWeek = int16_t(chosen->dayOfWeek() % 7);
    date.Day = int16_t(chosen->day());
    return 1;
}

}  // namespace QRB4Res
