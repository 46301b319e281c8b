// The shooters: which names are taken and which refused, which names are one
// shooter, and a history of several shooters: each sees only their own
// shots, and clearing one leaves the others' rows as they were.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <map>
#include <optional>

#include "history/history.h"
#include "history/shooters.h"
#include "tests/history/historytest.h"
#include "tests/history/printers.h"

using namespace history;

namespace {

using quelvartest::madeShot;
using quelvartest::RawDatabase;
using quelvartest::timeOf;

struct NameCase {
    const char* what;
    QString typed;
    NameRefusal refusal;
    QString kept;  // the name as kept, when taken
};

QString repeated(const QString& text, int times) { return text.repeated(times); }

// U+1D49C, a letter outside the Basic Multilingual Plane: one character,
// two UTF-16 units.
const QString kScriptA = QString::fromUcs4(U"\U0001D49C");

const NameCase kNames[] = {
    {"a plain name", QStringLiteral("Anna"), NameRefusal::None, QStringLiteral("Anna")},
    {"blanks around it", QStringLiteral("  Anna Berg \t"), NameRefusal::None,
     QStringLiteral("Anna Berg")},
    {"blanks inside kept", QStringLiteral("Anna  Berg"), NameRefusal::None,
     QStringLiteral("Anna  Berg")},
    {"one character", QStringLiteral("Q"), NameRefusal::None, QStringLiteral("Q")},
    {"60 characters", repeated(QStringLiteral("x"), 60), NameRefusal::None,
     repeated(QStringLiteral("x"), 60)},
    {"60 characters of two units each", repeated(kScriptA, 60), NameRefusal::None,
     repeated(kScriptA, 60)},
    {"60 and blanks around", QStringLiteral("  ") + repeated(QStringLiteral("y"), 60) + " ",
     NameRefusal::None, repeated(QStringLiteral("y"), 60)},
    {"accents and apostrophes", QStringLiteral("Zoë O'Brien-Núñez"), NameRefusal::None,
     QStringLiteral("Zoë O'Brien-Núñez")},
    {"Chinese", QStringLiteral("李小龍"), NameRefusal::None, QStringLiteral("李小龍")},
    {"a joiner a Persian name needs", QStringLiteral("فاطمه\u200Cزهرا"), NameRefusal::None,
     QStringLiteral("فاطمه\u200Cزهرا")},
    {"empty", QString(), NameRefusal::Blank, {}},
    {"blanks only", QStringLiteral("   "), NameRefusal::Blank, {}},
    {"a tab only", QStringLiteral("\t"), NameRefusal::Blank, {}},
    {"61 characters", repeated(QStringLiteral("x"), 61), NameRefusal::TooLong, {}},
    {"61 characters of two units each", repeated(kScriptA, 61), NameRefusal::TooLong, {}},
    {"a line break inside", QStringLiteral("Anna\nBerg"), NameRefusal::ControlCharacter, {}},
    {"a tab inside", QStringLiteral("Anna\tBerg"), NameRefusal::ControlCharacter, {}},
    {"a C0 control", QStringLiteral("Anna\x01"), NameRefusal::ControlCharacter, {}},
    {"NUL", QString(QChar(0)) + QStringLiteral("Anna"), NameRefusal::ControlCharacter, {}},
    {"DEL", QStringLiteral("An\x7Fna"), NameRefusal::ControlCharacter, {}},
    {"a C1 control", QStringLiteral("An\u0085na"), NameRefusal::ControlCharacter, {}},
    {"a line separator", QStringLiteral("An\u2028na"), NameRefusal::ControlCharacter, {}},
    {"a right-to-left override",
     QStringLiteral("Anna\u202Egreb"),
     NameRefusal::ControlCharacter,
     {}},
    {"an isolate", QStringLiteral("\u2067Anna"), NameRefusal::ControlCharacter, {}},
    {"half a surrogate pair",
     QStringLiteral("Anna") + QChar(0xD800),
     NameRefusal::ControlCharacter,
     {}},
    {"too long and a control",
     repeated(QStringLiteral("x"), 70) + QStringLiteral("\n1"),
     NameRefusal::ControlCharacter,
     {}},
};

TEST(ShooterNames, GoodNamesAreKeptTrimmedAndOthersRefused) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        const ShooterName read = readShooterName(c.typed);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.name, c.kept);
        EXPECT_EQ(read.key.isEmpty(), c.refusal != NameRefusal::None);
        EXPECT_EQ(nameRefusalMessage(read.refusal).isEmpty(), c.refusal == NameRefusal::None);
    }
}

