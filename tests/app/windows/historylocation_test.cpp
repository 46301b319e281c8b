// Training > History Location... through the real main window: it says where
// the history is kept and keeps the location chosen for the next start,
// which the next start then uses; while QUELVAR_HISTORY is set it says that
// the variable wins; a URL with a password, a malformed one, one with a
// parameter that is not passed on and a folder are refused in a box that
// never repeats the password, the dialog staying open and the settings as
// they were.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/windows/historylocationdialog.h"
#include "tests/app/historyapptest.h"
#include "tests/history/historytest.h"

namespace {

using quelvartest::HistoryAppTest;
using quelvartest::ModalAnswers;

class HistoryLocationTest : public HistoryAppTest {
protected:
    void TearDown() override {
        TrainingHistory::chooseLocation({}, nullptr);
        HistoryAppTest::TearDown();
    }

    // An answer that types `location` into the dialog and presses OK, after
    // keeping what the dialog said.
    ModalAnswers::Answer typeAndAccept(const QString& location) {
        return [this, location](QDialog& dialog) {
            ASSERT_EQ(dialog.objectName(), QStringLiteral("HistoryLocation"));
            readDialog(dialog);
            auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("location"));
            ASSERT_NE(field, nullptr);
            field->clear();
            QTest::keyClicks(field, location);
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("IDOK")),
                              Qt::LeftButton);
        };
    }
    // An answer that reads the refusal's box and closes it; then, the
    // location dialog still being open with the field as typed, Cancel.
    ModalAnswers::Answer readRefusalThenCancel(const QString& typed) {
        return [this, typed](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->objectName(), QStringLiteral("LocationRefused"));
            m_refusals << box->text();
            auto* owner = qobject_cast<QDialog*>(box->parentWidget());
            ASSERT_NE(owner, nullptr);
            QTimer::singleShot(0, owner, [owner, typed] {
                EXPECT_TRUE(owner->isVisible());
                EXPECT_EQ(owner->findChild<QLineEdit*>(QStringLiteral("location"))->text(), typed);
                QTest::mouseClick(owner->findChild<QPushButton*>(QStringLiteral("IDCANCEL")),
                                  Qt::LeftButton);
            });
            dialog.accept();
        };
    }
    void readDialog(QDialog& dialog) {
        const auto* current = dialog.findChild<QLabel*>(QStringLiteral("current"));
        m_current = current != nullptr ? current->text() : QString();
        const auto* note = dialog.findChild<QLabel*>(QStringLiteral("environment"));
        m_environmentNote = note != nullptr ? note->text() : QString();
    }

    QString m_current;
    QString m_environmentNote;
    QStringList m_refusals;
};

TEST_F(HistoryLocationTest, TheLocationChosenIsKeptForTheNextStartWhichUsesIt) {
    qunsetenv(history::kPathVariable);
    startWithHistory();
    const QString chosen = scratchFile(QStringLiteral("club.sqlite"));
    {
        ModalAnswers answers{typeAndAccept(chosen)};
        trigger(ID_TRAINING_HISTORYLOCATION);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_TRUE(m_current.startsWith(QStringLiteral("The training history is kept in ")))
        << m_current.toStdString();
    EXPECT_TRUE(m_environmentNote.isEmpty());
    EXPECT_EQ(TrainingHistory::chosenLocation(), chosen);
    EXPECT_EQ(mainFrame().messageText(),
              QStringLiteral("The history will be kept in %1 from the next start.").arg(chosen));
    EXPECT_NE(history().path(), chosen);  // this run goes on where it was
    m_app.reset();

    startWithHistory();
    EXPECT_EQ(history().path(), chosen);
    EXPECT_TRUE(history().isReady()) << history().reason().toStdString();
    fire();
    EXPECT_EQ(quelvartest::RawDatabase(chosen)
                  .value(QStringLiteral("SELECT count(*) FROM shots"))
                  .toInt(),
              1);
    // Back to the default: the field emptied.
    {
        ModalAnswers answers{typeAndAccept(QString())};
        trigger(ID_TRAINING_HISTORYLOCATION);
    }
    EXPECT_TRUE(TrainingHistory::chosenLocation().isEmpty());
    EXPECT_EQ(mainFrame().messageText(),
              QStringLiteral("The history will be kept in the default file from the next start."));
}

TEST_F(HistoryLocationTest, WhileTheVariableIsSetItWinsAndTheDialogSaysSo) {
    startWithHistory();
    const QString url = QStringLiteral("postgresql://station@club.example/history?sslmode=require");
    {
        ModalAnswers answers{typeAndAccept(url)};
        trigger(ID_TRAINING_HISTORYLOCATION);
        EXPECT_EQ(answers.remaining(), 0);
    }
    EXPECT_TRUE(m_environmentNote.startsWith(
        QStringLiteral("QUELVAR_HISTORY is set (to %1)").arg(m_historyPath)))
        << m_environmentNote.toStdString();
    EXPECT_EQ(TrainingHistory::chosenLocation(), url);
    EXPECT_TRUE(mainFrame().messageText().contains(QStringLiteral("QUELVAR_HISTORY names")));
    m_app.reset();
    startWithHistory();
    EXPECT_EQ(history().path(), m_historyPath);
}

TEST_F(HistoryLocationTest, ALocationThatCannotBeUsedIsRefusedAndNothingIsKept) {
    startWithHistory();
    struct Case {
        QString location;
        const char* why;
    };
    const Case cases[] = {
        {QStringLiteral("postgresql://station:hunter2@club/history"), "carries a password"},
        {QStringLiteral("postgresql://station@club/history?password=hunter2"),
         "carries a password"},
        {QStringLiteral("postgresql://station@club/history?colour=blue"),
         "colour is not one of PostgreSQL's connection parameters"},
        {QStringLiteral("postgresql://club/history"), "names no user"},
        {QStringLiteral("postgresql://station@club:99999/history"), "port is not a number"},
        {scratchFile({}), "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location.toStdString());
        m_refusals.clear();
        ModalAnswers answers{typeAndAccept(c.location), readRefusalThenCancel(c.location)};
        trigger(ID_TRAINING_HISTORYLOCATION);
        EXPECT_EQ(answers.remaining(), 0);
        ASSERT_EQ(m_refusals.size(), 1);
        EXPECT_TRUE(m_refusals[0].startsWith(QStringLiteral("This location cannot be used: ")));
        EXPECT_TRUE(m_refusals[0].contains(QLatin1String(c.why))) << m_refusals[0].toStdString();
        EXPECT_FALSE(m_refusals[0].contains(QStringLiteral("hunter2")));
        EXPECT_TRUE(TrainingHistory::chosenLocation().isEmpty());
    }
}

}  // namespace
