#pragma once
// Running the built hy3 as a route maker runs it, in a chosen language.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace toolrun {

struct ToolRun {
    int exitCode = -1;
    QByteArray out, err;
};

// LANG is set to lang, and LC_ALL, LC_MESSAGES and LANGUAGE are unset, so that lang
// alone chooses the language of the messages.
inline ToolRun hy3(const QStringList& args, const QString& lang = QStringLiteral("C.UTF-8")) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), lang);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(K72_BINARY_DIR "/hy3"), args);
    ToolRun r;
    if (!p.waitForFinished(20000)) {
        ADD_FAILURE() << "hy3 did not run: " << p.errorString().toStdString();
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace toolrun
