// SPDX-License-Identifier: GPL-3.0-or-later
#include "operation/DisplayScale.h"

#include <QSettings>
#include <algorithm>
#include <memory>

#include "platform/appinfo.h"
#include "platform/devlog.h"
#include "platform/safeopen.h"

namespace k72 {
namespace {

// Converts between the display's base coordinates and its enlarged ones, chooses a scale and a
// window position that fit, and keeps the scale in an INI file. Both loading and saving pass the
// scale through validDisplayScale, which turns a value not in kDisplayScales into 1. Division
// rounds down for negative coordinates too, so at scale 2 the pixel at -1 belongs to base pixel -1
// and not to 0.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// The user's settings of K72, or none when their file is there but is no regular file: a
// FIFO would block the reader for good and a device never end. Named by its path, so
// that QSettings reads that one file and no fall-back beside it.
std::unique_ptr<QSettings> userSettings() {
    const QString path = displaySettingsPath();
    if (!platform::isMissingOrRegularFile(path)) {
        qCDebug(platform::logFiles) << "not a regular file, not read or written:" << path;
        return nullptr;
    }
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

int validDisplayScale(int scale) {
    return std::find(kDisplayScales.begin(), kDisplayScales.end(), scale) != kDisplayScales.end() ? scale : 1;
}

QRect scaledRect(const QRect& r, int scale) {
    return QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

// Gives the smallest base rectangle that covers r by mapping its first and last pixels separately.
// At scale 2, x 3 with width 4 spans pixels 3 to 6 and gives base columns 1 to 3.
QRect sourceRect(const QRect& r, int scale) {
    if (r.isEmpty()) return {};
    const int left = floorDiv(r.left(), scale);
    const int top = floorDiv(r.top(), scale);
    const int right = floorDiv(r.left() + r.width() - 1, scale);
    const int bottom = floorDiv(r.top() + r.height() - 1, scale);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QPoint sourcePoint(const QPoint& p, int scale) { return {floorDiv(p.x(), scale), floorDiv(p.y(), scale)}; }

int largestFittingScale(const QSize& base, const QSize& available) {
    // Stays 1 even when the base size itself does not fit.
    int best = 1;
    for (int s : kDisplayScales)
        if (base.width() * s <= available.width() && base.height() * s <= available.height()) best = std::max(best, s);
    return best;
}

QPoint placeWithin(const QRect& window, const QRect& area) {
    // A window wider than the area is put at its left edge; std::clamp may not be called then, as
    // its upper bound would lie below the lower. Otherwise the window moves just far enough: 300
    // wide at x 900 in an area from 0 to 1000 goes to 700. The height works alike.
    const int x = window.width() > area.width()
                      ? area.left()
                      : std::clamp(window.left(), area.left(), area.left() + area.width() - window.width());
    const int y = window.height() > area.height()
                      ? area.top()
                      : std::clamp(window.top(), area.top(), area.top() + area.height() - window.height());
    return {x, y};
}

QString displayScaleKey() { return QStringLiteral("Display/Scale"); }

QString displaySettingsPath() { return platform::configFolder() + QStringLiteral("/K72.ini"); }

int loadDisplayScale() {
    const std::unique_ptr<QSettings> settings = userSettings();
    if (!settings) return 1;
    bool ok = false;
    const int stored = settings->value(displayScaleKey(), 1).toInt(&ok);
    // A stored text that is no integer gives 1, as does a missing key through its default.
    return ok ? validDisplayScale(stored) : 1;
}

void saveDisplayScale(int scale) {
    const std::unique_ptr<QSettings> settings = userSettings();
    if (!settings) return;
    settings->setValue(displayScaleKey(), validDisplayScale(scale));
    settings->sync();
}

}  // namespace k72
