// The program's includes keep to the layers that the README's layout table
// states, and the rule itself catches what it must.
#include "architecture/layer_rules.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns an empty string when the file cannot be opened. A missing README therefore gives an
// empty layer table, and the ASSERT in the first test reports that instead of every include
// passing against an empty rule.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Walks src/ and every folder under it for .h and .cpp files. Each path is stored relative to
// src/, such as "batch/batch_save.cpp", which is the form that WrongIncludes and WidgetIncludes
// compare folder names against. IDPHOTO_SOURCE_DIR is a string literal macro and is joined to
// "/src" at compile time.
QList<SourceFile> programFiles()
{
    const QString src = QStringLiteral(IDPHOTO_SOURCE_DIR "/src");
    QList<SourceFile> files;
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.append({QDir(src).relativeFilePath(path), readText(path)});
    }
    return files;
}

// A small table in the README's row form. It puts batch and camera on the same layer 5 so that the
// rule for a same-layer neighbour can be tested, and it leaves gaps (0, 1, 5, 7) so that only the
// order of the numbers matters.
const QString kTable = QStringLiteral(
    "| layer | folder | what |\n|---|---|---|\n"
    "| 0 | `src/platform/` | ground |\n| 1 | `src/imaging/` | pictures |\n"
    "| 5 | `src/batch/` | batch |\n| 5 | `src/camera/` | camera |\n| 7 | `src/app/` | top |\n");

TEST(Layers, TheReadmeStatesEveryFolderOfTheProgram)
{
    const QHash<QString, int> layers = ReadLayerTable(readText(QStringLiteral(IDPHOTO_SOURCE_DIR "/README.md")));
    ASSERT_FALSE(layers.isEmpty()) << "README.md has no layer table";
    // Each default is picked so that a missing key fails the check. A missing platform gives 99
    // and a missing imaging gives -1, and 99 < -1 is false.
    EXPECT_LT(layers.value(QStringLiteral("platform"), 99), layers.value(QStringLiteral("imaging"), -1));
    // The defaults differ (-1 and -2), so two missing folders cannot pass as equal layers.
    EXPECT_EQ(layers.value(QStringLiteral("batch"), -1), layers.value(QStringLiteral("camera"), -2));
    // The app folder must hold the highest layer in the table, which is taken as the largest value
    // in the hash.
    EXPECT_EQ(layers.value(QStringLiteral("app"), -1), *std::max_element(layers.begin(), layers.end()));
}

