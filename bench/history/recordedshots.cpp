/*
 * Makes shots by arithmetic on a number, with nothing drawn at random, and writes them through Qt
 * SQL. recordShots has History create the file and its shooters, then inserts the rows on a named
 * connection of its own, taking each shot from benchShot and its cells from shotCells.
 */
#include "bench/history/recordedshots.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "history/history.h"
#include "history/rowcheck.h"
#include "training/coach.h"

namespace quelvarbench {

namespace {

// The id a new history gives its first shooter.
constexpr std::int64_t kFirstShooter = 1;

}  // namespace

history::ShotRecord benchShot(int n) {
    training::FiredShot fired;
    // For n = 17 these come to 800, 129, -99, 17 and 119; with a positive n the remainders keep
    // them within 100 to 1000, -500 to 500, -1000 to 1000, 0 to 40 and 0 to 359.
    fired.settings = {100 * (1 + n % 10), (n * 37) % 1001 - 500, (n * 53) % 2001 - 1000,
                      static_cast<double>(n % 41), static_cast<double>((n * 7) % 360)};
    fired.range = 100 + (n * 13) % 901;
    fired.targetX = 175 + n % 50;
    fired.targetY = 140 - n % 30;
    fired.hit = n % 3 == 0;
    const history::Time time(std::chrono::milliseconds(1700000000000 + 60000LL * n));
    // An odd n passes a range within 24 of the fired one, for n = 17 321 + 17 - 25 = 313; an even
    // n passes none.
    history::ShotRecord shot = history::shotRecordOf(
        fired, training::adviseShot(fired), TargetPicture::SoldierStanding,
        n % 2 ? std::optional(static_cast<int>(fired.range) + n % 50 - 25) : std::nullopt, time, 1);
    shot.shooter = kFirstShooter;
    return shot;
}

bool recordShots(const QString& path, int count, int shooters) {
    std::vector<std::int64_t> ids;
    {
        const auto made = history::History::open(path);
        if (!made->isReady()) return false;
        ids.push_back(made->firstShooter());
        // Counting starts at 1 because the first shooter is already in ids.
        for (int added = 1; added < shooters; ++added) {
            const auto shooter = made->addShooter(QStringLiteral("Shooter %1").arg(added));
            if (!shooter) return false;
            ids.push_back(shooter->id);
        }
    }
    const QString connection = QStringLiteral("quelvar-bench-fill");
    bool written = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        written = db.open() && db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO shots VALUES (") +
                       QStringLiteral("?, ").repeated(history::kShotColumns - 1) +
                       QStringLiteral("?)"));
        for (int n = 1; written && n <= count; ++n) {
            history::ShotRecord shot = benchShot(n);
            shot.id = n;
            shot.session = 1;
            // With 30 shooters, shot 1 goes to ids[1] and shot 30 to ids[0].
            shot.shooter = ids[static_cast<std::size_t>(n) % ids.size()];
            // The cells in their columns' order; a shot holds no blob.
            for (const history::Cell& cell : history::shotCells(shot)) {
                if (const auto* whole = std::get_if<std::int64_t>(&cell)) {
                    insert.addBindValue(QVariant::fromValue<qlonglong>(*whole));
                } else if (const auto* number = std::get_if<double>(&cell)) {
                    insert.addBindValue(*number);
                } else if (const auto* text = std::get_if<std::string>(&cell)) {
                    insert.addBindValue(QString::fromStdString(*text));
                } else {
                    // An invalid QVariant is bound as NULL, which keeps the later cells at their
                    // own placeholders.
                    insert.addBindValue(QVariant());
                }
            }
            written = insert.exec();
        }
        insert.finish();
        written = written && db.commit();
        db.close();
    }
    // The connection may be removed only once db and insert are gone, hence the block around them.
    QSqlDatabase::removeDatabase(connection);
    return written;
}

}  // namespace quelvarbench
