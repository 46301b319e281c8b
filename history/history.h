#pragma once
// The training history: the shooters and their shots and course runs,
// read and written here and nowhere else. It lives in one SQLite file (the
// default, for one trainee) or on a club's PostgreSQL server, behind this
// one interface; docs/history.md describes both.
//
// Opening never overwrites what it finds. A file that is damaged, is not a
// database, or is another program's database is moved aside under a name
// that says so and a new history is started; a history of a newer schema is
// left untouched; a place that cannot be written, and a file or journal
// name that is there as anything but a regular file (a folder, a named
// pipe, a socket, a device), leave the history disabled, untouched and
// unopened. A server's database that is another program's, or of a newer
// schema, is left as it is. In each case the trainer goes on, and
// takeNotices() has the one sentence to tell the user, once. A write that
// fails later (a full disk) disables the history the same way, with one
// notice.
//
// Each write is committed before the call returns: to the file itself,
// or to the station's spool (history/spool.h) when the file's lock cannot
// be had within one frame, and always for a server. What the spool keeps
// is sent off the event loop, each write once, in order; a shot that
// recordShot reported kept survives the program's crash or kill. Another
// program holding the file never holds the window and never turns the
// history off. Every row read back is checked (history/rowcheck.h); a row
// that fails is left out and counted.
//
// A History belongs to the thread that opened it, as its Qt SQL connection
// does; loadProgress opens a connection of its own for a worker thread.

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "history/classresults.h"
#include "history/progress.h"
#include "history/records.h"
#include "history/serverurl.h"
#include "history/writeitem.h"

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace history {

namespace sql {
class Writer;
}
class Sender;
class Spool;

// The environment variable that names the history (a file, or a server's
// postgresql:// URL) instead of the user's own; the tests, the benchmarks
// and the tools set it.
inline constexpr char kPathVariable[] = "QUELVAR_HISTORY";

// $QUELVAR_HISTORY when it is set and not empty, else history.sqlite in the
// program's data location (QStandardPaths::AppDataLocation); empty when
// there is no such location, and when $QUELVAR_HISTORY's bytes are not
// UTF-8 (the name Qt would make of them is another file's): History::open
// then says so and gives a disabled history.
QString defaultPath();

// Whether `location` names a server (postgresql://...) rather than a file.
bool isServerLocation(const QString& location);

struct OpenOptions {
    // The history's file, or a server's URL (postgresql://USER@HOST/DATABASE);
    // empty: defaultPath().
    QString path;
    QString program;  // the program's version, kept with the session; empty: the application's
    // The name of a new history's first shooter, who is also given the shots
    // and runs of an older history as it migrates; empty: the system user's
    // (systemUserName, history/shooters.h).
    QString firstShooter;
    int busyTimeoutMs = 2000;  // how long one attempt waits for another writer
    // A ceiling on the file's size in pages (PRAGMA max_page_count): a write
    // past it fails as on a full disk.
    std::optional<int> maxPageCount;
    // The station's spool (history/spool.h): empty, the user's own
    // (defaultSpoolPath); none (useSpool false), and a file's writes wait
    // for its lock as long as busyTimeoutMs, three times, while a server
    // cannot be used at all.
    QString spoolPath;
    bool useSpool = true;
    // How long a write waits for the file's lock before it goes to the spool.
    int frameMs = 16;
    // Called on the spool's sending thread when the history has news for
    // its owner (a notice, writes sent, the server found unusable); the owner
    // then calls takeNotices() on its own thread. It must only pass the word on.
    std::function<void()> onNews;
};

enum class State { Ready, Disabled };

// Shots read back, and the rows that failed their check.
struct ShotList {
    std::vector<ShotRecord> shots;  // in time order
    std::int32_t skipped = 0;
    QString firstFault;  // why the first left out was refused
};

struct RunList {
    std::vector<CourseRunRecord> runs;  // in order of their start
    std::int32_t skipped = 0;           // runs and problem rows left out
    QString firstFault;
};

// How many shots and course runs a query takes.
struct Counts {
    std::int64_t shots = 0;
    std::int64_t runs = 0;
};

struct ExportResult {
    bool written = false;
    std::int32_t shots = 0;    // rows written
    std::int32_t skipped = 0;  // rows left out, failing their check
    QString error;             // why nothing was written ("it is a named pipe")
};

class History {
public:
    // Opens the history at options.path, making it (and its folder) when there
    // is none. Always gives a history: a disabled one when it cannot be used.
    static std::unique_ptr<History> open(const OpenOptions& options = {});
    static std::unique_ptr<History> open(const QString& path);
    ~History();
    History(const History&) = delete;
    History& operator=(const History&) = delete;

    State state() const { return m_state; }
    bool isReady() const { return m_state == State::Ready; }
    // The file's path, or the server's URL as the program writes it.
    const QString& path() const { return m_path; }
    bool isOnServer() const { return m_engine == Engine::Server; }
    // Why the history is disabled; empty while it is ready.
    const QString& reason() const { return m_reason; }
    // Where a file found unusable at open was moved; empty if none was.
    const QString& movedAside() const { return m_movedAside; }
    // This run's session, which every shot and run written now belongs to;
    // 0 when disabled at open.
    std::int64_t session() const { return m_session; }
    // The history's first shooter, the one made with it (or as an older
    // history got its shooters): whose a shot or run written with shooter 0
    // is. 0 when disabled at open.
    std::int64_t firstShooter() const { return m_firstShooter; }
    // That shooter with its name; none when disabled at open. On a server,
    // the station's own shooter, known without asking the server.
    std::optional<ShooterRecord> firstShooterRecord() const;

    // What the user is to be told since the last call: each thing once.
    // What the spool's sender found (the server unusable) counts from here on.
    QStringList takeNotices();

    // The shots this station keeps for the history that it has not sent yet
    // (those of every trainer of the user); none without a spool.
    std::optional<std::int64_t> waitingShots();
    // Waits until every write of this session has reached the history, at
    // most `limit`; whether none waits.
    bool waitSent(std::chrono::milliseconds limit);
    // The station's spool; empty without one.
    QString spoolPath() const;

    // Writes the shot in one transaction and gives its id, made at the
    // station; the session is this run's. None when the history is disabled,
    // the record is out of its bounds (nothing written; lastError says why)
    // or the write fails (the history is then disabled, with a notice).
    std::optional<std::int64_t> recordShot(const ShotRecord& shot);

    // A course run: started when its first problem comes on (the record's
    // results, end and outcome are not read), each problem's result written
    // when it ends and written again when it changes (a later estimate
    // replaces the row of the same index), and the end. Each is a transaction
    // of its own; they fail as recordShot does.
    std::optional<std::int64_t> startCourseRun(const CourseRunRecord& run);
    bool recordProblem(std::int64_t run, const ProblemRecord& problem);
    bool endCourseRun(std::int64_t run, RunOutcome outcome, Time ended);

    ShotList shots(const ShotQuery& query = {}) const;
    // The runs started at or after query.from and before query.to, of
    // query.shooter, with their problems; query.picture plays no part.
    RunList courseRuns(const ShotQuery& query = {}) const;
    ProgressFigures progress(const ShotQuery& query = {}) const;
    // The shots and runs `query` takes, as shots() and courseRuns() take
    // them; none when they cannot be counted.
    std::optional<Counts> count(const ShotQuery& query = {}) const;

    // The shooters, each once, in the order of their names; a row that
    // fails its check (a name the program would refuse) is left out.
    std::vector<ShooterRecord> shooters() const;
    // The shooter whose name folds to the key `name` folds to; none when
    // there is none, or the name is one the program refuses.
    std::optional<ShooterRecord> findShooter(const QString& name) const;
    // The shooter of `name`: the one it folds to when there is one, else a
    // new one, in one transaction; on a server, kept in the spool as any
    // write, with the id made from the name's key (the server keeps the one
    // it has). None when the name is refused (lastError
    // says why, in the dialogs' words) or the write fails, as recordShot's.
    std::optional<ShooterRecord> addShooter(const QString& name);

    // The class results of `query` (history/classresults.h).
    ClassResults classResults(const ClassQuery& query) const;
    // The course codes of the runs kept, each once, the last shot first.
    std::vector<std::string> courseCodes() const;

    // The shots of `query` as CSV (docs/history.md), through the one saving
    // path (platform/files/savefile.h): only onto a regular file or a new
    // name, whole or not at all; a write that fails leaves `path` as it was.
    ExportResult exportCsv(const QString& path, const ShotQuery& query = {}) const;

    // Deletes, in one transaction, the shots and course runs of `shooter`,
    // or, with none, every shot and run; then every earlier session that has
    // neither left. The shooters stay. On a server only when the role may
    // delete (a station's may not): false, with the reason in lastError,
    // when not.
    bool clear(std::optional<std::int64_t> shooter = std::nullopt);

    // Why the last call that wrote or read nothing failed.
    const QString& lastError() const { return m_lastError; }

private:
    History() = default;
    enum class Engine { File, Server };
    enum class Verdict { Ready, Disabled, Corrupt, NotADatabase, NotOurs };
    struct RunOn {
        std::int32_t problems = 0;
        Time started{};
        bool ended = false;
    };
    void openFile(const OpenOptions& options);
    void openServer(const OpenOptions& options);
    Verdict openConnection(const OpenOptions& options);
    Verdict inspect(const OpenOptions& options);
    Verdict verdictOf(const QSqlError& error);
    Verdict prepare(const OpenOptions& options);
    bool moveAside(Verdict verdict);
    void closeConnection();
    void disable(const QString& reason, const QString& notice);
    bool canWrite();
    bool write(const std::function<bool(const QSqlDatabase&, QSqlError&)>& body);
    void failWrite(const QString& error);
    // The spool and its sender, for a history that is open.
    bool startSpool(const OpenOptions& options, QString& error);
    // One write: done on the file at once when its lock can be had within a
    // frame and nothing of this session waits in the spool, else kept in
    // the spool. False, with lastError, when refused or failed.
    bool submit(const WriteItem& item, int* rows = nullptr);
    bool keep(const WriteItem& item);
    bool mineWaiting();
    // What the sender found, taken in on this thread.
    void absorb();
    // The connection reads go through: the file's, or one made to the
    // server on first use; empty when there is none.
    QString readConnection() const;

    Engine m_engine = Engine::File;
    State m_state = State::Disabled;
    QString m_path;
    QString m_connection;  // the Qt SQL connection's name; empty without one
    QString m_reason;
    QString m_movedAside;
    QStringList m_notices;
    QString m_lastError;
    std::int64_t m_session = 0;
    std::int64_t m_firstShooter = 0;
    std::string m_firstShooterName;         // a server station's own shooter's
    std::unique_ptr<sql::Writer> m_writer;  // on m_connection
    OpenOptions m_options;
    ServerUrl m_server;
    QString m_destination;  // the spool's name for this history
    std::unique_ptr<Spool> m_spool;
    std::unique_ptr<Sender> m_sender;
    std::int64_t m_kept = 0;  // writes of this session kept in the spool, maybe sent since
    std::map<std::int64_t, RunOn> m_runs;  // this session's course runs
    std::set<std::int64_t> m_shotIds;      // and its shots
    mutable QString m_serverConnection;    // reads on a server
    mutable qint64 m_serverFailedAt = 0;   // when it last could not be made (ms)
    qint64 m_foundVersion = 0;             // the schema of the file found at open
};

// The progress figures of `query` read from the history at `path` (a file,
// or a server's URL) through a read-only connection of the calling
// thread's own, for a worker thread.
// `onProgress` is called now and then with the rows read so far and the rows
// in all; it returns false to stop early.
struct ProgressLoad {
    ProgressFigures figures;
    bool complete = false;  // every row was read
    QString error;          // why not, when not stopped
};
ProgressLoad loadProgress(
    const QString& path, const ShotQuery& query,
    const std::function<bool(std::int64_t read, std::int64_t total)>& onProgress = {});

// The class results of `query`, read as loadProgress reads, on a read-only
// connection of the calling thread's own; `onProgress` as loadProgress's.
struct ClassLoad {
    ClassResults results;
    bool complete = false;  // every row was read
    QString error;          // why not, when not stopped
};
ClassLoad loadClassResults(
    const QString& path, const ClassQuery& query,
    const std::function<bool(std::int64_t read, std::int64_t total)>& onProgress = {});

}  // namespace history
