/*
 * Tests that saving tags into an audio file either succeeds fully or leaves the file byte for byte
 * as it was, with its permission bits kept and no stray file of its name left in the folder. The
 * fixture copies a tagged MP3 into a fixture folder and keeps its original bytes and parsed tags.
 * Save changes only the ID3v2 title and then calls SaveID3Tags. Some cases run the save in a
 * spawned TAG_WRITER process so it can run without root or be killed with SIGKILL at a random
 * moment. The file is then reread to check that its audio bytes and decoded frame count are
 * unchanged and that both tag versions come from one save.
 */
#include "platform/store/local_name.h"
#include "platform/tags/audio_span.h"
#include "platform/tags/decoded_length.h"
#include "platform/tags/id3_tags.h"
#include "platform/tags/safe_tag_write.h"
#include "support/spawned_tool.h"
#include "support/tag_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owner handed the file, and later the folder, when the test runs with effective uid 0, so the
// spawned writer saves as a user other than the superuser.
constexpr uid_t kNobody = 65534;

// Lists plain files including dot-files, without . and .., so a temporary copy left by a save
// shows up when lists from before and after are compared.
QStringList FolderEntries(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

// Permission bits of the path, including the setuid, setgid and sticky bits, or 0 when stat fails;
// a mode such as 0640 can be compared directly.
mode_t Mode(const QString& path)
{
    struct stat s {};
    return ::stat(QFile::encodeName(path).constData(), &s) == 0 ? s.st_mode & 07777 : 0;
}

// Each test starts from a fresh tagged MP3 in its own fixture folder. SetUp stops the test if the
// fixtures, the file or its ID3v2 tag are missing, so the tests may dereference fTags.v2.
class SafeTagWrite : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fFiles.Valid());
        fMp3 = fFiles.TaggedMp3();
        ASSERT_FALSE(fMp3.isEmpty());
        // Kept so that a failing save can be checked to leave the file byte-identical.
        fOriginal = TTagFixtures::Bytes(fMp3);
        fTags = ReadID3Tags(fMp3);
        ASSERT_TRUE(fTags.v2);
    }
    // Writes the read tags back with only the v2 title changed, so success shows as the title
    // "Changed" with every other field taken from the input.
    bool Save(QString* error)
    {
        TID3v2Fields v2 = *fTags.v2;
        v2.title = QStringLiteral("Changed");
        return SaveID3Tags(fMp3, fTags.v1, v2, error);
    }

    TTagFixtures fFiles;
    QString fMp3;
    QByteArray fOriginal;
    TID3Tags fTags;
};

TEST_F(SafeTagWrite, TheSavedFileKeepsItsPermissionsAndNoCopyIsLeftBehind)
{
    // An unusual mode, so a save that puts a new file in place must carry the mode over to pass
    // the check below.
    ASSERT_EQ(::chmod(QFile::encodeName(fMp3).constData(), 0640), 0);
    const QStringList before = FolderEntries(fFiles.Folder());
    QString error;
    ASSERT_TRUE(Save(&error)) << qPrintable(error);
    EXPECT_EQ(Mode(fMp3), 0640u);
    // The same list as before means the save's working copy was removed or renamed over the file.
    EXPECT_EQ(FolderEntries(fFiles.Folder()), before);
    EXPECT_EQ(ReadID3Tags(fMp3).v2->title, "Changed");
    // A freshly made copy of the same fixture decodes to the same frame count, so rewriting the
    // tag left the audio intact.
    EXPECT_EQ(DecodedAudioFrames(fMp3), DecodedAudioFrames(fFiles.TaggedMp3(QStringLiteral("fresh.mp3"))));
}

TEST_F(SafeTagWrite, AReadOnlyFileIsRefusedAndLeftByteIdentical)
{
    // The folder stays writable, so only a save that respects the file's own permission bits
    // refuses here.
    ASSERT_EQ(::chmod(QFile::encodeName(fMp3).constData(), 0444), 0);
    QString error;
    EXPECT_FALSE(Save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TTagFixtures::Bytes(fMp3), fOriginal);
    EXPECT_EQ(Mode(fMp3), 0444u);
    // The filter matches substrings, so exactly one hit means the file itself with no leftover
    // copy such as one named after it.
    EXPECT_EQ(FolderEntries(fFiles.Folder()).filter("tagged.mp3").size(), 1);
}

TEST_F(SafeTagWrite, AVanishedFileIsRefusedAndNotMadeAgain)
{
    // The file is removed first, and a save must not recreate it from the tags read earlier.
    ASSERT_TRUE(QFile::remove(fMp3));
    const QStringList before = FolderEntries(fFiles.Folder());
    QString error;
    EXPECT_FALSE(Save(&error));
    EXPECT_FALSE(QFile::exists(fMp3));
    EXPECT_EQ(FolderEntries(fFiles.Folder()), before);
}

