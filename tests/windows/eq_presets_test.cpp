/*
 * Tests the EQ.xml presets format and the TEqPresetStore that reads and writes it: the built-in
 * list, the exact bytes EncodeEqPresets writes, which encodings and layouts DecodeEqPresets
 * accepts, how values are clamped, and how damage is reported while the presets that read whole
 * are kept. Damages builds broken files from the encoded built-ins, edited as text and re-encoded
 * with Utf16Le, each with the number of presets that must still decode. The store tests share a
 * fixture whose store points at EQ.xml in a subfolder of a temporary directory. They check saving,
 * overwriting, deleting and restoring, and that a damaged file is written over only through
 * ReplaceDamaged or WriteDefaults, which first keep a copy.
 */
#include "support/file_bytes.h"
#include "windows/eq_default_presets.h"
#include "windows/eq_preset_store.h"
#include "windows/eq_presets_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes FF FE and then each 16-bit unit low byte first, so "A" becomes 41 00. Characters outside
// the Basic Multilingual Plane pass through as their surrogate pairs.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QStringList Names(const std::vector<TEqPreset>& presets)
{
    QStringList names;
    for (const TEqPreset& p : presets) names << p.name;
    return names;
}

class EqPresetStore : public testing::Test {
protected:
    // A subfolder that does not exist yet, so the first List must create it.
    QString Path() const { return fDir.filePath(QStringLiteral("Ondarix/EQ.xml")); }
    QTemporaryDir fDir;
    // Declared after fDir so the directory exists before Path() is called to build the store.
    TEqPresetStore fStore{Path()};
};

// Covers both limits, ±100, as well as small values.
const TEqPositions kMine{-50, -15, 7, 0, 100, -100, 1, 2, 3, 4};

} // namespace

TEST(EqPresetsFile, BuiltInPresetsInOrderWithTheirValues)
{
    const auto& presets = DefaultEqPresets();
    // 19 built-ins, from "(Default)" with all zeros to "Techno".
    ASSERT_EQ(presets.size(), 19u);
    EXPECT_EQ(presets.front().name, QStringLiteral("(Default)"));
    EXPECT_EQ(presets.front().positions, TEqPositions{});
    EXPECT_EQ(presets.back().name, QStringLiteral("Techno"));
    const auto rock = std::find_if(presets.begin(), presets.end(), [](const TEqPreset& p) { return p.name == u"Rock"; });
    ASSERT_NE(rock, presets.end());
    EXPECT_EQ(rock->positions, (TEqPositions{-40, -30, 30, 40, 20, -20, -40, -40, -40, -40}));
    const auto ska = std::find_if(presets.begin(), presets.end(), [](const TEqPreset& p) { return p.name == u"Ska"; });
    EXPECT_EQ(ska->positions[9], 25) << "Ska rises again at the last band";
    EXPECT_TRUE(IsDefaultEqPresetName(QStringLiteral("Full Bass & Treble")));
    EXPECT_FALSE(IsDefaultEqPresetName(QStringLiteral("rock"))) << "names compare with their letter case";
    EXPECT_FALSE(IsDefaultEqPresetName(QStringLiteral("# Rock")));
}

TEST(EqPresetsFile, WrittenAsDeclaredUnicodeWithTheRootVersionAndTenBandsPerPreset)
{
    const QByteArray bytes = EncodeEqPresets({{QStringLiteral("Rock"), {-40, -30, 30, 40, 20, -20, -40, -40, -40, -40}}});
    // Declared encoding "unicode", CRLF line ends, tab indents, and exactly ten elements, eq0 to
    // eq9, in each preset.
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"unicode\"?>\r\n"
        "<Equalizer Version=\"3.0\">\r\n"
        "\t<Preset name=\"Rock\">\r\n"
        "\t\t<eq0>-40</eq0>\r\n\t\t<eq1>-30</eq1>\r\n\t\t<eq2>30</eq2>\r\n\t\t<eq3>40</eq3>\r\n\t\t<eq4>20</eq4>\r\n"
        "\t\t<eq5>-20</eq5>\r\n\t\t<eq6>-40</eq6>\r\n\t\t<eq7>-40</eq7>\r\n\t\t<eq8>-40</eq8>\r\n\t\t<eq9>-40</eq9>\r\n"
        "\t</Preset>\r\n"
        "</Equalizer>\r\n");
    EXPECT_EQ(bytes, Utf16Le(expected));
}

