// quelvar-soak: a seeded run of random legal commands through the real main
// window, headless. Each command is a row of kCommands below: aiming by
// button and by click, shots, groups, new situations, every settings dialog
// answered at random (good text and bad, steps and choices, and every way
// of closing it: OK, Cancel, Escape, Enter, the close box, with the refusal
// boxes a bad OK brings answered too), the About box, new, switched,
// restored, minimised and closed windows, resizes, the Training menu's keys,
// the shot report and the ranging drill with estimates good and bad, and the
// courses of fire: Start Course answered with course files, codes and new
// courses good and bad, Practice Weak Spots answered as any dialog, shots, Next Problem, time
// running out on the soak's own clock, Stop Course, the score sheets and range cards with their
// fields, saves (good paths and paths that cannot be written), prints into a PDF file and Repeat
// Course; and the training history's commands: the Progress window opened, its choices changed, its
// charts saved and the window closed, the Shooter dialog with names good and bad, the Class Results
// window with its choices, rows and buttons, the history exported (the file
// dialog answered with a good name, a name without its suffix, a place that
// cannot be written, or not at all) and cleared (asked first, answered every
// way). The history is a file in a
// temporary folder of the soak's own unless QUELVAR_HISTORY names one. After
// every command the soak checks each simulator's state against its bounds,
// the shot log (at most ten shots, the kept ones first), a course's problem
// on its simulator and the commands it closes, the Progress window's figures
// (no more hits than shots, in the bands or in all) and that no window but
// the main window (and the score sheets, range cards, the Progress and the
// Class Results windows beside it) is left open; the first fault ends the run with the seed, the
// command's number and the commands before it.
//
//   quelvar-soak [--seed N] [--commands N | --seconds N]
//
// The same seed gives the same commands. In a tree without sanitizers the
// soak also reports the heap in use (glibc's mallinfo2) at its start and end.
//
// Adding a command: one row in kCommands, a name, a weight (how often it is
// chosen against the others) and what it does with the Soak it is given.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

#include "app/shell/childframe.h"
#include "app/shell/mainframe.h"
#include "app/shell/quelvarapp.h"
#include "app/shell/run.h"
#include "app/simulator/courserunner.h"
#include "app/simulator/shotdialog1.h"
#include "app/windows/classresultswindow.h"
#include "app/windows/hitchances.h"
#include "app/windows/progresswindow.h"
#include "app/windows/rangecardwindow.h"
#include "app/windows/scoresheetwindow.h"
#include "app/windows/shotreportpanel.h"
#include "courses/coursecode.h"
#include "history/history.h"
#include "platform/widgets/modal.h"
#include "res/resourcetable.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUELVAR_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELVAR_SOAK_SANITIZED 1
#endif
#endif

namespace {

// More windows than this and "new window" waits for a close.
constexpr int kMostWindows = 5;
// More score sheets and range cards than this and the oldest are closed.
constexpr int kMostWindowsBeside = 6;
// What a failure report shows of the commands before it.
constexpr std::size_t kHistory = 25;

// The situation generator's draws, from the soak's own seeded sequence.
class SeededDraws : public RandomSource {
public:
    explicit SeededDraws(std::mt19937& random) : m_random(random) {}
    void seed() override {}
    int draw() override { return static_cast<int>(m_random() & 0x7FFF); }

private:
    std::mt19937& m_random;
};

class Soak {
public:
    // `folder` takes what the history's commands write.
    Soak(std::uint32_t seed, QString folder)
        : m_random(seed), m_draws(m_random), m_folder(std::move(folder)) {}

    // Whole numbers from `lowest` to `highest`, both included.
    int pick(int lowest, int highest) {
        return std::uniform_int_distribution<int>(lowest, highest)(m_random);
    }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    bool start() {
        if (!m_scratch.isValid() || !makeCourseFiles()) {
            return false;
        }
        platform::setModalHook([this](QDialog& dialog) { answer(dialog); });
        m_app = std::make_unique<CQuelvarApp>();
        if (!m_app->InitInstance({})) {
            return false;
        }
        settle();
        firstSize = frame().size();
        // A printer chosen once, which prints into a file: the score
        // sheets and range cards print on it.
        m_choosingPrinter = true;
        m_app->runPrintSetup();
        m_choosingPrinter = false;
        if (m_app->printer() == nullptr) {
            return false;
        }
        m_app->printer()->setOutputFormat(QPrinter::PdfFormat);
        m_app->printer()->setOutputFileName(scratch(QStringLiteral("printed.pdf")));
        return true;
    }
    void stop() {
        m_app.reset();
        settle();
        platform::setModalHook({});
    }