TEST(ShooterNames, EachRefusalHasTheDialogsWords) {
    EXPECT_EQ(nameRefusalMessage(NameRefusal::Blank), QStringLiteral("Please enter a name."));
    EXPECT_EQ(nameRefusalMessage(NameRefusal::TooLong),
              QStringLiteral("Please enter a name of at most 60 characters."));
    EXPECT_EQ(nameRefusalMessage(NameRefusal::ControlCharacter),
              QStringLiteral("Please enter a name without control characters."));
}

// Names in one row fold to one key; names of different rows never do.
const std::vector<std::vector<QString>> kOneShooter = {
    {QStringLiteral("Anna Berg"), QStringLiteral("ANNA BERG"), QStringLiteral("anna berg"),
     QStringLiteral("  aNNa   Berg "), QStringLiteral("Anna\u00A0Berg")},
    {QStringLiteral("Straße"), QStringLiteral("STRASSE"), QStringLiteral("strasse"),
     QStringLiteral("STRA\u1E9EE")},
    {QStringLiteral("Émile"), QStringLiteral("E\u0301mile"), QStringLiteral("ÉMILE")},
    {QStringLiteral("Fiona"), QStringLiteral("ﬁona"), QStringLiteral("Ｆｉｏｎａ")},
    {QStringLiteral("ΣΊΣΥΦΟΣ"), QStringLiteral("σίσυφος"), QStringLiteral("Σίσυφος")},
    {QStringLiteral("Emile")},
    {QStringLiteral("Anne Berg")},
    {QStringLiteral("AnnaBerg")},
};

TEST(ShooterNames, NamesThatFoldAlikeAreOneShooter) {
    for (std::size_t row = 0; row < kOneShooter.size(); ++row) {
        const QString key = foldedName(kOneShooter[row][0]);
        for (const QString& name : kOneShooter[row]) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(foldedName(name), key);
            EXPECT_EQ(readShooterName(name).key, key);
        }
        for (std::size_t other = row + 1; other < kOneShooter.size(); ++other) {
            EXPECT_NE(foldedName(kOneShooter[other][0]), key)
                << kOneShooter[other][0].toStdString() << " and " << key.toStdString();
        }
    }
}

TEST(ShooterNames, TheSystemUsersNameIsATakenName) {
    const QString name = systemUserName();
    EXPECT_EQ(readShooterName(name).refusal, NameRefusal::None) << name.toStdString();
    EXPECT_EQ(readShooterName(name).name, name);
}

class ShootersTest : public ::testing::Test {
protected:
    QString path() const { return m_folder.filePath(QStringLiteral("history.sqlite")); }
    std::unique_ptr<History> open() {
        OpenOptions options;
        options.path = path();
        options.firstShooter = QStringLiteral("Instructor");
        return History::open(options);
    }

    QTemporaryDir m_folder;
};

TEST_F(ShootersTest, ANameThatFoldsToAShooterIsThatShooterAndTheFileHoldsTheKeyUnique) {
    const auto history = open();
    ASSERT_TRUE(history->isReady()) << history->reason().toStdString();
    const auto anna = history->addShooter(QStringLiteral("  Anna Berg "));
    ASSERT_TRUE(anna) << history->lastError().toStdString();
    EXPECT_EQ(anna->name, "Anna Berg");
    for (const QString& again : kOneShooter[0]) {
        SCOPED_TRACE(again.toStdString());
        EXPECT_EQ(history->addShooter(again), anna);
        EXPECT_EQ(history->findShooter(again), anna);
    }
    const auto sisyphus = history->addShooter(QStringLiteral("Σίσυφος"));
    ASSERT_TRUE(sisyphus);
    EXPECT_NE(sisyphus->id, anna->id);
    EXPECT_EQ(history->findShooter(QStringLiteral("ΣΊΣΥΦΟΣ")), sisyphus);
    EXPECT_EQ(history->findShooter(QStringLiteral("Anne Berg")), std::nullopt);

    // In the order of their names, the first shooter among them.
    const std::vector<ShooterRecord> expected = {
        *anna, {history->firstShooter(), "Instructor"}, *sisyphus};
    EXPECT_EQ(history->shooters(), expected);

    // A refused name writes nothing and says why, in the dialogs' words.
    EXPECT_EQ(history->addShooter(QStringLiteral("Anna\nBerg")), std::nullopt);
    EXPECT_EQ(history->lastError(),
              QStringLiteral("Please enter a name without control characters."));
    EXPECT_TRUE(history->isReady());
    EXPECT_EQ(history->shooters().size(), 3u);

    // Another tool that writes the same key again is refused by the file.
    RawDatabase raw(path());
    QSqlQuery insert(raw.database());
    insert.prepare(
        QStringLiteral("INSERT INTO shooters (name, folded, added) VALUES ('ANNA BERG', ?, 0)"));
    insert.addBindValue(foldedName(QStringLiteral("ANNA BERG")));
    EXPECT_FALSE(insert.exec());
    EXPECT_TRUE(insert.lastError().text().contains(QStringLiteral("UNIQUE")))
        << insert.lastError().text().toStdString();
}

