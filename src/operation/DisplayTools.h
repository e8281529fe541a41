// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display window's context menu for trainers: the display at 100 % to
// 400 %, a picture of it to the clipboard or a file, and recordings.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <functional>

class QMenu;
class QAction;

namespace k72 {

class DisplayRecorder;
class DisplayToolsHost;

// The display as it is shown now: at the window's scale, pixel for pixel,
// and transparent outside the window's rounded shape.
QImage displayPicture(DisplayToolsHost& display);

class DisplayTools : public QObject {
public:
    explicit DisplayTools(DisplayToolsHost& display);
    ~DisplayTools() override;

    void showMenu(const QPoint& globalPos);
    // The menu with its entries brought up to date (tests trigger them).
    QMenu* menu();
    QAction* scaleAction(int scale) const;
    QAction* copyAction() const { return copy_; }
    QAction* saveAction() const { return save_; }
    QAction* recordAction() const { return record_; }

    // The chosen size, kept in the user's settings of K72.
    void chooseScale(int scale);
    void copyPicture();
    bool savePicture(const QString& path);
    DisplayRecorder& recorder() { return *recorder_; }

    // Where file names come from: a save dialog (caption, suggested name,
    // filter); an empty answer cancels. Tests answer it.
    using FileNameAsker = std::function<QString(const QString& caption, const QString& name, const QString& filter)>;
    void setFileNameAsker(FileNameAsker ask) { ask_ = std::move(ask); }

private:
    void updateEntries();
    void toggleRecording();
    void saveWithDialog();

    DisplayToolsHost& display_;
    QWidget& window_;
    QMenu* menu_;
    QList<QAction*> scales_;
    QAction* copy_;
    QAction* save_;
    QAction* record_;
    DisplayRecorder* recorder_;
    FileNameAsker ask_;
};

}  // namespace k72