    CMainFrame& frame() { return *m_app->mainFrame(); }
    CShotDialog1* view() { return frame().activeView(); }
    // The active view when it can be seen, and so clicked: none while its
    // window is minimised. A click sent to the hidden view of a minimised
    // window goes on, as every press on the view does, to its window, where
    // the last such release has left the title bar's system-menu icon
    // marked under the pointer; the next press there opens the system
    // menu, a click no user can make.
    CShotDialog1* shownView() {
        CShotDialog1* active = view();
        return active != nullptr && active->isVisible() ? active : nullptr;
    }
    ProgressWindow* progress() { return m_app->progressWindow(); }
    ClassResultsWindow* classResults() { return m_app->classResultsWindow(); }
    HitChances& hitChances() { return m_app->hitChances(); }

    // Runs command `id` as its menu entry or button would, if it is enabled.
    void trigger(int id) {
        QAction* action = frame().action(id);
        if (action != nullptr && action->isEnabled()) {
            action->trigger();
        }
        settle();
    }
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // Every view draws new situations from the soak's sequence.
        if (!m_app || m_app->mainFrame() == nullptr) return;
        for (CChildFrame* child : frame().childFrames()) {
            child->view().setRandomSource(&m_draws);
            child->view().setCourseClock([this] { return m_now; });
        }
    }

    // The soak's clock, which the courses' countdowns run on: it moves only
    // when a command moves it.
    void passTime(std::chrono::milliseconds time) { m_now += time; }
    QString scratch(const QString& name) const { return QDir(m_scratch.path()).filePath(name); }
    // The score sheets and range cards open beside the main window.
    QList<QWidget*> windowsBeside() {
        QList<QWidget*> windows;
        for (ScoreSheetWindow* sheet : frame().scoreSheets()) windows << sheet;
        for (RangeCardWindow* card : frame().rangeCards()) windows << card;
        return windows;
    }

    // What the last command broke, in one line; empty when all is well.
    std::string check();

    QSize firstSize;
    long dialogsAnswered = 0;
    long refusalsSeen = 0;
    long windowsOpened = 0;
    long coursesStarted = 0;

    // Text for a course code: good, mistyped, or no code at all.
    QString someCode();
    // A path for a file dialog: a course file good or bad, one that is not
    // there, a folder, one through a regular file, a place to save.
    QString somePath();
    long filesChosen = 0;

private:
    bool makeCourseFiles();
    void answer(QDialog& dialog);
    void answerStartCourse(QDialog& dialog);
    void answerFileDialog(QFileDialog& dialog);
    void chooseFile(QFileDialog& dialog);
    void work(QDialog& dialog);
    void closeSomehow(QDialog& dialog);
    QString someText(const QLineEdit& edit);

    std::mt19937 m_random;
    SeededDraws m_draws;
    QTemporaryDir m_scratch;
    QStringList m_paths;
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1000)};
    bool m_choosingPrinter = false;
    QString m_folder;
    std::unique_ptr<CQuelvarApp> m_app;
};

// ---------------------------------------------------------------------------
// The commands

struct Command {
    const char* name;
    int weight;
    void (*run)(Soak& soak);
};

void nudge(Soak& soak) {
    static const char* const kButtons[] = {"IDC_LEFT", "IDC_RIGHT", "IDC_UP", "IDC_DOWN"};
    if (CShotDialog1* view = soak.shownView()) {
        const char* name = kButtons[soak.pick(0, 3)];
        if (auto* button = view->findChild<QPushButton*>(QString::fromLatin1(name))) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    soak.settle();
}

void aim(Soak& soak) {
    if (CShotDialog1* view = soak.shownView()) {
        // Inside the scope circle mostly, anywhere in the view sometimes.
        const QPoint point =
            soak.chance(80)
                ? QPoint(200 + soak.pick(-125, 125), 140 + soak.pick(-125, 125))
                : QPoint(soak.pick(0, view->width() - 1), soak.pick(0, view->height() - 1));
        QTest::mouseClick(view, Qt::LeftButton, {}, point);
    }
    soak.settle();
}

void newWindow(Soak& soak) {
    if (soak.frame().childFrames().size() < kMostWindows) {
        soak.trigger(ID_FILE_NEW);
        ++soak.windowsOpened;
    }
}

void closeWindow(Soak& soak) {
    if (soak.chance(10)) {
        soak.frame().mdiArea()->closeAllSubWindows();
    } else if (CChildFrame* child = soak.frame().activeChild()) {
        child->close();
    }
    soak.settle();
}

void switchWindow(Soak& soak) {
    soak.frame().mdiArea()->activateNextSubWindow();
    soak.settle();
}

void windowState(Soak& soak) {
    if (CChildFrame* child = soak.frame().activeChild()) {
        switch (soak.pick(0, 2)) {
        case 0: child->showNormal(); break;
        case 1: child->showMaximized(); break;
        default: child->showMinimized(); break;
        }
    }
    soak.settle();
}

void resizeFrame(Soak& soak) {
    soak.frame().resize(soak.pick(300, 1100), soak.pick(250, 900));
    soak.settle();
}

// The Training menu's keys, pressed on the main window as a user would,
// whatever has the focus (the drill's field among them, where they must not act).
void trainingKey(Soak& soak) {
    static const Qt::Key kKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                                    Qt::Key_F,    Qt::Key_G,     Qt::Key_N};
    const Qt::Key key = kKeys[soak.pick(0, 6)];
    const Qt::KeyboardModifiers modifiers =
        key <= Qt::Key_Down && soak.chance(30) ? Qt::ShiftModifier : Qt::NoModifier;
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr ? target : &soak.frame(), key, modifiers);
    soak.settle();
}