TEST_F(ShootersTest, ARowOfAShooterEditedByHandIsLeftOut) {
    {
        const auto history = open();
        ASSERT_TRUE(history->addShooter(QStringLiteral("Kept")));
    }
    {
        RawDatabase raw(path());
        raw.exec(QStringLiteral(
            "INSERT INTO shooters (name, folded, added) VALUES ('two' || char(10) || 'lines', "
            "'two lines', 0), ('   ', 'blank', 0), (X'414E4E41', 'anna', 0)"));
    }
    const auto history = open();
    std::vector<std::string> names;
    for (const ShooterRecord& shooter : history->shooters()) names.push_back(shooter.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Instructor", "Kept"}));
}

// Shots of two shooters and a course run each, written into one history.
struct TwoShooters {
    ShooterRecord first;
    ShooterRecord other;
};

TwoShooters writeTwoShooters(History& history) {
    TwoShooters two;
    two.first = {history.firstShooter(), "Instructor"};
    two.other = *history.addShooter(QStringLiteral("Sam"));
    std::map<std::int64_t, std::int64_t> lastShot;
    for (int n = 1; n <= 8; ++n) {
        ShotRecord shot = madeShot(n, timeOf(1714567400000 + n * 1000), 300 + n);
        shot.shooter = n <= 3 ? two.first.id : two.other.id;
        const auto id = history.recordShot(shot);
        EXPECT_TRUE(id) << history.lastError().toStdString();
        lastShot[shot.shooter] = id.value_or(0);
    }
    for (const ShooterRecord& shooter : {two.first, two.other}) {
        CourseRunRecord run;
        run.shooter = shooter.id;
        run.courseName = "Both";
        run.problems = 2;
        run.started = timeOf(1714567500000);
        const auto id = history.startCourseRun(run);
        EXPECT_TRUE(id);
        ProblemRecord problem;
        problem.result.impact = Point{1, 1};
        problem.shot = lastShot[shooter.id];
        EXPECT_TRUE(history.recordProblem(*id, problem));
        EXPECT_TRUE(history.endCourseRun(*id, RunOutcome::Finished, timeOf(1714567600000)));
    }
    return two;
}

ShotQuery of(const ShooterRecord& shooter) {
    ShotQuery query;
    query.shooter = shooter.id;
    return query;
}

TEST_F(ShootersTest, EachShooterSeesOnlyTheirOwnProgress) {
    const auto history = open();
    const TwoShooters two = writeTwoShooters(*history);
    EXPECT_EQ(history->progress(of(two.first)).totals.shots, 3);
    EXPECT_EQ(history->progress(of(two.other)).totals.shots, 5);
    EXPECT_EQ(history->progress().totals.shots, 8);
    for (const ShotRecord& shot : history->shots(of(two.other)).shots) {
        EXPECT_EQ(shot.shooter, two.other.id);
    }
    // The Progress window's read, on a connection of its own, the same.
    const ProgressLoad first = loadProgress(path(), of(two.first));
    ASSERT_TRUE(first.complete) << first.error.toStdString();
    EXPECT_EQ(first.figures.totals.shots, 3);
    EXPECT_EQ(first.figures.totals.first, timeOf(1714567401000));
    EXPECT_EQ(first.figures.totals.last, timeOf(1714567403000));
    const ProgressLoad other = loadProgress(path(), of(two.other));
    EXPECT_EQ(other.figures.totals.shots, 5);
    EXPECT_EQ(other.figures.totals.first, timeOf(1714567404000));

    EXPECT_EQ(history->count(of(two.first))->shots, 3);
    EXPECT_EQ(history->count(of(two.first))->runs, 1);
    EXPECT_EQ(history->count()->shots, 8);
    EXPECT_EQ(history->count()->runs, 2);
    EXPECT_EQ(history->courseRuns(of(two.other)).runs.size(), 1u);
    EXPECT_EQ(history->courseRuns(of(two.other)).runs[0].shooter, two.other.id);
}

TEST_F(ShootersTest, ClearingOneShooterLeavesTheOthersRows) {
    {
        // An earlier run of the program, with shots of the other shooter
        // only: its session has to stay.
        const auto earlier = open();
        const auto sam = earlier->addShooter(QStringLiteral("Sam"));
        ShotRecord shot = madeShot(20, timeOf(1714560000000));
        shot.shooter = sam->id;
        ASSERT_TRUE(earlier->recordShot(shot));
        // And one of the first shooter's only, whose session goes.
        const auto alone = open();
        ASSERT_TRUE(alone->recordShot(madeShot(21, timeOf(1714560001000))));
    }
    const auto history = open();
    const TwoShooters two = writeTwoShooters(*history);
    const std::vector<ShotRecord> othersShots = history->shots(of(two.other)).shots;
    const std::vector<CourseRunRecord> othersRuns = history->courseRuns(of(two.other)).runs;
    ASSERT_EQ(othersShots.size(), 6u);
    ASSERT_EQ(othersRuns.size(), 1u);
    EXPECT_EQ(history->count(of(two.first))->shots, 4);

    ASSERT_TRUE(history->clear(two.first.id)) << history->lastError().toStdString();
    EXPECT_TRUE(history->shots(of(two.first)).shots.empty());
    EXPECT_TRUE(history->courseRuns(of(two.first)).runs.empty());
    EXPECT_EQ(history->shots().shots, othersShots);
    EXPECT_EQ(history->courseRuns().runs, othersRuns);
    EXPECT_EQ(history->shooters().size(), 2u);  // the shooters stay
    {
        RawDatabase raw(path());
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM course_problems")).toInt(), 1);
        // This run's, and the earlier one of the other shooter's shot.
        EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2);
        EXPECT_EQ(quelvartest::integrityCheck(path()), "ok");
    }

    // Clearing all takes the rest, and every earlier session.
    ASSERT_TRUE(history->clear());
    EXPECT_TRUE(history->shots().shots.empty());
    EXPECT_TRUE(history->courseRuns().runs.empty());
    RawDatabase raw(path());
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    EXPECT_EQ(raw.value(QStringLiteral("SELECT count(*) FROM shooters")).toInt(), 2);
}

