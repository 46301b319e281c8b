// Training > Shooter... through the real main window: names typed or pasted
// into the dialog are taken or refused with the dialogs' message, a name
// that folds to a shooter of the history is that shooter, and the shooter
// chosen shoots in the simulator windows opened after the choice (the Shot
// Report says who), while the windows open go on for theirs; the choice is
// kept for the next run. Export and Clear of one shooter among several.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>

#include <map>

#include "tests/app/coursetest.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"
#include "tests/support/core/csvreader.h"
#include "tests/support/dialogdriver.h"

namespace {

using quelvartest::captureMessage;
using quelvartest::HistoryAppTest;
using quelvartest::ModalAnswers;

class ShooterDialogTest : public HistoryAppTest {
protected:
    // The history's first shooter's name, as the test's history makes it.
    static constexpr const char* kFirst = "Instructor";

    CMainFrame& startWithFirstShooter() {
        history::OpenOptions options;
        options.firstShooter = QString::fromLatin1(kFirst);
        return startWith(options);
    }

    static QLineEdit& nameField(QDialog& dialog) {
        return *dialog.findChild<QLineEdit*>(QStringLiteral("newShooter"));
    }
    static QListWidget& list(QDialog& dialog) {
        return *dialog.findChild<QListWidget*>(QStringLiteral("shooterList"));
    }
    static QStringList namesListed(QDialog& dialog) {
        QStringList names;
        for (int row = 0; row < list(dialog).count(); ++row)
            names << list(dialog).item(row)->text();
        return names;
    }
    static QString chosenInList(QDialog& dialog) {
        const QListWidgetItem* item = list(dialog).currentItem();
        return item != nullptr ? item->text() : QString();
    }
    // Puts `text` in the name field as pasting it would (a line break or a
    // control character cannot be typed into it).
    static void paste(QDialog& dialog, const QString& text) {
        QLineEdit& field = nameField(dialog);
        field.setFocus();
        field.selectAll();
        field.insert(text);
    }

    // Runs Shooter... with `answer` for its dialog and `more` for what it
    // shows in turn.
    void runShooterDialog(const ModalAnswers::Answer& answer,
                          std::initializer_list<ModalAnswers::Answer> more = {}) {
        ModalAnswers answers{answer};
        for (const ModalAnswers::Answer& next : more) answers.add(next);
        trigger(ID_TRAINING_SHOOTER);
        EXPECT_EQ(answers.remaining(), 0);
    }
    // Adds `name` and chooses it, as typing it and pressing OK does.
    void chooseNew(const QString& name) {
        runShooterDialog([&](QDialog& dialog) {
            quelvartest::type(dialog, QStringLiteral("newShooter"), name);
            dialog.accept();
        });
    }

    QString shooterBoxText() {
        auto* label = panel().findChild<QLabel*>(QStringLiteral("shooter"));
        return label != nullptr && label->isVisibleTo(&panel()) ? label->text() : QString();
    }
    std::vector<std::string> shooterNames() {
        std::vector<std::string> names;
        for (const auto& shooter : history().shooters()) names.push_back(shooter.name);
        return names;
    }
};

struct NameCase {
    const char* what;
    QString entered;
    const char* refusal;  // the message; empty when the name is taken
    const char* kept;     // the shooter's name when taken
};

const NameCase kNames[] = {
    {"a plain name", QStringLiteral("Sam"), "", "Sam"},
    {"blanks around it", QStringLiteral("   Zoë Núñez  "), "", "Zoë Núñez"},
    {"60 characters", QStringLiteral("y").repeated(60), "", nullptr},
    {"blanks only", QStringLiteral("    "), "Please enter a name.", nullptr},
    {"61 characters", QStringLiteral("x").repeated(61),
     "Please enter a name of at most 60 characters.", nullptr},
    {"a line break", QStringLiteral("Sam\nSmith"),
     "Please enter a name without control characters.", nullptr},
    {"an escape character", QStringLiteral("Sam\x1B[31m"),
     "Please enter a name without control characters.", nullptr},
    {"a right-to-left override", QStringLiteral("Sam\u202Ehtims"),
     "Please enter a name without control characters.", nullptr},
};

TEST_F(ShooterDialogTest, NamesAreTakenOrRefusedWithTheDialogsMessage) {
    startWithFirstShooter();
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.what);
        const std::size_t before = history().shooters().size();
        QString message;
        runShooterDialog(
            [&](QDialog& dialog) {
                paste(dialog, c.entered);
                quelvartest::click(dialog, QStringLiteral("addShooter"));
                if (std::string(c.refusal).empty()) {
                    // Added, chosen in the list, the field emptied for the next.
                    EXPECT_EQ(chosenInList(dialog).toStdString(),
                              c.kept ? c.kept : c.entered.toStdString());
                    EXPECT_TRUE(nameField(dialog).text().isEmpty());
                } else {
                    // Refused: the dialog stays, the field keeps the name,
                    // selected, with the focus.
                    EXPECT_TRUE(dialog.isVisible());
                    EXPECT_EQ(nameField(dialog).text(), c.entered);
                    EXPECT_EQ(quelvartest::focused(dialog), QStringLiteral("newShooter"));
                    EXPECT_TRUE(quelvartest::focusedTextSelected(dialog));
                }
                dialog.reject();
            },
            std::string(c.refusal).empty()
                ? std::initializer_list<ModalAnswers::Answer>{}
                : std::initializer_list<ModalAnswers::Answer>{captureMessage(message)});
        if (std::string(c.refusal).empty()) {
            EXPECT_EQ(history().shooters().size(), before + 1);
        } else {
            EXPECT_EQ(message, QString::fromLatin1(c.refusal));
            EXPECT_EQ(history().shooters().size(), before);
        }
    }
    // Cancel chose no one: the first shooter still shoots.
    EXPECT_EQ(history().currentShooter()->name, kFirst);
}

