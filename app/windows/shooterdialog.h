#pragma once
// The dialogs that choose shooters, each run through the modal door
// (platform::runModal), as every dialog of the program is:
//
//   - ShooterDialog, Training > Shooter...: who is shooting now, the
//     shooters of the history to choose another from, and a field to add a
//     new one. A name is trimmed and must be 1 to 60 characters without
//     control characters; a refused one gets the dialogs' message, and the
//     field keeps it, selected. A name that folds to a shooter of the
//     history is that shooter. The choice is for the simulator windows
//     opened after it, as the dialog says; those open now keep theirs.
//   - askWhichShooter: whose shots a command takes, one shooter or all
//     (Export History, Clear History).

#include <QDialog>

#include <optional>
#include <vector>

#include "history/records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TrainingHistory;

class ShooterDialog : public QDialog {
    Q_OBJECT
public:
    // Over `parent`, on `history`'s shooters; `activeWindow` is whom the
    // active simulator shoots for, named when it is not who shoots now.
    ShooterDialog(TrainingHistory& history, std::optional<history::ShooterRecord> activeWindow,
                  QWidget* parent);

    // The shooter chosen in the list (after OK: the one to shoot now).
    std::optional<history::ShooterRecord> chosen() const;

    // Adds the name in the field, or finds the shooter it is, and chooses
    // it in the list. False, having said why, when the name is refused or
    // cannot be written; the field then keeps it, selected.
    bool addTypedName();

public slots:
    // OK: a name in the field is added first (and refused as Add refuses
    // it, the dialog staying open); then the shooter chosen shoots now.
    void accept() override;

private:
    void showShooters(std::optional<std::int64_t> chosen);
    void refuse(const QString& message);

    TrainingHistory& m_history;
    std::vector<history::ShooterRecord> m_shooters;
    QLabel* m_now = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_newName = nullptr;
};

// Whose shots a command takes: `shooters` and "All shooters" in a list,
// `preselected` chosen first (none: all). `caption` is the dialog's title,
// `prompt` the words over the list. None when it was cancelled; inside, the
// shooter chosen, or none for all.
std::optional<std::optional<history::ShooterRecord>> askWhichShooter(
    QWidget* parent, const QString& caption, const QString& prompt,
    const std::vector<history::ShooterRecord>& shooters, std::optional<std::int64_t> preselected);
