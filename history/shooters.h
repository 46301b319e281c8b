#pragma once
// The shooters' names: what a name may be, and the key it folds to. Two
// names with one key are one shooter ("Anna Berg", "ANNA BERG",
// " anna  berg "), and the history keeps the key, unique, beside the name,
// so that who is who is decided here, in the program, and never by a
// database's collation: the same on every back end. docs/history.md says
// more.

#include <QString>

#include <optional>

namespace history {

// The longest name, in characters (Unicode code points), after trimming.
inline constexpr int kShooterNameMaxLength = 60;

// Why a typed name is refused.
enum class NameRefusal {
    None,
    Blank,             // nothing but blanks
    TooLong,           // more than kShooterNameMaxLength characters
    ControlCharacter,  // a control character, a line break, or a character that is no text
};

struct ShooterName {
    NameRefusal refusal = NameRefusal::None;
    QString name;  // the name trimmed, as it is kept and shown; empty when refused
    QString key;   // what it folds to; empty when refused
};

// `typed` trimmed of blanks at both ends and checked: 1 to 60 characters,
// none of them a control character (C0, DEL, C1), a line or paragraph
// separator, a bidirectional control, or half of a surrogate pair.
ShooterName readShooterName(const QString& typed);

// The refusal in the dialogs' words: "Please enter a name.", "Please enter
// a name of at most 60 characters.", "Please enter a name without control
// characters."; empty for None.
QString nameRefusalMessage(NameRefusal refusal);

// The key of a name: in compatibility composition (NFKC), case-folded as
// Unicode folds case ('ß' and capital sharp s as "ss" too), and every run
// of blanks inside it one space. Trimmed.
QString foldedName(const QString& name);

// The name of the user the program runs as (the login name), for a new
// history's first shooter; "Shooter" when the system gives none that
// readShooterName takes.
QString systemUserName();

}  // namespace history
