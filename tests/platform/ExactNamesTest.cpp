// Names whose bytes are not valid UTF-8: which texts stand for such names,
// and the removal of folders that hold them.
#include "platform/ExactNames.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void makeFile(const QByteArray& path, const QByteArray& data = "x") {
    FILE* f = std::fopen(path.constData(), "wb");
    ASSERT_NE(f, nullptr) << path.constData();
    std::fwrite(data.constData(), 1, size_t(data.size()), f);
    std::fclose(f);
}

bool exists(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

const QString kBad = QString(QChar(0xFFFD));

} // namespace

// A text stands for bytes that are not text where the folder on its way
// holds such a name reading as that text; the name that spells the text
// itself (the twin alone) is that name.
TEST(ExactNames, ATextStandsForANameThatIsNotTextOnlyWhereOneIsThere) {
    const QString dir = pwtest::freshDir("exact-names");
    const QByteArray d = QFile::encodeName(dir);
    makeFile(d + "/n\xFF.txt");
    makeFile(d + "/n\xEF\xBF\xBD.txt");
    makeFile(d + "/t\xEF\xBF\xBD.txt"); // a twin alone
    ASSERT_EQ(::mkdir((d + "/o\xFF").constData(), 0755), 0);
    makeFile(d + "/o\xFF/x.txt");
    const struct {
        QString path;
        bool notText;
    } cases[] = {
        {dir + "/n" + kBad + ".txt", true},  {dir + "/o" + kBad + "/x.txt", true},      {dir + "/o" + kBad, true},
        {dir + "/t" + kBad + ".txt", false}, {dir + "/missing" + kBad + ".txt", false}, {dir + "/plain.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::pathIsNotText(c.path), c.notText) << qPrintable(c.path);
}

// A command-line argument is known by its bytes, whether or not a file of
// that name is there; one that is valid text is the name it spells.
TEST(ExactNames, AnArgumentIsKnownByItsBytes) {
    const QString dir = pwtest::freshDir("exact-arguments");
    const QByteArray d = QFile::encodeName(dir);
    makeFile(d + "/k\xEF\xBF\xBD.eet");
    makeFile(d + "/m\xFF.eet");
    const QStringList texts =
        platform::commandArguments(QList<QByteArray>{d + "/k\xFF.eet", d + "/m\xEF\xBF\xBD.eet", "-c"});
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], dir + "/k" + kBad + ".eet");
    EXPECT_TRUE(platform::pathIsNotText(texts[0]));  // only its twin is there
    EXPECT_FALSE(platform::pathIsNotText(texts[1])); // spelled exactly, beside m<FF>.eet
    EXPECT_EQ(texts[2], "-c");

    // Two arguments that read alike, the one whose bytes are that text first:
    // the text stands for the other one too, so it is not taken for text.
    const QStringList alike = platform::commandArguments(QList<QByteArray>{d + "/p\xEF\xBF\xBD.eet", d + "/p\xFF.eet"});
    ASSERT_EQ(alike.size(), 2);
    EXPECT_EQ(alike[0], alike[1]);
    EXPECT_TRUE(platform::pathIsNotText(alike[1]));
}

// The removal reaches every name by its bytes, opens folders without the
// owner's rights and never follows a link.
TEST(ExactNames, RemovalReachesEveryNameAndFollowsNoLink) {
    const QString dir = pwtest::freshDir("exact-removal");
    const QByteArray d = QFile::encodeName(dir);
    makeFile(d + "/outside.txt", "stays");
    const QByteArray tree = d + "/tree";
    ASSERT_EQ(::mkdir(tree.constData(), 0755), 0);
    ASSERT_EQ(::mkdir((tree + "/usr8").constData(), 0755), 0);
    makeFile(tree + "/usr8/u\xFF.txt");
    ASSERT_EQ(::mkdir((tree + "/f\xFE").constData(), 0755), 0);
    makeFile(tree + "/f\xFE/g\xC0\x80");
    ASSERT_EQ(::mkdir((tree + "/locked").constData(), 0755), 0);
    makeFile(tree + "/locked/in.txt");
    ASSERT_EQ(::chmod((tree + "/locked").constData(), 0), 0);
    ASSERT_EQ(::symlink((d + "/outside.txt").constData(), (tree + "/link\xFF").constData()), 0);
    ASSERT_EQ(::symlink(d.constData(), (tree + "/up").constData()), 0);

    QString error;
    EXPECT_TRUE(platform::removeTreeExactly(QFile::decodeName(tree), &error)) << qPrintable(error);
    EXPECT_FALSE(exists(tree));
    EXPECT_EQ(pwtest::readFile(dir + "/outside.txt"), QByteArray("stays"));
    EXPECT_TRUE(platform::removeTreeExactly(QFile::decodeName(tree))); // nothing there: no failure

    QString kept;
    {
        platform::TemporaryFolder t(dir + "/tmp-XXXXXX");
        ASSERT_TRUE(t.isValid());
        kept = t.path();
        makeFile(QFile::encodeName(kept) + "/n\xFF.txt");
    }
    EXPECT_FALSE(QFileInfo::exists(kept));
}

// A folder is emptied by its entries' bytes and stays; the temporary
// folder's base is /tmp when TMPDIR names no folder (never "/").
TEST(ExactNames, AFolderIsEmptiedByItsEntriesBytesAndTheTemporaryBaseIsAFolder) {
    const QString dir = pwtest::freshDir("exact-contents");
    const QByteArray d = QFile::encodeName(dir);
    makeFile(d + "/n\xFF.txt");
    makeFile(d + "/n\xEF\xBF\xBD.txt");
    ASSERT_EQ(::mkdir((d + "/f\xFE").constData(), 0755), 0);
    makeFile(d + "/f\xFE/g.txt");
    QString error;
    EXPECT_TRUE(platform::removeFolderContentsExactly(dir, &error)) << qPrintable(error);
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QDir(dir).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));

    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir + "/no-such-folder"));
    const QString missing = platform::temporaryFolderBase();
    qputenv("TMPDIR", QFile::encodeName(dir));
    const QString named = platform::temporaryFolderBase();
    qputenv("TMPDIR", tmpdir);
    EXPECT_EQ(missing, "/tmp");
    EXPECT_EQ(named, dir);
}
