// The history's shared SQL helpers (history/sql.h).
#include "history/sql.h"

#include <QByteArray>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <string>

#include "platform/files/savefile.h"

namespace history::sql {

// Runs the history's SQL through Qt SQL and turns what the driver answers into plain results. When
// a statement fails, the query's error is copied to the caller's `error`, and the classifiers here
// judge it by its native code: a number for SQLite, a five-character SQLSTATE for PostgreSQL.
// transact() joins the two: it runs the caller's body between BEGIN and COMMIT and asks a
// classifier whether a failed attempt is worth another. variantOf() and cellOf() carry cells to
// the driver and back, so their types must stay in step.
QString connectionName() {
    static std::atomic<std::uint64_t> next{1};
    return QStringLiteral("quelvar-history-%1").arg(next.fetch_add(1));
}

int sqliteCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code keeps its primary code in the low byte: 2067 & 0xff is 19, which is
    // kSqliteConstraint. A code that is empty or no number gives -1, which equals none of the
    // constants.
    return ok ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError& error) {
    const int code = sqliteCode(error);
    return code == kSqliteBusy || code == kSqliteLocked;
}

bool failed(const QSqlError& error) { return error.type() != QSqlError::NoError; }

QString describe(const QSqlError& error) {
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

bool run(const QSqlDatabase& db, const QString& sql, QSqlError& error) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        error = query.lastError();
        return false;
    }
    return true;
}

std::optional<QVariant> value(const QSqlDatabase& db, const QString& sql, QSqlError& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        error = query.lastError();
        return std::nullopt;
    }
    if (!query.next()) {
        error = query.lastError();
        // A statement that ran but gave no row has no error of its own, so one is made here. The
        // caller can then rely on `error` being set whenever nothing comes back; a NULL in the
        // first column is still a value, not a failure.
        if (!failed(error)) error = QSqlError(QStringLiteral("no row"), sql);
        return std::nullopt;
    }
    return query.value(0);
}

QVariant variantOf(const Cell& cell) {
    struct Variant {
        QVariant operator()(std::monostate) const { return QVariant(); }
        QVariant operator()(std::int64_t value) const {
            // Made a qlonglong explicitly, because std::int64_t may be `long`, another metatype,
            // and cellOf() reads the LongLong type straight from the variant.
            return QVariant::fromValue<qlonglong>(value);
        }
        QVariant operator()(double value) const { return QVariant(value); }
        QVariant operator()(const std::string& text) const { return QString::fromStdString(text); }
        QVariant operator()(const Blob& blob) const {
            return QByteArray::fromStdString(blob.bytes);
        }
    };
    return std::visit(Variant{}, cell);
}

Cell cellOf(const QVariant& value) {
    // Nulls must leave first: the direct reads below take the variant's storage as a real value.
    if (value.isNull()) return std::monostate{};
    switch (value.typeId()) {
    // The driver's own two types read straight from the variant: the
    // Progress window reads every cell of every shot.
    case QMetaType::LongLong:
        // The cast is valid only because typeId() matched exactly; a type that merely converts to
        // a number has to go through toLongLong() as below.
        return std::int64_t{*static_cast<const qlonglong*>(value.constData())};
    case QMetaType::Double: return *static_cast<const double*>(value.constData());
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt: return std::int64_t{value.toLongLong()};
    case QMetaType::QByteArray: return Blob{value.toByteArray().toStdString()};
    default: return value.toString().toStdString();
    }
}

void bindCells(QSqlQuery& query, std::span<const Cell> cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Binding is by position from 0, so the cells must stand in the order of the statement's
        // placeholders.
        query.bindValue(static_cast<int>(i), variantOf(cells[i]));
    }
}

// Nothing is converted here: the result is in milliseconds only while Time itself ticks in
// milliseconds.
qint64 millisecondsOf(Time time) { return time.time_since_epoch().count(); }