// The ranging drill's field: a whole range, one near the bounds, or text no
// range field takes, then Enter.
void typeEstimate(Soak& soak) {
    static const char* const kTexts[] = {"437",   "100",        "1000", "99",  "1001",
                                         " 250 ", "+800",       "-300", "abc", "",
                                         "12.5",  "4294967746", "3 4"};
    QLineEdit* field = soak.frame().shotReport()->estimateField();
    if (field->isVisible() && field->isEnabled()) {
        field->setFocus();
        field->setText(QString::fromUtf8(kTexts[soak.pick(0, 12)]));
        QTest::keyClick(field, Qt::Key_Return);
    }
    soak.settle();
}

// A call of the wind typed into the wind drill's field, good or not, and Enter.
void typeWindCall(Soak& soak) {
    static const char* const kTexts[] = {"10 at 9", "0 at 12", "40 at 1", "41 at 9",    "10 at 13",
                                         "ten",     "",        " 7AT3 ",  "5 at 9 at 3"};
    QLineEdit* field = soak.frame().shotReport()->windCallField();
    if (field != nullptr && field->isVisible() && field->isEnabled()) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, QString::fromUtf8(kTexts[soak.pick(0, 8)]));
        QTest::keyClick(field, Qt::Key_Return);
    }
    soak.settle();
}

// A course of weak spots: its dialog (and the Start Course dialog it offers
// with too little history) answered as any, once the history has been read
// for it, which may be during the commands that come next.
void practiceWeakSpots(Soak& soak) {
    soak.trigger(ID_TRAINING_WEAKSPOTS);
    for (int round = 0; round < 20 && soak.hitChances().isComputing(); ++round) {
        QTest::qWait(10);
    }
    soak.settle();
}

// Courses of fire. Start Course's dialog is answered by answerStartCourse.
void startCourse(Soak& soak) {
    // Too many score sheets and range cards beside: the oldest go first.
    QList<QWidget*> beside = soak.windowsBeside();
    while (beside.size() > kMostWindowsBeside) {
        beside.takeFirst()->close();
    }
    CShotDialog1* view = soak.view();
    const bool wasRunning = view != nullptr && view->courseRunner().isRunning();
    soak.trigger(ID_TRAINING_STARTCOURSE);
    if (view != nullptr && !wasRunning && soak.view() == view && view->courseRunner().isRunning()) {
        ++soak.coursesStarted;
    }
}

void nextProblem(Soak& soak) {
    if (soak.chance(50)) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr ? target : &soak.frame(), Qt::Key_Return,
                        Qt::ControlModifier);
        soak.settle();
    } else {
        soak.trigger(ID_TRAINING_NEXTPROBLEM);
    }
}

// Time passes on the soak's clock, and the countdowns look at it, as their
// timers do: a problem's limit runs out now and then.
void passTime(Soak& soak) {
    soak.passTime(std::chrono::milliseconds(soak.pick(0, 25000)));
    for (CChildFrame* child : soak.frame().childFrames()) {
        child->view().courseRunner().tick();
    }
    soak.settle();
}

// The Progress window: opened (or brought to the front), then a few of its
// choices and its buttons, then left open or closed.
void progressWindow(Soak& soak) {
    soak.trigger(ID_TRAINING_PROGRESS);
    ProgressWindow* window = soak.progress();
    if (window == nullptr) return;
    for (int step = soak.pick(0, 3); step > 0 && soak.progress() != nullptr; --step) {
        switch (soak.pick(0, 2)) {
        case 0: {
            auto* box = window->findChild<QComboBox*>(
                QString::fromLatin1(soak.chance(50) ? "period" : "picture"));
            box->setCurrentIndex(soak.pick(0, box->count() - 1));
            break;
        }
        case 1: {
            const QList<QPushButton*> saves = window->findChildren<QPushButton*>();
            QPushButton* save = saves[soak.pick(0, static_cast<int>(saves.size()) - 1)];
            if (save->isEnabled()) QTest::mouseClick(save, Qt::LeftButton);
            break;
        }
        default:
            // Let a load run on for a while, or come to its end.
            QTest::qWait(soak.pick(0, 30));
            break;
        }
        soak.settle();
    }
    if (soak.chance(40) && soak.progress() != nullptr) {
        soak.progress()->close();
    }
    soak.settle();
}