TEST(EqPresetsFile, WhatWeWriteLoadsBackAndWritesTheSameBytes)
{
    std::vector<TEqPreset> presets = DefaultEqPresets();
    // The names add XML special characters, a tab, Cyrillic, a euro sign and a newline; each must
    // decode to the same preset and encode to the same bytes.
    presets.push_back({QStringLiteral("# A & <b> \"q\" 'x'\tend"), kMine});
    presets.push_back({QStringLiteral("# Кириллица €"), {100, -100, 0, 0, 0, 0, 0, 0, 0, 1}});
    presets.push_back({QStringLiteral("# two\nlines"), {}});
    const QByteArray bytes = EncodeEqPresets(presets);
    const TEqPresetsDecoded decoded = DecodeEqPresets(bytes);
    EXPECT_TRUE(decoded.fault.isEmpty()) << decoded.fault.toStdString();
    EXPECT_EQ(decoded.presets, presets);
    EXPECT_EQ(EncodeEqPresets(decoded.presets), bytes);
}

TEST(EqPresetsFile, OtherEncodingsAndLayoutsLoad)
{
    // UTF-8 declared, bands out of order, spaces around -1, and extra elements that are ignored.
    const char* text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Equalizer Version=\"3.0\"><Preset name=\"Één\">"
                       "<eq9>9</eq9><eq1> -1 </eq1><eq0>0</eq0><eq2>2</eq2><eq3>3</eq3><eq4>4</eq4><eq5>5</eq5><eq6>6</eq6>"
                       "<eq7>7</eq7><eq8>8</eq8><note>ignored</note></Preset><Other/></Equalizer>";
    // Read both without and with a UTF-8 byte order mark.
    for (const QByteArray& bytes : {QByteArray(text), QByteArray("\xEF\xBB\xBF") + text}) {
        const TEqPresetsDecoded decoded = DecodeEqPresets(bytes);
        EXPECT_TRUE(decoded.fault.isEmpty()) << decoded.fault.toStdString();
        ASSERT_EQ(decoded.presets.size(), 1u);
        EXPECT_EQ(decoded.presets[0].name, QStringLiteral("Één"));
        EXPECT_EQ(decoded.presets[0].positions, (TEqPositions{0, -1, 2, 3, 4, 5, 6, 7, 8, 9})) << "bands are read by element name";
    }
}

