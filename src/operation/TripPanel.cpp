// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/TripPanel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QShortcut>
#include <algorithm>

#include "operation/PanelButton.h"
#include "operation/PanelKeys.h"
#include "operation/TripPlayer.h"
#include "platform/fonts.h"

namespace k72 {

// Builds the timetable strip and keeps its controls in step with the trip player. Buttons and
// shortcut keys send requests to the player, and its stateChanged and clockChanged signals bring
// the result back through showState and the clock label. The trip list's rows and trips_ share one
// order, so a row number serves as an index into trips_. The player is held by reference and must
// outlive the strip's use of it.
TripPanel::TripPanel(TripPlayer& player, QWidget* panel) : QWidget(panel), player_(player) {
    setObjectName(QStringLiteral("grpTrip"));
    setAccessibleName(QStringLiteral("時刻表"));
    auto* title = new QLabel(QStringLiteral("時刻表"), this);
    title->setGeometry(4, 5, 40, 16);
    title->setStyleSheet(QStringLiteral("color: #FFFF00;"));
    tripList = new QComboBox(this);
    tripList->setObjectName(QStringLiteral("cboTrip"));
    tripList->setAccessibleName(QStringLiteral("便"));
    speedList = new QComboBox(this);
    speedList->setObjectName(QStringLiteral("cboSpeed"));
    speedList->setAccessibleName(QStringLiteral("速さ"));
    // The number is stored as item data: chosenSpeed reads it back and findData looks a speed up
    // by it, so the caption can change freely.
    for (int s : TripPlayer::kSpeeds) speedList->addItem(QStringLiteral("×%1").arg(s), s);
    // The speed list as wide as its longest entry needs ("×600"), the trip list the rest.
    const int speedWidth = std::max(56, speedList->sizeHint().width());
    // The right edge stays at 212 whatever the width. With 56 the speed list starts at 156 and the
    // trip list runs from 44 to 154, leaving a gap of 2.
    speedList->setGeometry(212 - speedWidth, 3, speedWidth, 20);
    tripList->setGeometry(44, 3, 212 - speedWidth - 2 - 44, 20);
    // While a trip plays the lists are disabled, and their texts stay readable: the trip and
    // the speed being played.
    // The panel's own texts are light on dark; the lists are dark on light, enabled or not.
    for (QComboBox* list : {tripList, speedList}) {
        QPalette p = list->palette();
        for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText}) {
            p.setColor(QPalette::Active, role, Qt::black);
            p.setColor(QPalette::Inactive, role, Qt::black);
            p.setColor(QPalette::Disabled, role, QColor(0x50, 0x50, 0x50));
        }
        list->setPalette(p);
    }
    const auto button = [this](const QString& name, const QString& caption, const QString& accessible, int x) {
        auto* b = new PanelButton(caption, this);
        b->setObjectName(name);
        b->setAccessibleName(accessible);
        b->setGeometry(x, 3, 22, 20);
        // Reached with Tab only: a mouse click leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    playButton = button(QStringLiteral("cmdTripPlay"), QStringLiteral("▶"), QStringLiteral("再生"), 214);
    pauseButton = button(QStringLiteral("cmdTripPause"), QStringLiteral("❚❚"), QStringLiteral("一時停止"), 236);
    stopButton = button(QStringLiteral("cmdTripStop"), QStringLiteral("■"), QStringLiteral("停止"), 258);
    playButton->setToolTip(withKeyHint(QStringLiteral("時刻表で走らせる"), QStringLiteral("キー: P")));
    pauseButton->setToolTip(withKeyHint(QStringLiteral("一時停止"), QStringLiteral("キー: P")));
    stopButton->setToolTip(withKeyHint(QStringLiteral("停止"), QStringLiteral("キー: O")));
    clock = new QLabel(this);
    clock->setObjectName(QStringLiteral("lblTripClock"));
    clock->setAccessibleName(QStringLiteral("便の時刻"));
    clock->setGeometry(284, 4, 66, 18);
    clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clock->setStyleSheet(QStringLiteral("color: #FFC080; background: black; border: 1px solid gray;"));

    connect(playButton, &QPushButton::clicked, this, &TripPanel::playOrResume);
    connect(pauseButton, &QPushButton::clicked, &player_, &TripPlayer::pause);
    connect(stopButton, &QPushButton::clicked, &player_, &TripPlayer::stop);
    connect(&player_, &TripPlayer::clockChanged, clock, &QLabel::setText);
    connect(&player_, &TripPlayer::stateChanged, this, &TripPanel::showState);
    connect(tripList, &QComboBox::currentIndexChanged, this, &TripPanel::choiceChanged);
    connect(speedList, &QComboBox::currentIndexChanged, this, &TripPanel::choiceChanged);
    // The speed last chosen is kept beside the settings file, as the display's size is.
    speedList->setCurrentIndex(std::max(0, speedList->findData(loadPlaybackSpeed())));
    // Connected after the stored speed is selected, so restoring it does not write it back. A
    // stored speed that is not in the list gives -1, which max turns into the first entry.
    connect(speedList, &QComboBox::currentIndexChanged, this, [this] { savePlaybackSpeed(chosenSpeed()); });
    // The shortcuts belong to the panel, so they work wherever the focus is in its window. They
    // would also fire while the strip is hidden, hence the isVisible checks.
    auto* playKey = new QShortcut(QKeySequence(Qt::Key_P), panel);
    // Without this, holding the key down would flip between playing and pausing.
    playKey->setAutoRepeat(false);
    connect(playKey, &QShortcut::activated, this, [this] {
        if (!isVisible()) return;
        // click() does nothing on a disabled button, so the keys obey the same enabling rules as
        // the mouse.
        if (player_.state() == TripPlayer::State::Playing)
            pauseButton->click();
        else
            playButton->click();
    });
    auto* stopKey = new QShortcut(QKeySequence(Qt::Key_O), panel);
    stopKey->setAutoRepeat(false);
    connect(stopKey, &QShortcut::activated, this, [this] {
        if (isVisible()) stopButton->click();
    });
    showState();
}