// The Class Results window: opened (or brought to the front), then a few of
// its choices, its rows and its buttons, then left open or closed.
void classResults(Soak& soak) {
    soak.trigger(ID_TRAINING_CLASSRESULTS);
    for (int step = soak.pick(0, 3); step > 0 && soak.classResults() != nullptr; --step) {
        ClassResultsWindow* window = soak.classResults();
        switch (soak.pick(0, 3)) {
        case 0: {
            auto* box = window->findChild<QComboBox*>(
                QString::fromLatin1(soak.chance(50) ? "period" : "courseCode"));
            if (box->count() > 0) box->setCurrentIndex(soak.pick(0, box->count() - 1));
            break;
        }
        case 1: {
            auto* radio = window->findChild<QRadioButton*>(
                QString::fromLatin1(soak.chance(50) ? "byPeriod" : "byCourseCode"));
            if (radio->isEnabled()) QTest::mouseClick(radio, Qt::LeftButton);
            break;
        }
        case 2: {
            // A row, then a button: Show Progress, a save, print or close.
            auto* table = window->findChild<QTableWidget*>(QStringLiteral("classTable"));
            if (table->rowCount() > 0)
                table->setCurrentCell(soak.pick(0, table->rowCount() - 1), 0);
            const QList<QPushButton*> buttons = window->findChildren<QPushButton*>();
            QPushButton* button = buttons[soak.pick(0, static_cast<int>(buttons.size()) - 1)];
            if (button->isEnabled()) QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
        default: QTest::qWait(soak.pick(0, 30)); break;
        }
        soak.settle();
    }
    if (soak.chance(40) && soak.classResults() != nullptr) {
        soak.classResults()->close();
    }
    soak.settle();
}

void rangeCard(Soak& soak) {
    QList<QWidget*> beside = soak.windowsBeside();
    while (beside.size() > kMostWindowsBeside) {
        beside.takeFirst()->close();
    }
    soak.trigger(ID_TRAINING_RANGECARD);
}

// A range card's fields: whole ranges, ones near the bounds, or text no
// field takes, typed or pasted.
void rangeCardField(Soak& soak) {
    const QList<RangeCardWindow*> cards = soak.frame().rangeCards();
    if (cards.isEmpty()) return;
    RangeCardWindow* card = cards[soak.pick(0, static_cast<int>(cards.size()) - 1)];
    static const char* const kFields[] = {"from", "to", "step"};
    static const char* const kTexts[] = {"100", "1000", "250", "37",  "1",    "900", "99",
                                         "901", "0",    "",    "abc", "12.5", "-5",  "1001"};
    auto* field = card->findChild<QLineEdit*>(QString::fromLatin1(kFields[soak.pick(0, 2)]));
    if (field == nullptr) return;
    field->setFocus();
    field->selectAll();
    const QString text = QString::fromLatin1(kTexts[soak.pick(0, 13)]);
    if (soak.chance(50)) {
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    } else {
        field->insert(text);
    }
    soak.settle();
}

// One of a score sheet's or a range card's buttons: the saves (their file
// dialogs answered at random), Print, Repeat Course, Close.
void besideButton(Soak& soak) {
    const QList<QWidget*> beside = soak.windowsBeside();
    if (beside.isEmpty()) return;
    QWidget* window = beside[soak.pick(0, static_cast<int>(beside.size()) - 1)];
    QList<QPushButton*> buttons;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->isEnabled()) buttons << button;
    }
    if (!buttons.isEmpty()) {
        QTest::mouseClick(buttons[soak.pick(0, static_cast<int>(buttons.size()) - 1)],
                          Qt::LeftButton);
    }
    soak.settle();
}

void closeBeside(Soak& soak) {
    const QList<QWidget*> beside = soak.windowsBeside();
    if (beside.isEmpty()) return;
    if (soak.chance(20)) {
        QTest::keyClick(beside.constLast(), Qt::Key_W, Qt::ControlModifier);  // nothing
    }
    beside[soak.pick(0, static_cast<int>(beside.size()) - 1)]->close();
    soak.settle();
}

