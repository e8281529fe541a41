// SPDX-License-Identifier: GPL-3.0-or-later
// The hy3 tool's output files: all or none, only over regular files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "outfiles.h"

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QDir& dir) {
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(Hy3OutputFiles, WritesAllOrNoneAndOnlyOverRegularFiles) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    const QString old = dir.filePath("old.hy3"), fifo = dir.filePath("pipe"), folder = dir.filePath("folder");
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(old).constData(), 0640), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(dir.mkdir("folder"));
    // A null device of the test's own where it may make one (as root, a writer that went
    // over device nodes would replace the system's /dev/null); elsewhere the system's, which
    // a writer without root's rights cannot replace.
    QString device = dir.filePath("null");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        device = QStringLiteral("/dev/null");
    const QStringList before = entries(dir);

    const struct {
        const char* what;
        QString refused;  // the target that is not a regular file
    } bad[] = {{"a FIFO", fifo}, {"a folder", folder}, {"a device node", device}};
    for (const auto& c : bad) {
        QString error;
        EXPECT_FALSE(
            hy3::output::writeFiles({{dir.filePath("new.hy3"), "new"}, {old, "replaced"}, {c.refused, "x"}}, &error))
            << c.what;
        EXPECT_TRUE(error.contains(c.refused) && error.contains("not a regular file"))
            << c.what << ": " << qPrintable(error);
        EXPECT_EQ(entries(dir), before) << c.what << ": a file was written or a temporary one left";
        EXPECT_EQ(contents(old), "old") << c.what;
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(device).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    QString error;
    ASSERT_TRUE(hy3::output::writeFiles({{dir.filePath("new.hy3"), "new"}, {old, "replaced"}}, &error))
        << qPrintable(error);
    EXPECT_EQ(contents(dir.filePath("new.hy3")), "new");
    EXPECT_EQ(contents(old), "replaced");
    ASSERT_EQ(::stat(QFile::encodeName(old).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its mode";
    EXPECT_EQ(entries(dir).size(), before.size() + 1) << "no temporary file left";
}
