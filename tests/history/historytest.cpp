// The history tests' helpers.
#include "tests/history/historytest.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <span>
#include <string>
#include <variant>

#include "history/records.h"
#include "history/rowcheck.h"
#include "training/coach.h"

// posix_spawn takes the child's environment as an argument, and POSIX leaves it to the program to
// declare this variable. ChildProcess passes it on, so a child sees the environment of the test
// itself.
extern char** environ;

namespace quelvartest {

// Goes through milliseconds since the epoch, so two moments written in different time zones but
// equal in time give the same history time.
history::Time timeOf(const QDateTime& moment) { return timeOf(moment.toMSecsSinceEpoch()); }

history::Time timeOf(qint64 milliseconds) {
    return history::Time(std::chrono::milliseconds(milliseconds));
}

// Each figure is n times a small factor, wrapped into its range by the remainder. For n = 1 that
// gives a zero range of 200, elevation -463, windage -947, range 113, a miss at the kneeling
// soldier; n = 3 gives a hit at the standing one. The same n gives the same figures again. n must
// not be negative, as n % 3 also picks from kPictures.
history::ShotRecord madeShot(int n, history::Time time, std::optional<std::int32_t> estimate) {
    training::FiredShot fired;
    fired.settings.zeroRange = 100 * (1 + n % 10);
    fired.settings.elevation = (n * 37) % 1001 - 500;
    fired.settings.windage = (n * 53) % 2001 - 1000;
    fired.settings.windSpeed = n % 41;
    fired.settings.windDirection = (n * 7) % 360;
    fired.range = 100 + (n * 13) % 901;
    fired.targetX = 175 + n % 50;
    fired.targetY = 140 - n % 30;
    fired.hit = n % 3 == 0;
    static constexpr TargetPicture kPictures[] = {
        TargetPicture::SoldierStanding, TargetPicture::SoldierKneeling, TargetPicture::Hostage};
    history::ShotRecord shot = history::shotRecordOf(fired, training::adviseShot(fired),
                                                     kPictures[n % 3], estimate, time, 1 + n % 3);
    // Set after the record is built, since shotRecordOf is given no shooter. Callers that write
    // for someone else overwrite it, as writeClassRun does.
    shot.shooter = kFirstShooter;
    return shot;
}

namespace {

// One problem of a class's run: its hit, its estimate, whether its time ran
// out, and the seconds it took.
struct ClassProblem {
    bool hit;
    // Empty when the shooter gave no estimate; such a problem adds nothing to the ranging error.
    std::optional<int> estimate;
    bool outOfTime;
    int seconds;
};

// The true range in metres of each problem, by its place in the run. The estimates in
// writeClassOfThree are measured against these, and a run may hold at most as many problems as
// there are ranges here.
constexpr int kClassRanges[] = {300, 450, 600, 750, 900};

// A run of `code` by `shooter`, started at `started`: its problems shot in
// order, each with its shot written (none when out of time), then its end
// when `outcome` is not Unended.
void writeClassRun(history::History& history, std::int64_t shooter, const std::string& code,
                   history::Time started, const std::vector<ClassProblem>& problems,
                   history::RunOutcome outcome) {
    history::CourseRunRecord run;
    run.shooter = shooter;
    run.courseName = "Course " + code;
    run.courseCode = code;
    // The length of the course, not of this run: a run stopped after three problems still says 5.
    run.problems = 5;
    run.started = started;
    const auto id = history.startCourseRun(run);
    // ASSERT_TRUE returns from this function alone, which is why it returns void. The caller goes
    // on with its next run after a failure here.
    ASSERT_TRUE(id) << history.lastError().toStdString();
    history::Time now = started;
    for (std::size_t index = 0; index < problems.size(); ++index) {
        const ClassProblem& asked = problems[index];
        // The clock moves before anything is written, so a shot bears the time its problem ended
        // and the run ends with its last problem. Ann's 10 + 12 + 8 + 15 + 9 seconds make her
        // 54.000.
        now += std::chrono::seconds(asked.seconds);
        history::ProblemRecord problem;
        problem.index = static_cast<std::int32_t>(index);
        courses::ProblemResult& result = problem.result;
        result.problem = {kClassRanges[index], 5, 90, TargetPicture::SoldierStanding, 60};
        result.hit = asked.hit;
        result.outOfTime = asked.outOfTime;
        result.estimate = asked.estimate;
        result.timeTaken = std::chrono::seconds(asked.seconds);
        // A problem out of time keeps no impact and no shot. That is why Cy's eight problems over
        // two runs count as seven shots.
        if (!asked.outOfTime) {
            result.impact = Point{asked.hit ? 0 : 40, 0};
            // madeShot draws its own range, hit and shooter, so the three are replaced by the
            // problem's below; the index plus one makes the shots of a run differ.
            history::ShotRecord shot = madeShot(static_cast<int>(index) + 1, now, asked.estimate);
            shot.shooter = shooter;
            shot.fired.range = kClassRanges[index];
            shot.fired.hit = asked.hit;
            // The shot goes in before its problem, because the problem refers to it by the id that
            // recordShot returns.
            const auto written = history.recordShot(shot);
            ASSERT_TRUE(written) << history.lastError().toStdString();
            problem.shot = *written;
        }
        ASSERT_TRUE(history.recordProblem(*id, problem)) << history.lastError().toStdString();
    }
    if (outcome != history::RunOutcome::Unended) {
        ASSERT_TRUE(history.endCourseRun(*id, outcome, now));
    }
}

}  // namespace

// Writes five runs and one shot outside a course, then returns tables typed in as constants, so a
// test compares the history's arithmetic with figures it did not produce. A change to any hit,
// estimate or time below means working out both tables again. The history should be new, as
// madeShot gives its shots to the shooter with id 1.
ClassOfThree writeClassOfThree(history::History& history, history::Time start) {
    using history::RunOutcome;
    using std::chrono::minutes;
    // Uses EXPECT_TRUE because a lambda that returns a value cannot hold an ASSERT. A shooter that
    // could not be added gets id 0, with the failure already recorded.
    const auto shooter = [&](const char* name) {
        const auto added = history.addShooter(QString::fromLatin1(name));
        EXPECT_TRUE(added) << history.lastError().toStdString();
        return added ? added->id : 0;
    };
    const std::int64_t ann = shooter("Ann");
    const std::int64_t bob = shooter("Bob");
    const std::int64_t cy = shooter("Cy");
    const std::int64_t dee = shooter("Dee");
    const std::string code = kClassCourseCode;
    // Ann hits all five; her ranging is 20, 20, 50 and 50 m off: 35.0.
    writeClassRun(history, ann, code, start,
                  {{true, 320, false, 10},
                   {true, 430, false, 12},
                   {true, 650, false, 8},
                   {true, 700, false, 15},
                   {true, {}, false, 9}},
                  RunOutcome::Finished);
    // Bob hits four, each estimate 10 m off but the last, 20 m: 12.0.
    writeClassRun(history, bob, code, start + minutes(5),
                  {{true, 310, false, 20},
                   {true, 460, false, 20},
                   {true, 590, false, 20},
                   {false, 760, false, 20},
                   {true, 880, false, 20}},
                  RunOutcome::Finished);
    // Cy stops after three hits without estimates, then runs it again: one
    // hit, the time out on the fourth problem, every estimate exact. Four
    // hits of seven shots, ranging error 0.0; ahead of Bob on the error.
    writeClassRun(history, cy, code, start + minutes(10),
                  {{true, {}, false, 10}, {true, {}, false, 10}, {true, {}, false, 10}},
                  RunOutcome::Stopped);
    // Only this run fills Cy's course columns: one hit of 5, and 10 + 10 + 10 + 60 + 10 = 100
    // seconds. The stopped run adds its three shots and hits to the totals but no finished course.
    writeClassRun(history, cy, code, start + minutes(15),
                  {{false, 300, false, 10},
                   {false, 450, false, 10},
                   {true, 600, false, 10},
                   {false, {}, true, 60},
                   {false, 900, false, 10}},
                  RunOutcome::Finished);
    // Dee shoots another code, and leaves it unended: no course finished.
    writeClassRun(history, dee, "QC1-0K3M9QA-005-070-T0030-X", start + minutes(20),
                  {{true, 300, false, 5}, {true, 450, false, 5}}, RunOutcome::Unended);
    // The first shooter fires a shot of no course, 100 m off.
    history::ShotRecord plain = madeShot(1, start + minutes(30), 400);
    // madeShot(1) draws 113 m, so the range is set by hand: 500 m judged as 400 gives the 100.0 of
    // the last row.
    plain.fired.range = 500;
    plain.fired.hit = false;
    EXPECT_TRUE(history.recordShot(plain)) << history.lastError().toStdString();

    ClassOfThree expected;
    const std::vector<std::string> header = {"Rank",
                                             "Shooter",
                                             "Shots",
                                             "Hits",
                                             "Hit rate (%)",
                                             "Ranging error (m)",
                                             "Courses finished",
                                             "Course hits",
                                             "Course time (s)"};
    // Hits rank first and the smaller ranging error breaks a tie. Cy and Bob both have four hits,
    // so Cy's 0.0 comes before Bob's 12.0, although Bob's hit rate is higher.
    expected.onTheCode = {header,
                          {"1", "Ann", "5", "5", "100.0", "35.0", "1", "5 of 5", "54.000"},
                          {"2", "Cy", "7", "4", "57.1", "0.0", "1", "1 of 5", "100.000"},
                          {"3", "Bob", "5", "4", "80.0", "12.0", "1", "4 of 5", "100.000"}};
    // The first shooter was not added here, so the name is read back from the history. It stays
    // empty if no shooter has that id.
    std::string first;
    for (const history::ShooterRecord& one : history.shooters()) {
        if (one.id == history.firstShooter()) first = one.name;
    }
    // The period takes in all codes and the shot of no course. Dee and the first shooter finished
    // nothing, so their course hits and course time are empty text, not zeros.
    expected.inThePeriod = {header,
                            {"1", "Ann", "5", "5", "100.0", "35.0", "1", "5 of 5", "54.000"},
                            {"2", "Cy", "7", "4", "57.1", "0.0", "1", "1 of 5", "100.000"},
                            {"3", "Bob", "5", "4", "80.0", "12.0", "1", "4 of 5", "100.000"},
                            {"4", "Dee", "2", "2", "100.0", "0.0", "0", "", ""},
                            {"5", first, "1", "0", "0.0", "100.0", "0", "", ""}};
    return expected;
}

namespace {
// Qt keeps connections in one table by name, and adding a name again replaces the earlier
// connection. The counter gives each RawDatabase a name of its own, and being atomic it does so
// across threads too.
QString connectionName() {
    static std::atomic<int> next{1};
    return QStringLiteral("quelvar-test-raw-%1").arg(next++);
}
}  // namespace

// Keeps the connection's name rather than a handle, because a QSqlDatabase member would still be
// alive when the destructor removes the connection. A file that cannot be opened fails the test
// but leaves the object built.
RawDatabase::RawDatabase(const QString& path) : m_name(connectionName()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // Lets a statement wait up to five seconds for another connection's lock before it fails as
    // busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) ADD_FAILURE() << "cannot open " << path.toStdString();
}

RawDatabase::~RawDatabase() {
    {
        // The handle lives in a block of its own so that it is gone before removeDatabase; Qt
        // warns of a connection still in use otherwise. The false keeps the lookup from opening a
        // closed connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

// Handles and queries made from this must be destroyed before the RawDatabase. The helpers below
// declare theirs after it, so they go first.
QSqlDatabase RawDatabase::database() const { return QSqlDatabase::database(m_name, false); }

bool RawDatabase::exec(const QString& sql) {
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return false;
    }
    return true;
}

// A query that gives no row counts as a failure, just like an SQL error. An SQL NULL is no failure
// and comes back as a null QVariant.
QVariant RawDatabase::value(const QString& sql) {
    QSqlQuery query(database());
    if (!query.exec(sql) || !query.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    return query.value(0);
}

// Three columns give "VALUES (?, ?, ?)". No column names are listed, so `columns` must match the
// table's own count, and the table must exist before the writer is made.
ShotRowWriter::ShotRowWriter(const QSqlDatabase& db, int columns)
    : m_insert(db), m_columns(columns) {
    m_insert.prepare(QStringLiteral("INSERT INTO shots VALUES (") +
                     QStringLiteral("?, ").repeated(columns - 1) + QStringLiteral("?)"));
}

// Records no test failure itself, so a test can expect a refusal; callers check the result.
bool ShotRowWriter::write(const history::ShotRecord& shot) {
    const std::vector<history::Cell> cells = history::shotCells(shot);
    for (int column = 0; column < m_columns; ++column) {
        const history::Cell& cell = cells[static_cast<std::size_t>(column)];
        if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
            // std::int64_t is long on 64-bit Linux, for which QVariant has no constructor, hence
            // the named type.
            m_insert.addBindValue(QVariant::fromValue<qlonglong>(*whole));
        } else if (const auto* number = std::get_if<double>(&cell)) {
            m_insert.addBindValue(*number);
        } else if (const auto* text = std::get_if<std::string>(&cell)) {
            m_insert.addBindValue(QString::fromStdString(*text));
        } else {
            m_insert.addBindValue(QVariant());  // a shot holds no blob
        }
    }
    // Running the statement also sets the position for addBindValue back to the first placeholder,
    // so the next write reuses the prepared statement from its start.
    return m_insert.exec();
}

// An SQL error is returned as text instead of failing the test, so a test can look into a damaged
// file. Several findings come back one to a line.
QString integrityCheck(const QString& path) {
    RawDatabase raw(path);
    QSqlQuery query(raw.database());
    if (!query.exec(QStringLiteral("PRAGMA integrity_check"))) return query.lastError().text();
    QStringList lines;
    while (query.next()) lines << query.value(0).toString();
    return lines.join(QLatin1Char('\n'));
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// Opening for writing alone empties an existing file first, so the bytes replace its contents. A
// short write counts as a failure.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

QStringList folderEntries(const QString& folder) {
    // Hidden entries are listed too, so a leftover file with a leading dot does not go unseen.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

std::vector<std::pair<std::int32_t, qint64>> shotStamps(const QString& path) {
    RawDatabase raw(path);
    QSqlQuery query(raw.database());
    std::vector<std::pair<std::int32_t, qint64>> stamps;
    // Sorted by simulator and then time, so the result does not depend on how the writes of
    // several processes were interleaved.
    if (!query.exec(QStringLiteral("SELECT simulator, time FROM shots ORDER BY simulator, time"))) {
        ADD_FAILURE() << query.lastError().text().toStdString();
        return stamps;
    }
    while (query.next()) {
        stamps.emplace_back(query.value(0).toInt(), query.value(1).toLongLong());
    }
    return stamps;
}

// The first argument is the program's path, which posix_spawn does not look up in PATH; the list
// must not be empty.
ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the started program. The copy that dup2 makes on
    // standard output does not carry the flag, so that one stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        ADD_FAILURE() << "cannot start " << arguments[0];
        // posix_spawn leaves the pid unspecified on failure, so it is put back to the value that
        // started(), kill() and wait() read as no child.
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its writing end, or the pipe would keep a writer after the child's
    // death and readLine would never see the end of the output.
    close(pipeEnds[1]);
    m_output = pipeEnds[0];
}

// Waiting after the kill reaps the child, so no zombie is left behind by a test that ended early.
ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_waited) {
        kill();
        wait();
    }
    if (m_output >= 0) close(m_output);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    // One deadline covers the whole call, so output arriving in small pieces cannot stretch the
    // timeout.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The buffer is searched before the clock or pipe is looked at. One read of "a\nb\n"
        // returns "a" now and "b" on the next call, even with a timeout of zero. Text not yet
        // ended by a newline stays in the buffer.
        if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (m_output < 0 || left.count() <= 0) return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        // A timeout or a signal leads back to the top, where the remaining time decides whether to
        // go on.
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t got = read(m_output, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;  // the end of its output
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::kill() {
    // Once the child has been waited for, the system may give its pid to another process, so no
    // signal is sent then.
    if (m_pid > 0 && !m_waited) ::kill(m_pid, SIGKILL);
}

// Blocks until the child ends and remembers the outcome, since a child can be reaped only once;
// later calls return the same value. An exit with 3 gives 3, a SIGKILL gives -9, and a child that
// never started gives -1.
int ChildProcess::wait() {
    if (m_pid <= 0) return -1;
    if (!m_waited) {
        int status = 0;
        // A signal to the test can interrupt the wait, which is then taken up again.
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_waited = true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    return m_status;
}

}  // namespace quelvartest
