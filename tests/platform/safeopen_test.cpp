// SPDX-License-Identifier: GPL-3.0-or-later
// Opening input files without blocking: only a regular file, or a link to one, is opened;
// a FIFO, a device and a folder are refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/safeopen.h"

// Makes one entry of each kind in a temporary folder and puts every path through both functions.
// openRegularFile must give a readable file and no error, or an error and no file, while
// isMissingOrRegularFile also accepts a path that leads to nothing.
TEST(SafeOpen, OnlyRegularFilesAreOpened) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir dir(tmp.path());
    {
        // The block closes the file, so its bytes are on disk before they are read back.
        QFile f(dir.filePath("file"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bytes");
    }
    // Nobody holds the other end of this FIFO, so a plain blocking open for reading would hang the
    // test here instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(dir.mkdir("folder"));
    // The targets are relative, so they resolve within the temporary folder.
    ASSERT_EQ(::symlink("file", QFile::encodeName(dir.filePath("link-to-file")).constData()), 0);
    ASSERT_EQ(::symlink("fifo", QFile::encodeName(dir.filePath("link-to-fifo")).constData()), 0);
    ASSERT_EQ(::symlink("gone", QFile::encodeName(dir.filePath("dangling")).constData()), 0);

    const struct {
        QString path;
        bool opens;
        bool missingOrRegular;
    } cases[] = {
        {dir.filePath("file"), true, true},     {dir.filePath("link-to-file"), true, true},
        {dir.filePath("fifo"), false, false},   {dir.filePath("link-to-fifo"), false, false},
        {dir.filePath("folder"), false, false}, {QStringLiteral("/dev/zero"), false, false},
        {dir.filePath("missing"), false, true}, {dir.filePath("dangling"), false, true},
    };
    for (const auto& c : cases) {
        QFile file;
        QString error;
        EXPECT_EQ(platform::openRegularFile(c.path, &file, &error), c.opens) << qPrintable(c.path);
        EXPECT_EQ(error.isEmpty(), c.opens) << qPrintable(c.path) << ": " << qPrintable(error);
        if (c.opens) {
            EXPECT_EQ(file.readAll(), "bytes");
        }
        EXPECT_EQ(platform::isMissingOrRegularFile(c.path), c.missingOrRegular) << qPrintable(c.path);
    }
}
