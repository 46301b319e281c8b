// Every save of the program's windows, made through the real windows as a
// user makes it (the button or command, the file dialog answered, a question
// to replace answered Yes): the score sheet and the range card as CSV and as
// PDF, the history's export, a chart as PNG, and the document's own save in
// place. Each is tried against every kind of target (a regular file, a new
// name, a named pipe, a device node, a socket, a folder) and, in a forked
// child, against a disk that fails (a file size limit, a full tmpfs, a
// failed sync, a failed rename): only a regular file or a new name is
// written; anything else is refused at once with a message that names it;
// a failure is told, and what stood at the name is kept byte for byte.
#include <QChartView>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/shell/quelvarapp.h"
#include "app/shell/quelvardoc.h"
#include "app/windows/hitchances.h"
#include "app/windows/progresswindow.h"
#include "app/windows/rangecardwindow.h"
#include "app/windows/scoresheetwindow.h"
#include "courses/scoresheet.h"
#include "history/spool.h"
#include "tests/app/historyapptest.h"
#include "tests/support/files/savetargets.h"

namespace {

using namespace std::chrono_literals;
using quelvartest::ChildSave;
using quelvartest::Fault;
using quelvartest::Found;
using quelvartest::ModalAnswers;
using quelvartest::Target;

const QByteArray kOld = "what was there before, kept byte for byte\n";

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// One save of the program's.
struct Save {
    const char* name;
    const char* suffix;   // of the target's name, so that the dialog adds none
    QByteArray begins;    // how the file it writes begins; empty: it writes nothing
    const char* failBox;  // the object name of the box that tells a failure
    // Its button or command, pressed.
    std::function<void()> press;
    // Its work without the dialogs: for a folder, which the file dialog
    // opens instead of returning it.
    std::function<bool(const QString& path, QString* error)> write;
    // What its box says when `path` could not be written for `why`.
    std::function<QString(const QString& path, const QString& why)> told;
};

// What a save made by hand showed: the dialogs and boxes in order, and the
// text of the box that told a failure.
struct Shown {
    QStringList boxes;
    QString message;
};

class SavingTest : public quelvartest::HistoryAppTest {
protected:
    void SetUp() override {
        HistoryAppTest::SetUp();
        startWithHistory();
        // Shots for the export and the charts.
        fire();
        trigger(ID_FIRE_NEWSITUATION);
        fire();
        trigger(ID_TRAINING_RANGECARD);
        ASSERT_FALSE(mainFrame().rangeCards().isEmpty());
        m_card = mainFrame().rangeCards().constLast();
        const courses::Course course{"Saves", {{250, 5, 90, TargetPicture::Hostage, 30}}};
        CourseSource source;
        source.course = course;
        m_sheet = std::make_unique<ScoreSheetWindow>(
            source,
            courses::makeScoreSheet(course,
                                    {{course.problems[0], true, false, 275, Point{1, 2}, 4200ms}}),
            true, QStringLiteral("Quelvar1"), QDateTime::currentDateTime(), 1,
            [] { return nullptr; }, nullptr);
        m_sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        m_sheet->show();
        m_progress = &openProgress();
    }

    void TearDown() override {
        m_sheet.reset();
        HistoryAppTest::TearDown();
    }

    // Until the coach's hit chances, which a thread of their own works out
    // from the history, are neither under way nor about to start.
    void quiet(bool justAsked) {
        HitChances& chances = m_app->hitChances();
        if (justAsked) QTest::qWait(HitChances::kComputeDelayMs + 50);
        QElapsedTimer waited;
        waited.start();
        while (chances.isComputing() && waited.elapsed() < 120000) QTest::qWait(20);
        EXPECT_FALSE(chances.isComputing()) << "the hit chances are still being worked out";
    }

    static void press(QWidget& window, const char* button) {
        auto* found = window.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        QTest::mouseClick(found, Qt::LeftButton);
    }

