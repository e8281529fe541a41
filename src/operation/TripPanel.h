// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operation panel's playback strip "時刻表": the trips of the set route (by their
// first departure and headsign), the speed, play, pause and stop, and the trip's clock.
// A thin view over TripPlayer; keys P (play or pause) and O (stop) on the panel.
#include <QList>
#include <QWidget>

#include "operation/TripTable.h"

class QComboBox;
class QLabel;

namespace k72 {

class PanelButton;
class TripPlayer;

class TripPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;

    TripPanel(TripPlayer& player, QWidget* panel);

    // The trips of the route just set (empty: nothing to play).
    void setTrips(const QString& routeNo, const QList<Trip>& trips);
    const QList<Trip>& trips() const { return trips_; }
    QString routeNo() const { return routeNo_; }
    // Chooses the trip and the speed shown (as the command line and the kept choice do).
    void choose(qsizetype trip, int speed);
    int chosenSpeed() const;
    qsizetype chosenTrip() const;

    QComboBox* tripList = nullptr;
    QComboBox* speedList = nullptr;
    PanelButton* playButton = nullptr;
    PanelButton* pauseButton = nullptr;
    PanelButton* stopButton = nullptr;
    QLabel* clock = nullptr;

    // The play button and key: plays the chosen trip, or resumes a paused one.
    void playOrResume();

signals:
    // The speed or trip chosen changed (the speed is kept beside the settings file).
    void choiceChanged();

private:
    void showState();

    TripPlayer& player_;
    QString routeNo_;
    QList<Trip> trips_;
};

}  // namespace k72
