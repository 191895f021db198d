// The masked name box: the literal prefix of form name and type prefix, the
// free part in upper case, 32 characters at most.
#include "HandlerFixture.h"

#include "designer/core/NameMask.h"

using namespace pw;
using namespace pwtest;

namespace {

class NameMaskTest : public HandlerTest {};

TEST_F(NameMaskTest, BackslashBeforeEveryCharacter) {
    EXPECT_EQ(AddBackSlashPrefix(QStringLiteral("abc")), QStringLiteral("\\a\\b\\c"));
    EXPECT_EQ(AddBackSlashPrefix(QString()), QString());
}

TEST_F(NameMaskTest, SevenCharacterPrefix) {
    // FORM1 and "_L": 7 characters, so 25 free ones.
    const MaskedName m = SetEditMask(QStringLiteral("FORM1_LABEL_9"), QStringLiteral("_L"));
    EXPECT_EQ(m.mask, QStringLiteral("\\F\\O\\R\\M\\1\\_\\L>") + QString(25, QLatin1Char('&')));
    EXPECT_EQ(m.tag, QStringLiteral("\\F\\O\\R\\M\\1\\_\\L"));
    EXPECT_EQ(m.text, QStringLiteral("FORM1_LABEL_9"));
    // A text that does not start with the prefix keeps only what follows its
    // first seven characters.
    EXPECT_EQ(SetEditMask(QStringLiteral("OTHERXXNAME"), QStringLiteral("_L")).text, QStringLiteral("FORM1_LNAME"));
}

} // namespace
