#pragma once
// The History Location dialog (Training > History Location...): where the
// training history is kept in this run, and the choice for the next start:
// the default file in the user's data folder, another file, or a club's
// PostgreSQL server by its URL, postgresql://USER@HOST[:PORT]/DATABASE[?...].
// While QUELVAR_HISTORY is set it names the history at every start, and
// the dialog says so. OK keeps the choice in the settings (through
// TrainingHistory::chooseLocation); a URL the history would refuse (one
// that carries a password, a malformed one, a parameter that is not
// passed on), a folder or the settings unwritable are refused in a message
// box, and the dialog stays open with the field as typed. No password is
// ever asked for, kept or shown: the server's comes from ~/.pgpass or
// PGPASSWORD.
//
// Every modal run it makes (itself, Browse's file dialog, the refusals)
// goes through platform::runModal.

#include <QDialog>

class QLabel;
class QLineEdit;
class TrainingHistory;

class HistoryLocationDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryLocationDialog(TrainingHistory& history, QWidget* parent = nullptr);
    ~HistoryLocationDialog() override;

    // The location kept, once the dialog was accepted: empty for the default.
    const QString& chosen() const { return m_chosen; }

    void accept() override;

private:
    void browse();
    void refuse(const QString& why);

    QLineEdit* m_location = nullptr;
    QString m_chosen;
};