const Command kCommands[] = {
    {"nudge", 14, nudge},
    {"aim", 10, aim},
    {"fire", 12, [](Soak& soak) { soak.trigger(ID_FIRE_SHOT); }},
    {"group", 5, [](Soak& soak) { soak.trigger(ID_FIRE_GROUP); }},
    {"new situation", 6, [](Soak& soak) { soak.trigger(ID_FIRE_NEWSITUATION); }},
    {"adjust scope (toolbar)", 5, [](Soak& soak) { soak.trigger(ID_ADJUST_SCOPE); }},
    {"adjust scope (menu)", 4, [](Soak& soak) { soak.trigger(ID_SCOPE_ADJUST); }},
    {"change zero", 5, [](Soak& soak) { soak.trigger(ID_SCOPE_ZERO); }},
    {"wind", 5, [](Soak& soak) { soak.trigger(ID_SCOPE_WIND); }},
    {"actual range", 3, [](Soak& soak) { soak.trigger(ID_SCOPE_RANGE); }},
    {"about", 2, [](Soak& soak) { soak.trigger(ID_APP_ABOUT); }},
    {"new window", 3, newWindow},
    {"close window", 2, closeWindow},
    {"switch window", 3, switchWindow},
    {"window state", 2, windowState},
    {"resize main window", 2, resizeFrame},
    {"training key", 10, trainingKey},
    {"shot report", 2, [](Soak& soak) { soak.trigger(ID_TRAINING_REPORT); }},
    {"ranging drill", 3, [](Soak& soak) { soak.trigger(ID_TRAINING_DRILL); }},
    {"range estimate", 5, typeEstimate},
    {"wind drill", 2, [](Soak& soak) { soak.trigger(ID_TRAINING_WINDDRILL); }},
    {"wind call", 4, typeWindCall},
    {"start course", 4, startCourse},
    {"practice weak spots", 2, practiceWeakSpots},
    {"next problem", 7, nextProblem},
    {"stop course", 2, [](Soak& soak) { soak.trigger(ID_TRAINING_STOPCOURSE); }},
    {"time passes", 5, passTime},
    {"range card", 2, rangeCard},
    {"range card field", 3, rangeCardField},
    {"score sheet or range card button", 4, besideButton},
    {"close a score sheet or range card", 2, closeBeside},
    {"progress window", 3, progressWindow},
    {"close progress window", 1,
     [](Soak& soak) {
         if (ProgressWindow* window = soak.progress()) window->close();
         soak.settle();
     }},
    {"shooter", 2, [](Soak& soak) { soak.trigger(ID_TRAINING_SHOOTER); }},
    {"class results", 2, classResults},
    {"export history", 2, [](Soak& soak) { soak.trigger(ID_TRAINING_EXPORT); }},
    {"clear history", 1, [](Soak& soak) { soak.trigger(ID_TRAINING_CLEAR); }},
};

// ---------------------------------------------------------------------------
// Answering the dialogs

// Text for an edit: a number within the dialogs' bounds or near them, or
// something no integer field takes.
QString Soak::someText(const QLineEdit&) {
    static const char* const kBad[] = {"",
                                       " ",
                                       "-",
                                       "+",
                                       "abc",
                                       "12.5",
                                       "1e3",
                                       "0x10",
                                       "--5",
                                       "+-3",
                                       "99999999999999999999",
                                       "2147483648",
                                       "-2147483649",
                                       "3 4",
                                       "\t7\t",
                                       " +0 ",
                                       "\u0663\u0663",
                                       "\u00a012",
                                       "\xef\xbc\x91\xef\xbc\x92",
                                       "1,000",
                                       "NaN",
                                       "\u202e12"};
    if (chance(55)) {
        return QString::number(pick(-1100, 1100) / (chance(50) ? 1 : 3));
    }
    return QString::fromUtf8(kBad[pick(0, static_cast<int>(std::size(kBad)) - 1)]);
}

void Soak::work(QDialog& dialog) {
    // Steps, choices and typing, in any order, a few times.
    const int actions = pick(0, 6);
    for (int index = 0; index < actions && dialog.isVisible(); ++index) {
        if (chance(50)) {
            QList<QLineEdit*> edits;
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
                if (!edit->isReadOnly()) edits << edit;
            }
            if (!edits.isEmpty()) {
                QLineEdit* edit = edits[pick(0, static_cast<int>(edits.size()) - 1)];
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                const QString text = someText(*edit);
                bool ascii = true;
                for (const QChar character : text) ascii = ascii && character.unicode() < 0x80;
                if (ascii) {
                    QTest::keyClicks(edit, text);
                } else {
                    edit->insert(text);  // as pasted: Qt Test types ASCII only
                }
            }
        } else {
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
                const QString name = button->objectName();
                if (name != QLatin1String("IDOK") && name != QLatin1String("IDCANCEL") &&
                    button->isVisible()) {
                    buttons << button;
                }
            }
            if (!buttons.isEmpty()) {
                QTest::mouseClick(buttons[pick(0, static_cast<int>(buttons.size()) - 1)],
                                  Qt::LeftButton);
            }
        }
    }
}

void Soak::closeSomehow(QDialog& dialog) {
    auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("IDOK"));
    auto* cancel = dialog.findChild<QAbstractButton*>(QStringLiteral("IDCANCEL"));
    switch (pick(0, 4)) {
    case 0:
        if (ok != nullptr) {
            QTest::mouseClick(ok, Qt::LeftButton);
            return;
        }
        break;
    case 1:
        if (cancel != nullptr) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            return;
        }
        break;
    case 2: QTest::keyClick(&dialog, Qt::Key_Escape); return;
    case 3: QTest::keyClick(&dialog, Qt::Key_Return); return;
    default: break;
    }
    dialog.close();  // the close box
}