TEST(EqPresetsFile, ValuesOutsideTheRangeAreClampedWithoutFault)
{
    // 150 clamps to 100 and -300 to -100 with no fault. 99999999999999 does not fit an integer, so
    // it counts as 0 and sets a fault.
    const QString text = QStringLiteral("<Equalizer Version=\"3.0\"><Preset name=\"x\"><eq0>150</eq0><eq1>-300</eq1><eq2>100</eq2>"
                                        "<eq3>-100</eq3><eq4>0</eq4><eq5>0</eq5><eq6>0</eq6><eq7>0</eq7><eq8>0</eq8>"
                                        "<eq9>99999999999999</eq9></Preset></Equalizer>");
    const TEqPresetsDecoded decoded = DecodeEqPresets(Utf16Le(text));
    ASSERT_EQ(decoded.presets.size(), 1u);
    EXPECT_EQ(decoded.presets[0].positions, (TEqPositions{100, -100, 100, -100, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(decoded.fault.isEmpty()) << "a number too large for an integer is not a whole number we can use";
}

namespace {

// The file of the built-in presets as we write it, as text.
QString SoundText()
{
    const QByteArray bytes = EncodeEqPresets(DefaultEqPresets());
    // Skips the two byte order mark bytes and reads the rest as (size − 2) / 2 UTF-16 units.
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

struct TDamage {
    const char* what;
    QByteArray bytes;
    int presetsReadWhole; // -1: some, fewer than all
};

std::vector<TDamage> Damages()
{
    // The built-ins as written, used for the truncated and trailing-garbage cases.
    const QByteArray sound = EncodeEqPresets(DefaultEqPresets());
    QString abc = SoundText();
    // Rock's eq3 becomes "abc".
    abc.replace(QStringLiteral("<Preset name=\"Rock\">\r\n\t\t<eq0>-40</eq0>\r\n\t\t<eq1>-30</eq1>\r\n\t\t<eq2>30</eq2>\r\n\t\t<eq3>40</eq3>"),
                QStringLiteral("<Preset name=\"Rock\">\r\n\t\t<eq0>-40</eq0>\r\n\t\t<eq1>-30</eq1>\r\n\t\t<eq2>30</eq2>\r\n\t\t<eq3>abc</eq3>"));
    QString noBand = SoundText();
    noBand.replace(QStringLiteral("\t\t<eq5>-30</eq5>\r\n"), QString()); // Reggae's
    QString noName = SoundText();
    // Pop loses its name attribute.
    noName.replace(QStringLiteral("<Preset name=\"Pop\">"), QStringLiteral("<Preset>"));
    // Half a file decodes some presets but not all (-1). Text that is not XML, an empty file, or
    // another root decode none. The three edited files and the file with bytes after the root
    // still give all 19, yet each reports a fault.
    return {
        {"truncated", sound.left(sound.size() / 2), -1},
        {"not XML", QByteArray("this is not XML at all\n"), 0},
        {"empty", QByteArray(), 0},
        {"a value \"abc\"", Utf16Le(abc), 19},
        {"a band missing", Utf16Le(noBand), 19},
        {"a preset without a name", Utf16Le(noName), 19},
        {"another root", QByteArray("<?xml version=\"1.0\"?><Presets><Preset name=\"x\"/></Presets>"), 0},
        {"garbage after the root", sound + QByteArray("<", 1) + QByteArray(1, '\0'), 19},
    };
}

} // namespace

TEST(EqPresetsFile, DamagedFilesAreReportedAndKeepThePresetsReadWhole)
{
    for (const TDamage& damage : Damages()) {
        const TEqPresetsDecoded decoded = DecodeEqPresets(damage.bytes);
        EXPECT_FALSE(decoded.fault.isEmpty()) << damage.what;
        if (damage.presetsReadWhole >= 0) EXPECT_EQ(int(decoded.presets.size()), damage.presetsReadWhole) << damage.what;
        else EXPECT_TRUE(!decoded.presets.empty() && decoded.presets.size() < 19u) << damage.what << " " << decoded.presets.size();
    }
    // Case 3 is the "abc" file; Rock is built-in number 14, counting from 0.
    const TEqPresetsDecoded abc = DecodeEqPresets(Damages()[3].bytes);
    EXPECT_TRUE(abc.fault.contains(QStringLiteral("\"abc\""))) << abc.fault.toStdString();
    EXPECT_EQ(abc.presets[14].name, QStringLiteral("Rock"));
    EXPECT_EQ(abc.presets[14].positions, (TEqPositions{-40, -30, 30, 0, 20, -20, -40, -40, -40, -40})) << "the bad value counts as 0";
}

TEST_F(EqPresetStore, AFirstReadCreatesTheFileWithTheBuiltInPresets)
{
    // The fixture's file does not exist before the first List.
    ASSERT_FALSE(QFile::exists(Path()));
    const TEqPresetStore::TList list = fStore.List();
    EXPECT_TRUE(list.fault.isEmpty());
    EXPECT_TRUE(list.error.isEmpty()) << list.error.toStdString();
    EXPECT_EQ(list.presets, DefaultEqPresets());
    EXPECT_EQ(ReadBytes(Path()), EncodeEqPresets(DefaultEqPresets())) << "the folder is made and the file written";
    // First gives the positions of the first preset, "(Default)", which are all 0.
    EXPECT_EQ(fStore.First(), TEqPositions{});
    EXPECT_EQ(fStore.Find(QStringLiteral("Rock")), (TEqPositions{-40, -30, 30, 40, 20, -20, -40, -40, -40, -40}));
    // Find compares names with their letter case.
    EXPECT_EQ(fStore.Find(QStringLiteral("rock")), std::nullopt);
}

TEST_F(EqPresetStore, SavingANameTwiceAsksToOverwriteAndKeepsOnePresetAtTheEnd)
{
    int asked = 0;
    // Each call returns a callback that counts how often it was asked and answers ok; asked is
    // captured by reference.
    const auto answer = [&](bool ok) { return [&asked, ok] { ++asked; return ok; }; };
    // A new name is saved without asking.
    EXPECT_EQ(fStore.SaveUserPreset(QStringLiteral("Mine"), kMine, answer(true), nullptr), TEqPresetStore::TResult::Done);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(fStore.SaveUserPreset(QStringLiteral("Other"), {}, answer(true), nullptr), TEqPresetStore::TResult::Done);
    const QByteArray before = ReadBytes(Path());

    const TEqPositions changed{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // An existing name asks; false gives Cancelled and leaves the file's bytes unchanged.
    EXPECT_EQ(fStore.SaveUserPreset(QStringLiteral("Mine"), changed, answer(false), nullptr), TEqPresetStore::TResult::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadBytes(Path()), before) << "Cancel leaves the file untouched";

    // true removes the old "# Mine" and appends the new one: 19 + 2 = 21 presets, with "# Other"
    // before "# Mine".
    EXPECT_EQ(fStore.SaveUserPreset(QStringLiteral("Mine"), changed, answer(true), nullptr), TEqPresetStore::TResult::Done);
    EXPECT_EQ(asked, 2);
    const auto presets = fStore.List().presets;
    ASSERT_EQ(presets.size(), 21u);
    EXPECT_EQ(Names(presets).mid(19), (QStringList{"# Other", "# Mine"})) << "the old one goes, the new one is last";
    EXPECT_EQ(presets.back().positions, changed);
}

TEST_F(EqPresetStore, AUserPresetNamedLikeABuiltInOneKeepsItsPrefix)
{
    // Returns Done although the callback would refuse, because "# (Default)" is a new name and
    // nothing is asked.
    EXPECT_EQ(fStore.SaveUserPreset(QStringLiteral("(Default)"), kMine, [] { return false; }, nullptr), TEqPresetStore::TResult::Done);
    const auto presets = fStore.List().presets;
    EXPECT_EQ(presets.back().name, QStringLiteral("# (Default)"));
    EXPECT_EQ(presets.back().positions, kMine);
    EXPECT_EQ(fStore.Find(QStringLiteral("(Default)")), TEqPositions{}) << "the built-in one is untouched";
}

TEST_F(EqPresetStore, DeleteAndRestore)
{
    fStore.SaveUserPreset(QStringLiteral("A"), kMine, [] { return true; }, nullptr);
    fStore.SaveUserPreset(QStringLiteral("B"), kMine, [] { return true; }, nullptr);
    fStore.SaveUserPreset(QStringLiteral("C"), kMine, [] { return true; }, nullptr);
    // With 19 built-ins, A, B and C sit at 19, 20 and 21, so index 20 is "# B".
    EXPECT_EQ(fStore.Delete(20, QStringLiteral("# B"), nullptr), TEqPresetStore::TResult::Done);
    EXPECT_EQ(Names(fStore.List().presets).mid(19), (QStringList{"# A", "# C"}));
    // Index 3 is a built-in, but the name "# C" decides which preset goes.
    EXPECT_EQ(fStore.Delete(3, QStringLiteral("# C"), nullptr), TEqPresetStore::TResult::Done) << "a stale index: found by name";
    EXPECT_EQ(Names(fStore.List().presets).mid(19), QStringList{"# A"});

    // Writing the defaults drops every user preset.
    EXPECT_EQ(fStore.WriteDefaults(nullptr), TEqPresetStore::TResult::Done);
    EXPECT_EQ(fStore.List().presets, DefaultEqPresets()) << "every user preset is gone";
}

TEST_F(EqPresetStore, ADamagedFileIsNeverRewrittenWithoutAgreementAndIsKeptWhenReplaced)
{
    for (const TDamage& damage : Damages()) {
        SCOPED_TRACE(damage.what);
        // Each pass starts from a readable file, since the pass before replaced the damaged one.
        fStore.List(); // makes the folder
        ASSERT_TRUE(WriteBytes(Path(), damage.bytes));

        const TEqPresetStore::TList list = fStore.List();
        EXPECT_FALSE(list.fault.isEmpty());
        EXPECT_FALSE(list.presets.empty()) << "the window still has presets to offer";
        bool asked = false;
        // With a damaged file, Save and Delete return Damaged without asking and without writing.
        EXPECT_EQ(fStore.SaveUserPreset(QStringLiteral("Mine"), kMine, [&] { return asked = true; }, nullptr), TEqPresetStore::TResult::Damaged);
        EXPECT_EQ(fStore.Delete(0, list.presets.front().name, nullptr), TEqPresetStore::TResult::Damaged);
        EXPECT_FALSE(asked);
        EXPECT_EQ(ReadBytes(Path()), damage.bytes) << "the user's file stays as it is";

        QString copy;
        // ReplaceDamaged keeps the damaged bytes in a copy beside the file, reports the copy's
        // path, and writes the built-ins.
        ASSERT_EQ(fStore.ReplaceDamaged(&copy, nullptr), TEqPresetStore::TResult::Done);
        EXPECT_EQ(ReadBytes(copy), damage.bytes) << "the damaged file is kept beside";
        EXPECT_TRUE(copy.startsWith(Path() + QStringLiteral(".damaged"))) << copy.toStdString();
        EXPECT_TRUE(fStore.List().fault.isEmpty());
        EXPECT_EQ(fStore.List().presets, DefaultEqPresets());
    }
    // Every replacement kept its own copy.
    EXPECT_TRUE(QFile::exists(Path() + QStringLiteral(".damaged")));
    // Eight replacements gave eight copies: the first is ".damaged", and the later ones are
    // numbered up to ".damaged.8".
    EXPECT_TRUE(QFile::exists(Path() + QStringLiteral(".damaged.%1").arg(Damages().size())));
}

TEST_F(EqPresetStore, RestoringOverADamagedFileKeepsACopy)
{
    fStore.List();
    // A cut-off file is damaged too; WriteDefaults keeps a copy of it before writing.
    ASSERT_TRUE(WriteBytes(Path(), "<Equalizer"));
    EXPECT_EQ(fStore.WriteDefaults(nullptr), TEqPresetStore::TResult::Done);
    EXPECT_EQ(ReadBytes(Path() + QStringLiteral(".damaged")), QByteArray("<Equalizer"));
    EXPECT_EQ(fStore.List().presets, DefaultEqPresets());
}