TEST(Layers, EveryIncludeGoesToItsOwnLayerOrBelow)
{
    const QHash<QString, int> layers = ReadLayerTable(readText(QStringLiteral(IDPHOTO_SOURCE_DIR "/README.md")));
    const QList<SourceFile> files = programFiles();
    // More than 100 files shows that IDPHOTO_SOURCE_DIR pointed at the real sources. Without this
    // check an empty list would make the next check pass vacuously.
    ASSERT_GT(files.size(), 100) << "the program's sources were not found";
    const QStringList wrong = WrongIncludes(layers, files);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST(Layers, TheRuleNamesEachIncludeThatGoesUpOrAcross)
{
    const QHash<QString, int> layers = ReadLayerTable(kTable);
    const QList<SourceFile> files = {
        {QStringLiteral("imaging/a.cpp"), QStringLiteral("#include \"platform/x.h\"\n#include \"imaging/y.h\"\n")},
        {QStringLiteral("imaging/b.h"), QStringLiteral("#pragma once\n  #  include \"app/main_window.h\"\n")},
        {QStringLiteral("batch/c.cpp"), QStringLiteral("#include \"camera/camera.h\"\n#include <QWidget>\n")},
        {QStringLiteral("camera/d.cpp"), QStringLiteral("#include \"batch/task_file.h\"\n")},
        {QStringLiteral("app/e.cpp"), QStringLiteral("#include \"batch/x.h\"\n#include \"camera/y.h\"\n")},
        {QStringLiteral("extra/f.cpp"), QStringLiteral("#include \"platform/x.h\"\n")},
        {QStringLiteral("main.cpp"), QStringLiteral("#include \"app/main_window.h\"\n")},
        {QStringLiteral("platform/g.cpp"), QStringLiteral("// #include \"app/x.h\" in a comment\n")},
    };
    // Trace of the expected list. imaging/a.cpp includes a lower layer and its own folder, so
    // nothing is reported. The spaced "  #  include" in b.h is still found, and it is reported
    // without its leading blanks. batch→camera and camera→batch are same-layer moves between
    // folders. The angle-bracket <QWidget> is not judged. app/e.cpp only goes down. extra/ is
    // unnamed, so it is reported. main.cpp sits in no folder. The include in platform/g.cpp only
    // appears inside a comment. Results keep the order of the files.
    EXPECT_EQ(WrongIncludes(layers, files),
              (QStringList{QStringLiteral("imaging/b.h: #  include \"app/main_window.h\""),
                           QStringLiteral("batch/c.cpp: #include \"camera/camera.h\""),
                           QStringLiteral("camera/d.cpp: #include \"batch/task_file.h\""),
                           QStringLiteral("extra/f.cpp: in a folder the layer table does not name")}));
}

// The names of Qt Widgets' headers ("QLabel", "qlabel.h", …), read from its
// include folder.
QStringList widgetHeaders()
{
    // Lists every file in Qt Widgets' include folder, such as "QLabel" and "qlabel.h". Any of
    // these names in an angle include counts as a widget header.
    return QDir(QStringLiteral(IDPHOTO_QT_WIDGETS_DIR)).entryList(QDir::Files);
}

TEST(Layers, TheFramingLayerReachesNoWidget)
{
    const QStringList headers = widgetHeaders();
    // Guards against a wrong IDPHOTO_QT_WIDGETS_DIR. With an empty header list, the following
    // check could never find anything.
    ASSERT_TRUE(headers.contains(QStringLiteral("QWidget"))) << "Qt Widgets' headers were not found";
    const QStringList wrong = WidgetIncludes(QStringLiteral("framing"), headers, programFiles());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

TEST(Layers, TheWidgetRuleFollowsTheProgramsOwnHeaders)
{
    const QStringList headers{QStringLiteral("QWidget"), QStringLiteral("QLabel")};
    const QList<SourceFile> files = {
        {QStringLiteral("framing/a.cpp"), QStringLiteral("#include \"framing/a.h\"\n#include <QImage>\n")},
        {QStringLiteral("framing/a.h"), QStringLiteral("#include \"workspace/panel.h\"\n")},
        {QStringLiteral("workspace/panel.h"), QStringLiteral("#include <QtWidgets/QLabel>\n")},
        {QStringLiteral("framing/b.cpp"), QStringLiteral("#include <QWidget>\n")},
        {QStringLiteral("framing/c.cpp"), QStringLiteral("#include \"framing/c.h\"\n#include \"state/s.h\"\n")},
        {QStringLiteral("framing/c.h"), QStringLiteral("#include \"framing/c.h\"\n#include <QRect>\n")},
        {QStringLiteral("state/s.h"), QStringLiteral("#include <QString>\n")},
        {QStringLiteral("workspace/d.cpp"), QStringLiteral("#include <QWidget>\n")},
    };
    // Trace. a.cpp reaches <QtWidgets/QLabel> through a.h and then workspace/panel.h, which lies
    // outside the folder, and the match uses the header's last path part, "QLabel". a.h is
    // reported on its own as well. b.cpp is direct. c.h includes itself without looping forever.
    // state/s.h reaches only <QString>. workspace/d.cpp is outside "framing", so it is not
    // reported.
    EXPECT_EQ(WidgetIncludes(QStringLiteral("framing"), headers, files),
              (QStringList{QStringLiteral("framing/a.cpp: framing/a.h -> workspace/panel.h -> <QtWidgets/QLabel>"),
                           QStringLiteral("framing/a.h: workspace/panel.h -> <QtWidgets/QLabel>"),
                           QStringLiteral("framing/b.cpp: <QWidget>")}));
}

TEST(Layers, ASubFolderKeepsItsParentsLayer)
{
    const QHash<QString, int> layers = ReadLayerTable(kTable);
    const QList<SourceFile> files = {
        {QStringLiteral("imaging/jpeg/a.cpp"), QStringLiteral("#include \"imaging/decode/b.h\"\n")},
        {QStringLiteral("imaging/face/c.cpp"), QStringLiteral("#include \"batch/deep/d.h\"\n")},
        {QStringLiteral("platform/sheet/e.cpp"), QStringLiteral("#include \"imaging/f.h\"\n")},
    };
    // Only the first path part decides the layer. imaging/jpeg and imaging/decode share layer 1,
    // so that include passes. imaging/face going to batch/deep (layer 5) and platform/sheet going
    // to imaging (layer 1) both go up.
    EXPECT_EQ(WrongIncludes(layers, files),
              (QStringList{QStringLiteral("imaging/face/c.cpp: #include \"batch/deep/d.h\""),
                           QStringLiteral("platform/sheet/e.cpp: #include \"imaging/f.h\"")}));
}

} // namespace