bool Soak::makeCourseFiles() {
    const auto write = [this](const char* name, const QByteArray& content) {
        QFile file(scratch(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) return false;
        m_paths << file.fileName();
        return true;
    };
    return write("listed.json", R"({"version": 1, "name": "Soak, listed", "problems": [
      {"range": 100, "windSpeed": 0, "windDirection": 0, "picture": "standing", "timeLimit": 5},
      {"range": 1000, "windSpeed": 40, "windDirection": 359, "picture": "kneeling"},
      {"range": 250, "windSpeed": 12, "windDirection": 90, "picture": "hostage", "timeLimit": 30}
    ]})") &&
           write(
               "generated.json",
               R"({"version": 1, "name": "Soak, drawn", "generator": {"seed": 7, "count": 4, "nearPercent": 60, "timeLimit": 12}})") &&
           write("broken.json", "{\"version\": 1, \"name\": \"x\",\n  [") &&
           write("later.json", R"({"version": 2, "name": "x", "problems": []})") &&
           write("outofbounds.json", R"({"version": 1, "name": "x", "problems": [
             {"range": 1200, "windSpeed": 0, "windDirection": 0, "picture": "standing"}]})") &&
           write("large.json", QByteArray(70000, ' ')) && write("regular", "a file");
}

QString Soak::somePath() {
    const QStringList more = {scratch(QStringLiteral("missing.json")), m_scratch.path(),
                              scratch(QStringLiteral("regular/course.json")),
                              scratch(QStringLiteral("saved.file")),
                              scratch(QStringLiteral("regular/saved.file"))};
    const QStringList all = m_paths + more;
    return all[pick(0, static_cast<int>(all.size()) - 1)];
}

QString Soak::someCode() {
    static const char* const kCodes[] = {"QC1-U",
                                         "",
                                         "QC2-0000000-010-070-0",
                                         "hello",
                                         "QC1-03NQK8N-020-070-T0060-2",
                                         "QC1-03NQK8N-020-070"};
    if (chance(60)) {
        courses::GeneratorSettings settings;
        settings.seed = static_cast<std::uint32_t>(pick(0, 1 << 30));
        settings.count = pick(1, 12);
        settings.nearPercent = pick(0, 100);
        if (chance(60)) settings.timeLimitSeconds = pick(1, 40);
        QString code = QString::fromStdString(*courses::courseCode(settings));
        return chance(30) ? code.toLower().remove(QLatin1Char('-')) : code;
    }
    return QString::fromLatin1(kCodes[pick(0, static_cast<int>(std::size(kCodes)) - 1)]);
}

void Soak::answerFileDialog(QFileDialog& dialog) {
    if (dialog.acceptMode() == QFileDialog::AcceptSave && chance(50)) {
        chooseFile(dialog);
    } else if (chance(15)) {
        closeSomehow(dialog);
    } else if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(somePath());
        static_cast<QDialog&>(dialog).accept();
    }
}

void Soak::answerStartCourse(QDialog& dialog) {
    // A way chosen and filled in, mostly well, then the dialog closed one
    // of the ways; a refusal keeps it open for another try.
    for (int round = 0; round < 4 && dialog.isVisible(); ++round) {
        const auto fill = [&](const char* name, const QString& text) {
            if (auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(name))) {
                field->setFocus();
                field->selectAll();
                field->insert(text);
            }
        };
        switch (pick(0, 3)) {
        case 0: fill("courseFile", chance(50) ? m_paths[pick(0, 1)] : somePath()); break;
        case 1:
            if (auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("browse"))) {
                QTest::mouseClick(browse, Qt::LeftButton);
            }
            break;
        case 2: fill("courseCode", someCode()); break;
        default:
            fill("seed", chance(90) ? QString::number(pick(0, 1 << 30)) : QStringLiteral("x"));
            fill("count", QString::number(pick(chance(90) ? 1 : -5, chance(90) ? 8 : 200)));
            fill("nearPercent", QString::number(pick(0, chance(90) ? 100 : 150)));
            fill("timeLimit", chance(40) ? QString() : QString::number(pick(0, 60)));
            if (chance(20)) work(dialog);
            break;
        }
        if (!dialog.isVisible()) break;
        if (auto* start = dialog.findChild<QAbstractButton*>(QStringLiteral("IDOK"));
            start != nullptr && chance(60)) {
            QTest::mouseClick(start, Qt::LeftButton);
        } else {
            closeSomehow(dialog);
        }
    }
}

// A file to write: a new name in the soak's folder, one used before (which
// brings the replace question), a name without its suffix, a place that
// cannot be written (through a regular file), or no choice at all.
void Soak::chooseFile(QFileDialog& dialog) {
    const QString folder = m_folder;
    switch (pick(0, 5)) {
    case 0: dialog.selectFile(folder + QStringLiteral("/written-%1.out").arg(++filesChosen)); break;
    case 1: dialog.selectFile(folder + QStringLiteral("/again.out")); break;
    case 2: dialog.selectFile(folder + QStringLiteral("/no-suffix")); break;
    case 3: dialog.selectFile(folder + QStringLiteral("/plain-file/inside.out")); break;
    case 4: QTest::keyClick(&dialog, Qt::Key_Escape); return;
    default: dialog.reject(); return;
    }
    static_cast<QDialog&>(dialog).accept();  // its Save button
}

