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

#include <atomic>
#include <string>
#include <variant>

#include "history/records.h"
#include "history/rowcheck.h"
#include "training/coach.h"

extern char** environ;

namespace quelvartest {

history::Time timeOf(const QDateTime& moment) { return timeOf(moment.toMSecsSinceEpoch()); }

history::Time timeOf(qint64 milliseconds) {
    return history::Time(std::chrono::milliseconds(milliseconds));
}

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
    return history::shotRecordOf(fired, training::adviseShot(fired), kPictures[n % 3], estimate,
                                 time, 1 + n % 3);
}

namespace {
QString connectionName() {
    static std::atomic<int> next{1};
    return QStringLiteral("quelvar-test-raw-%1").arg(next++);
}
}  // namespace

RawDatabase::RawDatabase(const QString& path) : m_name(connectionName()) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) ADD_FAILURE() << "cannot open " << path.toStdString();
}

RawDatabase::~RawDatabase() {
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase RawDatabase::database() const { return QSqlDatabase::database(m_name, false); }

bool RawDatabase::exec(const QString& sql) {
    QSqlQuery query(database());
    if (!query.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return false;
    }
    return true;
}

QVariant RawDatabase::value(const QString& sql) {
    QSqlQuery query(database());
    if (!query.exec(sql) || !query.next()) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    return query.value(0);
}

ShotRowWriter::ShotRowWriter(const QSqlDatabase& db, int columns)
    : m_insert(db), m_columns(columns) {
    m_insert.prepare(QStringLiteral("INSERT INTO shots VALUES (") +
                     QStringLiteral("?, ").repeated(columns - 1) + QStringLiteral("?)"));
}

bool ShotRowWriter::write(const history::ShotRecord& shot) {
    const std::vector<history::Cell> cells = history::shotCells(shot);
    for (int column = 0; column < m_columns; ++column) {
        const history::Cell& cell = cells[static_cast<std::size_t>(column)];
        if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
            m_insert.addBindValue(QVariant::fromValue<qlonglong>(*whole));
        } else if (const auto* number = std::get_if<double>(&cell)) {
            m_insert.addBindValue(*number);
        } else if (const auto* text = std::get_if<std::string>(&cell)) {
            m_insert.addBindValue(QString::fromStdString(*text));
        } else {
            m_insert.addBindValue(QVariant());  // a shot holds no blob
        }
    }
    return m_insert.exec();
}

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

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
    }
}

QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

std::vector<std::pair<std::int32_t, qint64>> shotStamps(const QString& path) {
    RawDatabase raw(path);
    QSqlQuery query(raw.database());
    std::vector<std::pair<std::int32_t, qint64>> stamps;
    if (!query.exec(QStringLiteral("SELECT simulator, time FROM shots ORDER BY simulator, time"))) {
        ADD_FAILURE() << query.lastError().text().toStdString();
        return stamps;
    }
    while (query.next()) {
        stamps.emplace_back(query.value(0).toInt(), query.value(1).toLongLong());
    }
    return stamps;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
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
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    m_output = pipeEnds[0];
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0 && !m_waited) {
        kill();
        wait();
    }
    if (m_output >= 0) close(m_output);
}

std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (const auto end = m_buffer.find('\n'); end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (m_output < 0 || left.count() <= 0) return std::nullopt;
        pollfd ready{m_output, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t got = read(m_output, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;  // the end of its output
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::kill() {
    if (m_pid > 0 && !m_waited) ::kill(m_pid, SIGKILL);
}

int ChildProcess::wait() {
    if (m_pid <= 0) return -1;
    if (!m_waited) {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_waited = true;
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    return m_status;
}

}  // namespace quelvartest