TEST_F(ShooterDialogTest, ANameThatFoldsToAShooterOfTheHistoryIsThatShooter) {
    startWithFirstShooter();
    chooseNew(QStringLiteral("Anna Berg"));
    for (const char* again : {"ANNA BERG", "anna  berg", "  Anna Berg"}) {
        SCOPED_TRACE(again);
        runShooterDialog([&](QDialog& dialog) {
            EXPECT_EQ(namesListed(dialog), (QStringList{"Anna Berg", "Instructor"}));
            list(dialog).setCurrentRow(1);
            quelvartest::type(dialog, QStringLiteral("newShooter"), QString::fromLatin1(again));
            quelvartest::click(dialog, QStringLiteral("addShooter"));
            EXPECT_EQ(namesListed(dialog), (QStringList{"Anna Berg", "Instructor"}));
            EXPECT_EQ(chosenInList(dialog), QStringLiteral("Anna Berg"));
            dialog.reject();
        });
    }
    EXPECT_EQ(shooterNames(), (std::vector<std::string>{"Anna Berg", "Instructor"}));
}

TEST_F(ShooterDialogTest, TheShooterChosenShootsInTheWindowsOpenedAfterIt) {
    startWithFirstShooter();
    CShotDialog1& first = activeView();
    EXPECT_EQ(shooterBoxText(), QStringLiteral("Instructor"));
    QString shootingNow;
    QString note;
    runShooterDialog([&](QDialog& dialog) {
        shootingNow = dialog.findChild<QLabel*>(QStringLiteral("shootingNow"))->text();
        note = dialog.findChild<QLabel*>(QStringLiteral("note"))->text();
        EXPECT_EQ(chosenInList(dialog), QStringLiteral("Instructor"));
        quelvartest::type(dialog, QStringLiteral("newShooter"), QStringLiteral("Sam"));
        dialog.accept();  // Enter in the field: added and chosen at once
    });
    EXPECT_EQ(shootingNow, QStringLiteral("Shooting now: Instructor"));
    EXPECT_TRUE(
        note.startsWith(QStringLiteral("A change applies to the simulator windows opened "
                                       "after it")))
        << note.toStdString();
    EXPECT_EQ(history().currentShooter()->name, "Sam");
    EXPECT_EQ(mainFrame().messageText(),
              QStringLiteral("Sam shoots in the simulator windows opened from now on."));

    // The window open goes on for its shooter, and says who comes next.
    EXPECT_EQ(history().shooterOf(first)->name, "Instructor");
    EXPECT_EQ(shooterBoxText(), QStringLiteral("Instructor\nNew simulator windows shoot for Sam."));
    fire();
    CShotDialog1& second = newSimulator();
    EXPECT_EQ(history().shooterOf(second)->name, "Sam");
    EXPECT_EQ(shooterBoxText(), QStringLiteral("Sam"));
    fire();
    fire();
    // The dialog over the first window names whom that window shoots for.
    mainFrame().mdiArea()->activatePreviousSubWindow();
    ASSERT_EQ(mainFrame().activeView(), &first);
    EXPECT_EQ(shooterBoxText(), QStringLiteral("Instructor\nNew simulator windows shoot for Sam."));
    fire();
    QString activeWindow;
    runShooterDialog([&](QDialog& dialog) {
        activeWindow = dialog.findChild<QLabel*>(QStringLiteral("activeWindow"))->text();
        dialog.reject();
    });
    EXPECT_EQ(activeWindow, QStringLiteral("The active simulator window shoots for Instructor."));

    // Each shot in the file with its window's shooter.
    std::map<std::string, int> shots;
    std::map<std::int64_t, std::string> names;
    for (const auto& shooter : history().shooters()) names[shooter.id] = shooter.name;
    for (const auto& shot : history().history()->shots().shots) ++shots[names[shot.shooter]];
    EXPECT_EQ(shots, (std::map<std::string, int>{{"Instructor", 2}, {"Sam", 2}}));

    // The next run starts with the shooter chosen last.
    m_app.reset();
    startWithFirstShooter();
    EXPECT_EQ(history().currentShooter()->name, "Sam");
    EXPECT_EQ(shooterBoxText(), QStringLiteral("Sam"));
}

