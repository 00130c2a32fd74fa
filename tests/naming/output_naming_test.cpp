/*
 * Tests the functions that choose where a crop or shot is saved. ComposeOutputPath takes a
 * NamingInputs, which holds the mode, the folder, the extension and the text each mode uses, and
 * returns a path in that folder. It searches the real contents of a TempFolder for the first free
 * name. Numbered modes count up from four digits. Cell and time-stamp names add an em-dash suffix
 * on a clash, and source-named crops read a crop-sources record so that crops of different sources
 * with one base do not replace each other. The helpers for safe names, base names, time stamps,
 * scheme labels, the prompt file and suffix matching are checked on their own.
 */
#include "naming/crop_sources.h"
#include "naming/output_naming.h"
#include "platform/ini_file.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Pads to four digits, so numbered(7) gives "0007.jpg". Padding never truncates, so 10000 stays
// five digits.
QString numbered(int n, const QString& ext = QStringLiteral(".jpg"))
{
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + ext;
}

QStringList numberedRange(int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << numbered(n);
    return names;
}

// The files are written empty; only their names matter to the search.
void createFiles(const TempFolder& folder, const QStringList& names)
{
    for (const QString& name : names)
        folder.write(name, {});
}

// Sets the extension to .jpg and leaves every other field default-constructed, so each test sets
// what its mode reads.
NamingInputs inputsFor(NamingMode mode, const QString& folder)
{
    NamingInputs in;
    in.mode = mode;
    in.folder = folder;
    in.extension = QStringLiteral(".jpg");
    return in;
}

// One search scenario: the mode, the text that mode reads, and the folder's files and sub-folders
// before the call.
struct SearchCase {
    const char* what;
    NamingMode mode;
    QString text; // the prefix, the selected cell or the source name, as the mode takes it
    QString extension;
    QStringList files;   // already in the folder
    QStringList folders; // sub-folders already in the folder
    QString expected;    // the file name in the folder
};

