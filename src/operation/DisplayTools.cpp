// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/DisplayTools.h"

#include <QActionGroup>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QScreen>

#include "operation/DisplayRecorder.h"
#include "operation/DisplayScale.h"
#include "operation/DisplayToolsHost.h"
#include "platform/msgbox.h"

namespace k72 {

QImage displayPicture(DisplayToolsHost& display) {
    const int scale = display.displayScale();
    QImage picture = display.displayFrame().convertToFormat(QImage::Format_ARGB32);
    if (scale > 1) picture = picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // What the window's shape cuts away is transparent.
    const QWidget& window = display.displayWindow();
    const QRegion shape = window.mask().isEmpty() ? QRegion(picture.rect()) : window.mask();
    const QRegion outside = QRegion(picture.rect()) - shape;
    for (const QRect& r : outside)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) picture.setPixel(x, y, 0);
    return picture;
}

DisplayTools::DisplayTools(DisplayToolsHost& display)
    : QObject(&display.displayWindow()),
      display_(display),
      window_(display.displayWindow()),
      menu_(new QMenu(&window_)),
      recorder_(new DisplayRecorder(display)) {
    recorder_->setParent(this);
    menu_->setObjectName(QStringLiteral("DisplayMenu"));
    auto* group = new QActionGroup(this);
    for (int s : kDisplayScales) {
        QAction* a = menu_->addAction(QStringLiteral("%1 %").arg(s * 100));
        a->setCheckable(true);
        a->setData(s);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, s] { chooseScale(s); });
        scales_ << a;
    }
    menu_->addSeparator();
    copy_ = menu_->addAction(QStringLiteral("表示をコピー(&C)"), this, &DisplayTools::copyPicture);
    save_ = menu_->addAction(QStringLiteral("表示を画像で保存(&S)..."), this, &DisplayTools::saveWithDialog);
    menu_->addSeparator();
    record_ = menu_->addAction(QString(), this, &DisplayTools::toggleRecording);
    connect(menu_, &QMenu::aboutToShow, this, &DisplayTools::updateEntries);
    connect(recorder_, &DisplayRecorder::stoppedAtLimit, this, [this] {
        platform::msgBox(&window_, QStringLiteral("録画が上限に達したため、ここまで（%1 フレーム）を保存しました。")
                                       .arg(recorder_->framesWritten()));
    });
    connect(recorder_, &DisplayRecorder::failed, this, [this] {
        platform::msgBox(&window_, QStringLiteral("録画を保存できませんでした。\r\n") + recorder_->errorText());
    });
    ask_ = [this](const QString& caption, const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(&window_, caption, QDir::home().filePath(name), filter);
    };
    updateEntries();
}

DisplayTools::~DisplayTools() = default;

QAction* DisplayTools::scaleAction(int scale) const {
    for (QAction* a : scales_)
        if (a->data().toInt() == scale) return a;
    return nullptr;
}

QMenu* DisplayTools::menu() {
    updateEntries();
    return menu_;
}

void DisplayTools::showMenu(const QPoint& globalPos) { menu()->popup(globalPos); }

void DisplayTools::updateEntries() {
    // Sizes larger than the screen the window is on are not offered.
    const QScreen* screen = window_.screen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1 << 20, 1 << 20);
    const int fitting = largestFittingScale(display_.displaySize(), available);
    for (QAction* a : scales_) {
        const int s = a->data().toInt();
        a->setChecked(s == display_.displayScale());
        a->setEnabled(s <= fitting || s == display_.displayScale());
    }
    record_->setText(recorder_->recording() ? QStringLiteral("録画を停止(&R)") : QStringLiteral("録画を開始(&R)..."));
}

void DisplayTools::chooseScale(int scale) {
    display_.setDisplayScale(scale);
    saveDisplayScale(display_.displayScale());
    // A grown window stays whole on its screen.
    if (const QScreen* screen = window_.screen())
        window_.move(placeWithin(QRect(window_.pos(), window_.size()), screen->availableGeometry()));
    updateEntries();
}

void DisplayTools::copyPicture() {
    const QImage picture = displayPicture(display_);
    auto* data = new QMimeData;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(picture);
    QApplication::clipboard()->setMimeData(data);
}

bool DisplayTools::savePicture(const QString& path) { return displayPicture(display_).save(path, "PNG"); }

void DisplayTools::saveWithDialog() {
    const QString path =
        ask_(QStringLiteral("表示を画像で保存"), QStringLiteral("display.png"), QStringLiteral("PNG 画像 (*.png)"));
    if (path.isEmpty()) return;
    if (!savePicture(path)) platform::msgBox(&window_, QStringLiteral("画像を保存できませんでした。\r\n") + path);
}

void DisplayTools::toggleRecording() {
    if (recorder_->recording()) {
        if (!recorder_->stop())
            platform::msgBox(&window_, QStringLiteral("録画を保存できませんでした。\r\n") + recorder_->errorText());
        updateEntries();
        return;
    }
    const QString path =
        ask_(QStringLiteral("表示を録画"), QStringLiteral("display.gif"), QStringLiteral("GIF アニメーション (*.gif)"));
    if (path.isEmpty()) return;
    if (!recorder_->start(path))
        platform::msgBox(&window_, QStringLiteral("録画を開始できませんでした。\r\n") + recorder_->errorText());
    updateEntries();
}

}  // namespace k72