TEST_F(SafeTagWrite, AFileInAFolderThatTakesNoNewFileIsRefusedAndLeftByteIdentical)
{
    // The superuser writes into any folder, so the save runs as an ordinary user, whom the file
    // belongs to and whose folder it is not.
    const bool root = geteuid() == 0;
    const QByteArray folder = QFile::encodeName(fFiles.Folder());
    const QByteArray file = QFile::encodeName(fMp3);
    // Mode 0555 takes no new entries, so the writer cannot create its temporary copy next to the
    // file.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    if (root) {
        // As root, the file is handed to kNobody so the writer, passed --drop-root, owns the file
        // but not the folder, which is still root's.
        ASSERT_EQ(::chown(file.constData(), kNobody, kNobody), 0);
    }
    TSpawnedTool writer;
    ASSERT_TRUE(writer.Start(QStringLiteral(TAG_WRITER), {"--drop-root", fMp3, "Refused"}));
    // The writer must end in failure within 60000 ms, and not merely by running past that limit.
    EXPECT_FALSE(writer.Finish(60000));
    EXPECT_FALSE(writer.TimedOut());
    EXPECT_TRUE(writer.Errors().contains("cannot create a temporary file")) << writer.Errors().constData();
    EXPECT_EQ(TTagFixtures::Bytes(fMp3), fOriginal);
    EXPECT_EQ(FolderEntries(fFiles.Folder()).filter("tagged.mp3").size(), 1);

    // The same save where the user may write succeeds: the folder was the reason.
    if (root) {
        // As root, the folder must also belong to the unprivileged user, or mode 0755 would still
        // deny it new entries.
        ASSERT_EQ(::chown(folder.constData(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    EXPECT_TRUE(TSpawnedTool::Run(QStringLiteral(TAG_WRITER), {"--drop-root", fMp3, "Allowed"}, 60000));
    EXPECT_EQ(ReadID3Tags(fMp3).v2->title, "Allowed");
}

TEST_F(SafeTagWrite, AnEditThatWouldTouchTheAudioOrFailsItsCheckLeavesTheFileByteIdentical)
{
    // Returns the bytes as given; used with the failing check and as the final control that must
    // succeed.
    const auto unchanged = [](const QByteArray& bytes, QString*) -> std::optional<QByteArray> { return bytes; };
    // Flips bits in the middle byte of the audio span and leaves the tags alone; for a span of
    // 100..300 it changes byte 100 + 200/2 = 200.
    const auto audioChanged = [](const QByteArray& bytes, QString*) -> std::optional<QByteArray> {
        QByteArray changed = bytes;
        const TAudioSpan span = AudioSpan(bytes);
        changed[span.begin + (span.end - span.begin) / 2] = char(changed[span.begin + (span.end - span.begin) / 2] ^ 0x55);
        return changed;
    };
    // Drops the second half of the audio span and keeps everything after it; for a span of
    // 100..300 it keeps bytes 0..199 and from 300 onward.
    const auto audioCut = [](const QByteArray& bytes, QString*) -> std::optional<QByteArray> {
        const TAudioSpan span = AudioSpan(bytes);
        return bytes.left(span.begin + (span.end - span.begin) / 2) + bytes.mid(span.end);
    };
    // An edit that declines by itself, giving a reason and no bytes.
    const auto refused = [](const QByteArray&, QString* error) -> std::optional<QByteArray> {
        *error = QStringLiteral("refused");
        return std::nullopt;
    };
    const TTagCheck passes = [](const QString&, QString*) { return true; };
    // A check that rejects every path it is given, so the edit's bytes, though unchanged, must not
    // become the file.
    const TTagCheck fails = [](const QString&, QString* error) {
        *error = QStringLiteral("not as meant");
        return false;
    };
    // Each case must fail with a reason and leave the file and its folder as they were; the case
    // name is printed with any failing expectation.
    const struct {
        const char* name;
        TTagEdit edit;
        TTagCheck check;
    } cases[] = {{"a changed audio byte", audioChanged, passes},
                 {"half the audio", audioCut, passes},
                 {"an edit that fails", refused, passes},
                 {"a copy that fails its check", unchanged, fails}};
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(RewriteTagsSafely(fMp3, c.edit, c.check, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(TTagFixtures::Bytes(fMp3), fOriginal) << c.name;
        EXPECT_EQ(FolderEntries(fFiles.Folder()).filter("tagged.mp3").size(), 1) << c.name;
    }
    QString error;
    // The same call with a harmless edit and a passing check succeeds, so each failure above comes
    // from the edit or the check alone.
    EXPECT_TRUE(RewriteTagsSafely(fMp3, unchanged, passes, &error)) << qPrintable(error);
}

TEST(DecodedLength, AFileDecodesToItsSampleFramesAndANonAudioFileToNothing)
{
    TTagFixtures files;
    // 1.5 s of sine at 8000 samples a second gives 1.5 × 8000 = 12000 sample frames.
    const QString wav = TMediaFixtures::Instance().Make(QStringLiteral("length.wav"), {"-f", "lavfi", "-i", "sine=d=1.5:sample_rate=8000"});
    ASSERT_FALSE(wav.isEmpty());
    EXPECT_EQ(DecodedAudioFrames(wav), 12000);
    // A file named .mp3 that holds only 4096 'x' bytes decodes to no value, as does a path that
    // does not exist.
    const QString text = files.Path("text.mp3");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_FALSE(DecodedAudioFrames(text));
    EXPECT_FALSE(DecodedAudioFrames(files.Path("missing.mp3")));
}

// A save killed at any moment leaves the old file or the new one, whole.
TEST(SafeTagWriteKilled, KillingTheWriterAtRandomMomentsNeverLeavesABrokenFile)
{
    TTagFixtures files;
    const QString mp3 = files.PlainMp3(QStringLiteral("long.mp3"), 60);
    ASSERT_FALSE(mp3.isEmpty());
    // The audio bytes and the frame count that every killed save must preserve.
    const QByteArray audio = AudioBytes(TTagFixtures::Bytes(mp3));
    const std::optional<qint64> frames = DecodedAudioFrames(mp3);
    ASSERT_TRUE(frames);

    QElapsedTimer timer;
    timer.start();
    // One uninterrupted save, timed to scale the kill delays; it also sets "Try 0" as the first
    // old title.
    ASSERT_TRUE(TSpawnedTool::Run(QStringLiteral(TAG_WRITER), {mp3, "Try 0"}, 60000));
    // At least 20 ms, so the bound passed to bounded() below is at least 40 and never 0.
    const qint64 saveMs = std::max<qint64>(timer.elapsed(), 20);

    int kept = 0, replaced = 0;
    QString previous = QStringLiteral("Try 0");
    for (int attempt = 1; attempt <= 20; ++attempt) {
        const QString title = QStringLiteral("Try %1").arg(attempt);
        TSpawnedTool writer;
        ASSERT_TRUE(writer.Start(QStringLiteral(TAG_WRITER), {mp3, title}));
        // Anywhere from its start to well past the time one save took.
        QThread::msleep(QRandomGenerator::global()->bounded(int(saveMs * 2)));
        // SIGKILL gives the writer no chance to clean up; Stop waits up to 5000 ms for it to end.
        writer.Stop(SIGKILL, 5000);

        const QByteArray bytes = TTagFixtures::Bytes(mp3);
        ASSERT_EQ(AudioBytes(bytes), audio) << "attempt " << attempt;
        const TID3Tags tags = ReadID3Tags(bytes);
        ASSERT_TRUE(tags.v2 && tags.v1) << "attempt " << attempt;
        // The title is either the one from before or the one this attempt wrote, never a third
        // value.
        ASSERT_TRUE(tags.v2->title == previous || tags.v2->title == title) << "attempt " << attempt << ": " << qPrintable(tags.v2->title);
        EXPECT_EQ(tags.v1->title, tags.v2->title) << "both tags come from one save";
        (tags.v2->title == title ? replaced : kept) += 1;
        // The next attempt compares against whichever title this one left.
        previous = tags.v2->title;
        // What a killed save leaves is its own copy, never the file.
        for (const QString& entry : FolderEntries(files.Folder()))
            if (entry.startsWith("long.mp3.")) QFile::remove(files.Path(entry));
    }
    // After 20 kills the file still decodes to the same number of frames.
    EXPECT_EQ(DecodedAudioFrames(mp3), frames);
    std::printf("[ killed saves ] one save takes %lld ms; of 20 killed saves %d kept the old file, %d left the new one\n",
                static_cast<long long>(saveMs), kept, replaced);
}

} // namespace

namespace {

// A name that is not UTF-8 (an old disk's Latin-1 "café.mp3") is the very file that is written.
TEST(SafeTagWriteNames, AFileWhoseNameIsNotUtf8IsRewrittenInPlace)
{
    TTagFixtures files;
    const QByteArray source = TTagFixtures::Bytes(files.TaggedMp3());
    ASSERT_FALSE(source.isEmpty());
    // The path is built as raw bytes, so the name is not passed through a text encoding before the
    // file is created.
    const QByteArray raw = QFile::encodeName(files.Folder()) + "/caf\xE9.mp3";
    // O_EXCL fails if the name already exists, so the file written is the one just made.
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, source.constData(), size_t(source.size())), source.size());
    ::close(fd);
    // The QString the tag functions take for this raw name; the save must reach the same file, not
    // one whose name has different bytes.
    const QString name = LocalNameFromBytes(raw);
    const qsizetype entries = FolderEntries(files.Folder()).size();

    TID3v2Fields v2 = *ReadID3Tags(name).v2;
    v2.title = QStringLiteral("Raw name");
    QString error;
    ASSERT_TRUE(SaveID3Tags(name, std::nullopt, v2, &error)) << qPrintable(error);
    EXPECT_EQ(ReadID3Tags(name).v2->title, "Raw name");
    // An unchanged count of entries means no second file appeared under a re-encoded name.
    EXPECT_EQ(FolderEntries(files.Folder()).size(), entries) << "no file of another name";
}

} // namespace