TEST_F(ShooterDialogTest, ExportAndClearOfOneShooterAmongSeveral) {
    startWithFirstShooter();
    fire();
    fire();
    chooseNew(QStringLiteral("Sam"));
    newSimulator();
    fire();
    fire();
    fire();
    const auto shotsOf = [&](const std::string& name) {
        int count = 0;
        for (const auto& shot : history().history()->shots().shots) {
            for (const auto& shooter : history().shooters()) {
                count += shooter.id == shot.shooter && shooter.name == name ? 1 : 0;
            }
        }
        return count;
    };
    // Whose shots: the list offers every shooter and all; here Sam's.
    const auto choose = [](const char* name, QStringList* offered) {
        return [name, offered](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("ChooseShooter"));
            auto* choice = dialog.findChild<QComboBox*>(QStringLiteral("shooterChoice"));
            for (int index = 0; index < choice->count(); ++index) {
                *offered << choice->itemText(index);
            }
            choice->setCurrentIndex(choice->findText(QString::fromUtf8(name)));
            dialog.accept();
        };
    };
    QStringList offered;
    QString suggested;
    const QString path = scratchFile(QStringLiteral("sam.csv"));
    {
        ModalAnswers answers{
            choose("Sam", &offered), [&](QDialog& dialog) {
                suggested = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                quelvartest::answerFileDialog(dialog, path);
            }};
        trigger(ID_TRAINING_EXPORT);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(offered, (QStringList{"All shooters", "Instructor", "Sam"}));
    EXPECT_EQ(suggested, QStringLiteral("quelvar-history-Sam.csv"));
    const auto rows = quelvartest::readCsv(quelvartest::readFileBytes(path).toStdString());
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t row = 1; row < rows.size(); ++row) EXPECT_EQ(rows[row][32], "Sam");
    EXPECT_EQ(mainFrame().messageText(),
              QStringLiteral("3 shots of Sam exported to %1.").arg(path));

    // Clear asks whose (the one shooting now first), says how many go, and
    // deletes only those.
    QString question;
    offered.clear();
    QString preselected;
    {
        ModalAnswers answers{
            [&](QDialog& dialog) {
                preselected =
                    dialog.findChild<QComboBox*>(QStringLiteral("shooterChoice"))->currentText();
                choose("Instructor", &offered)(dialog);
            },
            [&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->objectName(), QStringLiteral("ConfirmClear"));
                question = box->text();
                box->button(QMessageBox::Yes)->click();
            }};
        trigger(ID_TRAINING_CLEAR);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(preselected, QStringLiteral("Sam"));
    EXPECT_TRUE(question.startsWith(QStringLiteral(
        "Delete the shots and course runs of Instructor kept in the training history: 2 shots "
        "and no course runs?")))
        << question.toStdString();
    EXPECT_EQ(shotsOf("Instructor"), 0);
    EXPECT_EQ(shotsOf("Sam"), 3);
    EXPECT_EQ(
        mainFrame().messageText(),
        QStringLiteral("The shots and course runs of Instructor were deleted from the training "
                       "history."));

    // Cancelled at the choice: nothing asked further, nothing deleted.
    {
        ModalAnswers answers{ModalAnswers::reject()};
        trigger(ID_TRAINING_CLEAR);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_EQ(shotsOf("Sam"), 3);
}

TEST_F(ShooterDialogTest, WithoutAHistoryThereIsNoShooterToChoose) {
    quelvartest::writeFile(m_historyPath, "");
    ASSERT_TRUE(quelvartest::makeFifo(m_historyPath + QStringLiteral("-wal")));
    startWithHistory();
    ASSERT_TRUE(history().isDisabled());
    EXPECT_FALSE(mainFrame().action(ID_TRAINING_SHOOTER)->isEnabled());
    EXPECT_FALSE(history().currentShooter());
    // The Shot Report names no one, and says why.
    EXPECT_EQ(shooterBoxText(), QStringLiteral("No one: this run keeps no training history."));
}

}  // namespace