void TripPanel::setTrips(const QString& routeNo, const QList<Trip>& trips) {
    // Read before trips_ is replaced, because the current row refers to the old list.
    const QString kept = chosenTrip() >= 0 ? trips_[chosenTrip()].id : QString();
    routeNo_ = routeNo;
    trips_ = trips;
    // Clearing and refilling change the current row several times; blocked, these changes do not
    // reach choiceChanged.
    const QSignalBlocker quiet(tripList);
    tripList->clear();
    for (const Trip& t : trips_) tripList->addItem(t.label(), t.id);
    // The list opens as wide as its longest trip, which the closed box may cut.
    tripList->view()->setMinimumWidth(tripList->view()->sizeHintForColumn(0) + 8);
    const int again = tripList->findData(kept);
    // The same trip stays chosen even if its row moved, say from 2 to 0. If its id is gone the
    // first row is taken, and with no trips -1, no choice.
    tripList->setCurrentIndex(again >= 0 ? again : (trips_.isEmpty() ? -1 : 0));
    showState();
}

// An out-of-range trip or an unlisted speed leaves that choice as it is. Signals are not blocked
// here, so a changed speed is also saved as the last one chosen.
void TripPanel::choose(qsizetype trip, int speed) {
    if (trip >= 0 && trip < tripList->count()) tripList->setCurrentIndex(int(trip));
    const int s = speedList->findData(speed);
    if (s >= 0) speedList->setCurrentIndex(s);
}

int TripPanel::chosenSpeed() const { return speedList->currentData().toInt(); }
qsizetype TripPanel::chosenTrip() const { return tripList->currentIndex(); }

void TripPanel::playOrResume() {
    // A paused trip goes on as it was started; the lists are not read again.
    if (player_.state() == TripPlayer::State::Paused) {
        player_.resume();
        return;
    }
    const qsizetype i = chosenTrip();
    // The row is -1 when nothing is chosen, which must not index trips_.
    if (i < 0 || i >= trips_.size()) return;
    player_.play(routeNo_, trips_[i], chosenSpeed());
}

// Derives every enabled state afresh from the player and trips_, so it can be called at any time.
// Paused, for example, enables play and stop, disables pause and keeps both lists locked until the
// trip is stopped.
void TripPanel::showState() {
    const TripPlayer::State s = player_.state();
    const bool stopped = s == TripPlayer::State::Stopped;
    playButton->setEnabled(!trips_.isEmpty() && s != TripPlayer::State::Playing);
    pauseButton->setEnabled(s == TripPlayer::State::Playing);
    stopButton->setEnabled(!stopped);
    tripList->setEnabled(stopped && !trips_.isEmpty());
    speedList->setEnabled(stopped);
}

}  // namespace k72
