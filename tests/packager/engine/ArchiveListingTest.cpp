// Verbose listing lines into members and their descriptions.
#include "packager/engine/ArchiveListing.h"

#include <gtest/gtest.h>

using namespace crateon;

// The run of blanks before the size only separates columns, while the blank after the time
// column's name start belongs to the name.
TEST(ParseVerboseLine, WorkedLineWithBlanksInNameAndFixedLabelWidths) {
    const ListedMember m =
        parseVerboseLine(u"-rw-r--r-- 500/1            512 2010-05-01 10:20 ./usr8/my file.txt");
    EXPECT_EQ(m.name, QStringLiteral("./usr8/my file.txt"));
    EXPECT_FALSE(m.folder);
    const QStringList lines = m.description.split(QChar(13));
    ASSERT_EQ(lines.size(), 4);
    // Values at characters 23, 20, 18 and 15 (1-based).
    EXPECT_EQ(lines[0], QStringLiteral("Size:                 512 bytes"));
    // mid counts from 0, so mid(22) starts at character 23.
    EXPECT_EQ(lines[0].mid(22), QStringLiteral("512 bytes"));
    EXPECT_EQ(lines[1].mid(19), QStringLiteral("2010-05-01 10:20"));
    EXPECT_EQ(lines[2].mid(17), QStringLiteral("-rw-r--r--"));
    EXPECT_EQ(lines[3].mid(14), QStringLiteral("500/1"));
    // "Modified:" has 9 characters and 10 blanks follow, which puts the value at offset 19.
    EXPECT_EQ(lines[1].left(19), QStringLiteral("Modified:          "));
    EXPECT_EQ(lines[2].left(17), QStringLiteral("Permissions:     "));
    EXPECT_EQ(lines[3].left(14), QStringLiteral("Owner/Group:  "));
}

// The first letter of the mode decides how the name is read: "l" splits at " -> ", "h" at " link
// to ", and "d" marks a folder.
TEST(ParseVerboseLine, LinksFoldersAndEscapes) {
    const ListedMember link = parseVerboseLine(u"lrwxrwxrwx 0/0 0 2020-01-02 03:04 ./lib/libx.so -> libx.so.1");
    EXPECT_EQ(link.name, QStringLiteral("./lib/libx.so"));
    EXPECT_EQ(link.linkTarget, QStringLiteral("libx.so.1"));
    const QStringList lines = link.description.split(QChar(13));
    // A symbolic link adds a fifth line to the usual four.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], QStringLiteral("Shortcut:          libx.so.1"));

    // name drops the closing slash, while listedName keeps the member as the listing spelled it.
    const ListedMember dir = parseVerboseLine(u"drwxr-xr-x 500/1 0 2010-05-01 10:20 ./usr8/");
    EXPECT_TRUE(dir.folder);
    EXPECT_EQ(dir.name, QStringLiteral("./usr8"));
    EXPECT_EQ(dir.listedName, QStringLiteral("./usr8/"));

    // " -> " inside a plain file's name is part of the name.
    const ListedMember plain = parseVerboseLine(u"-rw-r--r-- 0/0 3 2020-01-02 03:04 a -> b");
    EXPECT_EQ(plain.name, QStringLiteral("a -> b"));
    EXPECT_TRUE(plain.linkTarget.isEmpty());

    const ListedMember hard = parseVerboseLine(u"hrw-r--r-- 0/0 0 2020-01-02 03:04 x link to ../y");
    EXPECT_EQ(hard.name, QStringLiteral("x"));
    EXPECT_EQ(hard.hardLinkTarget, QStringLiteral("../y"));

    // After C++ escaping the input holds a doubled backslash, \n and two octal bytes. \303\251 is
    // 0xC3 0xA9, which must be decoded together as UTF-8 to give U+00E9.
    EXPECT_EQ(unescapeTarName(u"a\\\\b\\nc\\303\\251"), QStringLiteral("a\\b\nc\u00e9"));
}

// The size arrives as text with its line end, which must not reach the description.
TEST(PackageSize, LineFeedsRemoved) {
    EXPECT_EQ(packageSizeDescription(QStringLiteral("512\n")), QStringLiteral("Package Size: 512 bytes"));
}
