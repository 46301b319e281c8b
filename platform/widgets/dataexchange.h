#pragma once
// Dialog data exchange: a dialog's integer members are the truth, its edits
// hold their text. Loading writes each member into its field as decimal text,
// unchecked. Saving reads the fields in the dialog's order; the first field
// that is not a whole decimal number, or lies outside its bounds, is refused
// with the standard message, gets the focus back with its text selected, and
// no member changes. Only when every field passes are the members set.

#include <QDialog>
#include <QString>
#include <QStringView>

#include <vector>

class QLineEdit;

namespace platform {

// Why a field's text was refused.
enum class Refusal {
    None,         // the text is an integer within its bounds
    NotInteger,   // not an optional sign and digits with blanks around them
    OutOfBounds,  // a whole number, but below the minimum or above the maximum
};

struct IntegerReading {
    Refusal refusal = Refusal::None;
    int value = 0;  // meaningful only when refusal is None
};

// Reads `text` as a whole decimal number: blanks (spaces, tabs) around it,
// an optional '+' or '-', then one or more ASCII digits, nothing else. A
// number too large for any bound is OutOfBounds, never wrapped.
IntegerReading readInteger(QStringView text, int minimum, int maximum);

// The standard refusal messages.
QString notIntegerMessage();                      // "Please enter an integer."
QString boundsMessage(int minimum, int maximum);  // "Please enter an integer between 0 and 500."

// One exchange between a dialog's members and its fields, in one direction.
class DataExchange {
public:
    enum class Direction { Load, Save };
    explicit DataExchange(Direction direction) : m_direction(direction) {}

    bool saving() const { return m_direction == Direction::Save; }

    // Exchanges `member` with the edit `field`. Loading writes the member as
    // decimal text. Saving reads the field, unless an earlier field of this
    // exchange was refused, and holds its value until complete().
    void integer(QLineEdit& field, int& member, int minimum, int maximum);

    // Ends the exchange. Loading: true. Saving: when every field passed, sets
    // the members and returns true; otherwise shows the refusal of the first
    // failing field through the modal hook (owned by `owner`), gives that
    // field the focus with its text selected, and returns false, every member
    // untouched.
    bool complete(QWidget& owner);

private:
    struct Pending {
        int* member;
        int value;
    };

    Direction m_direction;
    std::vector<Pending> m_pending;
    Refusal m_refusal = Refusal::None;
    QLineEdit* m_refusedField = nullptr;
    QString m_message;
};

// A dialog whose members move to and from its fields through DoDataExchange.
// OK (accept) saves and closes only when every field passes; Cancel, Escape
// and the close box (reject) close without an exchange.
class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit ExchangeDialog(QWidget* parent = nullptr) : QDialog(parent) {}

    // Writes the members into the fields, then runs the dialog through the
    // modal hook: kIdOk when OK closed it, kIdCancel otherwise.
    int DoModal();

    // true: reads and checks the fields into the members (false if one was
    // refused). false: writes the members into the fields; always true.
    bool UpdateData(bool saveAndValidate = true);

public slots:
    void accept() override;

protected:
    // Lists the dialog's fields in exchange order; the default exchanges none.
    virtual void DoDataExchange(DataExchange& exchange);
};

}  // namespace platform