void Soak::answer(QDialog& dialog) {
    ++dialogsAnswered;
    if (m_choosingPrinter) {
        dialog.accept();
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        answerFileDialog(*files);
    } else if (qobject_cast<QPrintDialog*>(&dialog) != nullptr) {
        // Its own buttons (Properties) would run a dialog past the modal door.
        if (chance(50))
            dialog.accept();
        else
            dialog.reject();
    } else if (dialog.objectName() == QLatin1String("StartCourseDialog")) {
        answerStartCourse(dialog);
    } else if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // A refusal (or any message): one of its buttons, Escape or the box.
        ++refusalsSeen;
        const QList<QAbstractButton*> buttons = box->buttons();
        if (!buttons.isEmpty() && chance(70)) {
            QTest::mouseClick(buttons[pick(0, static_cast<int>(buttons.size()) - 1)],
                              Qt::LeftButton);
        } else if (chance(50)) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            box->close();
        }
    } else {
        work(dialog);
        // A refused OK keeps the dialog open: it is worked and closed again
        // until it goes, as a user would, the last time by the close box.
        for (int round = 0; round < 4 && dialog.isVisible(); ++round) {
            closeSomehow(dialog);
            if (dialog.isVisible() && chance(50)) {
                work(dialog);
            }
        }
    }
    if (dialog.isVisible()) {
        dialog.reject();
    }
}

// ---------------------------------------------------------------------------
// The checks

std::string Soak::check() {
    const QList<QWidget*> beside = windowsBeside();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget != &frame() && widget != progress() &&
            widget != classResults() && !beside.contains(widget)) {
            return "a window was left open: " + std::string(widget->metaObject()->className()) +
                   " '" + widget->windowTitle().toStdString() + "'";
        }
    }
    if (!frame().isVisible()) {
        return "the main window is gone";
    }
    if (ProgressWindow* window = progress(); window != nullptr && !window->isLoading()) {
        const history::Totals& totals = window->figures().totals;
        int banded = 0;
        for (const history::BandFigures& band : window->figures().bands) {
            if (band.hits < 0 || band.hits > band.shots) return "a band with more hits than shots";
            banded += band.shots;
        }
        if (totals.hits < 0 || totals.hits > totals.shots || banded != totals.shots)
            return "the Progress window's totals do not add up";
    }
    const auto whole = [](double value, double lowest, double highest) {
        return std::isfinite(value) && value == std::trunc(value) && value >= lowest &&
               value <= highest;
    };
    int index = 0;
    for (CChildFrame* child : frame().childFrames()) {
        const CSimulatorState& state = child->view().state();
        const std::string which = "simulator " + std::to_string(++index) + ": ";
        if (state.m_nCenterX != 200 || state.m_nCenterY != 140) return which + "the centre moved";
        if (state.m_nZeroRange < 100 || state.m_nZeroRange > 1000 || state.m_nZeroRange % 100 != 0)
            return which + "zero range " + std::to_string(state.m_nZeroRange);
        if (state.m_nElevation < -500 || state.m_nElevation > 500)
            return which + "elevation " + std::to_string(state.m_nElevation);
        if (state.m_nWindage < -1000 || state.m_nWindage > 1000)
            return which + "windage " + std::to_string(state.m_nWindage);
        if (!whole(state.m_dRange, 100, 1000))
            return which + "range " + std::to_string(state.m_dRange);
        if (!whole(state.m_dWindSpeed, 0, 40))
            return which + "wind speed " + std::to_string(state.m_dWindSpeed);
        if (!whole(state.m_dWindDir, 0, 359))
            return which + "wind direction " + std::to_string(state.m_dWindDir);
        if (state.m_bmpTarget != TargetPicture::SoldierStanding &&
            state.m_bmpTarget != TargetPicture::SoldierKneeling &&
            state.m_bmpTarget != TargetPicture::Hostage)
            return which + "no such target picture";
        if (!std::isfinite(state.m_dScale) || state.m_dScale <= 0) return which + "picture scale";
        // A course on: its problem is on the simulator, and the commands it
        // closes are closed while this simulator is the active one.
        const CourseRunner& course = child->view().courseRunner();
        if (course.isRunning()) {
            const courses::Problem& problem = course.run()->currentProblem();
            if (state.m_dRange != problem.range || state.m_dWindSpeed != problem.windSpeed ||
                state.m_dWindDir != problem.windDirection || state.m_bmpTarget != problem.picture)
                return which + "the course's problem is not the one on the simulator";
            if (&child->view() == view()) {
                for (const int id : {ID_FIRE_NEWSITUATION, ID_TRAINING_NEWSITUATION, ID_SCOPE_RANGE,
                                     ID_TRAINING_STARTCOURSE}) {
                    if (frame().action(id)->isEnabled())
                        return which + "a course is on, and " + res::commandName(id).data() +
                               " is open";
                }
                if (course.phase() == CourseRunner::Phase::Shown &&
                    (frame().action(ID_FIRE_SHOT)->isEnabled() ||
                     frame().action(ID_TRAINING_FIRE)->isEnabled()))
                    return which + "a course's shot is shown, and Fire is open";
            }
        }
        const int shots = state.shotCount();
        if (shots < 0 || shots > CSimulatorState::kShotSlots)
            return which + std::to_string(shots) + " shots in the log";
        for (int slot = 0; slot < CSimulatorState::kShotSlots; ++slot) {
            if (slot < shots && !whole(state.m_aShotRange[slot], 100, 1000))
                return which + "shot " + std::to_string(slot + 1) + " at no range";
            if (slot >= shots && state.m_aShotPos[slot] != Point{})
                return which + "an empty log slot holds a shot";
        }
    }
    return {};
}