TEST(OutputNaming, SearchesTheFolderForTheFirstFreeName)
{
    const QString jpg = QStringLiteral(".jpg");
    const QString zhang = QStringLiteral("张三");
    // Expected names show the extension lower-cased (".JPG" gives "0001.jpg"). A sub-folder takes
    // a number like a file does, and a file with another extension does not. An empty prefix
    // numbers like Sequence. A cell that is empty, or that turns empty once cleaned (only dots or
    // spaces), also falls back to numbering. A source name with no record replaces an existing
    // file of that name rather than adding a suffix.
    const QList<SearchCase> cases = {
        {"sequence, empty folder", NamingMode::Sequence, {}, jpg, {}, {}, numbered(1)},
        {"sequence after 0001-0009", NamingMode::Sequence, {}, jpg, numberedRange(1, 9), {}, numbered(10)},
        {"sequence fills a gap", NamingMode::Sequence, {}, jpg, {numbered(1), numbered(3)}, {}, numbered(2)},
        {"a folder takes a number", NamingMode::Sequence, {}, jpg, {}, {numbered(1)}, numbered(2)},
        {"another extension is free", NamingMode::Sequence, {}, QStringLiteral(".JPG"),
         {numbered(1, QStringLiteral(".png"))}, {}, numbered(1)},
        {"prefix after XXX0001", NamingMode::CustomPrefix, QStringLiteral("XXX"), jpg,
         {QStringLiteral("XXX0001.jpg")}, {}, QStringLiteral("XXX0002.jpg")},
        {"prefix, only a png there", NamingMode::CustomPrefix, QStringLiteral("XXX"), QStringLiteral(".JPG"),
         {QStringLiteral("XXX0001.png")}, {}, QStringLiteral("XXX0001.jpg")},
        {"prefix ignores other prefixes", NamingMode::CustomPrefix, QStringLiteral("XXX"), jpg,
         {numbered(1), QStringLiteral("YYY0001.jpg")}, {}, QStringLiteral("XXX0001.jpg")},
        {"empty prefix", NamingMode::CustomPrefix, {}, jpg, {numbered(1)}, {}, numbered(2)},
        {"cell name free", NamingMode::SpreadsheetCell, zhang, jpg, {}, {}, QStringLiteral("张三.jpg")},
        {"cell name taken", NamingMode::SpreadsheetCell, zhang, jpg, {QStringLiteral("张三.jpg")}, {},
         QStringLiteral("张三—1.jpg")},
        {"cell name and —1 taken", NamingMode::SpreadsheetCell, zhang, QStringLiteral(".Jpg"),
         {QStringLiteral("张三.jpg"), QStringLiteral("张三—1.jpg")}, {}, QStringLiteral("张三—2.jpg")},
        {"cell name taken by a folder", NamingMode::SpreadsheetCell, zhang, jpg, {},
         {QStringLiteral("张三.jpg")}, QStringLiteral("张三—1.jpg")},
        {"empty cell", NamingMode::SpreadsheetCell, {}, jpg, {numbered(1)}, {}, numbered(2)},
        {"cell of dots", NamingMode::SpreadsheetCell, QStringLiteral(".."), jpg, {}, {}, numbered(1)},
        {"cell of spaces", NamingMode::SpreadsheetCell, QStringLiteral("   "), jpg, {}, {}, numbered(1)},
        {"source name", NamingMode::SameAsSource, QStringLiteral("my.photo.JPG"), QStringLiteral(".JPG"), {},
         {}, QStringLiteral("my.photo.jpg")},
        {"source name replaces", NamingMode::SameAsSource, QStringLiteral("my.photo.JPG"), jpg,
         {QStringLiteral("my.photo.jpg")}, {}, QStringLiteral("my.photo.jpg")},
        {"source without extension", NamingMode::SameAsSource, QStringLiteral("readme"), QStringLiteral(".PNG"),
         {}, {}, QStringLiteral("readme.png")},
        {"source with empty base", NamingMode::SameAsSource, QStringLiteral(".jpg"), jpg, {numbered(1)}, {},
         numbered(2)},
    };
    // Each case gets a fresh folder, so cases do not see each other's files.
    for (const SearchCase& c : cases) {
        TempFolder folder;
        createFiles(folder, c.files);
        for (const QString& name : c.folders)
            ASSERT_TRUE(QDir(folder.path()).mkdir(name)) << c.what;
        NamingInputs in = inputsFor(c.mode, folder.path());
        in.extension = c.extension;
        // Only the field matching the mode is filled, so a mode that read another field would see
        // empty text and fail its case.
        in.customPrefix = c.mode == NamingMode::CustomPrefix ? c.text : QString();
        in.selectedName = c.mode == NamingMode::SpreadsheetCell ? c.text : QString();
        in.sourceName = c.mode == NamingMode::SameAsSource ? c.text : QString();
        EXPECT_EQ(ComposeOutputPath(in), folder.file(c.expected)) << c.what;
    }
}

// A folder that is not given from the root would be the working folder's:
// no name is made there, whatever the mode.
TEST(OutputNaming, AnEmptyOrRelativeFolderGivesNoPath)
{
    const QString relative = QStringLiteral("照片输出");
    // An empty folder, a bare name, "." and a nested relative path all yield an empty result in
    // every mode listed.
    for (const QString& folder : {QString(), relative, QStringLiteral("."), QStringLiteral("a/b")}) {
        for (NamingMode mode : {NamingMode::SameAsSource, NamingMode::TimeStamp, NamingMode::Sequence,
                                NamingMode::CustomPrefix, NamingMode::SpreadsheetCell}) {
            NamingInputs in = inputsFor(mode, folder);
            in.customPrefix = QStringLiteral("XXX");
            in.selectedName = QStringLiteral("张三");
            in.sourceName = QStringLiteral("a.jpg");
            in.now = QDateTime(QDate(2022, 1, 10), QTime(11, 45, 23));
            EXPECT_EQ(ComposeOutputPath(in), QString()) << folder.toStdString() << " " << int(mode);
        }
    }
    // The crop waiting for its name is kept only where the settings are.
    NamingInputs prompt = inputsFor(NamingMode::PromptEachTime, QString());
    // With no settings folder the prompt's temporary path is empty, and so is the composed path.
    prompt.temporaryFile = PromptTemporaryPath(QString(), QStringLiteral(".jpg"));
    EXPECT_EQ(ComposeOutputPath(prompt), QString());
}

TEST(OutputNaming, AfterTheFourDigitNumbersTheSequenceGoesOnToFive)
{
    TempFolder folder;
    // After 0001 through 9999 the next name is 10000. With 10000 present the search goes on to
    // 10001, so it does not stop at five digits either.
    createFiles(folder, numberedRange(1, 9999));
    EXPECT_EQ(ComposeOutputPath(inputsFor(NamingMode::Sequence, folder.path())),
              folder.file(QStringLiteral("10000.jpg")));
    folder.write(QStringLiteral("10000.jpg"), {});
    EXPECT_EQ(FirstFreeNumberedPath(folder.path(), {}, QStringLiteral(".jpg")),
              folder.file(QStringLiteral("10001.jpg")));
}