TEST_F(ShootersTest, TheExportOfOneShooterHoldsOnlyTheirShots) {
    const auto history = open();
    const TwoShooters two = writeTwoShooters(*history);
    const QString csv = m_folder.filePath(QStringLiteral("sam.csv"));
    const ExportResult result = history->exportCsv(csv, of(two.other));
    ASSERT_TRUE(result.written) << result.error.toStdString();
    EXPECT_EQ(result.shots, 5);
    const QByteArray bytes = quelvartest::fileBytes(csv);
    EXPECT_EQ(bytes.count(",Sam\r\n"), 5);
    EXPECT_EQ(bytes.count("Instructor"), 0);
}

TEST_F(ShootersTest, AShotOfAShooterNotInTheHistoryIsRefusedAndTheHistoryGoesOn) {
    const auto history = open();
    ShotRecord shot = madeShot(3, timeOf(1714567400000));
    shot.shooter = 99;
    EXPECT_FALSE(history->recordShot(shot));
    EXPECT_TRUE(history->lastError().contains(QStringLiteral("FOREIGN KEY")))
        << history->lastError().toStdString();
    EXPECT_TRUE(history->isReady());
    EXPECT_TRUE(history->recordShot(madeShot(4, timeOf(1714567400000))));
}

}  // namespace
