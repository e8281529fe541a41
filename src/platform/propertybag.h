// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The persisted property set of a display element: values by name, in the
// order written. A value equal to its default is not written; reading a name
// that is missing gives its default.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace platform {

class PropertyBag {
public:
    QVariant read(const QString& name, const QVariant& defaultValue) const {
        for (const auto& e : entries_)
            if (e.first == name) return e.second;
        return defaultValue;
    }
    void write(const QString& name, const QVariant& value, const QVariant& defaultValue) {
        remove(name);
        if (value == defaultValue) return;
        entries_.append({name, value});
    }
    bool contains(const QString& name) const {
        for (const auto& e : entries_)
            if (e.first == name) return true;
        return false;
    }
    QStringList names() const {
        QStringList n;
        for (const auto& e : entries_) n << e.first;
        return n;
    }
    void clear() { entries_.clear(); }

private:
    void remove(const QString& name) {
        for (qsizetype i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == name) {
                entries_.removeAt(i);
                return;
            }
    }
    QList<QPair<QString, QVariant>> entries_;
};

}  // namespace platform