TEST(OutputNaming, TimeStampTextHasNoLeadingZeros)
{
    const struct {
        QDateTime when;
        const char* expected;
    } cases[] = {
        {QDateTime(QDate(2023, 12, 5), QTime(9, 7, 3)), "2023-12-5 9-7-3"},
        {QDateTime(QDate(2022, 1, 10), QTime(11, 45, 23)), "2022-1-10 11-45-23"},
        {QDateTime(QDate(2024, 2, 29), QTime(0, 0, 0)), "2024-2-29 0-0-0"},
        {QDateTime(QDate(2024, 10, 31), QTime(23, 59, 59)), "2024-10-31 23-59-59"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeStampText(c.when), QString::fromUtf8(c.expected));
}

TEST(OutputNaming, TwoSavesInOneSecondKeepBothFiles)
{
    TempFolder folder;
    NamingInputs in = inputsFor(NamingMode::TimeStamp, folder.path());
    in.extension = QStringLiteral(".PNG");
    in.now = QDateTime(QDate(2022, 1, 10), QTime(11, 45, 23));
    // The second call in the same second adds "—1", and the upper-case ".PNG" becomes ".png". The
    // first file is left holding its own contents.
    const QString first = ComposeOutputPath(in);
    EXPECT_EQ(first, folder.file(QStringLiteral("2022-1-10 11-45-23.png")));
    folder.write(QFileInfo(first).fileName(), "first");
    const QString second = ComposeOutputPath(in);
    EXPECT_EQ(second, folder.file(QStringLiteral("2022-1-10 11-45-23—1.png")));
    folder.write(QFileInfo(second).fileName(), "second");
    EXPECT_EQ(folder.read(QStringLiteral("2022-1-10 11-45-23.png")), "first");
}

TEST(OutputNaming, SourcesThatDifferOnlyBeforeTheLastDotGetDifferentNames)
{
    TempFolder folder;
    NamingInputs in = inputsFor(NamingMode::SameAsSource, folder.path());
    // The base keeps everything before the last dot, so "2023" and "2024" stay in the names and
    // the two sources do not collide.
    in.sourceName = QStringLiteral("张三.2023.jpg");
    const QString a = ComposeOutputPath(in);
    in.sourceName = QStringLiteral("张三.2024.jpg");
    const QString b = ComposeOutputPath(in);
    EXPECT_EQ(a, folder.file(QStringLiteral("张三.2023.jpg")));
    EXPECT_EQ(b, folder.file(QStringLiteral("张三.2024.jpg")));
}

// Crops named as their source, one after the other, with the record the
// batch save keeps: which file each crop goes to.
TEST(OutputNaming, ASourceNamedCropNeverReplacesAnotherSourcesCrop)
{
    const struct {
        const char* what;
        QStringList crops;    // source file names, cropped in this order
        QStringList expected; // the file each crop goes to
    } cases[] = {
        {"a.jpg then a.png", {"a.jpg", "a.png"}, {"a.jpg", "a—1.jpg"}},
        {"a.JPG then a.jpeg", {"a.JPG", "a.jpeg"}, {"a.jpg", "a—1.jpg"}},
        {"each re-cropped", {"a.jpg", "a.png", "a.png", "a.jpg"}, {"a.jpg", "a—1.jpg", "a—1.jpg", "a.jpg"}},
        {"three of one base", {"a.png", "a.bmp", "a.jpg", "a.bmp"}, {"a.jpg", "a—1.jpg", "a—2.jpg", "a—1.jpg"}},
        {"another base", {"a.jpg", "b.png"}, {"a.jpg", "b.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder sources;
        TempFolder out;
        TempFolder settings;
        // The record lives in the settings folder, apart from the outputs.
        const QString record = CropSourcesPath(settings.path());
        for (qsizetype i = 0; i < c.crops.size(); ++i) {
            NamingInputs in = inputsFor(NamingMode::SameAsSource, out.path());
            in.sourceName = c.crops[i];
            in.sourcePath = sources.file(c.crops[i]);
            // The record is read again before each crop, so every compose sees all the earlier
            // crops' sources.
            in.cropSources = ReadCropSources(record);
            const QString path = ComposeOutputPath(in);
            EXPECT_EQ(path, out.file(c.expected[i])) << i;
            out.write(QFileInfo(path).fileName(), c.crops[i].toUtf8());
            ASSERT_TRUE(RecordCropSource(record, path, in.sourcePath));
        }
        // Every crop holds the source that went there last.
        for (qsizetype i = 0; i < c.crops.size(); ++i) {
            // Only the last crop written to a given file is checked, since an earlier one there
            // was replaced.
            if (c.expected.lastIndexOf(c.expected[i]) == i) {
                EXPECT_EQ(out.read(c.expected[i]), c.crops[i].toUtf8()) << c.expected[i].toStdString();
            }
        }
    }
}

TEST(CropSources, ACropThatIsGoneGivesItsRecordToTheNextNewOne)
{
    TempFolder out;
    TempFolder settings;
    const QString record = CropSourcesPath(settings.path());
    // Each crop writes an output file and then records its source under that output's
    // RecordedPath.
    const auto crop = [&](const char* name, const char* source) {
        out.write(QString::fromUtf8(name), "x");
        ASSERT_TRUE(RecordCropSource(record, out.file(QString::fromUtf8(name)), QString::fromUtf8(source)));
    };
    crop("a.jpg", "/src/a.jpg");
    crop("b.jpg", "/src/b.jpg");
    // Cropping a.jpg again from another source replaces its entry rather than adding one.
    crop("a.jpg", "/other/a.png"); // the same crop, made again from another source
    QHash<QString, QString> expected{{RecordedPath(out.file(QStringLiteral("a.jpg"))), QStringLiteral("/other/a.png")},
                                     {RecordedPath(out.file(QStringLiteral("b.jpg"))), QStringLiteral("/src/b.jpg")}};
    EXPECT_EQ(ReadCropSources(record), expected);

    // Once a.jpg is deleted, its entry drops out of the read record, and the next new crop reuses
    // its section, so the key still occurs exactly twice.
    ASSERT_TRUE(QFile::remove(out.file(QStringLiteral("a.jpg"))));
    crop("c.jpg", "/src/c.jpg");
    expected.remove(RecordedPath(out.file(QStringLiteral("a.jpg"))));
    expected.insert(RecordedPath(out.file(QStringLiteral("c.jpg"))), QStringLiteral("/src/c.jpg"));
    EXPECT_EQ(ReadCropSources(record), expected);
    // Two records, in two sections: the gone crop's section was taken again.
    EXPECT_EQ(ReadIniText(record).count(QStringLiteral("截图=")), 2);
}

TEST(OutputNaming, HostileNamesStayInsideTheFolder)
{
    // Names with path separators, parent references, drive paths, control characters and
    // characters a file name may not hold.
    const QStringList hostile = {
        QStringLiteral("/"),           QStringLiteral(".."),         QStringLiteral(":"),
        QStringLiteral("a/../../x"),   QStringLiteral("../../etc/passwd"), QStringLiteral("C:\\Windows\\x"),
        QStringLiteral("a\tb\nc\rd"),  QStringLiteral("x\x7Fy"),     QStringLiteral("a*?\"<>|b"),
        QStringLiteral("/abs/path"),
    };
    const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    TempFolder folder;
    const QString absoluteFolder = QFileInfo(folder.path()).absoluteFilePath();
    // For each mode that takes text from outside, the result must sit directly in the folder and
    // end in ".jpg" with something before it. It must also hold no forbidden or control character.
    for (NamingMode mode : {NamingMode::SameAsSource, NamingMode::CustomPrefix, NamingMode::SpreadsheetCell}) {
        for (const QString& name : hostile) {
            NamingInputs in = inputsFor(mode, folder.path());
            in.customPrefix = name;
            in.selectedName = name;
            in.sourceName = name + QStringLiteral(".jpg");
            const QString path = ComposeOutputPath(in);
            const QFileInfo info(path);
            EXPECT_EQ(info.absolutePath(), absoluteFolder) << name.toStdString();
            const QString fileName = info.fileName();
            EXPECT_TRUE(fileName.endsWith(QStringLiteral(".jpg"))) << path.toStdString();
            EXPECT_GT(fileName.size(), 4) << path.toStdString();
            for (QChar c : fileName) {
                EXPECT_FALSE(forbidden.contains(c)) << path.toStdString();
                EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() != 0x7F) << path.toStdString();
            }
        }
    }
}

TEST(OutputNaming, SafeFileNameKeepsWhatAFileNameMayHold)
{
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {QStringLiteral("张三"), QStringLiteral("张三")},
        {QStringLiteral("  李四 "), QStringLiteral("  李四 ")},
        {QStringLiteral("a/b\\c:d*e?f\"g<h>i|j"), QStringLiteral("a_b_c_d_e_f_g_h_i_j")},
        {QStringLiteral("x\x01y\x1Fz\x7F"), QStringLiteral("x_y_z_")},
        {QStringLiteral("."), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("..."), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("..a"), QStringLiteral("..a")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileName(c.name), c.expected) << c.name.toStdString();
}

TEST(OutputNaming, SourceBaseNameDropsOnlyTheLastExtension)
{
    const struct {
        const char* source;
        // Only the last extension goes, and the rest is cleaned by SafeFileName: "a:b.bmp" gives
        // "a_b". "...jpg" leaves "..", which cleaning empties.
        const char* expected;
    } cases[] = {
        {"my.photo.JPG", "my.photo"}, {"readme", "readme"}, {".jpg", ""},
        {"张三.png", "张三"},         {"a:b.bmp", "a_b"},   {"...jpg", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourceBaseName(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected)) << c.source;
}

TEST(OutputNaming, SchemeLabelsGiveTheirModes)
{
    // The batch list holds six schemes in this order, and the fast list is the same list without
    // SameAsSource.
    const QList<NamingMode> batch = {NamingMode::SameAsSource, NamingMode::TimeStamp,
                                     NamingMode::Sequence,     NamingMode::CustomPrefix,
                                     NamingMode::PromptEachTime, NamingMode::SpreadsheetCell};
    const QList<NamingMode> fast = batch.mid(1);
    ASSERT_EQ(BatchNamingSchemes().size(), batch.size());
    ASSERT_EQ(FastNamingSchemes().size(), fast.size());
    for (qsizetype i = 0; i < batch.size(); ++i)
        EXPECT_EQ(BatchNamingModeOf(BatchNamingSchemes()[i]), batch[i]) << i;
    for (qsizetype i = 0; i < fast.size(); ++i)
        EXPECT_EQ(FastNamingModeOf(FastNamingSchemes()[i]), fast[i]) << i;
    // An unknown label maps to the first mode of its list.
    EXPECT_EQ(BatchNamingModeOf(QStringLiteral("其他")), NamingMode::SameAsSource);
    EXPECT_EQ(FastNamingModeOf(QStringLiteral("其他")), NamingMode::TimeStamp);
    // The whole label counts: the batch list's sequence label (截图, not 拍照)
    // is not a fast-capture label.
    EXPECT_EQ(FastNamingModeOf(BatchNamingSchemes()[2]), NamingMode::TimeStamp);
}

TEST(OutputNaming, PromptEachTimeWritesTheTemporaryFile)
{
    TempFolder settings;
    // The temporary file sits in the settings folder with its extension lower-cased, and
    // PromptEachTime returns it whatever the output folder is.
    const QString temporary = PromptTemporaryPath(settings.path(), QStringLiteral(".JPG"));
    EXPECT_EQ(temporary, settings.file(QStringLiteral("临时C.jpg")));
    TempFolder out;
    NamingInputs in = inputsFor(NamingMode::PromptEachTime, out.path());
    in.temporaryFile = temporary;
    EXPECT_EQ(ComposeOutputPath(in), temporary);
}

} // namespace

// A run's record names its outputs; only the names the suffixed search
// writes are a base's own.
TEST(OutputNaming, SuffixedNamesAreTheOnesTheSearchWrites)
{
    const struct {
        const char* name;
        bool ofBase;
    } names[] = {
        {"王芳.jpg", true},  {"王芳—1.jpg", true},   {"王芳—12.jpg", true}, {"王芳—0.jpg", false},
        {"王芳—01.jpg", false}, {"王芳—.jpg", false}, {"王芳-1.jpg", false}, {"王芳—1.png", false},
        {"王芳芳.jpg", false}, {"王芳—1a.jpg", false}, {"", false},          {"王芳—１.jpg", false},
    };
    for (const auto& n : names)
        EXPECT_EQ(IsSuffixedName(QString::fromUtf8(n.name), QStringLiteral("王芳"), QStringLiteral(".jpg")), n.ofBase)
            << n.name;
}
