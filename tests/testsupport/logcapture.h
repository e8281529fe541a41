// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Collects the developer log's messages while alive, its categories turned on.
#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <mutex>

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        // Held while the handler is swapped, so a message from another thread waits in handle()
        // until previous_ is set.
        std::lock_guard lock(mutex());
        // There is one slot and the destructor clears it rather than restoring an earlier value,
        // so captures must not overlap.
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("k72.*.debug=true"));
    }
    ~LogCapture() {
        QLoggingCategory::setFilterRules(QString());
        std::lock_guard lock(mutex());
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages of category (e.g. "k72.sound") so far.
    QStringList messages(const char* category) const {
        std::lock_guard lock(mutex());
        QStringList out;
        for (const auto& [c, m] : messages_) {
            if (c == category) out << m;
        }
        return out;
    }
    // Whether one message of category holds every part.
    bool has(const char* category, const QStringList& parts) const {
        // messages() takes the lock and returns a copy. The mutex is not recursive, so it must not
        // be held here. With no parts, any message of the category matches.
        for (const QString& m : messages(category)) {
            if (std::all_of(parts.begin(), parts.end(), [&](const QString& p) { return m.contains(p); })) return true;
        }
        return false;
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static LogCapture*& current() {
        static LogCapture* c = nullptr;
        return c;
    }
    // Static because Qt takes a plain function pointer; the object is found through current().
    // Messages may come from any thread, and they are not passed on to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        std::lock_guard lock(mutex());
        if (LogCapture* c = current())
            c->messages_.append({QByteArray(context.category ? context.category : ""), message});
    }

    QtMessageHandler previous_ = nullptr;
    QList<std::pair<QByteArray, QString>> messages_;
};

}  // namespace testsupport