    std::vector<Save> saves() {
        const auto cannotSave = [](const QString& path, const QString& why) {
            return QStringLiteral("Cannot save %1: %2.").arg(native(path), why);
        };
        TableWindow* sheet = m_sheet.get();
        TableWindow* card = m_card;
        ProgressWindow* progress = m_progress;
        return {
            {"the score sheet as CSV", ".csv", "Course,Problem,", "SaveFailed",
             [sheet] { press(*sheet, "saveCsv"); },
             [sheet](const QString& path, QString* error) { return sheet->saveCsv(path, error); },
             cannotSave},
            {"the score sheet as PDF", ".pdf", "%PDF-", "SaveFailed",
             [sheet] { press(*sheet, "savePdf"); },
             [sheet](const QString& path, QString* error) { return sheet->savePdf(path, error); },
             cannotSave},
            {"the range card as CSV", ".csv", "range,dx,dy,", "SaveFailed",
             [card] { press(*card, "saveCsv"); },
             [card](const QString& path, QString* error) { return card->saveCsv(path, error); },
             cannotSave},
            {"the range card as PDF", ".pdf", "%PDF-", "SaveFailed",
             [card] { press(*card, "savePdf"); },
             [card](const QString& path, QString* error) { return card->savePdf(path, error); },
             cannotSave},
            {"the history's export", ".csv", "Time,Session,", "ExportFailed",
             [this] { trigger(ID_TRAINING_EXPORT); },
             [this](const QString& path, QString* error) {
                 const history::ExportResult result = history().exportCsv(path);
                 *error = result.error;
                 return result.written;
             },
             [](const QString& path, const QString& why) {
                 return QStringLiteral("The history could not be exported to %1: %2.")
                     .arg(native(path), why);
             }},
            {"a chart as PNG", ".png", "\x89PNG", "SaveChartFailed",
             [progress] { press(*progress, "saveBandChart"); },
             // The chart's picture is grabbed here, in the test's own
             // process: a child could not grab it (Qt converts a large
             // picture on a pool of threads that a forked child has not
             // got), and takes it in the form PNG writes as it is.
             [picture = progress->findChild<QChartView*>(QStringLiteral("bandChart"))
                            ->grab()
                            .toImage()
                            .convertToFormat(QImage::Format_ARGB32)](const QString& path,
                                                                     QString* error) {
                 return ProgressWindow::saveChartPicture(picture, path, error);
             },
             [](const QString& path, const QString& why) {
                 return QStringLiteral("The chart could not be saved as %1: %2.")
                     .arg(native(path), why);
             }},
            // Its own rule: an empty file written in place, in a new
            // simulator's untitled document each time.
            {"the document's own save", ".qvr", "", "SaveFailed",
             [this] {
                 newSimulator();
                 activate();
                 QTest::keyClick(&mainFrame(), Qt::Key_S, Qt::ControlModifier);
                 QApplication::processEvents();
             },
             [](const QString& path, QString* error) {
                 CQuelvarDoc document;
                 return document.saveDocument(path, error);
             },
             cannotSave},
        };
    }

    // `save` made by hand onto `path`: the file dialog answered with it, a
    // question to replace answered Yes, a failure's box read and closed.
    static Shown byHand(const Save& save, const QString& path) {
        Shown shown;
        const ModalAnswers::Answer answer = [&shown, path](QDialog& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                shown.boxes << QStringLiteral("QFileDialog");
                files->selectFile(path);
                dialog.accept();  // its Save button
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr) << dialog.metaObject()->className();
            shown.boxes << box->objectName();
            if (box->objectName() == QLatin1String("ConfirmReplace")) {
                box->button(QMessageBox::Yes)->click();
                return;
            }
            shown.message = box->text();
            dialog.accept();
        };
        ModalAnswers answers;
        for (int box = 0; box < 3; ++box) answers.add(answer);
        save.press();
        return shown;
    }

