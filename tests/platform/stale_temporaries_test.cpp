/*
 * Tests the rule for naming temporaries and the removal of stale ones. IsTemporaryOf is checked
 * against a table of names, using an own-name predicate that accepts only "set.dll". By that
 * table, a temporary is an own name, a dot and exactly six ASCII letters. StaleTemporariesTest
 * writes files with back-dated modification times into a temporary folder. It then calls
 * RemoveStaleTemporaries with a cutoff relative to a fixed now_ and checks both the count it
 * returns and the names left behind.
 */
#include "platform/stale_temporaries.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The own-name predicate compares exactly and is case-sensitive, so "Set.dll.AbCdEf" fails because
// of its own name, not its suffix.
bool isSetDll(const QString& name)
{
    return name == QStringLiteral("set.dll");
}

// PrintTo makes gtest label each parameter by its file name instead of dumping the struct's bytes.
struct NameCase {
    const char* fileName;
    bool temporary;
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.fileName; }
};

class TemporaryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(TemporaryNameTest, IsTheOwnNameADotAndSixLetters)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(IsTemporaryOf(QString::fromUtf8(c.fileName), isSetDll), c.temporary) << c.fileName;
}

// The suffix must be exactly six letters after a dot: five or seven letters, a digit, a hyphen or
// an accented letter all fail. "set.dll.AbCdEf.AbCdEf" fails because the part before the last
// suffix is itself a temporary, not the own name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemporaryNameTest,
    ::testing::Values(NameCase{"set.dll.AbCdEf", true}, NameCase{"set.dll.zzzzzz", true},
                      NameCase{"set.dll", false}, NameCase{"set.dll.AbCdE", false},
                      NameCase{"set.dll.AbCdEfG", false}, NameCase{"set.dll.AbC1Ef", false},
                      NameCase{"set.dll.AbC-Ef", false}, NameCase{"set.dll.AbCdÉf", false},
                      NameCase{"set.dllxAbCdEf", false}, NameCase{"Set.dll.AbCdEf", false},
                      NameCase{"other.dll.AbCdEf", false}, NameCase{"set.dll.AbCdEf.AbCdEf", false},
                      NameCase{".AbCdEf", false}, NameCase{"AbCdEf", false}));

// A folder of files, each made `ageSeconds` before the moment the tests use.
class StaleTemporariesTest : public ::testing::Test {
protected:
    // setFileTime needs an open file, so the file is written first and then reopened read-write to
    // back-date it.
    void make(const QString& name, int ageSeconds) const
    {
        folder_.write(name, QByteArray("written in part"));
        QFile file(folder_.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Ages are taken from now_ rather than the clock, so the one-minute cutoff does not drift
        // however long the writes take.
        ASSERT_TRUE(file.setFileTime(now_.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    int removeOlderThanAMinute() const
    {
        // The cutoff is now_ minus 60 s. A file from 3600 s ago is before it; the one from 10 s
        // ago is not.
        return RemoveStaleTemporaries(folder_.path(), isSetDll, now_.addSecs(-60));
    }
    QStringList remaining(const QString& under = {}) const
    {
        // Hidden and System are listed too, so a leftover with such attributes still shows up.
        // Only files are listed, so the "inner" folder itself never appears.
        QStringList names =
            QDir(folder_.file(under)).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

    TempFolder folder_;
    const QDateTime now_ = QDateTime::currentDateTime();
};

TEST_F(StaleTemporariesTest, RemovesOnlyOldTemporariesOfOwnNames)
{
    make(QStringLiteral("set.dll"), 3600);
    make(QStringLiteral("set.dll.OldOne"), 3600);
    make(QStringLiteral("set.dll.Oldest"), 86400 * 400);
    make(QStringLiteral("set.dll.NewOne"), 10);  // another copy may be writing it
    make(QStringLiteral("set.dll.Ab1234"), 3600);
    make(QStringLiteral("notes.txt.AbCdEf"), 3600);
    make(QStringLiteral("inner/set.dll.AbCdEf"), 3600);

    // Only OldOne and Oldest go. set.dll is no temporary, NewOne is 10 s old, Ab1234 has digits,
    // notes.txt is not an own name, and inner/ shows the search does not descend into subfolders.
    EXPECT_EQ(removeOlderThanAMinute(), 2);
    EXPECT_EQ(remaining(), (QStringList{QStringLiteral("notes.txt.AbCdEf"), QStringLiteral("set.dll"),
                                        QStringLiteral("set.dll.Ab1234"), QStringLiteral("set.dll.NewOne")}));
    EXPECT_EQ(remaining(QStringLiteral("inner")), QStringList{QStringLiteral("set.dll.AbCdEf")});
}

TEST_F(StaleTemporariesTest, LeavesFoldersAndLinksOfATemporaryName)
{
    make(QStringLiteral("target"), 3600);
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("set.dll.Folder")));
    // The link points at an hour-old file, so only the entry's kind can keep it from being
    // removed.
    ASSERT_TRUE(QFile::link(folder_.file(QStringLiteral("target")), folder_.file(QStringLiteral("set.dll.Linked"))));

    // Zero: a folder and a link named like temporaries are both skipped, and "target" is not an
    // own name.
    EXPECT_EQ(removeOlderThanAMinute(), 0);
    EXPECT_TRUE(QFileInfo(folder_.file(QStringLiteral("set.dll.Folder"))).isDir());
    EXPECT_TRUE(QFileInfo(folder_.file(QStringLiteral("set.dll.Linked"))).isSymLink());
    EXPECT_TRUE(QFile::exists(folder_.file(QStringLiteral("target"))));
}

TEST_F(StaleTemporariesTest, AnUnnamedFolderIsNotTheWorkingFolder)
{
    make(QStringLiteral("set.dll.AbCdEf"), 3600);
    const QString working = QDir::currentPath();
    // The old temporary sits in the working folder and the cutoff is now_ itself, so resolving an
    // empty path to "." would remove it.
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const int removed = RemoveStaleTemporaries(QString(), isSetDll, now_);
    // The working folder is restored before any check, so later tests run where they started.
    QDir::setCurrent(working);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(remaining(), QStringList{QStringLiteral("set.dll.AbCdEf")});
}

} // namespace
