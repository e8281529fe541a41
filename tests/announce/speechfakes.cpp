/*
 * Keeps the event loop turning while a test waits, and makes tones in place of speech, noting text
 * and settings under a mutex for the test to read.
 */
#include "speechfakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "soundfixtures.h"

namespace speechtest {

bool waitFor(const std::function<bool()>& cond, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

QByteArray ToneEngine::synthesize(const QString& text, const announce::SpeechSettings& s,
                                  const Cancelled& cancelled) const {
    if (delayMs_ > 0) QThread::msleep(delayMs_);
    // Asked after the delay and before anything is noted, so a phrase cancelled during its making
    // does not appear in made.
    if (cancelled && cancelled()) return {};
    std::lock_guard lock(m);
    made << text;
    used = s;
    return text.contains(u'×') ? QByteArray() : soundtest::toneWav(1000, 100 * int(text.size()));
}

}  // namespace speechtest