    // A folder of its own for each try, so that its names can be compared.
    QString folderFor(int save, const char* what) {
        const QString path =
            scratchFile(QStringLiteral("%1 %2").arg(save).arg(QLatin1String(what)));
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    ProgressWindow* m_progress = nullptr;
    RangeCardWindow* m_card = nullptr;
    std::unique_ptr<ScoreSheetWindow> m_sheet;
};

TEST_F(SavingTest, EverySaveWritesOnlyOntoARegularFileOrANewName) {
    const std::vector<Save> all = saves();
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Save& save = all[index];
        for (const Target target : quelvartest::kEveryTarget) {
            SCOPED_TRACE(std::string(save.name) + ", onto " + quelvartest::nameOf(target));
            const QString folder = folderFor(static_cast<int>(index), quelvartest::nameOf(target));
            const QString name = QStringLiteral("target") + QLatin1String(save.suffix);
            const QString path = QDir(folder).filePath(name);
            const QString cannot = quelvartest::makeTarget(target, path, kOld);
            if (!cannot.isEmpty()) {
                std::printf("[   SKIP   ] %s: %s\n", quelvartest::nameOf(target),
                            cannot.toStdString().c_str());
                continue;
            }
            const Found before = quelvartest::lookAt(path);
            const QStringList names = quelvartest::entriesOf(folder);
            const QString refusal = quelvartest::refusalOf(target);
            if (target == Target::Folder) {
                // The file dialog opens a folder rather than return it: the
                // save's own work is given it.
                QString error;
                EXPECT_FALSE(save.write(path, &error));
                EXPECT_EQ(error, refusal);
            } else {
                const Shown shown = byHand(save, path);
                if (refusal.isEmpty()) {
                    const QStringList asked = target == Target::Regular
                                                  ? QStringList{"QFileDialog", "ConfirmReplace"}
                                                  : QStringList{"QFileDialog"};
                    EXPECT_EQ(shown.boxes, asked);
                    EXPECT_TRUE(shown.message.isEmpty()) << shown.message.toStdString();
                    const Found after = quelvartest::lookAt(path);
                    EXPECT_EQ(after.type, unsigned{S_IFREG});
                    if (save.begins.isEmpty()) {
                        EXPECT_TRUE(after.bytes.isEmpty());
                    } else {
                        EXPECT_TRUE(after.bytes.startsWith(save.begins));
                    }
                    EXPECT_EQ(quelvartest::entriesOf(folder), QStringList{name});
                    continue;
                }
                // Refused before any question, in words that name it.
                EXPECT_EQ(shown.boxes, (QStringList{"QFileDialog", save.failBox}));
                EXPECT_EQ(shown.message, save.told(path, refusal));
            }
            EXPECT_EQ(quelvartest::lookAt(path), before);
            EXPECT_EQ(quelvartest::entriesOf(folder), names);
        }
    }
}

// The disk fails after the file is opened, in a forked child that does the
// save's own work: its file dialog cannot come up there (the dialog's model
// waits for a thread of the test's process, which the child has not got).
// What the box then says is the same words of the same failure path that
// the refusals above show.
struct FaultCase {
    Fault fault;
    bool overOldFile;  // else to a new name
};

TEST_F(SavingTest, EverySaveOnAFailingDiskTellsItAndKeepsWhatWasThere) {
    const FaultCase cases[] = {
        {Fault::FileSizeLimit, true}, {Fault::FileSizeLimit, false}, {Fault::FullDisk, true},
        {Fault::FullDisk, false},     {Fault::FailedSync, true},     {Fault::FailedRename, true},
    };
    const std::vector<Save> all = saves();
    quiet(true);
    QStringList skipped;
    for (std::size_t index = 0; index < all.size(); ++index) {
        const Save& save = all[index];
        if (save.begins.isEmpty()) continue;  // the document writes nothing to fail on
        for (const FaultCase& each : cases) {
            SCOPED_TRACE(std::string(save.name) + ", " + quelvartest::nameOf(each.fault) +
                         (each.overOldFile ? ", over an old file" : ", to a new name"));
            const QString folder =
                folderFor(static_cast<int>(index), (std::string(quelvartest::nameOf(each.fault)) +
                                                    (each.overOldFile ? " over" : " new"))
                                                       .c_str());
            const QString path =
                QDir(folder).filePath(QStringLiteral("target") + QLatin1String(save.suffix));
            // The child reads the history through SQLite: nothing of this
            // process may be inside it as the child is forked, or the child
            // would wait for its locks for ever.
            quiet(false);
            const ChildSave child = [&] {
                const history::SendersHeld held;
                return quelvartest::saveInChild(each.fault, folder, path,
                                                each.overOldFile ? kOld : QByteArray(), save.write);
            }();
            ASSERT_TRUE(child.failure.isEmpty()) << child.failure.toStdString();
            if (!child.skipped.isEmpty()) {
                skipped << child.skipped;
                continue;
            }
            EXPECT_FALSE(child.saved);
            const QString words =
                QString::fromLocal8Bit(std::strerror(quelvartest::errnoOf(each.fault)));
            EXPECT_TRUE(child.error.contains(words)) << child.error.toStdString();
            EXPECT_EQ(child.after, child.before);
            EXPECT_EQ(child.before.bytes, each.overOldFile ? kOld : QByteArray());
            EXPECT_EQ(child.entriesAfter, child.entriesBefore);
        }
    }
    for (const QString& why : skipped) std::printf("[   SKIP   ] %s\n", why.toStdString().c_str());
}

}  // namespace