std::optional<FileMark> readMark(const QSqlDatabase& db, QSqlError& error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT (SELECT application_id FROM pragma_application_id), "
                                   "(SELECT user_version FROM pragma_user_version), "
                                   "(SELECT count(*) FROM sqlite_master)")) ||
        !query.next()) {
        error = query.lastError();
        return std::nullopt;
    }
    FileMark mark;
    mark.applicationId = query.value(0).toLongLong();
    mark.version = query.value(1).toLongLong();
    mark.objects = query.value(2).toLongLong();
    return mark;
}

bool isConnectionLost(const QSqlError& error) {
    const QString state = error.nativeErrorCode();
    // A code that is not five characters long, an empty one included, counts as a lost connection.
    // The class test is narrow: 57P01 matches, while 57014, a cancelled query, does not.
    return state.size() != 5 || state.startsWith(QLatin1String("08")) ||
           state.startsWith(QLatin1String("57P"));
}

bool isServerRetry(const QSqlError& error) {
    const QString state = error.nativeErrorCode();
    return state == QLatin1String("40001") || state == QLatin1String("40P01") ||
           state == QLatin1String("55P03");
}

bool isWritesFault(const QSqlError& error, Engine engine) {
    if (engine == Engine::File) {
        const int code = sqliteCode(error);
        return code == kSqliteConstraint || code == kSqliteMismatch;
    }
    const QString state = error.nativeErrorCode();
    return state.startsWith(QLatin1String("23")) || state.startsWith(QLatin1String("22"));
}

Transaction transact(const QSqlDatabase& db, const std::function<bool(QSqlError&)>& body,
                     QSqlError& error) {
    return transact(db, Engine::File, kWriteAttempts, body, error);
}

// The body may run once per attempt, so whatever it changes outside the database must bear being
// done again. With `attempts` below 1 nothing runs, and the result is Failed with `error` left as
// it was.
Transaction transact(const QSqlDatabase& db, Engine engine, int attempts,
                     const std::function<bool(QSqlError&)>& body, QSqlError& error) {
    const auto again = [engine](const QSqlError& failure) {
        return engine == Engine::File ? isBusy(failure) : isServerRetry(failure);
    };
    const QString begin =
        engine == Engine::File ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Cleared for each attempt, or a body that abandons the second try would seem to have
        // failed with the first try's error.
        error = QSqlError();
        if (!run(db, begin, error)) {
            if (again(error)) continue;
            return Transaction::Failed;
        }
        QSqlError ignored;
        if (!body(error)) {
            // The rollback reports into `ignored`, so the body's own error survives to be judged
            // below.
            run(db, QStringLiteral("ROLLBACK"), ignored);
            if (!failed(error)) return Transaction::Abandoned;
            if (again(error)) continue;
            return Transaction::Failed;
        }
        if (!run(db, QStringLiteral("COMMIT"), error)) {
            // A COMMIT refused because the file is busy leaves SQLite's transaction open, and the
            // next BEGIN would fail inside it.
            run(db, QStringLiteral("ROLLBACK"), ignored);
            if (again(error)) continue;
            return Transaction::Failed;
        }
        return Transaction::Committed;
    }
    // Reached when the last attempt also met an error worth retrying; `error` still holds it.
    return Transaction::Failed;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

namespace {

// The names SQLite opens for the history at `path`: the file itself and
// its journals beside it.
constexpr const char* kFileAndJournals[] = {"", "-wal", "-shm", "-journal"};

}  // namespace

QString notOurKind(const QString& path) {
    for (const char* suffix : kFileAndJournals) {
        const QString name = path + QLatin1String(suffix);
        const platform::FileKind kind = platform::fileKind(name);
        if (kind != platform::FileKind::Missing && kind != platform::FileKind::Regular) {
            // Both values go in with one arg() call, so a path that itself contains %2 is not
            // filled in a second time.
            return QStringLiteral("%1 is %2").arg(native(name), platform::kindWords(kind));
        }
    }
    return {};
}

}  // namespace history::sql
