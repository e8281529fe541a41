// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the built programs (hy3, K72) as their users run them, in a chosen language.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>

namespace toolrun {

struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

// A program of the build folder run to its end. LANG is set to lang, and LC_ALL,
// LC_MESSAGES and LANGUAGE are unset, so that lang alone chooses the language of the
// messages; edit may change the environment further.
inline ToolRun run(const QString& program, const QStringList& args, const QString& lang = QStringLiteral("C.UTF-8"),
                   const std::function<void(QProcessEnvironment&)>& edit = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    if (edit) edit(env);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(K72_BINARY_DIR "/") + program, args);
    ToolRun r;
    if (!p.waitForFinished(20000)) {
        ADD_FAILURE() << program.toStdString() << " did not end: " << p.errorString().toStdString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline ToolRun hy3(const QStringList& args, const QString& lang = QStringLiteral("C.UTF-8")) {
    return run(QStringLiteral("hy3"), args, lang);
}

}  // namespace toolrun