struct Options {
    std::uint32_t seed = 1;
    long commands = 1000;
    double seconds = 0;  // when given, instead of a count of commands
};

bool parse(int argc, char** argv, Options& options) {
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (index + 1 >= argc) return false;
        char* end = nullptr;
        const char* value = argv[++index];
        if (argument == "--seed") {
            options.seed = static_cast<std::uint32_t>(std::strtoul(value, &end, 10));
        } else if (argument == "--commands") {
            options.commands = std::strtol(value, &end, 10);
            options.seconds = 0;
        } else if (argument == "--seconds") {
            options.seconds = std::strtod(value, &end);
        } else {
            return false;
        }
        if (end == value || *end != '\0') return false;
    }
    return options.commands >= 0 && options.seconds >= 0;
}

double heapInUse() { return static_cast<double>(mallinfo2().uordblks); }

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: quelvar-soak [--seed N] [--commands N | --seconds N]\n");
        return 2;
    }
    QApplication application(argc, argv);
    nameTheApplication();
    // What the history's commands write goes into a folder of the soak's
    // own, with a regular file in it to write through; the history too,
    // unless QUELVAR_HISTORY names another scratch file.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "quelvar-soak: no temporary folder\n");
        return 1;
    }
    QFile plain(scratch.filePath(QStringLiteral("plain-file")));
    if (!plain.open(QIODevice::WriteOnly) || plain.write("a file, not a folder") < 0) {
        std::fprintf(stderr, "quelvar-soak: cannot write in %s\n", qPrintable(scratch.path()));
        return 1;
    }
    plain.close();
    if (qEnvironmentVariableIsEmpty(history::kPathVariable)) {
        qputenv(history::kPathVariable,
                QFile::encodeName(scratch.filePath(QStringLiteral("history.sqlite"))));
    }

    int totalWeight = 0;
    for (const Command& command : kCommands) totalWeight += command.weight;

    Soak soak(options.seed, scratch.path());
    if (!soak.start()) {
        std::fprintf(stderr, "quelvar-soak: the application did not start\n");
        return 1;
    }
    const double heapAtStart = heapInUse();
    QElapsedTimer clock;
    clock.start();
    std::deque<std::string> history;
    long done = 0;
    std::string fault = soak.check();
    while (fault.empty() && (options.seconds > 0 ? clock.elapsed() < options.seconds * 1000
                                                 : done < options.commands)) {
        int chosen = soak.pick(1, totalWeight);
        const Command* command = kCommands;
        while (chosen > command->weight) chosen -= (command++)->weight;
        history.push_back(command->name);
        if (history.size() > kHistory) history.pop_front();
        command->run(soak);
        ++done;
        fault = soak.check();
    }
    const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
    if (!fault.empty()) {
        std::fprintf(stderr, "quelvar-soak: seed %u, command %ld (%s): %s\n", options.seed, done,
                     history.empty() ? "start" : history.back().c_str(), fault.c_str());
        std::fprintf(stderr, "  the commands before it, oldest first:\n");
        for (const std::string& name : history) std::fprintf(stderr, "    %s\n", name.c_str());
        return 1;
    }
    const double heapAtEnd = heapInUse();
    // Back to one window at the first size, to compare with the start.
    for (QWidget* beside : soak.windowsBeside()) beside->close();
    soak.frame().mdiArea()->closeAllSubWindows();
    soak.settle();
    newWindow(soak);
    soak.frame().resize(soak.firstSize);
    soak.settle();
    const double heapAsAtStart = heapInUse();
    soak.stop();
    std::printf(
        "soak: seed %u, %ld commands in %.1f s, %ld dialogs and message boxes answered "
        "(%ld messages), %ld windows opened, %ld courses started, %ld files chosen; nothing "
        "found\n",
        options.seed, done, seconds, soak.dialogsAnswered, soak.refusalsSeen, soak.windowsOpened,
        soak.coursesStarted, soak.filesChosen);
#ifndef QUELVAR_SOAK_SANITIZED
    // A sanitizer's allocator holds freed memory back on purpose: only a
    // plain tree's figure means anything.
    std::printf(
        "soak: heap in use %.2f MB at the first command, %.2f MB after the last, "
        "%.2f MB with one new window at the first size again\n",
        heapAtStart / 1e6, heapAtEnd / 1e6, heapAsAtStart / 1e6);
#else
    (void)heapAtStart;
    (void)heapAtEnd;
    (void)heapAsAtStart;
#endif
    return 0;
}
